// Scroll strips of the editor area and hex-view painting.
#pragma once
#include <windows.h>

// Set when the horizontal extent of the active document must be measured again.
extern int HScrollWidthDirty;
void PaintScrollBarsAndHexView(HDC dc);
void ApplyPendingFirstVisibleLine();
// Posted by the main window to itself during a vertical thumb drag.
constexpr UINT ApplyPendingScrollMessage = WM_APP + 0x3F4;
