// Build output panel.
#pragma once
#include <windows.h>

extern HWND BuildOutputEditor;
void PaintBuildOutputHeader(HDC dc);
void GotoBuildOutputLocation();
