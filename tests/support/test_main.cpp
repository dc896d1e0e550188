#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>
#include <Scintilla.h>
#include <cstring>
#include <utility>
#include <vector>

#include "base/modal.h"
#include "documents/settings.h"
#include "support/test_support.h"

// Points the program's stores at folder: the settings folder (settings.json, ui.ini,
// session.json, build_output.txt) is its "settings" subfolder and, through TMP and TEMP, the
// crash folder and every temporary folder made from here on lie inside it.
static void KeepStoresInside(const std::wstring& folder) {
    SetEnvironmentVariableW(L"TMP", folder.c_str());
    SetEnvironmentVariableW(L"TEMP", folder.c_str());
    const std::wstring settings = folder + L"\\settings";
    CreateDirectoryW(settings.c_str(), nullptr);
    CachedSettingsFolder = settings + L"\\";
    SettingsFolderCached = 1;
}

// A dialog that a test did not answer would wait for a person: it fails the test instead, and is
// answered Cancel (or closed without a choice).
static void RefuseUnansweredDialogs() {
    ModalHandlers h;
    h.MessageBox = [](HWND, const std::wstring& text, const std::wstring&, UINT) {
        ADD_FAILURE() << "unanswered message box: " << Narrow(text);
        return IDCANCEL;
    };
    const auto fileDialog = [](OPENFILENAMEW*) -> BOOL {
        ADD_FAILURE() << "unanswered file dialog";
        return FALSE;
    };
    h.OpenFileDialog = fileDialog;
    h.SaveFileDialog = fileDialog;
    h.ChooseFontDialog = [](CHOOSEFONTW*) -> BOOL {
        ADD_FAILURE() << "unanswered font dialog";
        return FALSE;
    };
    h.PrintDialog = [](PRINTDLGW*) -> BOOL {
        ADD_FAILURE() << "unanswered print dialog";
        return FALSE;
    };
    h.BrowseForFolder = [](HWND, const std::wstring&) {
        ADD_FAILURE() << "unanswered folder dialog";
        return std::wstring();
    };
    h.ShellOpen = [](HWND, const std::wstring& verb, const std::wstring& file, const std::wstring&) {
        ADD_FAILURE() << "unexpected shell launch: " << Narrow(verb) << " " << Narrow(file);
        return false;
    };
    SetStandingModalHandlers(h);
}

// The program's stores go to a folder of this run, never the account's own; it goes with the
// temporary folders at the end.
static std::wstring RunFolder;

// Each test has store folders of its own inside the run's: a session, a snapshot or settings
// one test leaves are never read or replaced by another.
struct StoresPerTest : testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { KeepStoresInside(MakeTempFolder(L"test")); }
    void OnTestEnd(const testing::TestInfo&) override { KeepStoresInside(RunFolder); }
};

// Tests copy and paste through the clipboard: what the account had on it is put back at the
// end (every format held in global memory, which covers text and most application data).
struct ClipboardKeeper {
    std::vector<std::pair<UINT, std::vector<char>>> Formats;
    ClipboardKeeper() {
        if (!OpenClipboard(nullptr)) return;
        for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) {
            const bool handleFormat = format == CF_BITMAP || format == CF_DSPBITMAP || format == CF_PALETTE ||
                                      format == CF_METAFILEPICT || format == CF_DSPMETAFILEPICT ||
                                      format == CF_ENHMETAFILE || format == CF_DSPENHMETAFILE ||
                                      format == CF_OWNERDISPLAY || (format >= CF_GDIOBJFIRST && format <= CF_GDIOBJLAST);
            if (handleFormat) continue;
            HANDLE data = GetClipboardData(format);
            const void* bytes = data ? GlobalLock(data) : nullptr;
            if (!bytes) continue;
            const char* p = static_cast<const char*>(bytes);
            Formats.emplace_back(format, std::vector<char>(p, p + GlobalSize(data)));
            GlobalUnlock(data);
        }
        CloseClipboard();
    }
    ~ClipboardKeeper() {
        if (!OpenClipboard(nullptr)) return;
        EmptyClipboard();
        for (const auto& [format, bytes] : Formats) {
            HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size() ? bytes.size() : 1);
            if (!memory) continue;
            if (!bytes.empty()) {
                memcpy(GlobalLock(memory), bytes.data(), bytes.size());
                GlobalUnlock(memory);
            }
            if (!SetClipboardData(format, memory)) GlobalFree(memory);
        }
        CloseClipboard();
    }
};

int main(int argc, char** argv) {
    // Tests must never wait on Windows' own error dialogs.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Scintilla_RegisterClasses(GetModuleHandleW(nullptr));
    RunFolder = MakeTempFolder(L"run");
    KeepStoresInside(RunFolder);
    RefuseUnansweredDialogs();
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new StoresPerTest);
    int result;
    {
        ClipboardKeeper keeper;
        result = RUN_ALL_TESTS();
    }
    RemoveTempFolders();
    CoUninitialize();
    return result;
}
