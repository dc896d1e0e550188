// The settings folder and the files of the two stores: reading, writing, loading, saving.
#include "documents/settings.h"
#include "documents/atomic_save.h"
#include "documents/document_events.h"
#include "documents/encoding.h"
#include "documents/open_save.h"
#include "documents/session.h"
#include "documents/document_tab.h"
#include "base/localization.h"
#include "base/paths.h"
#include "base/modal.h"
#include <windows.h>
#include <shlobj.h>

#include <iterator>

namespace {

bool PathExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::wstring ReadAndDecode(const std::wstring& path) { return DecodeBytesToText(ReadWholeFile(path), nullptr, nullptr); }

}  // namespace

std::wstring GetModulePath(HMODULE module, DWORD initialCapacity) {
    // Long paths exceed MAX_PATH; a result that fills the buffer was cut, so grow and retry.
    DWORD capacity = initialCapacity < 1 ? 1 : initialCapacity;
    for (;;) {
        std::wstring buffer(capacity, L'\0');
        DWORD length = GetModuleFileNameW(module, buffer.data(), capacity);
        if (length == 0) return std::wstring();
        if (length < capacity) {
            buffer.resize(length);
            return buffer;
        }
        if (capacity >= 32768) return std::wstring();
        capacity = capacity * 2 > 32768 ? 32768 : capacity * 2;
    }
}

std::wstring GetExecutableFolder() { return ExtendedLengthFolder(FolderOfPath(GetModulePath(nullptr, MAX_PATH))); }

std::wstring RoamingAppDataFolder() {
    wchar_t buffer[MAX_PATH] = {};
    return SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, buffer)) ? buffer : L"";
}

std::wstring ResolveSettingsFolder(const std::wstring& exeFolder, const std::wstring& appDataFolder) {
    bool portable = !exeFolder.empty() &&
                    (PathExists(exeFolder + L"portable.ini") || PathExists(exeFolder + L"portable.txt"));
    const std::wstring appData = portable ? std::wstring() : appDataFolder;
    std::wstring folder = ChooseSettingsFolder(exeFolder, portable, appData);
    if (!portable && !appData.empty()) CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

std::wstring GetSettingsFolder() {
    if (SettingsFolderCached) return CachedSettingsFolder;
    CachedSettingsFolder = ResolveSettingsFolder(GetExecutableFolder(), RoamingAppDataFolder());
    SettingsFolderCached = 1;
    return CachedSettingsFolder;
}

std::wstring ReadSettingsFileIn(const std::wstring& settingsFolder, const std::wstring& exeFolder,
                                const std::wstring& name) {
    // A folder that is unknown must not turn into a path relative to the current folder:
    // a stray build.json or keybindings.json there would be taken as the user's own.
    std::wstring primary;
    if (!settingsFolder.empty()) {
        primary = settingsFolder + name;
        if (PathExists(primary)) return ReadAndDecode(primary);
    }
    if (exeFolder.empty()) return std::wstring();
    std::wstring fallback = exeFolder + name;
    if (fallback == primary || !PathExists(fallback)) return std::wstring();
    return ReadAndDecode(fallback);
}

std::wstring ReadSettingsFile(const std::wstring& name) {
    return ReadSettingsFileIn(GetSettingsFolder(), GetExecutableFolder(), name);
}

namespace {

// The one warning of a run about a settings file that cannot be written.
void WarnSettingsNotWritable(const std::wstring& path) {
    SettingsWriteWarningShown = 1;
    std::wstring message = L"无法写入配置文件：\n" + path + L"\n\n请检查该文件夹的写入权限，否则设置和会话将无法保存。";
    NotifyUser(DocumentOwnerWindow(), message, MB_OK | MB_ICONWARNING);
}

}  // namespace

bool KeepDamagedStoreCopy(const std::wstring& path) {
    bool unreadable = false, valid = true;
    const std::vector<uint8_t> bytes = ReadStoreBytes(path, unreadable);
    const std::wstring text = DecodeStoreText(bytes, valid);
    // Nothing there, or nothing but blanks, holds no text of the user's.
    if (text.find_first_not_of(L" \t\r\n") == std::wstring::npos) return true;
    if (valid && StoreTextReadWhole(text)) return true;
    const size_t slash = path.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
    const std::wstring name = path.substr(folder.size());
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::wstring target = folder + SetAsideStoreName(name, attempt);
        if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
            if (ReadWholeFile(target) == bytes) return true;  // kept already
            continue;
        }
        return CopyFileW(path.c_str(), target.c_str(), TRUE) != 0;
    }
    return false;
}

bool WriteSettingsFile(const std::wstring& path, const std::wstring& text) {
    // A hand-written store the program could not read whole is kept before it is replaced.
    const bool json = path.size() >= 5 && _wcsicmp(path.c_str() + path.size() - 5, L".json") == 0;
    if ((!json || KeepDamagedStoreCopy(path)) && SaveTextAtomically(path, text, EncodingUtf8Bom)) {
        // A tab showing this store unchanged shows what was just written, so the program's own
        // write is not later taken for another program's change; a changed one keeps its text.
        for (DocumentTab& tab : DocumentTabs) {
            if (!tab.Modified && tab.Editor && !tab.LargeFile && !tab.Hex.Shown && SameFilePath(tab.Path, path))
                ReloadTabTextFromFile(tab);
        }
        return true;
    }
    if (SettingsWriteWarningShown || !IsWindow(DocumentOwnerWindow())) return false;
    WarnSettingsNotWritable(path);
    return false;
}

bool CreateStoreForEditing(const std::wstring& settingsFolder, const std::wstring& exeFolder, const std::wstring& name,
                           const wchar_t* defaultText) {
    if (settingsFolder.empty()) return false;  // the name alone would land in the current folder
    const std::wstring path = settingsFolder + name;
    // Only a store that is not there is made: one that merely cannot be looked at now is kept.
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return false;
    // The copy beside the executable is what is in effect; the default would silently replace it.
    const std::wstring inEffect = ReadSettingsFileIn(settingsFolder, exeFolder, name);
    WriteSettingsFile(path, inEffect.empty() ? std::wstring(defaultText) : inEffect);
    return true;
}

std::wstring GetSettingsFilePath() { return GetSettingsFolder() + L"settings.json"; }

int SettingsFileUnreadable = 0;

// True when the file has bytes that cannot be read now.
static bool FileHasUnreadableBytes(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
    if (data.nFileSizeHigh == 0 && data.nFileSizeLow == 0) return false;
    return ReadWholeFile(path).empty();
}

void LoadSettings() {
    ParseSettingsJson(ReadSettingsFile(L"settings.json"), CurrentSettings);
    SettingsFileUnreadable =
        (!GetSettingsFolder().empty() && FileHasUnreadableBytes(GetSettingsFilePath())) ? 1 : 0;
    // The file is kept, so no setting changed in this run is saved: said once, when the main
    // window can show it (start-up holds the notice until the window is on screen).
    if (SettingsFileUnreadable && !SettingsWriteWarningShown && (HoldNotices || IsWindow(DocumentOwnerWindow())))
        WarnSettingsNotWritable(GetSettingsFilePath());
}

bool SaveSettings() {
    // Without any folder the name alone would land in whatever folder is current.
    if (GetSettingsFolder().empty()) return false;
    if (SettingsFileUnreadable) return false;
    return WriteSettingsFile(GetSettingsFilePath(), FormatSettingsJson(CurrentSettings));
}
