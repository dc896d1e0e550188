// Menu geometry: title rectangles, row bands, body sizes and placement in the work area.
#include "ui/menu_bar.h"

#include <algorithm>

#include "ui/menu_model.h"

std::vector<RECT> MenuBarTitleRects;
MenuBarHoverState MenuBarHover;
int OpenDropdownIndex = -1;
std::vector<std::pair<int, int>> DropdownRowOffsets;
int DropdownWidth = 0, DropdownHeight = 0;
int DropdownShortcutWidth = 0;
int OpenSubmenuIndex = -1;
int SubmenuWidth = 0, SubmenuHeight = 0;

// Titles run left to right from x = 8, each 20 wider than its text and spanning the menu bar's
// full height, with neighbours sharing an edge: widths {30, 40} give left/right pairs 8–58 and
// 58–118.
std::vector<RECT> LayOutMenuBarTitles(const std::vector<int>& titleWidths, const RECT& menuBar) {
    std::vector<RECT> rects;
    int x = 8;
    for (int w : titleWidths) {
        rects.push_back(RECT{x, menuBar.top, x + w + 20, menuBar.bottom});
        x += w + 20;
    }
    return rects;
}

// PtInRect leaves out the right edge, so a shared edge such as x = 58 falls to the later title; -1
// means no title.
int MenuBarTitleAt(const std::vector<RECT>& titles, POINT point) {
    for (size_t i = 0; i < titles.size(); ++i)
        if (PtInRect(&titles[i], point)) return static_cast<int>(i);
    return -1;
}

// Truncates before adding 16, with 220 as the floor: label 100 and shortcut 40 give 198 + 16 =
// 214, which becomes 220.
int DropdownBodyWidth(float widestLabel, float widestShortcut) {
    return std::max(220, static_cast<int>(widestLabel + 14 + 24 + widestShortcut + 20) + 16);
}

// Rows hold each item's top y and its index in items; separators only move y on. Height has the
// inset at both ends.
DropdownRowLayout LayOutDropdownRows(const std::vector<MenuItem>& items) {
    DropdownRowLayout layout;
    int y = MenuRowsInset;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].Separator) {
            y += MenuSeparatorRowHeight;
        } else {
            layout.Rows.push_back({y, static_cast<int>(i)});
            y += MenuItemRowHeight;
        }
    }
    layout.Height = y + MenuRowsInset;
    return layout;
}

int SubmenuBodyWidth(float widestLabel, float widestShortcut) {
    // Shortcut room is added only when some shortcut has a width.
    return std::max(150, static_cast<int>(widestLabel + 48 + (widestShortcut > 0 ? widestShortcut + 26 : 0)));
}

int SubmenuBodyHeight(const std::vector<SubmenuEntry>& entries) {
    int h = 2 * MenuRowsInset;
    for (const SubmenuEntry& e : entries) h += e.Separator ? MenuSeparatorRowHeight : MenuItemRowHeight;
    return h;
}

// y counts from the first entry's top; the inset that SubmenuBodyHeight adds is not counted here.
// A separator returns -1, as a miss does.
int SubmenuEntryAt(const std::vector<SubmenuEntry>& entries, int y) {
    int top = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        int band = entries[i].Separator ? MenuSeparatorRowHeight : MenuItemRowHeight;
        if (y >= top && y < top + band) return entries[i].Separator ? -1 : static_cast<int>(i);
        top += band;
    }
    return -1;
}

// Returns the position in rows; that row's second member is the item's index.
int DropdownRowAt(const std::vector<std::pair<int, int>>& rows, int y) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (y >= rows[i].first && y < rows[i].first + MenuItemRowHeight) return static_cast<int>(i);
    return -1;
}

// Ids -1 to -SubmenuListCount map to lists 0 onward, so -3 gives 2.
int SubmenuListForItemId(int id) { return (id <= -1 && id >= -SubmenuListCount) ? -id - 1 : -1; }

// Shifts the body and both shadow margins back inside the work area; the left and top clamps come
// last, so they win for a body larger than the area.
POINT PlaceDropdownBody(POINT point, int bodyWidth, int bodyHeight, const RECT& work) {
    const int margins = 2 * MenuShadowMargin;
    POINT p = point;
    if (p.x + bodyWidth + margins > work.right) p.x = work.right - bodyWidth - margins;
    if (p.y + bodyHeight + margins > work.bottom) p.y = work.bottom - bodyHeight - margins;
    p.x = std::max<LONG>(p.x, work.left);
    p.y = std::max<LONG>(p.y, work.top);
    return p;
}

// Unlike PlaceDropdownBody, there is no left or top clamp.
POINT PlaceSubmenuWindow(POINT wanted, int bodyWidth, int bodyHeight, const RECT& work) {
    const int margins = 2 * MenuShadowMargin;
    POINT p = wanted;
    if (p.x + bodyWidth + margins > work.right) p.x = work.right - bodyWidth - margins;
    if (p.y + bodyHeight + margins > work.bottom) p.y = work.bottom - bodyHeight - margins;
    return p;
}
