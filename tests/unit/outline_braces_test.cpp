// Outline rows of the brace languages: types, functions, language forms and top-level variables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/languages.h"
#include "search/outline.h"
#include "search/outline_braces.h"

namespace {

// One expected outline row, compared field by field with an OutlineEntry. The line is 0-based, as
// every case below counts it.
struct Row {
    int line;
    int level;
    int kind;
    std::wstring name;
};

// A document in one language and the exact rows expected for it, in order. The label prefixes each
// failure message.
struct Case {
    const char* label;
    int language;
    std::wstring text;
    std::vector<Row> rows;
};

// Short aliases so each expected row fits in a case table.
constexpr int F = OutlineKindFunction, V = OutlineKindVariable, T = OutlineKindType;

// Runs the full extraction on a case and compares the result in order, so a right row at a wrong
// position fails too.
void ExpectRows(const Case& c) {
    const std::vector<OutlineEntry> got = ExtractOutline(c.text, c.language);
    std::string listed;
    // Builds a "[line,level,kind,name]" listing of every row actually returned, appended to each
    // failure so the whole result is visible. Names are copied into char one unit at a time, so
    // only ASCII names print as written.
    for (const OutlineEntry& e : got) listed += " [" + std::to_string(e.line) + "," + std::to_string(e.level) + "," +
                                                std::to_string(e.kind) + "," + std::string(e.name.begin(), e.name.end()) + "]";
    // ASSERT returns from this helper only, so a count mismatch ends this case while the caller's
    // loop goes on to the next one. Checking the size first also keeps the index loop within
    // c.rows.
    ASSERT_EQ(got.size(), c.rows.size()) << c.label << ":" << listed;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].line, c.rows[i].line) << c.label << listed;
        EXPECT_EQ(got[i].level, c.rows[i].level) << c.label << listed;
        EXPECT_EQ(got[i].kind, c.rows[i].kind) << c.label << listed;
        EXPECT_EQ(got[i].name, c.rows[i].name) << c.label << listed;
    }
}

}  // namespace

// Matching is exact and case-sensitive: "If" is rejected. "format" is rejected even though it
// starts with "for", so a keyword must be the whole word. The empty string is never a keyword.
TEST(BraceOutline, ControlKeywordsAreWholeWords) {
    for (const wchar_t* word : {L"if", L"for", L"while", L"switch", L"catch", L"return", L"do", L"else", L"foreach",
                                L"elseif", L"sizeof", L"lock", L"using", L"case", L"synchronized"})
        EXPECT_TRUE(IsControlKeyword(word)) << std::wstring(word).size();
    EXPECT_FALSE(IsControlKeyword(L"If"));
    EXPECT_FALSE(IsControlKeyword(L"format"));
    EXPECT_FALSE(IsControlKeyword(L""));
}

TEST(BraceOutline, TypesAndFunctionsInCFamily) {
    // Levels follow brace depth, capped at 4: C and D sit at depths 2 and 3, E at 4, and G (depth
    // 5) and Deep (depth 6) both stay at 4. The stray case shows depth is not floored at zero. The
    // leading "}" leaves g and h at level -1.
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

// Only a declaration with a plain "=" and a closing ";" counts in C++. The typedef, using,
// #define, "x += 1", the initialiser that calls f() and "int b = 1" without a semicolon all give
// no rows. The pointer star and the "[]" are not part of the name "names". The "{" inside the
// string "a{" does not change depth.
TEST(BraceOutline, TopLevelDeclarations) {
    // PHP variables lose their "$" ("total"). $inner, inside the function body, is not listed.
    // JavaScript gets no row for a bare assignment without a declaration keyword.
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

// A Go method is named after its method name, not its receiver type, even when the receiver is
// generic ("List[T]"). A receiver list left open gives no rows.
TEST(BraceOutline, Go) {
    // A "var (" block, the "type Server struct {" line and the var inside the struct body all add
    // nothing here; only "var version" is listed.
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

// "const fn" is a function, not a constant. "impl Display for Point" is listed under the trait
// name Display. "const X" inside new's body is at depth 2 and gives no row.
TEST(BraceOutline, Rust) {
    // Lifetimes ('a, 'static), the loop label 'outer and the char literals '{' and '\'' must not
    // be read as open literals. Otherwise the closing "}" of longest is hidden and NAME would not
    // be at depth 0. The "}" inside NAME's string must not lower the depth for pick.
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

// Each of export, generator and async function forms yields exactly one function row.
TEST(BraceOutline, JavaScript) {
    // The arrow function bound to add is a variable row, not a function. "let x;" with no value
    // and the destructuring "const { a }" give nothing. "var y = 2" without a semicolon is still
    // listed here, unlike the C++ case above. inner is inside f's body and is skipped.
    const Case cases[] = {
        {"functions are listed once", LangJsTs, L"export function load() {\n}\nfunction* ids() {\n}\nasync function go() {\n}\n",
         {{0, 0, F, L"load"}, {2, 0, F, L"ids"}, {4, 0, F, L"go"}}},
        {"variables", LangJsTs,
         L"export const API = 1;\nconst add = (a, b) => a + b;\nlet x;\nconst { a } = b;\nvar y = 2\nfunction f() {\n  const inner = 1;\n}\n",
         {{0, 0, V, L"API"}, {1, 0, V, L"add"}, {4, 0, V, L"y"}, {5, 0, F, L"f"}}},
    };
    for (const Case& c : cases) ExpectRows(c);
}

// Each case hides a brace from the depth count. If it leaked, the later row would land at the
// wrong level or vanish.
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

// Drives the per-line parser directly with a state that carries brace depth between calls.
TEST(BraceOutline, ParseLineCarriesDepth) {
    std::vector<OutlineEntry> rows;
    CLikeOutlineState state;
    state.Depth = 2;
    // Starting at depth 2, the braces on this line count +1 -1 -1 +2, ending at 3. The row for f
    // takes the depth at the start of the line (level 2) and the line number passed in (9).
    ParseCLikeOutlineLine(L"  void f() { } } {{", 9, state, LangCpp, rows);
    EXPECT_EQ(state.Depth, 3);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].line, 9);
    EXPECT_EQ(rows[0].level, 2);
    state.Depth = 0;
    // A blank line changes neither the depth nor the rows. rows is appended to, not replaced, so
    // the count stays at the one row from the call above.
    ParseCLikeOutlineLine(L"   ", 10, state, LangCpp, rows);
    EXPECT_EQ(state.Depth, 0);
    EXPECT_EQ(rows.size(), 1u);
}

// A C file in the styles real code is written in: every function is listed once, on the line
// of its name, and nothing else is taken for one.
TEST(BraceOutline, RealCStylesListEveryFunction) {
    // Line numbers in the trailing comments are the 0-based lines the expected rows below refer
    // to.
    const std::wstring source =
        L"#include <stdio.h>\n"                                          // 0
        L"#define MAX(a, b) ((a) > (b) ? (a) : (b))\n"                   // 1
        L"#define LOCKED(body) do { \\\n"                                // 2
        L"        lock(); body; unlock(); \\\n"                          // 3
        L"    } while (0)\n"                                             // 4
        L"#if defined(HAVE_THREADS)\n"                                   // 5
        L"struct stats {\n"                                              // 6
        L"    int count;\n"                                              // 7
        L"};\n"                                                          // 8
        L"#endif\n"                                                      // 9
        L"static int counter = 0;\n"                                     // 10
        L"int prototype(int a);\n"                                       // 11
        L"extern struct stats *global_stats;\n"                          // 12
        L"\n"                                                            // 13
        L"static int\n"                                                  // 14
        L"gnu_style (int a, int b)\n"                                    // 15
        L"{\n"                                                           // 16
        L"  if (a > b)\n"                                                // 17
        L"    {\n"                                                       // 18
        L"      return a;\n"                                             // 19
        L"    }\n"                                                       // 20
        L"  return MAX (a, b);\n"                                        // 21
        L"}\n"                                                           // 22
        L"\n"                                                            // 23
        L"int wrapped(const char *name,\n"                               // 24
        L"            struct stats *into,\n"                             // 25
        L"            size_t size) {\n"                                  // 26
        L"    return (int)sizeof(struct stats);\n"                       // 27
        L"}\n"                                                           // 28
        L"\n"                                                            // 29
        L"void *with_callback(void *(*fn)(size_t), size_t n)\n"          // 30
        L"{\n"                                                           // 31
        L"    return fn(n);\n"                                           // 32
        L"}\n"                                                           // 33
        L"\n"                                                            // 34
        L"void (*signal_like(int sig, void (*handler)(int)))(int)\n"     // 35
        L"{\n"                                                           // 36
        L"    (*handler)(sig);\n"                                        // 37
        L"    return handler;\n"                                         // 38
        L"}\n"                                                           // 39
        L"\n"                                                            // 40
        L"int\n"                                                         // 41
        L"old_style(a, b)\n"                                             // 42
        L"    int a;\n"                                                  // 43
        L"    char *b;\n"                                                // 44
        L"{\n"                                                           // 45
        L"    return a + *b;\n"                                          // 46
        L"}\n"                                                           // 47
        L"\n"                                                            // 48
        L"static inline int add(int a, int b) { return a + b; }\n"       // 49
        L"static inline __attribute__((always_inline)) int fast(int a)\n" // 50
        L"{\n"                                                           // 51
        L"    return a;\n"                                               // 52
        L"}\n"                                                           // 53
        L"__attribute__((noreturn)) void die(const char *why) {\n"       // 54
        L"    for (;;) {}\n"                                             // 55
        L"}\n"                                                           // 56
        L"static struct stats *\n"                                       // 57
        L"make_stats (void)\n"                                           // 58
        L"{\n"                                                           // 59
        L"    struct stats *s = calloc(1, sizeof *s);\n"                 // 60
        L"    LOCKED(s->count = 0);\n"                                   // 61
        L"    return s;\n"                                               // 62
        L"}\n"                                                           // 63
        L"MODULE_LICENSE(\"GPL\");\n"                                    // 64
        L"int call_spread(int a,\n"                                      // 65
        L"                int b);\n"                                     // 66
        L"int main(int argc, char **argv) {\n"                           // 67
        L"    printf(\"%d\\n\",\n"                                        // 68
        L"           wrapped(argv[0],\n"                                 // 69
        L"                   NULL, 0));\n"                               // 70
        L"    while (argc--\n"                                           // 71
        L"           > 0) {\n"                                           // 72
        L"    }\n"                                                       // 73
        L"    return 0;\n"                                               // 74
        L"}\n";                                                          // 75
    const std::vector<OutlineEntry> rows = ExtractOutline(source, LangCpp);
    // Splits the result into function rows and all other rows, so each group can be compared as a
    // whole list.
    std::vector<std::pair<int, std::wstring>> functions, others;
    for (const OutlineEntry& row : rows) {
        (row.kind == F ? functions : others).push_back({row.line, row.name});
        // Every row here is at top level. A brace miscounted in the multi-line LOCKED macro, the
        // do/while or a body would shift later levels away from 0.
        EXPECT_EQ(row.level, 0) << row.line;
    }
    const std::vector<std::pair<int, std::wstring>> expected = {
        {15, L"gnu_style"}, {24, L"wrapped"}, {30, L"with_callback"}, {35, L"signal_like"}, {42, L"old_style"},
        {49, L"add"},       {50, L"fast"},    {54, L"die"},           {58, L"make_stats"},  {67, L"main"},
    };
    EXPECT_EQ(functions, expected);
    EXPECT_EQ(others, (std::vector<std::pair<int, std::wstring>>{{6, L"stats"}, {10, L"counter"}}));
    // Rows must come out in non-decreasing line order even though some heads span several lines.
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1].line, rows[i].line);
}

// A head that spans lines is read in every brace language; a call or a declaration over
// several lines is not a function.
TEST(BraceOutline, HeadsOverSeveralLines) {
    std::wstring unclosed = L"int f(int a,\n";
    for (int i = 0; i < 70; ++i) unclosed += L"      int b,\n";
    unclosed += L"int g(void) {\n}\n";
    const Case cases[] = {
        {"a list never closed is given up", LangCpp, unclosed, {{71, 0, F, L"g"}}},
        {"java parameters on their own lines", LangJava,
         L"class A {\n    public static int compute(\n            int a,\n            int b) {\n"
         L"        return call(a,\n                    b);\n    }\n}\n",
         {{0, 0, T, L"A"}, {1, 1, F, L"compute"}}},
        {"c# brace on the next line", LangCSharp,
         L"class A\n{\n    void Run(int a,\n             int b)\n    {\n    }\n}\n",
         {{0, 0, T, L"A"}, {2, 1, F, L"Run"}}},
        {"rust return arrow after a wrapped list", LangRust, L"pub fn new(\n    a: i32,\n) -> Self {\n}\n",
         {{0, 0, F, L"new"}}},
        {"prototype over two lines", LangCpp, L"int f(int a,\n      int b);\nint g;\n", {}},
        {"top-level call without a body", LangCpp, L"DECLARE(x)\nint y;\n", {}},
        {"a macro invocation with a body", LangCpp, L"TEST(Suite, Name)\n{\n}\n", {{0, 0, F, L"TEST"}}},
        {"a call taking a block", LangJsTs, L"describe('x', () => {\n  it('y', () => {\n  });\n});\n", {}},
        {"K&R declarations without a body", LangCpp, L"f(a)\nint a;\nint b = 2;\n", {{2, 0, V, L"b"}}},
        {"return type on its own line in C++", LangCpp, L"void\nWidget::paint()\n{\n}\n", {{1, 0, F, L"paint"}}},
        {"lines ended by a CR alone", LangCpp, L"static int\rgnu (int a)\r{\r}\rint f(int a,\r      int b) {\r}\r",
         {{1, 0, F, L"gnu"}, {4, 0, F, L"f"}}},
        {"non-ASCII names", LangCpp, L"static int\n\u00e9l\u00e8ve_\u4e2d(int a)\n{\n}\n",
         {{1, 0, F, L"\u00e9l\u00e8ve_\u4e2d"}}},
    };
    for (const Case& c : cases) ExpectRows(c);
}
