// Typing assistance and word completion.
#pragma once
#include <windows.h>
void ShowWordCompletionList(HWND editor, int character);
void HandleTypedCharacterEditing(HWND editor, int character);
