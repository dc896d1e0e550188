// Find all over the active tab or every open tab, and find in files over the opened folder.
// UI thread only; the lists are process-wide and replaced whole by each run.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/localization.h"

struct TextRegex;

// One hit: the first match of one line. Columns and lengths count UTF-16 units of the line.
struct FindHit {
    std::wstring Path;   // the tab's path or the file's full path; empty for an untitled tab
    std::wstring Title;  // the tab's title, or the file name for a folder file
    HWND Editor = nullptr;  // the open tab's editor: the document the hit belongs to; null for folder files
    int Tab = -1;           // tab index at the time of the search (-1 for folder files)
    int Line = 0;           // 1-based
    intptr_t Start = -1;    // editor byte positions of the match; -1 for folder files
    intptr_t End = -1;
    int Column = 0;
    int Length = 0;
    std::wstring LineText;  // without its line end
};

struct FindGroup {
    std::wstring Label;  // title, or path when the title is empty
    int FirstHit = 0;
    int HitCount = 0;
    int Collapsed = 0;
};

enum ResultRowKind : int { ResultRowSummary = 0, ResultRowGroup = 1, ResultRowHit = 2 };

struct ResultRow {
    int Kind = ResultRowSummary;
    int Group = -1;
    int Hit = -1;
};

extern std::vector<FindHit> FindHits;
extern std::vector<FindGroup> FindGroups;
extern std::vector<ResultRow> ResultRows;

constexpr size_t FindHitLimit = 10000;
constexpr intptr_t FindAllTabByteCap = 16777216;
constexpr int FindFolderFileLimit = 3000;
constexpr uint64_t FindFolderByteLimit = 67108864;
constexpr uint64_t FindFileSizeLimit = 2097152;

// "%d matches in %d files".
extern LocalizedTable<1> FindSummaryText;

// Recomputes the three lists from the search text and the find options, then repaints the list.
void RunFindAll();
// The active tab is another than the one the shown results were searched with (a tab made
// active again, by going to one of its hits say, keeps the list as it is).
bool ActiveTabDiffersFromFindAll();
// Adds the hits of one open tab (the first 16 MiB of its text when capped).
void CollectFindAllHitsInTab(int tabIndex, const std::string& needle, int flags, bool cap);
// Walks OpenedFolder and searches files not open in a tab (openPaths holds FoldPathKey keys).
void FindInFolder(const std::wstring& query, int flags, const std::set<std::wstring>& openPaths);
// Searches one file on disk and appends its hits.
void FindInFile(const std::wstring& path, const std::wstring& query, int flags);
// Reads a file whole when its size, taken on the handle it is read through, is at most
// sizeLimit; false, having read nothing, when it is larger or cannot be opened or read.
bool ReadFileForSearch(const std::wstring& path, uint64_t sizeLimit, std::vector<uint8_t>* bytes);
// Rebuilds ResultRows from FindHits and FindGroups.
void BuildResultRows();

// ---- Pure parts (no windows).
// The first match of one line. Flags are the editor's SCFIND_ bits. In regular-expression mode
// `regex` must be given (none: no match); in plain mode without match case, `prepared` may
// hold the query already lowered. Only ASCII letters fold.
bool MatchLine(std::wstring_view line, const std::wstring& query, int flags, int& column, int& length,
               TextRegex* regex, const std::wstring* prepared);
// The query with ASCII A-Z lowered.
std::wstring LowerAscii(std::wstring_view text);
// Calls onHit(line (1-based), line text, column, length) for the first match of each line of a
// decoded file (split at LF, trailing CRs dropped) until it returns false.
void MatchTextLines(const std::wstring& text, const std::wstring& query, int flags, TextRegex* regex,
                    const std::function<bool(int, std::wstring_view, int, int)>& onHit);
// The same over valid UTF-8 bytes, decoding only the lines that hold the plain query (the bytes
// hold it exactly when the decoded text does, ASCII folding included) or the ASCII code unit
// every match of the expression needs; each such line is then matched as decoded text. False,
// having done nothing, for a query that allows no such shortcut.
bool MatchUtf8Lines(std::string_view bytes, const std::wstring& query, int flags, TextRegex* regex,
                    const std::function<bool(int, std::wstring_view, int, int)>& onHit);
// The hits of a file's bytes, decoded as opening the file would (UTF-16 by its byte-order mark,
// valid UTF-8 searched as bytes where the query allows, else the ANSI code page).
void MatchFileBytes(const std::vector<uint8_t>& bytes, const std::wstring& query, int flags, TextRegex* regex,
                    const std::function<bool(int, std::wstring_view, int, int)>& onHit);
// Groups consecutive hits of the same document; a group keeps the collapsed flag of the first
// old group with the same label.
std::vector<FindGroup> GroupFindHits(const std::vector<FindHit>& hits, const std::vector<FindGroup>& oldGroups);
std::vector<ResultRow> BuildRows(const std::vector<FindHit>& hits, const std::vector<FindGroup>& groups);
// A Windows path as a key that compares case-insensitively and ignores the slash kind.
std::wstring FoldPathKey(const std::wstring& path);
