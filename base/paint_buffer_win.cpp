/*
 * Begin makes the bitmap or reuses it, and selects it into a fresh memory DC. Show copies from
 * that DC to the target. End restores and deletes the DC but keeps the bitmap for the next paint.
 */
#include "base/paint_buffer.h"

HDC PaintBuffer::Begin(HDC target, int width, int height) {
    target_ = target;
    // A size change, or no bitmap from an earlier failed attempt, discards the old bitmap. A zero
    // or negative size leaves none, so the frame is painted directly.
    if (!bitmap_ || size_.cx != width || size_.cy != height) {
        Release();
        if (width > 0 && height > 0) bitmap_ = CreateCompatibleBitmap(target, width, height);
        if (bitmap_) size_ = {width, height};
    }
    memory_ = bitmap_ ? CreateCompatibleDC(target) : nullptr;
    if (!memory_) return target;
    old_ = SelectObject(memory_, bitmap_);
    return memory_;
}

void PaintBuffer::Show(const RECT& area) const {
    if (memory_)
        BitBlt(target_, area.left, area.top, area.right - area.left, area.bottom - area.top, memory_, area.left,
               area.top, SRCCOPY);
}

void PaintBuffer::End() {
    if (memory_) {
        SelectObject(memory_, old_);
        DeleteDC(memory_);
    }
    memory_ = nullptr;
    old_ = nullptr;
    target_ = nullptr;
}

void PaintBuffer::Release() {
    if (bitmap_) DeleteObject(bitmap_);
    bitmap_ = nullptr;
    size_ = {};
}
