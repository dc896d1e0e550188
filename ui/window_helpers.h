// Small helpers used across the window code: editor zoom, centring boxes over
// the main window, measuring a character cell and the main window's title.
#pragma once
#include <windows.h>
#include <string>

// Zoom + delta clamped to -20..40 (pure).
int ClampedZoom(int zoom, int delta);
// Changes Zoom for every editor, repaints the status bar and saves settings; no-op when unchanged.
void ChangeEditorZoom(int delta);
// SCN_ZOOM of a shown editor: a zoom the editor made itself (its Ctrl+Numpad keys) becomes the
// program's zoom through ChangeEditorZoom, and an editor zoomed past the range is set back.
void FollowEditorZoom(HWND editor);
// Top-left of a width x height box centred over the main window, or over the primary
// work area when that centre lies on no monitor.
void CenterOverMainWindow(int width, int height, int& x, int& y);
// Pure centring arithmetic used above.
POINT CenterBoxInRect(const RECT& r, int width, int height);
// The extent of one "M" in font (the system font when null), measured against the main window.
SIZE MeasureCharacterCell(HFONT font);
// Sets the main window's text to "Tarvelo" and repaints the title bar.
void UpdateMainWindowTitle();
// Repaints the whole main window with every panel in it (side bar, outline, find panel and its
// results): after a theme or UI language change, all of it shows the new colours and texts.
void RepaintMainWindowAndPanels();
