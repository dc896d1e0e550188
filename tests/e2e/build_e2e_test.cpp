// The running program builds a batch file through cmd.exe, shows the output in its panel,
// jumps from an error line to the file, and cancel and close end the whole process tree.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>
#include <Scintilla.h>

#include <functional>

#include "e2e/e2e_support.h"
#include "support/test_support.h"

namespace {

// WM_COMMAND identifiers the tests post to start a build, cancel it, and move to the next tab.
constexpr WPARAM BuildCommand = 221, CancelBuildCommand = 222, NextTabCommand = 110;

// Polls every 50 ms and checks done at least once. The unsigned tick difference stays correct when
// GetTickCount wraps. Returns false on timeout.
bool WaitFor(const std::function<bool()>& done, DWORD milliseconds) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > milliseconds) return false;
        Sleep(50);
    }
    return true;
}

// Returns an empty list when the snapshot fails. The pid check leaves out a process that lists
// itself as its own parent.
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

bool ProcessEnded(DWORD pid, DWORD milliseconds) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    // A process that can no longer be opened is counted as ended.
    if (!process) return true;
    const bool ended = WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

// EnumChildWindows callback. param points to the HWND being kept, and every window is visited
// because it always returns TRUE.
BOOL CALLBACK LowestScintilla(HWND child, LPARAM param) {
    wchar_t cls[32] = {};
    GetClassNameW(child, cls, 32);
    RECT r{};
    if (wcscmp(cls, L"Scintilla") != 0 || !IsWindowVisible(child) || !GetWindowRect(child, &r)) return TRUE;
    HWND& found = *reinterpret_cast<HWND*>(param);
    RECT best{};
    // Keeps the visible editor whose top edge is largest in screen coordinates, that is, the
    // lowest one.
    if (!found || (GetWindowRect(found, &best) && r.top > best.top)) found = child;
    return TRUE;
}

// The build output editor: the visible editor lowest in the window.
HWND FindOutputEditor(HWND mainWindow) {
    // Stays null when no visible editor exists.
    HWND found = nullptr;
    EnumChildWindows(mainWindow, LowestScintilla, reinterpret_cast<LPARAM>(&found));
    return found;
}

struct TextSearch {
    const std::wstring* Text;
    HWND Found;
};

// Returning FALSE stops the enumeration at the first visible editor whose text matches exactly.
BOOL CALLBACK ScintillaWithText(HWND child, LPARAM param) {
    auto& search = *reinterpret_cast<TextSearch*>(param);
    wchar_t cls[32] = {};
    GetClassNameW(child, cls, 32);
    if (wcscmp(cls, L"Scintilla") == 0 && IsWindowVisible(child) && ReadWindowText(child) == *search.Text) {
        search.Found = child;
        return FALSE;
    }
    return TRUE;
}

// The visible editor holding text, or null.
HWND FindEditorShowing(HWND mainWindow, const std::wstring& text) {
    TextSearch search{&text, nullptr};
    EnumChildWindows(mainWindow, ScintillaWithText, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// The interpreter the program started and the children it started in turn.
struct BuildTree {
    DWORD Interpreter = 0;
    std::vector<DWORD> Children;
};

// Waits up to 20 s for a child of the program that has children of its own, which is cmd.exe once
// ping has started. On timeout Children is empty, and callers assert on that; Interpreter may
// still hold the last child it looked at.
BuildTree WaitForBuildTree(DWORD programPid) {
    BuildTree tree;
    WaitFor([&] {
        for (DWORD child : ChildrenOf(programPid)) {
            tree.Interpreter = child;
            tree.Children = ChildrenOf(child);
            if (!tree.Children.empty()) return true;
        }
        return false;
    }, 20000);
    return tree;
}

// Double-clicks the output editor a few characters into a line, as a user does; returns where.
POINT DoubleClickOutputLine(HWND mainWindow, HWND output, int line) {
    // Aims 3 characters into the line so the click lands on text; the y offset of 4 pixels moves
    // below the line's top edge.
    const LPARAM pos = SendMessageW(output, SCI_POSITIONFROMLINE, line, 0) + 3;
    const int x = static_cast<int>(SendMessageW(output, SCI_POINTXFROMPOSITION, 0, pos));
    const int y = static_cast<int>(SendMessageW(output, SCI_POINTYFROMPOSITION, 0, pos)) + 4;
    POINT screen{x, y};
    ClientToScreen(output, &screen);
    // The synthesized clicks go to whatever window is under the cursor, so the program is brought
    // to the front first.
    SetForegroundWindow(mainWindow);
    SetCursorPos(screen.x, screen.y);
    // Five inputs: a bare move, then down, up, down, up (odd i presses, even i releases). Absolute
    // coordinates scale the primary screen to 0–65535, so pixel 0 maps to 0 and the last column
    // maps to 65535.
    INPUT clicks[5] = {};
    for (int i = 0; i < 5; ++i) {
        clicks[i].type = INPUT_MOUSE;
        clicks[i].mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        clicks[i].mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        clicks[i].mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE |
                               (i == 0 ? 0 : i % 2 ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    }
    SendInput(5, clicks, sizeof(INPUT));
    return screen;
}

}  // namespace

TEST(BuildE2E, BatchFileOutputInThePanelAndADoubleClickOpensTheErrorsPlace) {
    const std::wstring folder = PrepareAppFolder(L"build");
    // A single rule that runs any .bat file as its own quoted path.
    WriteFileBytes(folder + L"\\build.json", "{\"rules\":[{\"ext\":[\"bat\"],\"cmd\":\"\\\"$(file)\\\"\"}]}");
    std::string source;
    for (int i = 1; i <= 20; ++i) source += "int line" + std::to_string(i) + " = " + std::to_string(i) + ";\r\n";
    WriteFileBytes(folder + L"\\file.c", source);
    const std::wstring script = folder + L"\\make.bat";
    WriteFileBytes(script, "@echo file.c:12:5: error: expected ';'\r\n");
    // The program starts with the script open, so the build runs the script.
    RunningApp app = StartApp(folder, L"\"" + script + L"\"");
    ASSERT_NE(app.Window, nullptr) << "main window did not appear";
    ScreenshotOnFailure shot{app.Window};

    // Posted, not sent: the build runs while the test polls the panel.
    PostMessageW(app.Window, WM_COMMAND, BuildCommand, 0);
    HWND output = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        output = FindOutputEditor(app.Window);
        return output && ReadWindowText(output) == L"file.c:12:5: error: expected ';'\r\n";
    }, 20000)) << "the panel did not show the output";

    // A double-click on the error line (the output's first line).
    const POINT screen = DoubleClickOutputLine(app.Window, output, 0);
    HWND editor = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        // The source is ASCII, so widening it byte by byte reproduces the editor's text.
        editor = FindEditorShowing(app.Window, std::wstring(source.begin(), source.end()));
        return editor != nullptr;
    }, 10000)) << "file.c was not opened; clicked at " << screen.x << "," << screen.y << " output " << [&] {
        RECT r{}, m{};
        GetWindowRect(output, &r);
        GetWindowRect(app.Window, &m);
        return std::to_string(r.left) + "," + std::to_string(r.top) + " main " + std::to_string(m.left) + "," +
               std::to_string(m.top);
    }();
    const LRESULT lineStart = SendMessageW(editor, SCI_POSITIONFROMLINE, 11, 0);
    EXPECT_TRUE(WaitFor([&] { return SendMessageW(editor, SCI_GETCURRENTPOS, 0, 0) == lineStart + 4; }, 3000))
        << "caret at " << SendMessageW(editor, SCI_GETCURRENTPOS, 0, 0) << ", line 12 starts at " << lineStart;
    CloseApp(app);
}

TEST(BuildE2E, CancelAndCloseLeaveNoProcessOfTheBuild) {
    const std::wstring folder = PrepareAppFolder(L"buildcancel");
    WriteFileBytes(folder + L"\\build.json", "{\"rules\":[{\"ext\":[\"bat\"],\"cmd\":\"\\\"$(file)\\\"\"}]}");
    const std::wstring script = folder + L"\\long.bat";
    // ping keeps cmd.exe running for about a minute, so the cancel reaches a live tree with a
    // child.
    WriteFileBytes(script, "@echo started\r\n@ping -n 60 127.0.0.1 >nul\r\n");
    RunningApp app = StartApp(folder, L"\"" + script + L"\"");
    KillAppOnExit end{app};
    ASSERT_NE(app.Window, nullptr) << "main window did not appear";
    ScreenshotOnFailure shot{app.Window};
    // The program's pid is the root used to find the build's processes.
    const DWORD pid = app.Process.dwProcessId;

    PostMessageW(app.Window, WM_COMMAND, BuildCommand, 0);
    BuildTree tree = WaitForBuildTree(pid);
    ASSERT_FALSE(tree.Children.empty()) << "the build's ping did not start";
    PostMessageW(app.Window, WM_COMMAND, CancelBuildCommand, 0);
    // Cancel must end both the interpreter and every child it started.
    EXPECT_TRUE(ProcessEnded(tree.Interpreter, 10000)) << "cmd.exe survived the cancel";
    for (DWORD child : tree.Children) EXPECT_TRUE(ProcessEnded(child, 10000)) << "ping survived the cancel";
    HWND output = nullptr;
    EXPECT_TRUE(WaitFor([&] {
        output = FindOutputEditor(app.Window);
        // rfind with position 0 tests whether the panel text starts with the notice.
        return output && ReadWindowText(output).rfind(L"(Build cancelled)", 0) == 0;
    }, 10000)) << "the panel does not say the build was cancelled";

    // Closing the window during a build ends the build and the program.
    PostMessageW(app.Window, WM_COMMAND, BuildCommand, 0);
    // The second build has new processes, so the tree is looked up again.
    tree = WaitForBuildTree(pid);
    ASSERT_FALSE(tree.Children.empty()) << "the second build's ping did not start";
    PostMessageW(app.Window, WM_CLOSE, 0, 0);
    // Closing must end the program within 15 s, and its build with it (checked below).
    EXPECT_EQ(WaitForSingleObject(app.Process.hProcess, 15000), WAIT_OBJECT_0) << "the program did not exit";
    EXPECT_TRUE(ProcessEnded(tree.Interpreter, 10000)) << "cmd.exe survived the close";
    for (DWORD child : tree.Children) EXPECT_TRUE(ProcessEnded(child, 10000)) << "ping survived the close";
    KillApp(app);
}

// A build after an unsaved edit builds the edit, and every error line of its output opens its
// file from the built file's folder, also after an earlier jump made another file active.
TEST(BuildE2E, AnUnsavedEditIsBuiltAndEachErrorLineOpensItsFile) {
    const std::wstring folder = PrepareAppFolder(L"buildedit");
    WriteFileBytes(folder + L"\\build.json", "{\"rules\":[{\"ext\":[\"bat\"],\"cmd\":\"\\\"$(file)\\\"\"}]}");
    // The project lies below the program's folder, which is the program's current folder.
    const std::wstring project = folder + L"\\project";
    // The script lives in project, so the relative paths in its output resolve only against the
    // built file's folder, not the program's.
    CreateDirectoryW(project.c_str(), nullptr);
    CreateDirectoryW((project + L"\\src").c_str(), nullptr);
    const std::string first = "one\r\ntwo\r\nthree\r\n", second = "alpha\r\nbeta\r\ngamma\r\ndelta\r\n";
    WriteFileBytes(project + L"\\src\\first.c", first);
    WriteFileBytes(project + L"\\src\\second.c", second);
    const std::wstring script = project + L"\\make.bat";
    WriteFileBytes(script, "@echo src\\first.c:2:1: error: one\r\n");
    RunningApp app = StartApp(folder, L"\"" + script + L"\"");
    KillAppOnExit end{app};
    ASSERT_NE(app.Window, nullptr) << "main window did not appear";
    ScreenshotOnFailure shot{app.Window};

    // Typed at the end of the script's line, and not saved.
    HWND editor = FindVisibleEditor(app.Window);
    ASSERT_NE(editor, nullptr);
    SendMessageW(editor, SCI_GOTOPOS, SendMessageW(editor, SCI_GETLINEENDPOSITION, 0, 0), 0);
    // '&' makes cmd run a second echo on the same line, so the output gains a warning line that
    // exists only in the unsaved edit.
    for (const char c : std::string("&echo src\\second.c:4: warning: two"))
        SendMessageW(editor, WM_CHAR, static_cast<unsigned char>(c), 1);
    PostMessageW(app.Window, WM_COMMAND, BuildCommand, 0);
    const std::wstring expected = L"src\\first.c:2:1: error: one\r\nsrc\\second.c:4: warning: two\r\n";
    HWND output = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        output = FindOutputEditor(app.Window);
        return output && ReadWindowText(output) == expected;
    }, 20000)) << "the panel shows " << Narrow(output ? ReadWindowText(output) : L"nothing");
    // The build saved the edit first: the file now holds the joined line.
    EXPECT_EQ(ReadFileBytes(script), "@echo src\\first.c:2:1: error: one&echo src\\second.c:4: warning: two\r\n");

    const struct {
        int OutputLine;
        const std::string* Text;
        int Line;
    } jumps[] = {{0, &first, 1}, {1, &second, 3}, {0, &first, 1}};
    for (const auto& jump : jumps) {
        SCOPED_TRACE(jump.OutputLine);
        DoubleClickOutputLine(app.Window, output, jump.OutputLine);
        HWND opened = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            opened = FindEditorShowing(app.Window, std::wstring(jump.Text->begin(), jump.Text->end()));
            return opened != nullptr;
        }, 10000)) << "the file of output line " << jump.OutputLine << " was not opened";
        const LRESULT lineStart = SendMessageW(opened, SCI_POSITIONFROMLINE, jump.Line, 0);
        EXPECT_TRUE(WaitFor([&] {
            // Only the line is compared, because the warning names no column.
            return SendMessageW(opened, SCI_LINEFROMPOSITION, SendMessageW(opened, SCI_GETCURRENTPOS, 0, 0), 0) == jump.Line;
        }, 3000)) << "line " << jump.Line << " starts at " << lineStart;
    }
    CloseApp(app);
}

// A build reads more files than the one it runs: the edits of every tab are saved before it.
TEST(BuildE2E, ABuildReadsTheEditsOfEveryOpenFile) {
    const std::wstring folder = PrepareAppFolder(L"buildall");
    WriteFileBytes(folder + L"\\build.json", "{\"rules\":[{\"ext\":[\"bat\"],\"cmd\":\"\\\"$(file)\\\"\"}]}");
    const std::wstring one = folder + L"\\one.c", two = folder + L"\\two.c", script = folder + L"\\make.bat";
    WriteFileBytes(one, "one\r\n");
    WriteFileBytes(two, "two\r\n");
    // %~dp0 expands to the script's drive and folder with a trailing backslash, so type reads the
    // files beside the script whatever the current folder.
    WriteFileBytes(script, "@type \"%~dp0one.c\"\r\n@type \"%~dp0two.c\"\r\n");
    RunningApp app = StartApp(folder, L"\"" + one + L"\" \"" + two + L"\" \"" + script + L"\"");
    KillAppOnExit end{app};
    ASSERT_NE(app.Window, nullptr) << "main window did not appear";
    ScreenshotOnFailure shot{app.Window};

    // The other tabs are edited in turn and left unsaved; the script's tab is active again.
    int edited = 0;
    // Cycles through at most 8 tabs, editing one.c and two.c, and stops at the script's tab once
    // both are edited so that the script is the file being built.
    for (int i = 0; i < 8; ++i) {
        // Sent, not posted, so the tab has switched before the editor is looked up.
        SendMessageW(app.Window, WM_COMMAND, NextTabCommand, 0);
        HWND editor = nullptr;
        std::wstring text;
        ASSERT_TRUE(WaitFor([&] {
            editor = FindVisibleEditor(app.Window);
            text = editor ? ReadWindowText(editor) : std::wstring();
            return editor != nullptr;
        }, 10000));
        if (text == L"one\r\n" || text == L"two\r\n") {
            SendMessageW(editor, SCI_GOTOPOS, 0, 0);
            // Prepends "new " to the file's text.
            for (const char c : std::string("new ")) SendMessageW(editor, WM_CHAR, static_cast<unsigned char>(c), 1);
            ++edited;
        } else if (text.rfind(L"@type", 0) == 0 && edited == 2) {
            break;
        }
    }
    ASSERT_EQ(edited, 2);
    // The edits are still unsaved before the build starts.
    EXPECT_EQ(ReadFileBytes(one), "one\r\n") << "nothing is saved before the build";

    PostMessageW(app.Window, WM_COMMAND, BuildCommand, 0);
    HWND output = nullptr;
    EXPECT_TRUE(WaitFor([&] {
        output = FindOutputEditor(app.Window);
        // Both edits show in the output, so every tab was saved before the script ran.
        return output && ReadWindowText(output) == L"new one\r\nnew two\r\n";
    }, 20000)) << "the panel shows " << Narrow(output ? ReadWindowText(output) : L"nothing");
    EXPECT_EQ(ReadFileBytes(one), "new one\r\n");
    EXPECT_EQ(ReadFileBytes(two), "new two\r\n");
    CloseApp(app);
}
