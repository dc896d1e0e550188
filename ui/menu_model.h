// Menu model, UI languages and localized captions.
#pragma once
#include "ui/localization.h"

extern LocalizedTable<38> MenuItemCaptions;

// One row of a submenu list (a separator: Id 0, empty texts, Separator set).
#include <string>
#include <vector>
struct SubmenuEntry {
    int Id = 0;
    std::wstring Label;
    bool Separator = false;
    std::wstring ShortcutText;
};
// Which slot of SubmenuLists a submenu uses; a MenuItem with id -(k + 1) opens slot k.
enum SubmenuListId {
    SubmenuRecentFiles = 2, SubmenuLineEndings = 3, SubmenuEncodings = 4, SubmenuTextTools = 5, SubmenuHashes = 6,
};
// Seven slots once the model is built; empty before.
extern std::vector<std::vector<SubmenuEntry>> SubmenuLists;
// Assorted messages used by several features, by column.
extern LocalizedTable<21> GeneralMessages;
void BuildMenuModel();
void RelabelMenusForLanguage();
