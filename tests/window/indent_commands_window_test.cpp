// Increase and Decrease Indent, and Tab over a whole line, in files the user opened: lines are
// indented by the file's own step whatever part of them is selected, no text is lost, and the
// selection moves with its text.
#include "window/editor_selection.h"
#include "window/main_window_fixture.h"

#include "documents/open_save.h"
#include "ui/commands.h"

namespace {

Sci_Position Send(HWND editor, UINT message, WPARAM w = 0, LPARAM l = 0) { return SendMessageW(editor, message, w, l); }

void SetKeys(std::initializer_list<int> down) {
    BYTE state[256] = {};
    for (int vk : down) state[vk] = 0x80;
    SetKeyboardState(state);
}
// Tab or Shift+Tab as the message loop delivers it: the key-down, then its character.
void PressTab(HWND editor, bool shift) {
    SetKeys(shift ? std::initializer_list<int>{VK_SHIFT} : std::initializer_list<int>{});
    SendMessageW(editor, WM_KEYDOWN, VK_TAB, 1);
    SendMessageW(editor, WM_CHAR, L'\t', 1);
    SetKeys({});
}

// Python indented by four spaces, C by tabs.
const char* const Python = "def f():\n    pass\n";
const char* const C = "\tint a;\n\tint b;\n";

enum Action { IndentCommand, OutdentCommand, TabKey, ShiftTabKey };

}  // namespace

class IndentCommandsTest : public MainWindowTest {
protected:
    void TearDown() override {
        SetKeys({});
        MainWindowTest::TearDown();
    }
    std::string Saved() {
        SaveDocument(ActiveTabIndex, 0);
        return ReadFileBytes(ActiveTab()->Path);
    }
    static void Run(HWND editor, Action action) {
        switch (action) {
        case IndentCommand: ExecuteCommand(CmdIndent); break;
        case OutdentCommand: ExecuteCommand(CmdOutdent); break;
        case TabKey: PressTab(editor, false); break;
        case ShiftTabKey: PressTab(editor, true); break;
        }
    }
};

TEST_F(IndentCommandsTest, LinesAreIndentedWhateverPartIsSelected) {
    struct Case {
        const char* name;
        const wchar_t* file;
        const char* bytes;
        Action action;
        Selected given;
        const char* saved;
        Selected after;
        bool back;  // the opposite action gives back the file and the selection
    } cases[] = {
        {"a word selected", L"a.py", Python, IndentCommand, {13, 17}, "def f():\n        pass\n", {17, 21}, true},
        {"a word selected backwards", L"a.py", Python, IndentCommand, {17, 13}, "def f():\n        pass\n", {21, 17},
         true},
        {"a caret inside a word", L"a.py", Python, IndentCommand, {15, 15}, "def f():\n        pass\n", {19, 19}, true},
        {"the line from its first to its last character", L"a.py", Python, IndentCommand, {9, 17},
         "def f():\n        pass\n", {9, 21}, true},
        {"the line with its line end", L"a.py", Python, IndentCommand, {9, 18}, "def f():\n        pass\n", {9, 22},
         true},
        {"outdent at a caret mid-line", L"a.py", Python, OutdentCommand, {15, 15}, "def f():\npass\n", {11, 11}, true},
        {"outdent with a word selected", L"a.py", Python, OutdentCommand, {13, 17}, "def f():\npass\n", {9, 13},
         false},
        {"outdent a line without indentation", L"a.py", Python, OutdentCommand, {2, 2}, Python, {2, 2}, false},
        {"lines selected from mid-line to mid-line", L"b.c", C, IndentCommand, {2, 10}, "\t\tint a;\n\t\tint b;\n",
         {3, 12}, true},
        {"outdent lines selected upwards", L"b.c", C, OutdentCommand, {10, 2}, "int a;\nint b;\n", {8, 1}, true},
        {"a caret in a tab-indented line", L"b.c", C, IndentCommand, {4, 4}, "\t\tint a;\n\tint b;\n", {5, 5}, true},
        {"Tab on a line selected from its first to its last character", L"a.py", Python, TabKey, {9, 17},
         "def f():\n        pass\n", {9, 21}, true},
        {"Tab on a whole line selected backwards", L"a.py", Python, TabKey, {17, 9}, "def f():\n        pass\n",
         {21, 9}, true},
        {"Shift+Tab on a whole line", L"b.c", C, ShiftTabKey, {0, 7}, "int a;\n\tint b;\n", {0, 6}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = WriteFile(c.file, c.bytes);
        OpenFileInTab(path);
        ASSERT_EQ(ActiveTab()->Path, path);
        HWND editor = ActiveEditor();
        Send(editor, SCI_SETSEL, c.given.Anchor, c.given.Caret);
        Run(editor, c.action);
        EXPECT_EQ(Saved(), c.saved);
        EXPECT_EQ(SelectionOf(editor), c.after);
        if (c.back) {
            Run(editor, static_cast<Action>(c.action ^ 1));
            EXPECT_EQ(Saved(), c.bytes) << "the opposite action";
            EXPECT_EQ(SelectionOf(editor), c.given) << "the opposite action";
        }
        ExecuteCommand(CmdUndo);
        if (c.back) ExecuteCommand(CmdUndo);
        EXPECT_EQ(Saved(), c.bytes) << "one undo step each";
        CloseTab(ActiveTabIndex, 0);
    }
}

// Every selection of several takes its lines' indentation along, each line once.
TEST_F(IndentCommandsTest, EverySelectionIndentsItsLinesOnce) {
    OpenFileInTab(WriteFile(L"a.py", "a = 1\nif b:\n    c = 3\n"));
    HWND editor = ActiveEditor();
    Send(editor, SCI_SETSELECTION, 1, 1);    // a caret in the first line
    Send(editor, SCI_ADDSELECTION, 3, 2);    // a blank of the first line selected, the caret after it
    Send(editor, SCI_ADDSELECTION, 18, 17);  // a blank of the last line
    ExecuteCommand(CmdIndent);
    EXPECT_EQ(Saved(), "    a = 1\nif b:\n        c = 3\n");
    ASSERT_EQ(Send(editor, SCI_GETSELECTIONS), 3);
    const auto selection = [editor](int n) {
        return Selected{Send(editor, SCI_GETSELECTIONNANCHOR, n), Send(editor, SCI_GETSELECTIONNCARET, n)};
    };
    EXPECT_EQ(selection(0), (Selected{5, 5}));
    EXPECT_EQ(selection(1), (Selected{6, 7}));
    EXPECT_EQ(selection(2), (Selected{25, 26}));
}

// A rectangle made with Alt and the mouse indents the lines it spans and stays a rectangle over
// the same text.
TEST_F(IndentCommandsTest, ARectangleStaysARectangle) {
    OpenFileInTab(WriteFile(L"a.c", C));
    HWND editor = ActiveEditor();
    Send(editor, SCI_SETRECTANGULARSELECTIONANCHOR, 2);
    Send(editor, SCI_SETRECTANGULARSELECTIONCARET, 10);
    ExecuteCommand(CmdIndent);
    EXPECT_EQ(Saved(), "\t\tint a;\n\t\tint b;\n");
    EXPECT_TRUE(Send(editor, SCI_SELECTIONISRECTANGLE));
    EXPECT_EQ(Send(editor, SCI_GETRECTANGULARSELECTIONANCHOR), 3);
    EXPECT_EQ(Send(editor, SCI_GETRECTANGULARSELECTIONCARET), 12);
    ExecuteCommand(CmdOutdent);
    EXPECT_EQ(Saved(), C);
    EXPECT_EQ(Send(editor, SCI_GETRECTANGULARSELECTIONANCHOR), 2);
    EXPECT_EQ(Send(editor, SCI_GETRECTANGULARSELECTIONCARET), 10);
}

// Tab with several selections over lines indents the lines of each of them.
TEST_F(IndentCommandsTest, TabIndentsTheLinesOfEverySelection) {
    OpenFileInTab(WriteFile(L"a.c", "\ta\n\tb\n\tc\n\td\n\te\n"));
    HWND editor = ActiveEditor();
    Send(editor, SCI_SETSELECTION, 4, 1);   // from a to b
    Send(editor, SCI_ADDSELECTION, 10, 7);  // from c to d
    PressTab(editor, false);
    EXPECT_EQ(Saved(), "\t\ta\n\t\tb\n\t\tc\n\t\td\n\te\n");
    EXPECT_EQ(Send(editor, SCI_GETSELECTIONS), 2);
}
