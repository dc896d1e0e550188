// The program's small JSON text routines: two ways of quoting a string and three ways of
// reading one back. They differ on purpose; each store keeps the rules it was written with.
#include "documents/session.h"

namespace {

int HexDigitValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return 0;
}

bool HasFourHexDigits(const std::wstring& text, size_t at) {
    if (at + 4 > text.size()) return false;
    for (size_t k = at; k < at + 4; ++k) {
        const wchar_t c = text[k];
        if (!((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'))) return false;
    }
    return true;
}

// Up to four hex digits after text[backslash + 1] == 'u' (fewer where the text ends).
wchar_t ReadUnicodeEscape(const std::wstring& text, size_t backslash) {
    unsigned value = 0;
    for (size_t k = backslash + 2; k < backslash + 6 && k < text.size(); ++k) value = value * 16 + HexDigitValue(text[k]);
    return static_cast<wchar_t>(value & 0xFFFF);
}

enum class EscapeRules { Plain, WithUnicode, Full };

// Decodes from start to the first unescaped double quote or the end of text.
std::wstring DecodeJsonString(const std::wstring& text, size_t start, EscapeRules rules) {
    std::wstring out;
    const size_t n = text.size();
    size_t i = start;
    while (i < n) {
        wchar_t c = text[i];
        if (c == L'"') break;
        if (c != L'\\') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 >= n) {  // a final backslash stays
            out += c;
            break;
        }
        wchar_t d = text[i + 1];
        switch (d) {
        case L'"':
        case L'/':
        case L'\\': out += d; break;
        case L'n': out += L'\n'; break;
        case L'r': out += L'\r'; break;
        case L't': out += L'\t'; break;
        case L'b': out += rules == EscapeRules::Full ? L'\b' : L'b'; break;
        case L'f': out += rules == EscapeRules::Full ? L'\f' : L'f'; break;
        case L'u':
            // Stores written by JSON tools spell characters such as '&' this way; a plain
            // reader keeps anything short of four hex digits as the letter and what follows.
            if (rules == EscapeRules::Plain && !HasFourHexDigits(text, i + 2)) {
                out += L'u';
                break;
            }
            out += ReadUnicodeEscape(text, i);
            i += 6;
            continue;
        default:
            if (rules == EscapeRules::Full) out += L'\\';
            out += d;
            break;
        }
        i += 2;
    }
    return out;
}

// Past the string that opens at text[quote]: the index after its closing quote, or text's size.
size_t SkipString(const std::wstring& text, size_t quote) {
    for (size_t i = quote + 1; i < text.size(); ++i) {
        if (text[i] == L'\\') ++i;
        else if (text[i] == L'"') return i + 1;
    }
    return text.size();
}

std::wstring GetStringValue(const std::wstring& text, const std::wstring& key, EscapeRules rules) {
    size_t at = text.find(L"\"" + key + L"\"");
    if (at == std::wstring::npos) return {};
    size_t colon = text.find(L':', at + key.size() + 2);
    if (colon == std::wstring::npos) return {};
    size_t quote = text.find(L'"', colon + 1);
    if (quote == std::wstring::npos) return {};
    return DecodeJsonString(text, quote + 1, rules);
}

}  // namespace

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

std::wstring UnquoteJsonString(const std::wstring& text, size_t quoteIndex) {
    if (quoteIndex >= text.size()) return {};
    return DecodeJsonString(text, quoteIndex + 1, EscapeRules::Full);
}

std::wstring JsonGetStringValue(const std::wstring& text, const std::wstring& key) {
    return GetStringValue(text, key, EscapeRules::Plain);
}

std::wstring JsonGetStringValueWithUnicode(const std::wstring& text, const std::wstring& key) {
    return GetStringValue(text, key, EscapeRules::WithUnicode);
}

size_t FindJsonClosing(const std::wstring& text, size_t open) {
    if (open >= text.size() || (text[open] != L'[' && text[open] != L'{')) return std::wstring::npos;
    // One count for both kinds: in a store that reads whole they nest properly, and in one that
    // does not the whole-read check reports the damage.
    size_t depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'"') {
            i = SkipString(text, i) - 1;
        } else if (c == L'[' || c == L'{') {
            ++depth;
        } else if ((c == L']' || c == L'}') && --depth == 0) {
            return i;
        }
    }
    return std::wstring::npos;
}

std::vector<std::wstring> JsonArrayObjects(const std::wstring& text, const std::wstring& arrayKey) {
    std::vector<std::wstring> objects;
    size_t key = text.find(L"\"" + arrayKey + L"\"");
    if (key == std::wstring::npos) return objects;
    size_t open = text.find(L'[', key);
    if (open == std::wstring::npos) return objects;
    size_t end = FindJsonClosing(text, open);
    if (end == std::wstring::npos) end = text.size();
    for (size_t i = open + 1; i < end; ++i) {
        const wchar_t c = text[i];
        if (c == L'"') {
            i = SkipString(text, i) - 1;
        } else if (c == L'{' || c == L'[') {
            // Each entry to its own closing brace, with whatever other tools nest in it; one cut
            // short by the end of the text is not taken.
            const size_t close = FindJsonClosing(text, i);
            if (close == std::wstring::npos || close > end) break;
            if (c == L'{') objects.push_back(text.substr(i, close - i + 1));
            i = close;
        }
    }
    return objects;
}
