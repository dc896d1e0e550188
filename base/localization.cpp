/*
 * Defines the global language value, which starts as English.
 */
#include "base/localization.h"

int CurrentUiLanguage = UiEnglish;
