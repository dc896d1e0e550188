// Tab bar: the tab strip, its geometry and the tab-list menu.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "documents/document_tab.h"

// ---- Tab strip cache (UI thread), refreshed lazily by UpdateTabGeometry.
// How far the tab strip is scrolled left (pixels, >= 0).
extern int TabScrollOffset;
// Titles and widths at the last computation.
extern std::vector<std::wstring> TabTitleCache;
extern std::vector<int> TabWidths;
// Left edge of each tab in client coordinates; the last entry is the right end of the last tab.
extern std::vector<int> TabEdges;

// The bar's left edge, Layout.TabListButton.left and TabScrollOffset at the last computation.
extern int TabCacheBarLeft;
extern int TabCacheOverflowButtonX;
extern int TabCacheScrollOffset;
// Memory device context for measuring titles, created on first use.
extern HDC TabMeasureDc;
// The pointer is over the tab-list button at the right end of the bar.
extern int TabListButtonHot;

// Recomputes the tab strip's cached geometry when needed; the active tab is scrolled into view
// whenever another tab became active or it moved since the strip last showed it.
void UpdateTabGeometry();
// A tab's rectangle in client coordinates after UpdateTabGeometry; all zero for an invalid index.
RECT GetTabRect(int index);
// The tab under client x (vertical position not tested), or -1.
int HitTestTab(int x);
// The tab-list button at the right end of the tab bar.
RECT TabListButtonRect();
void PaintTabBar(HDC dc);
// Pop-up list of every tab; the chosen one is activated.
void ShowTabListMenu();
// Scrolls the tab strip so that tab `index` is in view (when the bar has room to show it).
void ScrollTabStripToShow(int index);
// The tab-list menu as shown (null without tabs); the caller destroys it.
HMENU BuildTabListMenu();
// Activates the tab of a chosen tab-list item (id 100 + index) when it still exists.
void ApplyTabListMenuChoice(int id);
// Deletes the tab strip's measuring device context (main window destruction).
void ReleaseTabBarMeasureDc();

// ---- Tab strip geometry (pure).
constexpr int TabMinWidth = 180;
constexpr int TabMaxWidth = 320;
constexpr int TabListButtonWidth = 32;
// Fixed colours of the tab bar (0x00BBGGRR), the same in every theme.
constexpr COLORREF ActiveTabUnderlineColor = 0xC0D638;
constexpr COLORREF TabDotReadOnlyColor = 0x666666;
constexpr COLORREF TabDotModifiedColor = 0x4545E0;
constexpr COLORREF TabDotSavedColor = 0xA7C722;

// Width of a tab whose title measures `extent` pixels: extent + 60 within 180..320.
int TabWidthForTitleExtent(int extent);
// The scroll offset kept within 0..(sum - visible), where visible runs from the bar's left edge
// to the tab-list button; 0 when everything fits or nothing is visible.
int ClampTabScrollOffset(int offset, int sumOfWidths, int barLeft, int overflowButtonX);
// The tab strip's scroll offset that brings a tab with edges [left, right) into view between
// the tab bar's left edge and the tab-list button.
int ScrollOffsetToShowTab(int offset, int left, int right, int barLeft, int overflowButtonX);
// Edges (count + 1) of tabs of the given widths laid out from barLeft - scrollOffset.
std::vector<int> ComputeTabEdges(const std::vector<int>& widths, int barLeft, int scrollOffset);
// The tab whose [edge i, edge i+1) holds x; -1 at or right of the tab-list button (where the
// strip ends) and left of the bar.
int HitTestTabEdges(const std::vector<int>& edges, int x, int barLeft, int overflowButtonX);
// State dot colour: read-only grey before modified red before saved green.
COLORREF TabStateDotColor(const DocumentTab& tab);
// Item text of the tab-list menu: "● " + title for a modified tab, else four blanks + title;
// ampersands doubled so they are not taken as mnemonics.
std::wstring TabListMenuItemText(const std::wstring& title, int modified);
// Item ids of the tab-list menu: 100 + tab index.
constexpr int TabListMenuBase = 100;
