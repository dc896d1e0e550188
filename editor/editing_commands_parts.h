// What the editing commands' window files share: the active editor's messages, and where
// positions go when a command edits around them. UI thread only; the commands themselves are
// declared in editing_commands.h.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "documents/document_tab.h"
#include "documents/scintilla_call.h"

struct Editor {
    HWND Window;
    intptr_t operator()(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return Sci(Window, message, wParam, lParam);
    }
};

// The active tab's editor in the view the user works in; null for a hex-view tab or none.
HWND ActiveTextEditor();

void InsertText(const Editor& sci, intptr_t at, const std::string& text);

// Where a position ends up after `length` bytes were inserted at `at`; a position exactly at
// `at` stays in front unless `follow` says it moves with the text after it.
inline intptr_t AfterInsert(intptr_t pos, intptr_t at, intptr_t length, bool follow) {
    return (pos > at || (pos == at && follow)) ? pos + length : pos;
}

inline intptr_t AfterDelete(intptr_t pos, intptr_t at, intptr_t length) {
    if (pos <= at) return pos;
    return pos >= at + length ? pos - length : at;
}

// A large file loaded only in part ends its text inside a line whose rest is still in the
// file: a tool that moved or changed that piece would join it to the wrong rest once the rest
// is loaded or saved. The end of the last whole line; the length when all is loaded.
intptr_t EndOfWholeLines(const DocumentTab& tab, const Editor& sci);
