// Tab strip widths, scrolling, edges and hit testing, and the tab-list menu texts.
#include <gtest/gtest.h>

#include "ui/tab_bar.h"

// Each case is the title extent plus 60, held between 180 and 320: an extent of 121 gives 181,
// while 119 is lifted to 180 and 261 is cut to 320.
TEST(TabStripGeometry, TabWidthIsTitleExtentPlusSixtyWithinBounds) {
    const struct {
        int Extent, Width;
    } cases[] = {{0, 180}, {30, 180}, {119, 180}, {120, 180}, {121, 181}, {200, 260}, {260, 320}, {261, 320}, {400, 320}};
    for (const auto& c : cases) EXPECT_EQ(TabWidthForTitleExtent(c.Extent), c.Width) << "extent " << c.Extent;
}

TEST(TabStripGeometry, ScrollIsForcedToZeroWhenTheTabsFit) {
    // 3 x 180 = 540 fits in the 600 px up to the tab-list button.
    EXPECT_EQ(ClampTabScrollOffset(250, 540, 100, 700), 0);
    // The visible span is button minus bar left, so 700 - 100 = 600, and a total of exactly 600
    // still counts as fitting.
    EXPECT_EQ(ClampTabScrollOffset(250, 600, 100, 700), 0);
    // Nothing visible (the button at or left of the bar's left edge): no scrolling either.
    EXPECT_EQ(ClampTabScrollOffset(250, 2000, 100, 100), 0);
    // A button left of the bar gives a negative visible span (60 - 100 = -40), which is treated
    // like no room at all.
    EXPECT_EQ(ClampTabScrollOffset(250, 2000, 100, 60), 0);
}

TEST(TabStripGeometry, ScrollBeyondTheEndStopsWithTheLastTabAtTheButton) {
    const std::vector<int> widths = {180, 320, 250, 300};  // 1050
    const int barLeft = 220, button = 868;                // 648 visible
    // A negative offset is raised to 0, and an offset inside the range, like 100, is kept.
    EXPECT_EQ(ClampTabScrollOffset(-40, 1050, barLeft, button), 0);
    EXPECT_EQ(ClampTabScrollOffset(100, 1050, barLeft, button), 100);
    // The largest offset is the total minus the visible span: 1050 - 648 = 402.
    const int clamped = ClampTabScrollOffset(5000, 1050, barLeft, button);
    EXPECT_EQ(clamped, 1050 - 648);
    // Edges start at barLeft - offset (220 - 402 = -182), and each width is added in turn, so the
    // last edge lands at -182 + 1050 = 868, the button.
    const std::vector<int> edges = ComputeTabEdges(widths, barLeft, clamped);
    ASSERT_EQ(edges.size(), widths.size() + 1);
    EXPECT_EQ(edges.front(), barLeft - clamped);
    EXPECT_EQ(edges.back(), button);
    EXPECT_EQ(edges[2] - edges[1], 320);
}

TEST(TabStripGeometry, NoTabsGiveOneEdgeAtTheBarsLeft) {
    const std::vector<int> edges = ComputeTabEdges({}, 40, 0);
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(edges[0], 40);
    // With only the left edge there is no tab, so even an x inside the bar gives -1.
    EXPECT_EQ(HitTestTabEdges(edges, 50, 40, 500), -1);
}

TEST(TabStripGeometry, HitTestFindsTheTabUnderXAndNothingUnderOrBeyondTheButton) {
    // Tabs at [0,180) [180,500) [500,680) [680,860); the button covers [700,732).
    const std::vector<int> edges = ComputeTabEdges({180, 320, 180, 180}, 0, 0);
    const struct {
        int X, Tab;
    } cases[] = {{0, 0},    {179, 0},  {180, 1}, {499, 1}, {500, 2}, {679, 2}, {680, 3},
                 {699, 3},  {700, -1}, {731, -1}, {732, -1}, {850, -1}, {-5, -1}};
    // Spans are half-open, and any x at or past the button gives -1, even where tab 3 runs on to
    // 860.
    for (const auto& c : cases) EXPECT_EQ(HitTestTabEdges(edges, c.X, 0, 700), c.Tab) << "x " << c.X;
}

TEST(TabStripGeometry, ATabScrolledLeftOfTheBarIsHitOnlyOnItsVisiblePart) {
    // Side bar 220 px wide; the first tab is scrolled 100 px under it.
    const std::vector<int> edges = ComputeTabEdges({180, 180}, 220, 100);
    // Tab 0 starts at 120 but is hit only from 220; tab 1 starts at 300.
    EXPECT_EQ(HitTestTabEdges(edges, 219, 220, 900), -1);
    EXPECT_EQ(HitTestTabEdges(edges, 220, 220, 900), 0);
    EXPECT_EQ(HitTestTabEdges(edges, 300, 220, 900), 1);
}

TEST(TabStripGeometry, StateDotPrefersReadOnlyThenModified) {
    DocumentTab tab;
    EXPECT_EQ(TabStateDotColor(tab), TabDotSavedColor);
    tab.Modified = 1;
    EXPECT_EQ(TabStateDotColor(tab), TabDotModifiedColor);
    tab.ReadOnlyByAttribute = 1;  // a modified read-only tab shows the grey dot
    EXPECT_EQ(TabStateDotColor(tab), TabDotReadOnlyColor);
    EXPECT_EQ(TabDotReadOnlyColor, 0x666666u);
    EXPECT_EQ(TabDotModifiedColor, 0x4545E0u);
    EXPECT_EQ(TabDotSavedColor, 0xA7C722u);
}

TEST(TabStripGeometry, TabListItemsMarkModifiedTabsAndKeepAmpersands) {
    // A modified tab gets U+25CF and a space, and a saved tab gets four spaces; an ampersand is
    // doubled so the menu shows it instead of taking it as a mnemonic marker.
    EXPECT_EQ(TabListMenuItemText(L"main.cpp", 1), L"\u25CF main.cpp");
    EXPECT_EQ(TabListMenuItemText(L"main.cpp", 0), L"    main.cpp");
    EXPECT_EQ(TabListMenuItemText(L"R&D notes.txt", 0), L"    R&&D notes.txt");
}
