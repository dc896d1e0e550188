// Neutral stand-ins for what the main window and the command dispatcher call of features not
// built yet; any real definition replaces them at link time.
#include <windows.h>
#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "documents/large_file.h"
#include "documents/open_save.h"
#include "documents/session.h"
#include "documents/tabs.h"
#include "editor/editing_commands.h"
#include "editor/hex_view.h"
#include "editor/printing.h"
#include "editor/typing_assist.h"
#include "search/find_all.h"
#include "search/find_panel.h"
#include "search/find_replace.h"
#include "search/outline.h"
#include "search/outline_panel.h"
#include "search/quick_open.h"
#include "search/results_list.h"
#include "tools/build_output.h"
#include "tools/build_runner.h"
#include "tools/completion.h"
#include "tools/file_hash.h"
#include "ui/menu_bar.h"
#include "ui/menu_model.h"
#include "ui/mouse_input.h"
#include "ui/scroll_strips.h"
#include "ui/settings_dialog.h"
#include "ui/side_bar.h"
#include "ui/tab_bar.h"
#include "ui/toolbar.h"

#define WEAK __attribute__((weak))

namespace {
LRESULT CALLBACK DefaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

// Document tabs, opening and saving, session.

// Editing commands, hex view, typing assistance, printing.
WEAK void ToggleHexView() {}
WEAK void HexUndo(DocumentTab&) {}
WEAK void HexRedo(DocumentTab&) {}
WEAK void PrintActiveDocument() {}

// Search, outline, quick open.
WEAK void SyncOutlineWithCaret() {}
WEAK void CopyTextToClipboard(const std::wstring&) {}
WEAK LRESULT CALLBACK ResultListWndProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefaultProcedure(w, m, wp, lp); }
WEAK LRESULT CALLBACK OutlineWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefaultProcedure(w, m, wp, lp); }
WEAK LRESULT CALLBACK PalettePopupWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefaultProcedure(w, m, wp, lp);
}

// Build, completion, hashes.
WEAK std::atomic<int> HashBusy{0};
WEAK int CurrentHashAlgorithm = 0;
WEAK std::wstring HashAlgorithmTitle;
WEAK std::wstring HashResultText;
WEAK unsigned __stdcall HashFileThread(void* pathCopy) {
    free(pathCopy);
    HashBusy.exchange(0);
    return 0;
}

// Menus, side bar, bars, toolbar, mouse, dialogs.
WEAK LRESULT CALLBACK SideBarWndProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefaultProcedure(w, m, wp, lp); }
WEAK void RebuildFolderTree() {}
WEAK void RebuildFolderTreeAndRepaint() {}
WEAK std::wstring OpenedFolder;
WEAK std::set<std::wstring> ExpandedFolders;
WEAK void PaintScrollBarsAndHexView(HDC) {}
WEAK void ApplyPendingFirstVisibleLine() {}
WEAK void RunSettingsDialog() {}
WEAK void RunAboutBox() {}
