// Replacement-text transformations, search flags and the search history.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>

#include <Scintilla.h>

#include "search/find_replace.h"
#include "support/test_support.h"

TEST(PreserveCaseReplacement, TakesOverTheCaseOfTheMatch) {
    struct Case {
        const wchar_t* matched;
        const wchar_t* replacement;
        const wchar_t* expected;
    } cases[] = {
        {L"HELLO", L"world", L"WORLD"},
        {L"hello", L"World", L"world"},
        {L"Hello", L"world", L"World"},
        {L"Hello", L"worldwide", L"Worldwide"},
        {L"fOO", L"bar", L"bAR"},
        {L"HELLO2", L"abc_x", L"ABC_X"},        // digits count as neither case
        {L"", L"MiXed", L"MiXed"},              // empty match: unchanged
        {L"123", L"MiXed", L"MiXed"},           // no letter: position by position, nothing to copy
        {L"a-B", L"xyz", L"xyZ"},                // mixed: the dash leaves its position alone
        {L"\u00C4bc", L"xyz", L"xyz"},          // only ASCII letters count: all lower
        {L"Ab", L"\u00E4\u00E4\u00E4", L"\u00E4\u00E4\u00E4"},  // non-ASCII replacement letters stay
        {L"aB", L"x", L"x"},                    // replacement shorter than the match
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PreserveCaseReplacement(c.matched, c.replacement), c.expected)
            << Narrow(c.matched) << " / " << Narrow(c.replacement);
    }
}

TEST(DollarGroupsToBackslash, TurnsDollarDigitIntoBackslashDigit) {
    struct Case {
        const wchar_t* in;
        const wchar_t* expected;
    } cases[] = {
        {L"$2$1", L"\\2\\1"},
        {L"$$1", L"$\\1"},
        {L"$a $", L"$a $"},
        {L"\\1 and $0", L"\\1 and \\0"},
        {L"cost: $9.99", L"cost: \\9.99"},
        {L"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(DollarGroupsToBackslash(c.in), c.expected) << Narrow(c.in);
}

TEST(CurrentSearchFlags, CombinesTheOptionsAndNothingElse) {
    struct Case {
        int matchCase, wholeWord, regex, allFiles, preserve;
        int expected;
    } cases[] = {
        {0, 0, 0, 0, 0, 0},
        {1, 0, 0, 0, 0, SCFIND_MATCHCASE},
        {0, 1, 0, 0, 0, SCFIND_WHOLEWORD},
        {0, 0, 1, 0, 0, SCFIND_REGEXP},
        {1, 1, 1, 1, 1, SCFIND_MATCHCASE | SCFIND_WHOLEWORD | SCFIND_REGEXP},
        {0, 0, 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        UiIni.FindMatchCase = c.matchCase;
        UiIni.FindWholeWord = c.wholeWord;
        UiIni.FindRegex = c.regex;
        UiIni.FindAllOpenFiles = c.allFiles;
        UiIni.FindPreserveCase = c.preserve;
        EXPECT_EQ(CurrentSearchFlags(), c.expected);
    }
    UiIni.FindMatchCase = UiIni.FindWholeWord = UiIni.FindRegex = UiIni.FindAllOpenFiles = UiIni.FindPreserveCase = 0;
}

TEST(FindHistory, KnownTermsSwapWithTheFirstAndNewOnesGoInFront) {
    FindHistory.clear();
    AddToFindHistory(L"");
    EXPECT_TRUE(FindHistory.empty());
    for (const wchar_t* t : {L"C", L"B", L"A"}) AddToFindHistory(t);
    ASSERT_EQ(FindHistory, (std::vector<std::wstring>{L"A", L"B", L"C"}));
    AddToFindHistory(L"A");
    EXPECT_EQ(FindHistory, (std::vector<std::wstring>{L"A", L"B", L"C"}));
    AddToFindHistory(L"C");  // third: swaps with the first
    EXPECT_EQ(FindHistory, (std::vector<std::wstring>{L"C", L"B", L"A"}));
    AddToFindHistory(L"c");  // case-sensitive
    EXPECT_EQ(FindHistory.front(), L"c");
    EXPECT_EQ(FindHistory.size(), 4u);

    FindHistory.clear();
    for (int i = 1; i <= 21; ++i) AddToFindHistory(L"t" + std::to_wstring(i));
    ASSERT_EQ(FindHistory.size(), 20u);
    EXPECT_EQ(FindHistory.front(), L"t21");
    EXPECT_EQ(FindHistory.back(), L"t2");  // the oldest went
    FindHistory.clear();
}
