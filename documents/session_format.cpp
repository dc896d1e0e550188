// The texts of session.json, crash.json and project files, and the pieces of the snapshot
// writer that need no window: the cut at 8 MiB, UTF-8 clean-up and the change hash.
#include "documents/encoding.h"
#include "documents/session.h"
#include "documents/settings.h"

#include <cstring>

namespace {

// Position of the opening quote of the value after the first "key" in text, or npos.
size_t ValueQuoteOf(const std::wstring& text, const std::wstring& key) {
    size_t at = text.find(L"\"" + key + L"\"");
    if (at == std::wstring::npos) return std::wstring::npos;
    size_t colon = text.find(L':', at + key.size() + 2);
    if (colon == std::wstring::npos) return std::wstring::npos;
    return text.find(L'"', colon + 1);
}

// "key": true, with any blanks after the colon.
bool HasTrueValue(const std::wstring& text, const std::wstring& key) {
    size_t at = text.find(L"\"" + key + L"\"");
    if (at == std::wstring::npos) return false;
    size_t i = at + key.size() + 2;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
    if (i >= text.size() || text[i] != L':') return false;
    ++i;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
    return text.compare(i, 4, L"true") == 0;
}

// A project string from start to its unescaped closing quote: \\ \" \/ give their second
// character, any other backslash stays with the character after it. False when unclosed.
bool DecodeProjectString(const std::wstring& text, size_t start, std::wstring& value, size_t& closing) {
    value.clear();
    for (size_t i = start; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c == L'"') {
            closing = i;
            return true;
        }
        if (c == L'\\' && i + 1 < text.size()) {
            wchar_t d = text[i + 1];
            if (d != L'\\' && d != L'"' && d != L'/') value += c;
            value += d;
            ++i;
            continue;
        }
        value += c;
    }
    return false;
}

void AppendUtf8(std::string& out, const std::wstring& text) { out += Utf16ToUtf8(text); }

}  // namespace

// ---- session.json

std::wstring FormatSessionJson(const std::vector<SessionTab>& tabs, int active) {
    std::wstring out = L"{\n  \"active\": " + std::to_wstring(active) + L",\n  \"tabs\": [";
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (i) out += L',';
        if (!tabs[i].Path.empty()) {
            out += L"\n    { \"path\": " + QuoteJsonStringForSession(tabs[i].Path) + L" }";
        } else {
            out += L"\n    { \"path\": \"\", \"text\": " + QuoteJsonStringForSession(tabs[i].Text) + L" }";
        }
    }
    out += L"\n  ]\n}\n";
    return out;
}

SessionContents ParseSessionJson(const std::wstring& text) {
    SessionContents contents;
    size_t active = text.find(L"\"active\":");
    if (active != std::wstring::npos) contents.Active = ReadSettingsInteger(text, active + 9);
    for (const std::wstring& object : JsonArrayObjects(text, L"tabs")) {
        SessionTab tab;
        size_t quote = ValueQuoteOf(object, L"path");
        if (quote != std::wstring::npos) tab.Path = UnquoteJsonString(object, quote);
        quote = ValueQuoteOf(object, L"text");
        if (quote != std::wstring::npos) tab.Text = UnquoteJsonString(object, quote);
        contents.Tabs.push_back(std::move(tab));
    }
    return contents;
}

int RestoredActiveEntry(int active, int count) {
    if (count <= 0) return -1;
    return (active >= 0 && active < count) ? active : count - 1;
}

// ---- crash.json

void AppendQuotedUtf8ForCrashFile(std::string& out, const char* bytes, size_t length) {
    // 1 for the bytes that need an escape: controls, the quote and the backslash.
    static const struct Table {
        unsigned char Special[256];
        Table() : Special() {
            for (int c = 0; c < 32; ++c) Special[c] = 1;
            Special[static_cast<unsigned char>('"')] = 1;
            Special[static_cast<unsigned char>('\\')] = 1;
        }
    } table;
    static const char hex[] = "0123456789abcdef";
    out += '"';
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    size_t runStart = 0;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = p[i];
        if (!table.Special[c]) continue;
        out.append(bytes + runStart, i - runStart);
        runStart = i + 1;
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default: {
            char escape[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            out.append(escape, 6);
        }
        }
    }
    out.append(bytes + runStart, length - runStart);
    out += '"';
}

std::string FormatCrashSnapshotUtf8(const std::vector<CrashSnapshotEntry>& entries, int active) {
    size_t estimate = 64;
    for (const CrashSnapshotEntry& e : entries) estimate += e.TextBytes + e.TextBytes / 16 + 3 * (e.Path.size() + e.Title.size()) + 64;
    std::string out;
    out.reserve(estimate);
    out += "{\n  \"active\": " + std::to_string(active) + ",\n  \"tabs\": [";
    for (size_t i = 0; i < entries.size(); ++i) {
        const CrashSnapshotEntry& e = entries[i];
        if (i) out += ',';
        out += "\n    { \"path\": ";
        AppendUtf8(out, QuoteJsonStringForCrashFile(e.Path));
        out += ", \"title\": ";
        AppendUtf8(out, QuoteJsonStringForCrashFile(e.Title));
        out += ", \"text\": ";
        AppendQuotedUtf8ForCrashFile(out, e.Text, e.TextBytes);
        if (e.Cut) out += ", \"cut\": true";
        out += " }";
    }
    out += "\n  ]\n}\n";
    return out;
}

std::wstring FormatCrashSnapshotJson(const std::vector<CrashSnapshotTab>& tabs, int active) {
    std::wstring out = L"{\n  \"active\": " + std::to_wstring(active) + L",\n  \"tabs\": [";
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (i) out += L',';
        out += L"\n    { \"path\": " + QuoteJsonStringForCrashFile(tabs[i].Path) + L", \"title\": " +
               QuoteJsonStringForCrashFile(tabs[i].Title) + L", \"text\": " + QuoteJsonStringForCrashFile(tabs[i].Text);
        if (tabs[i].Cut) out += L", \"cut\": true";
        out += L" }";
    }
    out += L"\n  ]\n}\n";
    return out;
}

std::vector<CrashSnapshotTab> ParseCrashSnapshotJson(const std::wstring& text) {
    std::vector<CrashSnapshotTab> tabs;
    for (const std::wstring& object : JsonArrayObjects(text, L"tabs")) {
        CrashSnapshotTab tab;
        tab.Path = JsonGetStringValueWithUnicode(object, L"path");
        tab.Title = JsonGetStringValueWithUnicode(object, L"title");
        tab.Text = JsonGetStringValueWithUnicode(object, L"text");
        tab.Cut = HasTrueValue(object, L"cut") ? 1 : 0;
        tabs.push_back(std::move(tab));
    }
    return tabs;
}

size_t SnapshotCutLength(const char* bytes, size_t length, size_t limit) {
    if (length <= limit) return length;
    size_t m = limit;
    // At most three steps: a longer run of continuation bytes is not one character.
    for (int step = 0; step < 3 && m > 0 && (static_cast<unsigned char>(bytes[m]) & 0xC0) == 0x80; ++step) --m;
    return m;
}

std::string SanitizeUtf8(const char* bytes, size_t length) {
    if (length == 0) return {};
    int valid = 0;
    ScanUtf8AndLineEnds(reinterpret_cast<const uint8_t*>(bytes), length, &valid, nullptr, nullptr, nullptr);
    if (valid) return std::string(bytes, length);
    return Utf16ToUtf8(Utf8BytesToUtf16(bytes, length));
}

uint64_t SnapshotHash(const void* bytes, size_t length, uint64_t seed) {
    // Four independent lanes of 64-bit multiply-rotate rounds, so the loop runs at memory speed.
    const uint64_t p1 = 0x9E3779B185EBCA87ull, p2 = 0xC2B2AE3D27D4EB4Full, p3 = 0x165667B19E3779F9ull;
    auto round = [&](uint64_t acc, uint64_t w) {
        acc += w * p2;
        acc = (acc << 31) | (acc >> 33);
        return acc * p1;
    };
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    uint64_t a = seed + p1 + p2, b = seed + p2, c = seed, d = seed - p1;
    size_t i = 0;
    for (; i + 32 <= length; i += 32) {
        uint64_t w[4];
        std::memcpy(w, p + i, 32);
        a = round(a, w[0]);
        b = round(b, w[1]);
        c = round(c, w[2]);
        d = round(d, w[3]);
    }
    uint64_t h = ((a << 1) | (a >> 63)) + ((b << 7) | (b >> 57)) + ((c << 12) | (c >> 52)) + ((d << 18) | (d >> 46));
    for (uint64_t lane : {a, b, c, d}) h = (h ^ round(0, lane)) * p1 + p3;
    for (; i + 8 <= length; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = round(h, w) + p3;
    }
    for (; i < length; ++i) h = round(h, p[i] + 0x100ull) + p3;
    h ^= length * p3;
    h ^= h >> 33;
    h *= p2;
    h ^= h >> 29;
    return h;
}

// ---- Project files

std::wstring FormatProjectFile(const std::wstring& folder, const std::vector<std::wstring>& paths) {
    std::wstring out = L"{\n  \"folder\": \"" + JsonEscapeBackslashesAndQuotes(folder) + L"\",\n  \"open_files\": [";
    for (size_t i = 0; i < paths.size(); ++i) {
        if (i) out += L',';
        out += L"\n    \"" + JsonEscapeBackslashesAndQuotes(paths[i]) + L"\"";
    }
    out += L"\n  ]\n}\n";
    return out;
}

ProjectContents ParseProjectFile(const std::wstring& text) {
    ProjectContents contents;
    const std::wstring folderKey = L"\"folder\": \"";
    size_t at = text.find(folderKey);
    if (at == std::wstring::npos) return contents;
    size_t closing = 0;
    if (!DecodeProjectString(text, at + folderKey.size(), contents.Folder, closing)) {
        contents.Folder.clear();
        return contents;
    }
    contents.HasFolder = 1;
    size_t key = text.find(L"\"open_files\"");
    if (key == std::wstring::npos) return contents;
    size_t open = text.find(L'[', key);
    if (open == std::wstring::npos) return contents;
    size_t end = FindJsonArrayEnd(text, open);
    if (end == std::wstring::npos) return contents;
    size_t cursor = open + 1;
    while (cursor < end) {
        size_t quote = text.find(L'"', cursor);
        if (quote == std::wstring::npos || quote >= end) break;
        std::wstring value;
        if (!DecodeProjectString(text, quote + 1, value, closing)) break;
        if (!value.empty()) contents.Files.push_back(value);
        cursor = closing + 1;
    }
    return contents;
}
