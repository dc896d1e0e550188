// Main window mouse input: hover states, drags and clicks on the chrome (title bar, menu bar,
// toolbar, tab bar, scroll strips, splitter, status bar, build panel header). The painters
// read the hover and drag flags declared here.
#pragma once
#include <windows.h>

#include <cstdint>

#include "base/localization.h"

// Handles WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONUP, WM_MOUSEWHEEL,
// WM_CAPTURECHANGED and WM_MOUSELEAVE of the main window; false sends the message to the default.
bool HandleMainWindowMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// ---- State (UI thread). The hover state of each part sits with the part (CaptionHotButton and
// SplitterHot in ui/layout.h, MenuBarHover in ui/menu_bar.h, ToolbarHotButton in ui/toolbar.h,
// TabListButtonHot in ui/tab_bar.h); RectangularDragActive is in editor/editor_subclass.h.
extern int SplitterDragActive;
// The pointer is over a scroll strip.
extern int VScrollStripHot;
extern int HScrollStripHot;
extern int VScrollThumbDrag;
extern int HScrollThumbDrag;
// First line a vertical thumb drag asks for, applied by ApplyPendingFirstVisibleLine.
extern int PendingFirstVisibleLine;
// An ApplyPendingScrollMessage is outstanding.
extern int PendingScrollPosted;
// Tab dragging: the pressed tab and where, and the tab being dragged (-1 none).
extern int PressedTabIndex;
extern int PressedTabX;
extern int DraggedTabIndex;
// The pointer is over the build panel's close box.
extern int BuildCloseBoxHot;
// TrackMouseEvent(TME_LEAVE) is active.
extern int MouseLeaveTracking;

// "File path copied to clipboard".
extern LocalizedTable<1> PathCopiedText;

// ---- Pure decisions (no windows).
constexpr int SplitterMinLeft = 80;    // the left pane keeps at least this width
constexpr int SplitterMinRight = 86;   // and the splitter stays this far from the right edge
constexpr int TabDragThreshold = 5;    // horizontal pixels before a pressed tab starts to move
constexpr int ScrollThumbMinLength = 24;

// Left-pane width for a splitter dragged to client x.
int ClampSplitPosition(int x, int editorAreaLeft, int editorAreaWidth);
// A pressed tab starts to move once the pointer has left its press x by more than 5 px.
bool TabDragStarts(int pressedX, int x);
// Whether a dragged tab trades places with the tab under the pointer.
bool TabDragSwaps(int dragged, int target, int draggedPinned, int targetPinned);
// The active index after tabs a and b traded places.
int ActiveIndexAfterSwap(int active, int a, int b);
// The close cross of a tab whose right edge is `right`.
bool TabCloseCrossHit(int right, int x);
// The command a click on the status bar's line-ending segment runs.
int StatusEolClickCommand(int eol);

// A scroll strip's thumb: content of `total` units of which `visible` show from `first`.
struct ScrollThumb {
    int Scrollable = 0;  // visible < total
    int Start = 0;       // client coordinate along the strip
    int Length = 0;
};
// Units are 64-bit: the rows of a hex view over a mapped file pass INT_MAX.
ScrollThumb ComputeScrollThumb(int stripStart, int stripLength, int64_t first, int64_t visible, int64_t total);
// What a press at `pointer` along a strip does.
enum StripPressKind { StripPressNothing = 0, StripPressPage, StripPressThumb };
struct StripPress {
    int Kind = StripPressNothing;
    int64_t NewFirst = 0;  // for StripPressPage
};
// page: how far one click before or after the thumb moves (clamped to 0..total - visible).
StripPress ClassifyStripPress(int pointer, int stripStart, int stripLength, int64_t first, int64_t visible,
                              int64_t total, int64_t page);
// The first unit a thumb dragged to `pointer` (its middle) asks for; `first` when nothing scrolls.
int64_t FirstFromThumbDrag(int pointer, int stripStart, int stripLength, int64_t first, int64_t visible,
                           int64_t total);

// Which region a left press lands in (the first that holds it wins).
enum LeftPressRegion {
    LeftPressDefault = 0,
    LeftPressCaptionButton,     // title-bar buttons (side-bar toggle, minimise, maximise, close)
    LeftPressToolbarButton,
    LeftPressMenuBar,
    LeftPressCloseDropdownOnly,
    LeftPressTabBar,
    LeftPressStatusBar,
    LeftPressBuildPanel,
    LeftPressVScrollStrip,
    LeftPressHScrollStrip,
    LeftPressSplitter,
    LeftPressSplitRightPane,
    LeftPressEditorArea,
};
struct LeftPressInput {
    POINT Point{};
    int CaptionButton = 0;   // CaptionButtonAt for the point
    int ToolbarButton = -1;  // HitTestToolbar for the point
    int DropdownOpen = 0;
    int HasActiveTab = 0;
    int ActiveTabHex = 0;
    int SplitViewActive = 0;
    int BuildOutputVisible = 0;
};
struct MainLayout;  // ui/layout.h
int ClassifyLeftPress(const LeftPressInput& in, const MainLayout& layout);
