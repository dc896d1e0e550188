// ui.ini: the window's view switches, kept beside settings.json.
#include "ui/ui_prefs.h"

#include "documents/settings.h"

#include "editor/editor_config.h"
#include "search/find_replace.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/side_bar.h"
#include "ui/themes.h"
#include <iterator>

namespace {

// Each ui.ini value but Maximized and the process-wide int that holds it. Maximized is written
// from the window's state and read into StartMaximized.
struct UiPrefBinding {
    int UiPrefs::*Field;
    int* Value;
};
const UiPrefBinding UiPrefBindings[] = {
    {&UiPrefs::Language, &CurrentUiLanguage},
    {&UiPrefs::Theme, &CurrentUiTheme},
    {&UiPrefs::Scheme, &CurrentColorScheme},
    {&UiPrefs::SideBar, &SideBarVisible},
    {&UiPrefs::Status, &StatusBarVisible},
    {&UiPrefs::Outline, &OutlineVisible},
    {&UiPrefs::ViewWs, &ViewWhitespace},
    {&UiPrefs::ViewEol, &ViewLineEndings},
    {&UiPrefs::ViewIndent, &ViewIndentGuides},
    {&UiPrefs::AutoSave, &AutoSaveOnFocusLoss},
    {&UiPrefs::AutoReload, &AutoReloadExternalChanges},
    {&UiPrefs::FindCase, &FindMatchCase},
    {&UiPrefs::FindWord, &FindWholeWord},
    {&UiPrefs::FindRegex, &FindRegex},
    {&UiPrefs::FindAllFiles, &FindAllOpenFiles},
    {&UiPrefs::FindPreserve, &FindPreserveCase},
};
// A value added to UiPrefs needs its binding here.
static_assert(sizeof(UiPrefs) == (std::size(UiPrefBindings) + 1) * sizeof(int), "every ui.ini value is bound");

}  // namespace

UiPrefs CurrentUiPrefs() {
    UiPrefs p;
    p.Maximized = (WindowMaximized || FullScreenActive) ? 1 : 0;
    for (const UiPrefBinding& b : UiPrefBindings) p.*b.Field = *b.Value;
    return p;
}

void ApplyUiPrefs(const UiPrefs& p) {
    StartMaximized = p.Maximized;
    for (const UiPrefBinding& b : UiPrefBindings) *b.Value = p.*b.Field;
}

bool SaveUiPrefs() {
    std::wstring folder = GetSettingsFolder();
    if (folder.empty()) return false;
    return WriteSettingsFile(folder + L"ui.ini", FormatUiIni(CurrentUiPrefs()));
}

void LoadUiPrefs() {
    std::wstring text = ReadSettingsFile(L"ui.ini");
    if (text.empty()) return;
    UiPrefs p = CurrentUiPrefs();
    p.Maximized = StartMaximized;  // the file's maximised state is read into StartMaximized
    ParseUiIni(text, p);
    ApplyUiPrefs(p);
    // The older form holds the maximised state only.
    if (text.find(L'=') == std::wstring::npos) return;
    if (CurrentUiTheme != 0 || CurrentColorScheme != 0) ApplyThemeColors();
}
