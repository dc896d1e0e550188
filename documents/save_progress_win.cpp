// The save-progress window of the outermost large save, and the message pump that keeps the
// UI thread's timers and posted messages running between chunks.
#include "documents/atomic_save.h"
#include "documents/document_events.h"

#include <commctrl.h>
#include <algorithm>
#include <cstdio>

// Shows a modal progress window for the outermost large save and keeps the UI thread's messages
// flowing between chunks. ShowSaveProgress builds the window, disables its owner and publishes
// SaveProgressHwnd and SaveProgressBar. PumpSaveProgress then drains queued messages until the
// window's own timer tick, moves the bar and reports whether cancellation was asked for.
// HideSaveProgress tears it down. The cancel button, closing the window and destroying it from
// outside all end in a cancel that the save sees at its next pump.
HWND SaveProgressHwnd = nullptr;
HWND SaveProgressBar = nullptr;

namespace {

const wchar_t SaveProgressClass[] = L"TarveloSaveProg";
// The main window was already disabled (by another modal window) when the progress window
// appeared; it is then left disabled afterwards.
bool OwnerWasDisabled = false;
// Starts true so that ReleaseOwner does nothing until ShowSaveProgress has disabled an owner and
// cleared it.
bool OwnerReleased = true;

// Once per window: enable the owner again, before the window goes so activation returns to it.
void ReleaseOwner(HWND window) {
    if (OwnerReleased) return;
    OwnerReleased = true;
    HWND owner = GetWindow(window, GW_OWNER);
    if (owner && IsWindow(owner) && !OwnerWasDisabled) EnableWindow(owner, TRUE);
}

}  // namespace

// Below 1 GiB the text is whole MiB, truncated (500 MiB gives "500 MB"). From 1 GiB up it is GiB
// to one decimal.
std::wstring SaveProgressSizeText(uint64_t total) {
    wchar_t text[64];
    const uint64_t gib = 1ull << 30;
    if (total < gib) {
        swprintf(text, 64, L"%u MB", (unsigned)(total >> 20));
    } else {
        // Adding half a GiB to ten times the size rounds to the nearest tenth: 1.5 GiB gives
        // (16106127360 + 536870912) / 1073741824 = 15, so "1.5 GB".
        uint64_t tenths = (total * 10 + (1ull << 29)) / gib;
        swprintf(text, 64, L"%u.%u GB", (unsigned)(tenths / 10), (unsigned)(tenths % 10));
    }
    return text;
}

LRESULT CALLBACK SaveProgressWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // Only raises the flag; the save stops at its next PumpSaveProgress.
        if (LOWORD(wParam) == SaveProgressCancelId) {
            SaveCancelRequested = 1;
            return 0;
        }
        break;
    case WM_CLOSE:
        SaveCancelRequested = 1;
        // The globals are cleared before DestroyWindow so the pump sees the window gone, not a
        // handle being destroyed.
        if (SaveProgressHwnd == window) {
            SaveProgressHwnd = nullptr;
            SaveProgressBar = nullptr;
        }
        KillTimer(window, SaveProgressTimer);
        ReleaseOwner(window);
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        // Also when destroyed from outside: the save sees it gone and stops.
        if (SaveProgressHwnd == window) {
            SaveProgressHwnd = nullptr;
            SaveProgressBar = nullptr;
        }
        ReleaseOwner(window);
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int ShowSaveProgress(uint64_t total) {
    // Returns 0 without a window for nested saves, while one is already up, or for totals under
    // the threshold; the cancel flag is reset only when a window is actually made.
    if (SaveNestingDepth > 1 || SaveProgressHwnd || total < SaveProgressThreshold) return 0;
    SaveCancelRequested = 0;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = SaveProgressWndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_3DFACE + 1);
    wc.lpszClassName = SaveProgressClass;
    // A class left registered by an earlier call is reused.
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 0;

    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    const int width = 400, height = 112;
    int x = 0, y = 0;
    CenterOverDocumentOwner(width, height, x, y);
    const HWND main = DocumentOwnerWindow();
    HWND owner = (main && IsWindow(main)) ? main : nullptr;
    HWND window = CreateWindowExW(WS_EX_DLGMODALFRAME, SaveProgressClass, L"Tarvelo - \u4FDD\u5B58\u6587\u4EF6",
                                  WS_POPUPWINDOW | WS_DLGFRAME, x, y, width, height, owner, nullptr, instance, nullptr);
    if (!window) return 0;

    HFONT font = (HFONT)GetStockObject(DEFAULT_GUI_FONT);
    std::wstring status = L"\u6B63\u5728\u5199\u5165 " + SaveProgressSizeText(total) + L" ...";
    HWND label = CreateWindowExW(0, L"STATIC", status.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, 14, 12, 372,
                                 20, window, nullptr, instance, nullptr);
    HWND bar = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE | PBS_SMOOTH, 14, 38, 372, 20, window,
                               nullptr, instance, nullptr);
    HWND button = CreateWindowExW(0, L"BUTTON", L"\u53D6\u6D88", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                  158, 66, 84, 28, window, (HMENU)(INT_PTR)SaveProgressCancelId, instance, nullptr);
    for (HWND child : {label, button})
        if (child) SendMessageW(child, WM_SETFONT, (WPARAM)font, FALSE);
    if (bar) {
        SendMessageW(bar, PBM_SETRANGE32, 0, 1000);
        SendMessageW(bar, PBM_SETPOS, 0, 0);
    }

    SetTimer(window, SaveProgressTimer, SaveProgressTimerMs, nullptr);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    // Recorded before disabling, so ReleaseOwner re-enables only an owner this window disabled.
    OwnerWasDisabled = owner && !IsWindowEnabled(owner);
    OwnerReleased = false;
    if (owner) EnableWindow(owner, FALSE);
    // Published only once the window is complete, so PumpSaveProgress never works on a half-built
    // one.
    SaveProgressHwnd = window;
    SaveProgressBar = bar;
    return 1;
}

int PumpSaveProgress(uint64_t done, uint64_t total) {
    HWND window = SaveProgressHwnd;
    if (!window) return SaveCancelRequested;
    MSG msg;
    bool quit = false;
    WPARAM quitCode = 0;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The main loop must still see it: post it again once the drain is over.
            quit = true;
            quitCode = msg.wParam;
            break;
        }
        // The window's timer tick is removed without being dispatched and ends this drain, so a
        // steady stream of messages cannot keep the save from its next chunk.
        if (msg.message == WM_TIMER && msg.hwnd == window && msg.wParam == SaveProgressTimer) break;
        // IsDialogMessageW gives the window dialog keys (Enter on the default cancel button, Tab).
        // Everything it does not take, and everything once the window is gone, is dispatched
        // normally.
        if (!IsWindow(window) || !IsDialogMessageW(window, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (quit) PostQuitMessage((int)quitCode);
    // A dispatched message may have closed or destroyed the window. A window destroyed with its
    // owner is caught by IsWindow even if SaveProgressHwnd still holds it.
    if (SaveProgressHwnd != window || !IsWindow(window)) {
        // Closed, or destroyed with its owner: the save must not go on as if nothing happened.
        if (SaveProgressHwnd == window) SaveProgressHwnd = SaveProgressBar = nullptr;
        SaveCancelRequested = 1;
        return 1;
    }
    if (total != 0 && SaveProgressBar) {
        // Position in thousandths, capped at 1000: 3 GiB done of 4 GiB gives 750.
        uint64_t position = std::min<uint64_t>(done * 1000 / total, 1000);
        SendMessageW(SaveProgressBar, PBM_SETPOS, (WPARAM)position, 0);
    }
    return SaveCancelRequested;
}

void HideSaveProgress() {
    // A nested save leaves the window to the outermost one, which hides it.
    if (SaveNestingDepth > 1 || !SaveProgressHwnd) return;
    HWND window = SaveProgressHwnd;
    SaveProgressHwnd = nullptr;
    SaveProgressBar = nullptr;
    KillTimer(window, SaveProgressTimer);
    ReleaseOwner(window);
    DestroyWindow(window);
}
