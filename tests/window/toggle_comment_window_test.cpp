// Toggle Comment on files the user opened: each language's own comment, saved as written, and
// the selection given back as it was given.
#include "window/editor_selection.h"
#include "window/main_window_fixture.h"

#include "documents/open_save.h"
#include "ui/commands.h"

namespace {

Sci_Position Send(HWND editor, UINT message, WPARAM w = 0, LPARAM l = 0) { return SendMessageW(editor, message, w, l); }

}  // namespace

class ToggleCommentTest : public MainWindowTest {
protected:
    std::string Saved() {
        SaveDocument(ActiveTabIndex, 0);
        return ReadFileBytes(ActiveTab()->Path);
    }
};

// The first line of each file is commented with a caret in it, with the line selected from its
// first to its last character, and with the same selection made backwards; a second toggle gives
// back the file's bytes and the selection or caret as it was.
TEST_F(ToggleCommentTest, EachLanguageGetsItsOwnCommentAndTheSelectionComesBack) {
    struct Case {
        const wchar_t* file;
        const char* bytes;
        const char* once;  // the file after one toggle
    } cases[] = {
        {L"a.yaml", "a: 1\nb: 2\n", "# a: 1\nb: 2\n"},
        {L"b.toml", "x = 1\r\n", "# x = 1\r\n"},
        {L"CMakeLists.txt", "project(x)\n", "# project(x)\n"},
        {L"c.cmake", "set(A 1)\n", "# set(A 1)\n"},
        {L"d.ini", "name=value\r\n[s]\r\n", "; name=value\r\n[s]\r\n"},
        {L"e.sql", "SELECT 2;\n", "-- SELECT 2;\n"},
        {L"f.bat", "@echo off\r\n", "REM @echo off\r\n"},
        {L"Makefile", "all:\n\tcc x.c\n", "# all:\n\tcc x.c\n"},
        {L"GNUmakefile", "all:\n", "# all:\n"},
        {L"rules.mk", "X := 1\n", "# X := 1\n"},
        {L"g.json", "{\"a\": 1}\n", "// {\"a\": 1}\n"},
        {L"h.log", "error: x\n", "error: x\n"},
        {L"notes.txt", "note\n", "note\n"},
        {L"i.c", "int x;\n", "// int x;\n"},
        {L"j.py", "x = 1\n", "# x = 1\n"},
        {L"k.sh", "ls\n", "# ls\n"},
        {L"l.css", "a{}\n", "/* a{} */\n"},
        {L"m.html", "<p>x</p>\n", "<!-- <p>x</p> -->\n"},
        {L"n.xml", "<a/>\r\n", "<!-- <a/> -->\r\n"},
    };
    for (const Case& c : cases) {
        const std::wstring path = WriteFile(c.file, c.bytes);
        OpenFileInTab(path);
        ASSERT_EQ(ActiveTab()->Path, path);
        HWND editor = ActiveEditor();
        const Sci_Position lineEnd = Send(editor, SCI_GETLINEENDPOSITION, 0);
        for (const Selected given : {Selected{1, 1}, Selected{0, lineEnd}, Selected{lineEnd, 0}}) {
            SCOPED_TRACE(testing::Message() << Narrow(c.file) << " " << given);
            Send(editor, SCI_SETSEL, given.Anchor, given.Caret);
            ExecuteCommand(CmdToggleComment);
            EXPECT_EQ(Saved(), c.once);
            const Selected after = SelectionOf(editor);
            EXPECT_EQ(after.Anchor == after.Caret, given.Anchor == given.Caret) << "a caret stays a caret: " << after;
            EXPECT_EQ(after.Anchor > after.Caret, given.Anchor > given.Caret) << "the direction stays: " << after;
            ExecuteCommand(CmdToggleComment);
            EXPECT_EQ(Saved(), c.bytes);
            EXPECT_EQ(SelectionOf(editor), given);
        }
        CloseTab(ActiveTabIndex, 0);
    }
}

// A caret in a commented line stays on the text it was on, in line and block comments, and
// typing goes in there instead of over the line.
TEST_F(ToggleCommentTest, ACaretStaysOnItsText) {
    struct Case {
        const wchar_t* file;
        const char* bytes;
        Sci_Position caret;
        const char* typed;  // the file after toggling and typing Z
    } cases[] = {
        {L"a.css", "a{}\n", 1, "/* aZ{} */\n"},
        {L"b.html", "<p>\n", 0, "<!-- Z<p> -->\n"},
        {L"c.css", "a{}\n", 3, "/* a{}Z */\n"},
        {L"d.sql", "SELECT 2;\n", 2, "-- SEZLECT 2;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.file));
        OpenFileInTab(WriteFile(c.file, c.bytes));
        HWND editor = ActiveEditor();
        Send(editor, SCI_SETSEL, c.caret, c.caret);
        ExecuteCommand(CmdToggleComment);
        Type(editor, "Z");
        EXPECT_EQ(Saved(), c.typed);
        CloseTab(ActiveTabIndex, 0);
    }
}

// A backwards selection over several lines keeps its direction, so Shift+Up goes on from the
// end the caret was at.
TEST_F(ToggleCommentTest, ABackwardsSelectionOverLinesStaysBackwards) {
    OpenFileInTab(WriteFile(L"a.py", "x = 1\ny = 2\nz = 3\n"));
    HWND editor = ActiveEditor();
    Send(editor, SCI_SETSEL, 9, 2);  // the anchor in the second line, the caret in the first
    ExecuteCommand(CmdToggleComment);
    EXPECT_EQ(Saved(), "# x = 1\n# y = 2\nz = 3\n");
    EXPECT_EQ(SelectionOf(editor), (Selected{13, 4}));
}
