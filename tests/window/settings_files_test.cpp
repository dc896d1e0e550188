// settings.json and ui.ini on disk: the folder choice, the bytes written, the fallback
// reader, and the warning of a failed write.
#include <gtest/gtest.h>
#include "documents/session.h"
#include "documents/settings.h"
#include "search/find_replace.h"
#include "support/test_support.h"
#include "ui/layout.h"
#include "base/localization.h"
#include "ui/main_window.h"
#include "ui/menu_model.h"
#include "base/modal.h"
#include "ui/recent_files_menu.h"
#include "ui/side_bar.h"
#include "ui/themes.h"
#include "ui/ui_prefs.h"

namespace {

// Prefix that every store written by the program begins with, as the expected bytes show; the
// readers accept files with and without it.
const std::string Bom = "\xEF\xBB\xBF";

// Points the settings folder at a temporary folder and restores every stored value after.
struct SettingsFolderScope {
    // The temporary folder, with a trailing backslash so file names can be joined onto it
    // directly.
    std::wstring Folder;
    // Default member initializers run before the constructor body, so each Saved value is captured
    // before the constructor overwrites the globals.
    std::wstring SavedFolder = CachedSettingsFolder;
    int SavedCached = SettingsFolderCached;
    int SavedWarning = SettingsWriteWarningShown;
    EditorSettings SavedSettings = CurrentSettings;
    UiPrefs SavedPrefs = CurrentUiPrefs();
    // Kept apart from SavedPrefs and written back after it in the destructor, so this value wins
    // over whatever the copy holds for it.
    int SavedStartMaximized = UiIni.StartMaximized;

    explicit SettingsFolderScope(const std::wstring& tag) : Folder(MakeTempFolder(tag) + L"\\") {
        CachedSettingsFolder = Folder;
        SettingsFolderCached = 1;
        // Cleared so that a first failed write in each test can raise its warning.
        SettingsWriteWarningShown = 0;
    }
    ~SettingsFolderScope() {
        CachedSettingsFolder = SavedFolder;
        SettingsFolderCached = SavedCached;
        SettingsWriteWarningShown = SavedWarning;
        // Cleared rather than restored: while it is set, saves are refused, so a test that left it
        // set would block every later save.
        SettingsFileUnreadable = 0;
        CurrentSettings = SavedSettings;
        UiIni = SavedPrefs;
        UiIni.StartMaximized = SavedStartMaximized;
        // Message-box handlers that tests replace through Modal() capture the test's locals, so
        // they must be reset before those locals go away.
        ResetModalHandlers();
    }
};

}  // namespace

// Either marker, even as an empty file, makes ResolveSettingsFolder return the executable folder
// unchanged, trailing backslash included.
TEST(SettingsFolder, PortableMarkerKeepsEverythingInTheExecutableFolder) {
    // An application-data folder of the test's own: portable mode must not create Tarvelo in it.
    const std::wstring appData = MakeTempFolder(L"appdata");
    for (const wchar_t* marker : {L"portable.txt", L"portable.ini"}) {
        std::wstring exe = MakeTempFolder(L"portable") + L"\\";
        WriteFileBytes(exe + marker, "");
        EXPECT_EQ(ResolveSettingsFolder(exe, appData), exe) << Narrow(marker);
    }
    // A folder of the marker's name counts as well.
    std::wstring exe = MakeTempFolder(L"portable-dir") + L"\\";
    CreateDirectoryW((exe + L"portable.txt").c_str(), nullptr);
    EXPECT_EQ(ResolveSettingsFolder(exe, appData), exe);
    // Checked once after all three resolutions, so none of them made the application's subfolder.
    EXPECT_FALSE(FileExists(appData + L"\\Tarvelo")) << "portable mode must not create the application-data folder";
}

// Without a marker, the result is appData joined with the application's folder name and a trailing
// backslash, and that folder exists as a directory.
TEST(SettingsFolder, WithoutMarkerTheApplicationDataFolderIsCreated) {
    const std::wstring appData = MakeTempFolder(L"appdata");
    std::wstring exe = MakeTempFolder(L"installed") + L"\\";
    // A file named portable.md is not one of the marker names and must not switch to portable
    // mode.
    WriteFileBytes(exe + L"portable.md", "");
    EXPECT_EQ(ResolveSettingsFolder(exe, appData), appData + L"\\Tarvelo\\");
    const DWORD attributes = GetFileAttributesW((appData + L"\\Tarvelo").c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(SettingsFolder, ExecutableFolderOfAnyLength) {
    // 32768 is the extended-length path limit, so this call gives the whole path to compare
    // against.
    std::wstring full = GetModulePath(nullptr, 32768);
    ASSERT_FALSE(full.empty());
    // Starting with a buffer far too small must still give the whole path, not a cut one.
    EXPECT_EQ(GetModulePath(nullptr, 4), full);
    // A buffer exactly the path's length leaves no room for the terminator, the size at which a
    // cut path is hardest to tell from a whole one.
    EXPECT_EQ(GetModulePath(nullptr, (DWORD)full.size()), full);
    std::wstring folder = GetExecutableFolder();
    ASSERT_FALSE(folder.empty());
    // The folder ends in a backslash and is a prefix of the module path.
    EXPECT_EQ(folder.back(), L'\\');
    EXPECT_EQ(full.compare(0, folder.size(), folder), 0);
}

TEST(SettingsFolder, PortableFolderDeeperThanMaxPath) {
    // Each level is 50 copies of one letter plus a separator, so six levels add 306 characters to
    // the temporary folder's path.
    std::wstring deep = L"\\\\?\\" + MakeTempFolder(L"deep");
    for (int i = 0; i < 6; ++i) {
        deep += L"\\" + std::wstring(50, wchar_t(L'a' + i));
        ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr)) << Narrow(deep);
    }
    deep += L"\\";
    ASSERT_GT(deep.size(), 300u);
    // plain drops the four-character prefix, which ExtendedLengthFolder must put back exactly.
    std::wstring plain = deep.substr(4);
    EXPECT_EQ(ExtendedLengthFolder(plain), deep);
    WriteFileBytes(deep + L"portable.txt", "");
    ASSERT_TRUE(FileExists(deep + L"portable.txt"));
    std::wstring folder = ResolveSettingsFolder(ExtendedLengthFolder(plain), MakeTempFolder(L"appdata"));
    EXPECT_EQ(folder, deep);

    // CachedSettingsFolder is redirected to the deep folder after the scope is made, so the
    // scope's destructor still restores the original.
    SettingsFolderScope scope(L"settings-deep");
    CachedSettingsFolder = folder;
    CurrentSettings.Zoom = 6;
    ASSERT_TRUE(SaveSettings());
    CurrentSettings.Zoom = 0;
    LoadSettings();
    EXPECT_EQ(CurrentSettings.Zoom, 6);
    // An empty settings folder makes the reader fall back to the second folder; the text starts at
    // the brace, so the leading mark is not part of what is returned.
    EXPECT_EQ(ReadSettingsFileIn(L"", folder, L"settings.json").substr(0, 16), L"{\n  \"fontSize\": ");
}

// Members come in a fixed order, with two-space indents and LF line ends, and strings JSON-escaped
// in UTF-8.
TEST(SettingsFiles, SaveWritesTheGoldenBytes) {
    SettingsFolderScope scope(L"settings-save");
    // The defaults give fontSize 11, tabWidth 2, zoom 0 and an empty recent list, and an empty
    // list writes no recent member at all.
    CurrentSettings = EditorSettings{};
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(ReadFileBytes(scope.Folder + L"settings.json"),
              Bom + "{\n  \"fontSize\": 11,\n  \"tabWidth\": 2,\n  \"zoom\": 0,\n  \"wrap\": false,\n"
                    "  \"newEnc\": 0,\n  \"fontFace\": \"Consolas\"\n}\n");

    // The quotes in the face come out as backslash-quote and the path's backslashes are doubled;
    // non-ASCII characters are written as raw UTF-8 bytes, not escapes.
    CurrentSettings.EditorFontFace = L"等宽 \"字\"";
    CurrentSettings.RecentFiles = {L"C:\\文档\\a.txt"};
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(ReadFileBytes(scope.Folder + L"settings.json"),
              Bom + "{\n  \"fontSize\": 11,\n  \"tabWidth\": 2,\n  \"zoom\": 0,\n  \"wrap\": false,\n"
                    "  \"newEnc\": 0,\n  \"fontFace\": \"\xE7\xAD\x89\xE5\xAE\xBD \\\"\xE5\xAD\x97\\\"\",\n"
                    "  \"recent\": [\n    \"C:\\\\\xE6\x96\x87\xE6\xA1\xA3\\\\a.txt\"\n  ]\n}\n");

    UiIni = UiPrefs{};
    // Full screen counts as maximized: with WindowMaximized 0 and FullScreenActive 1, the file
    // still says maximized=1.
    WindowMaximized = 0;
    FullScreenActive = 1;
    ASSERT_TRUE(SaveUiPrefs());
    // Neither this flag nor WindowMaximized is among the globals the scope restores, so the flag
    // is cleared right after the save.
    FullScreenActive = 0;
    // ui.ini has one key=value line per preference, in this order, with CRLF ends after the same
    // leading mark.
    EXPECT_EQ(ReadFileBytes(scope.Folder + L"ui.ini"),
              Bom + "maximized=1\r\nlang=4\r\ntheme=0\r\nscheme=0\r\nsidebar=1\r\nstatus=1\r\noutline=0\r\nvws=0\r\n"
                    "veol=0\r\nvind=0\r\nasv=0\r\narl=0\r\nfindCase=0\r\nfindWord=0\r\nfindRegex=0\r\n"
                    "findAllFiles=0\r\nfindPreserve=0\r\n");
    // No file of this name is left behind by a successful save.
    EXPECT_FALSE(FileExists(scope.Folder + L"settings.json.vyrtmp"));
}

// The round trip is compared as formatted text, so every field is checked at once and a mismatch
// prints both texts.
TEST(SettingsFiles, LoadReadsBackWhatWasSaved) {
    SettingsFolderScope scope(L"settings-roundtrip");
    CurrentSettings.EditorFontSize = 19;
    CurrentSettings.EditorTabWidth = 8;
    CurrentSettings.Zoom = -4;
    CurrentSettings.WordWrap = 1;
    CurrentSettings.NewFileEncoding = 5;
    // Backslashes and quotes in the face and in a recent path must survive escaping on save and
    // unescaping on load.
    CurrentSettings.EditorFontFace = L"Back\\slash \"Mono\"";
    CurrentSettings.RecentFiles = {L"C:\\one.txt", L"C:\\two \"2\".txt"};
    EditorSettings saved = CurrentSettings;
    ASSERT_TRUE(SaveSettings());
    CurrentSettings = EditorSettings{};
    LoadSettings();
    EXPECT_EQ(FormatSettingsJson(CurrentSettings), FormatSettingsJson(saved));

    UiIni.CurrentUiLanguage = UiGerman;
    UiIni.SideBarVisible = 0;
    UiIni.OutlineVisible = 1;
    UiIni.ViewIndentGuides = 1;
    UiIni.AutoReloadExternalChanges = 1;
    UiIni.FindRegex = 1;
    // Captured after the changes and before the save, so loaded is compared with exactly what was
    // written.
    UiPrefs savedPrefs = CurrentUiPrefs();
    ASSERT_TRUE(SaveUiPrefs());
    UiIni = UiPrefs{};
    LoadUiPrefs();
    UiPrefs loaded = CurrentUiPrefs();
    EXPECT_EQ(FormatUiIni(loaded), FormatUiIni(savedPrefs));
}

TEST(SettingsFiles, AFileThatCannotBeReadIsNotReplacedByDefaults) {
    SettingsFolderScope scope(L"settings-locked");
    const std::wstring path = scope.Folder + L"settings.json";
    const std::string original = "{\n  \"fontSize\": 20,\n  \"recentFiles\": [\"C:\\\\kept.txt\"]\n}\n";
    WriteFileBytes(path, original);
    // Share mode 0 refuses every other open of the file while this handle lives, so LoadSettings
    // cannot read it.
    HANDLE lock = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    std::vector<std::wstring> boxes;
    // Each message box's text is recorded instead of being shown, and IDOK serves as the user's
    // answer.
    Modal().MessageBox = [&](HWND, const std::wstring& text, const std::wstring&, UINT) {
        boxes.push_back(text);
        return IDOK;
    };
    // As at start-up: the warning waits for the window, then shows once.
    HoldNotices = 1;
    LoadSettings();
    EXPECT_EQ(SettingsFileUnreadable, 1);
    // Nothing appears while notices are held.
    EXPECT_TRUE(boxes.empty());
    ShowHeldNotices(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    // The single warning names the file that could not be read.
    EXPECT_NE(boxes[0].find(path), std::wstring::npos);
    CloseHandle(lock);
    // The lock is gone, but the unreadable flag still refuses this save, and AddRecentFile's save
    // is refused too, so the user's bytes stay as they were.
    EXPECT_FALSE(SaveSettings());
    AddRecentFile(L"C:\\new.txt");
    EXPECT_EQ(ReadFileBytes(path), original);
    // Neither refused save raised a further box.
    EXPECT_EQ(boxes.size(), 1u);

    LoadSettings();  // readable again: later saves go through
    EXPECT_EQ(SettingsFileUnreadable, 0);
    EXPECT_EQ(CurrentSettings.EditorFontSize, 20);
    EXPECT_TRUE(SaveSettings());
}

TEST(SettingsFiles, ReadsUtf16AndTheOlderUiIni) {
    SettingsFolderScope scope(L"settings-utf16");
    std::wstring text = L"{\n  \"fontSize\": 30,\n  \"fontFace\": \"Ĳsland\"\n}\n";
    std::string bytes = "\xFF\xFE";
    // wchar_t is 16 bits on Windows, so each unit is split into its low byte and then its high
    // byte after the mark.
    for (wchar_t c : text) bytes += std::string{char(c & 0xFF), char(c >> 8)};
    WriteFileBytes(scope.Folder + L"settings.json", bytes);
    LoadSettings();
    EXPECT_EQ(CurrentSettings.EditorFontSize, 30);
    EXPECT_EQ(CurrentSettings.EditorFontFace, L"Ĳsland");

    // These are set to values the file does not mention, to show that the old format leaves them
    // as they were.
    UiIni.CurrentUiLanguage = UiFrench;
    UiIni.StartMaximized = 0;
    // The older ui.ini is just the character 1, read as StartMaximized.
    WriteFileBytes(scope.Folder + L"ui.ini", "1");
    LoadUiPrefs();
    EXPECT_EQ(UiIni.StartMaximized, 1);
    EXPECT_EQ(UiIni.CurrentUiLanguage, UiFrench);
}

// Another tool's settings for one language nest members of the same names before the user's
// own: the user's values are the ones read, and the next rewrite keeps them.
TEST(SettingsFiles, MembersNestedForOneLanguageNeitherSetNorReplaceTheUsersValues) {
    SettingsFolderScope scope(L"settings-nested");
    const std::wstring path = scope.Folder + L"settings.json";
    WriteFileBytes(path, Bom + "{\n  \"languages\": {\"python\": {\"tabWidth\": 4, \"fontSize\": 30}},\n"
                               "  \"tabWidth\": 6,\n  \"fontSize\": 14\n}\n");
    // Only top-level members count: tabWidth 6 and fontSize 14, not the 4 and 30 nested under
    // languages.
    LoadSettings();
    EXPECT_EQ(CurrentSettings.EditorTabWidth, 6);
    EXPECT_EQ(CurrentSettings.EditorFontSize, 14);
    // Adding a file triggers a rewrite, whose text must carry the user's values in the program's
    // member order.
    AddRecentFile(L"C:\\new.txt");
    const std::string written = ReadFileBytes(path);
    EXPECT_NE(written.find("\"fontSize\": 14,\n  \"tabWidth\": 6,"), std::string::npos) << written;
    EXPECT_FALSE(FileExists(scope.Folder + L"settings.damaged.json")) << "the file read whole";
    CurrentSettings = EditorSettings{};
    // Loading the rewritten file from defaults shows that the values and the new recent entry
    // persisted.
    LoadSettings();
    EXPECT_EQ(CurrentSettings.EditorTabWidth, 6);
    EXPECT_EQ(CurrentSettings.EditorFontSize, 14);
    EXPECT_EQ(CurrentSettings.RecentFiles, std::vector<std::wstring>{L"C:\\new.txt"});
}

// However another editor saved settings.json, it reads the same; one that reads whole is
// replaced without a copy, one whose bytes are not the UTF-8 they claim is kept first.
TEST(SettingsFiles, ReadsTheStoreInEachEncoding) {
    SettingsFolderScope scope(L"settings-encodings");
    const std::wstring text = L"{ \"fontSize\": 21, \"fontFace\": \"Caf\u00e9 \\u4e2d\\ud83d\\ude00\" }";
    const std::wstring face = L"Caf\u00e9 \u4e2d\U0001F600";
    auto utf16 = [&](bool little) {
        std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
        // Little-endian puts each unit's low byte first after its mark; big-endian puts the high
        // byte first.
        for (wchar_t c : text) bytes += little ? std::string{char(c & 0xFF), char(c >> 8)} : std::string{char(c >> 8), char(c & 0xFF)};
        return bytes;
    };
    std::string utf8;
    for (wchar_t c : text) utf8 += c < 0x80 ? std::string(1, char(c)) : std::string("\xC3\xA9");
    struct Case {
        const char* Name;
        std::string Bytes;
        std::wstring Face;
        // True only for the damaged byte, whose face loads with two replacement characters where
        // the accented one stood; it means loading and then saving must leave a copy of the
        // original bytes.
        bool Kept;
    } cases[] = {
        {"UTF-8 with a mark", Bom + utf8, face, false},
        {"UTF-8", utf8, face, false},
        {"UTF-16 LE", utf16(true), face, false},
        {"UTF-16 BE", utf16(false), face, false},
        {"UTF-8 with a damaged byte", Bom + utf8.substr(0, utf8.find("\xA9")) + "\xFF" + utf8.substr(utf8.find("\xA9") + 1),
         L"Caf\uFFFD\uFFFD \u4e2d\U0001F600", true},
    };
    const std::wstring path = scope.Folder + L"settings.json", copy = scope.Folder + L"settings.damaged.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Removed before each case so the check sees only the copy that this case's save made.
        DeleteFileW(copy.c_str());
        WriteFileBytes(path, c.Bytes);
        CurrentSettings = EditorSettings{};
        LoadSettings();
        EXPECT_EQ(CurrentSettings.EditorFontSize, 21);
        EXPECT_EQ(CurrentSettings.EditorFontFace, c.Face);
        EXPECT_TRUE(SaveSettings());
        EXPECT_EQ(FileExists(copy), c.Kept);
    }
}

// ReadSettingsFileIn looks in the settings folder first and then in the executable folder; a name
// found in neither gives empty text, even when both folders are the same.
TEST(SettingsFiles, MissingFileComesFromTheExecutableFolderButWritesGoToTheSettingsFolder) {
    SettingsFolderScope scope(L"settings-fallback");
    std::wstring exe = MakeTempFolder(L"settings-exe") + L"\\";
    WriteFileBytes(exe + L"build.json", "from exe");
    EXPECT_EQ(ReadSettingsFileIn(scope.Folder, exe, L"build.json"), L"from exe");
    // Once the settings folder has its own copy, that copy wins over the executable folder's.
    WriteFileBytes(scope.Folder + L"build.json", "from settings");
    EXPECT_EQ(ReadSettingsFileIn(scope.Folder, exe, L"build.json"), L"from settings");
    EXPECT_EQ(ReadSettingsFileIn(scope.Folder, exe, L"none.json"), L"");
    EXPECT_EQ(ReadSettingsFileIn(exe, exe, L"none.json"), L"");
}

TEST(SettingsFiles, UnknownFoldersNeverReadFromTheCurrentFolder) {
    SettingsFolderScope scope(L"settings-cwd");
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    WriteFileBytes(scope.Folder + L"keybindings.json", "planted");
    ASSERT_TRUE(SetCurrentDirectoryW(scope.Folder.c_str()));
    // Empty folder arguments must not make the name a path relative to the current folder, where
    // the planted file sits.
    std::wstring text = ReadSettingsFileIn(L"", L"", L"keybindings.json");
    std::wstring exeOnly = ReadSettingsFileIn(L"", MakeTempFolder(L"settings-cwd-exe") + L"\\", L"keybindings.json");

    // Nor do saves write there.
    CachedSettingsFolder = L"";
    bool saved = SaveSettings();
    bool savedUi = SaveUiPrefs();
    // The current folder is set back before any check, so the process does not go on working in
    // the temporary folder.
    SetCurrentDirectoryW(previous);
    EXPECT_EQ(text, L"");
    EXPECT_EQ(exeOnly, L"");
    EXPECT_FALSE(saved);
    EXPECT_FALSE(savedUi);
    EXPECT_FALSE(FileExists(scope.Folder + L"settings.json"));
    EXPECT_FALSE(FileExists(scope.Folder + L"ui.ini"));
}

TEST(SettingsFiles, FailedWriteWarnsOnceAndOnlyOnceTheWindowExists) {
    SettingsFolderScope scope(L"settings-warn");
    int boxes = 0;
    std::wstring shownText;
    UINT shownType = 0;
    Modal().MessageBox = [&](HWND, const std::wstring& text, const std::wstring& caption, UINT type) {
        ++boxes;
        shownText = text;
        shownType = type;
        EXPECT_EQ(caption, L"Tarvelo");
        return IDOK;
    };
    // The missing subfolder makes every write to this path fail.
    std::wstring badPath = scope.Folder + L"missing\\settings.json";
    HWND savedMain = MainWindow;
    MainWindow = nullptr;
    EXPECT_FALSE(WriteSettingsFile(badPath, L"x"));
    // With no main window, the failure shows no box and leaves the shown flag at 0, so the warning
    // is still owed.
    EXPECT_EQ(boxes, 0);
    EXPECT_EQ(SettingsWriteWarningShown, 0);

    // A small hidden STATIC popup is enough to give MainWindow a real handle.
    MainWindow = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(MainWindow, nullptr);
    EXPECT_FALSE(WriteSettingsFile(badPath, L"x"));
    // The second failure finds the flag set and shows nothing more.
    EXPECT_FALSE(WriteSettingsFile(badPath, L"x"));
    // A good write still succeeds after a warning, storing the wide text as the mark followed by
    // UTF-8.
    EXPECT_TRUE(WriteSettingsFile(scope.Folder + L"ok.json", L"x"));
    DestroyWindow(MainWindow);
    MainWindow = savedMain;

    EXPECT_EQ(boxes, 1);
    EXPECT_NE(shownText.find(badPath), std::wstring::npos) << Narrow(shownText);
    EXPECT_TRUE(shownType & MB_ICONWARNING);
    EXPECT_EQ(ReadFileBytes(scope.Folder + L"ok.json"), Bom + "x");
}

TEST(RecentFiles, AddingSavesAndRefillsTheSubmenu) {
    SettingsFolderScope scope(L"settings-recent");
    auto savedLists = SubmenuLists;
    // Seven empty lists give the menu code a slot at SubmenuRecentFiles to fill; savedLists is put
    // back at the end.
    SubmenuLists.assign(7, {});
    CurrentSettings.RecentFiles.clear();
    RebuildRecentFilesMenu();
    ASSERT_EQ(SubmenuLists[SubmenuRecentFiles].size(), 1u);
    // An empty list still fills the submenu, with a single placeholder entry.
    EXPECT_EQ(SubmenuLists[SubmenuRecentFiles][0].Label, L"(No recent files)");

    AddRecentFile(L"C:\\a.txt");
    AddRecentFile(L"C:\\b.txt");
    AddRecentFile(L"C:\\a.txt");
    // Adding a again moves it from second place back to first, so the list stays a, b with no
    // duplicate.
    EXPECT_EQ(CurrentSettings.RecentFiles, (std::vector<std::wstring>{L"C:\\a.txt", L"C:\\b.txt"}));
    const auto& entries = SubmenuLists[SubmenuRecentFiles];
    // Two numbered files and a separator come first, then one more entry, whose Id is 820.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].Label, L"1 C:\\a.txt");
    EXPECT_EQ(entries[1].Label, L"2 C:\\b.txt");
    EXPECT_TRUE(entries[2].Separator);
    EXPECT_EQ(entries[3].Id, 820);

    CurrentSettings.RecentFiles.clear();
    // Clearing the list in memory and then loading shows that each addition had already been
    // written.
    LoadSettings();
    EXPECT_EQ(CurrentSettings.RecentFiles, (std::vector<std::wstring>{L"C:\\a.txt", L"C:\\b.txt"}));
    SubmenuLists = savedLists;
}

TEST(RecentFiles, HeldSavesWriteTheListOnceWhenTheLastHoldEnds) {
    SettingsFolderScope scope(L"settings-recent-held");
    auto savedLists = SubmenuLists;
    SubmenuLists.assign(7, {});
    CurrentSettings.RecentFiles.clear();
    RebuildRecentFilesMenu();
    const std::wstring file = scope.Folder + L"settings.json";

    HoldRecentFileSaves();
    HoldRecentFileSaves();  // holds nest
    for (const wchar_t* path : {L"C:\\a.txt", L"C:\\b.txt", L"C:\\c.txt"}) AddRecentFile(path);
    // Newest first: c, b, a.
    EXPECT_EQ(CurrentSettings.RecentFiles, (std::vector<std::wstring>{L"C:\\c.txt", L"C:\\b.txt", L"C:\\a.txt"}));
    ReleaseRecentFileSaves();
    EXPECT_FALSE(FileExists(file)) << "written while a hold remains";
    // The placeholder is still alone, because the menu is refilled only on the final release.
    EXPECT_EQ(SubmenuLists[SubmenuRecentFiles].size(), 1u);
    ReleaseRecentFileSaves();
    EXPECT_TRUE(FileExists(file));
    EXPECT_EQ(SubmenuLists[SubmenuRecentFiles][0].Label, L"1 C:\\c.txt");
    CurrentSettings.RecentFiles.clear();
    LoadSettings();
    EXPECT_EQ(CurrentSettings.RecentFiles, (std::vector<std::wstring>{L"C:\\c.txt", L"C:\\b.txt", L"C:\\a.txt"}));

    // A hold in which nothing was added writes nothing; an unmatched release does nothing.
    DeleteFileW(file.c_str());
    HoldRecentFileSaves();
    ReleaseRecentFileSaves();
    // If this unmatched release disturbed the hold count, the addition below would not write at
    // once.
    ReleaseRecentFileSaves();
    EXPECT_FALSE(FileExists(file));
    AddRecentFile(L"C:\\d.txt");
    EXPECT_TRUE(FileExists(file)) << "without a hold each addition writes at once";
    SubmenuLists = savedLists;
}

// A store opened for editing that the settings folder lacks is made from the text in effect: the
// copy beside the executable when that is what is read, else the default; one that is there stays.
TEST(SettingsFiles, AStoreMadeForEditingHoldsWhatWasInEffect) {
    SettingsFolderScope scope(L"settings-edit-store");
    const std::wstring exe = MakeTempFolder(L"settings-edit-exe") + L"\\";
    WriteFileBytes(exe + L"keybindings.json", "[{\"key\": \"F9\", \"command\": \"build\"}]");
    struct Case {
        const wchar_t* Name;
        const char* Before;  // in the settings folder; null: none
        bool Written;
        std::string After;
    } cases[] = {
        {L"keybindings.json", nullptr, true, Bom + "[{\"key\": \"F9\", \"command\": \"build\"}]"},
        {L"build.json", nullptr, true, Bom + "default"},
        {L"ui.ini", "mine", false, "mine"},
    };
    for (const Case& c : cases) {
        const std::wstring path = scope.Folder + c.Name;
        if (c.Before) WriteFileBytes(path, c.Before);
        // Both the store copied from the executable folder and the one made from the default gain
        // the leading mark; a store already present is left byte for byte, with no mark added.
        EXPECT_EQ(CreateStoreForEditing(scope.Folder, exe, c.Name, L"default"), c.Written) << Narrow(c.Name);
        EXPECT_EQ(ReadFileBytes(path), c.After) << Narrow(c.Name);
    }
    // An empty settings folder gives no place to write, so nothing is made and the result is
    // false.
    EXPECT_FALSE(CreateStoreForEditing(L"", exe, L"keybindings.json", L"default")) << "no folder, no file";
}

// A JSON store that does not read whole (a hand-written slip, or damage) is kept beside itself
// before the program first replaces it; a copy already there with the same bytes is not made
// again, and an earlier copy is never replaced.
TEST(SettingsFiles, AStoreThatDoesNotReadWholeIsKeptBeforeItIsReplaced) {
    SettingsFolderScope scope(L"settings-damaged");
    // The slip is the trailing comma in the recent array, yet fontSize still loads as 20.
    const std::string slip = Bom + "{\n  \"fontSize\": 20,\n  \"recent\": [\"C:\\\\a.txt\",]\n}\n";
    const std::wstring settings = scope.Folder + L"settings.json";
    const std::wstring copy = scope.Folder + L"settings.damaged.json", second = scope.Folder + L"settings.damaged-2.json";
    WriteFileBytes(settings, slip);
    LoadSettings();
    EXPECT_EQ(CurrentSettings.EditorFontSize, 20);
    AddRecentFile(L"C:\\new.txt");
    // The first write that replaces the slip copies its bytes to settings.damaged.json before
    // writing the new list.
    EXPECT_EQ(ReadFileBytes(copy), slip);
    EXPECT_NE(ReadFileBytes(settings).find("new.txt"), std::string::npos) << "then replaced";
    AddRecentFile(L"C:\\newer.txt");
    EXPECT_FALSE(FileExists(second)) << "what the program wrote reads whole";

    WriteFileBytes(settings, slip);  // the same slip again: its copy is there
    AddRecentFile(L"C:\\third.txt");
    EXPECT_FALSE(FileExists(second));
    // Dropping the last four bytes leaves the array unclosed; these bytes differ from the slip's,
    // so they get settings.damaged-2.json.
    const std::string cut = slip.substr(0, slip.size() - 4);
    WriteFileBytes(settings, cut);  // another one: a copy of its own, the first kept
    AddRecentFile(L"C:\\fourth.txt");
    EXPECT_EQ(ReadFileBytes(second), cut);
    EXPECT_EQ(ReadFileBytes(copy), slip);

    // The three cases kept are a trailing comma and an escape, \q, that JSON does not allow; the
    // CRLF, tab and nested-object text reads whole, and neither whitespace-only text nor ui.ini,
    // which is no JSON store, is kept.
    struct Case {
        const wchar_t* Name;
        std::string Bytes;
        bool Kept;
    } cases[] = {
        {L"keybindings.json", "[ {\"key\": \"F5\", \"command\": \"build\"}, ]", true},
        {L"build.json", Bom + "{ \"rules\": [ { \"ext\": [\"py\"], \"cmd\": \"python \\q\" } ] }", true},
        {L"build.json", "{\r\n\t\"rules\": [ { \"ext\": [\"py\"], \"cmd\": \"python\", \"env\": {\"A\": [1]} } ]\r\n}", false},
        {L"keybindings.json", "  \r\n", false},  // nothing of the user's
        {L"ui.ini", "maximized=1\r\n", false},    // no JSON store
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.Name) + " " + c.Bytes);
        const std::wstring store = scope.Folder + c.Name;
        // With 1 this gives the first copy's name, as settings.damaged.json was for settings.json.
        const std::wstring kept = scope.Folder + SetAsideStoreName(c.Name, 1);
        // keybindings.json and build.json each appear twice, so a copy left by an earlier case
        // must go before this case's check.
        DeleteFileW(kept.c_str());
        WriteFileBytes(store, c.Bytes);
        // Every case is still replaced: the copy is made in addition to the write, never instead
        // of it.
        EXPECT_TRUE(WriteSettingsFile(store, L"[]"));
        EXPECT_EQ(FileExists(kept), c.Kept);
        if (c.Kept) {
            EXPECT_EQ(ReadFileBytes(kept), c.Bytes);
        }
        EXPECT_EQ(ReadFileBytes(store), Bom + "[]");
    }
}
