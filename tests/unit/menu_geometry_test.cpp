// Menu-bar titles, drop-down and sub-menu rows, body sizes and placement in the work area.
#include <gtest/gtest.h>

#include <vector>

#include "documents/settings.h"
#include "ui/commands.h"
#include "base/localization.h"
#include "ui/menu_bar.h"
#include "ui/menu_model.h"

namespace {

// RECT has no operator==, so rectangles are compared field by field.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Only the id and the separator flag matter to the row layout, so every item gets the placeholder
// label "x" and no shortcut.
MenuItem Item(int id) { return MenuItem{L"x", L"", id, false}; }
MenuItem Separator() { return MenuItem{L"", L"", 0, true}; }
// Fields are id, label, separator flag and shortcut text, in that order.
SubmenuEntry Entry(int id) { return SubmenuEntry{id, L"x", false, L""}; }
SubmenuEntry EntrySeparator() { return SubmenuEntry{0, L"", true, L""}; }

}  // namespace

// Each title is its text width plus 10 px on each side, and titles sit side by side from x 8: 30 +
// 20 = 50 gives 8..58, and a zero-width title still takes 20 (58..78). The title rectangles take
// the bar's top and bottom.
TEST(MenuBarTitles, SitSideBySideFromX8PaddedTenPixelsEachSide) {
    RECT bar{0, 32, 1000, 62};
    std::vector<RECT> r = LayOutMenuBarTitles({30, 0, 45}, bar);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_TRUE(SameRect(r[0], RECT{8, 32, 58, 62}));
    EXPECT_TRUE(SameRect(r[1], RECT{58, 32, 78, 62}));
    EXPECT_TRUE(SameRect(r[2], RECT{78, 32, 143, 62}));
    EXPECT_TRUE(LayOutMenuBarTitles({}, bar).empty());

    // Hit testing: the right and bottom edges belong to the next title / nothing.
    EXPECT_EQ(MenuBarTitleAt(r, POINT{8, 32}), 0);
    EXPECT_EQ(MenuBarTitleAt(r, POINT{58, 40}), 1);
    EXPECT_EQ(MenuBarTitleAt(r, POINT{142, 61}), 2);
    EXPECT_EQ(MenuBarTitleAt(r, POINT{143, 40}), -1);
    EXPECT_EQ(MenuBarTitleAt(r, POINT{7, 40}), -1);
    EXPECT_EQ(MenuBarTitleAt(r, POINT{20, 62}), -1);
}

// A dropdown body is at least 220 wide. Otherwise the label width plus fixed paddings is
// truncated, then 16 is added. A submenu body is at least 150 wide: label + 48, plus shortcut + 66
// only when a shortcut exists, so 120 alone gives 168 and 120 with 40 gives 234.
TEST(MenuBodySizes, ShortMenusKeepTheirMinimumWidths) {
    EXPECT_EQ(DropdownBodyWidth(0, 0), 220);
    EXPECT_EQ(DropdownBodyWidth(40, 10), 220);
    // 100 + 14 + 24 + 60 + 20 = 218.5 -> 218, + 16
    EXPECT_EQ(DropdownBodyWidth(100.5f, 60), 234);
    EXPECT_EQ(SubmenuBodyWidth(0, 0), 150);
    EXPECT_EQ(SubmenuBodyWidth(90, 0), 150);
    EXPECT_EQ(SubmenuBodyWidth(120, 0), 168);         // no shortcut: no shortcut column
    EXPECT_EQ(SubmenuBodyWidth(120, 40), 120 + 48 + 66);
}

// The File menu has 11 items and 4 separators between 4 px top and bottom margins. The shadow
// margin adds 12 px on each side, 464 - 440 = 24.
TEST(MenuBodySizes, FileMenuIs440PixelsHighWithItsMargins) {
    std::vector<Menu> menus = EnglishMenus();
    const std::vector<MenuItem>& file = menus[MenuFile].Items;
    DropdownRowLayout rows = LayOutDropdownRows(file);
    EXPECT_EQ(rows.Rows.size(), 11u);
    EXPECT_EQ(rows.Height, 4 + 11 * 36 + 4 * 9 + 4);
    EXPECT_EQ(rows.Height, 440);
    EXPECT_EQ(rows.Height + 2 * MenuShadowMargin, 464);
}

// Rows holds (top y, index into the items) for non-separator items only. An item row is 36 high
// and each separator takes 9: 4, then 4 + 36 + 9 = 49, then 85, then 121 + 9 + 9 = 139. The height
// is 139 + 36 + 4 = 179. An empty list keeps just the two margins, 8.
TEST(MenuRows, SeparatorsTakeNineAndItemsThirtySixPixels) {
    DropdownRowLayout rows = LayOutDropdownRows({Item(1), Separator(), Item(2), Item(3), Separator(), Separator(), Item(4)});
    ASSERT_EQ(rows.Rows.size(), 4u);
    EXPECT_EQ(rows.Rows[0], (std::pair<int, int>{4, 0}));
    EXPECT_EQ(rows.Rows[1], (std::pair<int, int>{49, 2}));
    EXPECT_EQ(rows.Rows[2], (std::pair<int, int>{85, 3}));
    EXPECT_EQ(rows.Rows[3], (std::pair<int, int>{139, 6}));
    EXPECT_EQ(rows.Height, 179);
    EXPECT_EQ(LayOutDropdownRows({}).Height, 8);

    struct Case {
        int Y;
        int Row;
    };
    // Rows are half-open 36 px bands: separators, the margins and negative y all give -1.
    for (Case c : std::vector<Case>{{3, -1}, {4, 0}, {39, 0}, {40, -1}, {48, -1}, {49, 1}, {84, 1}, {85, 2},
                                    {120, 2}, {121, -1}, {138, -1}, {139, 3}, {174, 3}, {175, -1}, {-5, -1}})
        EXPECT_EQ(DropdownRowAt(rows.Rows, c.Y), c.Row) << "y " << c.Y;
}

// The submenu height is 8 px of margin plus 36 per entry and 9 per separator. Entry hit testing
// measures y from the first entry with no margin. The returned index counts separators, so the
// entry after the 72..80 gap is index 3.
TEST(MenuRows, SubmenuEntriesAreCountedWithTheirSeparators) {
    std::vector<SubmenuEntry> list{Entry(134), Entry(135), EntrySeparator(), Entry(136)};
    EXPECT_EQ(SubmenuBodyHeight(list), 8 + 3 * 36 + 9);
    EXPECT_EQ(SubmenuBodyHeight({}), 8);
    struct Case {
        int Y;
        int Entry;
    };
    for (Case c : std::vector<Case>{{-1, -1}, {0, 0}, {35, 0}, {36, 1}, {71, 1}, {72, -1}, {80, -1}, {81, 3},
                                    {116, 3}, {117, -1}})
        EXPECT_EQ(SubmenuEntryAt(list, c.Y), c.Entry) << "y " << c.Y;
}

// Item id -n opens submenu slot n - 1 for n from 1 to 7. Every other id, including 0 and -8, gives
// -1.
TEST(MenuRows, NegativeItemIdsOpenSubmenuSlots) {
    EXPECT_EQ(SubmenuListForItemId(-1), 0);
    EXPECT_EQ(SubmenuListForItemId(-3), SubmenuRecentFiles);
    EXPECT_EQ(SubmenuListForItemId(-6), SubmenuTextTools);
    EXPECT_EQ(SubmenuListForItemId(-7), 6);
    EXPECT_EQ(SubmenuListForItemId(-8), -1);
    EXPECT_EQ(SubmenuListForItemId(0), -1);
    EXPECT_EQ(SubmenuListForItemId(134), -1);
}

// A body that would run past the work area moves left or up until it ends 24 px before that edge:
// 1000 - 220 - 24 = 756 and 800 - 440 - 24 = 336. It is then pushed back inside at the left and
// top, which wins for bodies larger than the work area.
TEST(MenuPlacement, DropdownStaysInsideTheWorkArea) {
    RECT work{0, 0, 1000, 800};
    struct Case {
        POINT At;
        int W, H;
        POINT Body;
    };
    for (Case c : std::vector<Case>{
             {{100, 62}, 220, 440, {100, 62}},   // fits
             {{900, 62}, 220, 440, {756, 62}},   // body ends 24 px, window 12 px before the right edge
             {{100, 500}, 220, 440, {100, 336}}, // moved up the same way
             {{990, 790}, 300, 200, {676, 576}},
             {{-50, -30}, 220, 100, {0, 0}},     // never left of or above the work area
             {{100, 62}, 1200, 900, {0, 0}},     // larger than the work area: top-left corner wins
         }) {
        POINT p = PlaceDropdownBody(c.At, c.W, c.H, work);
        EXPECT_EQ(p.x, c.Body.x) << c.At.x << "," << c.At.y;
        EXPECT_EQ(p.y, c.Body.y) << c.At.x << "," << c.At.y;
    }
    // The left and top clamp uses the work area's own origin, not the screen's.
    RECT offset{200, 40, 1200, 840};
    POINT p = PlaceDropdownBody(POINT{100, 10}, 220, 100, offset);
    EXPECT_EQ(p.x, 200);
    EXPECT_EQ(p.y, 40);
}

// Submenus use the same 24 px rule at the right and bottom, for example 1000 - 150 - 24 = 826, but
// a position left of or above the work area is kept as given.
TEST(MenuPlacement, SubmenuMovesLeftAndUpButIsNotClampedAtTheTopLeft) {
    RECT work{0, 0, 1000, 800};
    POINT fits = PlaceSubmenuWindow(POINT{400, 100}, 150, 200, work);
    EXPECT_EQ(fits.x, 400);
    EXPECT_EQ(fits.y, 100);
    POINT moved = PlaceSubmenuWindow(POINT{900, 700}, 150, 200, work);
    EXPECT_EQ(moved.x, 1000 - 150 - 24);
    EXPECT_EQ(moved.y, 800 - 200 - 24);
    POINT above = PlaceSubmenuWindow(POINT{-30, -20}, 150, 200, work);
    EXPECT_EQ(above.x, -30);
    EXPECT_EQ(above.y, -20);
}

TEST(MenuCheckMarks, FollowTheLanguageAndTheToggles) {
    // IsMenuItemChecked reads the process-wide language and word-wrap settings, so both are saved
    // here and restored at the end.
    int savedLanguage = UiIni.CurrentUiLanguage, savedWrap = CurrentSettings.WordWrap;
    UiIni.CurrentUiLanguage = 3;
    // Language items are checked by command id: CmdUiLanguageFirst + n is checked exactly when the
    // current language is n.
    EXPECT_TRUE(IsMenuItemChecked(MenuLanguage, CmdUiLanguageFirst + 3));
    EXPECT_FALSE(IsMenuItemChecked(MenuLanguage, CmdUiLanguageFirst));
    EXPECT_FALSE(IsMenuItemChecked(MenuView, CmdUiLanguageFirst + 3));  // only in the Language menu
    UiIni.CurrentUiLanguage = 0;
    EXPECT_TRUE(IsMenuItemChecked(MenuLanguage, CmdUiLanguageFirst));
    EXPECT_FALSE(IsMenuItemChecked(MenuLanguage, CmdUiLanguageFirst + 3));

    CurrentSettings.WordWrap = 1;
    EXPECT_TRUE(IsMenuItemChecked(MenuView, CmdToggleWordWrap));
    CurrentSettings.WordWrap = 0;
    EXPECT_FALSE(IsMenuItemChecked(MenuView, CmdToggleWordWrap));
    EXPECT_FALSE(IsMenuItemChecked(MenuView, CmdToggleHexView));  // no active tab
    EXPECT_FALSE(IsMenuItemChecked(MenuFile, 100));
    UiIni.CurrentUiLanguage = savedLanguage;
    CurrentSettings.WordWrap = savedWrap;
}
