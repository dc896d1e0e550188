#pragma once
#include <windows.h>
#include <string>

bool RegisterMainWindowClass(HINSTANCE instance);
HWND CreateMainWindow(HINSTANCE instance);
void OpenFileInMainWindow(const std::wstring& path);

extern HWND MainWindow;
