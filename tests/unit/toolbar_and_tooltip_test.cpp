#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

#include "ui/commands.h"
#include "ui/toolbar.h"

TEST(Toolbar, ButtonsSitInARowOf28PixelSteps) {
    const RECT bar{0, 62, 1000, 92};
    RECT first = ToolbarButtonRect(bar, 0);
    EXPECT_EQ(first.left, 4);
    EXPECT_EQ(first.right, 30);
    EXPECT_EQ(first.top, 65);  // vertically centred
    EXPECT_EQ(first.bottom, 89);
    RECT last = ToolbarButtonRect(bar, 16);
    EXPECT_EQ(last.left, 4 + 28 * 16);
    EXPECT_EQ(last.right, 478);  // the row ends at x 478
}

TEST(Toolbar, HitTestFindsButtonsAndIgnoresGaps) {
    const RECT bar{0, 62, 1000, 92};
    struct Case {
        int X, Y, Expected;
    } cases[] = {
        {4, 70, 0},   {29, 70, 0},   {30, 70, -1},  // the 2 px gap
        {32, 70, 1},  {477, 88, 16}, {478, 70, -1},
        {10, 64, -1},                               // above the button, inside the bar
        {10, 61, -1},                               // outside the bar
        {2, 70, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(ToolbarButtonAt(bar, c.X, c.Y), c.Expected) << c.X << "," << c.Y;
    // A window narrower than the row cuts the last buttons off: they are not moved.
    const RECT narrow{0, 62, 300, 92};
    EXPECT_EQ(ToolbarButtonAt(narrow, 4 + 28 * 10 + 5, 70), 10);
    EXPECT_EQ(ToolbarButtonAt(narrow, 4 + 28 * 12 + 5, 70), -1);
    EXPECT_EQ(ToolbarButtonRect(narrow, 16).left, 4 + 28 * 16);
}

TEST(Toolbar, TableRunsOneCommandPerButtonWithItsOwnCaption) {
    const int commands[ToolbarButtonCount] = {CmdNewFile, CmdOpenFile, CmdSave,  CmdSaveAll, CmdCloseTab, CmdCloseAll,
                                              CmdCut,     CmdCopy,     CmdPaste, CmdUndo,    CmdRedo,     CmdFind,
                                              CmdReplace, CmdZoomIn,   CmdZoomOut, CmdToggleHexView, CmdSettings};
    std::set<int> columns;
    for (int i = 0; i < ToolbarButtonCount; ++i) {
        EXPECT_EQ(ToolbarTable[i].Command, commands[i]) << i;
        EXPECT_EQ(ToolbarTable[i].IconIndex, i);
        if (ToolbarTable[i].CaptionKind == 0) {
            EXPECT_TRUE(columns.insert(ToolbarTable[i].CaptionIndex).second) << i;
        }
    }
    EXPECT_EQ(ToolbarTable[11].CaptionIndex, 17);  // Find
    EXPECT_EQ(ToolbarTable[12].CaptionIndex, 18);  // Replace
    EXPECT_EQ(ToolbarTable[15].CaptionKind, 1);    // Hex Mode
}

TEST(Tooltip, TextIsCaptionAndShortcutOrTheFreeTextCutTo95Units) {
    EXPECT_EQ(TooltipTextFor(L"", L"New File", L"Ctrl+N"), L"New File (Ctrl+N)");
    EXPECT_EQ(TooltipTextFor(L"", L"Find", L"Ctrl+F"), L"Find (Ctrl+F)");
    EXPECT_EQ(TooltipTextFor(L"File path copied to clipboard", L"ignored", L"x"), L"File path copied to clipboard");
    EXPECT_EQ(TooltipTextFor(std::wstring(200, L'a'), L"", L"").size(), 95u);
    EXPECT_EQ(TooltipTextFor(L"", std::wstring(100, L'b'), L"Ctrl+N").size(), 95u);
}

TEST(Tooltip, SizeIsTheMeasuredTextPlusPadding) {
    SIZE s = TooltipSizeFor(100.7f, 15.2f);
    EXPECT_EQ(s.cx, 120);
    EXPECT_EQ(s.cy, 27);
    s = TooltipSizeFor(0, 0);  // measuring failed
    EXPECT_EQ(s.cx, 20);
    EXPECT_EQ(s.cy, 12);
    s = TooltipSizeFor(-5, -1);
    EXPECT_EQ(s.cx, 20);
    EXPECT_EQ(s.cy, 12);
}

TEST(Tooltip, PlacementStaysInsideTheWorkArea) {
    const RECT work{0, 0, 1920, 1040};
    struct Case {
        const char* Name;
        POINT A, B;
        int W, H;
        POINT Expected;
    } cases[] = {
        {"below the button", {100, 65}, {100, 89}, 120, 27, {96, 92}},
        {"last button near the right edge", {1900, 65}, {1900, 89}, 120, 27, {1920 - 120 - 2, 92}},
        {"near the bottom opens above", {100, 1010}, {100, 1034}, 120, 27, {96, 1010 - 27 - 3}},
        {"never left of the work area", {2, 65}, {2, 89}, 120, 27, {0, 92}},
        {"free text at the pointer", {500, 1030}, {500, 1030}, 200, 27, {496, 1030 - 27 - 3}},
    };
    for (const Case& c : cases) {
        POINT p = PlaceTooltip(c.A, c.B, c.W, c.H, work);
        EXPECT_EQ(p.x, c.Expected.x) << c.Name;
        EXPECT_EQ(p.y, c.Expected.y) << c.Name;
    }
    // A work area that does not start at 0 (second monitor left of the first).
    POINT p = PlaceTooltip({-1900, 65}, {-1900, 89}, 120, 27, RECT{-1920, 0, 0, 1040});
    EXPECT_EQ(p.x, -1904);
}

TEST(Tooltip, TimingStateMachine) {
    // Hidden: hovering a button waits for the delay.
    TooltipStep s = NextTooltipStep(TooltipState{0, -1}, TooltipEventSchedule, 3, 3);
    EXPECT_EQ(s.StartDelayTimer, 1);
    EXPECT_EQ(s.Next.PendingButton, 3);
    EXPECT_EQ(s.ShowButton, -1);
    // The delay ends on the same hot button: shown.
    s = NextTooltipStep(s.Next, TooltipEventDelayElapsed, -1, 3);
    EXPECT_EQ(s.KillDelayTimer, 1);
    EXPECT_EQ(s.ShowButton, 3);
    EXPECT_EQ(s.Next.PendingButton, -1);
    EXPECT_EQ(s.Next.Visible, 1);
    // Visible: the next button shows at once, no delay.
    s = NextTooltipStep(TooltipState{1, -1}, TooltipEventSchedule, 4, 4);
    EXPECT_EQ(s.ShowButton, 4);
    EXPECT_EQ(s.StartDelayTimer, 0);
    // The delay ends while another button is hot: not shown.
    s = NextTooltipStep(TooltipState{0, 2}, TooltipEventDelayElapsed, -1, 5);
    EXPECT_EQ(s.ShowButton, -1);
    EXPECT_EQ(s.Next.PendingButton, -1);
    s = NextTooltipStep(TooltipState{0, 2}, TooltipEventDelayElapsed, -1, -1);
    EXPECT_EQ(s.ShowButton, -1);
    // Leaving the toolbar (-1) hides and cancels a pending delay.
    s = NextTooltipStep(TooltipState{1, 6}, TooltipEventSchedule, -1, -1);
    EXPECT_EQ(s.KillDelayTimer, 1);
    EXPECT_EQ(s.HideWindow, 1);
    EXPECT_EQ(s.Next.Visible, 0);
    EXPECT_EQ(s.Next.PendingButton, -1);
    // After hiding, hovering waits again.
    s = NextTooltipStep(s.Next, TooltipEventSchedule, 7, 7);
    EXPECT_EQ(s.StartDelayTimer, 1);
    EXPECT_EQ(s.ShowButton, -1);
    // Hide with nothing pending touches no timer.
    s = NextTooltipStep(TooltipState{0, -1}, TooltipEventHide, -1, -1);
    EXPECT_EQ(s.KillDelayTimer, 0);
    EXPECT_EQ(s.HideWindow, 0);
}

// A toolbar painted before its icons are decoded is told exactly once when they are; one
// painted after draws them at once and nobody is told.
TEST(ToolbarIconLoad, TheSideThatComesSecondActs) {
    HWND window = reinterpret_cast<HWND>(static_cast<intptr_t>(0x1234));
    {
        IconLoadHandOff handOff;
        EXPECT_FALSE(handOff.EndedOrNote(window));
        EXPECT_FALSE(handOff.EndedOrNote(window)) << "a second paint during the load also waits";
        EXPECT_EQ(handOff.End(), window);
        EXPECT_TRUE(handOff.EndedOrNote(window));
    }
    {
        IconLoadHandOff handOff;
        EXPECT_EQ(handOff.End(), nullptr);
        EXPECT_TRUE(handOff.EndedOrNote(window));
    }
}

TEST(ToolbarIconLoad, APaintRacingTheLoadersEndIsNeverLeftWithoutIcons) {
    HWND window = reinterpret_cast<HWND>(static_cast<intptr_t>(0x1234));
    for (int round = 0; round < 300; ++round) {
        IconLoadHandOff handOff;
        HWND told = nullptr;
        std::thread loader([&] { told = handOff.End(); });
        const bool drawn = handOff.EndedOrNote(window);
        loader.join();
        // Either the paint drew the icons, or the window was told: never both, never neither.
        ASSERT_NE(drawn, told == window) << "round " << round;
        ASSERT_TRUE(told == nullptr || told == window);
    }
}
