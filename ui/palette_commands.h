// The command palette's command rows: the commands it offers, in its order, and their labels
// as the menus give them.
#pragma once
#include <string>

#include "base/localization.h"

// Columns of PaletteCommandNames: the commands 220-224, which no menu labels.
enum PaletteCommandNameColumn : size_t {
    PaletteNameCommandPalette,
    PaletteNameBuild,
    PaletteNameCancelBuild,
    PaletteNameRecordMacro,
    PaletteNamePlayMacro,
    PaletteCommandNameCount
};
extern LocalizedTable<PaletteCommandNameCount> PaletteCommandNames;

// Columns of PaletteOwnCommandNames: the palette's commands that no menu item names.
enum PaletteOwnNameColumn : size_t {
    PaletteNameNextTab,
    PaletteNamePreviousTab,
    PaletteNameExpandSelection,
    PaletteNameSelectWordOrFirstLine,
    PaletteNameCollapseSelections,
    PaletteNameSplitSelectionIntoLines,
    PaletteNameGotoFile,
    PaletteNameKeyBindingsFile,
    PaletteOwnNameCount
};
extern LocalizedTable<PaletteOwnNameCount> PaletteOwnCommandNames;

constexpr int PaletteCommandCount = 66;
extern const int PaletteCommandIds[PaletteCommandCount];

// The palette label of a command from the menu model (Menus, SubmenuLists) in the current language.
std::wstring CommandLabel(int id);
// The command rows, in PaletteCommandIds order, replace PaletteItems and PaletteAllItems.
void BuildCommandItems();
