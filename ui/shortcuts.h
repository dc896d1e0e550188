// Keyboard shortcuts: the fixed built-in table, the Ctrl and Ctrl+Alt shortcuts with the chord
// Ctrl+K Ctrl+B, and the user's key bindings from keybindings.json.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

#include "base/key_modifiers.h"
#include "base/localization.h"

struct KeyBinding {
    int Vk = 0;          // virtual-key code, > 0
    int Ctrl = 0;        // required modifier states (pressed = 1), compared exactly
    int Shift = 0;
    int Alt = 0;
    int Command = 0;     // CommandId, > 0
    std::wstring KeyText;      // "key" as written in the file
    std::wstring CommandText;  // "command" as written in the file
};

// The user's bindings in file order; replaced as a whole by LoadKeyBindings.
extern std::vector<KeyBinding> KeyBindings;
// 'K' after Ctrl+K, otherwise 0.
extern char PendingChordKey;

// Body of the key-binding help box, one line per column.
constexpr size_t KeyBindingHelpLineCount = 13;
extern LocalizedTable<KeyBindingHelpLineCount> KeyBindingHelpLines;
// The text command 262 writes when keybindings.json does not exist.
extern const wchar_t DefaultKeyBindingsText[];

// ---- Window-facing operations (UI thread).
// Runs the fixed-table command for vk with the current modifier states; returns false and
// changes nothing when the combination is not in the table.
bool DispatchBuiltinShortcut(int vk);
// Ctrl (and Ctrl+Alt) shortcuts and the Ctrl+K chord; call only while Ctrl is down and
// IsCtrlShortcutKey(vk) holds.
void HandleCtrlShortcut(int vk, int shiftDown);
// True when vk, with the current modifier states, is routed to HandleCtrlShortcut (Ctrl down and
// vk one of the routed keys, or I with Ctrl+Alt). False while AltGr (right Alt) is down, so the
// character it types is not taken as a shortcut.
bool IsCtrlShortcutKey(int vk);
// For a key-down the program takes itself (keyMessage WM_KEYDOWN or WM_SYSKEYDOWN, keyData its
// lParam): drops the characters that the message loop's translation of it has already queued,
// so they reach no editor. Call before the key's action, which may run a message loop.
void DiscardTranslatedCharacter(UINT keyMessage, LPARAM keyData);
// Index of the first user binding matching vk with the current modifier states, -1 when none.
int FindKeyBindingForKey(int vk);
std::wstring GetKeyBindingsPath();
void LoadKeyBindings();
void ShowKeyBindingHelp();

// ---- Pure tables and parsing.
KeyModifiers CurrentKeyModifiers();

// The fixed table: the CommandId for vk with these modifiers, 0 when none.
int BuiltinShortcutCommand(int vk, const KeyModifiers& m);

// What HandleCtrlShortcut does for a key.
enum CtrlShortcutActionKind {
    CtrlActionNone = 0,          // consumed, nothing happens
    CtrlActionCommand,           // ExecuteCommand(Command)
    CtrlActionToggleSideBar,     // chord Ctrl+K Ctrl+B
    CtrlActionStartChord,        // Ctrl+K
    CtrlActionSelectAll,
    CtrlActionSelectNextOccurrence,
    CtrlActionOpenFindPanel,     // Ctrl+F: open the panel with find all, focus FindEdit
    CtrlActionGoToBox,
    CtrlActionShowReplace,       // Ctrl+H
    CtrlActionNewTab,
    CtrlActionOpenFile,
    CtrlActionGoToAnything,
    CtrlActionGoToSymbol,
    CtrlActionSave,
    CtrlActionSaveAs,
    CtrlActionCloseTab,
    CtrlActionOpenHomePage,
};
struct CtrlShortcutAction {
    int Kind = CtrlActionNone;
    int Command = 0;
};
CtrlShortcutAction CtrlShortcutFor(int vk, int shiftDown, int altDown, char pendingChord);

// First binding matching vk and the three modifier states, -1 when none.
int MatchKeyBinding(const std::vector<KeyBinding>& bindings, int vk, int ctrl, int shift, int alt);
int VirtualKeyFromName(const std::wstring& part);
int CommandIdFromName(const std::wstring& text);
// The bindings of a keybindings.json text: a list of objects, each with a string "key" and a
// string "command" of its own (store_json.h); other items and members are ignored, and an
// entry without both strings, with an unknown key or command, or a key of modifiers alone is
// skipped. A text that is no list gives none.
std::vector<KeyBinding> ParseKeyBindings(const std::wstring& text);
// The help box text for the current language and these bindings.
std::wstring BuildKeyBindingHelpText(const std::vector<KeyBinding>& bindings);

// Product home page opened by Ctrl+F1.
extern const wchar_t ProductHomePageUrl[];
