// ExecuteCommand: the one dispatcher every menu, button, shortcut, key binding and palette row
// ends in. The editor table is in commands_editor_win.cpp, the tab menu, recent files and file
// hashes in commands_ranges_win.cpp.
#include "ui/commands.h"

#include "documents/open_save.h"
#include "documents/scintilla_call.h"
#include "documents/session.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "editor/editor_config.h"
#include "editor/editor_subclass.h"
#include "editor/hex_view.h"
#include "editor/printing.h"
#include "search/find_panel.h"
#include "search/find_replace.h"
#include "search/quick_open.h"
#include "tools/build_runner.h"
#include "ui/commands_parts.h"
#include "ui/layout.h"
#include "base/localization.h"
#include "ui/main_window.h"
#include "ui/menu_bar.h"
#include "ui/menu_model.h"
#include "base/modal.h"
#include "ui/settings_dialog.h"
#include "ui/shortcuts.h"
#include "ui/side_bar.h"
#include "ui/tab_bar.h"
#include "ui/themes.h"
#include "ui/ui_prefs.h"
#include "ui/window_helpers.h"

#include <Scintilla.h>

#include <algorithm>

int ColumnEditMode = 0;
int MacroRecording = 0;
std::vector<int> RecordedMacroKeys;
int ContextMenuTabIndex = -1;

CommandRoute RouteCommand(int id) {
    auto in = [id](int first, int last) { return id >= first && id <= last; };
    if (in(CmdUndo, CmdSpacesToTabs) || in(CmdFindNext, CmdFindPrevious) || in(CmdToggleBookmark, CmdClearBookmarks))
        return {RouteEditor, 0};
    if (in(CmdNewFile, CmdPreviousTab) || in(CmdFind, CmdFindAll) || id == CmdToggleSideBar ||
        in(CmdToggleStatusBar, CmdToggleOutline) || in(CmdGotoAnything, CmdGotoLine) ||
        in(CmdCommandPalette, CmdPlayMacro) || in(CmdOpenProject, CmdAddFolderToProject) ||
        in(CmdSettings, CmdToggleAutoReload) || id == CmdAbout || id == CmdOpenHomepage || in(CmdZoomIn, CmdResetZoom))
        return {RouteGeneral, 0};
    if (in(CmdUiLanguageFirst, CmdUiLanguageLast)) return {RouteUiLanguage, id - CmdUiLanguageFirst};
    if (in(CmdUiThemeFirst, CmdUiThemeLast)) return {RouteUiTheme, id - CmdUiThemeFirst};
    if (in(CmdColorSchemeFirst, CmdColorSchemeLast)) return {RouteColorScheme, id - CmdColorSchemeFirst};
    if (in(CmdHashFirst, CmdHashLast)) return {RouteFileHash, id - CmdHashFirst};
    if (in(CmdTabClose, CmdTabPin)) return {RouteTabMenu, id};
    if (in(CmdRecentFileFirst, CmdRecentFileLast)) return {RouteRecentFile, id - CmdRecentFileFirst};
    if (id == CmdClearRecentFiles) return {RouteClearRecentFiles, 0};
    return {};
}

bool IsViewToggleCommand(int id) {
    switch (id) {
    case CmdColumnEditMode:
    case CmdToggleSideBar:
    case CmdToggleStatusBar:
    case CmdToggleHexView:
    case CmdToggleWordWrap:
    case CmdToggleSplitView:
    case CmdToggleWhitespace:
    case CmdToggleLineEndings:
    case CmdToggleIndentGuides:
    case CmdToggleOutline:
    case CmdToggleAutoSave:
    case CmdToggleAutoReload:
        return true;
    }
    return false;
}

void RepaintMainWindowRect(const RECT& rect) {
    if (MainWindow) InvalidateRect(MainWindow, &rect, FALSE);
}

namespace {

void Toggle(int& flag) { flag = flag ? 0 : 1; }

void ToggleAndLayout(int& flag) {
    Toggle(flag);
    LayoutMainWindow();
    SaveUiPrefs();
}

void ToggleViewOption(int& flag) {
    Toggle(flag);
    ApplyViewOptions();
    SaveUiPrefs();
}

void OpenFolderIntoSideBar() {
    std::wstring folder = ChooseFolder();
    if (folder.empty()) return;
    OpenedFolder = folder;
    ExpandedFolders.insert(folder);
    UiIni.SideBarVisible = 1;
    RebuildFolderTreeAndRepaint();
    LayoutMainWindow();
    SaveUiPrefs();
}

void SaveAllModified() {
    // Only tabs with changes: saving an untitled tab that holds nothing new would ask for a
    // file name for every empty tab. The tabs are held by their editors: a save can close
    // another tab (one showing the file chosen for Save As), moving the later ones.
    std::vector<HWND> editors;
    for (const DocumentTab& tab : DocumentTabs)
        if (tab.Modified) editors.push_back(tab.Editor);
    for (HWND editor : editors) {
        const int i = FindTabOfEditor(editor);
        if (i < 0 || !DocumentTabs[i].Modified) continue;
        SaveDocument(i, DocumentTabs[i].Path.empty() ? 1 : 0);
    }
}

void FoldAll(HWND editor) {
    if (!editor) return;
    // Only fold headers tell whether something is expanded; every other line reports itself
    // expanded, which would make the command contract for ever.
    Sci_Position lines = Sci(editor, SCI_GETLINECOUNT, 0, 0);
    bool anyExpanded = false;
    for (Sci_Position line = 0; line < lines && !anyExpanded; ++line) {
        int level = static_cast<int>(Sci(editor, SCI_GETFOLDLEVEL, line, 0));
        if ((level & SC_FOLDLEVELHEADERFLAG) && Sci(editor, SCI_GETFOLDEXPANDED, line, 0)) anyExpanded = true;
    }
    Sci(editor, SCI_FOLDALL, anyExpanded ? SC_FOLDACTION_CONTRACT : SC_FOLDACTION_EXPAND, 0);
}

void ToggleMacroRecording() {
    if (!MacroRecording) {
        RecordedMacroKeys.clear();
        MacroRecording = 1;
    } else {
        MacroRecording = 0;
    }
    RelabelMenusForLanguage();
    RepaintMainWindowRect(Layout.StatusBar);
    RepaintMainWindowRect(Layout.MenuBar);
}

void PlayMacro() {
    DocumentTab* tab = ActiveTab();
    if (RecordedMacroKeys.empty() || !tab || tab->ReadOnlyByAttribute || !tab->Editor) return;
    // A copy: keys replayed while recording are recorded again, which must not change the
    // list being replayed.
    std::vector<int> steps = RecordedMacroKeys;
    PlayMacroSteps(CommandEditor(*tab), steps);
}

void CancelBuild() {
    BuildCancelRequested = 1;
    // The runner still waits on the handle and closes it itself; clearing it here would
    // leave the handle open for ever.
    TerminateBuildProcessTree();
}

// File names on Windows ignore case: a renamed Project.TARVELO is still a project.
bool IsProjectFileName(const std::wstring& path) {
    const std::wstring extension = L".tarvelo";
    return path.size() >= extension.size() &&
           _wcsicmp(path.c_str() + path.size() - extension.size(), extension.c_str()) == 0;
}

void OpenProjectOrFolder() {
    std::wstring path = ChooseFileToOpen();
    if (path.empty()) return;
    if (IsProjectFileName(path)) {
        OpenProjectFile(path);
        return;
    }
    size_t slash = path.rfind(L'\\');
    OpenedFolder = slash == std::wstring::npos ? path : path.substr(0, slash);
    ExpandedFolders.clear();
    RebuildFolderTreeAndRepaint();
    LayoutMainWindow();
}

void SaveProject() {
    // Only a name ending in .tarvelo opens as a project again: a project written over any other
    // file (main.cpp picked in the list) would destroy that file for nothing. Such a name comes
    // back to the dialog with the ending added, where replacing that name is asked about.
    std::wstring name = L"project.tarvelo";
    for (;;) {
        const std::wstring path = ChooseFileToSave(name, L"tarvelo");
        if (path.empty()) return;
        if (IsProjectFileName(path)) {
            SaveProjectFile(path);
            return;
        }
        name = path + L".tarvelo";
    }
}

void EditStoreFile(const std::wstring& name, const wchar_t* defaultText, void (*reload)()) {
    if (CreateStoreForEditing(GetSettingsFolder(), GetExecutableFolder(), name, defaultText)) reload();
    OpenFileInTab(GetSettingsFolder() + name);
}

void FindAll() {
    UiIni.FindAllOpenFiles = 1;
    if (FindPanelWindow) {
        if (HWND button = GetDlgItem(FindPanelWindow, FindOptionButtonIds[1])) InvalidateRect(button, nullptr, FALSE);
    }
    ShowFindPanel(0);
}

void RunGeneralCommand(int id) {
    DocumentTab* tab = ActiveTab();
    int count = static_cast<int>(DocumentTabs.size());
    switch (id) {
    case CmdNewFile: OpenNewTab(L"", MainWindow); break;
    case CmdOpenFile: {
        std::wstring path = ChooseFileToOpen();
        if (!path.empty()) OpenFileInTab(path);
        break;
    }
    case CmdOpenFolder:
    case CmdAddFolderToProject: OpenFolderIntoSideBar(); break;
    case CmdSave: if (tab) SaveDocument(ActiveTabIndex, 0); break;
    case CmdSaveAs: if (tab) SaveDocument(ActiveTabIndex, 1); break;
    case CmdSaveAll: SaveAllModified(); break;
    case CmdPrint: PrintActiveDocument(); break;
    case CmdCloseTab: if (tab) CloseTab(ActiveTabIndex, 1); break;
    case CmdCloseAll: CloseAllTabs(); break;
    case CmdExit: if (MainWindow) SendMessageW(MainWindow, WM_CLOSE, 0, 0); break;
    case CmdNextTab: if (count > 1) ActivateTab((ActiveTabIndex + 1) % count); break;
    case CmdPreviousTab: if (count > 1) ActivateTab((ActiveTabIndex - 1 + count) % count); break;
    case CmdFind: ShowFindPanel(0); break;
    case CmdReplace: ShowFindPanel(1); break;
    case CmdFindAll: FindAll(); break;
    case CmdToggleSideBar: ToggleAndLayout(UiIni.SideBarVisible); break;
    case CmdToggleStatusBar: ToggleAndLayout(UiIni.StatusBarVisible); break;
    case CmdToggleFullScreen:
        if (DistractionFreeActive) LeaveDistractionFree();
        else ToggleFullScreen(MainWindow);
        break;
    case CmdToggleDistractionFree: ToggleDistractionFree(MainWindow); break;
    case CmdToggleHexView:
        ToggleHexView();
        LayoutMainWindow();
        break;
    case CmdToggleWordWrap:
        Toggle(CurrentSettings.WordWrap);
        ApplyWordWrapSetting();
        SaveSettings();
        break;
    case CmdToggleSplitView:
        Toggle(SplitViewActive);
        SyncSplitView();
        LayoutMainWindow();
        break;
    case CmdToggleWhitespace: ToggleViewOption(UiIni.ViewWhitespace); break;
    case CmdToggleLineEndings: ToggleViewOption(UiIni.ViewLineEndings); break;
    case CmdToggleIndentGuides: ToggleViewOption(UiIni.ViewIndentGuides); break;
    case CmdFoldAll: if (tab) FoldAll(CommandEditor(*tab)); break;  // each view folds its own lines
    case CmdToggleOutline: ToggleAndLayout(UiIni.OutlineVisible); break;
    case CmdGotoAnything:
    case CmdGotoFile: OpenPalette(PaletteModeGoToAnything); break;
    case CmdGotoSymbol: OpenPalette(PaletteModeGoToSymbol); break;
    case CmdGotoLine: ShowGoToBox(); break;
    case CmdCommandPalette: OpenPalette(PaletteModeCommands); break;
    case CmdBuild: BuildAndRunActiveFile(); break;
    case CmdCancelBuild: CancelBuild(); break;
    case CmdToggleMacroRecording: ToggleMacroRecording(); break;
    case CmdPlayMacro: PlayMacro(); break;
    case CmdOpenProject: OpenProjectOrFolder(); break;
    case CmdSaveProject: SaveProject(); break;
    case CmdSettings: RunSettingsDialog(); break;
    case CmdKeyBindingHelp: ShowKeyBindingHelp(); break;
    case CmdEditKeyBindingsFile: EditStoreFile(L"keybindings.json", DefaultKeyBindingsText, LoadKeyBindings); break;
    case CmdEditBuildConfig: EditStoreFile(L"build.json", DefaultBuildConfigText, LoadBuildRules); break;
    case CmdToggleAutoSave:
        Toggle(UiIni.AutoSaveOnFocusLoss);
        SaveUiPrefs();
        break;
    case CmdToggleAutoReload:
        Toggle(UiIni.AutoReloadExternalChanges);
        SaveUiPrefs();
        break;
    case CmdAbout: RunAboutBox(); break;
    case CmdOpenHomepage: Modal().ShellOpen(MainWindow, L"open", ProductHomePageUrl, L""); break;
    case CmdZoomIn: ChangeEditorZoom(1); break;
    case CmdZoomOut: ChangeEditorZoom(-1); break;
    case CmdResetZoom: ChangeEditorZoom(-CurrentSettings.Zoom); break;
    }
}

}  // namespace

void CloseAllTabs() {
    // From the right, past pinned tabs rather than stopping at them: an unpinned tab stays where
    // it stood, so one may lie left of a pinned tab. A close the user cancels stops the rest.
    for (int k = static_cast<int>(DocumentTabs.size()) - 1; k >= 0; --k) {
        // A question may have run a message loop meanwhile, closing tabs.
        k = std::min(k, static_cast<int>(DocumentTabs.size()) - 1);
        if (k < 0) break;
        if (DocumentTabs[k].Pinned) continue;
        if (!CloseTab(k, 0)) break;
    }
    if (DocumentTabs.empty()) OpenNewTab(L"", MainWindow);
}

void ExecuteCommand(int id) {
    CommandRoute route = RouteCommand(id);
    switch (route.Kind) {
    case RouteEditor:
        if (RunEditCommandInFocusedField(id)) break;
        if (DocumentTab* tab = ActiveTab()) RunEditorCommand(id, *tab);
        break;
    case RouteGeneral:
        RunGeneralCommand(id);
        break;
    case RouteUiLanguage:
        UiIni.CurrentUiLanguage = route.Arg;
        RelabelMenusForLanguage();
        SaveUiPrefs();
        RebuildFolderTreeAndRepaint();
        // The status bar, the outline's header and the results' summary are in the language too.
        RepaintMainWindowAndPanels();
        break;
    case RouteUiTheme:
        UiIni.CurrentUiTheme = route.Arg;
        ApplyThemeColors();
        SaveUiPrefs();
        break;
    case RouteColorScheme:
        UiIni.CurrentColorScheme = route.Arg;
        ApplyThemeColors();
        SaveUiPrefs();
        break;
    case RouteFileHash:
        StartFileHashCommand(route.Arg);
        break;
    case RouteTabMenu:
        RunTabMenuCommand(id);
        break;
    case RouteRecentFile:
        OpenRecentFileCommand(route.Arg);
        break;
    case RouteClearRecentFiles:
        ClearRecentFilesCommand();
        break;
    }
    if (IsViewToggleCommand(id) && OpenDropdownIndex >= 0) PaintDropdownMenu();
}
