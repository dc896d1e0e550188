// The find panel window: search and replacement fields, option toggles, the replace buttons,
// the resizable left edge and the fields' keyboard handling.
#include <windows.h>
#include <uxtheme.h>

#include <string>

#include "documents/document_tab.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "search/find_all.h"
#include "search/find_panel.h"
#include "search/find_replace.h"
#include "search/results_list.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/menu_model.h"
#include "ui/shortcuts.h"
#include "ui/side_bar.h"
#include "ui/themes.h"
#include "ui/ui_prefs.h"

// These are the panel's window handles, created by CreateFindPanel and left null if creation
// failed. Code in this file checks each one before use.
HWND FindPanelWindow = nullptr;
HWND FindEdit = nullptr;
HWND ReplaceEdit = nullptr;
HWND ResultListWindow = nullptr;
// The visibility flag is raised by ShowFindPanel and cleared by CloseFindPanel. WM_PAINT draws the
// panel's own decoration only while it is set.
int FindPanelVisible = 0;
int FindPanelWidth = 300;
// The frames stay empty until the main-window layout fills them in, and PaintPanel skips any frame
// whose left is not less than its right.
RECT FindEditFrames[2] = {};
int FindPanelEdgeHover = 0;
int FindPanelResizing = 0;
// -1 means no history walk has happened yet. The first Up then lands on index 0 and the first Down
// on the last entry.
int FindHistoryIndex = -1;

namespace {

// These control ids are what WM_COMMAND and DrawButton compare against. The toggle buttons use the
// bare ids 25, 26, 27, 33 and 34 listed in OptionOfButton.
constexpr int FindEditId = 20, ReplaceEditId = 21, ReplaceButtonId = 23, ReplaceAllButtonId = 24;
constexpr int CloseButtonId = 28, ResultListId = 31;
constexpr COLORREF FieldBackground = 0x1C1C1C;
constexpr COLORREF CloseGlyphColor = 0xA3948B;
// This is the width, in panel client pixels, of the strip along the left edge where hovering shows
// the resize cursor and a press starts a drag.
constexpr int EdgeWidth = 7;

// These hold the edit control's own window procedures, saved when MakeField subclasses each field.
// FindEditSubclassProc forwards every message it does not fully handle to them.
WNDPROC FindEditPreviousProc = nullptr;
WNDPROC ReplaceEditPreviousProc = nullptr;

// The option a toggle flips; null for the other buttons.
int* OptionOfButton(int id) {
    // The ids must match the toggle buttons created in CreateFindPanel. DrawButton and WM_COMMAND
    // both use this mapping to tell a toggle from the other buttons.
    switch (id) {
    case 25: return &UiIni.FindMatchCase;
    case 26: return &UiIni.FindWholeWord;
    case 27: return &UiIni.FindRegex;
    case 33: return &UiIni.FindAllOpenFiles;
    case 34: return &UiIni.FindPreserveCase;
    default: return nullptr;
    }
}

// Children are created at the origin with only a size; the main-window layout positions them
// later. The font is applied only when UiFont exists.
HWND MakeChild(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int w, int h, int id) {
    HWND child = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, w, h, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (child && UiFont) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont), FALSE);
    return child;
}

// The field is created multi-line, which is why WM_CHAR for Enter is swallowed in
// FindEditSubclassProc.
HWND MakeField(HWND parent, int id, WNDPROC& previous) {
    HWND field = MakeChild(parent, L"EDIT", L"", ES_MULTILINE | ES_AUTOHSCROLL, 10, 10, id);
    if (!field) return nullptr;
    // Empty theme names switch off visual styles for the field, so its look comes from the panel's
    // own painting.
    SetWindowTheme(field, L"", L"");
    SendMessageW(field, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(6, 6));
    // Searches take no more than this: a longer text, typed or pasted, would be searched or
    // inserted cut short while the field showed it whole.
    SendMessageW(field, EM_SETLIMITTEXT, FindFieldMaxLength, 0);
    // The original procedure is stored through the reference, so each field keeps its own previous
    // procedure for forwarding.
    previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FindEditSubclassProc)));
    return field;
}

// This draws a 30-pixel header band with the localized title, a border down the left edge and
// across at y 30 and y 106, and the rounded frames for the two fields.
void PaintPanel(HWND window, HDC dc) {
    RECT client{};
    GetClientRect(window, &client);
    RECT header{0, 0, client.right, 30};
    FillRectWithColor(dc, header, ThemeColors[UiColorWindow]);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ThemeColors[UiColorText]);
    HGDIOBJ oldFont = SelectObject(dc, PanelHeaderFont ? (HGDIOBJ)PanelHeaderFont : GetStockObject(DEFAULT_GUI_FONT));
    RECT title{10, 0, client.right - 10, 30};
    DrawTextW(dc, Localized(FindPanelTitleText, 0), -1, &title, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, oldFont);

    // The pen is created for each paint and deleted only after the old pen is selected back into
    // the DC.
    HPEN pen = CreatePen(PS_SOLID, 1, ThemeColors[UiColorBorder]);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 0, client.bottom);
    for (int y : {30, 106}) {
        MoveToEx(dc, 0, y, nullptr);
        LineTo(dc, client.right, y);
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    for (const RECT& frame : FindEditFrames) {
        if (frame.left < frame.right) DrawRoundBox(dc, frame, FieldBackground, ThemeColors[UiColorBorder]);
    }
}

// A toggle whose option is on is always drawn with the selection fill and accent outline, whether
// or not it is hot. Other buttons switch between the hover and bar colors.
void DrawButton(const DRAWITEMSTRUCT& item) {
    const int id = static_cast<int>(item.CtlID);
    const bool hot = (item.itemState & (ODS_SELECTED | ODS_HOTLIGHT)) != 0;
    const int* option = OptionOfButton(id);
    COLORREF fill = ThemeColors[hot ? UiColorHover : UiColorBar];
    COLORREF outline = ThemeColors[UiColorBorder];
    if (option && *option) {
        fill = ThemeColors[UiColorSelection];
        outline = ThemeColors[UiColorAccent];
    }
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    DrawRoundBox(dc, r, fill, outline);

    const COLORREF textColor = id == CloseButtonId ? CloseGlyphColor : ThemeColors[UiColorText];
    wchar_t caption[64] = {};
    // The close button draws a fixed glyph instead of its window text, in its own color.
    if (id == CloseButtonId) wcscpy(caption, L"\u00D7");
    else GetWindowTextW(item.hwndItem, caption, 64);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColor);
    DrawTextW(dc, caption, -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    // The whole-word toggle gets a line under its caption. With the button spanning y 0 to 30 and
    // a text height of 16, y = (16 + 30) / 2 - 1 = 22, just above the bottom of the centred text.
    if (id == 26) {
        SIZE size{};
        GetTextExtentPoint32W(dc, caption, static_cast<int>(wcslen(caption)), &size);
        const int x = (r.left + r.right - size.cx) / 2;
        const int y = (size.cy + r.top + r.bottom) / 2 - 1;
        HPEN pen = CreatePen(PS_SOLID, 1, textColor);
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, x, y, nullptr);
        LineTo(dc, x + size.cx, y);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}

// The cursor position arrives in panel client coordinates as signed shorts, so it can be negative
// while a captured drag is left of the panel. If MainWindow is null, the width is reported as 0
// and x stays in panel coordinates.
int MainClientX(HWND panel, LPARAM lParam, int* mainWidth) {
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    RECT client{};
    if (MainWindow) {
        MapWindowPoints(panel, MainWindow, &p, 1);
        GetClientRect(MainWindow, &client);
    }
    *mainWidth = client.right;
    return p.x;
}

void FocusActiveEditor() {
    if (DocumentTab* tab = ActiveTab()) {
        // A hex view's editor is hidden: its keys arrive through the main window.
        if (tab->Hex.Shown) SetFocus(MainWindow);
        else if (tab->Editor) SetFocus(CommandEditor(*tab));
    }
}

}  // namespace

// The panel is created hidden. The toggle buttons listed here share their ids with OptionOfButton,
// and their sizes are only initial ones, replaced by the layout.
void CreateFindPanel(HWND mainWindow) {
    FindPanelWindow = CreateWindowExW(0, L"VyrResult", L"", WS_CHILD, 0, 0, 300, 100, mainWindow,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(2)), GetModuleHandleW(nullptr), nullptr);
    if (!FindPanelWindow) return;
    ApplyDarkModeToWindow(FindPanelWindow);
    MakeChild(FindPanelWindow, L"BUTTON", L"\u00D7", BS_OWNERDRAW, 24, 24, CloseButtonId);
    FindEdit = MakeField(FindPanelWindow, FindEditId, FindEditPreviousProc);
    ReplaceEdit = MakeField(FindPanelWindow, ReplaceEditId, ReplaceEditPreviousProc);
    const struct {
        int Id;
        const wchar_t* Caption;
        int Width, Height;
    } buttons[] = {{25, L"Aa", 30, 30}, {26, L"ab", 30, 30},  {27, L".*", 30, 30},
                   {33, L"F", 30, 30},  {34, L"Ab", 30, 30},  {ReplaceButtonId, L"R", 34, 28},
                   {ReplaceAllButtonId, L"All", 38, 28}};
    for (const auto& b : buttons) MakeChild(FindPanelWindow, L"BUTTON", b.Caption, BS_OWNERDRAW, b.Width, b.Height, b.Id);
    // The result list has no WS_VISIBLE style, so it stays hidden until ShowFindPanel shows it.
    ResultListWindow = CreateWindowExW(0, L"VyrResultList", L"", WS_CHILD, 0, 0, 100, 100, FindPanelWindow,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(ResultListId)),
                                       GetModuleHandleW(nullptr), nullptr);
    ApplyDarkModeToWindow(ResultListWindow);
    ShowWindow(FindPanelWindow, SW_HIDE);
}

void ShowFindPanel(int focusReplace) {
    // Distraction-free mode hides the panel: the user would type into a field nobody sees.
    if (DistractionFreeActive) LeaveDistractionFree();
    // The flag is set before the window check, so it is raised even when the panel window could
    // not be created.
    FindPanelVisible = 1;
    if (!FindPanelWindow) return;
    ShowWindow(FindPanelWindow, SW_SHOW);
    if (ResultListWindow) ShowWindow(ResultListWindow, SW_SHOW);
    LayoutMainWindow();
    RunFindAll();
    HWND field = focusReplace ? ReplaceEdit : FindEdit;
    if (field) SetFocus(field);
}

void CloseFindPanel() {
    // The running search is stopped before the result lists are cleared. Clearing the fields
    // afterwards does not start the incremental timer, because a set text raises no change notice
    // in these fields.
    StopFindInFiles();
    FindPanelVisible = 0;
    FindHits.clear();
    FindGroups.clear();
    ResultRows.clear();
    ResetResultListViewState();
    if (ResultListWindow) InvalidateRect(ResultListWindow, nullptr, FALSE);
    if (FindEdit) SetWindowTextW(FindEdit, L"");
    if (ReplaceEdit) SetWindowTextW(ReplaceEdit, L"");
    if (FindPanelWindow) ShowWindow(FindPanelWindow, SW_HIDE);
    if (ResultListWindow) ShowWindow(ResultListWindow, SW_HIDE);
    LayoutMainWindow();
    FocusActiveEditor();
}

LRESULT CALLBACK FindPanelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The whole client area is filled with the bar color. Returning 1 marks the background as
    // erased.
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(window, &client);
        FillRectWithColor(reinterpret_cast<HDC>(wParam), client, ThemeColors[UiColorBar]);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        if (FindPanelVisible) PaintPanel(window, dc);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_DRAWITEM:
        DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    // The null brush keeps the edit control from painting its own background; the field's
    // subclassed WM_PAINT fills it instead.
    case WM_CTLCOLOREDIT: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, TextColorOnDarkField(ThemeColors[UiColorText]));  // the fields are dark in every theme
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, ThemeColors[UiColorText]);
        SetBkMode(dc, TRANSPARENT);
        SetDCBrushColor(dc, ThemeColors[UiColorBar]);
        return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        // Every notice from the find field is consumed here. Each change restarts the same timer
        // id, so a burst of typing runs find all once, 250 ms after the last keystroke.
        if (reinterpret_cast<HWND>(lParam) == FindEdit && FindEdit) {
            if (code == EN_CHANGE) SetTimer(window, FindIncrementalTimerId, FindIncrementalDelayMs, nullptr);
            return 0;
        }
        if (id == ReplaceButtonId) ReplaceCurrent();
        else if (id == ReplaceAllButtonId) ReplaceAll();
        else if (id == CloseButtonId) CloseFindPanel();
        else if (int* option = OptionOfButton(id)) {
            // A toggle acts only on a click. It flips between 0 and 1, repaints so DrawButton
            // shows the new state, saves the preferences and searches again.
            if (code == BN_CLICKED) {
                *option = *option ? 0 : 1;
                InvalidateRect(reinterpret_cast<HWND>(lParam), nullptr, FALSE);
                SaveUiPrefs();
                RunFindAll();
            }
        } else {
            break;
        }
        return 0;
    }
    case WM_TIMER:
        if (wParam != FindIncrementalTimerId) break;
        // The timer is killed first, so each change leads to one find all rather than one every
        // interval.
        KillTimer(window, FindIncrementalTimerId);
        RunFindAll();
        return 0;
    case FindInFilesDoneMessage:
        FindInFilesDone(wParam);
        return 0;
    case WM_DESTROY:
        // A search that would report to this window is cancelled; it ends on its own, soon.
        StopFindInFiles();
        break;
    case WM_KEYDOWN:
        if (wParam != VK_ESCAPE) break;
        CloseFindPanel();
        return 0;
    // This only records whether the cursor is over the resize strip, then leaves the hit test
    // itself to DefWindowProcW. Screen coordinates are read as signed so that monitors left of or
    // above the primary one work.
    case WM_NCHITTEST: {
        POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ScreenToClient(window, &p);
        FindPanelEdgeHover = p.x < EdgeWidth ? 1 : 0;
        break;
    }
    case WM_SETCURSOR:
        if (!FindPanelEdgeHover && !FindPanelResizing) break;
        SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
        return TRUE;
    // A press inside the edge strip starts the drag and captures the mouse, so moves and the
    // release still arrive when the cursor leaves the panel.
    case WM_LBUTTONDOWN:
        if (static_cast<short>(LOWORD(lParam)) >= EdgeWidth) break;
        FindPanelResizing = 1;
        SetCapture(window);
        SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
        return 0;
    case WM_MOUSEMOVE: {
        if (!FindPanelResizing) break;
        int mainWidth = 0;
        const int x = MainClientX(window, lParam, &mainWidth);
        const int width = FindPanelWidthForDrag(mainWidth, x, UiIni.SideBarVisible);
        // The layout is redone only when the clamped width actually changes, so moves that hit a
        // limit cost nothing.
        if (width != FindPanelWidth) {
            FindPanelWidth = width;
            LayoutMainWindow();
        }
        return 0;
    }
    case WM_LBUTTONUP:
        if (!FindPanelResizing) break;
        FindPanelResizing = 0;
        ReleaseCapture();
        LayoutMainWindow();
        return 0;
    case WM_CAPTURECHANGED:
        // Alt+Tab or another window taking the mouse ends the drag; no button is held any more.
        FindPanelResizing = 0;
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK FindEditSubclassProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
    // Both fields share this procedure and pick their saved previous procedure by handle.
    // DefWindowProcW is the fallback if none was saved.
    const bool isFind = field == FindEdit;
    WNDPROC previous = isFind ? FindEditPreviousProc : ReplaceEditPreviousProc;
    if (!previous) previous = DefWindowProcW;
    switch (message) {
    case WM_KEYDOWN: {
        // Up and Down walk the history only in the find field and only when it has entries.
        // Otherwise they reach the edit control as usual.
        if ((wParam == VK_UP || wParam == VK_DOWN) && isFind && !FindHistory.empty()) {
            FindHistoryIndex =
                NextFindHistoryIndex(FindHistoryIndex, static_cast<int>(FindHistory.size()), wParam == VK_UP);
            SetWindowTextW(field, FindHistory[static_cast<size_t>(FindHistoryIndex)].c_str());
            SendMessageW(field, EM_SETSEL, 0, -1);
            // A multi-line field reports no change for a set text; re-run find all as typing would.
            if (FindPanelWindow) SetTimer(FindPanelWindow, FindIncrementalTimerId, FindIncrementalDelayMs, nullptr);
            return 0;
        }
        // Enter is consumed even with no active tab. In the find field it searches forward,
        // records a non-empty text in the history and refreshes find all.
        if (wParam == VK_RETURN) {
            if (!isFind) {
                ReplaceCurrent();
            } else if (DocumentTab* tab = ActiveTab()) {
                const std::wstring text = FindFieldText(field);
                FindNext(CommandEditor(*tab), text, CurrentSearchFlags(), 1);
                if (!text.empty()) AddToFindHistory(text);
                RunFindAll();
            }
            return 0;
        }
        const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        // These keys are handed to the main window by posting, so its shortcuts run after this
        // message returns.
        if (wParam == VK_F1 || wParam == VK_F3 || wParam == VK_F11 || wParam == VK_ESCAPE ||
            (ctrl && (wParam == 'F' || wParam == 'H'))) {
            // The field's own character for the key (Ctrl+H is a backspace) is not wanted here.
            DiscardTranslatedCharacter(WM_KEYDOWN, lParam);
            if (MainWindow) PostMessageW(MainWindow, WM_KEYDOWN, wParam, lParam);
            return 0;
        }
        break;
    }
    case WM_CHAR:
        // This swallows the line break a multi-line field would insert for Enter.
        if (wParam == VK_RETURN) return 0;
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The field is repainted after the default handling, so the placeholder appears or
        // disappears with the focus.
        const LRESULT result = CallWindowProcW(previous, field, message, wParam, lParam);
        InvalidateRect(field, nullptr, TRUE);
        return result;
    }
    case WM_KEYUP:
        InvalidateRect(field, nullptr, TRUE);
        break;
    case WM_PAINT: {
        RECT client{};
        GetClientRect(field, &client);
        // The dark background is filled before the edit control paints its text over it, since
        // WM_CTLCOLOREDIT returns the null brush.
        if (HDC dc = GetDC(field)) {
            FillRectWithColor(dc, client, FieldBackground);
            ReleaseDC(field, dc);
        }
        const LRESULT result = CallWindowProcW(previous, field, message, wParam, lParam);
        wchar_t probe[4] = {};
        // Reading up to four characters is only a test for an empty field. The placeholder is
        // drawn only while the field is empty and unfocused, inset 6 pixels to match the margins
        // set in MakeField.
        if (GetWindowTextW(field, probe, 4) == 0 && GetFocus() != field) {
            if (HDC dc = GetDC(field)) {
                HGDIOBJ oldFont = SelectObject(dc, UiFont ? (HGDIOBJ)UiFont : GetStockObject(DEFAULT_GUI_FONT));
                SetBkMode(dc, TRANSPARENT);
                SetTextColor(dc, ThemeColors[UiColorTextDim]);
                RECT r{client.left + 6, client.top, client.right - 6, client.bottom};
                DrawTextW(dc, Localized(MenuItemCaptions, isFind ? ItemCaptionFind : ItemCaptionReplace), -1, &r,
                          DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
                SelectObject(dc, oldFont);
                ReleaseDC(field, dc);
            }
        }
        return result;
    }
    default:
        break;
    }
    return CallWindowProcW(previous, field, message, wParam, lParam);
}
