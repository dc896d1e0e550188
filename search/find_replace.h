// Editor find and replace.
#pragma once
#include <windows.h>
#include <string>

// Find options (ui.ini keys findCase, findWord, findRegex, findAllFiles, findPreserve).
extern int FindMatchCase;
extern int FindWholeWord;
extern int FindRegex;
extern int FindAllOpenFiles;
extern int FindPreserveCase;
int CurrentSearchFlags();
void FindNext(HWND editor, const std::wstring& query, int flags, int forward);
