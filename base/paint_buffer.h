// An off-screen bitmap a painter draws a whole frame into, so that one copy reaches the screen
// and nothing flickers. It is kept between paints and made again only when the size changes.
#pragma once
#include <windows.h>

class PaintBuffer {
public:
    PaintBuffer() = default;
    PaintBuffer(const PaintBuffer&) = delete;
    PaintBuffer& operator=(const PaintBuffer&) = delete;
    ~PaintBuffer() { Release(); }

    // The DC to paint a width x height frame into: the buffer's, compatible with target, or
    // target itself when no buffer can be made (the frame is then painted directly).
    HDC Begin(HDC target, int width, int height);
    // Copies `area` of the frame to the same place on Begin's target (nothing when unbuffered).
    void Show(const RECT& area) const;
    // Ends the paint; the bitmap stays for the next one.
    void End();
    // Frees the bitmap (its window is going).
    void Release();

    bool Buffering() const { return memory_ != nullptr; }
    HBITMAP Bitmap() const { return bitmap_; }
    SIZE Size() const { return size_; }

private:
    HBITMAP bitmap_ = nullptr;
    SIZE size_{};
    HDC target_ = nullptr;
    HDC memory_ = nullptr;
    HGDIOBJ old_ = nullptr;
};
