// The menu model: contents of the menus and submenu lists, and relabelling them per language.
#include "ui/menu_model.h"

#include "ui/commands.h"

// Filled by BuildMenuModel and indexed by the menu constants; the first MenuBarMenuCount entries
// are the bar's menus.
std::vector<Menu> Menus;
// Has SubmenuListCount slots; EnglishSubmenuLists fills four of them and leaves the rest empty.
std::vector<std::vector<SubmenuEntry>> SubmenuLists;

namespace {

// MenuItem's field order is label, shortcut, id, separator; SubmenuEntry's is id, label,
// separator, shortcut, which is why the two helpers differ.
MenuItem Item(const wchar_t* label, const wchar_t* shortcut, int id) { return MenuItem{label, shortcut, id, false}; }
// Separators carry id 0 and empty strings; painting and relabelling skip them by the Separator
// flag, not by id.
MenuItem Separator() { return MenuItem{L"", L"", 0, true}; }
SubmenuEntry Entry(int id, const wchar_t* label, const wchar_t* shortcut = L"") {
    return SubmenuEntry{id, label, false, shortcut};
}
SubmenuEntry EntrySeparator() { return SubmenuEntry{0, L"", true, L""}; }

// Menu k of the bar shows MenuTitleCaptions column TitleColumns[k] (the table keeps View before Goto).
constexpr MenuTitleColumn TitleColumns[MenuBarMenuCount] = {
    TitleFile,  TitleEdit,    TitleFind,        TitleGoto,     TitleView,
    TitleTools, TitleProject, TitlePreferences, TitleLanguage, TitleHelp,
};

// Rows are languages and columns are captions, indexed directly. Callers keep both in range:
// RelabelMenuModel clamps the language, and the columns come from named constants or a bounded
// counter.
template <size_t N>
const wchar_t* Text(const wchar_t* const (&table)[UiLanguageCount][N], int language, size_t column) {
    return table[language][column];
}

// The caption of a menu item whose id has a table of its own; nullptr when the id takes the
// next free column of MenuItemCaptions. keep is set for ids whose label never changes.
const wchar_t* OwnCaption(int id, int language, bool macroRecording, bool& keep) {
    keep = false;
    switch (id) {
    case -3: return Text(RecentFilesCaption, language, 0);
    case -4: return Text(LineEndingsCaption, language, 0);
    case -5: return Text(EncodingConversionCaption, language, 0);
    case -6: return Text(TextToolsCaption, language, 0);
    case -7: keep = true; return nullptr;  // "MD5/SHA" in every language
    case CmdPrint: return Text(PrintCaption, language, 0);
    case CmdIndent: return Text(IndentCaptions, language, IndentCaptionIncrease);
    case CmdOutdent: return Text(IndentCaptions, language, IndentCaptionDecrease);
    case CmdColumnEditMode: return Text(ColumnEditCaption, language, 0);
    case CmdTabsToSpaces: return Text(LineEditCaptions, language, LineCaptionTabsToSpaces);
    case CmdSpacesToTabs: return Text(LineEditCaptions, language, LineCaptionSpacesToTabs);
    case CmdDuplicateLine: return Text(LineEditCaptions, language, LineCaptionDuplicate);
    case CmdDeleteLine: return Text(LineEditCaptions, language, LineCaptionDelete);
    case CmdMoveLineUp: return Text(LineEditCaptions, language, LineCaptionMoveUp);
    case CmdMoveLineDown: return Text(LineEditCaptions, language, LineCaptionMoveDown);
    case CmdJoinLines: return Text(LineEditCaptions, language, LineCaptionJoin);
    case CmdToggleHexView: return Text(HexModeCaption, language, 0);
    case CmdToggleWordWrap: return Text(WordWrapCaption, language, 0);
    case CmdToggleSplitView: return Text(BookmarkTextToolCaptions, language, SplitViewCaption);
    case CmdToggleWhitespace: return Text(ViewOptionCaptions, language, ViewCaptionWhitespace);
    case CmdToggleLineEndings: return Text(ViewOptionCaptions, language, ViewCaptionLineEndings);
    case CmdToggleIndentGuides: return Text(ViewOptionCaptions, language, ViewCaptionIndentGuides);
    case CmdFoldAll: return Text(FoldOutlineCaptions, language, FoldCaptionFoldAll);
    case CmdToggleOutline: return Text(FoldOutlineCaptions, language, FoldCaptionOutline);
    case CmdGotoAnything:
    case CmdGotoFile: return Text(GotoCaptions, language, GotoCaptionFile);
    case CmdGotoSymbol: return Text(GotoCaptions, language, GotoCaptionSymbol);
    case CmdGotoLine: return Text(GotoCaptions, language, GotoCaptionLine);
    case CmdBuild: return Text(BuildMacroCaptions, language, BuildCaptionBuild);
    case CmdCancelBuild: return Text(BuildMacroCaptions, language, BuildCaptionCancel);
    case CmdToggleMacroRecording:
        return Text(BuildMacroCaptions, language, macroRecording ? BuildCaptionStopRecording : BuildCaptionRecordMacro);
    case CmdPlayMacro: return Text(BuildMacroCaptions, language, BuildCaptionPlayMacro);
    case CmdEditBuildConfig: return Text(BuildMacroCaptions, language, BuildCaptionConfig);
    case CmdToggleAutoSave: return Text(AutoSaveReloadCaptions, language, AutoCaptionSave);
    case CmdToggleAutoReload: return Text(AutoSaveReloadCaptions, language, AutoCaptionReload);
    case CmdAbout: return Text(MenuItemCaptions, language, ItemCaptionAbout);
    case CmdOpenHomepage: return Text(MenuItemCaptions, language, ItemCaptionHomepage);
    case CmdZoomIn: return Text(MenuItemCaptions, language, ItemCaptionZoomIn);
    case CmdZoomOut: return Text(MenuItemCaptions, language, ItemCaptionZoomOut);
    case CmdResetZoom: return Text(ResetZoomCaption, language, 0);
    case CmdToggleBookmark: return Text(BookmarkTextToolCaptions, language, BookmarkCaptionToggle);
    case CmdNextBookmark: return Text(BookmarkTextToolCaptions, language, BookmarkCaptionNext);
    case CmdPreviousBookmark: return Text(BookmarkTextToolCaptions, language, BookmarkCaptionPrevious);
    case CmdClearBookmarks: return Text(BookmarkTextToolCaptions, language, BookmarkCaptionClear);
    default: return nullptr;
    }
}

// Relies on the ids CmdTabClose..CmdTabCopyFolderPath running in the same order as the caption
// columns from TabCaptionClose; for example, CmdTabClose + 2 reads column TabCaptionClose + 2. The
// range test runs first, so an id inside it never reaches the later checks.
const wchar_t* TabMenuCaption(int id, int language, bool contextTabPinned) {
    if (id >= CmdTabClose && id <= CmdTabCopyFolderPath)
        return Text(TabMenuCaptions, language, TabCaptionClose + (id - CmdTabClose));
    if (id == CmdTabCloseOthers) return Text(TabMenuCloseCaptions, language, TabCaptionCloseOthers);
    if (id == CmdTabCloseRight) return Text(TabMenuCloseCaptions, language, TabCaptionCloseRight);
    // Pin and unpin share one id, and the pinned state of the tab the context menu is for picks
    // the caption.
    if (id == CmdTabPin) return Text(PinTabCaptions, language, contextTabPinned ? PinCaptionUnpin : PinCaptionPin);
    return nullptr;
}

}  // namespace

// Only the Text tools list is relabelled per language later; the line-ending, encoding and hash
// labels stay as built here.
std::vector<std::vector<SubmenuEntry>> EnglishSubmenuLists() {
    std::vector<std::vector<SubmenuEntry>> lists(SubmenuListCount);
    lists[SubmenuLineEndings] = {
        Entry(CmdEolCrlf, L"Windows(CR LF)", L"Ctrl+Alt+1"),
        Entry(CmdEolLf, L"Unix(LF)", L"Ctrl+Alt+2"),
        Entry(CmdEolCr, L"Mac(CR)", L"Ctrl+Alt+3"),
    };
    lists[SubmenuEncodings] = {
        Entry(CmdEncodingUtf8, L"UTF-8"),        Entry(CmdEncodingUtf8Bom, L"UTF-8 BOM"),
        Entry(CmdEncodingUtf16Le, L"UTF-16 LE"), Entry(CmdEncodingUtf16Be, L"UTF-16 BE"),
        Entry(CmdEncodingGbk, L"GBK"),           Entry(CmdEncodingGb2312, L"GB2312"),
        Entry(CmdEncodingAnsi, L"ANSI"),
    };
    lists[SubmenuTextTools] = {
        Entry(CmdUpperCase, L"Upper Case", L"Ctrl+Shift+Alt+U"),
        Entry(CmdLowerCase, L"Lower Case", L"Ctrl+Shift+Alt+L"),
        EntrySeparator(),
        Entry(CmdSortLinesAscending, L"Sort Lines Ascending", L"F8"),
        Entry(CmdSortLinesDescending, L"Sort Lines Descending", L"Shift+F8"),
        Entry(CmdUniqueLines, L"Unique Lines", L"Ctrl+Shift+Alt+D"),
        Entry(CmdRemoveEmptyLines, L"Remove Empty Lines", L"Ctrl+Shift+Alt+E"),
        Entry(CmdTrimTrailingSpaces, L"Trim Trailing Spaces", L"Ctrl+Shift+Alt+T"),
        Entry(CmdWordCount, L"Word Count", L"F7"),
    };
    // Hash ids run consecutively from CmdHashFirst in display order, and the separators take no
    // id.
    lists[SubmenuHashes] = {
        Entry(CmdHashFirst + 0, L"MD4"),      Entry(CmdHashFirst + 1, L"MD5"),     Entry(CmdHashFirst + 2, L"SHA-1"),
        EntrySeparator(),
        Entry(CmdHashFirst + 3, L"SHA3-256"), Entry(CmdHashFirst + 4, L"SHA-256"), EntrySeparator(),
        Entry(CmdHashFirst + 5, L"Keccak-256"),
    };
    return lists;
}

// Each sub-menu item gets the id -(slot + 1), with no shortcut. The negative id makes
// PaintDropdownMenu draw an arrow and GetDropdownRowSubmenu find the slot.
std::vector<Menu> EnglishMenus() {
    std::vector<Menu> menus(MenuCount);
    menus[MenuFile] = {L"File", {
        Item(L"New File", L"Ctrl+N", CmdNewFile),
        Item(L"Open File", L"Ctrl+O", CmdOpenFile),
        Item(L"Open Folder", L"Ctrl+Alt+O", CmdOpenFolder),
        Separator(),
        Item(L"Save", L"Ctrl+S", CmdSave),
        Item(L"Save As", L"Ctrl+Shift+S", CmdSaveAs),
        Item(L"Save All", L"Ctrl+Alt+S", CmdSaveAll),
        Item(L"Print", L"Alt+P", CmdPrint),
        Separator(),
        Item(L"Close File", L"Ctrl+W", CmdCloseTab),
        Item(L"Close All", L"Ctrl+Shift+W", CmdCloseAll),
        Separator(),
        Item(L"Recent Files", L"", -(SubmenuRecentFiles + 1)),
        Separator(),
        Item(L"Exit", L"Alt+F4", CmdExit),
    }};
    menus[MenuEdit] = {L"Edit", {
        Item(L"Undo", L"Ctrl+Z", CmdUndo),
        Item(L"Redo", L"Ctrl+Shift+Z", CmdRedo),
        Separator(),
        Item(L"Cut", L"Ctrl+X", CmdCut),
        Item(L"Copy", L"Ctrl+C", CmdCopy),
        Item(L"Paste", L"Ctrl+V", CmdPaste),
        Item(L"Delete", L"Del", CmdDelete),
        Separator(),
        Item(L"Select All", L"Ctrl+A", CmdSelectAll),
        Item(L"Toggle Comment", L"Ctrl+/", CmdToggleComment),
        Separator(),
        Item(L"Increase Indent", L"Tab", CmdIndent),
        Item(L"Decrease Indent", L"Shift+Tab", CmdOutdent),
        Item(L"Tabs to Spaces", L"", CmdTabsToSpaces),
        Item(L"Spaces to Tabs", L"", CmdSpacesToTabs),
        Separator(),
        Item(L"Duplicate Line", L"Ctrl+Shift+D", CmdDuplicateLine),
        Item(L"Delete Line", L"Ctrl+Shift+K", CmdDeleteLine),
        Item(L"Move Line Up", L"Alt+Up", CmdMoveLineUp),
        Item(L"Move Line Down", L"Alt+Down", CmdMoveLineDown),
        Item(L"Join Lines", L"Ctrl+J", CmdJoinLines),
    }};
    menus[MenuFind] = {L"Find", {
        Item(L"Find", L"Ctrl+F", CmdFind),
        Item(L"Replace", L"Ctrl+H", CmdReplace),
        Item(L"Find all", L"Ctrl+Shift+F", CmdFindAll),
        Separator(),
        Item(L"Find Next", L"F3", CmdFindNext),
        Item(L"Find Previous", L"Shift+F3", CmdFindPrevious),
    }};
    menus[MenuGoto] = {L"Goto", {
        Item(L"Goto Anything", L"Ctrl+P", CmdGotoAnything),
        Item(L"Goto Symbol", L"Ctrl+R", CmdGotoSymbol),
        Item(L"Goto Line", L"Ctrl+G", CmdGotoLine),
        Separator(),
        Item(L"Toggle Bookmark", L"Ctrl+F2", CmdToggleBookmark),
        Item(L"Next Bookmark", L"F2", CmdNextBookmark),
        Item(L"Previous Bookmark", L"Shift+F2", CmdPreviousBookmark),
        Item(L"Clear Bookmarks", L"Ctrl+Alt+F2", CmdClearBookmarks),
    }};
    menus[MenuView] = {L"View", {
        Item(L"Outline", L"", CmdToggleOutline),
        Item(L"Sidebar", L"Ctrl+K Ctrl+B", CmdToggleSideBar),
        Item(L"Status Bar", L"Ctrl+Alt+B", CmdToggleStatusBar),
        Item(L"Hex Mode", L"Ctrl+Alt+H", CmdToggleHexView),
        Item(L"Word Wrap", L"Alt+Z", CmdToggleWordWrap),
        Item(L"Split View", L"Ctrl+\\", CmdToggleSplitView),
        Item(L"View Whitespace", L"", CmdToggleWhitespace),
        Item(L"View Line Endings", L"", CmdToggleLineEndings),
        Item(L"Indent Guides", L"", CmdToggleIndentGuides),
        Item(L"Fold All", L"", CmdFoldAll),
        Separator(),
        Item(L"Column Edit Mode", L"Alt+C", CmdColumnEditMode),
        Separator(),
        Item(L"Full Screen", L"F11", CmdToggleFullScreen),
        Item(L"Distraction Free", L"Shift+F11", CmdToggleDistractionFree),
        Separator(),
        Item(L"Zoom In", L"Ctrl++", CmdZoomIn),
        Item(L"Zoom Out", L"Ctrl+-", CmdZoomOut),
        Item(L"Reset Zoom", L"Ctrl+0", CmdResetZoom),
    }};
    menus[MenuTools] = {L"Tools", {
        Item(L"Build", L"Ctrl+B", CmdBuild),
        Item(L"Cancel Build", L"Ctrl+Break", CmdCancelBuild),
        Item(L"Build Config", L"", CmdEditBuildConfig),
        Separator(),
        Item(L"Record Macro", L"Ctrl+Q", CmdToggleMacroRecording),
        Item(L"Playback Macro", L"Ctrl+Shift+Q", CmdPlayMacro),
        Separator(),
        Item(L"Text", L"", -(SubmenuTextTools + 1)),
        Separator(),
        Item(L"Line Endings", L"", -(SubmenuLineEndings + 1)),
        Separator(),
        Item(L"Encoding Conversion", L"", -(SubmenuEncodings + 1)),
        Separator(),
        Item(L"MD5/SHA", L"", -(SubmenuHashes + 1)),
    }};
    menus[MenuProject] = {L"Project", {
        Item(L"Open Project", L"Ctrl+Alt+P", CmdOpenProject),
        Item(L"Save Project", L"Ctrl+Alt+Shift+P", CmdSaveProject),
        Separator(),
        Item(L"Add Folder to Project", L"Ctrl+Alt+F", CmdAddFolderToProject),
    }};
    menus[MenuPreferences] = {L"Preferences", {
        Item(L"Settings", L"Ctrl+,", CmdSettings),
        Item(L"Key Bindings", L"Ctrl+Alt+K", CmdKeyBindingHelp),
        Separator(),
        Item(L"Auto Save on Focus Loss", L"", CmdToggleAutoSave),
        Item(L"Auto Reload External Changes", L"", CmdToggleAutoReload),
    }};
    // Language items are labelled with UiLanguageNames[i][0] and get ids CmdUiLanguageFirst + i,
    // the numbering that IsMenuItemChecked compares with CurrentUiLanguage.
    menus[MenuLanguage].Title = L"Language";
    for (int i = 0; i < UiLanguageCount; ++i) {
        menus[MenuLanguage].Items.push_back(Item(UiLanguageNames[i][0], L"", CmdUiLanguageFirst + i));
    }
    menus[MenuHelpIndex] = {L"Help", {
        Item(L"Homepage", L"", CmdOpenHomepage),
        Separator(),
        Item(L"About", L"Ctrl+Alt+I", CmdAbout),
    }};
    // The tab context menu has an empty title; it lies outside the bar menus and takes its labels
    // only from TabMenuCaption.
    menus[MenuTabContext] = {L"", {
        Item(L"Close", L"", CmdTabClose),
        Item(L"Close All", L"", CmdTabCloseAll),
        Item(L"Close Others", L"", CmdTabCloseOthers),
        Item(L"Close Right", L"", CmdTabCloseRight),
        Separator(),
        Item(L"Save", L"", CmdTabSave),
        Item(L"Save As", L"", CmdTabSaveAs),
        Item(L"Rename", L"", CmdTabRename),
        Item(L"Reload", L"", CmdTabReload),
        Separator(),
        Item(L"Show in Explorer", L"", CmdTabShowInExplorer),
        Item(L"Copy Full Path", L"", CmdTabCopyFullPath),
        Item(L"Copy File Name", L"", CmdTabCopyFileName),
        Item(L"Copy Folder Path", L"", CmdTabCopyFolderPath),
        Item(L"Pin Tab", L"", CmdTabPin),
    }};
    return menus;
}

// Rewrites labels in place, starting from the model as it stands; titles change only for the bar
// menus, and shortcut texts are never touched.
void RelabelMenuModel(std::vector<Menu>& menus, std::vector<std::vector<SubmenuEntry>>& lists, int language,
                      bool macroRecording, bool contextTabPinned) {
    // A model with fewer than MenuBarMenuCount menus is left unchanged.
    if (menus.size() < (size_t)MenuBarMenuCount) return;
    // An out-of-range language falls back to English instead of indexing past the tables.
    if (language < 0 || language >= UiLanguageCount) language = UiEnglish;
    for (int k = 0; k < MenuBarMenuCount; ++k) menus[k].Title = Text(MenuTitleCaptions, language, TitleColumns[k]);

    // Ids without a table of their own take the columns of MenuItemCaptions in the order met.
    size_t nextColumn = 0;
    // Every item without its own caption takes the next MenuItemCaptions column in menu order,
    // then item order. Within the File menu, New File, Open File and Open Folder take three
    // consecutive columns, and Print takes none. Adding, removing or reordering such an item
    // shifts every label after it.
    for (int k = 0; k < (int)menus.size(); ++k) {
        if (k == MenuLanguage) continue;  // each language's own name, always
        for (MenuItem& item : menus[k].Items) {
            if (item.Separator) continue;
            // A context-menu id with no tab caption keeps its current label and uses no
            // MenuItemCaptions column.
            if (k == MenuTabContext) {
                if (const wchar_t* text = TabMenuCaption(item.Id, language, contextTabPinned)) item.Label = text;
                continue;
            }
            bool keep = false;
            const wchar_t* text = OwnCaption(item.Id, language, macroRecording, keep);
            if (keep) continue;
            if (!text) {
                if (nextColumn >= 38) continue;  // more items than captions: keep the English label
                text = Text(MenuItemCaptions, language, nextColumn++);
            }
            item.Label = text;
        }
    }

    // Text tools entries take the columns from TextToolCaptionFirst in order, skipping separators.
    // Once the columns run out, the remaining entries keep their English labels.
    if (lists.size() > (size_t)SubmenuTextTools) {
        size_t column = TextToolCaptionFirst;
        for (SubmenuEntry& entry : lists[SubmenuTextTools]) {
            if (entry.Separator) continue;
            if (column > TextToolCaptionLast) break;
            entry.Label = Text(BookmarkTextToolCaptions, language, column++);
        }
    }
}

// Resets both globals to English, discarding any earlier relabelling; RelabelMenuModel has to run
// afterwards for any other language.
void BuildMenuModel() {
    SubmenuLists = EnglishSubmenuLists();
    Menus = EnglishMenus();
}
