// What words are made of, one rule for the whole-word searches, the expressions' \w and the
// rest: letters and numbers of every script, "_" and the combining marks.
#include <gtest/gtest.h>

#include <Scintilla.h>

#include <string>

#include "base/word_characters.h"
#include "documents/editor_regex.h"
#include "search/find_all.h"

namespace {

struct WordCase {
    const char* name;
    char32_t c;
    bool word;
};

const WordCase WordCases[] = {
    {"ASCII letter", U'a', true},
    {"ASCII capital", U'Z', true},
    {"digit", U'7', true},
    {"underscore", U'_', true},
    {"space", U' ', false},
    {"hyphen", U'-', false},
    {"apostrophe", U'\'', false},
    {"e acute", U'\u00E9', true},
    {"capital A ring", U'\u00C5', true},
    {"Greek sigma", U'\u03A3', true},
    {"Cyrillic zhe", U'\u0416', true},
    {"CJK ideograph", U'\u4E2D', true},
    {"Hangul syllable", U'\uD55C', true},
    {"Arabic-Indic digit", U'\u0663', true},
    {"superscript two", U'\u00B2', true},
    {"Devanagari letter", U'\u0928', true},
    {"Devanagari vowel sign", U'\u0947', true},
    {"Devanagari virama", U'\u094D', true},
    {"combining acute", U'\u0301', true},
    {"enclosing circle", U'\u20DD', true},
    {"no-break space", U'\u00A0', false},
    {"em dash", U'\u2014', false},
    {"ideographic full stop", U'\u3002', false},
    {"mathematical bold A", U'\U0001D400', true},
    {"CJK extension B ideograph", U'\U00020000', true},
    {"emoji", U'\U0001F600', false},
    {"last code point", U'\U0010FFFF', false},
};

std::wstring Utf16(char32_t c) {
    if (c < 0x10000) return std::wstring(1, static_cast<wchar_t>(c));
    return {static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)), static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
}

}  // namespace

// The searches agree with the rule: a tab's \w takes the character whole, and whole word in find
// in files takes it for part of the word before it.
TEST(WordCharacters, LettersNumbersUnderscoreAndCombiningMarksOfEveryScript) {
    const auto word = EditorRegex::Compile(L"\\w", true);
    ASSERT_TRUE(word);
    for (const WordCase& c : WordCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsWordCharacter(c.c), c.word);
        const std::wstring unit = Utf16(c.c);
        for (size_t at = 0; at < unit.size(); ++at) EXPECT_EQ(IsWordCharacterAt(unit, at), c.word) << "unit " << at;

        EditorRegexMatch m;
        const bool whole = word->Search(unit, 0, unit.size(), unit.size(), false, m) == EditorRegexResult::Match &&
                           m.Start[0] == 0 && m.End[0] == unit.size();
        EXPECT_EQ(whole, c.word) << "a tab's \\w";

        int column = -1, length = 0;
        const std::wstring line = L"ab" + unit + L" ab";
        ASSERT_TRUE(MatchLine(line, L"ab", SCFIND_WHOLEWORD | SCFIND_MATCHCASE, column, length, nullptr, nullptr));
        EXPECT_EQ(column, c.word ? static_cast<int>(line.size()) - 2 : 0) << "whole word in find in files";
    }
}

TEST(WordCharacters, ASurrogateSpeaksForItsPair) {
    const std::wstring text = L"a\xD835\xDC00 \xD83D\xDE00\xDC00\xD835";  // a, bold A, space, emoji, lone low, lone high
    const bool expected[] = {true, true, true, false, false, false, false, false};
    ASSERT_EQ(text.size(), std::size(expected));
    for (size_t at = 0; at < text.size(); ++at) EXPECT_EQ(IsWordCharacterAt(text, at), expected[at]) << "unit " << at;
    EXPECT_FALSE(IsWordCharacterAt(text, text.size()));
    EXPECT_FALSE(IsWordCharacter(0xD800));
    EXPECT_FALSE(IsWordCharacter(0x110000));
}
