// Tab bar and status bar.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "documents/document_tab.h"

// ---- Tab strip cache (UI thread), refreshed lazily by UpdateTabGeometry.
// How far the tab strip is scrolled left (pixels, >= 0).
extern int TabScrollOffset;
// Titles and widths at the last computation.
extern std::vector<std::wstring> TabTitleCache;
extern std::vector<int> TabWidths;
// Left edge of each tab in client coordinates; the last entry is the right end of the last tab.
extern std::vector<int> TabEdges;

// The bar's left edge, Layout.TabListButton.left and TabScrollOffset at the last computation.
extern int TabCacheBarLeft;
extern int TabCacheOverflowButtonX;
extern int TabCacheScrollOffset;
// Memory device context for measuring titles, created on first use.
extern HDC TabMeasureDc;

// Recomputes the tab strip's cached geometry when needed.
void UpdateTabGeometry();
// A tab's rectangle in client coordinates after UpdateTabGeometry; all zero for an invalid index.
RECT GetTabRect(int index);
// The tab under client x (vertical position not tested), or -1.
int HitTestTab(int x);
// The tab-list button at the right end of the tab bar.
RECT TabListButtonRect();
void PaintTabBar(HDC dc);
void PaintStatusBar(HDC dc);
// Pop-up list of every tab; the chosen one is activated.
void ShowTabListMenu();
// The tab-list menu as shown (null without tabs); the caller destroys it.
HMENU BuildTabListMenu();
// Activates the tab of a chosen tab-list item (id 100 + index) when it still exists.
void ApplyTabListMenuChoice(int id);
// Deletes the tab strip's measuring device context (main window destruction).
void ReleaseTabBarMeasureDc();

// ---- Tab strip geometry (pure).
constexpr int TabMinWidth = 180;
constexpr int TabMaxWidth = 320;
constexpr int TabListButtonWidth = 32;
// Fixed colours of the tab bar (0x00BBGGRR), the same in every theme.
constexpr COLORREF ActiveTabUnderlineColor = 0xC0D638;
constexpr COLORREF TabDotReadOnlyColor = 0x666666;
constexpr COLORREF TabDotModifiedColor = 0x4545E0;
constexpr COLORREF TabDotSavedColor = 0xA7C722;

// Width of a tab whose title measures `extent` pixels: extent + 60 within 180..320.
int TabWidthForTitleExtent(int extent);
// The scroll offset kept within 0..(sum - visible), where visible runs from the bar's left edge
// to the tab-list button; 0 when everything fits or nothing is visible.
int ClampTabScrollOffset(int offset, int sumOfWidths, int barLeft, int overflowButtonX);
// Edges (count + 1) of tabs of the given widths laid out from barLeft - scrollOffset.
std::vector<int> ComputeTabEdges(const std::vector<int>& widths, int barLeft, int scrollOffset);
// The tab whose [edge i, edge i+1) holds x; -1 at or right of the tab-list button (where the
// strip ends) and left of the bar.
int HitTestTabEdges(const std::vector<int>& edges, int x, int barLeft, int overflowButtonX);
// State dot colour: read-only grey before modified red before saved green.
COLORREF TabStateDotColor(const DocumentTab& tab);
// Item text of the tab-list menu: "● " + title for a modified tab, else four blanks + title;
// ampersands doubled so they are not taken as mnemonics.
std::wstring TabListMenuItemText(const std::wstring& title, int modified);
// Item ids of the tab-list menu: 100 + tab index.
constexpr int TabListMenuBase = 100;

// ---- Status bar.
enum StatusBarHit {
    StatusHitNone = 0, StatusHitPosition = 1, StatusHitEol = 2, StatusHitEncoding = 3, StatusHitLanguage = 4,
    StatusHitPath = 5,
};
enum StatusSegmentKind {
    StatusSegmentLargeFile = 0, StatusSegmentEol, StatusSegmentEncoding, StatusSegmentLanguage,
    StatusSegmentReadOnly, StatusSegmentModified, StatusSegmentUiLanguage,
};
struct StatusSegment {
    std::wstring Text;
    int Kind = StatusSegmentLargeFile;  // StatusSegmentKind
};
struct StatusSegmentSpan {
    int Left = 0;
    int Right = 0;  // exclusive
};
constexpr int StatusBarTextMargin = 12;   // left text inset and last segment's distance from the right
constexpr int StatusSegmentGap = 18;
// Shown before the left text while a macro is recorded.
extern const wchar_t* const MacroRecordingMark;

// "Windows (CRLF)", "Unix (LF)", "Mixed", "Mac (CR)"; empty for an unknown kind.
const wchar_t* EolDisplayName(int eol);
// The right segments, left to right. largeFileProgress is shown only in large-file mode.
std::vector<StatusSegment> BuildStatusSegments(const DocumentTab& tab, const std::wstring& largeFileProgress,
                                               int uiLanguage);
// Places segments of the given widths right to left, the last ending at barRight - 12 and each
// ending 18 px before the next one's left edge. Index-aligned with widths.
std::vector<StatusSegmentSpan> PlaceStatusSegments(const std::vector<int>& widths, int barRight);
// The left text up to the path, with its closing separator: marks, "Ln 3, Col 5", the selection
// when selected > 0, "Spaces: n", then "   |   ". Captions in uiLanguage.
std::wstring StatusLeftTextPrefix(int line, int column, int selected, int tabWidth, int macroRecording,
                                  int columnEdit, int uiLanguage);
// The whole left text: the prefix, then the path, or the title when the path is empty.
std::wstring StatusLeftText(const std::wstring& prefix, const DocumentTab& tab);
// What a click at x means given the placed segments, their kinds, the bar's left edge, the
// measured width of the left text prefix and whether the tab has a path.
int ClassifyStatusBarClick(int x, const std::vector<StatusSegmentSpan>& spans, const std::vector<StatusSegment>& segments,
                           int barLeft, int prefixWidth, int pathEmpty);

// What the status bar shows for the active tab, built anew for every paint and hit test.
struct StatusBarContent {
    int HasTab = 0;
    std::wstring Prefix;    // left text up to the path (StatusLeftTextPrefix)
    std::wstring LeftText;  // the prefix with the path or title
    std::vector<StatusSegment> Segments;
};
StatusBarContent CurrentStatusBarContent();
// Segment spans as measured in UiFont on dc, placed against Layout.StatusBar's right edge.
std::vector<StatusSegmentSpan> MeasureStatusSegments(HDC dc, const std::vector<StatusSegment>& segments);

int HitTestStatusBar(int x, int y);
// kind 1: the encoding menu; any other value: the language menu.
void ShowStatusBarMenu(int kind);

// ---- Status-bar menus.
struct EncodingMenuRow {
    const wchar_t* Label;
    int CommandId;
};
constexpr int EncodingMenuRowCount = 7;
extern const EncodingMenuRow EncodingMenuTable[EncodingMenuRowCount];
struct LanguageMenuRow {
    const wchar_t* Label;
    int Language;  // LanguageId
};
constexpr int LanguageMenuRowCount = 22;
extern const LanguageMenuRow LanguageMenuTable[LanguageMenuRowCount];
constexpr int StatusLanguageMenuBase = 5000;
// An encoding item is checked when the display name begins with its label.
bool EncodingMenuItemChecked(const std::wstring& displayName, const wchar_t* label);
// The pop-up menus as shown (checks for the active tab); the caller destroys them.
HMENU BuildEncodingMenu();
HMENU BuildLanguageMenu();
// Carries out a chosen language item (id 5000 + language); ignored without an active tab.
void ApplyStatusLanguageChoice(int id);
