// Path text helpers that need no window.
#pragma once
#include <string>

// Text after the last '/' or '\\' (whole path when none, empty when it ends with one).
std::wstring PathLeafName(const std::wstring& path);
