// The settings folder (portable or per user) and the two small stores kept in it:
// settings.json (editor values and the recent files) and ui.ini (window, panel, view,
// language, theme, scheme and find state). Both are written as fixed text; settings.json is
// read back as JSON, ui.ini by looking up fixed key texts. Parsing and formatting are pure
// functions over strings; the functions further down read and write the files and the
// process-wide values. The ui.ini values are UiIni (base/ui_ini.h); the window layer reads and
// writes that file (ui/ui_prefs.h).
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "base/localization.h"
#include "base/ui_ini.h"

// ---- Values kept in settings.json: one record, with the initial values written here once.
constexpr int MaxRecentFiles = 10;
struct EditorSettings {
    int EditorFontSize = 11;                  // points, 8..32
    int EditorTabWidth = 2;                   // columns, 1..16
    int Zoom = 0;                             // editor zoom steps, -20..40
    int WordWrap = 0;                         // 0/1
    int NewFileEncoding = 0;                  // EncodingId of new files, 0..6 (UTF-8)
    std::wstring EditorFontFace = L"Consolas";
    std::vector<std::wstring> RecentFiles;    // full paths, newest first, at most 10
};
// The process-wide values; LoadSettings parses into it and SaveSettings formats it.
extern EditorSettings CurrentSettings;

// ---- Settings folder state.
extern std::wstring CachedSettingsFolder;
extern int SettingsFolderCached;
extern int SettingsWriteWarningShown;
// settings.json existed with content that could not be read at load (locked, no access);
// while set, SaveSettings leaves the file alone instead of replacing it with defaults.
extern int SettingsFileUnreadable;

// ---- Pure parsing and formatting (no files, no globals).

// The integer right after position pos, read as the C library's wcstol reads decimal
// (leading blanks, optional sign, digits; 0 when none; saturated at the int range): ui.ini.
int ReadSettingsInteger(const std::wstring& text, size_t pos);

std::wstring FormatSettingsJson(const EditorSettings& settings);
// Reads a settings.json text over the given values (store_json.h: members of the outermost
// object only, the first of two of one name): a member that is missing or of another type
// keeps its value, except WordWrap (0 unless "wrap" holds true) and RecentFiles (emptied,
// then the first 10 non-empty strings of the "recent" list). Numbers are clamped to their ranges.
void ParseSettingsJson(const std::wstring& text, EditorSettings& settings);

std::wstring FormatUiIni(const UiPrefs& prefs);
// Reads a ui.ini text over the given values; values out of range and missing keys keep
// theirs. The older form without '=' sets only Maximized. An empty text changes nothing.
void ParseUiIni(const std::wstring& text, UiPrefs& prefs);

// The folder part of a full path with its trailing separator; empty when there is none.
std::wstring FolderOfPath(const std::wstring& path);
// A folder long enough that the names in it may pass MAX_PATH, in the extended-length
// form (\\?\C:\... or \\?\UNC\server\...); shorter folders are returned unchanged.
std::wstring ExtendedLengthFolder(const std::wstring& folder);

// Moves path to the front of list (case-sensitive match), keeping at most MaxRecentFiles.
void PushRecentFile(std::vector<std::wstring>& list, const std::wstring& path);
// Removes every entry naming the file at path (SameFilePath): a file moved away.
void DropRecentFile(std::vector<std::wstring>& list, const std::wstring& path);

// The settings folder for an executable folder (with its trailing separator), given
// whether a portable marker lies there and the roaming application-data folder (empty
// when unknown). Result ends in a separator; empty only when both inputs are empty.
std::wstring ChooseSettingsFolder(const std::wstring& exeFolder, bool portableMarker, const std::wstring& appDataFolder);

// ---- Files and process-wide values.

// Full path of a module, however long; starts with a buffer of initialCapacity characters.
std::wstring GetModulePath(HMODULE module, DWORD initialCapacity);
// The account's roaming application-data folder; empty when the system does not say.
std::wstring RoamingAppDataFolder();
// The settings folder for an executable folder: that folder when portable.ini or
// portable.txt lies in it, else appDataFolder's Tarvelo\ (created here).
std::wstring ResolveSettingsFolder(const std::wstring& exeFolder, const std::wstring& appDataFolder);
// ReadSettingsFile over given folders; an empty folder is never searched.
std::wstring ReadSettingsFileIn(const std::wstring& settingsFolder, const std::wstring& exeFolder,
                                const std::wstring& name);

// Folder of the running executable with its trailing separator; empty on failure.
std::wstring GetExecutableFolder();
// Chosen once per run; with a trailing separator.
std::wstring GetSettingsFolder();
// Decoded text of name in the settings folder, else beside the executable; empty when
// neither exists or it cannot be read.
std::wstring ReadSettingsFile(const std::wstring& name);
// Writes text atomically as UTF-8 with a byte-order mark; warns once per run on failure
// while the main window exists. A JSON store there that does not read whole is first kept
// (KeepDamagedStoreCopy); when it cannot be, nothing is written.
bool WriteSettingsFile(const std::wstring& path, const std::wstring& text);
// Before the JSON store at path is replaced: when its text does not read whole (damaged, or
// written by hand with a slip), a copy of it is kept beside it as name.damaged.json (or
// name.damaged-2.json and so on: an earlier copy is never replaced), unless a copy with the
// same bytes is there already. False only when a copy was needed and could not be made.
bool KeepDamagedStoreCopy(const std::wstring& path);
// Before a store is opened for editing: when settingsFolder lacks name, writes there the text in
// effect (the copy beside the executable, when that is what is read) or else defaultText.
// True when it wrote the file, so that the caller reads the store again.
bool CreateStoreForEditing(const std::wstring& settingsFolder, const std::wstring& exeFolder, const std::wstring& name,
                           const wchar_t* defaultText);
std::wstring GetSettingsFilePath();
void LoadSettings();
bool SaveSettings();
void AddRecentFile(const std::wstring& path);
// Between these (they nest), AddRecentFile only updates the list; settings.json is written and
// the menu rebuilt once when the last hold ends, so a start that opens many files writes once.
void HoldRecentFileSaves();
void ReleaseRecentFileSaves();
