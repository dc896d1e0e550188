// Scroll strips of the editor area; PaintScrollBarsAndHexView also paints a hex-view tab.
#pragma once
#include <windows.h>

#include <cstdint>

#include "documents/document_tab.h"

// Set when the horizontal extent of the active document must be measured again.
extern int HScrollWidthDirty;
// The horizontal extent of the active document in pixels, valid while HScrollWidthDirty is 0.
extern int HScrollWidthCache;
// The advance width of "M" in HexViewFont, -1 until measured (again after a font change).
extern int HScrollCharWidth;
int MeasureLongestLineWidth(HWND editor);
// The longest of lines [first, last] in bytes, line ends included.
intptr_t LongestLineBytes(HWND editor, intptr_t first, intptr_t last);
// An edit of the active editor's text (inserted or deleted bytes at position), noted in
// constant time. FlushHorizontalExtentEdits takes the edits noted so far in at once (reading the
// extent does so first): the cached extent widens to the lines they touched, and after a
// deletion, which may narrow the widest line, every line is measured again once edits pause
// for HScrollRemeasureDelayMs. Either way the strip is repainted.
void NoteHorizontalExtentEdit(HWND editor, intptr_t position, intptr_t length, bool inserted);
void FlushHorizontalExtentEdits();
// Set while a whole measure waits for the edits to pause.
extern int HScrollRemeasurePending;
constexpr UINT HScrollRemeasureDelayMs = 300;
constexpr UINT_PTR HScrollRemeasureTimerId = 0x7A31;  // on the main window, with its own timer procedure
void ScheduleHorizontalExtentRemeasure();
// Runs a waiting whole measure now: the extent is marked dirty and its strip repainted.
void FlushHorizontalExtentRemeasure();
// Applies what a vertical thumb drag left pending when the drag ends.
void FinishScrollThumbDrag();
void PaintScrollBarsAndHexView(HDC dc);
void ApplyPendingFirstVisibleLine();
// Posted by the main window to itself during a vertical thumb drag.
constexpr UINT ApplyPendingScrollMessage = WM_APP + 0x3F4;

// The vertical strip's units for a tab: rows of a hex view (15 px each for scrolling), or
// display lines of a text editor (wrapped lines count once per display line, as the first
// visible line does).
struct VerticalStripExtent {
    int64_t Total = 0, Visible = 0, First = 0;  // hex rows of a mapped document pass INT_MAX
};
VerticalStripExtent VerticalExtentOf(const DocumentTab& tab);
// The horizontal extent, measured again when it is dirty or belongs to another editor.
int HorizontalExtentOf(const DocumentTab& tab);
