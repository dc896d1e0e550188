// Neutral stand-ins for state of features not built yet; any real definition replaces
// them at link time.
#include <windows.h>

#define WEAK __attribute__((weak))

WEAK int HScrollWidthDirty = 1;
WEAK HWND SideBarWindow = nullptr;
WEAK HWND FindPanelWindow = nullptr;
WEAK HWND BuildOutputEditor = nullptr;
