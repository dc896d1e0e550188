// The split view shows the active tab's document twice. With the caret in the right pane, what
// acts on the editor (go to, find, bookmarks, outline and result jumps, folding, the window
// taking the focus back, the tab activated again) acts on that pane, and the left one stays.
#include "window/main_window_fixture.h"

#include <functional>

#include "documents/open_save.h"
#include "editor/editor_config.h"
#include "search/find_all.h"
#include "search/find_panel.h"
#include "search/outline.h"
#include "search/outline_panel.h"
#include "search/quick_open.h"
#include "search/results_list.h"
#include "ui/commands.h"
#include "ui/layout.h"
#include "ui/status_bar.h"
#include "ui/ui_prefs.h"

namespace {

Sci_Position Send(HWND editor, UINT message, WPARAM w = 0, LPARAM l = 0) { return SendMessageW(editor, message, w, l); }
int CaretLine(HWND editor) { return static_cast<int>(Send(editor, SCI_LINEFROMPOSITION, Send(editor, SCI_GETCURRENTPOS))); }

// A click into an editor on a line, as the mouse gives it: the editor takes the focus and the caret.
void ClickOnLine(HWND editor, int line) {
    Send(editor, SCI_SETFIRSTVISIBLELINE, static_cast<WPARAM>(line > 3 ? line - 3 : 0));
    const Sci_Position at = Send(editor, SCI_POSITIONFROMLINE, static_cast<WPARAM>(line));
    const LPARAM point = MAKELPARAM(Send(editor, SCI_POINTXFROMPOSITION, 0, at) + 1,
                                    Send(editor, SCI_POINTYFROMPOSITION, 0, at) + 2);
    SendMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(editor, WM_LBUTTONUP, 0, point);
}

void KeyInto(HWND field, WPARAM vk) {
    SendMessageW(field, WM_KEYDOWN, vk, 1);
    PumpMessagesFor(10);
}
void TypeInto(HWND field, const wchar_t* text) {
    for (const wchar_t* p = text; *p; ++p) SendMessageW(field, WM_CHAR, *p, 1);
}

}  // namespace

class SplitViewTest : public MainWindowTest {
protected:
    int SavedOutline = 0;

    void SetUp() override {
        MainWindowTest::SetUp();
        SendMessageW(MainWindow, CreateDeferredWindowsMessage, 0, 0);
        ASSERT_NE(SplitEditorWindow, nullptr);
        SavedOutline = UiIni.OutlineVisible;
        UiIni.OutlineVisible = 1;
        SetWindowPos(MainWindow, nullptr, 0, 0, 1100, 720, SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(MainWindow, SW_SHOW);
        SetForegroundWindow(MainWindow);
        AnswerMessageBoxes({IDNO});
    }

    void TearDown() override {
        if (FindPanelVisible) ExecuteCommand(CmdFind);
        FindPanelVisible = 0;
        if (SplitViewActive) ExecuteCommand(CmdToggleSplitView);
        UiIni.OutlineVisible = SavedOutline;
        ShowWindow(MainWindow, SW_HIDE);
        MainWindowTest::TearDown();
        OutlineEntries.clear();
        OutlineParsedEditor = nullptr;
        OutlineScroll = 0;
    }

    // A Python file of 60 lines (a function every ten, the word needle on line 45), opened and
    // split, with the caret put on line 30 of the right pane by a click; the left one stays on line 0.
    HWND OpenAndSplit() {
        std::string text;
        for (int i = 0; i < 60; ++i) {
            if (i % 10 == 0) text += "def f" + std::to_string(i) + "():\n";
            else if (i == 45) text += "    needle = 1\n";
            else text += "    x = " + std::to_string(i) + "\n";
        }
        OpenFileInTab(WriteFile(L"split.py", text));
        HWND editor = ActiveEditor();
        if (!SplitViewActive) ExecuteCommand(CmdToggleSplitView);
        PumpMessagesFor(20);
        ClickOnLine(SplitEditorWindow, 2);  // clicks in one place would make a double click
        ClickOnLine(SplitEditorWindow, 30);
        return editor;
    }
};

TEST_F(SplitViewTest, CommandsOnTheEditorActOnThePaneWithTheFocus) {
    struct Case {
        const char* name;
        std::function<void()> action;
        int line;        // the right pane's caret line afterwards
        bool focusKept;  // the right pane has the focus afterwards
    } cases[] = {
        {"the go-to box",
         [] {
             ExecuteCommand(CmdGotoLine);
             TypeInto(GoToLineEdit, L"20");
             KeyInto(GoToLineEdit, VK_RETURN);
         },
         19, true},
        {"a line typed into go to anything",
         [] {
             ExecuteCommand(CmdGotoAnything);
             SetWindowTextW(PaletteQueryEdit, L":12");
             KeyInto(PaletteQueryEdit, VK_RETURN);
         },
         11, false},
        {"find next",
         [] {
             SetWindowTextW(FindEdit, L"needle");
             ExecuteCommand(CmdFindNext);
         },
         45, false},
        {"Enter in the find field",
         [] {
             ExecuteCommand(CmdFind);
             SetWindowTextW(FindEdit, L"needle");
             KeyInto(FindEdit, VK_RETURN);
         },
         45, false},
        {"Enter in the replace field",
         [] {
             ExecuteCommand(CmdReplace);
             SetWindowTextW(FindEdit, L"needle");
             SetWindowTextW(ReplaceEdit, L"pin");
             KeyInto(ReplaceEdit, VK_RETURN);
         },
         45, false},
        {"a find result",
         [] {
             ExecuteCommand(CmdFind);
             SetWindowTextW(FindEdit, L"needle");
             RunFindAll();
             for (int row = 0; row < static_cast<int>(ResultRows.size()); ++row)
                 if (ResultRows[static_cast<size_t>(row)].Kind == ResultRowHit) GotoResultMatch(row);
         },
         45, true},
        {"the next bookmark",
         [] {
             Send(ActiveEditor(), SCI_MARKERADD, 52, BookmarkMarker);
             ExecuteCommand(CmdNextBookmark);
         },
         52, true},
        {"a row of the outline",
         [] {
             SyncOutlineWithCaret();
             SendMessageW(OutlineWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, OutlineHeaderHeight + 5 * OutlineRowHeight + 5));
             SendMessageW(OutlineWindow, WM_LBUTTONUP, 0, MAKELPARAM(50, OutlineHeaderHeight + 5 * OutlineRowHeight + 5));
         },
         50, true},
        {"the window taking the focus back", [] { SendMessageW(MainWindow, WM_SETFOCUS, 0, 0); }, 30, true},
        {"the active tab clicked again", [] { ActivateTab(ActiveTabIndex); }, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND editor = OpenAndSplit();
        ASSERT_EQ(GetFocus(), SplitEditorWindow) << "the click gave the right pane the focus";
        ASSERT_EQ(CaretLine(SplitEditorWindow), 30);
        ASSERT_EQ(CaretLine(editor), 0);
        c.action();
        PumpMessagesFor(10);
        EXPECT_EQ(CaretLine(SplitEditorWindow), c.line);
        EXPECT_EQ(CaretLine(editor), 0) << "the left pane stays";
        if (c.focusKept) { EXPECT_EQ(GetFocus(), SplitEditorWindow); }
        EXPECT_NE(CurrentStatusBarContent().Prefix.find(L" " + std::to_wstring(c.line + 1) + L","), std::wstring::npos)
            << "the status bar shows the line of the pane in use";
        if (FindPanelVisible) ExecuteCommand(CmdFind);
        if (IsWindowVisible(PaletteWindow)) ShowWindow(PaletteWindow, SW_HIDE);
        Send(editor, SCI_MARKERDELETEALL, BookmarkMarker);
        CloseTab(ActiveTabIndex, 1);
    }
}

// Fold All folds the pane in use; the other pane keeps its lines open.
TEST_F(SplitViewTest, FoldAllFoldsThePaneWithTheFocus) {
    HWND editor = OpenAndSplit();
    Send(SplitEditorWindow, SCI_COLOURISE, 0, -1);
    ASSERT_NE(Send(editor, SCI_GETFOLDLEVEL, 0) & SC_FOLDLEVELHEADERFLAG, 0) << "the lexer folds the functions";
    ExecuteCommand(CmdFoldAll);
    EXPECT_EQ(Send(SplitEditorWindow, SCI_GETFOLDEXPANDED, 0), 0);
    EXPECT_NE(Send(editor, SCI_GETFOLDEXPANDED, 0), 0) << "the left pane keeps its lines open";
}

// Distraction-free mode and the hex view show one pane; when they end, the pane that had the
// focus gets it back, so the next command acts where the user left off.
TEST_F(SplitViewTest, LeavingDistractionFreeOrTheHexViewGivesTheFocusBackToItsPane) {
    struct Case {
        const char* name;
        int command;
        bool rightPane;  // the right pane had the focus
    } cases[] = {
        {"distraction-free, right pane", CmdToggleDistractionFree, true},
        {"distraction-free, left pane", CmdToggleDistractionFree, false},
        {"hex view, right pane", CmdToggleHexView, true},
        {"hex view, left pane", CmdToggleHexView, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND editor = OpenAndSplit();
        if (!c.rightPane) ClickOnLine(editor, 10);
        HWND pane = c.rightPane ? SplitEditorWindow : editor;
        ASSERT_EQ(GetFocus(), pane);
        ExecuteCommand(c.command);
        ExecuteCommand(c.command);
        PumpMessagesFor(10);
        ASSERT_EQ(DistractionFreeActive, 0);
        ASSERT_EQ(ActiveTab()->Hex.Shown, 0);
        EXPECT_EQ(GetFocus(), pane);
        Send(editor, SCI_MARKERADD, 52, BookmarkMarker);
        ExecuteCommand(CmdNextBookmark);
        EXPECT_EQ(CaretLine(pane), 52) << "the next command acts in that pane";
        EXPECT_EQ(CaretLine(c.rightPane ? editor : SplitEditorWindow), c.rightPane ? 0 : 30) << "the other pane stays";
        Send(editor, SCI_MARKERDELETEALL, BookmarkMarker);
        CloseTab(ActiveTabIndex, 1);
    }
}
