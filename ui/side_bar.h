// Side bar with the folder tree.
#pragma once
#include <set>
#include <string>
#include <windows.h>

// The side bar window (class VyrSide) and whether it is shown (ui.ini key sidebar).
extern HWND SideBarWindow;
extern int SideBarVisible;
// Keeps the tree's scroll offset within its rows (when the side bar exists).
void ClampFolderTreeScroll();
// ClampFolderTreeScroll and a repaint of the whole side bar (when it exists).
void RefreshSideBar();
LRESULT CALLBACK SideBarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void RebuildFolderTree();
void RebuildFolderTreeAndRepaint();
extern std::wstring OpenedFolder;
extern std::set<std::wstring> ExpandedFolders;
