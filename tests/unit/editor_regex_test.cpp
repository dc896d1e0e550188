// The editors' regular expressions: the component's syntax, matched by characters.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "documents/editor_regex.h"
#include "support/test_support.h"

namespace {

// Every match from the start on, as Replace All walks them: the matched text, or "@n" for an
// empty match at n. {"invalid"} when the expression does not compile.
std::vector<std::wstring> Matches(const std::wstring& expression, bool matchCase, const std::wstring& text) {
    auto regex = EditorRegex::Compile(expression, matchCase);
    if (!regex) return {L"invalid"};
    std::vector<std::wstring> found;
    for (size_t from = 0; from <= text.size();) {
        EditorRegexMatch m;
        if (regex->Search(text, from, text.size(), text.size(), false, m) != EditorRegexResult::Match) break;
        const size_t start = m.Start[0], end = m.End[0];
        found.push_back(end > start ? text.substr(start, end - start) : L"@" + std::to_wstring(start));
        from = end > start ? end : start + 1;
    }
    return found;
}

using List = std::vector<std::wstring>;

}  // namespace

TEST(EditorRegex, MatchesCharactersInTheComponentsSyntax) {
    constexpr bool Case = true, Fold = false;
    struct Row {
        const wchar_t* Expression;
        bool MatchCase;
        const wchar_t* Text;
        List Expected;
    } rows[] = {
        // Non-ASCII letters in sets, ".", "[^x]", repeats and references take whole characters.
        {L"[\u00e9\u00df]", Case, L"Micha\u00ebl \u00e9 \u00df \u00f6 \u00e7", {L"\u00e9", L"\u00df"}},
        {L"b.d", Case, L"b\u20acd bxd", {L"b\u20acd", L"bxd"}},
        {L"na[^x]ve", Case, L"na\u00efve", {L"na\u00efve"}},
        {L"\u0410\u043d\u0434\u0440.\u0435\u0432\u0438\u0447", Case,
         L"\u0410\u043d\u0434\u0440\u0435\u0435\u0432\u0438\u0447", {L"\u0410\u043d\u0434\u0440\u0435\u0435\u0432\u0438\u0447"}},
        {L"\\(\\w\\)\\1", Case, L"ab \u0435\u0435", {L"\u0435\u0435"}},
        {L"\u00e9+", Case, L"\u00e9\u00e9\u00e9 aaa", {L"\u00e9\u00e9\u00e9"}},
        {L".", Case, L"\U0001F600", {L"\U0001F600"}},
        {L"[\u0430-\u044f]+", Case, L"\u041f\u0440\u0438\u0432\u0435\u0442", {L"\u0440\u0438\u0432\u0435\u0442"}},
        // Without Match case letters fold as the plain search folds them.
        {L"\u00e9cole", Fold, L"\u00c9cole \u00c9COLE", {L"\u00c9cole", L"\u00c9COLE"}},
        {L"\u03c3\u03af\u03c3\u03c5\u03c6\u03bf\u03c2", Fold, L"\u03a3\u038a\u03a3\u03a5\u03a6\u039f\u03a3",
         {L"\u03a3\u038a\u03a3\u03a5\u03a6\u039f\u03a3"}},
        {L"\u03c2", Fold, L"\u03a3\u03c3\u03c2", {L"\u03a3", L"\u03c3", L"\u03c2"}},
        {L"i", Fold, L"I\u0131\u0130i", {L"I", L"i"}},  // Turkish dotless and dotted I are other letters
        {L"[\u0430-\u044f]+", Fold, L"\u041f\u0440\u0438\u0432\u0435\u0442", {L"\u041f\u0440\u0438\u0432\u0435\u0442"}},
        {L"\\(a\\)\\1", Fold, L"aA", {L"aA"}},
        {L"\\A", Fold, L"aA", {L"A"}},  // an escaped letter keeps its case, as the component has it
        // Word starts and ends, over letters with combining marks too.
        {L"\\<\u0436\\w*", Case, L"\u0435\u0436\u0438\u043a \u0436\u0443\u043a", {L"\u0436\u0443\u043a"}},
        {L"\u0438\u043a\\>", Case, L"\u0435\u0436\u0438\u043a\u0438 \u0435\u0436\u0438\u043a", {L"\u0438\u043a"}},
        {L"\\<\\w+\\>", Case, L"\u0928\u092e\u0938\u094d\u0924\u0947 \u0926\u0941\u0928\u093f\u092f\u093e",
         {L"\u0928\u092e\u0938\u094d\u0924\u0947", L"\u0926\u0941\u0928\u093f\u092f\u093e"}},
        {L"\\d+", Case, L"x\u0663" L"4", {L"\u0663" L"4"}},
        // Lines: "^" and "$" at their ends, nothing across them.
        {L"^.", Case, L"ab\r\ncd\ref\ng", {L"a", L"c", L"e", L"g"}},
        {L".$", Case, L"ab\r\ncd\ref\ng", {L"b", L"d", L"f", L"g"}},
        {L"^", Case, L"ab\r\n\r\ncd\n", {L"@0", L"@4", L"@6", L"@9"}},
        {L"$", Case, L"ab\r\n\r\ncd", {L"@2", L"@4", L"@8"}},
        {L"a.b", Case, L"a\nb a\rb axb", {L"axb"}},
        {L"a[^x]b", Case, L"a\nb a\rb ayb", {L"ayb"}},
        {L"a\\sb a\\Wb a[\\s]b", Case, L"a\nb a\rb a\rb a b a-b a b", {L"a b a-b a b"}},
        {L"a\\nb", Case, L"a\nb", {}},
        {L"a[\\x00-\\x7f]b", Case, L"a\nb a.b", {L"a.b"}},
        // The component's syntax otherwise: lazy closures, sets and characters that are no syntax.
        {L"a.*b", Case, L"a1b2b", {L"a1b2b"}},
        {L"a.*?b", Case, L"a1b2b", {L"a1b"}},
        {L"a+?", Case, L"aa", {L"a", L"a"}},
        {L"a**", Case, L"aa", {L"aa", L"@2"}},
        {L"[a-c-e]", Case, L"dz", {L"d"}},
        {L"[]a]", Case, L"]a", {L"]", L"a"}},
        {L"[\\d-x]", Case, L"5-xy", {L"5", L"-", L"x"}},
        {L"[^\\W]", Case, L"a-\u00e9", {L"a", L"\u00e9"}},
        {L"[,\\W]", Case, L"a,-\u00e9", {L",", L"-"}},
        {L"\\x41\\x", Case, L"Ax", {L"Ax"}},
        {L"a$b^(c)|{2}", Case, L"a$b^(c)|{2}", {L"a$b^(c)|{2}"}},
        {L"a\\bb", Case, L"a\bb", {L"a\bb"}},
        {L"a\\", Case, L"a\\", {L"a\\"}},
        // What the component refuses.
        {L"*a", Case, L"a", {L"invalid"}},
        {L"^*", Case, L"a", {L"invalid"}},
        {L"\\(a\\)*", Case, L"a", {L"invalid"}},
        {L"\\(a", Case, L"a", {L"invalid"}},
        {L"a\\)", Case, L"a", {L"invalid"}},
        {L"\\(\\)", Case, L"a", {L"invalid"}},
        {L"\\1\\(a\\)", Case, L"a", {L"invalid"}},
        {L"\\(a\\1\\)", Case, L"a", {L"invalid"}},
        {L"\\<\\>", Case, L"a", {L"invalid"}},
        {L"[ab", Case, L"a", {L"invalid"}},
        {L"\\(1\\)\\(2\\)\\(3\\)\\(4\\)\\(5\\)\\(6\\)\\(7\\)\\(8\\)\\(9\\)\\(0\\)", Case, L"1234567890", {L"invalid"}},
        {L"\\(1\\)\\(2\\)\\(3\\)\\(4\\)\\(5\\)\\(6\\)\\(7\\)\\(8\\)\\(9\\)", Case, L"123456789", {L"123456789"}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Matches(r.Expression, r.MatchCase, r.Text), r.Expected)
            << Narrow(r.Expression) << (r.MatchCase ? " (match case)" : "") << " in " << Narrow(r.Text);
    }
}

TEST(EditorRegex, SearchesWithinBoundsAndAsksForMoreText) {
    auto regex = EditorRegex::Compile(L"\\(a+\\)\\>", true);
    ASSERT_TRUE(regex);
    EditorRegexMatch m;
    // The word goes on past the end of what was decoded: the answer waits for more text.
    EXPECT_EQ(regex->Search(L"x aa", 0, 4, 4, true, m), EditorRegexResult::More);
    EXPECT_EQ(regex->Search(L"x aa", 0, 4, 4, false, m), EditorRegexResult::Match);
    EXPECT_EQ(m.Start[1], 2u);
    EXPECT_EQ(m.End[1], 4u);
    // The text after the end bound still counts for the word end, and a shorter match is found
    // inside the bound.
    EXPECT_EQ(regex->Search(L"aaab aa", 0, 7, 2, false, m), EditorRegexResult::NoMatch);
    auto plain = EditorRegex::Compile(L"a+", true);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Search(L"aaaa", 0, 4, 2, false, m), EditorRegexResult::Match);
    EXPECT_EQ(m.End[0], 2u);
    // No match starts after the start bound; the text before `from` is seen by a word start.
    EXPECT_EQ(plain->Search(L"b aa", 0, 1, 4, false, m), EditorRegexResult::NoMatch);
    auto start = EditorRegex::Compile(L"\\<a", true);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->Search(L"ba a", 1, 4, 4, false, m), EditorRegexResult::Match);
    EXPECT_EQ(m.Start[0], 3u);
}
