// Layout arithmetic of the main window, kept free of windows so it can be tested as a table.
#include "ui/layout.h"

#include <algorithm>

// Paired index by index with OptionButtons, whose index 0 is the rightmost button because that row
// fills from the right.
const int FindOptionButtonIds[5] = {34, 33, 27, 26, 25};

namespace {

// Rectangles never get a negative width or height, however small the window.
RECT Rect(int left, int top, int right, int bottom) {
    RECT r;
    r.left = left;
    r.top = top;
    r.right = std::max(left, right);
    r.bottom = std::max(top, bottom);
    return r;
}

}  // namespace

// Distraction-free returns early with only the top bands, the tab bar and a centred editor, so the
// side, find, outline, build, status and split rectangles stay empty in that mode.
MainLayout ComputeMainLayout(const MainLayoutInput& in) {
    MainLayout out;
    const int W = std::max(0, in.Width);
    const int H = std::max(0, in.Height);

    out.TitleBar = Rect(0, 0, W, TitleBarHeight);
    // Caption buttons are 46 px wide and packed from the right edge: W=1000 puts close at
    // 954..1000, maximise at 908..954 and minimise at 862..908.
    out.CaptionClose = Rect(W - 46, 0, W, TitleBarHeight);
    out.CaptionMaximize = Rect(W - 92, 0, W - 46, TitleBarHeight);
    out.CaptionMinimize = Rect(W - 138, 0, W - 92, TitleBarHeight);
    out.SideBarToggle = Rect(W - 174, 3, W - 146, 29);
    out.MenuBar = Rect(0, TitleBarHeight, W, MenuBarBottom);
    out.Toolbar = Rect(0, MenuBarBottom, W, ToolbarBottom);
    out.SplitPosition = in.SplitPosition;

    if (in.DistractionFree) {
        out.TabBar = Rect(0, ToolbarBottom, W, TabBarBottom);
        out.TabListButton = Rect(W - 32, ToolbarBottom, W, TabBarBottom);
        // The side margin is W/8 but at least 100: W=1000 gives 125 and W=600 gives 100.
        const int M = std::max(W / 8, 100);
        out.EditorArea = Rect(M, TabBarBottom, W - M, H);
        out.VScrollBar = Rect(W - M, TabBarBottom, W - M + ScrollStripSize, H);
        // Just below the client area: this mode shows no horizontal strip.
        out.HScrollBar = Rect(M, H, W - M, H + ScrollStripSize);
        return out;
    }

    // B is the body's bottom edge, where the status bar starts; with the status bar hidden S is 0,
    // so its rectangle is zero tall.
    const int S = in.StatusBarVisible ? StatusBarHeight : 0;
    // The body never ends above the tab bar, so a very short window keeps empty regions.
    const int B = std::max(TabBarBottom, H - S);
    const int L = in.SideBarVisible ? SideBarWidth : 0;
    out.SideBar = Rect(0, ToolbarBottom, L, B);

    // There is no outline beside a hex view, nor when it would leave under 120 px: W=480 with the
    // side bar gives 480-190-220-12 = 58, so O becomes 0.
    int O = (in.OutlineVisible && !(in.HasActiveTab && in.ActiveTabHex)) ? OutlinePanelWidth : 0;
    if (W - O - L - ScrollStripSize < 120) O = 0;
    out.OutlineWidth = O;

    // R is the editor column's right edge and the find panel's left edge: W=1000, L=220, O=190 and
    // F=300 give R=510, while F=700 gives max(232, 110) = 232.
    const int F = in.FindPanelVisible ? std::max(0, in.FindPanelWidth) : 0;
    // The editor column keeps at least its scroll strip; a find panel too wide for the window
    // is cut at the right edge rather than pushing the column to a negative width.
    const int R = std::max(L + ScrollStripSize, W - O - F);
    // The tab-list button ends at the find panel while that panel shows, otherwise at the outline
    // panel.
    const int T = F > 0 ? R : W - O;
    out.TabBar = Rect(L, ToolbarBottom, W, TabBarBottom);
    out.TabListButton = Rect(T - 32, ToolbarBottom, T, TabBarBottom);

    const int P = in.BuildOutputVisible ? BuildPanelHeight : 0;
    // E is the editor's bottom edge: H=720 with the status bar and build panel shown gives B=696
    // and E=494.
    const int E = std::max(TabBarBottom, B - P - ScrollStripSize);
    out.EditorArea = Rect(L, TabBarBottom, R - ScrollStripSize, E);
    out.VScrollBar = Rect(R - ScrollStripSize, TabBarBottom, R, E);
    out.HScrollBar = Rect(L, E, R - ScrollStripSize, E + ScrollStripSize);

    if (in.BuildOutputVisible) {
        // The build panel starts just under the horizontal strip (506 in that example); the close
        // box sits between that top and the build editor, which starts at 532.
        const int top = std::max(TabBarBottom, B - BuildPanelHeight);
        out.BuildPanel = Rect(L, top, R, B);
        out.BuildOutputEditor = Rect(L + 1, std::max(top, B - 164), R - 1, B - 1);
        out.BuildCloseBox = Rect(R - 26, B - 187, R - 6, B - 167);
    }

    // The split needs an active text tab; the clamps keep both panes at least 80 px where the
    // column allows, since C - pos >= 98 leaves 98-6-12 = 80 for the right pane.
    if (in.SplitViewActive && in.HasActiveTab && !in.ActiveTabHex) {
        const int C = R - L;
        int pos = in.SplitPosition;
        // A width of 0 or less means half the column less 18: C=500 gives 241, while C=150 gives
        // 66, which is raised to 80 and then cut to 52.
        if (pos <= 0) pos = (C - 18) / 2;
        pos = std::max(pos, 80);
        pos = std::min(pos, C - 98);
        pos = std::max(pos, 0);
        out.SplitPosition = pos;
        out.SplitLaidOut = 1;
        out.SplitLeftPane = Rect(L, TabBarBottom, L + pos, E);
        out.Splitter = Rect(L + pos, TabBarBottom, L + pos + SplitterWidth, E);
        out.SplitRightPane = Rect(L + pos + SplitterWidth, TabBarBottom, R - ScrollStripSize, E);
    }

    out.FindPanel = Rect(R, ToolbarBottom, std::min(R + F, std::max(R, W - O)), B);
    if (O > 0) out.OutlinePanel = Rect(W - O, ToolbarBottom, W, B);
    out.StatusBar = Rect(0, B, W, std::max(B, H));
    return out;
}

// Both rows fill from the right, and each edit takes what is left but at least 80 px: cw=300 puts
// the option buttons at 260, 222, 184, 146 and 108, a find edit at 10..92 and a replace edit at
// 10..192.
FindPanelControlsLayout ComputeFindPanelControls(int cw, int ch) {
    FindPanelControlsLayout out;
    out.CloseButton = Rect(cw - 34, 3, cw - 10, 27);
    int x = cw - 10;
    for (RECT& button : out.OptionButtons) {
        button = Rect(x - 30, 38, x, 68);
        x -= 38;
    }
    int w = std::max(x - 18, 80);
    out.FindEdit = Rect(10, 38, 10 + w, 68);
    out.FindFrame = out.FindEdit;

    x = cw - 10;
    out.ReplaceAllButton = Rect(x - 44, 76, x, 106);
    x -= 52;
    out.ReplaceButton = Rect(x - 30, 76, x, 106);
    x -= 38;
    w = std::max(x - 18, 80);
    out.ReplaceEdit = Rect(10, 76, 10 + w, 106);
    out.ReplaceFrame = out.ReplaceEdit;

    // The result list fills the panel below the rows, keeping 10 px on the left, right and bottom.
    out.ResultList = Rect(10, 114, 10 + std::max(0, cw - 20), 114 + std::max(0, ch - 124));
    return out;
}

// Works on a copy of the current state; an unknown event returns that state unchanged with
// PlacementKeep.
WindowModeStep NextWindowMode(const WindowModeState& current, int event) {
    WindowModeStep step;
    step.Next = current;
    WindowModeState& next = step.Next;

    // Leaving distraction-free ends full screen whenever it is on, even when full screen was
    // already on before entering.
    auto leaveDistractionFree = [&] {
        next.DistractionFree = 0;
        if (current.FullScreen) {
            step.Placement = PlacementRestoreFullScreen;
            next.FullScreen = 0;
        }
    };
    auto toggleFullScreen = [&] {
        if (current.FullScreen) {
            step.Placement = PlacementRestoreFullScreen;
            next.FullScreen = 0;
        } else {
            step.Placement = PlacementSaveFullScreenAndCoverMonitor;
            next.FullScreen = 1;
        }
    };

    switch (event) {
    case ModeEventMaximizeButton:
        // The maximise button leaves distraction-free first, then full screen, and toggles
        // work-area maximising only when neither is on; full screen leaves Maximized as it was.
        if (current.DistractionFree) {
            leaveDistractionFree();
        } else if (current.FullScreen) {
            toggleFullScreen();
        } else if (current.Maximized) {
            step.Placement = PlacementRestoreMaximize;
            next.Maximized = 0;
        } else {
            step.Placement = PlacementSaveMaximizeAndCoverWorkArea;
            next.Maximized = 1;
        }
        break;
    case ModeEventToggleFullScreen:
        toggleFullScreen();
        break;
    case ModeEventDistractionFreeCommand:
        if (current.DistractionFree) {
            leaveDistractionFree();
        } else {
            step.EnteringDistractionFree = 1;
            next.DistractionFree = 1;
            if (!current.FullScreen) {
                step.Placement = PlacementSaveFullScreenAndCoverMonitor;
                next.FullScreen = 1;
            }
        }
        break;
    case ModeEventLeaveDistractionFree:
        leaveDistractionFree();
        break;
    default:
        break;
    }
    return step;
}

int CaptionReleaseAction(int armed, int releasedOver) {
    // Only the three window buttons can act; any other armed code, or a release over a different
    // button (armed 3, released over 2), gives CaptionNone.
    if (armed != CaptionMinimize && armed != CaptionMaximize && armed != CaptionClose) return CaptionNone;
    return armed == releasedOver ? armed : CaptionNone;
}
