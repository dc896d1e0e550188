/*
 * Gives each language id its display name and picks a file-name badge by suffix. The name is
 * lowercased once, then the rows are tried in table order, and the first row with a matching
 * suffix wins; a single default badge covers names that match no row.
 */
#include "editor/languages.h"

namespace {

const wchar_t* const DisplayNames[LanguageCount] = {
    L"Plain", L"C/C++", L"C#", L"Python", L"JS/TS", L"JSON", L"HTML", L"CSS", L"Markdown", L"XML", L"Shell",
    L"Java", L"Go", L"Rust", L"SQL", L"YAML", L"INI", L"TOML", L"PHP", L"Batch", L"Log", L"CMake",
};

struct BadgeRow {
    const wchar_t* Suffixes[6];
    FileTypeBadge Badge;
};

const BadgeRow BadgeRows[] = {
    {{L".js", L".ts", L".jsx", L".tsx", L".mjs", L".cjs"}, {0x1EDFF7, 0x000000, L"JS"}},
    {{L".css"}, {0xE44D26, 0xFFFFFF, L"CSS"}},
    {{L".md", L".markdown"}, {0xA13F08, 0xFFFFFF, L"MD"}},
    {{L".html", L".htm"}, {0x264CE3, 0xFFFFFF, L"HT"}},
    {{L".py"}, {0xAB7637, 0xFFFFFF, L"PY"}},
    {{L".json"}, {0x3AB4C9, 0x000000, L"{}"}},
    {{L".xml"}, {0x4AC38B, 0x000000, L"XML"}},
    {{L".c", L".h", L".cpp", L".hpp", L".cc"}, {0x5A5A5A, 0xE0E0E0, L"C"}},
    {{L".cs"}, {0x6A6A6A, 0xE0E0E0, L"#"}},
    {{L".txt"}, {0x5A5A5A, 0xE0E0E0, L"TX"}},
};
const FileTypeBadge DefaultBadge = {0x4A4A4A, 0xC0C0C0, L"\u00B7"};

}  // namespace

const wchar_t* GetLanguageDisplayName(int language) {
    // Ids below 1, or at or past LanguageCount, read the plain-text entry instead of indexing
    // outside the table.
    if (language < 1 || language >= LanguageCount) return DisplayNames[LangPlainText];
    return DisplayNames[language];
}

FileTypeBadge GetFileTypeBadge(const std::wstring& name) {
    // Suffixes are matched in lowercase, so "Main.CPP" becomes "main.cpp" and matches the C row.
    const std::wstring lower = LowerAsciiLetters(name);
    for (const BadgeRow& row : BadgeRows)
        for (const wchar_t* suffix : row.Suffixes)
            if (suffix && EndsWithSuffix(lower, suffix)) return row.Badge;
    return DefaultBadge;
}
