// Opening an 8 MiB file into a tab end to end (read, detect, decode, hand to the editor, the
// tab's bookkeeping and the recent-files update), against reading the same bytes with
// ReadFile and handing them to a plain editor with SCI_SETTEXT, in the same run.
#include "bench_support.h"

#include <Scintilla.h>
#include <string>

#include "documents/open_save.h"
#include "documents/tabs.h"
#include "ui/main_window.h"
#include "base/modal.h"

namespace {

// 8 MiB, that is 8,388,608 bytes.
constexpr size_t FileBytes = 8388608;
// Each measure keeps the best of 7 runs.
constexpr int Repeats = 7;

// Repeats the line while a whole copy fits, then pads with 'x' to exactly FileBytes. For example,
// a 60-byte line gives 139,810 copies (8,388,600 bytes) plus 8 'x'. Because the padding is ASCII,
// a multi-byte line is never cut inside a character.
std::string MakeText(const std::string& line) {
    std::string text;
    text.reserve(FileBytes);
    while (text.size() + line.size() <= FileBytes) text += line;
    text.append(FileBytes - text.size(), 'x');
    return text;
}

// One WriteFile of the whole text; 8 MiB fits the DWORD count.
void WriteWholeFile(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// The floor: the file's bytes read in one call and set as the text of an editor.
void ReadAndSetText(const std::wstring& path, HWND editor) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    // One byte beyond the file size stays zero, so the text passed to SCI_SETTEXT ends there.
    std::string bytes(static_cast<size_t>(size.QuadPart) + 1, '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(size.QuadPart), &read, nullptr);
    CloseHandle(file);
    SendMessageW(editor, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(bytes.c_str()));
    // Emptying the undo buffer leaves the editor without an undo step for the text it was given.
    SendMessageW(editor, SCI_EMPTYUNDOBUFFER, 0, 0);
}

// Returns the best of Repeats timings. after() runs outside the timed span and resets state, so
// each run starts from the same point.
double SecondsOf(const std::function<void()>& run, const std::function<void()>& after) {
    LARGE_INTEGER frequency, a, b;
    QueryPerformanceFrequency(&frequency);
    double best = 1e30;
    for (int i = 0; i < Repeats; ++i) {
        QueryPerformanceCounter(&a);
        run();
        QueryPerformanceCounter(&b);
        after();
        // Counter ticks divided by ticks per second give seconds.
        const double s = double(b.QuadPart - a.QuadPart) / double(frequency.QuadPart);
        if (s < best) best = s;
    }
    return best;
}

// The same close loop as the hex bench: Modified is cleared, and the loop stops if a close removes
// nothing.
void CloseEveryTab() {
    while (!DocumentTabs.empty()) {
        DocumentTabs[0].Modified = 0;
        const size_t before = DocumentTabs.size();
        CloseTab(0, 0);
        if (DocumentTabs.size() == before) break;
    }
}

}  // namespace

int wmain() {
    // Registers the Scintilla window class, which the plain editor below and the program's tabs
    // need.
    Scintilla_RegisterClasses(GetModuleHandleW(nullptr));
    HWND host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 1000, 700, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ShowWindow(host, SW_SHOWNOACTIVATE);
    MainWindow = host;
    Modal().MessageBox = [](HWND, const std::wstring&, const std::wstring&, UINT) { return IDNO; };
    // The baseline editor is set to UTF-8, so both cases' bytes are taken as UTF-8 text.
    HWND plain = CreateWindowExW(0, L"Scintilla", L"", WS_CHILD | WS_VISIBLE, 0, 0, 800, 600, host, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    SendMessageW(plain, SCI_SETCODEPAGE, SC_CP_UTF8, 0);

    struct Case {
        const char* Name;
        std::string Line;
    };
    const Case cases[] = {
        {"open 8 MiB ASCII text into a tab", "    value = compute(index, 42); // a typical source line\r\n"},
        {"open 8 MiB CJK UTF-8 text into a tab", "\xE4\xB8\xAD\xE6\x96\x87\xE6\x96\x87\xE6\x9C\xAC\xE8\xA1\x8C "
                                                  "mixed with ASCII \xE6\xB5\x8B\xE8\xAF\x95\n"},
    };
    const std::wstring folder = BenchTempFolder();
    for (const Case& c : cases) {
        // Each case reuses one file path, and the file is deleted at the end of its case.
        const std::wstring path = folder + L"\\open-bench.txt";
        WriteWholeFile(path, MakeText(c.Line));
        // An untimed read first, so both timings start with the file in the cache.
        ReadAndSetText(path, plain);  // warm the file cache for both
        const double baseline = SecondsOf([&] { ReadAndSetText(path, plain); },
                                          [&] { SendMessageW(plain, SCI_CLEARALL, 0, 0); });
        // Each open is followed, untimed, by closing every tab, so every run opens into an empty
        // tab list.
        const double program = SecondsOf([&] { OpenFileInTab(path); }, [] { CloseEveryTab(); });
        ReportRatio(c.Name, "ms", program * 1000, baseline * 1000, "none set; ReadFile + SCI_SETTEXT is the floor");
        DeleteFileW(path.c_str());
    }
    MainWindow = nullptr;
    DestroyWindow(host);
    return 0;
}
