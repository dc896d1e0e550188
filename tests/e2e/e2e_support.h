// Starts tarvelo.exe in a folder of its own (portable mode) and drives it from outside.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

struct RunningApp {
    PROCESS_INFORMATION Process{};
    std::wstring Folder;   // holds tarvelo.exe, portable.txt and the settings
    std::wstring TempFolder;  // the process's TEMP
    HWND Window = nullptr;
};

// A fresh folder with a copy of the executable and portable.txt.
std::wstring PrepareAppFolder(const std::wstring& tag);
// Starts the copy in folder with the arguments (already quoted as needed); waits for its
// main window up to timeoutMs. Window stays null when none appeared.
RunningApp StartApp(const std::wstring& folder, const std::wstring& arguments, DWORD timeoutMs = 15000);
// As StartApp, but ends no instance first: for starts while a running instance (or a window
// standing in for one) is there.
RunningApp StartAppBesideRunningInstance(const std::wstring& folder, const std::wstring& arguments,
                                         DWORD timeoutMs = 15000);
// Runs the copy to completion (a second instance); returns its exit code or -1 on time-out.
int RunAppToExit(const std::wstring& folder, const std::wstring& arguments, const std::wstring& workingFolder,
                 DWORD timeoutMs = 15000);
HWND FindAppWindow(DWORD processId, DWORD timeoutMs);
// The visible editor of the main window, or null.
HWND FindVisibleEditor(HWND mainWindow);
std::wstring ReadWindowText(HWND window);
// A message box or dialog the process shows, waiting up to timeoutMs; null when none came.
HWND WaitForMessageBox(const RunningApp& app, DWORD timeoutMs);
// The text of every tab's editor (visible or not), in window order.
std::vector<std::wstring> AllEditorTexts(HWND mainWindow);
// Asks the window to close and waits for the process; kills it after timeoutMs.
void CloseApp(RunningApp& app, DWORD timeoutMs = 10000);
void KillApp(RunningApp& app);
// Ends the program when the scope ends, so a failed assertion leaves no process running.
struct KillAppOnExit {
    RunningApp& App;
    ~KillAppOnExit() { KillApp(App); }
};
// Saves a screenshot named after the running test into the artefacts folder.
void SaveFailureScreenshot(HWND window, const std::wstring& name);
// Saves a screenshot of the window when the current test has failed by the end of the scope.
struct ScreenshotOnFailure {
    HWND Window;
    ~ScreenshotOnFailure();
};
