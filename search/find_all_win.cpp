// Find all over open editors, and find in files over the opened folder started from the
// window's thread and shown when its workers are done.
#include <windows.h>

#include <Scintilla.h>

#include <atomic>
#include <memory>
#include <thread>
#include <utility>

#include "documents/document_events.h"
#include "documents/encoding.h"
#include "documents/open_save.h"
#include "documents/scintilla_call.h"
#include "documents/tabs.h"
#include "search/find_all.h"
#include "search/find_in_files.h"
#include "search/find_panel.h"
#include "search/find_replace.h"
#include "search/results_list.h"

namespace {

// UTF-16 units of UTF-8 bytes, so open-tab columns count the same way as folder columns.
int Utf16Units(const std::string& bytes) {
    if (bytes.empty()) return 0;
    return MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
}

// The active tab's editor when the shown results were searched; none before the first run.
HWND SearchedActiveEditor = nullptr;
bool Searched = false;

// Appends one open-tab hit unless the previous hit is on the same line of the same document;
// false once the list is full.
bool AddOpenTabHit(std::vector<FindHit>& hits, int tabIndex, HWND editor, intptr_t start, int line,
                   std::wstring lineText, intptr_t end) {
    const intptr_t lineStart = Sci(editor, SCI_POSITIONFROMLINE, line - 1);
    if (hits.empty() || hits.back().Line != line || hits.back().Editor != editor) {
        const DocumentTab& tab = DocumentTabs[static_cast<size_t>(tabIndex)];
        FindHit hit;
        hit.Path = tab.Path;
        hit.Title = tab.Title;
        hit.Editor = editor;
        hit.Tab = tabIndex;
        hit.Line = line;
        hit.Start = start;
        hit.End = end;
        ResultLineExcerpt kept = ExcerptForResultRow(lineText, Utf16Units(GetEditorRangeUtf8(editor, lineStart, start)),
                                                     Utf16Units(GetEditorRangeUtf8(editor, start, end)));
        hit.Column = kept.Column;
        hit.Length = kept.Length;
        hit.LineText = std::move(kept.Text);
        hits.push_back(std::move(hit));
    }
    return hits.size() < FindHitLimit;
}

// A folder search under way. The worker writes Result and then posts FindInFilesDoneMessage;
// the window's thread reads Result only after joining the worker.
struct FolderSearchRun {
    uint64_t Generation = 0;
    std::atomic<bool> Cancel{false};
    std::atomic<bool> Ended{false};  // set by the worker when only posting its message is left
    std::vector<FindHit> TabHits;  // the open tabs' hits, listed before the folder's
    FindResult Result;
    std::thread Worker;
};

uint64_t LastGeneration = 0;
// The search whose results the list will show, and searches cancelled but not yet joined.
std::unique_ptr<FolderSearchRun> CurrentRun;
std::vector<std::unique_ptr<FolderSearchRun>> CancelledRuns;

// The list shows `hits`: grouped (groups keep their collapsed state by label), rows rebuilt,
// selection and scrolling back to the start.
void ShowFindHits(std::vector<FindHit> hits) {
    std::vector<FindGroup> oldGroups = std::move(FindGroups);
    FindGroups = GroupFindHits(hits, oldGroups);
    FindHits = std::move(hits);
    ResetResultListSelectionAndScroll();
    BuildResultRows();
    MeasureResultTextWidth();
    if (ResultListWindow) InvalidateRect(ResultListWindow, nullptr, FALSE);
}

// The current search no longer counts: it is told to stop and joined later.
void CancelCurrentRun() {
    if (!CurrentRun) return;
    CurrentRun->Cancel = true;
    CancelledRuns.push_back(std::move(CurrentRun));
}

// Joins the cancelled searches that have ended (all of them when `wait`).
void JoinCancelledRuns(bool wait) {
    for (auto it = CancelledRuns.begin(); it != CancelledRuns.end();) {
        FolderSearchRun& run = **it;
        if (!wait && !run.Ended.load()) {
            ++it;
            continue;
        }
        run.Worker.join();
        it = CancelledRuns.erase(it);
    }
}

void FinishCurrentRun() {
    std::unique_ptr<FolderSearchRun> run = std::move(CurrentRun);
    run->Worker.join();
    std::vector<FindHit> hits = std::move(run->TabHits);
    hits.insert(hits.end(), std::make_move_iterator(run->Result.Hits.begin()),
                std::make_move_iterator(run->Result.Hits.end()));
    ShowFindHits(std::move(hits));
}

}  // namespace

void CollectFindAllHitsInTab(int tabIndex, const std::string& needle, int flags, bool cap, std::vector<FindHit>& hits) {
    if (tabIndex < 0 || tabIndex >= static_cast<int>(DocumentTabs.size()) || needle.empty()) return;
    const DocumentTab& tab = DocumentTabs[static_cast<size_t>(tabIndex)];
    HWND editor = tab.Editor;
    if (!editor || tab.Hex.Shown) return;
    intptr_t limit = Sci(editor, SCI_GETLENGTH);
    if (limit <= 0) return;
    if (cap && limit > FindAllTabByteCap) limit = FindAllTabByteCap;
    intptr_t position = 0;
    while (position < limit) {
        const intptr_t hit = SearchInTarget(editor, needle.c_str(), position, limit, flags);
        if (hit < 0) break;
        const intptr_t end = Sci(editor, SCI_GETTARGETEND);
        const intptr_t line = Sci(editor, SCI_LINEFROMPOSITION, static_cast<WPARAM>(hit));
        const std::string text = GetEditorRangeUtf8(editor, Sci(editor, SCI_POSITIONFROMLINE, line),
                                                    Sci(editor, SCI_GETLINEENDPOSITION, line));
        if (!AddOpenTabHit(hits, tabIndex, editor, hit, static_cast<int>(line) + 1,
                           Utf8BytesToUtf16(text.data(), text.size()), end))
            break;
        // Only a line's first match is listed: go on from the next line (or past a match that
        // ran into it), which also steps over empty matches.
        const intptr_t lineCount = Sci(editor, SCI_GETLINECOUNT);
        const intptr_t nextLine = line + 1 < lineCount ? Sci(editor, SCI_POSITIONFROMLINE, line + 1) : limit;
        position = end > nextLine ? end : nextLine;
    }
}

bool ActiveTabDiffersFromFindAll() {
    return !Searched || (ActiveTab() ? ActiveTab()->Editor : nullptr) != SearchedActiveEditor;
}

void RunFindAll() {
    CancelCurrentRun();
    JoinCancelledRuns(false);
    Searched = true;
    SearchedActiveEditor = ActiveTab() ? ActiveTab()->Editor : nullptr;

    FindRequest request;
    request.Query = FindFieldText(FindEdit);
    std::vector<FindHit> hits;
    hits.reserve(FindHitLimit);
    if (ActiveTab() && FindPanelVisible && !request.Query.empty()) {
        const std::string needle = Utf16ToUtf8(request.Query);
        request.Flags = CurrentSearchFlags();
        if (UiIni.FindAllOpenFiles) {
            CompletePendingTabs();  // a tab restored behind the others has its text only then
            for (const DocumentTab& tab : DocumentTabs) {
                if (!tab.Path.empty()) request.OpenPaths.insert(FoldPathKey(tab.Path));
            }
            // Editors belong to the window's thread: open tabs are searched here, quickly.
            for (int i = 0; i < static_cast<int>(DocumentTabs.size()) && hits.size() < FindHitLimit; ++i)
                CollectFindAllHitsInTab(i, needle, request.Flags, true, hits);
            request.Folder = DocumentProjectFolder();
            request.HitRoom = FindHitLimit - hits.size();
        } else {
            CollectFindAllHitsInTab(ActiveTabIndex, needle, request.Flags, false, hits);
        }
    }
    if (request.Folder.empty() || request.HitRoom == 0 || !FindPanelWindow) {
        ShowFindHits(std::move(hits));
        return;
    }
    // The list keeps what it shows until the folder's hits are in, so it never shows half a result.
    auto run = std::make_unique<FolderSearchRun>();
    run->Generation = ++LastGeneration;
    run->TabHits = std::move(hits);
    FolderSearchRun* shared = run.get();
    HWND notify = FindPanelWindow;
    run->Worker = std::thread([shared, notify, request = std::move(request)] {
        shared->Result = FindInFolder(request, shared->Cancel, FindReaderCount());
        // Ended before the message: its handler may be the last chance to join this thread.
        shared->Ended = true;
        PostMessageW(notify, FindInFilesDoneMessage, static_cast<WPARAM>(shared->Generation), 0);
    });
    CurrentRun = std::move(run);
}

void FindInFilesDone(WPARAM generation) {
    JoinCancelledRuns(false);
    if (CurrentRun && CurrentRun->Generation == static_cast<uint64_t>(generation)) FinishCurrentRun();
}

bool FindInFilesRunning() { return CurrentRun != nullptr || !CancelledRuns.empty(); }

void WaitForFindInFiles() {
    JoinCancelledRuns(true);
    if (CurrentRun) FinishCurrentRun();
}

void StopFindInFiles() {
    CancelCurrentRun();
    JoinCancelledRuns(true);
}
