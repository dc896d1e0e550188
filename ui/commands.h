// The command vocabulary shared by menus, toolbar, shortcuts, key bindings, the command
// palette, the tab context menu and the status bar's menus, and the one dispatcher that
// carries a command out.
#pragma once
#include <vector>

#include "base/localization.h"

// A command is a plain int; ids without a case in the dispatcher do nothing.
enum CommandId : int {
    // Files and tabs.
    CmdNewFile = 100,
    CmdOpenFile = 101,
    CmdOpenFolder = 102,
    CmdSave = 103,
    CmdSaveAs = 104,
    CmdSaveAll = 105,
    CmdPrint = 106,
    CmdCloseTab = 107,
    CmdCloseAll = 108,
    CmdExit = 109,
    CmdNextTab = 110,
    CmdPreviousTab = 111,

    // Editing, line endings, encodings and find.
    CmdUndo = 120,
    CmdRedo = 121,
    CmdCut = 122,
    CmdCopy = 123,
    CmdPaste = 124,
    CmdDelete = 125,
    CmdSelectAll = 126,
    CmdToggleComment = 127,
    CmdIndent = 128,
    CmdOutdent = 129,
    CmdColumnEditMode = 130,
    CmdEolCrlf = 131,
    CmdEolLf = 132,
    CmdEolCr = 133,
    CmdUpperCase = 134,
    CmdLowerCase = 135,
    CmdSortLinesAscending = 136,
    CmdSortLinesDescending = 137,
    CmdUniqueLines = 138,
    CmdRemoveEmptyLines = 139,
    CmdExpandSelection = 140,
    CmdSelectFirstLineOrWord = 141,
    CmdCollapseSelections = 142,
    CmdSplitSelectionIntoLines = 143,
    CmdTrimTrailingSpaces = 144,
    CmdWordCount = 145,
    CmdDuplicateLine = 146,
    CmdDeleteLine = 147,
    CmdMoveLineUp = 148,
    CmdMoveLineDown = 149,
    CmdEncodingUtf8 = 150,
    CmdEncodingUtf8Bom = 151,
    CmdEncodingUtf16Le = 152,
    CmdEncodingUtf16Be = 153,
    CmdEncodingGbk = 154,
    CmdEncodingGb2312 = 155,
    CmdEncodingAnsi = 156,
    CmdJoinLines = 157,
    CmdTabsToSpaces = 158,
    CmdSpacesToTabs = 159,
    CmdFind = 160,
    CmdReplace = 161,
    CmdFindAll = 162,
    CmdFindNext = 163,
    CmdFindPrevious = 164,

    // View.
    CmdToggleSideBar = 180,
    CmdToggleStatusBar = 182,
    CmdToggleFullScreen = 183,
    CmdToggleDistractionFree = 184,
    CmdToggleHexView = 185,
    CmdToggleWordWrap = 186,
    CmdToggleSplitView = 187,
    CmdToggleWhitespace = 188,
    CmdToggleLineEndings = 189,
    CmdToggleIndentGuides = 190,
    CmdFoldAll = 191,
    CmdToggleOutline = 192,

    // Go to.
    CmdGotoAnything = 200,
    CmdGotoFile = 201,
    CmdGotoSymbol = 202,
    CmdGotoLine = 203,

    // Palette, build and macros.
    CmdCommandPalette = 220,
    CmdBuild = 221,
    CmdCancelBuild = 222,
    CmdToggleMacroRecording = 223,
    CmdPlayMacro = 224,

    // Project.
    CmdOpenProject = 240,
    CmdSaveProject = 241,
    CmdAddFolderToProject = 242,

    // Preferences.
    CmdSettings = 260,
    CmdKeyBindingHelp = 261,
    CmdEditKeyBindingsFile = 262,
    CmdEditBuildConfig = 263,
    CmdToggleAutoSave = 264,
    CmdToggleAutoReload = 265,

    // Help.
    CmdAbout = 282,
    CmdOpenHomepage = 284,

    // Zoom.
    CmdZoomIn = 290,
    CmdZoomOut = 291,
    CmdResetZoom = 292,

    // Bookmarks.
    CmdToggleBookmark = 330,
    CmdNextBookmark = 331,
    CmdPreviousBookmark = 332,
    CmdClearBookmarks = 333,

    // UI language: id - 400 is the UiLanguage index.
    CmdUiLanguageFirst = 400,
    CmdUiLanguageLast = 419,
    // UI theme: id - 480.
    CmdUiThemeFirst = 480,
    CmdUiThemeLast = 486,
    // Colour scheme: id - 500.
    CmdColorSchemeFirst = 500,
    CmdColorSchemeLast = 510,
    // File hash: id - 600 is the HashAlgorithm.
    CmdHashFirst = 600,
    CmdHashLast = 605,

    // Tab context menu, acting on ContextMenuTabIndex.
    CmdTabClose = 700,
    CmdTabCloseAll = 701,
    CmdTabSave = 702,
    CmdTabSaveAs = 703,
    CmdTabRename = 704,
    CmdTabReload = 705,
    CmdTabShowInExplorer = 706,
    CmdTabCopyFullPath = 707,
    CmdTabCopyFileName = 708,
    CmdTabCopyFolderPath = 709,
    CmdTabCloseOthers = 710,
    CmdTabCloseRight = 711,
    CmdTabPin = 712,

    // Recent files: id - 800 is the RecentFiles index.
    CmdRecentFileFirst = 800,
    CmdRecentFileLast = 809,
    CmdClearRecentFiles = 820,
};

// Carries out command id on the UI thread. Several commands show modal dialogs or run
// nested message loops before returning (saving, printing, building, settings, About).
void ExecuteCommand(int id);

// Column-edit mode (command 130): rectangular selection in every editor. Not stored.
extern int ColumnEditMode;
// Macro recording (command 223) and the recorded steps (format in editor/editor_subclass.h).
extern int MacroRecording;
extern std::vector<int> RecordedMacroKeys;

// The tab the tab context menu acts on (commands 700-712); -1 when none. Moved by 712.
extern int ContextMenuTabIndex;

// ---- Where an id goes (pure): the dispatcher's table, tested directly.
enum CommandRouteKind {
    RouteNothing = 0,        // ids without a case
    RouteEditor,             // runs on the active text tab's editor (undo/redo also on a hex tab)
    RouteGeneral,            // files, tabs, find, view, go to, build, project, preferences, help, zoom
    RouteUiLanguage,         // Arg: UiLanguage index
    RouteUiTheme,            // Arg: UiThemeId
    RouteColorScheme,        // Arg: ColorSchemeId
    RouteFileHash,           // Arg: HashAlgorithm
    RouteTabMenu,            // Arg: the id (700-712)
    RouteRecentFile,         // Arg: RecentFiles index
    RouteClearRecentFiles,
};
struct CommandRoute {
    int Kind = RouteNothing;
    int Arg = 0;
};
CommandRoute RouteCommand(int id);
// The view toggles after which an open drop-down is redrawn (its check marks changed).
bool IsViewToggleCommand(int id);
// Label of a hash algorithm (id - 600): "MD4", "MD5", "SHA-1", "SHA3-256", "SHA-256", "Keccak-256".
const wchar_t* HashAlgorithmLabel(int algorithm);

// Shown when the line endings of a large file are changed before all of it is loaded: only the
// loaded part would be converted and the save would write mixed line endings.
extern LocalizedTable<1> PartlyLoadedLineEndingText;
