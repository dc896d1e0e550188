// What editor/ and search/ need from the window that shows their editors, through one narrow
// seam: the window layer defines these (ui/editor_events_win.cpp), so the editing and search
// code calls no window layout code by name. Events are named for what happened in an editor;
// the window decides what to lay out and repaint. The owner window and the events about the
// active document (its title, status bar and editor area) come from documents/document_events.h.
#pragma once

// New theme colours reached the editors: the window and its panels repaint in them.
void ThemeColorsChanged();
// Word wrap was switched in the editors: the width the horizontal scroll strip shows is stale.
void WordWrapChanged();
// The hex view scrolled to other rows: the vertical strip shows the new position.
void EditorAreaScrolled();
// The user zoomed an editor by delta steps (Ctrl+wheel): every editor follows.
void EditorZoomStepped(int delta);

// A long edit runs on the window's thread (Replace All over many matches): count >= 0 shows the
// wait cursor and that count in the status bar at once, as the window paints nothing else until
// the edit ends; -1 says it ended.
void LongEditProgress(int count);

// The window's modes and popups that Escape in an editor may end.
struct WindowEscapeModes {
    int DropdownOpen = 0;     // a menu bar dropdown is open
    int PaletteVisible = 0;   // the quick-open palette is shown
    int DistractionFree = 0;  // distraction-free mode is on
    int FindPanelOpen = 0;    // the find panel is shown
};
WindowEscapeModes CurrentWindowEscapeModes();
// Escape in an editor ends a window mode: the dropdown (EscapeCloseDropdown), the palette
// (EscapeHidePalette), distraction-free mode (EscapeLeaveDistractionFree) or the find panel
// (EscapeCloseFindPanel); other actions are not the window's and do nothing here.
void EscapeEndsWindowMode(int escapeAction);
