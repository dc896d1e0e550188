// The toolbar's table and the pure geometry and timing of buttons and tooltips.
#include "ui/toolbar.h"

#include <algorithm>

#include "ui/commands.h"

// One row per toolbar button in display order, seventeen in all; some rows share a glyph.
const ToolbarButton ToolbarTable[ToolbarButtonCount] = {
    {CmdNewFile, L"\U0001F4C4", 0, 0, L"Ctrl+N", 0},
    {CmdOpenFile, L"\U0001F4C2", 0, 1, L"Ctrl+O", 1},
    {CmdSave, L"\U0001F4BE", 0, 3, L"Ctrl+S", 2},
    {CmdSaveAll, L"\U0001F4BE", 0, 5, L"Ctrl+Alt+S", 3},
    {CmdCloseTab, L"\u2716", 0, 6, L"Ctrl+W", 4},
    {CmdCloseAll, L"\u2716", 0, 7, L"Ctrl+Shift+W", 5},
    {CmdCut, L"\u2702", 0, 11, L"Ctrl+X", 6},
    {CmdCopy, L"\u2709", 0, 12, L"Ctrl+C", 7},
    {CmdPaste, L"\U0001F4CB", 0, 13, L"Ctrl+V", 8},
    {CmdUndo, L"\u21A9", 0, 9, L"Ctrl+Z", 9},
    {CmdRedo, L"\u21AA", 0, 10, L"Ctrl+Shift+Z", 10},
    {CmdFind, L"\U0001F52D", 0, 17, L"Ctrl+F", 11},
    {CmdReplace, L"\U0001F504", 0, 18, L"Ctrl+H", 12},
    {CmdZoomIn, L"\U0001F50D", 0, 36, L"Ctrl++", 13},
    {CmdZoomOut, L"\U0001F50D", 0, 37, L"Ctrl+-", 14},
    {CmdToggleHexView, L"\U0001F50E", 1, 0, L"Ctrl+Alt+H", 15},
    {CmdSettings, L"\u2699", 0, 29, L"Ctrl+,", 16},
};

namespace {

// Marks that icon loading has ended, as opposed to null, which means no window noted yet.
const HWND LoadEndedMark = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

}  // namespace

// If nothing was noted, stores window and returns false so the window waits to be handed over by
// End; otherwise seen holds the current state and true is returned only when loading already
// ended.
bool IconLoadHandOff::EndedOrNote(HWND window) {
    HWND seen = nullptr;
    if (State.compare_exchange_strong(seen, window)) return false;
    return seen == LoadEndedMark;  // else noted already (there is one main window)
}

// Sets the ended mark and returns the window noted before it, or null if none was noted or End
// already ran; whichever of the two calls comes second sees the other's state.
HWND IconLoadHandOff::End() {
    HWND noted = State.exchange(LoadEndedMark);
    return noted == LoadEndedMark ? nullptr : noted;
}

// Buttons start 4 px in and step by the pitch; each is centred vertically, so a 40 px bar with a
// 28 px button puts its top 6 px down.
RECT ToolbarButtonRect(const RECT& toolbar, int index) {
    const int left = toolbar.left + 4 + ToolbarButtonPitch * index;
    const int top = toolbar.top + (toolbar.bottom - toolbar.top - ToolbarButtonHeight) / 2;
    return RECT{left, top, left + ToolbarButtonWidth, top + ToolbarButtonHeight};
}

// Points outside the toolbar or in the gaps between buttons give -1.
int ToolbarButtonAt(const RECT& toolbar, int x, int y) {
    if (x < toolbar.left || x >= toolbar.right || y < toolbar.top || y >= toolbar.bottom) return -1;
    for (int i = 0; i < ToolbarButtonCount; ++i) {
        const RECT r = ToolbarButtonRect(toolbar, i);
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return i;
    }
    return -1;
}

std::wstring TooltipTextFor(const std::wstring& freeText, const std::wstring& caption, const std::wstring& shortcut) {
    constexpr size_t Limit = 95;  // the text buffer holds 96 units with its terminator
    // Without free text the caption and shortcut are joined, as in "Save (Ctrl+S)".
    std::wstring text = freeText.empty() ? caption + L" (" + shortcut + L")" : freeText;
    if (text.size() > Limit) text.resize(Limit);
    return text;
}

SIZE TooltipSizeFor(float measuredWidth, float measuredHeight) {
    // NaN and negatives count as a failed measure.
    const float w = measuredWidth > 0 ? measuredWidth : 0.0f;
    const float h = measuredHeight > 0 ? measuredHeight : 0.0f;
    // Fractions are cut off and padding of 20 by 12 px added: 83.7 by 15.2 gives 103 by 27.
    return SIZE{static_cast<LONG>(w) + 20, static_cast<LONG>(h) + 12};
}

// Placed 3 px below b, or 3 px above a when that would pass 2 px from the work area's bottom; x
// starts 4 px left of a, is pulled left to fit the right edge and never goes left of work.left.
// With work right 1920, width 200 and a.x 1800, x becomes 1718.
POINT PlaceTooltip(POINT a, POINT b, int width, int height, const RECT& work) {
    int y = b.y + 3;
    if (y + height > work.bottom - 2) y = a.y - height - 3;
    int x = a.x - 4;
    if (x + width > work.right - 2) x = work.right - width - 2;
    if (x < work.left) x = work.left;
    return POINT{x, y};
}

// Works out the next tooltip state and the timer and window actions the caller must carry out;
// hide reports a timer kill or window hide only for what is actually pending or visible.
TooltipStep NextTooltipStep(const TooltipState& state, int event, int button, int hotButton) {
    TooltipStep step;
    step.Next = state;
    auto hide = [&] {
        if (step.Next.PendingButton >= 0) {
            step.KillDelayTimer = 1;
            step.Next.PendingButton = -1;
        }
        if (step.Next.Visible) {
            step.HideWindow = 1;
            step.Next.Visible = 0;
        }
    };
    switch (event) {
    case TooltipEventSchedule:
        if (button < 0) {
            hide();
        } else if (state.Visible) {
            step.ShowButton = button;  // moving along the row shows the next caption at once
        } else {
            // A new pending button replaces the old one and the delay starts again.
            step.Next.PendingButton = button;
            step.StartDelayTimer = 1;
        }
        break;
    case TooltipEventDelayElapsed:
        // The timer is killed on every expiry, whether or not a button is pending.
        step.KillDelayTimer = 1;
        if (state.PendingButton >= 0) {
            step.Next.PendingButton = -1;
            // The tip shows only if the pointer is still over the button it was scheduled for;
            // otherwise the pending button is dropped and nothing shows.
            if (state.PendingButton == hotButton) {
                step.ShowButton = state.PendingButton;
                step.Next.Visible = 1;
            }
        }
        break;
    case TooltipEventHide:
        hide();
        break;
    default:
        break;
    }
    return step;
}
