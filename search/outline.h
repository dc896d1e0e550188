// Outline extraction.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

struct DocumentTab;

enum OutlineKind : int {
    OutlineKindFunction = 0,  // functions, methods, shell/CMake functions and macros, CSS selectors
    OutlineKindVariable = 1,  // top-level variables and constants
    OutlineKindType = 2,      // classes and other type declarations, SQL objects
    OutlineKindHeading = 3,   // headings, sections, YAML top-level keys, Batch labels
};

struct OutlineEntry {
    int line = 0;   // 0-based line of the document
    int level = 0;  // indentation in the panel; 0 for top-level rows (brace depth may make it negative)
    int kind = OutlineKindFunction;
    std::wstring name;
};

// Larger documents are not parsed; only the first lines are looked at and the first rows kept.
constexpr long long OutlineMaxTextBytes = 16777216;
constexpr int OutlineMaxLines = 200000;
constexpr int OutlineMaxRows = 10000;

extern std::vector<OutlineEntry> OutlineEntries;
// Editor (document) the outline rows were built for; null makes the next synchronisation
// rebuild them. Keyed by document, not tab index, so closing or moving tabs cannot leave the
// rows of another document on show.
extern HWND OutlineParsedEditor;
extern int OutlineParsedLanguage;
// Row that holds the caret; every rebuild resets it to -1.
extern int OutlineCaretRow;

// Rebuilds OutlineEntries for the active tab from the editor's text (the one place that sets them).
void BuildOutline(HWND editor);
// Whether a tab's text of that many bytes is parsed at all.
bool ShouldParseOutline(HWND editor, const DocumentTab* tab, long long textLength);
// Lines as the editor numbers them (LF, CR LF or a lone CR end a line); the text after the
// last line end is a line only when it is not empty. At most maxLines, the first ones.
std::vector<std::wstring> SplitOutlineLines(const std::wstring& text, size_t maxLines = SIZE_MAX);
// Whether the language's outline comes from the brace-language parser (C/C++, C#, JS/TS, Java,
// Go, Rust, PHP).
bool HasBraceOutline(int language);
// The rows the language's rules give for the text, limits applied; no shared state is read or set.
std::vector<OutlineEntry> ExtractOutline(const std::wstring& text, int language);

// Appends {line, min(depth, 4), kind, name} to rows; an empty name adds nothing.
void AddOutlineRow(std::vector<OutlineEntry>& rows, int line, int depth, int kind, const std::wstring& name);

// Text operations shared by the line rules. Blanks are iswspace characters; names are made of
// word characters (base/word_characters.h).
// Characters [start, end) with leading and trailing blanks removed; end -1 means the end of the text.
std::wstring TrimmedSubstring(const std::wstring& text, int start = 0, int end = -1);
// Going back from n over blanks, the start of the identifier run that ends there, or -1.
int FindIdentifierStartBefore(const std::wstring& text, int n);
// Width of the leading spaces and tabs, tabs stopping at multiples of 4.
int MeasureIndentWidth(const std::wstring& text);
// The keyword stands exactly at i and is not followed by an identifier character.
bool StartsWithKeywordAt(const std::wstring& text, int i, const wchar_t* keyword);
// Skips blanks from i and reads an identifier, word characters not starting with a digit; the index
// after it, or -1.
int ReadIdentifierAt(const std::wstring& text, int i, std::wstring* name = nullptr);
// The line with comments dropped and every string literal reduced to its two quotes; the
// block-comment flag carries an unfinished /* ... */ to the next line. With rustLifetimes a quote
// before an identifier that is not a one-character literal ('a, 'static) is kept as code. With
// digitSeparators a quote inside a number (C++ 1'000, 0xFF'FF) is kept as code too.
std::wstring StripCommentsAndStrings(const std::wstring& line, bool& inBlockComment, bool rustLifetimes = false,
                                     bool digitSeparators = false);
// Adds a heading row to rows for a trimmed line that looks like a heading and says whether it did.
bool DetectPlainTextHeading(const std::wstring& text, int line, std::vector<OutlineEntry>& rows);
