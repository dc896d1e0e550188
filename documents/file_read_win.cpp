// Opening a file to read it.
#include "documents/file_read.h"

HANDLE OpenAndMeasure(const std::wstring& path, DWORD flags, uint64_t& size) {
    // The size is 0 whenever the function fails.
    size = 0;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) return file;
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(file, &length) || length.QuadPart < 0) {
        // CloseHandle may overwrite the last error, so the size query's error is saved and
        // restored for the caller.
        const DWORD error = GetLastError();
        CloseHandle(file);
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    size = static_cast<uint64_t>(length.QuadPart);
    return file;
}

PathHolds WhatPathHolds(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // Folders and devices count as NoFile without any open.
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE) ? PathHolds::NoFile : PathHolds::File;
    const DWORD error = GetLastError();
    // Only not-found errors mean NoFile; any other error, such as access denied, gives Unknown.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathHolds::NoFile : PathHolds::Unknown;
}
