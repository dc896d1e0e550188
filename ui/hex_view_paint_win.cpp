// Painting of a hex-view tab into the editor area.
#include "ui/hex_view_paint.h"

#include <string>

#include "editor/hex_view.h"
#include "ui/layout.h"
#include "ui/themes.h"
#include "ui/window_helpers.h"

namespace {

void DrawText(HDC dc, const std::wstring& text, int left, int top, int right, int bottom, COLORREF color) {
    SetTextColor(dc, color);
    RECT r{left, top, right, bottom};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

void PaintHexView(HDC dc, const DocumentTab& tab) {
    // SaveDC and RestoreDC undo the clip region, background mode and text colour set here on the
    // caller's DC.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, Layout.EditorArea.left, Layout.EditorArea.top, Layout.EditorArea.right, Layout.EditorArea.bottom);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = HexViewFont ? SelectObject(dc, HexViewFont) : nullptr;
    int cw = 0, ch = 0;
    GetHexCellSize(cw, ch);
    const int x0 = Layout.EditorArea.left, y0 = Layout.EditorArea.top;
    const uint64_t size = HexSizeOf(tab);
    // A zero cell size would make the visible-row division below divide by zero, so nothing but
    // the DC setup runs then.
    if (cw > 0 && ch > 0) {
        // The caret cell is filled first and the text is drawn transparently over it.
        if (tab.Hex.Cursor >= 0 && static_cast<uint64_t>(tab.Hex.Cursor) < size) {
            // Rows count from the first visible row; with 16 bytes a row, Cursor 40 and FirstRow 1
            // give row 2 - 1 = 1 and byte column 8.
            const int64_t row = tab.Hex.Cursor / HexBytesPerRow - tab.Hex.FirstRow;
            const int c = HexCaretCell(static_cast<int>(tab.Hex.Cursor % HexBytesPerRow), tab.Hex.CursorLowNibble);
            // The highlight is skipped when the caret row lies above the top or starts below the
            // bottom of the editor area.
            if (row >= 0 && row * ch < Layout.EditorArea.bottom - y0) {
                const RECT cell{x0 + c * cw, y0 + static_cast<int>(row) * ch, x0 + (c + 1) * cw,
                                y0 + static_cast<int>(row + 1) * ch};
                FillRectWithColor(dc, cell, ThemeColors[UiColorSelection]);
            }
        }
        const int64_t totalRows = HexTotalRows(size);
        // Rows only partly inside are left out (HexVisibleRows counts at least one for scrolling).
        const int visibleRows = (Layout.EditorArea.bottom - Layout.EditorArea.top) / ch;
        std::wstring offsetText, hexText, charText;
        // The loop also stops at the last row of the data, so short files leave the rest of the
        // area empty.
        for (int r = 0; r < visibleRows && tab.Hex.FirstRow + r < totalRows; ++r) {
            const uint64_t offset = (static_cast<uint64_t>(tab.Hex.FirstRow) + r) * HexBytesPerRow;
            const int y = y0 + r * ch;
            HexRowTexts(tab, offset, offsetText, hexText, charText);
            // The hex and character ends are in cells, so each text's rectangle is as wide as its
            // characters.
            const int hexEnd = HexDigitsColumn + static_cast<int>(hexText.size());
            const int charEnd = HexCharsColumn + static_cast<int>(charText.size());
            DrawText(dc, offsetText, x0, y, x0 + HexOffsetCells * cw, y + ch, ThemeColors[UiColorLineNumber]);
            DrawText(dc, hexText, x0 + HexDigitsColumn * cw, y, x0 + hexEnd * cw, y + ch, ThemeColors[UiColorText]);
            DrawText(dc, charText, x0 + HexCharsColumn * cw, y, x0 + charEnd * cw, y + ch,
                     ThemeColors[UiColorTextSecondary]);
        }
    }
    if (oldFont) SelectObject(dc, oldFont);
    RestoreDC(dc, saved);
}
