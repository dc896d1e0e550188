// The window layer's side of documents/document_events.h.
#include "documents/document_events.h"

#include <Scintilla.h>

#include "base/paths.h"
#include "documents/scintilla_call.h"
#include "editor/editor_config.h"
#include "editor/editor_subclass.h"
#include "editor/lexers.h"
#include "search/find_all.h"
#include "search/find_panel.h"
#include "tools/build_runner.h"
#include "ui/commands.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/menu_bar.h"
#include "ui/menu_model.h"
#include "ui/scroll_strips.h"
#include "ui/shortcuts.h"
#include "ui/side_bar.h"
#include "ui/tab_bar.h"
#include "ui/themes.h"
#include "ui/ui_prefs.h"
#include "ui/window_helpers.h"

namespace {

void RepaintMainWindowPart(const RECT* part, BOOL erase) {
    if (MainWindow) InvalidateRect(MainWindow, part, erase);
}

}  // namespace

HWND DocumentOwnerWindow() { return MainWindow; }

void CenterOverDocumentOwner(int width, int height, int& x, int& y) { CenterOverMainWindow(width, height, x, y); }

std::wstring DocumentProjectFolder() { return OpenedFolder; }

void ProjectFolderOpened(const std::wstring& folder) {
    OpenedFolder = folder;
    ExpandedFolders.insert(folder);
    UiIni.SideBarVisible = 1;
    RebuildFolderTree();
    RefreshSideBar();
    LayoutMainWindow();
    SaveUiPrefs();
}

void OpenFilesInTurn(std::vector<std::wstring> paths) { OpenFilesInSlices(std::move(paths)); }

void ActiveDocumentChanged() {
    UpdateMainWindowTitle();
    RefreshSideBar();
}

void DocumentTitleChanged() { UpdateMainWindowTitle(); }

void TabBarChanged() { RepaintMainWindowPart(&Layout.TabBar, FALSE); }

void ShowDocumentOwnerEarly() {
    LayoutMainWindow();
    ShowWindow(MainWindow, SW_SHOW);
    UpdateWindow(MainWindow);
}

void EditorWindowCreated(HWND editor) {
    ApplyDarkModeToWindow(editor);
    ConfigureEditorView(editor);
}

void BackgroundEditorWindowCreated(HWND editor) { ConfigureEditorDocument(editor); }

WNDPROC TabEditorWindowCreated(HWND editor) {
    const LONG_PTR ours = reinterpret_cast<LONG_PTR>(EditorSubclassProc);
    return reinterpret_cast<WNDPROC>(SetWindowLongPtrW(editor, GWLP_WNDPROC, ours));
}

void TabEditorCreated(HWND editor) {
    if (!editor || !ColumnEditMode) return;
    Sci(editor, SCI_SETSELECTIONMODE, SC_SEL_RECTANGLE, 0);
    Sci(editor, SCI_SETVIRTUALSPACEOPTIONS, SCVS_RECTANGULARSELECTION, 0);
}

void EditorNeedsLanguageStyles(HWND editor, int language) { ApplyLanguageStyles(editor, language); }

void EditorNeedsConfiguring(HWND editor, int language) {
    ConfigureEditorView(editor);
    ApplyLanguageStyles(editor, language);
}

void LargeFileLoadStarting(HWND editor) { SetEditorLexer(editor, LexerNull); }

// Laying out repaints the whole client area, the tab bar and editor area included.
void TabSetChanged() {
    // The tab menu names its tab by position: once tabs come or go (Ctrl+W reaches the editor
    // while the menu is up) that position may hold another tab, which its commands would act on.
    if (OpenDropdownIndex == MenuTabContext) {
        CloseDropdownMenu();
        ContextMenuTabIndex = -1;
    }
    LayoutMainWindow();
}

void ActiveTabChanged() {
    ScrollTabStripToShow(ActiveTabIndex);
    LayoutMainWindow();
}

void TabActivated() {
    if (FindPanelVisible && ActiveTabDiffersFromFindAll()) RunFindAll();
}

// The hex view has no editor window, so the editor area is laid out again.
void ActiveDocumentViewChanged() { LayoutMainWindow(); }

void EditorAreaChanged() { RepaintMainWindowPart(&Layout.EditorArea, FALSE); }

void StatusChanged() { RepaintMainWindowPart(&Layout.StatusBar, FALSE); }

void DocumentTextLoaded() { HScrollWidthDirty = 1; }

// The status bar, the tab and the editor area all show the mode.
void LargeFileLoaded() { RepaintMainWindowPart(nullptr, TRUE); }

void DocumentFileSaved(const std::wstring& path) {
    if (SameFilePath(path, GetKeyBindingsPath())) {
        LoadKeyBindings();
    } else if (SameFilePath(path, GetBuildConfigPath())) {
        LoadBuildRules();
    }
}

void DocumentFileRenamed(const std::wstring& from, const std::wstring& to) {
    for (const std::wstring& path : {from, to}) {
        if (SameFilePath(path, GetKeyBindingsPath())) LoadKeyBindings();
        else if (SameFilePath(path, GetBuildConfigPath())) LoadBuildRules();
    }
}

void DocumentSaveEnded() { CarryOutWaitingClose(); }
