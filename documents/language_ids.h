// The language of a document, derived from its file name. Pure functions over text; the editor
// layer styles by these ids, the document layer stores one per tab.
#pragma once
#include <string>

#include "base/ascii_case.h"

// The language of a tab (DocumentTab::Language holds one of these as an int).
enum LanguageId : int {
    LangPlainText = 0, LangCpp = 1, LangCSharp = 2, LangPython = 3, LangJsTs = 4, LangJson = 5,
    LangHtml = 6, LangCss = 7, LangMarkdown = 8, LangXml = 9, LangShell = 10, LangJava = 11,
    LangGo = 12, LangRust = 13, LangSql = 14, LangYaml = 15, LangIni = 16, LangToml = 17,
    LangPhp = 18, LangBatch = 19, LangLog = 20, LangCMake = 21,
};
constexpr int LanguageCount = 22;

struct LanguageSuffix {
    const wchar_t* Suffix;  // lower case, with its dot
    int Language;
};
// Searched from the first row; the first suffix that ends the lower-cased path wins.
constexpr int LanguageSuffixCount = 33;
extern const LanguageSuffix LanguageSuffixTable[LanguageSuffixCount];
// Shell start-up files recognised by their exact (lower-cased) leaf name.
constexpr int ShellStartupNameCount = 7;
extern const wchar_t* const ShellStartupNames[ShellStartupNameCount];

// The language for a path or bare file name (LangPlainText when nothing matches).
int LanguageFromFileName(const std::wstring& path);
// A makefile by its name: Makefile, makefile, GNUmakefile or *.mk (letters A-Z in any case).
// Such a file is plain text to the table above but has make's own rules for its lines.
bool IsMakefileName(const std::wstring& path);

// ---- File-name matching shared with other lookups by suffix (after LowerAsciiLetters: file
// names may hold other letters whose case the platform folds differently).
bool EndsWithSuffix(const std::wstring& text, const wchar_t* suffix);
