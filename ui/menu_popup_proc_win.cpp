// Mouse handling of an open drop-down: it holds the capture, so every pointer move and press
// arrives here, in the drop-down window's client space (shadow margin included).
#include "ui/menu_bar.h"

#include <windowsx.h>

#include "ui/commands.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/menu_model.h"

namespace {

bool InMenuBarBand(POINT m) { return m.y >= Layout.MenuBar.top && m.y < Layout.MenuBar.bottom; }

bool InDropdownBody(POINT client) {
    return client.x >= MenuShadowMargin && client.x < DropdownWidth + MenuShadowMargin &&
           client.y >= MenuShadowMargin && client.y < DropdownHeight + MenuShadowMargin;
}

bool InSubmenuWindow(POINT p) {
    RECT r{};
    return OpenSubmenuIndex >= 0 && SubmenuWindow && IsWindowVisible(SubmenuWindow) && GetWindowRect(SubmenuWindow, &r) &&
           PtInRect(&r, p);
}

// Entry of the open sub-menu whose body holds screen point p, -1 elsewhere or on a separator.
int SubmenuEntryUnder(POINT p) {
    RECT r{};
    if (OpenSubmenuIndex < 0 || OpenSubmenuIndex >= static_cast<int>(SubmenuLists.size())) return -1;
    GetWindowRect(SubmenuWindow, &r);
    // The side margins are transparent shadow; the left one lies over the drop-down's own rows.
    if (p.x < r.left + MenuShadowMargin || p.x >= r.right - MenuShadowMargin) return -1;
    return SubmenuEntryAt(SubmenuLists[OpenSubmenuIndex], p.y - r.top - MenuShadowMargin - MenuRowsInset);
}

// Screen anchor of a drop-down row for its sub-menu: client (20, row top in body coordinates).
POINT RowAnchor(HWND window, int row) {
    POINT anchor{20, DropdownRowOffsets[row].first};
    ClientToScreen(window, &anchor);
    return anchor;
}

void OnMouseMove(HWND window, POINT client, POINT p, POINT m) {
    if (InMenuBarBand(m)) {
        HideSubmenu();
        int title = MenuBarTitleAt(MenuBarTitleRects, m);
        if (title >= 0) {
            if (title != OpenDropdownIndex) OpenMenuBarDropdown(title);
            return;
        }
    }
    int e = InDropdownBody(client) ? HitTestDropdownRow(POINT{client.x - MenuShadowMargin, client.y - MenuShadowMargin})
                                   : -1;
    if (OpenSubmenuIndex >= 0) {
        if (InSubmenuWindow(p)) {
            int entry = SubmenuEntryUnder(p);
            if (entry != MenuBarHover.SubmenuHotRow) {
                MenuBarHover.SubmenuHotRow = entry;
                PaintSubmenu(OpenSubmenuIndex);
            }
            return;
        }
        int g = GetDropdownRowSubmenu(e);
        if (g < 0) {
            HideSubmenu();
        } else {
            if (g != OpenSubmenuIndex) OpenSubmenu(g, RowAnchor(window, e));
            if (e != MenuBarHover.DropdownHotRow) {
                MenuBarHover.DropdownHotRow = e;
                PaintDropdownMenu();
            }
            return;
        }
    }
    if (e < 0) {
        if (MenuBarHover.DropdownHotRow != -1) {
            MenuBarHover.DropdownHotRow = -1;
            PaintDropdownMenu();
            HideSubmenu();
        }
    } else if (e != MenuBarHover.DropdownHotRow) {
        MenuBarHover.DropdownHotRow = e;
        PaintDropdownMenu();
        int list = GetDropdownRowSubmenu(e);
        if (list >= 0) OpenSubmenu(list, RowAnchor(window, e));
        else HideSubmenu();
    }
}

void RunCommand(int id) {
    CloseDropdownMenu();
    ExecuteCommand(id);
}

void OnPress(UINT message, WPARAM wParam, POINT client, POINT p, POINT m) {
    if (InMenuBarBand(m)) {
        HideSubmenu();
        int title = MenuBarTitleAt(MenuBarTitleRects, m);
        if (title >= 0) {
            if (title == OpenDropdownIndex) CloseDropdownMenu();
            else OpenMenuBarDropdown(title);
            return;
        }
    }
    if (message == WM_LBUTTONDOWN) {
        if (OpenSubmenuIndex >= 0 && InSubmenuWindow(p)) {
            int entry = SubmenuEntryUnder(p);
            if (entry >= 0) {
                RunCommand(SubmenuLists[OpenSubmenuIndex][entry].Id);
                return;
            }
        }
        HideSubmenu();
        if (InDropdownBody(client)) {
            int row = HitTestDropdownRow(POINT{client.x - MenuShadowMargin, client.y - MenuShadowMargin});
            if (row >= 0 && OpenDropdownIndex >= 0 && OpenDropdownIndex < static_cast<int>(Menus.size())) {
                const std::vector<MenuItem>& items = Menus[OpenDropdownIndex].Items;
                int item = DropdownRowOffsets[row].second;
                if (item < static_cast<int>(items.size()) && items[item].Id >= 0) RunCommand(items[item].Id);
                return;
            }
        }
    }
    // Any other press closes the menu and still acts on what lies under it in the main window.
    CloseDropdownMenu();
    if (MainWindow) PostMessageW(MainWindow, message, wParam, MAKELPARAM(m.x, m.y));
}

}  // namespace

LRESULT CALLBACK PopupMenuWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        ValidateRect(window, nullptr);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEWHEEL:
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture (another window took it, the application lost the foreground)
        // would leave a topmost menu open that no click can close.
        if (reinterpret_cast<HWND>(lParam) != window && window == DropdownMenuWindow) CloseDropdownMenu();
        return 0;
    case WM_NCDESTROY:
        // Destroyed with its owner: no menu stays open on a handle that is gone.
        if (window == DropdownMenuWindow) {
            OpenDropdownIndex = -1;
            MenuBarHover.DropdownHotRow = -1;
            OpenSubmenuIndex = -1;
            MenuBarHover.SubmenuHotRow = -1;
            DropdownMenuWindow = nullptr;
        }
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        if (window != DropdownMenuWindow || OpenDropdownIndex < 0) break;
        POINT client{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        POINT p = client;
        ClientToScreen(window, &p);
        POINT m = p;
        if (MainWindow) ScreenToClient(MainWindow, &m);
        if (message == WM_MOUSEMOVE) OnMouseMove(window, client, p, m);
        else OnPress(message, wParam, client, p, m);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
