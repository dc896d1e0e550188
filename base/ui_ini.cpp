/*
 * Defines the single process-wide UiPrefs, starting at its members' initial values.
 */
#include "base/ui_ini.h"

UiPrefs UiIni;
