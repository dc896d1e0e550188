// The main window procedure: creation, destruction, closing and log-off, size, activation,
// painting and hit testing. Keys, commands and files are in main_window_input_win.cpp, editor
// notifications in main_window_notify_win.cpp, timers and private messages in
// main_window_messages_win.cpp.
#include "ui/main_window.h"

#include "base/paint_buffer.h"
#include "documents/open_save.h"
#include "documents/session.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "search/outline_panel.h"
#include "tools/build_output.h"
#include "tools/build_runner.h"
#include "ui/layout.h"
#include "ui/main_window_parts.h"
#include "ui/menu_bar.h"
#include "ui/menu_model.h"
#include "base/modal.h"
#include "ui/mouse_input.h"
#include "ui/scroll_strips.h"
#include "ui/side_bar.h"
#include "ui/status_bar.h"
#include "ui/tab_bar.h"
#include "ui/themes.h"
#include "ui/toolbar.h"
#include "ui/ui_prefs.h"

#include <string>

HWND MainWindow = nullptr;
WNDPROC SplitEditorPrevWndProc = nullptr;
int DeferredWindowsCreated = 0;
int SessionStateSaved = 0;
int WasMinimized = 0;
DWORD RestoredFromMinimizedTick = 0;
DWORD ReadOnlyBeepTick = 0;

bool ActivationLeavesApplication(HWND newlyActive) {
    if (!newlyActive) return true;
    DWORD process = 0;
    GetWindowThreadProcessId(newlyActive, &process);
    return process != GetCurrentProcessId();
}

namespace {

PaintBuffer MainWindowBuffer;

bool Meets(const RECT& region, const RECT& update) {
    RECT overlap{};
    return IntersectRect(&overlap, &region, &update) != FALSE;
}

bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

void SaveSessionOnce() {
    if (SessionStateSaved) return;
    SaveSession();
    SaveUiPrefs();
    SessionStateSaved = 1;
}

void OnCreate(HWND window) {
    // Everything called from here reaches the window through MainWindow.
    MainWindow = window;
    HINSTANCE instance = GetModuleHandleW(nullptr);

    WNDCLASSEXW tip{sizeof(tip)};
    tip.lpfnWndProc = TooltipWndProc;
    tip.hInstance = instance;
    tip.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    tip.lpszClassName = L"VyrTipPop";
    RegisterClassExW(&tip);
    TooltipWindow = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"VyrTipPop",
                                    L"", WS_POPUP, 0, 0, 10, 10, window, nullptr, instance, nullptr);

    CreateSharedFonts();

    SideBarWindow = CreateWindowExW(0, L"VyrSide", L"", WS_CHILD, 0, 0, 220, 100, window,
                                    reinterpret_cast<HMENU>(1), instance, nullptr);
    ApplyDarkModeToWindow(SideBarWindow);
    if (SideBarWindow) ShowWindow(SideBarWindow, SW_SHOW);
    OutlineWindow = CreateWindowExW(0, L"VyrOutline", L"", WS_CHILD, 0, 0, 100, 100, window,
                                    reinterpret_cast<HMENU>(36), instance, nullptr);
    ApplyDarkModeToWindow(OutlineWindow);

    BuildMenuModel();
    RelabelMenusForLanguage();
    RebuildFolderTree();

    OpenNewTab(L"", window);
    SetTimer(window, TimerCrashSnapshot, CrashSnapshotIntervalMs, nullptr);
}

void OnDestroy(HWND window) {
    KillTimer(window, TimerCrashSnapshot);
    // A snapshot still being written lands before the process goes.
    StopCrashSnapshotWriter();
    if (SplitEditorWindow) {
        DestroyWindow(SplitEditorWindow);
        SplitEditorWindow = nullptr;
    }
    ReleaseTabBarMeasureDc();
    DeleteSharedFonts();
    MainWindowBuffer.Release();
    SaveSessionOnce();
    PostQuitMessage(0);
}

// Closes tab 0 and asks like any close; a pinned tab is asked about too (it must not make the
// window impossible to close), and keeps its pin when the user refuses.
bool CloseFirstTabForShutdown() {
    if (DocumentTabs.empty()) return true;
    size_t before = DocumentTabs.size();
    int wasPinned = DocumentTabs[0].Pinned;
    DocumentTabs[0].Pinned = 0;
    CloseTab(0, 0);
    if (DocumentTabs.size() == before) {
        DocumentTabs[0].Pinned = wasPinned;
        return false;
    }
    return true;
}

LRESULT OnClose(HWND window) {
    SaveSessionOnce();
    while (!DocumentTabs.empty()) {
        if (!CloseFirstTabForShutdown()) {
            // Refused: the window stays; the next close writes the session again. The crash
            // snapshot stays too, since unsaved work is still open.
            SessionStateSaved = 0;
            return 0;
        }
    }
    DeleteCrashFile();
    DestroyWindow(window);
    return 0;
}

// Log-off: ask about every unsaved tab (without closing any) and keep the session.
LRESULT OnQueryEndSession() {
    SaveSessionOnce();
    for (size_t i = 0; i < DocumentTabs.size(); ++i) {
        if (!DocumentTabs[i].Modified) continue;
        int answer = AskToSaveTab(static_cast<int>(i));
        if (answer == IDCANCEL) {
            SessionStateSaved = 0;
            return FALSE;
        }
        if (answer == IDYES) {
            SaveDocument(static_cast<int>(i), DocumentTabs[i].Path.empty() ? 1 : 0);
            if (i < DocumentTabs.size() && DocumentTabs[i].Modified) {
                SessionStateSaved = 0;
                return FALSE;
            }
        }
    }
    return TRUE;
}

LRESULT OnEndSession(WPARAM ending) {
    if (!ending) {
        // Someone else cancelled the log-off: carry on as before.
        SessionStateSaved = 0;
        return 0;
    }
    SaveSessionOnce();
    // Unsaved work the user chose to keep open (or was never asked about, on a forced log-off)
    // stays recoverable through a fresh crash snapshot.
    bool unsaved = false;
    for (const DocumentTab& tab : DocumentTabs) unsaved = unsaved || tab.Modified;
    if (unsaved) {
        WriteCrashSnapshot();
        WaitForCrashSnapshotWriter();  // the process may end as soon as this returns
    } else {
        DeleteCrashFile();
    }
    return 0;
}

void OnActivate(HWND window, WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) != WA_INACTIVE) {
        DocumentTab* tab = ActiveTab();
        if (!tab) return;
        if (tab->Editor && !tab->Hex.Shown) SetFocus(tab->Editor);
        if (SkipNextActivationCheck) SkipNextActivationCheck = 0;
        else SetTimer(window, TimerActivationCheck, ActivationCheckDelayMs, nullptr);
        return;
    }
    HideTooltip();
    // The program's own boxes (save question, reload question) take the activation too;
    // saving then would answer the question before the user does.
    if (!UiIni.AutoSaveOnFocusLoss || !ActivationLeavesApplication(reinterpret_cast<HWND>(lParam))) return;
    // A tab whose file it could not read, or whose text cannot give back all of its file's bytes,
    // is saved only when the user says so.
    for (size_t i = 0; i < DocumentTabs.size(); ++i) {
        const DocumentTab& tab = DocumentTabs[i];
        if (tab.Modified && !tab.Path.empty() && !tab.ReadOnlyByAttribute && !tab.FileUnread &&
            !tab.TextLosesFileBytes)
            SaveDocument(static_cast<int>(i), 0);
    }
}

void PaintScrollStripsWhenNeeded(HDC dc, const RECT& update) {
    DocumentTab* tab = ActiveTab();
    bool hex = tab && tab->Hex.Shown;
    if (Meets(Layout.VScrollBar, update) || Meets(Layout.HScrollBar, update) || (hex && Meets(Layout.EditorArea, update)))
        PaintScrollBarsAndHexView(dc);
}

void PaintRegions(HDC dc, const RECT& update, const RECT& client) {
    if (Meets(Layout.TitleBar, update)) PaintTitleBar(dc);
    if (Meets(Layout.MenuBar, update)) PaintMenuBar(dc);
    if (Meets(Layout.Toolbar, update)) PaintToolbar(dc);
    if (Meets(Layout.TabBar, update)) PaintTabBar(dc);
    if (DistractionFreeActive) {
        RECT rest{client.left, Layout.TabBar.bottom, client.right, client.bottom};
        if (Meets(rest, update)) FillRectWithColor(dc, rest, ThemeColors[UiColorWindow]);
        PaintScrollStripsWhenNeeded(dc, update);
        return;
    }
    if (Meets(Layout.StatusBar, update)) PaintStatusBar(dc);
    if (Meets(Layout.EditorArea, update)) FillRectWithColor(dc, Layout.EditorArea, ThemeColors[UiColorEditorArea]);
    PaintScrollStripsWhenNeeded(dc, update);
    if (BuildOutputVisible && !IsEmptyRect(Layout.BuildPanel) && Meets(Layout.BuildPanel, update)) PaintBuildOutputHeader(dc);
    if (SplitViewActive && !IsEmptyRect(Layout.Splitter) && Meets(Layout.Splitter, update)) {
        FillRectWithColor(dc, Layout.Splitter, ThemeColors[UiColorBar]);
        int centre = (Layout.Splitter.left + Layout.Splitter.right) / 2;
        RECT line{centre - 1, Layout.Splitter.top, centre + 1, Layout.Splitter.bottom};
        bool lit = SplitterHot || SplitterDragActive;
        FillRectWithColor(dc, line, ThemeColors[lit ? UiColorAccent : UiColorBorder]);
    }
}

void OnPaint(HWND window) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    if (client.right > 0 && client.bottom > 0) {
        PaintRegions(MainWindowBuffer.Begin(dc, client.right, client.bottom), ps.rcPaint, client);
        RECT copy{};
        IntersectRect(&copy, &ps.rcPaint, &client);
        MainWindowBuffer.Show(copy);
        MainWindowBuffer.End();
    }
    EndPaint(window, &ps);
}

LRESULT OnHitTest(HWND window, LPARAM lParam) {
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ScreenToClient(window, &p);
    RECT client{};
    GetClientRect(window, &client);
    bool onButton = p.y < TitleBarHeight && CaptionButtonAt(p.x, p.y) != CaptionNone;
    return MainWindowHitTestAt(p.x, p.y, client.right, client.bottom, onButton, FullScreenActive || WindowMaximized);
}

}  // namespace

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A control's notification (the editors send WM_COMMAND when they take the focus) is no
    // command and must not pull the deferred windows forward.
    bool command = message == WM_COMMAND && lParam == 0;
    if (!DeferredWindowsCreated && (message == WM_KEYDOWN || message == WM_CHAR || message == WM_SYSKEYDOWN ||
                                    command || message == WM_COPYDATA))
        CreateDeferredWindows(window);

    switch (message) {
    case WM_CREATE:
        OnCreate(window);
        return 0;
    case WM_DESTROY:
        OnDestroy(window);
        return 0;
    case WM_CLOSE:
        return OnClose(window);
    case WM_QUERYENDSESSION:
        return OnQueryEndSession();
    case WM_ENDSESSION:
        return OnEndSession(wParam);
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED) {
            WasMinimized = 1;
            return 0;
        }
        if (WasMinimized) {
            WasMinimized = 0;
            RestoredFromMinimizedTick = GetTickCount();
        }
        LayoutMainWindow();
        break;
    case WM_GETMINMAXINFO:
        ApplyMainWindowMinimumSize(reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_ACTIVATE:
        OnActivate(window, wParam, lParam);
        break;
    case WM_SETFOCUS:
        if (DocumentTab* tab = ActiveTab(); tab && tab->Editor && !tab->Hex.Shown) SetFocus(tab->Editor);
        break;
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_NCPAINT:
        return 0;
    case WM_NCHITTEST:
        return OnHitTest(window, lParam);
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTCAPTION) {
            ToggleMaximizeToWorkArea(window);
            return 0;
        }
        break;
    case WM_LBUTTONDBLCLK: {
        const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
        if (y < TitleBarHeight && CaptionButtonAt(x, y) == CaptionNone) {
            ToggleMaximizeToWorkArea(window);
            return 0;
        }
        // Elsewhere a quick second click is a press of its own: two clicks on a button act twice.
        LRESULT result = 0;
        if (HandleMainWindowMouse(window, WM_LBUTTONDOWN, wParam, lParam, &result)) return result;
        break;
    }
    case WM_SETCURSOR:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_CAPTURECHANGED:
    case WM_MOUSELEAVE: {
        LRESULT result = 0;
        if (HandleMainWindowMouse(window, message, wParam, lParam, &result)) return result;
        break;
    }
    default: {
        LRESULT result = 0;
        if (HandleMainWindowInput(window, message, wParam, lParam, &result)) return result;
        if (HandleMainWindowNotify(window, message, wParam, lParam, &result)) return result;
        if (HandleMainWindowPrivateMessage(window, message, wParam, lParam, &result)) return result;
        break;
    }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int AskToSaveTab(int index) {
    if (index < 0 || index >= static_cast<int>(DocumentTabs.size())) return IDNO;
    std::wstring text = Localized(TabPromptTexts, PromptSaveChanges);
    size_t at = text.find(L"%s");
    if (at != std::wstring::npos) text.replace(at, 2, DocumentTabs[index].Title);
    return ShowMessageBox(MainWindow, text, L"Tarvelo", MB_YESNOCANCEL | MB_ICONQUESTION);
}
