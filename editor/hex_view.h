// Hex view: byte model, cursor, undo and redo, search and replace, and the switch between the
// text and the hex presentation. The model functions take a tab and change only its hex fields;
// the window functions (hex_view_win.cpp) add the repaints, sounds and questions.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "documents/document_tab.h"
#include "documents/hex_layout.h"

constexpr size_t HexUndoLimit = 100000;
constexpr uint64_t HexReplaceAllLimit = 100000;  // replace all stops once the count exceeds this

// ---- Bytes (portable); their count is HexSizeOf (documents/document_tab.h).
// The caller keeps offset below the size.
uint8_t HexGetByte(const DocumentTab& tab, uint64_t offset);
void HexSetByte(DocumentTab& tab, uint64_t offset, uint8_t value);

// ---- Undo bookkeeping (portable).
// Appends a record (dropping the oldest beyond HexUndoLimit), counts it, empties the redo stack.
void HexPushUndo(DocumentTab& tab, const HexUndoRecord& record);
// One change of the bytes: counted and the tab marked modified (no repaint).
void HexNoteEdit(DocumentTab& tab);
// Pops one record and applies it backwards / forwards; false when there was nothing to do.
// Modified follows the change count against the saved count.
bool HexUndoStep(DocumentTab& tab);
bool HexRedoStep(DocumentTab& tab);
// Clamps offset into the document, sets the cursor and pulls Hex.FirstRow back to the last row.
void HexSetCursor(DocumentTab& tab, int64_t offset, int lowNibble);

// ---- Keys, digits, wheel and clicks (portable).
enum HexKeyResult { HexKeyIgnored = 0, HexKeyMoved = 1, HexKeyEdited = 2 };
// Navigation and the structural keys (Backspace, Delete, Enter) on in-memory documents.
int HexApplyKey(DocumentTab& tab, int vk);
// '0'-'9', 'a'-'f', 'A'-'F' as 0-15, else -1.
int HexDigitValue(int c);
// Overwrites the nibble under the cursor and advances; false when nothing was typed.
bool HexApplyDigit(DocumentTab& tab, int digit);
// First row after scrolling by whole notches (positive: towards the top), within the rows.
int64_t HexFirstRowAfterNotches(int64_t first, int notches, uint64_t size);
// Cursor for a press at (x, y) in the editor area with cells of cw x ch; false when the press
// selects nothing.
bool HexCursorFromPoint(int x, int y, int cw, int ch, int64_t firstRow, uint64_t size, int64_t& cursor,
                        int32_t& lowNibble);
// Hex.FirstRow that centres the cursor when the document has more rows than fit.
int64_t HexScrollTarget(int64_t cursor, int visibleRows, uint64_t size, int64_t firstRow);
// Hex.FirstRow moved no further than it takes for the cursor's row to be among the visible rows.
int64_t HexFirstRowShowing(int64_t cursor, int visibleRows, uint64_t size, int64_t firstRow);
// Cell column of the caret for byte column col (0-15) and nibble.
int HexCaretCell(int col, int lowNibble);
// The three texts of the row at offset: "%08llX", the hex digits, the characters.
void HexRowTexts(const DocumentTab& tab, uint64_t offset, std::wstring& offsetText, std::wstring& hexText,
                 std::wstring& charText);

// ---- Search and replace (portable).
// Blanks and tabs removed; at least 2 hexadecimal digits, even count: the bytes.
bool ParseHexPattern(const std::wstring& text, std::vector<uint8_t>& bytes);
// The pattern of a find text (hex digits, else its UTF-8 bytes); fromText is set for the latter.
std::vector<uint8_t> HexPatternFromText(const std::wstring& text, bool& fromText);
bool HexMatchesAt(const DocumentTab& tab, uint64_t offset, const std::vector<uint8_t>& pattern, bool foldCase);
// The first match in wrap order from start (see HexFindFromCursor); false when none.
bool HexSearchWrapped(const DocumentTab& tab, uint64_t start, bool forward, const std::vector<uint8_t>& pattern,
                      bool foldCase, uint64_t& found);
// HexSearchWrapped in slices of at most slice start positions, asking keepGoing before each;
// false (nothing found) once it says to stop.
bool HexSearchWrappedInSlices(const DocumentTab& tab, uint64_t start, bool forward, const std::vector<uint8_t>& pattern,
                              bool foldCase, uint64_t& found, uint64_t slice, const std::function<bool()>& keepGoing);
// The first start position in [from, to) where the pattern matches (forward) or the last one
// (backward). Unpatched runs are scanned in bulk; patches are looked at only where they lie.
bool HexFindInRange(const DocumentTab& tab, uint64_t from, uint64_t to, const std::vector<uint8_t>& pattern,
                    bool foldCase, bool forward, uint64_t& found);
// The first occurrence of pattern in data; null when none.
const uint8_t* FindBytes(const uint8_t* data, size_t size, const uint8_t* pattern, size_t length);
// Where Find Next (forward) or Find Previous starts: one past the cursor, or the cursor (the
// first position tried is the one before it).
uint64_t HexFindStart(const DocumentTab& tab, bool forward);
// Find next (forward) or previous from the cursor, wrapping; a match takes the cursor (high
// digit). False when there is none.
bool HexFindFromCursor(DocumentTab& tab, const std::vector<uint8_t>& pattern, bool foldCase, bool forward);
// Writes replacement at offset, one undo record per byte (cursor as it is).
void HexReplaceAt(DocumentTab& tab, uint64_t offset, const std::vector<uint8_t>& replacement);
// Replace all from the cursor, wrapping, at most HexReplaceAllLimit + 1 replacements; the count.
uint64_t HexReplaceAllFrom(DocumentTab& tab, uint64_t start, const std::vector<uint8_t>& find,
                           const std::vector<uint8_t>& replacement, bool foldCase);

// ---- Back to text (portable).
struct HexText {
    std::wstring Text;  // malformed UTF-8 as U+FFFD
    std::string Bytes;  // what the editor is given: Text's UTF-8, or UTF-8 with its malformed bytes
    int Encoding = 0;
    int Eol = 0;
    int Malformed = 0;  // Bytes hold malformed UTF-8 as it was
    // Every byte kept: the text is the editor's bytes as they were, or a save in Encoding
    // writes the bytes back unchanged.
    bool Exact = false;
};
// The text view's text for bytes. The editor's own bytes (well-formed UTF-8) keep the tab's
// encoding and line ends; a file's bytes, or bytes that are not UTF-8, take the encoding they
// decode in. UTF-8 with malformed bytes is given to the editor as it is, so it is exact too.
// Without an exact decoding a file's bytes keep that decoding and other bytes are read as UTF-8
// (U+FFFD for what is not).
HexText HexBytesAsText(const std::vector<uint8_t>& bytes, bool fileBytes, int encoding, int eol);
// The same for bytes built from the text as a save in encoding writes it: that text, in that
// encoding, while the bytes still are what such a save writes; otherwise as the editor's bytes
// (UTF-8) or a file's bytes (any other encoding).
HexText HexSavedBytesAsText(const std::vector<uint8_t>& bytes, int encoding, int eol);

// ---- Window side (hex_view_win.cpp).
// After every change of the bytes: counted, Modified, title, side bar and bars repainted.
void HexMarkEdited(DocumentTab& tab);
// A press at (x, y) relative to the top-left of the editor area, on the active tab.
void HexClickToCursor(int x, int y);
// Cell size of HexViewFont ("M" + 2 px high), measured again when the font changed.
void GetHexCellSize(int& width, int& height);
void ToggleHexView();
void HexUndo(DocumentTab& tab);
void HexRedo(DocumentTab& tab);
// Whole rows of the painted cell height that fit the editor area (at least 1): the rows a page,
// the strip and scrolling a match into view count in.
int HexVisibleRows();
void HexScrollIntoView(DocumentTab& tab);
// After a key, a typed digit, an undo or a redo: the rows follow the cursor, so no byte is
// changed out of sight.
void HexKeepCursorInView(DocumentTab& tab);
// Search and replace in the active hex-view tab (forward / all: non-zero).
void HexFindNext(const std::wstring& text, int forward);

// ---- Find Next, and the search after one replacement, over large mappings on a second thread
// (hex_find_win.cpp).
// Mapped documents of at least this many bytes are searched there, so a search that reads a
// file from the disk does not hold the window; tests lower it.
extern uint64_t HexBackgroundFindMinimum;
// Posted to the tab's editor when a background search ends: wParam its number.
constexpr UINT HexFindDoneMessage = WM_APP + 0x112;
// Starts the search of a mapped tab at start, wrapping (a running one is stopped first); false
// when no thread could be had.
bool StartHexFind(DocumentTab& tab, const std::vector<uint8_t>& pattern, bool foldCase, bool forward, uint64_t start);
// The search numbered `number` ended: its match takes the tab's cursor (when the bytes there
// still match), or a beep says there was none. The thread is gone afterwards.
void FinishHexFind(HWND editor, WPARAM number);
// Stops a running search and waits for its thread; nothing is reported.
void CancelHexFind();
bool HexFindRunning();
void HexReplace(const std::wstring& findText, const std::wstring& replacementText, int all);
