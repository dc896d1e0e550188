// Neutral stand-ins for what the mouse handling and the tooltip call of features not built yet;
// any real definition replaces them at link time.
#include <windows.h>

#include "ui/gdiplus_include.h"
#include "ui/menu_bar.h"

#define WEAK __attribute__((weak))

