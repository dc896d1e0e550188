// Session, crash snapshot and project files with real tabs and editors.
#include <gtest/gtest.h>
#include <Scintilla.h>
#include <algorithm>
#include <string>
#include <vector>

#include "base/general_messages.h"
#include "documents/atomic_save.h"
#include "documents/encoding.h"
#include "documents/open_save.h"
#include "documents/session.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "editor/editor_config.h"
#include "editor/hex_view.h"
#include "editor/languages.h"
#include "store_folders.h"
#include "support/crash_snapshot_text.h"
#include "support/test_support.h"
#include "ui/main_window.h"
#include "base/general_messages.h"
#include "base/modal.h"
#include "ui/side_bar.h"
#include "ui/themes.h"

namespace {

// A stand-in main window, the settings folder and the temporary folder inside a fresh
// folder, and no tabs; everything is put back afterwards.
struct SessionWindowTest : testing::Test {
    std::wstring Folder;
    HWND SavedMain = nullptr;
    StoreFolders Stores;
    std::vector<std::wstring> Messages;

    void SetUp() override {
        Folder = MakeTempFolder(L"session") + L"\\";
        Stores.Redirect(Folder.substr(0, Folder.size() - 1));
        SavedMain = MainWindow;
        MainWindow = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        SessionStores.LastCrashSnapshotSignature = 0;
        Modal().MessageBox = [this](HWND, const std::wstring& text, const std::wstring&, UINT) {
            Messages.push_back(text);
            return IDNO;
        };
        CloseAllTabs();
    }

    void TearDown() override {
        HoldNotices = 0;
        SessionStores.SessionFileHeld = SessionStores.CrashFileHeld = 0;
        CloseAllTabs();
        WaitForCrashSnapshotWriter();
        DeleteFileW(GetCrashFilePath().c_str());
        Stores.Restore();
        DestroyWindow(MainWindow);
        MainWindow = SavedMain;
        SessionStores.LastCrashSnapshotSignature = 0;
        ResetModalHandlers();
    }

    // One timer tick, and its file work done.
    static void SnapshotTick() {
        WriteCrashSnapshot();
        WaitForCrashSnapshotWriter();
    }

    // As a killed process leaves them: the snapshot keeps their entries.
    static void CloseAllTabs() {
        while (!DocumentTabs.empty()) {
            DocumentTabs[0].Modified = 0;
            DocumentTabs[0].Pinned = 0;
            DocumentTabs[0].SnapshotTab = 0;
            size_t before = DocumentTabs.size();
            CloseTab(0, 0);
            if (DocumentTabs.size() == before) break;
        }
    }

    static DocumentTab& NewUntitledTab(const std::wstring& text, bool modified = true) {
        OpenNewTab(L"", MainWindow);
        DocumentTab& tab = DocumentTabs[ActiveTabIndex];
        ProgrammaticTextChange = 1;
        SetEditorTextW(tab.Editor, text);
        ProgrammaticTextChange = 0;
        tab.Modified = modified ? 1 : 0;
        return tab;
    }

    static void SetTabBytes(DocumentTab& tab, const std::string& bytes) {
        ProgrammaticTextChange = 1;
        SendMessageW(tab.Editor, SCI_SETREADONLY, 0, 0);
        SendMessageW(tab.Editor, SCI_CLEARALL, 0, 0);
        SendMessageW(tab.Editor, SCI_APPENDTEXT, bytes.size(), reinterpret_cast<LPARAM>(bytes.data()));
        ProgrammaticTextChange = 0;
        tab.Modified = 1;
    }

    static std::wstring FileText(const std::wstring& path) {
        return DecodeBytesToText(ReadWholeFile(path), nullptr, nullptr);
    }

    std::wstring MakeFile(const std::wstring& name, const std::string& bytes) {
        std::wstring path = Folder + name;
        WriteFileBytes(path, bytes);
        return path;
    }

    // A session of these files with the entry `active` shown, restored over a blank tab.
    static void RestoreFiles(const std::vector<std::wstring>& paths, int active) {
        std::wstring text = L"{\n  \"active\": " + std::to_wstring(active) + L",\n  \"tabs\": [";
        for (size_t i = 0; i < paths.size(); ++i)
            text += std::wstring(i ? L"," : L"") + L"\n    { \"path\": " + QuoteJsonString(paths[i]) + L" }";
        text += L"\n  ]\n}\n";
        ASSERT_TRUE(SaveTextAtomically(GetSessionFilePath(), text, EncodingUtf8Bom));
        CloseAllTabs();
        OpenNewTab(L"", MainWindow);
        RestoreSession();
    }

    static bool EditorVisible(const DocumentTab& tab) {
        return tab.Editor && (GetWindowLongW(tab.Editor, GWL_STYLE) & WS_VISIBLE) != 0;
    }

    static std::string LexerOf(HWND editor) {
        char name[32] = {};
        SendMessageW(editor, SCI_GETLEXERLANGUAGE, 0, reinterpret_cast<LPARAM>(name));
        return name;
    }
};

// What a tab holds once its file is loaded, to compare two ways of loading the same file.
struct LoadedTabState {
    std::wstring Path, Title, Text;
    int Encoding = 0, Eol = 0, Hex = 0, Modified = 0, ReadOnly = 0, HasEditor = 0;
    uint64_t FileTime = 0, FileSize = 0;
    size_t Messages = 0;

    static LoadedTabState Of(const DocumentTab& tab, size_t messages) {
        LoadedTabState s;
        s.Path = tab.Path;
        s.Title = tab.Title;
        s.HasEditor = tab.Editor != nullptr;
        if (tab.Editor) s.Text = GetEditorTextW(tab.Editor);
        s.Encoding = tab.Encoding;
        s.Eol = tab.Eol;
        s.Hex = tab.Hex.Shown;
        s.Modified = tab.Modified;
        s.ReadOnly = tab.Editor ? static_cast<int>(SendMessageW(tab.Editor, SCI_GETREADONLY, 0, 0)) : -1;
        s.FileTime = tab.FileTime;
        s.FileSize = tab.FileSize;
        s.Messages = messages;
        return s;
    }

    bool operator==(const LoadedTabState& o) const {
        return Path == o.Path && Title == o.Title && Text == o.Text && Encoding == o.Encoding && Eol == o.Eol &&
               Hex == o.Hex && Modified == o.Modified && ReadOnly == o.ReadOnly && HasEditor == o.HasEditor &&
               FileTime == o.FileTime && FileSize == o.FileSize && Messages == o.Messages;
    }
};

void PrintTo(const LoadedTabState& s, std::ostream* os) {
    *os << "path=" << Narrow(s.Path) << " title=" << Narrow(s.Title) << " text=" << Narrow(s.Text)
        << " encoding=" << s.Encoding << " eol=" << s.Eol << " hex=" << s.Hex << " modified=" << s.Modified
        << " readonly=" << s.ReadOnly << " editor=" << s.HasEditor << " time=" << s.FileTime
        << " size=" << s.FileSize << " messages=" << s.Messages;
}

}  // namespace

TEST_F(SessionWindowTest, SessionBringsBackFilesUntitledTextAndTheActiveTab) {
    const std::wstring a = MakeFile(L"a.txt", "alpha\n");
    const std::wstring b = MakeFile(L"b.txt", "beta\n");
    OpenFileInTab(a);
    const std::wstring untitled = std::wstring(L"x \"q\" \\ }]\t\r\n\x1b \u00e9") + std::wstring(1, L'\0') + L"after";
    NewUntitledTab(untitled);
    NewUntitledTab(L"", false);  // empty untitled tabs are not kept
    OpenFileInTab(b);
    ActivateTab(1);
    SaveSession();

    SessionContents saved = ParseSessionJson(FileText(GetSessionFilePath()));
    EXPECT_EQ(saved.Active, 1);
    ASSERT_EQ(saved.Tabs.size(), 3u);

    CloseAllTabs();
    OpenNewTab(L"", MainWindow);  // the blank tab the main window starts with
    RestoreSession();
    CompletePendingTabs();
    ASSERT_EQ(DocumentTabs.size(), 3u);
    EXPECT_EQ(DocumentTabs[0].Path, a);
    EXPECT_EQ(DocumentTabs[1].Path, L"");
    EXPECT_EQ(DocumentTabs[2].Path, b);
    EXPECT_EQ(ActiveTabIndex, 1);
    EXPECT_TRUE(Messages.empty()) << "a session the program wrote is read whole";
    EXPECT_FALSE(FileExists(Folder + L"session.damaged.json"));
    std::string bytes = GetEditorTextUtf8(DocumentTabs[1].Editor);
    EXPECT_EQ(Utf8BytesToUtf16(bytes.data(), bytes.size()), untitled) << "text after a NUL must survive";
    EXPECT_EQ(DocumentTabs[1].Modified, 1);
    EXPECT_EQ(GetEditorTextW(DocumentTabs[2].Editor), L"beta\n");
    // Loading a file in the background still settles its tab as unmodified.
    EXPECT_EQ(DocumentTabs[0].Modified, 0);
    EXPECT_EQ(DocumentTabs[2].Modified, 0);
}

TEST_F(SessionWindowTest, ActiveEntryOutsideTheListSelectsTheLastTab) {
    const std::wstring a = MakeFile(L"a.txt", "a");
    for (const wchar_t* active : {L"9", L"-1"}) {
        CloseAllTabs();
        std::wstring text = std::wstring(L"{\n  \"active\": ") + active + L",\n  \"tabs\": [\n    { \"path\": " +
                            QuoteJsonString(a) + L" },\n    { \"path\": \"\", \"text\": \"z\" }\n  ]\n}\n";
        ASSERT_TRUE(SaveTextAtomically(GetSessionFilePath(), text, EncodingUtf8Bom));
        OpenNewTab(L"", MainWindow);
        RestoreSession();
        ASSERT_EQ(DocumentTabs.size(), 2u) << Narrow(active);
        EXPECT_EQ(ActiveTabIndex, 1) << Narrow(active);
    }
}

// Restored tabs behind the active one get their view, styles and lexer only when first shown,
// whether shown by activation or by closing the tab in front; a theme switch in between still
// reaches them.
TEST_F(SessionWindowTest, BackgroundTabsAreConfiguredWhenFirstShown) {
    const std::wstring cpp = MakeFile(L"a.cpp", "int main() { return 0; }\n");
    const std::wstring py = MakeFile(L"b.py", "def f():\n    return 1\n");
    const std::wstring session = L"{\n  \"active\": 0,\n  \"tabs\": [\n    { \"path\": " + QuoteJsonString(cpp) +
                                 L" },\n    { \"path\": " + QuoteJsonString(py) + L" }\n  ]\n}\n";
    ASSERT_TRUE(SaveTextAtomically(GetSessionFilePath(), session, EncodingUtf8Bom));
    const int savedTheme = UiIni.CurrentUiTheme;
    struct Case {
        const char* Name;
        bool SwitchTheme;
        bool CloseActive;
    } cases[] = {{"activated", false, false},
                 {"activated after a theme switch", true, false},
                 {"shown by closing the active tab", false, true},
                 {"shown by closing the active tab after a theme switch", true, true}};
    auto send = [](HWND editor, UINT message, WPARAM wParam = 0) { return SendMessageW(editor, message, wParam, 0); };
    auto lexer = [](HWND editor) {
        char name[32] = {};
        SendMessageW(editor, SCI_GETLEXERLANGUAGE, 0, reinterpret_cast<LPARAM>(name));
        return std::string(name);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CloseAllTabs();
        UiIni.CurrentUiTheme = 0;
        ApplyThemeColors();
        OpenNewTab(L"", MainWindow);
        RestoreSession();
        CompletePendingTabs();
        ASSERT_EQ(DocumentTabs.size(), 2u);
        ASSERT_EQ(ActiveTabIndex, 0);
        EXPECT_EQ(lexer(DocumentTabs[0].Editor), "cpp");
        EXPECT_EQ(GetWindowLongW(DocumentTabs[1].Editor, GWL_STYLE) & WS_VISIBLE, 0) << "restored behind the active tab";

        if (c.SwitchTheme) {
            UiIni.CurrentUiTheme = 1;
            ApplyThemeColors();
        }
        if (c.CloseActive) CloseTab(0, 0);
        else ActivateTab(1);
        DocumentTab* shown = ActiveTab();
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->Path, py);
        HWND editor = shown->Editor;
        const COLORREF area = ThemeColors[UiColorEditorArea];
        EXPECT_NE(GetWindowLongW(editor, GWL_STYLE) & WS_VISIBLE, 0);
        EXPECT_EQ(GetEditorTextW(editor), L"def f():\n    return 1\n");
        EXPECT_EQ(lexer(editor), "python");
        EXPECT_EQ(static_cast<COLORREF>(send(editor, SCI_STYLEGETBACK, STYLE_DEFAULT)), area);
        EXPECT_EQ(static_cast<COLORREF>(send(editor, SCI_STYLEGETBACK, 0)), area) << "styles cleared to the default";
        const LanguageStyle& styles = LanguageStyleFor(LangPython);
        ASSERT_GT(styles.ColorCount, 0);
        const LexerStyleColor& first = styles.Colors[0];
        const COLORREF expected = first.Source == StyleColorText ? ThemeColors[UiColorText] : SchemeColors[first.Source];
        EXPECT_EQ(static_cast<COLORREF>(send(editor, SCI_STYLEGETFORE, first.Style)), expected);
        EXPECT_EQ(static_cast<COLORREF>(send(editor, SCI_GETCARETLINEBACK)), CaretLineBackFor(area));
        EXPECT_EQ(send(editor, SCI_GETCODEPAGE), SC_CP_UTF8);
        EXPECT_EQ(send(editor, SCI_GETTABWIDTH), CurrentSettings.EditorTabWidth);
        EXPECT_EQ(send(editor, SCI_GETMARGINMASKN, 2), 1 << BookmarkMarker);
        EXPECT_GT(send(editor, SCI_GETMARGINWIDTHN, 0), 0);

        // A tab opened after the restore is shown and configured at once, as ever.
        OpenNewTab(L"", MainWindow);
        HWND opened = ActiveTab()->Editor;
        EXPECT_NE(GetWindowLongW(opened, GWL_STYLE) & WS_VISIBLE, 0);
        EXPECT_EQ(static_cast<COLORREF>(send(opened, SCI_GETCARETLINEBACK)), CaretLineBackFor(area));
    }
    UiIni.CurrentUiTheme = savedTheme;
    ApplyThemeColors();
}

// Files behind the active tab get no editor during the restore; the step after the first paint
// creates them and loads the files, and until then the tab bar and a session save see them whole.
TEST_F(SessionWindowTest, BackgroundFilesGetTheirEditorsAfterTheRestore) {
    const std::wstring a = MakeFile(L"a.cpp", "int a;\n");
    const std::wstring b = MakeFile(L"b.txt", "shown\n");
    const std::wstring c = MakeFile(L"c.txt", std::string("\xFF\xFE" "c\0\r\0\n\0", 8));  // UTF-16 LE
    RestoreFiles({a, b, c}, 1);
    ASSERT_EQ(DocumentTabs.size(), 3u);
    EXPECT_EQ(ActiveTabIndex, 1);
    const wchar_t* titles[] = {L"a.cpp", L"b.txt", L"c.txt"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(DocumentTabs[i].Title, titles[i]);
        EXPECT_EQ(DocumentTabs[i].Modified, 0);
        EXPECT_EQ(DocumentTabs[i].EditorCreationPending, i == 1 ? 0 : 1);
        EXPECT_EQ(DocumentTabs[i].Editor == nullptr, i != 1);
    }
    EXPECT_TRUE(EditorVisible(DocumentTabs[1]));
    EXPECT_EQ(GetEditorTextW(DocumentTabs[1].Editor), L"shown\n");

    // A session saved now keeps every tab and the active one.
    SaveSession();
    SessionContents saved = ParseSessionJson(FileText(GetSessionFilePath()));
    ASSERT_EQ(saved.Tabs.size(), 3u);
    EXPECT_EQ(saved.Tabs[0].Path, a);
    EXPECT_EQ(saved.Tabs[2].Path, c);
    EXPECT_EQ(saved.Active, 1);

    CompletePendingTabs();
    EXPECT_EQ(ActiveTabIndex, 1);
    EXPECT_TRUE(EditorVisible(DocumentTabs[1]));
    const wchar_t* texts[] = {L"int a;\n", L"shown\n", L"c\r\n"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const DocumentTab& tab = DocumentTabs[i];
        ASSERT_NE(tab.Editor, nullptr);
        EXPECT_EQ(tab.EditorCreationPending, 0);
        EXPECT_EQ(GetEditorTextW(tab.Editor), texts[i]);
        EXPECT_EQ(tab.Modified, 0);
        EXPECT_EQ(SendMessageW(tab.Editor, SCI_GETMODIFY, 0, 0), 0);
        uint64_t size = 0;
        EXPECT_EQ(tab.FileTime, GetFileStamp(tab.Path, size));
        EXPECT_EQ(tab.FileSize, size);
        EXPECT_EQ(EditorVisible(tab), i == 1) << "completed behind the active tab";
    }
    EXPECT_EQ(DocumentTabs[2].Encoding, EncodingUtf16Le);
    EXPECT_TRUE(Messages.empty());
    ActivateTab(0);
    EXPECT_TRUE(EditorVisible(DocumentTabs[0]));
    EXPECT_EQ(LexerOf(DocumentTabs[0].Editor), "cpp");
}

// A file loaded as a pending tab comes out exactly as an ordinary open of it: text, binary,
// empty, missing (an empty document bound to the path) and unreadable (unbound, one message).
TEST_F(SessionWindowTest, PendingTabsLoadTheirFilesAsAnOpenDoes) {
    const std::wstring front = MakeFile(L"front.txt", "front\n");
    struct Case {
        const char* Name;
        const wchar_t* File;
        std::string Bytes;  // none: the file does not exist
        bool Lock;
    } cases[] = {
        {"UTF-8 text", L"plain.py", "def f():\r\n    pass\r\n", false},
        {"UTF-8 with a signature", L"bom.txt", "\xEF\xBB\xBF\xE4\xB8\xAD\n", false},
        {"single-byte code page", L"latin.txt", "caf\xE9\n", false},
        {"binary", L"data.bin", std::string("\x00\x01\x02\xFF\x00\x10", 6), false},
        {"empty", L"empty.txt", "", false},
        {"missing", L"missing.txt", std::string(), false},
        {"unreadable", L"busy.txt", "busy\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::wstring path = Folder + c.File;
        DeleteFileW(path.c_str());
        if (std::string(c.Name) != "missing") WriteFileBytes(path, c.Bytes);
        HANDLE hold = c.Lock ? CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                             : INVALID_HANDLE_VALUE;

        CloseAllTabs();
        Messages.clear();
        OpenFileInTab(path);
        ASSERT_EQ(DocumentTabs.size(), 1u);
        const LoadedTabState opened = LoadedTabState::Of(DocumentTabs[0], Messages.size());
        EXPECT_EQ(opened.Messages, c.Lock ? 1u : 0u) << "the file was not locked";

        Messages.clear();
        RestoreFiles({front, path}, 0);
        ASSERT_EQ(DocumentTabs.size(), 2u);
        EXPECT_EQ(DocumentTabs[1].EditorCreationPending, 1);
        EXPECT_TRUE(Messages.empty()) << "nothing is read before the completion";
        CompletePendingTabs();
        EXPECT_EQ(ActiveTabIndex, 0);
        // One difference: a restored entry that cannot be read keeps its path for the next session.
        LoadedTabState expected = opened;
        if (c.Lock) expected.Path = path;
        EXPECT_EQ(LoadedTabState::Of(DocumentTabs[1], Messages.size()), expected);
        if (hold != INVALID_HANDLE_VALUE) CloseHandle(hold);
    }
    CloseAllTabs();
}

// Whatever reaches a pending tab before the completion step completes it first: activation,
// closing the tab in front of it, a command-line open of its file (no second tab) and crash
// recovery onto it.
TEST_F(SessionWindowTest, WhatReachesAPendingTabCompletesItFirst) {
    const std::wstring a = MakeFile(L"a.cpp", "int a;\n");
    const std::wstring b = MakeFile(L"b.txt", "shown\n");
    const std::wstring c = MakeFile(L"c.txt", "third\n");
    enum Action { Activate, CloseFront, CommandLineOpen, CrashRecovery };
    struct Case {
        const char* Name;
        Action What;
        int Reached;  // tab index, in the tabs as restored
    } cases[] = {
        {"activation", Activate, 0},
        {"closing the tab in front", CloseFront, 2},
        {"command-line open", CommandLineOpen, 2},
        {"crash recovery", CrashRecovery, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        RestoreFiles({a, b, c}, 1);
        ASSERT_EQ(DocumentTabs.size(), 3u);
        const std::wstring path = DocumentTabs[k.Reached].Path;
        switch (k.What) {
        case Activate:
            ActivateTab(k.Reached);
            break;
        case CloseFront:
            CloseTab(1, 0);  // the tab after the closed one is shown
            break;
        case CommandLineOpen:
            OpenFileInTab(path);
            break;
        case CrashRecovery: {
            std::vector<CrashSnapshotTab> entries = {{path, L"a.cpp", L"recovered\n", 0}};
            WriteFileBytes(GetCrashFilePath(), "\xEF\xBB\xBF" + Utf16ToUtf8(CrashSnapshotJson(entries, 0)));
            RecoverCrashSnapshot();
            break;
        }
        }
        const size_t expectedCount = k.What == CloseFront ? 2u : 3u;
        ASSERT_EQ(DocumentTabs.size(), expectedCount) << "no tab added";
        const int index = FindTabByPath(DocumentTabs, path);
        ASSERT_GE(index, 0);
        EXPECT_EQ(ActiveTabIndex, index);
        const DocumentTab& tab = DocumentTabs[index];
        ASSERT_NE(tab.Editor, nullptr);
        EXPECT_TRUE(EditorVisible(tab));
        const std::wstring expected = k.What == CrashRecovery ? L"recovered\n" : path == a ? L"int a;\n" : L"third\n";
        EXPECT_EQ(GetEditorTextW(tab.Editor), expected);
        EXPECT_EQ(tab.Modified, k.What == CrashRecovery ? 1 : 0);
        EXPECT_TRUE(Messages.empty());
        // The rest still completes afterwards, and the tab reached first is not loaded again.
        CompletePendingTabs();
        for (const DocumentTab& t : DocumentTabs) ASSERT_NE(t.Editor, nullptr);
        EXPECT_EQ(GetEditorTextW(DocumentTabs[index].Editor), expected);
        WaitForCrashSnapshotWriter();
        DeleteFileW(GetCrashFilePath().c_str());
    }
}

TEST_F(SessionWindowTest, SessionWithOnlyEmptyUntitledTabsIsDeleted) {
    WriteFileBytes(GetSessionFilePath(), "{}");
    NewUntitledTab(L"", false);
    SaveSession();
    EXPECT_FALSE(FileExists(GetSessionFilePath()));
}

TEST_F(SessionWindowTest, SnapshotRoundTripsModifiedTabsAndSkipsHexByteEdits) {
    const std::wstring a = MakeFile(L"a.txt", "on disk\n");
    OpenFileInTab(a);
    DocumentTab& fileTab = DocumentTabs[ActiveTabIndex];
    const std::wstring edited = L"edited \u4e2d\n\"quoted\" \\ }";
    ProgrammaticTextChange = 1;
    SetEditorTextW(fileTab.Editor, edited);
    ProgrammaticTextChange = 0;
    fileTab.Modified = 1;
    const std::wstring untitled = std::wstring(L"a") + std::wstring(1, L'\0') + L"b\x1b";
    NewUntitledTab(untitled);
    // Changed by byte edits alone: its text is what it was at its save point.
    DocumentTab& bytesOnly = NewUntitledTab(L"hex");
    SendMessageW(bytesOnly.Editor, SCI_SETSAVEPOINT, 0, 0);
    bytesOnly.Hex.Shown = 1;
    SnapshotTick();

    // The tab changed by byte edits alone is listed as the session lists it: with its text.
    std::vector<CrashSnapshotTab> snapshot = ParseCrashSnapshotJson(FileText(GetCrashFilePath()));
    ASSERT_EQ(snapshot.size(), 3u);
    EXPECT_EQ(snapshot[0].Path, a);
    EXPECT_EQ(snapshot[0].Text, edited);
    EXPECT_EQ(snapshot[1].Text, untitled);
    EXPECT_EQ(snapshot[2].Text, L"hex");

    CloseAllTabs();
    RecoverCrashSnapshot();
    ASSERT_EQ(DocumentTabs.size(), 3u);
    EXPECT_EQ(DocumentTabs[0].Path, a);
    EXPECT_EQ(GetEditorTextW(DocumentTabs[0].Editor), edited);
    EXPECT_EQ(DocumentTabs[0].Modified, 1);
    EXPECT_EQ(DocumentTabs[0].SavedTextValid, 0);
    std::string bytes = GetEditorTextUtf8(DocumentTabs[1].Editor);
    EXPECT_EQ(Utf8BytesToUtf16(bytes.data(), bytes.size()), untitled);
    EXPECT_EQ(ActiveTabIndex, 2) << "the tab that was active";
    // The old snapshot gave way only to one that holds the recovered tabs.
    EXPECT_EQ(ParseCrashSnapshotJson(FileText(GetCrashFilePath())).size(), 3u);
    EXPECT_TRUE(Messages.empty());

    for (DocumentTab& tab : DocumentTabs) tab.Modified = 0;
    SnapshotTick();
    EXPECT_FALSE(FileExists(GetCrashFilePath())) << "no modified tab: no snapshot";
}

// A recovered tab saves in the encoding it had, its byte mark included: a file switched to
// another encoding, files deleted while open and an untitled tab. An older snapshot says none:
// the tab keeps the one its file was read in.
TEST_F(SessionWindowTest, RecoveredTabsKeepTheirEncoding) {
    const std::wstring switched = MakeFile(L"switched.txt", "plain\n");
    const std::wstring bigEndian = MakeFile(L"be.txt", std::string("\xFE\xFF\0h\0i", 6));
    const std::wstring marked = MakeFile(L"marked.txt", "\xEF\xBB\xBFmark");
    struct Case {
        std::wstring Path;  // empty: untitled
        int Encoding;       // what the tab saves in before the crash
        bool Deleted;
    } cases[] = {
        {switched, EncodingUtf16Le, false},
        {bigEndian, EncodingUtf16Be, true},
        {marked, EncodingUtf8Bom, true},
        {L"", EncodingUtf16Be, false},
        {L"", EncodingUtf8Bom, false},
    };
    for (const Case& c : cases) {
        if (c.Path.empty()) {
            NewUntitledTab(L"draft");
        } else {
            OpenFileInTab(c.Path);
            SetEditorTextW(DocumentTabs[ActiveTabIndex].Editor, L"edited");
            DocumentTabs[ActiveTabIndex].Modified = 1;
        }
        DocumentTab& tab = DocumentTabs[ActiveTabIndex];
        if (!c.Path.empty() && c.Path != switched) {
            ASSERT_EQ(tab.Encoding, c.Encoding) << "as read";
        }
        tab.Encoding = c.Encoding;
        if (c.Deleted) DeleteFileW(c.Path.c_str());
    }
    SnapshotTick();
    CloseAllTabs();
    RecoverCrashSnapshot();
    WaitForCrashSnapshotWriter();
    ASSERT_EQ(DocumentTabs.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(DocumentTabs[i].Path, cases[i].Path) << i;
        EXPECT_EQ(DocumentTabs[i].Encoding, cases[i].Encoding) << i;
        EXPECT_EQ(DocumentTabs[i].Modified, 1) << i;
    }
    SaveDocument(0, 0);
    EXPECT_EQ(ReadFileBytes(switched), std::string("\xFF\xFE" "e\0d\0i\0t\0e\0d\0", 14));
    // The next snapshot still states each one.
    SnapshotTick();
    const std::vector<CrashSnapshotTab> again = ParseCrashSnapshotJson(FileText(GetCrashFilePath()));
    ASSERT_EQ(again.size(), 5u);
    EXPECT_EQ(again[0].Reopen, 1) << "saved: listed to be reopened";
    EXPECT_EQ(again[1].Encoding, EncodingUtf16Be);

    CloseAllTabs();
    WriteFileBytes(bigEndian, std::string("\xFE\xFF\0h\0i", 6));
    WriteFileBytes(GetCrashFilePath(), "\xEF\xBB\xBF{ \"tabs\": [ { \"path\": " + Utf16ToUtf8(QuoteJsonString(bigEndian)) +
                                           ", \"text\": \"older\" }, { \"path\": \"\", \"text\": \"older\" } ] }");
    RecoverCrashSnapshot();
    ASSERT_EQ(DocumentTabs.size(), 2u);
    EXPECT_EQ(DocumentTabs[0].Encoding, EncodingUtf16Be) << "as its file was read";
    EXPECT_EQ(DocumentTabs[1].Encoding, CurrentSettings.NewFileEncoding) << "as a new file";
    EXPECT_EQ(GetEditorTextW(DocumentTabs[1].Editor), L"older");
}

// A large file that is not UTF-8 sits in its editor as the file's code-page bytes.
TEST_F(SessionWindowTest, SnapshotOfALargeCodePageFileKeepsItsCharacters) {
    std::string bytes;
    for (int i = 0; bytes.size() < 9u * 1048576; ++i) bytes += "line caf\xE9 na\xEFve " + std::to_string(i) + "\r\n";
    OpenFileInTab(MakeFile(L"cp1252.txt", bytes));
    DocumentTab& tab = DocumentTabs[ActiveTabIndex];
    ASSERT_EQ(tab.LargeFile, 1);
    ASSERT_EQ(tab.Encoding, EncodingAnsi);
    SendMessageW(tab.Editor, SCI_SETTARGETRANGE, 0, 4);
    SendMessageW(tab.Editor, SCI_REPLACETARGET, 4, reinterpret_cast<LPARAM>("LINE"));
    tab.Modified = 1;
    SnapshotTick();

    const std::vector<CrashSnapshotTab> snapshot = ParseCrashSnapshotJson(FileText(GetCrashFilePath()));
    ASSERT_EQ(snapshot.size(), 1u);
    bytes.replace(0, 4, "LINE");
    const size_t kept = std::min(bytes.size(), CrashSnapshotTextLimit);
    std::wstring text(kept, L'\0');
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(kept), text.data(), static_cast<int>(kept)),
              static_cast<int>(kept));
    ASSERT_GT(snapshot[0].Text.size(), 1000u);
    EXPECT_EQ(snapshot[0].Text.find(L'\xFFFD'), std::wstring::npos);
    EXPECT_TRUE(snapshot[0].Text == text.substr(0, snapshot[0].Text.size())) << "not printed: megabytes";
}

TEST_F(SessionWindowTest, UnchangedTabsAreNotWrittenAgain) {
    DocumentTab& tab = NewUntitledTab(L"first");
    SnapshotTick();
    ASSERT_TRUE(FileExists(GetCrashFilePath()));
    WriteFileBytes(GetCrashFilePath(), "marker");
    SnapshotTick();
    EXPECT_EQ(ReadFileBytes(GetCrashFilePath()), "marker");
    SendMessageW(tab.Editor, SCI_APPENDTEXT, 1, reinterpret_cast<LPARAM>("!"));
    SnapshotTick();
    std::vector<CrashSnapshotTab> snapshot = ParseCrashSnapshotJson(FileText(GetCrashFilePath()));
    ASSERT_EQ(snapshot.size(), 1u);
    EXPECT_EQ(snapshot[0].Text, L"first!");
    DeleteFileW(GetCrashFilePath().c_str());
    SnapshotTick();
    EXPECT_TRUE(FileExists(GetCrashFilePath())) << "a deleted snapshot is written again";
}

// Texts of several megabytes go to the file in pieces escaped side by side, over the buffer of
// the tick before (longer or shorter): the file holds the same bytes as the one-pass format.
TEST_F(SessionWindowTest, SnapshotOfLongTextsMatchesTheOnePassFormat) {
    std::string big;
    while (big.size() < 3 * 1048576) big += "line \"q\" \\ caf\xC3\xA9 \x01\x1f\t\r\n";
    const std::string broken = std::string("ok \xFF \xED\xA0\x80 \0 end \xE4\xB8", 16);
    const std::string smallText("x\0\"y\"", 5);
    SetTabBytes(NewUntitledTab(L""), big);
    SetTabBytes(NewUntitledTab(L""), broken);
    DocumentTab& third = NewUntitledTab(L"");
    SetTabBytes(third, smallText);
    // Cleaned, then written in pieces like any text.
    SetTabBytes(NewUntitledTab(L""), big.substr(0, 1048576 + 5) + broken + big.substr(0, 1048576));
    ActiveTabIndex = 1;
    auto expected = [&] {
        std::vector<std::string> texts, bytes;
        for (DocumentTab& tab : DocumentTabs) {
            bytes.push_back(GetEditorTextUtf8(tab.Editor));
            texts.push_back(SanitizeUtf8(bytes.back().data(), bytes.back().size()));
        }
        std::vector<CrashSnapshotEntry> entries(texts.size());
        for (size_t k = 0; k < texts.size(); ++k) {
            entries[k].Title = DocumentTabs[k].Title;
            entries[k].Encoding = DocumentTabs[k].Encoding;
            entries[k].Text = texts[k].data();
            entries[k].TextBytes = texts[k].size();
            if (texts[k] == bytes[k]) continue;
            entries[k].Bytes = bytes[k].data();  // kept beside the cleaned text
            entries[k].ByteCount = bytes[k].size();
        }
        const uint64_t generation = ParseCrashSnapshotHeader(FileText(GetCrashFilePath())).Generation;
        return "\xEF\xBB\xBF" + CrashSnapshotText(entries, ActiveTabIndex, generation);
    };
    ASSERT_NE(expected().find("\xEF\xBF\xBD"), std::string::npos) << "the malformed bytes are replaced";
    ASSERT_NE(expected().find("\"bytes\": \"ok \xC3\xBF "), std::string::npos) << "and kept beside";
    SnapshotTick();
    // Compared as a whole: a printed difference of megabytes would take longer than the test.
    EXPECT_TRUE(ReadFileBytes(GetCrashFilePath()) == expected()) << "first tick";
    SetTabBytes(DocumentTabs[0], big.substr(0, 1048576 + 7));
    SnapshotTick();
    EXPECT_TRUE(ReadFileBytes(GetCrashFilePath()) == expected()) << "shorter than the buffer it reuses";
    SetTabBytes(DocumentTabs[2], big + big);
    SnapshotTick();
    EXPECT_TRUE(ReadFileBytes(GetCrashFilePath()) == expected()) << "longer than the buffer it reuses";
}

// A file read as UTF-8 with a malformed byte: the snapshot keeps that byte, and the recovered
// tab saves it back as it was, beside the accent typed before the crash.
TEST_F(SessionWindowTest, RecoveredTextKeepsTheMalformedBytesOfItsFile) {
    const std::string bytes = "caf\xC3\xA9 cr\xC3\xA8me et caf\xE9\r\n";
    const std::wstring path = MakeFile(L"malformed.txt", bytes);
    OpenFileInTab(path);
    ASSERT_EQ(DocumentTabs.size(), 1u);
    ASSERT_EQ(DocumentTabs[0].Encoding, EncodingUtf8);
    SendMessageW(DocumentTabs[0].Editor, SCI_SETSEL, 0, 0);
    SendMessageW(DocumentTabs[0].Editor, WM_CHAR, L'\u00e9', 1);
    DocumentTabs[0].Modified = 1;  // what the main window's save-point handling would set
    SnapshotTick();
    CloseAllTabs();

    RecoverCrashSnapshot();
    ASSERT_EQ(DocumentTabs.size(), 1u);
    EXPECT_EQ(DocumentTabs[0].Path, path);
    EXPECT_EQ(Hex(GetEditorTextUtf8(DocumentTabs[0].Editor)), Hex("\xC3\xA9" + bytes));
    EXPECT_EQ(DocumentTabs[0].MalformedUtf8, 1);
    SaveDocument(0, 0);
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Hex(ReadFileBytes(path)), Hex("\xC3\xA9" + bytes));
}

// The file work of a tick runs on the snapshot writer's thread: a deletion that follows a
// write still under way (8 MiB with its flush) or still waiting must win, or a late write
// would bring back a snapshot that a clean shut-down removed.
TEST_F(SessionWindowTest, DeletionAfterAWriteUnderWayStaysDeleted) {
    struct Case {
        const char* name;
        int writes;              // ticks queued back to back before the deletion
        bool byShutdown;         // DeleteCrashFile, else a tick with nothing modified
    };
    const Case cases[] = {
        {"shut-down after one write", 1, true},
        {"shut-down after a write and a waiting one", 2, true},
        {"tick with nothing modified", 1, false},
        {"tick with nothing modified after two writes", 2, false},
    };
    std::string text(CrashSnapshotTextLimit, 'x');
    for (size_t i = 0; i < text.size(); i += 80) text[i] = '\n';
    for (const Case& c : cases) {
        DocumentTab& tab = NewUntitledTab(L"");
        SetTabBytes(tab, text);
        for (int k = 0; k < c.writes; ++k) {
            SessionStores.LastCrashSnapshotSignature = 0;
            WriteCrashSnapshot();
        }
        if (c.byShutdown) {
            DeleteCrashFile();
            EXPECT_FALSE(FileExists(GetCrashFilePath())) << c.name << ": gone when the shut-down step returns";
        } else {
            for (DocumentTab& t : DocumentTabs) t.Modified = 0;
            WriteCrashSnapshot();
        }
        WaitForCrashSnapshotWriter();
        EXPECT_FALSE(FileExists(GetCrashFilePath())) << c.name;
        EXPECT_FALSE(FileExists(GetCrashFilePath() + L".vyrtmp")) << c.name;
        CloseAllTabs();
    }
}

// A write that fails on the writer's thread (every name the snapshot may take is held) is
// tried again at the next tick, even when nothing changed in between.
TEST_F(SessionWindowTest, FailedBackgroundWriteIsRetriedAtTheNextTick) {
    NewUntitledTab(L"unsaved work");
    // A file held open without sharing cannot be replaced.
    std::vector<HANDLE> holds;
    for (const std::wstring& slot : CrashSnapshotSlots(GetCrashFilePath())) {
        WriteFileBytes(slot, "in the way");
        holds.push_back(CreateFileW(slot.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_NE(holds.back(), INVALID_HANDLE_VALUE);
    }
    SnapshotTick();
    for (HANDLE hold : holds) CloseHandle(hold);
    EXPECT_EQ(ReadFileBytes(GetCrashFilePath()), "in the way") << "the file was held";
    SnapshotTick();
    ASSERT_TRUE(FileExists(GetCrashFilePath()));
    std::vector<CrashSnapshotTab> snapshot = ParseCrashSnapshotJson(FileText(GetCrashFilePath()));
    ASSERT_EQ(snapshot.size(), 1u);
    EXPECT_EQ(snapshot[0].Text, L"unsaved work");
    for (size_t k = 1; k < holds.size(); ++k) EXPECT_FALSE(FileExists(CrashSnapshotSlots(GetCrashFilePath())[k])) << k;
}

TEST_F(SessionWindowTest, CutTextNeverReplacesTheFile) {
    const std::wstring a = MakeFile(L"intact.txt", "the whole file\n");
    OpenFileInTab(a);
    DocumentTab& tab = DocumentTabs[ActiveTabIndex];
    std::string big(CrashSnapshotTextLimit - 1, 'x');
    big += "\xE2\x82\xAC";  // the 8 MiB line falls inside this character
    big += std::string(1024 * 1024, 'y');
    SetTabBytes(tab, big);
    SetTabBytes(NewUntitledTab(L""), big);  // an untitled one cut as well
    SetTabBytes(NewUntitledTab(L""), "whole");
    SnapshotTick();
    std::vector<CrashSnapshotTab> snapshot = ParseCrashSnapshotJson(FileText(GetCrashFilePath()));
    ASSERT_EQ(snapshot.size(), 3u);
    EXPECT_EQ(snapshot[0].Cut, 1);
    EXPECT_EQ(snapshot[0].Text.size(), CrashSnapshotTextLimit - 1);
    EXPECT_EQ(snapshot[1].Cut, 1);
    EXPECT_EQ(snapshot[2].Cut, 0);

    CloseAllTabs();
    RecoverCrashSnapshot();
    // The run's tabs in their order, then the file's cut text in a tab of its own.
    ASSERT_EQ(DocumentTabs.size(), 4u);
    EXPECT_EQ(DocumentTabs[0].Path, a);
    EXPECT_EQ(GetEditorTextW(DocumentTabs[0].Editor), L"the whole file\n");
    EXPECT_EQ(GetEditorTextW(DocumentTabs[2].Editor), L"whole");
    for (int i : {1, 3}) {
        EXPECT_EQ(DocumentTabs[i].Path, L"");
        EXPECT_EQ(static_cast<size_t>(SendMessageW(DocumentTabs[i].Editor, SCI_GETLENGTH, 0, 0)), CrashSnapshotTextLimit - 1);
        EXPECT_EQ(DocumentTabs[i].Modified, 1);
    }
    // One notice names the file left as it was and the untitled document that came back cut.
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find(a), std::wstring::npos) << Narrow(Messages[0]);
    EXPECT_NE(Messages[0].find(L"8 MiB"), std::wstring::npos) << Narrow(Messages[0]);
    EXPECT_NE(Messages[0].find(L"\n" + DocumentTabs[1].Title), std::wstring::npos) << Narrow(Messages[0]);
    EXPECT_EQ(Messages[0].find(L"\n" + DocumentTabs[2].Title), std::wstring::npos) << Narrow(Messages[0]);
    EXPECT_EQ(ReadFileBytes(a), "the whole file\n");
}

// The text typed into a tab before it was switched to the hex view exists nowhere else: the
// snapshot keeps it. Edits made to the bytes themselves are not text and are not kept.
TEST_F(SessionWindowTest, HexViewTabsAreKeptWithTheTextTypedBeforeTheSwitch) {
    const std::wstring a = MakeFile(L"typed.txt", "on disk\n");
    const std::wstring b = MakeFile(L"bytes.txt", "bytes\n");
    OpenFileInTab(a);
    SetEditorTextW(DocumentTabs[ActiveTabIndex].Editor, L"typed into the file\n");
    DocumentTabs[ActiveTabIndex].Modified = 1;
    ToggleHexView();
    NewUntitledTab(L"typed untitled");
    ToggleHexView();
    OpenFileInTab(b);
    ToggleHexView();
    DocumentTab& byteEdited = DocumentTabs[ActiveTabIndex];
    ASSERT_TRUE(HexApplyDigit(byteEdited, 4));
    HexMarkEdited(byteEdited);
    NewUntitledTab(L"", false);
    ToggleHexView();
    DocumentTabs[ActiveTabIndex].Hex.Bytes = {'z'};  // bytes typed into the empty view
    HexMarkEdited(DocumentTabs[ActiveTabIndex]);
    for (const DocumentTab& tab : DocumentTabs) {
        ASSERT_EQ(tab.Hex.Shown, 1);
        ASSERT_EQ(tab.Modified, 1);
    }
    SnapshotTick();

    // The byte-edited file is listed to be reopened, without text; the untitled tab with bytes
    // alone not at all.
    const std::vector<CrashSnapshotTab> snapshot = ParseCrashSnapshotJson(FileText(GetCrashFilePath()));
    ASSERT_EQ(snapshot.size(), 3u);
    EXPECT_EQ(snapshot[0].Path, a);
    EXPECT_EQ(snapshot[0].Text, L"typed into the file\n");
    EXPECT_EQ(snapshot[1].Path, L"");
    EXPECT_EQ(snapshot[1].Text, L"typed untitled");
    EXPECT_EQ(snapshot[2].Path, b);
    EXPECT_EQ(snapshot[2].Reopen, 1);

    CloseAllTabs();
    RecoverCrashSnapshot();
    ASSERT_EQ(DocumentTabs.size(), 3u);
    EXPECT_EQ(GetEditorTextW(DocumentTabs[0].Editor), L"typed into the file\n");
    EXPECT_EQ(GetEditorTextW(DocumentTabs[1].Editor), L"typed untitled");
    EXPECT_EQ(DocumentTabs[2].Modified, 0);
    EXPECT_EQ(ReadFileBytes(a), "on disk\n");
}

// A recovered tab's save asks exactly when the same tab would have asked before the crash: the
// snapshot keeps the version of the file its text was based on. An older snapshot, which does
// not say, counts as based on an unknown version.
TEST_F(SessionWindowTest, RecoveredTabAsksBeforeReplacingAFileItWasNotBasedOn) {
    const std::wstring path = Folder + L"based.txt";
    const std::wstring changed = FillPlaceholder(Localized(SaveTargetTexts, SaveTargetChangedOnDisk), path);
    const std::wstring unread = FillPlaceholder(Localized(SaveTargetTexts, SaveTargetUnread), path);
    enum Snapshot { Ticked, TickedWhileUnread, OlderFormat };
    struct Case {
        const char* Name;
        Snapshot Taken;
        const char* AfterSnapshot;  // what another program leaves in the file (null: deleted)
        std::wstring Question;      // empty: saved without one
    } cases[] = {
        {"changed after the snapshot", Ticked, "version 2, longer", changed},
        {"unchanged since the snapshot", Ticked, "version 1", L""},
        {"deleted after the snapshot", Ticked, nullptr, L""},
        {"not read before the crash", TickedWhileUnread, "version 1", unread},
        {"an older snapshot", OlderFormat, "version 1", changed},
        {"an older snapshot, the file deleted", OlderFormat, nullptr, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CloseAllTabs();
        WaitForCrashSnapshotWriter();
        DeleteFileW(GetCrashFilePath().c_str());
        WriteFileBytes(path, "version 1");
        if (c.Taken == OlderFormat) {
            WriteFileBytes(GetCrashFilePath(), "\xEF\xBB\xBF{\n  \"active\": 0,\n  \"tabs\": [\n    { \"path\": " +
                                                   Utf16ToUtf8(QuoteJsonString(path)) +
                                                   ", \"title\": \"based.txt\", \"text\": \"recovered\" }\n  ]\n}\n");
        } else {
            if (c.Taken == TickedWhileUnread) {
                // Locked while the session was restored: an empty tab bound to the path.
                HANDLE hold = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
                ASSERT_NE(hold, INVALID_HANDLE_VALUE);
                RestoreFiles({path}, 0);
                CloseHandle(hold);
                ASSERT_EQ(DocumentTabs.at(0).FileUnread, 1);
            } else {
                OpenFileInTab(path);
            }
            SetEditorTextW(DocumentTabs[ActiveTabIndex].Editor, L"recovered");
            DocumentTabs[ActiveTabIndex].Modified = 1;
            SnapshotTick();
            CloseAllTabs();
        }
        if (!c.AfterSnapshot) DeleteFileW(path.c_str());
        else if (std::string(c.AfterSnapshot) != "version 1") WriteFileBytes(path, c.AfterSnapshot);
        const std::string onDisk = c.AfterSnapshot ? c.AfterSnapshot : "";

        // Start-up: the session opens the file as it is now, then the snapshot is recovered.
        RestoreFiles({path}, 0);
        RecoverCrashSnapshot();
        WaitForCrashSnapshotWriter();
        ASSERT_EQ(DocumentTabs.size(), 1u);
        ASSERT_EQ(GetEditorTextW(DocumentTabs[0].Editor), L"recovered");
        Messages.clear();
        SaveDocument(0, 0);  // the answer is No
        if (c.Question.empty()) {
            EXPECT_TRUE(Messages.empty()) << Narrow(Messages.empty() ? L"" : Messages[0]);
            EXPECT_EQ(ReadFileBytes(path), "recovered");
            EXPECT_EQ(DocumentTabs[0].Modified, 0);
        } else {
            ASSERT_EQ(Messages.size(), 1u);
            EXPECT_EQ(Messages[0], c.Question) << Narrow(Messages[0]);
            EXPECT_EQ(ReadFileBytes(path), onDisk);
            EXPECT_EQ(DocumentTabs[0].Modified, 1);
        }
    }
}

// A store is damaged when its reading stops before its end, not when it is laid out otherwise
// than the program writes it: such a store loads without a word and nothing is kept aside.
TEST_F(SessionWindowTest, WholeStoresLaidOutOtherwiseLoadWithoutAWord) {
    const std::wstring file = MakeFile(L"listed.txt", "listed\n");
    const std::string session = Utf16ToUtf8(FormatSessionJson({{file, L""}, {L"", L"only here"}}, 1));
    const std::string crash = Utf16ToUtf8(CrashSnapshotJson({{L"", L"New 1", L"only in the snapshot", 0}}, 0));
    auto crlf = [](const std::string& text) {
        std::string out;
        for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    };
    struct Case {
        const char* Name;
        std::string Session, Crash;
        bool Mark;
    } cases[] = {
        {"no final line end", session.substr(0, session.size() - 1), crash.substr(0, crash.size() - 1), true},
        {"another editor's line ends, no mark", crlf(session), crlf(crash), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string mark = c.Mark ? "\xEF\xBB\xBF" : "";
        WriteFileBytes(GetSessionFilePath(), mark + c.Session);
        WriteFileBytes(GetCrashFilePath(), mark + c.Crash);
        CloseAllTabs();
        Messages.clear();
        OpenNewTab(L"", MainWindow);
        RestoreSession();
        RecoverCrashSnapshot();
        WaitForCrashSnapshotWriter();
        EXPECT_TRUE(Messages.empty()) << Narrow(Messages.empty() ? L"" : Messages[0]);
        EXPECT_FALSE(FileExists(Folder + L"session.damaged.json"));
        EXPECT_FALSE(FileExists(Folder + L"crash.damaged.json"));
        ASSERT_EQ(DocumentTabs.size(), 3u);
        EXPECT_EQ(DocumentTabs[0].Path, file);
        EXPECT_EQ(GetEditorTextW(DocumentTabs[1].Editor), L"only here");
        EXPECT_EQ(GetEditorTextW(DocumentTabs[2].Editor), L"only in the snapshot");
    }
}

TEST_F(SessionWindowTest, RecoveredEditReachesAReadOnlyFile) {
    const std::wstring a = MakeFile(L"locked.txt", "original\n");
    SetFileAttributesW(a.c_str(), FILE_ATTRIBUTE_READONLY);
    std::vector<CrashSnapshotTab> entries = {{a, L"locked.txt", L"changed while read-only\n", 0}};
    WriteFileBytes(GetCrashFilePath(), "\xEF\xBB\xBF" + Utf16ToUtf8(CrashSnapshotJson(entries, 0)));
    RecoverCrashSnapshot();
    SetFileAttributesW(a.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_EQ(DocumentTabs.size(), 1u);
    EXPECT_EQ(GetEditorTextW(DocumentTabs[0].Editor), L"changed while read-only\n");
    EXPECT_EQ(DocumentTabs[0].Modified, 1);
    EXPECT_EQ(SendMessageW(DocumentTabs[0].Editor, SCI_GETREADONLY, 0, 0), DocumentTabs[0].ReadOnlyByAttribute ? 1 : 0);
}

TEST_F(SessionWindowTest, RecoveredTextOfAFileThatDidNotOpenGoesToANewTab) {
    const std::wstring other = MakeFile(L"other.txt", "other file\n");
    const std::wstring locked = MakeFile(L"busy.txt", "busy\n");
    OpenFileInTab(other);
    HANDLE hold = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    std::vector<CrashSnapshotTab> entries = {{locked, L"busy.txt", L"recovered", 0}};
    WriteFileBytes(GetCrashFilePath(), "\xEF\xBB\xBF" + Utf16ToUtf8(CrashSnapshotJson(entries, 0)));
    RecoverCrashSnapshot();
    if (hold != INVALID_HANDLE_VALUE) CloseHandle(hold);
    EXPECT_EQ(GetEditorTextW(DocumentTabs[0].Editor), L"other file\n") << "another tab must not take the text";
    // The locked file's tab keeps its path and takes the recovered text.
    const int index = FindTabByPath(DocumentTabs, locked);
    ASSERT_GE(index, 0);
    EXPECT_EQ(GetEditorTextW(DocumentTabs[index].Editor), L"recovered");
    EXPECT_EQ(DocumentTabs[index].Modified, 1);
    EXPECT_EQ(ReadFileBytes(locked), "busy\n");
}

TEST_F(SessionWindowTest, LargeSnapshotNeitherShowsProgressNorDispatchesMessages) {
    // Seven documents of 8 MiB line feeds quote to about 112 MiB, above the progress threshold.
    const std::string lines(CrashSnapshotTextLimit, '\n');
    for (int i = 0; i < 7; ++i) SetTabBytes(NewUntitledTab(L""), lines);
    const UINT probe = WM_APP + 0x77;
    PostMessageW(MainWindow, probe, 0, 0);
    SnapshotTick();
    EXPECT_EQ(SaveProgressHwnd, nullptr);
    EXPECT_TRUE(IsWindowEnabled(MainWindow));
    MSG msg;
    EXPECT_TRUE(PeekMessageW(&msg, MainWindow, probe, probe, PM_REMOVE)) << "the tick dispatched messages";
    EXPECT_GT(ReadFileBytes(GetCrashFilePath()).size(), SaveProgressThreshold);
}

TEST_F(SessionWindowTest, ProjectRoundTripRestoresFolderAndFiles) {
    const std::wstring a = MakeFile(L"one.txt", "1");
    const std::wstring b = MakeFile(L"two.txt", "2");
    const std::wstring project = Folder + L"project.tarvelo";
    std::wstring savedFolder = OpenedFolder;
    int savedSideBar = UiIni.SideBarVisible;
    OpenedFolder = Folder;
    OpenFileInTab(a);
    NewUntitledTab(L"not listed");
    OpenFileInTab(b);
    SaveProjectFile(project);
    ASSERT_EQ(Messages.size(), 1u) << "the confirmation after a successful write";
    std::wstring text = FileText(project);
    EXPECT_EQ(text, FormatProjectFile(Folder, {a, b}));

    CloseAllTabs();
    OpenFileInTab(a);  // already open: activated, not opened twice
    OpenedFolder.clear();
    ExpandedFolders.clear();
    UiIni.SideBarVisible = 0;
    OpenProjectFile(project);
    EXPECT_EQ(OpenedFolder, Folder);
    EXPECT_TRUE(ExpandedFolders.count(Folder));
    EXPECT_EQ(UiIni.SideBarVisible, 1);
    UiPrefs stored;
    stored.SideBarVisible = 0;
    ParseUiIni(ReadSettingsFile(L"ui.ini"), stored);
    EXPECT_EQ(stored.SideBarVisible, 1) << "the shown side bar is kept in ui.ini";
    ASSERT_EQ(DocumentTabs.size(), 2u);
    EXPECT_EQ(DocumentTabs[0].Path, a);
    EXPECT_EQ(DocumentTabs[1].Path, b);

    Messages.clear();
    SaveProjectFile(Folder + L"missing\\sub\\x.tarvelo");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], Localized(GeneralMessages, MessageUnableToSave)) << "a failed write is said, not confirmed";
    OpenedFolder = savedFolder;
    UiIni.SideBarVisible = savedSideBar;
    ExpandedFolders.clear();
}

// At start-up the newer of session.json and the snapshot stands for the last run: a snapshot
// written after the session brings back its run's tabs in place of the session's, one written
// before it (its run ended normally, or let go of it) brings back nothing, and a void one says
// that the older snapshots behind it do not count. Stores of an older writer, which state no
// generation, are both put back as before.
TEST_F(SessionWindowTest, TheNewerOfSessionAndSnapshotStandsForTheLastRun) {
    const std::wstring a = MakeFile(L"a.txt", "file a\n");
    const std::wstring b = MakeFile(L"b.txt", "file b\n");
    const std::vector<std::wstring> slots = CrashSnapshotSlots(GetCrashFilePath());
    // An older writer lists the modified tabs alone.
    auto snapshotOf = [&](const std::wstring& text, uint64_t generation) {
        std::vector<CrashSnapshotTab> tabs(1);
        tabs[0].Title = L"New File 1";
        tabs[0].Text = text;
        if (generation) {
            CrashSnapshotTab file;
            file.Path = b;
            file.Title = L"b.txt";
            file.Reopen = 1;
            tabs.insert(tabs.begin(), file);
        }
        return "\xEF\xBB\xBF" + Utf16ToUtf8(CrashSnapshotJson(tabs, static_cast<int>(tabs.size()) - 1, generation));
    };
    struct Case {
        const char* Name;
        uint64_t Session;
        uint64_t Snapshot;
        std::string Slot1;  // what lies under the snapshot's second name
        std::vector<std::wstring> Texts;
        int Active;         // the active tab's index
    } cases[] = {
        {"snapshot newer", 10, 20, "", {L"file b\n", L"from the run"}, 1},
        {"session newer", 30, 20, "", {L"file a\n", L"from the session"}, 0},
        {"void behind it", 10, 20, "\xEF\xBB\xBF" + VoidCrashSnapshotUtf8(25), {L"file a\n", L"from the session"}, 0},
        {"newer under the second name", 10, 20, snapshotOf(L"newer", 22), {L"file b\n", L"newer"}, 1},
        {"older writers", 0, 0, "", {L"file a\n", L"from the session", L"from the run"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::wstring session =
            FormatSessionJson({{a, L""}, {L"", L"from the session"}}, 0, c.Session);
        ASSERT_TRUE(SaveTextAtomically(GetSessionFilePath(), session, EncodingUtf8Bom));
        WriteFileBytes(slots[0], snapshotOf(L"from the run", c.Snapshot));
        if (!c.Slot1.empty()) WriteFileBytes(slots[1], c.Slot1);
        CloseAllTabs();
        OpenNewTab(L"", MainWindow);  // the blank tab the main window starts with
        RestoreSession();
        RecoverCrashSnapshot();
        CompletePendingTabs();
        WaitForCrashSnapshotWriter();
        std::vector<std::wstring> texts;
        for (const DocumentTab& tab : DocumentTabs) texts.push_back(GetEditorTextW(tab.Editor));
        EXPECT_EQ(texts, c.Texts);
        EXPECT_EQ(ActiveTabIndex, c.Active);
        // What no longer counts is gone: the recovered text is in the snapshot that replaced it.
        const bool runBack = std::find(c.Texts.begin(), c.Texts.end(), L"from the run") != c.Texts.end();
        for (const std::wstring& slot : slots) {
            if (!runBack) { EXPECT_EQ(FileText(slot).find(L"from the run"), std::wstring::npos) << Narrow(slot); }
        }
        EXPECT_NE(FileText(GetCrashFilePath()).find(c.Texts.back()), std::wstring::npos);
        EXPECT_TRUE(Messages.empty());
        CloseAllTabs();
        WaitForCrashSnapshotWriter();
        for (const std::wstring& slot : slots) DeleteFileW(slot.c_str());
    }
}

// An untitled tab whose bytes are not all well-formed UTF-8 (a file's text cut by the snapshot's
// limit comes back in one) is put back byte for byte, whether its run's snapshot stands in for
// the session or comes back beside it.
TEST_F(SessionWindowTest, UntitledBytesComeBackAsTheyWere) {
    const std::string bytes = "caf\xC3\xA9 cr\xC3\xA8me et caf\xE9\n";
    const std::string cleaned = SanitizeUtf8(bytes.data(), bytes.size());
    const std::vector<std::wstring> slots = CrashSnapshotSlots(GetCrashFilePath());
    for (const uint64_t generation : {uint64_t(20), uint64_t(0)}) {
        SCOPED_TRACE(generation);
        std::vector<CrashSnapshotTab> tabs(1);
        tabs[0].Title = L"New File 1";
        tabs[0].Text = Utf8BytesToUtf16(cleaned.data(), cleaned.size());
        tabs[0].Bytes = bytes;
        tabs[0].HasBytes = 1;
        const std::wstring session = FormatSessionJson({{L"", L"from the session"}}, 0, generation ? 10 : 0);
        ASSERT_TRUE(SaveTextAtomically(GetSessionFilePath(), session, EncodingUtf8Bom));
        WriteFileBytes(slots[0], "\xEF\xBB\xBF" + Utf16ToUtf8(CrashSnapshotJson(tabs, 0, generation)));
        CloseAllTabs();
        OpenNewTab(L"", MainWindow);  // the blank tab the main window starts with
        RestoreSession();
        RecoverCrashSnapshot();
        CompletePendingTabs();
        WaitForCrashSnapshotWriter();
        int found = 0;
        for (const DocumentTab& tab : DocumentTabs) {
            if (GetEditorTextUtf8(tab.Editor) != bytes) continue;
            ++found;
            EXPECT_EQ(tab.MalformedUtf8, 1);
            EXPECT_EQ(tab.Modified, 1);
        }
        EXPECT_EQ(found, 1);
        CloseAllTabs();
        WaitForCrashSnapshotWriter();
        for (const std::wstring& slot : slots) DeleteFileW(slot.c_str());
    }
}

TEST_F(SessionWindowTest, ActiveIndexCountsOnlySavedTabs) {
    const std::wstring a = MakeFile(L"a.txt", "a");
    NewUntitledTab(L"", false);
    OpenFileInTab(a);
    NewUntitledTab(L"kept");
    NewUntitledTab(L"", false);  // active, but neither in the session nor in the snapshot
    SaveSession();
    SessionContents session = ParseSessionJson(FileText(GetSessionFilePath()));
    EXPECT_EQ(session.Tabs.size(), 2u);
    EXPECT_EQ(session.Active, 0);
    SnapshotTick();
    EXPECT_NE(FileText(GetCrashFilePath()).find(L"\"active\": -1,"), std::wstring::npos);
    ActivateTab(2);
    SnapshotTick();
    // The file's tab is listed too, to be reopened.
    EXPECT_NE(FileText(GetCrashFilePath()).find(L"\"active\": 1,"), std::wstring::npos);
    SaveSession();
    EXPECT_EQ(ParseSessionJson(FileText(GetSessionFilePath())).Active, 1);
}

// A damaged crash.json gives back every entry closed before the damage and is kept, under
// another name beside the stores, never deleted; the message says where it lies.
TEST_F(SessionWindowTest, DamagedSnapshotGivesBackCompleteEntriesAndIsKeptAside) {
    const std::vector<CrashSnapshotTab> entries = {{L"", L"New 1", L"first \u00e9\n", 0}, {L"", L"New 2", L"second", 0}};
    const std::string whole = "\xEF\xBB\xBF" + Utf16ToUtf8(CrashSnapshotJson(entries, 0));
    struct Case {
        const char* Name;
        std::string Bytes;
        std::vector<std::wstring> Texts;
    } cases[] = {
        {"cut inside the second entry", whole.substr(0, whole.find("seco")), {L"first \u00e9\n"}},
        {"no closing bracket", whole.substr(0, whole.find("\n  ]")), {L"first \u00e9\n", L"second"}},
        {"a stray byte", std::string(whole).replace(whole.find("seco"), 1, "\xFF"), {L"first \u00e9\n", L"\uFFFDecond"}},
    };
    const std::wstring aside = Folder + L"crash.damaged.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CloseAllTabs();
        WaitForCrashSnapshotWriter();
        DeleteFileW(aside.c_str());
        Messages.clear();
        WriteFileBytes(GetCrashFilePath(), c.Bytes);
        RecoverCrashSnapshot();
        WaitForCrashSnapshotWriter();
        ASSERT_EQ(DocumentTabs.size(), c.Texts.size());
        for (size_t i = 0; i < c.Texts.size(); ++i) EXPECT_EQ(GetEditorTextW(DocumentTabs[i].Editor), c.Texts[i]) << i;
        EXPECT_EQ(ReadFileBytes(aside), c.Bytes) << "the damaged snapshot is kept as it was";
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_NE(Messages[0].find(aside), std::wstring::npos) << Narrow(Messages[0]);
        // The snapshot written now holds what was recovered.
        EXPECT_EQ(ParseCrashSnapshotJson(FileText(GetCrashFilePath())).size(), c.Texts.size());
    }
    // A whole snapshot is read without a word and nothing is kept aside.
    CloseAllTabs();
    WaitForCrashSnapshotWriter();
    DeleteFileW(aside.c_str());
    Messages.clear();
    WriteFileBytes(GetCrashFilePath(), whole);
    RecoverCrashSnapshot();
    EXPECT_EQ(DocumentTabs.size(), 2u);
    EXPECT_TRUE(Messages.empty());
    EXPECT_FALSE(FileExists(aside));
    // A second damaged one does not replace the first kept aside.
    WriteFileBytes(aside, "older");
    WaitForCrashSnapshotWriter();
    WriteFileBytes(GetCrashFilePath(), whole.substr(0, whole.size() - 3));
    RecoverCrashSnapshot();
    EXPECT_EQ(ReadFileBytes(aside), "older");
    EXPECT_EQ(ReadFileBytes(Folder + L"crash.damaged-2.json"), whole.substr(0, whole.size() - 3));
}

// A damaged session.json restores its complete entries (the text of untitled tabs lives only
// there) and is kept aside, so the next close does not replace it.
TEST_F(SessionWindowTest, DamagedSessionRestoresCompleteEntriesAndIsKeptAside) {
    const std::wstring file = MakeFile(L"kept.txt", "kept\n");
    const std::wstring text = FormatSessionJson({{file, L""}, {L"", L"only here"}, {L"", L"cut"}}, 1);
    const std::string whole = "\xEF\xBB\xBF" + Utf16ToUtf8(text);
    struct Case {
        const char* Name;
        std::string Bytes;
        size_t Tabs;
    } cases[] = {
        {"cut before its closing bracket", whole.substr(0, whole.find("\n  ]")), 3},
        {"cut inside the last entry", whole.substr(0, whole.rfind("cut")), 2},
    };
    const std::wstring aside = Folder + L"session.damaged.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DeleteFileW(aside.c_str());
        Messages.clear();
        WriteFileBytes(GetSessionFilePath(), c.Bytes);
        CloseAllTabs();
        OpenNewTab(L"", MainWindow);
        RestoreSession();
        ASSERT_EQ(DocumentTabs.size(), c.Tabs);
        EXPECT_EQ(DocumentTabs[0].Path, file);
        EXPECT_EQ(GetEditorTextW(DocumentTabs[1].Editor), L"only here");
        EXPECT_EQ(ReadFileBytes(aside), c.Bytes);
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_NE(Messages[0].find(aside), std::wstring::npos) << Narrow(Messages[0]);
        CloseAllTabs();
        SaveSession();  // nothing to save: session.json goes, the copy kept aside stays
        EXPECT_EQ(ReadFileBytes(aside), c.Bytes);
    }
}

// An entry whose file cannot be read at start-up (locked for a moment) keeps its tab and path,
// so the next session still lists it, and is reported only once the window is shown.
TEST_F(SessionWindowTest, UnreadableEntriesKeepTheirPathAndAreReportedAfterTheStart) {
    const std::wstring front = MakeFile(L"front.txt", "front\n");
    const std::wstring busy = MakeFile(L"busy.txt", "busy\n");
    const std::wstring behind = MakeFile(L"behind.txt", "behind\n");
    HANDLE hold = CreateFileW(busy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);
    HoldNotices = 1;
    RestoreFiles({busy, front, behind}, 1);  // the locked file first, loaded at once
    HANDLE holdBehind = CreateFileW(behind.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    CompletePendingTabs();  // the pending tab behind the active one, locked meanwhile
    EXPECT_TRUE(Messages.empty()) << "nothing blocks the start";
    ShowHeldNotices(MainWindow);
    CloseHandle(hold);
    if (holdBehind != INVALID_HANDLE_VALUE) CloseHandle(holdBehind);
    ASSERT_EQ(DocumentTabs.size(), 3u);
    EXPECT_EQ(Messages.size(), holdBehind != INVALID_HANDLE_VALUE ? 2u : 1u);
    if (!Messages.empty()) {
        EXPECT_NE(Messages[0].find(busy), std::wstring::npos) << Narrow(Messages[0]);
    }
    for (const std::wstring& path : {busy, front, behind}) EXPECT_GE(FindTabByPath(DocumentTabs, path), 0) << Narrow(path);
    EXPECT_EQ(GetEditorTextW(DocumentTabs[FindTabByPath(DocumentTabs, busy)].Editor), L"");
    SaveSession();
    const SessionContents saved = ParseSessionJson(FileText(GetSessionFilePath()));
    ASSERT_EQ(saved.Tabs.size(), 3u);
    EXPECT_EQ(saved.Tabs[0].Path, busy);
    EXPECT_EQ(saved.Tabs[2].Path, behind);
    EXPECT_EQ(ReadFileBytes(busy), "busy\n");

    // Opened by the user later, an unreadable file still gives an untitled tab (no save can
    // overwrite the file it never showed), and the message comes at once.
    CloseAllTabs();
    Messages.clear();
    hold = CreateFileW(busy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    OpenFileInTab(busy);
    CloseHandle(hold);
    EXPECT_EQ(Messages.size(), 1u);
    ASSERT_EQ(DocumentTabs.size(), 1u);
    EXPECT_EQ(DocumentTabs[0].Path, L"");
}

// A store locked at start-up can be neither read nor kept aside: it is left alone until it can
// be kept aside, and only then replaced.
// A restored tab whose file was locked at the start holds none of the file's text: it shows the
// file once the file can be read, and no save replaces the file unasked meanwhile.
TEST_F(SessionWindowTest, UnreadRestoredTabReadsItsFileLaterAndAsksBeforeReplacingIt) {
    const std::wstring busy = MakeFile(L"busy.txt", "precious\n");
    const std::wstring other = MakeFile(L"other.txt", "other\n");
    int reply = IDNO;
    Modal().MessageBox = [this, &reply](HWND, const std::wstring& text, const std::wstring&, UINT) {
        Messages.push_back(text);
        return reply;
    };
    auto restoreLocked = [&](const std::vector<std::wstring>& paths, int active) {
        HANDLE hold = CreateFileW(busy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(hold, INVALID_HANDLE_VALUE);
        RestoreFiles(paths, active);
        CompletePendingTabs();
        CloseHandle(hold);
        Messages.clear();  // the read errors
    };

    // Left untouched, the tab reads its file when it is shown again.
    restoreLocked({other, busy}, 0);
    int index = FindTabByPath(DocumentTabs, busy);
    ASSERT_GE(index, 0);
    EXPECT_EQ(GetEditorTextW(DocumentTabs[index].Editor), L"");
    ActivateTab(index);
    EXPECT_EQ(GetEditorTextW(DocumentTabs[index].Editor), L"precious\n");
    EXPECT_EQ(DocumentTabs[index].Modified, 0);
    EXPECT_NE(DocumentTabs[index].FileTime, 0u) << "now checked for external changes";
    EXPECT_TRUE(Messages.empty());

    // Typed into first: the typing stays, and a save asks before it replaces the file.
    restoreLocked({busy}, 0);
    ASSERT_EQ(DocumentTabs.size(), 1u);
    SetEditorTextW(DocumentTabs[0].Editor, L"typed");
    DocumentTabs[0].Modified = 1;
    CheckExternalChange(0);
    EXPECT_EQ(GetEditorTextW(DocumentTabs[0].Editor), L"typed");
    SaveDocument(0, 0);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find(busy), std::wstring::npos) << Narrow(Messages[0]);
    EXPECT_NE(Messages[0].find(L"could not be read"), std::wstring::npos) << Narrow(Messages[0]);
    EXPECT_EQ(ReadFileBytes(busy), "precious\n");
    EXPECT_EQ(DocumentTabs[0].Modified, 1);
    reply = IDYES;
    SaveDocument(0, 0);
    EXPECT_EQ(ReadFileBytes(busy), "typed");
    EXPECT_EQ(DocumentTabs[0].Modified, 0);
    DocumentTabs[0].Modified = 1;
    SaveDocument(0, 0);  // the file now holds the tab's text: no more questions
    EXPECT_EQ(Messages.size(), 2u);

    // A file gone by the time of the save loses nothing: written without a question.
    WriteFileBytes(busy, "precious\n");
    restoreLocked({busy}, 0);
    DeleteFileW(busy.c_str());
    SetEditorTextW(DocumentTabs[0].Editor, L"fresh");
    DocumentTabs[0].Modified = 1;
    SaveDocument(0, 0);
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(ReadFileBytes(busy), "fresh");
}

TEST_F(SessionWindowTest, StoresLockedAtTheStartAreKeptBeforeTheyAreReplaced) {
    const std::string session = "\xEF\xBB\xBF" + Utf16ToUtf8(FormatSessionJson({{L"", L"only in the session"}}, 0));
    const std::string crash =
        "\xEF\xBB\xBF" + Utf16ToUtf8(CrashSnapshotJson({{L"", L"New 1", L"only in the snapshot", 0}}, 0));
    WriteFileBytes(GetSessionFilePath(), session);
    WriteFileBytes(GetCrashFilePath(), crash);
    HANDLE lockedSession = CreateFileW(GetSessionFilePath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE lockedCrash = CreateFileW(GetCrashFilePath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lockedSession, INVALID_HANDLE_VALUE);
    ASSERT_NE(lockedCrash, INVALID_HANDLE_VALUE);
    RestoreSession();
    RecoverCrashSnapshot();
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_NE(Messages[0].find(GetSessionFilePath()), std::wstring::npos) << Narrow(Messages[0]);
    EXPECT_NE(Messages[1].find(GetCrashFilePath()), std::wstring::npos) << Narrow(Messages[1]);
    NewUntitledTab(L"this run");
    SnapshotTick();
    SaveSession();
    CloseHandle(lockedSession);
    CloseHandle(lockedCrash);
    EXPECT_EQ(ReadFileBytes(GetSessionFilePath()), session);
    EXPECT_EQ(ReadFileBytes(GetCrashFilePath()), crash);

    // Unlocked: the next write keeps the old file aside first.
    SnapshotTick();
    SaveSession();
    EXPECT_EQ(ReadFileBytes(Folder + L"session.damaged.json"), session);
    EXPECT_EQ(ReadFileBytes(Folder + L"crash.damaged.json"), crash);
    EXPECT_EQ(ParseSessionJson(FileText(GetSessionFilePath())).Tabs.at(0).Text, L"this run");
    EXPECT_EQ(ParseCrashSnapshotJson(FileText(GetCrashFilePath())).at(0).Text, L"this run");
    EXPECT_EQ(SessionStores.SessionFileHeld, 0);
    EXPECT_EQ(SessionStores.CrashFileHeld, 0);
}
