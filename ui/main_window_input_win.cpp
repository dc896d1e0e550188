// Keys that reach the main window (a hex-view tab keeps the focus here), WM_COMMAND, files
// from a second instance and dropped files.
#include "ui/main_window.h"

#include "documents/open_save.h"
#include "documents/scintilla_call.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "editor/editing_commands.h"
#include "search/find_panel.h"
#include "search/quick_open.h"
#include "ui/commands.h"
#include "ui/layout.h"
#include "ui/main_window_parts.h"
#include "ui/menu_bar.h"
#include "base/modal.h"
#include "ui/shortcuts.h"
#include "base/paths.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include <Scintilla.h>

namespace {

bool KeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// Forwards a key message to the active tab's editor. Sent, not posted: a posted key-down
// would be translated by the message loop a second time and type its character twice.
bool ForwardToActiveEditor(UINT message, WPARAM wParam, LPARAM lParam) {
    DocumentTab* tab = ActiveTab();
    if (!tab) return false;
    if (tab->Editor) SendMessageW(tab->Editor, message, wParam, lParam);
    return true;
}

enum MainEscapeStep {
    MainEscapeNothing = 0,
    MainEscapeCloseDropdown,
    MainEscapeHidePalette,
    MainEscapeLeaveDistractionFree,
    MainEscapeCloseFindPanel,
    MainEscapeCollapseSelections,
};

MainEscapeStep NextEscapeStep() {
    if (OpenDropdownIndex >= 0) return MainEscapeCloseDropdown;
    if (PaletteWindow && IsWindowVisible(PaletteWindow)) return MainEscapeHidePalette;
    if (DistractionFreeActive) return MainEscapeLeaveDistractionFree;
    if (FindPanelVisible) return MainEscapeCloseFindPanel;
    DocumentTab* tab = ActiveTab();
    if (tab && tab->Editor && Sci(CommandEditor(*tab), SCI_GETSELECTIONS, 0, 0) > 1) return MainEscapeCollapseSelections;
    return MainEscapeNothing;
}

// The Escape chain; false when nothing took the key.
bool RunEscapeChain(UINT message, LPARAM lParam) {
    const MainEscapeStep step = NextEscapeStep();
    if (step == MainEscapeNothing) return false;
    DiscardTranslatedCharacter(message, lParam);
    switch (step) {
    case MainEscapeCloseDropdown: CloseDropdownMenu(); break;
    case MainEscapeHidePalette: ShowWindow(PaletteWindow, SW_HIDE); break;
    case MainEscapeLeaveDistractionFree: LeaveDistractionFree(); break;
    case MainEscapeCloseFindPanel: CloseFindPanel(); break;
    case MainEscapeCollapseSelections:
        if (DocumentTab* tab = ActiveTab()) CollapseToSingleCaret(CommandEditor(*tab));
        break;
    default: break;
    }
    return true;
}

bool OnKeyDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    int vk = static_cast<int>(wParam);
    if (message == WM_SYSKEYDOWN && vk == VK_F4) return false;
    // A key taken here types nothing: the character its translation queued must not follow it
    // (through WM_CHAR below) into the editor.
    if (BuiltinShortcutCommand(vk, CurrentKeyModifiers()) != 0) {
        DiscardTranslatedCharacter(message, lParam);
        DispatchBuiltinShortcut(vk);
        *result = 0;
        return true;
    }
    MainKeyInput in;
    in.Vk = vk;
    in.SystemKey = message == WM_SYSKEYDOWN;
    in.Ctrl = KeyDown(VK_CONTROL);
    in.Shift = KeyDown(VK_SHIFT);
    in.CtrlShortcutKey = in.Ctrl && IsCtrlShortcutKey(vk);
    in.HasActiveTab = ActiveTab() != nullptr;
    *result = 0;
    const int route = RouteMainWindowKey(in);
    if (route != MainKeyEscape && route != MainKeyForward && route != MainKeyDefault)
        DiscardTranslatedCharacter(message, lParam);
    switch (route) {
    case MainKeyCtrlShortcut:
        HandleCtrlShortcut(vk, in.Shift);
        return true;
    case MainKeyHomePage:
        Modal().ShellOpen(window, L"open", ProductHomePageUrl, L"");
        return true;
    case MainKeyFindNext:
        ExecuteCommand(CmdFindNext);
        return true;
    case MainKeyFindPrevious:
        ExecuteCommand(CmdFindPrevious);
        return true;
    case MainKeyFullScreen:
        ExecuteCommand(CmdToggleFullScreen);
        return true;
    case MainKeyDistractionFree:
        ExecuteCommand(CmdToggleDistractionFree);
        return true;
    case MainKeyEscape:
        if (RunEscapeChain(message, lParam)) return true;
        if (ForwardToActiveEditor(message, wParam, lParam)) return true;
        return false;
    case MainKeyForward:
        return ForwardToActiveEditor(message, wParam, lParam);
    default:
        return false;
    }
}

// Paths handed over by a second instance, dropped or listed by a project, not opened yet, in
// the order given.
std::vector<std::wstring> HandedOverPaths;
// Paths a second instance named on its command line, not looked at yet.
std::vector<std::wstring> HandedOverNamedPaths;

void OpenHandedOverPaths(HWND window) {
    // A save under way holds its tab across the messages it pumps, and a question or dialog (the
    // window disabled under it) may hold one too: new tabs would move the list under them. The
    // files wait for them, on a timer (posted messages would keep their pumps busy).
    if (SaveInProgress || !IsWindowEnabled(window)) {
        SetTimer(window, TimerHandedOverFiles, 100, nullptr);
        return;
    }
    KillTimer(window, TimerHandedOverFiles);
    // Looked at here, not while the second start waits for its answer: a path that cannot be
    // opened is said, not dropped.
    std::vector<std::wstring> named;
    named.swap(HandedOverNamedPaths);
    const NamedPaths sorted = SortNamedPaths(named);
    HandedOverPaths.insert(HandedOverPaths.end(), sorted.Files.begin(), sorted.Files.end());
    std::vector<std::wstring> paths;
    paths.swap(HandedOverPaths);
    // Hundreds of files take seconds to open: they open a slice at a time, and the rest wait
    // on a timer, which comes after the input and painting that arrived meanwhile.
    const size_t next = std::min(paths.size(), HandedOverFilesPerSlice);
    // The recent-files store is written once for the slice, not once per file.
    HoldRecentFileSaves();
    for (size_t k = 0; k < next; ++k) OpenFileInTab(paths[k]);
    ReleaseRecentFileSaves();
    ReportPathsNotOpened(sorted.Unreachable);
    if (next == paths.size()) {
        // The last of them are open (unless more arrived meanwhile): a close that waited goes on.
        if (!HandedOverFilesWaiting()) CarryOutWaitingClose();
        return;
    }
    // Paths handed over while these opened (a question's own loop) stay after them.
    HandedOverPaths.insert(HandedOverPaths.begin(), std::make_move_iterator(paths.begin() + static_cast<std::ptrdiff_t>(next)),
                           std::make_move_iterator(paths.end()));
    SetTimer(window, TimerHandedOverFiles, USER_TIMER_MINIMUM, nullptr);
}

// The sender waits two seconds for the answer and then opens its files itself, in a second
// instance. Opening can take longer than that (a question about a file changed on disk, a read
// error, a long read), so the paths are answered for at once and opened from a posted message.
bool OnCopyData(HWND window, LPARAM lParam, LRESULT* result) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    *result = 1;
    if (!data) return true;
    const std::vector<std::wstring> paths = ParseOpenFilesPayload(data->dwData, data->lpData, data->cbData);
    if (paths.empty()) return true;
    HandedOverNamedPaths.insert(HandedOverNamedPaths.end(), paths.begin(), paths.end());
    if (!PostMessageW(window, OpenHandedOverFilesMessage, 0, 0)) OpenHandedOverPaths(window);
    return true;
}

}  // namespace

bool HandedOverFilesWaiting() { return !HandedOverPaths.empty() || !HandedOverNamedPaths.empty(); }

bool HandleMainWindowInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return OnKeyDown(window, message, wParam, lParam, result);
    case WM_KEYUP:
    case WM_IME_CHAR:
        *result = 0;
        return ForwardToActiveEditor(message, wParam, lParam);
    case WM_CHAR:
        *result = 0;
        if (KeyDown(VK_CONTROL) && wParam < 32) return true;
        return ForwardToActiveEditor(message, wParam, lParam);
    case WM_COMMAND: {
        if (lParam != 0) return false;  // a child control's notification
        int id = LOWORD(wParam);
        if ((id >= 100 && id <= CmdUiLanguageLast) || (id >= CmdUiThemeFirst && id <= CmdColorSchemeLast))
            ExecuteCommand(id);
        return false;
    }
    case WM_COPYDATA:
        return OnCopyData(window, lParam, result);
    case OpenHandedOverFilesMessage:
        OpenHandedOverPaths(window);
        *result = 0;
        return true;
    case WM_TIMER:
        if (wParam != TimerHandedOverFiles) return false;
        OpenHandedOverPaths(window);
        *result = 0;
        return true;
    case WM_DROPFILES:
        OpenDroppedFiles(reinterpret_cast<HDROP>(wParam));
        *result = 0;
        return true;
    }
    return false;
}

void OpenFilesInSlices(std::vector<std::wstring> paths) {
    if (!MainWindow) {
        HoldRecentFileSaves();
        for (const std::wstring& path : paths) OpenFileInTab(path);
        ReleaseRecentFileSaves();
        return;
    }
    HandedOverPaths.insert(HandedOverPaths.end(), std::make_move_iterator(paths.begin()),
                           std::make_move_iterator(paths.end()));
    OpenHandedOverPaths(MainWindow);
}

void OpenDroppedFiles(HDROP drop) {
    std::vector<std::wstring> paths;
    UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        UINT length = DragQueryFileW(drop, i, nullptr, 0);
        if (length == 0) continue;
        std::wstring path(length + 1, L'\0');
        UINT copied = DragQueryFileW(drop, i, path.data(), length + 1);
        path.resize(copied);
        path = ProgramPath(path);
        DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        paths.push_back(std::move(path));
    }
    DragFinish(drop);
    OpenFilesInSlices(std::move(paths));
}
