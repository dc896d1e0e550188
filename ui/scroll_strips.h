// Scroll strips of the editor area and hex-view painting.
#pragma once
#include <windows.h>

// Set when the horizontal extent of the active document must be measured again.
extern int HScrollWidthDirty;
