// The crash snapshot's file work on a worker thread: a tick costs the UI thread its hashing and
// escaping only, while the flush of the temporary file (several times the cost of the write)
// and the rename happen meanwhile. One job waits at most: a newer tick's file replaces it, and
// a deletion queued after a write always runs after it, so a late write never brings back a
// snapshot that was deleted.
#include "documents/session.h"

#include <utility>

#include "documents/temp_file_writer.h"

namespace {

struct SnapshotJob {
    bool Queued = false;
    bool Delete = false;  // else replace Path with Bytes
    std::wstring Path;
    std::string Bytes;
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
    std::string Spare;  // the buffer of the last write, handed back for the next tick
};

// Never destroyed: the worker may still be waiting while the process exits.
SnapshotWriter& Writer() {
    static SnapshotWriter* writer = new SnapshotWriter;
    return *writer;
}

bool RunJob(const SnapshotJob& job) {
    if (job.Delete) {
        DeleteFileW(job.Path.c_str());
        return true;
    }
    return WriteFileReplacing(job.Path, job.Bytes.data(), job.Bytes.size());
}

DWORD WINAPI WriterThread(void*) {
    SnapshotWriter& w = Writer();
    AcquireSRWLockExclusive(&w.Lock);
    for (;;) {
        while (!w.Stop && !w.Pending.Queued) SleepConditionVariableSRW(&w.Changed, &w.Lock, INFINITE, 0);
        if (!w.Pending.Queued) break;  // stopping, and nothing left to do
        SnapshotJob job = std::move(w.Pending);
        w.Pending = SnapshotJob();
        w.Busy = true;
        ReleaseSRWLockExclusive(&w.Lock);
        const bool ok = RunJob(job);
        AcquireSRWLockExclusive(&w.Lock);
        w.Busy = false;
        if (!ok) w.Failed = true;
        if (job.Delete) std::string().swap(w.Spare);  // nothing modified: no buffer is kept
        else if (job.Bytes.capacity() > w.Spare.capacity()) w.Spare.swap(job.Bytes);
        WakeAllConditionVariable(&w.Changed);
    }
    ReleaseSRWLockExclusive(&w.Lock);
    return 0;
}

// Replaces the waiting job; runs it here when no worker can be started.
void Queue(SnapshotJob job, std::string* giveBack) {
    SnapshotWriter& w = Writer();
    if (!w.Thread) w.Thread = CreateThread(nullptr, 0, WriterThread, nullptr, 0, nullptr);
    if (!w.Thread) {
        WaitForCrashSnapshotWriter();
        const bool ok = RunJob(job);
        AcquireSRWLockExclusive(&w.Lock);
        if (!ok) w.Failed = true;
        ReleaseSRWLockExclusive(&w.Lock);
        if (giveBack) giveBack->swap(job.Bytes);
        return;
    }
    job.Queued = true;
    AcquireSRWLockExclusive(&w.Lock);
    std::swap(w.Pending, job);  // job now holds the one given way, if any
    // The next tick escapes into a buffer that already has its pages: the larger of the one
    // given way and the last one written.
    if (giveBack) giveBack->swap(job.Bytes.capacity() > w.Spare.capacity() ? job.Bytes : w.Spare);
    ReleaseSRWLockExclusive(&w.Lock);
    WakeAllConditionVariable(&w.Changed);
}

}  // namespace

void QueueCrashSnapshotWrite(const std::wstring& path, std::string& bytes) {
    SnapshotJob job;
    job.Path = path;
    job.Bytes.swap(bytes);
    // The buffer given back keeps its length: the next tick lays its snapshot over those bytes
    // without filling them first.
    Queue(std::move(job), &bytes);
}

void QueueCrashSnapshotDelete(const std::wstring& path) {
    SnapshotJob job;
    job.Delete = true;
    job.Path = path;
    Queue(std::move(job), nullptr);
}

void WaitForCrashSnapshotWriter() {
    SnapshotWriter& w = Writer();
    AcquireSRWLockExclusive(&w.Lock);
    while (w.Pending.Queued || w.Busy) SleepConditionVariableSRW(&w.Changed, &w.Lock, INFINITE, 0);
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
    std::string().swap(w.Spare);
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
    const bool busy = w.Pending.Queued || w.Busy;
    ReleaseSRWLockExclusive(&w.Lock);
    return busy;
}
