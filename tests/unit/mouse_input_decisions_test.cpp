#include <gtest/gtest.h>

#include <climits>

#include "documents/encoding.h"
#include "editor/editor_subclass.h"
#include "editor/hex_view.h"
#include "ui/commands.h"
#include "ui/layout.h"
#include "ui/mouse_input.h"

TEST(SplitterDrag, ClampsTheLeftPaneBetweenBothMargins) {
    struct Case {
        int X, Left, Width, Expected;
    } cases[] = {
        {300, 100, 800, 200},   // free
        {150, 100, 800, 80},    // closer than 80 px to the left edge
        {0, 100, 800, 80},      // far left of the area
        {860, 100, 800, 714},   // closer than 86 px to the right edge
        {2000, 100, 800, 714},  // far right
        {180, 100, 800, 80},    // exactly 80 px
        {814, 100, 800, 714},   // exactly 86 px from the right
        {120, 100, 60, 0},      // a column narrower than both margins never gives a negative pane
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampSplitPosition(c.X, c.Left, c.Width), c.Expected) << "x=" << c.X << " width=" << c.Width;
}

TEST(TabDrag, StartsOnlyAfterMoreThanFivePixels) {
    struct Case {
        int Pressed, X;
        bool Starts;
    } cases[] = {{100, 105, false}, {100, 95, false}, {100, 106, true}, {100, 94, true}, {100, 100, false}};
    for (const Case& c : cases) EXPECT_EQ(TabDragStarts(c.Pressed, c.X), c.Starts) << c.X;
}

TEST(TabDrag, SwapsOnlyWithAnotherTabOfTheSamePinnedState) {
    struct Case {
        int Dragged, Target, DraggedPinned, TargetPinned;
        bool Swaps;
    } cases[] = {
        {1, 2, 0, 0, true},  {2, 1, 1, 1, true},   {1, 0, 0, 1, false},  // unpinned over pinned
        {0, 1, 1, 0, false}, {1, 1, 0, 0, false},  {1, -1, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabDragSwaps(c.Dragged, c.Target, c.DraggedPinned, c.TargetPinned), c.Swaps)
            << c.Dragged << "->" << c.Target;
}

TEST(TabDrag, ActiveIndexFollowsTheSwap) {
    EXPECT_EQ(ActiveIndexAfterSwap(1, 1, 2), 2);  // the dragged tab was active
    EXPECT_EQ(ActiveIndexAfterSwap(2, 1, 2), 1);  // the target was active
    EXPECT_EQ(ActiveIndexAfterSwap(0, 1, 2), 0);
}

TEST(TabBarPress, CloseCrossIsTwelvePixelsBeforeTheRightEdge) {
    struct Case {
        int Right, X;
        bool Hit;
    } cases[] = {{300, 282, true}, {300, 294, true}, {300, 281, false}, {300, 295, false}, {300, 288, true}};
    for (const Case& c : cases) EXPECT_EQ(TabCloseCrossHit(c.Right, c.X), c.Hit) << c.X;
}

TEST(StatusBarPress, LineEndingSegmentTogglesBetweenCrlfAndLf) {
    EXPECT_EQ(StatusEolClickCommand(EolCrlf), CmdEolLf);
    EXPECT_EQ(StatusEolClickCommand(EolLf), CmdEolCrlf);
    EXPECT_EQ(StatusEolClickCommand(EolCr), CmdEolCrlf);
}

TEST(ScrollStrip, ThumbSizeAndPlace) {
    // 100 lines, 20 visible, strip 200 px from y 50: thumb 40 px.
    ScrollThumb t = ComputeScrollThumb(50, 200, 0, 20, 100);
    EXPECT_EQ(t.Scrollable, 1);
    EXPECT_EQ(t.Length, 40);
    EXPECT_EQ(t.Start, 50);
    t = ComputeScrollThumb(50, 200, 80, 20, 100);
    EXPECT_EQ(t.Start, 50 + 160);
    t = ComputeScrollThumb(50, 200, 40, 20, 100);
    EXPECT_EQ(t.Start, 50 + 80);
    // Long documents keep a 24 px thumb.
    EXPECT_EQ(ComputeScrollThumb(0, 200, 0, 20, 100000).Length, 24);
    // Content that fits has no thumb.
    EXPECT_EQ(ComputeScrollThumb(0, 200, 0, 20, 20).Scrollable, 0);
    EXPECT_EQ(ComputeScrollThumb(0, 200, 0, 50, 20).Scrollable, 0);
}

TEST(ScrollStrip, PressPagesByOneScreenOrGrabsTheThumb) {
    struct Case {
        int Pointer, First, Kind, NewFirst;
    } cases[] = {
        // strip 0..200, 100 lines, 20 visible; at first 40 the thumb covers 80..120.
        {10, 40, StripPressPage, 20},     // above: one screen up
        {150, 40, StripPressPage, 60},    // below: one screen down
        {90, 40, StripPressThumb, 0},     // on the thumb
        {2, 5, StripPressPage, 0},        // never above the first line
        {199, 75, StripPressPage, 80},    // never past the last screen
    };
    for (const Case& c : cases) {
        StripPress p = ClassifyStripPress(c.Pointer, 0, 200, c.First, 20, 100, 20);
        EXPECT_EQ(p.Kind, c.Kind) << c.Pointer;
        if (c.Kind == StripPressPage) {
            EXPECT_EQ(p.NewFirst, c.NewFirst) << c.Pointer;
        }
    }
    // A strip whose content fits does nothing.
    EXPECT_EQ(ClassifyStripPress(10, 0, 200, 0, 20, 20, 20).Kind, StripPressNothing);
}

TEST(ScrollStrip, ThumbDragMapsThePointerToTheFirstLine) {
    // Thumb 40 px on a 200 px strip: its middle travels from 20 to 180.
    EXPECT_EQ(FirstFromThumbDrag(20, 0, 200, 0, 20, 100), 0);
    EXPECT_EQ(FirstFromThumbDrag(180, 0, 200, 0, 20, 100), 80);
    EXPECT_EQ(FirstFromThumbDrag(100, 0, 200, 0, 20, 100), 40);
    EXPECT_EQ(FirstFromThumbDrag(-500, 0, 200, 0, 20, 100), 0);
    EXPECT_EQ(FirstFromThumbDrag(5000, 0, 200, 0, 20, 100), 80);
    // A strip no longer than the minimum thumb cannot be dragged (no division by zero).
    EXPECT_EQ(FirstFromThumbDrag(10, 0, 20, 7, 20, 100), 7);
    EXPECT_EQ(ComputeScrollThumb(0, 20, 50, 20, 100).Start, 0);
}

TEST(HexWheel, ScrollsWholeRowsAndStopsAtTheLastRow) {
    struct Case {
        int First, Delta;
        uint64_t Bytes;
        int Expected;
    } cases[] = {
        {5, 120, 1600, 4},     // one notch up
        {5, -120, 1600, 6},    // one notch down
        {5, 60, 1600, 5},      // below a notch: callers add partial deltas up (TakeWheelNotches)
        {5, -360, 1600, 8},
        {98, -360, 1600, 99},  // 100 rows: never past row 99
        {0, 240, 1600, 0},     // never above row 0
        {0, -120, 0, 0},       // no bytes
        {0, -120, 17, 1},      // 17 bytes are 2 rows
    };
    // As the main window turns a wheel delta into rows.
    for (const Case& c : cases) {
        int remainder = 0;
        EXPECT_EQ(HexFirstRowAfterNotches(c.First, TakeWheelNotches(remainder, c.Delta), c.Bytes), c.Expected)
            << c.First << " " << c.Delta;
    }
    EXPECT_EQ(HexTotalRows(0xFFFFFFFFFFull), 0x1000000000ll);
}

// A hex view of a mapped file of many GiB: rows past INT_MAX (32 GiB) page, drag and wheel.
TEST(HexWheel, RowsPastTheIntRangeScroll) {
    const uint64_t bytes = 40ull << 30;  // 40 GiB
    const int64_t rows = HexTotalRows(bytes), last = rows - 1;
    ASSERT_EQ(rows, int64_t(40) << 26);
    EXPECT_EQ(HexFirstRowAfterNotches(last - 1, -3, bytes), last);
    EXPECT_EQ(HexFirstRowAfterNotches(int64_t(INT_MAX), -1, bytes), int64_t(INT_MAX) + 1);
    const StripPress below = ClassifyStripPress(190, 0, 200, int64_t(INT_MAX), 20, rows, 20);
    EXPECT_EQ(below.Kind, StripPressPage);
    EXPECT_EQ(below.NewFirst, int64_t(INT_MAX) + 20);
    EXPECT_EQ(FirstFromThumbDrag(5000, 0, 200, 0, 20, rows), rows - 20);
    EXPECT_EQ(FirstFromThumbDrag(100, 0, 200, 0, 20, rows), (rows - 20) / 2);
    const ScrollThumb end = ComputeScrollThumb(0, 200, rows - 20, 20, rows);
    EXPECT_EQ(end.Start + end.Length, 200);
}

TEST(LeftPress, TheFirstRegionThatHoldsThePointWins) {
    LeftPressInput base;
    base.HasActiveTab = 1;
    MainLayout layout;
    layout.MenuBar = {0, 32, 800, 62};
    layout.TabBar = {0, 92, 800, 126};
    layout.StatusBar = {0, 576, 800, 600};
    layout.EditorArea = {0, 126, 788, 564};
    layout.VScrollBar = {788, 126, 800, 564};
    layout.HScrollBar = {0, 564, 788, 576};
    layout.Splitter = {400, 126, 406, 564};
    layout.SplitRightPane = {406, 126, 788, 564};
    layout.BuildPanel = {0, 400, 800, 576};

    struct Case {
        const char* Name;
        POINT Point;
        int Caption, Toolbar, Dropdown, HasTab, Hex, Split, Build;
        int Expected;
    } cases[] = {
        {"close button", {790, 10}, CaptionClose, -1, 0, 1, 0, 0, 0, LeftPressCaptionButton},
        {"toolbar button", {10, 70}, 0, 0, 1, 1, 0, 0, 0, LeftPressToolbarButton},
        {"menu bar", {20, 40}, 0, -1, 0, 1, 0, 0, 0, LeftPressMenuBar},
        {"editor while a dropdown is open", {100, 200}, 0, -1, 1, 1, 0, 0, 0, LeftPressCloseDropdownOnly},
        {"tab bar", {100, 100}, 0, -1, 0, 1, 0, 0, 0, LeftPressTabBar},
        {"status bar", {100, 580}, 0, -1, 0, 1, 0, 0, 0, LeftPressStatusBar},
        {"build panel over the editor", {100, 450}, 0, -1, 0, 1, 0, 0, 1, LeftPressBuildPanel},
        {"build panel hidden", {100, 450}, 0, -1, 0, 1, 0, 0, 0, LeftPressEditorArea},
        {"vertical strip", {790, 200}, 0, -1, 0, 1, 0, 0, 0, LeftPressVScrollStrip},
        {"horizontal strip", {100, 570}, 0, -1, 0, 1, 0, 0, 0, LeftPressHScrollStrip},
        {"strip without a tab", {790, 200}, 0, -1, 0, 0, 0, 0, 0, LeftPressDefault},
        {"splitter", {402, 200}, 0, -1, 0, 1, 0, 1, 0, LeftPressSplitter},
        {"right pane", {500, 200}, 0, -1, 0, 1, 0, 1, 0, LeftPressSplitRightPane},
        {"splitter of a hex tab is editor area", {402, 200}, 0, -1, 0, 1, 1, 1, 0, LeftPressEditorArea},
        {"splitter while split is off", {402, 200}, 0, -1, 0, 1, 0, 0, 0, LeftPressEditorArea},
        {"editor area", {100, 200}, 0, -1, 0, 1, 0, 0, 0, LeftPressEditorArea},
        {"editor area without a tab", {100, 200}, 0, -1, 0, 0, 0, 0, 0, LeftPressDefault},
        {"toolbar gap", {5, 70}, 0, -1, 0, 1, 0, 0, 0, LeftPressDefault},
    };
    for (const Case& c : cases) {
        LeftPressInput in = base;
        in.Point = c.Point;
        in.CaptionButton = c.Caption;
        in.ToolbarButton = c.Toolbar;
        in.DropdownOpen = c.Dropdown;
        in.HasActiveTab = c.HasTab;
        in.ActiveTabHex = c.Hex;
        in.SplitViewActive = c.Split;
        in.BuildOutputVisible = c.Build;
        EXPECT_EQ(ClassifyLeftPress(in, layout), c.Expected) << c.Name;
    }
}
