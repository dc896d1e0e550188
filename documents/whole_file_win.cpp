// Reading a whole file into memory.
#include "documents/whole_file.h"

#include <windows.h>
#include <algorithm>
#include <climits>
#include <new>

#include "documents/file_read.h"

namespace {

// Each ReadFile asks for at most this many bytes: a 40 MiB file takes reads of 16, 16 and 8 MiB.
constexpr DWORD ReadChunkBytes = 16777216;

}  // namespace

std::vector<uint8_t> ReadWholeFile(const std::wstring& path) {
    std::vector<uint8_t> bytes;
    uint64_t size = 0;
    HANDLE file = OpenAndMeasure(path, FILE_FLAG_SEQUENTIAL_SCAN, size);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    // A file larger than this fails, just as a failed open does.
    bool ok = size <= (uint64_t)INT_MAX;
    if (ok) {
        try {
            // One allocation of the measured size; bad_alloc is turned into a failure and never
            // reaches the caller.
            bytes.resize((size_t)size);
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
    // Any failure gives an empty vector, never the part already read.
    if (!ok) return std::vector<uint8_t>();
    return bytes;
}
