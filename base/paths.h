// Path text helpers that need no window.
#pragma once
#include <functional>
#include <string>

// Text after the last '/' or '\\' (whole path when none, empty when it ends with one).
std::wstring PathLeafName(const std::wstring& path);
// Whether a path names its file from a folder it is read in ("x.c", "src\x.c", "..\x.c"), not
// from a drive ("C:\x.c", "C:x.c"), the root ("\x.c") or a server ("\\srv\share\x.c").
bool IsFolderRelativePath(const std::wstring& path);
// The plain form of a path, as the user reads it and as two paths are compared: '/' read as
// '\\', and the "\\?\" prefix, which only lifts the length limit, dropped from drive
// ("\\?\C:\x") and UNC ("\\?\UNC\srv\x") paths.
std::wstring PlainPathForm(const std::wstring& path);
// Whether two full paths name the same file: equal plain forms, ignoring case.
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
// Whether a name ends in a dot or a blank, which the plain form of a path drops; "." and ".."
// are not such names.
bool NameEndsInDotOrBlank(const std::wstring& name);
// Whether the plain form of a full path reaches the file it names: no name in it ends in a dot
// or a blank, and its last name is not one the system takes for a device.
bool PlainFormReachesFile(const std::wstring& path);
// A full drive ("C:\x") or UNC ("\\srv\share\x") path with '/' read as '\', repeated
// separators dropped and "." and ".." names resolved (never above the root); every other name
// stays as given, a trailing separator too. Any other path is returned as it is.
std::wstring NormalizeFullPath(const std::wstring& path);
// The form the program keeps for a path that NormalizeFullPath left full. A name ending in a
// dot or a blank is taken as it stands where a file or folder of that very name exists (exists
// is asked with the "\\?\" form of the path up to that name); elsewhere it is trimmed as the
// system trims it, so a new file gets the name the user sees. The "\\?\" form (LongPathForm)
// is kept when a name stands so, or when the last name is taken for a device; else the plain one.
std::wstring ProgramFormOfFullPath(const std::wstring& full, const std::function<bool(const std::wstring&)>& exists);
// The one way a path given by the user, another program or a store becomes the path the program
// opens, keeps, compares and saves to: made full against folder (the current folder when
// folder is empty), normalised, then ProgramFormOfFullPath with the file system's answers. A
// "\\?\" or "\\.\" path is taken as it stands; the case of every name stays as given.
std::wstring ProgramPath(const std::wstring& path, const std::wstring& folder = std::wstring());
