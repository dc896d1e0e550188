// The seven fonts every painter shares and the dark-mode helper, over the theme colours of
// editor/theme_colors.h; with them the fill helpers (ui/painting.h) every themed painter uses.
#pragma once
#include <windows.h>

#include "editor/theme_colors.h"
#include "ui/painting.h"

// ---- Shared fonts, created by the main window at creation, deleted at destruction.
extern HFONT HexViewFont;      // Consolas 15 px
extern HFONT TabTitleFont;     // Consolas 12 px
extern HFONT UiFont;           // Segoe UI 12 px
extern HFONT PanelHeaderFont;  // Segoe UI 14 px bold
extern HFONT TitleFont;        // Segoe UI 14 px bold
extern HFONT ListBoldFont;     // Segoe UI 12 px bold
extern HFONT MenuFont;         // Segoe UI 14 px
struct SharedFontSpec {
    HFONT* Font;
    const wchar_t* Face;
    int PixelHeight;   // character (em) height, passed negative to CreateFontW
    int Weight;
};
constexpr int SharedFontCount = 7;
extern const SharedFontSpec SharedFontSpecs[SharedFontCount];  // in creation order
void CreateSharedFonts();   // creates all seven (deleting any still held)
void DeleteSharedFonts();   // deletes and clears each handle

// Dark title bar and dark-mode controls where the platform offers them; null window: nothing.
void ApplyDarkModeToWindow(HWND window);
