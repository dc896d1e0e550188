// Typing into an 8 MiB C file in the real main window with the outline panel shown: UI-thread
// time per keystroke until the message queue is idle, against the same keystrokes with the
// panel hidden, in the same run.
#include <Scintilla.h>

#include <cstdio>
#include <string>

#include "app/startup.h"
#include "bench_support.h"
#include "documents/open_save.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "search/outline.h"
#include "search/outline_panel.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "base/modal.h"

namespace {

constexpr size_t FileBytes = 8388608 - 4096;  // just under the large-file threshold
constexpr int Keystrokes = 20;

std::string MakeSource() {
    std::string text;
    int n = 0;
    while (text.size() < FileBytes - 400) {
        text += "// Adds the values of item " + std::to_string(n) + "\n";
        text += "static int compute_" + std::to_string(n) + "(const int *values, int count) {\n";
        text += "    int total = 0;\n    for (int i = 0; i < count; ++i) total += values[i];\n";
        text += "    return total;\n}\n\nstatic const char *name_" + std::to_string(n) + " = \"x\";\n\n";
        ++n;
    }
    return text;
}

// Seconds per keystroke: a character typed in the middle of the file, then every message it
// caused (notifications, paints of the editor and the panel) handled.
double TypeKeys(HWND editor) {
    const Sci_Position middle = SendMessageW(editor, SCI_POSITIONFROMLINE, SendMessageW(editor, SCI_GETLINECOUNT, 0, 0) / 2, 0);
    SendMessageW(editor, SCI_GOTOPOS, middle, 0);
    Pump();
    return BestSeconds(3, [&] {
        for (int k = 0; k < Keystrokes; ++k) {
            SendMessageW(editor, WM_CHAR, 'a' + k % 26, 1);
            Pump();
        }
    }) / Keystrokes;
}

}  // namespace

int wmain() {
    Scintilla_RegisterClasses(GetModuleHandleW(nullptr));
    RegisterApplicationWindowClasses(GetModuleHandleW(nullptr));
    Modal().MessageBox = [](HWND, const std::wstring&, const std::wstring&, UINT) { return IDNO; };
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring path = BenchTempFolder() + L"\\outline_typing.c";
    const std::string text = MakeSource();
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);

    UiIni.OutlineVisible = 1;
    HWND window = CreateMainWindow(GetModuleHandleW(nullptr));
    ShowWindow(window, SW_SHOWNOACTIVATE);
    OpenFileInTab(path);
    LayoutMainWindow();
    Pump();
    HWND editor = ActiveTab() ? ActiveTab()->Editor : nullptr;
    if (!editor) {
        std::printf("could not open the file: %zu tabs, active %d, window %p\n", DocumentTabs.size(), ActiveTabIndex, (void*)window);
        return 1;
    }
    SyncOutlineWithCaret();
    std::printf("%zu outline rows\n", OutlineEntries.size());
    const double shown = TypeKeys(editor);

    UiIni.OutlineVisible = 0;
    LayoutMainWindow();
    Pump();
    const double hidden = TypeKeys(editor);
    ReportRatio("keystroke in an 8 MiB C file, outline shown vs hidden", "ms", shown * 1000, hidden * 1000,
                "program < 16 ms");
    if (ActiveTab()) ActiveTab()->Modified = 0;
    DestroyWindow(window);
    DeleteFileW(path.c_str());
    return 0;
}
