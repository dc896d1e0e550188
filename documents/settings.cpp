// Text of settings.json and ui.ini: formatting, parsing and the recent-files list.
#include "documents/settings.h"
#include "documents/json_text.h"
#include "documents/store_json.h"
#include <climits>
#include <cwchar>

// The editor values the whole process shares; LoadSettings parses into these and SaveSettings
// formats them, so the values start from the header's initial values when settings.json is
// missing.
EditorSettings CurrentSettings;

// GetSettingsFolder resolves the folder once, stores it here and sets SettingsFolderCached, so
// later calls return this text without looking at the disk again.
std::wstring CachedSettingsFolder;
int SettingsFolderCached = 0;
// Set by WarnSettingsNotWritable; while set, no further write warning is shown in this run.
int SettingsWriteWarningShown = 0;

namespace {

// Expects low <= high; for example, Clamp(50, 8, 32) gives 32.
int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// Reads the integer after key when the key occurs; false when it does not.
bool FindInteger(const std::wstring& text, const wchar_t* key, int& value) {
    // Only the first occurrence counts, so a repeated key later in the text is ignored.
    size_t at = text.find(key);
    if (at == std::wstring::npos) return false;
    value = ReadSettingsInteger(text, at + wcslen(key));
    return true;
}

void AppendEntryNumber(std::wstring& out, const wchar_t* prefix, int value) {
    out += prefix;
    out += std::to_wstring(value);
}

}  // namespace

int ReadSettingsInteger(const std::wstring& text, size_t pos) {
    size_t i = pos;
    while (i < text.size() && (text[i] == L' ' || (text[i] >= L'\t' && text[i] <= L'\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    long long value = 0;
    bool saturated = false;
    // Digits after saturation are still consumed but no longer added, so value stays near INT_MAX
    // + 1 and the long long never overflows.
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        if (!saturated) {
            value = value * 10 + (text[i] - L'0');
            if (value > (long long)INT_MAX + 1) saturated = true;
        }
    }
    // INT_MAX + 1 is not saturated, so "-2147483648" gives exactly INT_MIN, while "2147483648" or
    // "99999999999" give INT_MAX; a sign with no digits gives 0.
    if (negative) {
        value = -value;
        return value < INT_MIN || saturated ? INT_MIN : (int)value;
    }
    return value > INT_MAX || saturated ? INT_MAX : (int)value;
}

// Members are written in a fixed order, with "recent" left out when the list is empty; every entry
// but the last takes a comma, so two files give "a",\n and then "b"\n.
std::wstring FormatSettingsJson(const EditorSettings& s) {
    std::wstring out;
    AppendEntryNumber(out, L"{\n  \"fontSize\": ", s.EditorFontSize);
    AppendEntryNumber(out, L",\n  \"tabWidth\": ", s.EditorTabWidth);
    AppendEntryNumber(out, L",\n  \"zoom\": ", s.Zoom);
    out += L",\n  \"wrap\": ";
    out += s.WordWrap ? L"true" : L"false";
    AppendEntryNumber(out, L",\n  \"newEnc\": ", s.NewFileEncoding);
    out += L",\n  \"fontFace\": ";
    out += QuoteJsonString(s.EditorFontFace);
    if (!s.RecentFiles.empty()) {
        out += L",\n  \"recent\": [\n";
        for (size_t i = 0; i < s.RecentFiles.size(); ++i) {
            out += L"    ";
            out += QuoteJsonString(s.RecentFiles[i]);
            if (i + 1 < s.RecentFiles.size()) out += L',';
            out += L'\n';
        }
        out += L"  ]";
    }
    out += L"\n}\n";
    return out;
}

void ParseSettingsJson(const std::wstring& text, EditorSettings& s) {
    const StoreJson store = ReadStoreJson(text);
    const nlohmann::json& root = store.Value;
    int value = 0;
    if (JsonMemberInt(root, "fontSize", value)) s.EditorFontSize = Clamp(value, 8, 32);
    if (JsonMemberInt(root, "tabWidth", value)) s.EditorTabWidth = Clamp(value, 1, 16);
    if (JsonMemberInt(root, "zoom", value)) s.Zoom = Clamp(value, -20, 40);
    // Unlike the numbers, a missing or non-true "wrap" turns wrapping off instead of keeping the
    // current value.
    s.WordWrap = JsonMemberTrue(root, "wrap") ? 1 : 0;
    if (JsonMemberInt(root, "newEnc", value)) s.NewFileEncoding = Clamp(value, 0, 6);
    JsonMemberString(root, "fontFace", s.EditorFontFace);

    // Cleared before the list is checked, so a file without "recent" leaves the list empty.
    s.RecentFiles.clear();
    const nlohmann::json* recent = JsonMember(root, "recent");
    if (!recent || !recent->is_array()) return;
    for (const nlohmann::json& item : *recent) {
        std::wstring entry = JsonText(item);
        // Empty texts are skipped and the rest are cut at MaxRecentFiles, so an eleventh entry is
        // dropped.
        if (!entry.empty() && s.RecentFiles.size() < (size_t)MaxRecentFiles) s.RecentFiles.push_back(std::move(entry));
    }
}

std::wstring FormatUiIni(const UiPrefs& p) {
    // values[i] is written under keys[i]; reordering either array, or ParseUiIni's table, changes
    // which setting a line restores.
    const int values[17] = {
        p.StartMaximized ? 1 : 0, p.CurrentUiLanguage, p.CurrentUiTheme, p.CurrentColorScheme,
        p.SideBarVisible ? 1 : 0, p.StatusBarVisible ? 1 : 0, p.OutlineVisible ? 1 : 0,
        p.ViewWhitespace ? 1 : 0, p.ViewLineEndings ? 1 : 0, p.ViewIndentGuides ? 1 : 0,
        p.AutoSaveOnFocusLoss ? 1 : 0, p.AutoReloadExternalChanges ? 1 : 0,
        p.FindMatchCase ? 1 : 0, p.FindWholeWord ? 1 : 0, p.FindRegex ? 1 : 0,
        p.FindAllOpenFiles ? 1 : 0, p.FindPreserveCase ? 1 : 0,
    };
    static const wchar_t* const keys[17] = {
        L"maximized", L"lang", L"theme", L"scheme", L"sidebar", L"status", L"outline", L"vws", L"veol", L"vind",
        L"asv", L"arl", L"findCase", L"findWord", L"findRegex", L"findAllFiles", L"findPreserve",
    };
    std::wstring out;
    for (int i = 0; i < 17; ++i) {
        out += keys[i];
        out += L'=';
        out += std::to_wstring(values[i]);
        out += L"\r\n";
    }
    return out;
}

void ParseUiIni(const std::wstring& text, UiPrefs& p) {
    if (text.empty()) return;
    // The older form holds no '=': any '1' anywhere sets StartMaximized, so "1\r\n" gives 1 and
    // "0" gives 0.
    if (text.find(L'=') == std::wstring::npos) {
        p.StartMaximized = text.find(L'1') != std::wstring::npos ? 1 : 0;
        return;
    }
    struct Key {
        const wchar_t* Text;
        int* Value;
        int Low, High;  // High < 0: a switch, any value >= 0 stored as 0 or 1
    };
    // Each key text includes its '=', so FindInteger reads the number directly after it.
    const Key keys[17] = {
        {L"maximized=", &p.StartMaximized, 0, -1},
        {L"lang=", &p.CurrentUiLanguage, 0, 19},
        {L"theme=", &p.CurrentUiTheme, 0, 6},
        {L"scheme=", &p.CurrentColorScheme, 0, 10},
        {L"sidebar=", &p.SideBarVisible, 0, -1},
        {L"status=", &p.StatusBarVisible, 0, -1},
        {L"outline=", &p.OutlineVisible, 0, -1},
        {L"vws=", &p.ViewWhitespace, 0, -1},
        {L"veol=", &p.ViewLineEndings, 0, -1},
        {L"vind=", &p.ViewIndentGuides, 0, -1},
        {L"asv=", &p.AutoSaveOnFocusLoss, 0, -1},
        {L"arl=", &p.AutoReloadExternalChanges, 0, -1},
        {L"findCase=", &p.FindMatchCase, 0, -1},
        {L"findWord=", &p.FindWholeWord, 0, -1},
        {L"findRegex=", &p.FindRegex, 0, -1},
        {L"findAllFiles=", &p.FindAllOpenFiles, 0, -1},
        {L"findPreserve=", &p.FindPreserveCase, 0, -1},
    };
    for (const Key& key : keys) {
        int value = 0;
        // A missing key or a negative value leaves the setting alone. For a switch, "vws=5" stores
        // 1; for a range, "lang=25" is above 19 and is ignored.
        if (!FindInteger(text, key.Text, value) || value < key.Low) continue;
        if (key.High < 0) {
            *key.Value = value != 0 ? 1 : 0;
        } else if (value <= key.High) {
            *key.Value = value;
        }
    }
}

std::wstring ChooseSettingsFolder(const std::wstring& exeFolder, bool portableMarker, const std::wstring& appDataFolder) {
    // A portable marker wins only when the executable folder is known; otherwise the per-user
    // folder is used.
    if (!exeFolder.empty() && portableMarker) return exeFolder;
    // With no application-data folder, the executable folder is used, which may itself be empty.
    if (appDataFolder.empty()) return exeFolder;
    std::wstring folder = appDataFolder;
    // For example, "C:\Data" becomes "C:\Data\" before the program's subfolder is appended.
    if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    return folder + L"Tarvelo\\";
}

std::wstring FolderOfPath(const std::wstring& path) {
    // A bare file name has no folder; taking it whole would make a file name the folder.
    size_t separator = path.find_last_of(L"\\/");
    // For example, "C:\a\b.exe" gives "C:\a\", and "b.exe" gives an empty string.
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

std::wstring ExtendedLengthFolder(const std::wstring& folder) {
    // Files in a folder this long would pass MAX_PATH, which plain paths cannot reach.
    if (folder.size() + 32 < 260 || folder.rfind(L"\\\\?\\", 0) == 0) return folder;
    std::wstring path = folder;
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';  // the extended form takes backslashes only
    }
    // For example, "C:\x\" becomes "\\?\C:\x\".
    if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') return L"\\\\?\\" + path;
    // For example, "\\server\share\" becomes "\\?\UNC\server\share\".
    if (path.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + path.substr(2);
    // A relative or other form gets no prefix and is returned as given, with its forward slashes
    // kept.
    return folder;
}
