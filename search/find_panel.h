// Find panel: the search and replacement fields, option toggles and the results list.
#pragma once
#include <windows.h>

#include "base/localization.h"

extern HWND FindPanelWindow;
extern HWND FindEdit;
extern HWND ReplaceEdit;
extern HWND ResultListWindow;
extern int FindPanelVisible;
extern int FindPanelWidth;
// Frames painted around the two edit fields, placed by the main-window layout.
extern RECT FindEditFrames[2];

void ShowFindPanel(int focusReplace);
void CloseFindPanel();
void CreateFindPanel(HWND mainWindow);
LRESULT CALLBACK FindPanelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK FindEditSubclassProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam);

// The cursor is over the panel's resizable left edge; a drag of that edge is in progress.
extern int FindPanelEdgeHover;
extern int FindPanelResizing;
// Position reached while walking FindHistory with Up and Down (-1 before the first walk).
extern int FindHistoryIndex;
// Re-runs find all this long after the last change of the search text.
constexpr UINT_PTR FindIncrementalTimerId = 2;
constexpr UINT FindIncrementalDelayMs = 250;
// "Find and Replace".
extern LocalizedTable<1> FindPanelTitleText;

// ---- Pure decisions.
// The history position after Up (towards older terms) or Down from index, over count > 0 terms.
int NextFindHistoryIndex(int index, int count, bool up);
// The panel width while its left edge is dragged to client x of a main client area mainWidth wide.
int FindPanelWidthForDrag(int mainWidth, int x, int sideBarShown);
