// Outline rows for the brace languages (C/C++, C#, JS/TS, Java, Go, Rust, PHP), one line at a time.
#pragma once
#include <string>
#include <vector>

#include "search/outline.h"

// A function head whose name stands on an earlier line: its parameter list goes on over more
// lines, or the body's brace has not come yet.
struct PendingFunctionHead {
    bool Active = false;
    bool InParameters = false;  // the parameter list is still open; else the body is awaited
    int Line = 0;               // the line of the name, and the brace depth at its start
    int Depth = 0;
    int LinesLeft = 0;          // lines the head may still take
    std::wstring Name;
    std::wstring Text;          // the head so far, its lines joined by a blank
};

// What is carried from line to line through a document.
struct CLikeOutlineState {
    int Depth = 0;               // brace depth before the next line (may become negative)
    bool InDirective = false;    // a preprocessor line ended in a backslash: the next line is part of it
    PendingFunctionHead Pending;
};

// Adds the rows of one line (comments and string contents already stripped) to rows and
// carries the state over the line. A function whose head spans lines gets its row on the line
// of its name once its body's brace is seen.
void ParseCLikeOutlineLine(const std::wstring& strippedLine, int lineIndex, CLikeOutlineState& state, int language,
                           std::vector<OutlineEntry>& rows);
// Statement keywords whose parenthesis is not a function's parameter list.
bool IsControlKeyword(const std::wstring& word);
