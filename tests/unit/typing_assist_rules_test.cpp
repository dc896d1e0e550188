// Word completion's index and list, and the rules for brackets, quotes and new-line indentation.
#include <gtest/gtest.h>

#include "editor/typing_assist.h"

namespace {

std::vector<std::string> Words(const std::string& text) { return ExtractCompletionWords(text.data(), text.size()); }

}  // namespace

TEST(WordCompletionIndex, TakesDistinctIdentifiersInOrderOfFirstAppearance) {
    EXPECT_EQ(Words("Alpha beta ALPHA alpha_2 ab x9abc 9abc _under"),
              (std::vector<std::string>{"Alpha", "beta", "alpha_2", "x9abc", "abc", "_under"}));
    EXPECT_EQ(Words(std::string(33, 'a') + " " + std::string(32, 'b')), (std::vector<std::string>{std::string(32, 'b')}))
        << "words longer than 32 are skipped whole";
    EXPECT_EQ(Words("caf\xC3\xA9s new"), (std::vector<std::string>{"caf", "new"}))
        << "bytes of multi-byte characters end a word";
    EXPECT_TRUE(Words("").empty());
    const std::string longest = "Abcdefghijklmnopqrstuvwxyz_01234";
    EXPECT_EQ(Words(longest + " abcdefghijklmnopqrstuvwxyz_01234 ABCDEFGHIJKLMNOPQRSTUVWXYZ_01234 " + longest + "5"),
              (std::vector<std::string>{longest}))
        << "a 32-character word is one word in every case";
}

TEST(WordCompletionIndex, StopsAt4000Words) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "w" + std::to_string(i) + " ";
    const std::vector<std::string> words = Words(text);
    ASSERT_EQ(words.size(), 4000u);
    EXPECT_EQ(words.back(), "w4009") << "w0 to w9 are too short to count";
}

TEST(WordCompletionList, OffersWordsThatExtendThePrefix) {
    const std::vector<std::string> index{"Counter", "count", "country", "cab", "COUNTRY2", "co"};
    EXPECT_EQ(CompletionListForPrefix(index, "cou", "cou"), "Counter count country COUNTRY2");
    EXPECT_EQ(CompletionListForPrefix(index, "COUNT", "COUNT"), "Counter country COUNTRY2")
        << "the typed word is not offered";
    EXPECT_EQ(CompletionListForPrefix(index, "zz", "zz"), "");

    std::vector<std::string> many;
    for (int i = 0; i < 200; ++i) many.push_back("item" + std::to_string(i));
    const std::string list = CompletionListForPrefix(many, "it", "it");
    std::string expected;
    for (int i = 0; i < 60; ++i) expected += (i ? " item" : "item") + std::to_string(i);
    EXPECT_EQ(list, expected) << "only the first 60 in document order";
}

TEST(WordCompletionList, NeverOffersTheWordTheCaretStandsIn) {
    // abc typed in front of hello: the index holds abchello, the text as it stands.
    const std::vector<std::string> index{"abchello", "world", "abcdef", "ABCHELLO2"};
    EXPECT_EQ(CompletionListForPrefix(index, "abc", "abchello"), "abcdef ABCHELLO2");
    EXPECT_EQ(CompletionListForPrefix(index, "ABC", "AbcHello"), "abcdef ABCHELLO2") << "compared ignoring case";
    EXPECT_EQ(CompletionListForPrefix({"abchello"}, "abc", "abchello"), "");
}

TEST(TypedCharacters, PairOvertypeOrNothing) {
    struct Case {
        const char* name;
        int c, secondBefore, before, atCaret, expected;
    } cases[] = {
        {"( before a word", '(', ' ', ' ', 'x', TypedNothing},
        {"( at the end of a line", '(', ' ', ' ', '\n', TypedPair},
        {"( at the end of the text", '(', ' ', 'f', 0, TypedPair},
        {"{ before a space", '{', ' ', ')', ' ', TypedPair},
        {") over )", ')', ' ', 'a', ')', TypedOvertype},
        {") elsewhere", ')', ' ', 'a', 'b', TypedNothing},
        {"] over ]", ']', ' ', '1', ']', TypedOvertype},
        {"quote after a letter", '\'', 'o', 'n', 't', TypedNothing},
        {"apostrophe after a letter at the end", '\'', 'o', 'n', 0, TypedNothing},
        {"closing quote after a letter", '"', 'b', 'c', '"', TypedOvertype},
        {"closing quote after a digit", '\'', ' ', '1', '\'', TypedOvertype},
        {"closing quote after a bracket", '"', 'k', ']', '"', TypedOvertype},
        {"quote after a space before a comma", '"', ' ', ' ', ',', TypedPair},
        {"quote over the same quote", '"', ' ', ' ', '"', TypedOvertype},
        {"a quote is no closer of another", '\'', 'a', ' ', '"', TypedPair},
        {"third of three quotes", '"', '"', '"', 0, TypedNothing},
        {"third of three backquotes", '`', '`', '`', '\n', TypedNothing},
        {"after two other quotes", '"', '\'', '\'', 0, TypedPair},
        {"after one quote", '"', ' ', '"', 0, TypedPair},
        {"backquote at the end", '`', ' ', '=', 0, TypedPair},
        {"quote before a letter", '"', ' ', ' ', 'a', TypedNothing},
        {"quote before a semicolon", '\'', ' ', '(', ';', TypedPair},
        {"other characters", 'a', ' ', ' ', ')', TypedNothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideTypedCharacter(c.c, c.secondBefore, c.before, c.atCaret), c.expected) << c.name;
    EXPECT_EQ(ClosingCharacterFor('('), ')');
    EXPECT_EQ(ClosingCharacterFor('{'), '}');
    EXPECT_EQ(ClosingCharacterFor('`'), '`');
    EXPECT_EQ(ClosingCharacterFor('a'), 0);
}

TEST(TypedCharacters, IndentationAfterEnter) {
    EXPECT_EQ(IndentationAfterEnter(4, '{', 'x', 4), 8);
    EXPECT_EQ(IndentationAfterEnter(4, '{', '}', 4), 4) << "Enter between { and }";
    EXPECT_EQ(IndentationAfterEnter(2, ':', ' ', 2), 4);
    EXPECT_EQ(IndentationAfterEnter(4, ';', ']', 4), 0);
    EXPECT_EQ(IndentationAfterEnter(0, ' ', ')', 4), 0) << "never negative";
    EXPECT_EQ(IndentationAfterEnter(3, '(', 'a', 0), 7) << "tab width below 1 counts as 4";
}
