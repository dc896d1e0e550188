// The crash snapshot's file work on a worker thread: a tick costs the UI thread its hashing and
// escaping only, while the flush of the temporary file (several times the cost of the write)
// and the rename happen meanwhile. One job waits at most: a newer tick's file replaces it, and
// a deletion queued after a write always runs after it, so a late write never brings back a
// snapshot that was deleted. Entries left out (a tab saved, closed or back at its save point)
// are taken out of the waiting write, or else of the last one written, so no later step of the
// worker writes them again.
#include "documents/session.h"

#include <algorithm>
#include <utility>

#include "documents/temp_file_writer.h"

namespace {

enum class JobKind { None, Write, Delete, LeaveOut };

struct SnapshotJob {
    JobKind Kind = JobKind::None;
    std::wstring Path;
    std::string Bytes;  // Write
    CrashSnapshotLayout Layout;
    std::vector<uint64_t> LeaveOut;  // tabs whose entries go (Write: from Bytes; LeaveOut: from Last)
};

struct SnapshotWriter {
    SRWLOCK Lock = SRWLOCK_INIT;
    CONDITION_VARIABLE Changed = CONDITION_VARIABLE_INIT;
    HANDLE Thread = nullptr;  // UI thread only
    // Under Lock:
    SnapshotJob Pending;
    bool Busy = false;    // a job is running
    bool Failed = false;  // a write failed since the last TakeCrashSnapshotWriteFailure
    bool Stop = false;
    // The last snapshot the worker wrote (or tried to), while nothing newer is queued: what
    // entries are left out of. Its buffer is handed back for the next tick.
    std::wstring LastPath;
    std::string Last;
    CrashSnapshotLayout LastLayout;
};

// Never destroyed: the worker may still be waiting while the process exits.
SnapshotWriter& Writer() {
    static SnapshotWriter* writer = new SnapshotWriter;
    return *writer;
}

// Leaves the given tabs' entries out of bytes; false when none was there. When none is left,
// bytes is emptied.
bool ApplyLeaveOut(std::string& bytes, CrashSnapshotLayout& layout, const std::vector<uint64_t>& tabs) {
    std::string out;
    CrashSnapshotLayout outLayout;
    if (tabs.empty() || !LeaveOutCrashSnapshotEntries(bytes, layout, tabs, out, outLayout)) return false;
    if (outLayout.Tabs.empty()) out.clear();
    bytes.swap(out);
    layout = std::move(outLayout);
    return true;
}

// Runs on the worker, the lock not held; job holds afterwards what the file now is (Kind None
// when the job left it alone). False when the file could not be written.
bool RunJob(SnapshotJob& job) {
    if (job.Kind == JobKind::Write) ApplyLeaveOut(job.Bytes, job.Layout, job.LeaveOut);
    if (job.Kind == JobKind::LeaveOut) {
        if (!ApplyLeaveOut(job.Bytes, job.Layout, job.LeaveOut)) {
            job.Kind = JobKind::None;
            return true;
        }
        job.Kind = JobKind::Write;
    }
    if (job.Kind == JobKind::Write && job.Bytes.empty()) job.Kind = JobKind::Delete;  // no entry left
    if (job.Kind == JobKind::Delete) {
        DeleteFileW(job.Path.c_str());
        return true;
    }
    // A reader that has the file open just then (a backup tool, or whoever watches it) may
    // refuse the replacement for a moment; entries left out must not wait for the next tick.
    for (int attempt = 1;; ++attempt) {
        if (WriteFileReplacing(job.Path, job.Bytes.data(), job.Bytes.size())) return true;
        if (attempt == 10) return false;
        Sleep(20);
    }
}

// Under the lock, after a job ran: what the file now holds becomes the last snapshot (a
// job that left the file alone gives back the one it took).
void KeepAsLast(SnapshotJob& job) {
    SnapshotWriter& w = Writer();
    if (job.Kind == JobKind::Delete) {
        std::string().swap(w.Last);  // nothing modified: no buffer is kept
        w.LastLayout = CrashSnapshotLayout();
        return;
    }
    w.LastPath = job.Path;
    w.Last.swap(job.Bytes);
    w.LastLayout = std::move(job.Layout);
}

DWORD WINAPI WriterThread(void*) {
    SnapshotWriter& w = Writer();
    AcquireSRWLockExclusive(&w.Lock);
    for (;;) {
        while (!w.Stop && w.Pending.Kind == JobKind::None) SleepConditionVariableSRW(&w.Changed, &w.Lock, INFINITE, 0);
        if (w.Pending.Kind == JobKind::None) break;  // stopping, and nothing left to do
        SnapshotJob job = std::move(w.Pending);
        w.Pending = SnapshotJob();
        if (job.Kind == JobKind::LeaveOut) {
            // Taken from the last snapshot: nothing newer is queued, and nothing reads it meanwhile.
            job.Path = w.LastPath;
            job.Bytes.swap(w.Last);
            job.Layout = std::move(w.LastLayout);
        }
        w.Busy = true;
        ReleaseSRWLockExclusive(&w.Lock);
        const bool ok = RunJob(job);
        AcquireSRWLockExclusive(&w.Lock);
        w.Busy = false;
        if (!ok) w.Failed = true;
        KeepAsLast(job);
        WakeAllConditionVariable(&w.Changed);
    }
    ReleaseSRWLockExclusive(&w.Lock);
    return 0;
}

// Runs a job here, when no worker can be started.
void RunHere(SnapshotJob job) {
    SnapshotWriter& w = Writer();
    if (job.Kind == JobKind::LeaveOut) {
        job.Path = w.LastPath;
        job.Bytes.swap(w.Last);
        job.Layout = std::move(w.LastLayout);
    }
    const bool ok = RunJob(job);
    AcquireSRWLockExclusive(&w.Lock);
    if (!ok) w.Failed = true;
    KeepAsLast(job);
    ReleaseSRWLockExclusive(&w.Lock);
}

bool StartWorker() {
    SnapshotWriter& w = Writer();
    if (!w.Thread) w.Thread = CreateThread(nullptr, 0, WriterThread, nullptr, 0, nullptr);
    return w.Thread != nullptr;
}

// Replaces the waiting job with a write or a deletion.
void Queue(SnapshotJob job, std::string* giveBack) {
    SnapshotWriter& w = Writer();
    if (!StartWorker()) {
        WaitForCrashSnapshotWriter();
        std::string bytes = job.Kind == JobKind::Write ? job.Bytes : std::string();
        RunHere(std::move(job));
        if (giveBack) giveBack->swap(bytes);
        return;
    }
    AcquireSRWLockExclusive(&w.Lock);
    std::swap(w.Pending, job);  // job now holds the one given way, if any
    // The new job is newer than the last snapshot: entries are left out of it from now on, and
    // the next tick escapes into a buffer that already has its pages: the larger of the one
    // given way and the last one written.
    if (giveBack) giveBack->swap(job.Bytes.capacity() > w.Last.capacity() ? job.Bytes : w.Last);
    std::string().swap(w.Last);
    w.LastLayout = CrashSnapshotLayout();
    ReleaseSRWLockExclusive(&w.Lock);
    WakeAllConditionVariable(&w.Changed);
}

}  // namespace

void QueueCrashSnapshotWrite(const std::wstring& path, std::string& bytes, CrashSnapshotLayout layout) {
    SnapshotJob job;
    job.Kind = JobKind::Write;
    job.Path = path;
    job.Bytes.swap(bytes);
    job.Layout = std::move(layout);
    // The buffer given back keeps its length: the next tick lays its snapshot over those bytes
    // without filling them first.
    Queue(std::move(job), &bytes);
}

void QueueCrashSnapshotDelete(const std::wstring& path) {
    SnapshotJob job;
    job.Kind = JobKind::Delete;
    job.Path = path;
    Queue(std::move(job), nullptr);
}

void QueueCrashSnapshotLeaveOut(uint64_t tab) {
    SnapshotWriter& w = Writer();
    if (!StartWorker()) {
        SnapshotJob job;
        job.Kind = JobKind::LeaveOut;
        job.LeaveOut.push_back(tab);
        RunHere(std::move(job));
        return;
    }
    AcquireSRWLockExclusive(&w.Lock);
    switch (w.Pending.Kind) {
    case JobKind::Delete: break;  // no entry stays
    case JobKind::Write:
    case JobKind::LeaveOut:
        // An undo and redo over the save point, again and again, adds nothing new.
        if (w.Pending.LeaveOut.empty() || w.Pending.LeaveOut.back() != tab) w.Pending.LeaveOut.push_back(tab);
        break;
    case JobKind::None:
        // From the last snapshot, once the one under way (if any) is its own.
        if (w.Busy || !w.Last.empty()) {
            w.Pending.Kind = JobKind::LeaveOut;
            w.Pending.LeaveOut.push_back(tab);
        }
        break;
    }
    ReleaseSRWLockExclusive(&w.Lock);
    WakeAllConditionVariable(&w.Changed);
}

void WaitForCrashSnapshotWriter() {
    SnapshotWriter& w = Writer();
    AcquireSRWLockExclusive(&w.Lock);
    while (w.Pending.Kind != JobKind::None || w.Busy) SleepConditionVariableSRW(&w.Changed, &w.Lock, INFINITE, 0);
    ReleaseSRWLockExclusive(&w.Lock);
}

void StopCrashSnapshotWriter() {
    SnapshotWriter& w = Writer();
    if (!w.Thread) return;
    AcquireSRWLockExclusive(&w.Lock);
    w.Stop = true;
    ReleaseSRWLockExclusive(&w.Lock);
    WakeAllConditionVariable(&w.Changed);
    WaitForSingleObject(w.Thread, INFINITE);  // the worker finishes what is queued first
    CloseHandle(w.Thread);
    w.Thread = nullptr;
    AcquireSRWLockExclusive(&w.Lock);
    w.Stop = false;
    ReleaseSRWLockExclusive(&w.Lock);
}

bool TakeCrashSnapshotWriteFailure() {
    SnapshotWriter& w = Writer();
    AcquireSRWLockExclusive(&w.Lock);
    const bool failed = w.Failed;
    w.Failed = false;
    ReleaseSRWLockExclusive(&w.Lock);
    return failed;
}

bool CrashSnapshotWriterBusy() {
    SnapshotWriter& w = Writer();
    AcquireSRWLockExclusive(&w.Lock);
    const bool busy = w.Pending.Kind != JobKind::None || w.Busy;
    ReleaseSRWLockExclusive(&w.Lock);
    return busy;
}
