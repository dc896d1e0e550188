// What start-up hands the window layer: the icons it loads for the main window, which the title
// strips and the About box draw too, and the message it posts once the window is first shown.
#pragma once
#include <windows.h>

// The 16 x 16 and 32 x 32 window icons (loaded at start-up; null until then).
extern HICON AppIconSmall;
extern HICON AppIconLarge;

// Posted once to the main window after it is first shown.
constexpr UINT CreateDeferredWindowsMessage = WM_APP + 0x3F3;
