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

constexpr int AboutWidth = 460;
constexpr int AboutHeight = 360;

void DrawLine(HDC dc, const std::wstring& text, RECT r, HFONT font, COLORREF color, UINT format) {
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_NOPREFIX);
    SelectObject(dc, old);
}

void PaintAbout(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    PaintDialogFrameStart(dc, client, Localized(MenuItemCaptions, ItemCaptionAbout));
    if (AppIconLarge) DrawIconEx(dc, 34, 72, AppIconLarge, 56, 56, 0, nullptr, DI_NORMAL);
    const UINT line = DT_SINGLELINE | DT_VCENTER;
    DrawLine(dc, L"Tarvelo", RECT{108, 62, client.right - 24, 98}, DialogTitleFont(), ThemeColors[UiColorText], line);
    DrawLine(dc, std::wstring(Localized(GeneralMessages, MessageVersion)) + ProgramVersionText,
             RECT{110, 98, client.right - 24, 124}, DialogUiFont(), ThemeColors[UiColorTextSecondary], line);
    DrawLine(dc, Localized(GeneralMessages, MessageAbout), RECT{34, 138, client.right - 34, 282}, DialogUiFont(),
             ThemeColors[UiColorTextSecondary], DT_WORDBREAK);
    HBRUSH border = CreateSolidBrush(ThemeColors[UiColorBorder]);
    RECT separator{34, 312, client.right - 34, 313};
    FillRect(dc, &separator, border);
    DeleteObject(border);
    PaintDialogBorder(dc, client);
    EndPaint(window, &ps);
}

void DrawAboutItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlID == SettingsCloseButton) {
        DrawDialogCloseBox(item);
        return;
    }
    const bool lit = (item.itemState & ODS_SELECTED) || item.hwndItem == HoveredButton;
    HBRUSH fill = CreateSolidBrush(ThemeColors[lit ? UiColorActive : UiColorAccent]);
    FillRect(item.hDC, &item.rcItem, fill);
    DeleteObject(fill);
    wchar_t text[64] = {};
    GetWindowTextW(item.hwndItem, text, 64);
    RECT r = item.rcItem;
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, 0xFFFFFF);
    DrawTextW(item.hDC, text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
}

}  // namespace

HWND OpenAboutBox() {
    if (AboutWindow) return nullptr;
    static ATOM registered = 0;
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = AboutWndProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"VyrAbout";
        registered = RegisterClassW(&wc);
    }
    int x = 0, y = 0;
    CenterOverMainWindow(AboutWidth, AboutHeight, x, y);
    HWND box = CreateWindowExW(0, L"VyrAbout", Localized(MenuItemCaptions, ItemCaptionAbout), WS_POPUP | WS_CLIPCHILDREN, x, y,
                               AboutWidth, AboutHeight, MainWindow, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!box) return nullptr;
    AboutWindow = box;
    const struct {
        int Id;
        const wchar_t* Text;
        RECT Place;
    } buttons[] = {
        {SettingsOk, Localized(SettingsDialogCaptions, SettingsCaptionOk), {352, 320, 84, 28}},
        {SettingsCloseButton, L"", {414, 1, 46, 30}},
    };
    for (const auto& b : buttons) {
        HWND button = CreateWindowExW(0, L"BUTTON", b.Text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW,
                                      b.Place.left, b.Place.top, b.Place.right, b.Place.bottom, box,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(b.Id)), GetModuleHandleW(nullptr),
                                      nullptr);
        SetWindowSubclass(button, HoverTrackSubclassProc, 0, 0);
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(DialogUiFont()), FALSE);
    }
    DisableMainWindowForDialog();
    ShowWindow(box, SW_SHOW);
    UpdateWindow(box);
    SetFocus(GetDlgItem(box, SettingsOk));
    return box;
}

void RunAboutBox() {
    if (!OpenAboutBox()) return;
    RunDialogModalLoop(&AboutWindow);
}

LRESULT CALLBACK AboutWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        PaintAbout(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_DRAWITEM:
        DrawAboutItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_CTLCOLORBTN:
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    case WM_NCHITTEST:
        return DialogHitTest(window, lParam, 414, 459);
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCAPTION) {
            ReleaseCapture();
            SendMessageW(window, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
            return 0;
        }
        break;
    case WM_COMMAND:
        // Escape arrives as IDCANCEL from the dialog filtering of the modal loop.
        if (LOWORD(wParam) == SettingsOk || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == SettingsCloseButton)
            CloseDialogWindow(window);
        return 0;
    case WM_CLOSE:
        CloseDialogWindow(window);
        return 0;
    case WM_NCDESTROY:
        if (AboutWindow == window) AboutWindow = nullptr;
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
