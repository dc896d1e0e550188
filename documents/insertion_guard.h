// Every insertion into an editor passes one check before Scintilla takes it: text that would
// push the document past what an editor holds is refused, and text typed or pasted into a
// large file held in its ANSI code page is turned into that code page's bytes. UI thread only.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

#include <Scintilla.h>

#include "base/localization.h"

// The most bytes an insertion may bring a document to; EditorTextLimit, tests lower it.
extern uint64_t EditorInsertLimit;

// Columns of InsertionTexts.
enum InsertionTextColumn : size_t {
    InsertionTooLarge,        // the insertion would make the document too large; nothing inserted
    InsertionCharactersLost,  // %s (the encoding's name) lacks characters of the text: insert with '?'?
    InsertionTextCount
};
extern LocalizedTable<InsertionTextCount> InsertionTexts;

// True when inserting insertLength bytes into a document of documentLength bytes would make it
// longer than limit.
bool InsertionExceedsLimit(uint64_t documentLength, uint64_t insertLength, uint64_t limit);
// True when inserted bytes are Unicode text in UTF-8 that a code-page document must convert:
// well-formed UTF-8 with at least one byte above 0x7F. ASCII means the same either way, and
// bytes that are not UTF-8 cannot be typed or pasted text (see also InsertingCodePageBytes).
bool IsUtf8TextToConvert(const char* bytes, size_t length);

// Raised while the program inserts bytes already in the document's code page: the converted
// text of an answered question, or bytes a command took from the document itself (a line
// duplicated, moved or sorted), which may happen to form UTF-8 and must stay as they are.
extern int InsertingCodePageBytes;

// SCN_MODIFIED of an editor: on SC_MOD_INSERTCHECK refuses or converts the insertion; on the
// SC_MOD_INSERTTEXT that follows a refusal puts undo collection back. A refusal tells the user
// once, after the notification (never inside Scintilla's modification).
void GuardEditorInsertion(HWND editor, const SCNotification& n);
