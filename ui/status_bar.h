// Status bar: the texts and segments it shows for the active tab, their placement and hit
// test (pure), the painter and the encoding and language pop-up menus.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "documents/document_tab.h"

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
// when selected > 0, the indentation typed ("Spaces: n" with the indent step, or with useTabs
// "Tab Size: n" with the tab width), then "   |   ". Captions in uiLanguage.
std::wstring StatusLeftTextPrefix(int line, int column, int selected, int indentWidth, int useTabs,
                                  int macroRecording, int columnEdit, int uiLanguage);
// While a long edit runs, the count it has reached (LongEditProgress); -1 otherwise.
extern int StatusBarBusyCount;
// The left text while a long edit runs: "Replace: " and the count so far, in uiLanguage.
std::wstring StatusBusyText(int count, int uiLanguage);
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

void PaintStatusBar(HDC dc);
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
