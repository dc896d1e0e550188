// The outline panel's geometry, row lookup and caret row.
#include <gtest/gtest.h>

#include "search/outline.h"
#include "search/outline_panel.h"

// Panel geometry implied by these numbers: a 26-pixel header and 20-pixel rows, so height 226
// shows 200 pixels. Ten rows (200 pixels) fit exactly and need no thumb. Twenty rows (400 pixels)
// need one. The thumb is 8 pixels wide, 2 from the right edge. Its track runs from 34 to 226 - 8,
// 184 pixels. The length is 184 * 200 / 400 = 92.
TEST(OutlinePanelGeometry, ThumbAndDragStayWithinTheTrack) {
    RECT r{};
    EXPECT_FALSE(OutlineThumbRect(190, 226, 10, 0, &r)) << "ten rows fit under the header";
    EXPECT_FALSE(OutlineThumbRect(190, 20, 50, 0, &r)) << "a panel shorter than the header has no scroll bar";
    ASSERT_TRUE(OutlineThumbRect(190, 226, 20, 0, &r));
    EXPECT_EQ(r.left, 180);
    EXPECT_EQ(r.right, 188);
    EXPECT_EQ(r.top, 34);
    EXPECT_EQ(r.bottom - r.top, (226 - 42) * 200 / 400);
    ASSERT_TRUE(OutlineThumbRect(190, 226, 20, OutlineMaxScroll(20, 226), &r));
    EXPECT_EQ(r.bottom, 226 - 8);

    // Dragging to the bottom shows the last row at the bottom of the panel.
    EXPECT_EQ(OutlineScrollForDrag(226, 20, 10000), OutlineMaxScroll(20, 226));
    EXPECT_EQ(OutlineScrollForDrag(226, 20, -10), 0);
    // At 62 pixels the 20-pixel thumb fills its track: no division by zero.
    EXPECT_EQ(OutlineScrollForDrag(62, 30, 40), 0);
    // Three rows (60 pixels) fit in the 200-pixel view, so any drag gives 0.
    EXPECT_EQ(OutlineScrollForDrag(226, 3, 40), 0);
}

// A row index is (Y - 26 + Scroll) / 20 when it falls within Rows, otherwise -1. For example, (26
// - 26 + 30) / 20 = 1 and (126 - 26) / 20 = 5, which is past the last row.
TEST(OutlinePanelGeometry, RowsUnderThePointerAndScrollingIntoView) {
    const struct {
        int Scroll, Y, Rows, Row;
    } cases[] = {
        {0, 10, 5, -1},   // over the header
        {0, 26, 5, 0},    {0, 45, 5, 0}, {0, 46, 5, 1},
        {30, 26, 5, 1},   // scrolled by a row and a half
        {0, 126, 5, -1},  // below the last row
    };
    for (const auto& c : cases) EXPECT_EQ(OutlineRowAt(c.Scroll, c.Y, c.Rows), c.Row) << c.Scroll << " " << c.Y;

    // Row 2 spans 40..60, above scroll 100, so the view scrolls to its top. Row 30 ends at 620, so
    // scroll 420 puts that end at the 200-pixel view's bottom.
    EXPECT_EQ(OutlineScrollToShow(2, 100, 226, 50), 40) << "a row above the view scrolls up to it";
    EXPECT_EQ(OutlineScrollToShow(30, 0, 226, 50), 30 * 20 - 200 + 20) << "a row below the view ends at its bottom";
    EXPECT_EQ(OutlineScrollToShow(5, 60, 226, 50), 60) << "a visible row keeps the offset";
}

// Rows after the edited line move by the delta, and a row on it stays. 5 + 3 = 8 and 9 + 3 = 12. A
// removal that would move a row above the edited line clamps it there: 8 - 6 = 2 becomes 3.
TEST(OutlinePanelGeometry, RowsMoveWithLinesAddedOrRemovedAboveThem) {
    std::vector<OutlineEntry> rows = {{2, 0, OutlineKindType, L"C"}, {5, 1, OutlineKindFunction, L"f"},
                                      {9, 0, OutlineKindVariable, L"v"}};
    ShiftOutlineRows(rows, 2, 3);
    EXPECT_EQ(rows[0].line, 2) << "a row on the edited line stays";
    EXPECT_EQ(rows[1].line, 8);
    EXPECT_EQ(rows[2].line, 12);
    ShiftOutlineRows(rows, 3, -6);
    EXPECT_EQ(rows[1].line, 3) << "rows of removed lines gather on the edited line";
    EXPECT_EQ(rows[2].line, 6);
}

TEST(OutlinePanelGeometry, CaretRowIsTheLastRowAtOrAboveTheCaretLine) {
    const std::vector<OutlineEntry> rows = {{2, 0, OutlineKindType, L"C"}, {4, 1, OutlineKindFunction, L"f"},
                                            {4, 1, OutlineKindFunction, L"f2"}, {9, 0, OutlineKindVariable, L"v"}};
    const struct {
        int Line, Row;
    } cases[] = {{0, -1}, {1, -1}, {2, 0}, {3, 0}, {4, 2}, {8, 2}, {9, 3}, {500, 3}};
    for (const auto& c : cases) EXPECT_EQ(OutlineRowOfLine(rows, c.Line), c.Row) << c.Line;
    EXPECT_EQ(OutlineRowOfLine({}, 3), -1);
}
