// The main window procedure with real editors: modified state, keys, closing, log-off,
// dropped files, files from a second instance and auto-save.
#include "window/main_window_fixture.h"
#include "base/paths.h"

#include "documents/open_save.h"
#include "documents/session.h"
#include "documents/settings.h"
#include "tools/build_output.h"
#include "ui/commands.h"
#include "ui/main_window_parts.h"
#include "ui/side_bar.h"
#include "ui/ui_prefs.h"
#include "ui/themes.h"
#include "ui/window_helpers.h"

#include <cstring>

namespace {

HDROP MakeDrop(const std::vector<std::wstring>& paths) {
    size_t chars = 1;
    for (const auto& p : paths) chars += p.size() + 1;
    HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(block));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto* out = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(drop) + sizeof(DROPFILES));
    for (const auto& p : paths) {
        std::memcpy(out, p.c_str(), (p.size() + 1) * sizeof(wchar_t));
        out += p.size() + 1;
    }
    *out = 0;
    GlobalUnlock(block);
    return static_cast<HDROP>(block);
}

LRESULT SendCopyData(ULONG_PTR tag, const std::wstring& units) {
    COPYDATASTRUCT data{tag, static_cast<DWORD>(units.size() * sizeof(wchar_t)), const_cast<wchar_t*>(units.data())};
    return SendMessageW(MainWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}


// Points the settings folder at folder until the end of the test, whatever fails.
struct SettingsFolderAt {
    const std::wstring SavedFolder = CachedSettingsFolder;
    const int SavedCached = SettingsFolderCached;
    explicit SettingsFolderAt(const std::wstring& folder) {
        CachedSettingsFolder = folder + L"\\";
        SettingsFolderCached = 1;
    }
    ~SettingsFolderAt() {
        CachedSettingsFolder = SavedFolder;
        SettingsFolderCached = SavedCached;
    }
};

}  // namespace

TEST_F(MainWindowTest, CreationOpensOneUntitledTabInTheWindow) {
    ASSERT_EQ(DocumentTabs.size(), 1u);
    EXPECT_EQ(ActiveTabIndex, 0);
    EXPECT_TRUE(DocumentTabs[0].Path.empty());
    EXPECT_EQ(GetParent(DocumentTabs[0].Editor), MainWindow) << "the tab's editor must be a child of the new window";
}

TEST_F(MainWindowTest, TypingAndUndoingToggleTheModifiedState) {
    HWND editor = ActiveEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(ActiveTab()->Modified, 0);
    Type(editor, "x");
    EXPECT_EQ(ActiveTab()->Modified, 1);
    ExecuteCommand(CmdUndo);
    EXPECT_EQ(EditorText(editor), "");
    EXPECT_EQ(ActiveTab()->Modified, 0);
    ExecuteCommand(CmdRedo);
    EXPECT_EQ(ActiveTab()->Modified, 1);
}

// A new save encoding is a change no undo step holds: undoing typing must not drop it.
TEST_F(MainWindowTest, UndoingTypingKeepsAnUnsavedEncodingChange) {
    const std::wstring path = WriteFile(L"plain.txt", "text");
    OpenFileInTab(path);
    HWND editor = ActiveEditor();
    ExecuteCommand(CmdEncodingUtf16Le);
    ASSERT_EQ(ActiveTab()->Modified, 1);
    Type(editor, "z");
    ExecuteCommand(CmdUndo);
    EXPECT_EQ(EditorText(editor), "text");
    EXPECT_EQ(ActiveTab()->Modified, 1);
    SaveDocument(ActiveTabIndex, 0);
    EXPECT_EQ(ReadFileBytes(path), std::string("\xFF\xFEt\0e\0x\0t\0", 10));
    Type(editor, "z");
    ExecuteCommand(CmdUndo);
    EXPECT_EQ(ActiveTab()->Modified, 0);
}

TEST_F(MainWindowTest, ProgrammaticLoadsLeaveTheTabUnmodified) {
    std::wstring file = WriteFile(L"loaded.txt", "line one\nline two\n");
    OpenFileInTab(file);
    ASSERT_EQ(ActiveTab()->Path, file);
    EXPECT_EQ(EditorText(ActiveEditor()), "line one\nline two\n");
    EXPECT_EQ(ActiveTab()->Modified, 0);

    ProgrammaticTextChange = 1;
    SetText(ActiveEditor(), "replaced by the program");
    ProgrammaticTextChange = 0;
    EXPECT_EQ(ActiveTab()->Modified, 0);
}

TEST_F(MainWindowTest, KeysForwardedFromTheMainWindowTypeOnce) {
    // A hex-view tab keeps the focus on the main window; its keys pass through the loop's
    // translation once and must not be translated again on the way to the editor.
    SetFocus(MainWindow);
    UINT scan = MapVirtualKeyW('A', MAPVK_VK_TO_VSC);
    PostMessageW(MainWindow, WM_KEYDOWN, 'A', 1 | (scan << 16));
    PostMessageW(MainWindow, WM_KEYUP, 'A', 1 | (scan << 16) | 0xC0000000);
    PumpMessagesFor(100);
    EXPECT_EQ(EditorText(ActiveEditor()), "a");
}

TEST_F(MainWindowTest, ControlCharactersWithCtrlAreDropped) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    BYTE saved = keys[VK_CONTROL];
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(MainWindow, WM_CHAR, 0x13, 1);
    keys[VK_CONTROL] = saved;
    SetKeyboardState(keys);
    SendMessageW(MainWindow, WM_CHAR, 'z', 1);
    EXPECT_EQ(EditorText(ActiveEditor()), "z");
}

TEST_F(MainWindowTest, ClosingWithAModifiedTabAsksAndCancelKeepsTheWindow) {
    Type(ActiveEditor(), "unsaved");
    AnswerMessageBoxes({IDCANCEL});
    SendMessageW(MainWindow, WM_CLOSE, 0, 0);
    ASSERT_TRUE(IsWindow(MainWindow));
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_EQ(DocumentTabs.size(), 1u);
    EXPECT_EQ(SessionStateSaved, 0) << "the next close must write the session again";

    SendMessageW(MainWindow, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(MainWindow));
    EXPECT_EQ(Asked.size(), 2u) << "a second close asks again";

    AnswerMessageBoxes({IDNO});
    HWND window = MainWindow;
    SendMessageW(MainWindow, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window)) << "No discards the changes and closes";
    EXPECT_TRUE(DocumentTabs.empty());
}

TEST_F(MainWindowTest, APinnedTabDoesNotMakeTheWindowImpossibleToClose) {
    Type(ActiveEditor(), "pinned work");
    ActiveTab()->Pinned = 1;
    AnswerMessageBoxes({IDCANCEL});
    SendMessageW(MainWindow, WM_CLOSE, 0, 0);
    ASSERT_TRUE(IsWindow(MainWindow));
    EXPECT_EQ(Asked.size(), 1u) << "the pinned tab is asked about like any other";
    EXPECT_EQ(DocumentTabs[0].Pinned, 1) << "a refused close keeps the pin";

    AnswerMessageBoxes({IDNO});
    HWND window = MainWindow;
    SendMessageW(MainWindow, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(MainWindowTest, ClosingAsksAboutEveryUnsavedTabBeforeClosingAny) {
    const std::wstring path = WriteFile(L"kept.txt", "old");
    Type(ActiveEditor(), "draft");
    const HWND draft = ActiveEditor();
    OpenFileInTab(path);
    ASSERT_EQ(DocumentTabs.size(), 2u);
    Type(ActiveEditor(), "new ");

    // A second close while a question is up (the taskbar's, say) asks nothing more.
    Modal().MessageBox = [this](HWND, const std::wstring& text, const std::wstring&, UINT) {
        Asked.push_back(text);
        if (Asked.size() == 1) SendMessageW(MainWindow, WM_CLOSE, 0, 0);
        return IDCANCEL;
    };
    SendMessageW(MainWindow, WM_CLOSE, 0, 0);
    ASSERT_TRUE(IsWindow(MainWindow));
    EXPECT_EQ(Asked.size(), 1u);

    Asked.clear();
    AnswerMessageBoxes({IDNO, IDCANCEL});
    SendMessageW(MainWindow, WM_CLOSE, 0, 0);
    ASSERT_TRUE(IsWindow(MainWindow));
    EXPECT_EQ(Asked.size(), 2u);
    ASSERT_EQ(DocumentTabs.size(), 2u) << "a Cancel half-way closes nothing";
    EXPECT_EQ(EditorText(draft), "draft");
    EXPECT_EQ(DocumentTabs[0].Modified, 1) << "changes answered No stay while the window does";

    // Yes for the untitled tab, then Cancel in its Save As dialog: a save that leaves the tab
    // unsaved stops the close like Cancel.
    Asked.clear();
    AnswerMessageBoxes({IDYES});
    Modal().SaveFileDialog = [](OPENFILENAMEW*) -> BOOL { return FALSE; };
    SendMessageW(MainWindow, WM_CLOSE, 0, 0);
    ASSERT_TRUE(IsWindow(MainWindow));
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_EQ(DocumentTabs.size(), 2u);

    Asked.clear();
    AnswerMessageBoxes({IDNO, IDYES});
    HWND window = MainWindow;
    SendMessageW(MainWindow, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(Asked.size(), 2u) << "a tab answered No is not asked about again as it closes";
    EXPECT_EQ(ReadFileBytes(path), "new old");
}

TEST_F(MainWindowTest, AFileHandedOverWhileTheCloseAsksKeepsTheWindowOpen) {
    const std::wstring handed = WriteFile(L"handed.txt", "handed over");
    Type(ActiveEditor(), "draft");
    Modal().MessageBox = [&](HWND, const std::wstring& text, const std::wstring&, UINT) {
        Asked.push_back(text);
        if (Asked.size() == 1) {
            const std::wstring block = handed + std::wstring(2, L'\0');
            SendCopyData(OpenFilesMessageTag, block);
            PumpMessagesFor(20);  // as the box's own message loop would
        }
        return IDNO;
    };
    SendMessageW(MainWindow, WM_CLOSE, 0, 0);
    ASSERT_TRUE(IsWindow(MainWindow)) << "the second start was told its file is shown";
    ASSERT_EQ(DocumentTabs.size(), 2u);
    EXPECT_EQ(DocumentTabs[1].Path, handed);
    EXPECT_EQ(DocumentTabs[0].Modified, 1) << "nothing closed, changes answered No included";

    HWND window = MainWindow;
    SendMessageW(MainWindow, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window)) << "the next close asks again and closes";
}

TEST_F(MainWindowTest, AFileSavedFromAnUntitledTabWhileClosingIsListedInTheSessionByItsPath) {
    const SettingsFolderAt settingsHere(Folder);
    const std::wstring target = Folder + L"\\draft-saved.txt";
    Modal().SaveFileDialog = [&](OPENFILENAMEW* dialog) -> BOOL {
        target.copy(dialog->lpstrFile, dialog->nMaxFile - 1);
        dialog->lpstrFile[target.size()] = L'\0';
        return TRUE;
    };
    Type(ActiveEditor(), "draft text");
    AnswerMessageBoxes({IDYES});
    HWND window = MainWindow;
    SendMessageW(MainWindow, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(ReadFileBytes(target), "draft text");
    const std::string session = ReadFileBytes(Folder + L"\\session.json");
    EXPECT_NE(session.find("draft-saved.txt"), std::string::npos) << session;
    EXPECT_EQ(session.find("draft text"), std::string::npos) << "no untitled copy of the saved text: " << session;
}

TEST_F(MainWindowTest, LogOffAsksAboutUnsavedWorkWithoutClosingTabs) {
    const std::wstring crash = GetCrashFilePath();
    ASSERT_FALSE(crash.empty());
    DeleteFileW(crash.c_str());
    Type(ActiveEditor(), "unsaved");
    // The system may end the program while it asks (the user chose to log off anyway).
    std::string onDiskWhileAsked;
    Modal().MessageBox = [&](HWND, const std::wstring& text, const std::wstring&, UINT) {
        Asked.push_back(text);
        onDiskWhileAsked = ReadFileBytes(crash);
        return IDCANCEL;
    };
    EXPECT_EQ(SendMessageW(MainWindow, WM_QUERYENDSESSION, 0, 0), FALSE);
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_NE(onDiskWhileAsked.find("unsaved"), std::string::npos) << "the unsaved text is on disk before the question";
    EXPECT_EQ(DocumentTabs.size(), 1u);

    AnswerMessageBoxes({IDNO});
    EXPECT_EQ(SendMessageW(MainWindow, WM_QUERYENDSESSION, 0, 0), TRUE);
    EXPECT_EQ(DocumentTabs.size(), 1u);
    EXPECT_EQ(SessionStateSaved, 1);
    DeleteFileW(crash.c_str());
}

// The save pumps messages while its question is up; a close then waits for the save to end.
TEST_F(MainWindowTest, ACloseDuringASaveClosesTheWindowOnceTheSaveHasEnded) {
    const SettingsFolderAt settingsHere(Folder);
    Type(ActiveEditor(), "draft");
    const std::wstring path = WriteFile(L"theirs.txt", "old");
    OpenFileInTab(path);
    SetText(ActiveEditor(), "ours");
    WriteFileBytes(path, "their change");
    HWND window = MainWindow;
    size_t tabsWhileSaving = 0;
    Modal().MessageBox = [&](HWND, const std::wstring& text, const std::wstring&, UINT) {
        Asked.push_back(text);
        if (Asked.size() > 1) return IDNO;  // the close's question about the draft
        SendMessageW(MainWindow, WM_CLOSE, 0, 0);
        tabsWhileSaving = DocumentTabs.size();
        return IDYES;  // replace their change
    };
    SaveDocument(ActiveTabIndex, 0);
    EXPECT_EQ(tabsWhileSaving, 2u) << "nothing closes under the save";
    EXPECT_EQ(ReadFileBytes(path), "ours");
    for (int i = 0; i < 50 && IsWindow(window); ++i) PumpMessagesFor(10);
    EXPECT_FALSE(IsWindow(window)) << "the close is carried out once the save has ended";
    ASSERT_EQ(Asked.size(), 2u) << "the unsaved draft is asked about as in any close";
    EXPECT_NE(Asked[1].find(L"New File"), std::wstring::npos) << Asked[1];
}

// A Save As closes the unmodified tab on its target first, which may bring forward a background
// tab whose file cannot be read: a close asked for while that is reported waits for the save.
TEST_F(MainWindowTest, ACloseWhileASaveAsLetsAnotherTabGoWaitsForTheSave) {
    const SettingsFolderAt settingsHere(Folder);
    const std::wstring target = WriteFile(L"target.txt", "on disk");
    const std::wstring locked = WriteFile(L"locked.txt", "L");
    HANDLE lock = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    Type(ActiveEditor(), "ours");
    OpenFileInTab(target);
    AppendPendingTab(locked);
    ActivateTab(1);
    ASSERT_EQ(DocumentTabs.size(), 3u);
    Modal().SaveFileDialog = [&](OPENFILENAMEW* dialog) -> BOOL {
        target.copy(dialog->lpstrFile, dialog->nMaxFile - 1);
        dialog->lpstrFile[target.size()] = L'\0';
        return TRUE;
    };
    HWND window = MainWindow;
    size_t tabsWhileSaving = 0;
    Modal().MessageBox = [&](HWND, const std::wstring& text, const std::wstring&, UINT) {
        // The name chosen replaces the file, as the user meant.
        if (text.find(L"already exists") != std::wstring::npos) return IDYES;
        Asked.push_back(text);
        if (Asked.size() > 1) return IDNO;
        SendMessageW(MainWindow, WM_CLOSE, 0, 0);
        tabsWhileSaving = DocumentTabs.size();
        return IDOK;
    };
    SaveDocument(0, 1);
    CloseHandle(lock);
    ASSERT_GE(Asked.size(), 1u) << "the unreadable background tab is reported";
    EXPECT_NE(Asked[0].find(L"locked.txt"), std::wstring::npos) << Asked[0];
    EXPECT_EQ(tabsWhileSaving, 2u) << "nothing closes under the save";
    EXPECT_EQ(ReadFileBytes(target), "ours");
    for (int i = 0; i < 50 && IsWindow(window); ++i) PumpMessagesFor(10);
    EXPECT_FALSE(IsWindow(window)) << "the close is carried out once the save has ended";
}

// A log-off while a close or a save asks is answered from the work still unsaved, and a close
// while a log-off asks is left to it: no second set of questions, nested inside the first.
TEST_F(MainWindowTest, ALogOffWhileACloseOrASaveAsksAsksNothingMore) {
    const SettingsFolderAt settingsHere(Folder);
    Type(ActiveEditor(), "draft");
    const std::wstring path = WriteFile(L"theirs.txt", "old");
    OpenFileInTab(path);
    SetText(ActiveEditor(), "ours");
    Modal().SaveFileDialog = [](OPENFILENAMEW*) -> BOOL { return FALSE; };
    std::vector<LRESULT> logOffAnswers;
    int depth = 0;
    Modal().MessageBox = [&](HWND, const std::wstring& text, const std::wstring&, UINT) {
        Asked.push_back(text);
        if (depth++ == 0) logOffAnswers.push_back(SendMessageW(MainWindow, WM_QUERYENDSESSION, 0, 0));
        --depth;
        // Yes replaces the other program's change; No leaves the tabs unsaved.
        return text.find(L"changed by another program") != std::wstring::npos ? IDYES : IDNO;
    };

    // Inside a save's question: the tab is still unsaved, so the log-off is refused.
    WriteFileBytes(path, "their change");
    SaveDocument(ActiveTabIndex, 0);
    ASSERT_EQ(Asked.size(), 1u) << Asked.back();
    ASSERT_EQ(logOffAnswers.size(), 1u);
    EXPECT_EQ(logOffAnswers[0], FALSE);
    EXPECT_EQ(ReadFileBytes(path), "ours") << "the save's own Yes still counts";
    EXPECT_EQ(ActiveTab()->Modified, 0);

    // A close inside the log-off's own questions asks them no second time.
    SetText(ActiveEditor(), "ours again");
    Asked.clear();
    const auto answers = Modal().MessageBox;
    Modal().MessageBox = [&](HWND, const std::wstring& text, const std::wstring&, UINT) {
        Asked.push_back(text);
        if (depth++ == 0) SendMessageW(MainWindow, WM_CLOSE, 0, 0);
        --depth;
        return IDCANCEL;
    };
    EXPECT_EQ(SendMessageW(MainWindow, WM_QUERYENDSESSION, 0, 0), FALSE);
    EXPECT_EQ(Asked.size(), 1u);
    ASSERT_TRUE(IsWindow(MainWindow));
    EXPECT_EQ(DocumentTabs.size(), 2u);

    // Inside the close's questions (two unsaved tabs: two questions, not four).
    Asked.clear();
    logOffAnswers.clear();
    Modal().MessageBox = answers;
    HWND window = MainWindow;
    SendMessageW(MainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(Asked.size(), 2u);
    EXPECT_EQ(logOffAnswers, std::vector<LRESULT>(Asked.size(), FALSE));
    EXPECT_FALSE(IsWindow(window)) << "the close goes on with the answers given to it";
}

// Asked about before the close, a tab whose file went away is not marked unsaved and asked about
// again as it closes.
TEST_F(MainWindowTest, ATabWhoseFileWentAwayIsAskedAboutOnceWhenTheWindowCloses) {
    const SettingsFolderAt settingsHere(Folder);
    const std::wstring path = WriteFile(L"gone.txt", "only copy");
    OpenFileInTab(path);
    ASSERT_TRUE(DeleteFileW(path.c_str()));
    AnswerMessageBoxes({IDNO, IDCANCEL});
    HWND window = MainWindow;
    SendMessageW(MainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(FileExists(path)) << "No leaves the file gone";
}

TEST_F(MainWindowTest, DroppedFilesOpenWhereverTheyLandAndFoldersAreSkipped) {
    CreateDeferredWindows(MainWindow);
    const std::wstring folder = Folder + L"\\sub";
    CreateDirectoryW(folder.c_str(), nullptr);
    const struct {
        const char* Target;
        HWND Window;
    } cases[] = {
        {"main window", MainWindow},
        {"tab editor", ActiveEditor()},
        {"split editor", SplitEditorWindow},
        {"build output", BuildOutputEditor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Target);
        ASSERT_NE(c.Window, nullptr);
        const std::wstring file = WriteFile(std::wstring(L"dropped-") + std::to_wstring(&c - cases) + L".txt", "dropped");
        const size_t before = DocumentTabs.size();
        SendMessageW(c.Window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({folder, file})), 0);
        ASSERT_EQ(DocumentTabs.size(), before + 1);
        EXPECT_EQ(DocumentTabs.back().Path, file);
    }
    for (const DocumentTab& tab : DocumentTabs) EXPECT_NE(tab.Path, folder);

    // Names the plain form does not reach: a folder ending in a dot is still a folder, and a
    // file named like a device opens as itself.
    const std::wstring oddFolder = Folder + L"\\odd.", device = Folder + L"\\con.h";
    ASSERT_TRUE(CreateDirectoryW(LongPathForm(oddFolder).c_str(), nullptr));
    WriteFileBytes(LongPathForm(device), "device-named");
    Asked.clear();
    AnswerMessageBoxes({});
    const size_t before = DocumentTabs.size();
    SendMessageW(MainWindow, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({oddFolder, device})), 0);
    ASSERT_EQ(DocumentTabs.size(), before + 1);
    EXPECT_EQ(PlainPathForm(DocumentTabs.back().Path), device);
    EXPECT_EQ(EditorText(DocumentTabs.back().Editor), "device-named");
    EXPECT_TRUE(Asked.empty());
}

TEST_F(MainWindowTest, ManyDroppedFilesOpenInSlicesInTheirOrder) {
    // Hundreds of files would hold the window for seconds: the drop returns after a slice and
    // the rest open from the message loop, after a later drop's files only if dropped later.
    std::vector<std::wstring> first, second;
    for (size_t k = 0; k < 3 * HandedOverFilesPerSlice + 5; ++k)
        first.push_back(WriteFile(L"many-" + std::to_wstring(k) + L".txt", "file " + std::to_string(k)));
    for (int k = 0; k < 3; ++k) second.push_back(WriteFile(L"later-" + std::to_wstring(k) + L".txt", "later"));
    SendMessageW(MainWindow, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(first)), 0);
    EXPECT_GT(DocumentTabs.size(), 1u) << "the first slice opens at once";
    EXPECT_LE(DocumentTabs.size(), 1 + HandedOverFilesPerSlice);
    EXPECT_TRUE(HandedOverFilesWaiting());
    SendMessageW(ActiveEditor(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(second)), 0);
    for (int i = 0; i < 500 && HandedOverFilesWaiting(); ++i) PumpMessagesFor(10);
    std::vector<std::wstring> expected{L""};
    expected.insert(expected.end(), first.begin(), first.end());
    expected.insert(expected.end(), second.begin(), second.end());
    std::vector<std::wstring> paths;
    for (const DocumentTab& tab : DocumentTabs) paths.push_back(tab.Path);
    EXPECT_EQ(paths, expected);
    EXPECT_EQ(EditorText(DocumentTabs.back().Editor), "later");
}

// Files still to open were sent to be shown: a close waits for them, then asks and closes as any
// close does, and the session keeps them.
TEST_F(MainWindowTest, ACloseWhileDroppedFilesWaitClosesOnceTheyHaveOpened) {
    const SettingsFolderAt settingsHere(Folder);
    Type(ActiveEditor(), "draft");
    std::vector<std::wstring> files;
    for (size_t k = 0; k < 2 * HandedOverFilesPerSlice + 1; ++k)
        files.push_back(WriteFile(L"dropped-" + std::to_wstring(k) + L".txt", "dropped"));
    SendMessageW(MainWindow, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(files)), 0);
    ASSERT_TRUE(HandedOverFilesWaiting());
    AnswerMessageBoxes({IDNO});
    HWND window = MainWindow;
    SendMessageW(MainWindow, WM_CLOSE, 0, 0);
    ASSERT_TRUE(IsWindow(window));
    EXPECT_TRUE(Asked.empty()) << "nothing is asked before the files have opened";
    for (int i = 0; i < 500 && IsWindow(window); ++i) PumpMessagesFor(10);
    EXPECT_FALSE(IsWindow(window)) << "the close is carried out once the files have opened";
    ASSERT_EQ(Asked.size(), 1u) << "the unsaved draft is asked about as in any close";
    EXPECT_NE(Asked[0].find(L"New File"), std::wstring::npos) << Asked[0];
    const std::string session = ReadFileBytes(Folder + L"\\session.json");
    EXPECT_NE(session.find("dropped-" + std::to_string(files.size() - 1) + ".txt"), std::string::npos) << session;
}

TEST_F(MainWindowTest, DroppedFilesStillToOpenWaitWhileAQuestionIsUp) {
    // A question holds the window disabled and may hold a tab across its own message loop:
    // tabs opened from that loop would move the list under it.
    std::vector<std::wstring> files;
    for (size_t k = 0; k < HandedOverFilesPerSlice + 2; ++k)
        files.push_back(WriteFile(L"waiting-" + std::to_wstring(k) + L".txt", "waiting"));
    SendMessageW(MainWindow, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(files)), 0);
    ASSERT_EQ(DocumentTabs.size(), 1 + HandedOverFilesPerSlice);
    EnableWindow(MainWindow, FALSE);
    PumpMessagesFor(300);
    EXPECT_EQ(DocumentTabs.size(), 1 + HandedOverFilesPerSlice) << "nothing opened under the question";
    EnableWindow(MainWindow, TRUE);
    for (int i = 0; i < 100 && HandedOverFilesWaiting(); ++i) PumpMessagesFor(20);
    ASSERT_EQ(DocumentTabs.size(), 1 + files.size());
    EXPECT_EQ(DocumentTabs.back().Path, files.back());
}

TEST_F(MainWindowTest, AProjectListingManyFilesOpensThemInSlicesInItsOrder) {
    const SettingsFolderAt settingsHere(Folder);
    const std::wstring savedFolder = OpenedFolder;
    const int savedSideBar = UiIni.SideBarVisible;
    std::vector<std::wstring> files;
    for (size_t k = 0; k < 2 * HandedOverFilesPerSlice + 3; ++k)
        files.push_back(WriteFile(L"listed-" + std::to_wstring(k) + L".txt", "listed"));
    const std::wstring project = Folder + L"\\many.tarvelo";
    WriteFileBytes(project, Narrow(FormatProjectFile(Folder, files)));
    OpenProjectFile(project);
    EXPECT_EQ(OpenedFolder, Folder);
    EXPECT_LE(DocumentTabs.size(), 1 + HandedOverFilesPerSlice);
    for (int i = 0; i < 500 && HandedOverFilesWaiting(); ++i) PumpMessagesFor(10);
    std::vector<std::wstring> expected{L""}, paths;
    expected.insert(expected.end(), files.begin(), files.end());
    for (const DocumentTab& tab : DocumentTabs) paths.push_back(tab.Path);
    EXPECT_EQ(paths, expected);
    OpenedFolder = savedFolder;
    ExpandedFolders.clear();
    UiIni.SideBarVisible = savedSideBar;
}

TEST_F(MainWindowTest, CopyDataFromASecondInstanceOpensEachPath) {
    std::wstring a = WriteFile(L"a.txt", "A"), b = WriteFile(L"b.txt", "B");
    std::wstring block = a + std::wstring(1, L'\0') + std::wstring(1, L'\0') + b + std::wstring(2, L'\0');
    EXPECT_EQ(SendCopyData(OpenFilesMessageTag, block), 1);
    PumpMessagesFor(20);
    ASSERT_EQ(DocumentTabs.size(), 3u);
    EXPECT_EQ(DocumentTabs[1].Path, a);
    EXPECT_EQ(DocumentTabs[2].Path, b);
    EXPECT_EQ(DeferredWindowsCreated, 1) << "copy data creates the deferred windows first";

    EXPECT_EQ(SendCopyData(0x1111, block), 1) << "a wrong tag is still answered";
    EXPECT_EQ(DocumentTabs.size(), 3u);
}

TEST_F(MainWindowTest, AHandOverIsAnsweredBeforeItsFilesOpen) {
    // The sender gives up after two seconds and opens its files in an instance of its own, so
    // nothing that opening may ask or report can keep it waiting.
    const std::wstring readable = WriteFile(L"readable.txt", "R"), locked = WriteFile(L"locked.txt", "L");
    HANDLE lock = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    bool answered = false;
    std::vector<bool> answeredAtBox;
    Modal().MessageBox = [&](HWND, const std::wstring&, const std::wstring&, UINT) {
        answeredAtBox.push_back(answered);
        return IDOK;
    };
    const std::wstring block = locked + std::wstring(1, L'\0') + readable + std::wstring(2, L'\0');
    EXPECT_EQ(SendCopyData(OpenFilesMessageTag, block), 1);
    answered = true;
    PumpMessagesFor(20);
    CloseHandle(lock);
    ASSERT_EQ(answeredAtBox.size(), 1u) << "the unreadable file is reported";
    EXPECT_TRUE(answeredAtBox[0]) << "the sender was still waiting while the report was up";
    EXPECT_EQ(DocumentTabs.back().Path, readable) << "the files after it open too";
}

TEST_F(MainWindowTest, HandedOverFilesWaitForASaveUnderWayAndKeepTheWindowOpenMeanwhile) {
    // A save holds its tab while it pumps messages: tabs opened meanwhile would move the list.
    const std::wstring file = WriteFile(L"later.txt", "later");
    SaveInProgress = 1;
    EXPECT_EQ(SendCopyData(OpenFilesMessageTag, file + std::wstring(2, L'\0')), 1);
    PumpMessagesFor(300);
    SaveInProgress = 0;
    EXPECT_EQ(DocumentTabs.size(), 1u) << "nothing opened while the save ran";

    HWND window = MainWindow;
    std::vector<std::wstring> shownAtClose;
    Modal().MessageBox = [&](HWND, const std::wstring&, const std::wstring&, UINT) {
        for (const DocumentTab& tab : DocumentTabs) shownAtClose.push_back(tab.Path);
        return IDNO;
    };
    Type(ActiveEditor(), "draft");
    SendMessageW(MainWindow, WM_CLOSE, 0, 0);
    ASSERT_TRUE(IsWindow(MainWindow)) << "the handed-over file is still to be shown";
    for (int i = 0; i < 100 && IsWindow(window); ++i) PumpMessagesFor(20);
    EXPECT_FALSE(IsWindow(window)) << "the close is carried out once the file is shown";
    EXPECT_EQ(shownAtClose, (std::vector<std::wstring>{L"", file})) << "the close asked once, after the file opened";
}

TEST_F(MainWindowTest, AutoSaveFiresOnlyWhenActivationLeavesTheProgram) {
    std::wstring file = WriteFile(L"auto.txt", "old");
    OpenFileInTab(file);
    SetText(ActiveEditor(), "new");
    ASSERT_EQ(ActiveTab()->Modified, 1);
    int saved = UiIni.AutoSaveOnFocusLoss;
    UiIni.AutoSaveOnFocusLoss = 1;

    // The program's own box takes the activation: nothing is saved behind the question.
    HWND box = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SendMessageW(MainWindow, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(box));
    EXPECT_EQ(ReadFileBytes(file), "old");
    EXPECT_EQ(ActiveTab()->Modified, 1);

    SendMessageW(MainWindow, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(ReadFileBytes(file), "new");
    EXPECT_EQ(ActiveTab()->Modified, 0);

    // A file another program changed meanwhile is left to the check on returning.
    const std::wstring theirs = WriteFile(L"theirs.txt", "old");
    OpenFileInTab(theirs);
    SetText(ActiveEditor(), "ours");
    WriteFileBytes(theirs, "their change");
    AnswerMessageBoxes({IDNO});
    SendMessageW(MainWindow, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(ReadFileBytes(theirs), "their change");
    EXPECT_TRUE(Asked.empty()) << "no question while the user is elsewhere";
    EXPECT_EQ(ActiveTab()->Modified, 1);

    // So is a file made read-only meanwhile, without a message.
    const std::wstring locked = WriteFile(L"locked.txt", "old");
    OpenFileInTab(locked);
    SetText(ActiveEditor(), "ours");
    SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY);
    SendMessageW(MainWindow, WM_ACTIVATE, WA_INACTIVE, 0);
    SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadFileBytes(locked), "old");
    EXPECT_TRUE(Asked.empty());
    EXPECT_EQ(ActiveTab()->Modified, 1);

    // And a deleted one is not brought back behind the user's back.
    const std::wstring deleted = WriteFile(L"deleted.txt", "old");
    OpenFileInTab(deleted);
    SetText(ActiveEditor(), "ours");
    DeleteFileW(deleted.c_str());
    SendMessageW(MainWindow, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(FileExists(deleted));
    EXPECT_EQ(ActiveTab()->Modified, 1);

    DestroyWindow(box);
    UiIni.AutoSaveOnFocusLoss = saved;
}

TEST_F(MainWindowTest, AutoSaveLeavesAFileItsTabCouldNotReadAlone) {
    const std::wstring file = WriteFile(L"unread.txt", "precious");
    AnswerMessageBoxes({IDYES});
    HANDLE hold = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);
    KeepUnreadableFilesBound = 1;  // as a restored entry is opened
    OpenFileInTab(file);
    KeepUnreadableFilesBound = 0;
    CloseHandle(hold);
    ASSERT_EQ(ActiveTab()->Path, file);
    Type(ActiveEditor(), "x");
    ASSERT_EQ(ActiveTab()->Modified, 1);
    Asked.clear();
    const int saved = UiIni.AutoSaveOnFocusLoss;
    UiIni.AutoSaveOnFocusLoss = 1;
    SendMessageW(MainWindow, WM_ACTIVATE, WA_INACTIVE, 0);
    UiIni.AutoSaveOnFocusLoss = saved;
    EXPECT_EQ(ReadFileBytes(file), "precious");
    EXPECT_TRUE(Asked.empty()) << "no question while the user is elsewhere";
    EXPECT_EQ(ActiveTab()->Modified, 1);
}

TEST_F(MainWindowTest, AutoSaveLeavesAFileWhoseBytesItsTextCannotGiveBackAlone) {
    const std::string bytes("\xFF\xFE" "a\0\0\xD8", 6);  // a lone surrogate
    const std::wstring file = WriteFile(L"surrogate.txt", bytes);
    AnswerMessageBoxes({IDNO});
    OpenFileInTab(file);
    Type(ActiveEditor(), "x");
    ASSERT_EQ(ActiveTab()->Modified, 1);
    Asked.clear();
    const int saved = UiIni.AutoSaveOnFocusLoss;
    UiIni.AutoSaveOnFocusLoss = 1;
    SendMessageW(MainWindow, WM_ACTIVATE, WA_INACTIVE, 0);
    UiIni.AutoSaveOnFocusLoss = saved;
    EXPECT_EQ(ReadFileBytes(file), bytes);
    EXPECT_TRUE(Asked.empty()) << "no question while the user is elsewhere";
    EXPECT_EQ(ActiveTab()->Modified, 1);
}

// Characters the chosen encoding lacks would become '?' only if the user says so: such a text is
// left for the user's own save, which asks; one the encoding holds is saved as usual.
TEST_F(MainWindowTest, AutoSaveLeavesATextItsEncodingCannotHoldAlone) {
    struct Case {
        const char* name;
        int command;
        std::wstring typed;
        std::string saved;  // empty: left as it was, for the user's own save to ask
    } cases[] = {
        {"ansi", CmdEncodingAnsi, L"\u4e2d", ""},
        {"gbk", CmdEncodingGbk, L"\U0001F600", ""},
        {"ansi holds", CmdEncodingAnsi, L"\u00e9", "\xE9" "old\n"},
    };
    const int saved = UiIni.AutoSaveOnFocusLoss;
    UiIni.AutoSaveOnFocusLoss = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring file = WriteFile(std::wstring(c.name, c.name + strlen(c.name)) + L".txt", "old\n");
        OpenFileInTab(file);
        ExecuteCommand(c.command);
        SendMessageW(ActiveEditor(), SCI_SETSEL, 0, 0);
        for (wchar_t unit : c.typed) SendMessageW(ActiveEditor(), WM_CHAR, unit, 1);
        ASSERT_EQ(ActiveTab()->Modified, 1);
        AnswerMessageBoxes({IDNO});
        Asked.clear();
        SendMessageW(MainWindow, WM_ACTIVATE, WA_INACTIVE, 0);
        EXPECT_TRUE(Asked.empty()) << "no question while the user is elsewhere";
        EXPECT_EQ(ReadFileBytes(file), c.saved.empty() ? "old\n" : c.saved);
        EXPECT_EQ(ActiveTab()->Modified, c.saved.empty() ? 1 : 0);
        if (!c.saved.empty()) continue;
        SaveDocument(ActiveTabIndex, 0);
        EXPECT_EQ(Asked.size(), 1u) << "the user's own save asks";
        ActiveTab()->Modified = 0;
        ExecuteCommand(CmdCloseTab);
    }
    UiIni.AutoSaveOnFocusLoss = saved;
}

// The whole text is judged: a character the encoding lacks after a NUL character is not saved
// as '?' behind the user's back either.
TEST_F(MainWindowTest, AutoSaveJudgesTheTextAfterANulCharacterToo) {
    const std::string bytes("\xFF\xFE" "a\0\0\0b\0\n\0", 10);  // "a", NUL, "b\n" in UTF-16 LE
    const std::wstring file = WriteFile(L"zero.txt", bytes);
    OpenFileInTab(file);
    ASSERT_EQ(ActiveTab()->Hex.Shown, 0);
    ExecuteCommand(CmdEncodingAnsi);
    SendMessageW(ActiveEditor(), SCI_DOCUMENTEND, 0, 0);
    SendMessageW(ActiveEditor(), WM_CHAR, 0x4E2D, 1);
    ASSERT_EQ(ActiveTab()->Modified, 1);
    AnswerMessageBoxes({IDNO});
    const int saved = UiIni.AutoSaveOnFocusLoss;
    UiIni.AutoSaveOnFocusLoss = 1;
    SendMessageW(MainWindow, WM_ACTIVATE, WA_INACTIVE, 0);
    UiIni.AutoSaveOnFocusLoss = saved;
    EXPECT_TRUE(Asked.empty()) << "no question while the user is elsewhere";
    EXPECT_EQ(ReadFileBytes(file), bytes) << "the file is left as it was";
    EXPECT_EQ(ActiveTab()->Modified, 1);
}

// Converting a large file's text first reads its bytes past the first 32 MiB and may ask: left
// to the user, like a file whose bytes its text cannot give back.
TEST_F(MainWindowTest, AutoSaveLeavesALargeFileWhoseTextWouldBeConvertedAlone) {
    std::string bytes;
    while (bytes.size() < 40 * 1048576) bytes += std::string(62, 'a') + "\r\n";
    bytes[33 * 1048576] = '\xE9';
    const std::wstring file = WriteFile(L"large.txt", bytes);
    AnswerMessageBoxes({IDNO});
    OpenFileInTab(file);
    ASSERT_EQ(ActiveTab()->LargeFile, 1);
    ExecuteCommand(CmdEncodingUtf16Le);
    ASSERT_EQ(ActiveTab()->Modified, 1);
    Asked.clear();
    const int saved = UiIni.AutoSaveOnFocusLoss;
    UiIni.AutoSaveOnFocusLoss = 1;
    SendMessageW(MainWindow, WM_ACTIVATE, WA_INACTIVE, 0);
    UiIni.AutoSaveOnFocusLoss = saved;
    EXPECT_TRUE(ReadFileBytes(file) == bytes) << "the file is left as it was";
    EXPECT_TRUE(Asked.empty()) << "no question while the user is elsewhere";
    EXPECT_EQ(ActiveTab()->Modified, 1);
}

TEST_F(MainWindowTest, DeferredWindowsAreCreatedOnceOnTheirMessage) {
    // The editor's focus notifications (WM_COMMAND from a child) do not count as commands.
    SetFocus(ActiveEditor());
    PumpMessagesFor(20);
    EXPECT_EQ(DeferredWindowsCreated, 0);
    SendMessageW(MainWindow, CreateDeferredWindowsMessage, 0, 0);
    EXPECT_EQ(DeferredWindowsCreated, 1);
    HWND split = SplitEditorWindow;
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(GetDlgCtrlID(split), 2001);
    SendMessageW(MainWindow, CreateDeferredWindowsMessage, 0, 0);
    EXPECT_EQ(SplitEditorWindow, split) << "a second message creates nothing";
}

// The start-up's one message also completes the tabs restored behind the active one, and only
// then writes the recent files that the restore held back, once.
TEST_F(MainWindowTest, TheDeferredWindowsMessageCompletesBackgroundTabsThenWritesRecentFiles) {
    const SettingsFolderAt settingsHere(Folder);
    const std::wstring behind = WriteFile(L"behind.txt", "behind\n");
    const std::wstring opened = WriteFile(L"opened.txt", "opened\n");
    auto stored = [] { return ReadFileBytes(GetSettingsFilePath()); };

    BeginStartupRestore();
    AppendPendingTab(behind);
    OpenFileInTab(opened);
    ASSERT_EQ(DocumentTabs.size(), 3u);
    ASSERT_EQ(DocumentTabs[1].Editor, nullptr);
    EXPECT_EQ(stored().find("opened.txt"), std::string::npos) << "held until the restore is finished";

    SendMessageW(MainWindow, CreateDeferredWindowsMessage, 0, 0);
    EXPECT_EQ(DeferredWindowsCreated, 1);
    ASSERT_NE(DocumentTabs[1].Editor, nullptr);
    EXPECT_EQ(GetEditorTextW(DocumentTabs[1].Editor), L"behind\n");
    EXPECT_EQ(DocumentTabs[1].Modified, 0);
    EXPECT_EQ(ActiveTabIndex, 2) << "the tab in front stays in front";
    const std::string written = stored();
    EXPECT_NE(written.find("opened.txt"), std::string::npos);
    EXPECT_NE(written.find("behind.txt"), std::string::npos);

    // Later opens write at once: the hold was released, and a second message releases nothing.
    SendMessageW(MainWindow, CreateDeferredWindowsMessage, 0, 0);
    const std::wstring later = WriteFile(L"later.txt", "later\n");
    OpenFileInTab(later);
    EXPECT_NE(stored().find("later.txt"), std::string::npos);
}

TEST_F(MainWindowTest, CommandMessagesReachTheDispatcherWithinTheirRanges) {
    int status = UiIni.StatusBarVisible;
    SendMessageW(MainWindow, WM_COMMAND, CmdToggleStatusBar, 0);
    EXPECT_EQ(DeferredWindowsCreated, 1) << "a command creates the deferred windows first";
    EXPECT_EQ(UiIni.StatusBarVisible, status ? 0 : 1);
    SendMessageW(MainWindow, WM_COMMAND, CmdToggleStatusBar, 0);
    EXPECT_EQ(UiIni.StatusBarVisible, status);

    int scheme = UiIni.CurrentColorScheme;
    SendMessageW(MainWindow, WM_COMMAND, CmdColorSchemeLast, 0);
    EXPECT_EQ(UiIni.CurrentColorScheme, 10) << "every colour scheme id is accepted";
    SendMessageW(MainWindow, WM_COMMAND, CmdColorSchemeFirst + scheme, 0);

    size_t tabs = DocumentTabs.size();
    SendMessageW(MainWindow, WM_COMMAND, MAKEWPARAM(CmdNewFile, 0), reinterpret_cast<LPARAM>(ActiveEditor()));
    EXPECT_EQ(DocumentTabs.size(), tabs) << "a control's notification is no command";
    SendMessageW(MainWindow, WM_COMMAND, CmdNewFile, 0);
    EXPECT_EQ(DocumentTabs.size(), tabs + 1);
}

TEST_F(MainWindowTest, WriteAttemptsOnAReadOnlyDocumentBeepAtMostOnceASecond) {
    HWND editor = ActiveEditor();
    SendMessageW(editor, SCI_SETREADONLY, 1, 0);
    ReadOnlyBeepTick = GetTickCount() - 5000;
    Type(editor, "a");
    DWORD first = ReadOnlyBeepTick;
    EXPECT_NE(first, GetTickCount() - 5000) << "the first attempt beeps";
    Sleep(30);
    Type(editor, "b");
    EXPECT_EQ(ReadOnlyBeepTick, first) << "a second attempt within a second stays silent";
    SendMessageW(editor, SCI_SETREADONLY, 0, 0);
}

TEST_F(MainWindowTest, EndingTheSessionKeepsUnsavedWorkRecoverable) {
    std::wstring crash = GetCrashFilePath();
    ASSERT_FALSE(crash.empty());
    DeleteFileW(crash.c_str());
    Type(ActiveEditor(), "work in progress");
    SendMessageW(MainWindow, WM_ENDSESSION, TRUE, 0);
    EXPECT_TRUE(FileExists(crash)) << "a forced log-off must not lose unsaved text";
    EXPECT_NE(ReadFileBytes(crash).find("work in progress"), std::string::npos);

    ExecuteCommand(CmdUndo);
    ASSERT_EQ(ActiveTab()->Modified, 0);
    SessionStateSaved = 0;
    SendMessageW(MainWindow, WM_ENDSESSION, TRUE, 0);
    EXPECT_FALSE(FileExists(crash)) << "nothing unsaved: the snapshot goes";
}

TEST_F(MainWindowTest, NumpadZoomKeysZoomThroughTheProgramsZoom) {
    // The editor's own Ctrl+Numpad keys zoom one editor; the program's zoom, every other
    // editor and settings.json follow it.
    const SettingsFolderAt settingsHere(Folder);
    const int savedZoom = CurrentSettings.Zoom;
    ChangeEditorZoom(-CurrentSettings.Zoom);
    HWND other = ActiveEditor();
    OpenNewTab(L"", MainWindow);
    HWND editor = ActiveEditor();
    ASSERT_NE(editor, other);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const BYTE savedCtrl = keys[VK_CONTROL];
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    const struct {
        WPARAM Key;
        int Zoom;
    } steps[] = {{VK_ADD, 1}, {VK_ADD, 2}, {VK_SUBTRACT, 1}, {VK_DIVIDE, 0}, {VK_SUBTRACT, -1}};
    for (const auto& step : steps) {
        SendMessageW(editor, WM_KEYDOWN, step.Key, 1);
        EXPECT_EQ(CurrentSettings.Zoom, step.Zoom) << step.Key;
        EXPECT_EQ(SendMessageW(editor, SCI_GETZOOM, 0, 0), step.Zoom) << step.Key;
        EXPECT_EQ(SendMessageW(other, SCI_GETZOOM, 0, 0), step.Zoom) << step.Key;
        const std::string stored = ReadFileBytes(GetSettingsFilePath());
        EXPECT_NE(stored.find("\"zoom\": " + std::to_string(step.Zoom) + ","), std::string::npos) << stored;
    }
    // At the top of the range the key changes nothing, the editor included.
    ChangeEditorZoom(40 - CurrentSettings.Zoom);
    SendMessageW(editor, WM_KEYDOWN, VK_ADD, 1);
    EXPECT_EQ(CurrentSettings.Zoom, 40);
    EXPECT_EQ(SendMessageW(editor, SCI_GETZOOM, 0, 0), 40);
    keys[VK_CONTROL] = savedCtrl;
    SetKeyboardState(keys);
    ChangeEditorZoom(savedZoom - CurrentSettings.Zoom);
}
