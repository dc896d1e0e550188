// Modifier states of a key press and the portable key tables that read them, shared by the
// editors' key path and the window's shortcuts.
#pragma once

// Current modifier states. AltGr is reported by the system as Ctrl+Alt; RightAlt marks it.
struct KeyModifiers {
    int Ctrl = 0;
    int Shift = 0;
    int Alt = 0;
    int RightAlt = 0;
};
// Ctrl+Alt combinations are ignored while the right Alt key is down (AltGr typing).
inline bool IsAltGrChord(const KeyModifiers& m) { return m.Ctrl && m.Alt && m.RightAlt; }

// Keys routed to the Ctrl shortcuts: Ctrl down and vk one of the routed keys, or I with
// Ctrl+Alt; never while AltGr is down.
bool IsRoutedCtrlKey(int vk, const KeyModifiers& m);
