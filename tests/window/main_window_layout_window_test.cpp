/*
 * Lays out a 1100 by 720 borderless popup installed as MainWindow with one Scintilla tab editor,
 * and checks the editor's place, the caption buttons' press and release handling, the maximised,
 * full-screen and distraction-free window sizes, and the find panel's placement. The layout state
 * lives in globals (Layout, MainWindow, DocumentTabs, the window flags, the find panel handles),
 * so each fixture sets them in SetUp and puts them back in TearDown for the next test. The caption
 * buttons arm on a press and take the mouse capture; only a release over the armed button acts,
 * and a loss of the capture disarms it.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "documents/document_tab.h"
#include "support/test_support.h"
#include "ui/layout.h"
#include "search/find_panel.h"
#include "ui/main_window.h"

namespace {

// Counts the WM_CLOSE messages the caption Close button sends; the window procedure returns 0 on
// them, so the window survives for the rest of the test.
int CloseRequests = 0;

LRESULT CALLBACK FakeMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        ++CloseRequests;
        return 0;
    }
    // Passes a loss of the mouse capture on to the caption-button code, which is how the
    // ReleaseCapture in the caption test disarms a press.
    if (message == WM_CAPTURECHANGED) CancelCaptionButtonPress();
    return DefWindowProcW(window, message, wParam, lParam);
}

// A borderless window standing in for the main window, with one tab editor inside.
class LaidOutMainWindow : public testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = FakeMainProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"KeysLayoutTestMain";
        // Registration fails after the first test, since the class then already exists;
        // CreateWindowExW still finds it by name.
        RegisterClassW(&wc);
        window = CreateWindowExW(0, L"KeysLayoutTestMain", L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 1100, 720, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        editor = CreateWindowExW(0, L"Scintilla", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        // The previous MainWindow is kept and put back in TearDown, so other tests see the value
        // they had.
        savedMain = MainWindow;
        MainWindow = window;
        DocumentTab tab;
        tab.Editor = editor;
        DocumentTabs.clear();
        DocumentTabs.push_back(std::move(tab));
        ActiveTabIndex = 0;
        CloseRequests = 0;
        // Cleared so a flag left by an earlier test cannot change the layout sizes.
        WindowMaximized = FullScreenActive = DistractionFreeActive = 0;
    }
    void TearDown() override {
        // A test that ends with a button still armed would otherwise leave the capture on a window
        // that is about to be destroyed.
        if (GetCapture()) ReleaseCapture();
        DocumentTabs.clear();
        ActiveTabIndex = -1;
        MainWindow = savedMain;
        WindowMaximized = FullScreenActive = DistractionFreeActive = 0;
        DestroyWindow(window);
    }
    RECT ChildRect(HWND child) {
        RECT r{};
        GetWindowRect(child, &r);
        // A RECT is two POINTs in a row, so one call maps both corners from screen to window
        // client coordinates.
        MapWindowPoints(nullptr, window, (POINT*)&r, 2);
        return r;
    }
    RECT WindowRect() {
        RECT r{};
        GetWindowRect(window, &r);
        return r;
    }
    POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    HWND window = nullptr, editor = nullptr, savedMain = nullptr;
};

}  // namespace

TEST_F(LaidOutMainWindow, PlacesTheActiveEditorInTheEditorArea) {
    LayoutMainWindow();
    EXPECT_EQ(Layout.TitleBar.right, 1100);
    EXPECT_EQ(Layout.CaptionClose.left, 1054);
    const RECT r = ChildRect(editor);
    EXPECT_EQ(r.left, Layout.EditorArea.left);
    // These values are the layout's fixed pixel results for a window of this size.
    EXPECT_EQ(r.top, 126);
    EXPECT_EQ(r.right, Layout.EditorArea.right);
    EXPECT_EQ(r.bottom, Layout.EditorArea.bottom);
    EXPECT_EQ(Layout.VScrollBar.right, 1100);

    DistractionFreeActive = 1;
    LayoutMainWindow();
    const RECT d = ChildRect(editor);
    EXPECT_EQ(d.left, 137);
    EXPECT_EQ(d.right, 1100 - 137);
    EXPECT_EQ(d.bottom, 720);
    DistractionFreeActive = 0;

    // Without a main window nothing is computed.
    MainWindow = nullptr;
    // Zeroed first so a value left from the layout above cannot pass the check.
    Layout.TitleBar = RECT{};
    LayoutMainWindow();
    EXPECT_EQ(Layout.TitleBar.right, 0);
}

TEST_F(LaidOutMainWindow, CaptionButtonsActOnlyOnAReleaseOverThemselves) {
    LayoutMainWindow();
    const POINT close = Centre(Layout.CaptionClose);
    const POINT minimize = Centre(Layout.CaptionMinimize);

    // Close pressed, released elsewhere: the window stays.
    EXPECT_TRUE(PressCaptionButton(window, close.x, close.y));
    EXPECT_EQ(CaptionArmedButton, CaptionClose);
    EXPECT_EQ(GetCapture(), window);
    // The release is taken, so it returns true, but it is not over Close, so the close count stays
    // at 0, the arming is dropped and the capture let go.
    EXPECT_TRUE(ReleaseCaptionButton(window, 500, 300));
    EXPECT_EQ(CloseRequests, 0);
    EXPECT_EQ(CaptionArmedButton, CaptionNone);
    EXPECT_NE(GetCapture(), window);
    // A later, unrelated release does nothing either.
    EXPECT_FALSE(ReleaseCaptionButton(window, close.x, close.y));
    EXPECT_EQ(CloseRequests, 0);

    // Pressed and released on it: closes.
    PressCaptionButton(window, close.x, close.y);
    // Three pixels to the right is still over Close, so the release closes.
    ReleaseCaptionButton(window, close.x + 3, close.y);
    EXPECT_EQ(CloseRequests, 1);

    // Losing the capture disarms it.
    PressCaptionButton(window, close.x, close.y);
    // Releasing the capture sends WM_CAPTURECHANGED, which FakeMainProc turns into a cancel of the
    // press.
    ReleaseCapture();
    EXPECT_EQ(CaptionArmedButton, CaptionNone);
    EXPECT_FALSE(ReleaseCaptionButton(window, close.x, close.y));
    EXPECT_EQ(CloseRequests, 1);

    // Minimise pressed, dragged off and released: nothing.
    PressCaptionButton(window, minimize.x, minimize.y);
    // Only the y coordinate moves, off the button, so the release does nothing.
    ReleaseCaptionButton(window, minimize.x, 200);
    EXPECT_FALSE(IsIconic(window));

    // A press outside the buttons is not taken and forgets an arming.
    PressCaptionButton(window, close.x, close.y);
    // The press outside returns false and also clears the arming of Close left from the line
    // above.
    EXPECT_FALSE(PressCaptionButton(window, 300, 300));
    EXPECT_EQ(CaptionArmedButton, CaptionNone);
    EXPECT_EQ(CaptionButtonAt(close.x, close.y), CaptionClose);
    EXPECT_EQ(CaptionButtonAt(close.x, 40), CaptionNone);
}

TEST_F(LaidOutMainWindow, MaximiseCoversTheWorkAreaAndRestores) {
    // The 800 by 600 size at (10, 10) is what the second toggle has to bring back.
    SetWindowPos(window, nullptr, 10, 10, 800, 600, SWP_NOZORDER);
    ToggleMaximizeToWorkArea(window);
    EXPECT_EQ(WindowMaximized, 1);
    MONITORINFO info{sizeof(info)};
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    RECT r = WindowRect();
    EXPECT_EQ(r.left, info.rcWork.left);
    EXPECT_EQ(r.right, info.rcWork.right);
    EXPECT_EQ(r.bottom, info.rcWork.bottom);
    EXPECT_EQ(Layout.TitleBar.right, info.rcWork.right - info.rcWork.left);  // laid out again

    // Distraction-free from maximised, then Escape's leave: back to the work area.
    ToggleDistractionFree(window);
    EXPECT_EQ(DistractionFreeActive, 1);
    EXPECT_EQ(FullScreenActive, 1);
    r = WindowRect();
    // Distraction-free fills the whole monitor, not just the work area.
    EXPECT_EQ(r.bottom, info.rcMonitor.bottom);
    LeaveDistractionFree();
    EXPECT_EQ(DistractionFreeActive, 0);
    EXPECT_EQ(FullScreenActive, 0);
    EXPECT_EQ(WindowMaximized, 1);
    r = WindowRect();
    EXPECT_EQ(r.bottom, info.rcWork.bottom);

    ToggleMaximizeToWorkArea(window);
    EXPECT_EQ(WindowMaximized, 0);
    r = WindowRect();
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right, 810);
}

TEST_F(LaidOutMainWindow, FindPanelAndItsControlsArePlaced) {
    // The two edits, ids 20 and 21, are made multiline; each control is a plain child that only
    // LayoutMainWindow moves.
    auto child = [&](HWND parent, const wchar_t* cls, int id) {
        return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | (id == 20 || id == 21 ? ES_MULTILINE : 0), 0, 0, 10,
                               10, parent, (HMENU)(INT_PTR)id, GetModuleHandleW(nullptr), nullptr);
    };
    FindPanelWindow = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 300, 100, window, (HMENU)2,
                                      GetModuleHandleW(nullptr), nullptr);
    FindEdit = child(FindPanelWindow, L"EDIT", 20);
    ReplaceEdit = child(FindPanelWindow, L"EDIT", 21);
    for (int id : {23, 24, 25, 26, 27, 28, 33, 34}) child(FindPanelWindow, L"BUTTON", id);
    ResultListWindow = child(FindPanelWindow, L"STATIC", 31);
    // The find panel globals are saved here and put back at the end, so other tests see the values
    // they had.
    const int savedVisible = FindPanelVisible, savedWidth = FindPanelWidth;
    FindPanelVisible = 1;
    FindPanelWidth = 300;

    LayoutMainWindow();
    EXPECT_TRUE(GetWindowLongW(FindPanelWindow, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(ChildRect(FindPanelWindow).left, 1100 - 300);
    EXPECT_EQ(ChildRect(FindPanelWindow).right, 1100);
    // The panel takes 300 pixels at the right edge, and the editor ends 12 pixels before the
    // panel's left edge.
    EXPECT_EQ(ChildRect(editor).right, 1100 - 300 - 12);
    RECT r{};
    auto inPanel = [&](HWND control) {
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, FindPanelWindow, (POINT*)&r, 2);
        return r;
    };
    EXPECT_EQ(inPanel(GetDlgItem(FindPanelWindow, 34)).left, 260);  // "Ab" at the right end
    EXPECT_EQ(inPanel(GetDlgItem(FindPanelWindow, 25)).left, 108);  // "Aa" the leftmost toggle
    EXPECT_EQ(inPanel(GetDlgItem(FindPanelWindow, 28)).left, 266);  // close
    EXPECT_EQ(inPanel(FindEdit).right, 92);
    EXPECT_EQ(inPanel(ReplaceEdit).right, 192);
    EXPECT_EQ(inPanel(ResultListWindow).top, 114);
    EXPECT_EQ(FindEditFrames[0].right, 92);
    EXPECT_EQ(FindEditFrames[1].bottom, 106);

    FindPanelVisible = 0;
    LayoutMainWindow();
    EXPECT_FALSE(GetWindowLongW(FindPanelWindow, GWL_STYLE) & WS_VISIBLE);
    // With the panel hidden, the editor ends 12 pixels before the window's right edge.
    EXPECT_EQ(ChildRect(editor).right, 1100 - 12);

    // Destroying the panel destroys the controls created inside it; the globals are cleared so no
    // later code uses their dead handles.
    DestroyWindow(FindPanelWindow);
    FindPanelWindow = FindEdit = ReplaceEdit = ResultListWindow = nullptr;
    FindPanelVisible = savedVisible;
    FindPanelWidth = savedWidth;
}
