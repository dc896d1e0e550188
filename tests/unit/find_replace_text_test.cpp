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
        {L"aB", L"x", L"x"},                    // replacement shorter than the match
        // Letters of every script count and change case, one character for one.
        {L"\u00C4bc", L"xyz", L"Xyz"},
        {L"Ab", L"\u00E4\u00E4\u00E4", L"\u00C4\u00E4\u00E4"},
        {L"\u00C9COLE", L"lyc\u00E9e", L"LYC\u00C9E"},
        {L"\u00E9cole", L"LYC\u00C9E", L"lyc\u00E9e"},
        {L"\u00C9cole", L"\u00E9tude", L"\u00C9tude"},
        {L"\u039F\u0394\u039F\u03A3", L"\u03B4\u03C1\u03CC\u03BC\u03BF\u03C2",
         L"\u0394\u03A1\u038C\u039C\u039F\u03A3"},                  // ΟΔΟΣ / δρόμος: ΔΡΌΜΟΣ
        {L"\u041C\u041E\u0421\u041A\u0412\u0410", L"\u043A\u0438\u0435\u0432",
         L"\u041A\u0418\u0415\u0412"},                                // МОСКВА / киев: КИЕВ
        {L"STRA\u00DFE", L"weg", L"WEG"},      // ß has no one-letter upper case: it counts as neither
        {L"Stra\u00DFe", L"gasse", L"Gasse"},
        {L"STRASSE", L"stra\u00DFe", L"STRA\u00DFE"},
        {L"\U00010400b", L"\U00010428\U00010428", L"\U00010400\U00010428"},  // a letter beyond the BMP is one position
        {L"\u4E2D\u6587", L"Text", L"Text"},  // no letter with a case: as typed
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
