// Painting and hit testing of the toolbar, its icons, and the layered tooltip window.
#include "ui/toolbar.h"
#include "ui/layered_window.h"

#include "ui/gdiplus_include.h"
#include "ui/layout.h"
#include "base/localization.h"
#include "ui/main_window.h"
#include "ui/menu_bar.h"
#include "ui/menu_model.h"
#include "ui/mouse_input.h"
#include "ui/themes.h"

#include <cstring>
#include <memory>

int ToolbarHotButton = -1;
// The button whose tooltip waits for the delay timer, -1 for none; it is written only from a
// step's Next state in ApplyTooltipStep, so it always follows the state machine.
int TooltipPendingButton = -1;
std::wstring TooltipText;
POINT TooltipAnchorPoint{};
HWND TooltipWindow = nullptr;
Gdiplus::Bitmap* ToolbarIcons[ToolbarButtonCount] = {};

namespace {

// Set by the first StartLoadingToolbarIcons call, so later calls neither start a second loader
// thread nor decode the icons again.
int ToolbarIconsLoaded = 0;

// COLORREF packs red in its low byte while GDI+ takes alpha, red, green and blue separately, so
// each component is taken out with the GetXValue macros.
Gdiplus::Color GdiplusColor(COLORREF c, BYTE alpha = 255) {
    return Gdiplus::Color(alpha, GetRValue(c), GetGValue(c), GetBValue(c));
}

// False before the tooltip window exists, so the state machine then sees a hidden tooltip.
bool TooltipVisible() { return TooltipWindow && IsWindowVisible(TooltipWindow); }

// The effects run in a fixed order: the pending button is stored before ShowTooltip runs. Without
// a main window, the timer effects are skipped and only the state and the tooltip window change.
void ApplyTooltipStep(const TooltipStep& step) {
    if (step.KillDelayTimer && MainWindow) KillTimer(MainWindow, TimerTooltipDelay);
    TooltipPendingButton = step.Next.PendingButton;
    if (step.StartDelayTimer && MainWindow) SetTimer(MainWindow, TimerTooltipDelay, TooltipDelayMs, nullptr);
    if (step.HideWindow && TooltipVisible()) ShowWindow(TooltipWindow, SW_HIDE);
    if (step.ShowButton >= 0) ShowTooltip(step.ShowButton);
}

// Kind 1 reads entry 0 of HexModeCaption; any other kind reads column CaptionIndex of
// MenuItemCaptions.
std::wstring ButtonCaption(int index) {
    const ToolbarButton& b = ToolbarTable[index];
    return b.CaptionKind == 1 ? Localized(HexModeCaption, 0) : Localized(MenuItemCaptions, b.CaptionIndex);
}

}  // namespace

// The bytes are copied into a stream over a global memory block that the stream frees on Release.
// The stream is rewound because FromStream reads from the current position, and the decoded image
// is drawn scaled into a new 18 x 18 ARGB bitmap. The decoded image and the stream are released on
// every path; the caller owns the result.
Gdiplus::Bitmap* DecodeToolbarIcon(const void* bytes, size_t size) {
    if (!bytes || size == 0) return nullptr;
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) || !stream) return nullptr;
    ULONG written = 0;
    LARGE_INTEGER start{};
    Gdiplus::Bitmap* decoded = nullptr;
    // A size above the ULONG range is truncated by the cast, so written differs from size and the
    // copy is refused.
    if (SUCCEEDED(stream->Write(bytes, static_cast<ULONG>(size), &written)) && written == size &&
        SUCCEEDED(stream->Seek(start, STREAM_SEEK_SET, nullptr)))
        decoded = Gdiplus::Bitmap::FromStream(stream);
    Gdiplus::Bitmap* icon = nullptr;
    // FromStream can hand back an object whose status is a failure, so both the status and the
    // width are checked.
    if (decoded && decoded->GetLastStatus() == Gdiplus::Ok && decoded->GetWidth() > 0) {
        icon = new Gdiplus::Bitmap(ToolbarIconSize, ToolbarIconSize, PixelFormat32bppARGB);
        if (icon->GetLastStatus() == Gdiplus::Ok) {
            Gdiplus::Graphics g(icon);
            g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
            g.DrawImage(decoded, 0, 0, ToolbarIconSize, ToolbarIconSize);
        } else {
            delete icon;
            icon = nullptr;
        }
    }
    delete decoded;
    stream->Release();
    return icon;
}

namespace {

HANDLE ToolbarIconLoader = nullptr;
IconLoadHandOff ToolbarIconsHandOff;

// Resource type 10 is RT_RCDATA. A missing resource leaves its slot null, so that button draws its
// Glyph text instead. Results go to the slot IconIndex, not to i.
void DecodeAllToolbarIcons() {
    for (int i = 0; i < ToolbarButtonCount; ++i) {
        HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(ToolbarIconResourceFirst + i), MAKEINTRESOURCEW(10));
        if (!found) continue;
        HGLOBAL loaded = LoadResource(nullptr, found);
        const void* bytes = loaded ? LockResource(loaded) : nullptr;
        ToolbarIcons[ToolbarTable[i].IconIndex] = DecodeToolbarIcon(bytes, SizeofResource(nullptr, found));
    }
}

// COM is started for this thread because the stream decoding runs here; it is stopped only when it
// started. End runs after every icon is stored, so a noted window is told only when all icons are
// in place.
DWORD WINAPI ToolbarIconLoaderThread(void*) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    DecodeAllToolbarIcons();
    if (SUCCEEDED(com)) CoUninitialize();
    if (HWND painted = ToolbarIconsHandOff.End()) PostMessageW(painted, ToolbarIconsReadyMessage, 0, 0);
    return 0;
}

}  // namespace

// The thread is joined, its handle closed and cleared, so later calls return at once. The hand-off
// is reset for a later load.
void FinishLoadingToolbarIcons() {
    if (!ToolbarIconLoader) return;
    WaitForSingleObject(ToolbarIconLoader, INFINITE);
    CloseHandle(ToolbarIconLoader);
    ToolbarIconLoader = nullptr;
    ToolbarIconsHandOff.Reset();
}

namespace {

// Whether the icons can be drawn now. A paint does not wait for the loader: while it runs, the
// window is noted and gets ToolbarIconsReadyMessage when the icons are there.
bool ToolbarIconsReady(HWND window) {
    // No loader handle means no load was started, the icons were decoded synchronously, or the
    // load was already joined.
    if (!ToolbarIconLoader) return true;
    // A paint with a window never blocks: while the loader runs, the window is noted and false is
    // returned. A null window waits for the loader instead.
    if (window && !ToolbarIconsHandOff.EndedOrNote(window)) return false;
    // The load has ended (or there is no window to note), so the thread is joined before the icons
    // are read.
    FinishLoadingToolbarIcons();
    return true;
}

}  // namespace

void StartLoadingToolbarIcons() {
    if (ToolbarIconsLoaded) return;
    ToolbarIconsLoaded = 1;
    // If no thread can be made, the icons are decoded here; the handle stays null, so
    // ToolbarIconsReady reports them ready.
    ToolbarIconLoader = CreateThread(nullptr, 0, ToolbarIconLoaderThread, nullptr, 0, nullptr);
    if (!ToolbarIconLoader) DecodeAllToolbarIcons();
}

// Layout.Toolbar and (x, y) are both in the main window's client coordinates.
int HitTestToolbar(int x, int y) { return ToolbarButtonAt(Layout.Toolbar, x, y); }

void PaintToolbar(HDC dc) {
    const bool iconsReady = ToolbarIconsReady(MainWindow);
    const RECT& bar = Layout.Toolbar;
    FillRectWithColor(dc, bar, ThemeColors[UiColorBar]);
    std::unique_ptr<Gdiplus::Graphics> graphics;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = GetTextColor(dc);
    HGDIOBJ oldFont = SelectObject(dc, UiFont ? (HGDIOBJ)UiFont : GetStockObject(DEFAULT_GUI_FONT));
    for (int i = 0; i < ToolbarButtonCount; ++i) {
        RECT r = ToolbarButtonRect(bar, i);
        const bool hot = i == ToolbarHotButton;
        if (hot) FillRectWithColor(dc, r, ThemeColors[UiColorHover]);
        // Until the icons are ready, only the background and the hover highlight are drawn.
        if (!iconsReady) continue;  // drawn when the icons are there, without a text flashing first
        if (Gdiplus::Bitmap* icon = ToolbarIcons[ToolbarTable[i].IconIndex]) {
            // A Graphics on the dc flushes its drawing only when destroyed; GDI text below
            // touches other pixels, so one object for the whole row is enough.
            if (!graphics) graphics = std::make_unique<Gdiplus::Graphics>(dc);
            // The offsets centre the 18 px icon in a 26 x 24 button: (26 - 18) / 2 = 4 and (24 -
            // 18) / 2 = 3.
            graphics->DrawImage(icon, static_cast<int>(r.left + 4), static_cast<int>(r.top + 3), ToolbarIconSize,
                                ToolbarIconSize);
        } else {
            SetTextColor(dc, ThemeColors[hot ? UiColorText : UiColorTextSecondary]);
            DrawTextW(dc, ToolbarTable[i].Glyph, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    // Destroying the Graphics flushes the icons before the DC state is restored and the border
    // line is drawn.
    graphics.reset();
    SelectObject(dc, oldFont);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    FillRectWithColor(dc, RECT{bar.left, bar.bottom - 1, bar.right, bar.bottom}, ThemeColors[UiColorBorder]);
}

void ScheduleToolbarTooltip(int index) {
    // The current state is built from the real window's visibility and the stored pending button.
    ApplyTooltipStep(NextTooltipStep(TooltipState{TooltipVisible() ? 1 : 0, TooltipPendingButton},
                                     TooltipEventSchedule, index, ToolbarHotButton));
}

void HideTooltip() {
    ApplyTooltipStep(NextTooltipStep(TooltipState{TooltipVisible() ? 1 : 0, TooltipPendingButton}, TooltipEventHide,
                                     -1, ToolbarHotButton));
}

void ShowTooltip(int index) {
    if (!TooltipWindow) return;
    const bool freeText = !TooltipText.empty();
    // An out-of-range index matters only when there is no free text, since free text wins over the
    // button.
    if (!freeText && (index < 0 || index >= ToolbarButtonCount)) return;
    const std::wstring text =
        freeText ? TooltipTextFor(TooltipText, L"", L"")
                 : TooltipTextFor(L"", ButtonCaption(index), ToolbarTable[index].ShortcutText);

    HDC screen = GetDC(nullptr);
    Gdiplus::Font font(screen, UiFont ? UiFont : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    ReleaseDC(nullptr, screen);
    const Gdiplus::StringFormat* format = Gdiplus::StringFormat::GenericTypographic();
    Gdiplus::RectF measured(0, 0, 0, 0);
    {
        Gdiplus::Bitmap scratch(1, 1, PixelFormat32bppARGB);
        Gdiplus::Graphics g(&scratch);
        Gdiplus::RectF box(0, 0, 4000, 200);
        // A failed measure counts as an empty text, so TooltipSizeFor still gives a valid size.
        if (g.MeasureString(text.c_str(), static_cast<INT>(text.size()), &font, box, format, &measured) !=
            Gdiplus::Ok)
            measured = Gdiplus::RectF(0, 0, 0, 0);
    }
    const SIZE size = TooltipSizeFor(measured.Width, measured.Height);
    const int w = size.cx, h = size.cy;
    // Negative measures become 0, as they do in TooltipSizeFor.
    const float textWidth = measured.Width > 0 ? measured.Width : 0.0f;
    const float textHeight = measured.Height > 0 ? measured.Height : 0.0f;

    Gdiplus::Bitmap image(w, h, PixelFormat32bppPARGB);
    {
        Gdiplus::Graphics g(&image);
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
        g.Clear(Gdiplus::Color(0, 0, 0, 0));
        const struct {
            int Spread;
            BYTE Alpha;
            float Radius;
        } shadows[2] = {{4, 24, 5}, {2, 42, 4}};
        for (const auto& s : shadows) {
            Gdiplus::GraphicsPath path;
            AddRoundedRectPath(path, static_cast<float>(1 - s.Spread), static_cast<float>(3 - s.Spread),
                               static_cast<float>(w - 2 + 2 * s.Spread), static_cast<float>(h - 2 + 2 * s.Spread),
                               s.Radius);
            Gdiplus::SolidBrush shade(Gdiplus::Color(s.Alpha, 0, 0, 0));
            g.FillPath(&shade, &path);
        }
        Gdiplus::GraphicsPath body;
        AddRoundedRectPath(body, 1, 1, static_cast<float>(w - 2), static_cast<float>(h - 2), 3);
        Gdiplus::SolidBrush fill(GdiplusColor(ThemeColors[UiColorPopup]));
        g.FillPath(&fill, &body);
        Gdiplus::Pen outline(GdiplusColor(ThemeColors[UiColorBorder]), 1.0f);
        g.DrawPath(&outline, &body);
        Gdiplus::SolidBrush ink(GdiplusColor(ThemeColors[UiColorText]));
        // The box is inset (8, 4) from the rounded body. It gets 6 px of extra width and 4 px of
        // extra height over the measure.
        Gdiplus::RectF textBox(8, 4, textWidth + 6, textHeight + 4);
        g.DrawString(text.c_str(), static_cast<INT>(text.size()), &font, textBox, format, &ink);
    }
    PresentLayeredBitmap(TooltipWindow, image);

    POINT a{}, b{};
    if (freeText) {
        // For free text, both anchors are the pointer, so PlaceTooltip puts the tooltip 3 px below
        // the pointer, or above it near the work area's bottom.
        a = b = TooltipAnchorPoint;
    } else {
        const RECT button = ToolbarButtonRect(Layout.Toolbar, index);
        a = POINT{button.left, button.top};
        b = POINT{button.left, button.top + ToolbarButtonHeight};
        if (MainWindow) {
            ClientToScreen(MainWindow, &a);
            ClientToScreen(MainWindow, &b);
        }
    }
    MONITORINFO monitor{sizeof(monitor)};
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // The work area defaults to the primary screen's size; it becomes the nearest monitor's work
    // area when GetMonitorInfoW succeeds.
    if (GetMonitorInfoW(MonitorFromWindow(MainWindow, MONITOR_DEFAULTTONEAREST), &monitor)) work = monitor.rcWork;
    const POINT at = PlaceTooltip(a, b, w, h, work);
    SetWindowPos(TooltipWindow, HWND_TOPMOST, at.x, at.y, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (freeText && MainWindow) {
        // The hide timer is restarted on each show, so each new free text stays 1800 ms.
        KillTimer(MainWindow, TimerTooltipHide);
        SetTimer(MainWindow, TimerTooltipHide, TooltipFreeTextMs, nullptr);
    }
}

// The tooltip's pixels come from PresentLayeredBitmap, so WM_PAINT only validates and erasing is
// suppressed. HTTRANSPARENT passes mouse input to the window beneath.
LRESULT CALLBACK TooltipWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
