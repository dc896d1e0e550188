// Interface texts exist in 20 languages. Each feature keeps its texts in a table with one
// row per language (the order of UiLanguage) and looks a text up at the moment it is
// shown, so a language change shows at the next repaint.
#pragma once
#include <cstddef>

#include "base/ui_ini.h"

enum UiLanguage {
    UiArabic, UiIndonesian, UiChinese, UiGerman, UiEnglish, UiSpanish, UiFrench, UiHindi, UiItalian, UiJapanese,
    UiKorean, UiDutch, UiPersian, UiPolish, UiPortuguese, UiRussian, UiThai, UiTurkish, UiUkrainian, UiVietnamese,
};
constexpr int UiLanguageCount = 20;
static_assert(UiPrefs{}.CurrentUiLanguage == UiEnglish, "English at start");

// The language in use is UiIni.CurrentUiLanguage.

template <size_t N>
using LocalizedTable = const wchar_t* const[UiLanguageCount][N];

// Text k of a table in the current language.
template <size_t N>
inline const wchar_t* Localized(const wchar_t* const (&table)[UiLanguageCount][N], size_t k) {
    int language = UiIni.CurrentUiLanguage;
    int row = (language >= 0 && language < UiLanguageCount) ? language : UiEnglish;
    return table[row][k];
}
