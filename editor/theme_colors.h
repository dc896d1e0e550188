// The colour vocabulary of the editors and the window: 7 UI themes of 13 colours, 11 syntax
// colour schemes of 6 colours and the current theme's and scheme's colours. Editor styling
// reads them, so they sit in the editor layer; the window's painters read them too.
// Colours are stored packed as 0x00BBGGRR (red in the low byte), as GDI and Scintilla take them.
#pragma once
#include <windows.h>

#include "base/ui_ini.h"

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

// The current choice is UiIni.CurrentUiTheme and UiIni.CurrentColorScheme.
// Colours of the current theme and scheme, read by every painter at paint time.
// Initially "Dark" with the selection slot #3D5A7B, and "Monokai".
extern COLORREF ThemeColors[UiThemeSlotCount];
extern COLORREF SchemeColors[ColorSchemeSlotCount];

// (299 R + 587 G + 114 B) / 1000 in integers, 0..255.
int ColorLuminance(COLORREF color);
// The text colour for an edit field whose fill is dark in every theme (the find panel's and
// the go-to box's): the theme's text colour where it is light, else the Dark theme's.
COLORREF TextColorOnDarkField(COLORREF themeText);
