// Hex view: byte model, cursor, undo and redo, search and replace.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>

#include "documents/document_tab.h"

uint8_t HexGetByte(DocumentTab& tab, uint64_t offset);
void HexSetByte(DocumentTab& tab, uint64_t offset, uint8_t value);
void HexPushUndo(DocumentTab& tab, const HexUndoRecord& record);
void HexMarkEdited(DocumentTab& tab);
// A press at (x, y) relative to the top-left of the editor area, on the active tab.
void HexClickToCursor(int x, int y);
void ToggleHexView();
void HexUndo(DocumentTab& tab);
void HexRedo(DocumentTab& tab);
// Search and replace in the active hex-view tab (forward / all: non-zero).
void HexFindNext(const std::wstring& text, int forward);
void HexReplace(const std::wstring& findText, const std::wstring& replacementText, int all);
