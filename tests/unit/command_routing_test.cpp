// Where every command id goes, range bounds included.
#include <gtest/gtest.h>

#include "ui/commands.h"

// The table walks ids from 99 upward, listing the ends of each range: general ids such as 100 to
// 111, editor ids 120 to 159, 163 to 164 and 330 to 333, then numbered ranges for languages 400 to
// 419, themes 480 to 486, color schemes 500 to 510, file hashes 600 to 605, the tab menu 700 to
// 712, recent files 800 to 809 and 820 to clear them.
TEST(CommandRouting, EveryIdReachesItsTable) {
    // Arg is the id's place within its range, as 404 gives 4 and 510 gives 10, except in the tab
    // menu range, where it holds the id itself, as 700 gives 700.
    struct Case {
        int id;
        int kind;
        int arg;
    } cases[] = {
        {99, RouteNothing, 0},          {100, RouteGeneral, 0},         {111, RouteGeneral, 0},
        {112, RouteNothing, 0},         {119, RouteNothing, 0},         {120, RouteEditor, 0},
        {130, RouteEditor, 0},          {147, RouteEditor, 0},          {157, RouteEditor, 0},
        {159, RouteEditor, 0},          {160, RouteGeneral, 0},         {162, RouteGeneral, 0},
        {163, RouteEditor, 0},          {164, RouteEditor, 0},          {165, RouteNothing, 0},
        {179, RouteNothing, 0},         {180, RouteGeneral, 0},         {181, RouteNothing, 0},
        {182, RouteGeneral, 0},         {191, RouteGeneral, 0},         {192, RouteGeneral, 0},
        {193, RouteNothing, 0},         {199, RouteNothing, 0},         {200, RouteGeneral, 0},
        {203, RouteGeneral, 0},         {204, RouteNothing, 0},         {219, RouteNothing, 0},
        {220, RouteGeneral, 0},         {224, RouteGeneral, 0},         {225, RouteNothing, 0},
        {239, RouteNothing, 0},         {240, RouteGeneral, 0},         {242, RouteGeneral, 0},
        {243, RouteNothing, 0},         {259, RouteNothing, 0},         {260, RouteGeneral, 0},
        {265, RouteGeneral, 0},         {266, RouteNothing, 0},         {281, RouteNothing, 0},
        {282, RouteGeneral, 0},         {283, RouteNothing, 0},         {284, RouteGeneral, 0},
        {285, RouteNothing, 0},         {289, RouteNothing, 0},         {290, RouteGeneral, 0},
        {292, RouteGeneral, 0},         {293, RouteNothing, 0},         {329, RouteNothing, 0},
        {330, RouteEditor, 0},          {333, RouteEditor, 0},          {334, RouteNothing, 0},
        {399, RouteNothing, 0},         {400, RouteUiLanguage, 0},      {404, RouteUiLanguage, 4},
        {419, RouteUiLanguage, 19},     {420, RouteNothing, 0},         {479, RouteNothing, 0},
        {480, RouteUiTheme, 0},         {486, RouteUiTheme, 6},         {487, RouteNothing, 0},
        {499, RouteNothing, 0},         {500, RouteColorScheme, 0},     {510, RouteColorScheme, 10},
        {511, RouteNothing, 0},         {599, RouteNothing, 0},         {600, RouteFileHash, 0},
        {605, RouteFileHash, 5},        {606, RouteNothing, 0},         {699, RouteNothing, 0},
        {700, RouteTabMenu, 700},       {712, RouteTabMenu, 712},       {713, RouteNothing, 0},
        {799, RouteNothing, 0},         {800, RouteRecentFile, 0},      {809, RouteRecentFile, 9},
        {810, RouteNothing, 0},         {819, RouteNothing, 0},         {820, RouteClearRecentFiles, 0},
        {821, RouteNothing, 0},         {-1, RouteNothing, 0},          {65535, RouteNothing, 0},
    };
    // Ranges are tried at their first and last ids and at the ids just outside, so a bound moved
    // by one fails here; ids in the gaps, -1 and 65535 must give RouteNothing with Arg 0.
    for (const Case& c : cases) {
        CommandRoute route = RouteCommand(c.id);
        EXPECT_EQ(route.Kind, c.kind) << "id " << c.id;
        EXPECT_EQ(route.Arg, c.arg) << "id " << c.id;
    }
}

// The list is written by hand, so an enumerator is covered only once it is added here; each is
// checked only to reach some table other than RouteNothing, not which table or which Arg.
TEST(CommandRouting, EveryNamedIdHasACase) {
    // The enumerators of the vocabulary, each must reach a table.
    const int named[] = {
        CmdNewFile, CmdOpenFile, CmdOpenFolder, CmdSave, CmdSaveAs, CmdSaveAll, CmdPrint, CmdCloseTab, CmdCloseAll,
        CmdExit, CmdNextTab, CmdPreviousTab, CmdUndo, CmdRedo, CmdCut, CmdCopy, CmdPaste, CmdDelete, CmdSelectAll,
        CmdToggleComment, CmdIndent, CmdOutdent, CmdColumnEditMode, CmdEolCrlf, CmdEolLf, CmdEolCr, CmdUpperCase,
        CmdLowerCase, CmdSortLinesAscending, CmdSortLinesDescending, CmdUniqueLines, CmdRemoveEmptyLines,
        CmdExpandSelection, CmdSelectFirstLineOrWord, CmdCollapseSelections, CmdSplitSelectionIntoLines,
        CmdTrimTrailingSpaces, CmdWordCount, CmdDuplicateLine, CmdDeleteLine, CmdMoveLineUp, CmdMoveLineDown,
        CmdEncodingUtf8, CmdEncodingUtf8Bom, CmdEncodingUtf16Le, CmdEncodingUtf16Be, CmdEncodingGbk,
        CmdEncodingGb2312, CmdEncodingAnsi, CmdJoinLines, CmdTabsToSpaces, CmdSpacesToTabs, CmdFind, CmdReplace,
        CmdFindAll, CmdFindNext, CmdFindPrevious, CmdToggleSideBar, CmdToggleStatusBar, CmdToggleFullScreen,
        CmdToggleDistractionFree, CmdToggleHexView, CmdToggleWordWrap, CmdToggleSplitView, CmdToggleWhitespace,
        CmdToggleLineEndings, CmdToggleIndentGuides, CmdFoldAll, CmdToggleOutline, CmdGotoAnything, CmdGotoFile,
        CmdGotoSymbol, CmdGotoLine, CmdCommandPalette, CmdBuild, CmdCancelBuild, CmdToggleMacroRecording,
        CmdPlayMacro, CmdOpenProject, CmdSaveProject, CmdAddFolderToProject, CmdSettings, CmdKeyBindingHelp,
        CmdEditKeyBindingsFile, CmdEditBuildConfig, CmdToggleAutoSave, CmdToggleAutoReload, CmdAbout,
        CmdOpenHomepage, CmdZoomIn, CmdZoomOut, CmdResetZoom, CmdToggleBookmark, CmdNextBookmark,
        CmdPreviousBookmark, CmdClearBookmarks, CmdTabClose, CmdTabCloseAll, CmdTabSave, CmdTabSaveAs, CmdTabRename,
        CmdTabReload, CmdTabShowInExplorer, CmdTabCopyFullPath, CmdTabCopyFileName, CmdTabCopyFolderPath,
        CmdTabCloseOthers, CmdTabCloseRight, CmdTabPin, CmdClearRecentFiles,
    };
    for (int id : named) EXPECT_NE(RouteCommand(id).Kind, RouteNothing) << "id " << id;
}

// Toggles cannot be read off the routing ranges: 130 is an editor id, and among the general ids
// 180 to 192, 183, 184 and 191 are not view toggles, so both sides are named id by id.
TEST(CommandRouting, ViewTogglesRedrawAnOpenDropdown) {
    for (int id : {130, 180, 182, 185, 186, 187, 188, 189, 190, 192, 264, 265}) EXPECT_TRUE(IsViewToggleCommand(id)) << id;
    for (int id : {183, 184, 191, 100, 400}) EXPECT_FALSE(IsViewToggleCommand(id)) << id;
}

// Labels are checked at indexes 0 and 3 to 5; index 6, one past the file hash range's last Arg of
// 5, gives an empty string rather than a label.
TEST(CommandRouting, HashLabels) {
    EXPECT_STREQ(HashAlgorithmLabel(0), L"MD4");
    EXPECT_STREQ(HashAlgorithmLabel(3), L"SHA3-256");
    EXPECT_STREQ(HashAlgorithmLabel(4), L"SHA-256");
    EXPECT_STREQ(HashAlgorithmLabel(5), L"Keccak-256");
    EXPECT_STREQ(HashAlgorithmLabel(6), L"");
}
