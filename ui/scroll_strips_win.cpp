// The editor area's scroll strips: metrics, deferred thumb scrolling and painting (the hex
// view itself is painted by ui/hex_view_paint_win.cpp).
#include "ui/scroll_strips.h"

#include <Scintilla.h>

#include <algorithm>
#include <climits>
#include <string>

#include "base/edited_span.h"
#include "documents/scintilla_call.h"
#include "editor/hex_view.h"
#include "ui/hex_view_paint.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/mouse_input.h"
#include "ui/themes.h"
#include "ui/window_helpers.h"

int HScrollWidthDirty = 1;
int HScrollWidthCache = 0;
int HScrollCharWidth = -1;
int HScrollRemeasurePending = 0;

namespace {

constexpr int EightMiB = 0x800000;
constexpr COLORREF ThumbIdle = 0x3A3A3A, ThumbHot = 0x555555, ThumbDragged = 0x666666;

// What the cached extent and character width were measured for.
HWND HScrollWidthEditor = nullptr;
HFONT HScrollCharFont = nullptr;
// The cached extent is 0 because the document was past 8 MiB, not because its lines are short.
bool HScrollWidthOverLimit = false;

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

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

}  // namespace

VerticalStripExtent VerticalExtentOf(const DocumentTab& tab) {
    VerticalStripExtent e;
    if (tab.Hex.Shown) {
        e.Total = HexTotalRows(HexSizeOf(tab));
        e.Visible = HexVisibleRows();
        e.First = tab.Hex.FirstRow;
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
    FlushHorizontalExtentEdits();
    if (HScrollWidthDirty || HScrollWidthEditor != tab.Editor || HScrollCharFont != HexViewFont) {
        const LRESULT length = tab.Editor ? Sci(tab.Editor, SCI_GETLENGTH) : 0;
        HScrollWidthOverLimit = length > EightMiB;
        HScrollWidthCache = HScrollWidthOverLimit ? 0 : MeasureLongestLineWidth(tab.Editor);
        HScrollWidthEditor = tab.Editor;
        HScrollWidthDirty = 0;
        HScrollRemeasurePending = 0;
    }
    return HScrollWidthCache;
}

namespace {

void CALLBACK RemeasureTimerProc(HWND window, UINT, UINT_PTR id, DWORD) {
    KillTimer(window, id);
    FlushHorizontalExtentRemeasure();
}

int PixelsOf(sptr_t characters) {
    return static_cast<int>(std::min<long long>(static_cast<long long>(characters) * CharWidth(), INT_MAX));
}

}  // namespace

// Through the direct entry point: a window message per line costs more than the lookup itself
// (about 150 ms over the lines of 8 MiB under Wine).
intptr_t LongestLineBytes(HWND editor, intptr_t first, intptr_t last) {
    const auto direct = reinterpret_cast<SciFnDirect>(Sci(editor, SCI_GETDIRECTFUNCTION));
    const auto self = static_cast<sptr_t>(Sci(editor, SCI_GETDIRECTPOINTER));
    sptr_t longest = 0;
    for (sptr_t line = first; line <= last; ++line) {
        const sptr_t length = direct && self ? direct(self, SCI_LINELENGTH, static_cast<uptr_t>(line), 0)
                                             : Sci(editor, SCI_LINELENGTH, static_cast<WPARAM>(line));
        longest = std::max(longest, length);
    }
    return longest;
}

namespace {

// Edits not yet taken into the extent, and the editor they were made in.
HWND PendingExtentEditor = nullptr;
EditedSpan PendingExtentEdits;

}  // namespace

void NoteHorizontalExtentEdit(HWND editor, intptr_t position, intptr_t length, bool inserted) {
    if (editor != PendingExtentEditor) {
        FlushHorizontalExtentEdits();
        PendingExtentEditor = editor;
    }
    NoteEditedSpan(PendingExtentEdits, inserted, position, length, 0);
}

void FlushHorizontalExtentEdits() {
    HWND editor = PendingExtentEditor;
    const EditedSpan edits = PendingExtentEdits;
    PendingExtentEditor = nullptr;
    PendingExtentEdits = EditedSpan();
    if (!editor || edits.Changes == 0 || !IsWindow(editor)) return;
    if (MainWindow) InvalidateRect(MainWindow, &Layout.HScrollBar, FALSE);
    // A cache measured for another editor or font is measured whole at the next use anyway.
    if (HScrollWidthDirty || HScrollWidthEditor != editor || HScrollCharFont != HexViewFont) return;
    const LRESULT size = Sci(editor, SCI_GETLENGTH);
    if (size > EightMiB || HScrollWidthOverLimit) {
        // Past the limit the extent is 0 without measuring; back under it every line is measured.
        if ((size > EightMiB) != HScrollWidthOverLimit) {
            if (size > EightMiB) HScrollWidthDirty = 1;
            else ScheduleHorizontalExtentRemeasure();
        }
        return;
    }
    // Inserted text can only widen the lines it lands on; every other line keeps its width.
    if (edits.From >= 0) {
        const LRESULT first = Sci(editor, SCI_LINEFROMPOSITION, static_cast<WPARAM>(edits.From));
        const LRESULT last = Sci(editor, SCI_LINEFROMPOSITION, static_cast<WPARAM>(edits.To));
        HScrollWidthCache = std::max(HScrollWidthCache, PixelsOf(LongestLineBytes(editor, first, last)));
    }
    // A deletion may have narrowed the widest line, which only a whole measure can tell.
    if (edits.Deleted) ScheduleHorizontalExtentRemeasure();
}

void ScheduleHorizontalExtentRemeasure() {
    HScrollRemeasurePending = 1;
    // Restarted by every edit, so a held Backspace measures once, when it is let go.
    if (!MainWindow || !SetTimer(MainWindow, HScrollRemeasureTimerId, HScrollRemeasureDelayMs, RemeasureTimerProc))
        FlushHorizontalExtentRemeasure();
}

void FlushHorizontalExtentRemeasure() {
    FlushHorizontalExtentEdits();
    if (MainWindow) KillTimer(MainWindow, HScrollRemeasureTimerId);
    if (!HScrollRemeasurePending) return;
    HScrollRemeasurePending = 0;
    HScrollWidthDirty = 1;
    if (MainWindow) InvalidateRect(MainWindow, &Layout.HScrollBar, FALSE);
}

int MeasureLongestLineWidth(HWND editor) {
    if (!editor) return 0;
    const LRESULT lines = Sci(editor, SCI_GETLINECOUNT);
    return lines <= 0 ? 0 : PixelsOf(LongestLineBytes(editor, 0, lines - 1));
}

void ApplyPendingFirstVisibleLine() {
    const DocumentTab* tab = ActiveTab();
    if (!tab || tab->Hex.Shown || !tab->Editor || PendingFirstVisibleLine < 0) return;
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
    if (!IsEmpty(Layout.VScrollBar)) {
        FillRectWithColor(dc, Layout.VScrollBar, background);
        const VerticalStripExtent e = VerticalExtentOf(*tab);
        const ScrollThumb t = ComputeScrollThumb(Layout.VScrollBar.top, Layout.VScrollBar.bottom - Layout.VScrollBar.top,
                                                 e.First, e.Visible, e.Total);
        if (t.Scrollable)
            DrawThumb(dc, Layout.VScrollBar.left + 2, t.Start, Layout.VScrollBar.right - 2, t.Start + t.Length,
                      ThumbColor(VScrollThumbDrag, VScrollStripHot));
    }
    if (!IsEmpty(Layout.HScrollBar)) {
        FillRectWithColor(dc, Layout.HScrollBar, background);
        const int width = HorizontalExtentOf(*tab);
        const int track = Layout.HScrollBar.right - Layout.HScrollBar.left;
        const int offset = static_cast<int>(Sci(tab->Editor, SCI_GETXOFFSET));
        const ScrollThumb t = ComputeScrollThumb(Layout.HScrollBar.left, track, offset, track, width);
        if (t.Scrollable)
            DrawThumb(dc, t.Start, Layout.HScrollBar.top + 2, t.Start + t.Length, Layout.HScrollBar.bottom - 2,
                      ThumbColor(HScrollThumbDrag, HScrollStripHot));
    }
    if (!IsEmpty(Layout.VScrollBar) && !IsEmpty(Layout.HScrollBar)) {
        const RECT corner{Layout.VScrollBar.left, Layout.HScrollBar.top, Layout.VScrollBar.right, Layout.HScrollBar.bottom};
        FillRectWithColor(dc, corner, background);
    }
    if (tab->Hex.Shown) PaintHexView(dc, *tab);
}
