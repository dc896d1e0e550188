// The colour vocabulary of the window and the editors: 7 UI themes of 13 colours, 11
// syntax colour schemes of 6 colours, the current theme's and scheme's colours, the seven
// fonts every painter shares, and the fill and dark-mode helpers of the painters.
// Colours are stored packed as 0x00BBGGRR (red in the low byte), as GDI and Scintilla take them.
#pragma once
#include <windows.h>

// #RRGGBB as written in design notes, packed to 0x00BBGGRR.
constexpr COLORREF HexColor(unsigned rgb) {
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

enum UiThemeSlot {
    UiColorWindow = 0, UiColorBar = 1, UiColorEditorArea = 2, UiColorPopup = 3, UiColorHover = 4,
    UiColorActive = 5, UiColorSelection = 6, UiColorText = 7, UiColorTextSecondary = 8,
    UiColorTextDim = 9, UiColorLineNumber = 10, UiColorAccent = 11, UiColorBorder = 12,
};
constexpr int UiThemeSlotCount = 13;

enum ColorSchemeSlot {
    SchemeKeyword = 0, SchemeString = 1, SchemeAccent = 2, SchemeType = 3, SchemeComment = 4, SchemeNumber = 5,
};
constexpr int ColorSchemeSlotCount = 6;

constexpr int UiThemeCount = 7;        // UiThemeId 0..6
constexpr int ColorSchemeCount = 11;   // ColorSchemeId 0..10

struct UiTheme {
    const wchar_t* Name;                 // fixed English text in every UI language
    COLORREF Colors[UiThemeSlotCount];
};
struct ColorScheme {
    const wchar_t* Name;
    COLORREF Colors[ColorSchemeSlotCount];
};
// Read only by ApplyThemeColors (editor/editor_config.h), which copies the chosen rows.
extern const UiTheme UiThemeTable[UiThemeCount];
extern const ColorScheme ColorSchemeTable[ColorSchemeCount];

// Current choice (ui.ini keys theme and scheme); writers keep them in range.
extern int CurrentUiTheme;       // initial 0
extern int CurrentColorScheme;   // initial 0
// Colours of the current theme and scheme, read by every painter at paint time.
// Initially "Dark" with the selection slot #3D5A7B, and "Monokai".
extern COLORREF ThemeColors[UiThemeSlotCount];
extern COLORREF SchemeColors[ColorSchemeSlotCount];

// (299 R + 587 G + 114 B) / 1000 in integers, 0..255.
int ColorLuminance(COLORREF color);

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

// ---- Painting helpers.
// Fills rect with one colour through the stock DC brush; returns the final SelectObject's result.
HGDIOBJ FillRectWithColor(HDC dc, const RECT& rect, COLORREF color);
// A rectangle with 6 px rounded corners, filled and outlined (fields and buttons of the panels).
void DrawRoundBox(HDC dc, const RECT& r, COLORREF fill, COLORREF outline);
// Dark title bar and dark-mode controls where the platform offers them; null window: nothing.
void ApplyDarkModeToWindow(HWND window);
