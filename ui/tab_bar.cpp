// Tab strip geometry: pure functions over data.
#include "ui/tab_bar.h"

#include <algorithm>

std::vector<std::wstring> TabTitleCache;
std::vector<int> TabWidths;
std::vector<int> TabEdges;

int TabWidthForTitleExtent(int extent) { return std::clamp(extent + 60, TabMinWidth, TabMaxWidth); }

int ClampTabScrollOffset(int offset, int sumOfWidths, int barLeft, int overflowButtonX) {
    const int visible = overflowButtonX - barLeft;
    const int largest = (visible > 0 && visible < sumOfWidths) ? sumOfWidths - visible : 0;
    return std::min(std::max(offset, 0), largest);
}

int ScrollOffsetToShowTab(int offset, int left, int right, int barLeft, int overflowButtonX) {
    int result = offset;
    if (right > overflowButtonX) result = offset + right - overflowButtonX;
    // Scrolling by (result - offset) moves the tab left by as much; its left edge must stay visible.
    if (left - (result - offset) < barLeft) result = offset + left - barLeft;
    return result < 0 ? 0 : result;
}

std::vector<int> ComputeTabEdges(const std::vector<int>& widths, int barLeft, int scrollOffset) {
    std::vector<int> edges(widths.size() + 1);
    edges[0] = barLeft - scrollOffset;
    for (size_t i = 0; i < widths.size(); ++i) edges[i + 1] = edges[i] + widths[i];
    return edges;
}

int HitTestTabEdges(const std::vector<int>& edges, int x, int barLeft, int overflowButtonX) {
    // The strip ends at the tab-list button: a tab scrolled under it or beyond, or left of the
    // bar, is hit only on its visible part.
    if (x < barLeft || x >= overflowButtonX) return -1;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        if (edges[i] <= x && x < edges[i + 1]) return static_cast<int>(i);
    }
    return -1;
}

COLORREF TabStateDotColor(const DocumentTab& tab) {
    if (tab.ReadOnlyByAttribute) return TabDotReadOnlyColor;
    if (tab.Modified) return TabDotModifiedColor;
    return TabDotSavedColor;
}

std::wstring TabListMenuItemText(const std::wstring& title, int modified) {
    std::wstring text = modified ? L"\u25CF " : L"    ";
    for (wchar_t c : title) {
        if (c == L'&') text += L'&';
        text += c;
    }
    return text;
}
