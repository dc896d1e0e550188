// Writing a tab's document to a file as its save plan says, and the tab's bookkeeping after it.
// SaveDocument (save_document_win.cpp) decides what is written where and asks what must be
// asked first. UI thread only.
#pragma once
#include <windows.h>

#include <string>

#include "documents/document_tab.h"
#include "documents/save_plan.h"

// The GeneralMessages column of "Unable to save the file...".
constexpr int UnableToSaveMessage = 14;
// A GeneralMessages text in a message box owned by the main window.
void ShowGeneralMessage(int column, UINT icon);
// The tab being saved after something that may have run a message loop (a dialog, a question, a
// progress window): found again by its editor window, null when it is gone.
DocumentTab* FindSavedTab(HWND editor, int& index);
// Writes the document to name as the plan says and keeps the tab's bookkeeping: the tab then
// shows that file, unmodified. A failure is shown (unless cancelled or declined) and leaves the
// tab modified.
void WriteDocument(HWND editor, int tabIndex, DocumentTab* tab, const std::wstring& name, const SavePlan& plan);
