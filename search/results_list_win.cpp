// The results list window: painting, mouse, keys, navigation and the clipboard.
#include <windows.h>

#include <Scintilla.h>

#include <algorithm>
#include <cwchar>
#include <string_view>

#include "base/modal.h"
#include "base/paint_buffer.h"
#include "base/paths.h"
#include "documents/file_read.h"
#include "documents/open_save.h"
#include "documents/scintilla_call.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "search/find_all.h"
#include "search/find_panel.h"
#include "search/results_list.h"
#include "ui/main_window.h"
#include "ui/themes.h"
#include "ui/window_helpers.h"
#include "base/clipboard.h"

// Anchor and active row are ResultRows indexes, with -1 for none. The selection is every row
// between them inclusive, in either order.
int ResultListAnchorRow = -1;
int ResultListActiveRow = -1;
ResultListHoverState ResultListHover;
// Scroll offsets are in pixels. The vertical one is kept within 0 to rows * ResultRowHeight less
// the client height.
int ResultListScrollY = 0;
int ResultListScrollX = 0;
// The width in pixels of the widest hit text with tabs expanded, set by MeasureResultTextWidth.
int ResultListWidestText = 0;
// The drag flags are set by a press with the mouse captured. A button-up or a capture change
// clears them.
int ResultListDragSelecting = 0;
int ResultListVThumbDragging = 0;
int ResultListHThumbDragging = 0;
// Set by a press on the copy-all button and cleared by the ResultCopiedTimerId timer, after which
// the button shows its glyph again.
int ResultCopiedFeedback = 0;

namespace {

// Paint hands PaintList the DC that ResultListBuffer.Begin returns and then calls Show and End.
// The window's own DC only serves the visibility test.
PaintBuffer ResultListBuffer;

constexpr COLORREF CopiedColor = 0x7AC98C;

struct ClientExtent {
    int cx = 0;
    int cy = 0;
};

ClientExtent ClientSize(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return {static_cast<int>(r.right), static_cast<int>(r.bottom)};
}

int RowCount() { return static_cast<int>(ResultRows.size()); }

void Repaint() {
    if (ResultListWindow) InvalidateRect(ResultListWindow, nullptr, FALSE);
}

// The vertical thumb sits in an 8-pixel strip ending 2 pixels from the client's right edge.
bool VThumbRect(HWND window, RECT* r) {
    const ClientExtent s = ClientSize(window);
    ResultThumb t;
    if (!VerticalResultThumb(s.cy, RowCount(), ResultListScrollY, &t)) return false;
    *r = {s.cx - 10, t.Start, s.cx - 2, t.Start + t.Length};
    return true;
}

bool HThumbRect(HWND window, RECT* r) {
    const ClientExtent s = ClientSize(window);
    ResultThumb t;
    if (!HorizontalResultThumb(s.cx, ResultListWidestText, ResultListScrollX, &t)) return false;
    *r = {t.Start, s.cy - 10, t.Start + t.Length, s.cy - 2};
    return true;
}

// The button exists only while the first row is the summary. rowTop is that row's top on screen:
// PaintList passes the painted top, and hit tests pass -ResultListScrollY.
bool CopyAllButtonRect(HWND window, int rowTop, RECT* r) {
    if (!window || ResultRows.empty() || ResultRows[0].Kind != ResultRowSummary) return false;
    const int w = ClientSize(window).cx;
    *r = {w - 44, rowTop + 3, w - 20, rowTop + 19};
    return true;
}

// Strips trailing CR and LF, so rows neither draw nor measure the line break.
std::wstring_view TrimLineEnd(std::wstring_view text) {
    size_t n = text.size();
    while (n > 0 && (text[n - 1] == L'\r' || text[n - 1] == L'\n')) --n;
    return text.substr(0, n);
}

void RoundThumb(HDC dc, const RECT& r, COLORREF fill) {
    HBRUSH brush = CreateSolidBrush(fill);
    HGDIOBJ old = SelectObject(dc, brush);
    RoundRect(dc, r.left, r.top, r.right, r.bottom, 3, 3);
    SelectObject(dc, old);
    DeleteObject(brush);
}

// Dragging takes precedence over hover.
COLORREF ThumbColor(int dragging, int hovered) { return dragging ? 0x666666 : hovered ? 0x555555 : 0x3A3A3A; }

// Returns x moved by the segment's measured width, so the next segment starts where this one ends.
// The rectangle reaches past the clip and DT_NOCLIP is set, so only the caller's clip region cuts
// the text.
int DrawSegment(HDC dc, const wchar_t* text, int count, int x, const RECT& clip) {
    if (count <= 0) return x;
    SIZE size{};
    GetTextExtentPoint32W(dc, text, count, &size);
    RECT r{x, clip.top, clip.right + 200, clip.bottom};
    DrawTextW(dc, text, count, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
    return x + size.cx;
}

// The row's fill is chosen as selected first, then hovered, then plain. The line number is
// right-aligned between x 2 and 42. The text starts at 48, shifted left by the horizontal scroll,
// and is drawn as before-match, match and after-match segments.
void PaintHitRow(HDC dc, const FindHit& hit, const RECT& row, bool selected, bool hover) {
    const COLORREF fill = selected ? ThemeColors[UiColorSelection]
                          : hover  ? ThemeColors[UiColorHover]
                                   : ThemeColors[UiColorEditorArea];
    FillRectWithColor(dc, row, fill);
    wchar_t number[24];
    swprintf(number, 24, L"%d:", hit.Line);
    RECT numberRect{2, row.top, 42, row.bottom};
    SetTextColor(dc, ThemeColors[selected ? UiColorText : UiColorLineNumber]);
    DrawTextW(dc, number, -1, &numberRect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);

    // Tabs are expanded here, so the match start and length index the shown text.
    const ResultRowText shown =
        ResultRowShownText(TrimLineEnd(hit.LineText), hit.Column, hit.Length, CurrentSettings.EditorTabWidth);
    const std::wstring& text = shown.Text;
    const int start = shown.Column, count = shown.Length;
    RECT clip{48, row.top, row.right - 6, row.bottom};
    // A window too narrow for any text leaves just the line number.
    if (clip.right <= clip.left) return;
    // SaveDC and RestoreDC undo the clip, so later rows and the thumbs are not clipped to this
    // row.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    const COLORREF lineColor = ThemeColors[selected ? UiColorText : UiColorTextSecondary];
    SetTextColor(dc, lineColor);
    int x = 48 - ResultListScrollX;
    x = DrawSegment(dc, text.data(), start, x, clip);
    if (count > 0) {
        SIZE size{};
        // The match's own width sizes its fill, which is inset 3 pixels from the row's top and
        // bottom.
        GetTextExtentPoint32W(dc, text.data() + start, count, &size);
        RECT back{x, row.top + 3, x + size.cx, row.bottom - 3};
        FillRectWithColor(dc, back, ResultMatchFill(fill, ThemeColors[UiColorAccent]));
        SetTextColor(dc, ThemeColors[UiColorText]);
    }
    x = DrawSegment(dc, text.data() + start, count, x, clip);
    // The text colour goes back to the line colour for the part after the match.
    SetTextColor(dc, lineColor);
    DrawSegment(dc, text.data() + start + count, static_cast<int>(text.size()) - start - count, x, clip);
    RestoreDC(dc, saved);
}

// Paints into dc the rows that meet the region `screen` is clipped to (the update region).
void PaintList(HWND window, HDC dc, HDC screen) {
    // Rows are drawn over one fill of the editor area colour, and the scroll thumbs are drawn
    // last, above the rows.
    const ClientExtent s = ClientSize(window);
    RECT client{0, 0, s.cx, s.cy};
    FillRectWithColor(dc, client, ThemeColors[UiColorEditorArea]);
    HGDIOBJ oldFont = SelectObject(dc, UiFont ? (HGDIOBJ)UiFont : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    const int contentWidth = s.cx - 16;
    const int lo = std::min(ResultListAnchorRow, ResultListActiveRow);
    const int hi = std::max(ResultListAnchorRow, ResultListActiveRow);
    // Starts at the first row the scroll offset can show; row tops are i * ResultRowHeight less
    // the offset.
    for (int i = std::max(0, ResultListScrollY / ResultRowHeight); i < RowCount(); ++i) {
        const int top = i * ResultRowHeight - ResultListScrollY;
        if (top >= s.cy) break;
        if (top + ResultRowHeight <= 0) continue;
        const ResultRow& row = ResultRows[static_cast<size_t>(i)];
        RECT r{0, top, contentWidth, top + ResultRowHeight};
        // Rows outside the update region of screen are skipped. For WM_PRINTCLIENT both DCs are
        // the same, so every row that meets its clip region is drawn.
        if (!RectVisible(screen, &r)) continue;
        if (row.Kind == ResultRowSummary) {
            FillRectWithColor(dc, r, ThemeColors[UiColorWindow]);
            wchar_t summary[160];
            // The localized format receives the hit count and then the group count.
            swprintf(summary, 160, Localized(FindSummaryText, 0), static_cast<int>(FindHits.size()),
                     static_cast<int>(FindGroups.size()));
            RECT t{8, top, contentWidth - 36, r.bottom};
            SetTextColor(dc, ThemeColors[UiColorTextSecondary]);
            DrawTextW(dc, summary, -1, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            RECT b{};
            if (CopyAllButtonRect(window, top, &b)) {
                const bool hovered = ResultListHover.CopyAllButtonHover;
                // The rounded background is drawn while hovered and also while the copied feedback
                // shows.
                if (hovered || ResultCopiedFeedback) {
                    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
                    HBRUSH brush = CreateSolidBrush(ThemeColors[UiColorHover]);
                    HGDIOBJ oldBrush = SelectObject(dc, brush);
                    RoundRect(dc, b.left, b.top, b.right + 1, b.bottom + 1, 4, 4);
                    SelectObject(dc, oldBrush);
                    SelectObject(dc, oldPen);
                    DeleteObject(brush);
                }
                if (ResultCopiedFeedback) {
                    SetTextColor(dc, CopiedColor);
                    DrawTextW(dc, L"OK", -1, &b, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
                } else {
                    HPEN pen = CreatePen(PS_SOLID, 1, ThemeColors[hovered ? UiColorText : UiColorTextDim]);
                    HGDIOBJ oldPen = SelectObject(dc, pen);
                    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
                    // Two overlapping rounded squares make the copy glyph.
                    RoundRect(dc, b.left + 10, b.top + 1, b.left + 20, b.top + 11, 2, 2);
                    RoundRect(dc, b.left + 4, b.top + 5, b.left + 14, b.top + 15, 2, 2);
                    SelectObject(dc, oldBrush);
                    SelectObject(dc, oldPen);
                    DeleteObject(pen);
                }
            }
        } else if (row.Kind == ResultRowGroup) {
            // Group rows whose index is outside FindGroups are skipped.
            if (row.Group < 0 || row.Group >= static_cast<int>(FindGroups.size())) continue;
            const FindGroup& group = FindGroups[static_cast<size_t>(row.Group)];
            const bool hovered = i == ResultListHover.ResultListHoverRow;
            FillRectWithColor(dc, r, ThemeColors[hovered ? UiColorHover : UiColorWindow]);
            RECT glyph{4, top, 18, r.bottom};
            SetTextColor(dc, ThemeColors[UiColorTextDim]);
            DrawTextW(dc, group.Collapsed ? L">" : L"v", -1, &glyph, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            RECT label{18, top, contentWidth - 44, r.bottom};
            HGDIOBJ f = SelectObject(dc, ListBoldFont ? (HGDIOBJ)ListBoldFont : GetStockObject(DEFAULT_GUI_FONT));
            SetTextColor(dc, ThemeColors[UiColorText]);
            DrawTextW(dc, group.Label.c_str(), -1, &label,
                      DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
            SelectObject(dc, f);
            wchar_t count[24];
            swprintf(count, 24, L"%d", group.HitCount);
            RECT c{contentWidth - 42, top, contentWidth - 8, r.bottom};
            SetTextColor(dc, ThemeColors[UiColorTextDim]);
            DrawTextW(dc, count, -1, &c, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        } else if (row.Hit >= 0 && row.Hit < static_cast<int>(FindHits.size())) {
            // A row counts as selected only while both ends of the selection are set.
            const bool selected = ResultListAnchorRow >= 0 && ResultListActiveRow >= 0 && i >= lo && i <= hi;
            const bool hovered = i == ResultListHover.ResultListHoverRow;
            PaintHitRow(dc, FindHits[static_cast<size_t>(row.Hit)], r, selected, hovered);
        }
    }
    RECT thumb{};
    if (VThumbRect(window, &thumb))
        RoundThumb(dc, thumb, ThumbColor(ResultListVThumbDragging, ResultListHover.ResultListVThumbHover));
    if (HThumbRect(window, &thumb))
        RoundThumb(dc, thumb, ThumbColor(ResultListHThumbDragging, ResultListHover.ResultListHThumbHover));
    SelectObject(dc, oldFont);
}

void Paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    const ClientExtent s = ClientSize(window);
    // Neither side is ever passed as 0, even for an empty client area.
    const int w = std::max(1, s.cx), h = std::max(1, s.cy);
    PaintList(window, ResultListBuffer.Begin(dc, w, h), dc);
    ResultListBuffer.Show(RECT{0, 0, w, h});
    ResultListBuffer.End();
    EndPaint(window, &ps);
}

void InvalidateResultRow(int row) {
    if (!ResultListWindow || row < 0 || row >= RowCount()) return;
    // The row is invalidated 4000 pixels wide, so its full width is repainted. Rows outside
    // ResultRows, such as a hover row of -1, are ignored.
    RECT r{0, row * ResultRowHeight - ResultListScrollY, 4000, row * ResultRowHeight - ResultListScrollY + ResultRowHeight};
    InvalidateRect(ResultListWindow, &r, FALSE);
}

// A row above the view is brought to the top, and a row below it is brought to the bottom. With h
// 100 and row 10 at scroll 0, the row's bottom at 242 gives a new offset of 142.
void ScrollRowIntoView(HWND window, int row) {
    const int h = ClientSize(window).cy;
    ResultListScrollY = std::min(ResultListScrollY, row * ResultRowHeight);
    if (row * ResultRowHeight + ResultRowHeight > ResultListScrollY + h)
        ResultListScrollY = row * ResultRowHeight + ResultRowHeight - h;
    ClampResultListVScroll();
}

// Arrows collapse the selection to one row and can land on summary and group rows too. With no
// selection, Down selects row 1 and Up selects row 0. The first and last rows are kept as bounds.
void OnKeyDown(HWND window, WPARAM key) {
    if (key == VK_DOWN || key == VK_UP) {
        if (ResultRows.empty()) return;
        int row = ResultListAnchorRow < 0 ? 0 : ResultListAnchorRow;
        if (key == VK_DOWN && row < RowCount() - 1) ++row;
        if (key == VK_UP && row > 0) --row;
        ResultListAnchorRow = ResultListActiveRow = row;
        ScrollRowIntoView(window, row);
        Repaint();
    } else if (key == VK_RETURN) {
        if (ResultListAnchorRow < 0 || ResultListAnchorRow >= RowCount()) return;
        const ResultRow& row = ResultRows[static_cast<size_t>(ResultListAnchorRow)];
        // Enter on a group row toggles it. Enter on any other row is passed to GotoResultMatch,
        // which ignores rows that are not hits.
        if (row.Kind == ResultRowGroup) ToggleResultGroupCollapsed(row.Group);
        else GotoResultMatch(ResultListAnchorRow);
    }
}

// A press on a scroll strip or on the copy-all button; false when the point is on none.
bool OnStripOrButtonDown(HWND window, int x, int y) {
    // The vertical strip's hit zone is the thumb's x range widened by 4 pixels, over the whole
    // client height.
    const ClientExtent s = ClientSize(window);
    RECT v{}, hz{}, b{};
    if (VThumbRect(window, &v) && x >= v.left - 4 && x <= v.right + 4) {
        if (y >= v.top && y < v.bottom) {
            ResultListVThumbDragging = 1;
            SetCapture(window);
        } else {
            // A press above or below the thumb pages by half the client height, then the offset is
            // clamped.
            ResultListScrollY += (y < v.top ? -1 : 1) * (s.cy / 2);
            ResultListScrollY = std::clamp(ResultListScrollY, 0, std::max(0, RowCount() * ResultRowHeight - s.cy));
            ClampResultListVScroll();
        }
        Repaint();
        return true;
    }
    // The horizontal strip leaves the rightmost 12 pixels to the vertical one. Its page is half
    // the visible width and at least 20 pixels.
    if (HThumbRect(window, &hz) && x < s.cx - 12 && y >= hz.top - 2 && y <= s.cy) {
        if (x >= hz.left && x < hz.right) {
            ResultListHThumbDragging = 1;
            SetCapture(window);
        } else {
            const int page = std::max(20, (s.cx - 70) / 2);
            ResultListScrollX += x < hz.left ? -page : page;
            ClampResultListHScroll();
        }
        Repaint();
        return true;
    }
    // The button is tested where it appears on screen, since the summary row scrolls with the
    // list.
    if (CopyAllButtonRect(window, -ResultListScrollY, &b) && PtInRect(&b, POINT{x, y})) {
        CopyAllHits();
        ResultCopiedFeedback = 1;
        SetTimer(window, ResultCopiedTimerId, ResultCopiedDelayMs, nullptr);
        Repaint();
        // Focus is taken so that keys such as Ctrl+C and Escape reach this window.
        SetFocus(window);
        return true;
    }
    return false;
}

void OnButtonDown(HWND window, int x, int y) {
    if (OnStripOrButtonDown(window, x, y)) return;
    // The row comes from the pointer plus the scroll offset. A group row toggles on a single
    // press; a summary row only takes focus.
    const int row = (y + ResultListScrollY) / ResultRowHeight;
    // The sign is checked first because integer division rounds toward zero: y of -10 at offset 0
    // would otherwise give row 0.
    if (y + ResultListScrollY >= 0 && row < RowCount()) {
        const ResultRow& r = ResultRows[static_cast<size_t>(row)];
        if (r.Kind == ResultRowGroup) {
            ToggleResultGroupCollapsed(r.Group);
        } else if (r.Kind == ResultRowHit) {
            const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
            ResultListActiveRow = row;
            // Shift extends from the existing anchor. A plain press, or a shift press with no
            // anchor yet, starts a new selection at this row.
            if (!shift || ResultListAnchorRow < 0) ResultListAnchorRow = row;
            ResultListDragSelecting = 1;
            SetCapture(window);
            Repaint();
        }
    }
    SetFocus(window);
}

// Gives -1 for a point above the first row or below the last.
int RowAt(int y) {
    if (y + ResultListScrollY < 0) return -1;
    const int row = (y + ResultListScrollY) / ResultRowHeight;
    return row < RowCount() ? row : -1;
}

// Only what a move changes is repainted: a row's look, a thumb's colour, the copy button.
void OnMouseMove(HWND window, int x, int y) {
    const ClientExtent s = ClientSize(window);
    RECT v{}, hz{}, b{};
    const bool vShown = VThumbRect(window, &v), hShown = HThumbRect(window, &hz);
    // The vertical hover zone runs from just left of the thumb to the client's right edge, at any
    // height.
    const int vHot = vShown && x >= v.left - 4 && x <= s.cx;
    const int hHot = hShown && x < s.cx - 12 && y >= hz.top - 2 && y <= s.cy;
    if (vHot != ResultListHover.ResultListVThumbHover) {
        ResultListHover.ResultListVThumbHover = vHot;
        // A hover change repaints only the thumb's rectangle.
        if (vShown) InvalidateRect(window, &v, FALSE);
    }
    if (hHot != ResultListHover.ResultListHThumbHover) {
        ResultListHover.ResultListHThumbHover = hHot;
        if (hShown) InvalidateRect(window, &hz, FALSE);
    }
    if (ResultListVThumbDragging && vShown) {
        const int before = ResultListScrollY;
        // During a thumb drag the offset is recomputed from the pointer on every move, and the
        // list repaints only when the offset changes.
        ResultListScrollY = VerticalScrollForDrag(s.cy, RowCount(), y);
        ClampResultListVScroll();
        if (ResultListScrollY != before) Repaint();
    }
    if (ResultListHThumbDragging && hShown) {
        const int before = ResultListScrollX;
        ResultListScrollX = HorizontalScrollForDrag(s.cx, ResultListWidestText, x);
        ClampResultListHScroll();
        if (ResultListScrollX != before) Repaint();
    }
    if (ResultListDragSelecting) {
        const int row = RowAt(y);
        // Selection drags need an anchor set by the press, and a row under the pointer.
        if (row >= 0 && ResultListAnchorRow >= 0 && row != ResultListActiveRow) {
            // The selection grows or shrinks by the rows between its old and new end.
            const int old = ResultListActiveRow < 0 ? row : ResultListActiveRow;
            ResultListActiveRow = row;
            for (int r = std::min(old, row); r <= std::max(old, row); ++r) InvalidateResultRow(r);
        }
    }
    const bool buttonShown = CopyAllButtonRect(window, -ResultListScrollY, &b);
    const int hover = buttonShown && PtInRect(&b, POINT{x, y});
    if (hover != ResultListHover.CopyAllButtonHover) {
        ResultListHover.CopyAllButtonHover = hover;
        const RECT drawn{b.left, b.top, b.right + 1, b.bottom + 1};  // the hover fill reaches one pixel further
        if (buttonShown) InvalidateRect(window, &drawn, FALSE);
    }
    // Both the old and the new hover rows are repainted. -1 on either side is ignored by
    // InvalidateResultRow.
    const int row = RowAt(y);
    if (row != ResultListHover.ResultListHoverRow) {
        InvalidateResultRow(ResultListHover.ResultListHoverRow);
        ResultListHover.ResultListHoverRow = row;
        InvalidateResultRow(row);
    }
}

}  // namespace

void ResetResultListSelectionAndScroll() {
    ResultListAnchorRow = ResultListActiveRow = -1;
    ResultListScrollY = ResultListScrollX = 0;
}

void ResetResultListViewState() {
    ResetResultListSelectionAndScroll();
    ResultListHover.ResultListHoverRow = -1;
    ResultListDragSelecting = 0;
    ResultListHover.ResultListVThumbHover = ResultListVThumbDragging = 0;
    ResultListHover.ResultListHThumbHover = ResultListHThumbDragging = 0;
    ResultListWidestText = 0;
    // The capture is released only when this window holds it.
    if (ResultListWindow && GetCapture() == ResultListWindow) ReleaseCapture();
}

// Each hit row is measured with tabs expanded but only over its first 1024 units. The width is 0
// when there is no window or there are no rows.
void MeasureResultTextWidth() {
    ResultListWidestText = 0;
    if (!ResultListWindow || ResultRows.empty()) return;
    HDC dc = GetDC(ResultListWindow);
    if (!dc) return;
    HGDIOBJ old = SelectObject(dc, UiFont ? (HGDIOBJ)UiFont : GetStockObject(DEFAULT_GUI_FONT));
    for (const ResultRow& row : ResultRows) {
        if (row.Kind != ResultRowHit || row.Hit < 0 || row.Hit >= static_cast<int>(FindHits.size())) continue;
        const std::wstring_view line = TrimLineEnd(FindHits[static_cast<size_t>(row.Hit)].LineText);
        // Column and length of 0 are passed because only the expanded text is used.
        const std::wstring text = ResultRowShownText(line, 0, 0, CurrentSettings.EditorTabWidth).Text;
        SIZE size{};
        GetTextExtentPoint32W(dc, text.data(), static_cast<int>(std::min<size_t>(text.size(), 1024)), &size);
        ResultListWidestText = std::max<int>(ResultListWidestText, size.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(ResultListWindow, dc);
}

void ClampResultListVScroll() {
    // Without a window the height is 0, so the limit is the full content height.
    const int h = ResultListWindow ? ClientSize(ResultListWindow).cy : 0;
    ResultListScrollY = std::max(0, std::min(ResultListScrollY, std::max(0, RowCount() * ResultRowHeight - h)));
}

void ClampResultListHScroll() {
    const int w = ResultListWindow ? ClientSize(ResultListWindow).cx : 0;
    // The limit matches the thumb arithmetic: the content (widest text plus 48) less the visible
    // width (client width less 70).
    ResultListScrollX = std::clamp(ResultListScrollX, 0, std::max(0, ResultListWidestText + 48 - std::max(0, w - 70)));
}

void ToggleResultGroupCollapsed(int group) {
    if (group < 0 || group >= static_cast<int>(FindGroups.size())) return;
    // The selection is cleared because rebuilding the rows shifts their indexes.
    ResultListAnchorRow = ResultListActiveRow = -1;
    ResultListDragSelecting = 0;
    FindGroups[static_cast<size_t>(group)].Collapsed ^= 1;
    // After the rebuild the width is measured again and both offsets are clamped to the new
    // content.
    BuildResultRows();
    MeasureResultTextWidth();
    ClampResultListVScroll();
    ClampResultListHScroll();
    Repaint();
}

// A hit in a tab still holding its editor gets its exact match selected. A hit on a path is opened
// and reached by line. A hit with neither does nothing.
void GotoResultMatch(int row) {
    if (row < 0 || row >= RowCount()) return;
    const ResultRow& r = ResultRows[static_cast<size_t>(row)];
    if (r.Kind != ResultRowHit || r.Hit < 0 || r.Hit >= static_cast<int>(FindHits.size())) return;
    const FindHit hit = FindHits[static_cast<size_t>(r.Hit)];
    // The hit names its document by editor, not by tab index: tabs may have closed or moved
    // since the search, and the match positions belong to that editor alone.
    const int tab = hit.Editor ? FindTabOfEditor(hit.Editor, hit.Tab) : -1;
    // Stored positions are used only when the hit's own editor was found.
    bool samePositions = false;
    if (tab >= 0) {
        ActivateTab(tab);
        samePositions = true;
    } else if (!hit.Path.empty()) {
        // A file deleted since the search would open as an empty tab and take the line step:
        // say it is gone and leave the tabs as they are. Looked at in the form that reaches a file
        // named like a device, as the search read it and the open does.
        if (FindTabByPath(DocumentTabs, hit.Path) < 0 && WhatPathHolds(ProgramPath(hit.Path)) != PathHolds::File) {
            ShowMessageBox(MainWindow, std::wstring(Localized(ResultFileMissingText, 0)) + L"\n" + hit.Path,
                           L"Tarvelo", MB_ICONWARNING);
            return;
        }
        // The file is opened only when a tab already has its path or the path holds a file.
        OpenFileInTab(hit.Path);
    } else {
        return;
    }
    DocumentTab* active = ActiveTab();
    if (!active || !active->Editor) return;
    HWND editor = CommandEditor(*active);  // both views show the document of the hit
    // The selection is set only when the active tab's editor is the hit's editor and the range is
    // ordered. Otherwise a positive 1-based line is turned into Scintilla's 0-based line.
    if (samePositions && active->Editor == hit.Editor && hit.Start >= 0 && hit.End >= hit.Start)
        Sci(editor, SCI_SETSEL, static_cast<WPARAM>(hit.Start), static_cast<LPARAM>(hit.End));
    else if (hit.Line > 0)
        Sci(editor, SCI_GOTOLINE, static_cast<WPARAM>(hit.Line - 1), 0);
    // The caret is scrolled into view, and focus goes to the editor.
    Sci(editor, SCI_SCROLLCARET, 0, 0);
    SetFocus(editor);
}

void CopyTextToClipboard(const std::wstring& text) {
    // Empty text leaves the clipboard unchanged.
    if (text.empty()) return;
    PutTextOnClipboard(ResultListWindow ? ResultListWindow : MainWindow, text);
}

// -1 for both ends makes SelectedHitsText take every hit.
void CopyAllHits() { CopyTextToClipboard(SelectedHitsText(-1, -1)); }

void CopySelectedHits() { CopyTextToClipboard(SelectedHitsText(ResultListAnchorRow, ResultListActiveRow)); }

LRESULT CALLBACK ResultListWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The coordinates are read as signed shorts, so a captured pointer left of or above the client
    // gives negative values.
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    switch (message) {
    case WM_ERASEBKGND:
        // Erasing is skipped because PaintList fills the whole client area itself.
        return 1;
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_PRINTCLIENT:  // PrintWindow and window snapshots: the whole client area into their DC
        PaintList(window, reinterpret_cast<HDC>(wParam), reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_KEYDOWN:
        // Ctrl+C copies the selection, or every hit when there is none.
        if (wParam == 'C' && (GetKeyState(VK_CONTROL) & 0x8000)) {
            CopySelectedHits();
            return 0;
        }
        if (wParam == VK_ESCAPE) {
            CloseFindPanel();
            return 0;
        }
        if (wParam == VK_DOWN || wParam == VK_UP || wParam == VK_RETURN) {
            OnKeyDown(window, wParam);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        OnButtonDown(window, x, y);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(window, x, y);
        // The move also falls through to DefWindowProcW.
        break;
    case WM_LBUTTONUP:
        // Releasing the button ends whichever drag is running. A thumb drag repaints so the thumb
        // loses its dragging colour.
        if (ResultListVThumbDragging || ResultListHThumbDragging) {
            ResultListVThumbDragging = ResultListHThumbDragging = 0;
            ReleaseCapture();
            Repaint();
        } else if (ResultListDragSelecting) {
            ResultListDragSelecting = 0;
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Alt+Tab or another capture ends any drag, the selection drag included.
        if (ResultListVThumbDragging || ResultListHThumbDragging) Repaint();
        ResultListVThumbDragging = ResultListHThumbDragging = 0;
        ResultListDragSelecting = 0;
        break;
    case WM_LBUTTONDBLCLK: {
        // On a scroll strip or the copy-all button the second click is one more press there.
        if (OnStripOrButtonDown(window, x, y)) return 0;
        const int row = RowAt(y);
        if (row < 0) return 0;
        const ResultRow& r = ResultRows[static_cast<size_t>(row)];
        if (r.Kind == ResultRowHit) GotoResultMatch(row);
        else if (r.Kind == ResultRowGroup) ToggleResultGroupCollapsed(r.Group);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        // One wheel notch of 120 scrolls 40 pixels. Shift turns the wheel horizontal.
        const int step = GET_WHEEL_DELTA_WPARAM(wParam) / 3;
        if (GetKeyState(VK_SHIFT) & 0x8000) {
            ResultListScrollX = std::max(0, ResultListScrollX - step);
            ClampResultListHScroll();
        } else {
            ResultListScrollY = std::max(0, ResultListScrollY - step);
            ClampResultListVScroll();
        }
        Repaint();
        return 0;
    }
    case WM_SETCURSOR:
        // The hand cursor shows only over the copy-all button in the client area.
        if (LOWORD(lParam) == HTCLIENT && ResultListHover.CopyAllButtonHover) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    case WM_SIZE:
        // A resize changes how much fits, so both offsets are clamped again.
        ClampResultListHScroll();
        ClampResultListVScroll();
        Repaint();
        return 0;
    case WM_TIMER:
        // Only the copied-feedback timer is handled here, and it is one-shot: it is killed as soon
        // as it fires.
        if (wParam != ResultCopiedTimerId) break;
        ResultCopiedFeedback = 0;
        KillTimer(window, ResultCopiedTimerId);
        Repaint();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
