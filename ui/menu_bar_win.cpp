// The menu bar's painting and the drop-down and sub-menu pop-ups: measuring, placing and
// rendering them with GDI+ into per-pixel-alpha bitmaps for UpdateLayeredWindow.
#include "ui/menu_bar.h"
#include "ui/layered_window.h"

#include <string>

#include "documents/settings.h"
#include "documents/tabs.h"
#include "ui/commands.h"
#include "ui/gdiplus_include.h"
#include "ui/layout.h"
#include "base/localization.h"
#include "ui/main_window.h"
#include "ui/menu_model.h"
#include "ui/side_bar.h"
#include "ui/themes.h"

// Null until a window is assigned; OpenDropdownMenu and PaintDropdownMenu do nothing while it is
// null, and OpenSubmenu needs both windows.
HWND DropdownMenuWindow = nullptr;
HWND SubmenuWindow = nullptr;

namespace {

using namespace Gdiplus;

// The COLORREF carries no alpha, so alpha is fixed at 255 to keep theme colours fully opaque in
// the per-pixel-alpha bitmap.
Color Opaque(COLORREF c) { return Color(255, GetRValue(c), GetGValue(c), GetBValue(c)); }

// The work area of the monitor that shows the main window: menus open on the window's own
// monitor, not on the primary one.
RECT MenuWorkArea() {
    // The brace initialiser sets cbSize, the first member, which GetMonitorInfoW requires before
    // it fills the rest.
    MONITORINFO info{sizeof(info)};
    if (GetMonitorInfoW(MonitorFromWindow(MainWindow, MONITOR_DEFAULTTONEAREST), &info)) return info.rcWork;
    // Fallback when the monitor can't be queried: start with the primary screen's full size, then
    // let SPI_GETWORKAREA replace it with the primary work area if that call succeeds.
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// The label font and the one a pixel smaller for shortcuts, marks and arrows, as GDI+ fonts.
struct MenuFonts {
    HFONT SmallGdi = nullptr;
    Font* Label = nullptr;
    Font* Small = nullptr;
    explicit MenuFonts(HDC dc) {
        LOGFONTW lf{};
        // Label follows MenuFont only when GetObjectW returns a whole LOGFONTW. Small reuses that
        // LOGFONTW with a character height of 13, and each font falls back to a Segoe UI pixel
        // font (14 or 13) when it can't be made.
        if (MenuFont && GetObjectW(MenuFont, sizeof lf, &lf) == sizeof lf) {
            Label = new Font(dc, MenuFont);
            lf.lfHeight = -13;
            SmallGdi = CreateFontIndirectW(&lf);
        }
        if (!Label || Label->GetLastStatus() != Ok) {
            delete Label;
            Label = new Font(L"Segoe UI", 14.0f, FontStyleRegular, UnitPixel);
        }
        if (SmallGdi) Small = new Font(dc, SmallGdi);
        if (!Small || Small->GetLastStatus() != Ok) {
            delete Small;
            Small = new Font(L"Segoe UI", 13.0f, FontStyleRegular, UnitPixel);
        }
    }
    ~MenuFonts() {
        delete Label;
        delete Small;
        if (SmallGdi) DeleteObject(SmallGdi);
    }
    MenuFonts(const MenuFonts&) = delete;
    MenuFonts& operator=(const MenuFonts&) = delete;
};

// Width of one line in the typographic format; 0 when empty or when measuring fails.
float MeasureWidth(Graphics& g, const std::wstring& text, const Font& font) {
    if (text.empty()) return 0;
    RectF box;
    if (g.MeasureString(text.c_str(), static_cast<INT>(text.size()), &font, RectF(0, 0, 4000, 200),
                        StringFormat::GenericTypographic(), &box) != Ok)
        return 0;
    return box.Width > 0 ? box.Width : 0;
}

}  // namespace

// The language test only runs for the Language menu. For example, CurrentUiLanguage 2 checks id
// CmdUiLanguageFirst + 2, which EnglishMenus gives to the third language item. The toggles are
// matched by id in any menu, and hex view reads as unchecked when there is no active tab.
bool IsMenuItemChecked(int menu, int id) {
    if (menu == MenuLanguage && id == CmdUiLanguageFirst + UiIni.CurrentUiLanguage) return true;
    switch (id) {
    case CmdColumnEditMode: return ColumnEditMode != 0;
    case CmdToggleSideBar: return UiIni.SideBarVisible != 0;
    case CmdToggleStatusBar: return UiIni.StatusBarVisible != 0;
    case CmdToggleHexView: return ActiveTab() && ActiveTab()->Hex.Shown;
    case CmdToggleWordWrap: return CurrentSettings.WordWrap != 0;
    case CmdToggleSplitView: return SplitViewActive != 0;
    case CmdToggleWhitespace: return UiIni.ViewWhitespace != 0;
    case CmdToggleLineEndings: return UiIni.ViewLineEndings != 0;
    case CmdToggleIndentGuides: return UiIni.ViewIndentGuides != 0;
    case CmdToggleOutline: return UiIni.OutlineVisible != 0;
    case CmdToggleAutoSave: return UiIni.AutoSaveOnFocusLoss != 0;
    case CmdToggleAutoReload: return UiIni.AutoReloadExternalChanges != 0;
    default: return false;
    }
}

namespace {

// Empty text is skipped without calling DrawString.
void DrawText1(Graphics& g, const std::wstring& text, const Font& font, RectF box, const Brush& brush,
               const StringFormat* format) {
    if (!text.empty()) g.DrawString(text.c_str(), static_cast<INT>(text.size()), &font, box, format, &brush);
}

// The shadow layers and the bordered body shared by both pop-ups.
void DrawFrame(Graphics& g, int bodyWidth, int bodyHeight) {
    // Draws four shadow layers, outermost first, each offset 3 px lower than the body. For n = 4
    // the layer starts at (2, 5), is 20 px larger, has radius 8 and alpha 24. For n = 1 it starts
    // at (9.5, 12.5), is 5 px larger, has radius 5 and alpha 75, so the overlapping layers darken
    // toward the body.
    for (int n = 4; n >= 1; --n) {
        GraphicsPath shadow;
        AddRoundedRectPath(shadow, 12 - 2.5f * n, 15 - 2.5f * n, bodyWidth + 5.0f * n, bodyHeight + 5.0f * n,
                           n + 4.0f);
        SolidBrush brush(Color(static_cast<BYTE>(92 - 17 * n), 0, 0, 0));
        g.FillPath(&brush, &shadow);
    }
    // The body starts at (12, 12), the MenuShadowMargin, and is filled after the shadows so it
    // covers their centre.
    GraphicsPath body;
    AddRoundedRectPath(body, 12, 12, static_cast<REAL>(bodyWidth), static_cast<REAL>(bodyHeight), 4);
    SolidBrush fill(Opaque(ThemeColors[UiColorPopup]));
    g.FillPath(&fill, &body);
    Pen border(Opaque(ThemeColors[UiColorBorder]), 1);
    g.DrawPath(&border, &body);
}

void PrepareGraphics(Graphics& g) {
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.SetTextRenderingHint(TextRenderingHintClearTypeGridFit);
}

// Right-aligned shortcut format: no-fit-black-box, measure-trailing-spaces, line-limit, no-clip.
void ShortcutFormat(StringFormat& format) {
    format.SetFormatFlags(0x6804);
    format.SetAlignment(StringAlignmentFar);
}

// What both pop-ups paint with, taken from the theme at the moment of painting.
struct MenuInks {
    SolidBrush Accent{Opaque(ThemeColors[UiColorAccent])};
    SolidBrush White{Color(255, 255, 255, 255)};
    SolidBrush LightGrey{Color(255, 0xE0, 0xE0, 0xE0)};
    SolidBrush Text{Opaque(ThemeColors[UiColorText])};
    SolidBrush Dim{Opaque(ThemeColors[UiColorTextDim])};
    Pen Separator{Opaque(ThemeColors[UiColorBorder]), 1};
    StringFormat Shortcut;
    MenuInks() { ShortcutFormat(Shortcut); }
};

// Fails for a null window, a failed GetWindowRect or an empty size, so the painters never create a
// zero-sized bitmap.
bool WindowSize(HWND window, int& w, int& h) {
    RECT r{};
    if (!window || !GetWindowRect(window, &r)) return false;
    w = r.right - r.left;
    h = r.bottom - r.top;
    return w > 0 && h > 0;
}

}  // namespace

// Builds the four corners as quarter arcs, clockwise from the top-left, in 2r square boxes; for
// example, r 4 gives 8 by 8 corner boxes. GDI+ joins consecutive arcs with straight edges, and
// CloseFigure adds the last left edge.
void AddRoundedRectPath(GraphicsPath& path, float x, float y, float w, float h, float r) {
    const float d = 2 * r;
    path.AddArc(x, y, d, d, 180, 90);
    path.AddArc(x + w - d, y, d, d, 270, 90);
    path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
    path.AddArc(x, y + h - d, d, d, 90, 90);
    path.CloseFigure();
}

void ComputeMenuBarTitleRects() {
    // Cleared first, so if GetDC fails the list stays empty: no titles are painted, and
    // OpenMenuBarDropdown rejects every index.
    MenuBarTitleRects.clear();
    std::vector<int> widths;
    HDC dc = GetDC(MainWindow);
    if (!dc) return;
    HGDIOBJ old = MenuFont ? SelectObject(dc, MenuFont) : nullptr;
    // Only the first MenuBarMenuCount menus get titles, so menus kept after them, such as the tab
    // context menu, never appear on the bar.
    for (int i = 0; i < MenuBarMenuCount && i < static_cast<int>(Menus.size()); ++i) {
        RECT r{0, 0, 0, 0};
        // DT_CALCRECT only measures, using the selected MenuFont, and draws nothing.
        DrawTextW(dc, Menus[i].Title.c_str(), static_cast<int>(Menus[i].Title.size()), &r, DT_CALCRECT | DT_SINGLELINE);
        widths.push_back(r.right - r.left);
    }
    if (old) SelectObject(dc, old);
    ReleaseDC(MainWindow, dc);
    MenuBarTitleRects = LayOutMenuBarTitles(widths, Layout.MenuBar);
}

void PaintMenuBar(HDC dc) {
    FillRectWithColor(dc, Layout.MenuBar, ThemeColors[UiColorBar]);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = MenuFont ? SelectObject(dc, MenuFont) : nullptr;
    for (size_t i = 0; i < MenuBarTitleRects.size() && i < Menus.size(); ++i) {
        RECT r = MenuBarTitleRects[i];
        bool open = static_cast<int>(i) == OpenDropdownIndex;
        // An open title gets the active colour and never also the hover colour.
        bool hot = !open && static_cast<int>(i) == MenuBarHover.MenuBarHotIndex;
        if (open) FillRectWithColor(dc, r, ThemeColors[UiColorActive]);
        else if (hot) FillRectWithColor(dc, r, ThemeColors[UiColorHover]);
        // The theme's text colour on every title: fixed white vanished on the light themes'
        // grey hover and open backgrounds.
        SetTextColor(dc, ThemeColors[UiColorText]);
        DrawTextW(dc, Menus[i].Title.c_str(), static_cast<int>(Menus[i].Title.size()), &r,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (old) SelectObject(dc, old);
    // A 1 px border line along the bar's bottom edge.
    RECT line{Layout.MenuBar.left, Layout.MenuBar.bottom - 1, Layout.MenuBar.right, Layout.MenuBar.bottom};
    FillRectWithColor(dc, line, ThemeColors[UiColorBorder]);
}

void OpenMenuBarDropdown(int index) {
    if (index < 0 || index >= static_cast<int>(MenuBarTitleRects.size())) return;
    // The body's top-left is the title's left edge at the bar's bottom, converted to screen
    // coordinates for OpenDropdownMenu.
    POINT p{MenuBarTitleRects[index].left, Layout.MenuBar.bottom};
    ClientToScreen(MainWindow, &p);
    OpenDropdownMenu(index, p);
}

void OpenDropdownMenu(int index, POINT screenPoint) {
    if (index < 0 || index >= static_cast<int>(Menus.size()) || !DropdownMenuWindow) return;
    // Reopening the menu that is already shown returns early, so its hot row is not reset.
    if (index == OpenDropdownIndex && IsWindowVisible(DropdownMenuWindow)) return;
    HideSubmenu();
    OpenDropdownIndex = index;
    MenuBarHover.DropdownHotRow = -1;

    const std::vector<MenuItem>& items = Menus[index].Items;
    float widestLabel = 0, widestShortcut = 0;
    {
        // Measured on a screen DC because the layered window's own bitmap does not exist yet.
        HDC dc = GetDC(nullptr);
        {
            Graphics g(dc);
            MenuFonts fonts(dc);
            for (const MenuItem& item : items) {
                if (item.Separator) continue;
                widestLabel = std::max(widestLabel, MeasureWidth(g, item.Label, *fonts.Label));
                widestShortcut = std::max(widestShortcut, MeasureWidth(g, item.ShortcutText, *fonts.Small));
            }
        }
        ReleaseDC(nullptr, dc);
    }
    // Truncated to whole pixels; PaintDropdownMenu narrows each label's box by this width.
    DropdownShortcutWidth = static_cast<int>(widestShortcut);
    DropdownWidth = DropdownBodyWidth(widestLabel, widestShortcut);
    DropdownRowLayout rows = LayOutDropdownRows(items);
    DropdownRowOffsets = rows.Rows;
    DropdownHeight = rows.Height;

    // The window is the body plus MenuShadowMargin on every side. Placement works on the body, and
    // the window is then moved 12 px up and left of it.
    POINT body = PlaceDropdownBody(screenPoint, DropdownWidth, DropdownHeight, MenuWorkArea());
    SetWindowPos(DropdownMenuWindow, HWND_TOPMOST, body.x - MenuShadowMargin, body.y - MenuShadowMargin,
                 DropdownWidth + 2 * MenuShadowMargin, DropdownHeight + 2 * MenuShadowMargin,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Painted before capture, so the first frame is up before mouse input is routed to the pop-up.
    PaintDropdownMenu();
    // With capture, clicks outside the pop-up still reach its window procedure.
    SetCapture(DropdownMenuWindow);
    // Repaints the bar so the title shows its open background.
    if (MainWindow) InvalidateRect(MainWindow, &Layout.MenuBar, FALSE);
}

void CloseDropdownMenu() {
    if (OpenDropdownIndex < 0) return;
    // Cleared first: releasing the capture sends WM_CAPTURECHANGED, which closes an open menu.
    OpenDropdownIndex = -1;
    MenuBarHover.DropdownHotRow = -1;
    // Releases capture only when the drop-down holds it, so another window's capture is never
    // taken away.
    if (DropdownMenuWindow && GetCapture() == DropdownMenuWindow) ReleaseCapture();
    HideSubmenu();
    if (DropdownMenuWindow) ShowWindow(DropdownMenuWindow, SW_HIDE);
    if (MainWindow) InvalidateRect(MainWindow, &Layout.MenuBar, FALSE);
}

void PaintDropdownMenu() {
    if (OpenDropdownIndex < 0 || OpenDropdownIndex >= static_cast<int>(Menus.size()) || !DropdownMenuWindow) return;
    int w = 0, h = 0;
    if (!WindowSize(DropdownMenuWindow, w, h)) return;
    const std::vector<MenuItem>& items = Menus[OpenDropdownIndex].Items;
    // The bitmap takes the window's current size as set by SetWindowPos, margins included.
    Bitmap picture(w, h, PixelFormat32bppPARGB);
    if (picture.GetLastStatus() != Ok) return;
    {
        Graphics g(&picture);
        PrepareGraphics(g);
        HDC screen = GetDC(nullptr);
        MenuFonts fonts(screen);
        ReleaseDC(nullptr, screen);
        DrawFrame(g, DropdownWidth, DropdownHeight);

        const REAL fh = fonts.Label->GetHeight(&g);
        MenuInks ink;
        const StringFormat* typographic = StringFormat::GenericTypographic();

        // Rows start 16 px down: the body top at 12 plus MenuRowsInset 4. r counts only
        // non-separator rows, matching DropdownHotRow's index into DropdownRowOffsets.
        int t = 16, r = 0;
        for (const MenuItem& item : items) {
            if (item.Separator) {
                // The separator line sits in the middle of its 9 px band and ends 8 px short of
                // the body's right edge at 12 + DropdownWidth.
                g.DrawLine(&ink.Separator, 20.0f, t + 4.0f, DropdownWidth + 4.0f, t + 4.0f);
                t += MenuSeparatorRowHeight;
                continue;
            }
            const bool hot = r == MenuBarHover.DropdownHotRow;
            // The highlight runs from x 13 for DropdownWidth - 2, staying 1 px inside the border
            // on both sides.
            if (hot) g.FillRectangle(&ink.Accent, 13, t, DropdownWidth - 2, MenuItemRowHeight);
            const Brush& labelBrush = hot ? static_cast<const Brush&>(ink.White) : ink.Text;
            const Brush& smallBrush = hot ? static_cast<const Brush&>(ink.LightGrey) : ink.Dim;
            // Centres text vertically in the 36 px row; for example, a font height of 19 gives ty
            // = t + 8.5.
            const REAL ty = t + (MenuItemRowHeight - fh) / 2;
            // Leaves room for the shortcut column; for example, a width of 300 with shortcuts 80
            // wide gives a 162 px label box.
            RectF label(26, ty, static_cast<REAL>(DropdownWidth - DropdownShortcutWidth - 58), 36);
            if (IsMenuItemChecked(OpenDropdownIndex, item.Id)) {
                DrawText1(g, L"\u2713", *fonts.Small, RectF(26, ty, 18, 36), smallBrush, typographic);
                // A check mark pushes the label 14 px right and shrinks its box to match.
                label.X += 14;
                label.Width -= 14;
            }
            DrawText1(g, item.Label, *fonts.Label, label, labelBrush, typographic);
            // A negative id marks an item that opens a sub-menu, so an arrow is drawn at its right
            // end.
            if (item.Id < 0)
                DrawText1(g, L"\u25B6", *fonts.Small, RectF(DropdownWidth - 10.0f, ty, 14, 36), smallBrush,
                          typographic);
            // The shortcut box spans the row and is right-aligned by the Shortcut format, so the
            // text ends near the body's right edge.
            DrawText1(g, item.ShortcutText, *fonts.Small, RectF(26, ty, DropdownWidth - 20.0f, 36), smallBrush,
                      &ink.Shortcut);
            t += MenuItemRowHeight;
            ++r;
        }
    }
    PresentLayeredBitmap(DropdownMenuWindow, picture);
}

void OpenSubmenu(int list, POINT anchor) {
    // Capture stays with the drop-down, which keeps receiving the mouse input.
    if (list < 0 || list >= static_cast<int>(SubmenuLists.size()) || !SubmenuWindow || !DropdownMenuWindow) return;
    OpenSubmenuIndex = list;
    MenuBarHover.SubmenuHotRow = -1;
    const std::vector<SubmenuEntry>& entries = SubmenuLists[list];
    float widestLabel = 0, widestShortcut = 0;
    {
        HDC dc = GetDC(nullptr);
        {
            Graphics g(dc);
            MenuFonts fonts(dc);
            for (const SubmenuEntry& e : entries) {
                if (e.Separator) continue;
                widestLabel = std::max(widestLabel, MeasureWidth(g, e.Label, *fonts.Label));
                widestShortcut = std::max(widestShortcut, MeasureWidth(g, e.ShortcutText, *fonts.Small));
            }
        }
        ReleaseDC(nullptr, dc);
    }
    SubmenuWidth = SubmenuBodyWidth(widestLabel, widestShortcut);
    SubmenuHeight = SubmenuBodyHeight(entries);
    RECT dropdown{};
    GetWindowRect(DropdownMenuWindow, &dropdown);
    // A window left at dropdown.right - 24 puts the sub-menu body exactly at the drop-down body's
    // right edge. A top at anchor.y - 8 puts the first row, after the 12 px margin minus 8 plus
    // the 4 px inset, at anchor.y.
    POINT at = PlaceSubmenuWindow(POINT{dropdown.right - 2 * MenuShadowMargin, anchor.y - 8}, SubmenuWidth,
                                  SubmenuHeight, MenuWorkArea());
    SetWindowPos(SubmenuWindow, HWND_TOPMOST, at.x, at.y, SubmenuWidth + 2 * MenuShadowMargin,
                 SubmenuHeight + 2 * MenuShadowMargin, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    PaintSubmenu(list);
}

void PaintSubmenu(int list) {
    if (list < 0 || list >= static_cast<int>(SubmenuLists.size()) || !SubmenuWindow) return;
    int w = 0, h = 0;
    if (!WindowSize(SubmenuWindow, w, h)) return;
    const std::vector<SubmenuEntry>& entries = SubmenuLists[list];
    Bitmap picture(w, h, PixelFormat32bppPARGB);
    if (picture.GetLastStatus() != Ok) return;
    {
        Graphics g(&picture);
        PrepareGraphics(g);
        HDC screen = GetDC(nullptr);
        MenuFonts fonts(screen);
        ReleaseDC(nullptr, screen);
        DrawFrame(g, SubmenuWidth, SubmenuHeight);

        const REAL fh = fonts.Label->GetHeight(&g);
        MenuInks ink;

        // hot compares with i, which counts separators, as SubmenuHotRow does.
        int t = 16;
        for (size_t i = 0; i < entries.size(); ++i) {
            const SubmenuEntry& e = entries[i];
            if (e.Separator) {
                g.DrawLine(&ink.Separator, 20.0f, t + 4.0f, SubmenuWidth + 4.0f, t + 4.0f);
                t += MenuSeparatorRowHeight;
                continue;
            }
            const bool hot = static_cast<int>(i) == MenuBarHover.SubmenuHotRow;
            if (hot) g.FillRectangle(&ink.Accent, 13, t, SubmenuWidth - 2, MenuItemRowHeight);
            const REAL ty = t + (MenuItemRowHeight - fh) / 2;
            DrawText1(g, e.Label, *fonts.Label, RectF(26, ty, SubmenuWidth - 28.0f, 36),
                      hot ? static_cast<const Brush&>(ink.White) : ink.Text, StringFormat::GenericTypographic());
            DrawText1(g, e.ShortcutText, *fonts.Small, RectF(26, ty, SubmenuWidth - 20.0f, 36),
                      hot ? static_cast<const Brush&>(ink.LightGrey) : ink.Dim, &ink.Shortcut);
            t += MenuItemRowHeight;
        }
    }
    PresentLayeredBitmap(SubmenuWindow, picture);
}

void HideSubmenu() {
    // Returns early when nothing is open, so callers may call it freely; the hot row is reset with
    // the slot.
    if (OpenSubmenuIndex < 0) return;
    OpenSubmenuIndex = -1;
    MenuBarHover.SubmenuHotRow = -1;
    if (SubmenuWindow) ShowWindow(SubmenuWindow, SW_HIDE);
}

// Only the y coordinate decides the row.
int HitTestDropdownRow(POINT bodyPoint) { return DropdownRowAt(DropdownRowOffsets, bodyPoint.y); }

// Maps a row to its item index and then to the item's id. EnglishMenus gives each sub-menu item
// the id -(slot + 1), which SubmenuListForItemId turns back into a slot.
int GetDropdownRowSubmenu(int row) {
    if (row < 0 || row >= static_cast<int>(DropdownRowOffsets.size())) return -1;
    if (OpenDropdownIndex < 0 || OpenDropdownIndex >= static_cast<int>(Menus.size())) return -1;
    const std::vector<MenuItem>& items = Menus[OpenDropdownIndex].Items;
    int item = DropdownRowOffsets[row].second;
    if (item < 0 || item >= static_cast<int>(items.size())) return -1;
    return SubmenuListForItemId(items[item].Id);
}
