// The outline panel window: painting, caret following, clicks, wheel and the thumb drag.
#include <windows.h>

#include <Scintilla.h>

#include <algorithm>

#include "base/edited_span.h"
#include "base/paint_buffer.h"
#include "documents/scintilla_call.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "search/outline.h"
#include "search/outline_panel.h"
#include "ui/layout.h"
#include "ui/menu_model.h"
#include "ui/themes.h"

HWND OutlineWindow = nullptr;
int OutlineScroll = 0;
OutlineHoverState OutlineHover;
// Nonzero while the thumb is being dragged with the mouse captured; set in OnButtonDown and
// cleared on button up or loss of capture.
int OutlineThumbDragging = 0;
// Nonzero once a WM_MOUSELEAVE has been requested; WM_MOUSELEAVE clears it, so the next move asks
// again.
int OutlineMouseTracked = 0;

namespace {

PaintBuffer OutlineBuffer;

// Text changes not yet taken into the rows, and the editor they were made in.
HWND PendingOutlineEditor = nullptr;
EditedSpan PendingOutlineEdits;

struct ClientExtent {
    int cx = 0;
    int cy = 0;
};

// Yields 0 x 0 while the panel window does not exist.
ClientExtent ClientSize() {
    RECT r{};
    if (OutlineWindow) GetClientRect(OutlineWindow, &r);
    return {static_cast<int>(r.right), static_cast<int>(r.bottom)};
}

int Rows() { return static_cast<int>(OutlineEntries.size()); }

void Repaint() {
    if (OutlineWindow) InvalidateRect(OutlineWindow, nullptr, FALSE);
}

// The rows belong to another document, another language or an edited text.
bool OutlineIsStale(const DocumentTab& tab) {
    // A null OutlineParsedEditor is also how FlushOutlineTextChanges and the rebuild timer force
    // the next build.
    return !OutlineParsedEditor || OutlineParsedEditor != tab.Editor || tab.Language != OutlineParsedLanguage;
}

// Noted edits are flushed first, so an edit to a small document has already cleared
// OutlineParsedEditor before staleness is checked.
void RebuildIfStale() {
    FlushOutlineTextChanges();
    const DocumentTab* tab = ActiveTab();
    if (!tab || !OutlineIsStale(*tab)) return;
    BuildOutline(tab->Editor);
    ClampOutlineScroll();
}

void PaintRows(HDC dc, int w, int h) {
    // The rightmost 16 pixels are left to the scroll thumb column.
    const int right = std::max(4, w - 16);
    HGDIOBJ oldFont = SelectObject(dc, UiFont ? (HGDIOBJ)UiFont : GetStockObject(DEFAULT_GUI_FONT));
    const int saved = SaveDC(dc);
    // Clipping keeps rows scrolled partly upward from drawing over the header and its separator
    // line.
    IntersectClipRect(dc, 0, OutlineHeaderHeight + 1, w, h);
    for (int i = std::max(0, OutlineScroll / OutlineRowHeight); i < Rows(); ++i) {
        const int top = OutlineHeaderHeight + i * OutlineRowHeight - OutlineScroll;
        if (top >= h) break;
        if (top + OutlineRowHeight <= OutlineHeaderHeight) continue;
        const OutlineEntry& e = OutlineEntries[static_cast<size_t>(i)];
        RECT band{0, top, right, top + OutlineRowHeight};
        // The caret's row takes precedence over the hovered row.
        const int slot = i == OutlineCaretRow                 ? UiColorSelection
                         : i == OutlineHover.OutlineHoverRow ? UiColorHover
                                                             : UiColorBar;
        FillRectWithColor(dc, band, ThemeColors[slot]);
        const bool bold = e.kind == OutlineKindType || (e.kind == OutlineKindHeading && e.level <= 0);
        SelectObject(dc, bold && ListBoldFont ? (HGDIOBJ)ListBoldFont
                                              : UiFont ? (HGDIOBJ)UiFont : GetStockObject(DEFAULT_GUI_FONT));
        SetTextColor(dc, ThemeColors[e.kind == OutlineKindVariable ? UiColorTextDim : UiColorText]);
        // Indentation is 10 pixels plus 12 per level, capped at level 4 (58 pixels).
        const int left = 10 + 12 * std::min(e.level, 4);
        // The rectangle keeps at least 4 pixels of width when the panel is narrow.
        RECT text{left, top, std::max(right - 2, left + 4), top + OutlineRowHeight};
        DrawTextW(dc, e.name.c_str(), static_cast<int>(e.name.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    RestoreDC(dc, saved);
    SelectObject(dc, oldFont);
}

void Paint(HWND window) {
    // Rows are rebuilt before drawing so the paint never shows another document's outline.
    RebuildIfStale();
    PAINTSTRUCT ps;
    HDC target = BeginPaint(window, &ps);
    const ClientExtent s = ClientSize();
    const int w = std::max(1, s.cx), h = std::max(1, s.cy);
    // Everything is drawn into an off-screen buffer and copied to the window in one step by Show.
    HDC dc = OutlineBuffer.Begin(target, w, h);
    RECT all{0, 0, w, h};
    FillRectWithColor(dc, all, ThemeColors[UiColorBar]);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, ListBoldFont ? (HGDIOBJ)ListBoldFont : GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(dc, ThemeColors[UiColorTextSecondary]);
    RECT header{10, 0, std::max(4, s.cx - 16), OutlineHeaderHeight};
    DrawTextW(dc, Localized(FoldOutlineCaptions, FoldCaptionOutline), -1, &header,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    RECT separator{0, OutlineHeaderHeight, w, OutlineHeaderHeight + 1};
    FillRectWithColor(dc, separator, ThemeColors[UiColorBorder]);
    PaintRows(dc, s.cx, s.cy);
    RECT thumb{};
    if (GetOutlineScrollThumbRect(&thumb)) {
        // The thumb is brightest while dragged, lighter while hot, and dark otherwise.
        HBRUSH brush =
            CreateSolidBrush(OutlineThumbDragging ? 0x666666 : OutlineHover.OutlineThumbHot ? 0x555555 : 0x3A3A3A);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        RoundRect(dc, thumb.left, thumb.top, thumb.right, thumb.bottom, 3, 3);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
    }
    OutlineBuffer.Show(all);
    OutlineBuffer.End();
    EndPaint(window, &ps);
}

void OnButtonDown(HWND window, int x, int y) {
    RECT thumb{};
    const bool shown = GetOutlineScrollThumbRect(&thumb);
    // A click more than 4 pixels beside the thumb column, or any click when no thumb is shown,
    // selects a row. The row is jumped to in the view in use, which then takes the focus.
    if (!shown || x < thumb.left - 4 || x > thumb.right + 4) {
        const int row = OutlineRowAt(OutlineScroll, y, Rows());
        DocumentTab* tab = ActiveTab();
        if (row < 0 || !tab || !tab->Editor) return;
        HWND editor = CommandEditor(*tab);
        Sci(editor, SCI_GOTOLINE, static_cast<WPARAM>(OutlineEntries[static_cast<size_t>(row)].line), 0);
        Sci(editor, SCI_SCROLLCARET, 0, 0);
        SetFocus(editor);
        return;
    }
    // On the thumb, a drag starts with mouse capture so moves outside the panel still arrive.
    // Above or below the thumb, the view pages by half the visible height.
    if (y >= thumb.top && y < thumb.bottom) {
        OutlineThumbDragging = 1;
        SetCapture(window);
    } else {
        const int page = (ClientSize().cy - OutlineHeaderHeight) / 2;
        OutlineScroll += y < thumb.top ? -page : page;
        ClampOutlineScroll();
    }
    Repaint();
}

void OnMouseMove(HWND window, int x, int y) {
    if (!OutlineMouseTracked) {
        // Mouse-leave tracking is requested only once until the leave message arrives.
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
        if (TrackMouseEvent(&track)) OutlineMouseTracked = 1;
    }
    RECT thumb{};
    const bool shown = GetOutlineScrollThumbRect(&thumb);
    // The hot zone runs from 4 pixels left of the thumb to the right edge, and covers the whole
    // height.
    const int hot = shown && x >= thumb.left - 4 && x <= ClientSize().cx;
    if (hot != OutlineHover.OutlineThumbHot) {
        OutlineHover.OutlineThumbHot = hot;
        Repaint();
    }
    if (OutlineThumbDragging && shown) {
        OutlineScroll = OutlineScrollForDrag(ClientSize().cy, Rows(), y);
        ClampOutlineScroll();
        Repaint();
    }
    // The hover row is recomputed after a drag so it follows the scrolled content.
    const int row = OutlineRowAt(OutlineScroll, y, Rows());
    if (row != OutlineHover.OutlineHoverRow) {
        OutlineHover.OutlineHoverRow = row;
        Repaint();
    }
}

}  // namespace

void NoteOutlineTextChange(HWND editor, intptr_t position, int linesAdded) {
    // Switching editors flushes the previous editor's edits, so the pending span only ever covers
    // one editor.
    if (editor != PendingOutlineEditor) {
        FlushOutlineTextChanges();
        PendingOutlineEditor = editor;
    }
    // Only where the changes began and the lines they added count here.
    NoteEditedSpan(PendingOutlineEdits, true, position, 0, linesAdded);
}

// Pending state is taken and cleared before acting, so calls made from here see nothing pending.
// Documents at or below 262144 bytes, closed editors and a missing panel just mark the outline
// stale.
void FlushOutlineTextChanges() {
    HWND editor = PendingOutlineEditor;
    const EditedSpan edits = PendingOutlineEdits;
    PendingOutlineEditor = nullptr;
    PendingOutlineEdits = EditedSpan();
    if (edits.Changes == 0) return;
    if (!editor || !IsWindow(editor) || !OutlineWindow ||
        Sci(editor, SCI_GETLENGTH, 0, 0) <= OutlineImmediateRebuildBytes) {
        OutlineParsedEditor = nullptr;
    } else {
        if (editor == OutlineParsedEditor && edits.LinesAdded != 0) {
            // One change moves the rows below it exactly; after many, the rows below the first
            // changed line move by their net count until the rebuild.
            int line = static_cast<int>(Sci(editor, SCI_LINEFROMPOSITION, static_cast<WPARAM>(edits.From), 0));
            // Lines inserted at the start of a line push that line's row down too.
            if (edits.LinesAdded > 0 && edits.From == Sci(editor, SCI_POSITIONFROMLINE, static_cast<WPARAM>(line), 0))
                --line;
            ShiftOutlineRows(OutlineEntries, line, static_cast<int>(edits.LinesAdded));
        }
        // Calling SetTimer again with the same id restarts the 400 ms countdown, so continued
        // typing keeps postponing the rebuild.
        SetTimer(OutlineWindow, OutlineRebuildTimerId, OutlineRebuildDelayMs, nullptr);
    }
    Repaint();
}

void ClampOutlineScroll() {
    if (!OutlineWindow) return;
    OutlineScroll = std::max(0, std::min(OutlineScroll, OutlineMaxScroll(Rows(), ClientSize().cy)));
}

bool GetOutlineScrollThumbRect(RECT* r) {
    const ClientExtent s = ClientSize();
    return OutlineThumbRect(s.cx, s.cy, Rows(), OutlineScroll, r);
}

void SyncOutlineWithCaret() {
    FlushOutlineTextChanges();
    // Edits are flushed even while the panel is hidden or absent, so pending changes are not kept
    // across editor switches.
    if (!UiIni.OutlineVisible || !OutlineWindow || DistractionFreeActive) return;
    const DocumentTab* tab = ActiveTab();
    if (!tab) return;
    if (OutlineIsStale(*tab)) {
        BuildOutline(tab->Editor);
        ClampOutlineScroll();
        Repaint();
    }
    if (!tab->Editor) return;
    HWND editor = CommandEditor(*tab);  // the caret of the view in use
    const intptr_t caret = Sci(editor, SCI_GETCURRENTPOS, 0, 0);
    const int line = static_cast<int>(Sci(editor, SCI_LINEFROMPOSITION, static_cast<WPARAM>(caret), 0));
    const int row = OutlineRowOfLine(OutlineEntries, line);
    // Scrolling and repainting happen only when the caret moves into a different row.
    if (row == OutlineCaretRow) return;
    OutlineCaretRow = row;
    if (row >= 0) {
        OutlineScroll = OutlineScrollToShow(row, OutlineScroll, ClientSize().cy, Rows());
        ClampOutlineScroll();
    }
    Repaint();
}

LRESULT CALLBACK OutlineWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The short casts keep coordinates negative when the mouse is captured and left of or above
    // the panel. These values are only meaningful for mouse messages.
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_ERASEBKGND:
        // Reporting the background as erased avoids flicker, since Paint fills the whole client
        // area itself.
        return 1;
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(window, x, y);
        return 0;
    case WM_LBUTTONDOWN:
        OnButtonDown(window, x, y);
        return 0;
    case WM_LBUTTONUP:
        if (OutlineThumbDragging) {
            OutlineThumbDragging = 0;
            ReleaseCapture();
            Repaint();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window ends the drag without a button-up.
        OutlineThumbDragging = 0;
        return 0;
    case WM_MOUSEWHEEL:
        // One wheel notch (120) scrolls 120 pixels, that is 6 rows; a positive delta scrolls up.
        OutlineScroll -= GET_WHEEL_DELTA_WPARAM(wParam);
        ClampOutlineScroll();
        Repaint();
        return 0;
    case WM_MOUSELEAVE:
        OutlineMouseTracked = 0;
        OutlineHover.OutlineThumbHot = 0;
        if (OutlineHover.OutlineHoverRow != -1) {
            OutlineHover.OutlineHoverRow = -1;
            Repaint();
        }
        return 0;
    case WM_SIZE:
        ClampOutlineScroll();
        Repaint();
        return 0;
    case WM_TIMER:
        // Other timer ids go to DefWindowProcW. Killing the timer makes the rebuild happen once
        // per pause in typing.
        if (wParam != OutlineRebuildTimerId) break;
        KillTimer(window, OutlineRebuildTimerId);
        // Clearing the parsed editor forces SyncOutlineWithCaret, or a later paint when the panel
        // is hidden, to rebuild.
        OutlineParsedEditor = nullptr;
        SyncOutlineWithCaret();
        Repaint();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
