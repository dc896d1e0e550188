// The status bar: painter, hit test and the encoding and language pop-up menus.
#include <Scintilla.h>

#include "documents/encoding.h"
#include "documents/large_file.h"
#include "documents/scintilla_call.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "editor/editor_config.h"
#include "ui/commands.h"
#include "ui/layout.h"
#include "base/localization.h"
#include "ui/main_window.h"
#include "ui/status_bar.h"
#include "ui/themes.h"

// Gathers everything the status bar shows for the active tab; with no tab it returns the default
// content with HasTab unset. The painter and the hit test both call it, so the text one draws is
// the text the other measures.
StatusBarContent CurrentStatusBarContent() {
    StatusBarContent content;
    DocumentTab* tab = ActiveTab();
    if (!tab) return content;
    content.HasTab = 1;
    HWND editor = tab->Editor ? CommandEditor(*tab) : nullptr;  // the caret of the view in use
    int line = 1, column = 1, selected = 0;
    // What Tab and Enter type in this document: the editor's own indentation.
    int useTabs = 0, indentWidth = CurrentSettings.EditorTabWidth;
    if (editor) {
        useTabs = Sci(editor, SCI_GETUSETABS, 0, 0) ? 1 : 0;
        // With tabs the tab width is shown, with spaces the indent size; Scintilla reports an
        // indent of 0 when the indent follows the tab width, so the next line falls back to
        // SCI_GETTABWIDTH in that case.
        indentWidth = static_cast<int>(Sci(editor, useTabs ? SCI_GETTABWIDTH : SCI_GETINDENT, 0, 0));
        if (indentWidth < 1) indentWidth = static_cast<int>(Sci(editor, SCI_GETTABWIDTH, 0, 0));
        const LRESULT caret = Sci(editor, SCI_GETCURRENTPOS, 0, 0);
        line = static_cast<int>(Sci(editor, SCI_LINEFROMPOSITION, caret, 0)) + 1;
        // SCI_GETCOLUMN expands tabs to the tab width, so this is the visual column, 1-based like
        // the line.
        column = static_cast<int>(Sci(editor, SCI_GETCOLUMN, caret, 0)) + 1;
        // Length of the main selection in document positions, end minus start; 0 when nothing is
        // selected.
        selected = static_cast<int>(Sci(editor, SCI_GETSELECTIONEND, 0, 0) -
                                    Sci(editor, SCI_GETSELECTIONSTART, 0, 0));
    }
    const int language = UiIni.CurrentUiLanguage;
    // The prefix is kept in the content even when busy text replaces the left text, because
    // HitTestStatusBar measures its width.
    content.Prefix =
        StatusLeftTextPrefix(line, column, selected, indentWidth, useTabs, MacroRecording, ColumnEditMode, language);
    // A busy count of 0 or more replaces the left text with busy text; a negative count means not
    // busy.
    content.LeftText = StatusBarBusyCount >= 0 ? StatusBusyText(StatusBarBusyCount, language)
                                               : StatusLeftText(content.Prefix, *tab);
    content.Segments =
        BuildStatusSegments(*tab, tab->LargeFile ? FormatLargeFileProgress(*tab) : std::wstring(), language);
    return content;
}

// Measures with whatever font is selected into dc; an empty string skips the call and gives 0.
static int TextWidth(HDC dc, const std::wstring& text) {
    SIZE size{};
    if (!text.empty()) GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

std::vector<StatusSegmentSpan> MeasureStatusSegments(HDC dc, const std::vector<StatusSegment>& segments) {
    // UiFont is selected for measuring so widths match what PaintStatusBar draws, then the old
    // font is restored so the caller's DC is left as it was.
    HGDIOBJ oldFont = UiFont ? SelectObject(dc, UiFont) : nullptr;
    std::vector<int> widths;
    for (const StatusSegment& s : segments) widths.push_back(TextWidth(dc, s.Text));
    if (oldFont) SelectObject(dc, oldFont);
    // The segments are placed against the bar's right edge, one width per segment in the same
    // order.
    return PlaceStatusSegments(widths, Layout.StatusBar.right);
}

// Hidden when the setting is off or distraction-free mode is active.
static bool StatusBarShown() { return UiIni.StatusBarVisible && !DistractionFreeActive; }

void PaintStatusBar(HDC dc) {
    if (!StatusBarShown()) return;
    // The background is filled before the tab check, so a bar with no tab is painted blank.
    FillRectWithColor(dc, Layout.StatusBar, ThemeColors[UiColorBar]);
    const StatusBarContent content = CurrentStatusBarContent();
    if (!content.HasTab) return;

    SetBkMode(dc, TRANSPARENT);
    if (UiFont) SelectObject(dc, UiFont);
    SetTextColor(dc, ThemeColors[UiColorTextSecondary]);
    const std::vector<StatusSegmentSpan> spans = MeasureStatusSegments(dc, content.Segments);
    // The left text may run up to the left edge of the first span; with no segments it stops at
    // the right margin.
    const int leftLimit = spans.empty() ? Layout.StatusBar.right - StatusBarTextMargin : spans[0].Left;

    RECT left{Layout.StatusBar.left + StatusBarTextMargin, Layout.StatusBar.top, leftLimit, Layout.StatusBar.bottom};
    // Drawn only when the segments leave room; DT_PATH_ELLIPSIS shortens a long path inside the
    // text rather than cutting off its end.
    if (left.left < left.right)
        DrawTextW(dc, content.LeftText.c_str(), static_cast<int>(content.LeftText.size()), &left,
                  DT_PATH_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);

    // Counting down with i-- > 0 handles an empty list; each segment is right-aligned in a
    // rectangle ending at its span's right edge, so its text ends exactly there.
    for (size_t i = content.Segments.size(); i-- > 0;) {
        const std::wstring& text = content.Segments[i].Text;
        RECT r{Layout.StatusBar.left, Layout.StatusBar.top, spans[i].Right, Layout.StatusBar.bottom};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

// Returns StatusHitNone when the bar is hidden, there is no tab, the point is outside the bar, or
// no DC can be had; otherwise it measures with a window DC just as the painter does.
int HitTestStatusBar(int x, int y) {
    if (!StatusBarShown() || !ActiveTab()) return StatusHitNone;
    const POINT p{x, y};
    if (!PtInRect(&Layout.StatusBar, p)) return StatusHitNone;
    const StatusBarContent content = CurrentStatusBarContent();
    HDC dc = GetDC(MainWindow);
    if (!dc) return StatusHitNone;
    const std::vector<StatusSegmentSpan> spans = MeasureStatusSegments(dc, content.Segments);
    // The prefix width lets ClassifyStatusBarClick tell a click on the prefix from the rest of the
    // left text; the last argument says whether the tab has no path.
    HGDIOBJ oldFont = UiFont ? SelectObject(dc, UiFont) : nullptr;
    const int prefixWidth = TextWidth(dc, content.Prefix);
    if (oldFont) SelectObject(dc, oldFont);
    ReleaseDC(MainWindow, dc);
    return ClassifyStatusBarClick(x, spans, content.Segments, Layout.StatusBar.left, prefixWidth,
                                  ActiveTab()->Path.empty());
}

HMENU BuildEncodingMenu() {
    // With no tab the name is empty; EncodingMenuItemChecked compares it against each row's label.
    const std::wstring name = ActiveTab() ? GetEncodingDisplayName(ActiveTab()->Encoding) : std::wstring();
    HMENU menu = CreatePopupMenu();
    for (const EncodingMenuRow& row : EncodingMenuTable) {
        const UINT check = EncodingMenuItemChecked(name, row.Label) ? MF_CHECKED : MF_UNCHECKED;
        // Rows carry command ids, so a choice is run through ExecuteCommand.
        AppendMenuW(menu, MF_STRING | check, row.CommandId, row.Label);
    }
    return menu;
}

HMENU BuildLanguageMenu() {
    const DocumentTab* tab = ActiveTab();
    HMENU menu = CreatePopupMenu();
    for (const LanguageMenuRow& row : LanguageMenuTable) {
        const UINT check = (tab && tab->Language == row.Language) ? MF_CHECKED : MF_UNCHECKED;
        // Item ids are StatusLanguageMenuBase plus the language, which ApplyStatusLanguageChoice
        // subtracts again: base + 3 gives language 3.
        AppendMenuW(menu, MF_STRING | check, StatusLanguageMenuBase + row.Language, row.Label);
    }
    return menu;
}

void ApplyStatusLanguageChoice(int id) {
    DocumentTab* tab = ActiveTab();
    const int language = id - StatusLanguageMenuBase;
    // Ids outside 0..LanguageMenuRowCount-1 after the subtraction, and any id with no tab, change
    // nothing.
    if (!tab || language < 0 || language >= LanguageMenuRowCount) return;
    tab->Language = language;
    if (tab->Editor) ApplyLanguageStyles(tab->Editor, language);
    // Only the status bar rectangle is repainted, without erasing, since only its language text
    // changes.
    if (MainWindow) InvalidateRect(MainWindow, &Layout.StatusBar, FALSE);
}

void ShowStatusBarMenu(int kind) {
    // Kind 1 is the encoding menu; any other kind is the language menu.
    HMENU menu = kind == 1 ? BuildEncodingMenu() : BuildLanguageMenu();
    POINT cursor{};
    GetCursorPos(&cursor);
    // The window must be foreground for the pop-up to close when the user clicks elsewhere.
    SetForegroundWindow(MainWindow);
    // TPM_RETURNCMD returns the chosen id instead of posting WM_COMMAND, and 0 when the menu is
    // dismissed.
    const int id =
        static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, MainWindow, nullptr));
    DestroyMenu(menu);
    if (id == 0) return;
    if (kind == 1)
        ExecuteCommand(id);
    else
        ApplyStatusLanguageChoice(id);
}
