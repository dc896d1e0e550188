// Puts the settings folder and the temporary folder (so the crash snapshot) inside a test's own
// folder, and puts both back, so that no store of the account running the tests is touched.
#pragma once
#include <windows.h>

#include <string>

#include "documents/settings.h"

class StoreFolders {
public:
    // folder ends without a separator; the temporary folder is its "temp" subfolder.
    void Redirect(const std::wstring& folder) {
        SavedSettingsFolder = CachedSettingsFolder;
        SavedCached = SettingsFolderCached;
        CachedSettingsFolder = folder + L"\\";
        SettingsFolderCached = 1;
        SavedTmp = Env(L"TMP");
        SavedTemp = Env(L"TEMP");
        const std::wstring temp = folder + L"\\temp";
        CreateDirectoryW(temp.c_str(), nullptr);
        SetEnvironmentVariableW(L"TMP", temp.c_str());
        SetEnvironmentVariableW(L"TEMP", temp.c_str());
    }

    void Restore() {
        SetEnvironmentVariableW(L"TMP", SavedTmp.c_str());
        SetEnvironmentVariableW(L"TEMP", SavedTemp.c_str());
        CachedSettingsFolder = SavedSettingsFolder;
        SettingsFolderCached = SavedCached;
    }

private:
    static std::wstring Env(const wchar_t* name) {
        wchar_t buffer[1024] = {};
        const DWORD n = GetEnvironmentVariableW(name, buffer, 1024);
        return n < 1024 ? std::wstring(buffer, n) : std::wstring();
    }

    std::wstring SavedSettingsFolder;
    int SavedCached = 0;
    std::wstring SavedTmp, SavedTemp;
};
