// Atomic saves of 100 MiB against writing and flushing the same bytes to one file directly.
#include <windows.h>
#include <Scintilla.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include "bench_support.h"
#include "documents/atomic_save.h"
#include "documents/document_tab.h"
#include "documents/encoding.h"
#include "documents/open_save.h"
#include "documents/tabs.h"

namespace {

bool WriteDirect(const std::wstring& path, const void* mark, size_t markLength, const void* data, size_t length) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    DWORD written = 0;
    if (markLength) ok = WriteFile(file, mark, (DWORD)markLength, &written, nullptr);
    const uint8_t* p = static_cast<const uint8_t*>(data);
    while (ok && length) {
        DWORD chunk = (DWORD)std::min<size_t>(length, 16777216);
        ok = WriteFile(file, p, chunk, &written, nullptr) && written == chunk;
        p += chunk;
        length -= chunk;
    }
    ok = ok && FlushFileBuffers(file);
    CloseHandle(file);
    return ok;
}

}  // namespace

int wmain() {
    std::wstring folder = BenchTempFolder();
    std::wstring target = folder + L"\\atomic.txt";
    std::wstring direct = folder + L"\\direct.txt";
    const size_t size = 104857600;  // 100 MiB on disk
    const int repeats = 4;
    bool allSaved = true;

    // Each save twice: at 100 MiB, with the progress window, and 4 bytes short of the 100 MiB
    // estimate, where no window is shown.
    for (size_t total : {size, size - 4}) {
        const char* label = total == size ? "with progress window" : "no window";
        std::string bytes(total, 'a');
        for (size_t i = 0; i < total; i += 61) bytes[i] = '\n';
        std::wstring text(total / 2 - 1, L'a');  // estimate 2 x units + 2 (the mark) = total
        for (size_t i = 0; i < text.size(); i += 37) text[i] = L'\u4E2D';

        bool ok = true;
        // Both files exist before the first timed run, so every run replaces a file of this size
        // (creating one is cheaper than replacing it, and only the first run of a side would).
        ok &= WriteDirect(target, nullptr, 0, bytes.data(), bytes.size());
        ok &= WriteDirect(direct, nullptr, 0, bytes.data(), bytes.size());
        double program = BestSeconds(repeats, [&] { ok &= SaveUtf8BytesAtomically(target, bytes, 0); });
        double baseline = BestSeconds(repeats, [&] { ok &= WriteDirect(direct, nullptr, 0, bytes.data(), bytes.size()); });
        ReportRatio(std::string("save UTF-8 bytes, ") + label, "s", program, baseline, "<= 1.3");

        const uint8_t le[] = {0xFF, 0xFE};
        program = BestSeconds(repeats, [&] { ok &= SaveTextAtomically(target, text, EncodingUtf16Le); });
        baseline = BestSeconds(repeats, [&] { ok &= WriteDirect(direct, le, 2, text.data(), text.size() * 2); });
        ReportRatio(std::string("save UTF-16 LE text, ") + label, "s", program, baseline, "<= 1.3");

        const uint8_t be[] = {0xFE, 0xFF};
        std::wstring swapped = text;
        for (wchar_t& u : swapped) u = (wchar_t)(((uint16_t)u >> 8) | ((uint16_t)u << 8));
        program = BestSeconds(repeats, [&] { ok &= SaveTextAtomically(target, text, EncodingUtf16Be); });
        baseline = BestSeconds(repeats, [&] { ok &= WriteDirect(direct, be, 2, swapped.data(), swapped.size() * 2); });
        ReportRatio(std::string("save UTF-16 BE text, ") + label, "s", program, baseline, "<= 1.3");
        if (!ok) allSaved = false;
    }

    // UTF-8 from text converts first (no window: 3 bytes a unit, just under 100 MiB).
    std::wstring utf8Text((size - 4) / 3, L'\u4E2D');
    std::string utf8Bytes = Utf16ToUtf8(utf8Text);
    bool ok = true;
    double program = BestSeconds(repeats, [&] { ok &= SaveTextAtomically(target, utf8Text, EncodingUtf8); });
    double baseline = BestSeconds(repeats, [&] { ok &= WriteDirect(direct, nullptr, 0, utf8Bytes.data(), utf8Bytes.size()); });
    ReportRatio("save UTF-8 from text (converts), no window", "s", program, baseline, "<= 1.3");
    if (!ok) allSaved = false;

    // A whole document saved from its editor as UTF-8 (Ctrl+S on a modified tab), just under the
    // window's 100 MiB: the editor's bytes are fetched, kept as the tab's saved text and written.
    {
        Scintilla_RegisterClasses(GetModuleHandleW(nullptr));
        std::string document(size - 4, 'a');
        for (size_t i = 0; i < document.size(); i += 61) document[i] = '\n';
        for (size_t i = 30; i + 3 <= document.size(); i += 997) document.replace(i, 3, "\xE4\xB8\xAD");
        DocumentTab tab;
        tab.Editor = CreateWindowExW(0, L"Scintilla", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
        SendMessageW(tab.Editor, SCI_SETCODEPAGE, SC_CP_UTF8, 0);
        SendMessageW(tab.Editor, SCI_SETUNDOCOLLECTION, 0, 0);
        SendMessageW(tab.Editor, SCI_APPENDTEXT, document.size(), reinterpret_cast<LPARAM>(document.data()));
        tab.Path = target;
        tab.Title = L"atomic.txt";
        tab.Encoding = EncodingUtf8;
        // As a tab that read its file: a save asks before replacing a file changed since then.
        tab.FileTime = GetFileStamp(target, tab.FileSize);
        DocumentTabs.push_back(std::move(tab));
        ActiveTabIndex = 0;
        bool saved = true;
        program = BestSeconds(repeats, [&] {
            DocumentTabs[0].Modified = 1;
            SaveDocument(0, 0);
            saved &= DocumentTabs[0].Modified == 0;
        });
        baseline = BestSeconds(repeats, [&] { saved &= WriteDirect(direct, nullptr, 0, document.data(), document.size()); });
        ReportRatio("save a UTF-8 document from its editor", "s", program, baseline, "none set; also keeps its text");
        if (!saved) allSaved = false;
    }

    // The progress window's own cost (created and destroyed once per large save).
    double window = BestSeconds(repeats, [&] {
        ++SaveNestingDepth;
        ShowSaveProgress(size);
        HideSaveProgress();
        --SaveNestingDepth;
    });
    std::printf("progress window show + hide alone: %.3f s\n", window);
    if (!allSaved) std::printf("a save failed\n");
    DeleteFileW(target.c_str());
    DeleteFileW(direct.c_str());
    return allSaved ? 0 : 1;
}
