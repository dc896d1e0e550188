// Editing commands: line operations, comments, selections, bookmarks, word count.
#pragma once
#include <windows.h>

void SelectNextOccurrence(HWND editor);
void CollapseToSingleCaret(HWND editor);
void ToggleComment();
void ApplyLineTool(int op);
void ShowWordCount();
void DuplicateLines();
void ConvertIndentation(bool toSpaces);
void GotoAdjacentBookmark(bool forward);
void ExpandSelection(HWND editor);
