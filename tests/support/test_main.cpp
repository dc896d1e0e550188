#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>
#include <Scintilla.h>

#include "documents/settings.h"
#include "support/test_support.h"

// The program's stores go to a folder of this run, never the account's own: the settings
// folder (settings.json, ui.ini, session.json) and, through TMP and TEMP, the crash folder.
// Temporary folders made from here on lie inside it; it goes with them at the end.
static void KeepStoresInsideTheRun() {
    const std::wstring run = MakeTempFolder(L"run");
    SetEnvironmentVariableW(L"TMP", run.c_str());
    SetEnvironmentVariableW(L"TEMP", run.c_str());
    const std::wstring settings = run + L"\\settings";
    CreateDirectoryW(settings.c_str(), nullptr);
    CachedSettingsFolder = settings + L"\\";
    SettingsFolderCached = 1;
}

int main(int argc, char** argv) {
    // Tests must never wait on Windows' own error dialogs.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Scintilla_RegisterClasses(GetModuleHandleW(nullptr));
    KeepStoresInsideTheRun();
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    RemoveTempFolders();
    CoUninitialize();
    return result;
}
