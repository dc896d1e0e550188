// Find in files over a generated tree of about 62 MiB in 2,000 files (four of them one line
// of almost 2 MiB), a plain word and a regular expression, against baselines of the same run:
// reading the same files under Wine (one after the other, and with as many threads as the search
// uses), and ripgrep run natively by scripts/bench.sh on the same tree (its times are passed in).
// Then the main window's answer time while a query typed a letter at a time searches the tree.
//   find_in_files_bench.exe --make-tree DIR
//   find_in_files_bench.exe --tree DIR [--rg-plain S --rg-regex S --rg1-plain S --rg1-regex S]
#include "bench_support.h"

#include <Scintilla.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/startup.h"
#include "base/modal.h"
#include "documents/encoding.h"
#include "search/find_all.h"
#include "search/find_in_files.h"
#include "search/find_panel.h"
#include "search/find_replace.h"
#include "ui/main_window.h"
#include "ui/side_bar.h"

namespace {

constexpr int Folders = 40;
constexpr int FilesPerFolder = 50;
constexpr size_t SmallFileBytes = 27 * 1024;
constexpr size_t LongLineBytes = 2000000;
constexpr int Repeats = 7;

uint32_t Seed = 12345;
uint32_t Next() {
    Seed = Seed * 1664525u + 1013904223u;
    return Seed >> 8;
}

const char* const Words[] = {"alpha", "beta",   "gamma", "delta",  "return", "value", "static", "int",
                             "const", "buffer", "index", "count",  "string", "Thread", "window", "paint",
                             "for",   "while",  "if",    "struct", "lorem",  "ipsum", "dolor",  "sit"};

// One line of code-like words; one line in about 500 holds the needle.
void AppendLine(std::string& out) {
    const int words = 4 + static_cast<int>(Next() % 9);
    for (int w = 0; w < words; ++w) {
        if (w) out += ' ';
        out += Words[Next() % (sizeof(Words) / sizeof(Words[0]))];
    }
    if (Next() % 500 == 0) out += (Next() & 1) ? " Needle_" : " needle_", out += std::to_string(Next() % 1000);
    out += (Next() % 4 == 0) ? "\r\n" : "\n";
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

void MakeTree(const std::wstring& root) {
    CreateDirectoryW(root.c_str(), nullptr);
    uint64_t total = 0;
    for (int f = 0; f < Folders; ++f) {
        const std::wstring folder = root + L"\\dir" + std::to_wstring(f);
        CreateDirectoryW(folder.c_str(), nullptr);
        for (int i = 0; i < FilesPerFolder; ++i) {
            std::string text;
            if (f % 10 == 0 && i == 0) {
                // One very long line with the needle near its end.
                while (text.size() < LongLineBytes - 64) text += Words[Next() % 24], text += ' ';
                text += "needle_77\n";
            } else {
                while (text.size() < SmallFileBytes) AppendLine(text);
            }
            total += text.size();
            WriteBytes(folder + L"\\file" + std::to_wstring(i) + L".c", text);
        }
    }
    std::printf("tree: %d files, %.1f MiB\n", Folders * FilesPerFolder, total / 1048576.0);
}

// The tree's files in the walk's order.
std::vector<std::wstring> TreeFiles(const std::wstring& root) {
    std::vector<std::wstring> files;
    for (int f = 0; f < Folders; ++f) {
        const std::wstring folder = root + L"\\dir" + std::to_wstring(f);
        WIN32_FIND_DATAW data{};
        HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(folder + L"\\" + data.cFileName);
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    return files;
}

// The baselines: every file of the tree listed and read whole, by `threads` threads.
uint64_t ReadTree(const std::wstring& root, int threads) {
    const std::vector<std::wstring> files = TreeFiles(root);
    std::atomic<size_t> next{0};
    std::atomic<uint64_t> bytes{0};
    auto read = [&] {
        for (size_t i = next++; i < files.size(); i = next++) bytes += ReadWholeFile(files[i]).size();
    };
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t) workers.emplace_back(read);
    read();
    for (std::thread& worker : workers) worker.join();
    return bytes;
}

size_t Search(const std::wstring& tree, const std::wstring& query, int flags) {
    FindRequest request;
    request.Query = query;
    request.Flags = flags;
    request.Folder = tree;
    const std::atomic<bool> cancel{false};
    return FindInFolder(request, cancel, FindReaderCount()).Hits.size();
}

// Another thread sends the window an empty message every few milliseconds and keeps the
// longest wait for its answer.
class AnswerTimer {
public:
    explicit AnswerTimer(HWND window) : Thread([this, window] {
        LARGE_INTEGER frequency, a, b;
        QueryPerformanceFrequency(&frequency);
        while (!Stop) {
            DWORD_PTR answer = 0;
            QueryPerformanceCounter(&a);
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer);
            QueryPerformanceCounter(&b);
            const double ms = double(b.QuadPart - a.QuadPart) * 1000.0 / double(frequency.QuadPart);
            if (ms > Worst) Worst = ms;
            Sleep(2);
        }
        Exited = true;
    }) {}
    // The longest wait, in milliseconds; the window's thread keeps answering until the prober ends.
    double Finish() {
        Stop = true;
        while (!Exited) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            Pump();
        }
        Thread.join();
        return Worst;
    }

private:
    std::atomic<bool> Stop{false};
    std::atomic<bool> Exited{false};
    std::atomic<double> Worst{0};
    std::thread Thread;
};

// Keeps the window's thread answering for `ms` milliseconds.
void PumpFor(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    while (static_cast<int>(end - GetTickCount()) > 0) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        Pump();
    }
}

// A nine-letter query typed a letter at a time, each letter searching the tree at once (the
// harshest case: a search per letter); returns the seconds from the last letter to its results.
double TypeQuery(const wchar_t* query) {
    const std::wstring full = query;
    LARGE_INTEGER frequency, a, b;
    QueryPerformanceFrequency(&frequency);
    for (size_t n = 1; n <= full.size(); ++n) {
        SetWindowTextW(FindEdit, full.substr(0, n).c_str());
        // Each letter searches at once here, instead of after the typing pause.
        KillTimer(FindPanelWindow, FindIncrementalTimerId);
        QueryPerformanceCounter(&a);
        RunFindAll();
        if (n < full.size()) PumpFor(60);
    }
    while (FindInFilesRunning()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        Pump();
    }
    QueryPerformanceCounter(&b);
    return double(b.QuadPart - a.QuadPart) / double(frequency.QuadPart);
}

double Arg(int argc, wchar_t** argv, const wchar_t* name) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (wcscmp(argv[i], name) == 0) return _wtof(argv[i + 1]);
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring tree;
    for (int i = 1; i + 1 < argc; ++i) {
        if (wcscmp(argv[i], L"--make-tree") == 0) {
            MakeTree(argv[i + 1]);
            return 0;
        }
        if (wcscmp(argv[i], L"--tree") == 0) tree = argv[i + 1];
    }
    if (tree.empty()) {
        tree = BenchTempFolder() + L"\\find-tree";
        MakeTree(tree);
    }
    OpenedFolder = tree;
    uint64_t readBytes = 0;
    // Wine reads a file slowly the first few times after it was written: warm up first so
    // neither side pays for it.
    const int readers = FindReaderCount();
    for (int i = 0; i < 3; ++i) ReadTree(tree, 1);
    // Interleaved, so the three figures share whatever else the machine is doing.
    double read = 1e30, readParallel = 1e30, plain = 1e30, regex = 1e30, greek = 1e30;
    size_t plainHits = 0, regexHits = 0;
    for (int r = 0; r < Repeats; ++r) {
        read = std::min(read, BestSeconds(1, [&] { readBytes = ReadTree(tree, 1); }));
        readParallel = std::min(readParallel, BestSeconds(1, [&] { ReadTree(tree, readers); }));
        plain = std::min(plain, BestSeconds(1, [&] { plainHits = Search(tree, L"needle", 0); }));
        regex = std::min(regex, BestSeconds(1, [&] { regexHits = Search(tree, L"needle_[0-9]+", SCFIND_REGEXP); }));
        // Folding letters beyond ASCII, with no ASCII letter to pick lines by.
        greek = std::min(greek, BestSeconds(1, [&] { Search(tree, L"\u03C3\u03AF\u03C3\u03C5\u03C6\u03BF\u03C2", 0); }));
    }
    std::printf("read %.1f MiB; %zu plain hits, %zu regex hits; %d readers\n", readBytes / 1048576.0, plainHits,
                regexHits, readers);
    ReportRatio("find in files, plain word vs reading the files", "ms", plain * 1000, read * 1000, "<= 2.00");
    ReportRatio("find in files, regex vs reading the files", "ms", regex * 1000, read * 1000, "<= 2.00");
    ReportRatio("find in files, plain vs reading, same threads", "ms", plain * 1000, readParallel * 1000, "<= 1.25");
    ReportRatio("find in files, regex vs reading, same threads", "ms", regex * 1000, readParallel * 1000, "<= 1.25");
    ReportRatio("find in files, Greek word vs reading, same threads", "ms", greek * 1000, readParallel * 1000, "<= 1.25");
    const struct {
        const char* Name;
        double Program;
        const wchar_t* Arg;
    } rg[] = {{"find in files, plain word vs rg -j1", plain, L"--rg1-plain"},
              {"find in files, regex vs rg -j1", regex, L"--rg1-regex"},
              {"find in files, plain word vs rg (all cores)", plain, L"--rg-plain"},
              {"find in files, regex vs rg (all cores)", regex, L"--rg-regex"}};
    for (const auto& r : rg) {
        const double baseline = Arg(argc, argv, r.Arg);
        if (baseline > 0) ReportRatio(r.Name, "ms", r.Program * 1000, baseline * 1000, "<= 3.00");
    }
    // The floor under the figures above: Wine's server opens every file on one thread of its
    // own, so reading alone already costs this many times ripgrep's whole search.
    if (const double rgPlain = Arg(argc, argv, L"--rg-plain"); rgPlain > 0)
        ReportRatio("reading the files alone, same threads, vs rg (all cores)", "ms", readParallel * 1000,
                    rgPlain * 1000, "none: the floor");

    // The main window with the find panel over the tree, every open file searched.
    Scintilla_RegisterClasses(GetModuleHandleW(nullptr));
    RegisterApplicationWindowClasses(GetModuleHandleW(nullptr));
    Modal().MessageBox = [](HWND, const std::wstring&, const std::wstring&, UINT) { return IDNO; };
    HWND window = CreateMainWindow(GetModuleHandleW(nullptr));
    ShowWindow(window, SW_SHOWNOACTIVATE);
    SendMessageW(window, CreateDeferredWindowsMessage, 0, 0);
    OpenedFolder = tree;
    UiIni.FindAllOpenFiles = 1;
    ShowFindPanel(0);
    PumpFor(300);
    AnswerTimer idle(window);
    PumpFor(1000);
    const double idleWorst = idle.Finish();
    const double oneQuery = BestSeconds(5, [] {
        SetWindowTextW(FindEdit, L"needle_12");
        KillTimer(FindPanelWindow, FindIncrementalTimerId);
        RunFindAll();
        while (FindInFilesRunning()) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            Pump();
        }
    });
    std::printf("one query in the window, start to results shown: %.1f ms\n", oneQuery * 1000);
    AnswerTimer busy(window);
    double lastResult = 1e30;
    for (const wchar_t* query : {L"needle_77", L"Thread_77", L"needle_12"}) lastResult = std::min(lastResult, TypeQuery(query));
    const double busyWorst = busy.Finish();
    std::printf("%zu hits shown; last letter to last result %.1f ms\n", FindHits.size(), lastResult * 1000);
    ReportRatio("window answer while typing, worst vs idle", "ms", busyWorst, idleWorst, "program < 50 ms");
    CloseFindPanel();
    DestroyWindow(window);
    return 0;
}
