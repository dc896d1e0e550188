// Reading a file into a tab as an open or a reload does, and the tab states that follow from it
// (text, large file, hex view); shared by opening (open_file_win.cpp) and reloading
// (reload_win.cpp). UI thread only; nothing here runs a message loop or shows a message,
// except ShowReadError.
#pragma once
#include <string>

#include "documents/document_tab.h"

enum LoadOutcome {
    LoadedText = 0,
    LoadedLargeFile,
    LoadedHexView,
    LoadedMissingFile,    // the file does not exist: an empty document bound to the path
    LoadUnreadable,       // the file exists but could not be read; the tab is unchanged
    LoadLargeUnsupported, // above 8 MiB, neither text nor mappable
};

// Reads path into tab and classifies it as an open does (a LoadOutcome). A missing file gives
// an empty document only when allowMissing is set (an open); otherwise (a reload) it is a
// failure that leaves the tab unchanged.
int LoadFileIntoTab(DocumentTab& tab, const std::wstring& path, bool allowMissing);
// The hex view's state for fresh bytes: no patches, no undo, cursor at the start, unmodified.
void HexReset(DocumentTab& tab);
// Leaves the editor of a tab that turns into a hex view empty, without undo, at its save point.
void ClearHiddenEditor(DocumentTab& tab);
// A tab whose editor was in large-file mode (no undo, no modification events, plain lexer)
// and now holds an ordinary document again.
void RestoreEditorAfterLargeFile(DocumentTab& tab);
// A tab whose file could not be loaded must not stay bound to it: a later save would
// overwrite the file with whatever the tab holds.
void UnbindTabFromFile(DocumentTab& tab);
// Reads a hex tab's file again (mapping, else whole bytes). False when it could not be read.
bool ReloadHexBytes(DocumentTab& tab);
// Encoding and line ends of a hex tab's bytes, as an open finds them.
void DetectHexEncoding(DocumentTab& tab);
// "Unable to read the file" naming path.
void ShowReadError(const std::wstring& path);
