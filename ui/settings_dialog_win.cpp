// The settings dialog window.
#include "ui/settings_dialog.h"

#include <commctrl.h>

#include "ui/startup_handoff.h"
#include "documents/document_tab.h"
#include "documents/settings.h"
#include "editor/editor_config.h"
#include "tools/update_check.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/menu_model.h"
#include "base/modal.h"
#include "ui/shortcuts.h"
#include "ui/themes.h"
#include "ui/ui_prefs.h"
#include "ui/window_helpers.h"

namespace {

// The dialog's client size in pixels, handed to the dialog frame through SettingsFrame below.
constexpr int SettingsWidth = 380;
constexpr int SettingsHeight = 500;
constexpr COLORREF White = 0xFFFFFF;

// A brush cached across WM_CTLCOLOREDIT messages so that each repaint of an edit does not create a
// new brush. SettingsEditBrushColor records which colour it was made for.
HBRUSH SettingsEditBrush = nullptr;
COLORREF SettingsEditBrushColor = 0;

// Returns the cached brush and rebuilds it only when the theme's popup colour no longer matches
// the colour it was made with, so the edits follow a theme switch. The old brush is deleted before
// it is replaced.
HBRUSH EditBrush() {
    const COLORREF wanted = ThemeColors[UiColorPopup];
    if (!SettingsEditBrush || SettingsEditBrushColor != wanted) {
        if (SettingsEditBrush) DeleteObject(SettingsEditBrush);
        SettingsEditBrush = CreateSolidBrush(wanted);
        SettingsEditBrushColor = wanted;
    }
    return SettingsEditBrush;
}

// Makes a brush for a single fill and deletes it right away. It suits one-off colours in
// owner-draw code, where caching every theme colour would buy little.
void FillSolid(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void FrameSolid(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FrameRect(dc, &r, brush);
    DeleteObject(brush);
}

// Selects a temporary pen and then restores the previous object before deleting the pen, because
// GDI must not delete an object still selected into a DC.
void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF color, int width) {
    HPEN pen = CreatePen(PS_SOLID, width, color);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// DT_NOPREFIX is always added, so an ampersand in a caption or font name is drawn as itself rather
// than as an underline marker.
void Text(HDC dc, const std::wstring& text, RECT r, COLORREF color, UINT format) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_NOPREFIX);
}

// The buffer gets one extra slot for the terminator GetWindowTextW writes, then is trimmed back to
// the reported length. For a five-character caption it allocates 6 and returns 5 characters.
std::wstring WindowText(HWND window) {
    int n = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(window, text.data(), n + 1);
    text.resize(static_cast<size_t>(n));
    return text;
}

constexpr UINT Centred = DT_SINGLELINE | DT_VCENTER | DT_CENTER;

// The control id travels in the HMENU parameter, which is how Win32 gives a child window its id
// for GetDlgItem and WM_COMMAND.
HWND Child(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w, int h, int id) {
    return CreateWindowExW(0, cls, text, WS_CHILD | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

// Every button is owner-drawn, so DrawSettingsItem paints it and the theme colours apply. The
// visible flag lets a button be created hidden.
HWND Button(HWND parent, const wchar_t* text, int x, int y, int w, int h, int id, bool visible = true) {
    return Child(parent, L"BUTTON", text, (visible ? WS_VISIBLE : 0) | WS_TABSTOP | BS_OWNERDRAW, x, y, w, h, id);
}

void SetNumber(HWND dialog, int id, int value) {
    wchar_t text[16];
    wsprintfW(text, L"%d", value);
    SetDlgItemTextW(dialog, id, text);
}

// A field that is empty or holds no number reads as 0 rather than failing. Callers clamp the
// result, so a cleared field becomes the range minimum.
int ReadNumber(HWND dialog, int id) {
    BOOL ok = FALSE;
    int value = static_cast<int>(GetDlgItemInt(dialog, id, &ok, TRUE));
    return ok ? value : 0;
}

// The number fields are multi-line edits (for their centred text), which want every key, Tab
// included, so the dialog's keyboard handling never moves the focus out of them: they move it.
LRESULT CALLBACK NumberFieldSubclassProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR) {
    switch (message) {
    case WM_KEYDOWN:
        if (wParam != VK_TAB) break;
        // The high bit of GetKeyState means Shift is down, which asks GetNextDlgTabItem for the
        // previous tab stop instead of the next.
        if (HWND next = GetNextDlgTabItem(GetParent(field), field, (GetKeyState(VK_SHIFT) & 0x8000) != 0)) {
            SetFocus(next);
            // Selects all text in the control that receives focus, so typing replaces the number,
            // as a dialog does for an edit reached by Tab.
            if (next != field) SendMessageW(next, EM_SETSEL, 0, -1);
        }
        // Returning 0 here keeps the multi-line edit from ever seeing the Tab key-down.
        return 0;
    case WM_CHAR:
        if (wParam == L'\t') return 0;  // the Tab that moved the focus types nothing
        break;
    case WM_NCDESTROY:
        // A subclass must be removed before the window is gone. WM_NCDESTROY is the last message
        // the field receives.
        RemoveWindowSubclass(field, NumberFieldSubclassProc, 0);
        break;
    }
    return DefSubclassProc(field, message, wParam, lParam);
}

void CreateSettingsControls(HWND dialog) {
    Button(dialog, L"", 140, 49, 220, 26, SettingsFontFaceButton);
    // Each value lines up by index with SettingsNumberRanges and rows, so the three arrays must
    // stay in the same order. The zoom is shown offset by 100, so a stored Zoom of 0 appears as
    // 100.
    const int values[3] = {CurrentSettings.EditorFontSize, CurrentSettings.EditorTabWidth, CurrentSettings.Zoom + 100};
    // These row tops match the label Y values in PaintSettingsBody (88, 128, 168), so each stepper
    // sits beside its caption.
    const int rows[3] = {88, 128, 168};
    for (int i = 0; i < 3; ++i) {
        const SettingsNumberRange& range = SettingsNumberRanges[i];
        const int y = rows[i];
        Button(dialog, L"", 236, y + 1, 28, 20, range.MinusId);
        Button(dialog, L"", 332, y + 1, 28, 20, range.PlusId);
        HWND edit = Child(dialog, L"EDIT", L"",
                          WS_VISIBLE | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL | ES_MULTILINE | ES_CENTER, 268, y + 1,
                          60, 20, range.EditId);
        // The formatting rectangle starts 4 pixels down inside the 20-pixel edit, which centres
        // one line of text vertically. ES_CENTER handles the horizontal centring.
        RECT format{0, 4, 60, 20};
        SendMessageW(edit, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
        // The subclass takes over Tab, because a multi-line edit would otherwise keep the focus.
        SetWindowSubclass(edit, NumberFieldSubclassProc, 0, 0);
        SetNumber(dialog, range.EditId, values[i]);
    }
    Button(dialog, Localized(WordWrapCaption, 0), 20, 344, 340, 22, SettingsWordWrapCheck);
    // The owner-drawn check box keeps its checked state in this variable rather than in the
    // button. Drawing and clicks read and flip it.
    WordWrapCheckState = CurrentSettings.WordWrap ? 1 : 0;

    const DWORD comboStyle = WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
    HWND theme = Child(dialog, L"COMBOBOX", L"", comboStyle, 140, 209, 194, 160, SettingsThemeCombo);
    for (const UiTheme& t : UiThemeTable) SendMessageW(theme, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.Name));
    // An out-of-range stored theme index selects the first row instead of leaving the combo with
    // no selection.
    SendMessageW(theme, CB_SETCURSEL,
                 UiIni.CurrentUiTheme >= 0 && UiIni.CurrentUiTheme < UiThemeCount ? UiIni.CurrentUiTheme : 0, 0);
    HWND scheme = Child(dialog, L"COMBOBOX", L"", comboStyle, 140, 249, 194, 160, SettingsSchemeCombo);
    for (const ColorScheme& s : ColorSchemeTable)
        SendMessageW(scheme, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.Name));
    const int schemeRow =
        UiIni.CurrentColorScheme >= 0 && UiIni.CurrentColorScheme < ColorSchemeCount ? UiIni.CurrentColorScheme : 0;
    SendMessageW(scheme, CB_SETCURSEL, schemeRow, 0);
    HWND encoding = Child(dialog, L"COMBOBOX", L"", comboStyle, 140, 297, 194, 160, SettingsEncodingCombo);
    for (const wchar_t* name : SettingsEncodingNames)
        SendMessageW(encoding, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    // The stored encoding is turned into a row index. ApplySettings reverses this with
    // SettingsEncodingIdOfRow.
    SendMessageW(encoding, CB_SETCURSEL, SettingsEncodingRowOf(CurrentSettings.NewFileEncoding), 0);

    Button(dialog, Localized(ShellIntegrationCaptions, ShellCaptionContextMenu), 20, 392, 165, 30, SettingsRegisterVerbButton);
    Button(dialog, Localized(ShellIntegrationCaptions, ShellCaptionAssociate), 195, 392, 165, 30, SettingsAssociateButton);
    // The new-version button is created hidden. OnSettingsMessage shows it only when the update
    // check reports a newer release.
    Button(dialog, Localized(MenuItemCaptions, ItemCaptionNewVersion), 20, 428, 165, 30, SettingsNewVersionButton, false);
}

// Returning TRUE keeps EnumChildWindows going over every child. FALSE as the redraw flag avoids a
// repaint per control, since the dialog is not shown yet.
BOOL CALLBACK SetChildFont(HWND child, LPARAM font) {
    SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
    return TRUE;
}

// Paints the static parts that are not controls: the captions to the left of each control and the
// horizontal separators.
void PaintSettingsBody(HDC dc, const RECT& client) {
    struct Label {
        int Y;
        const wchar_t* Text;
    } labels[] = {
        {48, Localized(SettingsDialogCaptions, SettingsCaptionFont)}, {88, Localized(SettingsDialogCaptions, SettingsCaptionFontSize)},
        {128, Localized(SettingsDialogCaptions, SettingsCaptionTabWidth)}, {168, Localized(ZoomCaption, 0)},
        {208, Localized(MenuTitleCaptions, TitleTheme)}, {248, Localized(MenuTitleCaptions, TitleColorScheme)},
        {296, Localized(SettingsDialogCaptions, SettingsCaptionDefaultEncoding)},
    };
    // Labels use the title font, and the DC's previous font is restored after them.
    HGDIOBJ oldFont = SelectObject(dc, DialogTitleFont());
    for (const Label& label : labels)
        Text(dc, label.Text, RECT{20, label.Y, 136, label.Y + 28}, ThemeColors[UiColorText], DT_SINGLELINE | DT_VCENTER);
    SelectObject(dc, oldFont);
    // One-pixel rules at 288, 336 and 384 separate the number and theme block, the encoding row,
    // the word-wrap row and the shell buttons.
    for (int y : {288, 336, 384}) FillSolid(dc, RECT{20, y, client.right - 20, y + 1}, ThemeColors[UiColorBorder]);
}

// Pressed wins over hot, so a button held down under the mouse shows the active colour.
COLORREF StandardButtonBack(bool pressed, bool hot) {
    return ThemeColors[pressed ? UiColorActive : hot ? UiColorHover : UiColorPopup];
}

// Paints each owner-drawn button by control id, taking the caption from the window text. Every
// branch fills the whole item rectangle first, so nothing from the previous state shows through.
void DrawSettingsItem(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    const RECT r = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool hot = (item.itemState & ODS_HOTLIGHT) != 0;
    const int id = static_cast<int>(item.CtlID);
    const std::wstring text = WindowText(item.hwndItem);
    switch (id) {
    case SettingsOk:
        FillSolid(dc, r, ThemeColors[pressed ? UiColorActive : UiColorAccent]);
        Text(dc, text, r, White, Centred);
        return;
    case SettingsCancel:
        FillSolid(dc, r, ThemeColors[pressed ? UiColorActive : hot ? UiColorHover : UiColorBar]);
        FrameSolid(dc, r, ThemeColors[UiColorBorder]);
        Text(dc, text, r, ThemeColors[UiColorText], Centred);
        return;
    case SettingsWordWrapCheck: {
        FillSolid(dc, r, ThemeColors[UiColorWindow]);
        // Centres an 18-pixel box vertically in the item. For the 22-pixel word-wrap button, r.top
        // is 0, so t is (22 - 18) / 2 = 2, the box covers x 10 to 28 and y 2 to 20, and the tick
        // runs from (14, 11) through (18, 15) to (24, 7).
        const int t = r.top + (r.bottom - r.top - 18) / 2;
        const RECT box{r.left + 10, t, r.left + 28, t + 18};
        if (WordWrapCheckState) {
            FillSolid(dc, box, ThemeColors[UiColorAccent]);
            HPEN pen = CreatePen(PS_SOLID, 2, White);
            HGDIOBJ old = SelectObject(dc, pen);
            MoveToEx(dc, r.left + 14, t + 9, nullptr);
            LineTo(dc, r.left + 18, t + 13);
            LineTo(dc, r.left + 24, t + 5);
            SelectObject(dc, old);
            DeleteObject(pen);
        } else {
            FillSolid(dc, box, ThemeColors[hot ? UiColorHover : UiColorPopup]);
            FrameSolid(dc, box, ThemeColors[hot ? UiColorAccent : UiColorBorder]);
        }
        // The caption starts 36 pixels in, clear of the 18-pixel box drawn at 10.
        Text(dc, text, RECT{r.left + 36, r.top, r.right, r.bottom}, ThemeColors[UiColorText], DT_SINGLELINE | DT_VCENTER);
        return;
    }
    case SettingsFontFaceButton:
        FillSolid(dc, r, StandardButtonBack(pressed, hot));
        FrameSolid(dc, r, ThemeColors[hot ? UiColorAccent : UiColorBorder]);
        {
            HGDIOBJ old = SelectObject(dc, DialogUiFont());
            // This button is created with an empty caption. It shows the pending face name in the
            // dialog font, so the face the user picked is visible before OK.
            Text(dc, PendingFontFace, RECT{r.left + 8, r.top, r.right, r.bottom}, ThemeColors[UiColorText],
                 DT_SINGLELINE | DT_VCENTER);
            SelectObject(dc, old);
        }
        return;
    case SettingsRegisterVerbButton:
    case SettingsAssociateButton:
        FillSolid(dc, r, StandardButtonBack(pressed, hot));
        FrameSolid(dc, r, ThemeColors[hot ? UiColorAccent : UiColorBorder]);
        Text(dc, text, r, ThemeColors[UiColorText], Centred);
        return;
    case SettingsNewVersionButton:
        FillSolid(dc, r, StandardButtonBack(pressed, hot));
        FrameSolid(dc, r, ThemeColors[UiColorAccent]);
        Text(dc, text, r, pressed ? White : ThemeColors[UiColorAccent], Centred);
        return;
    default:
        // Any other id in the contiguous range from SettingsFontSizeMinus to SettingsZoomPlus is
        // drawn as a stepper: a horizontal stroke, plus a vertical one for odd ids, which turns it
        // into a plus sign.
        if (id >= SettingsFontSizeMinus && id <= SettingsZoomPlus) {
            FillSolid(dc, r, StandardButtonBack(pressed, hot));
            FrameSolid(dc, r, ThemeColors[UiColorBorder]);
            const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
            const COLORREF stroke = pressed ? White : ThemeColors[UiColorText];
            Line(dc, cx - 4, cy, cx + 5, cy, stroke, 1);
            if (id % 2 == 1) Line(dc, cx, cy - 4, cx, cy + 5, stroke, 1);
        }
        return;
    }
}

void ChooseDialogFont(HWND dialog) {
    LOGFONTW font{};
    // A negative lfHeight asks GDI for a character height rather than a cell height. The dialog
    // opens on the current editor size and the pending face.
    font.lfHeight = -CurrentSettings.EditorFontSize;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    lstrcpynW(font.lfFaceName, PendingFontFace.c_str(), LF_FACESIZE);
    CHOOSEFONTW choose{sizeof(choose)};
    choose.hwndOwner = dialog;
    choose.lpLogFont = &font;
    // CF_INITTOLOGFONTSTRUCT preselects the face from font, and CF_FIXEDPITCHONLY limits the list
    // to monospaced fonts.
    choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FIXEDPITCHONLY | CF_NOSCRIPTSEL | CF_NOVERTFONTS;
    // A cancelled chooser leaves PendingFontFace unchanged.
    if (!Modal().ChooseFontDialog(&choose)) return;
    // Only the face is kept. The size picked in the chooser is dropped, because the size comes
    // from the number field.
    PendingFontFace = font.lfFaceName;
    InvalidateRect(GetDlgItem(dialog, SettingsFontFaceButton), nullptr, FALSE);
}

void ReportShellResult(HWND dialog, bool ok, ShellIntegrationColumn successColumn) {
    // The failure message is the caption column right after the success column. Passing
    // ShellCaptionContextMenuAdded therefore shows the next column when registration fails.
    ShowMessageBox(dialog, Localized(ShellIntegrationCaptions, ok ? successColumn : successColumn + 1), L"Tarvelo",
                   ok ? MB_ICONINFORMATION : MB_ICONERROR);
}

// True for either stepper button of any number range.
bool IsStepper(int id) {
    for (const SettingsNumberRange& range : SettingsNumberRanges) {
        if (id == range.MinusId || id == range.PlusId) return true;
    }
    return false;
}

void OnSettingsCommand(HWND dialog, int id, int code) {
    // Owner-drawn buttons report the second of two quick clicks as a double click: a stepper
    // counts it as the click it is.
    if (code == BN_DOUBLECLICKED && IsStepper(id)) code = BN_CLICKED;
    // Buttons report more than clicks (focus changes, double clicks); only a click acts.
    if (code != BN_CLICKED) return;
    // Ids handled here return directly. Anything left falls through to the stepper loop below.
    switch (id) {
    case SettingsOk:
        // Settings are applied before the close, while the controls still exist to be read.
        ApplySettings(dialog);
        CloseDialogWindow(dialog);
        return;
    case SettingsCancel:
    case SettingsCloseButton:
        CloseDialogWindow(dialog);
        return;
    case SettingsWordWrapCheck:
        WordWrapCheckState = WordWrapCheckState ? 0 : 1;
        InvalidateRect(GetDlgItem(dialog, SettingsWordWrapCheck), nullptr, FALSE);
        return;
    case SettingsFontFaceButton:
        ChooseDialogFont(dialog);
        return;
    case SettingsRegisterVerbButton:
        ReportShellResult(dialog, RegisterEditWithVerb(), ShellCaptionContextMenuAdded);
        return;
    case SettingsAssociateButton:
        ReportShellResult(dialog, RegisterFileAssociations(), ShellCaptionAssociationsAdded);
        return;
    case SettingsNewVersionButton:
        Modal().ShellOpen(nullptr, L"open", ProductHomePageUrl, L"");
        return;
    }
    // Only a stepper id matches a range here. Plus steps by +1 and minus by -1 within that range's
    // Min and Max.
    for (const SettingsNumberRange& range : SettingsNumberRanges) {
        if (id == range.MinusId || id == range.PlusId)
            StepSettingsNumber(dialog, id == range.PlusId ? 1 : -1, range.EditId, range.Min, range.Max);
    }
}

// Returns true when it handled the message, with result holding the value for the window
// procedure. False leaves the message to the dialog frame's default handling.
bool OnSettingsMessage(HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    switch (message) {
    case WM_CTLCOLOREDIT:
        // Colours every edit in the dialog with the theme text and popup colours. The returned
        // brush paints the area the text does not cover.
        SetTextColor(reinterpret_cast<HDC>(wParam), ThemeColors[UiColorText]);
        SetBkColor(reinterpret_cast<HDC>(wParam), ThemeColors[UiColorPopup]);
        result = reinterpret_cast<LRESULT>(EditBrush());
        return true;
    case WM_COMMAND:
        OnSettingsCommand(window, LOWORD(wParam), HIWORD(wParam));
        result = 0;
        return true;
    // This is the reply of the update check started in OpenSettingsDialog. Any result other than
    // UpdateCheckNewer leaves the button hidden.
    case UpdateResultMessage:
        if (wParam == UpdateCheckNewer) {
            HWND button = GetDlgItem(window, SettingsNewVersionButton);
            ShowWindow(button, SW_SHOW);
            InvalidateRect(button, nullptr, FALSE);
        }
        result = 0;
        return true;
    }
    return false;
}

// Ties the window class name, window procedure, window slot, size, title and the three callbacks
// above into the description used by CreateDialogFrame, ShowDialogFrame and DialogFrameProc.
const DialogFrame SettingsFrame{
    L"VyrSettings",    SettingsWndProc,  &SettingsWindow,  SettingsWidth, SettingsHeight,
    [] { return Localized(SettingsDialogCaptions, SettingsCaptionTitle); },
    PaintSettingsBody, DrawSettingsItem, OnSettingsMessage,
};

}  // namespace

// Reads the field, steps and clamps through SteppedSettingsNumber, then writes back. An unreadable
// field steps from 0.
void StepSettingsNumber(HWND dialog, int direction, int editId, int min, int max) {
    SetNumber(dialog, editId, SteppedSettingsNumber(ReadNumber(dialog, editId), direction, min, max));
}

// Clamps the three numbers, then copies each setting group into CurrentSettings or UiIni and
// persists the UI prefs and the settings.
void ApplySettings(HWND dialog) {
    const DialogSettingsValues v = ClampDialogSettings(
        ReadNumber(dialog, SettingsFontSizeEdit), ReadNumber(dialog, SettingsTabWidthEdit), ReadNumber(dialog, SettingsZoomEdit));
    // Open editors are reconfigured only when the face, size, tab width or zoom actually changed,
    // which spares every tab a restyle on an unchanged OK.
    if (PendingFontFace != CurrentSettings.EditorFontFace || v.FontSize != CurrentSettings.EditorFontSize || v.TabWidth != CurrentSettings.EditorTabWidth ||
        v.Zoom != CurrentSettings.Zoom) {
        CurrentSettings.EditorFontSize = v.FontSize;
        CurrentSettings.EditorTabWidth = v.TabWidth;
        CurrentSettings.Zoom = v.Zoom;
        CurrentSettings.EditorFontFace = PendingFontFace;
        for (DocumentTab& tab : DocumentTabs) {
            if (!tab.Editor) continue;
            ConfigureEditorView(tab.Editor);
            // Language styles are reapplied after ConfigureEditorView, so each tab's syntax
            // colours sit on top of the base configuration.
            ApplyLanguageStyles(tab.Editor, tab.Language);
        }
        // The status bar is repainted because it may show values that just changed.
        if (MainWindow) InvalidateRect(MainWindow, &Layout.StatusBar, FALSE);
    }
    const int theme = static_cast<int>(SendDlgItemMessageW(dialog, SettingsThemeCombo, CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL gives -1 when nothing is selected. That case, or any index out of range, leaves
    // the stored theme as it was.
    if (theme >= 0 && theme < UiThemeCount) UiIni.CurrentUiTheme = theme;
    const int scheme = static_cast<int>(SendDlgItemMessageW(dialog, SettingsSchemeCombo, CB_GETCURSEL, 0, 0));
    if (scheme >= 0 && scheme < ColorSchemeCount) UiIni.CurrentColorScheme = scheme;
    // Theme colours are applied and saved even when the choice did not change.
    ApplyThemeColors();
    SaveUiPrefs();
    CurrentSettings.WordWrap = WordWrapCheckState ? 1 : 0;
    ApplyWordWrapSetting();
    const int encoding = SettingsEncodingIdOfRow(
        static_cast<int>(SendDlgItemMessageW(dialog, SettingsEncodingCombo, CB_GETCURSEL, 0, 0)));
    // A negative id from SettingsEncodingIdOfRow means no valid row, and the stored encoding is
    // kept.
    if (encoding >= 0) CurrentSettings.NewFileEncoding = encoding;
    SaveSettings();
}

HWND OpenSettingsDialog() {
    HWND dialog = CreateDialogFrame(SettingsFrame);
    if (!dialog) return nullptr;
    // Must be set before the controls are created, since the font-face button draws
    // PendingFontFace.
    PendingFontFace = CurrentSettings.EditorFontFace;
    CreateSettingsControls(dialog);
    // Called only after the controls exist, so the new-version button can be shown when its reply
    // arrives.
    StartUpdateCheck(dialog);
    // Cancel and OK are created last. Tab order follows creation order, so they come after every
    // setting.
    Button(dialog, Localized(SettingsDialogCaptions, SettingsCaptionCancel), 176, 460, 88, 30, SettingsCancel);
    Button(dialog, Localized(SettingsDialogCaptions, SettingsCaptionOk), 272, 460, 88, 30, SettingsOk);
    // Runs after the last child is created, so every control gets the dialog font.
    EnumChildWindows(dialog, SetChildFont, reinterpret_cast<LPARAM>(DialogUiFont()));
    // The font-size field gets the initial focus.
    ShowDialogFrame(SettingsFrame, dialog, GetDlgItem(dialog, SettingsFontSizeEdit));
    return dialog;
}

void RunSettingsDialog() {
    // A dialog that could not be created runs no modal loop.
    if (!OpenSettingsDialog()) return;
    RunDialogModalLoop(&SettingsWindow);
}

LRESULT CALLBACK SettingsWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DialogFrameProc(SettingsFrame, window, message, wParam, lParam);
}
