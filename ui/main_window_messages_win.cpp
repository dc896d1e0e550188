// Timers, the private messages and the late creation of the second group of windows.
#include "ui/main_window.h"

#include "ui/startup_handoff.h"
#include "documents/open_save.h"
#include "documents/scintilla_call.h"
#include "documents/session.h"
#include "documents/tabs.h"
#include "editor/editor_config.h"
#include "editor/editor_subclass.h"
#include "search/find_panel.h"
#include "search/quick_open.h"
#include "tools/build_output.h"
#include "tools/file_hash.h"
#include "ui/commands.h"
#include "ui/hash_messages.h"
#include "ui/layout.h"
#include "ui/main_window_parts.h"
#include "ui/menu_bar.h"
#include "base/modal.h"
#include "ui/mouse_input.h"
#include "ui/scroll_strips.h"
#include "ui/themes.h"
#include "ui/toolbar.h"
#include "ui/window_helpers.h"
#include "base/clipboard.h"

#include <memory>

#include <commctrl.h>

#include <Scintilla.h>

namespace {

void OnHashResult(HWND window, LPARAM lParam) {
    std::unique_ptr<HashOutcome> outcome(reinterpret_cast<HashOutcome*>(lParam));
    const int status = outcome ? outcome->Status : HashCannotRead;
    const std::wstring title = outcome ? HashAlgorithmLabel(outcome->Algorithm) : L"";
    if (status == HashOk) {
        HashResultText = outcome->Digest;
        // The digest is shown either way, so it can still be read off the box.
        const bool copied = PutTextOnClipboard(window, outcome->Digest);
        const std::wstring text = title + L": " + outcome->Digest + L"\n" +
                                  Localized(HashMessageTexts, copied ? HashCopied : HashCopyFailed);
        ShowMessageBox(window, text, title, copied ? MB_ICONINFORMATION : MB_ICONWARNING);
    } else if (status == HashUnavailable) {
        ShowMessageBox(window, title + L": " + Localized(HashMessageTexts, HashAlgorithmMissing), L"Tarvelo", MB_ICONWARNING);
    } else if (status == HashFileChanged) {
        ShowMessageBox(window, Localized(HashMessageTexts, HashChangedWhileRead), L"Tarvelo", MB_ICONWARNING);
    } else {
        ShowMessageBox(window, Localized(HashMessageTexts, HashReadFailed), L"Tarvelo", MB_ICONWARNING);
    }
}

bool OnTimer(HWND window, WPARAM id) {
    switch (id) {
    case TimerCrashSnapshot:
        WriteCrashSnapshot();
        return true;
    case TimerCrashSnapshotSoon:
        KillTimer(window, id);
        WriteCrashSnapshot();
        return true;
    case TimerTooltipDelay:
        KillTimer(window, id);
        if (TooltipPendingButton >= 0) {
            int button = TooltipPendingButton;
            TooltipPendingButton = -1;
            if (button == ToolbarHotButton) ShowTooltip(button);
        }
        return true;
    case TimerTooltipHide:
        KillTimer(window, id);
        if (TooltipWindow && IsWindowVisible(TooltipWindow)) ShowWindow(TooltipWindow, SW_HIDE);
        return true;
    case TimerActivationCheck:
        KillTimer(window, id);
        if (GetForegroundWindow() == window && ActiveTabIndex >= 0) CheckExternalChange(ActiveTabIndex);
        return true;
    }
    return false;
}

// The build output takes dropped files like every editor (CreateEditorWindow accepts them), but
// its own procedure has no use for them: they open as tabs, as a drop anywhere else does.
LRESULT CALLBACK BuildOutputDropProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_DROPFILES) {
        OpenDroppedFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    }
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, BuildOutputDropProc, 0);
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

bool HandleMainWindowPrivateMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_TIMER:
        if (!OnTimer(window, wParam)) return false;
        *result = 0;
        return true;
    case HashResultMessage:
        OnHashResult(window, lParam);
        *result = 0;
        return true;
    case CreateDeferredWindowsMessage:
        CreateDeferredWindows(window);
        // Before any input is read (posted messages come first): the tabs restored behind the
        // active one, then the recent-files store the restore held back, then what went wrong
        // since start-up (a pending tab's failed read among it).
        FinishStartupRestore();
        ShowHeldNotices(window);
        *result = 0;
        return true;
    case ToolbarIconsReadyMessage:
        FinishLoadingToolbarIcons();
        InvalidateRect(window, &Layout.Toolbar, FALSE);
        *result = 0;
        return true;
    case ApplyPendingScrollMessage:
        PendingScrollPosted = 0;
        ApplyPendingFirstVisibleLine();
        *result = 0;
        return true;
    }
    return false;
}

void CreateDeferredWindows(HWND mainWindow) {
    if (DeferredWindowsCreated) return;
    DeferredWindowsCreated = 1;
    HINSTANCE instance = GetModuleHandleW(nullptr);

    // Created hidden: showing a pop-up and hiding it at once only flashes it, and under X11 the
    // hiding waits for the window manager (about two seconds without one).
    PaletteWindow = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"TarveloPopup", L"", WS_POPUP | WS_BORDER, 100,
                                    40, 560, 320, mainWindow, nullptr, instance, nullptr);

    const DWORD popupExStyle = WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    DropdownMenuWindow = CreateWindowExW(popupExStyle, L"VyrMenuPop", L"", WS_POPUP, 0, 0, 10, 10, mainWindow,
                                         nullptr, instance, nullptr);
    SubmenuWindow = CreateWindowExW(popupExStyle, L"VyrSubPop", L"", WS_POPUP, 0, 0, 10, 10, mainWindow, nullptr,
                                    instance, nullptr);

    CreateFindPanel(mainWindow);

    SplitEditorWindow = CreateWindowExW(0, L"Scintilla", L"", WS_CHILD, 0, 0, 10, 10, mainWindow,
                                        reinterpret_cast<HMENU>(2001), instance, nullptr);
    if (SplitEditorWindow) {
        ApplyDarkModeToWindow(SplitEditorWindow);
        SplitEditorPrevWndProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            SplitEditorWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditorSubclassProc)));
        DragAcceptFiles(SplitEditorWindow, TRUE);
    }

    BuildOutputEditor = CreateEditorWindow(mainWindow);
    if (BuildOutputEditor) {
        ApplyLanguageStyles(BuildOutputEditor, 0);
        Sci(BuildOutputEditor, SCI_SETREADONLY, 1, 0);
        SetWindowSubclass(BuildOutputEditor, BuildOutputDropProc, 0, 0);
        ShowWindow(BuildOutputEditor, SW_HIDE);
    }

    CloseFindPanel();
}
