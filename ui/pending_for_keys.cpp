// Stand-ins for features the layout, title bar and shortcuts call that are not built yet.

// First definition of this file: the toolchain names each weak stand-in's default after the
// file's first global symbol, so this keeps the names apart from other files' stand-ins.
int PendingForKeysUiAnchor = 0;
#include <windows.h>
#include <string>

#include "app/startup.h"
#include "documents/open_save.h"
#include "documents/tabs.h"
#include "search/find_all.h"
#include "search/find_panel.h"
#include "search/outline_panel.h"
#include "search/quick_open.h"
#include "tools/build_output.h"
#include "tools/build_runner.h"
#include "ui/menu_bar.h"
#include "ui/menu_model.h"
#include "ui/side_bar.h"

#define WEAK __attribute__((weak))

WEAK HICON AppIconSmall = nullptr;
WEAK HWND SideBarWindow = nullptr;
WEAK int SideBarVisible = 1;
WEAK HWND FindPanelWindow = nullptr;
WEAK HWND FindEdit = nullptr;
WEAK HWND ReplaceEdit = nullptr;
WEAK HWND ResultListWindow = nullptr;
WEAK int FindPanelVisible = 0;
WEAK int FindPanelWidth = 300;
WEAK RECT FindEditFrames[2] = {};
WEAK void ShowFindPanel(int) {}
WEAK void CloseFindPanel() {}
WEAK void RunFindAll() {}
WEAK HWND PaletteWindow = nullptr;
WEAK void OpenPalette(int) {}
WEAK void ShowGoToBox() {}
WEAK HWND OutlineWindow = nullptr;
WEAK HWND BuildOutputEditor = nullptr;
WEAK int BuildOutputVisible = 0;
WEAK int OpenDropdownIndex = -1;
WEAK void ComputeMenuBarTitleRects() {}
WEAK void CloseDropdownMenu() {}
WEAK int SplitViewActive = 0;
WEAK HWND SplitEditorWindow = nullptr;
WEAK void OpenNewTab(const std::wstring&, HWND) {}
WEAK int CloseTab(int, int) { return 0; }
WEAK void OpenFileInTab(const std::wstring&) {}
WEAK void SaveDocument(int, int) {}
WEAK std::wstring ChooseFileToOpen() { return std::wstring(); }

// Only the column the help box uses has a text until the menu captions exist.
#define SETTINGS_ROW {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, \
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, \
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, L"Settings"}
extern WEAK LocalizedTable<38> MenuItemCaptions = {SETTINGS_ROW, SETTINGS_ROW, SETTINGS_ROW, SETTINGS_ROW, SETTINGS_ROW,
    SETTINGS_ROW, SETTINGS_ROW, SETTINGS_ROW, SETTINGS_ROW, SETTINGS_ROW, SETTINGS_ROW, SETTINGS_ROW, SETTINGS_ROW,
    SETTINGS_ROW, SETTINGS_ROW, SETTINGS_ROW, SETTINGS_ROW, SETTINGS_ROW, SETTINGS_ROW, SETTINGS_ROW};
