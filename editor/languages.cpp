#include "editor/languages.h"

const LanguageSuffix LanguageSuffixTable[LanguageSuffixCount] = {
    {L".cpp", LangCpp}, {L".cc", LangCpp}, {L".c", LangCpp}, {L".h", LangCpp}, {L".hpp", LangCpp},
    {L".cs", LangCSharp},
    {L".py", LangPython},
    {L".js", LangJsTs}, {L".ts", LangJsTs},
    {L".json", LangJson},
    {L".html", LangHtml}, {L".htm", LangHtml},
    {L".css", LangCss},
    {L".md", LangMarkdown},
    {L".xml", LangXml},
    {L".sh", LangShell}, {L".bash", LangShell}, {L".zsh", LangShell},
    {L".java", LangJava},
    {L".go", LangGo},
    {L".rs", LangRust},
    {L".sql", LangSql},
    {L".yaml", LangYaml}, {L".yml", LangYaml},
    {L".ini", LangIni}, {L".cfg", LangIni}, {L".conf", LangIni},
    {L".toml", LangToml},
    {L".php", LangPhp},
    {L".bat", LangBatch}, {L".cmd", LangBatch},
    {L".log", LangLog},
    {L".cmake", LangCMake},
};

const wchar_t* const ShellStartupNames[ShellStartupNameCount] = {
    L".bashrc", L".bash_profile", L".bash_login", L".profile", L".zshrc", L".zprofile", L".zlogin",
};

namespace {

const wchar_t* const DisplayNames[LanguageCount] = {
    L"Plain", L"C/C++", L"C#", L"Python", L"JS/TS", L"JSON", L"HTML", L"CSS", L"Markdown", L"XML", L"Shell",
    L"Java", L"Go", L"Rust", L"SQL", L"YAML", L"INI", L"TOML", L"PHP", L"Batch", L"Log", L"CMake",
};

// Only A-Z: file names may hold other letters whose case the platform folds differently.
std::wstring LowerAsciiLetters(const std::wstring& text) {
    std::wstring lower = text;
    for (wchar_t& c : lower)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return lower;
}

bool EndsWith(const std::wstring& text, const wchar_t* suffix) {
    const size_t n = wcslen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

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

int LanguageFromFileName(const std::wstring& path) {
    const std::wstring lower = LowerAsciiLetters(path);
    for (const LanguageSuffix& row : LanguageSuffixTable)
        if (EndsWith(lower, row.Suffix)) return row.Language;
    const size_t sep = lower.find_last_of(L"\\/");
    const std::wstring leaf = sep == std::wstring::npos ? lower : lower.substr(sep + 1);
    for (const wchar_t* name : ShellStartupNames)
        if (leaf == name) return LangShell;
    if (leaf == L"cmakelists.txt") return LangCMake;
    return LangPlainText;
}

const wchar_t* GetLanguageDisplayName(int language) {
    if (language < 1 || language >= LanguageCount) return DisplayNames[LangPlainText];
    return DisplayNames[language];
}

FileTypeBadge GetFileTypeBadge(const std::wstring& name) {
    const std::wstring lower = LowerAsciiLetters(name);
    for (const BadgeRow& row : BadgeRows)
        for (const wchar_t* suffix : row.Suffixes)
            if (suffix && EndsWith(lower, suffix)) return row.Badge;
    return DefaultBadge;
}
