// The dispatcher's tables beyond the general one (UI thread).
#pragma once
#include <windows.h>

#include "documents/document_tab.h"

// Undo to Select All (120-126) while one of the program's text fields or the build output has
// the keyboard focus: the menus and the toolbar take no focus, so these act on that field as its
// own keys do, never on the document. False when no such field has the focus.
bool RunEditCommandInFocusedField(int id);
// The editor table on a tab: a text tab runs it on its editor; a hex-view tab takes only undo
// and redo.
void RunEditorCommand(int id, DocumentTab& tab);
// 108 and 701: every unpinned tab, from the right, until the user cancels a close; a new
// untitled tab when none is left.
void CloseAllTabs();
// 700-712 on ContextMenuTabIndex.
void RunTabMenuCommand(int id);
// 800-809: opens RecentFiles[index], or warns and drops an entry whose file is gone.
void OpenRecentFileCommand(int index);
// 820.
void ClearRecentFilesCommand();
// 600-605 on the active tab's file.
void StartFileHashCommand(int algorithm);
// Invalidates a rectangle of the main window without erasing.
void RepaintMainWindowRect(const RECT& rect);
