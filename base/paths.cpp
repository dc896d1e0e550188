#include "base/paths.h"

#include <wchar.h>

std::wstring PathLeafName(const std::wstring& path) {
    const size_t sep = path.find_last_of(L"\\/");
    return sep == std::wstring::npos ? path : path.substr(sep + 1);
}

std::wstring PathComparisonForm(const std::wstring& path) {
    std::wstring form = path;
    for (wchar_t& c : form)
        if (c == L'/') c = L'\\';
    if (form.compare(0, 4, L"\\\\?\\") != 0) return form;
    const std::wstring rest = form.substr(4);
    if (rest.size() >= 2 && rest[1] == L':') return rest;
    if (rest.size() > 4 && _wcsnicmp(rest.c_str(), L"UNC\\", 4) == 0) return L"\\\\" + rest.substr(4);
    return form;  // a volume or device name has no shorter form
}

bool SameFilePath(const std::wstring& a, const std::wstring& b) {
    return _wcsicmp(PathComparisonForm(a).c_str(), PathComparisonForm(b).c_str()) == 0;
}
