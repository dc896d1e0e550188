// Reading a whole file into memory.
#include "documents/whole_file.h"

#include <windows.h>
#include <algorithm>
#include <climits>
#include <new>

namespace {

constexpr DWORD ReadChunkBytes = 16777216;

}  // namespace

std::vector<uint8_t> ReadWholeFile(const std::wstring& path) {
    std::vector<uint8_t> bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart >= 0 && size.QuadPart <= (LONGLONG)INT_MAX;
    if (ok) {
        try {
            bytes.resize((size_t)size.QuadPart);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    size_t done = 0;
    while (ok && done < bytes.size()) {
        DWORD want = (DWORD)std::min<size_t>(bytes.size() - done, ReadChunkBytes);
        DWORD got = 0;
        if (!ReadFile(file, bytes.data() + done, want, &got, nullptr) || got == 0) ok = false;  // got 0: the file shrank
        done += got;
    }
    CloseHandle(file);
    if (!ok) return std::vector<uint8_t>();
    return bytes;
}
