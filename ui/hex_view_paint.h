// Painting of a hex-view tab into the editor area (its model: editor/hex_view.h).
#pragma once
#include <windows.h>

#include "documents/document_tab.h"

// The rows from Hex.FirstRow that fit the editor area and the caret cell, in the theme's colours.
void PaintHexView(HDC dc, const DocumentTab& tab);
