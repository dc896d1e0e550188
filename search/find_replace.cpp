// Find options, their search flags, the history and the replacement-text transformations.
#include "search/find_replace.h"

#include <Scintilla.h>

std::vector<std::wstring> FindHistory;

namespace {
bool IsUpper(wchar_t c) { return c >= L'A' && c <= L'Z'; }
bool IsLower(wchar_t c) { return c >= L'a' && c <= L'z'; }
wchar_t ToUpper(wchar_t c) { return IsLower(c) ? static_cast<wchar_t>(c - L'a' + L'A') : c; }
wchar_t ToLower(wchar_t c) { return IsUpper(c) ? static_cast<wchar_t>(c - L'A' + L'a') : c; }
}  // namespace

int CurrentSearchFlags() {
    int flags = 0;
    if (UiIni.FindMatchCase) flags |= SCFIND_MATCHCASE;
    if (UiIni.FindWholeWord) flags |= SCFIND_WHOLEWORD;
    if (UiIni.FindRegex) flags |= SCFIND_REGEXP;
    return flags;
}

std::wstring PreserveCaseReplacement(const std::wstring& matched, const std::wstring& replacement) {
    bool anyLetter = false, allUpper = true, allLower = true;
    for (wchar_t c : matched) {
        if (IsUpper(c)) {
            anyLetter = true;
            allLower = false;
        } else if (IsLower(c)) {
            anyLetter = true;
            allUpper = false;
        }
    }
    std::wstring out = replacement;
    if (anyLetter && allUpper) {
        for (wchar_t& c : out) c = ToUpper(c);
    } else if (anyLetter && allLower) {
        for (wchar_t& c : out) c = ToLower(c);
    } else {
        for (size_t i = 0; i < out.size() && i < matched.size(); ++i) {
            if (IsUpper(matched[i])) out[i] = ToUpper(out[i]);
            else if (IsLower(matched[i])) out[i] = ToLower(out[i]);
        }
    }
    return out;
}

std::wstring DollarGroupsToBackslash(const std::wstring& replacement) {
    std::wstring out = replacement;
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] == L'$' && out[i + 1] >= L'0' && out[i + 1] <= L'9') out[i] = L'\\';
    }
    return out;
}

std::string ExpandRegexReplacement(const std::string& replacement, const std::function<std::string(int)>& group) {
    std::string out;
    for (size_t i = 0; i < replacement.size(); ++i) {
        const char c = replacement[i];
        if (c != '\\' || i + 1 >= replacement.size()) {
            out.push_back(c);
            continue;
        }
        const char next = replacement[i + 1];
        if (next >= '0' && next <= '9') {
            out += group(next - '0');
            ++i;
            continue;
        }
        char translated = 0;
        switch (next) {
        case 'a': translated = '\a'; break;
        case 'b': translated = '\b'; break;
        case 'f': translated = '\f'; break;
        case 'n': translated = '\n'; break;
        case 'r': translated = '\r'; break;
        case 't': translated = '\t'; break;
        case 'v': translated = '\v'; break;
        case '\\': translated = '\\'; break;
        default: break;
        }
        if (translated) {
            out.push_back(translated);
            ++i;
        } else {
            out.push_back('\\');
        }
    }
    return out;
}

void AddToFindHistory(const std::wstring& term) {
    if (term.empty()) return;
    for (size_t i = 0; i < FindHistory.size(); ++i) {
        if (FindHistory[i] != term) continue;
        if (i > 0) std::swap(FindHistory[i], FindHistory[0]);
        return;
    }
    FindHistory.insert(FindHistory.begin(), term);
    if (FindHistory.size() > FindHistoryLimit) FindHistory.resize(FindHistoryLimit);
}
