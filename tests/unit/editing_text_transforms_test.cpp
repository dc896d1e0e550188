// The editing commands' pure text operations: line tools, comment markers, word counts,
// indentation conversion and line joins.
#include <gtest/gtest.h>

#include "editor/editing_commands.h"
#include "editor/languages.h"
#include "support/test_support.h"

// Lines are compared byte by byte, so B sorts before a and the UTF-8 lead byte 0xC3 after z. Each
// break belongs to the line before it and moves with it; when the unbroken last line moves up, the
// line that lands last hands its break over, so in c LF b CR LF a the a takes c's LF and c ends
// the text bare.
TEST(LineTools, TransformWholeLines) {
    struct Case {
        const char* name;
        int op;
        std::string text;
        std::string expected;
    } cases[] = {
        {"sort keeps CR LF and no final break", LineToolSortAscending, "b\r\na\r\nc", "a\r\nb\r\nc"},
        {"sort keeps a final break", LineToolSortAscending, "b\na\n", "a\nb\n"},
        {"sort is byte-wise: B before a", LineToolSortAscending, "a\nB\n", "B\na\n"},
        {"sort is byte-wise: e-acute after z", LineToolSortAscending, "\xC3\xA9\nz\n", "z\n\xC3\xA9\n"},
        {"a prefix sorts first", LineToolSortAscending, "ab\na\n", "a\nab\n"},
        {"descending", LineToolSortDescending, "a\nc\nb", "c\nb\na"},
        {"descending keeps equal lines in order", LineToolSortDescending, "x\ny\nx", "y\nx\nx"},
        {"unique is case-sensitive", LineToolUniqueLines, "A\na\nA\nb\na\n", "A\na\nb\n"},
        {"remove empty drops blank lines", LineToolRemoveEmptyLines, "a\n   \n\n\tb\n \t\n", "a\n\tb\n"},
        {"remove empty of only blanks leaves nothing", LineToolRemoveEmptyLines, "  \n\n", ""},
        {"trim trailing tab and space, leading untouched", LineToolTrimTrailing, " a\t \nb  \n   ", " a\nb\n"},
        {"a lone CR stays inside its line", LineToolSortAscending, "b\rx\na\n", "a\nb\rx\n"},
        // Mixed breaks: each line keeps its own, and none is added or lost.
        {"mixed breaks move with their lines", LineToolSortAscending, "b\na\r\n", "a\r\nb\n"},
        {"a lone CR at the end stays alone", LineToolSortDescending, "x\ny\r", "y\rx\n"},
        {"a lone CR between LF lines", LineToolSortAscending, "c\rb\na\n", "a\nb\nc\r"},
        {"the last line without a break takes one", LineToolSortAscending, "c\nb\r\na", "a\nb\r\nc"},
        {"trim before a lone CR", LineToolTrimTrailing, "a \rb \r\nc ", "a\rb\r\nc"},
        {"remove empty keeps the others' breaks", LineToolRemoveEmptyLines, "a\r\n\n \rb\n", "a\r\nb\n"},
        {"unique keeps the first one's break", LineToolUniqueLines, "a\r\na\nb", "a\r\nb"},
        // CR-only text breaks its lines at CR and gains no LF.
        {"sort of CR-only lines", LineToolSortAscending, "b\ra\rc\r", "a\rb\rc\r"},
        {"trim of CR-only lines", LineToolTrimTrailing, "a \rb\t", "a\rb"},
        {"remove empty of CR-only lines", LineToolRemoveEmptyLines, "a\r\r  \rb\r", "a\rb\r"},
        {"empty text", LineToolSortAscending, "", ""},
        {"case ops leave the bytes alone", LineToolUpperCase, "abc", "abc"},
    };
    // The upper-case case shows that TransformLines returns the bytes unchanged for the case ops.
    for (const Case& c : cases) EXPECT_EQ(TransformLines(c.text, c.op), c.expected) << c.name;
}

// Where each line of the result came from, so a bookmark can follow its line.
TEST(LineTools, TellWhereEachLineCameFrom) {
    // For each line of the result, in order, origins holds the index of the input line it came
    // from; dropped duplicates and blank lines get no entry, so the vector can be shorter than the
    // input.
    struct Case {
        const char* name;
        int op;
        std::string text;
        std::vector<size_t> origins;
    } cases[] = {
        {"sort", LineToolSortAscending, "c\nb\na\n", {2, 1, 0}},
        {"sort of a last line without a break", LineToolSortAscending, "b\na", {1, 0}},
        {"unique keeps the first", LineToolUniqueLines, "a\na\nb", {0, 2}},
        {"remove empty", LineToolRemoveEmptyLines, "a\n\nb\n \n", {0, 2}},
        {"trim keeps every line", LineToolTrimTrailing, "a \nb \n", {0, 1}},
    };
    for (const Case& c : cases) {
        std::vector<size_t> origins;
        // The returned text is ignored; only the origins filled through the pointer are checked.
        TransformLines(c.text, c.op, &origins);
        EXPECT_EQ(origins, c.origins) << c.name;
    }
}

// The cases read the arguments as the marked lines, the first moved line, how many lines move and
// whether they go up.
TEST(LineTools, BookmarksFollowMovedLines) {
    using Lines = std::vector<intptr_t>;
    EXPECT_EQ(BookmarksAfterMove({1}, 1, 1, false), (Lines{2})) << "a marked line down";
    EXPECT_EQ(BookmarksAfterMove({2}, 1, 1, false), (Lines{1})) << "the line passed goes up";
    EXPECT_EQ(BookmarksAfterMove({0, 3}, 1, 2, true), (Lines{2, 3})) << "two lines up past a marked one";
    EXPECT_EQ(BookmarksAfterMove({1, 2, 5}, 1, 2, true), (Lines{0, 1, 5})) << "others stay";
}

// Line styles have an empty close marker; plain text and logs have no markers at all.
TEST(CommentMarkers, FollowTheDocumentLanguage) {
    struct Case {
        int language;
        int style;
        std::string open, close;
    } cases[] = {
        {LangPlainText, CommentNone, "", ""},   {LangPython, CommentLine, "#", ""},
        {LangShell, CommentLine, "#", ""},      {LangHtml, CommentBlock, "<!--", "-->"},
        {LangMarkdown, CommentBlock, "<!--", "-->"}, {LangXml, CommentBlock, "<!--", "-->"},
        {LangCss, CommentBlock, "/*", "*/"},    {LangCpp, CommentLine, "//", ""},
        {LangJson, CommentLine, "//", ""},      {LangYaml, CommentLine, "#", ""},
        {LangToml, CommentLine, "#", ""},       {LangCMake, CommentLine, "#", ""},
        {LangIni, CommentLine, ";", ""},        {LangSql, CommentLine, "--", ""},
        {LangBatch, CommentLine, "REM", ""},    {LangLog, CommentNone, "", ""},
        {LangRust, CommentLine, "//", ""},      {LangPhp, CommentLine, "//", ""},
    };
    for (const Case& c : cases) {
        const CommentMarkers markers = CommentMarkersForLanguage(c.language);
        EXPECT_EQ(markers.Style, c.style) << c.language;
        EXPECT_EQ(markers.Open, c.open) << c.language;
        EXPECT_EQ(markers.Close, c.close) << c.language;
    }
}

// On top of the language, a plain-text document whose last path part is Makefile, makefile or
// GNUmakefile, or ends in .mk in any case, takes the # line marker; a folder of that name or
// Makefile.txt does not count, and a language other than plain text keeps its own markers.
TEST(CommentMarkers, MakefilesTakeTheHashWhileTheyArePlainText) {
    for (const wchar_t* path : {L"Makefile", L"C:\\src\\makefile", L"GNUmakefile", L"rules.MK", L"/x/y.mk"}) {
        EXPECT_EQ(std::string(CommentMarkersForDocument(LangPlainText, path).Open), "#") << Narrow(path);
        EXPECT_EQ(CommentMarkersForDocument(LangPlainText, path).Style, CommentLine) << Narrow(path);
    }
    EXPECT_EQ(CommentMarkersForDocument(LangPlainText, L"notes.txt").Style, CommentNone);
    EXPECT_EQ(CommentMarkersForDocument(LangPlainText, L"C:\\Makefile\\notes.txt").Style, CommentNone);
    EXPECT_EQ(CommentMarkersForDocument(LangPlainText, L"Makefile.txt").Style, CommentNone);
    EXPECT_EQ(std::string(CommentMarkersForDocument(LangCpp, L"Makefile").Open), "//") << "a language the user chose";
    EXPECT_EQ(std::string(CommentMarkersForDocument(LangSql, L"q.sql").Open), "--");
}

// Leading spaces and tabs are skipped, then the whole marker must follow; a line of only blanks,
// or an empty one, is not commented, and '/x' falls short of //.
TEST(CommentMarkers, LineIsCommentedAfterItsLeadingBlanks) {
    EXPECT_TRUE(LineIsCommented(L"# x\n", L"#"));
    EXPECT_TRUE(LineIsCommented(L"    \t#x", L"#"));
    EXPECT_TRUE(LineIsCommented(L"//", L"//"));
    EXPECT_FALSE(LineIsCommented(L"/x", L"//"));
    EXPECT_FALSE(LineIsCommented(L"x # y", L"#"));
    EXPECT_FALSE(LineIsCommented(L"   \n", L"#"));
    EXPECT_FALSE(LineIsCommented(L"", L"#"));
    EXPECT_TRUE(LineIsCommented(L"--x", L"--"));
    // A marker of letters is a word of its own, in any case, as the batch interpreter reads it.
    EXPECT_TRUE(LineIsCommented(L"REM x\r\n", L"REM"));
    // Letter markers match without regard to case but must end at a blank, a break or the end of
    // the line, so REMOVE is not a comment.
    EXPECT_TRUE(LineIsCommented(L"  rem x", L"REM"));
    EXPECT_TRUE(LineIsCommented(L"Rem", L"REM"));
    EXPECT_TRUE(LineIsCommented(L"REM\r\n", L"REM"));
    EXPECT_FALSE(LineIsCommented(L"REMOVE x", L"REM"));
    EXPECT_FALSE(LineIsCommented(L"RE", L"REM"));
}

TEST(CommentMarkers, LineCommentsGoInWithOneBlankUnlessTheLineHasNoText) {
    // A line with text after its indentation gets the marker plus one blank; a line that is only a
    // break, or empty, gets the bare marker so no trailing blank is left behind.
    EXPECT_EQ(LineCommentInsertion(L"MERCHANTABILITY\n", "#"), "# ");
    EXPECT_EQ(LineCommentInsertion(L" x", "//"), "// ");
    EXPECT_EQ(LineCommentInsertion(L"\r\n", "#"), "#") << "no trailing blank on an empty line";
    EXPECT_EQ(LineCommentInsertion(L"", "#"), "#");
}

TEST(CommentMarkers, BlockCommentsUnwrapWhatWrappingMade) {
    const CommentMarkers css{CommentBlock, "/*", "*/"}, html{CommentBlock, "<!--", "-->"};
    struct Case {
        const char* name;
        CommentMarkers markers;
        std::string before, text, after;
        BlockCommentToggle expected;
    } cases[] = {
        {"plain text is wrapped", css, "", "a{}", "", {BlockCommentWrap, 0, 0}},
        {"a comment with its blanks", css, "", "/* a{} */", "", {BlockCommentUnwrapInside, 3, 3}},
        {"a comment without blanks", css, "x", "/*a{}*/", "y", {BlockCommentUnwrapInside, 2, 2}},
        {"only the first blank goes", css, "", "/*  a  */", "", {BlockCommentUnwrapInside, 3, 3}},
        {"an empty comment with one blank", css, "", "/* */", "", {BlockCommentUnwrapInside, 3, 2}},
        {"an empty comment with two", css, "", "/*  */", "", {BlockCommentUnwrapInside, 3, 3}},
        {"markers overlap", css, "", "/*/", "", {BlockCommentWrap, 0, 0}},
        {"a comment around the range", css, "x/* ", "a{}", " */y", {BlockCommentUnwrapAround, 3, 3}},
        {"around without blanks", html, "<!--", "p", "-->", {BlockCommentUnwrapAround, 4, 3}},
        {"a marker on one side only", css, "/* ", "a{}", ";", {BlockCommentWrap, 0, 0}},
    };
    for (const Case& c : cases) {
        const BlockCommentToggle t = DecideBlockComment(c.before, c.text, c.after, c.markers);
        EXPECT_EQ(t.Kind, c.expected.Kind) << c.name;
        EXPECT_EQ(t.Head, c.expected.Head) << c.name;
        EXPECT_EQ(t.Tail, c.expected.Tail) << c.name;
    }
}

// Words are runs between space, tab, CR and LF, so CJK text with no spaces is one word and U+3000
// joins its neighbours. Lines are the breaks plus one for non-empty text, with CR LF one break and
// a lone CR another: a CR CR b CR LF has three breaks, so four lines; empty text has zero.
TEST(WordCount, CountsWordsAndLines) {
    struct Case {
        std::wstring text;
        int64_t words, lines;
    } cases[] = {
        {L"ab cd\nef", 3, 2},
        {L"\u4e2d\u6587", 1, 1},
        {L"", 0, 0},
        {L"  \t\r\n", 0, 2},
        {L"a\u3000b", 1, 1},  // only space, tab, CR and LF separate words
        {L"a\r\nb\r\n", 2, 3},
        {L"a\rb\rc", 3, 3},  // CR-only line breaks
        {L"a\r\rb\r\n", 2, 4},
    };
    for (const Case& c : cases) {
        const WordAndLineCount count = CountWordsAndLines(c.text);
        EXPECT_EQ(count.Words, c.words) << testing::PrintToString(c.text);
        EXPECT_EQ(count.Lines, c.lines) << testing::PrintToString(c.text);
    }
}

TEST(WordCount, TextNamesTheRangeAndEveryCount) {
    // The arguments are whether a selection is counted, then characters, words, lines and bytes;
    // the header differs between the two ranges, and the numbers are written with no digit
    // grouping.
    EXPECT_EQ(FormatWordCountText(true, 8, 3, 2, 8),
              L"(\u9009\u533a)\n\n\u5b57\u7b26: 8\n\u5355\u8bcd: 3\n\u884c: 2\nBytes: 8");
    EXPECT_EQ(FormatWordCountText(false, 12345, 0, 0, 1234567),
              L"(\u5168\u6587)\n\n\u5b57\u7b26: 12345\n\u5355\u8bcd: 0\n\u884c: 0\nBytes: 1234567");
}

// The blanks are rewritten to reach the same column with a tab stop every width columns, a width
// below 1 being taken as 4. Toward tabs, spaces that reach a stop become a tab and the rest stay
// spaces, and a tab absorbs the spaces before it: tab, two spaces, tab, space runs to 4, 6, 8 and
// 9, so it becomes two tabs and a space.
TEST(IndentationConversion, KeepsVisualColumns) {
    struct Case {
        const char* name;
        std::string blanks;
        bool toSpaces;
        int width;
        std::string expected;
    } cases[] = {
        {"six spaces: a tab and two spaces", "      ", false, 4, "\t  "},
        {"two spaces absorbed by a tab", "  \t", false, 4, "\t"},
        {"eight spaces: two tabs", "        ", false, 4, "\t\t"},
        {"tabs stay tabs", "\t\t", false, 4, "\t\t"},
        {"tab after a partial stop", "\t  \t ", false, 4, "\t\t "},
        {"tab and space: five spaces", "\t ", true, 4, "     "},
        {"tab after two spaces fills to the stop", "  \t", true, 4, "    "},
        {"width 8", "\t", true, 8, "        "},
        {"width below 1 counts as 4", "\t", true, 0, "    "},
        {"spaces stay spaces", "   ", true, 4, "   "},
        {"nothing", "", false, 4, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertIndentationBlanks(c.blanks, c.toSpaces, c.width), c.expected) << c.name;
}

// One indent step and one outdent step on a line's leading blanks (tab width 4).
TEST(IndentStep, OutdentUndoesIndentAndKeepsTheOtherBlanks) {
    // Applies the returned edit as one replace: Remove characters at At give way to Insert.
    auto apply = [](const std::string& blanks, bool indent, bool tabs, int step) {
        const BlanksEdit e = IndentStepEdit(blanks, indent, tabs, step, 4);
        std::string out = blanks;
        out.replace(e.At, e.Remove, e.Insert);
        return out;
    };
    struct Case {
        const char* name;
        std::string blanks;
        bool tabs;
        int step;
        std::string indented, outdented;  // one step each way from blanks
    } cases[] = {
        {"tabs: none", "", true, 4, "\t", ""},
        {"tabs: a tab", "\t", true, 4, "\t\t", ""},
        {"tabs: a comment's three-space margin after a tab", "\t   ", true, 4, "\t\t   ", "   "},
        {"tabs: spaces alone lose one tab stop of them", "      ", true, 4, "\t      ", "  "},
        {"tabs: spaces that a tab ends go with it", "  \t\t", true, 4, "\t  \t\t", "\t"},
        {"spaces of 4: none", "", false, 4, "    ", ""},
        {"spaces of 4: eight", "        ", false, 4, "            ", "    "},
        {"spaces of 4: an odd six", "      ", false, 4, "          ", "  "},
        {"spaces of 4: fewer than a step", "  ", false, 4, "      ", ""},
        {"spaces of 2 behind a tab", "\t ", false, 2, "\t   ", "\t"},
        {"spaces: a tab at the end goes", "  \t", false, 4, "  \t    ", "  "},
    };
    // With tabs, indent puts a tab at the front and outdent takes off the first tab, one stop of
    // leading spaces, or spaces ended by a tab together with it. With spaces, indent appends step
    // spaces and outdent removes up to step trailing spaces or one trailing tab; other blanks stay
    // in both.
    for (const Case& c : cases) {
        EXPECT_EQ(apply(c.blanks, true, c.tabs, c.step), c.indented) << c.name;
        EXPECT_EQ(apply(c.blanks, false, c.tabs, c.step), c.outdented) << c.name;
        // Tab then Shift+Tab changes nothing.
        EXPECT_EQ(apply(c.indented, false, c.tabs, c.step), c.blanks) << c.name << ": round trip";
    }
}

namespace {

// The lines joined as Join Lines joins them: each line end from the last one up.
std::string JoinLineTexts(const std::vector<std::string>& lines) {
    // Folds from the bottom: the last line is the running result and each line above joins onto
    // it. For f(a, / b, / c), the b, line joins first, keeping its 4 blanks and dropping c)'s 4,
    // to give indented b, c); then f(a, drops those 4 and gets one blank, giving f(a, b, c).
    if (lines.empty()) return std::string();
    std::string joined = lines.back();
    // k-- > 0 counts down from the second-to-last index to 0 without the unsigned index wrapping.
    for (size_t k = lines.size() - 1; k-- > 0;) {
        const LineJoin join = JoinAtLineEnd(lines[k], joined);
        // KeepLeft is how much of the upper line stays, DropRight how much of the lower line's
        // start goes, and Blank whether one space goes between them.
        joined = lines[k].substr(0, join.KeepLeft) + (join.Blank ? " " : "") + joined.substr(join.DropRight);
    }
    return joined;
}

}  // namespace

// When both sides have text, the upper line's trailing blanks and the lower's indentation give way
// to one blank. An empty lower line leaves the upper's trailing blanks; an upper line of blanks
// keeps them and the lower loses its indentation; an empty upper line leaves the lower as it is.
TEST(JoinLines, OneBlankBetweenTheTexts) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string joined;
    } cases[] = {
        {"two texts", {"a", "b"}, "a b"},
        {"the next line's indentation goes", {"if x; then", "  echo a"}, "if x; then echo a"},
        {"trailing blanks and tabs go", {"a \t", "\t\tb"}, "a b"},
        {"the first line keeps its indentation", {"    f(a,", "      b)"}, "    f(a, b)"},
        {"three lines", {"f(a,", "    b,", "    c)"}, "f(a, b, c)"},
        {"an empty line adds nothing", {"a", "", "b"}, "a b"},
        {"a line of blanks adds nothing", {"a", "  \t", "b"}, "a b"},
        {"a blank of the text's own before an empty line", {"a ", ""}, "a "},
        {"empty lines", {"", ""}, ""},
        {"after an empty line the text keeps its indentation", {"", "    x"}, "    x"},
        {"after a line of blanks those blanks stand", {"  ", "    x"}, "  x"},
        {"the last line's trailing blanks stay", {"a", "b  "}, "a b  "},
        {"one line", {"  a "}, "  a "},
    };
    for (const Case& c : cases) EXPECT_EQ(JoinLineTexts(c.lines), c.joined) << c.name;
}

TEST(JoinLines, AJoinNeedsOnlyTheNextLinesStart) {
    // 'if x; then  ' has two trailing blanks, so 10 characters stay; the two leading blanks of '
    // e' go and one blank joins the texts, giving 'if x; then e'.
    const LineJoin join = JoinAtLineEnd("if x; then  ", "  e");
    EXPECT_EQ(join.KeepLeft, 10u);
    EXPECT_EQ(join.DropRight, 2u);
    EXPECT_TRUE(join.Blank);
}
