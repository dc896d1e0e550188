// The About box: icon, product name, version and description.
#include "ui/settings_dialog.h"

#include <commctrl.h>

#include "ui/startup_handoff.h"
#include "tools/update_check.h"
#include "ui/main_window.h"
#include "ui/menu_model.h"
#include "ui/themes.h"
#include "ui/window_helpers.h"

namespace {

// Outer size of the box, passed through AboutFrame.
constexpr int AboutWidth = 460;
constexpr int AboutHeight = 360;

// DT_NOPREFIX draws ampersands literally. The old font is selected back so the DC is not left
// holding the dialog font.
void DrawLine(HDC dc, const std::wstring& text, RECT r, HFONT font, COLORREF color, UINT format) {
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_NOPREFIX);
    SelectObject(dc, old);
}

// The layout is fixed in pixels: the icon at 34,72 beside the title and version lines, the
// description wrapped between y 138 and 282, and a one-pixel separator at y 312 just above the OK
// button at y 320.
void PaintAboutBody(HDC dc, const RECT& client) {
    if (AppIconLarge) DrawIconEx(dc, 34, 72, AppIconLarge, 56, 56, 0, nullptr, DI_NORMAL);
    const UINT line = DT_SINGLELINE | DT_VCENTER;
    DrawLine(dc, L"Tarvelo", RECT{108, 62, client.right - 24, 98}, DialogTitleFont(), ThemeColors[UiColorText], line);
    DrawLine(dc, std::wstring(Localized(GeneralMessages, MessageVersion)) + ProgramVersionText,
             RECT{110, 98, client.right - 24, 124}, DialogUiFont(), ThemeColors[UiColorTextSecondary], line);
    DrawLine(dc, Localized(GeneralMessages, MessageAbout), RECT{34, 138, client.right - 34, 282}, DialogUiFont(),
             ThemeColors[UiColorTextSecondary], DT_WORDBREAK);
    // The brush is created and deleted on each paint, so no GDI object outlives the call.
    HBRUSH border = CreateSolidBrush(ThemeColors[UiColorBorder]);
    RECT separator{34, 312, client.right - 34, 313};
    FillRect(dc, &separator, border);
    DeleteObject(border);
}

void DrawAboutItem(const DRAWITEMSTRUCT& item) {
    // The button is drawn in the active colour while pressed or while it is the hovered button,
    // and in the accent colour otherwise.
    const bool lit = (item.itemState & ODS_SELECTED) || item.hwndItem == HoveredButton;
    HBRUSH fill = CreateSolidBrush(ThemeColors[lit ? UiColorActive : UiColorAccent]);
    FillRect(item.hDC, &item.rcItem, fill);
    DeleteObject(fill);
    wchar_t text[64] = {};
    // A caption longer than 63 characters is cut off.
    GetWindowTextW(item.hwndItem, text, 64);
    RECT r = item.rcItem;
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, 0xFFFFFF);
    DrawTextW(item.hDC, text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
}

// Every WM_COMMAND is reported as handled with result 0. Only OK, IDCANCEL and the close button
// close the box.
bool OnAboutMessage(HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message != WM_COMMAND) return false;
    // Escape arrives as IDCANCEL from the dialog filtering of the modal loop.
    if (LOWORD(wParam) == SettingsOk || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == SettingsCloseButton)
        CloseDialogWindow(window);
    result = 0;
    return true;
}

const DialogFrame AboutFrame{
    L"VyrAbout",      AboutWndProc,  &AboutWindow, AboutWidth, AboutHeight,
    [] { return Localized(MenuItemCaptions, ItemCaptionAbout); },
    PaintAboutBody,   DrawAboutItem, OnAboutMessage,
};

}  // namespace

HWND OpenAboutBox() {
    HWND box = CreateDialogFrame(AboutFrame);
    if (!box) return nullptr;
    // The button's control id is SettingsOk, so clicking it reaches OnAboutMessage and closes the
    // box.
    HWND ok = CreateWindowExW(0, L"BUTTON", Localized(SettingsDialogCaptions, SettingsCaptionOk),
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 352, 320, 84, 28, box,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(SettingsOk)), GetModuleHandleW(nullptr),
                              nullptr);
    // The subclass gives the owner-drawn button its hover tracking, which DrawAboutItem reads
    // through HoveredButton.
    SetWindowSubclass(ok, HoverTrackSubclassProc, 0, 0);
    SendMessageW(ok, WM_SETFONT, reinterpret_cast<WPARAM>(DialogUiFont()), FALSE);
    ShowDialogFrame(AboutFrame, box, ok);
    return box;
}

void RunAboutBox() {
    // When the box cannot be created, no modal loop runs.
    if (!OpenAboutBox()) return;
    RunDialogModalLoop(&AboutWindow);
}

// Every message is handled by the shared frame procedure with this box's description.
LRESULT CALLBACK AboutWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DialogFrameProc(AboutFrame, window, message, wParam, lParam);
}
