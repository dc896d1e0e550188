// Plain text on the system clipboard.
#pragma once
#include <windows.h>

#include <string>

// Puts text on the clipboard as UTF-16 in place of everything on it; false when it is not there
// (the clipboard could not be opened, for instance because another program holds it).
bool PutTextOnClipboard(HWND owner, const std::wstring& text);
// Puts text on the clipboard as its UTF-16 text and keeps its other formats (the editing
// component's marks of a rectangular or whole-line copy); false when it is not there.
bool ReplaceClipboardText(HWND owner, const std::wstring& text);
