/*
 * Prepares a run folder holding a copy of the executable named by TARVELO_EXE, starts that copy as
 * a child process whose TEMP points inside the folder, and lets tests find its main window,
 * editors and message boxes by window class and process id. StartApp first ends test copies left
 * by earlier runs. Launch then refuses to start while a program window belongs to a process that
 * is not a test copy, since the single-instance hand-over would take the files. The returned
 * RunningApp owns the process handles; CloseApp or KillApp closes them and zeroes the struct, so a
 * second call does nothing.
 */
#include "e2e/e2e_support.h"
#include <gtest/gtest.h>
#include "app/startup.h"
#include "support/test_support.h"
#include <cstdio>

// Returns empty both when the variable is unset and when its value needs 4096 characters or more,
// since GetEnvironmentVariableW then reports the needed size instead of copying.
static std::wstring EnvValue(const wchar_t* name) {
    wchar_t buffer[4096] = {};
    DWORD n = GetEnvironmentVariableW(name, buffer, 4096);
    return (n > 0 && n < 4096) ? std::wstring(buffer) : std::wstring();
}

std::wstring PrepareAppFolder(const std::wstring& tag) {
    std::wstring folder = MakeTempFolder(tag);
    std::wstring exe = EnvValue(L"TARVELO_EXE");
    CopyFileW(exe.c_str(), (folder + L"\\tarvelo.exe").c_str(), FALSE);
    // An empty portable.txt beside the executable is what puts the copy in portable mode.
    WriteFileBytes(folder + L"\\portable.txt", "");
    CreateDirectoryW((folder + L"\\temp").c_str(), nullptr);
    return folder;
}

// Whether the account's own editor runs (a window of the program whose process is no test
// copy): a test copy started now would hand its files over to it, so none is started.
static bool AccountsOwnInstanceRuns();

static bool Launch(const std::wstring& folder, const std::wstring& arguments, const std::wstring& workingFolder,
                   PROCESS_INFORMATION* pi) {
    if (AccountsOwnInstanceRuns()) {
        ADD_FAILURE() << "Tarvelo is running on this account: close it before the end-to-end tests, "
                         "whose copies would hand their files over to it";
        return false;
    }
    std::wstring exe = folder + L"\\tarvelo.exe";
    // The executable path is quoted so a folder with blanks stays one argument; the arguments are
    // appended exactly as given.
    std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
    // The app's temporary folder (crash snapshot) stays inside its own folder.
    // Set only for the child: kept in the test process, every later temp folder would nest
    // inside this one until the paths pass MAX_PATH.
    std::wstring temp = folder + L"\\temp";
    const std::wstring oldTemp = EnvValue(L"TEMP"), oldTmp = EnvValue(L"TMP");
    SetEnvironmentVariableW(L"TEMP", temp.c_str());
    SetEnvironmentVariableW(L"TMP", temp.c_str());
    STARTUPINFOW si{sizeof(si)};
    // With a null environment block the child gets this process's environment as it is at
    // creation, which is why TEMP and TMP are changed only around this call; an empty
    // workingFolder means the app folder.
    BOOL ok = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             workingFolder.empty() ? folder.c_str() : workingFolder.c_str(), &si, pi);
    if (!ok) fprintf(stderr, "starting %ls failed (error %lu)\n", exe.c_str(), GetLastError());
    // An empty saved value deletes the variable instead of setting it to an empty string.
    SetEnvironmentVariableW(L"TEMP", oldTemp.empty() ? nullptr : oldTemp.c_str());
    SetEnvironmentVariableW(L"TMP", oldTmp.empty() ? nullptr : oldTmp.c_str());
    return ok != FALSE;
}

struct FindData {
    DWORD ProcessId;
    HWND Found;
};

// Stops at the first top-level window of the class owned by the process; visibility is left to the
// caller, which tries again on the next pass when that window is hidden.
static BOOL CALLBACK FindWindowOfProcess(HWND window, LPARAM lParam) {
    auto* data = reinterpret_cast<FindData*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    wchar_t cls[64] = {};
    GetClassNameW(window, cls, 64);
    if (pid == data->ProcessId && wcscmp(cls, L"TarveloClass") == 0) {
        data->Found = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindAppWindow(DWORD processId, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    // The do-while makes one search even with timeoutMs 0, and the unsigned tick difference stays
    // right across a GetTickCount wrap.
    do {
        FindData data{processId, nullptr};
        EnumWindows(FindWindowOfProcess, reinterpret_cast<LPARAM>(&data));
        if (data.Found && IsWindowVisible(data.Found)) return data.Found;
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

static BOOL CALLBACK CollectAppWindows(HWND window, LPARAM lParam) {
    wchar_t cls[64] = {};
    GetClassNameW(window, cls, 64);
    if (wcscmp(cls, L"TarveloClass") == 0) reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
    return TRUE;
}

// Whether the process runs a copy that PrepareAppFolder made, in a run folder of a test
// program (this run's, or one an earlier run left when it was cut short). The account's own
// editor, installed elsewhere, is never ended.
static bool RunsATestCopy(HANDLE process) {
    // 32768 characters covers the longest extended-length path; size goes in as the buffer length
    // and comes back as the characters written, without the terminator.
    std::wstring image(32768, L'\0');
    DWORD size = static_cast<DWORD>(image.size());
    if (!QueryFullProcessImageNameW(process, 0, image.data(), &size)) return false;
    image.resize(size);
    const std::wstring name = L"\\tarvelo.exe";
    // Both must hold: a \tv-run- segment somewhere in the path and a file name of tarvelo.exe in
    // any letter case; the size test keeps the tail compare inside the string.
    return image.find(L"\\tv-run-") != std::wstring::npos && image.size() > name.size() &&
           _wcsicmp(image.c_str() + image.size() - name.size(), name.c_str()) == 0;
}

static bool AccountsOwnInstanceRuns() {
    std::vector<HWND> windows;
    EnumWindows(CollectAppWindows, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid == GetCurrentProcessId()) continue;  // a test's stand-in for a running instance
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
        // A process that cannot be opened is judged by its window: still there means it is taken
        // for the account's, already closed means it is ignored.
        if (!process) {
            if (IsWindow(window)) return true;  // one that cannot be told apart is taken for the account's
            continue;
        }
        const bool testCopy = RunsATestCopy(process);
        CloseHandle(process);
        if (!testCopy) return true;
    }
    return false;
}

// A first instance must really be first: an instance left over from an earlier test would
// take the new one's files through the single-instance hand-over.
static void EndLeftoverInstances() {
    std::vector<HWND> windows;
    EnumWindows(CollectAppWindows, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        // SYNCHRONIZE lets the wait below see the end; processes that cannot be opened with these
        // rights are passed over.
        HANDLE process = OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid);
        if (!process) continue;
        if (!RunsATestCopy(process)) {
            CloseHandle(process);
            continue;
        }
        fprintf(stderr, "ending a leftover instance (process %lu)\n", pid);
        // Ended with 99 and waited for up to 5 s, so its window and hand-over are gone before the
        // new start.
        TerminateProcess(process, 99);
        WaitForSingleObject(process, 5000);
        CloseHandle(process);
    }
}

RunningApp StartApp(const std::wstring& folder, const std::wstring& arguments, DWORD timeoutMs) {
    EndLeftoverInstances();
    return StartAppBesideRunningInstance(folder, arguments, timeoutMs);
}

RunningApp StartAppBesideRunningInstance(const std::wstring& folder, const std::wstring& arguments, DWORD timeoutMs) {
    RunningApp app;
    app.Folder = folder;
    app.TempFolder = folder + L"\\temp";
    if (!Launch(folder, arguments, L"", &app.Process)) return app;
    // Each of these waits can take up to timeoutMs, so a start may last about three times
    // timeoutMs; a null Window skips the deferred-window message.
    WaitForInputIdle(app.Process.hProcess, timeoutMs);
    app.Window = FindAppWindow(app.Process.dwProcessId, timeoutMs);
    // The windows created after the first show (find panel, pop-ups, split editor) are made
    // now and waited for, so a test's first key is not held up behind them.
    DWORD_PTR result = 0;
    if (app.Window) SendMessageTimeoutW(app.Window, CreateDeferredWindowsMessage, 0, 0, SMTO_NORMAL, timeoutMs, &result);
    return app;
}

int RunAppToExit(const std::wstring& folder, const std::wstring& arguments, const std::wstring& workingFolder,
                 DWORD timeoutMs) {
    PROCESS_INFORMATION pi{};
    if (!Launch(folder, arguments, workingFolder, &pi)) return -1;
    // Stays 0xFFFFFFFF when the process times out and is ended with 99, so the cast gives -1, the
    // same as a failed launch.
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
    else TerminateProcess(pi.hProcess, 99);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return static_cast<int>(code);
}

// Matches only a visible Scintilla child with control id 2000, so the hidden editors of other tabs
// are passed over; the first match in enumeration order wins.
static BOOL CALLBACK FindVisibleScintilla(HWND window, LPARAM lParam) {
    wchar_t cls[64] = {};
    GetClassNameW(window, cls, 64);
    if (wcscmp(cls, L"Scintilla") == 0 && IsWindowVisible(window) && GetDlgCtrlID(window) == 2000) {
        *reinterpret_cast<HWND*>(lParam) = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindVisibleEditor(HWND mainWindow) {
    HWND found = nullptr;
    EnumChildWindows(mainWindow, FindVisibleScintilla, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::wstring ReadWindowText(HWND window) {
    DWORD_PTR length = 0;
    // A hung window makes either send give up after 5 s; a failed length query returns empty.
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) return {};
    // One extra character for the terminator WM_GETTEXT writes, then cut to the copied count: a
    // length of 5 gives a 6-character buffer resized to 5.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000,
                        &copied);
    text.resize(copied);
    return text;
}

namespace {

struct BoxSearch {
    DWORD ProcessId;
    HWND Found;
};

BOOL CALLBACK FindBoxOfProcess(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<BoxSearch*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    wchar_t cls[64] = {};
    GetClassNameW(window, cls, 64);
    // #32770 is the system dialog class, so message boxes and dialog windows of the process both
    // match, but only while visible.
    if (pid == search->ProcessId && wcscmp(cls, L"#32770") == 0 && IsWindowVisible(window)) {
        search->Found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK CollectTabEditorTexts(HWND window, LPARAM lParam) {
    wchar_t cls[64] = {};
    GetClassNameW(window, cls, 64);
    // Unlike FindVisibleScintilla this does not check visibility, so every tab's editor is read.
    if (wcscmp(cls, L"Scintilla") == 0 && GetDlgCtrlID(window) == 2000)
        reinterpret_cast<std::vector<std::wstring>*>(lParam)->push_back(ReadWindowText(window));
    return TRUE;
}

}  // namespace

HWND WaitForMessageBox(const RunningApp& app, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    do {
        BoxSearch search{app.Process.dwProcessId, nullptr};
        EnumWindows(FindBoxOfProcess, reinterpret_cast<LPARAM>(&search));
        if (search.Found) return search.Found;
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

std::vector<std::wstring> AllEditorTexts(HWND mainWindow) {
    std::vector<std::wstring> texts;
    EnumChildWindows(mainWindow, CollectTabEditorTexts, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

void KillApp(RunningApp& app) {
    if (app.Process.hProcess) {
        // Exit code 99 marks a forced end; the 5 s wait lets the process go before its handles are
        // closed.
        TerminateProcess(app.Process.hProcess, 99);
        WaitForSingleObject(app.Process.hProcess, 5000);
        CloseHandle(app.Process.hThread);
        CloseHandle(app.Process.hProcess);
    }
    // Zeroing here makes later KillApp or CloseApp calls, such as the one from KillAppOnExit after
    // CloseApp, do nothing.
    app.Process = {};
    app.Window = nullptr;
}

void CloseApp(RunningApp& app, DWORD timeoutMs) {
    if (!app.Process.hProcess) return;
    // Without a window nothing asks it to close, so the wait runs to timeoutMs and the process is
    // killed.
    if (app.Window) PostMessageW(app.Window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(app.Process.hProcess, timeoutMs) != WAIT_OBJECT_0) {
        KillApp(app);
        return;
    }
    CloseHandle(app.Process.hThread);
    CloseHandle(app.Process.hProcess);
    app.Process = {};
    app.Window = nullptr;
}

void SaveFailureScreenshot(HWND window, const std::wstring& name) {
    SaveScreenshotPng(window, ArtifactsFolder() + L"\\" + name + L".png");
}

ScreenshotOnFailure::~ScreenshotOnFailure() {
    // HasFailure covers every failure of the current test so far, nonfatal ones included.
    if (!testing::Test::HasFailure()) return;
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Each character is widened as it is; suite HexViewE2E with test X gives
    // HexViewE2E.X-failure.png.
    SaveFailureScreenshot(Window, std::wstring(name.begin(), name.end()) + L"-failure");
}
