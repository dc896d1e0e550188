// What the document layer needs from the window that shows its documents, through one narrow
// seam: the window layer defines these (ui/document_events_win.cpp), so documents/ includes no
// ui/ header and calls no window code by name. The events say what happened to the documents;
// the window layer decides what to lay out and repaint.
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

// An editor window for documents was created (a tab's or the build output's), not yet shown.
void EditorWindowCreated(HWND editor);
// A new tab's editor is shown and styled: it takes up the editing modes the others are in.
void TabEditorCreated(HWND editor);
// A tab was added or closed; the active tab is set and the split view follows it.
void TabSetChanged();
// A tab was made active (also when it already was); the split view follows it.
void ActiveTabChanged();
// The active tab switched between its editor and the hex view, or left large-file mode.
void ActiveDocumentViewChanged();
// What the active tab shows in the editor area changed (a reload, a switch to the hex view).
void EditorAreaChanged();
// What the status bar shows of the active document changed (large-file mode, a save).
void StatusChanged();
// A tab's text was loaded from its file: its widest line is measured again.
void DocumentTextLoaded();
// A tab now shows a large file through its mapping.
void LargeFileLoaded();
// A document was written to `path`; stores kept in files above this layer (key bindings, build
// rules) read theirs again when it is one of them.
void DocumentFileSaved(const std::wstring& path);
