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
// Whether the last name of a path is one the system takes for a device (CON, PRN, AUX, NUL,
// COM1-COM9, LPT1-LPT9, CONIN$, CONOUT$) whatever its extension, so that the plain path opens the
// device rather than a file of that name ("nul.txt", "con.h").
bool LeafNamesDevice(const std::wstring& path);
// The "\\?\" form of a full drive ("C:\x") or UNC ("\\srv\share\x") path, which the system takes
// as it stands, so a file named like a device is reached by it. Any other path (relative,
// already in that form, or holding "." or ".." names, which that form does not resolve) is
// returned as it is; '/' is read as '\\'.
std::wstring LongPathForm(const std::wstring& path);
