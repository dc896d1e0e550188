// Opening a file to read it, for every layer that reads files from disk.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

// Opens path for reading (other programs may go on reading, writing and deleting it) and takes
// its size from the same handle, so the size is that of the bytes the handle reads. flags are
// CreateFileW's attributes and flags. INVALID_HANDLE_VALUE when either step fails, with the
// failure's code left in GetLastError.
HANDLE OpenAndMeasure(const std::wstring& path, DWORD flags, uint64_t& size);

// What a path names now: a regular file, no file (nothing there, or something that is no file:
// a folder, a device), or unknown (it cannot be looked at: access denied, a network failure).
enum class PathHolds { File, NoFile, Unknown };
PathHolds WhatPathHolds(const std::wstring& path);
