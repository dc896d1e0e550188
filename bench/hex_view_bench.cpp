// The hex view over mapped files: searching 1 GiB with a few patches (exact bytes, and a text in
// either case) against a plain memmem-class pass (a Boyer-Moore-Horspool search) over the same
// mapping, and opening a sparse 3 GiB file to its first painted screen against reading its
// first 32 MiB.
#include "bench_support.h"

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "documents/large_file.h"
#include "documents/open_save.h"
#include "documents/tabs.h"
#include "editor/hex_view.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "base/modal.h"
#include "ui/scroll_strips.h"
#include "ui/themes.h"

namespace {

// Byte counts for sizes and offsets, and the divisor that turns byte counts into the MiB figures
// printed; 1 GiB is 1024 MiB.
constexpr uint64_t MiB = 1048576, GiB = 1073741824;

// Writes size bytes as repeats of one 16 MiB block and copies the pattern into the one chunk that
// holds patternAt. For 1 GiB that makes 64 chunks, and patternAt = GiB - 4096 lands in the last
// one, 4096 bytes before its end, so all 8 pattern bytes fit there.
bool WriteSearchFile(const std::wstring& path, uint64_t size, uint64_t patternAt, const std::vector<uint8_t>& pattern) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // Varied bytes (a text-like mix), so the scan meets candidates all the way.
    std::vector<uint8_t> block(16 * MiB);
    // A fixed seed, so every run writes the same bytes and the search does the same work.
    uint32_t state = 12345;
    for (uint8_t& b : block) {
        state = state * 1103515245u + 12345u;
        // The upper bits of the state pick one of 90 values added to a space, giving bytes 32
        // through 121: printable text with letters of both cases.
        b = static_cast<uint8_t>(' ' + (state >> 16) % 90);
    }
    bool ok = true;
    // Stops at the first failed write; the min below shortens a last partial chunk when size is
    // not a multiple of 16 MiB.
    for (uint64_t at = 0; ok && at < size; at += block.size()) {
        // Each chunk is a fresh copy, so the pattern never stays in the block and so never reaches
        // later chunks.
        std::vector<uint8_t> chunk(block.begin(), block.begin() + static_cast<ptrdiff_t>(std::min<uint64_t>(block.size(), size - at)));
        if (patternAt >= at && patternAt < at + chunk.size())
            std::copy(pattern.begin(), pattern.end(), chunk.begin() + static_cast<ptrdiff_t>(patternAt - at));
        DWORD written = 0;
        // A chunk is at most 16 MiB, so its size fits the DWORD count; a short write counts as a
        // failure.
        ok = WriteFile(file, chunk.data(), static_cast<DWORD>(chunk.size()), &written, nullptr) && written == chunk.size();
    }
    CloseHandle(file);
    return ok;
}

// Extends the file to size by moving the pointer and setting the end, writing no data itself.
bool WriteSparseFile(const std::wstring& path, uint64_t size) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    const bool ok = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return ok;
}

// One ReadFile of buffer.size() bytes from the start of the file; the bytes and the count read are
// not used, since only the time matters.
void ReadFirstBytes(const std::wstring& path, std::vector<char>& buffer) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    DWORD read = 0;
    ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr);
    CloseHandle(file);
}

// Clears Modified before each close. If a close leaves the tab count unchanged, the loop stops
// instead of spinning on the same tab.
void CloseEveryTab() {
    while (!DocumentTabs.empty()) {
        DocumentTabs[0].Modified = 0;
        const size_t before = DocumentTabs.size();
        CloseTab(0, 0);
        if (DocumentTabs.size() == before) break;
    }
}

// Returns -1 when the counters cannot be read, otherwise the working set in MiB.
double WorkingSetMiB() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) return -1;
    return static_cast<double>(counters.WorkingSetSize) / MiB;
}

void SearchBench(const std::wstring& folder) {
    const std::wstring path = folder + L"\\hex-search.bin";
    const std::vector<uint8_t> pattern{0x01, 0x02, 0xF3, 0xF4, 0x05, 0x06, 0xF7, 0x08};
    // The match sits near the end, so both searches scan almost the whole 1 GiB before finding it.
    const uint64_t size = GiB, at = GiB - 4096;
    if (!WriteSearchFile(path, size, at, pattern)) {
        std::printf("hex search: could not write the file\n");
        return;
    }
    DocumentTab tab;
    if (!MapFileForHexView(tab, path)) {
        std::printf("hex search: could not map the file\n");
        return;
    }
    // Five one-byte patches spread over the file. None falls inside the 8 bytes at the match, so
    // the expected offset stays at.
    for (uint64_t p : {MiB, 200 * MiB, 512 * MiB + 7, 900 * MiB, GiB - 8192}) tab.Hex.Patches[p] = 0x01;
    const uint8_t* data = tab.Hex.View.Data;
    uint64_t found = 0, baselineFound = 0;
    // Built once, outside the timed runs, so the baseline times only the scan.
    const std::boyer_moore_horspool_searcher<const uint8_t*> searcher(pattern.data(), pattern.data() + pattern.size());
    // Warm the mapping for both.
    baselineFound = static_cast<uint64_t>(std::search(data, data + size, searcher) - data);
    const double baseline = BestSeconds(3, [&] {
        baselineFound = static_cast<uint64_t>(std::search(data, data + size, searcher) - data);
    });
    const double program = BestSeconds(3, [&] { HexSearchWrapped(tab, 0, true, pattern, false, found); });
    // Both searches must report the offset the pattern was written at, or the timings compare
    // different work.
    if (found != at || baselineFound != at) std::printf("hex search: wrong match\n");
    // Throughput is bytes over best seconds over 1e9; for example, 1 GiB in 0.25 s gives about
    // 4.29 GB/s.
    ReportRatio("search 8 bytes in 1 GiB mapped, 5 patches", "GB/s", size / program / 1e9, size / baseline / 1e9,
                ">= 0.5 of a Boyer-Moore-Horspool pass");
    // A find text is matched in either case unless Match case is on: the same pass over the
    // same bytes, which hold letters of both cases everywhere.
    const std::vector<uint8_t> text{'q', 'U', 'i', 'x', 'o', 't', 'e'};
    const double folded = BestSeconds(3, [&] { found = HexSearchWrapped(tab, 0, true, text, true, found) ? 1 : 0; });
    ReportRatio("search a 7-letter text, either case, 1 GiB", "GB/s", size / folded / 1e9, size / baseline / 1e9,
                ">= 1.5 of a Boyer-Moore-Horspool pass");
    // The view is released before the file is deleted.
    UnmapHexView(tab);
    DeleteFileW(path.c_str());
}

// Times opening the file into a tab and painting the first screen, against reading its first 32
// MiB, then reports the working set with the mapping still open.
void OpenBench(const std::wstring& folder) {
    const std::wstring path = folder + L"\\hex-open.bin";
    if (!WriteSparseFile(path, 3 * GiB)) {
        std::printf("hex open: could not write the file\n");
        return;
    }
    // Painting goes into a 1000 by 700 memory bitmap instead of a visible window.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 1000, 700);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The editor area is 988 by 688, with 12-pixel scroll bars on the right and bottom; together
    // they cover the 1000 by 700 bitmap.
    Layout.EditorArea = RECT{0, 0, 988, 688};
    Layout.VScrollBar = RECT{988, 0, 1000, 688};
    Layout.HScrollBar = RECT{0, 688, 988, 700};

    std::vector<char> buffer(32 * MiB);
    ReadFirstBytes(path, buffer);  // warm the file cache for both
    const double baseline = BestSeconds(5, [&] { ReadFirstBytes(path, buffer); });
    bool hex = true;
    // Closing the earlier tab runs inside the timed lambda, so each run's time includes that close
    // as well as the open and paint.
    const double program = BestSeconds(5, [&] {
        CloseEveryTab();
        OpenFileInTab(path);
        // Once any run fails to show the mapped hex view, hex stays false.
        hex = hex && ActiveTab() && ActiveTab()->Hex.Shown && ActiveTab()->Hex.Mapped;
        PaintScrollBarsAndHexView(dc);
    });
    if (!hex) std::printf("hex open: the file did not open in the hex view\n");
    ReportRatio("open 3 GiB in hex to the first screen", "ms", program * 1000, baseline * 1000,
                "<= 1.5 of reading its first 32 MiB");
    // Frees the 32 MiB baseline buffer so it does not count in the working set printed next.
    buffer = std::vector<char>();
    std::printf("%-44s working set %.1f MiB with the 3 GiB mapping open (target < 64 MiB plus the mapping)\n",
                "open 3 GiB in hex", WorkingSetMiB());
    std::fflush(stdout);
    CloseEveryTab();
    // Puts back the DC's original bitmap before the bitmap is deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteFileW(path.c_str());
}

}  // namespace

// A hidden popup stands in as the main window. Message boxes are replaced with one that answers No
// at once, so no prompt blocks a run. The shared fonts are created before anything paints.
int wmain() {
    HWND host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 1000, 700, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ShowWindow(host, SW_SHOWNOACTIVATE);
    MainWindow = host;
    Modal().MessageBox = [](HWND, const std::wstring&, const std::wstring&, UINT) { return IDNO; };
    CreateSharedFonts();
    const std::wstring folder = BenchTempFolder();
    SearchBench(folder);
    OpenBench(folder);
    MainWindow = nullptr;
    DestroyWindow(host);
    return 0;
}
