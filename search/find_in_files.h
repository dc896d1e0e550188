// Find in files: the walk of a folder and the search of its files, on worker threads. Nothing
// here touches a window or the find-all lists; a request goes in and a result comes out.
#pragma once

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "search/find_all.h"

// What one find in files searches for, taken whole on the window's thread.
struct FindRequest {
    std::wstring Query;
    int Flags = 0;                      // the editor's SCFIND_ bits
    std::wstring Folder;                // the folder to walk; empty: none
    std::set<std::wstring> OpenPaths;   // FoldPathKey keys of files searched through their tabs
    size_t HitRoom = FindHitLimit;      // hits still to be listed after the open tabs'
};

// The hits of the folder's files, in walk order, at most the request's HitRoom.
struct FindResult {
    std::vector<FindHit> Hits;
    bool Cancelled = false;   // stopped early on request: the hits are incomplete
    bool Incomplete = false;  // memory ran out: some files that were wanted went unsearched
};

// Readers used by a search: one per processor.
int FindReaderCount();

// Walks request.Folder depth-first and searches its files on up to `readers` threads (the
// caller walks, then reads too), several files at once. The hits, and where the file, byte and
// hit limits stop the walk, are those of a walk that searched one file after the other.
// Setting `cancel` ends the search within a line of every file being searched; no thread it
// started runs on once it returns. Threads that cannot be started leave the work to fewer
// readers or to the caller alone; a file a reader ran out of memory on is searched again by
// the caller, and when that fails too the result says it is incomplete. Throws nothing.
FindResult FindInFolder(const FindRequest& request, const std::atomic<bool>& cancel, int readers);

// The hits of one file (at most `room`), read only when its size is within the 2 MiB limit.
// `regex` is compiled for this thread (required in regular-expression mode); `buffer`, when
// given, holds the bytes and is kept for the next file. Setting `cancel` (when given) ends the
// search of the file at its next line. Throws std::bad_alloc when memory runs out.
std::vector<FindHit> FindInFile(const std::wstring& path, const std::wstring& query, int flags, TextRegex* regex,
                                size_t room, std::vector<uint8_t>* buffer = nullptr,
                                const std::atomic<bool>* cancel = nullptr);
