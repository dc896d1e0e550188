// The off-screen buffer the painters share: what reaches the target, and when the bitmap is
// made again.
#include <gtest/gtest.h>

#include "base/paint_buffer.h"

namespace {

// A 20 x 20 target whose pixels can be read back.
struct Target {
    // Builds a 20 x 20 memory DC with a screen-compatible bitmap selected into it, and fills it
    // white so that any black pixel read back later can only have come from the buffer.
    Target() {
        HDC screen = GetDC(nullptr);
        Dc = CreateCompatibleDC(screen);
        Bitmap = CreateCompatibleBitmap(screen, 20, 20);
        ReleaseDC(nullptr, screen);
        Old = SelectObject(Dc, Bitmap);
        RECT all{0, 0, 20, 20};
        FillRect(Dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    // Puts the original object back before deleting the bitmap, so the bitmap is not deleted while
    // it is still selected into the DC.
    ~Target() {
        SelectObject(Dc, Old);
        DeleteObject(Bitmap);
        DeleteDC(Dc);
    }
    HDC Dc = nullptr;
    HBITMAP Bitmap = nullptr;
    HGDIOBJ Old = nullptr;
};

}  // namespace

TEST(PaintBuffer, ShowsOnlyTheAskedAreaAndRemakesTheBitmapForANewSize) {
    Target target;
    PaintBuffer buffer;
    HDC dc = buffer.Begin(target.Dc, 20, 20);
    ASSERT_TRUE(buffer.Buffering());
    // While buffering, Begin hands the painter a DC of its own rather than the target, so drawing
    // goes to the off-screen bitmap.
    ASSERT_NE(dc, target.Dc);
    RECT all{0, 0, 20, 20};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetPixel(target.Dc, 7, 7), RGB(255, 255, 255)) << "painting reached the target before Show";
    buffer.Show(RECT{5, 5, 10, 10});
    buffer.End();
    // The rectangle {5, 5, 10, 10} excludes its right and bottom edges: pixels 5 to 9 turn black,
    // while 4 and 10 stay white.
    EXPECT_EQ(GetPixel(target.Dc, 5, 5), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(target.Dc, 9, 9), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(target.Dc, 4, 4), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(target.Dc, 10, 10), RGB(255, 255, 255));

    // Keeping the handle lets the next Begin at the same 20 x 20 size be checked for reusing the
    // bitmap, not making a new one.
    const HBITMAP first = buffer.Bitmap();
    buffer.Begin(target.Dc, 20, 20);
    buffer.End();
    EXPECT_EQ(buffer.Bitmap(), first) << "the same size made a new bitmap";
    buffer.Begin(target.Dc, 30, 12);
    buffer.End();
    EXPECT_EQ(buffer.Size().cx, 30);
    EXPECT_EQ(buffer.Size().cy, 12);

    // No buffer for an empty area: the painter gets the target itself.
    EXPECT_EQ(buffer.Begin(target.Dc, 0, 12), target.Dc);
    EXPECT_FALSE(buffer.Buffering());
    buffer.Show(all);
    buffer.End();
    // A zero-width Begin followed by End leaves the buffer with no bitmap at all.
    EXPECT_EQ(buffer.Bitmap(), nullptr);

    buffer.Begin(target.Dc, 8, 8);
    buffer.End();
    // Release drops the bitmap and sets the size back to zero.
    buffer.Release();
    EXPECT_EQ(buffer.Bitmap(), nullptr);
    EXPECT_EQ(buffer.Size().cx, 0);
}
