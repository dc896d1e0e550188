// Quick-open popup and go-to box.
#pragma once
#include <windows.h>

enum PaletteMode { PaletteModeCommands = 0, PaletteModeGoToAnything = 1, PaletteModeGoToSymbol = 2, PaletteModeGoToLine = 4 };

extern HWND PaletteWindow;
void OpenPalette(int mode);
void ShowGoToBox();
LRESULT CALLBACK PalettePopupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
