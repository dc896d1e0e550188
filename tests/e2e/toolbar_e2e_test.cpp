// The running program's toolbar: its icons come from the executable's resources, a click on a
// button runs the button's command, and a screenshot of the window is kept as an artefact.
#include <gtest/gtest.h>
#include <Scintilla.h>
#include "e2e/e2e_support.h"
#include "support/test_support.h"

namespace {

// Toolbar buttons: 26 x 24 from x 4 + 28 i, centred in the band from y 62 to 92.
LPARAM ToolbarButtonCentre(int index) { return MAKELPARAM(4 + 28 * index + 13, 62 + 3 + 12); }

}  // namespace

TEST(ToolbarE2E, IconsShowAndAButtonRunsItsCommand) {
    std::wstring folder = PrepareAppFolder(L"toolbar");
    std::wstring file = folder + L"\\notes.txt";
    WriteFileBytes(file, "alpha beta\n");
    RunningApp app = StartApp(folder, L"\"" + file + L"\"");
    ASSERT_NE(app.Window, nullptr) << "main window did not appear";
    Sleep(500);
    RedrawWindow(app.Window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Sleep(300);

    // The icons are drawn, not the glyph fallback: the first button's area holds colours that
    // no theme's bar has (the page icon's green square).
    HDC screen = GetDC(nullptr);
    POINT origin{0, 0};
    ClientToScreen(app.Window, &origin);
    int coloured = 0;
    for (int y = 65; y < 89; ++y)
        for (int x = 4; x < 30; ++x) {
            COLORREF c = GetPixel(screen, origin.x + x, origin.y + y);
            if (c == CLR_INVALID) continue;
            int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            if (g > r + 40 && g > b + 40) ++coloured;
        }
    ReleaseDC(nullptr, screen);
    SaveScreenshotPng(app.Window, ArtifactsFolder() + L"\\toolbar.png");
    EXPECT_GT(coloured, 4) << "the New File icon is not drawn";

    // Zoom In (button 13) zooms the editor one step.
    HWND editor = FindVisibleEditor(app.Window);
    ASSERT_NE(editor, nullptr);
    const LRESULT zoom = SendMessageW(editor, SCI_GETZOOM, 0, 0);
    SendMessageW(app.Window, WM_LBUTTONDOWN, MK_LBUTTON, ToolbarButtonCentre(13));
    SendMessageW(app.Window, WM_LBUTTONUP, 0, ToolbarButtonCentre(13));
    EXPECT_EQ(SendMessageW(editor, SCI_GETZOOM, 0, 0), zoom + 1);
    CloseApp(app);
}
