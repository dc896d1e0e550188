// Interface texts exist in 20 languages. Each feature keeps its texts in a table with one
// row per language (the order of UiLanguage) and looks a text up at the moment it is
// shown, so a language change shows at the next repaint.
#pragma once
#include <cstddef>

enum UiLanguage {
    UiArabic, UiIndonesian, UiChinese, UiGerman, UiEnglish, UiSpanish, UiFrench, UiHindi, UiItalian, UiJapanese,
    UiKorean, UiDutch, UiPersian, UiPolish, UiPortuguese, UiRussian, UiThai, UiTurkish, UiUkrainian, UiVietnamese,
};
constexpr int UiLanguageCount = 20;

// The language in use (process-wide); English at start.
extern int CurrentUiLanguage;

template <size_t N>
using LocalizedTable = const wchar_t* const[UiLanguageCount][N];

// Text k of a table in the current language.
template <size_t N>
inline const wchar_t* Localized(const wchar_t* const (&table)[UiLanguageCount][N], size_t k) {
    int row = (CurrentUiLanguage >= 0 && CurrentUiLanguage < UiLanguageCount) ? CurrentUiLanguage : UiEnglish;
    return table[row][k];
}
