// Shortcut tables and the keybindings.json reader: data in, decisions out.
#include "ui/shortcuts.h"

#include <cwchar>
#include <cwctype>

#include "documents/store_json.h"
#include "ui/commands.h"
#include "ui/menu_model.h"

// The parsed user bindings; MatchKeyBinding searches them in this order.
std::vector<KeyBinding> KeyBindings;
// Holds the first key of a pending chord. CtrlShortcutFor reads it to decide the next key's
// action.
char PendingChordKey = 0;

const wchar_t ProductHomePageUrl[] = L"https://tarvelo.app/";

// A sample bindings list in the JSON form ParseKeyBindings accepts, each key written as modifiers
// and a key name joined by plus signs.
const wchar_t DefaultKeyBindingsText[] =
    L"[\n"
    L"  { \"key\": \"Ctrl+Shift+Alt+B\", \"command\": \"build\" },\n"
    L"  { \"key\": \"Ctrl+F2\",          \"command\": \"toggle_bookmark\" },\n"
    L"  { \"key\": \"F2\",              \"command\": \"next_bookmark\" },\n"
    L"  { \"key\": \"Shift+F2\",        \"command\": \"prev_bookmark\" },\n"
    L"  { \"key\": \"Ctrl+Shift+S\",    \"command\": \"save_as\" }\n"
    L"]\n";

namespace {

// Lowercases one character at a time, which makes key and modifier names case-insensitive.
std::wstring Lower(std::wstring s) {
    for (wchar_t& c : s) c = (wchar_t)std::towlower(c);
    return s;
}

struct NamedKey {
    const wchar_t* Name;
    int Vk;
};
// Names for keys that are not a letter, digit or F-key. Aliases such as enter and return map to
// the same code, and equal names the key that also carries the plus sign.
constexpr NamedKey KeyNames[] = {
    {L"space", VK_SPACE}, {L"comma", VK_OEM_COMMA}, {L"period", VK_OEM_PERIOD}, {L"slash", VK_OEM_2},
    {L"minus", VK_OEM_MINUS}, {L"equal", VK_OEM_PLUS}, {L"semicolon", VK_OEM_1}, {L"tab", VK_TAB},
    {L"enter", VK_RETURN}, {L"return", VK_RETURN}, {L"esc", VK_ESCAPE}, {L"escape", VK_ESCAPE},
    {L"backspace", VK_BACK}, {L"delete", VK_DELETE}, {L"insert", VK_INSERT}, {L"home", VK_HOME},
    {L"end", VK_END}, {L"pageup", VK_PRIOR}, {L"pagedown", VK_NEXT}, {L"left", VK_LEFT},
    {L"right", VK_RIGHT}, {L"up", VK_UP}, {L"down", VK_DOWN},
};

struct NamedCommand {
    const wchar_t* Name;
    int Id;
};
// Names accepted in the command member. The static_assert below fixes the entry count, so adding
// or removing a name also means updating it.
constexpr NamedCommand CommandNames[] = {
    {L"new_file", 100}, {L"open_file", 101}, {L"open_folder", 102}, {L"save", 103}, {L"save_as", 104},
    {L"save_all", 105}, {L"close_tab", 107}, {L"close_all", 108}, {L"print", 106}, {L"find", 160},
    {L"replace", 161}, {L"find_all", 162}, {L"find_next", 163}, {L"find_prev", 164}, {L"build", 221},
    {L"cancel_build", 222}, {L"toggle_bookmark", 330}, {L"next_bookmark", 331}, {L"prev_bookmark", 332},
    {L"clear_bookmarks", 333}, {L"upper_case", 134}, {L"lower_case", 135}, {L"sort_lines_asc", 136},
    {L"sort_lines_desc", 137}, {L"unique_lines", 138}, {L"remove_empty_lines", 139},
    {L"trim_trailing_spaces", 144}, {L"word_count", 145}, {L"split_view", 187}, {L"sidebar", 180},
    {L"status_bar", 182}, {L"hex_mode", 185}, {L"word_wrap", 186}, {L"fullscreen", 183},
    {L"focus_mode", 184}, {L"command_palette", 220}, {L"goto_file", 201}, {L"goto_symbol", 202},
    {L"goto_line", 203}, {L"toggle_comment", 127}, {L"column_edit_mode", 130}, {L"macro_record", 223},
    {L"macro_playback", 224}, {L"settings", 260}, {L"key_bindings", 261},
};
static_assert(sizeof(CommandNames) / sizeof(CommandNames[0]) == 45);

}  // namespace

int VirtualKeyFromName(const std::wstring& part) {
    const std::wstring p = Lower(part);
    // A single letter maps to its uppercase character, which is also its virtual-key code: a or A
    // gives 65. A digit maps to itself, and any other single character gives 0.
    if (p.size() == 1) {
        const wchar_t c = p[0];
        if (c >= L'a' && c <= L'z') return c - L'a' + 'A';
        if (c >= L'0' && c <= L'9') return c;
        return 0;
    }
    // F-keys: "f5" parses to 5, and 111 + 5 = 116, which is VK_F5. Only F1 to F24 are accepted. A
    // name such as "fx" parses to 0 and falls through to the table.
    if (p.size() >= 2 && p[0] == L'f') {
        const long n = std::wcstol(p.c_str() + 1, nullptr, 10);
        if (n >= 1 && n <= 24) return (int)(111 + n);
    }
    for (const NamedKey& k : KeyNames) {
        if (p == k.Name) return k.Vk;
    }
    return 0;
}

// Names are matched exactly, with no case folding. Any other text is read as a decimal id, so
// "250" gives 250, while "abc", "0" and negative numbers give 0, meaning unknown.
int CommandIdFromName(const std::wstring& text) {
    for (const NamedCommand& c : CommandNames) {
        if (text == c.Name) return c.Id;
    }
    const long n = std::wcstol(text.c_str(), nullptr, 10);
    return n < 1 ? 0 : (int)n;
}

std::vector<KeyBinding> ParseKeyBindings(const std::wstring& text) {
    std::vector<KeyBinding> result;
    const StoreJson store = ReadStoreJson(text);
    if (!store.Value.is_array()) return result;
    for (const nlohmann::json& entry : store.Value) {
        std::wstring keyText, cmdText;
        if (!JsonMemberString(entry, "key", keyText) || !JsonMemberString(entry, "command", cmdText)) continue;
        const int command = CommandIdFromName(cmdText);
        // An entry with an empty key or an unknown command is dropped before its key is parsed.
        if (keyText.empty() || command <= 0) continue;
        KeyBinding b;
        size_t start = 0;
        for (;;) {
            // Splits the key on each plus sign. "Ctrl+Shift+S" gives ctrl, shift and s, which sets
            // Ctrl, Shift and Vk = 'S'.
            const size_t plus = keyText.find(L'+', start);
            const std::wstring part =
                Lower(keyText.substr(start, plus == std::wstring::npos ? std::wstring::npos : plus - start));
            if (part == L"ctrl" || part == L"control") b.Ctrl = 1;
            else if (part == L"shift") b.Shift = 1;
            else if (part == L"alt") b.Alt = 1;
            else b.Vk = VirtualKeyFromName(part);  // the last key part counts; "" gives 0
            if (plus == std::wstring::npos) break;
            start = plus + 1;
        }
        // An unknown key name, or a trailing plus such as "Ctrl+", leaves Vk at 0, and the entry
        // is skipped.
        if (b.Vk <= 0) continue;
        b.Command = command;
        b.KeyText = keyText;
        b.CommandText = cmdText;
        result.push_back(std::move(b));
    }
    return result;
}

// Nonzero modifier arguments count as 1, and all three must equal the binding exactly, so a
// binding with Ctrl alone does not match Ctrl+Shift. The first match wins, so an earlier entry
// hides a later duplicate.
int MatchKeyBinding(const std::vector<KeyBinding>& bindings, int vk, int ctrl, int shift, int alt) {
    for (size_t i = 0; i < bindings.size(); ++i) {
        const KeyBinding& b = bindings[i];
        if (b.Vk == vk && b.Ctrl == (ctrl ? 1 : 0) && b.Shift == (shift ? 1 : 0) && b.Alt == (alt ? 1 : 0)) return (int)i;
    }
    return -1;
}

// Checks the modifier groups in order: Ctrl without Alt, then Ctrl with Alt, then Alt alone, then
// keys with neither. A key gets a command only in its own group.
int BuiltinShortcutCommand(int vk, const KeyModifiers& m) {
    if (m.Ctrl && !m.Alt) {
        switch (vk) {
        case VK_TAB: return m.Shift ? CmdPreviousTab : CmdNextTab;
        case '0': return CmdResetZoom;
        case 'J': return CmdJoinLines;
        // VK_OEM_5 is the backslash key on a US layout.
        case VK_OEM_5: return CmdToggleSplitView;
        case 'K': return m.Shift ? CmdDeleteLine : 0;
        case 'D': return m.Shift ? CmdDuplicateLine : 0;
        // The menus show it for Redo; the editing component knows only Ctrl+Y on Windows.
        case 'Z': return m.Shift ? CmdRedo : 0;
        default: return 0;
        }
    }
    if (m.Ctrl && m.Alt) {
        if (m.RightAlt) return 0;  // AltGr typing a character
        // Without Shift, Ctrl+Alt with 1 to 3 picks a line ending and with F2 clears bookmarks.
        // With Shift, the letter table below applies instead.
        if (!m.Shift) {
            switch (vk) {
            case '1': return CmdEolCrlf;
            case '2': return CmdEolLf;
            case '3': return CmdEolCr;
            case VK_F2: return CmdClearBookmarks;
            default: return 0;
            }
        }
        switch (vk) {
        case 'D': return CmdUniqueLines;
        case 'E': return CmdRemoveEmptyLines;
        case 'L': return CmdLowerCase;
        case 'T': return CmdTrimTrailingSpaces;
        case 'U': return CmdUpperCase;
        default: return 0;
        }
    }
    if (m.Alt) {
        switch (vk) {
        case 'C': return CmdColumnEditMode;
        case 'P': return CmdPrint;
        case 'Z': return CmdToggleWordWrap;
        // The Edit menu shows these; the editing component leaves plain Alt+arrows unused.
        case VK_UP: return m.Shift ? 0 : CmdMoveLineUp;
        case VK_DOWN: return m.Shift ? 0 : CmdMoveLineDown;
        default: return 0;
        }
    }
    // Reached only when neither Ctrl nor Alt is down. F7 acts only without Shift, while F8 picks
    // its sort order from Shift.
    if (vk == VK_F7 && !m.Shift) return CmdWordCount;
    if (vk == VK_F8) return m.Shift ? CmdSortLinesDescending : CmdSortLinesAscending;
    return 0;
}

// A pending chord is checked first and consumes the next key whatever it is: only B completes
// Ctrl+K Ctrl+B, and any other key does nothing. Next comes the Alt table, then the plain Ctrl
// table.
CtrlShortcutAction CtrlShortcutFor(int vk, int shiftDown, int altDown, char pendingChord) {
    auto command = [](int id) { return CtrlShortcutAction{CtrlActionCommand, id}; };
    auto action = [](int kind) { return CtrlShortcutAction{kind, 0}; };
    if (pendingChord == 'K') return action(vk == 'B' ? CtrlActionToggleSideBar : CtrlActionNone);
    if (altDown) {
        switch (vk) {
        case 'B': return command(CmdToggleStatusBar);
        case 'F': return command(CmdAddFolderToProject);
        case 'H': return command(CmdToggleHexView);
        case 'I': return command(CmdAbout);
        case 'K': return command(CmdKeyBindingHelp);
        case 'O': return command(CmdOpenFolder);
        case 'P': return command(shiftDown ? CmdSaveProject : CmdOpenProject);
        case 'S': return command(shiftDown ? CmdSaveProject : CmdSaveAll);
        case 'W': return shiftDown ? command(CmdCloseAll) : action(CtrlActionNone);
        default: return action(CtrlActionNone);
        }
    }
    switch (vk) {
    // VK_CANCEL is the key code Windows reports for Ctrl+Break.
    case VK_CANCEL: return command(CmdCancelBuild);
    case VK_SPACE: return shiftDown ? command(CmdExpandSelection) : action(CtrlActionNone);
    case 'A': return action(CtrlActionSelectAll);
    case 'B': return command(CmdBuild);
    case 'D': return action(CtrlActionSelectNextOccurrence);
    case 'F': return shiftDown ? command(CmdFindAll) : action(CtrlActionOpenFindPanel);
    case 'G': return action(CtrlActionGoToBox);
    case 'H': return action(CtrlActionShowReplace);
    // Only starts the chord. The caller is expected to record 'K' in PendingChordKey for the next
    // key.
    case 'K': return action(CtrlActionStartChord);
    case 'L': return shiftDown ? command(CmdSplitSelectionIntoLines) : action(CtrlActionNone);
    case 'N': return action(CtrlActionNewTab);
    case 'O': return action(CtrlActionOpenFile);
    case 'P': return shiftDown ? command(CmdCommandPalette) : action(CtrlActionGoToAnything);
    case 'Q': return command(shiftDown ? CmdPlayMacro : CmdToggleMacroRecording);
    case 'R': return action(CtrlActionGoToSymbol);
    case 'S': return action(shiftDown ? CtrlActionSaveAs : CtrlActionSave);
    case 'U': return shiftDown ? command(CmdSelectFirstLineOrWord) : action(CtrlActionNone);
    case 'W': return shiftDown ? command(CmdCloseAll) : action(CtrlActionCloseTab);
    case VK_F1: return action(CtrlActionOpenHomePage);
    case VK_OEM_PLUS: return command(CmdZoomIn);
    case VK_OEM_COMMA: return command(CmdSettings);
    case VK_OEM_MINUS: return command(CmdZoomOut);
    case VK_OEM_2: return command(CmdToggleComment);
    default: return action(CtrlActionNone);
    }
}

// The localized help lines come first, then a custom section listing each user binding as written
// in the file, shown only when there are any, and finally a heading that names the settings entry.
std::wstring BuildKeyBindingHelpText(const std::vector<KeyBinding>& bindings) {
    std::wstring text;
    for (size_t i = 0; i < KeyBindingHelpLineCount; ++i) {
        text += Localized(KeyBindingHelpLines, i);
        text += L"\r\n";
    }
    if (!bindings.empty()) {
        text += L"\r\n---- Custom (keybindings.json) ----\r\n";
        for (const KeyBinding& b : bindings) text += b.KeyText + L"  ->  " + b.CommandText + L"\r\n";
    }
    text += L"\r\n---- ";
    text += Localized(MenuItemCaptions, ItemCaptionSettings);
    text += L" (keybindings.json) ----\r\n";
    return text;
}
