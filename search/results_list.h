// Results list of the find panel: painting, selection, scrolling, navigation and the
// clipboard export. UI thread only.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/localization.h"

struct FindHit;

constexpr int ResultRowHeight = 22;
constexpr UINT_PTR ResultCopiedTimerId = 1;
constexpr UINT ResultCopiedDelayMs = 900;

// "This file no longer exists:", shown above the path of a hit whose file has gone.
extern LocalizedTable<1> ResultFileMissingText;

extern int ResultListAnchorRow;
extern int ResultListActiveRow;
extern int ResultListScrollY;
extern int ResultListScrollX;
extern int ResultListWidestText;
extern int ResultListDragSelecting;
extern int ResultListVThumbDragging;
extern int ResultListHThumbDragging;
struct ResultListHoverState {
    int ResultListHoverRow = -1;  // -1: none
    int ResultListVThumbHover = 0;
    int ResultListHThumbHover = 0;
    int CopyAllButtonHover = 0;   // the header's copy button
};
extern ResultListHoverState ResultListHover;
extern int ResultCopiedFeedback;

LRESULT CALLBACK ResultListWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Selection and both scroll offsets back to their start (each find-all run).
void ResetResultListSelectionAndScroll();
// All view state but the copy button's flags (closing the panel).
void ResetResultListViewState();
void MeasureResultTextWidth();
void ClampResultListVScroll();
void ClampResultListHScroll();
void ToggleResultGroupCollapsed(int group);
void GotoResultMatch(int row);
void CopyTextToClipboard(const std::wstring& text);
void CopyAllHits();
void CopySelectedHits();

// ---- Pure parts.
// "path:line: text" and CR LF (the title when the path is empty); a NUL in the text is copied as
// CopiedNulStandIn.
constexpr wchar_t CopiedNulStandIn = L'\u2400';  // SYMBOL FOR NULL
void AppendHitText(std::wstring& text, const FindHit& hit);
// The hits of the rows in [anchor, active] (either order) that are hit rows; all hits with no selection.
std::wstring SelectedHitsText(int anchor, int active);
// Thumb of a scroll bar: start and length along a track, given the view size, the content size,
// the offset, the track's start and the track's length less the margins. False when all fits.
struct ResultThumb {
    int Start = 0;
    int Length = 0;
};
bool VerticalResultThumb(int clientHeight, int rows, int scrollY, ResultThumb* thumb);
bool HorizontalResultThumb(int clientWidth, int widestText, int scrollX, ResultThumb* thumb);
// The scroll offset for a thumb dragged to pointer coordinate p (y or x); no thumb gives 0.
int VerticalScrollForDrag(int clientHeight, int rows, int y);
int HorizontalScrollForDrag(int clientWidth, int widestText, int x);
// The part of a line a hit keeps for its match at [column, column + length): the whole line
// when it is short, else a window that starts a little before the match, each cut marked by
// an ellipsis (a minified file's multi-megabyte line would be copied and measured by every
// paint). Column and length come back counted in the kept text, the match cut at its end.
constexpr int ResultLineWholeUnits = 1024;
constexpr int ResultLineContextBefore = 40;
struct ResultLineExcerpt {
    std::wstring Text;
    int Column = 0;
    int Length = 0;
};
ResultLineExcerpt ExcerptForResultRow(std::wstring_view line, int column, int length);
// The fill behind a hit's match: the theme's accent laid over the row's own fill (plain, hovered
// or selected), so it stands out of the row and the match, drawn in the theme's text colour,
// reads on it in the light themes as in the dark ones.
COLORREF ResultMatchFill(COLORREF rowFill, COLORREF accent);
// A hit's text as its row shows it: each tab as the blanks up to the next multiple of tabWidth
// columns (the font would draw a box), and the match, clamped to the text as ResultMatchSpan
// clamps it, counted in the text shown. The copied rows keep the tabs.
struct ResultRowText {
    std::wstring Text;
    int Column = 0;
    int Length = 0;
};
ResultRowText ResultRowShownText(std::wstring_view text, int column, int length, int tabWidth);
// The match segment of a hit's text: start and length clamped to the text.
void ResultMatchSpan(int textLength, int column, int length, int* start, int* count);
