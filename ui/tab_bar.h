// Tab bar and status bar.
#pragma once
#include <windows.h>

// How far the tab strip is scrolled left (pixels, >= 0).
extern int TabScrollOffset;
// Recomputes the tab strip's cached geometry when needed.
void UpdateTabGeometry();
// A tab's rectangle in client coordinates after UpdateTabGeometry; all zero for an invalid index.
RECT GetTabRect(int index);
void PaintTabBar(HDC dc);
void PaintStatusBar(HDC dc);
// Deletes the tab strip's measuring device context (main window destruction).
void ReleaseTabBarMeasureDc();
