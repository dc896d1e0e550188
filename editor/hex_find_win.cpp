// Find Next (and the search after a single replacement) over a large mapped hex document on a
// second thread. The thread searches its own view of the file's mapping and a copy of the
// patches, so neither a closed tab nor typing while it runs can pull the bytes from under it;
// its match is checked against the bytes the tab holds when it arrives.
#include "editor/hex_view.h"

#include <atomic>
#include <memory>
#include <thread>

#include "base/threads.h"
#include "documents/tabs.h"

uint64_t HexBackgroundFindMinimum = 64ull * 1048576;

namespace {

// Start positions searched between two looks at the stop flag.
constexpr uint64_t FindSlice = 16ull * 1048576;

struct HexFindJob {
    std::atomic<bool> Stop{false};
    WPARAM Number = 0;
    HWND Editor = nullptr;
    HANDLE Mapping = nullptr;  // a duplicate of the tab's, with its own view
    DocumentTab Bytes;         // the view and the patches as they were when the search began
    std::vector<uint8_t> Pattern;
    bool FoldCase = false;
    bool Forward = true;
    uint64_t Start = 0;
    bool Found = false;
    uint64_t At = 0;

    // Lets go of the file, which another program may then replace or delete.
    void Release() {
        if (Bytes.Hex.View.Data) UnmapViewOfFile(Bytes.Hex.View.Data);
        if (Mapping) CloseHandle(Mapping);
        Bytes.Hex.View.Data = nullptr;
        Mapping = nullptr;
    }
    ~HexFindJob() { Release(); }
};

std::thread FindThread;
std::unique_ptr<HexFindJob> RunningJob;
WPARAM LastNumber = 0;

// Joins the thread at exit as well: a thread object still joinable then would end the program.
struct ThreadJoiner {
    ~ThreadJoiner() { CancelHexFind(); }
} Joiner;

void Search(HexFindJob* job) {
    job->Found = HexSearchWrappedInSlices(job->Bytes, job->Start, job->Forward, job->Pattern, job->FoldCase, job->At,
                                          FindSlice, [job] { return !job->Stop.load(); });
    // Nothing reads the bytes after this; a tab closed meanwhile leaves no reason to keep its
    // file open until the next search.
    job->Release();
    if (!job->Stop.load()) PostMessageW(job->Editor, HexFindDoneMessage, job->Number, 0);
}

}  // namespace

bool StartHexFind(DocumentTab& tab, const std::vector<uint8_t>& pattern, bool foldCase, bool forward, uint64_t start) {
    CancelHexFind();
    if (!tab.Hex.Mapped || !tab.Hex.View.Mapping || !tab.Editor) return false;
    auto job = std::make_unique<HexFindJob>();
    if (!DuplicateHandle(GetCurrentProcess(), tab.Hex.View.Mapping, GetCurrentProcess(), &job->Mapping, 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
        return false;
    job->Bytes.Hex.View.Data = static_cast<const uint8_t*>(MapViewOfFile(job->Mapping, FILE_MAP_READ, 0, 0, 0));
    if (!job->Bytes.Hex.View.Data) return false;
    job->Bytes.Hex.View.Size = tab.Hex.View.Size;
    job->Bytes.Hex.Mapped = 1;
    job->Bytes.Hex.Patches = tab.Hex.Patches;
    job->Number = ++LastNumber;
    job->Editor = tab.Editor;
    job->Pattern = pattern;
    job->FoldCase = foldCase;
    job->Forward = forward;
    job->Start = start;
    HexFindJob* running = job.get();
    if (!TryStartThread(FindThread, [running] { Search(running); })) return false;
    RunningJob = std::move(job);
    return true;
}

void FinishHexFind(HWND editor, WPARAM number) {
    if (!RunningJob || RunningJob->Number != number) return;  // stopped, or another search since
    if (FindThread.joinable()) FindThread.join();
    const std::unique_ptr<HexFindJob> job = std::move(RunningJob);
    const int index = FindTabOfEditor(editor, ActiveTabIndex);
    if (index < 0 || !DocumentTabs[index].Hex.Shown) return;
    DocumentTab& tab = DocumentTabs[index];
    // Bytes typed meanwhile may have undone the match.
    if (!job->Found || !HexMatchesAt(tab, job->At, job->Pattern, job->FoldCase)) {
        MessageBeep(MB_ICONASTERISK);
        return;
    }
    tab.Hex.Cursor = static_cast<int64_t>(job->At);
    tab.Hex.CursorLowNibble = 0;
    if (index == ActiveTabIndex) HexScrollIntoView(tab);
}

void CancelHexFind() {
    if (RunningJob) RunningJob->Stop.store(true);
    if (FindThread.joinable()) FindThread.join();
    RunningJob.reset();
}

bool HexFindRunning() { return RunningJob != nullptr; }
