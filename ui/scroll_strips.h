// Scroll strips of the editor area and hex-view painting.
#pragma once
#include <windows.h>

// Set when the horizontal extent of the active document must be measured again.
extern int HScrollWidthDirty;
// The horizontal extent of the active document in pixels, valid while HScrollWidthDirty is 0.
extern int HScrollWidthCache;
int MeasureLongestLineWidth(HWND editor);
// Applies what a vertical thumb drag left pending when the drag ends.
void FinishScrollThumbDrag();
void PaintScrollBarsAndHexView(HDC dc);
void ApplyPendingFirstVisibleLine();
// Posted by the main window to itself during a vertical thumb drag.
constexpr UINT ApplyPendingScrollMessage = WM_APP + 0x3F4;
