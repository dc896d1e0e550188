// Menu model, UI languages and localized captions.
#pragma once
#include <string>
#include <vector>

#include "base/general_messages.h"
#include "base/localization.h"

// ---- Menu records. A separator has id 0, empty texts and Separator set.
struct MenuItem {
    std::wstring Label;
    std::wstring ShortcutText;  // display only; the keys are decided by the key bindings
    int Id = 0;                 // a CommandId; -3 .. -7 open SubmenuLists slot -(Id + 1)
    bool Separator = false;
};
struct Menu {
    std::wstring Title;  // empty for the tab context menu
    std::vector<MenuItem> Items;
};
// One row of a submenu list (a separator: Id 0, empty texts, Separator set).
struct SubmenuEntry {
    int Id = 0;
    std::wstring Label;
    bool Separator = false;
    std::wstring ShortcutText;
};

// Index of each menu in Menus; the first ten form the menu bar, left to right. (The Help menu's
// index has a suffix because commctrl.h declares a function MenuHelp.)
enum MenuIndex {
    MenuFile = 0, MenuEdit, MenuFind, MenuGoto, MenuView, MenuTools, MenuProject, MenuPreferences, MenuLanguage,
    MenuHelpIndex, MenuTabContext,
};
constexpr int MenuBarMenuCount = 10;
constexpr int MenuCount = 11;

// Which slot of SubmenuLists a submenu uses; a MenuItem with id -(k + 1) opens slot k.
enum SubmenuListId {
    SubmenuRecentFiles = 2, SubmenuLineEndings = 3, SubmenuEncodings = 4, SubmenuTextTools = 5, SubmenuHashes = 6,
};
constexpr int SubmenuListCount = 7;

// The model, on the UI thread for the life of the process; empty until BuildMenuModel.
extern std::vector<Menu> Menus;
// Seven slots once the model is built; empty before.
extern std::vector<std::vector<SubmenuEntry>> SubmenuLists;

// ---- Localized captions (one row per UiLanguage).
// Each language's own name; the Language menu shows the whole column, unchanged by the language.
extern LocalizedTable<1> UiLanguageNames;
// Columns of MenuTitleCaptions: the menu titles (View before Goto), two submenu titles and the
// status bar's words.
enum MenuTitleColumn : size_t {
    TitleFile, TitleEdit, TitleFind, TitleView, TitleGoto, TitleTools, TitleProject, TitlePreferences,
    TitleLanguage, TitleHelp, TitleColorScheme, TitleTheme,
    StatusWordLine,      // "Ln"
    StatusWordColumn,    // "Col"
    StatusWordSelected,  // "selected"
    StatusWordSpaces,    // "Spaces"
    StatusWordTabSize,   // "Tab Size"
    StatusWordInvalidBytes,  // "invalid bytes", after "UTF-8" for text with malformed bytes
    MenuTitleCaptionCount
};
extern LocalizedTable<MenuTitleCaptionCount> MenuTitleCaptions;
// Item captions, also toolbar tooltips and dialog captions (31, 32, 34 serve the settings dialog).
// The menu model takes most columns in order; the ones read by name:
enum MenuItemCaptionColumn : size_t {
    ItemCaptionFind = 17,
    ItemCaptionReplace = 18,
    ItemCaptionSettings = 29,
    ItemCaptionColorScheme = 31,
    ItemCaptionTheme = 32,
    ItemCaptionHomepage = 33,
    ItemCaptionNewVersion = 34,
    ItemCaptionAbout = 35,
    ItemCaptionZoomIn = 36,
    ItemCaptionZoomOut = 37,
    MenuItemCaptionCount
};
extern LocalizedTable<MenuItemCaptionCount> MenuItemCaptions;
extern LocalizedTable<1> HexModeCaption;
enum FoldOutlineColumn : size_t { FoldCaptionFoldAll, FoldCaptionOutline, FoldOutlineCaptionCount };
extern LocalizedTable<FoldOutlineCaptionCount> FoldOutlineCaptions;  // "Fold All", "Outline"
enum IndentColumn : size_t { IndentCaptionIncrease, IndentCaptionDecrease, IndentCaptionCount };
extern LocalizedTable<IndentCaptionCount> IndentCaptions;
extern LocalizedTable<1> PrintCaption;
enum BuildMacroColumn : size_t {
    BuildCaptionBuild,          // "Build"
    BuildCaptionCancel,         // "Cancel Build"
    BuildCaptionRecordMacro,    // "Record Macro"
    BuildCaptionPlayMacro,      // "Playback Macro"
    BuildCaptionConfig,         // "Build Config"
    BuildCaptionStopRecording,  // "Stop Recording"
    BuildMacroCaptionCount
};
extern LocalizedTable<BuildMacroCaptionCount> BuildMacroCaptions;
enum AutoSaveReloadColumn : size_t { AutoCaptionSave, AutoCaptionReload, AutoSaveReloadCaptionCount };
extern LocalizedTable<AutoSaveReloadCaptionCount> AutoSaveReloadCaptions;
// The bookmark items, the text tools (in their submenu's order) and "Split View".
enum BookmarkTextToolColumn : size_t {
    BookmarkCaptionToggle, BookmarkCaptionNext, BookmarkCaptionPrevious, BookmarkCaptionClear,
    TextToolCaptionFirst,  // "Upper Case"; the submenu's items follow in order
    TextToolCaptionLast = TextToolCaptionFirst + 7,  // "Word Count"
    SplitViewCaption,
    BookmarkTextToolCaptionCount
};
extern LocalizedTable<BookmarkTextToolCaptionCount> BookmarkTextToolCaptions;
extern LocalizedTable<1> ResetZoomCaption;
extern LocalizedTable<1> ColumnEditCaption;
enum PinTabColumn : size_t { PinCaptionPin, PinCaptionUnpin, PinTabCaptionCount };
extern LocalizedTable<PinTabCaptionCount> PinTabCaptions;  // "Pin Tab", "Unpin Tab"
extern LocalizedTable<1> TextToolsCaption;
// The tab context menu's items 700-709, in command order from "Close".
enum TabMenuColumn : size_t { TabCaptionClose, TabMenuCaptionCount = 10 };
extern LocalizedTable<TabMenuCaptionCount> TabMenuCaptions;
enum TabMenuCloseColumn : size_t { TabCaptionCloseOthers, TabCaptionCloseRight, TabMenuCloseCaptionCount };
extern LocalizedTable<TabMenuCloseCaptionCount> TabMenuCloseCaptions;  // "Close Others", "Close Right"
extern LocalizedTable<1> EncodingConversionCaption;
extern LocalizedTable<1> LineEndingsCaption;
enum GotoColumn : size_t { GotoCaptionFile, GotoCaptionSymbol, GotoCaptionLine, GotoCaptionCount };
extern LocalizedTable<GotoCaptionCount> GotoCaptions;
enum ViewOptionColumn : size_t {
    ViewCaptionWhitespace, ViewCaptionLineEndings, ViewCaptionIndentGuides, ViewOptionCaptionCount
};
extern LocalizedTable<ViewOptionCaptionCount> ViewOptionCaptions;
// "Tabs to Spaces", "Spaces to Tabs", then the line commands 146-149 and 157.
enum LineEditColumn : size_t {
    LineCaptionTabsToSpaces, LineCaptionSpacesToTabs, LineCaptionDuplicate, LineCaptionDelete, LineCaptionMoveUp,
    LineCaptionMoveDown, LineCaptionJoin, LineEditCaptionCount
};
extern LocalizedTable<LineEditCaptionCount> LineEditCaptions;
extern LocalizedTable<1> WordWrapCaption;
extern LocalizedTable<1> RecentFilesCaption;

// ---- Pure model operations (tested directly).
// The eleven menus and seven submenu lists with their English captions.
std::vector<Menu> EnglishMenus();
std::vector<std::vector<SubmenuEntry>> EnglishSubmenuLists();
// Gives every localized caption of the model the text of row language; does nothing to menus
// holding fewer than ten menus. macroRecording picks "Stop Recording"; contextTabPinned "Unpin Tab".
void RelabelMenuModel(std::vector<Menu>& menus, std::vector<std::vector<SubmenuEntry>>& lists, int language,
                      bool macroRecording, bool contextTabPinned);

// ---- The process-wide model.
// Fills Menus and SubmenuLists (slots 3-6) with the English captions; called once.
void BuildMenuModel();
// Relabels the model in CurrentUiLanguage, rebuilds the recent files, relabels the go-to box
// and invalidates the find panel and the menu bar. Nothing happens before BuildMenuModel.
void RelabelMenusForLanguage();
// Chooses the tab context menu's pin caption again for ContextMenuTabIndex (before it opens).
void RelabelPinTabItem();
