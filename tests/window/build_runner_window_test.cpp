// Builds through the real command interpreter: output in the panel, cancel and close ending
// the whole process tree, and the jump from an output line to its file.
#include "window/main_window_fixture.h"

#include <tlhelp32.h>

#include "base/paths.h"
#include "documents/open_save.h"
#include "documents/settings.h"
#include "tools/build_output.h"
#include "tools/build_runner.h"
#include "ui/commands.h"
#include "ui/layout.h"
#include "base/localization.h"
#include "ui/menu_model.h"

namespace {

class BuildRunnerTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        CreateDeferredWindows(MainWindow);
        ASSERT_NE(BuildOutputEditor, nullptr);
        SavedRules = BuildRules;
        BuildRules = ParseBuildRules(L"{\"rules\":[{\"ext\":[\"bat\",\"cmd\"],\"cmd\":\"\\\"$(file)\\\"\"}]}");
        BuildOutputVisible = 0;
        BuildCancelRequested = 0;
        BuildOutputFolder.clear();
    }
    void TearDown() override {
        BuildRules = SavedRules;
        BuildOutputVisible = 0;
        BuildCancelRequested = 0;
        BuildOutputFolder.clear();
        MainWindowTest::TearDown();
    }

    static std::string PanelText() { return GetEditorTextUtf8(BuildOutputEditor); }

    // A double-click on a line of the output, as the editor reports it to the main window.
    static void DoubleClickOutputLine(int line) {
        SendMessageW(BuildOutputEditor, SCI_GOTOPOS, SendMessageW(BuildOutputEditor, SCI_POSITIONFROMLINE, line, 0) + 2, 0);
        SCNotification n{};
        n.nmhdr.hwndFrom = BuildOutputEditor;
        n.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(BuildOutputEditor));
        n.nmhdr.code = SCN_DOUBLECLICK;
        SendMessageW(MainWindow, WM_NOTIFY, n.nmhdr.idFrom, reinterpret_cast<LPARAM>(&n));
    }

    std::vector<BuildRule> SavedRules;
};

// The processes whose parent is pid.
std::vector<DWORD> ChildrenOf(DWORD pid) {
    std::vector<DWORD> children;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return children;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ParentProcessID == pid && entry.th32ProcessID != pid) children.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);
    return children;
}

// True when the process has ended (or is gone) within the time.
bool ProcessEnded(DWORD pid, DWORD milliseconds) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!process) return true;
    const bool ended = WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

// What the timer below saw of the running build and does to it.
struct BuildWatch {
    enum Action { Cancel, CloseMainWindow } Do = Cancel;
    DWORD Interpreter = 0;
    std::vector<DWORD> Children;
    int Ticks = 0;
};
BuildWatch Watch;

// Runs inside the runner's message loop: once the interpreter has started its child (or after
// about 20 s), ends the build the chosen way.
void CALLBACK WatchBuild(HWND, UINT, UINT_PTR id, DWORD) {
    ++Watch.Ticks;
    if (!BuildProcess) return;
    Watch.Interpreter = GetProcessId(BuildProcess);
    Watch.Children = ChildrenOf(Watch.Interpreter);
    if (Watch.Children.empty() && Watch.Ticks < 100) return;
    KillTimer(nullptr, id);
    if (Watch.Do == BuildWatch::Cancel) ExecuteCommand(CmdCancelBuild);
    else PostMessageW(MainWindow, WM_CLOSE, 0, 0);
}

}  // namespace

TEST_F(BuildRunnerTest, BatchFileOutputAppearsInThePanel) {
    struct Case {
        const wchar_t* Name;
        const char* Script;
        const char* Output;
    } cases[] = {
        {L"hello.bat", "@echo hello from a batch file\r\n@echo second line\r\n", "hello from a batch file\r\nsecond line\r\n"},
        // The '%' of the file name reaches the interpreter quoted, so it finds the file.
        {L"a%PATH%b.cmd", "@echo percent name ran\r\n", "percent name ran\r\n"},
        // So does a '^', which "call" would otherwise double.
        {L"a^b.cmd", "@echo caret name ran\r\n", "caret name ran\r\n"},
        {L"quiet.bat", "@rem nothing\r\n", nullptr},  // no output: the panel says so
    };
    for (const Case& c : cases) {
        OpenFileInTab(WriteFile(c.Name, c.Script));
        ExecuteCommand(CmdBuild);
        EXPECT_EQ(BuildProcess, nullptr);
        EXPECT_EQ(BuildOutputVisible, 1);
        EXPECT_FALSE(IsRectEmpty(&Layout.BuildPanel));
        const std::string expected = c.Output ? c.Output : Narrow(Localized(GeneralMessages, 1));
        EXPECT_EQ(PanelText(), expected) << Narrow(c.Name);
        EXPECT_EQ(SendMessageW(BuildOutputEditor, SCI_GETREADONLY, 0, 0), 1);
        EXPECT_EQ(ReadFileBytes(GetSettingsFolder() + L"build_output.txt"), c.Output ? c.Output : "");
    }
}

TEST_F(BuildRunnerTest, CancelAndCloseEndTheInterpreterAndWhatItStarted) {
    const std::wstring script =
        WriteFile(L"long.bat", "@echo started\r\n@ping -n 60 127.0.0.1 >nul\r\n@echo not reached\r\n");
    for (BuildWatch::Action action : {BuildWatch::Cancel, BuildWatch::CloseMainWindow}) {
        SessionStateSaved = 1;  // the close leaves the test process's session files alone
        OpenFileInTab(script);
        Watch = BuildWatch{};
        Watch.Do = action;
        const UINT_PTR timer = SetTimer(nullptr, 0, 200, WatchBuild);
        ExecuteCommand(CmdBuild);
        KillTimer(nullptr, timer);
        ASSERT_NE(Watch.Interpreter, 0u) << "the build did not start";
        ASSERT_FALSE(Watch.Children.empty()) << "the batch file's ping was not seen";
        EXPECT_EQ(BuildProcess, nullptr);
        EXPECT_TRUE(ProcessEnded(Watch.Interpreter, 30000)) << "cmd.exe survived";
        for (DWORD child : Watch.Children) EXPECT_TRUE(ProcessEnded(child, 30000)) << "a child of cmd.exe survived";
        // Nothing holds the output file any more.
        HANDLE file = CreateFileW((GetSettingsFolder() + L"build_output.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE) << "build_output.txt is still open";
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        if (action == BuildWatch::Cancel) {
            // What the interpreter wrote before the cancel may or may not have reached the file.
            EXPECT_EQ(PanelText().rfind(Narrow(Localized(GeneralMessages, 2)), 0), 0u) << PanelText();
            EXPECT_EQ(BuildCancelRequested, 0);
        } else {
            EXPECT_FALSE(IsWindow(MainWindow)) << "the window closes during the build";
            MSG quit;
            EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the main loop still ends";
        }
    }
}

TEST_F(BuildRunnerTest, ACancelWhileNoBuildRunsDoesNotMarkTheNextBuild) {
    OpenFileInTab(WriteFile(L"x.bat", "@echo built\r\n"));
    ExecuteCommand(CmdCancelBuild);
    EXPECT_EQ(BuildCancelRequested, 1);
    // A build that cannot create its output file ends at once, and takes the flag with it.
    const std::wstring outputPath = GetSettingsFolder() + L"build_output.txt";
    HANDLE locked = CreateFileW(outputPath.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    AnswerMessageBoxes({IDOK});
    ExecuteCommand(CmdBuild);
    CloseHandle(locked);
    EXPECT_EQ(BuildOutputVisible, 0);
    EXPECT_EQ(BuildCancelRequested, 0);
    // Said, not silent.
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Narrow(Asked[0]), "Unable to create the build output file:\n" + Narrow(outputPath));
    ExecuteCommand(CmdCancelBuild);
    ExecuteCommand(CmdBuild);
    EXPECT_EQ(PanelText(), "built\r\n") << "not marked cancelled";
}

// Whether some process still holds the file open (an exclusive open fails).
static bool FileHeld(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(file);
    return false;
}

TEST_F(BuildRunnerTest, AProgramTheBuildLeftRunningDoesNotLockTheOutput) {
    // The batch file starts a program that outlives the build and inherits its output handle,
    // as the default C++ rule does when it runs the program it built.
    const std::wstring outputPath = GetSettingsFolder() + L"build_output.txt";
    AnswerMessageBoxes({IDOK});
    OpenFileInTab(WriteFile(L"starts.bat", "@start \"\" /b ping -n 16 127.0.0.1 >nul\r\n@echo first build\r\n"));
    ExecuteCommand(CmdBuild);
    EXPECT_EQ(PanelText(), "first build\r\n");
    EXPECT_TRUE(FileHeld(outputPath)) << "the started program was expected to hold the output file";

    OpenFileInTab(WriteFile(L"next.bat", "@echo second build\r\n"));
    ExecuteCommand(CmdBuild);
    EXPECT_EQ(PanelText(), "second build\r\n");
    EXPECT_EQ(ReadFileBytes(outputPath), "second build\r\n");
    EXPECT_TRUE(Asked.empty());

    // The leftover program ends by itself; nothing is left holding the file.
    for (int i = 0; i < 300 && FileHeld(outputPath); ++i) Sleep(100);
    EXPECT_FALSE(FileHeld(outputPath));
}

TEST_F(BuildRunnerTest, UnsavedEditsAreSavedFirstAndASaveThatFailsOrIsCancelledBuildsNothing) {
    const std::wstring script = WriteFile(L"edit.bat", "@echo old\r\n");
    OpenFileInTab(script);
    HWND editor = ActiveEditor();
    SendMessageW(editor, SCI_SETSEL, 6, 9);
    Type(editor, "new");
    ASSERT_EQ(ActiveTab()->Modified, 1);
    ExecuteCommand(CmdBuild);
    EXPECT_EQ(PanelText(), "new\r\n") << "the edit is built";
    EXPECT_EQ(ReadFileBytes(script), "@echo new\r\n");
    EXPECT_EQ(ActiveTab()->Modified, 0);

    // A save that fails says so, and the file on disk is not built.
    AnswerMessageBoxes({IDOK});
    Type(editor, "er");
    {
        const MappedFile held(script);
        ASSERT_TRUE(held.Held());
        ExecuteCommand(CmdBuild);
    }
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], Localized(GeneralMessages, 14));
    EXPECT_EQ(PanelText(), "new\r\n") << "nothing was built";
    EXPECT_EQ(ReadFileBytes(script), "@echo new\r\n");
    EXPECT_EQ(ActiveTab()->Modified, 1);

    // An untitled tab with text is saved through Save As; cancelled, nothing is built or said.
    OpenNewTab(L"", MainWindow);
    Type(ActiveEditor(), "@echo from a new tab");
    int dialogs = 0;
    std::wstring chosen;
    Modal().SaveFileDialog = [&](OPENFILENAMEW* dialog) -> BOOL {
        ++dialogs;
        if (chosen.empty()) return FALSE;
        chosen.copy(dialog->lpstrFile, dialog->nMaxFile - 1);
        dialog->lpstrFile[chosen.size()] = L'\0';
        return TRUE;
    };
    Asked.clear();
    ExecuteCommand(CmdBuild);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(Asked.empty());
    EXPECT_TRUE(ActiveTab()->Path.empty());
    EXPECT_EQ(PanelText(), "new\r\n") << "nothing was built";

    chosen = Folder + L"\\named.bat";
    ExecuteCommand(CmdBuild);
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(ActiveTab()->Path, chosen);
    EXPECT_EQ(ReadFileBytes(chosen), "@echo from a new tab");
    EXPECT_EQ(PanelText(), "from a new tab\r\n");
    EXPECT_TRUE(Asked.empty());
}

// A build reads other files too: every edited file is saved first, other untitled tabs are left
// alone, and a save that fails stops the build with its message.
TEST_F(BuildRunnerTest, EveryEditedFileIsSavedBeforeABuildAndAFailedSaveStopsIt) {
    const std::wstring one = WriteFile(L"one.txt", "one\r\n");
    const std::wstring two = WriteFile(L"two.txt", "two\r\n");
    const std::wstring script = WriteFile(L"make.bat", "@type \"%~dp0one.txt\"\r\n@type \"%~dp0two.txt\"\r\n");
    for (const std::wstring& path : {one, two}) {
        OpenFileInTab(path);
        Type(ActiveEditor(), "new ");
    }
    OpenNewTab(L"", MainWindow);
    HWND untitled = ActiveEditor();
    Type(untitled, "untitled");
    OpenFileInTab(script);
    int dialogs = 0;
    Modal().SaveFileDialog = [&](OPENFILENAMEW*) -> BOOL {
        ++dialogs;
        return FALSE;
    };
    AnswerMessageBoxes({IDOK});
    ExecuteCommand(CmdBuild);
    EXPECT_EQ(PanelText(), "new one\r\nnew two\r\n") << "the build read every edit";
    EXPECT_EQ(ReadFileBytes(one), "new one\r\n");
    EXPECT_EQ(ReadFileBytes(two), "new two\r\n");
    for (const DocumentTab& tab : DocumentTabs) EXPECT_EQ(tab.Modified, tab.Editor == untitled ? 1 : 0) << Narrow(tab.Title);
    EXPECT_EQ(dialogs, 0) << "an untitled tab that is not built is not named";
    EXPECT_TRUE(Asked.empty());

    // A save of another tab that fails says so, and nothing is built.
    for (const std::wstring& path : {one, two}) {
        OpenFileInTab(path);
        Type(ActiveEditor(), "newer ");
    }
    OpenFileInTab(script);
    {
        const MappedFile held(one);
        ASSERT_TRUE(held.Held());
        ExecuteCommand(CmdBuild);
    }
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], Localized(GeneralMessages, 14));
    EXPECT_EQ(PanelText(), "new one\r\nnew two\r\n") << "nothing was built";
    EXPECT_EQ(ReadFileBytes(one), "new one\r\n");
}

TEST_F(BuildRunnerTest, UntitledTabAsksToSaveFirst) {
    AnswerMessageBoxes({IDOK});
    ExecuteCommand(CmdBuild);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], Localized(GeneralMessages, 0));
    EXPECT_EQ(BuildOutputVisible, 0);
}

TEST_F(BuildRunnerTest, LongOutputShowsItsTail) {
    // The limit (16 MiB) is lowered so that the interpreter has little to write.
    const uint64_t savedLimit = BuildOutputShownLimit;
    BuildOutputShownLimit = 1000;
    // A plain text file runs the default command: type "$(file)".
    std::string big;
    for (int i = 0; big.size() < 5000; ++i) big += "line " + std::to_string(i) + " of the output\r\n";
    OpenFileInTab(WriteFile(L"big.txt", big));
    ExecuteCommand(CmdBuild);
    BuildOutputShownLimit = savedLimit;
    const std::string text = PanelText();
    const std::string note = "(Output truncated: showing the last ";
    ASSERT_EQ(text.rfind(note, 0), 0u) << text.substr(0, 100);
    EXPECT_NE(text.find(" of " + std::to_string(big.size()) + " bytes)"), std::string::npos) << text.substr(0, 100);
    const size_t firstLine = text.find('\n') + 1;
    EXPECT_LE(text.size() - firstLine, 1000u);
    EXPECT_GT(text.size() - firstLine, 900u);
    EXPECT_EQ(text.compare(firstLine, 5, "line "), 0) << "the tail starts at a whole line";
    EXPECT_EQ(text.substr(firstLine), big.substr(big.size() - (text.size() - firstLine)));
}

TEST_F(BuildRunnerTest, DoubleClickOnAnOutputLineOpensThatPlace) {
    std::string source;
    for (int i = 1; i <= 30; ++i) source += "line" + std::to_string(i) + " = " + std::to_string(i * 11) + ";\n";
    const std::wstring file = WriteFile(L"file.c", source);
    const std::wstring other = WriteFile(L"other.txt", "x\n");
    CreateDirectoryW((Folder + L"\\sub").c_str(), nullptr);
    // Files of the built folder that a path from the root or from a server would name if it were
    // joined to that folder: never opened, since such a path is taken as written.
    WriteFile(L"sub\\only.c", "a\nb\n");
    for (const wchar_t* folder : {L"\\tarvelo-nowhere", L"\\tarvelo-nowhere\\share"})
        CreateDirectoryW((Folder + folder).c_str(), nullptr);
    WriteFile(L"tarvelo-nowhere\\share\\only.c", "a\nb\n");
    AnswerMessageBoxes({IDOK});
    struct Case {
        const char* Line;
        int ExpectedLine;  // 0-based; -1: nothing opens
        int Anchor, Caret; // offsets in that line; -1 caret: the whole line
    } cases[] = {
        {"file.c:12:5: error: expected ';'", 11, 4, 4},
        {"file.c(3,2): error C2065", 2, 1, 1},
        {"file.c:7: in foo", 6, 0, -1},
        {"file.c:500:3: beyond the end", 30, 2, 2},      // the last (empty) line, column clamped
        {"file.c:4:900: beyond the line", 3, 899, 899},  // stays at the line's end
        {"missing.c:3:1: error", -1, 0, 0},
        {"sub:3:1: a folder of that name", -1, 0, 0},
        {"\\sub\\only.c:2:1: from the root", -1, 0, 0},
        {"\\\\tarvelo-nowhere\\share\\only.c:2:1: from a server", -1, 0, 0},
        // Other spellings of the open file go to its tab, not to a second one.
        {".\\file.c:2:1: note", 1, 0, 0},
        {"./FILE.C:5: warning", 4, 0, -1},
    };
    // Relative paths resolve against the folder of the built file, as a build there leaves it.
    BuildOutputFolder = Folder;
    for (const Case& c : cases) {
        OpenFileInTab(other);
        BuildOutputVisible = 1;
        LayoutMainWindow();
        SendMessageW(BuildOutputEditor, SCI_SETREADONLY, 0, 0);
        SetText(BuildOutputEditor, (std::string("Build started\n") + c.Line + "\nend\n").c_str());
        SendMessageW(BuildOutputEditor, SCI_SETREADONLY, 1, 0);
        DoubleClickOutputLine(1);
        if (c.ExpectedLine < 0) {
            EXPECT_EQ(DocumentTabs[ActiveTabIndex].Path, other) << c.Line;
            continue;
        }
        ASSERT_EQ(Narrow(DocumentTabs[ActiveTabIndex].Path), Narrow(file)) << c.Line;
        HWND editor = ActiveEditor();
        const intptr_t start = SendMessageW(editor, SCI_POSITIONFROMLINE, c.ExpectedLine, 0);
        const intptr_t end = SendMessageW(editor, SCI_GETLINEENDPOSITION, c.ExpectedLine, 0);
        const intptr_t anchor = SendMessageW(editor, SCI_GETANCHOR, 0, 0);
        const intptr_t caret = SendMessageW(editor, SCI_GETCURRENTPOS, 0, 0);
        EXPECT_EQ(anchor, std::min<intptr_t>(start + c.Anchor, end)) << c.Line;
        EXPECT_EQ(caret, c.Caret < 0 ? end : std::min<intptr_t>(start + c.Caret, end)) << c.Line;
    }
    EXPECT_TRUE(Asked.empty()) << Narrow(Asked.empty() ? L"" : Asked[0]);
    int tabsOnFile = 0;
    for (const DocumentTab& tab : DocumentTabs) tabsOnFile += _wcsicmp(PathLeafName(tab.Path).c_str(), L"file.c") == 0;
    EXPECT_EQ(tabsOnFile, 1);
}

// Relative paths in the output are the built file's: each error line opens its file, also after
// an earlier jump made a file of another folder the active one.
TEST_F(BuildRunnerTest, EveryOutputLineOpensItsFileFromTheBuiltFilesFolderWhicheverTabIsActive) {
    CreateDirectoryW((Folder + L"\\sub").c_str(), nullptr);
    CreateDirectoryW((Folder + L"\\elsewhere").c_str(), nullptr);
    const std::wstring a = WriteFile(L"sub\\a.c", "a1\na2\na3\n");
    const std::wstring b = WriteFile(L"sub\\b.c", "b1\nb2\nb3\n");
    const std::wstring away = WriteFile(L"elsewhere\\notes.txt", "x\n");
    OpenFileInTab(WriteFile(L"make.bat", "@echo sub\\a.c:2:1: error one\r\n@echo sub\\b.c:3: warning two\r\n"));
    ExecuteCommand(CmdBuild);
    ASSERT_EQ(PanelText(), "sub\\a.c:2:1: error one\r\nsub\\b.c:3: warning two\r\n");
    const struct {
        int OutputLine;
        std::wstring Path;
        int Line;
    } jumps[] = {{0, a, 1}, {1, b, 2}, {0, a, 1}};
    for (const auto& jump : jumps) {
        SCOPED_TRACE(jump.OutputLine);
        DoubleClickOutputLine(jump.OutputLine);
        ASSERT_NE(ActiveTab(), nullptr);
        EXPECT_EQ(ActiveTab()->Path, jump.Path);
        EXPECT_EQ(SendMessageW(ActiveEditor(), SCI_LINEFROMPOSITION, SendMessageW(ActiveEditor(), SCI_GETCURRENTPOS, 0, 0), 0),
                  jump.Line);
    }
    // A tab of another folder active, or the built file closed: the same places.
    OpenFileInTab(away);
    DoubleClickOutputLine(1);
    EXPECT_EQ(ActiveTab()->Path, b);
    for (int i = static_cast<int>(DocumentTabs.size()) - 1; i >= 0; --i)
        if (PathLeafName(DocumentTabs[i].Path) == L"make.bat") CloseTab(i, 0);
    OpenFileInTab(away);
    DoubleClickOutputLine(0);
    EXPECT_EQ(ActiveTab()->Path, a);
}
