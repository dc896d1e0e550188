// What the document layer needs from the window that shows its documents, through one narrow
// seam: the window layer defines these (ui/document_events_win.cpp), so documents/ includes no
// ui/ header and calls no window code by name. The events say what happened to the documents;
// the window layer decides what to lay out and repaint.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// The main window, owner of the documents' dialogs and message boxes; null before it exists.
HWND DocumentOwnerWindow();
// Top-left of a width x height box centred over the main window.
void CenterOverDocumentOwner(int width, int height, int& x, int& y);

// The folder the side bar shows; empty when none is open.
std::wstring DocumentProjectFolder();
// A project names `folder`: show it expanded in the side bar, keep that in ui.ini and lay the
// window out again.
void ProjectFolderOpened(const std::wstring& folder);
// Opens the files in order, as OpenFileInTab does; many of them a slice at a time between the
// window's input and painting.
void OpenFilesInTurn(std::vector<std::wstring> paths);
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

// An editor window for documents was created (a tab's or the build output's), not yet shown:
// it takes the common editor set-up (code page, wrap, margins, colours, zoom).
void EditorWindowCreated(HWND editor);
// An editor window for a tab opened in the background (hidden) was created: it takes only what
// its text depends on (code page, tab width, modification events); EditorWindowCreated follows
// when the tab is first shown.
void BackgroundEditorWindowCreated(HWND editor);
// A tab's editor window was created: the window layer puts its own window procedure in front
// and returns the one it replaced, which the tab keeps to pass messages on.
WNDPROC TabEditorWindowCreated(HWND editor);
// A new tab's editor is shown and styled: it takes up the editing modes the others are in.
void TabEditorCreated(HWND editor);
// `editor` shows a document of `language` afresh (a new tab, text restored or loaded back out of
// the hex view or large-file mode, a file name that now means another language): it takes that
// language's lexer, keywords and colours.
void EditorNeedsLanguageStyles(HWND editor, int language);
// The settings editors are set up from were read again, or the split editor took up the active
// tab's document: `editor` takes the common set-up again, then the styles of `language`.
void EditorNeedsConfiguring(HWND editor, int language);
// `editor` is about to receive a large file's text: it drops its lexer, so nothing is styled.
void LargeFileLoadStarting(HWND editor);
// A tab was added or closed; the active tab is set and the split view follows it.
void TabSetChanged();
// A tab was made active (also when it already was); the split view follows it.
void ActiveTabChanged();
// ActivateTab is done, the check of its file for changes on disk included: what lists the active
// tab's text (the find-all results) is refreshed when the active tab is another one than before.
void TabActivated();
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
// A tab's file was moved from `from` to `to` (a rename): stores kept in files above this layer
// read theirs again when either path is one of them, since one store's file is gone or another's
// has come.
void DocumentFileRenamed(const std::wstring& from, const std::wstring& to);
// SaveDocument has ended, saved or not, and SaveInProgress is clear again: what waited for the
// save (a close of the window) may go on.
void DocumentSaveEnded();
