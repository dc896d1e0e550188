// Toolbar and tooltips.
#pragma once
#include <windows.h>
void PaintToolbar(HDC dc);
void LoadToolbarIcons();
LRESULT CALLBACK TooltipWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
extern HWND TooltipWindow;
extern int TooltipPendingButton;
void ShowTooltip(int index);
void HideTooltip();
