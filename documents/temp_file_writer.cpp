// The temporary file's name, apart from the Win32 calls that use it.
#include "documents/temp_file_writer.h"

std::wstring TemporaryPathFor(const std::wstring& target, int attempt) {
    if (target.empty() || attempt < 0 || attempt >= TemporaryNameAttempts) return std::wstring();
    if (attempt == 0) return target + L".vyrtmp";
    return target + L"." + std::to_wstring(attempt) + L".vyrtmp";
}

bool TempFileCarriesTargetAccess(bool targetHasAccess, bool alreadyTheSame, bool madeWithIt, bool listSetAfter) {
    return !targetHasAccess || alreadyTheSame || madeWithIt || listSetAfter;
}
