// ui.ini: the window's view switches, kept beside settings.json (its format: documents/settings.h).
#pragma once
#include "documents/settings.h"

// Writes ui.ini from the current values; false when there is no settings folder or the write fails.
bool SaveUiPrefs();
// Reads ui.ini over the current values (nothing changes when it is missing or empty).
void LoadUiPrefs();

// The current ui.ini values as a record, and back (used by the load and save functions above).
UiPrefs CurrentUiPrefs();
void ApplyUiPrefs(const UiPrefs& prefs);
