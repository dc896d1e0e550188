// Outline panel.
#pragma once
#include <windows.h>

extern HWND OutlineWindow;
void SyncOutlineWithCaret();
LRESULT CALLBACK OutlineWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
