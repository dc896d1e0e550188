// Neutral stand-ins for state of features not built yet; any real definition replaces
// them at link time.
#include <windows.h>

#define WEAK __attribute__((weak))

// A strong symbol first, so this file's weak aliases get names of their own.
void PendingForLooksAnchor() {}

WEAK int HScrollWidthDirty = 1;
WEAK HWND SideBarWindow = nullptr;
WEAK HWND FindPanelWindow = nullptr;
WEAK HWND BuildOutputEditor = nullptr;
