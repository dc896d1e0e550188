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
