// Find in files: the folder walk and the file readers.
#include "search/find_in_files.h"

#include <windows.h>

#include <Scintilla.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

#include "base/paths.h"
#include "base/threads.h"
#include "documents/file_read.h"
#include "search/results_list.h"
#include "search/text_regex.h"

namespace {

std::wstring FolderChild(const std::wstring& folder, const wchar_t* name) {
    std::wstring path = folder;
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path += L'\\';
    return path + name;
}

// Volume and file index of a folder, so a folder reached twice (through a link the walk did
// not recognise as one) is searched once.
bool FolderIdentity(const std::wstring& folder, std::pair<uint64_t, uint64_t>* id) {
    HANDLE h = CreateFileW(LongPathForm(folder).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    if (!ok) return false;
    id->first = info.dwVolumeSerialNumber;
    id->second = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

TextRegexPtr CompileForFiles(const std::wstring& query, int flags) { return CompileFindInFilesRegex(query, flags); }

// One file the walk handed to the readers. The deque that holds them keeps every slot in place
// while the walk appends, so a reader fills its slot without the lock.
struct FileSlot {
    std::wstring Path;
    std::vector<FindHit> Hits;
    bool Done = false;
    bool Unsearched = false;  // done without its hits: memory ran out while it was searched
};

// The state the walk and the readers share; everything but a claimed slot's hits under Lock.
struct SharedWalk {
    std::mutex Lock;
    std::condition_variable Changed;
    std::deque<FileSlot> Slots;
    size_t Claimed = 0;     // slots handed to a reader
    size_t Settled = 0;     // slots before this one are all done
    size_t SettledHits = 0; // hits in the settled slots
    bool WalkDone = false;
    bool Full = false;      // the settled slots hold all the hits that will be listed
    bool Abandoned = false; // the search ends without waiting for its files
};

// Searches the files the walk hands over, in the order handed, until none is left or no more
// are wanted. A reader that runs out of memory gives up, leaving its file unsearched for the
// calling thread, which searches such files again once every reader has ended.
void ReadFiles(SharedWalk& shared, const FindRequest& request, const std::atomic<bool>& cancel) {
    // Each reader compiles its own expression: a compiled one is not shared between threads.
    // It compiled once already, so failing here means memory ran out.
    TextRegexPtr regex;
    try {
        regex = CompileForFiles(request.Query, request.Flags);
    } catch (const std::bad_alloc&) {
        return;
    }
    if ((request.Flags & SCFIND_REGEXP) && !regex) return;
    // Every file is read into the same memory, which stays mapped in.
    std::vector<uint8_t> buffer;
    std::unique_lock<std::mutex> lock(shared.Lock);
    for (;;) {
        shared.Changed.wait(lock, [&] {
            return shared.Claimed < shared.Slots.size() || shared.WalkDone || shared.Full || shared.Abandoned ||
                   cancel.load();
        });
        if (shared.Full || shared.Abandoned || cancel.load()) return;
        if (shared.Claimed >= shared.Slots.size()) {
            if (shared.WalkDone) return;
            continue;
        }
        FileSlot& slot = shared.Slots[shared.Claimed++];
        lock.unlock();
        bool searched = true;
        try {
            slot.Hits = FindInFile(slot.Path, request.Query, request.Flags, regex.get(), request.HitRoom, &buffer, &cancel);
        } catch (const std::bad_alloc&) {
            searched = false;
        }
        lock.lock();
        slot.Done = true;
        slot.Unsearched = !searched;
        while (shared.Settled < shared.Slots.size() && shared.Slots[shared.Settled].Done) {
            shared.SettledHits += shared.Slots[shared.Settled].Hits.size();
            ++shared.Settled;
        }
        if (shared.SettledHits >= request.HitRoom && !shared.Full) {
            shared.Full = true;
            shared.Changed.notify_all();
        }
        if (!searched) return;
    }
}

// The reader threads of one search, joined on every way out so none outlives the state it uses.
class ReaderThreads {
public:
    explicit ReaderThreads(SharedWalk& shared) : Shared(shared) {}
    ReaderThreads(const ReaderThreads&) = delete;
    ReaderThreads& operator=(const ReaderThreads&) = delete;
    ~ReaderThreads() {
        if (Threads.empty()) return;
        {
            std::lock_guard<std::mutex> lock(Shared.Lock);
            Shared.Abandoned = true;
        }
        Shared.Changed.notify_all();
        Join();
    }
    // Starts up to `count` readers; as many as the system gives, perhaps none.
    void Start(int count, const FindRequest& request, const std::atomic<bool>& cancel) {
        try {
            Threads.reserve(static_cast<size_t>(count));
        } catch (const std::bad_alloc&) {
            return;
        }
        for (int i = 0; i < count; ++i) {
            std::thread thread;
            SharedWalk& shared = Shared;
            if (!TryStartThread(thread, [&shared, &request, &cancel] {
                    // Below the window's thread, which stays quick to answer while every core reads.
                    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
                    ReadFiles(shared, request, cancel);
                }))
                return;
            Threads.push_back(std::move(thread));
        }
    }
    void Join() {
        for (std::thread& thread : Threads) thread.join();
        Threads.clear();
    }

private:
    SharedWalk& Shared;
    std::vector<std::thread> Threads;
};

// Hands a file to the readers; false once no more files are wanted.
bool Enqueue(SharedWalk& shared, std::wstring path, const std::atomic<bool>& cancel) {
    std::lock_guard<std::mutex> lock(shared.Lock);
    if (shared.Full || cancel.load()) return false;
    shared.Slots.push_back(FileSlot{std::move(path), {}, false});
    shared.Changed.notify_one();
    return true;
}

bool Stopped(SharedWalk& shared, const std::atomic<bool>& cancel) {
    if (cancel.load()) return true;
    std::lock_guard<std::mutex> lock(shared.Lock);
    return shared.Full;
}

// The depth-first walk: a folder's files in listing order, then its sub-folders, the one
// listed last first. Files over the size limit or open in a tab still count towards the file
// and byte limits.
void Walk(SharedWalk& shared, const FindRequest& request, const std::atomic<bool>& cancel) {
    std::vector<std::wstring> stack{request.Folder};
    std::set<std::pair<uint64_t, uint64_t>> visited;
    int files = 0;
    uint64_t bytes = 0;
    while (!stack.empty()) {
        if (files >= FindFolderFileLimit || bytes >= FindFolderByteLimit || Stopped(shared, cancel)) return;
        const std::wstring folder = std::move(stack.back());
        stack.pop_back();
        std::pair<uint64_t, uint64_t> id;
        if (FolderIdentity(folder, &id) && !visited.insert(id).second) continue;
        WIN32_FIND_DATAW data{};
        // Literal, as the files are read: a folder whose name ends in a dot or a blank is searched too.
        HANDLE find = FindFirstFileW(LongPathForm(FolderChild(folder, L"*")).c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) continue;
        bool wanted = true;
        do {
            const wchar_t* name = data.cFileName;
            if (wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0) continue;
            std::wstring path = FolderChild(folder, name);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // Junctions and folder links are not followed: they can lead back up the tree.
                if (name[0] != L'.' && !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                    stack.push_back(std::move(path));
                continue;
            }
            ++files;
            const uint64_t size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
            bytes += size;
            if (size > FindFileSizeLimit) continue;
            if (!request.OpenPaths.empty() && request.OpenPaths.count(FoldPathKey(path))) continue;
            wanted = Enqueue(shared, std::move(path), cancel);
        } while (wanted && files < FindFolderFileLimit && FindNextFileW(find, &data));
        FindClose(find);
        if (!wanted) return;
    }
}

}  // namespace

bool ReadFileForSearch(const std::wstring& path, uint64_t sizeLimit, std::vector<uint8_t>* bytes) {
    // Sized on the handle the bytes come through: the folder listing may be older than the file.
    uint64_t size = 0;
    HANDLE file = OpenAndMeasure(path, FILE_FLAG_SEQUENTIAL_SCAN, size);
    if (file == INVALID_HANDLE_VALUE) {
        bytes->clear();
        return false;
    }
    bool ok = size <= sizeLimit;
    if (ok) {
        // A buffer used before keeps its memory: only a longer file than any before grows it.
        bytes->resize(static_cast<size_t>(size));
        size_t done = 0;
        // A file that grows while it is read is taken as it was sized; one that shrinks ends early.
        while (done < bytes->size()) {
            DWORD got = 0;
            if (!ReadFile(file, bytes->data() + done, static_cast<DWORD>(bytes->size() - done), &got, nullptr)) {
                ok = false;
                break;
            }
            if (got == 0) break;
            done += got;
        }
        bytes->resize(done);
    }
    CloseHandle(file);
    if (!ok) bytes->clear();
    return ok;
}

int FindReaderCount() {
    const unsigned processors = std::thread::hardware_concurrency();
    return processors ? static_cast<int>(processors) : 4;
}

std::vector<FindHit> FindInFile(const std::wstring& path, const std::wstring& query, int flags, TextRegex* regex,
                                size_t room, std::vector<uint8_t>* buffer, const std::atomic<bool>* cancel) {
    std::vector<FindHit> hits;
    if (room == 0 || ((flags & SCFIND_REGEXP) && !regex)) return hits;
    std::vector<uint8_t> own;
    std::vector<uint8_t>& bytes = buffer ? *buffer : own;
    // Through the form the system takes as it stands: the plain path of a file named like a
    // device ("nul.txt", "con.h") opens the device.
    if (!ReadFileForSearch(LongPathForm(path), FindFileSizeLimit, &bytes) || bytes.empty()) return hits;
    const std::wstring title = PathLeafName(path);
    MatchFileBytes(bytes, query, flags, regex, [&](int line, std::wstring_view lineText, int column, int length) {
        FindHit hit;
        hit.Path = path;
        hit.Title = title;
        hit.Line = line;
        ResultLineExcerpt kept = ExcerptForResultRow(lineText, column, length);
        hit.Column = kept.Column;
        hit.Length = kept.Length;
        hit.LineText = std::move(kept.Text);
        hits.push_back(std::move(hit));
        return hits.size() < room;
    }, cancel);
    return hits;
}

FindResult FindInFolder(const FindRequest& request, const std::atomic<bool>& cancel, int readers) {
    FindResult result;
    try {
        if (request.Folder.empty() || request.HitRoom == 0) return result;
        // An expression that does not compile finds nothing.
        if ((request.Flags & SCFIND_REGEXP) && !CompileForFiles(request.Query, request.Flags)) return result;
        SharedWalk shared;
        ReaderThreads threads(shared);
        threads.Start(readers, request, cancel);
        try {
            Walk(shared, request, cancel);
        } catch (const std::bad_alloc&) {
            result.Incomplete = true;  // the walk ends where memory ran out
        }
        {
            std::lock_guard<std::mutex> lock(shared.Lock);
            shared.WalkDone = true;
        }
        shared.Changed.notify_all();
        // The walking thread reads what is left too, alone when no reader could be started.
        ReadFiles(shared, request, cancel);
        threads.Join();
        result.Cancelled = cancel.load();
        if (result.Cancelled) return result;
        // Walk order, cut at the room left: the hits a one-file-at-a-time walk would have listed.
        // A file no reader searched (all gave up, or ran out of memory on it) is searched here,
        // with the readers' memory released.
        TextRegexPtr regex;
        std::vector<uint8_t> buffer;
        for (FileSlot& slot : shared.Slots) {
            if (result.Hits.size() >= request.HitRoom || cancel.load()) break;
            if (!slot.Done || slot.Unsearched) {
                // The expression compiled before: only memory can fail it now.
                if ((request.Flags & SCFIND_REGEXP) && !regex && !(regex = CompileForFiles(request.Query, request.Flags)))
                    throw std::bad_alloc();
                slot.Hits = FindInFile(slot.Path, request.Query, request.Flags, regex.get(),
                                       request.HitRoom - result.Hits.size(), &buffer, &cancel);
                slot.Done = true;
                slot.Unsearched = false;
            }
            const size_t take = std::min(slot.Hits.size(), request.HitRoom - result.Hits.size());
            result.Hits.insert(result.Hits.end(), std::make_move_iterator(slot.Hits.begin()),
                               std::make_move_iterator(slot.Hits.begin() + static_cast<ptrdiff_t>(take)));
        }
        result.Cancelled = cancel.load();
    } catch (const std::bad_alloc&) {
        result.Incomplete = true;
    }
    return result;
}
