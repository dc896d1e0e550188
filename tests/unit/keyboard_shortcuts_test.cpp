/*
 * These tests pin the keyboard layer's decisions as tables: which fixed Ctrl, Shift and Alt
 * combinations give a command, which Ctrl keys count as routed, and what action each routed key
 * takes, including the Ctrl+K chord. They also check how key and command names resolve and how
 * keybindings JSON text becomes an ordered list that MatchKeyBinding searches by exact modifiers.
 * The last test checks the exact help text built from that list. Throughout, 0 or -1 means no
 * match, and the help test changes the global UI language and restores it afterwards.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/test_support.h"
#include "ui/commands.h"
#include "base/localization.h"
#include "ui/shortcuts.h"

namespace {

// Flags are 0 or 1. rightAlt defaults to 0, so a row that leaves it out means the left Alt key.
KeyModifiers Mods(int ctrl, int shift, int alt, int rightAlt = 0) { return KeyModifiers{ctrl, shift, alt, rightAlt}; }

}  // namespace

// Each row gives a key, its Ctrl, Shift and Alt flags and the expected command, with 0 for none.
// Ctrl+0 resets zoom with or without Shift, and Alt+C does the same with or without Shift. F7
// answers only when unmodified, and F8 turns descending with Shift.
TEST(BuiltinShortcuts, FixedTableAsDecisionTable) {
    struct Case {
        int vk, ctrl, shift, alt;
        int command;
    } cases[] = {
        {VK_TAB, 1, 0, 0, CmdNextTab},
        {VK_TAB, 1, 1, 0, CmdPreviousTab},
        {VK_TAB, 0, 0, 0, 0},
        {'0', 1, 0, 0, CmdResetZoom},
        {'0', 1, 1, 0, CmdResetZoom},
        {'J', 1, 1, 0, CmdJoinLines},
        {VK_OEM_5, 1, 0, 0, CmdToggleSplitView},
        {'K', 1, 1, 0, CmdDeleteLine},
        {'K', 1, 0, 0, 0},            // Ctrl+K is the chord, not this table
        {'D', 1, 1, 0, CmdDuplicateLine},
        {'D', 1, 0, 0, 0},
        {'Z', 1, 1, 0, CmdRedo},
        {'Z', 1, 0, 0, 0},            // Ctrl+Z is the component's undo
        {'1', 1, 0, 1, CmdEolCrlf},
        {'2', 1, 0, 1, CmdEolLf},
        {'3', 1, 0, 1, CmdEolCr},
        {'1', 1, 1, 1, 0},            // the digits only without Shift
        {VK_F2, 1, 0, 1, CmdClearBookmarks},
        {'D', 1, 1, 1, CmdUniqueLines},
        {'E', 1, 1, 1, CmdRemoveEmptyLines},
        {'L', 1, 1, 1, CmdLowerCase},
        {'T', 1, 1, 1, CmdTrimTrailingSpaces},
        {'U', 1, 1, 1, CmdUpperCase},
        {'U', 1, 0, 1, 0},            // the letters only with Shift
        {'C', 0, 0, 1, CmdColumnEditMode},
        {'C', 0, 1, 1, CmdColumnEditMode},  // Alt+Shift+C too
        {'P', 0, 0, 1, CmdPrint},
        {'Z', 0, 1, 1, CmdToggleWordWrap},
        {VK_F7, 0, 0, 0, CmdWordCount},
        {VK_F7, 0, 1, 0, 0},          // F7 with Shift does nothing
        {VK_F7, 1, 0, 0, 0},
        {VK_F8, 0, 0, 0, CmdSortLinesAscending},
        {VK_F8, 0, 1, 0, CmdSortLinesDescending},
        {VK_F8, 0, 0, 1, 0},
        {'A', 0, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuiltinShortcutCommand(c.vk, Mods(c.ctrl, c.shift, c.alt)), c.command)
            << c.vk << " ctrl " << c.ctrl << " shift " << c.shift << " alt " << c.alt;
}

// Right Alt on top of Ctrl+Alt blocks the fixed table. Ctrl+Alt+3 gives CmdEolCr with left Alt but
// 0 here, and Ctrl+Shift+Alt+U, upper case in the table, is blocked as well.
TEST(BuiltinShortcuts, AltGrTypingRunsNoCtrlAltShortcut) {
    // French '#' is AltGr+3, Polish 'ś' AltGr+S, German '~' AltGr++: the system reports Ctrl+Alt.
    EXPECT_EQ(BuiltinShortcutCommand('3', Mods(1, 0, 1, 1)), 0);
    EXPECT_EQ(BuiltinShortcutCommand('U', Mods(1, 1, 1, 1)), 0);
    // Routing gets the same guard, both for keys routed with plain Ctrl (S, O) and for 'I', which
    // is routed only together with Alt.
    EXPECT_FALSE(IsRoutedCtrlKey('S', Mods(1, 0, 1, 1)));
    EXPECT_FALSE(IsRoutedCtrlKey('O', Mods(1, 0, 1, 1)));
    EXPECT_FALSE(IsRoutedCtrlKey('I', Mods(1, 0, 1, 1)));
    // The left Alt key still gives the shortcuts.
    EXPECT_EQ(BuiltinShortcutCommand('3', Mods(1, 0, 1, 0)), CmdEolCr);
    EXPECT_TRUE(IsRoutedCtrlKey('S', Mods(1, 0, 1, 0)));
    EXPECT_TRUE(IsRoutedCtrlKey('I', Mods(1, 0, 1, 0)));
}

TEST(CtrlShortcuts, RoutedKeys) {
    for (int vk : std::initializer_list<int>{VK_CANCEL, VK_SPACE, 'A', 'B', 'D', 'F', 'G', 'H', 'K', 'L', 'N', 'O', 'P', 'Q', 'R', 'S', 'U', 'W',
                   VK_F1, VK_OEM_PLUS, VK_OEM_COMMA, VK_OEM_MINUS, VK_OEM_2})
        EXPECT_TRUE(IsRoutedCtrlKey(vk, Mods(1, 0, 0))) << vk;
    for (int vk : std::initializer_list<int>{'C', 'V', 'X', 'Z', 'Y', 'I', 'E', VK_F2, VK_F3})
        EXPECT_FALSE(IsRoutedCtrlKey(vk, Mods(1, 0, 0))) << vk;
    EXPECT_FALSE(IsRoutedCtrlKey('A', Mods(0, 0, 0)));
}

// CtrlShortcutFor takes no Ctrl flag; each row is read as a Ctrl combination, and chord is the key
// of a pending chord, or 0 for none. Command is nonzero only when Kind is CtrlActionCommand. Shift
// often changes the result: Ctrl+Space, Ctrl+L and Ctrl+U do nothing alone but act with Shift.
// Ctrl+Alt+W does nothing, while adding Shift closes all.
TEST(CtrlShortcuts, ActionsAsDecisionTable) {
    struct Case {
        int vk, shift, alt;
        char chord;
        int kind, command;
    } cases[] = {
        // The chord: Ctrl+K then Ctrl+B toggles the side bar; any other routed key just ends it.
        {'K', 0, 0, 0, CtrlActionStartChord, 0},
        {'B', 0, 0, 'K', CtrlActionToggleSideBar, 0},
        {'S', 0, 0, 'K', CtrlActionNone, 0},
        {'B', 0, 1, 'K', CtrlActionToggleSideBar, 0},
        // Ctrl+Alt.
        {'B', 0, 1, 0, CtrlActionCommand, CmdToggleStatusBar},
        {'F', 0, 1, 0, CtrlActionCommand, CmdAddFolderToProject},
        {'H', 0, 1, 0, CtrlActionCommand, CmdToggleHexView},
        {'I', 0, 1, 0, CtrlActionCommand, CmdAbout},
        {'K', 0, 1, 0, CtrlActionCommand, CmdKeyBindingHelp},
        {'O', 0, 1, 0, CtrlActionCommand, CmdOpenFolder},
        {'P', 0, 1, 0, CtrlActionCommand, CmdOpenProject},
        {'P', 1, 1, 0, CtrlActionCommand, CmdSaveProject},
        {'S', 0, 1, 0, CtrlActionCommand, CmdSaveAll},
        {'S', 1, 1, 0, CtrlActionCommand, CmdSaveProject},
        {'W', 0, 1, 0, CtrlActionNone, 0},
        {'W', 1, 1, 0, CtrlActionCommand, CmdCloseAll},
        // Ctrl alone.
        {VK_CANCEL, 0, 0, 0, CtrlActionCommand, CmdCancelBuild},
        {VK_SPACE, 0, 0, 0, CtrlActionNone, 0},
        {VK_SPACE, 1, 0, 0, CtrlActionCommand, CmdExpandSelection},
        {'A', 0, 0, 0, CtrlActionSelectAll, 0},
        {'B', 0, 0, 0, CtrlActionCommand, CmdBuild},
        {'D', 0, 0, 0, CtrlActionSelectNextOccurrence, 0},
        {'F', 0, 0, 0, CtrlActionOpenFindPanel, 0},
        {'F', 1, 0, 0, CtrlActionCommand, CmdFindAll},
        {'G', 0, 0, 0, CtrlActionGoToBox, 0},
        {'H', 0, 0, 0, CtrlActionShowReplace, 0},
        {'L', 0, 0, 0, CtrlActionNone, 0},
        {'L', 1, 0, 0, CtrlActionCommand, CmdSplitSelectionIntoLines},
        {'N', 0, 0, 0, CtrlActionNewTab, 0},
        {'O', 0, 0, 0, CtrlActionOpenFile, 0},
        {'P', 0, 0, 0, CtrlActionGoToAnything, 0},
        {'P', 1, 0, 0, CtrlActionCommand, CmdCommandPalette},
        {'Q', 0, 0, 0, CtrlActionCommand, CmdToggleMacroRecording},
        {'Q', 1, 0, 0, CtrlActionCommand, CmdPlayMacro},
        {'R', 0, 0, 0, CtrlActionGoToSymbol, 0},
        {'S', 0, 0, 0, CtrlActionSave, 0},
        {'S', 1, 0, 0, CtrlActionSaveAs, 0},
        {'U', 0, 0, 0, CtrlActionNone, 0},
        {'U', 1, 0, 0, CtrlActionCommand, CmdSelectFirstLineOrWord},
        {'W', 0, 0, 0, CtrlActionCloseTab, 0},
        {'W', 1, 0, 0, CtrlActionCommand, CmdCloseAll},
        {VK_F1, 0, 0, 0, CtrlActionOpenHomePage, 0},
        {VK_OEM_PLUS, 0, 0, 0, CtrlActionCommand, CmdZoomIn},
        {VK_OEM_COMMA, 0, 0, 0, CtrlActionCommand, CmdSettings},
        {VK_OEM_MINUS, 0, 0, 0, CtrlActionCommand, CmdZoomOut},
        {VK_OEM_2, 0, 0, 0, CtrlActionCommand, CmdToggleComment},
    };
    for (const Case& c : cases) {
        const CtrlShortcutAction a = CtrlShortcutFor(c.vk, c.shift, c.alt, c.chord);
        // chord is cast to int so that a 0 chord prints as a number and not as a NUL character.
        EXPECT_EQ(a.Kind, c.kind) << c.vk << " shift " << c.shift << " alt " << c.alt << " chord " << (int)c.chord;
        EXPECT_EQ(a.Command, c.command) << c.vk << " shift " << c.shift << " alt " << c.alt;
    }
}

// Key names ignore case and cover single letters and digits, F1 to F24, and named keys with
// aliases (enter/return, esc/escape). 'equal' gives VK_OEM_PLUS. '#', 'plus', F0, F25 and the
// empty name give 0.
TEST(KeyBindingNames, KeysAndCommands) {
    struct KeyCase {
        const wchar_t* name;
        int vk;
    } keys[] = {
        {L"a", 'A'}, {L"Z", 'Z'}, {L"7", '7'}, {L"#", 0}, {L"f1", VK_F1}, {L"F12", VK_F12}, {L"f24", VK_F24},
        {L"f25", 0}, {L"f0", 0}, {L"space", VK_SPACE}, {L"Comma", VK_OEM_COMMA}, {L"period", VK_OEM_PERIOD},
        {L"slash", VK_OEM_2}, {L"minus", VK_OEM_MINUS}, {L"EQUAL", VK_OEM_PLUS}, {L"semicolon", VK_OEM_1},
        {L"tab", VK_TAB}, {L"enter", VK_RETURN}, {L"return", VK_RETURN}, {L"esc", VK_ESCAPE},
        {L"escape", VK_ESCAPE}, {L"backspace", VK_BACK}, {L"delete", VK_DELETE}, {L"insert", VK_INSERT},
        {L"home", VK_HOME}, {L"end", VK_END}, {L"pageup", VK_PRIOR}, {L"PageDown", VK_NEXT},
        {L"left", VK_LEFT}, {L"right", VK_RIGHT}, {L"up", VK_UP}, {L"down", VK_DOWN}, {L"", 0},
        {L"plus", 0}, {L"fx", 0},
    };
    for (const KeyCase& k : keys) EXPECT_EQ(VirtualKeyFromName(k.name), k.vk) << Narrow(k.name);

    // Command names are case-sensitive. A decimal string is taken directly as an id, even one with
    // no name such as 700, while 0, negatives and unknown names give 0.
    EXPECT_EQ(CommandIdFromName(L"new_file"), 100);
    EXPECT_EQ(CommandIdFromName(L"print"), 106);
    EXPECT_EQ(CommandIdFromName(L"key_bindings"), 261);
    EXPECT_EQ(CommandIdFromName(L"macro_playback"), 224);
    EXPECT_EQ(CommandIdFromName(L"220"), 220);      // any id by number
    EXPECT_EQ(CommandIdFromName(L"700"), 700);
    EXPECT_EQ(CommandIdFromName(L"0"), 0);
    EXPECT_EQ(CommandIdFromName(L"-5"), 0);
    EXPECT_EQ(CommandIdFromName(L"Build"), 0);      // names are case-sensitive
    EXPECT_EQ(CommandIdFromName(L""), 0);
}

// The length check pins the default text exactly, so any edit to that text must also update this
// count and the five expected rows.
TEST(KeyBindingsFile, DefaultTextGivesFiveBindings) {
    EXPECT_EQ(std::wstring(DefaultKeyBindingsText).size(), 293u);
    const std::vector<KeyBinding> b = ParseKeyBindings(DefaultKeyBindingsText);
    ASSERT_EQ(b.size(), 5u);
    // KeyText and CommandText keep the spelling from the file for the help text. Vk, the modifiers
    // and Command hold the parsed values.
    struct Expect {
        int vk, ctrl, shift, alt, command;
        const wchar_t* key;
        const wchar_t* cmd;
    } expected[] = {
        {'B', 1, 1, 1, 221, L"Ctrl+Shift+Alt+B", L"build"},
        {VK_F2, 1, 0, 0, 330, L"Ctrl+F2", L"toggle_bookmark"},
        {VK_F2, 0, 0, 0, 331, L"F2", L"next_bookmark"},
        {VK_F2, 0, 1, 0, 332, L"Shift+F2", L"prev_bookmark"},
        {'S', 1, 1, 0, 104, L"Ctrl+Shift+S", L"save_as"},
    };
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(b[i].Vk, expected[i].vk) << i;
        EXPECT_EQ(b[i].Ctrl, expected[i].ctrl) << i;
        EXPECT_EQ(b[i].Shift, expected[i].shift) << i;
        EXPECT_EQ(b[i].Alt, expected[i].alt) << i;
        EXPECT_EQ(b[i].Command, expected[i].command) << i;
        EXPECT_EQ(b[i].KeyText, expected[i].key) << i;
        EXPECT_EQ(b[i].CommandText, expected[i].cmd) << i;
    }
    // "Shift+F2" does not match Ctrl+Shift+F2: all three modifiers are compared.
    EXPECT_EQ(MatchKeyBinding(b, VK_F2, 1, 1, 0), -1);
    // MatchKeyBinding returns an index into the parsed list, so 3 is the Shift+F2 row and 0 is the
    // Ctrl+Shift+Alt+B row.
    EXPECT_EQ(MatchKeyBinding(b, VK_F2, 0, 1, 0), 3);
    EXPECT_EQ(MatchKeyBinding(b, 'B', 1, 1, 1), 0);
}

// Only 5 of the 13 entries survive. An entry is dropped for an empty key part, F0 or F25, no
// non-modifier key, no key at all, or a command of 0, wrong case or unknown name. 'control' counts
// as Ctrl, and neither modifier order nor case matters.
TEST(KeyBindingsFile, ParsingRules) {
    const std::wstring text =
        L"[\n"
        L" {\"key\": \"CTRL+SHIFT+B\", \"command\": \"word_count\"},\n"
        L" {\"key\": \"shift+ctrl+b\", \"command\": \"build\"},\n"       // same key: the first wins
        L" {\"key\": \"Ctrl++\", \"command\": \"save\"},\n"              // empty part: no key
        L" {\"key\": \"Ctrl+equal\", \"command\": \"save_all\"},\n"
        L" {\"key\": \"control+f24\", \"command\": \"220\"},\n"
        L" {\"key\": \"alt+f25\", \"command\": \"save\"},\n"
        L" {\"key\": \"alt+f0\", \"command\": \"save\"},\n"
        L" {\"key\": \"Ctrl+Shift\", \"command\": \"save\"},\n"          // modifiers only
        L" {\"key\": \"Ctrl+E\", \"command\": \"0\"},\n"
        L" {\"key\": \"Ctrl+E\", \"command\": \"Build\"},\n"
        L" {\"key\": \"Ctrl+E\", \"command\": \"nonsense\"},\n"
        L" {\"command\": \"save\"},\n"
        L" {\"key\": \"a+b+Shift\", \"command\": \"712\"}\n"             // the last key part counts
        L"]";
    const std::vector<KeyBinding> b = ParseKeyBindings(text);
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0].Vk, 'B');
    EXPECT_EQ(b[0].Command, 145);
    EXPECT_EQ(b[1].Vk, 'B');
    EXPECT_EQ(b[1].Command, 221);
    // Both Ctrl+Shift+B entries are kept in file order, but matching returns the first, so
    // word_count (145) wins over build (221).
    EXPECT_EQ(MatchKeyBinding(b, 'B', 1, 1, 0), 0);
    EXPECT_EQ(b[2].Vk, VK_OEM_PLUS);
    EXPECT_EQ(b[2].Command, 105);
    EXPECT_EQ(b[3].Vk, VK_F24);
    EXPECT_EQ(b[3].Ctrl, 1);
    EXPECT_EQ(b[3].Command, 220);
    // In a+b+Shift each later non-modifier part replaces the earlier one, which leaves B with
    // Shift and no Ctrl. The unnamed id 712 is accepted.
    EXPECT_EQ(b[4].Vk, 'B');
    EXPECT_EQ(b[4].Shift, 1);
    EXPECT_EQ(b[4].Ctrl, 0);
    EXPECT_EQ(b[4].Command, 712);
}

// Text that is not a complete bracketed array of objects gives no bindings: an empty text, a bare
// object, an empty array, reversed brackets or an unterminated entry.
TEST(KeyBindingsFile, BrokenFilesGiveNoBindings) {
    for (const wchar_t* text : {L"", L"{\"key\": \"F5\", \"command\": \"build\"}", L"[]", L"[ ]",
                                L"] [{\"key\": \"F5\", \"command\": \"build\"}", L"[{\"key\": \"F5\", \"command\": \"build\""})
        EXPECT_TRUE(ParseKeyBindings(text).empty()) << Narrow(text);
}

// The language setting is global, so English is forced here to compare exact text, and the saved
// value is put back at the end.
TEST(KeyBindingHelp, ExactText) {
    const int saved = UiIni.CurrentUiLanguage;
    UiIni.CurrentUiLanguage = UiEnglish;
    const std::wstring base =
        L"Ctrl+N / Ctrl+O / Ctrl+S / Ctrl+Shift+S  New / Open / Save / Save As\r\n"
        L"Ctrl+W / Ctrl+Shift+W  Close Tab / Close All\r\n"
        L"Ctrl+Z / Ctrl+Shift+Z / Ctrl+Y  Undo / Redo\r\n"
        L"Ctrl+X / Ctrl+C / Ctrl+V  Cut / Copy / Paste\r\n"
        L"Ctrl+A / Ctrl+D  Select All / Multi-select Next\r\n"
        L"Ctrl+F / Ctrl+H / F3 / Shift+F3  Find / Replace / Next / Previous\r\n"
        L"Ctrl+P / Ctrl+R / Ctrl+G / Ctrl+Shift+P  Goto File / Symbol / Line / Palette\r\n"
        L"Ctrl+/  Toggle Comment\r\n"
        L"F11 / Shift+F11  Full Screen / Distraction Free\r\n"
        L"Ctrl+K Ctrl+B  Toggle Sidebar\r\n"
        L"Ctrl+,Settings\r\n"
        L"Ctrl+B / Ctrl+Break  Build / Cancel Build\r\n"
        L"Ctrl+Q / Ctrl+Shift+Q  Record / Playback Macro\r\n";
    // With no bindings, only the Settings header follows the 13 fixed lines. The Custom section
    // appears only when there are bindings.
    EXPECT_EQ(BuildKeyBindingHelpText({}), base + L"\r\n---- Settings (keybindings.json) ----\r\n");

    KeyBinding one;
    one.Vk = VK_F5;
    one.Command = 221;
    one.KeyText = L"F5";
    one.CommandText = L"build";
    // two keeps one's Vk and Command. The help lists only KeyText and CommandText as written, so
    // it shows ctrl+f6 and 220.
    KeyBinding two = one;
    two.KeyText = L"ctrl+f6";
    two.CommandText = L"220";
    EXPECT_EQ(BuildKeyBindingHelpText({one, two}),
              base + L"\r\n---- Custom (keybindings.json) ----\r\nF5  ->  build\r\nctrl+f6  ->  220\r\n"
                     L"\r\n---- Settings (keybindings.json) ----\r\n");

    // Every language has all 13 lines.
    for (int language = 0; language < UiLanguageCount; ++language) {
        UiIni.CurrentUiLanguage = language;
        // Each language must give all 13 lines as non-null, non-empty strings. ASSERT_NE stops the
        // test before a null would be passed to std::wstring.
        for (size_t k = 0; k < 13; ++k) {
            ASSERT_NE(Localized(KeyBindingHelpLines, k), nullptr) << language << "/" << k;
            EXPECT_NE(std::wstring(Localized(KeyBindingHelpLines, k)), L"") << language << "/" << k;
        }
    }
    UiIni.CurrentUiLanguage = saved;
}
