// The crash snapshot's file work on a worker thread: a tick costs the UI thread its hashing and
// escaping only, while the flush of the temporary file (several times the cost of the write)
// and the rename happen meanwhile. One job waits at most: a newer tick's file replaces it, and
// a deletion queued after a write always runs after it, so a late write never brings back a
// snapshot that was deleted. Entries changed (a tab saved, closed or back at its save point)
// are changed in the waiting write, or else in the last one written, so no later step of the
// worker writes them again.
//
// Another program may hold the snapshot open without delete sharing for a while (a backup tool,
// a virus scanner, an indexer), so that it can be neither replaced nor deleted. The snapshot
// then goes under the next name of CrashSnapshotSlots, newer than the held one, and a deletion
// leaves a void snapshot in front of it; the held file is deleted once it can be, tried again
// every few seconds, as is a write that found no name to go to.
#include "documents/session.h"

#include <algorithm>
#include <utility>

#include "documents/temp_file_writer.h"

namespace {

constexpr DWORD RetryIntervalMs = 2000;

enum class JobKind { None, Write, Delete, LeaveOut };

struct SnapshotJob {
    JobKind Kind = JobKind::None;
    std::wstring Path;
    std::string Bytes;  // Write
    CrashSnapshotLayout Layout;
    // Write: applied to Bytes before they are written; LeaveOut: applied to the last snapshot.
    std::vector<CrashSnapshotChange> Changes;
    uint64_t Generation = 0;  // LeaveOut: of the changed snapshot; Delete: of a void snapshot
    bool WritesSession = false;  // Delete: session.json first
    SessionFileWrite Session;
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
    // entries are changed in. Its buffer is handed back for the next tick.
    std::wstring LastPath;
    std::string Last;
    CrashSnapshotLayout LastLayout;
    // Tried again later, unless something newer is queued first: the last snapshot, which found
    // no name to go to, or a deletion whose session.json could not be written.
    bool RetryLast = false;
    SnapshotJob RetryJob;
    // The worker's own (or the UI thread's, when no worker could start):
    std::vector<std::wstring> Held;  // slots holding an older snapshot that could not be deleted
    std::wstring VoidAt;             // the slot of the void snapshot standing in front of them
};

// Never destroyed: the worker may still be waiting while the process exits.
SnapshotWriter& Writer() {
    static SnapshotWriter* writer = new SnapshotWriter;
    return *writer;
}

bool IsHeld(const std::wstring& path) {
    const std::vector<std::wstring>& held = Writer().Held;
    return std::find(held.begin(), held.end(), path) != held.end();
}

// Deletes the slot, or keeps it to be deleted later while another program holds it.
void DeleteSlot(const std::wstring& path) {
    std::vector<std::wstring>& held = Writer().Held;
    const bool gone = DeleteFileW(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND ||
                      GetLastError() == ERROR_PATH_NOT_FOUND;
    const auto at = std::find(held.begin(), held.end(), path);
    if (gone && at != held.end()) held.erase(at);
    if (!gone && at == held.end()) held.push_back(path);
}

// Writes bytes under the first slot of path that takes them and deletes the others (an older
// snapshot there would otherwise count at the next start). False when none took them.
bool WriteToSlot(const std::wstring& path, const std::string& bytes) {
    const std::vector<std::wstring> slots = CrashSnapshotSlots(path);
    for (const std::wstring& slot : slots) {
        // A reader that has the file open just then may refuse the replacement for a moment;
        // one known to hold it is not waited for.
        const int attempts = IsHeld(slot) ? 1 : 10;
        for (int attempt = 1;; ++attempt) {
            if (WriteFileReplacing(slot, bytes.data(), bytes.size())) {
                std::vector<std::wstring>& held = Writer().Held;
                held.erase(std::remove(held.begin(), held.end(), slot), held.end());
                Writer().VoidAt.clear();
                for (const std::wstring& other : slots) {
                    if (other != slot) DeleteSlot(other);
                }
                return true;
            }
            if (attempt >= attempts) break;
            Sleep(20);
        }
    }
    // What the slots hold stays: nothing newer is on disk.
    return false;
}

// The slots that could not be deleted stay void: a void snapshot, newer than what they hold,
// goes under a slot that is free. False when there is none to write it to.
bool VoidHeldSlots(const std::wstring& path, uint64_t generation) {
    if (Writer().Held.empty()) return true;
    const std::string bytes = "\xEF\xBB\xBF" + VoidCrashSnapshotUtf8(generation);
    for (const std::wstring& slot : CrashSnapshotSlots(path)) {
        if (IsHeld(slot) || !WriteFileReplacing(slot, bytes.data(), bytes.size())) continue;
        Writer().VoidAt = slot;
        return true;
    }
    return false;
}

bool RunDelete(SnapshotJob& job) {
    if (job.WritesSession) {
        // The snapshot goes only once session.json stands for the run: until then it is newer.
        const bool written = job.Session.Bytes.empty()
                                 ? DeleteFileW(job.Session.Path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND
                                 : WriteFileReplacing(job.Session.Path, job.Session.Bytes.data(), job.Session.Bytes.size());
        if (!written) return false;
    }
    for (const std::wstring& slot : CrashSnapshotSlots(job.Path)) DeleteSlot(slot);
    return VoidHeldSlots(job.Path, job.Generation);
}

// Changes entries of bytes; false when none was there.
bool ApplyChanges(std::string& bytes, CrashSnapshotLayout& layout, const std::vector<CrashSnapshotChange>& changes,
                  uint64_t generation) {
    std::string out;
    CrashSnapshotLayout outLayout;
    if (changes.empty() || !LeaveOutCrashSnapshotEntries(bytes, layout, changes, generation, out, outLayout)) return false;
    bytes.swap(out);
    layout = std::move(outLayout);
    return true;
}

// Runs on the worker, the lock not held; job holds afterwards what the file now is (Kind None
// when the job left it alone). False when the file could not be written.
bool RunJob(SnapshotJob& job) {
    if (job.Kind == JobKind::Write) ApplyChanges(job.Bytes, job.Layout, job.Changes, job.Generation);
    if (job.Kind == JobKind::LeaveOut) {
        if (job.Bytes.empty() || !ApplyChanges(job.Bytes, job.Layout, job.Changes, job.Generation)) {
            job.Kind = JobKind::None;
            return true;
        }
        job.Kind = JobKind::Write;
    }
    job.Changes.clear();
    if (job.Kind == JobKind::Delete) return RunDelete(job);
    return WriteToSlot(job.Path, job.Bytes);
}

// Under the lock, after a job ran: what the file now holds becomes the last snapshot (a
// job that left the file alone gives back the one it took), and a failed job is kept to be
// tried again.
void KeepAsLast(SnapshotJob& job, bool ok) {
    SnapshotWriter& w = Writer();
    if (!ok) w.Failed = true;
    if (job.Kind == JobKind::Delete) {
        if (!ok) {
            w.RetryJob = std::move(job);
            return;
        }
        std::string().swap(w.Last);  // nothing modified: no buffer is kept
        w.LastLayout = CrashSnapshotLayout();
        return;
    }
    w.RetryLast = !ok && job.Kind == JobKind::Write;
    w.LastPath = job.Path;
    w.Last.swap(job.Bytes);
    w.LastLayout = std::move(job.Layout);
}

// Under the lock: the job to try again, taken out of the writer (Kind None: only the held slots).
SnapshotJob TakeRetry() {
    SnapshotWriter& w = Writer();
    SnapshotJob job;
    if (w.RetryJob.Kind != JobKind::None) {
        job = std::move(w.RetryJob);
        w.RetryJob = SnapshotJob();
    } else if (w.RetryLast && !w.Last.empty()) {
        job.Kind = JobKind::Write;
        job.Path = w.LastPath;
        job.Bytes.swap(w.Last);
        job.Layout = std::move(w.LastLayout);
    }
    w.RetryLast = false;
    return job;
}

// The lock not held: deletes the held slots that were let go since, and the void snapshot once
// none is left.
void RetryHeldSlots() {
    SnapshotWriter& w = Writer();
    const std::vector<std::wstring> held = w.Held;
    for (const std::wstring& slot : held) DeleteSlot(slot);
    if (w.Held.empty() && !w.VoidAt.empty()) {
        DeleteFileW(w.VoidAt.c_str());
        w.VoidAt.clear();
    }
}

bool HasRetries() {
    const SnapshotWriter& w = Writer();
    return !w.Held.empty() || w.RetryJob.Kind != JobKind::None || (w.RetryLast && !w.Last.empty());
}

DWORD WINAPI WriterThread(void*) {
    SnapshotWriter& w = Writer();
    AcquireSRWLockExclusive(&w.Lock);
    for (;;) {
        bool retry = false;
        while (!w.Stop && w.Pending.Kind == JobKind::None && !retry) {
            const bool waiting = HasRetries();
            if (!SleepConditionVariableSRW(&w.Changed, &w.Lock, waiting ? RetryIntervalMs : INFINITE, 0))
                retry = waiting && GetLastError() == ERROR_TIMEOUT;
        }
        SnapshotJob job;
        bool hasJob = true;  // false: a retry of the held slots alone
        if (w.Pending.Kind != JobKind::None) {
            job = std::move(w.Pending);
            w.Pending = SnapshotJob();
            if (job.Kind == JobKind::LeaveOut) {
                // Taken from the last snapshot: nothing newer is queued, and nothing reads it meanwhile.
                job.Path = w.LastPath;
                job.Bytes.swap(w.Last);
                job.Layout = std::move(w.LastLayout);
            }
        } else if (retry) {
            job = TakeRetry();
            hasJob = job.Kind != JobKind::None;
        } else {
            break;  // stopping, and nothing left to do
        }
        w.Busy = true;
        ReleaseSRWLockExclusive(&w.Lock);
        if (retry) RetryHeldSlots();
        const bool ok = !hasJob || RunJob(job);
        AcquireSRWLockExclusive(&w.Lock);
        w.Busy = false;
        if (hasJob) KeepAsLast(job, ok);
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
    RetryHeldSlots();
    const bool ok = RunJob(job);
    AcquireSRWLockExclusive(&w.Lock);
    KeepAsLast(job, ok);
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
    // The new job is newer than the last snapshot and than anything to try again: entries are
    // changed in it from now on, and the next tick escapes into a buffer that already has its
    // pages: the larger of the one given way and the last one written.
    if (giveBack) giveBack->swap(job.Bytes.capacity() > w.Last.capacity() ? job.Bytes : w.Last);
    std::string().swap(w.Last);
    w.LastLayout = CrashSnapshotLayout();
    w.RetryLast = false;
    w.RetryJob = SnapshotJob();
    ReleaseSRWLockExclusive(&w.Lock);
    WakeAllConditionVariable(&w.Changed);
}

}  // namespace

std::vector<std::wstring> CrashSnapshotSlots(const std::wstring& path) {
    const size_t dot = path.rfind(L'.');
    const size_t slash = path.find_last_of(L"\\/");
    const bool hasExtension = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
    const std::wstring stem = hasExtension ? path.substr(0, dot) : path;
    const std::wstring extension = hasExtension ? path.substr(dot) : L"";
    return {path, stem + L".1" + extension, stem + L".2" + extension};
}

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

void QueueCrashSnapshotDelete(const std::wstring& path, uint64_t generation, const SessionFileWrite* session) {
    SnapshotJob job;
    job.Kind = JobKind::Delete;
    job.Path = path;
    job.Generation = generation;
    if (session) {
        job.WritesSession = true;
        job.Session = *session;
    }
    Queue(std::move(job), nullptr);
}

void QueueCrashSnapshotLeaveOut(uint64_t tab, std::string replacement, uint64_t generation) {
    SnapshotWriter& w = Writer();
    CrashSnapshotChange change{tab, std::move(replacement)};
    if (!StartWorker()) {
        SnapshotJob job;
        job.Kind = JobKind::LeaveOut;
        job.Changes.push_back(std::move(change));
        job.Generation = generation;
        RunHere(std::move(job));
        return;
    }
    AcquireSRWLockExclusive(&w.Lock);
    auto add = [&](SnapshotJob& job) {
        // An undo and redo over the save point, again and again, adds nothing new.
        if (job.Changes.empty() || job.Changes.back().Tab != change.Tab ||
            job.Changes.back().Replacement != change.Replacement)
            job.Changes.push_back(std::move(change));
        job.Generation = std::max(job.Generation, generation);
    };
    switch (w.Pending.Kind) {
    case JobKind::Delete: break;  // no entry stays
    case JobKind::Write:
    case JobKind::LeaveOut: add(w.Pending); break;
    case JobKind::None:
        // In the last snapshot, once the one under way (if any) is its own.
        if (w.Busy || !w.Last.empty()) {
            w.Pending.Kind = JobKind::LeaveOut;
            add(w.Pending);
            // The last snapshot, changed, is what is tried again now.
            w.RetryLast = false;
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
