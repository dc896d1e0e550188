// Toolbar and tooltips: the row of 17 icon buttons below the menu bar, and the layered,
// click-through tooltip window (class VyrTipPop) that shows a button's caption and shortcut
// after a short rest, or a short free text at the pointer.
#pragma once
#include <windows.h>
#include <atomic>
#include <string>

namespace Gdiplus {
class Bitmap;
}

constexpr int ToolbarButtonCount = 17;
constexpr int ToolbarButtonWidth = 26;
constexpr int ToolbarButtonHeight = 24;
constexpr int ToolbarButtonPitch = 28;
constexpr int ToolbarIconSize = 18;
// Resource id (RCDATA, PNG) of the first button's icon; button i uses this + i.
constexpr int ToolbarIconResourceFirst = 101;
constexpr UINT TooltipDelayMs = 450;
constexpr UINT TooltipFreeTextMs = 1800;

// One button: the command it runs, the text drawn without an icon, where its caption comes from
// (kind 0: column CaptionIndex of MenuItemCaptions; kind 1: HexModeCaption), the shortcut text
// shown in its tooltip (display only) and its slot in ToolbarIcons.
struct ToolbarButton {
    int Command;
    const wchar_t* Glyph;
    int CaptionKind;
    int CaptionIndex;
    const wchar_t* ShortcutText;
    int IconIndex;
};
extern const ToolbarButton ToolbarTable[ToolbarButtonCount];

// ---- State (UI thread).
// The button under the pointer, -1 none; kept by the main window's mouse handling.
extern int ToolbarHotButton;
extern int TooltipPendingButton;
// A free text shown instead of a button caption, and where (screen coordinates); the caller
// empties the text right after ShowTooltip.
extern std::wstring TooltipText;
extern POINT TooltipAnchorPoint;
extern HWND TooltipWindow;
// 18 x 18 ARGB icons, null where a resource was missing or not decodable.
extern Gdiplus::Bitmap* ToolbarIcons[ToolbarButtonCount];

// ---- Window operations.
void PaintToolbar(HDC dc);
// Button under a client point of the main window, -1 when none.
int HitTestToolbar(int x, int y);
// Fills ToolbarIcons once (after GDI+ is started) on a worker thread, so the decoding overlaps
// the rest of start-up; decodes them at once when no thread can be made.
void StartLoadingToolbarIcons();
// Waits for a load started by StartLoadingToolbarIcons (nothing to do when none is running).
void FinishLoadingToolbarIcons();
// Posted to the main window by a load that ended after the toolbar was painted without its
// icons; the main window then paints the toolbar again.
constexpr UINT ToolbarIconsReadyMessage = WM_APP + 0x3F5;
// An 18 x 18 ARGB copy of a PNG (or other GDI+ image) held in memory; null when not decodable.
Gdiplus::Bitmap* DecodeToolbarIcon(const void* bytes, size_t size);
// Shows button index's tooltip after the delay, at once when a tooltip is already visible;
// a negative index hides the tooltip.
void ScheduleToolbarTooltip(int index);
// Shows TooltipText when it is not empty, else button index's caption and shortcut.
void ShowTooltip(int index);
void HideTooltip();
LRESULT CALLBACK TooltipWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Pure decisions (no windows).
// Rectangle of button i inside the toolbar rectangle (it may reach past the toolbar's right).
RECT ToolbarButtonRect(const RECT& toolbar, int index);
// Button whose rectangle holds (x, y), -1 outside the toolbar or in a gap.
int ToolbarButtonAt(const RECT& toolbar, int x, int y);
// The tooltip's text: the free text when not empty, else "caption (shortcut)"; at most 95
// UTF-16 units either way.
std::wstring TooltipTextFor(const std::wstring& freeText, const std::wstring& caption, const std::wstring& shortcut);
// Tooltip size for a measured text size (negative or failed measures count as 0).
SIZE TooltipSizeFor(float measuredWidth, float measuredHeight);
// Where a w x h tooltip goes: below b (3 px gap), above a when it would pass the work area's
// bottom, from a.x - 4 and kept inside the work area horizontally.
POINT PlaceTooltip(POINT a, POINT b, int width, int height, const RECT& work);

// The tooltip's timing as a state machine. The window's visibility is part of the state; the
// step tells which effects to run.
struct TooltipState {
    int Visible = 0;
    int PendingButton = -1;
};
enum TooltipEvent {
    TooltipEventSchedule,      // ScheduleToolbarTooltip(button)
    TooltipEventDelayElapsed,  // TimerTooltipDelay fired; hotButton is ToolbarHotButton
    TooltipEventHide,          // HideTooltip
};
struct TooltipStep {
    TooltipState Next;
    int ShowButton = -1;       // ShowTooltip(this) when >= 0
    int StartDelayTimer = 0;
    int KillDelayTimer = 0;
    int HideWindow = 0;
};
TooltipStep NextTooltipStep(const TooltipState& state, int event, int button, int hotButton);

// Between a paint that does not wait for the icon loader and the loader's end: whichever comes
// second acts, so a toolbar painted without its icons is always told once they are there.
class IconLoadHandOff {
public:
    // Paint side: true when the load has ended (draw the icons now); otherwise the window is
    // noted and false returned.
    bool EndedOrNote(HWND window);
    // Loader side, once: the window to tell, null when no paint came first.
    HWND End();
    void Reset() { State = nullptr; }

private:
    std::atomic<HWND> State{nullptr};  // null, the noted window, or the end mark
};
