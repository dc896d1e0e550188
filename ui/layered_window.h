// Shows a GDI+ picture with per-pixel alpha on a layered pop-up (drop-down, sub-menu, tooltip).
#pragma once
#include "ui/gdiplus_include.h"

// Copies a picture into the layered window at the picture's size. False when no DIB section
// could be made or the pixels could not be read; the window then keeps its old picture.
bool PresentLayeredBitmap(HWND window, Gdiplus::Bitmap& picture);
