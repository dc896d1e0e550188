// Path text helpers that need no window.
#pragma once
#include <string>

// Text after the last '/' or '\\' (whole path when none, empty when it ends with one).
std::wstring PathLeafName(const std::wstring& path);
// The form two full paths are compared in: '/' read as '\\', and the "\\?\" prefix, which only
// lifts the length limit, dropped from drive ("\\?\C:\x") and UNC ("\\?\UNC\srv\x") paths.
std::wstring PathComparisonForm(const std::wstring& path);
// Whether two full paths name the same file: equal comparison forms, ignoring case.
bool SameFilePath(const std::wstring& a, const std::wstring& b);
