// Quick-open popup and go-to box.
#pragma once
#include <windows.h>

enum PaletteMode { PaletteModeCommands = 0, PaletteModeGoToAnything = 1, PaletteModeGoToSymbol = 2, PaletteModeGoToLine = 4 };

extern HWND PaletteWindow;
void OpenPalette(int mode);
void ShowGoToBox();
LRESULT CALLBACK PalettePopupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The go-to box's label and "Go" button, and their texts: 0 "Line:", 1 "Go".
#include "ui/localization.h"
extern HWND GoToLineLabel;
extern HWND GoToLineButton;
extern LocalizedTable<2> GoToBoxTexts;
