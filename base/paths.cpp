/*
 * Path helpers that work on the text alone; the only file-system access is the exists callback
 * passed to ProgramFormOfFullPath. SplitFullPathRoot, NamesAfter and JoinNames split a full drive
 * or UNC path into a root and names, then rebuild it. NormalizeFullPath, PlainFormReachesFile and
 * ProgramFormOfFullPath are built on them, and LongPathForm and LeafNamesDevice decide when the
 * "\\?\" form is needed.
 */
#include "base/paths.h"

#include <wchar.h>

#include <cstddef>
#include <vector>

std::wstring PathLeafName(const std::wstring& path) {
    const size_t sep = path.find_last_of(L"\\/");
    return sep == std::wstring::npos ? path : path.substr(sep + 1);
}

bool IsFolderRelativePath(const std::wstring& path) {
    if (path.empty() || path[0] == L'\\' || path[0] == L'/') return false;
    // A ':' as the second character marks a drive, with or without a separator after it, so
    // "C:x.c" is not folder-relative.
    return !(path.size() >= 2 && path[1] == L':');
}

std::wstring PlainPathForm(const std::wstring& path) {
    std::wstring form = path;
    for (wchar_t& c : form)
        if (c == L'/') c = L'\\';
    // A path without the prefix only has its slashes turned, so "C:/a/b" becomes "C:\a\b".
    if (form.compare(0, 4, L"\\\\?\\") != 0) return form;
    const std::wstring rest = form.substr(4);
    if (rest.size() >= 2 && rest[1] == L':') return rest;
    // For example, "\\?\UNC\srv\x" gives rest "UNC\srv\x", which becomes "\\srv\x".
    if (rest.size() > 4 && _wcsnicmp(rest.c_str(), L"UNC\\", 4) == 0) return L"\\\\" + rest.substr(4);
    return form;  // a volume or device name has no shorter form
}

bool SameFilePath(const std::wstring& a, const std::wstring& b) {
    return _wcsicmp(PlainPathForm(a).c_str(), PlainPathForm(b).c_str()) == 0;
}

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

bool LeafNamesDevice(const std::wstring& path) {
    // ':' also counts as a separator, so the leaf of "C:nul" is "nul".
    const size_t separator = path.find_last_of(L"\\/:");
    std::wstring name = separator == std::wstring::npos ? path : path.substr(separator + 1);
    // The system reads the name up to its first dot, without the blanks and colons that end it.
    const size_t dot = name.find(L'.');
    // For example, "Nul .txt" is cut to "Nul " at its dot, loses its blank, is upper-cased to
    // "NUL" and counts as a device.
    if (dot != std::wstring::npos) name.resize(dot);
    while (!name.empty() && (name.back() == L' ' || name.back() == L':')) name.pop_back();
    for (wchar_t& c : name)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    if (name == L"CON" || name == L"PRN" || name == L"AUX" || name == L"NUL" || name == L"CONIN$" || name == L"CONOUT$")
        return true;
    // Only digits 1 to 9 count, so "COM0" and "COM10" are ordinary names.
    return name.size() == 4 && (name.compare(0, 3, L"COM") == 0 || name.compare(0, 3, L"LPT") == 0) && name[3] >= L'1' &&
           name[3] <= L'9';
}

std::wstring LongPathForm(const std::wstring& path) {
    std::wstring form = path;
    for (wchar_t& c : form)
        if (c == L'/') c = L'\\';
    const bool drive = form.size() >= 3 && form[1] == L':' && form[2] == L'\\' &&
                       ((form[0] >= L'A' && form[0] <= L'Z') || (form[0] >= L'a' && form[0] <= L'z'));
    // A UNC path here must not begin "\\?", "\\." or with a third separator.
    const bool unc = form.size() > 2 && form[0] == L'\\' && form[1] == L'\\' && form[2] != L'?' && form[2] != L'.' &&
                     !IsSeparator(form[2]);
    if (!drive && !unc) return path;
    // Names the plain form would resolve or drop.
    for (size_t at = drive ? 3 : 2; at < form.size();) {
        size_t end = form.find(L'\\', at);
        if (end == std::wstring::npos) end = form.size();
        const std::wstring name = form.substr(at, end - at);
        // A doubled separator gives an empty name before the end. That name, or a "." or "..",
        // returns the path unchanged, because the "\\?\" form would keep them literally instead of
        // resolving them.
        if ((end < form.size() && name.empty()) || name == L"." || name == L"..") return path;
        at = end + 1;
    }
    // For example, "C:\a" becomes "\\?\C:\a" and "\\srv\s\a" becomes "\\?\UNC\srv\s\a".
    return drive ? L"\\\\?\\" + form : L"\\\\?\\UNC\\" + form.substr(2);
}

bool NameEndsInDotOrBlank(const std::wstring& name) {
    if (name.empty() || name == L"." || name == L"..") return false;
    return name.back() == L'.' || name.back() == L' ';
}

namespace {

// The root of a full drive or UNC path ("C:" or "\\srv\share", '/' read as '\') and where its
// names begin; false for any other path.
bool SplitFullPathRoot(const std::wstring& path, std::wstring& root, size_t& namesAt) {
    if (path.size() >= 3 && path[1] == L':' && IsSeparator(path[2]) &&
        ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'))) {
        root = path.substr(0, 2);
        namesAt = 3;
        return true;
    }
    // A UNC root needs a server and a non-empty share, so "\\srv", "\\srv\" and "\\srv\\x" are all
    // refused.
    if (path.size() < 3 || !IsSeparator(path[0]) || !IsSeparator(path[1]) || IsSeparator(path[2]) || path[2] == L'?' ||
        path[2] == L'.')
        return false;
    const size_t serverEnd = path.find_first_of(L"\\/", 2);
    if (serverEnd == std::wstring::npos || serverEnd + 1 >= path.size() || IsSeparator(path[serverEnd + 1])) return false;
    size_t shareEnd = path.find_first_of(L"\\/", serverEnd + 1);
    if (shareEnd == std::wstring::npos) shareEnd = path.size();
    root = L"\\\\" + path.substr(2, serverEnd - 2) + L"\\" + path.substr(serverEnd + 1, shareEnd - serverEnd - 1);
    // namesAt points at the separator after the share, or at the end of the text. NamesAfter skips
    // the empty name this produces. For example, "\\srv/share/a" gives the root "\\srv\share" and
    // namesAt 11.
    namesAt = shareEnd;
    return true;
}

std::vector<std::wstring> NamesAfter(const std::wstring& path, size_t at) {
    std::vector<std::wstring> names;
    while (at < path.size()) {
        size_t end = path.find_first_of(L"\\/", at);
        if (end == std::wstring::npos) end = path.size();
        const std::wstring name = path.substr(at, end - at);
        // A ".." at the root has nothing to pop, so it is dropped and the path never climbs above
        // the root.
        if (name == L"..") {
            if (!names.empty()) names.pop_back();
        } else if (!name.empty() && name != L".") {
            names.push_back(name);
        }
        at = end + 1;
    }
    return names;
}

std::wstring JoinNames(const std::wstring& root, const std::vector<std::wstring>& names, bool trailingSeparator) {
    std::wstring path = root;
    for (const std::wstring& name : names) path += L"\\" + name;
    // With no names the separator is still added, so the root "C:" becomes "C:\".
    if (names.empty() || trailingSeparator) path += L"\\";
    return path;
}

}  // namespace

bool PlainFormReachesFile(const std::wstring& path) {
    if (LeafNamesDevice(path)) return false;
    std::wstring root;
    size_t at = 0;
    // A path with no drive or UNC root is taken as reaching its file.
    if (!SplitFullPathRoot(PlainPathForm(path), root, at)) return true;
    for (const std::wstring& name : NamesAfter(PlainPathForm(path), at))
        if (NameEndsInDotOrBlank(name)) return false;
    return true;
}

std::wstring NormalizeFullPath(const std::wstring& path) {
    std::wstring root;
    size_t at = 0;
    if (!SplitFullPathRoot(path, root, at)) return path;
    // path.back() has a character to read, because a path that splits has at least three.
    return JoinNames(root, NamesAfter(path, at), IsSeparator(path.back()));
}

std::wstring ProgramFormOfFullPath(const std::wstring& full, const std::function<bool(const std::wstring&)>& exists) {
    std::wstring root;
    size_t at = 0;
    if (!SplitFullPathRoot(full, root, at)) return full;
    std::vector<std::wstring> names = NamesAfter(full, at);
    const bool trailingSeparator = IsSeparator(full.back());
    bool asTheyStand = false;
    for (size_t i = 0; i < names.size(); ++i) {
        if (!NameEndsInDotOrBlank(names[i])) continue;
        const std::vector<std::wstring> upTo(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        // exists is asked about the path up to and including this name, in the "\\?\" form so that
        // the system does not trim it. Earlier names in that path appear as already trimmed.
        if (exists(LongPathForm(JoinNames(root, upTo, false)))) {
            asTheyStand = true;
            continue;
        }
        // As the system reads it: the dots and blanks that end it are dropped.
        std::wstring& name = names[i];
        while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) name.pop_back();
        // A name made only of dots and blanks is removed. i steps back so that the loop's ++i
        // lands on the name that moved into its place.
        if (name.empty()) {
            names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
            --i;
        }
    }
    const std::wstring path = JoinNames(root, names, trailingSeparator);
    // A trailing separator marks a folder, so its last name is not checked as a device.
    const bool device = !names.empty() && !trailingSeparator && LeafNamesDevice(names.back());
    // For example, "C:\a\nul.txt" becomes "\\?\C:\a\nul.txt", while "C:\a\b." with no "b." on disk
    // becomes "C:\a\b".
    return asTheyStand || device ? LongPathForm(path) : path;
}
