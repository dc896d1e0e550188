// One crash-snapshot tick with 1 and 10 modified 8 MiB tabs: the UI thread's time for the
// tick, and the tick with its file work on the writer's thread, against writing the same bytes
// with one plain write, in the same run.
#include <Scintilla.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "documents/document_tab.h"
#include "documents/content_hash.h"
#include "documents/encoding.h"
#include "documents/session.h"
#include "documents/tabs.h"

namespace {

// 8 MiB of text per tab.
constexpr size_t TextBytes = 8u << 20;

// Source text with line feeds, a few quotes and backslashes and some non-ASCII letters.
std::string MakeText() {
    // The quotes and backslashes give the snapshot's escaping work on every block.
    const std::string block =
        "// Reads the configuration and returns the number of entries (caf\xC3\xA9, \xE4\xB8\xAD)\n"
        "static int LoadEntries(const std::vector<std::string>& lines, size_t limit) {\n"
        "    int total = 0;\n"
        "    for (size_t i = 0; i < lines.size() && i < limit; ++i) {\n"
        "        if (lines[i].find(\"\\\\\") != std::string::npos) total += 2;\n"
        "    }\n"
        "    return total;\n"
        "}\n";
    std::string text;
    while (text.size() + block.size() <= TextBytes) text += block;
    // Pads with 'x' to exactly 8 MiB, so no block is cut partway.
    text.append(TextBytes - text.size(), 'x');
    return text;
}

// Undo collection is off, so the 8 MiB appended to each editor does not also build an undo
// history.
HWND NewEditor() {
    HWND editor = CreateWindowExW(0, L"Scintilla", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    SendMessageW(editor, SCI_SETCODEPAGE, SC_CP_UTF8, 0);
    SendMessageW(editor, SCI_SETUNDOCOLLECTION, 0, 0);
    return editor;
}

// Best of 5 plain writes of the same bytes; CREATE_ALWAYS truncates the file each time.
double PlainWriteSeconds(const std::wstring& path, const std::string& bytes) {
    return BestSeconds(5, [&] {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    });
}

// Only adds the tabs still missing, so the call for 10 after the call for 1 adds nine more 8 MiB
// editors to the first.
void Measure(int tabCount, const std::string& text, const std::wstring& folder) {
    while ((int)DocumentTabs.size() < tabCount) {
        DocumentTab tab;
        tab.Editor = NewEditor();
        tab.Title = L"New File " + std::to_wstring(DocumentTabs.size() + 1);
        // Each tab starts marked as modified.
        tab.Modified = 1;
        SendMessageW(tab.Editor, SCI_APPENDTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
        DocumentTabs.push_back(std::move(tab));
    }
    ActiveTabIndex = 0;

    // Every tick below writes, as after an edit in each tab; each starts with the writer's
    // thread idle, as ticks 20 s apart do.
    double changed = 1e30, withWrite = 1e30;
    // The wait stays outside the timed call, so this minimum over five single ticks is the UI
    // thread's share alone.
    for (int i = 0; i < 5; ++i) {
        WaitForCrashSnapshotWriter();
        SessionStores.LastCrashSnapshotSignature = 0;
        changed = std::min(changed, BestSeconds(1, [] { WriteCrashSnapshot(); }));
    }
    // Here the wait is inside the timed lambda, so the background write is counted too.
    for (int i = 0; i < 5; ++i) {
        SessionStores.LastCrashSnapshotSignature = 0;
        withWrite = std::min(withWrite, BestSeconds(1, [] {
                                 WriteCrashSnapshot();
                                 WaitForCrashSnapshotWriter();
                             }));
    }
    // Five ticks in a row with the signature left as the last tick set it. The wait afterwards
    // lets the file be read whole.
    const double unchanged = BestSeconds(5, [] { WriteCrashSnapshot(); });
    WaitForCrashSnapshotWriter();
    std::string bytes;
    {
        // Reads back the written snapshot so the plain write below writes the same number of
        // bytes.
        HANDLE file = CreateFileW(GetCrashFilePath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        LARGE_INTEGER size{};
        GetFileSizeEx(file, &size);
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
        CloseHandle(file);
    }
    const double plain = PlainWriteSeconds(folder + L"\\plain.json", bytes);
    char name[96];
    std::snprintf(name, sizeof name, "snapshot tick, %d modified 8 MiB tab(s), %.0f MiB written", tabCount,
                  bytes.size() / 1048576.0);
    ReportRatio(name, "ms", changed * 1000, plain * 1000, "< 2: hash, check and escape on all cores; the file work is threaded");
    std::snprintf(name, sizeof name, "tick and its background write, %d tab(s)", tabCount);
    ReportRatio(name, "ms", withWrite * 1000, plain * 1000, "none set; it also flushes and renames");
    std::snprintf(name, sizeof name, "snapshot tick, %d tab(s) unchanged", tabCount);
    ReportRatio(name, "ms", unchanged * 1000, plain * 1000, "well below 1: nothing is written");
}

// The snapshot of entries laid out and escaped on one thread, as the tick does it on several.
void AppendSnapshot(std::string& out, const std::vector<CrashSnapshotEntry>& entries) {
    // Each piece's Extra is set before layout, and each piece is written at its At offset only
    // after LayOutCrashSnapshot has run.
    std::vector<CrashSnapshotPiece> pieces = SplitCrashSnapshotTexts(entries, SIZE_MAX);
    for (CrashSnapshotPiece& piece : pieces) piece.Extra = EscapedUtf8Extra(piece.Bytes, piece.Length);
    LayOutCrashSnapshot(out, out.size(), entries, 0, pieces);
    for (const CrashSnapshotPiece& piece : pieces) WriteEscapedUtf8(out.data() + piece.At, piece.Bytes, piece.Length);
}

// Where one tick's time goes, for one 8 MiB tab, each part against the same plain write.
void Breakdown(const std::string& text, const std::wstring& folder) {
    // The temporary file sits beside the target and is renamed over it.
    const std::wstring target = folder + L"\\parts.json", temporary = target + L".vyrtmp";
    // The entry points into text, which must outlive every use of entries below.
    std::vector<CrashSnapshotEntry> entries(1);
    entries[0].Title = L"New File 1";
    entries[0].Text = text.data();
    entries[0].TextBytes = text.size();
    std::string buffer;
    // Built once first, so the plain-write baseline writes a buffer of the snapshot's size.
    AppendSnapshot(buffer, entries);
    const double plain = PlainWriteSeconds(folder + L"\\plain.json", buffer);
    auto report = [&](const char* part, double seconds) {
        char name[96];
        std::snprintf(name, sizeof name, "snapshot tick part: %s", part);
        ReportRatio(name, "ms", seconds * 1000, plain * 1000, "the parts add up to the tick");
    };
    // Writing results into a volatile keeps the compiler from dropping the calls whose results are
    // otherwise unused.
    volatile uint64_t sink = 0;
    report("hash of the text", BestSeconds(5, [&] { sink = sink + HashOfBytes(text.data(), text.size(), 0); }));
    report("UTF-8 check", BestSeconds(5, [&] {
               int valid = 0;
               ScanUtf8AndLineEnds(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &valid, nullptr,
                                   nullptr, nullptr);
               sink = sink + valid;
           }));
    report("escape into the kept buffer", BestSeconds(5, [&] {
               buffer.clear();
               AppendSnapshot(buffer, entries);
           }));
    // Writes the buffer to the temporary file, flushes it if asked, then renames it over the
    // target, replacing any existing one, with write-through.
    auto writeTemporary = [&](bool flush) {
        HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &written, nullptr);
        if (flush) FlushFileBuffers(file);
        CloseHandle(file);
        MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    };
    report("write + rename", BestSeconds(5, [&] { writeTemporary(false); }));
    report("write + flush + rename", BestSeconds(5, [&] { writeTemporary(true); }));
    DeleteFileW(target.c_str());
}

}  // namespace

int wmain() {
    Scintilla_RegisterClasses(GetModuleHandleW(nullptr));
    const std::wstring folder = BenchTempFolder();
    // TMP and TEMP point at the bench folder, so temp-path lookups later in this process resolve
    // there.
    SetEnvironmentVariableW(L"TMP", folder.c_str());
    SetEnvironmentVariableW(L"TEMP", folder.c_str());
    const std::string text = MakeText();
    // The breakdown runs before Measure, while no tabs exist.
    Breakdown(text, folder);
    Measure(1, text, folder);
    Measure(10, text, folder);
    DeleteFileW(GetCrashFilePath().c_str());
    DeleteFileW((folder + L"\\plain.json").c_str());
    return 0;
}
