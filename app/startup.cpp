/*
 * Registers the editing component and the main window class, creates the main window and opens
 * each command-line argument that names an existing file. It then shows the window and runs the
 * message loop until WM_QUIT. A failed registration or creation returns 1 before anything is
 * shown.
 */
#include "app/startup.h"
#include "ui/main_window.h"
#include <Scintilla.h>
#include <shellapi.h>
#include <string>
#include <vector>

int RunApplication(HINSTANCE instance, int showCommand) {
    if (!Scintilla_RegisterClasses(instance)) return 1;
    if (!RegisterMainWindowClass(instance)) return 1;
    HWND window = CreateMainWindow(instance);
    if (!window) return 1;

    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    for (int i = 1; argv && i < argc; ++i) {
        std::wstring arg = argv[i];
        if (arg.empty() || arg[0] == L'-' || arg[0] == L'/') continue;
        DWORD attributes = GetFileAttributesW(arg.c_str());
        // Names that do not exist are skipped here as well as folders.
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        OpenFileInMainWindow(arg);
    }
    if (argv) LocalFree(argv);

    ShowWindow(window, showCommand);
    UpdateWindow(window);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // After WM_QUIT, wParam holds the exit code given to PostQuitMessage.
    return static_cast<int>(msg.wParam);
}
