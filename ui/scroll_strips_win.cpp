// The editor area's scroll strips (metrics, deferred thumb scrolling, painting) and the
// painting of a hex-view tab into the editor area.
#include "ui/scroll_strips.h"

#include <Scintilla.h>

#include <algorithm>
#include <climits>
#include <string>

#include "editor/hex_view.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/mouse_input.h"
#include "ui/themes.h"

int HScrollWidthDirty = 1;
int HScrollWidthCache = 0;
int HScrollCharWidth = -1;

namespace {

constexpr int EightMiB = 0x800000;
constexpr COLORREF ThumbIdle = 0x3A3A3A, ThumbHot = 0x555555, ThumbDragged = 0x666666;

// What the cached extent and character width were measured for.
HWND HScrollWidthEditor = nullptr;
HFONT HScrollCharFont = nullptr;

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

LRESULT Sci(HWND editor, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(editor, message, wParam, lParam);
}

int CharWidth() {
    if (HScrollCharWidth < 0 || HScrollCharFont != HexViewFont) {
        HScrollCharWidth = MeasureCharacterCell(HexViewFont).cx;
        HScrollCharFont = HexViewFont;
    }
    return HScrollCharWidth;
}

COLORREF ThumbColor(int dragged, int hot) { return dragged ? ThumbDragged : hot ? ThumbHot : ThumbIdle; }

void DrawThumb(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    RoundRect(dc, left, top, right, bottom, 4, 4);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

void DrawText(HDC dc, const std::wstring& text, int left, int top, int right, int bottom, COLORREF color) {
    SetTextColor(dc, color);
    RECT r{left, top, right, bottom};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

void PaintHexView(HDC dc, const DocumentTab& tab) {
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, EditorAreaRect.left, EditorAreaRect.top, EditorAreaRect.right, EditorAreaRect.bottom);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = HexViewFont ? SelectObject(dc, HexViewFont) : nullptr;
    int cw = 0, ch = 0;
    GetHexCellSize(cw, ch);
    const int x0 = EditorAreaRect.left, y0 = EditorAreaRect.top;
    const uint64_t size = HexSizeOf(tab);
    if (cw > 0 && ch > 0) {
        if (tab.HexCursor >= 0 && static_cast<uint64_t>(tab.HexCursor) < size) {
            const int64_t row = tab.HexCursor / 16 - tab.HexFirstRow;
            const int c = HexCaretCell(static_cast<int>(tab.HexCursor % 16), tab.HexCursorLowNibble);
            if (row >= 0 && row * ch < EditorAreaRect.bottom - y0) {
                const RECT cell{x0 + c * cw, y0 + static_cast<int>(row) * ch, x0 + (c + 1) * cw,
                                y0 + static_cast<int>(row + 1) * ch};
                FillRectWithColor(dc, cell, ThemeColors[UiColorSelection]);
            }
        }
        const int64_t totalRows = static_cast<int64_t>((size + 15) / 16);
        const int visibleRows = (EditorAreaRect.bottom - EditorAreaRect.top) / ch;
        std::wstring offsetText, hexText, charText;
        for (int r = 0; r < visibleRows && tab.HexFirstRow + r < totalRows; ++r) {
            const uint64_t offset = (static_cast<uint64_t>(tab.HexFirstRow) + r) * 16;
            const int y = y0 + r * ch;
            HexRowTexts(tab, offset, offsetText, hexText, charText);
            DrawText(dc, offsetText, x0, y, x0 + 9 * cw, y + ch, ThemeColors[UiColorLineNumber]);
            DrawText(dc, hexText, x0 + 10 * cw, y, x0 + (10 + static_cast<int>(hexText.size())) * cw, y + ch,
                     ThemeColors[UiColorText]);
            DrawText(dc, charText, x0 + 59 * cw, y, x0 + (59 + static_cast<int>(charText.size())) * cw, y + ch,
                     ThemeColors[UiColorTextSecondary]);
        }
    }
    if (oldFont) SelectObject(dc, oldFont);
    RestoreDC(dc, saved);
}

}  // namespace

VerticalStripExtent VerticalExtentOf(const DocumentTab& tab) {
    VerticalStripExtent e;
    if (tab.HexView) {
        e.Total = HexTotalRows(HexSizeOf(tab));
        e.Visible = std::max<int>(1, (EditorAreaRect.bottom - EditorAreaRect.top) / HexScrollRowPixels);
        e.First = tab.HexFirstRow;
    } else if (tab.Editor) {
        // First and visible count display lines; so must the total, or wrapped text never
        // reaches its end by the strip.
        const LRESULT lines = Sci(tab.Editor, SCI_GETLINECOUNT);
        e.Total = static_cast<int>(Sci(tab.Editor, SCI_VISIBLEFROMDOCLINE, static_cast<WPARAM>(lines)));
        e.Visible = static_cast<int>(Sci(tab.Editor, SCI_LINESONSCREEN));
        e.First = static_cast<int>(Sci(tab.Editor, SCI_GETFIRSTVISIBLELINE));
    }
    return e;
}

int HorizontalExtentOf(const DocumentTab& tab) {
    if (HScrollWidthDirty || HScrollWidthEditor != tab.Editor || HScrollCharFont != HexViewFont) {
        const LRESULT length = tab.Editor ? Sci(tab.Editor, SCI_GETLENGTH) : 0;
        HScrollWidthCache = length <= EightMiB ? MeasureLongestLineWidth(tab.Editor) : 0;
        HScrollWidthEditor = tab.Editor;
        HScrollWidthDirty = 0;
    }
    return HScrollWidthCache;
}

int MeasureLongestLineWidth(HWND editor) {
    if (!editor) return 0;
    const LRESULT lines = Sci(editor, SCI_GETLINECOUNT);
    if (lines <= 0) return 0;
    LRESULT longest = 0;
    for (LRESULT line = 0; line < lines; ++line) longest = std::max(longest, Sci(editor, SCI_LINELENGTH, line));
    const long long width = static_cast<long long>(longest) * CharWidth();
    return static_cast<int>(std::min<long long>(width, INT_MAX));
}

void ApplyPendingFirstVisibleLine() {
    const DocumentTab* tab = ActiveTab();
    if (!tab || tab->HexView || !tab->Editor || PendingFirstVisibleLine < 0) return;
    if (Sci(tab->Editor, SCI_GETFIRSTVISIBLELINE) != PendingFirstVisibleLine)
        Sci(tab->Editor, SCI_SETFIRSTVISIBLELINE, static_cast<WPARAM>(PendingFirstVisibleLine));
}

void FinishScrollThumbDrag() {
    if (VScrollThumbDrag) ApplyPendingFirstVisibleLine();
    PendingScrollPosted = 0;
    PendingFirstVisibleLine = -1;
}

void PaintScrollBarsAndHexView(HDC dc) {
    const DocumentTab* tab = ActiveTab();
    if (!tab || !tab->Editor) return;
    const COLORREF background = ThemeColors[UiColorEditorArea];
    if (!IsEmpty(VScrollBarRect)) {
        FillRectWithColor(dc, VScrollBarRect, background);
        const VerticalStripExtent e = VerticalExtentOf(*tab);
        const ScrollThumb t = ComputeScrollThumb(VScrollBarRect.top, VScrollBarRect.bottom - VScrollBarRect.top,
                                                 e.First, e.Visible, e.Total);
        if (t.Scrollable)
            DrawThumb(dc, VScrollBarRect.left + 2, t.Start, VScrollBarRect.right - 2, t.Start + t.Length,
                      ThumbColor(VScrollThumbDrag, VScrollStripHot));
    }
    if (!IsEmpty(HScrollBarRect)) {
        FillRectWithColor(dc, HScrollBarRect, background);
        const int width = HorizontalExtentOf(*tab);
        const int track = HScrollBarRect.right - HScrollBarRect.left;
        const int offset = static_cast<int>(Sci(tab->Editor, SCI_GETXOFFSET));
        const ScrollThumb t = ComputeScrollThumb(HScrollBarRect.left, track, offset, track, width);
        if (t.Scrollable)
            DrawThumb(dc, t.Start, HScrollBarRect.top + 2, t.Start + t.Length, HScrollBarRect.bottom - 2,
                      ThumbColor(HScrollThumbDrag, HScrollStripHot));
    }
    if (!IsEmpty(VScrollBarRect) && !IsEmpty(HScrollBarRect)) {
        const RECT corner{VScrollBarRect.left, HScrollBarRect.top, VScrollBarRect.right, HScrollBarRect.bottom};
        FillRectWithColor(dc, corner, background);
    }
    if (tab->HexView) PaintHexView(dc, *tab);
}
