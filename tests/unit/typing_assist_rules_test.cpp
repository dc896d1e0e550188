// Word completion's index and list, and the rules for brackets, quotes and new-line indentation.
#include <gtest/gtest.h>

#include "editor/typing_assist.h"

#include <SciLexer.h>

#include "editor/lexers.h"

namespace {

// Passes the size explicitly, so the extractor works from a pointer and a length rather than a
// terminator.
std::vector<std::string> Words(const std::string& text) { return ExtractCompletionWords(text.data(), text.size()); }

}  // namespace

// The expected output shows the rules. Words need at least three characters ("ab" is dropped). A
// digit cannot start a word, so "9abc" yields "abc". Duplicates are matched ignoring case, so
// "ALPHA" is dropped after "Alpha".
TEST(WordCompletionIndex, TakesDistinctIdentifiersInOrderOfFirstAppearance) {
    EXPECT_EQ(Words("Alpha beta ALPHA alpha_2 ab x9abc 9abc _under"),
              (std::vector<std::string>{"Alpha", "beta", "alpha_2", "x9abc", "abc", "_under"}));
    // A 33-character run is dropped entirely rather than cut to 32.
    EXPECT_EQ(Words(std::string(33, 'a') + " " + std::string(32, 'b')), (std::vector<std::string>{std::string(32, 'b')}))
        << "words longer than 32 are skipped whole";
    // Bytes of UTF-8 sequences act as separators, so "cafés" yields only "caf".
    EXPECT_EQ(Words("caf\xC3\xA9s new"), (std::vector<std::string>{"caf", "new"}))
        << "bytes of multi-byte characters end a word";
    EXPECT_TRUE(Words("").empty());
    // The word is exactly 32 characters. Its upper- and lower-case spellings fold into the first
    // one, and appending "5" makes 33, which is dropped.
    const std::string longest = "Abcdefghijklmnopqrstuvwxyz_01234";
    EXPECT_EQ(Words(longest + " abcdefghijklmnopqrstuvwxyz_01234 ABCDEFGHIJKLMNOPQRSTUVWXYZ_01234 " + longest + "5"),
              (std::vector<std::string>{longest}))
        << "a 32-character word is one word in every case";
}

// The text holds w0 to w4999. The ten two-character words w0 to w9 are skipped, so the 4000th word
// kept is w(10 + 3999) = w4009.
TEST(WordCompletionIndex, StopsAt4000Words) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "w" + std::to_string(i) + " ";
    const std::vector<std::string> words = Words(text);
    ASSERT_EQ(words.size(), 4000u);
    EXPECT_EQ(words.back(), "w4009") << "w0 to w9 are too short to count";
}

// Matching is a case-insensitive prefix test. Results keep index order and are joined by single
// spaces. "co" is too short to extend "cou".
TEST(WordCompletionList, OffersWordsThatExtendThePrefix) {
    const std::vector<std::string> index{"Counter", "count", "country", "cab", "COUNTRY2", "co"};
    EXPECT_EQ(CompletionListForPrefix(index, "cou", "cou"), "Counter count country COUNTRY2");
    // "count" is missing because it equals the word at the caret, ignoring case. "Counter" stays
    // because it is longer.
    EXPECT_EQ(CompletionListForPrefix(index, "COUNT", "COUNT"), "Counter country COUNTRY2")
        << "the typed word is not offered";
    EXPECT_EQ(CompletionListForPrefix(index, "zz", "zz"), "");

    // Two hundred matching words are offered, but the list is cut after the first 60 in index
    // order.
    std::vector<std::string> many;
    for (int i = 0; i < 200; ++i) many.push_back("item" + std::to_string(i));
    const std::string list = CompletionListForPrefix(many, "it", "it");
    std::string expected;
    for (int i = 0; i < 60; ++i) expected += (i ? " item" : "item") + std::to_string(i);
    EXPECT_EQ(list, expected) << "only the first 60 in document order";
}

// The third argument is the whole word around the caret, not just the typed prefix. Index entries
// equal to it, ignoring case, are left out even though they extend the prefix.
TEST(WordCompletionList, NeverOffersTheWordTheCaretStandsIn) {
    // abc typed in front of hello: the index holds abchello, the text as it stands.
    const std::vector<std::string> index{"abchello", "world", "abcdef", "ABCHELLO2"};
    EXPECT_EQ(CompletionListForPrefix(index, "abc", "abchello"), "abcdef ABCHELLO2");
    EXPECT_EQ(CompletionListForPrefix(index, "ABC", "AbcHello"), "abcdef ABCHELLO2") << "compared ignoring case";
    EXPECT_EQ(CompletionListForPrefix({"abchello"}, "abc", "abchello"), "");
}

// The result is one of three actions: TypedPair inserts the closer, TypedOvertype steps over a
// closer the program inserted earlier, and TypedNothing lets the character go in as typed.
TEST(TypedCharacters, PairOvertypeOrNothing) {
    // auto: the character after the caret is a closer the program inserted.
    struct Case {
        const char* name;
        // SecondBefore and Before are the two characters before the caret, and AtCaret is the one
        // after it. In AtCaret, 0 stands for the end of the text and a negative value for a byte
        // beyond ASCII.
        int c, secondBefore, before, atCaret;
        // Set only when the closer after the caret was inserted by the program; only then may a
        // typed closer step over it.
        bool autoClosed;
        int expected;
    } cases[] = {
        {"( before a word", '(', ' ', ' ', 'x', false, TypedNothing},
        {"( at the end of a line", '(', ' ', ' ', '\n', false, TypedPair},
        {"( at the end of the text", '(', ' ', 'f', 0, false, TypedPair},
        {"{ before a space", '{', ' ', ')', ' ', false, TypedPair},
        {"( before a closer", '(', ' ', 'g', ')', false, TypedPair},
        {"[ before a semicolon", '[', ' ', '=', ';', false, TypedPair},
        {"( before a string", '(', 'n', 't', '"', false, TypedNothing},
        {"( before a minus", '(', ' ', ' ', '-', false, TypedNothing},
        {"( before an opener", '(', ' ', ' ', '(', false, TypedNothing},
        {"( before a letter beyond ASCII", '(', ' ', ' ', -47, false, TypedNothing},
        {") over an inserted )", ')', ' ', 'a', ')', true, TypedOvertype},
        {") before the user's own )", ')', ' ', 'a', ')', false, TypedNothing},
        {") elsewhere", ')', ' ', 'a', 'b', false, TypedNothing},
        {"] over an inserted ]", ']', ' ', '1', ']', true, TypedOvertype},
        {"quote after a letter", '\'', 'o', 'n', 't', false, TypedNothing},
        {"apostrophe after a letter at the end", '\'', 'o', 'n', 0, false, TypedNothing},
        {"closing quote after a letter", '"', 'b', 'c', '"', true, TypedOvertype},
        {"closing quote after a digit", '\'', ' ', '1', '\'', true, TypedOvertype},
        {"closing quote after a bracket", '"', 'k', ']', '"', true, TypedOvertype},
        {"quote after a space before a comma", '"', ' ', ' ', ',', false, TypedPair},
        {"quote over an inserted quote", '"', ' ', ' ', '"', true, TypedOvertype},
        {"quote before the user's own quote", '"', ' ', ' ', '"', false, TypedNothing},
        {"a quote is no closer of another", '\'', 'a', ' ', '"', false, TypedPair},
        {"third of three quotes", '"', '"', '"', 0, false, TypedNothing},
        {"third of three backquotes", '`', '`', '`', '\n', false, TypedNothing},
        {"after two other quotes", '"', '\'', '\'', 0, false, TypedPair},
        {"after one quote", '"', ' ', '"', 0, false, TypedPair},
        {"backquote at the end", '`', ' ', '=', 0, false, TypedPair},
        {"quote before a letter", '"', ' ', ' ', 'a', false, TypedNothing},
        {"quote before a semicolon", '\'', ' ', '(', ';', false, TypedPair},
        {"other characters", 'a', ' ', ' ', ')', false, TypedNothing},
    };
    // Fields not set here keep TypedCharacter's defaults, so these cases exercise only the
    // neighbouring-character rules.
    for (const Case& c : cases) {
        TypedCharacter typed;
        typed.C = c.c;
        typed.SecondBefore = c.secondBefore;
        typed.Before = c.before;
        typed.AtCaret = c.atCaret;
        typed.AtCaretAutoClosed = c.autoClosed;
        EXPECT_EQ(DecideTypedCharacter(typed), c.expected) << c.name;
    }
    // Openers map to their closers and quote characters to themselves; any other character gives
    // 0.
    EXPECT_EQ(ClosingCharacterFor('('), ')');
    EXPECT_EQ(ClosingCharacterFor('{'), '}');
    EXPECT_EQ(ClosingCharacterFor('`'), '`');
    EXPECT_EQ(ClosingCharacterFor('a'), 0);
}

// Inside strings and comments, and after an escaping backslash, nothing is paired, and an
// escaped closer is no step over.
TEST(TypedCharacters, NoPairInsideStringsOrAfterAnEscape) {
    // Here only the escape and string-or-comment flags vary; the characters before the caret keep
    // their defaults.
    struct Case {
        const char* name;
        int c, atCaret;
        bool autoClosed, escaped, inside;
        int expected;
    } cases[] = {
        {"( inside a string", '(', '\n', false, false, true, TypedNothing},
        {"( in code", '(', '\n', false, false, false, TypedPair},
        {"quote inside a comment", '\'', '\n', false, false, true, TypedNothing},
        {"escaped quote before the inserted closing quote", '"', '"', true, true, true, TypedNothing},
        {"closing quote of a string over the inserted one", '"', '"', true, false, true, TypedOvertype},
        {"escaped ( in code", '(', 0, false, true, false, TypedNothing},
        {"escaped ) before an inserted )", ')', ')', true, true, false, TypedNothing},
    };
    // Inside a string or comment nothing is paired, but an unescaped quote still steps over an
    // inserted closing quote. After an escape, neither pairing nor stepping over happens.
    for (const Case& c : cases) {
        TypedCharacter typed;
        typed.C = c.c;
        typed.AtCaret = c.atCaret;
        typed.AtCaretAutoClosed = c.autoClosed;
        typed.Escaped = c.escaped;
        typed.InStringOrComment = c.inside;
        EXPECT_EQ(DecideTypedCharacter(typed), c.expected) << c.name;
    }
}

// The arguments are the typed character, the style family it took, and the family of the text
// before it. A quote counts as inside only when the text before it is already string-styled, so an
// opening quote after code or a comment is outside.
TEST(TypedCharacters, StringsAndCommentsByLexerStyle) {
    struct Case {
        const char* name;
        int c, typedFamily, beforeFamily;
        bool inside;
    } cases[] = {
        {"( in code", '(', StyleCode, StyleCode, false},
        {"( that took a string style", '(', StyleString, StyleString, true},
        {"( right after the opening quote", '(', StyleString, StyleString, true},
        {"( in a comment", '(', StyleComment, StyleCode, true},
        {"quote opening a string after code", '"', StyleString, StyleCode, false},
        {"quote closing a string", '"', StyleString, StyleString, true},
        {"quote inside a raw string", '"', StyleRawString, StyleRawString, true},
        {"quote opening a string after a comment", '\'', StyleString, StyleComment, false},
        {"apostrophe in a comment", '\'', StyleComment, StyleComment, true},
    };
    // A comment style always counts as inside, while '(' in string style counts as inside
    // regardless of what came before.
    for (const Case& c : cases)
        EXPECT_EQ(TypedInsideStringOrComment(c.c, c.typedFamily, c.beforeFamily), c.inside) << c.name;

    // StyleFamilyOf maps each lexer's style numbers onto the four families.
    EXPECT_EQ(StyleFamilyOf(LexerCpp, SCE_C_STRING), StyleString);
    // The 0x40 bit is ignored, so styles inside inactive branches keep their family.
    EXPECT_EQ(StyleFamilyOf(LexerCpp, SCE_C_STRING | 0x40), StyleString) << "inactive preprocessor branch";
    EXPECT_EQ(StyleFamilyOf(LexerCpp, SCE_C_COMMENTLINE), StyleComment);
    EXPECT_EQ(StyleFamilyOf(LexerCpp, SCE_C_VERBATIM), StyleRawString);
    EXPECT_EQ(StyleFamilyOf(LexerCpp, SCE_C_OPERATOR), StyleCode);
    EXPECT_EQ(StyleFamilyOf(LexerPython, SCE_P_TRIPLEDOUBLE), StyleString);
    // Single-quoted shell text falls into the raw-string family, alongside verbatim strings.
    EXPECT_EQ(StyleFamilyOf(LexerBash, SCE_SH_CHARACTER), StyleRawString) << "single-quoted shell text";
    EXPECT_EQ(StyleFamilyOf(LexerNull, 0), StyleCode);
    EXPECT_TRUE(LexerHasBackslashEscapes(LexerCpp));
    EXPECT_FALSE(LexerHasBackslashEscapes(LexerBatch)) << "C:\\dir\\ in a batch file";
    EXPECT_FALSE(LexerHasBackslashEscapes(LexerNull));
}

// The arguments are the current indentation, the characters before and after the caret, the tab
// width, and a code flag. An opener before the caret adds one tab width, and a closer after it
// removes one. A colon adds a level only when the flag is true. The result never goes below 0.
TEST(TypedCharacters, IndentationAfterEnter) {
    EXPECT_EQ(IndentationAfterEnter(4, '{', 'x', 4, true), 8);
    EXPECT_EQ(IndentationAfterEnter(4, '{', '}', 4, true), 4) << "Enter between { and }";
    EXPECT_EQ(IndentationAfterEnter(2, ':', ' ', 2, true), 4);
    EXPECT_EQ(IndentationAfterEnter(2, ':', ' ', 2, false), 2) << "a colon in prose";
    EXPECT_EQ(IndentationAfterEnter(2, '{', ' ', 2, false), 4) << "openers open a block everywhere";
    EXPECT_EQ(IndentationAfterEnter(4, ';', ']', 4, true), 0);
    EXPECT_EQ(IndentationAfterEnter(0, ' ', ')', 4, true), 0) << "never negative";
    EXPECT_EQ(IndentationAfterEnter(3, '(', 'a', 0, true), 7) << "tab width below 1 counts as 4";
}
