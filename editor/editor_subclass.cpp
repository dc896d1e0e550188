// Decision tables of the editor's key path and the macro step format: data in, decisions out.
#include "editor/editor_subclass.h"

#include <Scintilla.h>

#include "base/key_modifiers.h"
#include "base/line_ends.h"

// Checks run in priority order and the first hit wins: ghost-text Tab, user binding, built-in
// table, Ctrl keys, unmodified F2/F3, then F11 and Escape with any modifiers.
int RouteEditorKey(const EditorKeyContext& c) {
    const KeyModifiers m{c.Ctrl, c.Shift, c.Alt, c.RightAlt};
    const bool altGr = IsAltGrChord(m);
    // AltGr arrives as Ctrl+Alt; the character it types must not be taken for a Ctrl shortcut.
    const bool ctrl = c.Ctrl && !altGr;

    if (c.Vk == VK_TAB && c.GhostTextOwned && !c.Ctrl && !c.Shift) return EditorKeyAcceptGhostText;
    // With AltGr held a user binding is skipped so the typed character goes through, but a
    // built-in command still wins.
    if (c.UserBindingMatches && !altGr) return EditorKeyUserBinding;
    if (c.BuiltinCommand != 0) return EditorKeyBuiltinShortcut;
    if (ctrl) {
        // Ctrl+D is the editor's own (select next occurrence) and leaves SuppressNextChar alone.
        if (c.Vk == 'D') return c.Shift ? EditorKeyDuplicateLine : EditorKeySelectNext;
        if (IsRoutedCtrlKey(c.Vk, m)) return EditorKeyCtrlShortcut;
        if (c.Vk == VK_F2) return EditorKeyToggleBookmark;
    } else if (!c.Ctrl) {
        if (c.Vk == VK_F3) return c.Shift ? EditorKeyFindPrevious : EditorKeyFindNext;
        if (c.Vk == VK_F2) return c.Shift ? EditorKeyPreviousBookmark : EditorKeyNextBookmark;
    }
    if (c.Vk == VK_F11) return c.Shift ? EditorKeyDistractionFree : EditorKeyFullScreen;
    if (c.Vk == VK_ESCAPE) return EditorKeyEscape;
    return EditorKeyPassOn;
}

// Ghost text comes first, then the dropdown, palette, distraction-free mode and find panel in that
// order; only then do several selections collapse.
int EscapeChainAction(const EscapeContext& c) {
    if (c.GhostTextOwned) return EscapeClearGhostText;
    if (c.DropdownOpen) return EscapeCloseDropdown;
    if (c.PaletteVisible) return EscapeHidePalette;
    if (c.DistractionFree) return EscapeLeaveDistractionFree;
    if (c.FindPanelVisible) return EscapeCloseFindPanel;
    if (c.Selections > 1) return EscapeCollapseSelections;
    return EscapePassOn;
}

int MacroStepForKey(int vk, int ctrl, int shift, int alt) {
    // Ctrl keys are never recorded; navigation keys and Delete are recorded even with Alt, as -vk:
    // Left (37) becomes -37.
    if (ctrl) return 0;
    if ((vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_DELETE) return -vk;
    if (alt) return 0;  // Alt+Backspace is undo, not an edit
    switch (vk) {
    case VK_RETURN: return MacroStepEnter;
    case VK_BACK: return MacroStepBackspace;
    // The 0x100 bit makes Shift+Tab -265, apart from every -vk of a key code up to 255.
    case VK_TAB: return shift ? MacroStepBackTab : MacroStepTab;
    default: return 0;
    }
}

// Inverse of MacroStepForKey; Home replays as SCI_VCHOME, the first non-blank column, not the
// plain line start.
int MacroStepEditorCommand(int step) {
    switch (step) {
    case MacroStepEnter: return SCI_NEWLINE;
    case MacroStepBackspace: return SCI_DELETEBACK;
    case MacroStepTab: return SCI_TAB;
    case MacroStepBackTab: return SCI_BACKTAB;
    case -VK_PRIOR: return SCI_PAGEUP;
    case -VK_NEXT: return SCI_PAGEDOWN;
    case -VK_END: return SCI_LINEEND;
    case -VK_HOME: return SCI_VCHOME;
    case -VK_LEFT: return SCI_CHARLEFT;
    case -VK_UP: return SCI_LINEUP;
    case -VK_RIGHT: return SCI_CHARRIGHT;
    case -VK_DOWN: return SCI_LINEDOWN;
    case -VK_DELETE: return SCI_CLEAR;
    default: return 0;
    }
}

// A change of direction drops the rest first; remainder 100 plus delta 60 gives 1 notch and keeps
// 40, and -100 plus -60 gives -1 and keeps -40, as division truncates toward zero.
int TakeWheelNotches(int& remainder, int delta) {
    if ((remainder > 0 && delta < 0) || (remainder < 0 && delta > 0)) remainder = 0;
    remainder += delta;
    const int notches = remainder / WHEEL_DELTA;
    remainder -= notches * WHEEL_DELTA;
    return notches;
}

std::string WithLineEndsOfMode(const std::string& text, int eolMode) {
    // Any mode other than CRLF or CR writes LF.
    const char* lineEnd = eolMode == SC_EOL_CRLF ? "\r\n" : eolMode == SC_EOL_CR ? "\r" : "\n";
    std::string out;
    out.reserve(text.size());
    // Appends each line span from Start to End, then the mode's break after every line but the
    // last.
    ForEachLine(std::string_view(text), false, [&](const LineSpan& line) {
        out.append(text, line.Start, line.End - line.Start);
        if (!line.IsLast()) out += lineEnd;
        return true;
    });
    return out;
}
