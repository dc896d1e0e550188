// The hex view inside the real main window: its save-point handling after the switch back to
// text.
#include "window/main_window_fixture.h"

#include "documents/open_save.h"
#include "editor/hex_view.h"
#include "ui/commands.h"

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
    ASSERT_EQ(tab->HexView, 1);
    HWND editor = tab->Editor;
    Char(editor, '4');
    Char(editor, '1');
    ASSERT_EQ(ActiveTab()->Modified, 1);
    ToggleHexView();
    ASSERT_EQ(ActiveTab()->HexView, 0);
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
