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
#include "editor/typing_assist.h"
#include "search/find_all.h"
#include "search/find_panel.h"
#include "search/find_replace.h"
#include "search/outline.h"
#include "search/outline_panel.h"
#include "search/results_list.h"
#include "tools/build_output.h"
#include "tools/build_runner.h"
#include "tools/completion.h"
#include "ui/menu_bar.h"
#include "ui/menu_model.h"
#include "ui/mouse_input.h"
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

// Search, outline.
WEAK void SyncOutlineWithCaret() {}
WEAK void CopyTextToClipboard(const std::wstring&) {}
WEAK LRESULT CALLBACK ResultListWndProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefaultProcedure(w, m, wp, lp); }
WEAK LRESULT CALLBACK OutlineWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefaultProcedure(w, m, wp, lp); }

