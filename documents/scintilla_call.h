// The one way the program sends a message to a Scintilla editor window, for every layer that
// drives one. The result comes back as the signed position-sized value Scintilla returns.
#pragma once
#include <windows.h>

#include <cstdint>

inline intptr_t Sci(HWND editor, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return static_cast<intptr_t>(SendMessageW(editor, message, wParam, lParam));
}
