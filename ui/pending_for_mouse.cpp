// Neutral stand-ins for what the mouse handling and the tooltip call of features not built yet;
// any real definition replaces them at link time.
#include <windows.h>

#include "ui/gdiplus_include.h"
#include "ui/menu_bar.h"
#include "ui/scroll_strips.h"

#define WEAK __attribute__((weak))

WEAK int HScrollWidthCache = 0;
WEAK int MeasureLongestLineWidth(HWND) { return 0; }
WEAK void FinishScrollThumbDrag() {}
