// Custom-drawn menu bar, drop-down menus and sub-menus.
#pragma once
#include <windows.h>

#include <utility>
#include <vector>

struct MenuItem;
struct SubmenuEntry;
namespace Gdiplus {
class GraphicsPath;
}

// Index of the menu whose drop-down is open, -1 when none.
extern int OpenDropdownIndex;
void ComputeMenuBarTitleRects();
void CloseDropdownMenu();
void PaintMenuBar(HDC dc);
void PaintDropdownMenu();
extern HWND DropdownMenuWindow;
extern HWND SubmenuWindow;
LRESULT CALLBACK PopupMenuWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- State (UI thread).
// One rectangle per menu-bar title (Menus 0..9), main-window client coordinates.
extern std::vector<RECT> MenuBarTitleRects;
// What the pointer is over in the menus.
struct MenuBarHoverState {
    int MenuBarHotIndex = -1;  // menu-bar title, -1 none; kept by the main window's mouse handling
    int DropdownHotRow = -1;   // row of the open drop-down (index into DropdownRowOffsets), -1 none
    int SubmenuHotRow = -1;    // entry of the open sub-menu (separators counted), -1 none
};
extern MenuBarHoverState MenuBarHover;
// (row top in body coordinates, item index into the open menu's Items), one per non-separator.
extern std::vector<std::pair<int, int>> DropdownRowOffsets;
extern int DropdownWidth, DropdownHeight;  // body size of the open drop-down
extern int DropdownShortcutWidth;          // its widest shortcut text
// SubmenuLists slot of the open sub-menu, -1 none.
extern int OpenSubmenuIndex;
extern int SubmenuWidth, SubmenuHeight;    // body size of the open sub-menu

// ---- Windows.
// Opens menu index below its menu-bar title.
void OpenMenuBarDropdown(int index);
// Opens menu index with its body's top-left at screenPoint (kept inside the work area).
void OpenDropdownMenu(int index, POINT screenPoint);
void PaintSubmenu(int list);
// Opens SubmenuLists slot list beside the drop-down; anchor is in screen coordinates.
void OpenSubmenu(int list, POINT anchor);
void HideSubmenu();
// Row of DropdownRowOffsets under a point in body coordinates (the y only), -1 none.
int HitTestDropdownRow(POINT bodyPoint);
// SubmenuLists slot the open menu's row opens, -1 none.
int GetDropdownRowSubmenu(int row);
// Whether the open menu's item shows a check mark: the current UI language in the Language
// menu, and the view and behaviour toggles that are on.
bool IsMenuItemChecked(int menu, int id);
// Appends a closed rounded-rectangle figure (radius r) to path.
void AddRoundedRectPath(Gdiplus::GraphicsPath& path, float x, float y, float w, float h, float r);

// ---- Geometry (pure).
// Transparent margin around a menu body that holds the shadow.
constexpr int MenuShadowMargin = 12;
constexpr int MenuItemRowHeight = 36;
constexpr int MenuSeparatorRowHeight = 9;
constexpr int MenuRowsInset = 4;  // above the first row and below the last

// Title rectangles side by side from x 8, each the measured width plus 10 px on both sides.
std::vector<RECT> LayOutMenuBarTitles(const std::vector<int>& titleWidths, const RECT& menuBar);
// First rectangle holding the point, -1 none.
int MenuBarTitleAt(const std::vector<RECT>& titles, POINT point);
// Body width from the widest label and the widest shortcut text (at least 220).
int DropdownBodyWidth(float widestLabel, float widestShortcut);
struct DropdownRowLayout {
    std::vector<std::pair<int, int>> Rows;
    int Height = 0;  // body height
};
DropdownRowLayout LayOutDropdownRows(const std::vector<MenuItem>& items);
// Body width from the widest label and the widest shortcut text (at least 150).
int SubmenuBodyWidth(float widestLabel, float widestShortcut);
int SubmenuBodyHeight(const std::vector<SubmenuEntry>& entries);
// Entry whose band holds y (measured from the first row's top), -1 on a separator or outside.
int SubmenuEntryAt(const std::vector<SubmenuEntry>& entries, int y);
// Row whose 36 px band holds y (body coordinates), -1 none.
int DropdownRowAt(const std::vector<std::pair<int, int>>& rows, int y);
// SubmenuLists slot an item id opens: -1..-7 give 0..6, anything else -1.
int SubmenuListForItemId(int id);
// Body top-left for a drop-down asked at point: moved left/up so the window (body plus margin)
// ends inside the work area, then never left of or above it.
POINT PlaceDropdownBody(POINT point, int bodyWidth, int bodyHeight, const RECT& work);
// Sub-menu window top-left: moved left/up to end inside the work area (no left/top clamp).
POINT PlaceSubmenuWindow(POINT wanted, int bodyWidth, int bodyHeight, const RECT& work);
