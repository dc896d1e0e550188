// Paths the user gives made full against a folder, and the file system's part in their form.
#include "base/paths.h"

#include <windows.h>

namespace {

bool IsSeparatorChar(wchar_t c) { return c == L'\\' || c == L'/'; }

std::wstring CurrentFolder() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0) return std::wstring();
    std::wstring folder(size, L'\0');
    const DWORD length = GetCurrentDirectoryW(size, folder.data());
    if (length == 0 || length >= size) return std::wstring();
    folder.resize(length);
    return folder;
}

// The platform's full path (a drive-relative "C:x" needs that drive's current folder).
std::wstring SystemFullPath(const std::wstring& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return path;
    full.resize(length);
    return full;
}

// "C:" or "\\srv\share" of a full path; empty for any other.
std::wstring RootOf(const std::wstring& folder) {
    if (folder.size() >= 2 && folder[1] == L':') return folder.substr(0, 2);
    const std::wstring normal = NormalizeFullPath(folder);
    if (normal.size() < 2 || normal[0] != L'\\' || normal[1] != L'\\') return std::wstring();
    const size_t server = normal.find(L'\\', 2);
    if (server == std::wstring::npos) return std::wstring();
    const size_t share = normal.find(L'\\', server + 1);
    return share == std::wstring::npos ? normal : normal.substr(0, share);
}

// The path made full against folder, by its text alone where it can be.
std::wstring Absolute(const std::wstring& path, const std::wstring& folder) {
    const bool driveAbsolute = path.size() >= 3 && path[1] == L':' && IsSeparatorChar(path[2]);
    const bool unc = path.size() >= 2 && IsSeparatorChar(path[0]) && IsSeparatorChar(path[1]);
    if (driveAbsolute || unc) return path;
    if (path.size() >= 2 && path[1] == L':') {
        // "C:name": the platform knows that drive's current folder.
        std::wstring base = SystemFullPath(path.substr(0, 2));
        if (!base.empty() && !IsSeparatorChar(base.back())) base += L'\\';
        return base + path.substr(2);
    }
    const std::wstring base = folder.empty() ? CurrentFolder() : folder;
    if (IsSeparatorChar(path[0])) return RootOf(base) + path;
    return base.empty() || IsSeparatorChar(base.back()) ? base + path : base + L"\\" + path;
}

bool NameExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

std::wstring ProgramPath(const std::wstring& path, const std::wstring& folder) {
    if (path.empty() || path.compare(0, 4, L"\\\\?\\") == 0 || path.compare(0, 4, L"\\\\.\\") == 0) return path;
    const std::wstring full = NormalizeFullPath(Absolute(path, folder));
    // Nothing the text alone makes full (no folder to go by): as the platform reads it.
    if (full.size() < 2 || !(full[1] == L':' || (full[0] == L'\\' && full[1] == L'\\'))) return SystemFullPath(path);
    return ProgramFormOfFullPath(full, NameExists);
}
