// The hex view inside the real main window: the save point after the switch back to text, and
// the focus after a click and after the find panel closes.
#include "window/main_window_fixture.h"

#include "documents/open_save.h"
#include "editor/hex_view.h"
#include "search/find_panel.h"
#include "ui/commands.h"
#include "ui/layout.h"

namespace {
void Char(HWND editor, wchar_t c) { SendMessageW(editor, WM_CHAR, c, 1); }
}  // namespace

class HexViewMainWindowTest : public MainWindowTest {};

// Leaving the view puts the edited bytes at the editor's save point; an undo back to it must
// not count as saved, or a close would drop the edits without asking.
TEST_F(HexViewMainWindowTest, UndoAfterLeavingWithByteEditsKeepsTheTabModified) {
    const std::wstring path = WriteFile(L"data.bin", std::string("ab\0cd", 5));
    OpenFileInTab(path);
    DocumentTab* tab = ActiveTab();
    ASSERT_EQ(tab->Hex.Shown, 1);
    HWND editor = tab->Editor;
    Char(editor, '4');
    Char(editor, '1');
    ASSERT_EQ(ActiveTab()->Modified, 1);
    ToggleHexView();
    ASSERT_EQ(ActiveTab()->Hex.Shown, 0);
    EXPECT_EQ(EditorText(editor), std::string("Ab\0cd", 5));
    EXPECT_EQ(ActiveTab()->Modified, 1);

    Type(editor, "x");
    ExecuteCommand(CmdUndo);
    EXPECT_EQ(EditorText(editor), std::string("Ab\0cd", 5));
    EXPECT_EQ(ActiveTab()->Modified, 1);
    ExecuteCommand(CmdRedo);
    ExecuteCommand(CmdUndo);
    ASSERT_EQ(ActiveTab()->Modified, 1);

    AnswerMessageBoxes({IDCANCEL});
    EXPECT_EQ(CloseTab(ActiveTabIndex, 0), 0);
    EXPECT_EQ(Asked.size(), 1u);

    // A save makes the save point real again.
    SaveDocument(ActiveTabIndex, 0);
    EXPECT_EQ(ReadFileBytes(path), std::string("Ab\0cd", 5));
    EXPECT_EQ(ActiveTab()->Modified, 0);
    Type(editor, "y");
    EXPECT_EQ(ActiveTab()->Modified, 1);
    ExecuteCommand(CmdUndo);
    EXPECT_EQ(ActiveTab()->Modified, 0);
}

// A look at the bytes changes nothing: with no byte changed, leaving the view gives back the
// text with its undo history, caret, selection and saved state.
TEST_F(HexViewMainWindowTest, LeavingWithoutAByteChangedKeepsTheTextAsItWas) {
    struct Case {
        const char* name;
        const wchar_t* file;  // null: a new untitled tab
        bool save;            // saved after the typing
    } cases[] = {
        {"a saved file", L"saved.txt", true},
        {"a file with unsaved typing", L"typed.txt", false},
        {"an untitled tab", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file) OpenFileInTab(WriteFile(c.file, "alpha\r\nbeta\r\n"));
        else ExecuteCommand(CmdNewFile);
        HWND editor = ActiveEditor();
        const std::string before = EditorText(editor);
        SendMessageW(editor, SCI_DOCUMENTEND, 0, 0);
        Type(editor, "gamma");
        if (c.save) SaveDocument(ActiveTabIndex, 0);
        const std::string typed = EditorText(editor);
        const int modified = ActiveTab()->Modified;
        SendMessageW(editor, SCI_SETSEL, 4, 1);  // backwards

        ExecuteCommand(CmdToggleHexView);
        ASSERT_EQ(ActiveTab()->Hex.Shown, 1);
        ExecuteCommand(CmdToggleHexView);
        ASSERT_EQ(ActiveTab()->Hex.Shown, 0);
        EXPECT_EQ(EditorText(editor), typed);
        EXPECT_EQ(ActiveTab()->Modified, modified);
        EXPECT_EQ(SendMessageW(editor, SCI_GETANCHOR, 0, 0), 4);
        EXPECT_EQ(SendMessageW(editor, SCI_GETCURRENTPOS, 0, 0), 1);

        ExecuteCommand(CmdUndo);
        EXPECT_EQ(EditorText(editor), before) << "the typing is still in the history";
        EXPECT_EQ(ActiveTab()->Modified, c.save ? 1 : 0);
        ExecuteCommand(CmdRedo);
        EXPECT_EQ(EditorText(editor), typed);
        EXPECT_EQ(ActiveTab()->Modified, modified) << "the save point stands where it stood";
        CloseTabDiscardingChanges(ActiveTabIndex, 1);
    }
}

// The press goes to the hidden editor to place the cursor; the focus must stay where the hex
// view's keys and the shortcuts arrive.
TEST_F(HexViewMainWindowTest, AClickKeepsTheFocusOnTheMainWindow) {
    std::string bytes(64, 'a');
    bytes[0] = '\0';
    OpenFileInTab(WriteFile(L"click.bin", bytes));
    ASSERT_EQ(ActiveTab()->Hex.Shown, 1);
    ShowWindow(MainWindow, SW_SHOW);
    SetFocus(MainWindow);
    PumpMessagesFor(50);
    ASSERT_EQ(GetFocus(), MainWindow);
    int cw = 0, ch = 0;
    GetHexCellSize(cw, ch);
    ASSERT_GT(cw, 0);
    ASSERT_GT(Layout.EditorArea.bottom - Layout.EditorArea.top, 2 * ch);
    // Row 1, the high digit of byte 2.
    const int x = Layout.EditorArea.left + (10 + 2 * 3) * cw + cw / 2;
    const int y = Layout.EditorArea.top + ch + ch / 2;
    SendMessageW(MainWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(MainWindow, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    PumpMessagesFor(50);
    EXPECT_EQ(ActiveTab()->Hex.Cursor, 18);
    EXPECT_EQ(GetFocus(), MainWindow);

    // A digit typed at the main window reaches the byte under the cursor.
    SendMessageW(MainWindow, WM_CHAR, 'f', 1);
    SendMessageW(MainWindow, WM_CHAR, 'f', 1);
    EXPECT_EQ(HexGetByte(*ActiveTab(), 18), 0xFF);
    ShowWindow(MainWindow, SW_HIDE);
}

TEST_F(HexViewMainWindowTest, ClosingTheFindPanelGivesTheFocusBackToTheMainWindow) {
    OpenFileInTab(WriteFile(L"find.bin", std::string("ab\0cd", 5)));
    ASSERT_EQ(ActiveTab()->Hex.Shown, 1);
    ShowWindow(MainWindow, SW_SHOW);
    ShowFindPanel(0);
    CloseFindPanel();
    PumpMessagesFor(20);
    EXPECT_EQ(GetFocus(), MainWindow);
    ShowWindow(MainWindow, SW_HIDE);
}

// Find Next and Find Previous (the menu items, F3 and Shift+F3 at the main window, which holds
// the focus in the hex view) search the bytes as the find panel's own buttons do.
TEST_F(HexViewMainWindowTest, FindNextAndPreviousSearchTheBytes) {
    CreateDeferredWindows(MainWindow);
    std::string bytes(16, 'a');
    bytes[0] = '\0';
    bytes[3] = bytes[10] = 'z';
    OpenFileInTab(WriteFile(L"next.bin", bytes));
    DocumentTab* tab = ActiveTab();
    ASSERT_EQ(tab->Hex.Shown, 1);
    ShowFindPanel(0);
    SetWindowTextW(FindEdit, L"7a");
    tab->Hex.Cursor = 4;
    ExecuteCommand(CmdFindNext);
    EXPECT_EQ(ActiveTab()->Hex.Cursor, 10);
    ActiveTab()->Hex.Cursor = 4;
    ExecuteCommand(CmdFindPrevious);
    EXPECT_EQ(ActiveTab()->Hex.Cursor, 3);
    ActiveTab()->Hex.Cursor = 10;
    SendMessageW(MainWindow, WM_KEYDOWN, VK_F3, 1);
    SendMessageW(MainWindow, WM_KEYUP, VK_F3, static_cast<LPARAM>(0xC0000001));
    EXPECT_EQ(ActiveTab()->Hex.Cursor, 3) << "F3 wraps to the first match";
    EXPECT_EQ(ActiveTab()->Modified, 0);
    SetWindowTextW(FindEdit, L"");
    CloseFindPanel();
}
