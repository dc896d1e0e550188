// The find options the find panel sets and both the text and the hex search follow (ui.ini
// keys findCase, findWord, findRegex, findAllFiles, findPreserve).
// They are fields of UiIni.
#pragma once
#include "base/ui_ini.h"
