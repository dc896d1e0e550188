// Build output panel: its header painting and the jump from an output line to a file location.
#pragma once
#include <windows.h>

#include <string>

extern HWND BuildOutputEditor;
// The folder of the file whose build the panel shows, kept when that build started: relative
// paths in its output are found there (whichever tab is active when a line is double-clicked),
// else in the program's current folder, where the build ran. Empty before the first build.
extern std::wstring BuildOutputFolder;
void PaintBuildOutputHeader(HDC dc);
// Opens the file named by the output editor's current line at its line and column.
void GotoBuildOutputLocation();

// ---- Pure parts.

// A location named by an output line: path(line), path(line,col), path:line: or path:line:col:.
struct BuildOutputLocation {
    bool Found = false;
    std::wstring Path;  // quotes, blanks and tabs around it removed
    int Line = -1;      // 0-based
    int Column = 0;     // 1-based; 0 when the line names none
};
BuildOutputLocation ParseBuildOutputLocation(const std::wstring& line);
// The caret for a 0-based line and 1-based column (0: none) in a document, clamped to it:
// the line to [0, lineCount - 1], the column to the line's length. lineStart and lineEnd are
// the positions of the clamped line, passed in by the caller after it clamped the line.
int ClampBuildLine(int line, int lineCount);
intptr_t BuildCaretPosition(intptr_t lineStart, intptr_t lineEnd, int column);
