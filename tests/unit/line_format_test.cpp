// The line end new lines take and the indentation a text uses.
#include <gtest/gtest.h>

#include <string>

#include "documents/encoding.h"
#include "documents/line_format.h"
#include "support/test_support.h"

// A document with one line-end kind keeps that kind. A mixed one takes the kind counted most, with
// ties going to CR LF, then LF, then CR. An unknown kind such as 7 gives CR LF even when LF is the
// only line end counted.
TEST(LineFormat, NewLinesTakeTheDocumentsLineEnd) {
    struct Case {
        const char* name;
        int eol;
        // How many CR LF, LF and lone CR line ends the document holds.
        int64_t crlf, lf, cr;
        int expected;
    } cases[] = {
        {"CR LF", EolCrlf, 3, 0, 0, EolCrlf},
        {"LF", EolLf, 0, 3, 0, EolLf},
        {"CR", EolCr, 0, 0, 3, EolCr},
        {"mixed, mostly LF", EolMixed, 1, 5, 0, EolLf},
        {"mixed, mostly CR LF", EolMixed, 5, 1, 1, EolCrlf},
        {"mixed, mostly CR", EolMixed, 1, 1, 4, EolCr},
        {"mixed, a tie keeps CR LF", EolMixed, 2, 2, 0, EolCrlf},
        {"mixed, LF ties with CR: LF", EolMixed, 0, 2, 2, EolLf},
        {"an unknown kind", 7, 0, 4, 0, EolCrlf},
    };
    for (const Case& c : cases) EXPECT_EQ(NewLineEndKind(c.eol, c.crlf, c.lf, c.cr), c.expected) << c.name;
}

// Expected values read {UseTabs, Step}, and {0, 0} means no clear indentation. That holds for
// texts with no indented line, with only odd continuation columns, or with steps of 2 and 4 seen
// equally often. Blank lines, hanging indents, one-space comment margins and three-space
// continuations leave the main step as it is, and one stray tab does not outweigh lines indented
// with spaces.
TEST(LineFormat, IndentationIsTheTextsOwn) {
    struct Case {
        const char* name;
        std::string text;
        IndentStyle expected;
    } cases[] = {
        {"empty", "", {0, 0}},
        {"no indented line: spaces of the tab width", "a\nb\r\nc\n", {0, 0}},
        {"python, four spaces", "def f(x):\n    if x:\n        return 1\n    return 2\n\n\nclass A:\n    pass\n",
         {0, 4}},
        {"two spaces", "a:\n  b:\n    c: 1\n  d: 2\n", {0, 2}},
        {"eight spaces", "int f()\n{\n        return 0;\n}\n", {0, 8}},
        {"blank lines between keep the step", "if a:\n\n    b\n  \n    c\n", {0, 4}},
        {"a hanging indent of 8 among steps of 4",
         "def f():\n    x = g(a,\n            b)\n    if x:\n        y\n", {0, 4}},
        {"odd continuation columns say nothing", "x = f(a,\n      b)\ny\n   z\n", {0, 0}},
        {"steps of 2 and 4 as often: not clear", "a\n  b\nc\n    d\n", {0, 0}},
        {"tabs", "int f()\n{\n\tif (x)\n\t\treturn 1;\n\treturn 0;\n}\n", {1, 0}},
        {"tabs with doc comments' one-space margins",
         "/**\n * doc\n * more\n * lines\n */\nint f()\n{\n\t/*\n\t * a\n\t */\n\treturn 0;\n}\n", {1, 0}},
        {"tabs with three-space continuations", "\tcall(a,\n\t     b);\n\tx = 1;\n", {1, 0}},
        {"mostly spaces with a stray tab", "a\n    b\n    c\n\td\n", {0, 4}},
        {"CR line ends", "a:\r    b\r    c\r", {0, 4}},
    };
    for (const Case& c : cases) {
        const IndentStyle style = DetectIndentStyle(c.text.data(), c.text.size());
        EXPECT_EQ(style.UseTabs, c.expected.UseTabs) << c.name;
        EXPECT_EQ(style.Step, c.expected.Step) << c.name;
    }
}

// Bytes past IndentScanLimit do not count, so 100,000 tab-indented lines appended after four-space
// text leave the result unchanged.
TEST(LineFormat, OnlyTheFirstPartOfALongTextIsRead) {
    std::string text;
    while (text.size() < IndentScanLimit) text += "a\n    b\n";
    const IndentStyle spaces = DetectIndentStyle(text.data(), text.size());
    for (int i = 0; i < 100000; ++i) text += "a\n\tb\n";
    EXPECT_EQ(DetectIndentStyle(text.data(), text.size()), spaces);
}

// A makefile's recipe lines must begin with a tab, and Go's format tool indents with tabs: such a
// file without indentation yet indents with tabs; one with indentation keeps its own.
TEST(LineFormat, MakefilesAndGoFilesWithoutIndentationTakeTabs) {
    // Only the path's last part decides. Makefile in any letter case, GNUmakefile, and names
    // ending in .mk or .go take tabs, but Makefile.txt, mymakefile and a folder named Makefile do
    // not.
    struct Case {
        const wchar_t* path;
        std::string text;
        IndentStyle expected;
    } cases[] = {
        {L"C:\\src\\Makefile", "", {1, 0}},
        {L"C:\\src\\makefile", "all: main\n", {1, 0}},
        {L"GNUmakefile", "", {1, 0}},
        {L"C:\\src\\MAKEFILE", "", {1, 0}},
        {L"C:\\src\\rules.mk", "CFLAGS = -O2\n", {1, 0}},
        {L"D:/go/main.go", "package main\n", {1, 0}},
        {L"C:\\src\\Makefile", "all:\n    echo spaces\n", {0, 4}},
        {L"C:\\src\\main.go", "func f() {\n  x()\n}\n", {0, 2}},
        {L"C:\\src\\Makefile", " * a comment's margin is no indentation\n", {1, 0}},
        {L"C:\\src\\Makefile.txt", "", {0, 0}},
        {L"C:\\src\\mymakefile", "", {0, 0}},
        {L"C:\\Makefile\\notes.txt", "", {0, 0}},
        {L"C:\\src\\main.c", "int x;\n", {0, 0}},
        {L"", "", {0, 0}},
    };
    for (const Case& c : cases) {
        // Empty text goes in as a null pointer, so the tab default must hold with no bytes to
        // read. A " * " comment margin is not indentation, so that Makefile still takes tabs.
        const IndentStyle style = DocumentIndentStyle(c.path, c.text.empty() ? nullptr : c.text.data(), c.text.size());
        EXPECT_EQ(style, c.expected) << Narrow(c.path) << ": " << c.text;
    }
}
