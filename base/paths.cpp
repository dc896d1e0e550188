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

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

bool LeafNamesDevice(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/:");
    std::wstring name = separator == std::wstring::npos ? path : path.substr(separator + 1);
    // The system reads the name up to its first dot, without the blanks and colons that end it.
    const size_t dot = name.find(L'.');
    if (dot != std::wstring::npos) name.resize(dot);
    while (!name.empty() && (name.back() == L' ' || name.back() == L':')) name.pop_back();
    for (wchar_t& c : name)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    if (name == L"CON" || name == L"PRN" || name == L"AUX" || name == L"NUL" || name == L"CONIN$" || name == L"CONOUT$")
        return true;
    return name.size() == 4 && (name.compare(0, 3, L"COM") == 0 || name.compare(0, 3, L"LPT") == 0) && name[3] >= L'1' &&
           name[3] <= L'9';
}

std::wstring LongPathForm(const std::wstring& path) {
    std::wstring form = path;
    for (wchar_t& c : form)
        if (c == L'/') c = L'\\';
    const bool drive = form.size() >= 3 && form[1] == L':' && form[2] == L'\\' &&
                       ((form[0] >= L'A' && form[0] <= L'Z') || (form[0] >= L'a' && form[0] <= L'z'));
    const bool unc = form.size() > 2 && form[0] == L'\\' && form[1] == L'\\' && form[2] != L'?' && form[2] != L'.' &&
                     !IsSeparator(form[2]);
    if (!drive && !unc) return path;
    // Names the plain form would resolve or drop.
    for (size_t at = drive ? 3 : 2; at < form.size();) {
        size_t end = form.find(L'\\', at);
        if (end == std::wstring::npos) end = form.size();
        const std::wstring name = form.substr(at, end - at);
        if ((end < form.size() && name.empty()) || name == L"." || name == L"..") return path;
        at = end + 1;
    }
    return drive ? L"\\\\?\\" + form : L"\\\\?\\UNC\\" + form.substr(2);
}
