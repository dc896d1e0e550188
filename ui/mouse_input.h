// Main window mouse input: hover states, drags and clicks on the chrome.
#pragma once
#include <windows.h>
// Handles WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONUP, WM_MOUSEWHEEL,
// WM_CAPTURECHANGED and WM_MOUSELEAVE of the main window; false sends the message to the default.
bool HandleMainWindowMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
extern int SplitterHot;
extern int SplitterDragActive;
extern int ToolbarHotButton;
// The pointer is over the tab-list button at the right end of the tab bar.
extern int TabListButtonHot;
// An ApplyPendingScrollMessage is outstanding.
extern int PendingScrollPosted;
