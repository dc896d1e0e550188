// Find all over the active tab or every open tab, and find in files over the opened folder.
// The lists are process-wide, kept on the window's thread and replaced whole when a run's
// results are in; the folder is searched on worker threads (search/find_in_files.h).
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/localization.h"
#include "search/text_regex.h"


// One hit: the first match of one line. Columns and lengths count UTF-16 units of LineText.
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
    std::wstring LineText;  // without its line end; a window around the match of a long line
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
// "Not enough memory to search every file in the folder; the list is incomplete."
extern LocalizedTable<1> FindIncompleteText;

// Posted to the find panel by a folder search that ended; wParam is the run's number.
constexpr UINT FindInFilesDoneMessage = WM_APP + 0x120;

// Starts a run over the search text and the find options, cancelling the one under way. Open
// tabs are searched at once; when the opened folder is searched too, the list keeps what it
// shows until the folder's hits are in, then shows the run's hits in one go, the open tabs'
// searched again then so their rows hold the positions their text has by that time.
void RunFindAll();
// The active tab is another than the one the shown results were searched with (a tab made
// active again, by going to one of its hits say, keeps the list as it is).
bool ActiveTabDiffersFromFindAll();
// FindInFilesDoneMessage arrived: the run shows its hits unless a newer run replaced it.
void FindInFilesDone(WPARAM run);
// The current folder search has not shown its hits yet.
bool FindInFilesRunning();
// Waits for the folder search under way and shows its hits (tests, and callers that need them now).
void WaitForFindInFiles();
// Cancels the folder search under way (closing the panel or the window) without waiting for it:
// its threads end on their own within a line of every file they are searching.
void StopFindInFiles();
// Waits up to timeoutMs for every folder-search thread, cancelled ones included, to end; true
// when none runs any more. For the process's exit, which must not free what they use.
bool WaitForFindInFilesThreads(DWORD timeoutMs);
// Folder-search threads running, cancelled ones included.
int FindInFilesThreadCount();
// Appends the hits of one open tab (the first 16 MiB of its text when capped) to `hits`.
void CollectFindAllHitsInTab(int tabIndex, const std::string& needle, int flags, bool cap, std::vector<FindHit>& hits);
// Reads a file whole when its size, taken on the handle it is read through, is at most
// sizeLimit; false, having read nothing, when it is larger or cannot be opened or read.
bool ReadFileForSearch(const std::wstring& path, uint64_t sizeLimit, std::vector<uint8_t>* bytes);
// Rebuilds ResultRows from FindHits and FindGroups.
void BuildResultRows();

// ---- Pure parts (no windows).
// The expression of a find in files (none without SCFIND_REGEXP in flags, or when it does not
// compile): caseless unless SCFIND_MATCHCASE, its \w, \d, \s and \b taking every script's
// letters, digits and spaces, as whole words do (whose words also hold combining marks, as the
// editors' do).
TextRegexPtr CompileFindInFilesRegex(std::wstring_view query, int flags);
// The first match of one line. Flags are the editor's SCFIND_ bits. In regular-expression mode
// `regex` must be given (none: no match); in plain mode without match case, `prepared` may
// hold the query already folded (FoldCaseText), letters folding as the editors' plain search
// folds them.
bool MatchLine(std::wstring_view line, const std::wstring& query, int flags, int& column, int& length,
               TextRegex* regex, const std::wstring* prepared);
// Calls onHit(line (1-based), line text, column, length) for the first match of each line of a
// decoded file until it returns false. Lines end where the editor ends them: at CR LF, LF or a
// CR alone, so line numbers and texts are those the file shows when opened. Setting `cancel`
// (when given) stops the search at the next line, so a slow expression never holds a
// cancelled search for longer than one line.
void MatchTextLines(const std::wstring& text, const std::wstring& query, int flags, TextRegex* regex,
                    const std::function<bool(int, std::wstring_view, int, int)>& onHit,
                    const std::atomic<bool>* cancel = nullptr);
// The same over valid UTF-8 bytes, decoding only the lines that hold the plain query (without
// Match case: a run of its characters that fold within ASCII, or one of its characters in any
// of its cases) or the ASCII code unit every match of the expression needs; each such line is
// then matched as decoded text. False, having done nothing, for an expression that allows no
// such shortcut.
bool MatchUtf8Lines(std::string_view bytes, const std::wstring& query, int flags, TextRegex* regex,
                    const std::function<bool(int, std::wstring_view, int, int)>& onHit,
                    const std::atomic<bool>* cancel = nullptr);
// The hits of a file's bytes, decoded as opening the file would (UTF-16 by its byte-order mark,
// valid UTF-8 searched as bytes where the query allows, else the ANSI code page).
void MatchFileBytes(const std::vector<uint8_t>& bytes, const std::wstring& query, int flags, TextRegex* regex,
                    const std::function<bool(int, std::wstring_view, int, int)>& onHit,
                    const std::atomic<bool>* cancel = nullptr);
// Groups consecutive hits of the same document; a group keeps the collapsed flag of the first
// old group with the same label.
std::vector<FindGroup> GroupFindHits(const std::vector<FindHit>& hits, const std::vector<FindGroup>& oldGroups);
std::vector<ResultRow> BuildRows(const std::vector<FindHit>& hits, const std::vector<FindGroup>& groups);
// A Windows path as a key that compares case-insensitively and ignores the slash kind.
std::wstring FoldPathKey(const std::wstring& path);
