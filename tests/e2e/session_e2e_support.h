// Reading the tabs, files and message boxes of a running program, for the tests of what comes
// back after a restart or a killed process.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

int CountText(const std::vector<std::wstring>& texts, const std::wstring& text);
// Closes the app, answering every save question with No; the questions asked.
std::vector<std::wstring> CloseAnsweringNoToEach(RunningApp& app);
// The same; true when a question was asked.
bool CloseAnsweringNo(RunningApp& app);
// Answers the next dialog of the process with No; its text, empty when none came.
std::wstring AnswerNextDialogNo(const RunningApp& app, DWORD timeoutMs);
// Types a path into an open or save dialog and confirms it.
bool AnswerFileDialog(HWND dialog, const std::wstring& path);
// Sent, not posted: each character is typed before the call returns, however long the
// program is busy (Wine stalls a few seconds while it creates the deferred windows).
void TypeText(HWND editor, const std::wstring& text);
void SendAndWait(HWND window, UINT message, WPARAM wParam);
std::wstring FileTextWithoutBom(const std::wstring& path);
// The path as it stands in a JSON string.
std::wstring JsonPath(const std::wstring& path);
// Waits until a file exists and its text contains what (or the time runs out).
bool WaitForFileText(const std::wstring& path, const std::wstring& what, DWORD timeoutMs);
// Waits until the file is gone or no longer holds what (or the time runs out).
bool WaitForFileWithout(const std::wstring& path, const std::wstring& what, DWORD timeoutMs);
// Writes text as UTF-8 with a byte-order mark, as the program writes its stores.
void WriteStoreText(const std::wstring& path, const std::wstring& text);

constexpr UINT_PTR CrashSnapshotTimerId = 7;
