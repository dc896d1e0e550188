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

// A strong symbol first, so this file's weak aliases get names of their own.
void PendingForAppUiAnchor() {}

namespace {
LRESULT CALLBACK DefaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

// Document tabs, opening and saving, session.
WEAK HWND CreateEditorWindow(HWND parent) {
    return CreateWindowExW(0, L"Scintilla", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 10, 10, parent,
                           reinterpret_cast<HMENU>(2000), GetModuleHandleW(nullptr), nullptr);
}
WEAK void ActivateTab(int) {}
WEAK void SyncSplitView() {}
#define PROMPT_ROW {L"Do you want to save the changes to %s?", L"", L"", L""}
extern WEAK LocalizedTable<4> TabPromptTexts = {PROMPT_ROW, PROMPT_ROW, PROMPT_ROW, PROMPT_ROW, PROMPT_ROW,
    PROMPT_ROW, PROMPT_ROW, PROMPT_ROW, PROMPT_ROW, PROMPT_ROW, PROMPT_ROW, PROMPT_ROW, PROMPT_ROW, PROMPT_ROW,
    PROMPT_ROW, PROMPT_ROW, PROMPT_ROW, PROMPT_ROW, PROMPT_ROW, PROMPT_ROW};
WEAK int ProgrammaticTextChange = 0;
WEAK int SkipNextActivationCheck = 0;
WEAK void CheckExternalChange(int) {}
WEAK void ConfirmAndReloadTab(int) {}
WEAK std::wstring ChooseFileToSave(const std::wstring&) { return std::wstring(); }
WEAK std::wstring ChooseFolder() { return std::wstring(); }
WEAK void RevealInExplorer(const std::wstring&) {}
WEAK std::wstring GetDirectoryPart(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}
WEAK void LoadNextLargeFileStep(DocumentTab&) {}
WEAK void SaveSession() {}
WEAK void WriteCrashSnapshot() {}
WEAK std::wstring GetCrashFilePath() { return std::wstring(); }
WEAK void SaveProjectFile(const std::wstring&) {}
WEAK void OpenProjectFile(const std::wstring&) {}

// Editing commands, hex view, typing assistance, printing.
WEAK void ToggleComment() {}
WEAK void ApplyLineTool(int) {}
WEAK void ShowWordCount() {}
WEAK void DuplicateLines() {}
WEAK void ConvertIndentation(bool) {}
WEAK void GotoAdjacentBookmark(bool) {}
WEAK void ExpandSelection(HWND) {}
WEAK void ToggleHexView() {}
WEAK void HexUndo(DocumentTab&) {}
WEAK void HexRedo(DocumentTab&) {}
WEAK void ShowWordCompletionList(HWND, int) {}
WEAK void HandleTypedCharacterEditing(HWND, int) {}
WEAK void PrintActiveDocument() {}

// Search, outline, quick open.
WEAK void CreateFindPanel(HWND) {}
WEAK int CurrentSearchFlags() { return 0; }
WEAK void FindNext(HWND, const std::wstring&, int, int) {}
WEAK int OutlineParsedTab = -1;
WEAK void SyncOutlineWithCaret() {}
WEAK void CopyTextToClipboard(const std::wstring&) {}
WEAK LRESULT CALLBACK FindPanelWndProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefaultProcedure(w, m, wp, lp); }
WEAK LRESULT CALLBACK ResultListWndProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefaultProcedure(w, m, wp, lp); }
WEAK LRESULT CALLBACK OutlineWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefaultProcedure(w, m, wp, lp); }
WEAK LRESULT CALLBACK PalettePopupWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefaultProcedure(w, m, wp, lp);
}

// Build, completion, hashes.
WEAK void BuildAndRunActiveFile() {}
WEAK int BuildCancelRequested = 0;
WEAK HANDLE BuildProcess = nullptr;
WEAK std::wstring GetBuildConfigPath() { return std::wstring(); }
extern WEAK const wchar_t DefaultBuildConfigText[] = L"{\n}\n";
WEAK void PaintBuildOutputHeader(HDC) {}
WEAK void GotoBuildOutputLocation() {}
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
WEAK void BuildMenuModel() {}
WEAK void RelabelMenusForLanguage() {}
WEAK void PaintMenuBar(HDC) {}
WEAK void PaintDropdownMenu() {}
WEAK HWND DropdownMenuWindow = nullptr;
WEAK HWND SubmenuWindow = nullptr;
WEAK LRESULT CALLBACK PopupMenuWndProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefaultProcedure(w, m, wp, lp); }
WEAK LRESULT CALLBACK SideBarWndProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefaultProcedure(w, m, wp, lp); }
WEAK void RebuildFolderTree() {}
WEAK void RebuildFolderTreeAndRepaint() {}
WEAK void RefreshSideBar() {}
WEAK std::wstring OpenedFolder;
WEAK std::set<std::wstring> ExpandedFolders;
WEAK void PaintTabBar(HDC) {}
WEAK void PaintStatusBar(HDC) {}
WEAK void ReleaseTabBarMeasureDc() {}
WEAK void PaintToolbar(HDC) {}
WEAK LRESULT CALLBACK TooltipWndProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefaultProcedure(w, m, wp, lp); }
WEAK HWND TooltipWindow = nullptr;
WEAK int TooltipPendingButton = -1;
WEAK void ShowTooltip(int) {}
WEAK void HideTooltip() {}
WEAK void PaintScrollBarsAndHexView(HDC) {}
WEAK void ApplyPendingFirstVisibleLine() {}
WEAK bool HandleMainWindowMouse(HWND, UINT, WPARAM, LPARAM, LRESULT*) { return false; }
WEAK int SplitterHot = 0;
WEAK int SplitterDragActive = 0;
WEAK int ToolbarHotButton = -1;
WEAK int PendingScrollPosted = 0;
WEAK void RunSettingsDialog() {}
WEAK void RunAboutBox() {}
