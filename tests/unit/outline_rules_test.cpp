// Outline rows of the languages with line rules of their own, and the limits of a rebuild.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/document_tab.h"
#include "editor/languages.h"
#include "search/outline.h"

namespace {

struct Row {
    int line;
    int level;
    int kind;
    std::wstring name;
};

struct Case {
    const char* label;
    int language;
    std::wstring text;
    std::vector<Row> rows;
};

// Same comparison as the brace tests but without listing the returned rows; failures name the case
// and row index.
void ExpectRows(const Case& c) {
    const std::vector<OutlineEntry> got = ExtractOutline(c.text, c.language);
    ASSERT_EQ(got.size(), c.rows.size()) << c.label;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].line, c.rows[i].line) << c.label << " row " << i;
        EXPECT_EQ(got[i].level, c.rows[i].level) << c.label << " row " << i;
        EXPECT_EQ(got[i].kind, c.rows[i].kind) << c.label << " row " << i;
        EXPECT_EQ(got[i].name, c.rows[i].name) << c.label << " row " << i;
    }
}

constexpr int F = OutlineKindFunction, V = OutlineKindVariable, T = OutlineKindType, H = OutlineKindHeading;

}  // namespace

// TrimmedSubstring takes the range [start, end), with -1 meaning to the end.
// FindIdentifierStartBefore skips spaces back from pos and returns the name's start, or -1 if a
// non-name character comes first. In MeasureIndentWidth a tab moves to the next multiple of 4: 2
// spaces + tab = 4, and two tabs + 2 = 10.
TEST(OutlineTextOperations, IdentifiersKeywordsAndIndentation) {
    EXPECT_EQ(TrimmedSubstring(L"  ab c \t", 0, -1), L"ab c");
    EXPECT_EQ(TrimmedSubstring(L"xx  yy  zz", 2, 6), L"yy");
    EXPECT_EQ(TrimmedSubstring(L"   "), L"");
    EXPECT_EQ(FindIdentifierStartBefore(L"int main  (", 10), 4);
    EXPECT_EQ(FindIdentifierStartBefore(L"abc(", 3), 0);
    EXPECT_EQ(FindIdentifierStartBefore(L"a + (", 4), -1);
    EXPECT_EQ(FindIdentifierStartBefore(L"", 0), -1);
    EXPECT_EQ(MeasureIndentWidth(L"  \tx"), 4);
    EXPECT_EQ(MeasureIndentWidth(L"\t\t  x"), 10);
    EXPECT_EQ(MeasureIndentWidth(L"x  "), 0);
    EXPECT_TRUE(StartsWithKeywordAt(L"def f", 0, L"def"));
    EXPECT_TRUE(StartsWithKeywordAt(L"xdef", 1, L"def"));  // the character before is not looked at
    EXPECT_FALSE(StartsWithKeywordAt(L"define", 0, L"def"));
    EXPECT_FALSE(StartsWithKeywordAt(L"de", 0, L"def"));
    EXPECT_FALSE(StartsWithKeywordAt(L"Def", 0, L"def"));
    std::wstring name;
    // ReadIdentifierAt skips spaces from pos and returns the index just past the name: "_go2"
    // starts at 5 and ends before 9. It gives -1 when the first non-space is a digit or the line
    // ends, and accepts a null name pointer.
    EXPECT_EQ(ReadIdentifierAt(L"def  _go2(x)", 3, &name), 9);
    EXPECT_EQ(name, L"_go2");
    EXPECT_EQ(ReadIdentifierAt(L"  2go", 0, &name), -1);
    EXPECT_EQ(ReadIdentifierAt(L"   ", 0, nullptr), -1);
    // A name holds "_" and digits, and ends at a hyphen.
    EXPECT_EQ(ReadIdentifierAt(L"_a7-b", 0, &name), 3);
    EXPECT_EQ(name, L"_a7");
}

// The flag carries "inside a block comment" in and out, so one comment can span lines. String and
// character literals keep their quotes but lose their contents. A literal never closed gets its
// closing quote added and hides the rest of the line.
TEST(OutlineTextOperations, StripCommentsAndStringsKeepsCodeOnly) {
    struct StripCase {
        std::wstring line;
        bool flagBefore;
        std::wstring expected;
        bool flagAfter;
    };
    const StripCase cases[] = {
        {L"int a; // { comment", false, L"int a; ", false},
        {L"a /* { */ b", false, L"a  b", false},
        {L"a /* { open", false, L"a ", true},
        {L"still { inside */ f() {", true, L" f() {", false},
        {L"all { inside", true, L"", true},
        {L"s = \"{ not a brace }\";", false, L"s = \"\";", false},
        {L"c = '\\'' + `x{`;", false, L"c = '' + ``;", false},
        {L"s = \"esc \\\" still\" {", false, L"s = \"\" {", false},
        {L"open = \"never closed {", false, L"open = \"\"", false},
        {L"x = a / b;", false, L"x = a / b;", false},
        {L"\"// not a comment\" {", false, L"\"\" {", false},
    };
    for (const StripCase& c : cases) {
        bool flag = c.flagBefore;
        EXPECT_EQ(StripCommentsAndStrings(c.line, flag), c.expected) << std::string(c.line.begin(), c.line.end());
        EXPECT_EQ(flag, c.flagAfter) << std::string(c.line.begin(), c.line.end());
    }
}

TEST(OutlineTextOperations, DigitSeparatorsAreCodeNotCharacterLiterals) {
    const struct {
        std::wstring line;
        std::wstring expected;
    } cases[] = {
        {L"x = 1'000; {", L"x = 1'000; {"},
        {L"h = 0xFF'FF'FF; b = 0b1010'0101;", L"h = 0xFF'FF'FF; b = 0b1010'0101;"},
        {L"d = 1'000.5, e = 2.000'5;", L"d = 1'000.5, e = 2.000'5;"},
        {L"c = u8'a' + L'}' + U'x';", L"c = u8'' + L'' + U'';"},
        {L"f(1,'{'); g(x1 '}')", L"f(1,''); g(x1 '')"},
        {L"n = 1'", L"n = 1''"},  // nothing follows: an unfinished literal as before
    };
    for (const auto& c : cases) {
        bool flag = false;
        // The fourth argument turns on C++ digit separators: a quote right after a digit stays
        // code. Prefixed literals such as u8'a' and a quote after "," or a space still start a
        // literal.
        EXPECT_EQ(StripCommentsAndStrings(c.line, flag, false, true), c.expected)
            << std::string(c.line.begin(), c.line.end());
    }
    // Other languages keep reading the quote as the start of a literal.
    bool flag = false;
    EXPECT_EQ(StripCommentsAndStrings(L"x = 1'000; {", flag), L"x = 1''");
    // A 1 MiB line of separators (generated data) is read through once, not once per quote.
    std::wstring number = L"n = ";
    while (number.size() < 1048576) number += L"1'";
    number += L"0; {";
    EXPECT_EQ(StripCommentsAndStrings(number, flag, false, true), number);
}

// A final line end adds no empty line, "\r\n" is one break and an empty text gives no lines. The
// second argument caps how many lines are returned.
TEST(OutlineLineSplit, LineEndsMatchTheEditorsLineNumbers) {
    EXPECT_EQ(SplitOutlineLines(L"a\nb\n"), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(SplitOutlineLines(L"a\r\nb"), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(SplitOutlineLines(L"\n\nc"), (std::vector<std::wstring>{L"", L"", L"c"}));
    // Lines ended by a lone carriage return are lines of their own, as the editor numbers them.
    EXPECT_EQ(SplitOutlineLines(L"a\rb\r\rc"), (std::vector<std::wstring>{L"a", L"b", L"", L"c"}));
    EXPECT_TRUE(SplitOutlineLines(L"").empty());
    // Only the lines asked for are cut out.
    EXPECT_EQ(SplitOutlineLines(L"a\nb\nc", 2), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(SplitOutlineLines(L"a\nb", 2), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(SplitOutlineLines(L"\r\n\r\n\r\nd", 1), (std::vector<std::wstring>{L""}));
    EXPECT_TRUE(SplitOutlineLines(L"a\nb", 0).empty());
}

// Python levels are indent width / 4: 20 spaces give 5, 16 give 4 and one tab gives 1. Only a
// top-level "name = value" is a variable here. "x = compute()", "x == 1", compound operators and
// the indented y give no row. A name must not start with a digit, so "def 9x()" is skipped.
TEST(OutlineRules, Python) {
    const Case cases[] = {
        {"class and method", LangPython, L"class C:\n    def m(self):\n        pass\n",
         {{0, 0, T, L"C"}, {1, 1, F, L"m"}}},
        {"deep indentation", LangPython, std::wstring(20, L' ') + L"def deep():\n" + std::wstring(16, L' ') + L"def d4():",
         {{0, 5, F, L"deep"}, {1, 4, F, L"d4"}}},
        {"tab indentation", LangPython, L"\tdef t():", {{0, 1, F, L"t"}}},
        {"async def", LangPython, L"async def fetch():\nasync  with x:\n", {{0, 0, F, L"fetch"}}},
        {"variables", LangPython, L"x = compute()\nx == 1\nCOUNT = 3\nif a:\n    y = 1\n", {{2, 0, V, L"COUNT"}}},
        {"annotated variable names the variable", LangPython, L"a: int = 5\nb : str='x'\n",
         {{0, 0, V, L"a"}, {1, 0, V, L"b"}}},
        {"comments and keyword prefixes", LangPython, L"# def no():\ndefine = 1\nclassic()\n", {{1, 0, V, L"define"}}},
        {"compound assignment", LangPython, L"x += 1\nx <= 2\n", {}},
        // A name holds vowel signs, accents of decomposed text and letters beyond the BMP.
        {"names of other scripts are whole", LangPython,
         L"def \u0928\u092E\u0938\u094D\u0924\u0947():\nclass Cafe\u0301:\ndef x\U0001D466():\ndef \U0001D465y():\n"
         L"def 9x():\n",
         {{0, 0, F, L"\u0928\u092E\u0938\u094D\u0924\u0947"},
          {1, 0, T, L"Cafe\u0301"},
          {2, 0, F, L"x\U0001D466"},
          {3, 0, F, L"\U0001D465y"}}},
    };
    for (const Case& c : cases) ExpectRows(c);
}

// Only selectors at depth 0 are listed, trimmed before "{". A one-line rule and a lone "{" give
// none. Unlike the brace languages, the extra "}" puts x at depth -1 and x is not listed, while y,
// at depth 0 again, is.
TEST(OutlineRules, CssListsTopLevelSelectorsOnly) {
    const Case cases[] = {
        {"selectors", LangCss, L"body {\n  color: red;\n}\n.a, .b {\n}\n", {{0, 0, F, L"body"}, {3, 0, F, L".a, .b"}}},
        {"at-rule contents", LangCss, L"@media print {\n  .x {\n  }\n}\nh1 {", {{0, 0, F, L"@media print"}, {4, 0, F, L"h1"}}},
        {"comment and string hide braces", LangCss, L"/* a {\n } */ p {\n  content: \"}\";\n}\nq {",
         {{1, 0, F, L"p"}, {4, 0, F, L"q"}}},
        {"one-line rule and lone brace", LangCss, L"a { color: red; }\n{\n}\nb {", {{3, 0, F, L"b"}}},
        {"extra closing brace", LangCss, L"}\nx {\ny {\n", {{2, 0, F, L"y"}}},
    };
    for (const Case& c : cases) ExpectRows(c);
}

// Level is the number of hashes minus one, for 1 to 6 hashes. A heading needs a space after the
// hashes, no indent and a non-empty title. Lines inside a code fence are still read.
TEST(OutlineRules, MarkdownHeadings) {
    const Case cases[] = {
        {"levels", LangMarkdown, L"# One\n## Title\n###### Six\n", {{0, 0, H, L"One"}, {1, 1, H, L"Title"}, {2, 5, H, L"Six"}}},
        {"not headings", LangMarkdown, L"####### Title\n#Title\n #Indented\n##  \n", {}},
        {"fenced code counts", LangMarkdown, L"```\n# comment\n```", {{1, 0, H, L"comment"}}},
    };
    for (const Case& c : cases) ExpectRows(c);
}

// Shell functions are listed at level 0 even when indented. SQL names the first word after the
// created kind, with "IF NOT EXISTS" skipped and "dbo.load" cut to "dbo". YAML lists unindented
// keys followed by ": " or by the line end. INI levels count the extra brackets, capped at 4. "::"
// starts a batch comment, not a label.
TEST(OutlineRules, ShellSqlYamlSectionsBatchCMake) {
    const Case cases[] = {
        {"shell", LangShell, L"deploy () {\nfunction build {\n  run_it() {\nx=1\necho (\n",
         {{0, 0, F, L"deploy"}, {1, 0, F, L"build"}, {2, 0, F, L"run_it"}}},
        {"sql", LangSql,
         L"CREATE OR REPLACE VIEW sales_v AS\nCREATE UNIQUE INDEX ix ON t\ncreate table t (a int)\n"
         L"create TABLE orders (\n  CREATE PROCEDURE dbo.load\nCREATE OR TRIGGER trg\nCREATE REPLACE VIEW v\n"
         L"CREATE TABLE IF NOT EXISTS users (\n",
         {{0, 0, T, L"sales_v"}, {3, 0, T, L"orders"}, {4, 0, T, L"dbo"}, {5, 0, T, L"trg"}, {7, 0, T, L"users"}}},
        {"yaml", LangYaml, L"key: value\nother:\nkey:value\n  nested: 1\n# c: d\n- item: 1\n[a]: b\nurl: http://x\n",
         {{0, 0, H, L"key"}, {1, 0, H, L"other"}, {7, 0, H, L"url"}}},
        {"ini", LangIni, L"[section]\n  [[array]]\n[]\n[[[[[[deep]]]]]]\n[open\nx=[1]\n",
         {{0, 0, H, L"section"}, {1, 1, H, L"array"}, {2, 0, H, L""}, {3, 4, H, L"deep"}}},
        {"toml", LangToml, L"[a.b]\n[[c]]\n", {{0, 0, H, L"a.b"}, {1, 1, H, L"c"}}},
        {"batch labels, not comments", LangBatch, L":start\n:: a comment\n:   \n  :indented\n: spaced \n",
         {{0, 0, H, L"start"}, {4, 0, H, L"spaced"}}},
        {"cmake", LangCMake, L"function(add_tool NAME)\nmacro( setup )\n  function (inner)\nfunctions(x)\nmacro setup\n",
         {{0, 0, F, L"add_tool"}, {1, 0, F, L"setup"}, {2, 0, F, L"inner"}}},
    };
    for (const Case& c : cases) ExpectRows(c);
}

// Chapter markers, numbered lines and "#" headings count as headings in plain-text-like languages.
// So does a line underlined by at least three "=", which is listed once even if it is also
// numbered.
TEST(OutlineRules, PlainTextHeadings) {
    const Case cases[] = {
        {"chapter marker", LangPlainText, L"\u7B2C\u5341\u4E8C\u7AE0 \u98CE\u8D77\n\u7B2C3\u8282\n\u7B2C\u7AE0\n",
         {{0, 0, H, L"\u7B2C\u5341\u4E8C\u7AE0 \u98CE\u8D77"}, {1, 0, H, L"\u7B2C3\u8282"}}},
        {"numbered", LangLog, L"3\u3001\u6982\u8FF0\n2) Scope\n12. Scope\n\u4E09. Part\n  1. Intro  \n",
         {{0, 0, H, L"3\u3001\u6982\u8FF0"}, {1, 0, H, L"2) Scope"}, {3, 0, H, L"\u4E09. Part"}, {4, 0, H, L"1. Intro"}}},
        {"hash headings", LangJson, L"## Notes\n####### no\n#\n", {{0, 1, H, L"Notes"}}},
        {"underlined title", LangPlainText, L"Overview\n========\n\n===\n#x\n====\n", {{0, 0, H, L"Overview"}}},
        {"underlined heading is listed once", LangHtml, L"1. Intro\n===\n", {{0, 0, H, L"1. Intro"}}},
        {"underline too short", LangXml, L"Overview\n==\n", {}},
    };
    for (const Case& c : cases) ExpectRows(c);
}

// Limits traced from the asserts: a chapter heading may be 40 characters (3 + 37) and a numbered
// one 60 (2 + 58). An underlined title may be 80 characters.
TEST(OutlineRules, PlainTextHeadingLengthLimits) {
    const std::wstring chapter = L"\u7B2C\u4E00\u7AE0";
    EXPECT_EQ(ExtractOutline(chapter + std::wstring(37, L'x'), LangPlainText).size(), 1u);
    EXPECT_EQ(ExtractOutline(chapter + std::wstring(38, L'x'), LangPlainText).size(), 0u);
    EXPECT_EQ(ExtractOutline(L"1." + std::wstring(58, L'x'), LangPlainText).size(), 1u);
    EXPECT_EQ(ExtractOutline(L"1." + std::wstring(59, L'x'), LangPlainText).size(), 0u);
    EXPECT_EQ(ExtractOutline(std::wstring(80, L't') + L"\n===", LangPlainText).size(), 1u);
    EXPECT_EQ(ExtractOutline(std::wstring(81, L't') + L"\n===", LangPlainText).size(), 0u);
}

// OutlineMaxLines - 1 newlines put "# inside" on 0-based line OutlineMaxLines - 1, the last one
// read.
TEST(OutlineLimits, OnlyTheFirstLinesAndRowsCount) {
    // Lines 199999 and 200000 (0-based) hold headings; only the first is inside the limit.
    std::wstring text(OutlineMaxLines - 1, L'\n');
    text += L"# inside\n# outside\n";
    const std::vector<OutlineEntry> lines = ExtractOutline(text, LangMarkdown);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].line, OutlineMaxLines - 1);
    EXPECT_EQ(lines[0].name, L"inside");
    // A 16 MiB document of line ends: the same row, the rest never cut into lines.
    text.resize(OutlineMaxTextBytes, L'\n');
    EXPECT_EQ(ExtractOutline(text, LangMarkdown).size(), 1u);

    std::wstring headings;
    // OutlineMaxRows + 1 headings are written. Only the first OutlineMaxRows are kept, so the last
    // kept is h(OutlineMaxRows - 1).
    for (int i = 0; i <= OutlineMaxRows; ++i) headings += L"# h" + std::to_wstring(i) + L"\n";
    const std::vector<OutlineEntry> rows = ExtractOutline(headings, LangMarkdown);
    ASSERT_EQ(rows.size(), (size_t)OutlineMaxRows);
    EXPECT_EQ(rows.back().name, L"h" + std::to_wstring(OutlineMaxRows - 1));
}

// Parsing needs an editor, a tab, a hex view that is not shown and a text length of at most
// OutlineMaxTextBytes; the bound itself is accepted.
TEST(OutlineLimits, ParsesOnlyTextTabsUpTo16MiB) {
    DocumentTab tab;
    const HWND editor = (HWND)1;
    EXPECT_TRUE(ShouldParseOutline(editor, &tab, OutlineMaxTextBytes));
    EXPECT_FALSE(ShouldParseOutline(editor, &tab, OutlineMaxTextBytes + 1));
    EXPECT_FALSE(ShouldParseOutline(nullptr, &tab, 10));
    EXPECT_FALSE(ShouldParseOutline(editor, nullptr, 10));
    tab.Hex.Shown = 1;
    EXPECT_FALSE(ShouldParseOutline(editor, &tab, 10));
}

// Extraction returns its own rows and leaves the shared OutlineEntries list unchanged.
TEST(OutlineRows, ExtractionLeavesTheSharedRowsAlone) {
    OutlineEntries = {{7, 0, OutlineKindHeading, L"kept"}};
    EXPECT_EQ(ExtractOutline(L"# x", LangMarkdown).size(), 1u);
    ASSERT_EQ(OutlineEntries.size(), 1u);
    EXPECT_EQ(OutlineEntries[0].name, L"kept");
    OutlineEntries.clear();

    std::vector<OutlineEntry> rows;
    // AddOutlineRow drops a row with an empty name and caps a level of 9 at 4. A negative level is
    // kept as -2.
    AddOutlineRow(rows, 3, 9, OutlineKindType, L"");
    AddOutlineRow(rows, 3, 9, OutlineKindType, L"Deep");
    AddOutlineRow(rows, 3, -2, OutlineKindFunction, L"Negative");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].level, 4);
    EXPECT_EQ(rows[0].line, 3);
    EXPECT_EQ(rows[1].level, -2);
}
