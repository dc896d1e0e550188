// The window layer's side of editor/editor_events.h.
#include "editor/editor_events.h"

#include "editor/editor_subclass.h"
#include "search/find_panel.h"
#include "search/quick_open.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/menu_bar.h"
#include "ui/scroll_strips.h"
#include "ui/side_bar.h"
#include "ui/status_bar.h"
#include "ui/window_helpers.h"

void ThemeColorsChanged() { RepaintMainWindowAndPanels(); }

void WordWrapChanged() {
    // Marking the width dirty makes it be measured again later; only the horizontal scroll strip
    // is repainted now.
    HScrollWidthDirty = 1;
    if (MainWindow) InvalidateRect(MainWindow, &Layout.HScrollBar, FALSE);
}

void EditorAreaScrolled() {
    if (MainWindow) InvalidateRect(MainWindow, &Layout.VScrollBar, FALSE);
}

void EditorZoomStepped(int delta) { ChangeEditorZoom(delta); }

void LongEditProgress(int count) {
    // A negative count means no long edit is running; the cursor is saved only when going from not
    // busy (StatusBarBusyCount < 0) to busy, so later progress calls do not save the wait cursor
    // itself. Example: counts -1, 0, 5, -1 save the arrow on 0, keep it on 5 and restore it on -1.
    static HCURSOR previous = nullptr;
    if (count >= 0) {
        HCURSOR before = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        if (StatusBarBusyCount < 0) previous = before;
    } else if (StatusBarBusyCount >= 0) {
        SetCursor(previous);
    }
    StatusBarBusyCount = count;
    if (!MainWindow) return;
    InvalidateRect(MainWindow, &Layout.StatusBar, FALSE);
    // While busy the status bar is painted at once rather than waiting for the message loop.
    if (count >= 0) UpdateWindow(MainWindow);
}

WindowEscapeModes CurrentWindowEscapeModes() {
    WindowEscapeModes modes;
    modes.DropdownOpen = OpenDropdownIndex >= 0;
    modes.PaletteVisible = PaletteWindow && IsWindowVisible(PaletteWindow);
    modes.DistractionFree = DistractionFreeActive;
    modes.FindPanelOpen = FindPanelVisible;
    return modes;
}

void EscapeEndsWindowMode(int escapeAction) {
    // At most one mode ends per call; an unknown action does nothing.
    if (escapeAction == EscapeCloseDropdown) CloseDropdownMenu();
    else if (escapeAction == EscapeHidePalette) ShowWindow(PaletteWindow, SW_HIDE);
    else if (escapeAction == EscapeLeaveDistractionFree) LeaveDistractionFree();
    else if (escapeAction == EscapeCloseFindPanel) CloseFindPanel();
}
