// The quick-open popup window (class TarveloPopup): query field and list for the command
// palette, go to anything and go to symbol, and the one-row go-to box for a line or offset.
#include <windows.h>
#include <uxtheme.h>

#include <Scintilla.h>

#include "documents/encoding.h"
#include "documents/large_file.h"
#include "documents/open_save.h"
#include "documents/scintilla_call.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "editor/hex_view.h"
#include "search/quick_open.h"
#include "ui/commands.h"
#include "ui/main_window.h"
#include "ui/palette_commands.h"
#include "ui/themes.h"

// The one popup window that every mode shares. Each mode shows its own controls in it, and
// WM_DESTROY resets this handle and all the child handles below to null.
HWND PaletteWindow = nullptr;
HWND PaletteQueryEdit = nullptr;
HWND PaletteList = nullptr;
HWND GoToLineLabel = nullptr;
HWND GoToLineEdit = nullptr;
HWND GoToLineButton = nullptr;
HWND GoToCloseButton = nullptr;
// Decides what RouteQuery builds, what Enter and the list's double click do, whether the
// background drags the window, and whether Paint draws the number frame.
int CurrentPaletteMode = PaletteModeCommands;

namespace {

// These ids are how WM_COMMAND and WM_DRAWITEM in PalettePopupWindowProc tell the children apart.
constexpr int QueryEditId = 1, ListId = 2, LabelId = 3, NumberEditId = 4, GoButtonId = 5, CloseButtonId = 6;
constexpr COLORREF NumberFieldColor = GoToNumberFieldColor;
constexpr int PaletteWidth = 560, PaletteHeight = 320, GoToBoxWidth = 310, GoToBoxHeight = 44;
// The rounded frame that Paint draws behind the go-to field. It matches the field's place at 58,10
// with size 122 by 24: 58 + 122 = 180 and 10 + 24 = 34.
constexpr RECT NumberFrame = {58, 10, 180, 34};

// The procedures the two edit fields had before subclassing. The subclass procedures pass every
// message they don't consume on to these.
WNDPROC PaletteEditPreviousProc = nullptr;
WNDPROC GoToEditPreviousProc = nullptr;

// Solid brushes in the colours behind the fields' text, so an erased character leaves no trace.
HBRUSH PopupBrush = nullptr;
// The colour PopupBrush was made in, so BrushForPopup can tell when a theme change needs a new
// brush.
COLORREF PopupBrushColor = 0;
HBRUSH NumberFieldBrush = nullptr;

// Creates the brush lazily and creates it again, deleting the old one, only when the theme's popup
// colour has changed. The brush stays owned here, so WM_CTLCOLOR* handlers may return it without
// freeing it.
HBRUSH BrushForPopup() {
    const COLORREF color = ThemeColors[UiColorPopup];
    if (!PopupBrush || PopupBrushColor != color) {
        if (PopupBrush) DeleteObject(PopupBrush);
        PopupBrush = CreateSolidBrush(color);
        PopupBrushColor = color;
    }
    return PopupBrush;
}

// Always adds WS_CHILD and passes the control id through the HMENU argument. The shared UI font is
// applied without a redraw, because the control is not shown yet.
HWND MakeChild(HWND parent, DWORD exStyle, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w,
               int h, int id) {
    HWND child = CreateWindowExW(exStyle, cls, text, WS_CHILD | style, x, y, w, h, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (child && UiFont) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont), FALSE);
    return child;
}

// Builds both layouts once, at WM_CREATE. The query field and list start visible; the go-to
// controls lack WS_VISIBLE and stay hidden until ShowGoToBox. The query field is subclassed so
// Enter, Escape and the arrows reach the popup, not the edit.
void CreateControls(HWND window) {
    PaletteQueryEdit = MakeChild(window, WS_EX_CLIENTEDGE, L"EDIT", L"", WS_VISIBLE | ES_AUTOHSCROLL, 8, 8, 544, 26,
                                 QueryEditId);
    if (PaletteQueryEdit) {
        PaletteEditPreviousProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            PaletteQueryEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PaletteEditSubclassProc)));
    }
    PaletteList = MakeChild(window, 0, L"LISTBOX", L"", WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS, 8, 44,
                            544, 260, ListId);
    ApplyDarkModeToWindow(PaletteList);
    GoToLineLabel =
        MakeChild(window, 0, L"STATIC", Localized(GoToBoxTexts, GoToBoxLabel), SS_CENTERIMAGE, 12, 10, 46, 24, LabelId);
    // No ES_NUMBER: on a hex tab the field takes offsets such as 0x1F, which that style refuses.
    GoToLineEdit = MakeChild(window, 0, L"EDIT", L"", ES_MULTILINE | ES_AUTOHSCROLL, 58, 10, 122, 24, NumberEditId);
    if (GoToLineEdit) {
        // Empty theme names turn off visual styles for this edit, so the colours from
        // WM_CTLCOLOREDIT and its own WM_PAINT fill show through.
        SetWindowTheme(GoToLineEdit, L"", L"");
        SendMessageW(GoToLineEdit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(6, 6));
        GoToEditPreviousProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(GoToLineEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GoToEditSubclassProc)));
    }
    GoToLineButton = MakeChild(window, 0, L"BUTTON", Localized(GoToBoxTexts, GoToBoxButton), BS_OWNERDRAW, 188, 10, 58,
                               24, GoButtonId);
    GoToCloseButton = MakeChild(window, 0, L"BUTTON", L"\u00D7", BS_OWNERDRAW, 252, 10, 34, 24, CloseButtonId);
}

// k must be in 0..3, in the order label, field, button, close. Both ShowGoToControls and HitTest
// loop over exactly that range.
HWND GoToControls(int k) {
    const HWND controls[] = {GoToLineLabel, GoToLineEdit, GoToLineButton, GoToCloseButton};
    return controls[k];
}

// show is a ShowWindow command such as SW_SHOW or SW_HIDE. Controls that failed to be created are
// skipped.
void ShowGoToControls(int show) {
    for (int k = 0; k < 4; ++k)
        if (GoToControls(k)) ShowWindow(GoToControls(k), show);
}

// Left edge centred on the main window's client area, top 40 px below its top.
void PlacePopup(int width, int height) {
    RECT client{};
    GetClientRect(MainWindow, &client);
    // For example, a client area 1000 wide and a popup 560 wide give x = (1000 - 560) / 2 = 220,
    // so the popup spans 220 to 780 before conversion to screen coordinates.
    POINT at{(client.right - width) / 2, 40};
    ClientToScreen(MainWindow, &at);
    // SWP_SHOWWINDOW makes this call also show the popup, so callers don't show it separately.
    SetWindowPos(PaletteWindow, nullptr, at.x, at.y, width, height, SWP_SHOWWINDOW | SWP_NOZORDER);
}

// Reads at most 511 characters; a longer query is cut there. Returns empty when the field does not
// exist.
std::wstring ReadQuery() {
    wchar_t buffer[512] = {};
    if (PaletteQueryEdit) GetWindowTextW(PaletteQueryEdit, buffer, 512);
    return buffer;
}

void HidePalette() {
    if (PaletteWindow) ShowWindow(PaletteWindow, SW_HIDE);
}

// The view of the active tab the user works in (the split view's, when it was the last in use).
HWND ViewInUse(const DocumentTab& tab) { return CommandEditor(tab); }

// line is 1-based, and zero or less does nothing. A large file is loaded up to index line - 1
// first, so the target line exists before the jump.
void GoToLineInActiveEditor(int line) {
    DocumentTab* tab = ActiveTab();
    if (!tab || !tab->Editor || line <= 0) return;
    if (tab->LargeFile) LoadLargeFileUntilLine(*tab, line - 1);
    HWND editor = ViewInUse(*tab);
    Sci(editor, SCI_GOTOLINE, static_cast<WPARAM>(line - 1), 0);
    Sci(editor, SCI_SCROLLCARET, 0, 0);
}

// Runs on every EN_CHANGE of the query field. Commands mode filters PaletteAllItems, the full list
// built when the palette opened. Go to anything lets RouteGoToAnythingQuery pick symbols, text or
// files, along with the rest of the query. The list is refilled in every mode.
void RouteQuery() {
    const std::wstring query = ReadQuery();
    switch (CurrentPaletteMode) {
    case PaletteModeCommands: PaletteItems = FilterCommandItems(PaletteAllItems, query); break;
    case PaletteModeGoToAnything: {
        const QueryRoute route = RouteGoToAnythingQuery(query);
        if (route.source == QuerySourceSymbols) BuildGoToSymbolItems(route.query);
        else if (route.source == QuerySourceText) BuildTextSearchItems(route.query);
        else BuildGoToFileItems(route.query);
        break;
    }
    case PaletteModeGoToSymbol: BuildGoToSymbolItems(query); break;
    default: break;
    }
    FillPaletteList();
}

// In go-to mode Enter jumps straight away. Otherwise the selected row is copied by value, so it
// stays intact even if PaletteItems is rebuilt. The action comes from EnterActionFor, and both
// query-based actions drop the query's first character before using it.
void OnEnter() {
    if (CurrentPaletteMode == PaletteModeGoToLine) {
        GoToLineOrOffset();
        return;
    }
    if (!PaletteList) return;
    const LRESULT selected = SendMessageW(PaletteList, LB_GETCURSEL, 0, 0);
    if (selected < 0 || selected >= static_cast<LRESULT>(PaletteItems.size())) return;
    const PaletteItem row = PaletteItems[static_cast<size_t>(selected)];
    HidePalette();
    const std::wstring query = ReadQuery();
    switch (EnterActionFor(CurrentPaletteMode, row.kind, query)) {
    case EnterGoToLine: GoToLineInActiveEditor(ParseLeadingInt(std::wstring_view(query).substr(1))); break;
    case EnterFindText: FindTextInActiveEditor(query.substr(1)); break;
    case EnterExecuteRow: ExecutePaletteItem(row); break;
    }
}

// Moves by one row without wrapping. With nothing selected (index -1), Up does nothing and Down
// selects row 0 when the list has any rows.
void MoveSelection(int delta) {
    if (!PaletteList) return;
    const LRESULT count = SendMessageW(PaletteList, LB_GETCOUNT, 0, 0);
    const LRESULT selected = SendMessageW(PaletteList, LB_GETCURSEL, 0, 0);
    if (delta < 0 && selected > 0) SendMessageW(PaletteList, LB_SETCURSEL, static_cast<WPARAM>(selected - 1), 0);
    if (delta > 0 && selected < count - 1) SendMessageW(PaletteList, LB_SETCURSEL, static_cast<WPARAM>(selected + 1), 0);
}

// Fills the whole client area itself; WM_ERASEBKGND returns 1, so this is the only erase. In go-to
// mode it also draws the rounded frame that surrounds the number field.
void Paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    FillRectWithColor(dc, client, ThemeColors[UiColorPopup]);
    if (CurrentPaletteMode == PaletteModeGoToLine) DrawRoundBox(dc, NumberFrame, NumberFieldColor, ThemeColors[UiColorBorder]);
    EndPaint(window, &ps);
}

// A button is lit while pressed or hot. The close button is drawn as two 10 px diagonals crossing
// at its centre, with a pen created and deleted on each draw. Other buttons show their window text
// centred on one line.
void DrawButton(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    const RECT& r = item.rcItem;
    const bool lit = (item.itemState & (ODS_SELECTED | ODS_HOTLIGHT)) != 0;
    FillRectWithColor(dc, r, ThemeColors[UiColorPopup]);
    DrawRoundBox(dc, r, ThemeColors[lit ? UiColorHover : UiColorBar], ThemeColors[UiColorBorder]);
    if (item.CtlID == CloseButtonId) {
        const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        HPEN pen = CreatePen(PS_SOLID, 1, ThemeColors[lit ? UiColorText : UiColorTextSecondary]);
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, cx - 5, cy - 5, nullptr);
        LineTo(dc, cx + 5, cy + 5);
        MoveToEx(dc, cx + 5, cy - 5, nullptr);
        LineTo(dc, cx - 5, cy + 5);
        SelectObject(dc, old);
        DeleteObject(pen);
        return;
    }
    wchar_t caption[64] = {};
    GetWindowTextW(item.hwndItem, caption, 64);
    SetTextColor(dc, ThemeColors[UiColorText]);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = UiFont ? SelectObject(dc, UiFont) : nullptr;
    RECT text = r;
    DrawTextW(dc, caption, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (oldFont) SelectObject(dc, oldFont);
}

LRESULT HitTest(HWND window, LPARAM lParam) {
    // lParam holds screen coordinates. Casting through short keeps negative values, which occur on
    // monitors left of or above the primary one.
    const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    for (int k = 0; k < 4; ++k) {
        HWND control = GoToControls(k);
        RECT r{};
        if (control && IsWindowVisible(control) && GetWindowRect(control, &r) && PtInRect(&r, at)) return HTCLIENT;
    }
    return HTCAPTION;  // the box is dragged by its background
}

}  // namespace

// Selects the first match counted from the document's start in the view in use, then scrolls to
// it. The match's end comes from the target end after the search. Hex tabs and queries that
// convert to no bytes do nothing.
void FindTextInActiveEditor(const std::wstring& text) {
    DocumentTab* tab = ActiveTab();
    if (!tab || !tab->Editor || tab->Hex.Shown) return;
    const std::string needle = Utf16ToUtf8(text);
    if (needle.empty()) return;
    HWND editor = ViewInUse(*tab);
    const intptr_t length = Sci(editor, SCI_GETLENGTH, 0, 0);
    const intptr_t pos = SearchEditorText(editor, needle, 0, length, 0);
    if (pos < 0) return;
    const intptr_t end = Sci(editor, SCI_GETTARGETEND, 0, 0);
    Sci(editor, SCI_SETSEL, static_cast<WPARAM>(pos), end);
    Sci(editor, SCI_SCROLLCARET, 0, 0);
}

// Redraw is off while the list refills. LB_INITSTORAGE reserves the row count and bytes for each
// label plus its terminator; for example, labels of 10 and 4 characters give 16 characters, or 32
// bytes. Row 0 is selected so that Enter acts at once.
void FillPaletteList() {
    if (!PaletteList) return;
    SendMessageW(PaletteList, WM_SETREDRAW, FALSE, 0);
    SendMessageW(PaletteList, LB_RESETCONTENT, 0, 0);
    size_t characters = 0;
    for (const PaletteItem& row : PaletteItems) characters += row.label.size() + 1;
    SendMessageW(PaletteList, LB_INITSTORAGE, PaletteItems.size(), characters * sizeof(wchar_t));
    for (const PaletteItem& row : PaletteItems)
        SendMessageW(PaletteList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.label.c_str()));
    if (!PaletteItems.empty()) SendMessageW(PaletteList, LB_SETCURSEL, 0, 0);
    SendMessageW(PaletteList, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(PaletteList, nullptr, FALSE);
}

// In commands mode, row.kind is the command to run. In the other modes, row.kind picks the action
// and row.data carries its argument: a path, a line number, or the text hit's tab and line.
void ExecutePaletteItem(const PaletteItem& row) {
    if (CurrentPaletteMode == PaletteModeCommands) {
        ExecuteCommand(row.kind);
        return;
    }
    switch (row.kind) {
    case PaletteItemOpenFile: OpenFileInTab(row.data); break;
    case PaletteItemGoToLine: {
        const int line = ParseLeadingInt(row.data);
        DocumentTab* tab = ActiveTab();
        // A symbol row jumps only if the active editor is still the one its symbols were read
        // from. A tab switch while the popup is open must not move the caret in another document.
        if (tab && tab->Editor && tab->Editor == SymbolRowsEditor && line >= 1) {
            Sci(ViewInUse(*tab), SCI_GOTOLINE, static_cast<WPARAM>(line - 1), 0);
            Sci(ViewInUse(*tab), SCI_SCROLLCARET, 0, 0);
        }
        break;
    }
    case PaletteItemTextHit: {
        int tabIndex = -1, line = 0;
        if (!ParseTextHitData(row.data, &tabIndex, &line)) break;
        if (tabIndex < 0 || tabIndex >= static_cast<int>(DocumentTabs.size())) break;
        // The popup stays open while tabs close behind it: a row whose index now names another
        // tab (its label no longer starts with that tab's title) would jump in the wrong document.
        const std::wstring prefix = TextHitLabel(DocumentTabs[tabIndex].Title, line, std::wstring(), CurrentSettings.EditorTabWidth);
        if (row.label.compare(0, prefix.size(), prefix) != 0) break;
        ActivateTab(tabIndex);
        DocumentTab* tab = ActiveTab();
        if (tab && tab->Editor && line > 0) {
            Sci(ViewInUse(*tab), SCI_GOTOLINE, static_cast<WPARAM>(line - 1), 0);
            Sci(ViewInUse(*tab), SCI_SCROLLCARET, 0, 0);
        }
        break;
    }
    default: break;  // hints
    }
}

// Accepts only the three list modes; the go-to box opens through ShowGoToBox. Items are built for
// an empty query, because the field is cleared next, and the list is filled before the popup is
// placed and shown.
void OpenPalette(int mode) {
    if (!PaletteWindow) return;
    if (mode != PaletteModeCommands && mode != PaletteModeGoToAnything && mode != PaletteModeGoToSymbol) return;
    CurrentPaletteMode = mode;
    ShowGoToControls(SW_HIDE);
    if (PaletteQueryEdit) ShowWindow(PaletteQueryEdit, SW_SHOW);
    if (PaletteList) ShowWindow(PaletteList, SW_SHOW);
    if (mode == PaletteModeCommands) BuildCommandItems();
    else if (mode == PaletteModeGoToAnything) BuildGoToFileItems(L"");
    else BuildGoToSymbolItems(L"");
    if (PaletteQueryEdit) SetWindowTextW(PaletteQueryEdit, L"");
    FillPaletteList();
    PlacePopup(PaletteWidth, PaletteHeight);
    if (PaletteQueryEdit) SetFocus(PaletteQueryEdit);
}

// The localized texts and the control positions are set again on every open, because the same
// window also serves the larger palette layout.
void ShowGoToBox() {
    if (!PaletteWindow) return;
    CurrentPaletteMode = PaletteModeGoToLine;
    if (PaletteQueryEdit) ShowWindow(PaletteQueryEdit, SW_HIDE);
    if (PaletteList) ShowWindow(PaletteList, SW_HIDE);
    if (GoToLineLabel) SetWindowTextW(GoToLineLabel, Localized(GoToBoxTexts, GoToBoxLabel));
    if (GoToLineButton) SetWindowTextW(GoToLineButton, Localized(GoToBoxTexts, GoToBoxButton));
    if (GoToLineEdit) SetWindowTextW(GoToLineEdit, L"");
    ShowGoToControls(SW_SHOW);
    PlacePopup(GoToBoxWidth, GoToBoxHeight);
    if (GoToLineLabel) MoveWindow(GoToLineLabel, 12, 10, 46, 24, TRUE);
    if (GoToLineButton) MoveWindow(GoToLineButton, 188, 10, 58, 24, TRUE);
    if (GoToCloseButton) MoveWindow(GoToCloseButton, 252, 10, 34, 24, TRUE);
    if (GoToLineEdit) {
        MoveWindow(GoToLineEdit, 58, 10, 122, 24, TRUE);
        // Rounds the field's corners with a 6 px radius. The region is one pixel larger than the
        // 122 by 24 field, because CreateRoundRectRgn leaves out its right and bottom edges.
        SetWindowRgn(GoToLineEdit, CreateRoundRectRgn(0, 0, 123, 25, 6, 6), TRUE);
        int h = 16;
        if (HDC dc = GetDC(GoToLineEdit)) {
            HGDIOBJ old = UiFont ? SelectObject(dc, UiFont) : nullptr;
            TEXTMETRICW metrics{};
            if (GetTextMetricsW(dc, &metrics)) h = metrics.tmHeight;
            if (old) SelectObject(dc, old);
            ReleaseDC(GoToLineEdit, dc);
        }
        // Centres one line of text vertically in the 24 px field. For example, a 16 px font gives
        // t = 4 and a format rect from 4 to 20. The height stays 16 if the font's metrics can't be
        // read.
        const int t = (24 - h) / 2;
        RECT format{0, t, 122, t + h};
        SendMessageW(GoToLineEdit, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
    }
    InvalidateRect(PaletteWindow, nullptr, TRUE);
    if (GoToLineEdit) SetFocus(GoToLineEdit);
}

// In text mode the line is clamped to the last line; for example, 500 in a 120-line document goes
// to index 119. The popup stays open when the input doesn't parse, so it can be corrected. In hex
// mode the offset is checked against the data's size, and the cursor lands on the byte's high
// nibble.
void GoToLineOrOffset() {
    DocumentTab* tab = ActiveTab();
    if (!tab || !GoToLineEdit) return;
    wchar_t buffer[64] = {};
    GetWindowTextW(GoToLineEdit, buffer, 64);
    if (!tab->Hex.Shown) {
        const int line = ParseLeadingInt(buffer);
        if (line <= 0 || !tab->Editor) return;
        if (tab->LargeFile) LoadLargeFileUntilLine(*tab, line - 1);
        HWND editor = ViewInUse(*tab);
        const LRESULT count = Sci(editor, SCI_GETLINECOUNT, 0, 0);
        if (count <= 0) return;
        Sci(editor, SCI_GOTOLINE, static_cast<WPARAM>((line < count ? line : count) - 1), 0);
        Sci(editor, SCI_SCROLLCARET, 0, 0);
        HidePalette();
        SetFocus(editor);
        return;
    }
    int64_t offset = 0;
    if (!ParseGoToOffset(buffer, HexSizeOf(*tab), &offset)) return;
    tab->Hex.Cursor = offset;
    tab->Hex.CursorLowNibble = 0;
    HexScrollIntoView(*tab);
    HidePalette();
    if (MainWindow) SetFocus(MainWindow);  // the hex view takes its keys there
}

// The four keys are posted rather than sent, so the popup handles them after this edit's message
// returns. The Enter character is dropped so that it never reaches the single-line edit.
LRESULT CALLBACK PaletteEditSubclassProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN &&
        (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_UP || wParam == VK_DOWN)) {
        PostMessageW(PaletteWindow, message, wParam, lParam);
        return 0;
    }
    if (message == WM_CHAR && wParam == 13) return 0;
    return CallWindowProcW(PaletteEditPreviousProc, field, message, wParam, lParam);
}

// The field is multiline, so on its own Enter would insert a line break. Here Enter's key-down
// runs the jump and its character is dropped. Focus changes and key releases repaint the field,
// and WM_PAINT fills the client area in the field's colour before the default painting.
LRESULT CALLBACK GoToEditSubclassProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            GoToLineOrOffset();
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == 13) return 0;
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        const LRESULT result = CallWindowProcW(GoToEditPreviousProc, field, message, wParam, lParam);
        InvalidateRect(field, nullptr, TRUE);
        return result;
    }
    case WM_KEYUP: InvalidateRect(field, nullptr, TRUE); break;
    case WM_PAINT:
        if (HDC dc = GetWindowDC(field)) {
            RECT client{};
            GetClientRect(field, &client);
            FillRectWithColor(dc, client, NumberFieldColor);
            ReleaseDC(field, dc);
        }
        break;
    default: break;
    }
    return CallWindowProcW(GoToEditPreviousProc, field, message, wParam, lParam);
}

// Routes the popup's messages: Enter, Escape and the arrow keys arrive here posted from the query
// field. In go-to mode, hit testing turns the background into a caption so the box can be dragged.
LRESULT CALLBACK PalettePopupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: CreateControls(window); return 0;
    case WM_PAINT: Paint(window); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item && (item->CtlID == GoButtonId || item->CtlID == CloseButtonId)) {
            DrawButton(*item);
            return 1;
        }
        break;
    }
    case WM_NCHITTEST:
        if (CurrentPaletteMode == PaletteModeGoToLine) return HitTest(window, lParam);
        break;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_RETURN: OnEnter(); return 0;
        case VK_ESCAPE: HidePalette(); return 0;
        case VK_UP: MoveSelection(-1); return 0;
        case VK_DOWN: MoveSelection(1); return 0;
        default: break;
        }
        break;
    case WM_COMMAND: {
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        if (id == QueryEditId && code == EN_CHANGE) {
            RouteQuery();
            return 0;
        }
        if (id == ListId && code == LBN_DBLCLK) {
            const LRESULT selected = PaletteList ? SendMessageW(PaletteList, LB_GETCURSEL, 0, 0) : -1;
            if (selected >= 0 && selected < static_cast<LRESULT>(PaletteItems.size())) {
                const PaletteItem row = PaletteItems[static_cast<size_t>(selected)];
                HidePalette();
                ExecutePaletteItem(row);
            }
            return 0;
        }
        if (id == GoButtonId && code == BN_CLICKED && CurrentPaletteMode == PaletteModeGoToLine) {
            GoToLineOrOffset();
            return 0;
        }
        if (id == CloseButtonId && code == BN_CLICKED && CurrentPaletteMode == PaletteModeGoToLine) {
            HidePalette();
            return 0;
        }
        break;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, ThemeColors[UiColorText]);
        SetBkMode(dc, TRANSPARENT);
        // The number field keeps one fixed colour, so its brush is made once and never replaced.
        // Every other edit or static control gets the theme-following popup brush.
        if (reinterpret_cast<HWND>(lParam) == GoToLineEdit) {
            SetTextColor(dc, TextColorOnDarkField(ThemeColors[UiColorText]));
            if (!NumberFieldBrush) NumberFieldBrush = CreateSolidBrush(NumberFieldColor);
            return reinterpret_cast<LRESULT>(NumberFieldBrush);
        }
        return reinterpret_cast<LRESULT>(BrushForPopup());
    }
    case WM_DESTROY:
        // Only the shared window's destruction clears the handles, so destroying any other window
        // that uses this procedure leaves them alone.
        if (window == PaletteWindow) {
            PaletteWindow = PaletteQueryEdit = PaletteList = nullptr;
            GoToLineLabel = GoToLineEdit = GoToLineButton = GoToCloseButton = nullptr;
        }
        break;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
