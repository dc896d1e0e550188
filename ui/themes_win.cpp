// Shared fonts and the dark-mode helper.
#include "ui/themes.h"

#include <dwmapi.h>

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
