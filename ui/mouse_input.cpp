// Pure decisions of the main window's mouse handling: regions, thresholds, clamps and the
// scroll-strip arithmetic.
#include "ui/mouse_input.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "documents/encoding.h"
#include "ui/commands.h"
#include "ui/layout.h"

// One row per UI language, in the same row order as the other localized tables, since rows are
// picked by language index.
LocalizedTable<1> PathCopiedText = {
    {L"تم نسخ مسار الملف إلى الحافظة"},
    {L"Jalur file disalin ke papan klip"},
    {L"文件路径已复制到剪贴板"},
    {L"Dateipfad in die Zwischenablage kopiert"},
    {L"File path copied to clipboard"},
    {L"Ruta del archivo copiada al portapapeles"},
    {L"Chemin du fichier copié dans le presse-papiers"},
    {L"फ़ाइल पथ क्लिपबोर्ड पर कॉपी किया गया"},
    {L"Percorso del file copiato negli appunti"},
    {L"ファイルパスをクリップボードにコピーしました"},
    {L"파일 경로를 클립보드에 복사했습니다"},
    {L"Bestandspad naar klembord gekopieerd"},
    {L"مسیر فایل در کلیپ‌بورد کپی شد"},
    {L"Ścieżka pliku skopiowana do schowka"},
    {L"Caminho do arquivo copiado para a área de transferência"},
    {L"Путь к файлу скопирован в буфер обмена"},
    {L"คัดลอกพาธไฟล์ไปยังคลิปบอร์ดแล้ว"},
    {L"Dosya yolu panoya kopyalandı"},
    {L"Шлях до файлу скопійовано в буфер обміну"},
    {L"Đã sao chép đường dẫn tệp vào bộ nhớ tạm"},
};

namespace {

// Half-open test: a point on the right or bottom edge is outside, so rectangles that share an edge
// never both claim it.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// An inverted range collapses to low; for example Clamp(5, 0, -3) returns 0.
int64_t Clamp(int64_t value, int64_t low, int64_t high) {
    if (high < low) high = low;
    return std::min(std::max(value, low), high);
}

}  // namespace

// Example: x 120, area left 100 gives 20, raised to 80; with width 150 the right limit 64 wins;
// with width 50 the limit -36 is floored to 0.
int ClampSplitPosition(int x, int editorAreaLeft, int editorAreaWidth) {
    // Never negative, even on a column narrower than both margins.
    return std::max(0, std::min(std::max(x - editorAreaLeft, SplitterMinLeft), editorAreaWidth - SplitterMinRight));
}

// Strictly more than the threshold: a pointer exactly 5 px from the press still counts as a click.
bool TabDragStarts(int pressedX, int x) { return std::abs(x - pressedX) > TabDragThreshold; }

// Pinned flags are compared as booleans, so a pinned and an unpinned tab never trade places.
bool TabDragSwaps(int dragged, int target, int draggedPinned, int targetPinned) {
    return dragged >= 0 && target >= 0 && target != dragged && (draggedPinned != 0) == (targetPinned != 0);
}

// Example: active 2, swapping 2 and 5 gives 5; active 3 stays 3.
int ActiveIndexAfterSwap(int active, int a, int b) {
    if (active == a) return b;
    if (active == b) return a;
    return active;
}

// The cross spans right-18 through right-6 inclusive; for right 200 that is x 182 to 194.
bool TabCloseCrossHit(int right, int x) { return x >= right - 18 && x <= right - 6; }

// CRLF switches to LF; any other ending switches to CRLF.
int StatusEolClickCommand(int eol) { return eol == EolCrlf ? CmdEolLf : CmdEolCrlf; }

// Example: strip 400, visible 50, total 1000 gives length 20, raised to 24; travel 376; first 475
// gives fraction 0.5 and start stripStart+188. Nothing to scroll, empty content or no strip
// returns the default non-scrollable thumb.
ScrollThumb ComputeScrollThumb(int stripStart, int stripLength, int64_t first, int64_t visible, int64_t total) {
    ScrollThumb t;
    if (visible >= total || total <= 0 || stripLength <= 0) return t;
    t.Scrollable = 1;
    t.Length = std::max(ScrollThumbMinLength,
                        static_cast<int>(static_cast<int64_t>(stripLength) * std::max<int64_t>(visible, 0) / total));
    const int travel = stripLength - t.Length;
    const double fraction =
        std::min(std::max(static_cast<double>(first) / static_cast<double>(total - visible), 0.0), 1.0);
    // A strip shorter than the minimum thumb has no travel: the thumb stays at its start.
    t.Start = stripStart + (travel > 0 ? static_cast<int>(fraction * travel) : 0);
    return t;
}

// The thumb is recomputed here so the hit test matches what was painted. Example: first 10, page
// 50 pages back to -40, clamped to 0. A non-scrollable strip returns StripPressNothing with
// NewFirst 0.
StripPress ClassifyStripPress(int pointer, int stripStart, int stripLength, int64_t first, int64_t visible,
                              int64_t total, int64_t page) {
    StripPress press;
    const ScrollThumb t = ComputeScrollThumb(stripStart, stripLength, first, visible, total);
    if (!t.Scrollable) return press;
    if (pointer < t.Start) {
        press.Kind = StripPressPage;
        press.NewFirst = Clamp(first - page, 0, total - visible);
    } else if (pointer >= t.Start + t.Length) {
        press.Kind = StripPressPage;
        press.NewFirst = Clamp(first + page, 0, total - visible);
    } else {
        press.Kind = StripPressThumb;
    }
    return press;
}

int64_t FirstFromThumbDrag(int pointer, int stripStart, int stripLength, int64_t first, int64_t visible,
                           int64_t total) {
    const ScrollThumb t = ComputeScrollThumb(stripStart, stripLength, first, visible, total);
    if (!t.Scrollable) return first;
    const int travel = stripLength - t.Length;
    // No travel would divide by zero below; the position stays put.
    if (travel <= 0) return first;
    // The pointer marks the thumb's middle. Example: strip 0..400, thumb 24, pointer 200 gives
    // (200-12)/376 = 0.5, so with total 1000 and visible 50 it asks for 475; the result truncates
    // toward zero.
    double fraction = static_cast<double>(pointer - t.Length / 2 - stripStart) / travel;
    fraction = std::min(std::max(fraction, 0.0), 1.0);
    return static_cast<int64_t>(fraction * static_cast<double>(total - visible));
}

// Checks run in priority order. With a dropdown open, a press below the menu bar only closes it.
// Without an active tab, the scroll strips, splitter and editor are never reported. Split regions
// apply only in a non-hex split view.
int ClassifyLeftPress(const LeftPressInput& in, const MainLayout& layout) {
    const POINT p = in.Point;
    if (p.y < TitleBarHeight && in.CaptionButton != CaptionNone) return LeftPressCaptionButton;
    if (in.ToolbarButton >= 0) return LeftPressToolbarButton;
    if (Inside(layout.MenuBar, p)) return LeftPressMenuBar;
    if (in.DropdownOpen) return LeftPressCloseDropdownOnly;
    if (Inside(layout.TabBar, p)) return LeftPressTabBar;
    if (Inside(layout.StatusBar, p)) return LeftPressStatusBar;
    if (in.BuildOutputVisible && Inside(layout.BuildPanel, p)) return LeftPressBuildPanel;
    if (!in.HasActiveTab) return LeftPressDefault;
    if (Inside(layout.VScrollBar, p)) return LeftPressVScrollStrip;
    if (Inside(layout.HScrollBar, p)) return LeftPressHScrollStrip;
    if (in.SplitViewActive && !in.ActiveTabHex) {
        if (Inside(layout.Splitter, p)) return LeftPressSplitter;
        if (Inside(layout.SplitRightPane, p)) return LeftPressSplitRightPane;
    }
    if (Inside(layout.EditorArea, p)) return LeftPressEditorArea;
    return LeftPressDefault;
}
