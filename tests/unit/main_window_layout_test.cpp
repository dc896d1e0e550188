/*
 * Checks the pure layout functions of the main window against exact pixel coordinates.
 * ComputeMainLayout turns a MainLayoutInput, which holds the client size plus visibility and mode
 * flags, into one RECT per window region. The tests cover the default window, hidden bars, the
 * outline, the find and build panels, split view, distraction-free mode and tiny windows. Further
 * tests cover the find-panel controls, the window-mode state machine in NextWindowMode, the
 * caption-button release rule and the minimum track size. Every layout test starts from Default()
 * and changes only the flags it exercises, so each expectation follows from the default 1100x720
 * window.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "ui/layout.h"

#include <algorithm>
#include <ostream>

namespace {

// Rectangle literal in left, top, right, bottom order, so an expected region can be written inline
// and compared with a computed RECT.
struct R {
    int l, t, r, b;
};
// Only RECT on the left and R on the right is defined, which is why every EXPECT_EQ puts the
// computed region first and the braced R second.
bool operator==(const RECT& a, const R& b) { return a.left == b.l && a.top == b.t && a.right == b.r && a.bottom == b.b; }
// Lets gtest print the expected R when a comparison fails.
std::ostream& operator<<(std::ostream& os, const R& r) {
    return os << "(" << r.l << ", " << r.t << ", " << r.r << ", " << r.b << ")";
}
// A region counts as empty only when all four coordinates are zero. A zero-width strip at some
// position is not empty, as the hidden find panel at 1100..1100 shows.
bool Empty(const RECT& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

// Baseline input: a w x h client with side bar, status bar and an active tab. The 300 px find
// panel width only matters once FindPanelVisible is set. Every other field keeps its
// default-initialised value.
MainLayoutInput Default(int w = 1100, int h = 720) {
    MainLayoutInput in;
    in.Width = w;
    in.Height = h;
    in.SideBarVisible = 1;
    in.StatusBarVisible = 1;
    in.HasActiveTab = 1;
    in.FindPanelWidth = 300;
    return in;
}

}  // namespace

// Prints a computed RECT in failure messages, such as those in the loops over region pointers
// below.
static std::ostream& operator<<(std::ostream& os, const RECT& r) {
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

// The expectations fix the stacking from the top: a 32 px title bar, a 30 px menu bar (32..62), a
// 30 px toolbar (62..92) and a 34 px tab bar (92..126). The 24 px status bar sits at 696..720. The
// 220 px side bar runs from 92 to the status bar. The editor is framed by 12 px scroll bars on its
// right and bottom.
TEST(MainWindowLayout, DefaultWindowRegions) {
    const MainLayout l = ComputeMainLayout(Default());
    EXPECT_EQ(l.TitleBar, (R{0, 0, 1100, 32}));
    // Caption buttons are 46 px wide, packed from the right: 1100 - 46 = 1054, then 1008, then
    // 962.
    EXPECT_EQ(l.CaptionClose, (R{1054, 0, 1100, 32}));
    EXPECT_EQ(l.CaptionMaximize, (R{1008, 0, 1054, 32}));
    EXPECT_EQ(l.CaptionMinimize, (R{962, 0, 1008, 32}));
    // The side bar toggle is 28 x 26, ends 8 px before the minimize button (954 against 962) and
    // is inset 3 px from the title bar's top and bottom.
    EXPECT_EQ(l.SideBarToggle, (R{926, 3, 954, 29}));
    EXPECT_EQ(l.MenuBar, (R{0, 32, 1100, 62}));
    EXPECT_EQ(l.Toolbar, (R{0, 62, 1100, 92}));
    EXPECT_EQ(l.TabBar, (R{220, 92, 1100, 126}));
    // The 32 px tab list button takes the right end of the tab bar.
    EXPECT_EQ(l.TabListButton, (R{1068, 92, 1100, 126}));
    EXPECT_EQ(l.SideBar, (R{0, 92, 220, 696}));
    EXPECT_EQ(l.EditorArea, (R{220, 126, 1088, 684}));
    EXPECT_EQ(l.VScrollBar, (R{1088, 126, 1100, 684}));
    EXPECT_EQ(l.HScrollBar, (R{220, 684, 1088, 696}));
    EXPECT_EQ(l.FindPanel, (R{1100, 92, 1100, 696}));
    EXPECT_EQ(l.StatusBar, (R{0, 696, 1100, 720}));
    EXPECT_TRUE(Empty(l.BuildPanel) && Empty(l.BuildOutputEditor) && Empty(l.BuildCloseBox));
    EXPECT_TRUE(Empty(l.SplitLeftPane) && Empty(l.Splitter) && Empty(l.SplitRightPane));
    EXPECT_EQ(l.OutlineWidth, 0);
}

// Without the side bar, the side bar shrinks to zero width at x 0 and runs down to 720, and the
// editor and tab bar start at 0. Without the status bar, the editor bottom moves from 684 to 708,
// which is 720 minus the 12 px horizontal scroll bar. The status bar becomes a zero-height strip
// at 720.
TEST(MainWindowLayout, HiddenBarsGiveTheirSpaceToTheEditor) {
    MainLayoutInput in = Default();
    in.SideBarVisible = 0;
    in.StatusBarVisible = 0;
    const MainLayout l = ComputeMainLayout(in);
    EXPECT_EQ(l.SideBar, (R{0, 92, 0, 720}));
    EXPECT_EQ(l.EditorArea, (R{0, 126, 1088, 708}));
    EXPECT_EQ(l.StatusBar, (R{0, 720, 1100, 720}));
    EXPECT_EQ(l.TabBar, (R{0, 92, 1100, 126}));
}

// The outline is 190 px wide and needs at least 120 px left for the editor, that is width - 190 -
// 220 - 12 >= 120, so width >= 542. At 541 only 119 px would be left, so OutlineWidth is 0.
TEST(MainWindowLayout, OutlineShowsOnlyWhenTheEditorKeeps120Pixels) {
    struct Case {
        int width;
        int hex;
        int outline;
    } cases[] = {
        {900, 0, 190},   // 900 - 190 - 220 - 12 = 478
        {542, 0, 190},   // exactly 120 left
        {541, 0, 0},     // 119 left
        {521, 0, 0},     // 99 left: hidden although OutlineVisible stays set
        {900, 1, 0},     // never for a hex-view tab
    };
    for (const Case& c : cases) {
        MainLayoutInput in = Default(c.width, 600);
        // OutlineVisible is set in every case, so an OutlineWidth of 0 means the layout refused
        // the outline, not that it was off.
        in.OutlineVisible = 1;
        in.ActiveTabHex = c.hex;
        const MainLayout l = ComputeMainLayout(in);
        EXPECT_EQ(l.OutlineWidth, c.outline) << c.width << " hex " << c.hex;
        if (c.outline) {
            // The panel runs from the tab bar top (92) down to 600 - 24 = 576, above the status
            // bar. It pushes the vertical scroll bar and the tab list button left by its 190 px.
            EXPECT_EQ(l.OutlinePanel, (R{c.width - 190, 92, c.width, 576}));
            EXPECT_EQ(l.VScrollBar.right, c.width - 190);
            EXPECT_EQ(l.TabListButton.right, c.width - 190);
        } else {
            EXPECT_EQ(l.VScrollBar.right, c.width);
        }
    }
}

TEST(MainWindowLayout, FindPanelAndBuildPanelTakeTheirPlaces) {
    MainLayoutInput in = Default();
    in.FindPanelVisible = 1;
    in.BuildOutputVisible = 1;
    const MainLayout l = ComputeMainLayout(in);
    // R = 1100 - 300 = 800; B = 696; E = 696 - 190 - 12 = 494.
    EXPECT_EQ(l.FindPanel, (R{800, 92, 1100, 696}));
    // The tab list button now ends at the find panel's left edge (800), and the editor's right
    // edge is 800 - 12 for the scroll bar.
    EXPECT_EQ(l.TabListButton, (R{768, 92, 800, 126}));
    EXPECT_EQ(l.EditorArea, (R{220, 126, 788, 494}));
    EXPECT_EQ(l.VScrollBar, (R{788, 126, 800, 494}));
    EXPECT_EQ(l.HScrollBar, (R{220, 494, 788, 506}));
    // The build panel spans the editor column from just below the horizontal scroll bar (506) to
    // the status bar (696). Its output editor is inset 1 px at the left, right and bottom, and
    // starts 26 px below the panel top. The 20 x 20 close box sits 3 px below the panel top and 6
    // px from its right edge.
    EXPECT_EQ(l.BuildPanel, (R{220, 506, 800, 696}));
    EXPECT_EQ(l.BuildOutputEditor, (R{221, 532, 799, 695}));
    EXPECT_EQ(l.BuildCloseBox, (R{774, 509, 794, 529}));
}

// The column is C = width - 220. A stored position of 0 means the middle, (C - 18) / 2, for
// example (880 - 18) / 2 = 431. Other positions are clamped to at least 80 and at most C - 98.
// When those bounds cross, as with a 150 px column, the upper bound wins: 150 - 98 = 52. The
// splitter is 6 px wide.
TEST(MainWindowLayout, SplitViewClampsItsLeftPane) {
    struct Case {
        int width;       // client width; the column is width - 220 (side bar)
        int stored;
        int hex;
        int expected;    // -1: not laid out
    } cases[] = {
        {1100, 0, 0, 431},   // (880 - 18) / 2
        {1100, 50, 0, 80},   // below 80 becomes 80
        {1100, 900, 0, 782}, // at most C - 98
        {370, 0, 0, 52},     // a 150 px column: the upper bound wins, 150 - 98
        {1100, 0, 1, -1},    // never for a hex-view tab
    };
    for (const Case& c : cases) {
        MainLayoutInput in = Default(c.width, 720);
        in.SplitViewActive = 1;
        in.SplitPosition = c.stored;
        in.ActiveTabHex = c.hex;
        const MainLayout l = ComputeMainLayout(in);
        // A negative expectation means split view is off: SplitLaidOut is 0 and all three pane
        // regions are all-zero.
        if (c.expected < 0) {
            EXPECT_EQ(l.SplitLaidOut, 0);
            EXPECT_TRUE(Empty(l.SplitLeftPane) && Empty(l.Splitter) && Empty(l.SplitRightPane));
            continue;
        }
        EXPECT_EQ(l.SplitPosition, c.expected) << c.width << "/" << c.stored;
        EXPECT_EQ(l.SplitLeftPane, (R{220, 126, 220 + c.expected, 684}));
        EXPECT_EQ(l.Splitter, (R{220 + c.expected, 126, 226 + c.expected, 684}));
        EXPECT_EQ(l.SplitRightPane.left, 226 + c.expected);
        // The right pane ends 12 px before the client edge for the scroll bar. The max keeps its
        // width from going negative if the splitter ever passes that edge.
        EXPECT_EQ(l.SplitRightPane.right, std::max<int>(226 + c.expected, c.width - 12));
    }
    // Split view requested without an active tab is not laid out either.
    MainLayoutInput none = Default();
    none.SplitViewActive = 1;
    none.HasActiveTab = 0;
    EXPECT_EQ(ComputeMainLayout(none).SplitLaidOut, 0);
}

// The expected margins match one eighth of the width rounded down, with 100 as the least: 1920 / 8
// = 240, 1100 / 8 = 137, and 640 / 8 = 80 raised to 100.
TEST(MainWindowLayout, DistractionFreeMargins) {
    struct Case {
        int width, margin;
    } cases[] = {{1920, 240}, {1100, 137}, {640, 100}};
    for (const Case& c : cases) {
        MainLayoutInput in = Default(c.width, 800);
        in.DistractionFree = 1;
        in.FindPanelVisible = 1;
        in.BuildOutputVisible = 1;
        in.SplitViewActive = 1;
        const MainLayout l = ComputeMainLayout(in);
        const int M = c.margin;
        // With no status bar the editor reaches the client bottom (800). Find, build and split
        // flags are set but have no effect in this mode.
        EXPECT_EQ(l.EditorArea, (R{M, 126, c.width - M, 800})) << c.width;
        EXPECT_EQ(l.VScrollBar, (R{c.width - M, 126, c.width - M + 12, 800}));
        EXPECT_EQ(l.HScrollBar, (R{M, 800, c.width - M, 812}));  // below the client: no strip
        EXPECT_EQ(l.TabBar, (R{0, 92, c.width, 126}));
        EXPECT_EQ(l.TabListButton, (R{c.width - 32, 92, c.width, 126}));
        // Every side panel and split pane comes out all-zero in distraction-free mode, whatever
        // its visibility flag says.
        for (const RECT* r : {&l.SideBar, &l.StatusBar, &l.FindPanel, &l.BuildPanel, &l.BuildOutputEditor,
                              &l.BuildCloseBox, &l.SplitLeftPane, &l.Splitter, &l.SplitRightPane})
            EXPECT_TRUE(Empty(*r)) << *r;
    }
}

// A grid of small and zero sizes with every panel on and a 900 px find panel wider than most of
// the windows. Only non-negative extents, a non-negative split position and the find panel's right
// edge are checked, not exact coordinates.
TEST(MainWindowLayout, TinyWindowsNeverGiveNegativeSizes) {
    for (int w : {0, 1, 100, 230, 480}) {
        for (int h : {0, 10, 150, 400}) {
            MainLayoutInput in = Default(w, h);
            in.FindPanelVisible = 1;
            in.FindPanelWidth = 900;
            in.BuildOutputVisible = 1;
            in.SplitViewActive = 1;
            in.OutlineVisible = 1;
            const MainLayout l = ComputeMainLayout(in);
            for (const RECT* r : {&l.TitleBar, &l.CaptionClose, &l.CaptionMaximize, &l.CaptionMinimize,
                                  &l.SideBarToggle, &l.MenuBar, &l.Toolbar, &l.TabBar, &l.TabListButton,
                                  &l.SideBar, &l.EditorArea, &l.VScrollBar, &l.HScrollBar, &l.FindPanel,
                                  &l.BuildPanel, &l.BuildOutputEditor, &l.BuildCloseBox, &l.StatusBar,
                                  &l.SplitLeftPane, &l.Splitter, &l.SplitRightPane}) {
                EXPECT_GE(r->right, r->left) << w << "x" << h << " " << *r;
                EXPECT_GE(r->bottom, r->top) << w << "x" << h << " " << *r;
            }
            EXPECT_GE(l.SplitPosition, 0);
            // The find panel never reaches past the client's right edge.
            EXPECT_LE(l.FindPanel.right, std::max<int>(w, l.FindPanel.left));
        }
    }
}

// ApplyMainWindowMinimumSize fills ptMinTrackSize from the two constants. Laying out at that size
// with the build output on must still leave the editor wider than 100 px and taller than zero.
TEST(MainWindowLayout, MinimumWindowSizeIsAnswered) {
    MINMAXINFO info{};
    ApplyMainWindowMinimumSize(&info);
    EXPECT_EQ(info.ptMinTrackSize.x, MainWindowMinimumWidth);
    EXPECT_EQ(info.ptMinTrackSize.y, MainWindowMinimumHeight);
    // At the minimum size with every panel on, the editor area keeps a usable size.
    MainLayoutInput in = Default(MainWindowMinimumWidth, MainWindowMinimumHeight);
    in.BuildOutputVisible = 1;
    const MainLayout l = ComputeMainLayout(in);
    EXPECT_GT(l.EditorArea.right - l.EditorArea.left, 100);
    EXPECT_GT(l.EditorArea.bottom - l.EditorArea.top, 0);
}

// In a 300 x 500 panel, the 24 px close button ends 10 px from the right. Five 30 px option
// buttons step left by 38 (30 + 8 gap) from 290. Each edit runs from x 10 to 8 px before the
// leftmost button of its row, but is never narrower than 80. The result list fills from 114 down
// to 10 px above the bottom.
TEST(FindPanelControls, PlacedFromTheRightEdge) {
    const FindPanelControlsLayout c = ComputeFindPanelControls(300, 500);
    EXPECT_EQ(c.CloseButton, (R{266, 3, 290, 27}));
    const R options[5] = {{260, 38, 290, 68}, {222, 38, 252, 68}, {184, 38, 214, 68}, {146, 38, 176, 68},
                          {108, 38, 138, 68}};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(c.OptionButtons[i], options[i]) << i;
    EXPECT_EQ(c.FindEdit, (R{10, 38, 92, 68}));     // x = 100: w = max(82, 80)
    EXPECT_EQ(c.FindFrame, (R{10, 38, 92, 68}));
    // The replace row has a 44 px Replace All button at the right edge and a 30 px Replace button
    // 8 px left of it.
    EXPECT_EQ(c.ReplaceAllButton, (R{246, 76, 290, 106}));
    EXPECT_EQ(c.ReplaceButton, (R{208, 76, 238, 106}));
    EXPECT_EQ(c.ReplaceEdit, (R{10, 76, 192, 106})); // x = 200: w = 182
    EXPECT_EQ(c.ResultList, (R{10, 114, 290, 490}));
    // OptionButtonIds and OptionButtons share indices, so index 0 is the rightmost button.
    EXPECT_EQ(FindOptionButtonIds[0], 34);  // "Ab" is the rightmost
    EXPECT_EQ(FindOptionButtonIds[4], 25);  // "Aa" the leftmost

    // At 120 px wide the find edit would get a negative width, so it is held at 80. At 100 px high
    // the result list has height max(0, 100 - 124) = 0, so its bottom equals its top at 114.
    const FindPanelControlsLayout narrow = ComputeFindPanelControls(120, 100);
    EXPECT_EQ(narrow.FindEdit.right - narrow.FindEdit.left, 80);  // never below 80
    EXPECT_EQ(narrow.ResultList.bottom, 114);                     // height max(0, 100 - 124)
}

// The states in the rows are written as {Maximized, FullScreen, DistractionFree}, matching the
// three flag checks below. Each row also fixes the placement action and whether distraction-free
// mode is being entered.
TEST(WindowModes, TransitionsAsAStateMachine) {
    using S = WindowModeState;
    struct Case {
        S from;
        int event;
        S to;
        int placement;
        int entering;
    } cases[] = {
        // Maximise button: normal <-> maximised; leaves full screen; leaves distraction-free with full screen.
        {{0, 0, 0}, ModeEventMaximizeButton, {1, 0, 0}, PlacementSaveMaximizeAndCoverWorkArea, 0},
        {{1, 0, 0}, ModeEventMaximizeButton, {0, 0, 0}, PlacementRestoreMaximize, 0},
        {{0, 1, 0}, ModeEventMaximizeButton, {0, 0, 0}, PlacementRestoreFullScreen, 0},
        {{1, 1, 0}, ModeEventMaximizeButton, {1, 0, 0}, PlacementRestoreFullScreen, 0},
        {{0, 1, 1}, ModeEventMaximizeButton, {0, 0, 0}, PlacementRestoreFullScreen, 0},
        // Full screen keeps the maximised flag underneath.
        {{0, 0, 0}, ModeEventToggleFullScreen, {0, 1, 0}, PlacementSaveFullScreenAndCoverMonitor, 0},
        {{1, 0, 0}, ModeEventToggleFullScreen, {1, 1, 0}, PlacementSaveFullScreenAndCoverMonitor, 0},
        {{1, 1, 0}, ModeEventToggleFullScreen, {1, 0, 0}, PlacementRestoreFullScreen, 0},
        // Entering distraction-free saves the placement only when not already full screen.
        {{0, 0, 0}, ModeEventDistractionFreeCommand, {0, 1, 1}, PlacementSaveFullScreenAndCoverMonitor, 1},
        {{0, 1, 0}, ModeEventDistractionFreeCommand, {0, 1, 1}, PlacementKeep, 1},
        {{1, 0, 0}, ModeEventDistractionFreeCommand, {1, 1, 1}, PlacementSaveFullScreenAndCoverMonitor, 1},
        {{0, 1, 1}, ModeEventDistractionFreeCommand, {0, 0, 0}, PlacementRestoreFullScreen, 0},
        // Leaving distraction-free that began in full screen leaves full screen too.
        {{0, 1, 1}, ModeEventLeaveDistractionFree, {0, 0, 0}, PlacementRestoreFullScreen, 0},
        {{1, 1, 1}, ModeEventLeaveDistractionFree, {1, 0, 0}, PlacementRestoreFullScreen, 0},
    };
    // Counts the cases so a failure message names the table row.
    int row = 0;
    for (const Case& c : cases) {
        const WindowModeStep step = NextWindowMode(c.from, c.event);
        EXPECT_EQ(step.Next.Maximized, c.to.Maximized) << "row " << row;
        EXPECT_EQ(step.Next.FullScreen, c.to.FullScreen) << "row " << row;
        EXPECT_EQ(step.Next.DistractionFree, c.to.DistractionFree) << "row " << row;
        EXPECT_EQ(step.Placement, c.placement) << "row " << row;
        EXPECT_EQ(step.EnteringDistractionFree, c.entering) << "row " << row;
        ++row;
    }
}

// A release acts only when it lands on the button that was armed by the press. The side-bar toggle
// never acts on release, because it acts on the press.
TEST(CaptionButtons, ActOnlyOnAReleaseOverTheArmedButton) {
    struct Case {
        int armed, over, action;
    } cases[] = {
        {CaptionMinimize, CaptionMinimize, CaptionMinimize},
        {CaptionMinimize, CaptionNone, CaptionNone},          // dragged off: nothing
        {CaptionMaximize, CaptionClose, CaptionNone},
        {CaptionClose, CaptionClose, CaptionClose},
        {CaptionClose, CaptionNone, CaptionNone},             // released elsewhere: stays open
        {CaptionClose, CaptionMinimize, CaptionNone},
        {CaptionNone, CaptionClose, CaptionNone},             // a release without a press
        {CaptionSideBarToggle, CaptionSideBarToggle, CaptionNone},  // acts on the press, not here
    };
    for (const Case& c : cases) EXPECT_EQ(CaptionReleaseAction(c.armed, c.over), c.action) << c.armed << "/" << c.over;
}
