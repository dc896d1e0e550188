/*
 * Maps a file name to a LanguageId by lower-casing it and trying, in turn, the suffix table, the
 * exact shell start-up leaf names and the CMake list file name. Plain text is the fallback.
 * Makefiles are told apart by a separate leaf test.
 */
#include "documents/language_ids.h"

#include <cwchar>

// Suffixes are matched against the whole lower-cased path, not just its leaf, so "c:\src\a.h" and
// "a.h" both give LangCpp. ".txt" is absent, which is why CMakeLists.txt needs its own test.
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

bool EndsWithSuffix(const std::wstring& text, const wchar_t* suffix) {
    const size_t n = wcslen(suffix);
    // The size test comes first so that text.size() - n cannot wrap for a suffix longer than the
    // text.
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

namespace {

// The part after the last separator of an already lower-cased path.
std::wstring LeafOf(const std::wstring& lower) {
    const size_t sep = lower.find_last_of(L"\\/");
    // A path ending in a separator yields an empty leaf, which matches no name.
    return sep == std::wstring::npos ? lower : lower.substr(sep + 1);
}

}  // namespace

int LanguageFromFileName(const std::wstring& path) {
    const std::wstring lower = LowerAsciiLetters(path);
    for (const LanguageSuffix& row : LanguageSuffixTable)
        if (EndsWithSuffix(lower, row.Suffix)) return row.Language;
    const std::wstring leaf = LeafOf(lower);
    for (const wchar_t* name : ShellStartupNames)
        if (leaf == name) return LangShell;
    if (leaf == L"cmakelists.txt") return LangCMake;
    return LangPlainText;
}

bool IsMakefileName(const std::wstring& path) {
    const std::wstring leaf = LeafOf(LowerAsciiLetters(path));
    // For example, "Makefile.am" gives false, while "rules.mk" gives true.
    return leaf == L"makefile" || leaf == L"gnumakefile" || EndsWithSuffix(leaf, L".mk");
}
