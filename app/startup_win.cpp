// RunApplication: single instance, libraries, configuration, window classes, main window,
// session restore, command-line files, the message loop and teardown.
#include "app/startup.h"

#include "documents/open_save.h"
#include "documents/session.h"
#include "documents/settings.h"
#include "search/find_all.h"
#include "search/find_panel.h"
#include "search/outline_panel.h"
#include "search/quick_open.h"
#include "search/results_list.h"
#include "tools/build_runner.h"
#include "ui/gdiplus_include.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/menu_bar.h"
#include "base/modal.h"
#include "ui/shortcuts.h"
#include "ui/side_bar.h"
#include "ui/themes.h"
#include "ui/toolbar.h"
#include "ui/ui_prefs.h"

#include <Scintilla.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

HANDLE SingleInstanceMutex = nullptr;
HICON AppIconSmall = nullptr;
HICON AppIconLarge = nullptr;

namespace {

constexpr wchar_t MainWindowClassName[] = L"TarveloClass";

enum HandOver { HandOverDone, HandOverRefused, HandOverNoWindow };

// Looks for the running instance's window (up to 20 times, 100 ms apart) and hands the files
// over.
HandOver HandOverToRunningInstance() {
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (HWND running = FindWindowW(MainWindowClassName, nullptr)) {
            if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
            SetForegroundWindow(running);
            BringWindowToTop(running);
            if (ForwardCommandLineToRunningInstance(running)) return HandOverDone;
            // A hand-over that fails or times out leaves the files to this process. When the
            // window went away meanwhile, the running instance was closing (it wrote its session
            // first) or is gone: this process is the one instance from now on.
            return IsWindow(running) ? HandOverRefused : HandOverNoWindow;
        }
        Sleep(100);
    }
    return HandOverNoWindow;
}

void AllowDarkModeForApplication() {
    HMODULE uxtheme = LoadLibraryW(L"uxtheme.dll");
    if (!uxtheme) return;
    using SetPreferredAppModeFn = int(WINAPI*)(int);
    auto fn = reinterpret_cast<SetPreferredAppModeFn>(
        reinterpret_cast<void*>(GetProcAddress(uxtheme, "SetPreferredAppMode")));
    if (fn) fn(1);
}

HICON LoadAppIcon(HINSTANCE instance, int size) {
    auto icon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
    if (!icon) {
        std::wstring file = GetExecutableFolder() + L"appicon.ico";
        icon = static_cast<HICON>(LoadImageW(nullptr, file.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE));
    }
    return icon;
}

void MaximizeToWorkArea(HWND window) {
    MaximizeSavedPlacement.length = sizeof(WINDOWPLACEMENT);
    GetWindowPlacement(window, &MaximizeSavedPlacement);
    MONITORINFO info{sizeof(info)};
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) {
        const RECT& w = info.rcWork;
        SetWindowPos(window, nullptr, w.left, w.top, w.right - w.left, w.bottom - w.top, SWP_NOOWNERZORDER);
    }
    WindowMaximized = 1;
}

}  // namespace

void RegisterApplicationWindowClasses(HINSTANCE instance) {
    struct ClassSpec {
        const wchar_t* Name;
        WNDPROC Procedure;
        int BackgroundSlot;  // -1: none, class style 0
    };
    const ClassSpec classes[] = {
        {MainWindowClassName, MainWndProc, UiColorWindow},
        {L"VyrSide", SideBarWndProc, UiColorBar},
        {L"TarveloPopup", PalettePopupWindowProc, UiColorWindow},
        {L"VyrResult", FindPanelWndProc, UiColorBar},
        {L"VyrResultList", ResultListWndProc, UiColorEditorArea},
        {L"VyrOutline", OutlineWindowProc, UiColorEditorArea},
        {L"VyrMenuPop", PopupMenuWndProc, -1},
        {L"VyrSubPop", DefWindowProcW, -1},
    };
    HBRUSH mainBrush = nullptr;
    for (const ClassSpec& entry : classes) {
        WNDCLASSEXW wc{sizeof(wc)};
        wc.lpfnWndProc = entry.Procedure;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = entry.Name;
        if (entry.BackgroundSlot >= 0) {
            wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
            // The popup shares the main window's brush; the brushes live as long as the process.
            if (entry.Procedure == PalettePopupWindowProc && mainBrush) wc.hbrBackground = mainBrush;
            else wc.hbrBackground = CreateSolidBrush(ThemeColors[entry.BackgroundSlot]);
            if (entry.Procedure == MainWndProc) mainBrush = wc.hbrBackground;
        }
        RegisterClassExW(&wc);
    }
}

HWND CreateMainWindow(HINSTANCE instance) {
    HWND window = CreateWindowExW(0, MainWindowClassName, L"Tarvelo", WS_POPUP | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 1100, 720, nullptr, nullptr, instance, nullptr);
    MainWindow = window;
    return window;
}

int RunApplication(HINSTANCE instance) {
    SetProcessDPIAware();
    SingleInstanceMutex = CreateMutexW(nullptr, FALSE, L"Tarvelo_SingleInstance");
    if (SingleInstanceMutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        const HandOver handOver = HandOverToRunningInstance();
        if (handOver == HandOverDone) return 0;
        // The running instance keeps its session: this process opens its own files only.
        SessionStores.SessionFilesOwnedElsewhere = handOver == HandOverRefused;
    }

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR gdiplusToken = 0;
    Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, nullptr);

    StartLoadingToolbarIcons();

    if (!Scintilla_RegisterClasses(instance)) {
        ShowMessageBox(nullptr, L"\u65e0\u6cd5\u6ce8\u518c Scintilla \u7f16\u8f91\u5668\u63a7\u4ef6", L"Tarvelo",
                       MB_ICONERROR);
        FinishLoadingToolbarIcons();
        Gdiplus::GdiplusShutdown(gdiplusToken);
        return 1;
    }

    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    AllowDarkModeForApplication();

    // What goes wrong from here until the window is on screen is told once it is.
    HoldNotices = 1;
    LoadSettings();
    LoadUiPrefs();
    LoadKeyBindings();
    LoadBuildRules();

    RegisterApplicationWindowClasses(instance);
    HWND window = CreateMainWindow(instance);
    if (!window) {
        HoldNotices = 0;
        FinishLoadingToolbarIcons();
        Gdiplus::GdiplusShutdown(gdiplusToken);
        CoUninitialize();
        return 1;
    }
    DragAcceptFiles(window, TRUE);

    AppIconSmall = LoadAppIcon(instance, 16);
    AppIconLarge = LoadAppIcon(instance, 32);
    if (AppIconSmall) SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(AppIconSmall));
    if (AppIconLarge) SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(AppIconLarge));

    BeginStartupRestore();
    RestoreSession();
    RecoverCrashSnapshot();
    const NamedPaths named = SortNamedPaths(CommandLineFilesToOpen());
    for (const std::wstring& path : named.Files) OpenFileInTab(path);
    ReportPathsNotOpened(named.Unreachable);

    LayoutMainWindow();
    if (UiIni.StartMaximized) MaximizeToWorkArea(window);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    // Its handler also completes the tabs restored behind the active one, writes the stores the
    // restore changed and shows the held messages, once the window is on screen and the
    // deferred windows exist.
    PostMessageW(window, CreateDeferredWindowsMessage, 0, 0);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }

    // A search the closing window cancelled ends within a line of each file it is in. One still
    // running after this would meet the objects the exit destroys, so the process then ends
    // without destroying them (ExitProcess stops the other threads first).
    StopFindInFiles();
    const bool searchesEnded = WaitForFindInFilesThreads(5000);
    if (AppIconSmall) DestroyIcon(AppIconSmall);
    if (AppIconLarge) DestroyIcon(AppIconLarge);
    AppIconSmall = AppIconLarge = nullptr;
    FinishLoadingToolbarIcons();
    Gdiplus::GdiplusShutdown(gdiplusToken);
    CoUninitialize();
    if (!searchesEnded) ExitProcess(0);
    return 0;
}
