// Outline rows of the brace languages: types, functions, language forms and top-level variables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/languages.h"
#include "search/outline.h"
#include "search/outline_braces.h"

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

constexpr int F = OutlineKindFunction, V = OutlineKindVariable, T = OutlineKindType;

void ExpectRows(const Case& c) {
    const std::vector<OutlineEntry> got = ExtractOutline(c.text, c.language);
    std::string listed;
    for (const OutlineEntry& e : got) listed += " [" + std::to_string(e.line) + "," + std::to_string(e.level) + "," +
                                                std::to_string(e.kind) + "," + std::string(e.name.begin(), e.name.end()) + "]";
    ASSERT_EQ(got.size(), c.rows.size()) << c.label << ":" << listed;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].line, c.rows[i].line) << c.label << listed;
        EXPECT_EQ(got[i].level, c.rows[i].level) << c.label << listed;
        EXPECT_EQ(got[i].kind, c.rows[i].kind) << c.label << listed;
        EXPECT_EQ(got[i].name, c.rows[i].name) << c.label << listed;
    }
}

}  // namespace

TEST(BraceOutline, ControlKeywordsAreWholeWords) {
    for (const wchar_t* word : {L"if", L"for", L"while", L"switch", L"catch", L"return", L"do", L"else", L"foreach",
                                L"elseif", L"sizeof", L"lock", L"using", L"case", L"synchronized"})
        EXPECT_TRUE(IsControlKeyword(word)) << std::wstring(word).size();
    EXPECT_FALSE(IsControlKeyword(L"If"));
    EXPECT_FALSE(IsControlKeyword(L"format"));
    EXPECT_FALSE(IsControlKeyword(L""));
}

TEST(BraceOutline, TypesAndFunctionsInCFamily) {
    const Case cases[] = {
        {"java class body", LangJava,
         L"public abstract class Shape {\n"
         L"    public static void main(String[] args) {\n"
         L"        if (x) {\n"
         L"        } else if (y) {\n"
         L"        while (ok)\n"
         L"        switch (k) {\n"
         L"        catch (Exception e) {\n"
         L"        return compute(x);\n",
         {{0, 0, T, L"Shape"}, {1, 1, F, L"main"}}},
        {"record is a type and a constructor", LangJava, L"record Point(int x, int y) {", {{0, 0, T, L"Point"}, {0, 0, F, L"Point"}}},
        {"type keyword forms", LangCpp,
         L"class Foo extends Bar {\n}\nenum class Color {\n}\nnamespace net::http {\n}\nunion U;\nstruct {\n}\n",
         {{0, 0, T, L"Foo"}, {2, 0, T, L"Color"}, {4, 0, T, L"net"}, {6, 0, T, L"U"}}},
        {"template parameters are not types", LangCpp,
         L"template <class T, class U> class Pair {\n};\ntemplate<class T>\nvoid swap(T& a) {\n",
         {{0, 0, T, L"Pair"}, {3, 0, F, L"swap"}}},
        {"six words before the keyword", LangCSharp, L"a b c d e class Found\nA b c d e f class Missed\n@x a b c d class AtSign\n",
         {{0, 0, T, L"Found"}, {2, 0, T, L"AtSign"}}},
        {"function shapes", LangCpp,
         L"int main(void) {\n}\nvoid run()\nint f(int);\nfoo(x);\nvoid Widget::paint() const {\n}\nauto g() -> int {\n",
         {{0, 0, F, L"main"}, {2, 0, F, L"run"}}},
        {"nested levels are capped", LangCSharp,
         L"namespace A {\nclass B {\nclass C {\nclass D {\nclass E {\nclass G {\nvoid Deep() {\n",
         {{0, 0, T, L"A"}, {1, 1, T, L"B"}, {2, 2, T, L"C"}, {3, 3, T, L"D"}, {4, 4, T, L"E"}, {5, 4, T, L"G"}, {6, 4, F, L"Deep"}}},
        {"stray closing brace", LangCpp, L"}\nint g() {\n}\nint h() {\n", {{1, -1, F, L"g"}, {3, -1, F, L"h"}}},
        {"call at the start of a nested line", LangCpp, L"void f() {\n  setup(x)\n", {{0, 0, F, L"f"}, {1, 1, F, L"setup"}}},
    };
    for (const Case& c : cases) ExpectRows(c);
}

TEST(BraceOutline, TopLevelDeclarations) {
    const Case cases[] = {
        {"c++", LangCpp,
         L"static int count = 0;\nconst char *names[] = {\"a{\", \"b\"};\ntypedef int T = 1;\n"
         L"using X = int;\n#define A = 1;\nx += 1;\nint a = f();\nint b = 1\n",
         {{0, 0, V, L"count"}, {1, 0, V, L"names"}}},
        {"php", LangPhp, L"<?php\n$total = 0;\nfunction load() {\n  $inner = 1;\n}\nclass A {\n",
         {{1, 0, V, L"total"}, {2, 0, F, L"load"}, {5, 0, T, L"A"}}},
        {"not in javascript", LangJsTs, L"x = 1;\n", {}},
    };
    for (const Case& c : cases) ExpectRows(c);
}

TEST(BraceOutline, Go) {
    const Case cases[] = {
        {"methods and functions", LangGo, L"func (s *Server) Start() error {\n}\nfunc New() *Server {\n}\nfunc main() {\n}\n",
         {{0, 0, F, L"Start"}, {2, 0, F, L"New"}, {4, 0, F, L"main"}}},
        {"variables", LangGo, L"var version = \"1\"\nvar (\n  a = 1\n)\ntype Server struct {\n  var inner = 2\n}\n",
         {{0, 0, V, L"version"}}},
        {"generic receiver", LangGo, L"func (l *List[T]) Push(v T) {", {{0, 0, F, L"Push"}}},
        {"unclosed receiver", LangGo, L"func (s *Server", {}},
    };
    for (const Case& c : cases) ExpectRows(c);
}

TEST(BraceOutline, Rust) {
    const Case cases[] = {
        {"constants and statics", LangRust, L"pub const MAX: u32 = 10;\nstatic mut COUNTER: u32 = 0;\nconst fn zero() -> u32 {\n}\n",
         {{0, 0, V, L"MAX"}, {1, 0, V, L"COUNTER"}, {2, 0, F, L"zero"}}},
        {"types and functions", LangRust,
         L"struct Point {\n}\nimpl Display for Point {\n    pub fn new() -> Self {\n        const X: i32 = 1;\n    }\n}\nfn map<T>(x: T) {\n",
         {{0, 0, T, L"Point"}, {2, 0, T, L"Display"}, {3, 1, F, L"new"}}},
        {"lifetimes are not literals", LangRust,
         L"fn longest<'a>(x: &'a str) -> &'a str {\n    'outer: loop { let c = '{'; let e = '\\''; }\n}\n"
         L"static NAME: &'static str = \"}\";\nfn pick() -> char {\n",
         {{3, 0, V, L"NAME"}, {4, 0, F, L"pick"}}},
    };
    for (const Case& c : cases) ExpectRows(c);
}

TEST(BraceOutline, JavaScript) {
    const Case cases[] = {
        {"functions are listed once", LangJsTs, L"export function load() {\n}\nfunction* ids() {\n}\nasync function go() {\n}\n",
         {{0, 0, F, L"load"}, {2, 0, F, L"ids"}, {4, 0, F, L"go"}}},
        {"variables", LangJsTs,
         L"export const API = 1;\nconst add = (a, b) => a + b;\nlet x;\nconst { a } = b;\nvar y = 2\nfunction f() {\n  const inner = 1;\n}\n",
         {{0, 0, V, L"API"}, {1, 0, V, L"add"}, {4, 0, V, L"y"}, {5, 0, F, L"f"}}},
    };
    for (const Case& c : cases) ExpectRows(c);
}

TEST(BraceOutline, CommentsAndStringsHideCode) {
    const Case cases[] = {
        {"block comment across lines", LangCpp, L"/* class Hidden {\n} */\nconst char* s = \"{\";\n// class Gone {\nint after() {\n",
         {{2, 0, V, L"s"}, {4, 0, F, L"after"}}},
        {"braces inside strings keep the depth", LangJava, L"class A {\n  String s = \"}}}\";\n  void m() {\n",
         {{0, 0, T, L"A"}, {2, 1, F, L"m"}}},
        {"C++ digit separators keep the brace depth", LangCpp,
         L"int limits[] = { 1'000 };\nlong big = 0x7FFF'FFFF;\nvoid after() {\n}\nvoid next() {\n",
         {{0, 0, V, L"limits"}, {1, 0, V, L"big"}, {2, 0, F, L"after"}, {4, 0, F, L"next"}}},
        {"template literal", LangJsTs, L"const t = `${x} }`;\nfunction after() {\n", {{0, 0, V, L"t"}, {1, 0, F, L"after"}}},
    };
    for (const Case& c : cases) ExpectRows(c);
}

TEST(BraceOutline, ParseLineCarriesDepth) {
    std::vector<OutlineEntry> rows;
    int depth = 2;
    ParseCLikeOutlineLine(L"  void f() { } } {{", 9, depth, LangCpp, rows);
    EXPECT_EQ(depth, 3);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].line, 9);
    EXPECT_EQ(rows[0].level, 2);
    depth = 0;
    ParseCLikeOutlineLine(L"   ", 10, depth, LangCpp, rows);
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(rows.size(), 1u);
}
