// The tab strip: its geometry cache, painter, hit test and tab-list menu.
#include <algorithm>
#include <climits>

#include "documents/tabs.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/mouse_input.h"
#include "ui/tab_bar.h"
#include "ui/themes.h"

int TabScrollOffset = 0;
// INT_MIN means never computed, so TabCacheValid reports the cache stale on first use.
int TabCacheBarLeft = INT_MIN;
int TabCacheOverflowButtonX = INT_MIN;
int TabCacheScrollOffset = INT_MIN;
// Created by ComputeTabGeometry on first need and deleted by ReleaseTabBarMeasureDc.
HDC TabMeasureDc = nullptr;
int TabListButtonHot = 0;

// The cache holds only while the tab count, bar left, tab-list button position, scroll offset and
// every title match what was recorded; a rename therefore triggers a full remeasure.
static bool TabCacheValid() {
    const size_t count = DocumentTabs.size();
    if (TabTitleCache.size() != count || TabWidths.size() != count || TabEdges.size() != count + 1) return false;
    if (TabCacheBarLeft != Layout.TabBar.left || TabCacheOverflowButtonX != Layout.TabListButton.left ||
        TabCacheScrollOffset != TabScrollOffset)
        return false;
    for (size_t i = 0; i < count; ++i) {
        if (DocumentTabs[i].Title != TabTitleCache[i]) return false;
    }
    return true;
}

namespace {

// The active tab as the strip last brought it into view: its index and the tab count then.
int ShownActiveIndex = -1;
// Starting at index -1 makes the first ShowActiveTabOnce act whatever tab is active.
size_t ShownTabCount = 0;

// False while the bar has no width or the tab-list button sits at or left of the bar's left edge,
// for instance before the first layout.
bool StripHasRoom() { return Layout.TabBar.left < Layout.TabBar.right && Layout.TabBar.left < Layout.TabListButton.left; }

// Rebuilds titles, widths and edges only when the cache is stale, then records the inputs it used.
void ComputeTabGeometry() {
    if (TabCacheValid()) return;
    const size_t count = DocumentTabs.size();
    TabTitleCache.resize(count);
    TabWidths.resize(count);
    // If the memory DC cannot be created every extent stays 0, so each tab gets the minimum width:
    // 0 + 60 clamped up to 180.
    if (!TabMeasureDc) TabMeasureDc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = (TabMeasureDc && TabTitleFont) ? SelectObject(TabMeasureDc, TabTitleFont) : nullptr;
    int sum = 0;
    for (size_t i = 0; i < count; ++i) {
        const std::wstring& title = DocumentTabs[i].Title;
        TabTitleCache[i] = title;
        SIZE extent{};
        if (TabMeasureDc && !title.empty())
            GetTextExtentPoint32W(TabMeasureDc, title.c_str(), static_cast<int>(title.size()), &extent);
        // A title measuring 150 px gives 210; 20 px gives 180; 300 px gives 320.
        TabWidths[i] = TabWidthForTitleExtent(extent.cx);
        sum += TabWidths[i];
    }
    if (oldFont) SelectObject(TabMeasureDc, oldFont);
    // With the bar at 0, the button at 800 and tabs summing to 1000, the offset is held within
    // 0..200.
    TabScrollOffset = ClampTabScrollOffset(TabScrollOffset, sum, Layout.TabBar.left, Layout.TabListButton.left);
    TabEdges = ComputeTabEdges(TabWidths, Layout.TabBar.left, TabScrollOffset);
    // The offset is recorded after clamping, so clamping itself does not leave the cache stale.
    TabCacheBarLeft = Layout.TabBar.left;
    TabCacheOverflowButtonX = Layout.TabListButton.left;
    TabCacheScrollOffset = TabScrollOffset;
}

// A tab that became active, or moved while active, whatever the path (opened, handed over,
// restored, closed beside, pinned, dragged), is scrolled into view once, when the strip first
// has room for it.
void ShowActiveTabOnce() {
    // A change in tab count counts as a move even when the active index is unchanged.
    if (ActiveTabIndex == ShownActiveIndex && DocumentTabs.size() == ShownTabCount) return;
    // Nothing is recorded here, so the check is retried on a later update once the strip has room.
    if (!StripHasRoom()) return;
    // Recorded before the rectangle check, so an active index with no tab is not retried on every
    // update.
    ShownActiveIndex = ActiveTabIndex;
    ShownTabCount = DocumentTabs.size();
    // Reads the edges ComputeTabGeometry has just brought up to date; an invalid index gives an
    // empty rectangle and ends the call.
    const RECT edges = GetTabRect(ActiveTabIndex);
    if (edges.left >= edges.right) return;
    // The new offset is not clamped here; ComputeTabGeometry sees it differ from the recorded
    // offset, recomputes and clamps it.
    TabScrollOffset =
        ScrollOffsetToShowTab(TabScrollOffset, edges.left, edges.right, Layout.TabBar.left, Layout.TabListButton.left);
    ComputeTabGeometry();
}

}  // namespace

void UpdateTabGeometry() {
    // The geometry comes first so that ShowActiveTabOnce reads current edges.
    ComputeTabGeometry();
    ShowActiveTabOnce();
}

// Reads the cache as it stands, so painting and dragging do not compare every title per tab.
RECT GetTabRect(int index) {
    // A valid index needs edge index + 1 as well, so it must be below the tab count.
    if (index < 0 || index + 1 >= static_cast<int>(TabEdges.size())) return RECT{};
    return RECT{TabEdges[index], Layout.TabBar.top, TabEdges[index + 1], Layout.TabBar.bottom};
}

int HitTestTab(int x) {
    // Refreshes the cache first so a click is tested against current geometry.
    UpdateTabGeometry();
    return HitTestTabEdges(TabEdges, x, Layout.TabBar.left, Layout.TabListButton.left);
}

RECT TabListButtonRect() {
    return RECT{Layout.TabListButton.left, Layout.TabBar.top, Layout.TabListButton.left + TabListButtonWidth, Layout.TabBar.bottom};
}

void ReleaseTabBarMeasureDc() {
    if (TabMeasureDc) DeleteDC(TabMeasureDc);
    TabMeasureDc = nullptr;
}

// Fixed offsets inside the tab: the state dot at 7..15 px across and 13..21 px down, the title
// from 26 px to 34 px short of the right edge, the close cross in the last 18..6 px.
static void PaintTab(HDC dc, int index) {
    const DocumentTab& tab = DocumentTabs[index];
    const RECT r = GetTabRect(index);
    const bool active = index == ActiveTabIndex;
    FillRectWithColor(dc, r, ThemeColors[active ? UiColorEditorArea : UiColorBar]);
    if (active) {
        // A 3 px pen along the bottom row marks the active tab; it is created and deleted on each
        // paint.
        HPEN pen = CreatePen(PS_SOLID, 3, ActiveTabUnderlineColor);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        MoveToEx(dc, r.left, r.bottom - 1, nullptr);
        LineTo(dc, r.right, r.bottom - 1);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    SetBkMode(dc, TRANSPARENT);
    if (TabTitleFont) SelectObject(dc, TabTitleFont);

    HBRUSH dot = CreateSolidBrush(TabStateDotColor(tab));
    HGDIOBJ oldBrush = SelectObject(dc, dot);
    Ellipse(dc, r.left + 7, r.top + 13, r.left + 15, r.top + 21);
    SelectObject(dc, oldBrush);
    DeleteObject(dot);

    SetTextColor(dc, ThemeColors[active ? UiColorText : UiColorTextSecondary]);
    RECT title{r.left + 26, r.top, r.right - 34, r.bottom};
    // No prefix processing: an ampersand in a file name is shown as it is.
    DrawTextW(dc, tab.Title.c_str(), static_cast<int>(tab.Title.size()), &title,
              DT_PATH_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);

    SetTextColor(dc, ThemeColors[UiColorTextSecondary]);
    RECT cross{r.right - 18, r.top, r.right - 6, r.bottom};
    // The close mark is the letter x drawn centred in its box.
    DrawTextW(dc, L"x", 1, &cross, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void PaintTabBar(HDC dc) {
    UpdateTabGeometry();
    FillRectWithColor(dc, Layout.TabBar, ThemeColors[UiColorBar]);

    // Tabs are clipped where the strip ends, at the tab-list button.
    int saved = SaveDC(dc);
    // The strip ends at whichever comes first, the bar's right edge or the button, but never left
    // of the bar, so the clip is empty when the button lies left of it.
    const int stripRight = std::max<int>(Layout.TabBar.left, std::min<int>(Layout.TabBar.right, Layout.TabListButton.left));
    IntersectClipRect(dc, Layout.TabBar.left, Layout.TabBar.top, stripRight, Layout.TabBar.bottom);
    for (int i = 0; i < static_cast<int>(DocumentTabs.size()); ++i) {
        const RECT r = GetTabRect(i);
        // Tabs wholly scrolled out of the visible strip are skipped.
        if (r.right <= Layout.TabBar.left || r.left >= stripRight) continue;
        PaintTab(dc, i);
    }
    RestoreDC(dc, saved);

    saved = SaveDC(dc);
    // The button is painted under a second clip covering the whole bar, since it lies outside the
    // strip's clip.
    IntersectClipRect(dc, Layout.TabBar.left, Layout.TabBar.top, Layout.TabBar.right, Layout.TabBar.bottom);
    const RECT button = TabListButtonRect();
    FillRectWithColor(dc, button, ThemeColors[TabListButtonHot ? UiColorHover : UiColorBar]);
    const int cx = (button.left + button.right) / 2;
    const int cy = (button.top + button.bottom) / 2;
    // A downward triangle 10 px wide and 7 px tall centred in the button.
    const POINT triangle[3] = {{cx - 5, cy - 3}, {cx + 5, cy - 3}, {cx, cy + 4}};
    HBRUSH brush = CreateSolidBrush(ThemeColors[TabListButtonHot ? UiColorText : UiColorTextSecondary]);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, triangle, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    RestoreDC(dc, saved);
}

HMENU BuildTabListMenu() {
    if (DocumentTabs.empty()) return nullptr;
    HMENU menu = CreatePopupMenu();
    for (int i = 0; i < static_cast<int>(DocumentTabs.size()); ++i) {
        const DocumentTab& tab = DocumentTabs[i];
        const std::wstring text = TabListMenuItemText(tab.Title, tab.Modified);
        // The active tab's item is checked; ids are TabListMenuBase plus the tab index.
        AppendMenuW(menu, MF_STRING | (i == ActiveTabIndex ? MF_CHECKED : MF_UNCHECKED), TabListMenuBase + i,
                    text.c_str());
    }
    return menu;
}

void ApplyTabListMenuChoice(int id) {
    // A dismissed menu returns 0, below the base, so nothing happens.
    if (id < TabListMenuBase) return;
    const int index = id - TabListMenuBase;
    // An index at or past the tab count is ignored.
    if (index < static_cast<int>(DocumentTabs.size())) ActivateTab(index);
}

// Only sets the offset; the next UpdateTabGeometry recomputes the edges and clamps it. With the
// bar at 0, the button at 800 and the tab at [750, 950), offset 0 becomes 150, leaving the tab at
// [600, 800).
void ScrollTabStripToShow(int index) {
    if (!StripHasRoom()) return;
    UpdateTabGeometry();
    const RECT edges = GetTabRect(index);
    if (edges.left < edges.right) {
        TabScrollOffset =
            ScrollOffsetToShowTab(TabScrollOffset, edges.left, edges.right, Layout.TabBar.left, Layout.TabListButton.left);
    }
}

void ShowTabListMenu() {
    HMENU menu = BuildTabListMenu();
    if (!menu) return;
    const RECT button = TabListButtonRect();
    // The menu is right-aligned under the button's right edge, 2 px below the bar.
    POINT corner{button.right, button.bottom + 2};
    if (MainWindow) ClientToScreen(MainWindow, &corner);
    SetForegroundWindow(MainWindow);
    const int id = static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTALIGN | TPM_RIGHTBUTTON, corner.x,
                                                   corner.y, 0, MainWindow, nullptr));
    DestroyMenu(menu);
    ApplyTabListMenuChoice(id);
}
