// The temporary file's name, apart from the Win32 calls that use it.
#include "documents/temp_file_writer.h"

std::wstring TemporaryPathFor(const std::wstring& target) {
    if (target.empty()) return std::wstring();
    return target + L".vyrtmp";
}
