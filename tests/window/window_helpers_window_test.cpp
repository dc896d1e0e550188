/*
 * Tests window helpers on real Win32 objects: the shared fonts, filling a rectangle on a memory
 * DC, centring a box over the main window, and setting the main window's title. MainWindowScope
 * swaps the global main window handle for one block and puts the old one back in its destructor.
 * That also happens when an ASSERT returns early. WorkAreaCentre computes the expected position
 * when centring falls back to the primary work area.
 */
#include <gtest/gtest.h>
#include <string>

#include "support/test_support.h"
#include "ui/main_window.h"
#include "ui/themes.h"
#include "ui/window_helpers.h"

namespace {

HWND NewTopWindow(int x, int y, int w, int h) {
    return CreateWindowExW(0, L"STATIC", L"x", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// Stands in for the main window for one test.
struct MainWindowScope {
    // Saves the global before replacing it, so the destructor can restore it on every exit from
    // the block.
    explicit MainWindowScope(HWND w) : saved(MainWindow) { MainWindow = w; }
    ~MainWindowScope() { MainWindow = saved; }
    HWND saved;
};

// Top-left corner of a w by h box centred in the primary work area. For a 0,0–1920,1040 area and a
// 200x100 box: x = (1920-200)/2 = 860, y = (1040-100)/2 = 470.
POINT WorkAreaCentre(int w, int h) {
    RECT wa{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
    return POINT{wa.left + (wa.right - w - wa.left) / 2, wa.top + (wa.bottom - h - wa.top) / 2};
}

}  // namespace

TEST(SharedFonts, SevenFontsWithTheirFacesHeightsAndWeights) {
    CreateSharedFonts();
    struct Expect { HFONT* font; const wchar_t* face; int height; int weight; };
    const Expect expected[] = {
        {&HexViewFont, L"Consolas", 15, 400}, {&TabTitleFont, L"Consolas", 12, 400},
        {&UiFont, L"Segoe UI", 12, 400},      {&PanelHeaderFont, L"Segoe UI", 14, 700},
        {&TitleFont, L"Segoe UI", 14, 700},   {&ListBoldFont, L"Segoe UI", 12, 700},
        {&MenuFont, L"Segoe UI", 14, 400},
    };
    for (int i = 0; i < SharedFontCount; ++i) {
        // SharedFontSpecs must list the globals in the same order as this table, so reordering
        // either one fails here.
        EXPECT_EQ(SharedFontSpecs[i].Font, expected[i].font) << i;  // creation order
        ASSERT_NE(*expected[i].font, nullptr) << i;
        LOGFONTW lf{};
        ASSERT_EQ(GetObjectW(*expected[i].font, sizeof(lf), &lf), (int)sizeof(lf));
        EXPECT_STREQ(lf.lfFaceName, expected[i].face) << i;
        // The expected heights are passed negated, which GDI reads as character height without
        // internal leading.
        EXPECT_EQ(lf.lfHeight, -expected[i].height) << i;
        EXPECT_EQ(lf.lfWeight, expected[i].weight) << i;
        EXPECT_FALSE(lf.lfItalic || lf.lfUnderline || lf.lfStrikeOut) << i;
    }
    DeleteSharedFonts();
    // Deleting must also reset each global handle to nullptr rather than leave it dangling.
    for (const Expect& e : expected) EXPECT_EQ(*e.font, nullptr);
}

TEST(WindowHelpersWin, FillRectWithColorFillsAndPutsTheBrushBack) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 20);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    // A brush of the test's own is selected so the test can check that the fill puts the DC's
    // previous brush back afterwards.
    HBRUSH own = CreateSolidBrush(RGB(0, 0, 0));
    SelectObject(dc, own);

    const COLORREF color = RGB(0x20, 0x80, 0xC0);
    HGDIOBJ result = FillRectWithColor(dc, RECT{2, 3, 10, 12}, color);
    EXPECT_EQ(GetPixel(dc, 2, 3), color);
    EXPECT_EQ(GetPixel(dc, 9, 11), color);
    // RECT right and bottom are exclusive: (9,11) is the last filled pixel and (10,12) lies
    // outside.
    EXPECT_NE(GetPixel(dc, 10, 12), color);
    // The returned object is the stock DC brush the fill used, not the brush selected afterwards.
    EXPECT_EQ(result, GetStockObject(DC_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), own);

    // The original bitmap goes back first, because GDI cannot delete a bitmap that is still
    // selected into a DC.
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteObject(own);
    ReleaseDC(nullptr, screen);
}

TEST(WindowHelpersWin, CentreOverTheMainWindowOrTheWorkArea) {
    HWND w = NewTopWindow(100, 100, 600, 400);
    ASSERT_NE(w, nullptr);
    int x = 0, y = 0;
    {
        MainWindowScope scope(w);
        CenterOverMainWindow(200, 100, x, y);
        // The window spans 100..700 by 100..500, so its centre is (400,300). A 200x100 box centred
        // there starts at (300,250).
        EXPECT_EQ(x, 300);
        EXPECT_EQ(y, 250);

        // A window whose centre lies on no monitor: the primary work area instead.
        SetWindowPos(w, nullptr, -30000, -30000, 600, 400, SWP_NOZORDER | SWP_NOACTIVATE);
        // At -30000 the window's centre lies on no monitor, so the box is placed in the primary
        // work area.
        CenterOverMainWindow(200, 100, x, y);
        POINT c = WorkAreaCentre(200, 100);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);

        // A minimised main window is restored first.
        SetWindowPos(w, nullptr, 100, 100, 600, 400, SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(w, SW_MINIMIZE);
        CenterOverMainWindow(200, 100, x, y);
        // Centring over a minimised window must restore it first rather than use its iconic
        // position.
        EXPECT_FALSE(IsIconic(w));
    }
    {
        // No main window: not around the screen's corner but in the work area.
        MainWindowScope scope(nullptr);
        // With no main window the box is centred in the work area, not placed at the screen's
        // origin.
        CenterOverMainWindow(200, 100, x, y);
        POINT c = WorkAreaCentre(200, 100);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    DestroyWindow(w);
}

TEST(WindowHelpersWin, TitleIsTheProductNameAndDarkModeIsHarmless) {
    HWND w = NewTopWindow(0, 0, 100, 100);
    {
        MainWindowScope scope(w);
        SetWindowTextW(w, L"something else");
        UpdateMainWindowTitle();
        wchar_t text[64] = {};
        GetWindowTextW(w, text, 64);
        // The title is expected to be replaced with the product name, whatever text was there
        // before.
        EXPECT_STREQ(text, L"Tarvelo");
    }
    {
        MainWindowScope scope(nullptr);
        UpdateMainWindowTitle();  // nothing to do, nothing to crash
    }
    // A null handle must be accepted without failing.
    ApplyDarkModeToWindow(nullptr);
    ApplyDarkModeToWindow(w);
    EXPECT_TRUE(IsWindow(w));
    DestroyWindow(w);
}
