// Regular expressions over decoded text: grammar, case folding, groups and the limits that keep
// a bad pattern or a huge line from hanging or crashing the search.
#include <gtest/gtest.h>
#include <string>

#include "search/text_regex.h"
#include "support/test_support.h"

namespace {
struct Found {
    bool matched;
    size_t start;
    size_t end;
};

Found First(const std::wstring& pattern, bool ignoreCase, const std::wstring& subject, size_t from = 0) {
    TextRegexPtr regex = CompileTextRegex(pattern, ignoreCase);
    if (!regex) return {false, 0, 0};
    TextRegexMatch match;
    if (SearchTextRegex(*regex, subject, from, &match) != TextRegexResult::Match) return {false, 0, 0};
    return {true, match.start(), match.end()};
}
}  // namespace

TEST(TextRegex, MatchesLeftmostWithEcmaScriptEscapesAndCaseFolding) {
    struct Case {
        const wchar_t* pattern;
        bool ignoreCase;
        const wchar_t* subject;
        size_t from;
        bool matched;
        size_t start, end;
    } cases[] = {
        {L"b+", false, L"abbbc", 0, true, 1, 4},
        {L"\\bword\\b", false, L"a sword word", 0, true, 8, 12},
        {L"\\u00e9t\\u00E9", false, L"\u00e9t\u00e9", 0, true, 0, 3},        // \uXXXX as ECMAScript reads it
        {L"\\u{1F600}", false, L"x\U0001F600", 0, true, 1, 3},                // astral: two UTF-16 units
        {L"HELLO", true, L"say hello", 0, true, 4, 9},
        {L"HELLO", false, L"say hello", 0, false, 0, 0},
        {L"\u00c4RGER", true, L"\u00e4rger", 0, true, 0, 5},                  // Unicode case folding
        {L"(a)|b\\1", false, L"b", 0, true, 0, 1},                            // unset back-reference matches empty
        {L"o", false, L"foo", 2, true, 2, 3},                                 // search starts at `from`
        {L"o", false, L"foo", 4, false, 0, 0},                                // `from` past the end
        {L"^$", false, L"", 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        Found found = First(c.pattern, c.ignoreCase, c.subject, c.from);
        EXPECT_EQ(found.matched, c.matched) << Narrow(c.pattern);
        if (found.matched && c.matched) {
            EXPECT_EQ(found.start, c.start) << Narrow(c.pattern);
            EXPECT_EQ(found.end, c.end) << Narrow(c.pattern);
        }
    }
}

TEST(TextRegex, InvalidPatternsDoNotCompile) {
    for (const wchar_t* pattern : {L"(", L"[a-", L"a{2,1}", L"\\"}) {
        EXPECT_EQ(CompileTextRegex(pattern, false), nullptr) << Narrow(pattern);
    }
}

TEST(TextRegex, ReportsCaptureGroupsAndUnsetOnes) {
    TextRegexPtr regex = CompileTextRegex(L"(?:class|def)\\s+([A-Za-z_]\\w*)(x)?\\s*[({<]", false);
    ASSERT_NE(regex, nullptr);
    TextRegexMatch match;
    ASSERT_EQ(SearchTextRegex(*regex, L"  def run_all(self):", 0, &match), TextRegexResult::Match);
    EXPECT_EQ(match.groupStart[1], 6u);
    EXPECT_EQ(match.groupEnd[1], 13u);
    EXPECT_EQ(match.groupStart[2], TextRegexNoGroup);
    EXPECT_EQ(match.groupStart[5], TextRegexNoGroup);
}

TEST(TextRegex, LongLinesAndPathologicalPatternsEndCleanly) {
    std::wstring line(100000, L'a');
    // A plain scan over a 100,000-character line finds the match at its very end.
    std::wstring withEnd = line + L"needle";
    Found found = First(L"need(le)", false, withEnd);
    EXPECT_TRUE(found.matched);
    EXPECT_EQ(found.start, 100000u);
    // Greedy-with-backtracking classics neither overflow the stack nor loop for ever.
    EXPECT_TRUE(First(L"(a|b)*c", false, line + L"c").matched);
    TextRegexPtr catastrophic = CompileTextRegex(L"(a+)+b", false);
    ASSERT_NE(catastrophic, nullptr);
    TextRegexResult result = SearchTextRegex(*catastrophic, std::wstring(5000, L'a'), 0, nullptr);
    EXPECT_NE(result, TextRegexResult::Match);
}

TEST(TextRegex, StraySurrogatesInTheTextAreMatchedSafely) {
    std::wstring subject = L"ab\xD800" L"cd\xDC00" L"ef";
    Found found = First(L"cd", false, subject);
    EXPECT_TRUE(found.matched);
    EXPECT_EQ(found.start, 3u);
    EXPECT_TRUE(First(L"ef$", false, subject).matched);
}

// With Unicode classes an expression's \w takes the letters and numbers of every script; without
// (symbol patterns written for ASCII names) \w keeps to ASCII.
TEST(TextRegex, WordCharactersAreTheOnesUnicodeClassesTakeForW) {
    const struct {
        char32_t c;
        bool word;
    } cases[] = {
        {U'a', true},       {U'Z', true},      {U'7', true},       {U'_', true},      {U' ', false},
        {U'-', false},      {U'\u00E9', true}, {U'\u03A3', true},  {U'\u0416', true}, {U'\u4E2D', true},
        {U'\u0663', true},  {U'\u00B2', true}, {U'\u00A0', false}, {U'\u2014', false}, {U'\U0001D400', true},
        {U'\U00020000', true}, {U'\U0001F600', false}, {U'\U0010FFFF', false}, {0xD800, false}, {0x110000, false},
    };
    TextRegexPtr unicode = CompileTextRegex(L"^\\w$", false, true);
    TextRegexPtr ascii = CompileTextRegex(L"^\\w$", false);
    ASSERT_TRUE(unicode && ascii);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.c));
        if (c.c >= 0x110000 || (c.c >= 0xD800 && c.c < 0xE000)) continue;
        std::wstring text;
        if (c.c < 0x10000) {
            text = static_cast<wchar_t>(c.c);
        } else {
            text = {static_cast<wchar_t>(0xD800 + ((c.c - 0x10000) >> 10)), static_cast<wchar_t>(0xDC00 + ((c.c - 0x10000) & 0x3FF))};
        }
        EXPECT_EQ(SearchTextRegex(*unicode, text, 0, nullptr) == TextRegexResult::Match, c.word);
        EXPECT_EQ(SearchTextRegex(*ascii, text, 0, nullptr) == TextRegexResult::Match, c.word && c.c < 0x80);
    }
}
