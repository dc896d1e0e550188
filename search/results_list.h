// Results list of the find panel and its clipboard export.
#pragma once
#include <windows.h>
#include <string>
LRESULT CALLBACK ResultListWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void CopyTextToClipboard(const std::wstring& text);
