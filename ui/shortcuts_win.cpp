// Running shortcuts against the live window state, loading keybindings.json and the help box.
#include "ui/shortcuts.h"

#include "documents/document_tab.h"
#include "documents/open_save.h"
#include "documents/scintilla_call.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "editor/editing_commands.h"
#include "search/find_all.h"
#include "search/find_panel.h"
#include "search/quick_open.h"
#include "ui/commands.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/menu_model.h"
#include "base/modal.h"
#include "ui/side_bar.h"
#include "ui/ui_prefs.h"

#include <Scintilla.h>

// Turns key presses into editor actions using the modifier state read from Windows at the moment
// of each call. Built-in shortcuts, user bindings from keybindings.json and Ctrl shortcuts are
// each matched here, and Ctrl shortcuts are then carried out against the active tab. A Ctrl+K
// chord is tracked in PendingChordKey, which HandleCtrlShortcut sets and the other handled
// shortcuts clear. LoadKeyBindings fills KeyBindings, which matching and the help box read, so
// user bindings match only after it has run.
KeyModifiers CurrentKeyModifiers() {
    KeyModifiers m;
    // GetKeyState sets the high bit of its SHORT result while the key is held, so a negative value
    // means down.
    m.Ctrl = GetKeyState(VK_CONTROL) < 0;
    m.Shift = GetKeyState(VK_SHIFT) < 0;
    m.Alt = GetKeyState(VK_MENU) < 0;
    m.RightAlt = GetKeyState(VK_RMENU) < 0;
    return m;
}

bool DispatchBuiltinShortcut(int vk) {
    // 0 means no built-in shortcut for this key and modifier set, and the caller goes on with its
    // own handling.
    const int command = BuiltinShortcutCommand(vk, CurrentKeyModifiers());
    if (command == 0) return false;
    ExecuteCommand(command);
    // Clears any half-typed Ctrl+K chord so the next key is not read as its second half.
    PendingChordKey = 0;
    return true;
}

void DiscardTranslatedCharacter(UINT keyMessage, LPARAM keyData) {
    // Alt combinations arrive as WM_SYSKEYDOWN and translate to WM_SYSCHAR; other keys translate
    // to WM_CHAR.
    const UINT character = keyMessage == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // The translation is posted before the key-down is dispatched, with the key-down's own
    // lParam, to the window the key-down went to (not always the one handling it now).
    MSG queued;
    // Peeks at the next such character for any window of the thread and removes it only while its
    // lParam matches, so characters from other keystrokes stay queued.
    while (PeekMessageW(&queued, nullptr, character, character, PM_NOREMOVE | PM_NOYIELD) && queued.lParam == keyData)
        PeekMessageW(&queued, queued.hwnd, character, character, PM_REMOVE | PM_NOYIELD);
}

bool IsCtrlShortcutKey(int vk) { return IsRoutedCtrlKey(vk, CurrentKeyModifiers()); }

int FindKeyBindingForKey(int vk) {
    if (KeyBindings.empty()) return -1;
    const KeyModifiers m = CurrentKeyModifiers();
    // RightAlt is not passed to the match; AltGr is filtered out after a match instead.
    const int index = MatchKeyBinding(KeyBindings, vk, m.Ctrl, m.Shift, m.Alt);
    if (index < 0) return -1;
    // AltGr arrives as Ctrl+Alt: a Ctrl+Alt binding must not eat the character it types.
    if (IsAltGrChord(m)) return -1;
    return index;
}

void HandleCtrlShortcut(int vk, int shiftDown) {
    const int altDown = GetKeyState(VK_MENU) < 0;
    const CtrlShortcutAction action = CtrlShortcutFor(vk, shiftDown, altDown, PendingChordKey);
    // Only a chord-start action keeps 'K' pending; any other key, whether or not it completes the
    // chord, clears it.
    PendingChordKey = action.Kind == CtrlActionStartChord ? 'K' : 0;

    DocumentTab* tab = ActiveTab();
    // A tab shown in hex has no visible editor, so the selection actions below skip it.
    const bool textTab = tab && !tab->Hex.Shown;
    switch (action.Kind) {
    case CtrlActionCommand:
        ExecuteCommand(action.Command);
        break;
    case CtrlActionToggleSideBar:
        UiIni.SideBarVisible = !UiIni.SideBarVisible;
        LayoutMainWindow();
        SaveUiPrefs();
        break;
    case CtrlActionSelectAll:
        if (textTab) Sci(CommandEditor(*tab), SCI_SELECTALL, 0, 0);
        break;
    case CtrlActionSelectNextOccurrence:
        if (textTab) SelectNextOccurrence(CommandEditor(*tab));
        break;
    case CtrlActionOpenFindPanel:
        ShowFindPanel(0);
        break;
    case CtrlActionGoToBox:
        ShowGoToBox();
        break;
    case CtrlActionShowReplace:
        ShowFindPanel(1);
        break;
    case CtrlActionNewTab:
        OpenNewTab(L"", MainWindow);
        break;
    case CtrlActionOpenFile: {
        const std::wstring path = ChooseFileToOpen();
        if (!path.empty()) OpenFileInTab(path);
        break;
    }
    case CtrlActionGoToAnything:
        OpenPalette(PaletteModeGoToAnything);
        break;
    case CtrlActionGoToSymbol:
        OpenPalette(PaletteModeGoToSymbol);
        break;
    case CtrlActionSave:
        if (tab) SaveDocument(ActiveTabIndex, 0);
        break;
    case CtrlActionSaveAs:
        if (tab) SaveDocument(ActiveTabIndex, 1);
        break;
    case CtrlActionCloseTab:
        if (tab) CloseTab(ActiveTabIndex, 1);
        break;
    case CtrlActionOpenHomePage:
        // ShellOpen may be null, and then the call is skipped.
        if (Modal().ShellOpen) Modal().ShellOpen(MainWindow, L"open", ProductHomePageUrl, L"");
        break;
    default:
        break;
    }
}

// The file name is appended directly, and no separator is added here.
std::wstring GetKeyBindingsPath() { return GetSettingsFolder() + L"keybindings.json"; }

void LoadKeyBindings() {
    KeyBindings.clear();
    KeyBindings = ParseKeyBindings(ReadSettingsFile(L"keybindings.json"));
}

void ShowKeyBindingHelp() {
    // The box title reuses the localized Settings menu caption.
    ShowMessageBox(MainWindow, BuildKeyBindingHelpText(KeyBindings), Localized(MenuItemCaptions, ItemCaptionSettings),
                   MB_ICONINFORMATION);
}
