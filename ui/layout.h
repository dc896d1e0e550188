// Main-window layout: every region of the borderless main window is a rectangle computed
// here from the client size and the visibility flags; painters and hit tests read these
// rectangles and compute no positions of their own. Also the title bar with its caption
// buttons and the window modes (maximised to the work area, full screen, distraction-free).
#pragma once
#include <windows.h>

// Width of the split view's left pane; 0 selects the default (half the column).
extern int SplitPosition;
// The pointer is over the splitter between the panes.
extern int SplitterHot;

// Title-bar buttons.
enum CaptionButton { CaptionNone = 0, CaptionMinimize = 1, CaptionMaximize = 2, CaptionClose = 3, CaptionSideBarToggle = 5 };
// The title-bar button under the pointer (CaptionButton code, 0 = none).
extern int CaptionHotButton;

// Window modes.
extern int WindowMaximized;
extern int FullScreenActive;
extern int DistractionFreeActive;
extern WINDOWPLACEMENT MaximizeSavedPlacement;
extern WINDOWPLACEMENT FullScreenSavedPlacement;

// Smallest size the main window can be given (MainWndProc answers WM_GETMINMAXINFO with it
// through ApplyMainWindowMinimumSize), so no region is squeezed below nothing.
constexpr int MainWindowMinimumWidth = 480;
constexpr int MainWindowMinimumHeight = 400;
void ApplyMainWindowMinimumSize(MINMAXINFO* info);

// Fixed measures of the layout.
constexpr int TitleBarHeight = 32;
constexpr int MenuBarBottom = 62;
constexpr int ToolbarBottom = 92;
constexpr int TabBarBottom = 126;
constexpr int StatusBarHeight = 24;
constexpr int SideBarWidth = 220;
constexpr int OutlinePanelWidth = 190;
constexpr int BuildPanelHeight = 190;
constexpr int ScrollStripSize = 12;
constexpr int SplitterWidth = 6;

// ---- Pure layout: what LayoutMainWindow computes, as data, so it can be tested without windows.
struct MainLayoutInput {
    int Width = 0, Height = 0;           // client size
    int SideBarVisible = 0;
    int StatusBarVisible = 0;
    int OutlineVisible = 0;
    int HasActiveTab = 0;
    int ActiveTabHex = 0;                // the active tab shows the hex view
    int FindPanelVisible = 0;
    int FindPanelWidth = 0;
    int BuildOutputVisible = 0;
    int SplitViewActive = 0;
    int SplitPosition = 0;
    int DistractionFree = 0;
};

struct MainLayout {
    RECT TitleBar{}, CaptionClose{}, CaptionMaximize{}, CaptionMinimize{}, SideBarToggle{};
    RECT MenuBar{}, Toolbar{}, TabBar{}, TabListButton{}, SideBar{};
    RECT EditorArea{}, VScrollBar{}, HScrollBar{}, FindPanel{}, OutlinePanel{};
    RECT BuildPanel{}, BuildOutputEditor{}, BuildCloseBox{}, StatusBar{};
    RECT SplitLeftPane{}, Splitter{}, SplitRightPane{};
    int OutlineWidth = 0;      // 0: the outline panel is hidden
    int SplitLaidOut = 0;      // the split view has its three rectangles
    int SplitPosition = 0;     // the clamped left-pane width to store back (input value when not laid out)
};

MainLayout ComputeMainLayout(const MainLayoutInput& in);

// The main window's regions (client coordinates), written only by LayoutMainWindow; painters,
// hit tests and the mouse code read them here. TabListButton is the 32 px tab-list button at
// the right end of the tab bar.
extern MainLayout Layout;

// Positions of the find panel's controls inside the panel's client area (cw x ch).
struct FindPanelControlsLayout {
    RECT CloseButton{};
    // "Ab" (preserve case), "F" (all open files), ".*" (regex), "ab" (whole word), "Aa" (match case)
    RECT OptionButtons[5]{};
    RECT FindEdit{}, FindFrame{};
    RECT ReplaceAllButton{}, ReplaceButton{};
    RECT ReplaceEdit{}, ReplaceFrame{};
    RECT ResultList{};
};
FindPanelControlsLayout ComputeFindPanelControls(int clientWidth, int clientHeight);
// Control ids of the option buttons in the order of OptionButtons.
extern const int FindOptionButtonIds[5];

// ---- Window operations (UI thread).
// Recomputes every rectangle, shows, hides and places the child windows and invalidates the
// client area. Does nothing while MainWindow does not exist.
void LayoutMainWindow();
void PaintTitleBar(HDC dc);
void PaintCaptionButton(HDC dc, const RECT& rect, int code, int hovered);
// Rectangle of a caption button; null for any other code.
const RECT* CaptionButtonRect(int code);
// Caption button under a client point (y < 32), 0 when none.
int CaptionButtonAt(int x, int y);

void ToggleMaximizeToWorkArea(HWND window);
void ToggleFullScreen(HWND window);
void LeaveDistractionFree();
// Command 184: enters distraction-free mode, or leaves it when active.
void ToggleDistractionFree(HWND window);

// ---- Window modes as a state machine (pure), used by the operations above.
struct WindowModeState {
    int Maximized = 0;
    int FullScreen = 0;
    int DistractionFree = 0;
};
enum WindowModeEvent {
    ModeEventMaximizeButton,        // maximise button, caption double click
    ModeEventToggleFullScreen,      // ToggleFullScreen itself (command 183 / F11 outside distraction-free)
    ModeEventDistractionFreeCommand,// command 184 / Shift+F11
    ModeEventLeaveDistractionFree,  // Escape and LeaveDistractionFree
};
enum WindowPlacementAction {
    PlacementKeep = 0,
    PlacementSaveMaximizeAndCoverWorkArea,
    PlacementRestoreMaximize,
    PlacementSaveFullScreenAndCoverMonitor,
    PlacementRestoreFullScreen,
};
struct WindowModeStep {
    WindowModeState Next;
    int Placement = PlacementKeep;  // WindowPlacementAction
    int EnteringDistractionFree = 0; // close menus and the palette, focus the editor
};
WindowModeStep NextWindowMode(const WindowModeState& current, int event);

// ---- Caption button press and release. A press arms minimise, maximise or close and captures
// the mouse; the button acts only on a release over itself. Capture loss, leaving the window
// or a new press disarm it.
extern int CaptionArmedButton;
// Pure: the button to act on for a release at a point over `releasedOver` (0 = none).
int CaptionReleaseAction(int armed, int releasedOver);
// Left press at a client point; returns true when it landed on a caption button (handled).
bool PressCaptionButton(HWND window, int x, int y);
// Left release; returns true when a caption button was armed (handled).
bool ReleaseCaptionButton(HWND window, int x, int y);
// Capture lost or mouse left: disarm.
void CancelCaptionButtonPress();
