/*
 * Checks three pure decision functions used by the editor's key handling, each against a table of
 * rows. RouteEditorKey maps a key, its modifiers and a few state flags to one route.
 * EscapeChainAction picks a single action for Escape by priority. MacroStepForKey turns a key into
 * a recorded macro step, and MacroStepEditorCommand turns that step into an editor command. Each
 * test copies a row into the function's input, calls it once and compares the result with the
 * row's last column.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <Scintilla.h>

#include "editor/editor_subclass.h"
#include "ui/commands.h"

// Columns: key, Ctrl, Shift, Alt, right Alt, whether ghost text is owned, whether a user binding
// matches, the built-in command (0 for none), then the expected route. The rows set precedence:
// Tab with ghost text wins even when a binding matches. A binding beats the built-in table, so F7
// with both goes to the binding. With right Alt (AltGr), Q routes to PassOn although a binding
// matches.
TEST(EditorKeyChain, DecisionTable) {
    struct Case {
        int vk, ctrl, shift, alt, rightAlt;
        int ghost, binding, builtin;
        int route;
    } cases[] = {
        // Tab takes an offered completion only without Ctrl and Shift.
        {VK_TAB, 0, 0, 0, 0, 1, 0, 0, EditorKeyAcceptGhostText},
        {VK_TAB, 0, 1, 0, 0, 1, 0, 0, EditorKeyPassOn},
        {VK_TAB, 1, 0, 0, 0, 1, 0, CmdNextTab, EditorKeyBuiltinShortcut},
        {VK_TAB, 0, 0, 0, 0, 1, 1, 0, EditorKeyAcceptGhostText},  // before the user bindings
        {VK_TAB, 0, 0, 0, 0, 0, 0, 0, EditorKeyPassOn},
        // User bindings come before the fixed table and everything after it.
        {VK_F2, 0, 0, 0, 0, 0, 1, 0, EditorKeyUserBinding},
        {VK_F7, 0, 0, 0, 0, 0, 1, CmdWordCount, EditorKeyUserBinding},
        {'S', 1, 0, 0, 0, 0, 1, 0, EditorKeyUserBinding},
        {VK_F7, 0, 0, 0, 0, 0, 0, CmdWordCount, EditorKeyBuiltinShortcut},
        // Routed Ctrl keys.
        {'S', 1, 0, 0, 0, 0, 0, 0, EditorKeyCtrlShortcut},
        {'K', 1, 0, 0, 0, 0, 0, 0, EditorKeyCtrlShortcut},
        {'I', 1, 0, 1, 0, 0, 0, 0, EditorKeyCtrlShortcut},
        {'I', 1, 0, 0, 0, 0, 0, 0, EditorKeyPassOn},
        {'C', 1, 0, 0, 0, 0, 0, 0, EditorKeyPassOn},  // copy stays with the component
        {'D', 1, 0, 0, 0, 0, 0, 0, EditorKeySelectNext},
        {'D', 1, 1, 0, 0, 0, 0, CmdDuplicateLine, EditorKeyBuiltinShortcut},
        {VK_F2, 1, 0, 0, 0, 0, 0, 0, EditorKeyToggleBookmark},
        // Without Ctrl.
        {VK_F3, 0, 0, 0, 0, 0, 0, 0, EditorKeyFindNext},
        {VK_F3, 0, 1, 0, 0, 0, 0, 0, EditorKeyFindPrevious},
        {VK_F3, 1, 0, 0, 0, 0, 0, 0, EditorKeyPassOn},  // Ctrl+F3 goes to the editor
        {VK_F2, 0, 0, 0, 0, 0, 0, 0, EditorKeyNextBookmark},
        {VK_F2, 0, 1, 0, 0, 0, 0, 0, EditorKeyPreviousBookmark},
        // F11 with or without Ctrl and Alt.
        {VK_F11, 0, 0, 0, 0, 0, 0, 0, EditorKeyFullScreen},
        {VK_F11, 1, 0, 0, 0, 0, 0, 0, EditorKeyFullScreen},
        {VK_F11, 0, 1, 1, 0, 0, 0, 0, EditorKeyDistractionFree},
        {VK_ESCAPE, 0, 0, 0, 0, 0, 0, 0, EditorKeyEscape},
        {'A', 0, 0, 0, 0, 0, 0, 0, EditorKeyPassOn},
        {VK_RETURN, 0, 0, 0, 0, 0, 0, 0, EditorKeyPassOn},
        // AltGr (Ctrl+Alt with the right Alt key) types characters: no Ctrl shortcut, no binding.
        {'S', 1, 0, 1, 1, 0, 0, 0, EditorKeyPassOn},
        {'D', 1, 0, 1, 1, 0, 0, 0, EditorKeyPassOn},
        {'Q', 1, 0, 1, 1, 0, 1, 0, EditorKeyPassOn},
        {'S', 1, 0, 1, 0, 0, 0, 0, EditorKeyCtrlShortcut},  // left Alt: Ctrl+Alt+S (save all)
    };
    // The rows carry no names, so the index is streamed into each failure message to show which
    // row failed.
    int row = 0;
    for (const Case& c : cases) {
        // Each field is set from the matching row column, so a new row only needs the table
        // extended.
        EditorKeyContext k;
        k.Vk = c.vk;
        k.Ctrl = c.ctrl;
        k.Shift = c.shift;
        k.Alt = c.alt;
        k.RightAlt = c.rightAlt;
        k.GhostTextOwned = c.ghost;
        k.UserBindingMatches = c.binding;
        k.BuiltinCommand = c.builtin;
        EXPECT_EQ(RouteEditorKey(k), c.route) << "row " << row;
        ++row;
    }
}

// Each row clears the highest flag left, so every row proves that the first set flag wins, in the
// order ghost text, dropdown, palette, distraction-free, find panel. The last two rows differ only
// in the selection count: 3 collapses, while 1 passes on, so a single selection leaves nothing to
// collapse.
TEST(EditorEscapeChain, FirstThatAppliesWins) {
    struct Case {
        int ghost, dropdown, palette, distractionFree, findPanel, selections;
        int action;
    } cases[] = {
        {1, 1, 1, 1, 1, 3, EscapeClearGhostText},
        {0, 1, 1, 1, 1, 3, EscapeCloseDropdown},
        {0, 0, 1, 1, 1, 3, EscapeHidePalette},
        {0, 0, 0, 1, 1, 3, EscapeLeaveDistractionFree},
        {0, 0, 0, 0, 1, 3, EscapeCloseFindPanel},
        {0, 0, 0, 0, 0, 3, EscapeCollapseSelections},
        {0, 0, 0, 0, 0, 1, EscapePassOn},
    };
    for (const Case& c : cases) {
        EscapeContext e;
        e.GhostTextOwned = c.ghost;
        e.DropdownOpen = c.dropdown;
        e.PaletteVisible = c.palette;
        e.DistractionFree = c.distractionFree;
        e.FindPanelVisible = c.findPanel;
        e.Selections = c.selections;
        EXPECT_EQ(EscapeChainAction(e), c.action);
    }
}

// Enter, Backspace, Tab and Shift+Tab have named steps; navigation keys are recorded as their
// negated virtual key (VK_LEFT becomes -VK_LEFT). Step 0 means not recorded, and its command
// column is 0 too. Shift does not change Enter but turns Tab into BackTab.
TEST(MacroSteps, EditingKeysAreRecordedAsTheirActions) {
    struct Case {
        int vk, ctrl, shift, alt;
        int step;
        int command;
    } cases[] = {
        {VK_RETURN, 0, 0, 0, MacroStepEnter, SCI_NEWLINE},
        {VK_RETURN, 0, 1, 0, MacroStepEnter, SCI_NEWLINE},
        {VK_BACK, 0, 0, 0, MacroStepBackspace, SCI_DELETEBACK},
        {VK_TAB, 0, 0, 0, MacroStepTab, SCI_TAB},
        {VK_TAB, 0, 1, 0, MacroStepBackTab, SCI_BACKTAB},
        {VK_LEFT, 0, 0, 0, -VK_LEFT, SCI_CHARLEFT},
        {VK_RIGHT, 0, 0, 0, -VK_RIGHT, SCI_CHARRIGHT},
        {VK_UP, 0, 0, 0, -VK_UP, SCI_LINEUP},
        {VK_DOWN, 0, 0, 0, -VK_DOWN, SCI_LINEDOWN},
        {VK_HOME, 0, 0, 0, -VK_HOME, SCI_VCHOME},
        {VK_END, 0, 0, 0, -VK_END, SCI_LINEEND},
        {VK_PRIOR, 0, 0, 0, -VK_PRIOR, SCI_PAGEUP},
        {VK_NEXT, 0, 0, 0, -VK_NEXT, SCI_PAGEDOWN},
        {VK_DELETE, 0, 0, 0, -VK_DELETE, SCI_CLEAR},
        // Not recorded: with Ctrl, Alt+Backspace (undo), keys without an editing action.
        {VK_RETURN, 1, 0, 0, 0, 0},
        {VK_LEFT, 1, 0, 0, 0, 0},
        {VK_BACK, 0, 0, 1, 0, 0},
        {VK_F5, 0, 0, 0, 0, 0},
        {'A', 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Both functions are checked on every row, which also proves that step 0 maps to no
        // command.
        const int step = MacroStepForKey(c.vk, c.ctrl, c.shift, c.alt);
        EXPECT_EQ(step, c.step) << c.vk;
        EXPECT_EQ(MacroStepEditorCommand(step), c.command) << c.vk;
    }
    // A plain character code gives no editor command, so replay types it instead of running a
    // command.
    EXPECT_EQ(MacroStepEditorCommand('a'), 0);  // characters replay as characters
}
