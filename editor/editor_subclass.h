// The window procedure placed in front of Scintilla's own on every tab editor and on the split
// editor: hex-view input, completion triggers and Tab acceptance, user key bindings and the fixed
// shortcuts, the Escape chain, macro recording, Ctrl+drag rectangular selection, Ctrl+wheel zoom
// and flicker-free painting.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

#include "base/paint_buffer.h"

LRESULT CALLBACK EditorSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Set after a key was consumed as a command: the next character message clears it and, when it
// is a control character, is dropped.
extern int SuppressNextChar;
// A Ctrl+press that may become a rectangular drag, and where it started (client coordinates).
extern int CtrlDragPending;
extern POINT CtrlDragStart;
extern HWND CtrlDragEditor;
// A rectangular selection is being extended by the mouse (also cleared by the main window).
extern int RectangularDragActive;
// Off-screen buffer shared by all editors for full repaints.
extern PaintBuffer EditorPaintBuffer;

// ---- Macro recording format (RecordedMacroKeys, one int per recorded step).
//   value >= 32           : a typed character (UTF-16 code unit), replayed as WM_CHAR.
//   MacroStepEnter (-13)  : Enter as the editor's new-line action (SCI_NEWLINE).
//   MacroStepBackspace(-8): Backspace as delete-back (SCI_DELETEBACK).
//   MacroStepTab (-9)     : Tab as indent/insert tab (SCI_TAB).
//   MacroStepBackTab      : Shift+Tab as outdent (SCI_BACKTAB).
//   -vk for the navigation keys Page Up .. Down (33..40) and Delete (46), replayed as the
//   editor's own commands (SCI_PAGEUP ... SCI_CLEAR), so keys still held during playback
//   (Ctrl+Shift+Q) do not change what they do.
// Recording happens at key-down for these keys when they reach the editing component without
// Ctrl or Alt; characters are recorded when typed without Ctrl.
constexpr int MacroStepEnter = -VK_RETURN;
constexpr int MacroStepBackspace = -VK_BACK;
constexpr int MacroStepTab = -VK_TAB;
constexpr int MacroStepBackTab = -(0x100 | VK_TAB);

// The Scintilla command a negative macro step replays, 0 for a character step or an unknown one.
int MacroStepEditorCommand(int step);
// Replays one recorded step on an editor synchronously (characters through the editor's window
// procedure as WM_CHAR, editing and navigation steps as Scintilla commands).
void PlayMacroStep(HWND editor, int step);
// Replays all steps in order; used by the macro playback command.
void PlayMacroSteps(HWND editor, const std::vector<int>& steps);

// ---- Decision tables of the key path (pure).
// What the editor's key-down handling does with a key, before any effect runs.
enum EditorKeyRoute {
    EditorKeyPassOn = 0,        // to the editing component
    EditorKeyAcceptGhostText,   // Tab takes (or drops) the completion
    EditorKeyUserBinding,       // a keybindings.json entry
    EditorKeyBuiltinShortcut,   // the fixed table
    EditorKeyCtrlShortcut,      // HandleCtrlShortcut
    EditorKeyDuplicateLine,     // Ctrl+Shift+D
    EditorKeySelectNext,        // Ctrl+D
    EditorKeyToggleBookmark,    // Ctrl+F2
    EditorKeyFindNext,          // F3
    EditorKeyFindPrevious,      // Shift+F3
    EditorKeyNextBookmark,      // F2
    EditorKeyPreviousBookmark,  // Shift+F2
    EditorKeyFullScreen,        // F11
    EditorKeyDistractionFree,   // Shift+F11
    EditorKeyEscape,            // the Escape chain decides
};
struct EditorKeyContext {
    int Vk = 0;
    int Ctrl = 0, Shift = 0, Alt = 0, RightAlt = 0;
    int GhostTextOwned = 0;      // a suggestion owned by this editor is shown
    int UserBindingMatches = 0;  // a user binding matches the key
    int BuiltinCommand = 0;      // BuiltinShortcutCommand for the key, 0 none
};
int RouteEditorKey(const EditorKeyContext& c);

enum EscapeAction {
    EscapePassOn = 0,
    EscapeClearGhostText,
    EscapeCloseDropdown,
    EscapeHidePalette,
    EscapeLeaveDistractionFree,
    EscapeCloseFindPanel,
    EscapeCollapseSelections,
};
struct EscapeContext {
    int GhostTextOwned = 0;
    int DropdownOpen = 0;
    int PaletteVisible = 0;
    int DistractionFree = 0;
    int FindPanelVisible = 0;
    int Selections = 1;
};
int EscapeChainAction(const EscapeContext& c);

// The recorded step for a key-down that reaches the component (0 when not recorded).
int MacroStepForKey(int vk, int ctrl, int shift, int alt);

// Whole wheel notches (120 each) in delta plus what earlier calls left over; the rest is kept
// in remainder, so touchpads that send small deltas still scroll. A change of direction
// forgets the rest.
int TakeWheelNotches(int& remainder, int delta);

// Text to insert with every line break (CR LF, LF or a lone CR) made the one of the editor's
// line-end mode (SC_EOL_CRLF, SC_EOL_CR or SC_EOL_LF), as a paste would.
std::string WithLineEndsOfMode(const std::string& text, int eolMode);
