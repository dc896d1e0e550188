// Relabelling the process-wide menu model and the windows that show its texts.
#include <windows.h>

#include "documents/document_tab.h"
#include "documents/settings.h"
#include "search/find_panel.h"
#include "search/quick_open.h"
#include "ui/commands.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/menu_model.h"
#include "ui/recent_files_menu.h"

namespace {

// The tab the context menu was opened for counts as pinned only when ContextMenuTabIndex lies
// inside DocumentTabs; -1 or an index left over from a closed tab reads as unpinned instead of
// indexing out of range.
bool ContextTabPinned() {
    return ContextMenuTabIndex >= 0 && ContextMenuTabIndex < (int)DocumentTabs.size() &&
           DocumentTabs[ContextMenuTabIndex].Pinned;
}

}  // namespace

void RelabelMenusForLanguage() {
    // A model with fewer than MenuBarMenuCount menus has not been built yet, so none of the
    // windows below are refreshed either.
    if (Menus.size() < (size_t)MenuBarMenuCount) return;
    // The current macro state and the context tab's pin state are passed so the toggled captions
    // come out right in the new language.
    RelabelMenuModel(Menus, SubmenuLists, UiIni.CurrentUiLanguage, MacroRecording != 0, ContextTabPinned());
    RebuildRecentFilesMenu();
    // The go-to box may not exist yet or may already be destroyed; IsWindow keeps SetWindowTextW
    // off a dead handle.
    if (GoToLineLabel && IsWindow(GoToLineLabel)) SetWindowTextW(GoToLineLabel, Localized(GoToBoxTexts, GoToBoxLabel));
    if (GoToLineButton && IsWindow(GoToLineButton)) {
        SetWindowTextW(GoToLineButton, Localized(GoToBoxTexts, GoToBoxButton));
        InvalidateRect(GoToLineButton, nullptr, TRUE);  // owner-drawn: paints its text itself
    }
    if (FindPanelWindow && IsWindow(FindPanelWindow)) InvalidateRect(FindPanelWindow, nullptr, TRUE);
    // Only the menu bar band is invalidated, without erasing, since the menu bar paints its own
    // titles.
    if (MainWindow && IsWindow(MainWindow)) InvalidateRect(MainWindow, &Layout.MenuBar, FALSE);
}

void RelabelPinTabItem() {
    // MenuTabContext is the last index, so the model needs more than MenuTabContext menus before
    // that slot can be read.
    if (Menus.size() <= (size_t)MenuTabContext) return;
    const wchar_t* text = Localized(PinTabCaptions, ContextTabPinned() ? PinCaptionUnpin : PinCaptionPin);
    for (MenuItem& item : Menus[MenuTabContext].Items) {
        // Every item carrying CmdTabPin is updated, so the caption follows the tab's state each
        // time the menu opens.
        if (item.Id == CmdTabPin) item.Label = text;
    }
}
