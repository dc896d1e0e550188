// Side bar with the folder tree: a header row ("Folders" and a close box), the opened folder
// and, for every expanded folder, its sub-folders then its files. Rows are rebuilt from the
// disk on demand (no watching). The tree and scroll arithmetic are plain functions over data;
// side_bar_win.cpp paints and takes the mouse.
#pragma once
#include <set>
#include <string>
#include <vector>
#include <windows.h>

#include "base/localization.h"

// The side bar window (class VyrSide); whether it is shown is UiIni.SideBarVisible.
extern HWND SideBarWindow;
// Root of the tree (empty: none); also the root of find in files and go to file.
extern std::wstring OpenedFolder;
// Folders whose children are shown (exact, case-sensitive paths); lives for the process.
extern std::set<std::wstring> ExpandedFolders;

struct FolderNode {
    unsigned char IsHeader = 0;
    unsigned char IsFolder = 0;
    int Depth = 0;
    std::wstring Name;
    std::wstring Path;  // empty for the header
    bool operator==(const FolderNode&) const = default;
};
extern std::vector<FolderNode> FolderNodes;

// View state of the side bar.
extern int SideBarScroll;         // pixels, >= 0
struct SideBarHoverState {
    int SideBarHoverRow = -1;  // -1: none
    int SideBarThumbHover = 0;
};
extern SideBarHoverState SideBarHover;
extern int SideBarThumbDragging;

// The header text, "Folders" in English.
extern LocalizedTable<1> SideBarHeaderText;

constexpr int FolderRowHeight = 22;
constexpr int FolderIndentStep = 14;
constexpr int FolderScrollStripWidth = 16;
constexpr int FolderThumbMinLength = 20;

// ---- Pure parts (tested directly).

// folder + "\" + name, without doubling a separator the folder already ends with (a drive
// root such as C:\ gives C:\x, not C:\\x).
std::wstring JoinFolderPath(const std::wstring& folder, const std::wstring& name);
// The root row's name: the folder's leaf name, or the folder itself when it has none (C:\).
std::wstring FolderDisplayName(const std::wstring& folder);
// Orders (name, path) entries by name in UTF-16 code units (case-sensitive), then by path.
void SortFolderEntries(std::vector<std::pair<std::wstring, std::wstring>>& entries);
// Appends the rows for the entries of one folder: directories (each followed at once by its
// children when expanded), then the other entries. A folder that cannot be listed adds nothing.
void AppendFolderChildren(std::vector<FolderNode>& rows, const std::wstring& folder, int depth,
                          const std::set<std::wstring>& expanded);
// The header row, then the opened folder and its expanded descendants.
std::vector<FolderNode> BuildFolderTree(const std::wstring& openedFolder, const std::set<std::wstring>& expanded,
                                        const std::wstring& headerText);

// min(scroll, max(0, rows * 22 - clientHeight)), and never below 0.
int ClampedFolderTreeScroll(int scroll, int rows, int clientHeight);
// The scroll thumb for a client size; false (and no rectangle) when the rows fit.
bool ComputeFolderTreeThumb(int rows, int clientWidth, int clientHeight, int scroll, RECT& thumb);
// The scroll offset for a thumb dragged to client y. A strip with no room to move the thumb
// (36 px or less) leaves the offset at 0 instead of dividing by zero.
int FolderTreeScrollForDrag(int y, int thumbLength, int rows, int clientHeight);
// The row under client y, -1 outside the rows.
int FolderTreeRowAt(int y, int scroll, int rows);

// ---- Window operations (UI thread).

// Rebuilds FolderNodes from OpenedFolder and ExpandedFolders in the current UI language.
void RebuildFolderTree();
// RebuildFolderTree, then (when the side bar exists) a repaint and ClampFolderTreeScroll.
void RebuildFolderTreeAndRepaint();
// Keeps the tree's scroll offset within its rows (when the side bar exists).
void ClampFolderTreeScroll();
// ClampFolderTreeScroll and a repaint of the whole side bar (when it exists).
void RefreshSideBar();
// The scroll thumb of the side bar's current client area; false when the rows fit.
bool FolderTreeScrollThumb(RECT& thumb);
// Invalidates (without erasing) the band of one row, for 0 <= row < row count.
void InvalidateFolderTreeRow(int row);
LRESULT CALLBACK SideBarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
