// The window layer's side of documents/document_events.h.
#include "documents/document_events.h"

#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/side_bar.h"
#include "ui/ui_prefs.h"
#include "ui/window_helpers.h"

HWND DocumentOwnerWindow() { return MainWindow; }

void CenterOverDocumentOwner(int width, int height, int& x, int& y) { CenterOverMainWindow(width, height, x, y); }

std::wstring DocumentProjectFolder() { return OpenedFolder; }

void ProjectFolderOpened(const std::wstring& folder) {
    OpenedFolder = folder;
    ExpandedFolders.insert(folder);
    SideBarVisible = 1;
    RebuildFolderTree();
    RefreshSideBar();
    LayoutMainWindow();
    SaveUiPrefs();
}

void ActiveDocumentChanged() {
    UpdateMainWindowTitle();
    RefreshSideBar();
}

void DocumentTitleChanged() { UpdateMainWindowTitle(); }

void TabBarChanged() {
    if (MainWindow) InvalidateRect(MainWindow, &Layout.TabBar, FALSE);
}

void ShowDocumentOwnerEarly() {
    LayoutMainWindow();
    ShowWindow(MainWindow, SW_SHOW);
    UpdateWindow(MainWindow);
}
