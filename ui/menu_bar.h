// Custom-drawn menu bar, drop-down menus and sub-menus.
#pragma once
#include <windows.h>

// Index of the menu whose drop-down is open, -1 when none.
extern int OpenDropdownIndex;
void ComputeMenuBarTitleRects();
void CloseDropdownMenu();
void PaintMenuBar(HDC dc);
void PaintDropdownMenu();
extern HWND DropdownMenuWindow;
extern HWND SubmenuWindow;
LRESULT CALLBACK PopupMenuWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
