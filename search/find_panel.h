// Find panel: the search and replacement fields, option toggles and the results list.
#pragma once
#include <windows.h>

extern HWND FindPanelWindow;
extern HWND FindEdit;
extern HWND ReplaceEdit;
extern HWND ResultListWindow;
extern int FindPanelVisible;
extern int FindPanelWidth;
// Frames painted around the two edit fields, placed by the main-window layout.
extern RECT FindEditFrames[2];

void ShowFindPanel(int focusReplace);
void CloseFindPanel();
void CreateFindPanel(HWND mainWindow);
LRESULT CALLBACK FindPanelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
