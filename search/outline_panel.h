// Outline panel beside the editor: the active document's outline rows, following the caret.
// UI thread only.
#pragma once
#include <windows.h>

#include <vector>

struct OutlineEntry;

extern HWND OutlineWindow;
extern int OutlineScroll;
extern int OutlineThumbDragging;
struct OutlineHoverState {
    int OutlineHoverRow = -1;  // -1: none
    int OutlineThumbHot = 0;   // over the scroll thumb or its track margin
};
extern OutlineHoverState OutlineHover;
extern int OutlineMouseTracked;

constexpr int OutlineHeaderHeight = 26;
constexpr int OutlineRowHeight = 20;

// Called on every editor update notification: rebuilds stale rows and highlights the caret's row.
void SyncOutlineWithCaret();
// An edit of the active document at `position` that added linesAdded lines (negative: removed),
// noted in constant time; FlushOutlineTextChanges takes the edits noted so far in at once.
// Small documents get a fresh outline at the next synchronisation; larger ones, whose rebuild
// takes longer than a keystroke may, keep their rows (moved with the lines) until typing
// pauses for OutlineRebuildDelayMs. Synchronising and painting take noted edits in first.
void NoteOutlineTextChange(HWND editor, intptr_t position, int linesAdded);
void FlushOutlineTextChanges();
constexpr intptr_t OutlineImmediateRebuildBytes = 262144;
constexpr UINT_PTR OutlineRebuildTimerId = 1;
constexpr UINT OutlineRebuildDelayMs = 400;
void ClampOutlineScroll();
bool GetOutlineScrollThumbRect(RECT* r);
LRESULT CALLBACK OutlineWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Pure parts (W x H is the client size).
int OutlineMaxScroll(int rows, int height);
bool OutlineThumbRect(int width, int height, int rows, int scroll, RECT* r);
// The scroll offset for the thumb dragged to client y; 0 when no thumb is shown or it cannot travel.
int OutlineScrollForDrag(int height, int rows, int y);
// The row under client y, -1 for none.
int OutlineRowAt(int scroll, int y, int rows);
// The last row whose line is at or above the caret line, -1 when the caret is above the first row.
int OutlineRowOfLine(const std::vector<OutlineEntry>& entries, int caretLine);
// Rows below an edited line move with the lines added or removed there.
void ShiftOutlineRows(std::vector<OutlineEntry>& rows, int line, int linesAdded);
// The scroll offset that shows row (kept within range).
int OutlineScrollToShow(int row, int scroll, int height, int rows);
