// A second start hands its files to the running instance and ends.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"
#include "support/test_support.h"

namespace {

// Adds one to the int behind lParam for each window of class Scintilla with control id 2000, and
// returns TRUE so the enumeration goes on over every window.
BOOL CALLBACK CountEditors(HWND window, LPARAM lParam) {
    wchar_t cls[64] = {};
    GetClassNameW(window, cls, 64);
    if (wcscmp(cls, L"Scintilla") == 0 && GetDlgCtrlID(window) == 2000) ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

// EnumChildWindows visits every descendant, not only direct children; the switches test compares
// this count before and after a start to see whether a tab was added.
int EditorCount(HWND mainWindow) {
    int count = 0;
    EnumChildWindows(mainWindow, CountEditors, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Waits until the visible editor shows text containing needle.
bool WaitForEditorText(HWND mainWindow, const std::wstring& needle, DWORD timeoutMs = 8000) {
    // GetTickCount() - start is unsigned, so the elapsed time stays right even when the tick count
    // wraps; the visible editor is looked up each round because a handed-over file may open in a
    // new tab.
    DWORD start = GetTickCount();
    do {
        if (HWND editor = FindVisibleEditor(mainWindow)) {
            if (ReadWindowText(editor).find(needle) != std::wstring::npos) return true;
        }
        Sleep(100);
    } while (GetTickCount() - start < timeoutMs);
    return false;
}

// The destructor saves a screenshot only when the test has already failed, then kills the process
// in every case, so a failed ASSERT leaves no instance behind for the next test.
struct RunningFirstInstance {
    RunningApp App;
    explicit RunningFirstInstance(const std::wstring& tag) { App = StartApp(PrepareAppFolder(tag), L""); }
    ~RunningFirstInstance() {
        if (testing::Test::HasFailure() && App.Window) SaveFailureScreenshot(App.Window, L"single-instance-failure");
        KillApp(App);
    }
};

// Stands in for a running instance that does not take the files: holds the instance mutex and
// a main window of the program's class whose thread never answers while the test waits.
struct UnansweringRunningInstance {
    HANDLE Mutex = nullptr;
    HWND Window = nullptr;
    UnansweringRunningInstance() {
        Mutex = CreateMutexW(nullptr, FALSE, L"Tarvelo_SingleInstance");
        WNDCLASSW wc{};
        // With DefWindowProcW and no message loop on the creating test thread, a message sent to
        // this window waits until that thread next pumps messages.
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TarveloClass";
        RegisterClassW(&wc);
        Window = CreateWindowExW(0, L"TarveloClass", L"Tarvelo", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    }
    // Gone before any later start ends leftover instances by their window's process.
    ~UnansweringRunningInstance() {
        if (Window) DestroyWindow(Window);
        // Unregistered so that ClosingRunningInstance can register the same class name with its
        // own procedure; RegisterClassW fails for a name already registered in the module, which
        // would keep the old procedure.
        UnregisterClassW(L"TarveloClass", GetModuleHandleW(nullptr));
        if (Mutex) CloseHandle(Mutex);
    }
};

// Stands in for a running instance that closes while a start hands its files over: its window
// goes away while handling the hand-over, on a thread of its own that answers messages.
struct ClosingRunningInstance {
    HANDLE Mutex = nullptr;
    HANDLE Thread = nullptr;
    HANDLE Ready = nullptr;
    HWND Window = nullptr;
    // The window is made on the thread Run starts, so its messages are handled while the test
    // thread is blocked; waiting on the manual-reset Ready event, for at most 5 s, makes Window
    // set before the test reads it.
    ClosingRunningInstance() {
        Mutex = CreateMutexW(nullptr, FALSE, L"Tarvelo_SingleInstance");
        Ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        Thread = CreateThread(nullptr, 0, Run, this, 0, nullptr);
        WaitForSingleObject(Ready, 5000);
    }
    ~ClosingRunningInstance() {
        // WM_CLOSE is posted only if the window still exists; a hand-over that destroyed it has
        // already ended the thread's loop through WM_DESTROY.
        if (HWND window = Window; window && IsWindow(window)) PostMessageW(window, WM_CLOSE, 0, 0);
        WaitForSingleObject(Thread, 5000);
        CloseHandle(Thread);
        CloseHandle(Ready);
        // Only after the thread is waited for, since a class cannot be unregistered while a window
        // of it exists.
        UnregisterClassW(L"TarveloClass", GetModuleHandleW(nullptr));
        if (Mutex) CloseHandle(Mutex);
    }
    // WM_COPYDATA destroys the window just as WM_CLOSE does, and the sender gets 0 back;
    // WM_DESTROY posts the quit message that ends Run's loop.
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COPYDATA || message == WM_CLOSE) {
            DestroyWindow(window);
            return 0;
        }
        if (message == WM_DESTROY) PostQuitMessage(0);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    static DWORD WINAPI Run(void* self) {
        auto* me = static_cast<ClosingRunningInstance*>(self);
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TarveloClass";
        RegisterClassW(&wc);
        me->Window = CreateWindowExW(0, L"TarveloClass", L"Tarvelo", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
        SetEvent(me->Ready);
        MSG msg;
        while (me->Window && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        return 0;
    }
};

// Doubles each backslash and copies every other character, e.g. C:\t\a.txt becomes C:\\t\\a.txt,
// enough to put the paths these tests build inside a JSON string.
std::wstring JsonEscaped(const std::wstring& path) {
    std::wstring out;
    for (wchar_t c : path) {
        if (c == L'\\') out += L'\\';
        out += c;
    }
    return out;
}

}  // namespace

// The third argument of RunAppToExit, empty here, is the folder the second start runs from, as the
// relative-path test shows.
TEST(SingleInstanceE2E, SecondStartWithAFileHandsItOverAndExitsWithZero) {
    RunningFirstInstance first(L"handover");
    ASSERT_NE(first.App.Window, nullptr);
    std::wstring file = first.App.Folder + L"\\handed over.txt";
    WriteFileBytes(file, "handed over to the first instance\n");

    EXPECT_EQ(RunAppToExit(first.App.Folder, L"\"" + file + L"\"", L""), 0);
    EXPECT_TRUE(WaitForEditorText(first.App.Window, L"handed over to the first instance"));
}

TEST(SingleInstanceE2E, SwitchOnlyArgumentsSendNothing) {
    RunningFirstInstance first(L"switches");
    ASSERT_NE(first.App.Window, nullptr);
    Sleep(300);
    int before = EditorCount(first.App.Window);
    std::wstring folderArgument = L"\"" + first.App.Folder + L"\"";
    // -x and /y.txt begin with switch characters and the quoted argument is a folder, so nothing
    // should reach the running instance; the 500 ms wait lets a wrongly sent hand-over arrive
    // before the count is taken again.
    EXPECT_EQ(RunAppToExit(first.App.Folder, L"-x /y.txt " + folderArgument, L""), 0);
    Sleep(500);
    EXPECT_EQ(EditorCount(first.App.Window), before) << "no tab was opened";
}

TEST(SingleInstanceE2E, RelativePathsResolveAgainstTheSendersFolder) {
    RunningFirstInstance first(L"relative");
    ASSERT_NE(first.App.Window, nullptr);
    // The same relative name exists beside the running instance, with other text.
    WriteFileBytes(first.App.Folder + L"\\notes.txt", "the receiver's own notes\n");
    std::wstring senderFolder = first.App.Folder + L"\\sender";
    CreateDirectoryW(senderFolder.c_str(), nullptr);
    WriteFileBytes(senderFolder + L"\\notes.txt", "the sender's notes\n");

    // notes.txt exists in both folders with different text, so only resolving it against
    // senderFolder, where the second start runs, shows the sender's notes.
    EXPECT_EQ(RunAppToExit(first.App.Folder, L"notes.txt", senderFolder), 0);
    EXPECT_TRUE(WaitForEditorText(first.App.Window, L"the sender's notes"));
}

TEST(SingleInstanceE2E, AFailedHandOverOpensOnlyItsOwnFilesAndLeavesTheSessionAlone) {
    std::wstring folder = PrepareAppFolder(L"refused");
    std::wstring restored = folder + L"\\from session.txt", own = folder + L"\\own.txt";
    WriteFileBytes(restored, "a file of the running instance's session\n");
    WriteFileBytes(own, "the file this start was given\n");
    std::wstring sessionFile = folder + L"\\session.json";
    std::wstring session = L"{\n  \"active\": 0,\n  \"tabs\": [\n    { \"path\": \"" + JsonEscaped(restored) +
                           L"\" },\n    { \"path\": \"\", \"text\": \"untitled of the session\" }\n  ]\n}\n";
    WriteFileBytes(sessionFile, "\xEF\xBB\xBF" + Narrow(session));
    const std::string sessionBytes = ReadFileBytes(sessionFile);
    std::wstring crashFolder = folder + L"\\temp\\Tarvelo";
    CreateDirectoryW(crashFolder.c_str(), nullptr);
    std::wstring crashFile = crashFolder + L"\\crash.json";
    const std::string crash =
        "{\n  \"active\": 0,\n  \"tabs\": [\n    { \"path\": \"\", \"title\": \"Untitled\", \"text\": \"unsaved work "
        "of the running instance\" }\n  ]\n}\n";
    WriteFileBytes(crashFile, "\xEF\xBB\xBF" + crash);

    RunningApp second;
    {
        // The fake instance exists only in this block: StartAppBesideRunningInstance returns while
        // it holds the mutex and window, and it is gone before second is checked.
        UnansweringRunningInstance running;
        ASSERT_NE(running.Window, nullptr);
        second = StartAppBesideRunningInstance(folder, L"\"" + own + L"\"");
    }
    ScreenshotOnFailure shot{second.Window};
    ASSERT_NE(second.Window, nullptr) << "the start did not go on as an instance of its own";
    const std::vector<std::wstring> texts = AllEditorTexts(second.Window);
    int ownTabs = 0;
    for (const std::wstring& t : texts) {
        // Each tab is compared whole with the given file's text, so exactly one must match, while
        // no tab may hold text of the session or of the crash snapshot.
        ownTabs += t == L"the file this start was given\n";
        EXPECT_EQ(t.find(L"session"), std::wstring::npos) << "the session was restored: " << Narrow(t);
        EXPECT_EQ(t.find(L"unsaved work"), std::wstring::npos) << "the crash snapshot was recovered";
    }
    EXPECT_EQ(ownTabs, 1);

    // Closing leaves the running instance's session and snapshot as they were.
    CloseApp(second);
    // Both files must stay byte for byte as written, byte-order mark included.
    EXPECT_EQ(ReadFileBytes(sessionFile), sessionBytes);
    EXPECT_EQ(ReadFileBytes(crashFile), "\xEF\xBB\xBF" + crash);
}

TEST(SingleInstanceE2E, AStartWhoseRunningInstanceClosesDuringTheHandOverBecomesTheInstance) {
    std::wstring folder = PrepareAppFolder(L"closing");
    std::wstring restored = folder + L"\\from session.txt", own = folder + L"\\own.txt";
    WriteFileBytes(restored, "a file of the closed instance's session\n");
    WriteFileBytes(own, "the file this start was given\n");
    std::wstring session = L"{\n  \"active\": 0,\n  \"tabs\": [\n    { \"path\": \"" + JsonEscaped(restored) +
                           L"\" }\n  ]\n}\n";
    WriteFileBytes(folder + L"\\session.json", "\xEF\xBB\xBF" + Narrow(session));

    RunningApp started;
    {
        // This fake destroys its window on WM_COPYDATA, so the hand-over fails with no instance
        // left; the start must then act as the instance, restoring session.json as well as opening
        // its own file.
        ClosingRunningInstance closing;
        ASSERT_NE(closing.Window, nullptr);
        started = StartAppBesideRunningInstance(folder, L"\"" + own + L"\"");
    }
    KillAppOnExit end{started};
    ScreenshotOnFailure shot{started.Window};
    ASSERT_NE(started.Window, nullptr);
    const std::vector<std::wstring> texts = AllEditorTexts(started.Window);
    int sessionTabs = 0, ownTabs = 0;
    for (const std::wstring& t : texts) {
        sessionTabs += t == L"a file of the closed instance's session\n";
        ownTabs += t == L"the file this start was given\n";
    }
    EXPECT_EQ(sessionTabs, 1) << "the session the closing instance left is restored";
    EXPECT_EQ(ownTabs, 1);
}
