// Editing commands: line operations, comments, selections, bookmarks, word count.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

#include "documents/document_tab.h"

void SelectNextOccurrence(HWND editor);
void CollapseToSingleCaret(HWND editor);
void ToggleComment();
void ApplyLineTool(int op);
void ShowWordCount();
void DuplicateLines();
void ConvertIndentation(bool toSpaces);
void GotoAdjacentBookmark(bool forward);
void ExpandSelection(HWND editor);
// Tab (indent) or Shift+Tab over whole lines: every selected line with text, a line selected
// whole from its first to its last character, or the line of a caret within its indentation,
// takes or loses one step of the document's own indentation (SCI_GETUSETABS, SCI_GETINDENT),
// and a line's other blanks stay as they are, so an indent followed by an outdent gives the
// lines back unchanged. False, with nothing done, when a selection asks for the component's own
// Tab (a caret in the text, a selection within a line).
bool IndentSelectedLines(HWND editor, bool indent);
// Increase and Decrease Indent: every line a selection or caret touches takes or loses one step
// of the document's own indentation, whatever part of it is selected (over several lines, the
// lines with text), and each selection moves with its text.
void IndentLines(HWND editor, bool indent);

// The argument of ApplyLineTool.
enum LineToolOp : int {
    LineToolUpperCase = 0,
    LineToolLowerCase = 1,
    LineToolSortAscending = 2,
    LineToolSortDescending = 3,
    LineToolUniqueLines = 4,
    LineToolRemoveEmptyLines = 5,
    LineToolTrimTrailing = 6,
};

// The first line of the editor's text that a part load of the tab's large file has cut (the
// line's rest is still in the file, so a command must not move, copy or delete it); the line
// count when the whole file is loaded or the tab holds no large file.
intptr_t FirstCutLine(const DocumentTab& tab, HWND editor);

// A line's text with its line break, as UTF-16; empty when the line has no bytes.
std::wstring GetLineTextW(HWND editor, intptr_t line);

// ---- Pure text operations (no windows).
// The line ops (sort, unique, remove empty, trim trailing) on whole lines of UTF-8 bytes: split
// at CR LF, LF and lone CR, changed, each line keeping its own break; text that ends without a
// break still does. Case ops and unknown ops return the bytes unchanged.
// origins, when given, receives for each line of the result the index of the line it came from.
std::string TransformLines(const std::string& bytes, int op, std::vector<size_t>* origins = nullptr);

// The lines that carry a bookmark, in order.
std::vector<intptr_t> BookmarkedLines(HWND editor);
// Bookmarks on exactly these lines. The component gives the markers of a line it removes to
// the line above, and none to a line it inserts, so a command that rewrites lines puts the
// bookmarks back on the lines they marked.
void SetBookmarkedLines(HWND editor, const std::vector<intptr_t>& lines);
// Where bookmarked lines end up when lines top..bottom move one line up or down past the
// line next to them.
std::vector<intptr_t> BookmarksAfterMove(const std::vector<intptr_t>& marked, intptr_t top, intptr_t bottom, bool up);

enum CommentStyle : int { CommentNone = 0, CommentLine = 1, CommentBlock = 2 };
struct CommentMarkers {
    int Style;
    const char* Open;   // the line marker, or the block's opening marker
    const char* Close;  // the block's closing marker; empty for line comments
};
// Each language's own line or block comment; none for Plain Text and Log.
CommentMarkers CommentMarkersForLanguage(int language);
// The markers Toggle Comment writes in a document: its language's, and # in a makefile that is
// still plain text.
CommentMarkers CommentMarkersForDocument(int language, const std::wstring& path);
// Whether a line (as GetLineTextW returns it) continues with the marker after its leading
// spaces and tabs; a marker of letters (REM) in any case and as a word of its own.
bool LineIsCommented(const std::wstring& line, const std::wstring& marker);
// Commenting puts the marker and one blank in front of a line's text, or the marker alone on a
// line with no text (no trailing blank); uncommenting takes the marker and one blank after it.
// So toggling twice gives back every line that was commented that way or not commented.
// What commenting inserts on a line whose text after the leading blanks is rest (line break
// included).
std::string LineCommentInsertion(const std::wstring& rest, const std::string& marker);

// Toggle Comment on a range of a block-comment language: text is the range's bytes, before
// and after the bytes next to it (up to one more than the marker's length). A range that
// holds a comment whole, or that a comment surrounds (as after commenting it), is uncommented
// with one blank inside each marker; any other is wrapped in the markers and one blank each.
enum BlockCommentKind : int { BlockCommentWrap = 0, BlockCommentUnwrapInside = 1, BlockCommentUnwrapAround = 2 };
struct BlockCommentToggle {
    int Kind;
    size_t Head;  // bytes to remove at the range's start (inside) or just before it (around)
    size_t Tail;  // bytes to remove at the range's end (inside) or just after it (around)
};
BlockCommentToggle DecideBlockComment(const std::string& before, const std::string& text, const std::string& after,
                                      const CommentMarkers& markers);

// Words (runs of code units other than space, tab, CR and LF) and lines (LF count + 1; 0 for
// empty text).
struct WordAndLineCount {
    int64_t Words;
    int64_t Lines;
};
WordAndLineCount CountWordsAndLines(const std::wstring& text);
// The word count box's text.
std::wstring FormatWordCountText(bool selection, int64_t characters, int64_t words, int64_t lines, int64_t bytes);

// One indent or outdent step on a line's leading blanks: Remove bytes from At give way to
// Insert. With tabs, indent puts a tab in front and outdent takes off the leading blanks of one
// tab stop; with spaces, indent puts step spaces after the blanks and outdent takes up to step
// spaces off their end (or the tab they end in). Outdent undoes indent exactly.
struct BlanksEdit {
    size_t At = 0;
    size_t Remove = 0;
    std::string Insert;
};
BlanksEdit IndentStepEdit(const std::string& blanks, bool indent, bool useTabs, int step, int tabWidth);

// A line's leading spaces and tabs re-indented with tabs of tabWidth columns (below 1: 4):
// toSpaces expands every tab; otherwise every full tab stop of spaces becomes a tab.
std::string ConvertIndentationBlanks(const std::string& blanks, bool toSpaces, int tabWidth);

// Join Lines at one line end: left is a line's text, right the next line's text, or its start
// from its indentation to its first character after it. The two texts meet with exactly one
// blank between them: the left loses its trailing blanks, the right its indentation. A line
// without text adds nothing (its blanks go) and takes nothing away (the left's blanks stay), and
// after a line of blanks alone the right text keeps none of its own indentation. The join
// replaces left[KeepLeft..] and right[..DropRight) with a blank or nothing.
struct LineJoin {
    size_t KeepLeft;
    size_t DropRight;
    bool Blank;
};
LineJoin JoinAtLineEnd(const std::string& left, const std::string& right);
