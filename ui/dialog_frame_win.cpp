// The frame of the custom dialogs: class, window, title strip, close box, hover tracking,
// moving by the title strip and the modal loop.
#include "ui/dialog_frame.h"

#include <commctrl.h>
#include <windowsx.h>

#include "ui/startup_handoff.h"
#include "search/quick_open.h"
#include "ui/main_window.h"
#include "ui/themes.h"
#include "ui/window_helpers.h"

// The one owner-drawn button under the mouse, set and cleared only by HoverTrackSubclassProc;
// DrawCloseBox lights the close box when its handle equals this.
HWND HoveredButton = nullptr;

namespace {

// Rows 0 to 31 form the strip: painted in the bar colour, with a border-coloured line on row 31,
// and HitTest treats them as the drag area.
constexpr int TitleStripHeight = 32;
constexpr int CloseBoxWidth = 46;
constexpr COLORREF CloseHoverColor = 0x3A39C4;
constexpr COLORREF White = 0xFFFFFF;

// The brush is made and deleted on every call, so no GDI object outlives the fill.
void FillSolid(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// The old pen goes back into the DC before the new one is deleted, because a pen still selected
// into a DC should not be deleted.
void Stroke(HDC dc, int x1, int y1, int x2, int y2, COLORREF color) {
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Background, title strip with the small icon and the title.
void PaintFrameStart(HDC dc, const RECT& client, const wchar_t* title) {
    // Each fill paints over the one before: the whole client first, then the strip, then the
    // strip's bottom line on row 31.
    FillSolid(dc, client, ThemeColors[UiColorWindow]);
    FillSolid(dc, RECT{0, 0, client.right, TitleStripHeight}, ThemeColors[UiColorBar]);
    FillSolid(dc, RECT{0, TitleStripHeight - 1, client.right, TitleStripHeight}, ThemeColors[UiColorBorder]);
    // An 18 px icon at y 7 sits centred in the 32 px strip, since (32 - 18) / 2 = 7.
    if (AppIconSmall) DrawIconEx(dc, 12, 7, AppIconSmall, 18, 18, 0, nullptr, DI_NORMAL);
    HGDIOBJ old = SelectObject(dc, DialogTitleFont());
    // The title starts after the icon (12 + 18 plus a gap) and stops 52 px from the right, clear
    // of the 46 px close box; DT_NOPREFIX shows an ampersand as itself.
    RECT r{38, 0, client.right - 52, TitleStripHeight};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ThemeColors[UiColorText]);
    DrawTextW(dc, title, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, old);
}

void PaintFrame(const DialogFrame& frame, HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    PaintFrameStart(dc, client, frame.Title());
    // The body is painted after the strip and before the border, so the 1 px FrameRect edge always
    // lies on top of whatever the body draws.
    frame.PaintBody(dc, client);
    HBRUSH border = CreateSolidBrush(ThemeColors[UiColorBorder]);
    FrameRect(dc, &client, border);
    DeleteObject(border);
    EndPaint(window, &ps);
}

void DrawCloseBox(const DRAWITEMSTRUCT& item) {
    const RECT r = item.rcItem;
    // Lit while hovered or while pressed (ODS_SELECTED), so the red fill stays during a click even
    // after the mouse leaves.
    const bool lit = item.hwndItem == HoveredButton || (item.itemState & ODS_SELECTED);
    FillSolid(item.hDC, r, lit ? CloseHoverColor : ThemeColors[UiColorBar]);
    // The cross is two 10 px diagonals through the centre; for a 46 x 30 box at the origin the
    // centre is (23, 15), so the lines run from (18, 10) to (28, 20) and from (28, 10) to (18,
    // 20).
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const COLORREF stroke = lit ? White : ThemeColors[UiColorTextSecondary];
    Stroke(item.hDC, cx - 5, cy - 5, cx + 5, cy + 5, stroke);
    Stroke(item.hDC, cx + 5, cy - 5, cx - 5, cy + 5, stroke);
}

// The title strip moves the dialog, except over the close box.
LRESULT HitTest(const DialogFrame& frame, HWND dialog, LPARAM screenPoint) {
    // GET_X_LPARAM keeps the sign, which matters for screen coordinates on monitors left of or
    // above the primary one.
    POINT p{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    ScreenToClient(dialog, &p);
    const int closeLeft = frame.Width - CloseBoxWidth;
    // This rectangle matches the close button made in ShowDialogFrame (x from Width - 46, y 1 to
    // 30), so a click there reaches the button instead of starting a drag; with Width 480 that is
    // x 434 to 479.
    if (p.x >= closeLeft && p.x <= frame.Width - 1 && p.y >= 1 && p.y <= 30) return HTCLIENT;
    return p.y < TitleStripHeight ? HTCAPTION : HTCLIENT;
}

}  // namespace

HFONT DialogUiFont() { return UiFont ? UiFont : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }
HFONT DialogTitleFont() { return TitleFont ? TitleFont : DialogUiFont(); }

HWND CreateDialogFrame(const DialogFrame& frame) {
    // Only one window per frame: a second call while the dialog is open returns null and creates
    // nothing.
    if (*frame.Window) return nullptr;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    // The class is registered the first time only; wc is reset before filling because the failed
    // lookup may have left it partly written.
    if (!GetClassInfoW(instance, frame.ClassName, &wc)) {
        wc = WNDCLASSW{};
        wc.lpfnWndProc = frame.Procedure;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = frame.ClassName;
        RegisterClassW(&wc);
    }
    int x = 0, y = 0;
    CenterOverMainWindow(frame.Width, frame.Height, x, y);
    // WS_POPUP gives no system caption or border, which is why this file paints the strip and edge
    // itself; owning the popup by MainWindow keeps it above the main window.
    HWND dialog = CreateWindowExW(0, frame.ClassName, frame.Title(), WS_POPUP | WS_CLIPCHILDREN, x, y, frame.Width,
                                  frame.Height, MainWindow, nullptr, instance, nullptr);
    if (dialog) *frame.Window = dialog;
    return dialog;
}

void ShowDialogFrame(const DialogFrame& frame, HWND dialog, HWND focus) {
    // Created after the dialog's own controls so it comes last in the tab order; y 1 and height 30
    // keep it inside the 1 px border and above the strip's line on row 31.
    HWND close = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW,
                                 frame.Width - CloseBoxWidth, 1, CloseBoxWidth, 30, dialog,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(DialogCloseBoxId)),
                                 GetModuleHandleW(nullptr), nullptr);
    SetWindowSubclass(close, HoverTrackSubclassProc, 0, 0);
    SendMessageW(close, WM_SETFONT, reinterpret_cast<WPARAM>(DialogUiFont()), FALSE);
    DisableMainWindowForDialog();
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
    SetFocus(focus);
}

LRESULT DialogFrameProc(const DialogFrame& frame, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        PaintFrame(frame, window);
        return 0;
    // PaintFrame fills the whole client area, so skipping the erase avoids a flash of the class
    // background.
    case WM_ERASEBKGND:
        return 1;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.CtlID == DialogCloseBoxId) DrawCloseBox(item);
        else frame.DrawItem(item);
        return TRUE;
    }
    // A null brush leaves static and button backgrounds unpainted, so the body painted by the
    // frame shows through behind them.
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    case WM_NCHITTEST:
        return HitTest(frame, window, lParam);
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCAPTION) {
            // Releasing capture and sending SC_MOVE with HTCAPTION starts the system's own move
            // loop, which drags the borderless popup as if by a real caption.
            ReleaseCapture();
            SendMessageW(window, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
            return 0;
        }
        break;
    case WM_CLOSE:
        CloseDialogWindow(window);
        return 0;
    case WM_NCDESTROY:
        // This is the last message a window gets; clearing *frame.Window here is what ends
        // RunDialogModalLoop and lets CreateDialogFrame open the dialog again.
        if (*frame.Window == window) *frame.Window = nullptr;
        break;
    default: {
        LRESULT result = 0;
        // Messages handled above never reach frame.Message, so a dialog cannot override painting,
        // hit testing or closing.
        if (frame.Message(window, message, wParam, lParam, result)) return result;
        break;
    }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK HoverTrackSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_MOUSEMOVE) {
        // The button is repainted only when the hover moves onto it, not on every mouse move.
        if (HoveredButton != window) {
            HoveredButton = window;
            InvalidateRect(window, nullptr, FALSE);
        }
        // Re-armed on each move, because the system sends WM_MOUSELEAVE only once for each
        // tracking request.
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
    } else if (message == WM_MOUSELEAVE && HoveredButton == window) {
        HoveredButton = nullptr;
        InvalidateRect(window, nullptr, FALSE);
    } else if (message == WM_NCDESTROY) {
        // Clearing here means DrawCloseBox never compares against a destroyed handle; the subclass
        // is removed as the button goes.
        if (HoveredButton == window) HoveredButton = nullptr;
        RemoveWindowSubclass(window, HoverTrackSubclassProc, 0);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

void DisableMainWindowForDialog() {
    // The quick-open popup is topmost and owned by the main window: left open, it would stay
    // usable over the dialog and could run another dialog from there.
    if (PaletteWindow && IsWindowVisible(PaletteWindow)) ShowWindow(PaletteWindow, SW_HIDE);
    if (MainWindow) EnableWindow(MainWindow, FALSE);
}

void CloseDialogWindow(HWND dialog) {
    if (MainWindow) {
        // The owner is enabled before the dialog is destroyed, so Windows can give the activation
        // back to it rather than to another application.
        EnableWindow(MainWindow, TRUE);
        SetForegroundWindow(MainWindow);
    }
    DestroyWindow(dialog);
}

void RunDialogModalLoop(HWND* window) {
    MSG msg{};
    while (*window) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        // GetMessageW returns 0 for WM_QUIT and -1 on failure; both end the loop.
        if (got == 0 || got == -1) {
            // The program is ending: the dialog goes with it, the main loop still gets the quit.
            if (*window) CloseDialogWindow(*window);
            // The quit is posted again with its exit code so the main message loop also sees it;
            // an error return posts nothing.
            if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // IsDialogMessageW gives Tab and arrow key navigation between the controls; *window is
        // checked again because GetMessageW can deliver sent messages that destroy the dialog.
        if (*window && IsDialogMessageW(*window, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (MainWindow) {
        // The whole main window is repainted, as parts of it were covered by the dialog.
        InvalidateRect(MainWindow, nullptr, FALSE);
        UpdateWindow(MainWindow);
    }
}
