// The one way the program sends a message to a Scintilla editor window, for every layer that
// drives one. The result comes back as the signed position-sized value Scintilla returns.
#pragma once
#include <windows.h>

#include <cstdint>

inline intptr_t Sci(HWND editor, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return static_cast<intptr_t>(SendMessageW(editor, message, wParam, lParam));
}

// The same through Scintilla's direct entry point, for calls made on every change notification,
// where a window message per call would cost more than the change itself. The entry point is
// kept for the last editor asked; ForgetDirectEditor drops it when that editor is destroyed.
intptr_t SciDirect(HWND editor, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
void ForgetDirectEditor(HWND editor);
