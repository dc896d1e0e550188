// The find panel's history walk and edge-drag width.
#include <gtest/gtest.h>

#include "search/find_panel.h"

TEST(FindPanelHistory, UpGoesOlderDownGoesNewerWithinTheList) {
    struct Case {
        int index, count;
        bool up;
        int expected;
    } cases[] = {
        {-1, 3, true, 0}, {-1, 3, false, 2}, {0, 3, true, 1}, {2, 3, true, 2},
        {1, 3, false, 0}, {0, 3, false, 0},  {5, 3, true, 2}, {-1, 1, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextFindHistoryIndex(c.index, c.count, c.up), c.expected) << c.index << " " << c.up;
    }
}

TEST(FindPanelEdgeDrag, WidthStaysBetweenItsBounds) {
    struct Case {
        int mainWidth, x, sideBar, expected;
    } cases[] = {
        {1200, 900, 0, 300},  // follows the cursor
        {1200, 0, 0, 888},    // far left: main width less 312
        {1200, 0, 1, 668},    // less another 220 with the side bar
        {500, 0, 1, 260},     // never below 260 as an upper bound
        {1200, 1190, 0, 240}, // far right: at least 240
        {1200, 5000, 1, 240},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindPanelWidthForDrag(c.mainWidth, c.x, c.sideBar), c.expected) << c.mainWidth << " " << c.x;
    }
}
