// The key tables that need no window.
#include "base/key_modifiers.h"

#include <windows.h>

bool IsRoutedCtrlKey(int vk, const KeyModifiers& m) {
    if (!m.Ctrl || IsAltGrChord(m)) return false;
    switch (vk) {
    case VK_CANCEL: case VK_SPACE: case 'A': case 'B': case 'D': case 'F': case 'G': case 'H': case 'K':
    case 'L': case 'N': case 'O': case 'P': case 'Q': case 'R': case 'S': case 'U': case 'W': case VK_F1:
    case VK_OEM_PLUS: case VK_OEM_COMMA: case VK_OEM_MINUS: case VK_OEM_2:
        return true;
    case 'I':
        return m.Alt != 0;
    default:
        return false;
    }
}
