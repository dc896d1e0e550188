// Saves of large documents: the changed ranges of a large file written in place, the editor's
// part followed by the not yet loaded rest, and mapped hex documents with their patches.
#include "documents/large_file.h"

#include <Scintilla.h>

#include <algorithm>
#include <atomic>
#include <utility>
#include <cstring>

#include "documents/atomic_save.h"
#include "documents/encoding.h"
#include "documents/scintilla_call.h"

namespace {

constexpr uint64_t OneMiB = 1048576;
constexpr uint64_t OneGiB = 1073741824;
constexpr uint64_t CompareBlock = 4096;

const char* EditorBytes(HWND editor) {
    return reinterpret_cast<const char*>(Sci(editor, SCI_GETCHARACTERPOINTER, 0, 0));
}
uint64_t EditorLength(HWND editor) { return static_cast<uint64_t>(Sci(editor, SCI_GETLENGTH, 0, 0)); }

bool SeekTo(HANDLE file, uint64_t offset) {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) != 0;
}

// True when both handles name one file and it still has the mapped size, so writes through
// the one land where the other's mapping expects them (a file replaced on disk does not).
bool IsSameFileOfSize(HANDLE opened, HANDLE mapped, uint64_t size) {
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    if (!GetFileInformationByHandle(opened, &a) || !GetFileInformationByHandle(mapped, &b)) return false;
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(opened, &length) || static_cast<uint64_t>(length.QuadPart) != size) return false;
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

// Whether the file at path is still the mapped one at its mapped size: since it was mapped it
// may have been deleted, moved away or replaced, while the mapping still holds its bytes.
bool MappedFileStillAt(const std::wstring& path, HANDLE mapped, uint64_t size) {
    HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool same = IsSameFileOfSize(file, mapped, size);
    CloseHandle(file);
    return same;
}

HANDLE OpenForPatching(const std::wstring& path) {
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A document that can no longer reach its file: nothing more loads and no save may write the
// editor's part as if it were the whole file.
void MarkLargeFileUnreachable(DocumentTab& tab, uint64_t loaded) {
    tab.LargeFile = 1;
    tab.LargeFileTruncated = 1;
    tab.LargeFileView.Size = loaded;
    tab.LargeFileLoaded = loaded;
    if (tab.Editor) Sci(tab.Editor, SCI_SETREADONLY, 1, 0);
}

// The check of a large file's rest, run on a second thread over a view of its own, so the
// bytes stay mapped whatever happens to the tab while the window's messages are pumped.
struct RestScan {
    const uint8_t* Data = nullptr;
    uint64_t From = 0;
    uint64_t To = 0;
    std::atomic<bool> Stop{false};
    std::atomic<uint64_t> Done{0};
    int Result = 0;

    static DWORD WINAPI Run(void* self) {
        RestScan& scan = *static_cast<RestScan*>(self);
        scan.Result = ScanUtf8InChunks(scan.Data, scan.From, scan.To, LargeFileAppendChunk, &scan.Stop, &scan.Done);
        return 0;
    }
};

}  // namespace

bool LargeFileAsLoaded(const DocumentTab& tab) {
    const MappedFileView& view = tab.LargeFileView;
    if (!tab.LargeFile || !view.Data || !tab.Editor) return false;
    HANDLE file = CreateFileW(tab.Path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    const bool same = GetFileInformationByHandle(file, &a) && GetFileInformationByHandle(view.File, &b) &&
                      a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
                      a.nFileIndexLow == b.nFileIndexLow;
    CloseHandle(file);
    if (!same) return false;
    const uint64_t mark = tab.Encoding == EncodingUtf8Bom ? 3 : 0;
    const uint64_t length = EditorLength(tab.Editor);
    if (tab.LargeFileLoaded > view.Size || mark + length != std::max(tab.LargeFileLoaded, mark)) return false;
    const char* text = EditorBytes(tab.Editor);
    return length == 0 || (text && std::memcmp(text, view.Data + mark, static_cast<size_t>(length)) == 0);
}


int LargeFileRestIsUtf8(const DocumentTab& tab) {
    const MappedFileView& view = tab.LargeFileView;
    if (!view.Data) return 1;
    const uint64_t from = LargeFileDetectedEnd(view.Data, view.Size);
    if (from >= view.Size) return 1;
    const void* own = view.Mapping ? MapViewOfFile(view.Mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
    if (!own) return ScanUtf8InChunks(view.Data, from, view.Size, LargeFileAppendChunk, nullptr, nullptr);
    RestScan scan;
    scan.Data = static_cast<const uint8_t*>(own);
    scan.From = from;
    scan.To = view.Size;
    SaveNesting nesting;
    HANDLE thread = CreateThread(nullptr, 0, RestScan::Run, &scan, 0, nullptr);
    bool cancelled = false;
    if (!thread) {
        RestScan::Run(&scan);
    } else {
        const uint64_t total = scan.To - scan.From;
        if (nesting.Outermost) ShowSaveProgress(total);
        for (;;) {
            // A quit on its way is left for the main loop: pumping would only meet it again and again.
            MSG quit;
            const bool pump = SaveProgressHwnd && !PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
            const DWORD wait = pump ? MsgWaitForMultipleObjects(1, &thread, FALSE, 100, QS_ALLINPUT)
                                    : WaitForSingleObject(thread, INFINITE);
            if (wait == WAIT_OBJECT_0) break;
            if ((SaveProgressHwnd && PumpSaveProgress(scan.Done, total)) || (nesting.Outermost && SaveCancelRequested)) {
                cancelled = true;
                scan.Stop = true;
                WaitForSingleObject(thread, INFINITE);
                break;
            }
        }
        CloseHandle(thread);
    }
    UnmapViewOfFile(own);
    nesting.Finish();
    return cancelled || scan.Result < 0 ? -1 : scan.Result;
}

int SaveLargeFileInPlace(DocumentTab& tab) {
    if (!tab.LargeFile || !tab.LargeFileView.Mapping || !tab.LargeFileView.Data || tab.LargeFileTruncated) return 0;
    if (tab.LargeFileView.Size < LargeFileInPlaceMinimum || !tab.Editor) return 0;
    HWND editor = tab.Editor;
    const uint64_t a = EditorLength(editor);
    const uint64_t m = tab.Encoding == EncodingUtf8Bom ? 3 : 0;
    if (a == 0 || a + m != tab.LargeFileLoaded || tab.LargeFileLoaded > tab.LargeFileView.Size) return 0;
    // The mark is never compared or written here: the file must already begin with it (the
    // encoding may have been set to one with a mark since the file was mapped).
    if (m && std::memcmp(tab.LargeFileView.Data, "\xEF\xBB\xBF", 3) != 0) return 0;
    const char* d = EditorBytes(editor);
    if (!d) return 0;
    const uint8_t* mapped = tab.LargeFileView.Data + m;

    SaveNesting nesting;
    const bool progress = nesting.Outermost && a >= SaveProgressThreshold;
    if (progress) ShowSaveProgress(2 * a);

    std::vector<ByteRange> ranges;
    for (uint64_t start = 0; start < a; start += CompareBlock) {
        if (progress && start % OneMiB == 0) {
            if (PumpSaveProgress(start, 2 * a)) return -2;
            // The pump may have run code that touched the editor: its buffer may have moved.
            if (EditorLength(editor) != a) return 0;
            d = EditorBytes(editor);
        }
        const uint64_t size = std::min(CompareBlock, a - start);
        if (std::memcmp(d + start, mapped + start, static_cast<size_t>(size)) == 0) continue;
        uint64_t first = start, last = start + size - 1;
        while (d[first] == static_cast<char>(mapped[first])) ++first;
        while (d[last] == static_cast<char>(mapped[last])) --last;
        AddDifferenceRange(ranges, first, last);
    }
    if (EditorLength(editor) != a) return 0;
    // Nothing at the path to patch, or another file: the ranges found against the mapping do
    // not describe it, and no differences is no save. The save that writes a whole new file
    // from the editor and the mapping applies instead.
    if (!MappedFileStillAt(tab.Path, tab.LargeFileView.File, tab.LargeFileView.Size)) return 0;
    if (ranges.empty()) return 1;

    HANDLE file = OpenForPatching(tab.Path);
    if (file == INVALID_HANDLE_VALUE) return -1;
    if (!IsSameFileOfSize(file, tab.LargeFileView.File, tab.LargeFileView.Size)) {
        // Another file now stands at the path: the ranges found against the mapping do not
        // describe it. The save that writes a whole new file applies instead.
        CloseHandle(file);
        return 0;
    }
    bool ok = true;
    uint64_t written = 0;
    for (const ByteRange& range : ranges) {
        d = EditorBytes(editor);
        if (!d || EditorLength(editor) != a || !SeekTo(file, m + range.Begin) ||
            !WriteAllBytes(file, d + range.Begin, range.End - range.Begin)) {
            ok = false;
            break;
        }
        written += range.End - range.Begin;
        if (progress) PumpSaveProgress(a + written, 2 * a);
    }
    if (!FlushFileBuffers(file)) ok = false;
    CloseHandle(file);
    return ok ? 1 : -1;
}

int SaveLargeFileWithTail(DocumentTab& tab, const std::wstring& path) {
    SaveNesting nesting;
    const bool outermost = nesting.Outermost;
    HWND editor = tab.Editor;
    if (!tab.LargeFile || !tab.LargeFileView.Data || tab.LargeFileTruncated || !editor) return 0;
    const uint64_t b = EditorLength(editor);
    if (b > tab.LargeFileView.Size + OneGiB || b > EditorTextLimit) return 0;
    const char* d = EditorBytes(editor);
    if (b > 0 && !d) return 0;
    if (EditorLength(editor) != b) return 0;

    const uint64_t loaded = tab.LargeFileLoaded;
    const uint64_t size = tab.LargeFileView.Size;
    const uint64_t m = tab.Encoding == EncodingUtf8Bom ? 3 : 0;
    if (loaded > size) return 0;

    // The old file stays mapped until the rename: its rest is copied straight from the
    // mapping (so a file replaced on disk meanwhile cannot lend its bytes), and a save that
    // fails before the rename leaves the document exactly as it was.
    TempFile temp;
    bool ok = CreateTempFile(temp, path);
    HANDLE file = temp.Handle;
    if (ok && outermost) ShowSaveProgress(size);
    uint64_t written = 0;
    auto pump = [&]() {
        if (outermost && PumpSaveProgress(written, size)) return false;
        return true;
    };
    if (ok && m) {
        ok = WriteAllBytes(file, "\xEF\xBB\xBF", 3);
        written = 3;
    }
    for (uint64_t done = 0; ok && done < b;) {
        const uint64_t part = std::min<uint64_t>(b - done, SaveChunkBytes);
        // The pump may run code that touches the editor: its buffer may have moved.
        d = EditorBytes(editor);
        ok = d && EditorLength(editor) == b && WriteAllBytes(file, d + done, part);
        done += part;
        written += part;
        ok = ok && pump();
    }
    for (uint64_t at = loaded; ok && at < size;) {
        ok = pump();
        if (!ok) break;
        const uint64_t part = std::min<uint64_t>(size - at, SaveChunkBytes);
        ok = WriteAllBytes(file, tab.LargeFileView.Data + at, part);
        at += part;
        written += part;
    }
    if (ok && outermost) {
        PumpSaveProgress(written, size);
        if (SaveCancelRequested) ok = false;
    }
    if (ok) ok = EditorLength(editor) == b;  // text changed while messages ran: not what was written
    ok = CloseTempFile(temp, ok);

    // The mapped file must be let go of before it can be replaced. One no longer at the path
    // (moved away, deleted, replaced by another) stays mapped until the new file stands: its
    // mapping may hold the only copy of the rest, and a failed rename must not lose it.
    bool unmapped = false;
    if (ok) {
        const bool renameFirst = !MappedFileStillAt(path, tab.LargeFileView.File, size);
        if (!renameFirst) {
            UnmapLargeFile(tab);
            unmapped = true;
        }
        ok = ReplaceTargetWithTempFile(temp);
        if (!ok && renameFirst) return -1;  // nothing was let go of: the tab stays as it was
    }
    nesting.Finish();
    if (ok) {
        if (MapLargeFile(tab, path)) {
            tab.LargeFileLoaded = m + b;
        } else {
            MarkLargeFileUnreachable(tab, m + b);
        }
        return 1;
    }
    if (!unmapped) return 0;
    if (MapLargeFile(tab, path)) {
        tab.LargeFileLoaded = loaded;
        return 0;
    }
    MarkLargeFileUnreachable(tab, loaded);
    return -1;
}

bool SaveHexDocument(DocumentTab& tab, const std::wstring& target) {
    if (!tab.Hex.Mapped) return false;
    if (SaveNestingDepth < 1) SaveCancelRequested = 0;  // a stale cancel must not hide a failure
    if (tab.Hex.View.Size == 0 || !tab.Hex.View.Data) return true;
    const uint64_t size = tab.Hex.View.Size;

    if (target == tab.Path && size >= HexInPlaceMinimum && !tab.Hex.Patches.empty()) {
        HANDLE file = OpenForPatching(target);
        if (file != INVALID_HANDLE_VALUE && !IsSameFileOfSize(file, tab.Hex.View.File, size)) {
            CloseHandle(file);  // another file stands at the path: write a whole copy instead
            file = INVALID_HANDLE_VALUE;
        }
        if (file != INVALID_HANDLE_VALUE) {
            std::vector<uint64_t> offsets;
            offsets.reserve(tab.Hex.Patches.size());
            for (const auto& patch : tab.Hex.Patches) {
                if (patch.first < size) offsets.push_back(patch.first);  // PatchMap is ordered
            }
            bool ok = true;
            std::vector<uint8_t> buffer;
            for (const ByteRange& run : GroupPatchRuns(offsets)) {
                for (uint64_t at = run.Begin; ok && at < run.End;) {
                    const uint64_t part = std::min<uint64_t>(run.End - at, SaveChunkBytes);
                    buffer.assign(tab.Hex.View.Data + at, tab.Hex.View.Data + at + part);
                    for (auto it = tab.Hex.Patches.lower_bound(at); it != tab.Hex.Patches.end() && it->first < at + part;
                         ++it)
                        buffer[static_cast<size_t>(it->first - at)] = it->second;
                    ok = SeekTo(file, at) && WriteAllBytes(file, buffer.data(), part);
                    at += part;
                }
                if (!ok) break;
            }
            if (!FlushFileBuffers(file)) ok = false;
            CloseHandle(file);
            return ok;
        }
    }

    TempFile temp;
    if (!CreateTempFile(temp, target)) return false;
    std::vector<uint8_t> buffer;
    bool ok = true;
    for (uint64_t at = 0; ok && at < size;) {
        const uint64_t part = std::min<uint64_t>(size - at, SaveChunkBytes);
        buffer.assign(tab.Hex.View.Data + at, tab.Hex.View.Data + at + part);
        for (auto it = tab.Hex.Patches.lower_bound(at); it != tab.Hex.Patches.end() && it->first < at + part; ++it)
            buffer[static_cast<size_t>(it->first - at)] = it->second;
        ok = WriteAllBytes(temp.Handle, buffer.data(), part);
        at += part;
    }
    if (!CloseTempFile(temp, ok)) return false;

    // The tab must never be left bound to its path without bytes: a later save would write an
    // empty file there. A copy to another path keeps the old mapping until the new one stands.
    // The mapped file itself is let go of before it is replaced; one no longer at the path
    // (moved away, deleted) keeps its mapping, the only copy of its bytes, until the new file
    // stands, as a copy to another path does.
    const bool ownPath = target == tab.Path && MappedFileStillAt(target, tab.Hex.View.File, size);
    DocumentTab old;
    std::swap(old.Hex.View, tab.Hex.View);
    std::swap(old.Hex.Patches, tab.Hex.Patches);
    old.Hex.Mapped = 1;
    tab.Hex.Mapped = 0;
    if (ownPath) UnmapHexView(old);
    // A large file shown in hex still has its text mapping over the same file, which would
    // refuse the rename; it is mapped again afterwards with the same loaded amount.
    const bool largeText = ownPath && tab.LargeFile && tab.LargeFileView.Data;
    const uint64_t loaded = tab.LargeFileLoaded;
    if (largeText) UnmapLargeFile(tab);
    const bool renamed = ReplaceTargetWithTempFile(temp);
    if (largeText && MapLargeFile(tab, tab.Path)) tab.LargeFileLoaded = std::min(loaded, tab.LargeFileView.Size);
    bool mapped = false;
    if (renamed) {
        mapped = MapFileAfterHexSave(tab, target) && tab.Hex.View.Size == size;
    } else if (ownPath) {
        // The file is unchanged; the unsaved byte changes survive the failed save.
        if (MapFileAfterHexSave(tab, tab.Path) && tab.Hex.View.Size == size) tab.Hex.Patches = std::move(old.Hex.Patches);
        else UnmapHexView(tab);
    }
    if (mapped) {
        UnmapHexView(old);
        return true;
    }
    if (!ownPath) {
        // Back to the old mapping with its patches, as before the save.
        UnmapHexView(tab);
        std::swap(old.Hex.View, tab.Hex.View);
        std::swap(old.Hex.Patches, tab.Hex.Patches);
        tab.Hex.Mapped = 1;
        return false;
    }
    if (!tab.Hex.Mapped) {
        // Neither the saved file nor the old one could be mapped again: the tab lets go of the
        // path, so no later save can overwrite the file with nothing.
        tab.Path.clear();
        tab.FileTime = 0;
        tab.FileSize = 0;
        tab.SavedText.clear();
        tab.SavedTextValid = 0;
    }
    return false;
}
