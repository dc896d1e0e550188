// Create, write, flush, rename, and the clean-up on every failure.
#include "documents/temp_file_writer.h"

#include <algorithm>

TempFile::~TempFile() {
    if (Handle != INVALID_HANDLE_VALUE) CloseHandle(Handle);
    if (OnDisk) DeleteFileW(Path.c_str());
}

bool CreateTempFile(TempFile& temp, const std::wstring& target) {
    temp.Target = target;
    temp.Path = TemporaryPathFor(target);
    if (temp.Path.empty()) return false;
    temp.Handle =
        CreateFileW(temp.Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    temp.OnDisk = temp.Handle != INVALID_HANDLE_VALUE;
    return temp.OnDisk;
}

bool WriteAllBytes(HANDLE file, const void* data, uint64_t length) {
    const char* bytes = static_cast<const char*>(data);
    while (length > 0) {
        const DWORD part = static_cast<DWORD>(std::min<uint64_t>(length, TempFileWriteChunk));
        DWORD written = 0;
        if (!WriteFile(file, bytes, part, &written, nullptr) || written != part) return false;
        bytes += part;
        length -= part;
    }
    return true;
}

bool CloseTempFile(TempFile& temp, bool wroteAll) {
    bool ok = wroteAll && temp.Handle != INVALID_HANDLE_VALUE;
    if (ok && !FlushFileBuffers(temp.Handle)) ok = false;
    if (temp.Handle != INVALID_HANDLE_VALUE) CloseHandle(temp.Handle);
    temp.Handle = INVALID_HANDLE_VALUE;
    if (!ok && temp.OnDisk) {
        DeleteFileW(temp.Path.c_str());
        temp.OnDisk = false;
    }
    return ok;
}

bool ReplaceTargetWithTempFile(TempFile& temp) {
    if (!temp.OnDisk || temp.Handle != INVALID_HANDLE_VALUE) return false;
    if (MoveFileExW(temp.Path.c_str(), temp.Target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        temp.OnDisk = false;
        return true;
    }
    DeleteFileW(temp.Path.c_str());
    temp.OnDisk = false;
    return false;
}

bool WriteFileReplacing(const std::wstring& target, const void* data, size_t length) {
    TempFile temp;
    if (!CreateTempFile(temp, target)) return false;
    if (!CloseTempFile(temp, WriteAllBytes(temp.Handle, data, length))) return false;
    return ReplaceTargetWithTempFile(temp);
}
