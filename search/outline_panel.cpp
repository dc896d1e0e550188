// The outline panel's geometry and caret-row search.
#include "search/outline_panel.h"

#include <algorithm>

#include "search/outline.h"

// Content height (rows times 20 pixels) minus the height visible below the 26-pixel header, never
// below 0. For example, 30 rows in a panel 226 high give 600 - 200 = 400.
int OutlineMaxScroll(int rows, int height) {
    return std::max(0, rows * OutlineRowHeight - std::max(0, height - OutlineHeaderHeight));
}

namespace {
// The thumb takes the share view/total of the track (height less 42), but never less than 20
// pixels. With height 226, view 200 and total 600: 184 * 200 / 600 = 61.
int ThumbLength(int height, int view, int total) {
    return std::max(20, static_cast<int>(static_cast<double>(height - 42) * view / total));
}
}  // namespace

// Returns false and leaves r untouched when every row fits or nothing shows below the header.
// Otherwise scroll in 0..total-view maps linearly onto the thumb's travel, and the thumb is an
// 8-pixel column ending 2 pixels from the right edge. For example, width 200, height 226, 30 rows,
// scroll 200: length 61, travel 123, top 61 + 34 = 95, giving {190, 95, 198, 156}.
bool OutlineThumbRect(int width, int height, int rows, int scroll, RECT* r) {
    const int view = height - OutlineHeaderHeight, total = rows * OutlineRowHeight;
    if (view >= total || view <= 0) return false;
    const int length = ThumbLength(height, view, total);
    const int top = static_cast<int>(static_cast<double>(scroll) / (total - view) * (height - length - 42)) + 34;
    *r = {width - 10, top, width - 2, top + length};
    return true;
}

int OutlineScrollForDrag(int height, int rows, int y) {
    const int view = height - OutlineHeaderHeight, total = rows * OutlineRowHeight;
    if (view >= total || view <= 0) return 0;
    const int length = ThumbLength(height, view, total);
    // The thumb fills its whole track (a panel about 62 pixels high): nothing to travel.
    const int travel = height - length - 42;
    if (travel <= 0) return 0;
    const double f = std::clamp(static_cast<double>(y - length / 2 - 34) / travel, 0.0, 1.0);
    return static_cast<int>(f * (total - height + OutlineHeaderHeight));
}

// A y inside the header with no scroll gives a negative offset. For example, scroll 40 and y 50
// give offset 64, which is row 3.
int OutlineRowAt(int scroll, int y, int rows) {
    const int offset = scroll + y - OutlineHeaderHeight;
    if (offset < 0) return -1;
    const int row = offset / OutlineRowHeight;
    return row < rows ? row : -1;
}

// Binary search that relies on entries being sorted by ascending line. Of several rows on the
// caret's line it returns the last one, and an empty list gives -1.
int OutlineRowOfLine(const std::vector<OutlineEntry>& entries, int caretLine) {
    int lo = 0, hi = static_cast<int>(entries.size()) - 1, found = -1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (caretLine < entries[static_cast<size_t>(mid)].line) {
            hi = mid - 1;
        } else {
            found = mid;
            lo = mid + 1;
        }
    }
    return found;
}

void ShiftOutlineRows(std::vector<OutlineEntry>& rows, int line, int linesAdded) {
    if (linesAdded == 0) return;
    for (OutlineEntry& row : rows) {
        if (row.line <= line) continue;
        // Rows of removed lines gather on the edited line until the rebuild.
        row.line = std::max(line, row.line + linesAdded);
    }
}

// A row above the view moves to the top of the view, and a row whose bottom falls below the view
// moves to the bottom of the view. The result is then clamped to 0..OutlineMaxScroll.
int OutlineScrollToShow(int row, int scroll, int height, int rows) {
    const int top = row * OutlineRowHeight;
    const int view = std::max(0, height - OutlineHeaderHeight);
    if (top < scroll) scroll = top;
    else if (top - scroll + OutlineRowHeight > view) scroll = top - view + OutlineRowHeight;
    return std::max(0, std::min(scroll, OutlineMaxScroll(rows, height)));
}
