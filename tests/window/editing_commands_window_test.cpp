// The editing commands on the main window's active editor: each change is one undo step.
#include "window/main_window_fixture.h"

#include "documents/encoding.h"
#include "documents/large_file.h"
#include "documents/open_save.h"
#include "documents/settings.h"
#include "editor/editing_commands.h"
#include "editor/editor_config.h"
#include "editor/languages.h"
#include "ui/commands.h"

namespace {

// Select sets the anchor, then the caret, so an anchor above the caret makes a selection made
// upwards.
void Select(HWND editor, Sci_Position anchor, Sci_Position caret) { SendMessageW(editor, SCI_SETSEL, anchor, caret); }
// Send returns the reply as a Sci_Position, so positions and counts compare with Range fields
// without casts.
Sci_Position Send(HWND editor, UINT message, WPARAM w = 0, LPARAM l = 0) { return SendMessageW(editor, message, w, l); }
// The zero-based line of the main caret.
Sci_Position CaretLine(HWND editor) { return Send(editor, SCI_LINEFROMPOSITION, Send(editor, SCI_GETCURRENTPOS)); }

// A start and end pair that compares by value and prints as start..end, so a failed EXPECT_EQ
// shows both ends.
struct Range {
    Sci_Position Start, End;
    bool operator==(const Range& other) const { return Start == other.Start && End == other.End; }
};
std::ostream& operator<<(std::ostream& out, const Range& r) { return out << r.Start << ".." << r.End; }
// A key pressed with Ctrl (and Shift) held, as the user presses it.
void PressWithCtrl(HWND window, int vk, bool shift = false) { PressKeyWith(window, vk, true, shift); }
// A key pressed with Alt held, as the system delivers it.
void PressWithAlt(HWND window, int vk) {
    // The keyboard state is set with both Alt entries held, so code that asks for the Alt key sees
    // it down while the two messages are handled.
    BYTE state[256] = {};
    state[VK_MENU] = state[VK_LMENU] = 0x80;
    SetKeyboardState(state);
    // The key-down lParam has repeat count 1 and bit 29 set, which marks Alt held. The key-up
    // value also sets bits 30 and 31, the was-down and released flags.
    SendMessageW(window, WM_SYSKEYDOWN, static_cast<WPARAM>(vk), static_cast<LPARAM>(0x20000001));
    SendMessageW(window, WM_SYSKEYUP, static_cast<WPARAM>(vk), static_cast<LPARAM>(0xE0000001));
    // The state is cleared so that later keys in the test do not see Alt held.
    BYTE released[256] = {};
    SetKeyboardState(released);
}
// The main selection's start and end, with start never above end whatever the direction.
// SelectionN gives the same for selection n.
Range Selection(HWND editor) { return {Send(editor, SCI_GETSELECTIONSTART), Send(editor, SCI_GETSELECTIONEND)}; }
Range SelectionN(HWND editor, int n) {
    return {Send(editor, SCI_GETSELECTIONNSTART, n), Send(editor, SCI_GETSELECTIONNEND, n)};
}

}  // namespace

// Fixture on the main window with one active tab and editor; ExpectCommand checks a command's
// result and that it forms a single undo step.
class EditingCommandsTest : public MainWindowTest {
protected:
    // Runs a command on text with a selection; checks the result and that one undo restores it.
    void ExpectCommand(int command, const char* name, const char* text, Sci_Position anchor, Sci_Position caret,
                       const char* expected) {
        HWND editor = ActiveEditor();
        SetText(editor, text);
        // The undo buffer is emptied after SetText, so the one undo can only take back the
        // command. A command that made two undo steps fails the second check.
        Send(editor, SCI_EMPTYUNDOBUFFER);
        Select(editor, anchor, caret);
        ExecuteCommand(command);
        EXPECT_EQ(EditorText(editor), expected) << name;
        ExecuteCommand(CmdUndo);
        EXPECT_EQ(EditorText(editor), text) << name << ": one undo step";
    }
};

TEST_F(EditingCommandsTest, BookmarksAreVisitedInBothDirectionsWithWrapAround) {
    HWND editor = ActiveEditor();
    SetText(editor, "0\n1\n2\n3\n4\n5\n");
    Send(editor, SCI_GOTOLINE, 0);
    ExecuteCommand(CmdNextBookmark);
    EXPECT_EQ(CaretLine(editor), 0) << "no bookmarks: nothing moves";

    Send(editor, SCI_MARKERADD, 1, BookmarkMarker);
    Send(editor, SCI_MARKERADD, 4, BookmarkMarker);
    std::vector<Sci_Position> visited;
    for (int i = 0; i < 3; ++i) {
        ExecuteCommand(CmdNextBookmark);
        visited.push_back(CaretLine(editor));
    }
    EXPECT_EQ(visited, (std::vector<Sci_Position>{1, 4, 1}));
    ExecuteCommand(CmdPreviousBookmark);
    EXPECT_EQ(CaretLine(editor), 4) << "backward from the first bookmark wraps to the last";
    ExecuteCommand(CmdPreviousBookmark);
    EXPECT_EQ(CaretLine(editor), 1);

    Send(editor, SCI_MARKERDELETE, 4, BookmarkMarker);
    ExecuteCommand(CmdNextBookmark);
    EXPECT_EQ(CaretLine(editor), 1) << "a single bookmark on the caret line";
    ExecuteCommand(CmdPreviousBookmark);
    EXPECT_EQ(CaretLine(editor), 1);
}

// Lines 1 and 2 folded away under line 0; a caret there would type into hidden text.
void FoldAwayLines1And2(HWND editor, const char* text) {
    SendMessageW(editor, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    Send(editor, SCI_SETFOLDLEVEL, 0, SC_FOLDLEVELBASE | SC_FOLDLEVELHEADERFLAG);
    Send(editor, SCI_SETFOLDLEVEL, 1, SC_FOLDLEVELBASE + 1);
    Send(editor, SCI_SETFOLDLEVEL, 2, SC_FOLDLEVELBASE + 1);
    Send(editor, SCI_SETFOLDLEVEL, 3, SC_FOLDLEVELBASE);
    Send(editor, SCI_FOLDLINE, 0, SC_FOLDACTION_CONTRACT);
    ASSERT_FALSE(Send(editor, SCI_GETLINEVISIBLE, 2));
}

TEST_F(EditingCommandsTest, BookmarkInsideAFoldIsShown) {
    HWND editor = ActiveEditor();
    FoldAwayLines1And2(editor, "0\n1\n2\n3\n");
    Send(editor, SCI_MARKERADD, 2, BookmarkMarker);
    Send(editor, SCI_GOTOLINE, 3);
    ExecuteCommand(CmdNextBookmark);
    EXPECT_EQ(CaretLine(editor), 2);
    EXPECT_TRUE(Send(editor, SCI_GETLINEVISIBLE, 2));
}

TEST_F(EditingCommandsTest, NextOccurrenceInsideAFoldIsShown) {
    HWND editor = ActiveEditor();
    FoldAwayLines1And2(editor, "foo\nx\nfoo\ny\n");
    Select(editor, 0, 0);
    SelectNextOccurrence(editor);
    EXPECT_EQ(SelectionN(editor, 1), (Range{6, 9}));
    EXPECT_TRUE(Send(editor, SCI_GETLINEVISIBLE, 2));
}

TEST_F(EditingCommandsTest, LineToolsChangeTheSelectedLines) {
    // An empty selection at 0 works on the whole text, and the last line keeps having no break.
    ExpectCommand(CmdSortLinesAscending, "whole CR LF text, no final break", "b\r\na\r\nc", 0, 0, "a\r\nb\r\nc");
    // In z\ny\nx\nw\nv\n, 3 is the break after y and 8 is the start of v. Only y, x and w are
    // sorted; a selection ending at column 0 leaves that line out.
    ExpectCommand(CmdSortLinesAscending, "middle of line 2 to start of line 5", "z\ny\nx\nw\nv\n", 3, 8,
                  "z\nw\nx\ny\nv\n");
    ExpectCommand(CmdSortLinesDescending, "descending", "a\nc\nb\n", 0, 6, "c\nb\na\n");
    // Unique lines compares letter case exactly and keeps the first of each line. A line of spaces
    // counts as empty, and trimming takes the tab and space at a line end only.
    ExpectCommand(CmdUniqueLines, "unique keeps A and a", "A\na\nA\n", 0, 0, "A\na\n");
    ExpectCommand(CmdRemoveEmptyLines, "three spaces go", "a\n   \nb", 0, 0, "a\nb");
    ExpectCommand(CmdTrimTrailingSpaces, "tab and space trimmed", " a\t \nb", 0, 0, " a\nb");
    // A caret at 5 inside two changes that word. The selection 2 to 5 covers e, the space and t.
    ExpectCommand(CmdUpperCase, "caret in a word", "one two", 5, 5, "one TWO");
    ExpectCommand(CmdLowerCase, "selection", "ONE TWO", 2, 5, "ONe tWO");
}

TEST_F(EditingCommandsTest, CaseChangeAtSeveralCaretsTakesTheWordAtEach) {
    HWND editor = ActiveEditor();
    SetText(editor, "foo  bar  baz");
    Send(editor, SCI_EMPTYUNDOBUFFER);
    // The carets are at 1 in foo, at 4 between the two blanks and at 11 in baz; the first caret is
    // made the main selection.
    Send(editor, SCI_SETSELECTION, 1, 1);
    Send(editor, SCI_ADDSELECTION, 4, 4);  // between two blanks: no word
    Send(editor, SCI_ADDSELECTION, 11, 11);
    Send(editor, SCI_SETMAINSELECTION, 0);
    ExecuteCommand(CmdUpperCase);
    EXPECT_EQ(EditorText(editor), "FOO  bar  BAZ");
    EXPECT_EQ(Send(editor, SCI_GETSELECTIONS), 3) << "every caret stays";
    // The caret at 11 becomes the selection of baz, 10 to 13, and the caret between the blanks
    // changes nothing.
    EXPECT_EQ(SelectionN(editor, 2), (Range{10, 13}));
    ExecuteCommand(CmdUndo);
    EXPECT_EQ(EditorText(editor), "foo  bar  baz") << "one undo step";
}

TEST_F(EditingCommandsTest, CaseChangeWithTheCaretOnNoWordDoesNothing) {
    HWND editor = ActiveEditor();
    SetText(editor, "ab  cd");
    // Position 3 of ab  cd lies between the two blanks, so there is no word to change.
    Select(editor, 3, 3);
    ExecuteCommand(CmdUpperCase);
    EXPECT_EQ(EditorText(editor), "ab  cd");
}

// A large file held in the ANSI code page changes case in that code page, byte for byte: cp1252
// "\u00C3\u00A9" (C3 A9, which reads as UTF-8 e-acute) and "caf\u00E9" (E9 alone).
TEST_F(EditingCommandsTest, CaseChangeInACodePageLargeFileKeepsItsCharacters) {
    // The bytes are meant for code page 1252, so the test runs only where that is the ANSI code
    // page the large file is read in.
    if (GetACP() != 1252) GTEST_SKIP() << "the ANSI code page is " << GetACP();
    // The first line is followed by repeated lines up to 9 MiB, enough for the tab to open as a
    // large file, as the LargeFile assertion checks.
    std::string bytes = "\xC3\xA9 caf\xE9 x\r\n";
    while (bytes.size() < 9 * 1048576) bytes += "caf\xE9 line\r\n";
    OpenFileInTab(WriteFile(L"cp1252-case.txt", bytes));
    DocumentTab* tab = ActiveTab();
    ASSERT_EQ(tab->LargeFile, 1);
    ASSERT_EQ(tab->Encoding, EncodingAnsi);
    HWND editor = tab->Editor;
    struct Step {
        const char* Name;
        int Command;
        Sci_Position Anchor, Caret;
        std::string Head;
    } steps[] = {
        {"upper case of a selection", CmdUpperCase, 0, 8, "\xC3\xA9 CAF\xC9 x"},
        {"lower case of a selection", CmdLowerCase, 8, 0, "\xE3\xA9 caf\xE9 x"},
    };
    // Each step works on bytes 0 to 8, the first two words and the space after them, so the x at 8
    // stays lower case. Upper case turns E9 into C9 and leaves C3 A9 alone; lower case turns C3
    // into E3. The comparison reaches 2 bytes further to show the CR LF is untouched.
    for (const Step& step : steps) {
        Select(editor, step.Anchor, step.Caret);
        ExecuteCommand(step.Command);
        EXPECT_EQ(Hex(EditorText(editor).substr(0, step.Head.size() + 2)), Hex(step.Head + "\r\n")) << step.Name;
    }
    // The upwards selection 8 to 0 turns E3 back into C3. Anchor 8 and caret 0 afterwards show
    // that the selection kept its direction.
    Select(editor, 8, 0);
    ExecuteCommand(CmdUpperCase);
    EXPECT_EQ(Hex(EditorText(editor).substr(0, 7)), Hex("\xC3\xA9 CAF\xC9"));
    EXPECT_EQ(Send(editor, SCI_GETSELECTIONNANCHOR, 0), 8) << "the selection stays";
    EXPECT_EQ(Send(editor, SCI_GETCURRENTPOS), 0);
    ExecuteCommand(CmdUndo);
    EXPECT_EQ(Hex(EditorText(editor).substr(0, 7)), Hex("\xE3\xA9 caf\xE9")) << "one undo step";
    // Asked collects the text of every message box shown; here none is expected.
    EXPECT_TRUE(Asked.empty());
}

// With the split view on, a command works on the selection of the view the user was last in,
// not on lines selected in the other view, perhaps far off screen.
TEST_F(EditingCommandsTest, CommandsTakeTheSelectionOfTheViewInUse) {
    HWND editor = ActiveEditor();
    ActiveTab()->Language = LangPython;
    SetText(editor, "a\nb\nc\n");
    CreateDeferredWindows(MainWindow);  // the split view
    SplitViewActive = 1;
    SyncSplitView();
    ASSERT_NE(SplitEditorWindow, nullptr);
    // The tab's editor has its caret on line a and the split editor on line c (position 4).
    // WM_SETFOCUS on the split editor makes it the view in use.
    Select(editor, 0, 0);
    Select(SplitEditorWindow, 4, 4);
    SendMessageW(SplitEditorWindow, WM_SETFOCUS, 0, 0);
    struct Step {
        int Command;
        const char* Expected;
    } steps[] = {
        {CmdDuplicateLine, "a\nb\nc\nc\n"},
        {CmdToggleComment, "a\nb\n# c\nc\n"},
        {CmdUpperCase, "a\nb\n# C\nc\n"},
        {CmdDeleteLine, "a\nb\nc\n"},
    };
    // Every step works on line c of the shared document and is read back through the tab's editor.
    // The steps duplicate it, comment the first c, upper-case that c, then delete the commented
    // line.
    for (const Step& step : steps) {
        ExecuteCommand(step.Command);
        EXPECT_EQ(EditorText(editor), step.Expected) << step.Command;
    }
    ExecuteCommand(CmdSelectAll);
    EXPECT_EQ(Selection(SplitEditorWindow), (Range{0, 6}));
    EXPECT_EQ(Selection(editor), (Range{0, 0})) << "the other view's selection stays";

    // Focus back on the tab's editor makes its caret at 0 the one used, so line a is duplicated.
    SendMessageW(editor, WM_SETFOCUS, 0, 0);
    ExecuteCommand(CmdDuplicateLine);
    EXPECT_EQ(EditorText(editor), "a\na\nb\nc\n") << "back in the tab's view";
    // The split view is turned off again so later tests start without it.
    SplitViewActive = 0;
    SyncSplitView();
}

TEST_F(EditingCommandsTest, WordCountReportsTheSelectionOrTheWholeText) {
    HWND editor = ActiveEditor();
    // Each word-count report is answered with OK, and its text lands in Asked.
    AnswerMessageBoxes({IDOK});
    SetText(editor, "xx ab cd\nef");
    // Selection 3 to 11 of xx ab cd\nef is ab cd\nef: 8 characters and 8 bytes, 3 words, 2 lines.
    Select(editor, 3, 11);
    ExecuteCommand(CmdWordCount);
    // Two three-byte UTF-8 characters with no blank between count as 2 characters, 1 word, 1 line
    // and 6 bytes. An empty text gives 0 for every figure, lines included.
    SetText(editor, "\xE4\xB8\xAD\xE6\x96\x87");
    Select(editor, 0, 0);
    ExecuteCommand(CmdWordCount);
    SetText(editor, "");
    ExecuteCommand(CmdWordCount);
    ASSERT_EQ(Asked.size(), 3u);
    // The report's first line differs between a selection and the whole text; the figures follow
    // it.
    EXPECT_EQ(Asked[0], L"(\u9009\u533a)\n\n\u5b57\u7b26: 8\n\u5355\u8bcd: 3\n\u884c: 2\nBytes: 8");
    EXPECT_EQ(Asked[1], L"(\u5168\u6587)\n\n\u5b57\u7b26: 2\n\u5355\u8bcd: 1\n\u884c: 1\nBytes: 6");
    EXPECT_EQ(Asked[2], L"(\u5168\u6587)\n\n\u5b57\u7b26: 0\n\u5355\u8bcd: 0\n\u884c: 0\nBytes: 0");
}

// A large file held in a double-byte code page counts the characters of that code page: GBK's
// D6 D0 CE C4 is two characters (D6 D0 would read as one UTF-8 character, CE and C4 as two bytes).
TEST_F(EditingCommandsTest, WordCountOfALargeFileHeldInItsCodePageCountsItsCharacters) {
    AnswerMessageBoxes({IDOK});
    DocumentTab& tab = *ActiveTab();
    const std::string bytes = "\xD6\xD0\xCE\xC4 \x81\x40x\r\n";
    // The file is mapped and all 10 of its bytes are appended to the editor. LargeFileCodePage 936
    // then tells the count how to read them.
    ASSERT_TRUE(MapLargeFile(tab, WriteFile(L"gbk.txt", bytes)));
    AppendMappedText(tab, bytes.size());
    tab.LargeFileCodePage = 936;
    ASSERT_EQ(EditorText(tab.Editor), bytes);
    Select(tab.Editor, 0, 0);
    ExecuteCommand(CmdWordCount);
    ASSERT_EQ(Asked.size(), 1u);
    // 7 characters: the two-character word, the space, the pair 81 40, x, CR and LF. There are 10
    // bytes, 2 words and 2 lines, the empty line after the final CR LF included.
    EXPECT_EQ(Asked[0], L"(\u5168\u6587)\n\n\u5b57\u7b26: 7\n\u5355\u8bcd: 2\n\u884c: 2\nBytes: 10");
    UnmapLargeFile(tab);
}

TEST_F(EditingCommandsTest, DuplicateCopiesWholeLinesAfterTheLast) {
    // In a\r\nbb\r\ncc\r\nd, 4 is inside bb and 8 inside cc, so both lines are copied after cc.
    ExpectCommand(CmdDuplicateLine, "lines 2 and 3 of CR LF text", "a\r\nbb\r\ncc\r\nd", 4, 8,
                  "a\r\nbb\r\ncc\r\nbb\r\ncc\r\nd");
    ExpectCommand(CmdDuplicateLine, "last line without a break: the text's own break", "a\nb", 0, 3, "a\nb\na\nb");
    ExpectCommand(CmdDuplicateLine, "last line of CR LF text", "a\r\nb", 3, 4, "a\r\nb\r\nb");
    // Select All of text that ends in a break: the copy brings its own break, no blank line.
    ExpectCommand(CmdDuplicateLine, "everything up to an empty last line", "a\nb\n", 0, 4, "a\nb\na\nb\n");
    ExpectCommand(CmdDuplicateLine, "CR LF up to an empty last line", "a\r\nb\r\n", 3, 6, "a\r\nb\r\nb\r\n");
    // 2 to 6 ends at column 0 of d, so only b and c are copied.
    ExpectCommand(CmdDuplicateLine, "whole lines up to the next line's start", "a\nb\nc\nd", 2, 6, "a\nb\nc\nb\nc\nd");
    ExpectCommand(CmdDuplicateLine, "CR LF lines up to the next line's start", "a\r\nb\r\nc", 0, 3, "a\r\na\r\nb\r\nc");
    // 1 to 2 selects only the break after a, and that break belongs to line a.
    ExpectCommand(CmdDuplicateLine, "a break alone: its own line", "a\nb\nc", 1, 2, "a\na\nb\nc");
    // An LF file, opened as the program opens one: its editor's new lines are LF.
    OpenFileInTab(WriteFile(L"lf.txt", "a\nb\n"));
    ASSERT_EQ(ActiveTab()->Eol, EolLf);
    ExpectCommand(CmdDuplicateLine, "caret: its own line", "a\nb\n", 2, 2, "a\nb\nb\n");
    ExpectCommand(CmdDuplicateLine, "a single line takes the editor's line ends", "ab", 0, 1, "ab\nab");
    ExpectCommand(CmdDuplicateLine, "caret: the line's own break", "a\r\nb\n", 0, 0, "a\r\na\r\nb\n");
    // A caret on the empty last line after a\r\n copies that empty line with a CR LF. In an empty
    // text the copy is a lone LF.
    ExpectCommand(CmdDuplicateLine, "caret on an empty last line", "a\r\n", 3, 3, "a\r\n\r\n");
    ExpectCommand(CmdDuplicateLine, "caret in an empty text", "", 0, 0, "\n");

    HWND editor = ActiveEditor();
    SetText(editor, "a\r\nbb\r\ncc\r\nd");
    Select(editor, 4, 8);
    ExecuteCommand(CmdDuplicateLine);
    EXPECT_EQ(Selection(editor), (Range{4, 8})) << "the selection stays on the original lines";

    // Carets on lines a and c each copy their own line once.
    SetText(editor, "a\nb\nc\n");
    Select(editor, 0, 0);
    Send(editor, SCI_ADDSELECTION, 4, 4);
    ExecuteCommand(CmdDuplicateLine);
    EXPECT_EQ(EditorText(editor), "a\na\nb\nc\nc\n") << "several carets: the line of each";

    // Several carets in a text of mixed line ends: each line once, with its own break.
    SetText(editor, "ab\r\ncd\nef");
    Send(editor, SCI_EMPTYUNDOBUFFER);
    Select(editor, 0, 0);
    Send(editor, SCI_ADDSELECTION, 1, 1);
    Send(editor, SCI_ADDSELECTION, 5, 5);
    Send(editor, SCI_ADDSELECTION, 9, 9);
    ExecuteCommand(CmdDuplicateLine);
    EXPECT_EQ(EditorText(editor), "ab\r\nab\r\ncd\ncd\nef\nef") << "several carets, one of them a second on a line";
    ASSERT_EQ(Send(editor, SCI_GETSELECTIONS), 4) << "every caret stays";
    // The caret at 5 moves by the 4 bytes of the ab copy inserted before it, to 9. That is still
    // between c and d of the first cd line.
    EXPECT_EQ(SelectionN(editor, 2), (Range{9, 9})) << "on the line it was on";
    ExecuteCommand(CmdUndo);
    EXPECT_EQ(EditorText(editor), "ab\r\ncd\nef") << "one undo step";
}

// A large file loaded in part: its text ends inside a line whose rest is still in the file.
TEST_F(EditingCommandsTest, LineCommandsLeaveTheLineCutByAPartLoadOfALargeFile) {
    // The active tab is marked as a large file of 2000 bytes with 1000 loaded, so the last line of
    // each text counts as cut. The tab width is 4 for the spaces-to-tabs case.
    DocumentTab& tab = *ActiveTab();
    tab.LargeFile = 1;
    tab.LargeFileLoaded = 1000;
    tab.LargeFileView.Size = 2000;
    const int savedWidth = CurrentSettings.EditorTabWidth;
    CurrentSettings.EditorTabWidth = 4;
    ExpectCommand(CmdSortLinesAscending, "sorted without the cut line", "c\nb\na par", 0, 0, "b\nc\na par");
    ExpectCommand(CmdSortLinesDescending, "a CR at the end may begin a CR LF", "a\r\nb\r\nx\r", 0, 0, "b\r\na\r\nx\r");
    ExpectCommand(CmdTrimTrailingSpaces, "blanks before the cut stay", "x \nfoo  ", 0, 0, "x\nfoo  ");
    ExpectCommand(CmdUniqueLines, "the cut line is no repeat", "ab\nab", 0, 0, "ab\nab");
    ExpectCommand(CmdRemoveEmptyLines, "indentation before the cut stays", "a\n\n  ", 0, 0, "a\n  ");
    // 2 to 9 runs from b into the cut line. With the cut line left out only b remains, so nothing
    // moves.
    ExpectCommand(CmdSortLinesAscending, "a selection into the cut line", "c\nb\na par", 2, 9, "c\nb\na par");
    ExpectCommand(CmdSpacesToTabs, "indentation before the cut stays", "    a\n    ", 0, 0, "\ta\n    ");
    ExpectCommand(CmdSortLinesAscending, "loaded up to a line break: every line", "b\na\n", 0, 0, "a\nb\n");
    ExpectCommand(CmdDuplicateLine, "no copy of the cut line", "a\nb par", 4, 4, "a\nb par");
    ExpectCommand(CmdDuplicateLine, "a selection into the cut line copies the lines before it", "a\nb par", 0, 5,
                  "a\na\nb par");
    ExpectCommand(CmdDuplicateLine, "a line before the cut is copied", "a\nb par", 0, 0, "a\na\nb par");
    // Caret 6 is inside par on the cut line. Caret 2 is on b, a word that ends before the cut.
    ExpectCommand(CmdUpperCase, "no case change of a word the cut may split", "a\nb par", 6, 6, "a\nb par");
    ExpectCommand(CmdUpperCase, "a word before the cut", "a\nb par", 2, 2, "a\nB par");
    ExpectCommand(CmdDeleteLine, "the cut line is not deleted", "a\nb par", 4, 4, "a\nb par");
    ExpectCommand(CmdDeleteLine, "a selection into the cut line deletes the lines before it", "a\nb\nc par", 2, 7,
                  "a\nc par");
    ExpectCommand(CmdMoveLineUp, "the cut line does not move", "a\nb par", 4, 4, "a\nb par");
    ExpectCommand(CmdMoveLineDown, "no line moves past the cut line", "a\nb par", 0, 0, "a\nb par");
    ExpectCommand(CmdMoveLineDown, "lines before it still move", "a\nb\nc par", 0, 0, "b\na\nc par");
    const int savedLanguage = tab.Language;
    // The language is switched to CSS to check block comments at the cut, then put back.
    tab.Language = LangCss;
    ExpectCommand(CmdToggleComment, "no closing marker at the cut", "a{}\nb{co", 6, 6, "a{}\nb{co");
    ExpectCommand(CmdToggleComment, "a whole line is wrapped", "a{}\nb{co", 1, 1, "/* a{} */\nb{co");
    tab.Language = savedLanguage;
    // Loaded equal to Size marks the whole file loaded, so the last line sorts with the others.
    tab.LargeFileLoaded = tab.LargeFileView.Size;
    ExpectCommand(CmdSortLinesAscending, "all loaded: every line", "c\nb\na par", 0, 0, "a par\nb\nc");
    CurrentSettings.EditorTabWidth = savedWidth;
    // The large-file fields are cleared so the fixture's tab is an ordinary one again.
    tab.LargeFile = 0;
    tab.LargeFileLoaded = tab.LargeFileView.Size = 0;
}

TEST_F(EditingCommandsTest, IndentationConversionUsesTheTabWidth) {
    const int savedWidth = CurrentSettings.EditorTabWidth;
    CurrentSettings.EditorTabWidth = 4;
    // With width 4, six spaces become a tab and two spaces. Two spaces then a tab reach column 4
    // and become one tab, and a tab and a space become five spaces.
    ExpectCommand(CmdSpacesToTabs, "six spaces; two spaces and a tab", "      x\n  \ty\n", 0, 0, "\t  x\n\ty\n");
    ExpectCommand(CmdTabsToSpaces, "a tab and a space", "\t x\n", 0, 0, "     x\n");
    ExpectCommand(CmdTabsToSpaces, "only the selected lines", "\ta\n\tb\n\tc\n", 3, 5, "\ta\n    b\n\tc\n");

    HWND editor = ActiveEditor();
    SetText(editor, "x\n");
    // Modified is cleared by hand before each run. A text with no tab converts nothing and stays
    // unmodified, while one with a tab marks the tab modified.
    ActiveTab()->Modified = 0;
    ExecuteCommand(CmdTabsToSpaces);
    EXPECT_EQ(ActiveTab()->Modified, 0) << "nothing converted, nothing to save";
    SetText(editor, "\tx\n");
    ActiveTab()->Modified = 0;
    ExecuteCommand(CmdTabsToSpaces);
    EXPECT_EQ(ActiveTab()->Modified, 1);
    CurrentSettings.EditorTabWidth = savedWidth;
}

TEST_F(EditingCommandsTest, SelectNextOccurrenceAddsMatchesWithoutWrapping) {
    HWND editor = ActiveEditor();
    SetText(editor, "foo bar foo baz foo");
    // A caret at 1 first selects the foo it is in, 0 to 3, and adds the next foo, 8 to 11. The new
    // match becomes the main selection, with its caret at the start.
    Select(editor, 1, 1);
    SelectNextOccurrence(editor);
    ASSERT_EQ(Send(editor, SCI_GETSELECTIONS), 2);
    EXPECT_EQ(SelectionN(editor, 0), (Range{0, 3}));
    EXPECT_EQ(SelectionN(editor, 1), (Range{8, 11}));
    EXPECT_EQ(Send(editor, SCI_GETMAINSELECTION), 1);
    EXPECT_EQ(Send(editor, SCI_GETCURRENTPOS), 8) << "caret at the start of the new match";

    SelectNextOccurrence(editor);
    ASSERT_EQ(Send(editor, SCI_GETSELECTIONS), 3) << "a third press adds the third foo";
    EXPECT_EQ(SelectionN(editor, 2), (Range{16, 19}));
    SelectNextOccurrence(editor);
    EXPECT_EQ(Send(editor, SCI_GETSELECTIONS), 3) << "no wrap-around";

    // Collapsing keeps one caret, where the main selection's caret was: 16, the start of the last
    // foo.
    CollapseToSingleCaret(editor);
    EXPECT_EQ(Send(editor, SCI_GETSELECTIONS), 1);
    EXPECT_EQ(Selection(editor), (Range{16, 16}));

    // Caret 17 in the last foo selects that word. With no later match and no wrap, it stays the
    // only selection.
    Select(editor, 17, 17);
    SelectNextOccurrence(editor);
    EXPECT_EQ(Send(editor, SCI_GETSELECTIONS), 1);
    EXPECT_EQ(Selection(editor), (Range{16, 19})) << "the last foo only selects itself";

    SetText(editor, "caf\xE9 x caf\xE9");  // code-page bytes, as a large file in its code page holds them
    Select(editor, 0, 4);
    SelectNextOccurrence(editor);
    ASSERT_EQ(Send(editor, SCI_GETSELECTIONS), 2);
    // E9 alone is not valid UTF-8, yet the search still matches the second word at 7 to 11.
    EXPECT_EQ(SelectionN(editor, 1), (Range{7, 11}));
}

// Ctrl+D adds the next occurrence of the selected text as it is, letter case included: a caseless
// search would also take a case mate of another length (the Kelvin sign for k, the Ohm sign for
// ω), whose selection, as long as the selected text, would end inside a character.
TEST_F(EditingCommandsTest, SelectNextOccurrenceMatchesCaseAndWholeCharacters) {
    HWND editor = ActiveEditor();
    struct Case {
        const char* Text;
        Range Start, Next;
    } cases[] = {
        {"foo Foo FOO foo", {0, 3}, {12, 15}},
        {"k \xE2\x84\xAA K k.", {0, 1}, {8, 9}},
        {"\xCF\x89 \xE2\x84\xA6 \xCE\xA9 \xCF\x89", {0, 2}, {10, 12}},
    };
    // The matches fall at these offsets. In the second case the three bytes of the Kelvin sign
    // push the lone k to 8. In the third case ω takes 2 bytes, the Ohm sign 3 and Ω 2, with blanks
    // between, so the second ω starts at 10.
    for (const Case& c : cases) {
        SetText(editor, c.Text);
        Select(editor, c.Start.Start, c.Start.End);
        SelectNextOccurrence(editor);
        ASSERT_EQ(Send(editor, SCI_GETSELECTIONS), 2) << c.Text;
        EXPECT_EQ(SelectionN(editor, 1), c.Next) << c.Text;
    }
}

TEST_F(EditingCommandsTest, ExpandSelectionGrowsWordLineAll) {
    HWND editor = ActiveEditor();
    SetText(editor, "one two\nthree\n");
    // The caret at 5 is in two. The steps select the word (4 to 7), then the line (0 to 7), then
    // the whole text (0 to 14), which the fourth step keeps.
    Select(editor, 5, 5);
    std::vector<Range> steps;
    for (int i = 0; i < 4; ++i) {
        ExecuteCommand(CmdExpandSelection);
        steps.push_back(Selection(editor));
    }
    EXPECT_EQ(steps, (std::vector<Range>{{4, 7}, {0, 7}, {0, 14}, {0, 14}}));

    Select(editor, 0, 8);
    ExecuteCommand(CmdExpandSelection);
    EXPECT_EQ(Selection(editor), (Range{0, 14})) << "a line with its break grows, it does not shrink";
}

TEST_F(EditingCommandsTest, LineCommentsToggleAfterTheIndentation) {
    ActiveTab()->Language = LangPython;
    // The marker goes after the indentation of y. A range holding a commented and a plain line is
    // all commented, so #x becomes # #x.
    ExpectCommand(CmdToggleComment, "two lines", "x\n    y\n", 0, 8, "# x\n    # y\n");
    ExpectCommand(CmdToggleComment, "marker and its space go", "# z\n", 0, 0, "z\n");
    ExpectCommand(CmdToggleComment, "a mixed range is commented", "#x\ny", 0, 4, "# #x\n# y");
    ActiveTab()->Language = LangJson;
    ExpectCommand(CmdToggleComment, "JSON uses //", "a", 0, 0, "// a");
    ActiveTab()->Language = LangPlainText;
    ExpectCommand(CmdToggleComment, "plain text has no comments", "a", 0, 0, "a");
}

// Occurrences picked with Ctrl+D, then commented: every selection's lines, each line once.
TEST_F(EditingCommandsTest, LineCommentsToggleTheLinesOfEverySelection) {
    ActiveTab()->Language = LangPython;
    HWND editor = ActiveEditor();
    SetText(editor, "a\nb\nc\nd\nee\n");
    Send(editor, SCI_EMPTYUNDOBUFFER);
    Send(editor, SCI_SETSELECTION, 0, 0);     // a caret on line 1
    Send(editor, SCI_ADDSELECTION, 5, 4);     // c selected, caret at its end
    Send(editor, SCI_ADDSELECTION, 8, 8);     // two carets on line 5
    Send(editor, SCI_ADDSELECTION, 9, 9);
    Send(editor, SCI_SETMAINSELECTION, 1);
    ExecuteCommand(CmdToggleComment);
    // Each selection's lines get one marker: line a, line c and line ee, where both of the last
    // carets sit.
    EXPECT_EQ(EditorText(editor), "# a\nb\n# c\nd\n# ee\n");
    ASSERT_EQ(Send(editor, SCI_GETSELECTIONS), 4) << "every selection stays";
    EXPECT_EQ(Send(editor, SCI_GETMAINSELECTION), 1);
    // Each position moves by the markers inserted before it. Caret 0 goes to 2, and the c
    // selection goes from 4..5 to 6..9 with its caret still at the end. The ee carets go from 8
    // and 9 to 14 and 15.
    EXPECT_EQ(SelectionN(editor, 0), (Range{2, 2}));
    EXPECT_EQ(SelectionN(editor, 1), (Range{6, 9}));
    EXPECT_EQ(Send(editor, SCI_GETSELECTIONNCARET, 1), 9) << "the caret stays at the end it was";
    EXPECT_EQ(SelectionN(editor, 2), (Range{14, 14}));
    EXPECT_EQ(SelectionN(editor, 3), (Range{15, 15}));
    ExecuteCommand(CmdToggleComment);
    EXPECT_EQ(EditorText(editor), "a\nb\nc\nd\nee\n") << "toggled back on the same lines";
    ExecuteCommand(CmdUndo);
    EXPECT_EQ(EditorText(editor), "# a\nb\n# c\nd\n# ee\n");
    ExecuteCommand(CmdUndo);
    EXPECT_EQ(EditorText(editor), "a\nb\nc\nd\nee\n") << "one undo step each";
}

TEST_F(EditingCommandsTest, LineCommentToggledTwiceRestoresEveryLine) {
    ActiveTab()->Language = LangPython;
    HWND editor = ActiveEditor();
    // Texts with and without a final break, and with indentation, come back exactly after two
    // toggles of the whole text.
    for (const char* text : {"x\n    y", "x\n    y\n", "a\nb\nc"}) {
        SetText(editor, text);
        Select(editor, 0, Send(editor, SCI_GETLENGTH));
        ExecuteCommand(CmdToggleComment);
        ExecuteCommand(CmdToggleComment);
        EXPECT_EQ(EditorText(editor), text);
    }
}

TEST_F(EditingCommandsTest, BlockCommentsWrapTheSelection) {
    ActiveTab()->Language = LangCss;
    HWND editor = ActiveEditor();
    SetText(editor, "a{}");
    Select(editor, 0, 3);
    // CSS has block comments: the selection is wrapped, and the selection stays on a{}, now at 3
    // to 6.
    ExecuteCommand(CmdToggleComment);
    EXPECT_EQ(EditorText(editor), "/* a{} */");
    EXPECT_EQ(Selection(editor), (Range{3, 6})) << "a{} stays selected";
    ExecuteCommand(CmdToggleComment);
    EXPECT_EQ(EditorText(editor), "a{}") << "the comment around the selection goes";
    EXPECT_EQ(Selection(editor), (Range{0, 3}));
    // Wrapped again, then selected together with its markers (0 to 9), the toggle takes the
    // markers away. One undo brings them back.
    ExecuteCommand(CmdToggleComment);
    Select(editor, 0, 9);
    ExecuteCommand(CmdToggleComment);
    EXPECT_EQ(EditorText(editor), "a{}") << "the markers selected with the text";
    EXPECT_EQ(Selection(editor), (Range{0, 3}));
    ExecuteCommand(CmdUndo);
    EXPECT_EQ(EditorText(editor), "/* a{} */") << "one undo step";

    ActiveTab()->Language = LangHtml;
    // With a caret at 5 inside <b>, HTML wraps that whole line.
    ExpectCommand(CmdToggleComment, "caret: the whole line", "<p>\n<b>", 5, 5, "<p>\n<!-- <b> -->");
}

// Ctrl+/ pressed twice in a file the user opened gives back the file's bytes, for the lines
// that were commented and those that were not, in line and in block comment languages.
TEST_F(EditingCommandsTest, ToggleCommentKeyTwiceGivesBackTheFile) {
    struct Case {
        const char* name;
        const wchar_t* file;
        const char* bytes;
        Sci_Position anchor, caret;
        const char* once;  // the file after one toggle
    } cases[] = {
        {"a commented line", L"a.py", "# MERCHANTABILITY\r\nx = 1\r\n", 3, 3, "MERCHANTABILITY\r\nx = 1\r\n"},
        {"a line of code", L"b.py", "# c\r\nx = 1\r\n", 6, 6, "# c\r\n# x = 1\r\n"},
        {"indented lines and an empty one", L"c.py", "if a:\r\n\tx = 1\r\n\r\n\ty = 2\r\n", 7, 22,
         "if a:\r\n\t# x = 1\r\n#\r\n\t# y = 2\r\n"},
        {"a mixed range", L"d.sh", "# a\r\nb\r\n#\r\n", 0, 10, "# # a\r\n# b\r\n# #\r\n"},
        {"C", L"e.c", "// note\r\nint x;\r\n", 0, 0, "note\r\nint x;\r\n"},
        {"a selection in CSS", L"f.css", "a{}\r\nb{}\r\n", 0, 3, "/* a{} */\r\nb{}\r\n"},
        {"the caret's line in CSS", L"g.css", "a{}\r\nb { }\r\n", 6, 6, "a{}\r\n/* b { } */\r\n"},
        {"a comment in CSS", L"h.css", "/* a */\r\n", 1, 1, "a\r\n"},
        {"HTML", L"i.html", "<p>x</p>\r\n", 2, 2, "<!-- <p>x</p> -->\r\n"},
        {"lines of bare markers", L"j.py", "#\r\n# note\r\n#\r\nx = 1\r\n", 0, 12, "\r\nnote\r\n\r\nx = 1\r\n"},
        {"a bare marker on the last line", L"k.sh", "#\n# note\n#", 0, 10, "\nnote\n"},
        {"bare markers selected upwards", L"l.sh", "x\n#\n#\n", 5, 2, "x\n\n\n"},
        {"a selection ending after a marker", L"m.py", "# a\n# b\n", 0, 5, "a\nb\n"},
    };
    // Each case writes its file, opens it, presses Ctrl+/ (VK_OEM_2) and saves, then presses and
    // saves again. The tab is closed so the next case opens a fresh one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = WriteFile(c.file, c.bytes);
        OpenFileInTab(path);
        HWND editor = ActiveEditor();
        ASSERT_EQ(ActiveTab()->Path, path);
        Select(editor, c.anchor, c.caret);
        PressWithCtrl(editor, VK_OEM_2);
        SaveDocument(ActiveTabIndex, 0);
        EXPECT_EQ(ReadFileBytes(path), c.once);
        PressWithCtrl(editor, VK_OEM_2);
        SaveDocument(ActiveTabIndex, 0);
        EXPECT_EQ(ReadFileBytes(path), c.bytes);
        CloseTab(ActiveTabIndex, 0);
    }
}

// The Edit menu and the key help show Ctrl+Shift+Z for Redo, beside Ctrl+Y.
TEST_F(EditingCommandsTest, CtrlShiftZRedoesInTheEditorAndTheWindow) {
    // Undo, then Ctrl+Shift+Z or Ctrl+Y in the editor, must redo. With Ctrl+Shift+Z sent to the
    // main window, the redo must still reach the editor.
    HWND editor = ActiveEditor();
    SetText(editor, "");
    Send(editor, SCI_EMPTYUNDOBUFFER);
    Type(editor, "abc");
    PressWithCtrl(editor, 'Z');
    ASSERT_EQ(EditorText(editor), "");
    PressWithCtrl(editor, 'Z', true);
    EXPECT_EQ(EditorText(editor), "abc") << "Ctrl+Shift+Z in the editor";
    PressWithCtrl(editor, 'Z');
    PressWithCtrl(editor, 'Y');
    EXPECT_EQ(EditorText(editor), "abc") << "Ctrl+Y";
    PressWithCtrl(editor, 'Z');
    PressWithCtrl(MainWindow, 'Z', true);
    EXPECT_EQ(EditorText(editor), "abc") << "Ctrl+Shift+Z where the main window has the keys";
}

// A line command on a file the user opened, saved through the program: the file holds exactly
// the bytes asked for, and one undo then a save gives back the file's own bytes. The files
// have LF, CR LF or CR line ends, with and without a final line end.
TEST_F(EditingCommandsTest, LineCommandsSaveExactlyTheBytesAskedFor) {
    struct Case {
        const char* name;
        const wchar_t* file;
        const char* bytes;
        int command;
        Sci_Position anchor, caret;
        const char* saved;
    } cases[] = {
        {"delete: the last line with its line end", L"d1.txt", "a\nb\n", CmdDeleteLine, 2, 4, "a\n"},
        {"delete: CR LF lines up to the final line end", L"d2.txt", "a\r\nb\r\nc\r\n", CmdDeleteLine, 3, 9, "a\r\n"},
        {"delete: the caret's last line", L"d3.txt", "a\nb\n", CmdDeleteLine, 2, 2, "a\n"},
        {"delete: the caret's last line without a line end", L"d4.txt", "a\nb", CmdDeleteLine, 2, 2, "a"},
        {"delete: a selected last line without a line end", L"d5.txt", "a\nb", CmdDeleteLine, 2, 3, "a"},
        {"delete: every line", L"d6.txt", "a\nb\n", CmdDeleteLine, 0, 4, ""},
        {"delete: the first line", L"d7.txt", "a\r\nb", CmdDeleteLine, 0, 0, "b"},
        {"move down onto the last line without a line end", L"m1.txt", "a\nb\nc", CmdMoveLineDown, 2, 2, "a\nc\nb"},
        {"move up the last line of CR LF", L"m2.txt", "a\r\nb\r\nc", CmdMoveLineUp, 6, 6, "a\r\nc\r\nb"},
        {"move up the last line of CR", L"m3.txt", "a\rb\rc", CmdMoveLineUp, 4, 4, "a\rc\rb"},
        {"move down the first line", L"m4.txt", "a\nb\n", CmdMoveLineDown, 0, 0, "b\na\n"},
        {"move down two lines", L"m5.txt", "a\r\nb\r\nc\r\n", CmdMoveLineDown, 0, 6, "c\r\na\r\nb\r\n"},
        {"move down: nowhere to go", L"m6.txt", "a\nb\n", CmdMoveLineDown, 2, 2, "a\nb\n"},
        {"move up: UTF-8 line", L"m7.txt", "x\n\xC3\xA9t\xC3\xA9\n", CmdMoveLineUp, 3, 3, "\xC3\xA9t\xC3\xA9\nx\n"},
        {"join CR LF", L"j1.txt", "a\r\nb\r\n", CmdJoinLines, 0, 0, "a b\r\n"},
        {"join without a final line end", L"j2.txt", "a\nb", CmdJoinLines, 0, 0, "a b"},
        {"join selected lines up to the next line's start", L"j3.txt", "a\nb\nc\n", CmdJoinLines, 0, 4, "a b\nc\n"},
        {"sort without a final line end", L"s1.txt", "b\na", CmdSortLinesAscending, 0, 0, "a\nb"},
        {"sort CR", L"s2.txt", "b\ra\r", CmdSortLinesAscending, 0, 0, "a\rb\r"},
        {"sort up to column 0 of the next line", L"s3.txt", "c\nb\na\n", CmdSortLinesAscending, 0, 4, "b\nc\na\n"},
        {"sort is byte-wise", L"s4.txt", "b\n\xC3\xA9\nB\na\n", CmdSortLinesAscending, 0, 0, "B\na\nb\n\xC3\xA9\n"},
        {"sort descending CR LF, no final line end", L"s5.txt", "a\r\nc\r\nb", CmdSortLinesDescending, 0, 0,
         "c\r\nb\r\na"},
        {"unique: the last line a repeat", L"u1.txt", "a\nb\na", CmdUniqueLines, 0, 0, "a\nb"},
        {"unique CR LF", L"u2.txt", "a\r\na\r\nb\r\n", CmdUniqueLines, 0, 0, "a\r\nb\r\n"},
        {"trim CR LF", L"t1.txt", "a \r\nb\t\r\n", CmdTrimTrailingSpaces, 0, 0, "a\r\nb\r\n"},
        {"trim CR, no final line end", L"t2.txt", "a \rb ", CmdTrimTrailingSpaces, 0, 0, "a\rb"},
        {"upper case of UTF-8", L"c1.txt", "stra\xC3\x9F" "e \xC3\xA9t\xC3\xA9\n", CmdUpperCase, 0, 13,
         "STRASSE \xC3\x89T\xC3\x89\n"},
        {"lower case of the word at the caret", L"c2.txt", "\xC3\x89T\xC3\x89 X\r\n", CmdLowerCase, 2, 2,
         "\xC3\xA9t\xC3\xA9 X\r\n"},
        {"tabs to spaces", L"i1.txt", "\tx\n\t\ty", CmdTabsToSpaces, 0, 0, "    x\n        y"},
        {"spaces to tabs", L"i2.txt", "    x\r\n  y\r\n", CmdSpacesToTabs, 0, 0, "\tx\r\n  y\r\n"},
        {"line ends to CR LF", L"e1.txt", "a\nb", CmdEolCrlf, 0, 0, "a\r\nb"},
        {"mixed line ends to LF", L"e2.txt", "a\r\nb\rc\n", CmdEolLf, 0, 0, "a\nb\nc\n"},
        {"duplicate the last line of CR", L"p1.txt", "a\rb", CmdDuplicateLine, 3, 3, "a\rb\rb"},
        {"join: the last line before the final line end", L"j5.txt", "a\nb\n", CmdJoinLines, 2, 2, "a\nb\n"},
        {"join: a one-line file", L"j6.txt", "x = 1\r\n", CmdJoinLines, 3, 3, "x = 1\r\n"},
        {"join with an empty line", L"j7.txt", "a\r\n\r\nb\r\n", CmdJoinLines, 0, 0, "a\r\nb\r\n"},
        {"join up to empty lines", L"j8.txt", "a\n\nb\n\n\nc", CmdJoinLines, 0, 7, "a b\nc"},
        {"join empty lines", L"j9.txt", "x\n\n\ny", CmdJoinLines, 2, 3, "x\n\ny"},
        {"join keeps a blank of the text's own", L"j10.txt", "a \n\nb", CmdJoinLines, 0, 0, "a \nb"},
        {"join over an empty line", L"j4.txt", "a\n\nb\n", CmdJoinLines, 0, 5, "a b\n"},
        {"join: one blank between the texts", L"j11.sh", "if x; then\n  echo a\nfi\n", CmdJoinLines, 0, 0,
         "if x; then echo a\nfi\n"},
        {"join: the blanks at the join go", L"j12.txt", "a \t\r\n\t\tb\r\n", CmdJoinLines, 0, 0, "a b\r\n"},
        {"join three indented lines", L"j13.py", "f(a,\n    b,\n    c)\n", CmdJoinLines, 0, 18, "f(a, b, c)\n"},
        {"join an empty line to an indented one", L"j14.py", "\n    x\n", CmdJoinLines, 0, 0, "    x\n"},
    };
    // A tab width of 4 is set for the tab and space conversions and restored after the loop.
    const int savedWidth = CurrentSettings.EditorTabWidth;
    CurrentSettings.EditorTabWidth = 4;
    // Each case saves after the command and again after one undo. Comparing in hex makes a stray
    // CR or LF plain in a failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = WriteFile(c.file, c.bytes);
        OpenFileInTab(path);
        ASSERT_EQ(ActiveTab()->Path, path);
        HWND editor = ActiveEditor();
        Select(editor, c.anchor, c.caret);
        ExecuteCommand(c.command);
        SaveDocument(ActiveTabIndex, 0);
        EXPECT_EQ(Hex(ReadFileBytes(path)), Hex(c.saved));
        ExecuteCommand(CmdUndo);
        SaveDocument(ActiveTabIndex, 0);
        EXPECT_EQ(Hex(ReadFileBytes(path)), Hex(c.bytes)) << "one undo step";
        CloseTab(ActiveTabIndex, 0);
    }
    CurrentSettings.EditorTabWidth = savedWidth;
}

// Alt+Up then Alt+Down (or the other way) over the lines the user selected gives back the file,
// also where the moved lines reach a last line without a line end.
TEST_F(EditingCommandsTest, MovingLinesThereAndBackGivesBackTheFile) {
    struct Case {
        const char* name;
        const char* bytes;
        Sci_Position anchor, caret;
        int first;  // the key pressed first
        const char* moved;
    } cases[] = {
        {"the last line up", "a\nb", 2, 2, VK_UP, "b\na"},
        {"the line above the last down", "a\nb", 0, 0, VK_DOWN, "b\na"},
        {"the last line of CR up", "a\rb", 2, 2, VK_UP, "b\ra"},
        {"the last two lines of CR LF up", "a\r\nb\r\nc", 3, 7, VK_UP, "b\r\nc\r\na"},
        {"two lines down onto the last", "a\nb\nc", 0, 3, VK_DOWN, "c\na\nb"},
        {"two lines selected from the end down onto the last", "a\nb\nc", 3, 0, VK_DOWN, "c\na\nb"},
        {"the last line before a final line end up", "a\nb\n", 2, 2, VK_UP, "b\na\n"},
    };
    // Each case writes move.txt anew and opens it. It moves the lines with one Alt key and saves,
    // then moves them back with the other key and saves again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = WriteFile(L"move.txt", c.bytes);
        OpenFileInTab(path);
        ASSERT_EQ(ActiveTab()->Path, path);
        HWND editor = ActiveEditor();
        Select(editor, c.anchor, c.caret);
        PressWithAlt(editor, c.first);
        SaveDocument(ActiveTabIndex, 0);
        EXPECT_EQ(Hex(ReadFileBytes(path)), Hex(c.moved));
        PressWithAlt(editor, c.first == VK_UP ? VK_DOWN : VK_UP);
        SaveDocument(ActiveTabIndex, 0);
        EXPECT_EQ(Hex(ReadFileBytes(path)), Hex(c.bytes)) << "moved back";
        CloseTab(ActiveTabIndex, 0);
    }
}

// Bookmarks stay on the lines they marked when a command moves, sorts or changes those lines.
TEST_F(EditingCommandsTest, BookmarksStayOnTheirLines) {
    struct Case {
        const char* name;
        const char* bytes;
        std::vector<Sci_Position> marked;
        int command;
        Sci_Position anchor, caret;
        std::vector<Sci_Position> after;
    } cases[] = {
        {"move a marked line down", "a\nb\nc\n", {1}, CmdMoveLineDown, 2, 2, {2}},
        {"move a marked line up", "a\nb\nc\n", {1}, CmdMoveLineUp, 2, 2, {0}},
        {"move past a marked line", "a\nb\nc\n", {0}, CmdMoveLineUp, 2, 2, {1}},
        {"move down onto a last line without a line end", "a\nb\nc", {1, 2}, CmdMoveLineDown, 2, 2, {1, 2}},
        {"sort", "c\nb\na\nz\n", {0, 3}, CmdSortLinesAscending, 0, 6, {2, 3}},
        {"trim every line", "a \nb \nc \n", {1, 2}, CmdTrimTrailingSpaces, 0, 0, {1, 2}},
        {"unique", "a\na\nb\nc\n", {2, 3}, CmdUniqueLines, 0, 0, {1, 2}},
        {"remove empty lines", "a\n\nb\n\nc\n", {2, 4}, CmdRemoveEmptyLines, 0, 0, {1, 2}},
        {"upper case of every line", "a\nb\nc\n", {1, 2}, CmdUpperCase, 0, 6, {1, 2}},
        {"duplicate a line above a marked one", "a\nb\nc\n", {1}, CmdDuplicateLine, 0, 0, {2}},
        {"duplicate a marked line", "a\nb\nc\n", {1}, CmdDuplicateLine, 2, 2, {1}},
        {"tabs to spaces", "\ta\n\tb\n", {1}, CmdTabsToSpaces, 0, 0, {1}},
        {"CR LF to LF", "a\r\nb\r\nc\r\n", {1, 2}, CmdEolLf, 0, 0, {1, 2}},
        {"CR to LF", "a\rb\rc\r", {1, 2}, CmdEolLf, 0, 0, {1, 2}},
        {"LF to CR LF", "a\nb\nc\n", {1, 2}, CmdEolCrlf, 0, 0, {1, 2}},
        {"LF to CR", "a\nb\nc\n", {1, 2}, CmdEolCr, 0, 0, {1, 2}},
        {"delete a marked line", "a\nb\nc\n", {1}, CmdDeleteLine, 2, 2, {}},
        {"delete the line above a marked one", "a\nb\nc\n", {2}, CmdDeleteLine, 2, 2, {1}},
        {"delete a marked last line", "a\nb", {0, 1}, CmdDeleteLine, 2, 2, {0}},
        {"delete marked lines", "a\nb\nc\nd\n", {0, 1, 2, 3}, CmdDeleteLine, 2, 6, {0, 1}},
        {"join below a marked line", "a\nb\nc\nd\n", {1, 3}, CmdJoinLines, 4, 4, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND editor = ActiveEditor();
        SetText(editor, c.bytes);
        // Bookmarks left by the previous case are cleared before this case's lines are marked.
        Send(editor, SCI_MARKERDELETEALL, BookmarkMarker);
        for (Sci_Position line : c.marked) Send(editor, SCI_MARKERADD, line, BookmarkMarker);
        Select(editor, c.anchor, c.caret);
        ExecuteCommand(c.command);
        std::vector<Sci_Position> after;
        // SCI_MARKERNEXT with the bookmark's mask bit walks the marked lines in order until it
        // returns -1.
        for (Sci_Position line = Send(editor, SCI_MARKERNEXT, 0, 1 << BookmarkMarker); line >= 0;
             line = Send(editor, SCI_MARKERNEXT, line + 1, 1 << BookmarkMarker))
            after.push_back(line);
        EXPECT_EQ(after, c.after) << EditorText(editor);
    }
}

// A line-end or indentation conversion undone: the text is the file's again, and so are the line
// ends and the indentation that Enter then types.
TEST_F(EditingCommandsTest, AfterAConversionIsUndoneEnterTypesAsTheTextDoes) {
    struct Case {
        const char* name;
        const wchar_t* file;
        const char* bytes;
        int command;
        Sci_Position caret;
        const char* saved;  // after undoing the command, Enter and y at the caret
    } cases[] = {
        {"CR LF to LF undone", L"a.txt", "one\r\ntwo\r\n", CmdEolLf, 3, "one\r\ny\r\ntwo\r\n"},
        {"LF to CR undone", L"b.txt", "one\ntwo\n", CmdEolCr, 3, "one\ny\ntwo\n"},
        {"spaces to tabs undone", L"c.py", "if a:\n    x = 1\n", CmdSpacesToTabs, 15, "if a:\n    x = 1\n    y\n"},
        {"tabs to spaces undone", L"d.c", "{\n\tx;\n}\n", CmdTabsToSpaces, 5, "{\n\tx;\n\ty\n}\n"},
    };
    const int savedWidth = CurrentSettings.EditorTabWidth;
    CurrentSettings.EditorTabWidth = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = WriteFile(c.file, c.bytes);
        OpenFileInTab(path);
        ASSERT_EQ(ActiveTab()->Path, path);
        HWND editor = ActiveEditor();
        // The conversion runs on the whole file and is undone at once, with no selection made
        // first.
        ExecuteCommand(c.command);
        ExecuteCommand(CmdUndo);
        PumpMessagesFor(20);  // the end of the undo's run of changes, posted as for the user's keys
        // Caret 3 is the end of one. 15 is the end of x = 1 in the Python case and 5 the end of x;
        // in the C case, so Enter there continues that line's indentation.
        Select(editor, c.caret, c.caret);
        // Enter is sent as a key-down followed by the carriage-return character, the pair a real
        // key press delivers.
        SendMessageW(editor, WM_KEYDOWN, VK_RETURN, 1);
        SendMessageW(editor, WM_CHAR, L'\r', 1);
        Type(editor, "y");
        SaveDocument(ActiveTabIndex, 0);
        // The saved file shows which line end and indentation the new line took: the file's own CR
        // LF or LF, four spaces, or a tab.
        EXPECT_EQ(Hex(ReadFileBytes(path)), Hex(c.saved));
        CloseTab(ActiveTabIndex, 0);
    }
    CurrentSettings.EditorTabWidth = savedWidth;
}
