// The side bar window: the folder tree read from disk, its double-buffered painting and its
// mouse handling.
#include "ui/side_bar.h"
#include "base/paths.h"

#include <windowsx.h>

#include <algorithm>

#include "base/paint_buffer.h"
#include "documents/document_tab.h"
#include "documents/open_save.h"
#include "documents/settings.h"
#include "editor/languages.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/themes.h"
#include "ui/ui_prefs.h"

// Runs the side bar window. It lists folders from disk into FolderNodes, paints the visible rows
// and the scroll thumb through an off-screen buffer, and turns mouse input into scrolling, thumb
// dragging, folder expansion and file opening. A change to the tree goes through ExpandedFolders
// and RebuildFolderTree; the scroll offset is then clamped and the window invalidated. Painting
// reads FolderNodes, SideBarScroll and the hover and drag state. WM_DESTROY clears SideBarWindow
// and frees the buffer, and after that every exported operation except RebuildFolderTree does
// nothing.
void AppendFolderChildren(std::vector<FolderNode>& rows, const std::wstring& folder, int depth,
                          const std::set<std::wstring>& expanded) {
    // Directories and other entries are gathered separately so that all sub-folders are listed
    // before any file.
    std::vector<std::pair<std::wstring, std::wstring>> folders, files;
    WIN32_FIND_DATAW data;
    // Literal, so a folder whose name ends in a dot or a blank lists its own files.
    HANDLE find = FindFirstFileW(LongPathForm(JoinFolderPath(folder, L"*")).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring name = data.cFileName;
        // FindFirstFileW also reports the . and .. entries, and these do not become rows.
        if (name == L"." || name == L"..") continue;
        auto& list = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? folders : files;
        list.emplace_back(name, JoinFolderPath(folder, name));
    } while (FindNextFileW(find, &data));
    // The handle is closed before any recursion, so only one search is open at a time however deep
    // the tree is.
    FindClose(find);
    SortFolderEntries(folders);
    SortFolderEntries(files);
    for (auto& [name, path] : folders) {
        rows.push_back(FolderNode{0, 1, depth, name, path});
        // Expansion matches the exact joined path, and the children follow right after their
        // folder, one level deeper.
        if (expanded.count(path)) AppendFolderChildren(rows, path, depth + 1, expanded);
    }
    for (auto& [name, path] : files) rows.push_back(FolderNode{0, 0, depth, name, path});
}

std::vector<FolderNode> BuildFolderTree(const std::wstring& openedFolder, const std::set<std::wstring>& expanded,
                                        const std::wstring& headerText) {
    std::vector<FolderNode> rows;
    // The header is always row 0, even when no folder is opened.
    rows.push_back(FolderNode{1, 0, 0, headerText, L""});
    if (openedFolder.empty()) return rows;
    rows.push_back(FolderNode{0, 1, 0, FolderDisplayName(openedFolder), openedFolder});
    // The root has depth 0, and its children start at depth 1; they are listed only when the root
    // itself is expanded.
    if (expanded.count(openedFolder)) AppendFolderChildren(rows, openedFolder, 1, expanded);
    return rows;
}

namespace {

PaintBuffer SideBarBuffer;

constexpr COLORREF ThumbColor = 0x3A3A3A;
constexpr COLORREF ThumbHoverColor = 0x555555;
constexpr COLORREF ThumbDragColor = 0x666666;

RECT ClientOf(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return r;
}

int RowCount() { return static_cast<int>(FolderNodes.size()); }

void Repaint() {
    if (SideBarWindow) InvalidateRect(SideBarWindow, nullptr, FALSE);
}

void DrawRowText(HDC dc, const std::wstring& text, RECT r, COLORREF color, UINT format) {
    SetTextColor(dc, color);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

void PaintRow(HDC dc, const FolderNode& node, int top, int contentWidth, bool hovered) {
    const int bottom = top + FolderRowHeight;
    // The hover fill stops at the content width and leaves the scroll strip unpainted.
    if (hovered) FillRectWithColor(dc, RECT{0, top, contentWidth, bottom}, ThemeColors[UiColorHover]);
    const UINT line = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (node.IsHeader) {
        DrawRowText(dc, node.Name, RECT{12, top, contentWidth - 12, bottom}, ThemeColors[UiColorTextSecondary], line);
        // The close box sits in the last 12 px of the content width.
        DrawRowText(dc, L"\u00D7", RECT{contentWidth - 12, top, contentWidth, bottom}, ThemeColors[UiColorTextSecondary],
                 line | DT_CENTER);
        return;
    }
    const int indent = node.Depth * FolderIndentStep;
    if (node.IsFolder) {
        // v marks an expanded folder and > a collapsed one.
        const wchar_t* glyph = ExpandedFolders.count(node.Path) ? L"v" : L">";
        DrawRowText(dc, glyph, RECT{indent + 10, top, indent + 24, bottom}, ThemeColors[UiColorTextSecondary], line);
        DrawRowText(dc, node.Name, RECT{indent + 26, top, contentWidth, bottom}, ThemeColors[UiColorText],
                 line | DT_PATH_ELLIPSIS);
        return;
    }
    const FileTypeBadge badge = GetFileTypeBadge(node.Name);
    // Selecting the DC brush lets SetDCBrushColor colour the badge without creating a brush; the
    // old brush is put back afterwards.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(DC_BRUSH));
    SetDCBrushColor(dc, badge.BackColor);
    RoundRect(dc, indent + 22, top + 4, indent + 40, top + 17, 2, 2);
    SelectObject(dc, oldBrush);
    DrawRowText(dc, badge.Label, RECT{indent + 22, top + 4, indent + 40, top + 17}, badge.TextColor, line | DT_CENTER);
    DrawRowText(dc, node.Name, RECT{indent + 46, top, contentWidth, bottom}, ThemeColors[UiColorText],
             line | DT_PATH_ELLIPSIS);
}

void PaintSideBar(HWND window) {
    PAINTSTRUCT ps;
    HDC target = BeginPaint(window, &ps);
    const RECT client = ClientOf(window);
    // A zero-sized client still needs EndPaint so that the update region is validated and WM_PAINT
    // does not repeat.
    if (client.right <= 0 || client.bottom <= 0) {
        EndPaint(window, &ps);
        return;
    }
    HDC dc = SideBarBuffer.Begin(target, client.right, client.bottom);
    FillRectWithColor(dc, client, ThemeColors[UiColorBar]);
    HGDIOBJ oldFont = UiFont ? SelectObject(dc, UiFont) : nullptr;
    SetBkMode(dc, TRANSPARENT);

    const int contentWidth = client.right - FolderScrollStripWidth;
    const int rows = RowCount();
    // Drawing starts at the first row that reaches into view and stops at the first row whose top
    // is below the client area.
    const int first = std::max(0, SideBarScroll / FolderRowHeight);
    for (int i = first; i < rows; ++i) {
        const int top = i * FolderRowHeight - SideBarScroll;
        if (top >= client.bottom) break;
        PaintRow(dc, FolderNodes[i], top, contentWidth, i == SideBarHover.SideBarHoverRow);
    }

    RECT thumb{};
    if (ComputeFolderTreeThumb(rows, client.right, client.bottom, SideBarScroll, thumb)) {
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(DC_BRUSH));
        const bool hovered = SideBarHover.SideBarThumbHover;
        // For the thumb colour, dragging takes precedence over hover.
        SetDCBrushColor(dc, SideBarThumbDragging ? ThumbDragColor : hovered ? ThumbHoverColor : ThumbColor);
        RoundRect(dc, thumb.left, thumb.top, thumb.right, thumb.bottom, 3, 3);
        SelectObject(dc, oldBrush);
    }

    SideBarBuffer.Show(client);
    if (oldFont) SelectObject(dc, oldFont);
    SideBarBuffer.End();
    EndPaint(window, &ps);
}

void OnMouseMove(HWND window, int x, int y) {
    const RECT client = ClientOf(window);
    RECT thumb{};
    const bool hasThumb = FolderTreeScrollThumb(thumb);
    // The hover zone runs from 4 px left of the thumb to the right edge, at any height.
    const int hover = hasThumb && x >= thumb.left - 4 && x <= client.right ? 1 : 0;
    if (hover != SideBarHover.SideBarThumbHover) {
        SideBarHover.SideBarThumbHover = hover;
        Repaint();
    }
    if (SideBarThumbDragging && hasThumb) {
        // The drag recomputes the offset from the pointer position alone, not from where the thumb
        // was grabbed.
        SideBarScroll = FolderTreeScrollForDrag(y, thumb.bottom - thumb.top, RowCount(), client.bottom);
        ClampFolderTreeScroll();
        Repaint();
    }
    const int row = FolderTreeRowAt(y, SideBarScroll, RowCount());
    if (row != SideBarHover.SideBarHoverRow) {
        const int old = SideBarHover.SideBarHoverRow;
        SideBarHover.SideBarHoverRow = row;
        // Both the old and the new hover row are repainted; InvalidateFolderTreeRow ignores -1.
        InvalidateFolderTreeRow(old);
        InvalidateFolderTreeRow(row);
    }
}

// Returns true when the press was handled.
bool OnLeftButtonDown(HWND window, int x, int y) {
    const RECT client = ClientOf(window);
    RECT thumb{};
    // The thumb column is widened by 4 px on each side for hit testing.
    if (FolderTreeScrollThumb(thumb) && x >= thumb.left - 4 && x <= thumb.right + 4) {
        if (y >= thumb.top && y < thumb.bottom) {
            SideBarThumbDragging = 1;
            SetCapture(window);
            Repaint();
            return true;
        }
        // A press above or below the thumb pages by half the client height.
        const int page = client.bottom / 2;
        SideBarScroll = ClampedFolderTreeScroll(SideBarScroll + (y < thumb.top ? -page : page), RowCount(), client.bottom);
        ClampFolderTreeScroll();
        Repaint();
        return true;
    }
    const int row = FolderTreeRowAt(y, SideBarScroll, RowCount());
    if (row < 0) return false;
    // A copy rather than a reference into FolderNodes, which RebuildFolderTree replaces.
    const FolderNode node = FolderNodes[row];
    if (node.IsHeader) {
        // Only the rightmost 24 px of the header act as the close box; a press elsewhere on the
        // header is still taken.
        if (x > client.right - 24) {
            UiIni.SideBarVisible = 0;
            LayoutMainWindow();
            SaveUiPrefs();
        }
        return true;
    }
    if (node.IsFolder) {
        // erase returns 0 when the path was not expanded, so the same click toggles in either
        // direction.
        if (!ExpandedFolders.erase(node.Path)) ExpandedFolders.insert(node.Path);
        RebuildFolderTree();
        ClampFolderTreeScroll();
        Repaint();
        return true;
    }
    if (!node.Path.empty()) OpenFileInTab(node.Path);
    DocumentTab* tab = ActiveTab();
    // A file shown in hex takes its keys through the main window; its editor is hidden.
    if (tab && tab->Hex.Shown) SetFocus(MainWindow);
    else SetFocus(tab && tab->Editor ? tab->Editor : window);
    return true;
}

}  // namespace

void RebuildFolderTree() {
    FolderNodes = BuildFolderTree(OpenedFolder, ExpandedFolders, Localized(SideBarHeaderText, 0));
    // A hover row past the new end would refer to no row, so it is reset.
    if (SideBarHover.SideBarHoverRow >= static_cast<int>(FolderNodes.size())) SideBarHover.SideBarHoverRow = -1;
}

void RebuildFolderTreeAndRepaint() {
    RebuildFolderTree();
    if (!SideBarWindow) return;
    Repaint();
    ClampFolderTreeScroll();
}

void ClampFolderTreeScroll() {
    if (!SideBarWindow) return;
    SideBarScroll = ClampedFolderTreeScroll(SideBarScroll, RowCount(), ClientOf(SideBarWindow).bottom);
}

void RefreshSideBar() {
    if (!SideBarWindow) return;
    ClampFolderTreeScroll();
    Repaint();
}

bool FolderTreeScrollThumb(RECT& thumb) {
    if (!SideBarWindow) return false;
    const RECT client = ClientOf(SideBarWindow);
    return ComputeFolderTreeThumb(RowCount(), client.right, client.bottom, SideBarScroll, thumb);
}

void InvalidateFolderTreeRow(int row) {
    if (!SideBarWindow || row < 0 || row >= RowCount()) return;
    const int top = row * FolderRowHeight - SideBarScroll;
    // The band starts at x = 0 at the row's current position, scroll included, and FALSE skips
    // erasing.
    RECT band{0, top, 4000, top + FolderRowHeight};
    InvalidateRect(SideBarWindow, &band, FALSE);
}

LRESULT CALLBACK SideBarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        PaintSideBar(window);
        return 0;
    case WM_ERASEBKGND:
        // Painting fills the whole buffer, so skipping the erase avoids drawing the background
        // twice.
        return 1;
    case WM_SIZE:
        // A taller side bar may leave the offset past the last row.
        if (window == SideBarWindow) ClampFolderTreeScroll();
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_MOUSEMOVE:
        if (window == SideBarWindow) OnMouseMove(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        break;
    case WM_LBUTTONDOWN:
        if (window == SideBarWindow && OnLeftButtonDown(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) return 0;
        break;
    case WM_LBUTTONUP:
        // Ends a drag begun in OnLeftButtonDown and gives up the capture it set.
        if (SideBarThumbDragging) {
            SideBarThumbDragging = 0;
            ReleaseCapture();
            Repaint();
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // Capture taken away by the system or another window also ends the drag, without a
        // button-up.
        if (SideBarThumbDragging) {
            SideBarThumbDragging = 0;
            Repaint();
        }
        break;
    case WM_MOUSEWHEEL:
        // A 120-unit notch moves 40 px; turning the wheel toward the user gives a negative delta
        // and scrolls down.
        SideBarScroll = std::max(0, SideBarScroll - GET_WHEEL_DELTA_WPARAM(wParam) / 3);
        ClampFolderTreeScroll();
        Repaint();
        return 0;
    case WM_DESTROY:
        if (window == SideBarWindow) {
            // Clearing the handle makes the exported operations that check SideBarWindow stop
            // touching the destroyed window.
            SideBarWindow = nullptr;
            SideBarBuffer.Release();
        }
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
