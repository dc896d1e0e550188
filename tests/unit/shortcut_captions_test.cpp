// Every shortcut a menu shows must be the key that runs that menu item: the captions, the
// fixed shortcut table, the Ctrl shortcuts, the editor's own keys and the editing component's
// key map are kept in separate places, and this is where they are held to agree.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>

#include "editor/editor_subclass.h"
#include "support/test_support.h"
#include "ui/commands.h"
#include "ui/menu_model.h"
#include "ui/shortcuts.h"

namespace {

// One key press as read from caption text: a virtual-key code and 0/1 modifier flags.
struct Keystroke {
    int Vk = 0;
    int Ctrl = 0, Shift = 0, Alt = 0;
};

// Single letters and digits are their own key codes, and five punctuation marks map to OEM keys.
// F-keys count up from VK_F1, so F4 gives VK_F1 + 3. Any other name gives 0, which
// CommandOfShortcutText turns into -1.
int DisplayKey(const std::wstring& name) {
    if (name.size() == 1) {
        wchar_t c = name[0];
        if ((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9')) return c;
        switch (c) {
        case L'+': return VK_OEM_PLUS;
        case L'-': return VK_OEM_MINUS;
        case L',': return VK_OEM_COMMA;
        case L'/': return VK_OEM_2;
        case L'\\': return VK_OEM_5;
        default: return 0;
        }
    }
    if (name == L"Break") return VK_CANCEL;
    if (name == L"Del") return VK_DELETE;
    if (name == L"Tab") return VK_TAB;
    if (name == L"Up") return VK_UP;
    if (name == L"Down") return VK_DOWN;
    if (name.size() >= 2 && name[0] == L'F') return VK_F1 - 1 + std::stoi(name.substr(1));
    return 0;
}

// "Ctrl+Shift+S", "Ctrl++", "Alt+F4"; a chord ("Ctrl+K Ctrl+B") gives one keystroke per part.
std::vector<Keystroke> ParseShortcutText(const std::wstring& text) {
    // Parts are split at spaces. Modifier prefixes are stripped in any order, so "Ctrl++" leaves
    // "+", which maps to VK_OEM_PLUS.
    std::vector<Keystroke> strokes;
    size_t start = 0;
    while (start < text.size()) {
        size_t space = text.find(L' ', start);
        std::wstring part = text.substr(start, space == std::wstring::npos ? std::wstring::npos : space - start);
        Keystroke k;
        for (;;) {
            if (part.rfind(L"Ctrl+", 0) == 0) { k.Ctrl = 1; part.erase(0, 5); }
            else if (part.rfind(L"Shift+", 0) == 0) { k.Shift = 1; part.erase(0, 6); }
            else if (part.rfind(L"Alt+", 0) == 0) { k.Alt = 1; part.erase(0, 4); }
            else break;
        }
        k.Vk = DisplayKey(part);
        strokes.push_back(k);
        if (space == std::wstring::npos) break;
        start = space + 1;
    }
    return strokes;
}

// The command a direct Ctrl action stands for.
int CommandOfCtrlAction(int kind) {
    // Kinds with no command here, CtrlActionCommand among them, give 0. CtrlActionCommand carries
    // its own command, which the caller reads instead.
    switch (kind) {
    case CtrlActionSelectAll: return CmdSelectAll;
    case CtrlActionOpenFindPanel: return CmdFind;
    case CtrlActionGoToBox: return CmdGotoLine;
    case CtrlActionShowReplace: return CmdReplace;
    case CtrlActionNewTab: return CmdNewFile;
    case CtrlActionOpenFile: return CmdOpenFile;
    case CtrlActionGoToAnything: return CmdGotoAnything;
    case CtrlActionGoToSymbol: return CmdGotoSymbol;
    case CtrlActionSave: return CmdSave;
    case CtrlActionSaveAs: return CmdSaveAs;
    case CtrlActionCloseTab: return CmdCloseTab;
    case CtrlActionOpenHomePage: return CmdOpenHomepage;
    case CtrlActionToggleSideBar: return CmdToggleSideBar;
    default: return 0;
    }
}

// Keys the editing component itself answers (its Windows key map, which has no Ctrl+Shift+Z),
// and Alt+F4, which the system turns into a close.
int CommandOfComponentKey(const Keystroke& k) {
    // Only unshifted Ctrl+Z and Ctrl+Y count, so a caption showing Ctrl+Shift+Z is not matched
    // here. Tab indents and Shift+Tab outdents.
    if (k.Ctrl && !k.Alt) {
        if (k.Vk == 'Z' && !k.Shift) return CmdUndo;
        if (k.Vk == 'Y' && !k.Shift) return CmdRedo;
        if (!k.Shift && k.Vk == 'X') return CmdCut;
        if (!k.Shift && k.Vk == 'C') return CmdCopy;
        if (!k.Shift && k.Vk == 'V') return CmdPaste;
    }
    if (!k.Ctrl && !k.Alt && k.Vk == VK_DELETE && !k.Shift) return CmdDelete;
    if (!k.Ctrl && !k.Alt && k.Vk == VK_TAB) return k.Shift ? CmdOutdent : CmdIndent;
    if (!k.Ctrl && !k.Shift && k.Alt && k.Vk == VK_F4) return CmdExit;
    return 0;
}

// What a keystroke typed into an editor runs (0 when nothing does).
int CommandOfEditorKey(const Keystroke& k, char pendingChord) {
    // RouteEditorKey decides the route from the key context, and each route is turned into the
    // command it runs. A non-zero pendingChord means the first stroke of a chord was typed, so the
    // key is looked up as the chord's second stroke.
    KeyModifiers m{k.Ctrl, k.Shift, k.Alt, 0};
    if (pendingChord) return CommandOfCtrlAction(CtrlShortcutFor(k.Vk, k.Shift, k.Alt, pendingChord).Kind);
    EditorKeyContext c;
    c.Vk = k.Vk;
    c.Ctrl = k.Ctrl;
    c.Shift = k.Shift;
    c.Alt = k.Alt;
    c.BuiltinCommand = BuiltinShortcutCommand(k.Vk, m);
    switch (RouteEditorKey(c)) {
    case EditorKeyBuiltinShortcut: return c.BuiltinCommand;
    case EditorKeyCtrlShortcut: {
        CtrlShortcutAction a = CtrlShortcutFor(k.Vk, k.Shift, k.Alt, 0);
        return a.Kind == CtrlActionCommand ? a.Command : CommandOfCtrlAction(a.Kind);
    }
    case EditorKeyDuplicateLine: return CmdDuplicateLine;
    case EditorKeyToggleBookmark: return CmdToggleBookmark;
    case EditorKeyFindNext: return CmdFindNext;
    case EditorKeyFindPrevious: return CmdFindPrevious;
    case EditorKeyNextBookmark: return CmdNextBookmark;
    case EditorKeyPreviousBookmark: return CmdPreviousBookmark;
    case EditorKeyFullScreen: return CmdToggleFullScreen;
    case EditorKeyDistractionFree: return CmdToggleDistractionFree;
    case EditorKeyPassOn: return CommandOfComponentKey(k);
    default: return 0;
    }
}

int CommandOfShortcutText(const std::wstring& text) {
    std::vector<Keystroke> strokes = ParseShortcutText(text);
    // A Ctrl+K chord is checked only when Ctrl+K really starts a chord; otherwise the result is 0
    // and the caption fails.
    if (strokes.size() == 2 && strokes[0].Ctrl && strokes[0].Vk == 'K') {
        if (CtrlShortcutFor('K', 0, 0, 0).Kind != CtrlActionStartChord) return 0;
        return CommandOfEditorKey(strokes[1], 'K');
    }
    // -1 matches no item id, so a caption with an unknown key name, or several parts that are not
    // a Ctrl+K chord, always shows as a disagreement.
    if (strokes.size() != 1 || strokes[0].Vk == 0) return -1;
    return CommandOfEditorKey(strokes[0], 0);
}

}  // namespace

TEST(ShortcutCaptions, EveryShownShortcutRunsItsItem) {
    // BuildMenuModel fills Menus and SubmenuLists first. All mismatches are gathered and reported
    // as separate failures, so one run names every wrong caption. Entries with no shortcut text or
    // an id of 0 or below are skipped.
    BuildMenuModel();
    std::vector<std::string> disagreements;
    auto check = [&](const std::wstring& label, const std::wstring& shortcut, int id) {
        if (shortcut.empty() || id <= 0) return;
        int ran = CommandOfShortcutText(shortcut);
        if (ran != id) {
            disagreements.push_back(Narrow(label) + " shows " + Narrow(shortcut) + " (command " + std::to_string(id) +
                                    ") but that key runs " + std::to_string(ran));
        }
    };
    for (const Menu& menu : Menus) {
        for (const MenuItem& item : menu.Items) check(item.Label, item.ShortcutText, item.Id);
    }
    for (const std::vector<SubmenuEntry>& list : SubmenuLists) {
        for (const SubmenuEntry& entry : list) {
            // Hash entries show algorithm names in the shortcut column, not keys.
            if (entry.Id >= CmdHashFirst && entry.Id <= CmdHashLast) continue;
            check(entry.Label, entry.ShortcutText, entry.Id);
        }
    }
    for (const std::string& line : disagreements) ADD_FAILURE() << line;
}
