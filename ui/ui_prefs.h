// ui.ini: the window's view switches, kept beside settings.json (its format: documents/settings.h;
// its values: UiIni, base/ui_ini.h).
#pragma once
#include "documents/settings.h"

// Writes ui.ini from the current values; false when there is no settings folder or the write fails.
bool SaveUiPrefs();
// Reads ui.ini over the current values (nothing changes when it is missing or empty).
void LoadUiPrefs();

// UiIni as ui.ini stores it: the maximised state is the window's, not the one read at start.
UiPrefs CurrentUiPrefs();
