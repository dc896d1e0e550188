// How a document's lines are written: the line end a new line takes and the indentation its
// text uses. Editors type both as the document has them (Enter, paste, Tab, indent), so an edit
// adds no bytes in another form than the file's own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "documents/document_tab.h"

// ---- Pure decisions.

// The line end (EolCrlf, EolLf or EolCr) that new lines of a document of the given EolKind
// take: its own, and for a mixed document the most common one by the counts (a tie keeps CR LF,
// the platform's, over LF, and LF over CR).
int NewLineEndKind(int eol, int64_t crlf, int64_t lf, int64_t cr);

// The indentation a text uses: tabs, or spaces with a step (0: the tab width, for a text whose
// step is not clear).
struct IndentStyle {
    int UseTabs = 0;
    int Step = 0;
    bool operator==(const IndentStyle& other) const { return UseTabs == other.UseTabs && Step == other.Step; }
};
// Judged over the indented lines of the text's first IndentScanLimit bytes: tabs when more of
// them begin with a tab than with two or more spaces (a single space is a comment's margin, as
// in " * text"), else spaces; their step is the most common of 2, 4 and 8 among the increases of
// indentation from one line to the next, when one of them is more common than the others. A text
// without indented lines uses spaces of the tab width.
constexpr size_t IndentScanLimit = 1048576;
IndentStyle DetectIndentStyle(const char* text, size_t length);
// Makefiles (make runs a recipe line only when it begins with a tab) and Go files (their format
// tool indents with tabs), by the file's name.
bool FileNameWantsTabs(const std::wstring& path);
// Makefile, makefile, GNUmakefile or *.mk, in any letter case.
bool IsMakefileName(const std::wstring& path);
// The indentation a document types: its text's own (DetectIndentStyle); a text without indented
// lines yet, a new file's say, takes tabs when its file name wants them.
IndentStyle DocumentIndentStyle(const std::wstring& path, const char* text, size_t length);

// ---- The tab's editor (UI thread).

// The editor types new lines with the tab's line ends (Eol; the most common line end of the
// editor's text when it is mixed). Called wherever a tab's Eol is set.
void FollowDocumentLineEnds(DocumentTab& tab);
// The line end the tab's editor types (EolCrlf, EolLf or EolCr). A text read or saved without
// any line end keeps it: nothing in such a text says otherwise.
int TypedLineEndKind(const DocumentTab& tab);
// The editor indents as the tab's text does (DocumentIndentStyle over the tab's path and the
// editor's text). Called wherever a tab's text is loaded or its file takes another name.
void FollowDocumentIndentation(DocumentTab& tab);
// Both, after the editor received a document's text with the tab's Eol.
void FollowDocumentText(DocumentTab& tab);
// A text put into a tab without a file read (a restored or recovered text): the tab's Eol
// becomes that of the text, when the text has line ends, and the editor follows it.
void FollowRestoredText(DocumentTab& tab);
