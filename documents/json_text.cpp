// How the session and the crash snapshot quote a string (the stores are read by store_json.h).
#include "documents/session.h"

std::wstring QuoteJsonStringForSession(const std::wstring& text) {
    static const wchar_t hex[] = L"0123456789abcdef";
    std::wstring out;
    out.reserve(text.size() + text.size() / 8 + 2);
    out += L'"';
    for (wchar_t c : text) {
        switch (c) {
        case L'\t': out += L"\\t"; break;
        case L'\n': out += L"\\n"; break;
        case L'\r': out += L"\\r"; break;
        case L'"': out += L"\\\""; break;
        case L'\\': out += L"\\\\"; break;
        default:
            if (c < 32) {
                out += L"\\u00";
                out += hex[(c >> 4) & 15];
                out += hex[c & 15];
            } else {
                out += c;
            }
        }
    }
    out += L'"';
    return out;
}

std::wstring QuoteJsonStringForCrashFile(const std::wstring& text) { return QuoteJsonStringForSession(text); }
