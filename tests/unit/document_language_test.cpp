/*
 * Checks how a file's path picks a language id, the display name of each id, and the badge drawn
 * for a file type. The suffix table is compared row by row, in order, with a local copy, and each
 * row is also run through LanguageFromFileName, so a reordered, added or dropped row fails. The
 * path cases pin down case folding, which part of a path is looked at, and the leaf-name rules for
 * shell profiles and CMakeLists.txt. The badge cases fix the colours and label per suffix and the
 * fallback for names with no known suffix.
 */
#include <gtest/gtest.h>
#include <climits>
#include <string>
#include "editor/languages.h"
#include "support/test_support.h"

TEST(DocumentLanguage, SuffixTableHoldsEveryRowInSearchOrder) {
    // Languages are given here by number; they share the id space that the DisplayNames test
    // indexes, so 1 is C/C++ and 21 is CMake there.
    const LanguageSuffix expected[] = {
        {L".cpp", 1}, {L".cc", 1}, {L".c", 1}, {L".h", 1}, {L".hpp", 1}, {L".cs", 2}, {L".py", 3}, {L".js", 4},
        {L".ts", 4}, {L".json", 5}, {L".html", 6}, {L".htm", 6}, {L".css", 7}, {L".md", 8}, {L".xml", 9},
        {L".sh", 10}, {L".bash", 10}, {L".zsh", 10}, {L".java", 11}, {L".go", 12}, {L".rs", 13}, {L".sql", 14},
        {L".yaml", 15}, {L".yml", 15}, {L".ini", 16}, {L".cfg", 16}, {L".conf", 16}, {L".toml", 17},
        {L".php", 18}, {L".bat", 19}, {L".cmd", 19}, {L".log", 20}, {L".cmake", 21},
    };
    // Ties the local list to the table's length at compile time, so a row added to the table
    // without one here stops the build instead of going unchecked.
    static_assert(sizeof(expected) / sizeof(expected[0]) == LanguageSuffixCount);
    for (int i = 0; i < LanguageSuffixCount; ++i) {
        // The suffix text is compared, not the pointer, because the two arrays hold separate
        // literals.
        EXPECT_EQ(std::wstring(LanguageSuffixTable[i].Suffix), expected[i].Suffix) << "row " << i;
        EXPECT_EQ(LanguageSuffixTable[i].Language, expected[i].Language) << "row " << i;
        // Each suffix, alone and after a name, selects its row's language.
        EXPECT_EQ(LanguageFromFileName(std::wstring(L"file") + expected[i].Suffix), expected[i].Language);
        // A name that is nothing but the suffix, with nothing before the dot, still maps to that
        // suffix's language.
        EXPECT_EQ(LanguageFromFileName(expected[i].Suffix), expected[i].Language);
    }
}

TEST(DocumentLanguage, NamesAndPaths) {
    struct Case { const wchar_t* path; int language; };
    // Upper-case suffixes map like lower-case ones, CMakeLists.txt counts only as the whole last
    // part of a path in any case, and a shell leaf name must match exactly apart from case, so
    // my.bashrc stays plain text.
    const Case cases[] = {
        {L"Main.CPP", LangCpp},
        {L"README.MD", LangMarkdown},
        {L"x.cs", LangCSharp},
        {L"C:\\proj\\CMakeLists.txt", LangCMake},
        {L"cmakelists.TXT", LangCMake},
        {L"C:\\proj\\sub\\CMakeLists.txt.bak", LangPlainText},
        {L"C:\\proj\\notCMakeLists.txt", LangPlainText},
        {L"notes.txt", LangPlainText},
        {L"C:\\home\\.bashrc", LangShell},
        {L"/home/u/.bash_profile", LangShell},
        {L".bash_login", LangShell},
        {L"C:/x/.profile", LangShell},
        {L".zshrc", LangShell},
        {L".zprofile", LangShell},
        {L".zlogin", LangShell},
        {L"my.bashrc", LangPlainText},
        {L".BASHRC", LangShell},
        {L"app.jsx", LangPlainText},
        {L"data.markdown", LangPlainText},
        {L"", LangPlainText},
        {L".py", LangPython},
        // The whole path is tested: a folder's suffix never counts, the last part does.
        {L"C:\\src.py\\notes", LangPlainText},
        {L"C:\\src\\.bashrc\\x.go", LangGo},
        {L"C:\\cmakelists.txt\\readme", LangPlainText},
        // A suffix wins over the leaf-name rules.
        {L"C:\\home\\.bashrc.py", LangPython},
        // Only A-Z are lower-cased: an accented capital stays as it is.
        {L"x.\u00C7PP", LangPlainText},
        {L"X.Json", LangJson},
        {L"page.HTM", LangHtml},
        {L"build.Cmd", LangBatch},
        {L"server.LOG", LangLog},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageFromFileName(c.path), c.language) << Narrow(c.path);
}

TEST(DocumentLanguage, DisplayNames) {
    const wchar_t* const names[] = {L"Plain", L"C/C++", L"C#", L"Python", L"JS/TS", L"JSON", L"HTML", L"CSS",
                                    L"Markdown", L"XML", L"Shell", L"Java", L"Go", L"Rust", L"SQL", L"YAML",
                                    L"INI", L"TOML", L"PHP", L"Batch", L"Log", L"CMake"};
    for (int id = 0; id < LanguageCount; ++id) EXPECT_STREQ(GetLanguageDisplayName(id), names[id]) << id;
    // Ids outside the listed range fall back to the plain-text name; 22 is one past the last name
    // above, and INT_MIN checks a far negative id.
    for (int id : {-1, 22, 1000, INT_MIN}) EXPECT_STREQ(GetLanguageDisplayName(id), L"Plain") << id;
}

TEST(FileTypeBadgeChoice, FirstMatchingSuffixGivesColoursAndLabel) {
    struct Case { const wchar_t* name; COLORREF back; COLORREF text; const wchar_t* label; };
    // Several suffixes share one badge (.js, .jsx and .mjs; .md and .markdown; the C family), and
    // .go and .bashrc, though they have languages, get the default grey badge, so badges are
    // chosen by their own suffix list and not by the language table.
    const Case cases[] = {
        {L"app.jsx", 0x1EDFF7, 0x000000, L"JS"},
        {L"a.MJS", 0x1EDFF7, 0x000000, L"JS"},
        {L"site.css", 0xE44D26, 0xFFFFFF, L"CSS"},
        {L"README.MD", 0xA13F08, 0xFFFFFF, L"MD"},
        {L"data.markdown", 0xA13F08, 0xFFFFFF, L"MD"},
        {L"index.htm", 0x264CE3, 0xFFFFFF, L"HT"},
        {L"run.py", 0xAB7637, 0xFFFFFF, L"PY"},
        {L"a.json", 0x3AB4C9, 0x000000, L"{}"},
        {L"pom.xml", 0x4AC38B, 0x000000, L"XML"},
        {L"main.cc", 0x5A5A5A, 0xE0E0E0, L"C"},
        {L"x.hpp", 0x5A5A5A, 0xE0E0E0, L"C"},
        {L"x.cs", 0x6A6A6A, 0xE0E0E0, L"#"},
        {L"notes.txt", 0x5A5A5A, 0xE0E0E0, L"TX"},
        {L"main.go", 0x4A4A4A, 0xC0C0C0, L"\u00B7"},
        {L".bashrc", 0x4A4A4A, 0xC0C0C0, L"\u00B7"},
        {L"", 0x4A4A4A, 0xC0C0C0, L"\u00B7"},
    };
    for (const Case& c : cases) {
        const FileTypeBadge badge = GetFileTypeBadge(c.name);
        EXPECT_EQ(badge.BackColor, c.back) << Narrow(c.name);
        EXPECT_EQ(badge.TextColor, c.text) << Narrow(c.name);
        EXPECT_STREQ(badge.Label, c.label) << Narrow(c.name);
    }
    // Badge colours are packed 0x00BBGGRR: the JS badge is the familiar yellow #F7DF1E.
    const FileTypeBadge js = GetFileTypeBadge(L"a.js");
    // Red reads 0xF7 and blue 0x1E, the reverse of the literal's byte order, which shows the case
    // table above is written in that packed order.
    EXPECT_EQ(GetRValue(js.BackColor), 0xF7);
    EXPECT_EQ(GetBValue(js.BackColor), 0x1E);
}
