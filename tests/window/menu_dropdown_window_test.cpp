// Drop-down menus and sub-menus over the real main window: opening under a title, rows under
// the pointer, running the chosen command and closing on other presses.
#include "window/main_window_fixture.h"

#include "documents/encoding.h"
#include "documents/settings.h"
#include "editor/editor_config.h"
#include "ui/commands.h"
#include "ui/gdiplus_include.h"
#include "ui/layout.h"
#include "ui/menu_bar.h"
#include "ui/menu_model.h"
#include "ui/themes.h"

namespace {

class MenuDropdownTest : public MainWindowTest {
protected:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&GdiplusToken, &input, nullptr);
        MainWindowTest::SetUp();
        // Asks the main window to create its deferred windows, which the checks below expect to
        // include the drop-down and sub-menu windows.
        SendMessageW(MainWindow, CreateDeferredWindowsMessage, 0, 0);
        // A fixed position and size (1000 by 700 at 40,40), so the layout and the title rectangles
        // come out the same on every run.
        SetWindowPos(MainWindow, nullptr, 40, 40, 1000, 700, SWP_NOZORDER | SWP_NOACTIVATE);
        LayoutMainWindow();
        ASSERT_NE(DropdownMenuWindow, nullptr);
        ASSERT_NE(SubmenuWindow, nullptr);
        // The layout pass fills one title rectangle per menu-bar menu; the tests index this vector
        // by menu number.
        ASSERT_EQ(MenuBarTitleRects.size(), static_cast<size_t>(MenuBarMenuCount));
    }
    void TearDown() override {
        // The menu is closed while its windows still exist; the base teardown then destroys them,
        // so the handles are cleared here rather than left pointing at nothing.
        CloseDropdownMenu();
        MainWindowTest::TearDown();
        DropdownMenuWindow = SubmenuWindow = nullptr;
        // Shut down last, mirroring SetUp, which starts GDI+ before the window exists.
        Gdiplus::GdiplusShutdown(GdiplusToken);
    }

    // Drop-down client point in the middle of row `row` (x 60 inside the body).
    static POINT RowPoint(int row) {
        // Each DropdownRowOffsets entry pairs a row's top offset in the body with its item index;
        // adding the shadow margin turns that into a drop-down client point, and 18 is half of a
        // 36 px row.
        return POINT{MenuShadowMargin + 60, MenuShadowMargin + DropdownRowOffsets[row].first + 18};
    }
    // Searches the shown rows, not the menu's items, so an item that is not shown yields -1.
    // Sub-menu rows carry the id -(sub-menu number + 1), which is how the tests find them.
    static int RowOfId(int menu, int id) {
        for (size_t r = 0; r < DropdownRowOffsets.size(); ++r)
            if (Menus[menu].Items[DropdownRowOffsets[r].second].Id == id) return static_cast<int>(r);
        return -1;
    }
    static void Send(UINT message, POINT client) {
        // The message goes straight to the drop-down's window procedure, so no real pointer or
        // input queue is involved; only a left press carries MK_LBUTTON in wParam.
        SendMessageW(DropdownMenuWindow, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0,
                     MAKELPARAM(client.x, client.y));
    }
    // A drop-down client point for a screen point.
    static POINT FromScreen(POINT screen) {
        // Converts the copy in place and returns it.
        ScreenToClient(DropdownMenuWindow, &screen);
        return screen;
    }
    static RECT WindowRect(HWND w) {
        RECT r{};
        GetWindowRect(w, &r);
        return r;
    }
    // The work area of the monitor that shows the main window.
    static RECT WindowWorkArea() {
        // cbSize must be set before GetMonitorInfoW fills the rest; MONITOR_DEFAULTTONEAREST still
        // gives a monitor when the window lies off every screen.
        MONITORINFO info{sizeof(info)};
        GetMonitorInfoW(MonitorFromWindow(MainWindow, MONITOR_DEFAULTTONEAREST), &info);
        return info.rcWork;
    }

    // Filled by GdiplusStartup in SetUp and handed back to GdiplusShutdown in TearDown.
    ULONG_PTR GdiplusToken = 0;
};

}  // namespace

TEST_F(MenuDropdownTest, FileMenuOpensBelowItsTitleWithTheMouseCaptured) {
    OpenMenuBarDropdown(MenuFile);
    EXPECT_EQ(OpenDropdownIndex, MenuFile);
    EXPECT_TRUE(IsWindowVisible(DropdownMenuWindow));
    EXPECT_EQ(GetCapture(), DropdownMenuWindow);
    EXPECT_GE(DropdownWidth, 220);
    // The window is the body plus a 12 px shadow margin on every side, so a 440 px body gives the
    // 464 px window checked below.
    EXPECT_EQ(DropdownHeight, 440);
    RECT r = WindowRect(DropdownMenuWindow);
    EXPECT_EQ(r.right - r.left, DropdownWidth + 24);
    EXPECT_EQ(r.bottom - r.top, 464);

    POINT title{MenuBarTitleRects[MenuFile].left, Layout.MenuBar.bottom};
    ClientToScreen(MainWindow, &title);
    const RECT work = WindowWorkArea();
    EXPECT_EQ(r.left + 12, title.x);
    // A menu that would run past the bottom of the work area is placed elsewhere, so its top is
    // checked only when 464 px fit below the title.
    if (title.y + 464 <= work.bottom) {
        EXPECT_EQ(r.top + 12, title.y);
    }

    // Opening the open menu again changes nothing; closing hides it and frees the mouse.
    OpenMenuBarDropdown(MenuFile);
    EXPECT_EQ(OpenDropdownIndex, MenuFile);
    CloseDropdownMenu();
    EXPECT_EQ(OpenDropdownIndex, -1);
    EXPECT_FALSE(IsWindowVisible(DropdownMenuWindow));
    EXPECT_NE(GetCapture(), DropdownMenuWindow);
}

TEST_F(MenuDropdownTest, PointerMovesSetTheHotRowAndSkipSeparators) {
    OpenMenuBarDropdown(MenuFile);
    // The fourth item follows the first separator.
    Send(WM_MOUSEMOVE, RowPoint(3));
    EXPECT_EQ(MenuBarHover.DropdownHotRow, 3);
    Send(WM_MOUSEMOVE, RowPoint(0));
    EXPECT_EQ(MenuBarHover.DropdownHotRow, 0);
    // Row 2 ends 36 px below its offset; 4 px further lies inside the separator band.
    int separatorY = MenuShadowMargin + DropdownRowOffsets[2].first + 36 + 4;  // 9 px band after row 2
    Send(WM_MOUSEMOVE, POINT{60, separatorY});
    EXPECT_EQ(MenuBarHover.DropdownHotRow, -1);
    Send(WM_MOUSEMOVE, RowPoint(1));
    EXPECT_EQ(MenuBarHover.DropdownHotRow, 1);
    Send(WM_MOUSEMOVE, POINT{5, 5});  // shadow margin: outside the body
    EXPECT_EQ(MenuBarHover.DropdownHotRow, -1);
    // These pin the first row's top at y 4 and leave y 439 outside every row, in the points that
    // HitTestDropdownRow takes.
    EXPECT_EQ(HitTestDropdownRow(POINT{0, 3}), -1);
    EXPECT_EQ(HitTestDropdownRow(POINT{0, 4}), 0);
    EXPECT_EQ(HitTestDropdownRow(POINT{0, 439}), -1);
}

TEST_F(MenuDropdownTest, ClickingAnItemRunsItsCommandAndCloses) {
    // Saved so the result can be checked as a flip whatever the setting was.
    int savedWrap = CurrentSettings.WordWrap;
    OpenMenuBarDropdown(MenuView);
    int row = RowOfId(MenuView, CmdToggleWordWrap);
    ASSERT_GE(row, 0);
    // The pointer moves onto the row before the press, as it would for a real click.
    Send(WM_MOUSEMOVE, RowPoint(row));
    Send(WM_LBUTTONDOWN, RowPoint(row));
    EXPECT_EQ(CurrentSettings.WordWrap, savedWrap ? 0 : 1);
    EXPECT_EQ(OpenDropdownIndex, -1);
    EXPECT_FALSE(IsWindowVisible(DropdownMenuWindow));
    // Toggles back so later tests start with the setting they found.
    ExecuteCommand(CmdToggleWordWrap);
    EXPECT_EQ(CurrentSettings.WordWrap, savedWrap);
}

TEST_F(MenuDropdownTest, SubmenuRowOpensItsListAndItsEntryRuns) {
    ASSERT_NE(ActiveTab(), nullptr);
    // Starts from CRLF so that choosing Unix(LF) later is a change that can be seen.
    ActiveTab()->Eol = EolCrlf;
    OpenMenuBarDropdown(MenuTools);
    int text = RowOfId(MenuTools, -(SubmenuTextTools + 1));
    ASSERT_GE(text, 0);
    EXPECT_EQ(GetDropdownRowSubmenu(text), SubmenuTextTools);
    Send(WM_MOUSEMOVE, RowPoint(text));
    EXPECT_EQ(OpenSubmenuIndex, SubmenuTextTools);
    EXPECT_TRUE(IsWindowVisible(SubmenuWindow));
    RECT drop = WindowRect(DropdownMenuWindow), sub = WindowRect(SubmenuWindow);
    EXPECT_EQ(sub.left + 12, drop.right - 12) << "the sub-menu's body starts at the drop-down body's right edge";
    EXPECT_GE(SubmenuWidth, 150);

    // Into the sub-menu: the first entry ("Upper Case") is hot; the drop-down keeps its row.
    POINT upper{sub.left + 40, sub.top + 16 + 18};
    Send(WM_MOUSEMOVE, FromScreen(upper));
    EXPECT_EQ(MenuBarHover.SubmenuHotRow, 0);
    EXPECT_EQ(OpenSubmenuIndex, SubmenuTextTools);

    // Back onto an ordinary row closes the sub-menu; the line-endings row opens its own list.
    int lineEndings = RowOfId(MenuTools, -(SubmenuLineEndings + 1));
    ASSERT_GE(lineEndings, 0);
    // Looks up row 0's own id, so `plain` is 0 or an earlier row that shares that id.
    int plain = RowOfId(MenuTools, Menus[MenuTools].Items[DropdownRowOffsets[0].second].Id);
    // Checked only when that row opens no sub-menu; otherwise moving onto it would open a list
    // instead of closing one.
    if (GetDropdownRowSubmenu(plain) < 0) {
        Send(WM_MOUSEMOVE, RowPoint(plain));
        EXPECT_EQ(OpenSubmenuIndex, -1);
        EXPECT_FALSE(IsWindowVisible(SubmenuWindow));
    }
    Send(WM_MOUSEMOVE, RowPoint(lineEndings));
    ASSERT_EQ(OpenSubmenuIndex, SubmenuLineEndings);
    sub = WindowRect(SubmenuWindow);
    POINT unix{sub.left + 40, sub.top + 16 + 36 + 18};  // second entry: Unix(LF)
    Send(WM_MOUSEMOVE, FromScreen(unix));
    EXPECT_EQ(MenuBarHover.SubmenuHotRow, 1);
    Send(WM_LBUTTONDOWN, FromScreen(unix));
    EXPECT_EQ(ActiveTab()->Eol, EolLf);
    EXPECT_EQ(OpenDropdownIndex, -1);
    EXPECT_EQ(OpenSubmenuIndex, -1);
    EXPECT_FALSE(IsWindowVisible(DropdownMenuWindow));
    EXPECT_FALSE(IsWindowVisible(SubmenuWindow));
}

TEST_F(MenuDropdownTest, SubmenuRowClickDoesNothingButASeparatorClickCloses) {
    OpenMenuBarDropdown(MenuFile);
    int recent = RowOfId(MenuFile, -(SubmenuRecentFiles + 1));
    ASSERT_GE(recent, 0);
    // A sub-menu row has no command, so the press leaves the drop-down open.
    Send(WM_LBUTTONDOWN, RowPoint(recent));
    EXPECT_EQ(OpenDropdownIndex, MenuFile);
    EXPECT_TRUE(IsWindowVisible(DropdownMenuWindow));

    // The same separator band as above; a press there closes the menu.
    int separatorY = MenuShadowMargin + DropdownRowOffsets[2].first + 36 + 4;
    Send(WM_LBUTTONDOWN, POINT{60, separatorY});
    EXPECT_EQ(OpenDropdownIndex, -1);
    EXPECT_FALSE(IsWindowVisible(DropdownMenuWindow));
}

TEST_F(MenuDropdownTest, RightPressInsideClosesAndReachesTheMainWindow) {
    // Clears messages already queued, so the peek below finds only the press the drop-down passes
    // on.
    PumpMessagesFor(20);
    OpenMenuBarDropdown(MenuEdit);
    POINT at = RowPoint(1);
    Send(WM_RBUTTONDOWN, at);
    EXPECT_EQ(OpenDropdownIndex, -1);
    MSG msg{};
    // The right press is posted to the main window's queue rather than handled by the drop-down.
    ASSERT_TRUE(PeekMessageW(&msg, MainWindow, WM_RBUTTONDOWN, WM_RBUTTONDOWN, PM_REMOVE));
    POINT screen = at;
    // The window is hidden now; its position is unchanged.
    RECT r = WindowRect(DropdownMenuWindow);
    screen.x += r.left;
    screen.y += r.top;
    POINT expected = screen;
    ScreenToClient(MainWindow, &expected);
    // The forwarded lParam holds signed 16-bit main-window client coordinates, hence the casts to
    // short.
    EXPECT_EQ(static_cast<short>(LOWORD(msg.lParam)), expected.x);
    EXPECT_EQ(static_cast<short>(HIWORD(msg.lParam)), expected.y);
}

TEST_F(MenuDropdownTest, HoveringAnotherTitleSwitchesMenusAndTheOpenTitleCloses) {
    OpenMenuBarDropdown(MenuFile);
    // A title's centre is converted from main-window client to screen to drop-down client
    // coordinates, because the drop-down holds the capture and receives moves over the menu bar.
    auto titlePoint = [](int i) {
        POINT p{(MenuBarTitleRects[i].left + MenuBarTitleRects[i].right) / 2, (Layout.MenuBar.top + Layout.MenuBar.bottom) / 2};
        ClientToScreen(MainWindow, &p);
        return FromScreen(p);
    };
    Send(WM_MOUSEMOVE, titlePoint(MenuFind));
    EXPECT_EQ(OpenDropdownIndex, MenuFind);
    // Switching menus keeps the mouse captured by the drop-down.
    EXPECT_EQ(GetCapture(), DropdownMenuWindow);
    Send(WM_LBUTTONDOWN, titlePoint(MenuEdit));
    EXPECT_EQ(OpenDropdownIndex, MenuEdit);
    // A second press on the open title closes it instead of reopening it.
    Send(WM_LBUTTONDOWN, titlePoint(MenuEdit));
    EXPECT_EQ(OpenDropdownIndex, -1);
    EXPECT_FALSE(IsWindowVisible(DropdownMenuWindow));
}

TEST_F(MenuDropdownTest, LosingTheCaptureClosesTheMenu) {
    OpenMenuBarDropdown(MenuFile);
    ASSERT_EQ(GetCapture(), DropdownMenuWindow);
    // Capture taken by another window makes the drop-down lose it, and the menu closes in
    // response.
    SetCapture(MainWindow);
    EXPECT_EQ(OpenDropdownIndex, -1);
    EXPECT_FALSE(IsWindowVisible(DropdownMenuWindow));
    // Frees the capture this test took, so later tests start without it.
    ReleaseCapture();
}

TEST_F(MenuDropdownTest, TabContextMenuOpensAtThePointWithinTheWorkArea) {
    const RECT work = WindowWorkArea();
    // A point 5 px from the work area's right edge leaves no room to the right, so the menu is
    // moved left until its window edge sits 12 px inside the work area, while its top stays at the
    // point.
    OpenDropdownMenu(MenuTabContext, POINT{work.right - 5, work.top + 50});
    EXPECT_EQ(OpenDropdownIndex, MenuTabContext);
    RECT r = WindowRect(DropdownMenuWindow);
    EXPECT_EQ(r.right, work.right - 12);
    EXPECT_EQ(r.top + 12, work.top + 50);
    // An out-of-range menu index is ignored, and the open menu stays open.
    OpenDropdownMenu(MenuCount, POINT{0, 0});  // no such menu
    EXPECT_EQ(OpenDropdownIndex, MenuTabContext);
}

TEST_F(MenuDropdownTest, MenusKeepToTheWorkAreaOfTheWindowsMonitorNotThePrimaryOne) {
    // The primary work area is made to lie elsewhere (a small area in the corner, as when the
    // window is on a second monitor); the platform then still reports the window's monitor.
    const RECT work = WindowWorkArea();
    RECT savedPrimary{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &savedPrimary, 0);
    RECT corner{work.left, work.top, work.left + 200, work.top + 150};
    // Only the primary work area is changed; the window's monitor work area is read separately
    // through GetMonitorInfoW.
    SystemParametersInfoW(SPI_SETWORKAREA, 0, &corner, 0);
    // The destructor puts the primary work area back even when an assertion fails or the test is
    // skipped.
    struct RestorePrimary {
        RECT Saved;
        ~RestorePrimary() { SystemParametersInfoW(SPI_SETWORKAREA, 0, &Saved, 0); }
    } restore{savedPrimary};
    RECT primary{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &primary, 0);
    const RECT monitor = WindowWorkArea();
    // Proceeds only when the primary area really became the corner while the window's monitor
    // still reports its own area.
    if (!EqualRect(&primary, &corner) || EqualRect(&monitor, &corner))
        GTEST_SKIP() << "the primary work area cannot be set apart from the monitor's here";

    const POINT at{work.left + 400, work.top + 120};
    OpenDropdownMenu(MenuTabContext, at);
    RECT r = WindowRect(DropdownMenuWindow);
    // The point fits inside the monitor's work area, so the menu body opens exactly at it.
    EXPECT_EQ(r.left + MenuShadowMargin, at.x);
    EXPECT_EQ(r.top + MenuShadowMargin, at.y);
    CloseDropdownMenu();

    // Near the monitor's right edge it still moves in; a sub-menu opens beside its row.
    OpenDropdownMenu(MenuTools, POINT{work.right - 5, work.top + 60});
    r = WindowRect(DropdownMenuWindow);
    EXPECT_EQ(r.right, work.right - MenuShadowMargin);
    CloseDropdownMenu();
    OpenDropdownMenu(MenuTools, at);
    const int row = RowOfId(MenuTools, -(SubmenuLineEndings + 1));
    ASSERT_GE(row, 0);
    Send(WM_MOUSEMOVE, RowPoint(row));
    ASSERT_EQ(OpenSubmenuIndex, SubmenuLineEndings);
    r = WindowRect(DropdownMenuWindow);
    // The sub-menu window starts two shadow margins left of the drop-down window's right edge, so
    // the two bodies meet and their margins overlap.
    EXPECT_EQ(WindowRect(SubmenuWindow).left, r.right - 2 * MenuShadowMargin);
}

TEST_F(MenuDropdownTest, LightThemeTitlesUseTheThemesTextColour) {
    const int savedTheme = UiIni.CurrentUiTheme;
    UiIni.CurrentUiTheme = 1;  // "Light": hover #E0E0E0, open #D8D8D8
    ApplyThemeColors();
    OpenMenuBarDropdown(MenuEdit);
    // With Edit open and View hot, a single paint shows both the open state and the hover state.
    const int savedHot = MenuBarHover.MenuBarHotIndex;
    MenuBarHover.MenuBarHotIndex = MenuView;
    RECT client{};
    GetClientRect(MainWindow, &client);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // An off-screen bitmap of the client size, so the check reads painted pixels without showing
    // the window.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PaintMenuBar(dc);
    for (int title : {MenuView, MenuEdit}) {
        const RECT& r = MenuBarTitleRects[title];
        int text = 0, white = 0;
        // Counts pixels inside each title rectangle that exactly match the theme's text colour or
        // pure white.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                text += c == ThemeColors[UiColorText];
                white += c == RGB(255, 255, 255);
            }
        EXPECT_GT(text, 0) << "title " << title << " is not drawn in the text colour";
        EXPECT_EQ(white, 0) << "title " << title << " has white text on a light background";
    }
    // The bitmap is deselected before deletion and the DCs are released in reverse order;
    // afterwards the hot index and theme are restored and the colours reapplied.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    MenuBarHover.MenuBarHotIndex = savedHot;
    UiIni.CurrentUiTheme = savedTheme;
    ApplyThemeColors();
}

TEST_F(MenuDropdownTest, DestroyingTheMainWindowLeavesNoMenuOpen) {
    OpenMenuBarDropdown(MenuFile);
    SessionStateSaved = 1;
    DestroyWindow(MainWindow);
    // Cleared because the handle no longer names a window.
    MainWindow = nullptr;
    EXPECT_EQ(OpenDropdownIndex, -1);
    EXPECT_EQ(DropdownMenuWindow, nullptr);
    CloseDropdownMenu();  // nothing left to touch
}

TEST_F(MenuDropdownTest, ScreenshotOfTheToolsMenuWithItsTextSubmenu) {
    // Shown without activation, so the screenshot captures the window and its menus.
    ShowWindow(MainWindow, SW_SHOWNOACTIVATE);
    PumpMessagesFor(100);
    OpenMenuBarDropdown(MenuTools);
    int text = RowOfId(MenuTools, -(SubmenuTextTools + 1));
    ASSERT_GE(text, 0);
    // The real pointer, so that the captured moves agree with what the test sends.
    POINT row = RowPoint(text);
    ClientToScreen(DropdownMenuWindow, &row);
    SetCursorPos(row.x, row.y);
    Send(WM_MOUSEMOVE, FromScreen(row));
    PumpMessagesFor(100);
    RECT sub = WindowRect(SubmenuWindow);
    POINT upper{sub.left + 40, sub.top + 16 + 18};
    SetCursorPos(upper.x, upper.y);
    Send(WM_MOUSEMOVE, FromScreen(upper));
    // Gives the sub-menu time to open and paint before the capture.
    PumpMessagesFor(300);
    EXPECT_EQ(OpenSubmenuIndex, SubmenuTextTools);
    EXPECT_TRUE(SaveScreenshotPng(nullptr, ArtifactsFolder() + L"\\menu_dropdown_tools_text.png"));
    CloseDropdownMenu();
    ShowWindow(MainWindow, SW_HIDE);
}

TEST_F(MenuDropdownTest, ScreenshotOfTheOpenViewMenu) {
    ShowWindow(MainWindow, SW_SHOWNOACTIVATE);
    int savedWrap = CurrentSettings.WordWrap;
    // Set to a fixed value so the screenshot does not depend on the setting left by earlier runs.
    CurrentSettings.WordWrap = 1;
    OpenMenuBarDropdown(MenuView);
    POINT row = RowPoint(2);
    ClientToScreen(DropdownMenuWindow, &row);
    SetCursorPos(row.x, row.y);
    Send(WM_MOUSEMOVE, FromScreen(row));
    PumpMessagesFor(300);
    EXPECT_TRUE(SaveScreenshotPng(nullptr, ArtifactsFolder() + L"\\menu_dropdown_view.png"));
    CurrentSettings.WordWrap = savedWrap;
    CloseDropdownMenu();
    ShowWindow(MainWindow, SW_HIDE);
}

TEST_F(MenuDropdownTest, MenuBarPaintsTheOpenTitleActiveAndTheHotTitleHovered) {
    OpenMenuBarDropdown(MenuEdit);
    int savedHot = MenuBarHover.MenuBarHotIndex;
    MenuBarHover.MenuBarHotIndex = MenuView;
    RECT client{};
    GetClientRect(MainWindow, &client);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PaintMenuBar(dc);
    // One pixel inside the title's corner samples its background rather than its text.
    auto corner = [&](int i) {
        return GetPixel(dc, MenuBarTitleRects[i].left + 1, MenuBarTitleRects[i].top + 1);
    };
    EXPECT_EQ(corner(MenuEdit), ThemeColors[UiColorActive]);
    EXPECT_EQ(corner(MenuView), ThemeColors[UiColorHover]);
    EXPECT_EQ(corner(MenuFile), ThemeColors[UiColorBar]);
    // The bottom-right pixel of the menu bar lies on its border line.
    EXPECT_EQ(GetPixel(dc, Layout.MenuBar.right - 2, Layout.MenuBar.bottom - 1), ThemeColors[UiColorBorder]);
    // The hot title that is also the open one shows as open.
    MenuBarHover.MenuBarHotIndex = MenuEdit;
    PaintMenuBar(dc);
    EXPECT_EQ(corner(MenuEdit), ThemeColors[UiColorActive]);
    EXPECT_EQ(corner(MenuView), ThemeColors[UiColorBar]);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    MenuBarHover.MenuBarHotIndex = savedHot;
}

TEST_F(MenuDropdownTest, PressesInTheSubmenuShadowRunNoEntry) {
    ASSERT_NE(ActiveTab(), nullptr);
    ActiveTab()->Eol = EolCrlf;
    // Opens the Tools menu, moves onto the line-endings row so its list opens, and returns that
    // list's window rectangle.
    auto openLineEndings = [&] {
        OpenMenuBarDropdown(MenuTools);
        int row = RowOfId(MenuTools, -(SubmenuLineEndings + 1));
        Send(WM_MOUSEMOVE, RowPoint(row));
        return WindowRect(SubmenuWindow);
    };
    // The left margin lies over the drop-down's rows: the press belongs to the drop-down.
    RECT sub = openLineEndings();
    ASSERT_EQ(OpenSubmenuIndex, SubmenuLineEndings);
    POINT left{sub.left + 5, sub.top + 16 + 36 + 18};  // beside "Unix(LF)"
    Send(WM_MOUSEMOVE, FromScreen(left));
    // The margin is outside the sub-menu's rows, so no entry becomes hot.
    EXPECT_EQ(MenuBarHover.SubmenuHotRow, -1);
    Send(WM_LBUTTONDOWN, FromScreen(left));
    // The press runs no line-endings entry, so the tab keeps CRLF.
    EXPECT_EQ(ActiveTab()->Eol, EolCrlf);
    CloseDropdownMenu();

    // The right margin is empty shadow: the press closes the menu.
    sub = openLineEndings();
    POINT right{sub.right - 5, sub.top + 16 + 36 + 18};
    Send(WM_LBUTTONDOWN, FromScreen(right));
    EXPECT_EQ(ActiveTab()->Eol, EolCrlf);
    // A press on the empty right shadow closes the drop-down as well as the sub-menu.
    EXPECT_EQ(OpenDropdownIndex, -1);
    EXPECT_FALSE(IsWindowVisible(SubmenuWindow));
    PumpMessagesFor(20);  // the forwarded press
}
