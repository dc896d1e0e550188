// Start-up: one instance per user session (a second start hands its files over and ends),
// platform libraries, configuration, window classes, the main window, session restore, crash
// recovery, command-line files, the message loop and teardown.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

#include "ui/startup_handoff.h"

// Runs the whole program. Returns the exit code: 0 after a normal run or a hand-over to the
// running instance, 1 when the editor's window classes cannot be registered or the main
// window cannot be created.
int RunApplication(HINSTANCE instance);

// Sends the command-line files (CommandLineFilesToOpen) to the running instance's main window. Returns
// false only when there was something to send and the hand-over failed or timed out.
bool ForwardCommandLineToRunningInstance(HWND window);

// The named mutex that marks the running instance; kept for the life of the process.
extern HANDLE SingleInstanceMutex;

// Registers the eight window classes of the program's windows (results not checked).
void RegisterApplicationWindowClasses(HINSTANCE instance);
// Creates the main window (hidden); MainWindow is set. Null on failure.
HWND CreateMainWindow(HINSTANCE instance);

// ---- Pure pieces of the command-line handling.

// An argument beginning with '-' or '/' is a switch (and there are none to honour).
bool IsSwitchArgument(const std::wstring& argument);
// The arguments after the program name that are not switches, each in the program's form
// (ProgramPath) made full against folder (a folder path with or without a trailing separator).
std::vector<std::wstring> FileArgumentsFromCommandLine(const std::vector<std::wstring>& arguments,
                                                       const std::wstring& folder);
// The OpenFilesMessage data: every path followed by one NUL (the sender adds the string's own
// final NUL and counts it in the byte count).
std::wstring BuildOpenFilesPayload(const std::vector<std::wstring>& paths);

// The command line of this process split into arguments (the program name first).
std::vector<std::wstring> CurrentCommandLineArguments();
// This process's command-line files in the program's form, in order, without folders: those
// that name nothing are kept, so the window that opens the files says which could not be opened.
std::vector<std::wstring> CommandLineFilesToOpen();
