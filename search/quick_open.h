// Quick-open popup (command palette, go to anything, go to symbol) and the go-to box for a
// line or a byte offset, with the item sources that fill its list: the opened folder's
// files, the active document's symbols and text found in the open tabs. UI thread only.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/localization.h"

enum PaletteMode { PaletteModeCommands = 0, PaletteModeGoToAnything = 1, PaletteModeGoToSymbol = 2, PaletteModeGoToLine = 4 };

// Outside the command palette a row's kind is one of these; in it, the row's CommandId.
enum PaletteItemKind {
    PaletteItemOpenFile = 200,  // data: full path
    PaletteItemGoToLine = 201,  // data: decimal 1-based line
    PaletteItemHint = 299,      // data: empty; choosing it does nothing
    PaletteItemTextHit = 300,   // data: "tab:" index U+0001 line
};

struct PaletteItem {
    std::wstring label;
    int kind = 0;
    std::wstring data;
};

extern HWND PaletteWindow;
extern HWND PaletteQueryEdit;
extern HWND PaletteList;
extern HWND GoToLineLabel;
extern HWND GoToLineEdit;
extern HWND GoToLineButton;
extern HWND GoToCloseButton;
extern int CurrentPaletteMode;
// The rows in the list box (row i is element i) and the unfiltered command rows.
extern std::vector<PaletteItem> PaletteItems;
extern std::vector<PaletteItem> PaletteAllItems;
// The editor whose symbols the go-to-line rows name; a row does nothing in another editor (the
// popup stays open while the user switches tabs behind it).
extern HWND SymbolRowsEditor;

// Columns of GoToBoxTexts.
enum GoToBoxColumn : size_t { GoToBoxLabel, GoToBoxButton, GoToBoxTextCount };  // "Line:", "Go"
extern LocalizedTable<GoToBoxTextCount> GoToBoxTexts;

// ---- Window.
void OpenPalette(int mode);
void ShowGoToBox();
void GoToLineOrOffset();
void FillPaletteList();
void ExecutePaletteItem(const PaletteItem& row);
LRESULT CALLBACK PalettePopupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PaletteEditSubclassProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK GoToEditSubclassProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Item sources; each replaces PaletteItems (the command rows: ui/palette_commands.h).
void BuildGoToFileItems(const std::wstring& query);
void BuildGoToSymbolItems(const std::wstring& query);
void BuildTextSearchItems(const std::wstring& query);
void CollectTextSearchHitsInTab(int tabIndex, const std::string& needle);
// Selects the first match of text in the active editor.
void FindTextInActiveEditor(const std::wstring& text);
// Appends one text-hit row; true while fewer than TextSearchRowLimit rows are held.
bool AddTextHit(int tabIndex, int line, const std::wstring& text);

constexpr size_t TextSearchRowLimit = 500;
constexpr intptr_t QuickOpenScanLimit = 16777216;  // go to symbol and text search: 16 MiB
constexpr int GoToFileEntryLimit = 4000;
constexpr size_t GoToFileMatchLimit = 400;

// ---- Pure decisions (no windows).
// 'A'..'Z' to 'a'..'z'; every other character unchanged.
std::wstring FoldAscii(std::wstring_view text);
// The query's characters occur in order in label (label characters through towlower,
// each query character taken at its first opportunity).
bool MatchesInOrder(std::wstring_view label, std::wstring_view foldedQuery);
// Substring matches of the folded query first, then (queries over one character) in-order
// matches, each in the order of all.
std::vector<PaletteItem> FilterCommandItems(const std::vector<PaletteItem>& all, const std::wstring& query);

// Which source a go-to-anything query goes to, and with which query.
enum QuerySource { QuerySourceFiles, QuerySourceSymbols, QuerySourceText };
struct QueryRoute {
    QuerySource source = QuerySourceFiles;
    std::wstring query;
};
QueryRoute RouteGoToAnythingQuery(const std::wstring& query);

// What Enter on a row does in a popup mode, given the query.
enum EnterAction { EnterExecuteRow, EnterGoToLine, EnterFindText };
EnterAction EnterActionFor(int mode, int rowKind, const std::wstring& query);

// The C library's wide decimal reading: blanks, a sign, digits up to the first other
// character; no digits give 0; clamped to the int range.
int ParseLeadingInt(std::wstring_view text);
// The go-to box's number field keeps one dark fill in every theme (its digits: TextColorOnDarkField).
constexpr COLORREF GoToNumberFieldColor = 0x1C1C1C;
// A hex-view offset typed in the go-to box ("0x1F", "1f", "255", with blanks around). False
// when the text is not a number; otherwise the offset clamped to the document (the last byte,
// 0 for an empty document).
bool ParseGoToOffset(std::wstring_view text, uint64_t documentSize, int64_t* offset);
// "tab:" index U+0001 line, and its reading (false when it is not of that form).
std::wstring FormatTextHitData(int tabIndex, int line);
bool ParseTextHitData(const std::wstring& data, int* tabIndex, int* line);

// How a file leaf name matches a go-to-file query: 0 not, 1 contains it, 2 in order.
int ClassifyFileName(std::wstring_view leafName, std::wstring_view foldedQuery);
// The opened folder's files for a query, depth first, direct matches then in-order matches,
// within GoToFileEntryLimit entries and GoToFileMatchLimit files (tested before each folder).
std::vector<std::wstring> CollectGoToFilePaths(const std::wstring& folder, const std::wstring& query);
std::wstring GoToFileLabel(const std::wstring& path);

// One symbol of a document: its name and 1-based line.
struct SymbolRow {
    std::wstring name;
    int line = 0;
};
// The symbols of text (lines numbered as the editor does: they end at CR LF, LF or a CR
// alone), at most one per line, whose folded name contains the folded query; names hold the
// letters and digits of every script. In a brace language (LanguageId) the functions and
// types its outline finds are symbols too, whichever line their return type stands on.
std::vector<SymbolRow> FindSymbols(std::wstring_view text, const std::wstring& query, int language = 0);
std::wstring SymbolLabel(const SymbolRow& row);

// The byte range of a line shown for a hit in [matchStart, matchEnd): the whole line when it is
// short, else a window around the match (a long line would make every row hold all of it).
constexpr intptr_t TextHitWholeLineBytes = 240;
constexpr intptr_t TextHitContextBefore = 40;
struct TextHitWindow {
    intptr_t from = 0;
    intptr_t to = 0;
    bool cutBefore = false;
    bool cutAfter = false;
};
TextHitWindow TextHitWindowFor(intptr_t lineStart, intptr_t lineEnd, intptr_t matchStart, intptr_t matchEnd);
// The window's text: bytes of a partial UTF-8 character at a cut edge dropped, an ellipsis
// marking each cut.
std::wstring TextHitWindowText(const TextHitWindow& window, std::string_view bytes);
// Title + ":line: " + text with line breaks as blanks and tabs as blanks to the next stop, as
// the find results show them.
std::wstring TextHitLabel(const std::wstring& title, int line, std::wstring text, int tabWidth);
