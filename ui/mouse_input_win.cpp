// The main window's mouse messages: hover tracking, the drags (tabs, splitter, scroll thumbs,
// rectangular selection, caption buttons) and clicks routed to the region's owner.
#include "ui/mouse_input.h"

#include "documents/document_tab.h"
#include "documents/scintilla_call.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "editor/editor_subclass.h"
#include "editor/hex_view.h"
#include "search/quick_open.h"
#include "tools/build_output.h"
#include "tools/build_runner.h"
#include "ui/commands.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/menu_bar.h"
#include "ui/menu_model.h"
#include "ui/scroll_strips.h"
#include "ui/status_bar.h"
#include "ui/tab_bar.h"
#include "ui/toolbar.h"
#include "ui/window_helpers.h"
#include "base/clipboard.h"

#include <Scintilla.h>

#include <climits>
#include <utility>

// Set by a press on the splitter. While it is set, each mouse move only repositions the split, and
// every other hover update is skipped. It is cleared on button release or when the capture is
// lost.
int SplitterDragActive = 0;
// 1 while the pointer is over the vertical strip. During a thumb drag HoverStrips can set it but
// not clear it, so the strip stays lit while the pointer wanders off it.
int VScrollStripHot = 0;
int HScrollStripHot = 0;
// Set by a press on a strip's thumb, which also takes the capture. Each move then calls the
// matching Drag*Thumb function until EndThumbDrag or OnCaptureChanged clears it.
int VScrollThumbDrag = 0;
int HScrollThumbDrag = 0;
// The latest line a vertical thumb drag asked a text tab to show. It is applied later by whoever
// handles ApplyPendingScrollMessage.
int PendingFirstVisibleLine = -1;
// Set when ApplyPendingScrollMessage is posted. While it stays set, further drag moves only
// overwrite PendingFirstVisibleLine, so at most one scroll message is queued.
int PendingScrollPosted = 0;
// Index and x of the tab under a left press. The press turns into a drag only once TabDragStarts
// accepts the distance from PressedTabX.
int PressedTabIndex = -1;
int PressedTabX = -1;
// -1 until a tab drag has started. After that it follows the dragged tab's current slot as swaps
// move it.
int DraggedTabIndex = -1;
int BuildCloseBoxHot = 0;
// TME_LEAVE delivers one WM_MOUSELEAVE and then lapses. The flag stops a new request on every
// move, and OnMouseLeave clears it so the next move asks again.
int MouseLeaveTracking = 0;

namespace {

// Half-open test: the right and bottom edges are outside. For left 0 and right 10, x = 9 is inside
// and x = 10 is not.
bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

bool OnTabListButton(int x, int y) { return Inside(Layout.TabBar, x, y) && Inside(Layout.TabListButton, x, y); }

// Returns the first title rect holding the point, or -1 over a gap or off the bar.
int MenuBarTitleUnder(int x, int y) {
    for (size_t i = 0; i < MenuBarTitleRects.size(); ++i)
        if (Inside(MenuBarTitleRects[i], x, y)) return static_cast<int>(i);
    return -1;
}
// A rect laid out with zero or negative size, such as a hidden panel, counts as empty, so Repaint
// invalidates nothing for it.
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

void Repaint(HWND window, const RECT& r) {
    // FALSE keeps the background from being erased before the painter redraws the area.
    if (!IsEmpty(r)) InvalidateRect(window, &r, FALSE);
}

bool ActiveHex() {
    const DocumentTab* tab = ActiveTab();
    return tab && tab->Hex.Shown;
}


// The WORD casts keep each coordinate's low 16 bits, so -3 goes out as 0xFFFD. A receiver that
// reads the halves as signed shorts gets -3 back.
LPARAM PointParam(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

using VerticalExtent = VerticalStripExtent;
VerticalExtent ActiveVerticalExtent(const DocumentTab& tab) { return VerticalExtentOf(tab); }

int HorizontalContentWidth(const DocumentTab& tab) { return HorizontalExtentOf(tab); }

// Clears all three tab-press fields before releasing the capture. The WM_CAPTURECHANGED that
// ReleaseCapture sends then finds no drag to cancel.
void EndTabDrag(HWND window) {
    DraggedTabIndex = -1;
    PressedTabIndex = -1;
    PressedTabX = -1;
    if (GetCapture() == window) ReleaseCapture();
    Repaint(window, Layout.TabBar);
}

void EndThumbDrag(HWND window) {
    FinishScrollThumbDrag();
    // The flags are cleared before ReleaseCapture. Otherwise OnCaptureChanged, reached through the
    // capture-change message, would call FinishScrollThumbDrag a second time.
    VScrollThumbDrag = 0;
    HScrollThumbDrag = 0;
    if (GetCapture() == window) ReleaseCapture();
    Repaint(window, Layout.VScrollBar);
    Repaint(window, Layout.HScrollBar);
}

// ---- Mouse move.

void MoveTabDrag(HWND window, int x) {
    // Until the pointer has moved far enough from the press, the press stays a plain click on an
    // already activated tab. The capture is taken only when the drag really starts.
    if (DraggedTabIndex < 0) {
        if (!TabDragStarts(PressedTabX, x)) return;
        DraggedTabIndex = PressedTabIndex;
        SetCapture(window);
    }
    const int target = HitTestTab(x);
    const int count = static_cast<int>(DocumentTabs.size());
    // Nothing moves if the pointer is over no tab, or if the tab list shrank under a dragged index
    // that is now out of range.
    if (target < 0 || target >= count || DraggedTabIndex >= count) return;
    // TabDragSwaps decides from the two indices and their pinned states whether the pair may trade
    // places. A refusal leaves the drag going without moving anything.
    if (!TabDragSwaps(DraggedTabIndex, target, DocumentTabs[DraggedTabIndex].Pinned, DocumentTabs[target].Pinned))
        return;
    std::swap(DocumentTabs[DraggedTabIndex], DocumentTabs[target]);
    // The active tab may have been one of the two swapped entries, so its index is recomputed from
    // the swap.
    ActiveTabIndex = ActiveIndexAfterSwap(ActiveTabIndex, DraggedTabIndex, target);
    // The dragged tab now sits at target. Later moves measure from there, so it keeps trading
    // places as the pointer crosses each neighbour.
    DraggedTabIndex = target;
    UpdateMainWindowTitle();
    UpdateTabGeometry();
    Repaint(window, Layout.TabBar);
}

// Repaints only on a real change, so moves inside one region invalidate nothing.
void SetFlag(HWND window, int& flag, int value, const RECT& r) {
    if (flag == value) return;
    flag = value;
    Repaint(window, r);
}

void HoverToolbar(HWND window, int x, int y) {
    if (Inside(Layout.Toolbar, x, y)) {
        const int hit = HitTestToolbar(x, y);
        // Still over the same button, or still over none: nothing to repaint or reschedule.
        if (hit == ToolbarHotButton) return;
        const int old = ToolbarHotButton;
        ToolbarHotButton = hit;
        if (old >= 0) Repaint(window, ToolbarButtonRect(Layout.Toolbar, old));
        if (hit >= 0) Repaint(window, ToolbarButtonRect(Layout.Toolbar, hit));
        // Also called with -1 when the pointer is over the toolbar but between buttons.
        ScheduleToolbarTooltip(hit);
    } else if (ToolbarHotButton >= 0) {
        const int old = ToolbarHotButton;
        ToolbarHotButton = -1;
        Repaint(window, ToolbarButtonRect(Layout.Toolbar, old));
        HideTooltip();
    }
}

void HoverStrips(HWND window, int x, int y) {
    const int v = Inside(Layout.VScrollBar, x, y) ? 1 : 0;
    // During a thumb drag the strip may light up but is never turned off. It returns to its real
    // state on the first move after the drag ends.
    if (v || !VScrollThumbDrag) SetFlag(window, VScrollStripHot, v, Layout.VScrollBar);
    const int h = Inside(Layout.HScrollBar, x, y) ? 1 : 0;
    if (h || !HScrollThumbDrag) SetFlag(window, HScrollStripHot, h, Layout.HScrollBar);
}

void DragVerticalThumb(HWND window, int y) {
    DocumentTab* tab = ActiveTab();
    if (!tab) return;
    const VerticalExtent e = ActiveVerticalExtent(*tab);
    // With every line or row in view there is nothing to scroll, so the thumb does not move.
    if (e.Visible >= e.Total) return;
    const int64_t first =
        FirstFromThumbDrag(y, Layout.VScrollBar.top, Height(Layout.VScrollBar), e.First, e.Visible, e.Total);
    // A hex view scrolls by its own row counter at once. A text tab's scroll is deferred to the
    // posted message.
    if (tab->Hex.Shown) {
        tab->Hex.FirstRow = first;
        Repaint(window, Layout.EditorArea);
    } else {
        PendingFirstVisibleLine = static_cast<int>(first);  // a text tab's lines fit an int
        // One scroll per pass of the message loop, however many moves arrive.
        if (!PendingScrollPosted) {
            PostMessageW(window, ApplyPendingScrollMessage, 0, 0);
            PendingScrollPosted = 1;
        }
    }
    Repaint(window, Layout.VScrollBar);
}

void DragHorizontalThumb(HWND window, int x) {
    DocumentTab* tab = ActiveTab();
    if (!tab || !tab->Editor) return;
    // The content width comes from HScrollWidthCache. No drag happens when the strip is at least
    // as wide as the content, meaning nothing is hidden sideways.
    const int width = HScrollWidthCache;
    const int w = Width(Layout.HScrollBar);
    if (w >= width) return;
    const int xoff = static_cast<int>(Sci(tab->Editor, SCI_GETXOFFSET, 0, 0));
    // The current pixel offset is the thumb's start and the strip width is its visible span.
    // FirstFromThumbDrag turns the pointer x into the new offset.
    Sci(tab->Editor, SCI_SETXOFFSET, FirstFromThumbDrag(x, Layout.HScrollBar.left, w, xoff, w, width), 0);
    Repaint(window, Layout.HScrollBar);
}

// Also repaints the title, so no title stays lit after the pointer left it.
void ClearMenuBarHover(HWND window) {
    // The bound check covers a hot index left over from a title list that has since shrunk.
    if (MenuBarHover.MenuBarHotIndex >= 0 && MenuBarHover.MenuBarHotIndex < static_cast<int>(MenuBarTitleRects.size()))
        Repaint(window, MenuBarTitleRects[MenuBarHover.MenuBarHotIndex]);
    MenuBarHover.MenuBarHotIndex = -1;
}

void HoverMenuBar(HWND window, int x, int y) {
    if (!Inside(Layout.MenuBar, x, y)) {
        ClearMenuBarHover(window);
        return;
    }
    const int hit = MenuBarTitleUnder(x, y);
    if (hit == MenuBarHover.MenuBarHotIndex) return;
    const int old = MenuBarHover.MenuBarHotIndex;
    MenuBarHover.MenuBarHotIndex = hit;
    if (old >= 0 && old < static_cast<int>(MenuBarTitleRects.size())) Repaint(window, MenuBarTitleRects[old]);
    if (hit >= 0) Repaint(window, MenuBarTitleRects[hit]);
    // While a dropdown is open, moving onto another title opens that title's menu instead, without
    // a click.
    if (OpenDropdownIndex >= 0 && hit >= 0 && hit != OpenDropdownIndex) OpenMenuBarDropdown(hit);
}

void HoverTitleBar(HWND window, int x, int y) {
    // Caption buttons are only hit-tested inside the title bar's height. Anywhere else counts as
    // CaptionNone.
    const int hit = y < TitleBarHeight ? CaptionButtonAt(x, y) : CaptionNone;
    if (hit == CaptionHotButton) return;
    // CaptionButtonRect gives null for an index with no rect, so moving to or from CaptionNone
    // repaints only the side that has a button.
    if (const RECT* old = CaptionButtonRect(CaptionHotButton)) Repaint(window, *old);
    CaptionHotButton = hit;
    if (const RECT* now = CaptionButtonRect(hit)) Repaint(window, *now);
}

LRESULT OnMouseMove(HWND window, int x, int y, WPARAM keys) {
    if (!MouseLeaveTracking) {
        // Asks the system for a WM_MOUSELEAVE when the pointer leaves the client area.
        // OnMouseLeave uses it to drop every hover state.
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
        if (TrackMouseEvent(&track)) MouseLeaveTracking = 1;
    }
    // Splitter drag, rectangular selection and tab press are checked in this order. Each returns
    // early, so no hover highlight changes while one of them runs.
    if (SplitterDragActive && ActiveTab()) {
        // ClampSplitPosition keeps the split inside the editor area. The layout is only redone
        // when the clamped value actually changes.
        const int position = ClampSplitPosition(x, Layout.EditorArea.left, Width(Layout.EditorArea));
        if (position != SplitPosition) {
            SplitPosition = position;
            LayoutMainWindow();
        }
        return 0;
    }
    const int splitterHot = SplitViewActive && ActiveTab() && !ActiveHex() && Inside(Layout.Splitter, x, y) ? 1 : 0;
    SetFlag(window, SplitterHot, splitterHot, Layout.Splitter);
    if (RectangularDragActive && ActiveTab() && !ActiveHex()) {
        HWND editor = ActiveTab()->Editor;
        // Scintilla takes points in its own client coordinates, so the editor area's origin is
        // subtracted. The anchor stays where the press set it, and only the caret follows the
        // pointer.
        const LRESULT position = Sci(editor, SCI_POSITIONFROMPOINT, x - Layout.EditorArea.left,
                                              y - Layout.EditorArea.top);
        Sci(editor, SCI_SETRECTANGULARSELECTIONCARET, position, 0);
        return 0;
    }
    // A press released outside the window before the drag took the capture left no button-up
    // here; a move without the button must not drag that tab.
    if (PressedTabIndex >= 0 && DraggedTabIndex < 0 && !(keys & MK_LBUTTON)) {
        PressedTabIndex = -1;
        PressedTabX = -1;
    }
    if (PressedTabIndex >= 0) {
        MoveTabDrag(window, x);
        return 0;
    }
    SetFlag(window, TabListButtonHot, OnTabListButton(x, y) ? 1 : 0, Layout.TabListButton);
    HoverToolbar(window, x, y);
    HoverStrips(window, x, y);
    // The close box is only hit-tested while the build panel is shown with a non-empty rect.
    if (BuildOutputVisible && !IsEmpty(Layout.BuildPanel))
        SetFlag(window, BuildCloseBoxHot, Inside(Layout.BuildCloseBox, x, y) ? 1 : 0, Layout.BuildCloseBox);
    // Thumb drags go through the hover path rather than returning early, so the strip and toolbar
    // highlights still update during them.
    if (VScrollThumbDrag) DragVerticalThumb(window, y);
    if (HScrollThumbDrag) DragHorizontalThumb(window, x);
    HoverMenuBar(window, x, y);
    HoverTitleBar(window, x, y);
    return 0;
}

// ---- Left press.

void CopyActivePathToClipboard(HWND window) {
    const DocumentTab* tab = ActiveTab();
    // Tabs with an empty path, and failed clipboard writes, show no tooltip.
    if (!tab || tab->Path.empty()) return;
    const bool placed = PutTextOnClipboard(window, tab->Path);
    if (!placed) return;
    // The text is set only for the ShowTooltip call and cleared right after.
    TooltipText = Localized(PathCopiedText, 0);
    GetCursorPos(&TooltipAnchorPoint);
    ShowTooltip(-1);
    TooltipText.clear();
}

void PressTabBar(HWND window, int x, int y) {
    if (OnTabListButton(x, y)) {
        // The hot flag is cleared before the menu opens, so the button is not drawn lit behind the
        // menu.
        TabListButtonHot = 0;
        Repaint(window, Layout.TabBar);
        ShowTabListMenu();
        return;
    }
    // Geometry is refreshed first so the hit test and the close-cross test use the current tab
    // positions.
    UpdateTabGeometry();
    // Only a tab in view is hit, so a cross scrolled out of sight closes nothing.
    const int tab = HitTestTab(x);
    if (tab < 0) return;
    // The cross is found from the tab's right edge. Hitting it closes the tab without activating
    // it or starting a drag.
    if (TabCloseCrossHit(GetTabRect(tab).right, x)) {
        CloseTab(tab, 1);
        return;
    }
    ActivateTab(tab);
    // Records the press so a following move can turn it into a drag. DraggedTabIndex stays -1
    // until the distance threshold is passed.
    PressedTabX = x;
    PressedTabIndex = tab;
    DraggedTabIndex = -1;
}

void PressStatusBar(HWND window, int x, int y) {
    switch (HitTestStatusBar(x, y)) {
    case StatusHitPosition: ShowGoToBox(); break;
    case StatusHitEol:
        // The command chosen depends on the tab's current line-ending setting.
        if (const DocumentTab* tab = ActiveTab()) ExecuteCommand(StatusEolClickCommand(tab->Eol));
        break;
    case StatusHitEncoding: ShowStatusBarMenu(1); break;
    case StatusHitLanguage: ShowStatusBarMenu(2); break;
    case StatusHitPath: CopyActivePathToClipboard(window); break;
    default: break;
    }
}

void PressBuildPanel(int x, int y) {
    // The close box hides the panel, and the relayout gives its space back to the other panes.
    if (Inside(Layout.BuildCloseBox, x, y)) {
        BuildOutputVisible = 0;
        LayoutMainWindow();
        return;
    }
    if (!BuildOutputEditor) return;
    SetFocus(BuildOutputEditor);
    // Presses within 26 pixels of the panel's top only focus the output editor. Lower ones are
    // passed on as a click, using coordinates relative to the editor's own rect.
    if (y >= Layout.BuildPanel.top + 26)
        PostMessageW(BuildOutputEditor, WM_LBUTTONDOWN, MK_LBUTTON,
                     PointParam(x - Layout.BuildOutputEditor.left, y - Layout.BuildOutputEditor.top));
}

void PressVerticalStrip(HWND window, int y) {
    DocumentTab* tab = ActiveTab();
    const VerticalExtent e = ActiveVerticalExtent(*tab);
    // The visible line count is both the thumb size and the page step. ClassifyStripPress returns
    // a page jump with its new first line, or a thumb grab.
    const StripPress press =
        ClassifyStripPress(y, Layout.VScrollBar.top, Height(Layout.VScrollBar), e.First, e.Visible, e.Total, e.Visible);
    if (press.Kind == StripPressPage) {
        if (tab->Hex.Shown) {
            tab->Hex.FirstRow = press.NewFirst;
            Repaint(window, Layout.EditorArea);
        } else if (tab->Editor) {
            Sci(tab->Editor, SCI_SETFIRSTVISIBLELINE, press.NewFirst, 0);
        }
        Repaint(window, Layout.VScrollBar);
    } else if (press.Kind == StripPressThumb) {
        // The capture keeps move and release messages coming to this window while the thumb is
        // dragged outside it.
        VScrollThumbDrag = 1;
        SetCapture(window);
    }
}

void PressHorizontalStrip(HWND window, int x) {
    DocumentTab* tab = ActiveTab();
    if (!tab->Editor) return;
    const int width = HorizontalContentWidth(*tab);
    const int w = Width(Layout.HScrollBar);
    const int xoff = static_cast<int>(Sci(tab->Editor, SCI_GETXOFFSET, 0, 0));
    // Unlike the vertical strip, a page jump here moves by half the strip's width rather than a
    // full visible span.
    const StripPress press = ClassifyStripPress(x, Layout.HScrollBar.left, w, xoff, w, width, w / 2);
    if (press.Kind == StripPressPage) {
        Sci(tab->Editor, SCI_SETXOFFSET, press.NewFirst, 0);
        Repaint(window, Layout.HScrollBar);
    } else if (press.Kind == StripPressThumb) {
        HScrollThumbDrag = 1;
        SetCapture(window);
    }
}

void PressEditorArea(HWND window, int x, int y) {
    DocumentTab* tab = ActiveTab();
    if (!tab->Editor) return;
    // The click point is made relative to the editor area, since the editor is a child window
    // placed there.
    const int rx = x - Layout.EditorArea.left, ry = y - Layout.EditorArea.top;
    if (tab->Hex.Shown) {
        // The hidden editor only places the cursor: the keys and shortcuts of the hex view
        // arrive through the main window, so it keeps the focus.
        SetFocus(window);
        // The click is posted, not sent, so the editor handles it after this press has finished.
        PostMessageW(tab->Editor, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(rx, ry));
        return;
    }
    if (!ColumnEditMode) {
        SetFocus(tab->Editor);
        PostMessageW(tab->Editor, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(rx, ry));
        return;
    }
    // In column-edit mode the anchor and caret start at the same spot. Later moves extend the
    // caret through OnMouseMove while the capture keeps messages coming.
    const LRESULT position = Sci(tab->Editor, SCI_POSITIONFROMPOINT, rx, ry);
    Sci(tab->Editor, SCI_SETRECTANGULARSELECTIONANCHOR, position, 0);
    Sci(tab->Editor, SCI_SETRECTANGULARSELECTIONCARET, position, 0);
    RectangularDragActive = 1;
    SetCapture(window);
    SetFocus(tab->Editor);
}

bool OnLeftButtonDown(HWND window, int x, int y) {
    HideTooltip();
    // Presses the caption button first: any press also forgets an earlier arming.
    if (PressCaptionButton(window, x, y)) return true;
    // Collects the hit facts in one value. ClassifyLeftPress then picks the single region that
    // owns the press from these facts and the current Layout.
    LeftPressInput in;
    in.Point = POINT{x, y};
    in.CaptionButton = y < TitleBarHeight ? CaptionButtonAt(x, y) : CaptionNone;
    in.ToolbarButton = HitTestToolbar(x, y);
    in.DropdownOpen = OpenDropdownIndex >= 0;
    in.HasActiveTab = ActiveTab() != nullptr;
    in.ActiveTabHex = ActiveHex();
    in.SplitViewActive = SplitViewActive;
    in.BuildOutputVisible = BuildOutputVisible && !IsEmpty(Layout.BuildPanel);
    switch (ClassifyLeftPress(in, Layout)) {
    case LeftPressToolbarButton: {
        // The hot button is cleared and any dropdown closed before the command runs, so the
        // toolbar does not stay lit behind whatever the command opens.
        const int old = ToolbarHotButton;
        ToolbarHotButton = -1;
        if (old >= 0) Repaint(window, ToolbarButtonRect(Layout.Toolbar, old));
        CloseDropdownMenu();
        ExecuteCommand(ToolbarTable[in.ToolbarButton].Command);
        return true;
    }
    case LeftPressMenuBar: {
        const int title = MenuBarTitleUnder(x, y);
        // Clicking the title of the open menu closes it, another title opens its own menu, and a
        // gap between titles just closes any open one.
        if (title >= 0 && title == OpenDropdownIndex) CloseDropdownMenu();
        else if (title >= 0) OpenMenuBarDropdown(title);
        else if (OpenDropdownIndex >= 0) CloseDropdownMenu();
        return true;
    }
    case LeftPressCloseDropdownOnly: CloseDropdownMenu(); return true;
    case LeftPressTabBar: PressTabBar(window, x, y); return true;
    case LeftPressStatusBar: PressStatusBar(window, x, y); return true;
    case LeftPressBuildPanel: PressBuildPanel(x, y); return true;
    case LeftPressVScrollStrip: PressVerticalStrip(window, y); return true;
    case LeftPressHScrollStrip: PressHorizontalStrip(window, x); return true;
    case LeftPressSplitter:
        SplitterDragActive = 1;
        SetCapture(window);
        Repaint(window, Layout.Splitter);
        return true;
    case LeftPressSplitRightPane:
        // With no split editor window the press is still swallowed, not passed on.
        if (!SplitEditorWindow) return true;
        SetFocus(SplitEditorWindow);
        PostMessageW(SplitEditorWindow, WM_LBUTTONDOWN, MK_LBUTTON,
                     PointParam(x - Layout.SplitRightPane.left, y - Layout.SplitRightPane.top));
        return true;
    case LeftPressEditorArea: PressEditorArea(window, x, y); return true;
    // Presses no region claims return false, leaving them to the caller.
    default: return false;
    }
}

// ---- Release, right button, wheel, capture loss and leave.

bool OnLeftButtonUp(HWND window, int x, int y) {
    if (DraggedTabIndex >= 0) {
        EndTabDrag(window);
        return true;
    }
    // Any press that never became a drag is forgotten on release, so a later move without a new
    // press cannot drag a tab.
    PressedTabIndex = -1;
    PressedTabX = -1;
    if (ReleaseCaptionButton(window, x, y)) return true;
    if (SplitterDragActive) {
        SplitterDragActive = 0;
        if (GetCapture() == window) ReleaseCapture();
        Repaint(window, Layout.Splitter);
        return true;
    }
    if (RectangularDragActive) {
        RectangularDragActive = 0;
        if (GetCapture() == window) ReleaseCapture();
        return true;
    }
    // Ends whichever thumb drag is running. Only one of the two flags is ever set by a press.
    if (VScrollThumbDrag || HScrollThumbDrag) {
        EndThumbDrag(window);
        return true;
    }
    // False means no drag or caption press was active, and the caller may handle the release
    // itself.
    return false;
}

bool OnRightButtonUp(HWND window, int x, int y) {
    if (!Inside(Layout.TabBar, x, y)) return false;
    const int tab = HitTestTab(x);
    if (tab < 0 || tab >= static_cast<int>(DocumentTabs.size())) return false;
    // The tab under the pointer is activated first, so the context menu's commands act on the tab
    // the user sees.
    if (tab != ActiveTabIndex) ActivateTab(tab);
    ContextMenuTabIndex = tab;
    // ContextMenuTabIndex must be set before RelabelPinTabItem, which updates the pin item's text
    // for that tab before the menu is shown.
    RelabelPinTabItem();
    // The menu opens 4 pixels below the pointer, converted to screen coordinates as
    // OpenDropdownMenu receives them.
    POINT p{x, y + 4};
    ClientToScreen(window, &p);
    OpenDropdownMenu(MenuTabContext, p);
    return true;
}

// Partial wheel deltas (touchpads) kept until they make a whole notch.
int HexWheelRemainder = 0;

bool OnMouseWheel(HWND window, WPARAM wParam) {
    DocumentTab* tab = ActiveTab();
    // Only hex views are scrolled here. Text tabs return false, so the wheel reaches default
    // handling.
    if (!tab || !tab->Hex.Shown) return false;
    const int notches = TakeWheelNotches(HexWheelRemainder, GET_WHEEL_DELTA_WPARAM(wParam));
    // The row is computed from the data size that HexSizeOf reports, so scrolling follows how much
    // data the tab holds.
    tab->Hex.FirstRow = HexFirstRowAfterNotches(tab->Hex.FirstRow, notches, HexSizeOf(*tab));
    Repaint(window, Layout.EditorArea);
    Repaint(window, Layout.VScrollBar);
    return true;
}

void OnCaptureChanged(HWND window) {
    // Runs both when another window takes the capture and after this file's own ReleaseCapture
    // calls. Those clear their flags first, so the second pass finds nothing to cancel.
    if (DraggedTabIndex >= 0) {
        DraggedTabIndex = -1;
        PressedTabIndex = -1;
        PressedTabX = -1;
        Repaint(window, Layout.TabBar);
    }
    RectangularDragActive = 0;
    SplitterDragActive = 0;
    CancelCaptionButtonPress();
    if (VScrollThumbDrag || HScrollThumbDrag) {
        FinishScrollThumbDrag();
        VScrollThumbDrag = 0;
        HScrollThumbDrag = 0;
        Repaint(window, Layout.VScrollBar);
        Repaint(window, Layout.HScrollBar);
    }
}

void OnMouseLeave(HWND window) {
    // Cleared so the next WM_MOUSEMOVE requests leave tracking again.
    MouseLeaveTracking = 0;
    if (ToolbarHotButton >= 0) {
        const int old = ToolbarHotButton;
        ToolbarHotButton = -1;
        Repaint(window, ToolbarButtonRect(Layout.Toolbar, old));
    }
    SetFlag(window, VScrollStripHot, 0, Layout.VScrollBar);
    SetFlag(window, HScrollStripHot, 0, Layout.HScrollBar);
    SetFlag(window, TabListButtonHot, 0, Layout.TabListButton);
    // Leaving through the title bar or the menu bar must not leave a button or title lit.
    if (const RECT* old = CaptionButtonRect(CaptionHotButton)) Repaint(window, *old);
    CaptionHotButton = CaptionNone;
    ClearMenuBarHover(window);
    SetFlag(window, BuildCloseBoxHot, 0, Layout.BuildCloseBox);
    SetFlag(window, SplitterHot, 0, Layout.Splitter);
    HideTooltip();
}

}  // namespace

bool HandleMainWindowMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Cast through short so that, while the capture is held, points left of or above the client
    // area come out negative rather than near 65535.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    *result = 0;
    switch (message) {
    case WM_SETCURSOR: {
        // The resize cursor is only offered where OnMouseMove would also light the splitter: split
        // view on, a tab open, and not in hex.
        if (!SplitViewActive || !ActiveTab() || ActiveHex()) return false;
        POINT p{};
        // WM_SETCURSOR's lParam carries no point, so the position is read from the cursor and made
        // client-relative.
        GetCursorPos(&p);
        ScreenToClient(window, &p);
        if (!Inside(Layout.Splitter, p.x, p.y)) return false;
        SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
        *result = 1;
        return true;
    }
    case WM_MOUSEMOVE:
        *result = OnMouseMove(window, x, y, wParam);
        return true;
    case WM_LBUTTONDOWN:
        return OnLeftButtonDown(window, x, y);
    case WM_LBUTTONUP:
        return OnLeftButtonUp(window, x, y);
    case WM_RBUTTONUP:
        return OnRightButtonUp(window, x, y);
    case WM_MOUSEWHEEL:
        return OnMouseWheel(window, wParam);
    case WM_CAPTURECHANGED:
        // Returns false after handling so the caller's default processing still sees the capture
        // change and the leave.
        OnCaptureChanged(window);
        return false;
    case WM_MOUSELEAVE:
        OnMouseLeave(window);
        return false;
    }
    return false;
}
