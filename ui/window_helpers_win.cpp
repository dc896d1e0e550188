// Window helpers: editor zoom, centring over the main window, character cells, the title.
#include "ui/window_helpers.h"

#include <Scintilla.h>

#include "documents/document_tab.h"
#include "documents/scintilla_call.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "editor/editor_config.h"
#include "search/find_panel.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/scroll_strips.h"

void ChangeEditorZoom(int delta) {
    const int zoom = ClampedZoom(CurrentSettings.Zoom, delta);
    if (zoom == CurrentSettings.Zoom) return;
    CurrentSettings.Zoom = zoom;
    HScrollWidthDirty = 1;
    // The line-number margin is measured in the zoomed font, so it is fitted again.
    for (DocumentTab& tab : DocumentTabs) {
        if (!tab.Editor) continue;
        Sci(tab.Editor, SCI_SETZOOM, zoom, 0);
        UpdateLineNumberMarginWidth(tab.Editor);
    }
    if (SplitViewActive && SplitEditorWindow) {
        Sci(SplitEditorWindow, SCI_SETZOOM, zoom, 0);
        UpdateLineNumberMarginWidth(SplitEditorWindow);
    }
    if (MainWindow) InvalidateRect(MainWindow, &Layout.StatusBar, FALSE);
    SaveSettings();
}

void FollowEditorZoom(HWND editor) {
    if (!editor) return;
    const int own = static_cast<int>(Sci(editor, SCI_GETZOOM, 0, 0));
    if (own == CurrentSettings.Zoom) return;  // the program's own SCI_SETZOOM
    ChangeEditorZoom(own - CurrentSettings.Zoom);
    if (Sci(editor, SCI_GETZOOM, 0, 0) != CurrentSettings.Zoom) Sci(editor, SCI_SETZOOM, CurrentSettings.Zoom, 0);
}

SIZE MeasureCharacterCell(HFONT font) {
    HDC windowDc = GetDC(MainWindow);
    HDC dc = CreateCompatibleDC(windowDc);
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    SIZE extent{};
    GetTextExtentPoint32W(dc, L"M", 1, &extent);
    if (old) SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(MainWindow, windowDc);
    return extent;
}

void CenterOverMainWindow(int width, int height, int& x, int& y) {
    if (MainWindow && IsIconic(MainWindow)) ShowWindow(MainWindow, SW_RESTORE);
    RECT r{};
    const bool overWindow = MainWindow && GetWindowRect(MainWindow, &r);
    const POINT p = CenterBoxInRect(r, width, height);
    x = p.x;
    y = p.y;
    // Without a main window the box would sit around the screen's corner; use the work area.
    if (!overWindow || !MonitorFromPoint(POINT{x + width / 2, y + height / 2}, MONITOR_DEFAULTTONULL)) {
        RECT w{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &w, 0);
        x = w.left + (w.right - width - w.left) / 2;
        y = w.top + (w.bottom - height - w.top) / 2;
    }
}

void UpdateMainWindowTitle() {
    if (!MainWindow) return;
    SetWindowTextW(MainWindow, L"Tarvelo");
    InvalidateRect(MainWindow, &Layout.TitleBar, FALSE);
}

void RepaintMainWindowAndPanels() {
    if (!MainWindow) return;
    // The main window clips its children: an invalidation of it alone leaves them as they were.
    RedrawWindow(MainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    // The find panel paints its fields' surroundings when its background is erased.
    if (FindPanelWindow) InvalidateRect(FindPanelWindow, nullptr, TRUE);
}
