// The main window procedure's message groups, each in its own file. Each returns true when it
// handled the message and stored the procedure's result; false sends it to the default.
#pragma once
#include <windows.h>

// Keys, characters, WM_COMMAND, copy data and dropped files.
bool HandleMainWindowInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// WM_NOTIFY from the editors (always continues to the default: returns false), and
// EditorChangesEndMessage.
bool HandleMainWindowNotify(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// Timers and the private messages.
bool HandleMainWindowPrivateMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Asks "save the changes to ...?" for a tab (Yes / No / Cancel); returns IDYES, IDNO or IDCANCEL.
int AskToSaveTab(int index);

// Files handed over by a second instance that are still to be opened.
bool HandedOverFilesWaiting();
