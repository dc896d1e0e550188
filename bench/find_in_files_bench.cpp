// Find in files over a generated tree of about 62 MiB in 2,000 files (four of them one line
// of almost 2 MiB), a plain word and a regular expression, against two baselines of the same
// run: reading the same files under Wine, and ripgrep run natively by scripts/bench.sh on the
// same tree (its times are passed in).
//   find_in_files_bench.exe --make-tree DIR
//   find_in_files_bench.exe --tree DIR [--rg-plain S --rg-regex S --rg1-plain S --rg1-regex S]
#include "bench_support.h"

#include <Scintilla.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "documents/encoding.h"
#include "search/find_all.h"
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

// The baseline: every file of the tree read whole, in the walk's order.
uint64_t ReadTree(const std::wstring& root) {
    uint64_t bytes = 0;
    for (int f = 0; f < Folders; ++f) {
        const std::wstring folder = root + L"\\dir" + std::to_wstring(f);
        WIN32_FIND_DATAW data{};
        HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            bytes += ReadWholeFile(folder + L"\\" + data.cFileName).size();
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    return bytes;
}

size_t Search(const std::wstring& query, int flags) {
    FindHits.clear();
    FindHits.reserve(FindHitLimit);
    FindInFolder(query, flags, {});
    return FindHits.size();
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
    for (int i = 0; i < 3; ++i) ReadTree(tree);
    // Interleaved, so the three figures share whatever else the machine is doing.
    double read = 1e30, plain = 1e30, regex = 1e30;
    size_t plainHits = 0, regexHits = 0;
    for (int r = 0; r < Repeats; ++r) {
        read = std::min(read, BestSeconds(1, [&] { readBytes = ReadTree(tree); }));
        plain = std::min(plain, BestSeconds(1, [&] { plainHits = Search(L"needle", 0); }));
        regex = std::min(regex, BestSeconds(1, [&] { regexHits = Search(L"needle_[0-9]+", SCFIND_REGEXP); }));
    }
    std::printf("read %.1f MiB; %zu plain hits, %zu regex hits\n", readBytes / 1048576.0, plainHits, regexHits);
    ReportRatio("find in files, plain word vs reading the files", "ms", plain * 1000, read * 1000, "<= 2.00");
    ReportRatio("find in files, regex vs reading the files", "ms", regex * 1000, read * 1000, "<= 2.00");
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
    return 0;
}
