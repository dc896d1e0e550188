// Mouse input on the real main window: toolbar clicks, the splitter drag, the caption buttons,
// scroll strips, the hex wheel and the toolbar tooltip.
#include "window/main_window_fixture.h"

#include "documents/open_save.h"
#include "documents/settings.h"
#include "tools/build_runner.h"
#include "ui/commands.h"
#include "ui/layout.h"
#include "ui/menu_bar.h"
#include "ui/menu_model.h"
#include "ui/mouse_input.h"
#include "ui/status_bar.h"
#include "ui/tab_bar.h"
#include "ui/toolbar.h"
#include "ui/window_helpers.h"

namespace {

LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }
POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class MouseInputTest : public MainWindowTest {
protected:
    void TearDown() override {
        if (GetCapture()) ReleaseCapture();
        if (TooltipWindow) ShowWindow(TooltipWindow, SW_HIDE);
        KillTimer(MainWindow, TimerTooltipDelay);
        TooltipPendingButton = -1;
        ToolbarHotButton = -1;
        SplitterDragActive = 0;
        SplitterHot = 0;
        VScrollThumbDrag = 0;
        CaptionArmedButton = 0;
        MainWindowTest::TearDown();
    }

    void Press(int x, int y) { SendMessageW(MainWindow, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y)); }
    void Move(int x, int y, WPARAM keys = 0) { SendMessageW(MainWindow, WM_MOUSEMOVE, keys, At(x, y)); }
    void Release(int x, int y) { SendMessageW(MainWindow, WM_LBUTTONUP, 0, At(x, y)); }
    // A quick second press: the window class takes double clicks, so it arrives as one.
    void SecondPress(int x, int y) {
        SendMessageW(MainWindow, WM_LBUTTONDBLCLK, MK_LBUTTON, At(x, y));
        Release(x, y);
    }
};

}  // namespace

TEST_F(MouseInputTest, ToolbarButtonClickRunsItsCommand) {
    ASSERT_GT(Layout.Toolbar.bottom, Layout.Toolbar.top);
    const size_t before = DocumentTabs.size();
    ToolbarHotButton = 0;
    POINT p = Centre(ToolbarButtonRect(Layout.Toolbar, 0));  // New File
    ASSERT_EQ(HitTestToolbar(p.x, p.y), 0);
    Press(p.x, p.y);
    EXPECT_EQ(DocumentTabs.size(), before + 1);
    EXPECT_EQ(ActiveTabIndex, static_cast<int>(before));
    EXPECT_EQ(ToolbarHotButton, -1);

    // Copy (button 7) copies the selection of the active editor.
    SetText(ActiveEditor(), "toolbar copy");
    SendMessageW(ActiveEditor(), SCI_SETSEL, 0, 7);
    p = Centre(ToolbarButtonRect(Layout.Toolbar, 7));
    Press(p.x, p.y);
    SendMessageW(ActiveEditor(), SCI_SETSEL, 12, 12);
    SendMessageW(ActiveEditor(), SCI_PASTE, 0, 0);
    EXPECT_EQ(EditorText(ActiveEditor()), "toolbar copytoolbar");

    // A press in the gap between two buttons runs nothing.
    const size_t tabs = DocumentTabs.size();
    RECT first = ToolbarButtonRect(Layout.Toolbar, 0);
    Press(first.right, p.y);
    EXPECT_EQ(DocumentTabs.size(), tabs);
}

TEST_F(MouseInputTest, SplitterDragIsClampedToBothEdges) {
    ExecuteCommand(CmdToggleSplitView);
    PumpMessagesFor(20);
    ASSERT_TRUE(SplitViewActive);
    ASSERT_GT(Layout.Splitter.right, Layout.Splitter.left) << "split view not laid out";
    const RECT area = Layout.EditorArea;
    const int width = area.right - area.left;
    POINT s = Centre(Layout.Splitter);

    Move(s.x, s.y);
    EXPECT_EQ(SplitterHot, 1);
    Press(s.x, s.y);
    EXPECT_EQ(SplitterDragActive, 1);
    EXPECT_EQ(GetCapture(), MainWindow);

    Move(area.left + 200, s.y, MK_LBUTTON);
    EXPECT_EQ(SplitPosition, 200);
    EXPECT_EQ(Layout.Splitter.left, area.left + 200);  // laid out again
    Move(area.left + 10, s.y, MK_LBUTTON);
    EXPECT_EQ(SplitPosition, 80);
    Move(area.right + 300, s.y, MK_LBUTTON);
    EXPECT_EQ(SplitPosition, width - 86);

    Release(area.right, s.y);
    EXPECT_EQ(SplitterDragActive, 0);
    EXPECT_NE(GetCapture(), MainWindow);
    // Moves after the release no longer drag.
    Move(area.left + 300, s.y);
    EXPECT_EQ(SplitPosition, width - 86);
    ExecuteCommand(CmdToggleSplitView);
}

TEST_F(MouseInputTest, CloseButtonActsOnlyOnAReleaseOverIt) {
    SessionStateSaved = 1;  // leave the test process's session files alone
    POINT close = Centre(Layout.CaptionClose);
    ASSERT_EQ(CaptionButtonAt(close.x, close.y), CaptionClose);

    // Pressed, then released elsewhere in the window: the window stays.
    Press(close.x, close.y);
    Release(200, 300);
    PumpMessagesFor(20);
    ASSERT_TRUE(IsWindow(MainWindow));

    // Pressed, moved away and back, released over it: the window closes.
    Press(close.x, close.y);
    Move(200, 300, MK_LBUTTON);
    Move(close.x, close.y, MK_LBUTTON);
    Release(close.x, close.y);
    PumpMessagesFor(20);
    EXPECT_FALSE(IsWindow(MainWindow));
}

TEST_F(MouseInputTest, MinimiseReleasedOutsideDoesNothing) {
    POINT min = Centre(Layout.CaptionMinimize);
    Press(min.x, min.y);
    Release(min.x - 200, min.y + 100);
    EXPECT_FALSE(IsIconic(MainWindow));
    EXPECT_NE(GetCapture(), MainWindow);
}

TEST_F(MouseInputTest, VerticalStripClickPagesByOneScreen) {
    std::string text;
    for (int i = 0; i < 500; ++i) text += "line\n";
    SetText(ActiveEditor(), text.c_str());
    LayoutMainWindow();
    PumpMessagesFor(20);
    const int visible = static_cast<int>(SendMessageW(ActiveEditor(), SCI_LINESONSCREEN, 0, 0));
    ASSERT_GT(visible, 0);
    ASSERT_GT(Layout.VScrollBar.bottom, Layout.VScrollBar.top);
    const int x = (Layout.VScrollBar.left + Layout.VScrollBar.right) / 2;

    SendMessageW(ActiveEditor(), SCI_SETFIRSTVISIBLELINE, visible / 2, 0);
    Press(x, Layout.VScrollBar.top + 1);  // above the thumb: up, never above line 0
    EXPECT_EQ(SendMessageW(ActiveEditor(), SCI_GETFIRSTVISIBLELINE, 0, 0), 0);
    Release(x, Layout.VScrollBar.top + 1);

    Press(x, Layout.VScrollBar.bottom - 1);  // below the thumb: one screen down
    EXPECT_EQ(SendMessageW(ActiveEditor(), SCI_GETFIRSTVISIBLELINE, 0, 0), visible);
    Release(x, Layout.VScrollBar.bottom - 1);

    // A press on the thumb starts a drag; dragging to the bottom asks for the last screen.
    const int total = static_cast<int>(SendMessageW(ActiveEditor(), SCI_GETLINECOUNT, 0, 0));
    ScrollThumb thumb = ComputeScrollThumb(Layout.VScrollBar.top, Layout.VScrollBar.bottom - Layout.VScrollBar.top, visible,
                                           visible, total);
    Press(x, thumb.Start + thumb.Length / 2);
    EXPECT_EQ(VScrollThumbDrag, 1);
    Move(x, Layout.VScrollBar.bottom + 50, MK_LBUTTON);
    EXPECT_EQ(PendingFirstVisibleLine, total - visible);
    EXPECT_EQ(PendingScrollPosted, 1);
    Release(x, Layout.VScrollBar.bottom + 50);
    EXPECT_EQ(VScrollThumbDrag, 0);
    // The end of the drag applies the pending line and forgets it.
    EXPECT_EQ(SendMessageW(ActiveEditor(), SCI_GETFIRSTVISIBLELINE, 0, 0), total - visible);
    EXPECT_EQ(PendingFirstVisibleLine, -1);
    PumpMessagesFor(20);
    EXPECT_EQ(PendingScrollPosted, 0);

    // Content that fits: a click does nothing.
    SetText(ActiveEditor(), "short\n");
    SendMessageW(ActiveEditor(), SCI_SETFIRSTVISIBLELINE, 0, 0);
    Press(x, Layout.VScrollBar.bottom - 1);
    EXPECT_EQ(VScrollThumbDrag, 0);
    EXPECT_EQ(SendMessageW(ActiveEditor(), SCI_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(MouseInputTest, WheelScrollsAHexTabByRowsAddingUpPartialNotches) {
    DocumentTab* tab = ActiveTab();
    ASSERT_NE(tab, nullptr);
    tab->Hex.Shown = 1;
    tab->Hex.Bytes.assign(1600, 0x41);  // 100 rows
    tab->Hex.FirstRow = 0;
    SendMessageW(MainWindow, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-360)), 0);
    EXPECT_EQ(tab->Hex.FirstRow, 3);
    SendMessageW(MainWindow, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120 * 200)), 0);
    EXPECT_EQ(tab->Hex.FirstRow, 99);
    // A touchpad's partial notches add up to whole rows.
    SendMessageW(MainWindow, WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0);
    EXPECT_EQ(tab->Hex.FirstRow, 99);
    SendMessageW(MainWindow, WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0);
    EXPECT_EQ(tab->Hex.FirstRow, 98);
    for (int i = 0; i < 8; ++i) SendMessageW(MainWindow, WM_MOUSEWHEEL, MAKEWPARAM(0, 30), 0);
    EXPECT_EQ(tab->Hex.FirstRow, 96);
    tab->Hex.Shown = 0;
    tab->Hex.Bytes.clear();
    tab->Hex.FirstRow = 0;
}

TEST_F(MouseInputTest, ToolbarTooltipWaitsForTheDelayThenFollowsTheHover) {
    ASSERT_NE(TooltipWindow, nullptr);
    RECT b3 = ToolbarButtonRect(Layout.Toolbar, 3);
    POINT p = Centre(b3);
    Move(p.x, p.y);
    EXPECT_EQ(ToolbarHotButton, 3);
    EXPECT_EQ(TooltipPendingButton, 3);
    EXPECT_FALSE(IsWindowVisible(TooltipWindow));

    PumpMessagesFor(700);  // past the 450 ms delay
    EXPECT_EQ(TooltipPendingButton, -1);
    ASSERT_TRUE(IsWindowVisible(TooltipWindow));
    RECT tip{};
    GetWindowRect(TooltipWindow, &tip);
    POINT below{b3.left, b3.bottom};
    ClientToScreen(MainWindow, &below);
    EXPECT_GT(tip.right - tip.left, 20);  // text was measured
    EXPECT_TRUE(tip.top == below.y + 3 || tip.bottom <= below.y - 24) << tip.top;

    // The next button while visible: shown at once, moved one button step.
    RECT b4 = ToolbarButtonRect(Layout.Toolbar, 4);
    Move(Centre(b4).x, Centre(b4).y);
    EXPECT_EQ(ToolbarHotButton, 4);
    EXPECT_EQ(TooltipPendingButton, -1);
    RECT next{};
    GetWindowRect(TooltipWindow, &next);
    EXPECT_TRUE(IsWindowVisible(TooltipWindow));
    EXPECT_EQ(next.left - tip.left, 28);

    // Leaving the toolbar hides it; hovering again waits again, and a tooltip whose button is
    // no longer hot when the delay ends is not shown.
    Move(p.x, Layout.Toolbar.bottom + 40);
    EXPECT_EQ(ToolbarHotButton, -1);
    EXPECT_FALSE(IsWindowVisible(TooltipWindow));
    Move(p.x, p.y);
    EXPECT_EQ(TooltipPendingButton, 3);
    ToolbarHotButton = 5;  // the hot button changed without a move reaching the toolbar
    PumpMessagesFor(700);
    EXPECT_FALSE(IsWindowVisible(TooltipWindow));

    // A left press hides a tooltip.
    ToolbarHotButton = -1;
    Move(p.x, p.y);
    PumpMessagesFor(700);
    ASSERT_TRUE(IsWindowVisible(TooltipWindow));
    Press(5, Layout.Toolbar.top + 1);  // in the toolbar, off every button
    EXPECT_FALSE(IsWindowVisible(TooltipWindow));
}

TEST_F(MouseInputTest, TabDragStartsPastFivePixelsAndKeepsPinnedTabsInFront) {
    OpenNewTab(L"", MainWindow);
    OpenNewTab(L"", MainWindow);
    ASSERT_EQ(DocumentTabs.size(), 3u);
    LayoutMainWindow();
    UpdateTabGeometry();
    HWND first = DocumentTabs[0].Editor, second = DocumentTabs[1].Editor, third = DocumentTabs[2].Editor;
    RECT t1 = GetTabRect(1), t2 = GetTabRect(2);
    ASSERT_GT(t2.right, t2.left);
    const int y = (Layout.TabBar.top + Layout.TabBar.bottom) / 2;
    const int x1 = t1.left + 20;

    Press(x1, y);
    EXPECT_EQ(ActiveTabIndex, 1);
    Move(x1 + 5, y, MK_LBUTTON);  // 5 px: not yet a drag
    EXPECT_EQ(DraggedTabIndex, -1);
    EXPECT_EQ(DocumentTabs[1].Editor, second);
    Move(t2.left + 20, y, MK_LBUTTON);  // onto tab 2: the two trade places
    EXPECT_EQ(DocumentTabs[2].Editor, second);
    EXPECT_EQ(DocumentTabs[1].Editor, third);
    EXPECT_EQ(ActiveTabIndex, 2);  // the active tab moved with the drag
    Release(t2.left + 20, y);
    EXPECT_EQ(DraggedTabIndex, -1);
    EXPECT_EQ(PressedTabIndex, -1);

    // An unpinned tab dragged over a pinned one stays where it is.
    DocumentTabs[0].Pinned = 1;
    UpdateTabGeometry();
    RECT t0 = GetTabRect(0);
    t1 = GetTabRect(1);
    Press(t1.left + 20, y);
    Move(t0.left + 20, y, MK_LBUTTON);
    EXPECT_EQ(DocumentTabs[0].Editor, first);
    EXPECT_EQ(DocumentTabs[1].Editor, third);
    Release(t0.left + 20, y);

    // A press released outside the window (no button-up arrives) does not drag on the next move.
    t1 = GetTabRect(1);
    Press(t1.left + 20, y);
    Move(GetTabRect(2).left + 20, y, 0);
    EXPECT_EQ(DocumentTabs[1].Editor, third);
    EXPECT_EQ(PressedTabIndex, -1);
    DocumentTabs[0].Pinned = 0;
}

TEST_F(MouseInputTest, OnlyATabInViewCanBeClosedByItsCross) {
    // With the outline shown the tab bar runs on past the tab-list button, over tabs scrolled
    // out of view.
    const int savedOutline = UiIni.OutlineVisible;
    UiIni.OutlineVisible = 1;
    for (int i = 0; i < 9; ++i) OpenNewTab(L"", MainWindow);
    ActivateTab(0);
    LayoutMainWindow();
    UpdateTabGeometry();
    const int y = (Layout.TabBar.top + Layout.TabBar.bottom) / 2;
    const int buttonRight = Layout.TabListButton.left + 32;
    ASSERT_LT(buttonRight, Layout.TabBar.right);
    int hidden = -1;
    for (int i = 0; i < static_cast<int>(DocumentTabs.size()) && hidden < 0; ++i) {
        const int cross = GetTabRect(i).right - 12;
        if (cross >= buttonRight && cross < Layout.TabBar.right) hidden = i;
    }
    ASSERT_GE(hidden, 0) << "no close cross lies beyond the tab-list button";
    const size_t count = DocumentTabs.size();
    HWND hiddenEditor = DocumentTabs[hidden].Editor;

    Press(GetTabRect(hidden).right - 12, y);
    EXPECT_EQ(DocumentTabs.size(), count) << "a tab out of view was closed";
    EXPECT_EQ(DocumentTabs[hidden].Editor, hiddenEditor);
    EXPECT_EQ(ActiveTabIndex, 0);

    // The cross of a tab in view still closes it.
    HWND first = DocumentTabs[0].Editor;
    Press(GetTabRect(0).right - 12, y);
    EXPECT_EQ(DocumentTabs.size(), count - 1);
    EXPECT_NE(DocumentTabs[0].Editor, first);
    UiIni.OutlineVisible = savedOutline;
    LayoutMainWindow();
}

TEST_F(MouseInputTest, StatusBarPathClickCopiesThePathAndSaysSo) {
    std::wstring path = WriteFile(L"copied.txt", "text\n");
    OpenFileInTab(path);
    LayoutMainWindow();
    PumpMessagesFor(20);
    ASSERT_GT(Layout.StatusBar.bottom, Layout.StatusBar.top) << "status bar hidden";
    const int y = (Layout.StatusBar.top + Layout.StatusBar.bottom) / 2;
    int pathX = -1;
    for (int x = Layout.StatusBar.left; x < Layout.StatusBar.right && pathX < 0; x += 4)
        if (HitTestStatusBar(x, y) == StatusHitPath) pathX = x;
    ASSERT_GE(pathX, 0) << "no path segment found";

    Press(pathX, y);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    std::wstring copied = data ? static_cast<const wchar_t*>(GlobalLock(data)) : L"";
    if (data) GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ(copied, ActiveTab()->Path);
    EXPECT_TRUE(IsWindowVisible(TooltipWindow));
    EXPECT_TRUE(TooltipText.empty());
    PumpMessagesFor(2000);  // the free text hides itself after 1800 ms
    EXPECT_FALSE(IsWindowVisible(TooltipWindow));
}

TEST_F(MouseInputTest, MenuTitleClicksOpenSwitchAndCloseTheDropdown) {
    CreateDeferredWindows(MainWindow);
    ComputeMenuBarTitleRects();
    ASSERT_GE(MenuBarTitleRects.size(), 2u);
    POINT file = Centre(MenuBarTitleRects[0]), edit = Centre(MenuBarTitleRects[1]);
    Press(file.x, file.y);
    EXPECT_EQ(OpenDropdownIndex, 0);
    Move(edit.x, edit.y);  // hovering another title switches while a dropdown is open
    EXPECT_EQ(MenuBarHover.MenuBarHotIndex, 1);
    EXPECT_EQ(OpenDropdownIndex, 1);
    Press(edit.x, edit.y);  // its own title closes it
    EXPECT_EQ(OpenDropdownIndex, -1);

    // Any other click while a dropdown is open only closes it.
    Press(file.x, file.y);
    ASSERT_EQ(OpenDropdownIndex, 0);
    const size_t tabs = DocumentTabs.size();
    POINT newFile = Centre(ToolbarButtonRect(Layout.Toolbar, 0));
    Press(newFile.x, newFile.y + 200);
    EXPECT_EQ(OpenDropdownIndex, -1);
    EXPECT_EQ(DocumentTabs.size(), tabs);
}

TEST_F(MouseInputTest, AQuickSecondClickOffTheCaptionActsAsAPress) {
    CreateDeferredWindows(MainWindow);
    // Zoom In clicked twice zooms twice.
    const int startZoom = CurrentSettings.Zoom;
    POINT zoomIn = Centre(ToolbarButtonRect(Layout.Toolbar, 13));
    ASSERT_EQ(ToolbarTable[HitTestToolbar(zoomIn.x, zoomIn.y)].Command, CmdZoomIn);
    Press(zoomIn.x, zoomIn.y);
    Release(zoomIn.x, zoomIn.y);
    const int step = CurrentSettings.Zoom - startZoom;
    ASSERT_GT(step, 0);
    SecondPress(zoomIn.x, zoomIn.y);
    EXPECT_EQ(CurrentSettings.Zoom, startZoom + 2 * step);
    ChangeEditorZoom(startZoom - CurrentSettings.Zoom);

    // A menu title opened by the first click is closed by the second.
    ComputeMenuBarTitleRects();
    POINT file = Centre(MenuBarTitleRects[0]);
    Press(file.x, file.y);
    Release(file.x, file.y);
    ASSERT_EQ(OpenDropdownIndex, 0);
    SecondPress(file.x, file.y);
    EXPECT_EQ(OpenDropdownIndex, -1);

    // The second click of a pair lands on another tab: that tab becomes active.
    OpenNewTab(L"", MainWindow);
    ActivateTab(0);
    LayoutMainWindow();
    UpdateTabGeometry();
    const int y = (Layout.TabBar.top + Layout.TabBar.bottom) / 2;
    SecondPress(GetTabRect(1).left + 20, y);
    EXPECT_EQ(ActiveTabIndex, 1);
}

TEST_F(MouseInputTest, RightClickOnATabOpensItsContextMenu) {
    CreateDeferredWindows(MainWindow);
    OpenNewTab(L"", MainWindow);
    LayoutMainWindow();
    UpdateTabGeometry();
    RECT t0 = GetTabRect(0);
    const int y = (Layout.TabBar.top + Layout.TabBar.bottom) / 2;
    SendMessageW(MainWindow, WM_RBUTTONUP, 0, At(t0.left + 20, y));
    EXPECT_EQ(ActiveTabIndex, 0);
    EXPECT_EQ(ContextMenuTabIndex, 0);
    EXPECT_EQ(OpenDropdownIndex, MenuTabContext);
    CloseDropdownMenu();
}

TEST_F(MouseInputTest, TheTabMenuGoesWhenTheTabsChangeUnderIt) {
    CreateDeferredWindows(MainWindow);
    std::vector<std::wstring> files;
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"}) {
        files.push_back(WriteFile(name, "x"));
        OpenFileInTab(files.back());
    }
    LayoutMainWindow();
    UpdateTabGeometry();
    const int y = (Layout.TabBar.top + Layout.TabBar.bottom) / 2;
    SendMessageW(MainWindow, WM_RBUTTONUP, 0, At(GetTabRect(2).left + 20, y));  // b.txt
    ASSERT_EQ(OpenDropdownIndex, MenuTabContext);
    ASSERT_EQ(ContextMenuTabIndex, 2);
    // The menu takes no keys: Ctrl+W in the editor closes b.txt while the menu is up.
    BYTE keys[256] = {};
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(ActiveTab()->Editor, WM_KEYDOWN, 'W', 1);
    BYTE released[256] = {};
    SetKeyboardState(released);
    ASSERT_EQ(DocumentTabs.size(), 3u);
    EXPECT_EQ(OpenDropdownIndex, -1) << "no menu is left that names another tab";
    ExecuteCommand(CmdTabClose);  // what the menu's Close would have run
    std::vector<std::wstring> left;
    for (const DocumentTab& tab : DocumentTabs) left.push_back(tab.Path);
    EXPECT_EQ(left, (std::vector<std::wstring>{L"", files[0], files[2]})) << "c.txt, now at b's place, stays";
}

TEST_F(MouseInputTest, LeavingTheWindowClearsEveryHover) {
    POINT close = Centre(Layout.CaptionClose);
    Move(close.x, close.y);
    EXPECT_EQ(CaptionHotButton, CaptionClose);
    Move(close.x, Layout.TitleBar.bottom + 10);  // below the title bar
    EXPECT_EQ(CaptionHotButton, CaptionNone);

    ComputeMenuBarTitleRects();
    ASSERT_FALSE(MenuBarTitleRects.empty());
    POINT title = Centre(MenuBarTitleRects[0]);
    Move(title.x, title.y);
    EXPECT_EQ(MenuBarHover.MenuBarHotIndex, 0);
    Move(close.x, close.y);  // up into the title bar
    EXPECT_EQ(MenuBarHover.MenuBarHotIndex, -1);
    EXPECT_EQ(CaptionHotButton, CaptionClose);

    POINT button = Centre(ToolbarButtonRect(Layout.Toolbar, 2));
    Move(button.x, button.y);
    EXPECT_EQ(ToolbarHotButton, 2);
    SendMessageW(MainWindow, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(ToolbarHotButton, -1);
    EXPECT_EQ(MouseLeaveTracking, 0);
    EXPECT_EQ(TooltipPendingButton, -1);

    Move(title.x, title.y);
    SendMessageW(MainWindow, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(MenuBarHover.MenuBarHotIndex, -1);
    Move(close.x, close.y);
    SendMessageW(MainWindow, WM_MOUSELEAVE, 0, 0);  // out over the top edge
    EXPECT_EQ(CaptionHotButton, CaptionNone);
}

TEST_F(MouseInputTest, BuildPanelCloseBoxHidesThePanel) {
    BuildOutputVisible = 1;
    LayoutMainWindow();
    if (Layout.BuildPanel.bottom <= Layout.BuildPanel.top || Layout.BuildCloseBox.right <= Layout.BuildCloseBox.left) {
        BuildOutputVisible = 0;
        LayoutMainWindow();
        GTEST_SKIP() << "the build panel is not laid out";
    }
    POINT box = Centre(Layout.BuildCloseBox);
    Move(box.x, box.y);
    EXPECT_EQ(BuildCloseBoxHot, 1);
    Press(box.x, box.y);
    EXPECT_EQ(BuildOutputVisible, 0);
    EXPECT_EQ(Layout.BuildPanel.bottom - Layout.BuildPanel.top, 0);  // laid out without it
    BuildCloseBoxHot = 0;
}
