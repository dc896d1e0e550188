// Placing the main window's child windows, painting the title bar and switching window modes.
#include "ui/layout.h"

#include "ui/startup_handoff.h"
#include "documents/document_tab.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "search/find_panel.h"
#include "search/outline_panel.h"
#include "search/quick_open.h"
#include "tools/build_output.h"
#include "tools/build_runner.h"
#include "ui/main_window.h"
#include "ui/menu_bar.h"
#include "ui/side_bar.h"
#include "ui/side_bar.h"
#include "ui/themes.h"
#include "ui/ui_prefs.h"

// Layout holds the only copy of the computed rectangles; LayoutMainWindow overwrites it whole, and
// CaptionButtonRect returns pointers into it.
MainLayout Layout;
int SplitPosition = 0;
int SplitterHot = 0;
int CaptionHotButton = 0;
int CaptionArmedButton = 0;
int WindowMaximized = 0;
int FullScreenActive = 0;
int DistractionFreeActive = 0;
// The length field must hold the structure size before GetWindowPlacement; ApplyPlacement sets it
// again before each save.
WINDOWPLACEMENT MaximizeSavedPlacement{sizeof(WINDOWPLACEMENT)};
WINDOWPLACEMENT FullScreenSavedPlacement{sizeof(WINDOWPLACEMENT)};

namespace {

constexpr UINT PlaceFlags = SWP_NOZORDER | SWP_NOACTIVATE;

void Place(HWND window, const RECT& r) {
    if (window) SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, PlaceFlags);
}

void Show(HWND window, bool visible) {
    // SW_SHOWNA shows a window without activating it, so a relayout does not move activation.
    if (window) ShowWindow(window, visible ? SW_SHOWNA : SW_HIDE);
}

// Places the find panel's buttons, edits and result list for the panel's current client size, so
// the panel must already be placed; it also stores both edit frames in FindEditFrames.
void PlaceFindPanelControls() {
    RECT client{};
    GetClientRect(FindPanelWindow, &client);
    const FindPanelControlsLayout c = ComputeFindPanelControls(client.right, client.bottom);
    Place(GetDlgItem(FindPanelWindow, 28), c.CloseButton);
    for (int i = 0; i < 5; ++i) Place(GetDlgItem(FindPanelWindow, FindOptionButtonIds[i]), c.OptionButtons[i]);
    Place(GetDlgItem(FindPanelWindow, 24), c.ReplaceAllButton);
    Place(GetDlgItem(FindPanelWindow, 23), c.ReplaceButton);
    FindEditFrames[0] = c.FindFrame;
    FindEditFrames[1] = c.ReplaceFrame;

    // Text height of the UI font, used to centre the text in each 30 px edit; it stays 16 when no
    // DC or metrics can be had.
    int textHeight = 16;
    if (HDC dc = GetDC(FindPanelWindow)) {
        HGDIOBJ old = SelectObject(dc, UiFont ? (HGDIOBJ)UiFont : GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRICW tm{};
        if (GetTextMetricsW(dc, &tm)) textHeight = tm.tmHeight;
        SelectObject(dc, old);
        ReleaseDC(FindPanelWindow, dc);
    }
    const HWND edits[2] = {FindEdit, ReplaceEdit};
    const RECT rects[2] = {c.FindEdit, c.ReplaceEdit};
    for (int i = 0; i < 2; ++i) {
        if (!edits[i]) continue;
        Place(edits[i], rects[i]);
        // The rounded clipping region depends on the edit's width, so it is rebuilt on every
        // layout.
        const int w = rects[i].right - rects[i].left;
        // The system takes ownership of the region.
        SetWindowRgn(edits[i], CreateRoundRectRgn(0, 0, w + 1, 31, 6, 6), TRUE);
        // Centres the text rectangle in the 30 px edit: a 16 px font gives top 7 and bottom 23.
        const int top = (30 - textHeight) / 2;
        RECT format{0, top, w, top + textHeight};
        SendMessageW(edits[i], EM_SETRECT, 1, (LPARAM)&format);
    }
    Place(ResultListWindow, c.ResultList);
}

HWND ActiveEditor() {
    DocumentTab* tab = ActiveTab();
    return tab ? tab->Editor : nullptr;
}

// Sizes the window to the nearest monitor's work area or to its full bounds and brings it to the
// top; nothing moves when the monitor info can't be read.
void CoverMonitor(HWND window, bool workArea) {
    MONITORINFO info{sizeof(info)};
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) return;
    const RECT& r = workArea ? info.rcWork : info.rcMonitor;
    SetWindowPos(window, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOOWNERZORDER);
}

// Each save captures the placement before CoverMonitor moves the window, so the matching restore
// puts it back where it was.
void ApplyPlacement(HWND window, int action) {
    switch (action) {
    case PlacementSaveMaximizeAndCoverWorkArea:
        MaximizeSavedPlacement.length = sizeof(WINDOWPLACEMENT);
        GetWindowPlacement(window, &MaximizeSavedPlacement);
        CoverMonitor(window, true);
        break;
    case PlacementRestoreMaximize:
        SetWindowPlacement(window, &MaximizeSavedPlacement);
        break;
    case PlacementSaveFullScreenAndCoverMonitor:
        FullScreenSavedPlacement.length = sizeof(WINDOWPLACEMENT);
        GetWindowPlacement(window, &FullScreenSavedPlacement);
        CoverMonitor(window, false);
        break;
    case PlacementRestoreFullScreen:
        SetWindowPlacement(window, &FullScreenSavedPlacement);
        break;
    default:
        break;
    }
}

// Distraction-free mode shows the tab's own editor alone: the split view's pane that had the
// focus before gets it back when the mode ends.
bool SplitPaneFocusedBeforeDistractionFree = false;

// Runs one transition of the window-mode state machine on the main window.
void RunModeEvent(HWND window, int event) {
    // The leaving flag is taken before the globals change; the menu, palette and split focus are
    // handled before LayoutMainWindow hides the split editor, and the globals are written before
    // placement and layout because both read them.
    const WindowModeState current{WindowMaximized, FullScreenActive, DistractionFreeActive};
    const WindowModeStep step = NextWindowMode(current, event);
    const bool leavingDistractionFree = current.DistractionFree && !step.Next.DistractionFree;
    if (step.EnteringDistractionFree) {
        CloseDropdownMenu();
        if (PaletteWindow && IsWindowVisible(PaletteWindow)) ShowWindow(PaletteWindow, SW_HIDE);
        SplitPaneFocusedBeforeDistractionFree =
            SplitViewActive && SplitEditorWindow && LastFocusedEditor == SplitEditorWindow;
    }
    WindowMaximized = step.Next.Maximized;
    FullScreenActive = step.Next.FullScreen;
    DistractionFreeActive = step.Next.DistractionFree;
    if (window) ApplyPlacement(window, step.Placement);
    LayoutMainWindow();
    if (step.EnteringDistractionFree) {
        // Focus goes to the tab's editor only after layout has placed it in the centred area.
        if (HWND editor = ActiveEditor()) SetFocus(editor);
    }
    // The split pane gets focus back only if it had focus on entry and the split is laid out
    // again.
    if (leavingDistractionFree && SplitPaneFocusedBeforeDistractionFree && Layout.SplitLaidOut && SplitEditorWindow)
        SetFocus(SplitEditorWindow);
}

}  // namespace

void ApplyMainWindowMinimumSize(MINMAXINFO* info) {
    if (!info) return;
    info->ptMinTrackSize.x = MainWindowMinimumWidth;
    info->ptMinTrackSize.y = MainWindowMinimumHeight;
}

// Copies the prefs and panel flags into a MainLayoutInput, computes Layout, then shows, hides and
// places each child window from it and repaints the whole client area.
void LayoutMainWindow() {
    if (!MainWindow || !IsWindow(MainWindow)) return;
    RECT client{};
    GetClientRect(MainWindow, &client);
    DocumentTab* tab = ActiveTab();

    MainLayoutInput in;
    in.Width = client.right;
    in.Height = client.bottom;
    in.SideBarVisible = UiIni.SideBarVisible;
    in.StatusBarVisible = UiIni.StatusBarVisible;
    in.OutlineVisible = UiIni.OutlineVisible;
    in.HasActiveTab = tab != nullptr;
    in.ActiveTabHex = tab ? tab->Hex.Shown : 0;
    in.FindPanelVisible = FindPanelVisible;
    in.FindPanelWidth = FindPanelWidth;
    in.BuildOutputVisible = BuildOutputVisible;
    in.SplitViewActive = SplitViewActive;
    in.SplitPosition = SplitPosition;
    in.DistractionFree = DistractionFreeActive;
    Layout = ComputeMainLayout(in);
    ComputeMenuBarTitleRects();
    // The clamped width is stored back, so a default 0 becomes a concrete width on the first split
    // layout, and later layouts start from it.
    SplitPosition = Layout.SplitPosition;

    // Distraction-free hides every side window and the split pane and places only the active tab's
    // editor.
    if (DistractionFreeActive) {
        Show(BuildOutputEditor, false);
        Show(FindPanelWindow, false);
        Show(ResultListWindow, false);
        Show(OutlineWindow, false);
        Show(SplitEditorWindow, false);
        if (tab) Place(tab->Editor, Layout.EditorArea);
        Show(SideBarWindow, false);
        InvalidateRect(MainWindow, nullptr, TRUE);
        return;
    }

    if (BuildOutputVisible) {
        Show(BuildOutputEditor, true);
        Place(BuildOutputEditor, Layout.BuildOutputEditor);
    } else {
        Show(BuildOutputEditor, false);
    }

    if (OutlineWindow) {
        if (Layout.OutlineWidth > 0) {
            Show(OutlineWindow, true);
            Place(OutlineWindow, Layout.OutlinePanel);
            InvalidateRect(OutlineWindow, nullptr, FALSE);
        } else {
            Show(OutlineWindow, false);
        }
    }

    // The side bar is placed even when hidden; its rectangle then has zero width.
    Show(SideBarWindow, UiIni.SideBarVisible != 0);
    Place(SideBarWindow, Layout.SideBar);

    // With the split laid out, the tab's editor becomes the left pane; otherwise it takes the
    // whole editor area.
    if (tab) Place(tab->Editor, Layout.SplitLaidOut ? Layout.SplitLeftPane : Layout.EditorArea);
    if (Layout.SplitLaidOut) {
        Place(SplitEditorWindow, Layout.SplitRightPane);
        // Distraction-free mode hid it; a laid-out pane must not stay blank.
        Show(SplitEditorWindow, true);
    }

    if (FindPanelWindow) {
        Show(FindPanelWindow, FindPanelVisible != 0);
        if (FindPanelVisible) Show(ResultListWindow, true);
        // The panel is placed before its controls because PlaceFindPanelControls reads the panel's
        // client size.
        Place(FindPanelWindow, Layout.FindPanel);
        PlaceFindPanelControls();
    }
    InvalidateRect(MainWindow, nullptr, TRUE);
}

const RECT* CaptionButtonRect(int code) {
    switch (code) {
    case CaptionMinimize: return &Layout.CaptionMinimize;
    case CaptionMaximize: return &Layout.CaptionMaximize;
    case CaptionClose: return &Layout.CaptionClose;
    case CaptionSideBarToggle: return &Layout.SideBarToggle;
    default: return nullptr;
    }
}

// Only points above the title bar's bottom edge can hit; the buttons are tried in this order, and
// the first rectangle containing the point wins.
int CaptionButtonAt(int x, int y) {
    if (y >= TitleBarHeight) return CaptionNone;
    const POINT p{x, y};
    for (int code : {CaptionMinimize, CaptionMaximize, CaptionClose, CaptionSideBarToggle}) {
        if (PtInRect(CaptionButtonRect(code), p)) return code;
    }
    return CaptionNone;
}

// A hovered close button gets a red fill and a white glyph, and other hovered buttons get the
// hover colour. Maximise draws two offset squares while maximised or full screen and one square
// otherwise. Any code other than minimise or maximise draws the cross.
void PaintCaptionButton(HDC dc, const RECT& rect, int code, int hovered) {
    const bool close = code == CaptionClose;
    if (hovered) FillRectWithColor(dc, rect, close ? RGB(196, 57, 58) : ThemeColors[UiColorHover]);
    const COLORREF color = (hovered && close) ? RGB(255, 255, 255)
                           : hovered          ? ThemeColors[UiColorText]
                                              : ThemeColors[UiColorTextSecondary];
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const int cx = (rect.left + rect.right) / 2;
    const int cy = (rect.top + rect.bottom) / 2;
    if (code == CaptionMinimize) {
        MoveToEx(dc, cx - 5, cy + 4, nullptr);
        LineTo(dc, cx + 5, cy + 4);
    } else if (code == CaptionMaximize) {
        if (!WindowMaximized && !FullScreenActive) {
            Rectangle(dc, cx - 5, cy - 5, cx + 5, cy + 5);
        } else {
            Rectangle(dc, cx - 2, cy - 7, cx + 4, cy + 3);
            Rectangle(dc, cx - 6, cy - 3, cx + 2, cy + 7);
        }
    } else {
        MoveToEx(dc, cx - 5, cy - 5, nullptr);
        LineTo(dc, cx + 5, cy + 5);
        MoveToEx(dc, cx + 5, cy - 5, nullptr);
        LineTo(dc, cx - 5, cy + 5);
    }
    // The old pen and brush go back into the DC before the pen is deleted, since a pen still
    // selected into a DC must not be deleted.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

// Paints the background, icon, title (clipped 6 px before the side-bar toggle), toggle glyph
// (dimmed while the side bar is hidden), three caption buttons and a one-pixel bottom border;
// mode, colour and font are restored after the text.
void PaintTitleBar(HDC dc) {
    const RECT& r = Layout.TitleBar;
    FillRectWithColor(dc, r, ThemeColors[UiColorBar]);
    if (AppIconSmall) DrawIconEx(dc, r.left + 12, r.top + 7, AppIconSmall, 18, 18, 0, nullptr, DI_NORMAL);

    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, ThemeColors[UiColorText]);
    HGDIOBJ oldFont = SelectObject(dc, TitleFont ? (HGDIOBJ)TitleFont : GetStockObject(DEFAULT_GUI_FONT));
    RECT titleRect{r.left + 32, r.top, Layout.SideBarToggle.left - 6, r.bottom};
    DrawTextW(dc, L"Tarvelo", -1, &titleRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

    if (CaptionHotButton == CaptionSideBarToggle) FillRectWithColor(dc, Layout.SideBarToggle, ThemeColors[UiColorHover]);
    SelectObject(dc, UiFont ? (HGDIOBJ)UiFont : GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(dc, UiIni.SideBarVisible ? ThemeColors[UiColorText] : ThemeColors[UiColorTextDim]);
    RECT toggle = Layout.SideBarToggle;
    DrawTextW(dc, L"\u2630", -1, &toggle, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);

    for (int code : {CaptionMinimize, CaptionMaximize, CaptionClose}) {
        PaintCaptionButton(dc, *CaptionButtonRect(code), code, CaptionHotButton == code);
    }
    FillRectWithColor(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, ThemeColors[UiColorBorder]);
}

// All four mode commands go through RunModeEvent; LeaveDistractionFree always acts on MainWindow.
void ToggleMaximizeToWorkArea(HWND window) { RunModeEvent(window, ModeEventMaximizeButton); }
void ToggleFullScreen(HWND window) { RunModeEvent(window, ModeEventToggleFullScreen); }
void LeaveDistractionFree() { RunModeEvent(MainWindow, ModeEventLeaveDistractionFree); }
void ToggleDistractionFree(HWND window) { RunModeEvent(window, ModeEventDistractionFreeCommand); }

bool PressCaptionButton(HWND window, int x, int y) {
    const int code = CaptionButtonAt(x, y);
    // A new press anywhere forgets an earlier arming.
    CaptionArmedButton = CaptionNone;
    if (code == CaptionNone) return false;
    // Any hover highlight is dropped, and its rectangle is repainted so it disappears.
    if (CaptionHotButton != CaptionNone) {
        if (const RECT* old = CaptionButtonRect(CaptionHotButton)) InvalidateRect(window, old, FALSE);
        CaptionHotButton = CaptionNone;
    }
    // The side-bar toggle acts at once on press and saves the prefs without arming or capturing
    // the mouse.
    if (code == CaptionSideBarToggle) {
        UiIni.SideBarVisible = !UiIni.SideBarVisible;
        LayoutMainWindow();
        SaveUiPrefs();
        return true;
    }
    CaptionArmedButton = code;
    // Capture keeps the release coming to this window even when the pointer has left it.
    SetCapture(window);
    return true;
}

bool ReleaseCaptionButton(HWND window, int x, int y) {
    const int armed = CaptionArmedButton;
    if (armed == CaptionNone) return false;
    // The arming and capture are cleared before acting, so minimise, close or a mode change never
    // meets a stale press; a release off the button still counts as handled.
    CaptionArmedButton = CaptionNone;
    if (GetCapture() == window) ReleaseCapture();
    switch (CaptionReleaseAction(armed, CaptionButtonAt(x, y))) {
    case CaptionMinimize: ShowWindow(window, SW_MINIMIZE); break;
    case CaptionMaximize: ToggleMaximizeToWorkArea(window); break;
    case CaptionClose: SendMessageW(window, WM_CLOSE, 0, 0); break;
    default: break;
    }
    return true;
}

void CancelCaptionButtonPress() { CaptionArmedButton = CaptionNone; }
