// ui.ini: the window's view switches, kept beside settings.json.
#include "ui/ui_prefs.h"

#include "documents/settings.h"

#include "editor/editor_config.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/themes.h"

UiPrefs CurrentUiPrefs() {
    UiPrefs p = UiIni;
    p.StartMaximized = (WindowMaximized || FullScreenActive) ? 1 : 0;
    return p;
}

bool SaveUiPrefs() {
    std::wstring folder = GetSettingsFolder();
    if (folder.empty()) return false;
    return WriteSettingsFile(folder + L"ui.ini", FormatUiIni(CurrentUiPrefs()));
}

void LoadUiPrefs() {
    std::wstring text = ReadSettingsFile(L"ui.ini");
    if (text.empty()) return;
    ParseUiIni(text, UiIni);
    // The older form holds the maximised state only.
    if (text.find(L'=') == std::wstring::npos) return;
    if (UiIni.CurrentUiTheme != 0 || UiIni.CurrentColorScheme != 0) ApplyThemeColors();
}
