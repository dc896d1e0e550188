/*
 * Registers and creates the main window, whose procedure keeps one Scintilla child filling the
 * client area and passes focus to it, and loads a file's bytes into that child with C++ colouring.
 * RegisterMainWindowClass must run before CreateMainWindow. The child exists only after WM_CREATE,
 * so OpenFileInMainWindow needs the window created first.
 */
#include "ui/main_window.h"
#include "editor/lexers.h"
#include <Scintilla.h>
#include <SciLexer.h>
#include <vector>

HWND MainWindow = nullptr;
static HWND SkeletonEditor = nullptr;

static LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // Created at 10x10; WM_SIZE then stretches it over the whole client area.
        SkeletonEditor = CreateWindowExW(0, L"Scintilla", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 10, 10,
                                         window, reinterpret_cast<HMENU>(2000), GetModuleHandleW(nullptr), nullptr);
        return 0;
    case WM_SIZE:
        if (SkeletonEditor) MoveWindow(SkeletonEditor, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_SETFOCUS:
        if (SkeletonEditor) SetFocus(SkeletonEditor);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterMainWindowClass(HINSTANCE instance) {
    WNDCLASSEXW wc{sizeof(wc)};
    wc.lpfnWndProc = MainWndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"TarveloClass";
    return RegisterClassExW(&wc) != 0;
}

HWND CreateMainWindow(HINSTANCE instance) {
    MainWindow = CreateWindowExW(0, L"TarveloClass", L"Tarvelo", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                 1100, 720, nullptr, nullptr, instance, nullptr);
    return MainWindow;
}

void OpenFileInMainWindow(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    // The buffer is sized from the file and then cut to the bytes ReadFile reported, so a failed
    // or short read loads only what arrived; an empty file skips the read.
    std::vector<char> bytes(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty()) ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    SendMessageW(SkeletonEditor, SCI_CLEARALL, 0, 0);
    // SCI_APPENDTEXT takes an explicit length, so the buffer needs no terminating zero.
    SendMessageW(SkeletonEditor, SCI_APPENDTEXT, bytes.size(), reinterpret_cast<LPARAM>(bytes.data()));
    SetEditorLexer(SkeletonEditor, LexerCpp);
    SendMessageW(SkeletonEditor, SCI_SETKEYWORDS, 0, reinterpret_cast<LPARAM>("int return void if else for while"));
    SendMessageW(SkeletonEditor, SCI_STYLESETFORE, SCE_C_WORD, RGB(0, 0, 200));
    SendMessageW(SkeletonEditor, SCI_STYLESETFORE, SCE_C_COMMENTLINE, RGB(0, 128, 0));
    SendMessageW(SkeletonEditor, SCI_STYLESETFORE, SCE_C_STRING, RGB(180, 0, 0));
    SendMessageW(SkeletonEditor, SCI_STYLESETFORE, SCE_C_NUMBER, RGB(200, 100, 0));
    // Colours from position 0 to the end (-1) so the new text is styled at once.
    SendMessageW(SkeletonEditor, SCI_COLOURISE, 0, -1);
}
