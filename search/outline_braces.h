// Outline rows for the brace languages (C/C++, C#, JS/TS, Java, Go, Rust, PHP), one line at a time.
#pragma once
#include <string>
#include <vector>

#include "search/outline.h"

// Adds the rows of one line (comments and string contents already stripped) to rows and
// carries the brace depth over the line.
void ParseCLikeOutlineLine(const std::wstring& strippedLine, int lineIndex, int& depth, int language,
                           std::vector<OutlineEntry>& rows);
// Statement keywords whose parenthesis is not a function's parameter list.
bool IsControlKeyword(const std::wstring& word);
