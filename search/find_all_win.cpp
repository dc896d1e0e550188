// Find all over open editors, and find in files over the opened folder started from the
// window's thread and shown when its workers are done. The window's thread never waits for a
// cancelled search: it ends on its own, soon, and only the process's exit waits for it.
#include <windows.h>

#include <Scintilla.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "base/modal.h"
#include "base/threads.h"

#include "documents/document_events.h"
#include "documents/encoding.h"
#include "documents/large_file.h"
#include "documents/open_save.h"
#include "documents/scintilla_call.h"
#include "documents/tabs.h"
#include "search/find_all.h"
#include "search/find_in_files.h"
#include "search/find_panel.h"
#include "search/find_replace.h"
#include "search/results_list.h"
#include "search/text_fold.h"

namespace {

// The editor's bytes [from, to) as text (a large file held in its code page is read in it), so
// open-tab rows show the characters and their columns count UTF-16 units as folder rows do.
std::wstring EditorText(HWND editor, unsigned codePage, intptr_t from, intptr_t to) {
    const std::string bytes = GetEditorRangeUtf8(editor, from, to);
    return HeldBytesToText(codePage, bytes.data(), bytes.size());
}

// The active tab's editor when the shown results were searched; none before the first run.
HWND SearchedActiveEditor = nullptr;
bool Searched = false;

// Appends one open-tab hit unless the previous hit is on the same line of the same document;
// false once the list is full.
bool AddOpenTabHit(std::vector<FindHit>& hits, int tabIndex, HWND editor, unsigned codePage, intptr_t start,
                   int line, std::wstring lineText, intptr_t end) {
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
        const int column = static_cast<int>(EditorText(editor, codePage, lineStart, start).size());
        const int length = static_cast<int>(EditorText(editor, codePage, start, end).size());
        ResultLineExcerpt kept = ExcerptForResultRow(lineText, column, length);
        hit.Column = kept.Column;
        hit.Length = kept.Length;
        hit.LineText = std::move(kept.Text);
        hits.push_back(std::move(hit));
    }
    return hits.size() < FindHitLimit;
}

// A folder search under way, shared by the window's thread and the worker thread that runs it.
// The worker holds it until it ends, so a cancelled run is let go without waiting for it.
struct FolderSearchRun {
    uint64_t Generation = 0;
    FindRequest Request;
    std::atomic<bool> Cancel{false};
    FindResult Result;  // written by the worker before Done is set
    bool Done = false;  // under the lock of SearchThreads()
};

// The worker threads still running, cancelled ones included. Made once and never destroyed, so
// a thread ending while the process exits meets it whole.
struct SearchThreadCount {
    std::mutex Lock;
    std::condition_variable Changed;
    int Running = 0;
};
SearchThreadCount& SearchThreads() {
    static SearchThreadCount* const count = new SearchThreadCount;
    return *count;
}

uint64_t LastGeneration = 0;
// The search whose results the list will show.
std::shared_ptr<FolderSearchRun> CurrentRun;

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

// The current search no longer counts: it is told to stop and ends on its own, within a line
// of each file it is in.
void CancelCurrentRun() {
    if (!CurrentRun) return;
    CurrentRun->Cancel = true;
    CurrentRun.reset();
}

// Every open tab's hits in tab order (their first 16 MiB), and the keys of the tabs' paths.
std::vector<FindHit> CollectOpenTabsHits(const std::string& needle, int flags, std::set<std::wstring>& openPaths) {
    CompletePendingTabs();  // a tab restored behind the others has its text only then
    for (const DocumentTab& tab : DocumentTabs) {
        if (!tab.Path.empty()) openPaths.insert(FoldPathKey(tab.Path));
    }
    std::vector<FindHit> hits;
    hits.reserve(FindHitLimit);
    // Editors belong to the window's thread: open tabs are searched here, quickly.
    for (int i = 0; i < static_cast<int>(DocumentTabs.size()) && hits.size() < FindHitLimit; ++i)
        CollectFindAllHitsInTab(i, needle, flags, true, hits);
    return hits;
}

// Starts the worker of `run`, which posts FindInFilesDoneMessage to `notify` once its result is
// in; false when no thread could be had.
bool StartFolderSearch(const std::shared_ptr<FolderSearchRun>& run, HWND notify) {
    SearchThreadCount& threads = SearchThreads();
    {
        std::lock_guard<std::mutex> lock(threads.Lock);
        ++threads.Running;
    }
    std::thread worker;
    const bool started = TryStartThread(worker, [run = std::shared_ptr<FolderSearchRun>(run), notify]() mutable {
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
        FindResult result = FindInFolder(run->Request, run->Cancel, FindReaderCount());
        SearchThreadCount& count = SearchThreads();
        {
            std::lock_guard<std::mutex> lock(count.Lock);
            run->Result = std::move(result);
            run->Done = true;
        }
        count.Changed.notify_all();
        const uint64_t generation = run->Generation;
        // Let go of the run before counting this thread out: nothing it holds outlives the count.
        run.reset();
        PostMessageW(notify, FindInFilesDoneMessage, static_cast<WPARAM>(generation), 0);
        {
            std::lock_guard<std::mutex> lock(count.Lock);
            --count.Running;
        }
        count.Changed.notify_all();
    });
    if (started) {
        worker.detach();
        return true;
    }
    std::lock_guard<std::mutex> lock(threads.Lock);
    --threads.Running;
    return false;
}

// The current run's folder hits are in: the list shows them after the open tabs' hits, which
// are taken again now. An edit made while the folder was walked (typing, Replace) moved the
// tabs' matches, and a row selects the text it shows.
void FinishCurrentRun() {
    std::shared_ptr<FolderSearchRun> run = std::move(CurrentRun);
    std::set<std::wstring> openPaths;
    std::vector<FindHit> hits =
        CollectOpenTabsHits(Utf16ToUtf8(run->Request.Query), run->Request.Flags, openPaths);
    for (FindHit& hit : run->Result.Hits) {
        if (hits.size() >= FindHitLimit) break;
        // A file opened in a tab meanwhile is listed under its tab only.
        if (openPaths.count(FoldPathKey(hit.Path))) continue;
        hits.push_back(std::move(hit));
    }
    ShowFindHits(std::move(hits));
    if (run->Result.Incomplete) NotifyUser(DocumentOwnerWindow(), Localized(FindIncompleteText, 0), MB_ICONWARNING);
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
    const unsigned codePage = HeldCodePage(editor);
    intptr_t position = 0;
    while (position < limit) {
        // The matches Find Next and Replace All act on, whole words with an expression included.
        intptr_t end = -1;
        const intptr_t hit = SearchEditorForward(editor, needle, flags, position, limit, end);
        if (hit < 0) break;
        const intptr_t line = Sci(editor, SCI_LINEFROMPOSITION, static_cast<WPARAM>(hit));
        std::wstring text = EditorText(editor, codePage, Sci(editor, SCI_POSITIONFROMLINE, line),
                                       Sci(editor, SCI_GETLINEENDPOSITION, line));
        if (!AddOpenTabHit(hits, tabIndex, editor, codePage, hit, static_cast<int>(line) + 1, std::move(text), end))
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
    Searched = true;
    SearchedActiveEditor = ActiveTab() ? ActiveTab()->Editor : nullptr;

    FindRequest request;
    request.Query = FindFieldText(FindEdit);
    std::vector<FindHit> hits;
    if (ActiveTab() && FindPanelVisible && !request.Query.empty()) {
        const std::string needle = Utf16ToUtf8(request.Query);
        request.Flags = CurrentSearchFlags();
        if (UiIni.FindAllOpenFiles) {
            hits = CollectOpenTabsHits(needle, request.Flags, request.OpenPaths);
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
    // The folder's files fold letters on other threads, from a table to be filled on this one.
    PrepareCaseFolding();
    // The list keeps what it shows until the folder's hits are in, so it never shows half a result.
    auto run = std::make_shared<FolderSearchRun>();
    run->Generation = ++LastGeneration;
    run->Request = std::move(request);
    CurrentRun = run;
    if (StartFolderSearch(run, FindPanelWindow)) return;
    // No thread to be had: the folder is searched here, the window waiting for it.
    run->Result = FindInFolder(run->Request, run->Cancel, FindReaderCount());
    FinishCurrentRun();
}

void FindInFilesDone(WPARAM generation) {
    if (!CurrentRun || CurrentRun->Generation != static_cast<uint64_t>(generation)) return;
    {
        // The message comes after the result is in; a stray copy of it changes nothing.
        std::lock_guard<std::mutex> lock(SearchThreads().Lock);
        if (!CurrentRun->Done) return;
    }
    FinishCurrentRun();
}

bool FindInFilesRunning() { return CurrentRun != nullptr; }

void WaitForFindInFiles() {
    if (!CurrentRun) return;
    {
        SearchThreadCount& threads = SearchThreads();
        std::unique_lock<std::mutex> lock(threads.Lock);
        threads.Changed.wait(lock, [] { return CurrentRun->Done; });
    }
    FinishCurrentRun();
}

void StopFindInFiles() { CancelCurrentRun(); }

bool WaitForFindInFilesThreads(DWORD timeoutMs) {
    SearchThreadCount& threads = SearchThreads();
    std::unique_lock<std::mutex> lock(threads.Lock);
    return threads.Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return threads.Running == 0; });
}

int FindInFilesThreadCount() {
    SearchThreadCount& threads = SearchThreads();
    std::lock_guard<std::mutex> lock(threads.Lock);
    return threads.Running;
}
