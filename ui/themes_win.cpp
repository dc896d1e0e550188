// Shared fonts and the small window helpers.
#include "ui/themes.h"

#include <dwmapi.h>
#include <Scintilla.h>

#include "documents/document_tab.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "editor/editor_config.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/scroll_strips.h"

HFONT HexViewFont = nullptr;
HFONT TabTitleFont = nullptr;
HFONT UiFont = nullptr;
HFONT PanelHeaderFont = nullptr;
HFONT TitleFont = nullptr;
HFONT ListBoldFont = nullptr;
HFONT MenuFont = nullptr;

const SharedFontSpec SharedFontSpecs[SharedFontCount] = {
    {&HexViewFont, L"Consolas", 15, FW_NORMAL},
    {&TabTitleFont, L"Consolas", 12, FW_NORMAL},
    {&UiFont, L"Segoe UI", 12, FW_NORMAL},
    {&PanelHeaderFont, L"Segoe UI", 14, FW_BOLD},
    {&TitleFont, L"Segoe UI", 14, FW_BOLD},
    {&ListBoldFont, L"Segoe UI", 12, FW_BOLD},
    {&MenuFont, L"Segoe UI", 14, FW_NORMAL},
};

void CreateSharedFonts() {
    for (const SharedFontSpec& fontEntry : SharedFontSpecs) {
        if (*fontEntry.Font) DeleteObject(*fontEntry.Font);
        // Pixel heights are what the painters' layouts are measured in, so no DPI scaling.
        *fontEntry.Font = CreateFontW(-fontEntry.PixelHeight, 0, 0, 0, fontEntry.Weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, fontEntry.Face);
    }
}

void DeleteSharedFonts() {
    for (const SharedFontSpec& fontEntry : SharedFontSpecs) {
        if (*fontEntry.Font) DeleteObject(*fontEntry.Font);
        *fontEntry.Font = nullptr;
    }
}

HGDIOBJ FillRectWithColor(HDC dc, const RECT& rect, COLORREF color) {
    HGDIOBJ previous = SelectObject(dc, GetStockObject(DC_BRUSH));
    SetDCBrushColor(dc, color);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    return SelectObject(dc, previous);
}

void ApplyDarkModeToWindow(HWND window) {
    if (!window) return;
    // Only when the theme library is already loaded: the entry point is undocumented and
    // exported by name on some versions only.
    if (HMODULE uxtheme = GetModuleHandleW(L"uxtheme.dll")) {
        using AllowDarkModeForWindowFn = BOOL(WINAPI*)(HWND, BOOL);
        auto allow = reinterpret_cast<AllowDarkModeForWindowFn>(
            reinterpret_cast<void*>(GetProcAddress(uxtheme, "AllowDarkModeForWindow")));
        if (allow) allow(window, TRUE);
    }
    // The immersive dark title-bar attribute has been 20 and, on older builds, 19.
    const BOOL on = TRUE;
    DwmSetWindowAttribute(window, 20, &on, sizeof(on));
    DwmSetWindowAttribute(window, 19, &on, sizeof(on));
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}

void ChangeEditorZoom(int delta) {
    const int zoom = ClampedZoom(Zoom, delta);
    if (zoom == Zoom) return;
    Zoom = zoom;
    HScrollWidthDirty = 1;
    // The line-number margin is measured in the zoomed font, so it is fitted again.
    for (DocumentTab& tab : DocumentTabs) {
        if (!tab.Editor) continue;
        SendMessageW(tab.Editor, SCI_SETZOOM, zoom, 0);
        UpdateLineNumberMarginWidth(tab.Editor);
    }
    if (SplitViewActive && SplitEditorWindow) {
        SendMessageW(SplitEditorWindow, SCI_SETZOOM, zoom, 0);
        UpdateLineNumberMarginWidth(SplitEditorWindow);
    }
    if (MainWindow) InvalidateRect(MainWindow, &StatusBarRect, FALSE);
    SaveSettings();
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
    InvalidateRect(MainWindow, &TitleBarRect, FALSE);
}
