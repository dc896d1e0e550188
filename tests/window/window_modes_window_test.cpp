// Window modes on the real main window: what distraction-free mode gives back when it ends, and
// the title strip of a maximised or full-screen window.
#include "window/main_window_fixture.h"

#include "search/find_panel.h"
#include "ui/commands.h"
#include "ui/layout.h"
#include "ui/shortcuts.h"

namespace {

// Reads the window's own WS_VISIBLE bit rather than calling IsWindowVisible, so a child counts as
// shown even while a parent is hidden.
bool Shown(HWND window) { return window && (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE); }

RECT ChildRect(HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    // Converts both corners from screen coordinates to the main window's client coordinates,
    // matching the Layout rectangles.
    MapWindowPoints(nullptr, MainWindow, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class WindowModesTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Creates the deferred windows before each test, so later checks on child handles such as
        // the split editor find them.
        SendMessageW(MainWindow, CreateDeferredWindowsMessage, 0, 0);
        // Starts every test from a normal window, whatever state the fixture left.
        WindowMaximized = FullScreenActive = DistractionFreeActive = 0;
    }
    void TearDown() override {
        // Distraction-free mode is left first because it can bring full screen with it, as the
        // last test shows. The remaining modes and panels are then undone one by one.
        if (DistractionFreeActive) LeaveDistractionFree();
        if (FullScreenActive) ToggleFullScreen(MainWindow);
        if (WindowMaximized) ToggleMaximizeToWorkArea(MainWindow);
        if (FindPanelVisible) CloseFindPanel();
        if (SplitViewActive) ExecuteCommand(CmdToggleSplitView);
        MainWindowTest::TearDown();
    }
    static LRESULT HitTestAt(int x, int y) {
        POINT p{x, y};
        ClientToScreen(MainWindow, &p);
        // WM_NCHITTEST takes screen coordinates, hence the conversion from the client point.
        return SendMessageW(MainWindow, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
    }
};

}  // namespace

TEST_F(WindowModesTest, LeavingDistractionFreeShowsTheSplitEditorAndTheResultsListAgain) {
    ASSERT_NE(SplitEditorWindow, nullptr);
    ASSERT_NE(ResultListWindow, nullptr);
    // Split view and the find panel are opened so the mode has windows to hide and then show
    // again.
    ExecuteCommand(CmdToggleSplitView);
    ShowFindPanel(0);
    ASSERT_TRUE(Shown(SplitEditorWindow));
    ASSERT_TRUE(Shown(ResultListWindow));
    SetFocus(SplitEditorWindow);

    ExecuteCommand(CmdToggleDistractionFree);
    ASSERT_EQ(DistractionFreeActive, 1);
    EXPECT_FALSE(Shown(SplitEditorWindow));
    EXPECT_FALSE(Shown(FindPanelWindow));
    EXPECT_FALSE(Shown(ResultListWindow));

    // Round 0 leaves the mode by toggling the command again. Round 1 enters it once more and
    // leaves through LeaveDistractionFree. Both must restore the same windows and layout.
    for (int how = 0; how < 2; ++how) {
        if (how == 1) {
            ExecuteCommand(CmdToggleDistractionFree);
            ASSERT_EQ(DistractionFreeActive, 1);
        }
        // Left by the same command, then by Escape's path.
        if (how == 0) ExecuteCommand(CmdToggleDistractionFree);
        else LeaveDistractionFree();
        EXPECT_EQ(DistractionFreeActive, 0) << how;
        EXPECT_TRUE(Shown(SplitEditorWindow)) << how;
        EXPECT_TRUE(Shown(FindPanelWindow)) << how;
        EXPECT_TRUE(Shown(ResultListWindow)) << how;
        // After restoring, the split editor fills the right pane and the active editor ends at the
        // left pane's right edge.
        const RECT pane = ChildRect(SplitEditorWindow);
        EXPECT_EQ(pane.left, Layout.SplitRightPane.left) << how;
        EXPECT_EQ(pane.right, Layout.SplitRightPane.right) << how;
        EXPECT_EQ(ChildRect(ActiveEditor()).right, Layout.SplitLeftPane.right) << how;
    }
    // A press in the right pane gives the focus to the editor shown there.
    SetFocus(ActiveEditor());
    // A point in the horizontal middle of the right pane, 20 pixels below its top.
    const POINT inPane{(Layout.SplitRightPane.left + Layout.SplitRightPane.right) / 2, Layout.SplitRightPane.top + 20};
    // The button messages go straight to the main window with client coordinates, as a click on
    // the pane area would.
    SendMessageW(MainWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inPane.x, inPane.y));
    SendMessageW(MainWindow, WM_LBUTTONUP, 0, MAKELPARAM(inPane.x, inPane.y));
    EXPECT_EQ(GetFocus(), SplitEditorWindow);
    EXPECT_TRUE(Shown(GetFocus()));
}

TEST_F(WindowModesTest, FindKeysInDistractionFreeModeLeaveItSoTheFieldIsSeen) {
    struct Case {
        int Key;
        bool PanelOpenBefore;
        // Holds the address of the global handle, so it is read after the shortcut has shown the
        // panel.
        HWND* Field;
    } cases[] = {
        {'F', false, &FindEdit},
        {'H', false, &ReplaceEdit},
        {'F', true, &FindEdit},  // open before the mode began: hidden by it all the same
    };
    for (const Case& c : cases) {
        if (c.PanelOpenBefore) ShowFindPanel(0);
        ExecuteCommand(CmdToggleDistractionFree);
        ASSERT_EQ(DistractionFreeActive, 1);
        ASSERT_FALSE(Shown(FindPanelWindow));
        // Ctrl+F or Ctrl+H with no further modifiers.
        HandleCtrlShortcut(c.Key, 0);
        EXPECT_EQ(DistractionFreeActive, 0) << char(c.Key);
        // Full screen, entered with distraction-free mode, must end with it.
        EXPECT_EQ(FullScreenActive, 0) << char(c.Key);
        EXPECT_TRUE(Shown(FindPanelWindow)) << char(c.Key);
        EXPECT_TRUE(IsWindowVisible(*c.Field)) << char(c.Key);
        EXPECT_EQ(GetFocus(), *c.Field) << char(c.Key);
        // Closing the panel lets each case start with it closed; the third case reopens it itself.
        CloseFindPanel();
    }
}

TEST_F(WindowModesTest, AMaximisedOrFullScreenTitleStripDoesNotMoveTheWindow) {
    // A known placement lets the restore checks expect left 30 and right 930 (30 + 900).
    SetWindowPos(MainWindow, nullptr, 30, 30, 900, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    LayoutMainWindow();
    // Halfway between the window's left edge and the sidebar toggle, 16 pixels down, is taken to
    // be strip with no button on it.
    const int x = (Layout.SideBarToggle.left) / 2, y = 16;  // on the strip, off every button
    EXPECT_EQ(HitTestAt(x, y), HTCAPTION) << "a normal window moves by its title strip";

    ToggleMaximizeToWorkArea(MainWindow);
    ASSERT_EQ(WindowMaximized, 1);
    // While maximised, the strip reports client area, so dragging it cannot move the window; the
    // double click is handled as a client message instead.
    EXPECT_EQ(HitTestAt(x, y), HTCLIENT);
    // Its double click still restores, as the caption's does.
    SendMessageW(MainWindow, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
    EXPECT_EQ(WindowMaximized, 0);
    RECT r{};
    GetWindowRect(MainWindow, &r);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.right, 930);
    EXPECT_EQ(HitTestAt(x, y), HTCAPTION);

    ToggleFullScreen(MainWindow);
    ASSERT_EQ(FullScreenActive, 1);
    EXPECT_EQ(HitTestAt(x, y), HTCLIENT);
    SendMessageW(MainWindow, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
    EXPECT_EQ(FullScreenActive, 0);

    // A double click on a caption button is no title-strip double click.
    ToggleMaximizeToWorkArea(MainWindow);
    const POINT close{(Layout.CaptionClose.left + Layout.CaptionClose.right) / 2, 16};
    SendMessageW(MainWindow, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(close.x, close.y));
    // The window stays maximised: a double click on the close button does not count as one on the
    // strip.
    EXPECT_EQ(WindowMaximized, 1);
    EXPECT_EQ(HitTestAt(close.x, close.y), HTCLIENT);
}

// Command 183 toggles full screen, and in distraction-free mode leaves that mode and full screen
// together, also when full screen was on before; the window gets its placement back each time.
TEST_F(WindowModesTest, TheFullScreenCommandTogglesFullScreenAndEndsDistractionFreeWithIt) {
    SetWindowPos(MainWindow, nullptr, 30, 30, 900, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    // Checks the original placement and that both modes are off.
    auto expectPlaced = [](const char* how) {
        RECT r{};
        GetWindowRect(MainWindow, &r);
        EXPECT_EQ(r.left, 30) << how;
        EXPECT_EQ(r.right, 930) << how;
        EXPECT_EQ(FullScreenActive, 0) << how;
        EXPECT_EQ(DistractionFreeActive, 0) << how;
    };
    ExecuteCommand(CmdToggleFullScreen);
    EXPECT_EQ(FullScreenActive, 1);
    EXPECT_EQ(DistractionFreeActive, 0);
    ExecuteCommand(CmdToggleFullScreen);
    expectPlaced("full screen toggled off");

    // Entering distraction-free mode from a normal window also turns full screen on.
    ExecuteCommand(CmdToggleDistractionFree);
    ASSERT_EQ(DistractionFreeActive, 1);
    ASSERT_EQ(FullScreenActive, 1);
    ExecuteCommand(CmdToggleFullScreen);
    expectPlaced("distraction-free entered from a normal window");

    // Here full screen is on before distraction-free mode starts, and the command must still end
    // both.
    ExecuteCommand(CmdToggleFullScreen);
    ExecuteCommand(CmdToggleDistractionFree);
    ASSERT_EQ(DistractionFreeActive, 1);
    ExecuteCommand(CmdToggleFullScreen);
    expectPlaced("distraction-free entered from full screen");
}
