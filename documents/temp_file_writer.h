// One way to replace a file without ever leaving it half written: the bytes go to a new file
// beside the target ("<target>.vyrtmp", or "<target>.1.vyrtmp" and so on where that name is
// taken), are flushed, and that file is renamed over the target in one step (replace existing,
// write through). Any failure deletes the temporary file and leaves the target as it was; until
// the file is complete the system deletes it when the process ends, however it ends.
// Nothing here shows a window or dispatches messages; the document saves add the progress
// window and the nesting count on top (atomic_save.h).
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <string>

// Largest single WriteFile call.
constexpr size_t TempFileWriteChunk = 16777216;  // 16 MiB

// The temporary file's name for an attempt: "<target>.vyrtmp" first (attempt 0), then
// "<target>.1.vyrtmp", "<target>.2.vyrtmp"... Empty for an empty target (".vyrtmp" alone would
// land in the current folder) and past the last attempt.
constexpr int TemporaryNameAttempts = 100;
std::wstring TemporaryPathFor(const std::wstring& target, int attempt = 0);

// A temporary file on its way to replacing a target. One that is still open or not yet
// renamed when it goes out of scope is closed and deleted.
struct TempFile {
    std::wstring Target;
    std::wstring Path;
    HANDLE Handle = INVALID_HANDLE_VALUE;
    bool OnDisk = false;  // created and neither renamed nor deleted yet
    // Marked to be deleted when its handle closes, so it goes with a process that ends (killed,
    // crashed) before the rename; the mark is taken back once the file is complete.
    bool GoesWhenClosed = false;

    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile();
};

// Creates the temporary file beside the target, with no sharing, marked to be deleted when it is
// closed (GoesWhenClosed) until CloseTempFile finds it complete, under a name nothing holds yet:
// an existing file of that name (the user's, or another save's under way) is never opened,
// replaced or deleted; the temporary file's own name is in Path. A target reached through a
// symbolic link is the file the link names, so the link stays. The file takes an existing target's owner and
// access list, so the rename keeps who may read it. False when nothing was created, and when the
// access list could not be carried over (the new file is deleted then: the save fails rather than
// open the file to whoever the folder lets in).
bool CreateTempFile(TempFile& temp, const std::wstring& target);

// Whether a new temporary file carries the owner and access list of the file it replaces, from
// the outcomes of the steps that give it to it: the target has none to carry (no such file, or a
// file system that keeps none), the new file has them already, it was made again with the
// target's, or (where that was refused) the access list was set on it afterwards.
bool TempFileCarriesTargetAccess(bool targetHasAccess, bool alreadyTheSame, bool madeWithIt, bool listSetAfter);

// Writes every byte in calls of at most 16 MiB; false on a failed or short write.
bool WriteAllBytes(HANDLE file, const void* data, uint64_t length);

// Flushes (when everything so far succeeded), takes back the mark to delete it when closed, and
// closes. A failure, given or met here, deletes the temporary file. True when the file is
// complete on disk.
bool CloseTempFile(TempFile& temp, bool wroteAll);

// Renames the closed temporary file over the target, which keeps its hidden, system and
// not-indexed attributes; a read-only target is refused. A refused rename deletes the file.
bool ReplaceTargetWithTempFile(TempFile& temp);

// The whole sequence for bytes already in memory.
bool WriteFileReplacing(const std::wstring& target, const void* data, size_t length);
