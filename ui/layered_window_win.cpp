/*
 * Copies a GDI+ bitmap into a temporary 32-bit top-down DIB section and passes it to
 * UpdateLayeredWindow with per-pixel alpha, sizing the window to the picture. Pixels are read as
 * premultiplied ARGB because the AC_SRC_ALPHA blend expects premultiplied colour. The DIB and the
 * screen DC are released whether or not the update succeeds.
 */
#include "ui/layered_window.h"
#include <cstring>

bool PresentLayeredBitmap(HWND window, Gdiplus::Bitmap& picture) {
    const int w = static_cast<int>(picture.GetWidth()), h = static_cast<int>(picture.GetHeight());
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool shown = false;
    Gdiplus::BitmapData data{};
    Gdiplus::Rect all(0, 0, w, h);
    if (dib && bits && picture.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) == Gdiplus::Ok) {
        // A 32-bit DIB row is exactly w*4 bytes with no padding, while GDI+ rows advance by
        // Stride; with a negative height, row 0 is the top in both.
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<BYTE*>(bits) + static_cast<size_t>(y) * w * 4,
                        static_cast<const BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride,
                        static_cast<size_t>(w) * 4);
        picture.UnlockBits(&data);
        HDC memory = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(memory, dib);
        SIZE size{w, h};
        POINT source{0, 0};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        shown = UpdateLayeredWindow(window, screen, nullptr, &size, memory, &source, 0, &blend, ULW_ALPHA) != FALSE;
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    if (dib) DeleteObject(dib);
    ReleaseDC(nullptr, screen);
    return shown;
}
