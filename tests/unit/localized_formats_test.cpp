// Localized texts that take values: every language takes the same values in the same order.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "documents/insertion_guard.h"
#include "documents/open_save.h"
#include "documents/session.h"
#include "documents/tabs.h"
#include "search/find_all.h"
#include "support/test_support.h"

namespace {

// The conversions of a format text in order ("%d", "%s", ...); "%%" is no conversion.
std::vector<std::wstring> Conversions(const wchar_t* text) {
    std::vector<std::wstring> out;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p != L'%') continue;
        if (p[1] == L'%') {
            ++p;
            continue;
        }
        const wchar_t* start = p++;
        while (*p && !wcschr(L"diouxXsScfeEgGp", *p)) ++p;
        if (!*p) break;
        out.emplace_back(start, static_cast<size_t>(p - start + 1));
    }
    return out;
}

template <size_t N>
void ExpectEnglishConversionsEverywhere(const char* name, const wchar_t* const (&table)[UiLanguageCount][N]) {
    for (size_t column = 0; column < N; ++column) {
        const std::vector<std::wstring> english = Conversions(table[UiEnglish][column]);
        for (int language = 0; language < UiLanguageCount; ++language) {
            EXPECT_EQ(Conversions(table[language][column]), english)
                << name << " column " << column << ", language " << language << ": "
                << Narrow(table[language][column]);
        }
    }
}

// The digits that stand last before `word` in text, or "" when none do.
std::wstring NumberBefore(const std::wstring& text, const std::wstring& word) {
    const size_t at = text.find(word);
    if (at == std::wstring::npos) return L"";
    size_t end = at;
    while (end > 0 && !iswdigit(text[end - 1])) --end;
    size_t start = end;
    while (start > 0 && iswdigit(text[start - 1])) --start;
    return text.substr(start, end - start);
}

}  // namespace

TEST(LocalizedFormats, EveryLanguageTakesTheEnglishValuesInTheirOrder) {
    ExpectEnglishConversionsEverywhere("FindSummaryText", FindSummaryText);
    ExpectEnglishConversionsEverywhere("TabPromptTexts", TabPromptTexts);
    ExpectEnglishConversionsEverywhere("InsertionTexts", InsertionTexts);
    ExpectEnglishConversionsEverywhere("FileReadErrorText", FileReadErrorText);
    ExpectEnglishConversionsEverywhere("ReplaceFileQuestionText", ReplaceFileQuestionText);
    ExpectEnglishConversionsEverywhere("SaveTargetTexts", SaveTargetTexts);
    ExpectEnglishConversionsEverywhere("RenameTexts", RenameTexts);
    ExpectEnglishConversionsEverywhere("CrashRecoveryTexts", CrashRecoveryTexts);
}

// The summary takes the hit count, then the file count: in every language the file count
// must be the number that goes with the word for files.
TEST(LocalizedFormats, TheFindSummaryPutsTheFileCountWithTheWordForFiles) {
    const wchar_t* const filesWord[UiLanguageCount] = {
        L"\u0645\u0644\u0641",                          // Arabic
        L"berkas",                                      // Indonesian
        L"\u6587\u4EF6",                                // Chinese
        L"Dateien",                                     // German
        L"files",                                       // English
        L"archivos",                                    // Spanish
        L"fichiers",                                    // French
        L"\u092B\u093C\u093E\u0907\u0932",              // Hindi
        L"file",                                        // Italian
        L"\u30D5\u30A1\u30A4\u30EB",                    // Japanese
        L"\uD30C\uC77C",                                // Korean
        L"bestanden",                                   // Dutch
        L"\u0641\u0627\u06CC\u0644",                    // Persian
        L"plikach",                                     // Polish
        L"arquivos",                                    // Portuguese
        L"\u0444\u0430\u0439\u043B",                    // Russian
        L"\u0E44\u0E1F\u0E25\u0E4C",                    // Thai
        L"dosya",                                       // Turkish
        L"\u0444\u0430\u0439\u043B",                    // Ukrainian
        L"t\u1EC7p",                                    // Vietnamese
    };
    for (int language = 0; language < UiLanguageCount; ++language) {
        wchar_t text[160];
        swprintf(text, 160, FindSummaryText[language][0], 7, 3);  // 7 hits in 3 files
        EXPECT_EQ(NumberBefore(text, filesWord[language]), L"3") << "language " << language << ": " << Narrow(text);
        EXPECT_NE(std::wstring(text).find(L'7'), std::wstring::npos) << Narrow(text);
    }
}
