/*
 * Holds the current UI language, which starts as English.
 */
#include "ui/localization.h"

int CurrentUiLanguage = UiEnglish;
