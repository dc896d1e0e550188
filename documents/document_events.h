// What the document layer needs from the window that shows its documents, through one narrow
// seam: the window layer defines these (ui/document_events_win.cpp), so documents/ includes no
// ui/ header and calls no window code by name.
#pragma once
#include <windows.h>

#include <string>

// The main window, owner of the documents' dialogs and message boxes; null before it exists.
HWND DocumentOwnerWindow();
// Top-left of a width x height box centred over the main window.
void CenterOverDocumentOwner(int width, int height, int& x, int& y);

// The folder the side bar shows; empty when none is open.
std::wstring DocumentProjectFolder();
// A project names `folder`: show it expanded in the side bar, keep that in ui.ini and lay the
// window out again.
void ProjectFolderOpened(const std::wstring& folder);
// The recent-files list changed: rebuild its submenu and repaint the menu bar.
void RecentFilesChanged();
// The active document or its state (name, modified mark) changed: retitle the window and
// refresh the side bar.
void ActiveDocumentChanged();
// The window's title changed (a file was opened, detached or renamed): repaint the title bar.
void DocumentTitleChanged();
// A tab's caption or mark changed: repaint the tab bar.
void TabBarChanged();
// Lay the still hidden main window out and show it, so a long restore is not spent unseen.
void ShowDocumentOwnerEarly();
