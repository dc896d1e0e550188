// The two atomic save entry points and the chunked writer they share.
#include "documents/atomic_save.h"
#include "documents/encoding.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

int SaveNestingDepth = 0;
int SaveCancelRequested = 0;

SaveNesting::SaveNesting() : Outermost(SaveNestingDepth <= 0) {
    ++SaveNestingDepth;
    if (Outermost) SaveCancelRequested = 0;
}

void SaveNesting::Finish() {
    if (Done) return;
    Done = true;
    if (Outermost) HideSaveProgress();
    if (SaveNestingDepth > 0) --SaveNestingDepth;
}

namespace {

// One save through a temporary file beside the target: its nesting, the file and the writer.
struct TempFileSave {
    SaveNesting Nesting;
    TempFile Temp;
    SaveWriter Writer;

    bool Begin(const std::wstring& path) {
        if (!CreateTempFile(Temp, path)) return false;
        Writer.File = Temp.Handle;
        Writer.Outermost = Nesting.Outermost;
        return true;
    }
    // A cancel of the outermost save fails it too; the window and the count go before the rename.
    // The window is destroyed while the file is flushed: under Wine each takes tens of milliseconds.
    bool Finish(bool wroteAll) {
        Keep = wroteAll && !(Writer.Outermost && SaveCancelRequested);
        HANDLE closer = nullptr;
        if (Nesting.Outermost && SaveProgressHwnd) closer = CreateThread(nullptr, 0, Close, this, 0, nullptr);
        if (!closer) Close(this);
        Writer.File = INVALID_HANDLE_VALUE;
        Nesting.Finish();
        if (closer) {
            WaitForSingleObject(closer, INFINITE);
            CloseHandle(closer);
        }
        return Closed && ReplaceTargetWithTempFile(Temp);
    }

private:
    bool Keep = false;
    bool Closed = false;
    static DWORD WINAPI Close(void* self) {
        TempFileSave& save = *static_cast<TempFileSave*>(self);
        save.Closed = CloseTempFile(save.Temp, save.Keep);
        return 0;
    }
};

// The work of one large write, run on a second thread: it counts the bytes it has written and
// stops between chunks when asked.
struct BackgroundWork {
    std::function<bool(BackgroundWork&)> Work;
    std::atomic<uint64_t> Done{0};
    std::atomic<bool> Stop{false};
    bool Ok = false;

    static DWORD WINAPI Run(void* self) {
        BackgroundWork& work = *static_cast<BackgroundWork*>(self);
        work.Ok = work.Work(work);
        return 0;
    }
};

bool WriteChunksFor(BackgroundWork& work, HANDLE file, ByteHasher* hasher, const uint8_t* data, size_t length) {
    for (size_t at = 0; at < length;) {
        if (work.Stop) return false;
        const size_t chunk = std::min(length - at, SaveChunkBytes);
        if (!WriteAllBytes(file, data + at, chunk)) return false;
        if (hasher) hasher->Add(data + at, chunk);
        at += chunk;
        work.Done += chunk;
    }
    return true;
}

bool WriteChunksHere(SaveWriter& writer, const uint8_t* p, size_t length) {
    while (length > 0) {
        const size_t chunk = std::min(length, SaveChunkBytes);
        if (!WriteAllBytes(writer.File, p, chunk)) return false;
        if (writer.Hasher) writer.Hasher->Add(p, chunk);
        p += chunk;
        length -= chunk;
        writer.Written += chunk;
        if (writer.Outermost) {
            if (SaveProgressHwnd && PumpSaveProgress(writer.Written, writer.Estimate)) return false;
            if (SaveCancelRequested) return false;
        }
    }
    return true;
}

// Whether a write of this many bytes goes through RunWhileShowingProgress.
bool WritesBesideTheWindow(const SaveWriter& writer, uint64_t length) {
    return writer.Outermost && length > SaveChunkBytes && (writer.ShowPending || SaveProgressHwnd);
}

// The window's creation and painting and the pumps between chunks cost tens of milliseconds
// under Wine: done while a second thread writes, they overlap the writing instead of adding to
// it. Cancel stops the writer between chunks. Without the thread the work runs here, unpumped.
bool RunWhileShowingProgress(SaveWriter& writer, BackgroundWork& work) {
    HANDLE thread = CreateThread(nullptr, 0, BackgroundWork::Run, &work, 0, nullptr);
    if (writer.ShowPending) {
        writer.ShowPending = 0;
        ShowSaveProgress(writer.Estimate);
    }
    if (!thread) BackgroundWork::Run(&work);
    bool stopped = false;
    while (thread) {
        // A quit on its way is left for the main loop: pumping would only meet it again and again.
        MSG quit;
        const bool pump = SaveProgressHwnd && !PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
        const DWORD wait = pump ? MsgWaitForMultipleObjects(1, &thread, FALSE, 100, QS_ALLINPUT)
                                : WaitForSingleObject(thread, INFINITE);
        if (wait == WAIT_OBJECT_0) break;
        if ((SaveProgressHwnd && PumpSaveProgress(writer.Written + work.Done, writer.Estimate)) || SaveCancelRequested) {
            stopped = true;
            work.Stop = true;
            WaitForSingleObject(thread, INFINITE);
            break;
        }
    }
    if (thread) CloseHandle(thread);
    writer.Written += work.Done;
    if (stopped || !work.Ok) return false;
    if (SaveProgressHwnd && PumpSaveProgress(writer.Written, writer.Estimate)) return false;
    return !SaveCancelRequested;
}

UINT CodePageFor(int encoding) {
    switch (encoding) {
    case EncodingAnsi: return GetACP();
    case EncodingGbk: return 936;
    case EncodingGb2312: return 20936;
    default: return CP_UTF8;
    }
}

// The whole text in one conversion buffer. Code pages convert without best-fit look-alikes
// so that every character they lack is reported through *lostCharacters.
bool ConvertText(const std::wstring& text, UINT codePage, std::string& out, int* lostCharacters) {
    *lostCharacters = 0;
    out.clear();
    if (text.empty()) return true;
    if (text.size() > (size_t)INT_MAX) return false;
    bool utf8 = codePage == CP_UTF8;
    DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultOut = utf8 ? nullptr : &usedDefault;
    int n = WideCharToMultiByte(codePage, flags, text.data(), (int)text.size(), nullptr, 0, nullptr, usedDefaultOut);
    if (n <= 0) return false;
    if (usedDefault) *lostCharacters = 1;
    out.resize((size_t)n);
    return WideCharToMultiByte(codePage, flags, text.data(), (int)text.size(), out.data(), n, nullptr, usedDefaultOut) == n;
}

// Eight units a step: a scalar swap costs a large big-endian save more than its writing.
void SwapUtf16Units(const wchar_t* source, size_t units, char* out) {
    size_t i = 0;
    for (; i + 8 <= units; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)));
    }
    for (; i < units; ++i) {
        const uint16_t u = static_cast<uint16_t>(source[i]);
        out[2 * i] = static_cast<char>(u >> 8);
        out[2 * i + 1] = static_cast<char>(u & 0xFF);
    }
}

// The text as UTF-8 or as byte-swapped UTF-16, a chunk at a time. From the moment the save
// starts, one worker thread encodes ahead of the writes into a ring of reused buffers and (for
// UTF-8) a second one counts the bytes for the progress estimate, so the writes wait for
// neither: a large save costs about its writing alone. The window is shown once the count is
// known, a few chunks in. One thread for each job a save: under Wine every thread start costs
// milliseconds. The buffers are never zero-filled and stay few: a whole encoded copy would cost
// more in fresh pages than the encoding itself.
struct ChunkEncoder {
    enum Kind { Utf8, Utf16Swapped };
    // Chunks of 4 MiB keep each buffer in cache between the encoding and the write, and the
    // first write waits for a short encoding only (16 MiB chunks measured 20% slower).
    static constexpr size_t Ring = 4;

    const std::wstring& Text;
    const Kind Encoding;
    std::vector<std::pair<size_t, size_t>> Chunks;  // (first unit, units); no pair is split
    std::unique_ptr<char[]> Buffers[Ring];
    size_t Sizes[Ring] = {};
    bool Usable = true;
    HANDLE Converter = nullptr;
    HANDLE Counter = nullptr;
    SRWLOCK Lock = SRWLOCK_INIT;
    CONDITION_VARIABLE Changed = CONDITION_VARIABLE_INIT;
    // Under Lock:
    size_t Converted = 0;  // chunks encoded
    size_t Written = 0;    // chunks whose buffer is free again
    size_t Total = 0;      // the encoded byte count, once Counted
    bool Counted = false;
    bool Stop = false;

    size_t BytesPerUnit() const { return Encoding == Utf8 ? 3 : 2; }

    ChunkEncoder(const std::wstring& text, Kind kind) : Text(text), Encoding(kind) {
        const size_t chunkUnits = SaveConversionChunkBytes / BytesPerUnit();
        for (size_t start = 0; start < text.size();) {
            size_t units = std::min(text.size() - start, chunkUnits);
            if (start + units < text.size() && units > 1 && (text[start + units - 1] & 0xFC00) == 0xD800) --units;
            Chunks.push_back({start, units});
            start += units;
        }
        const size_t room = BytesPerUnit() * std::min(text.size(), chunkUnits) + 1;
        for (size_t i = 0; i < std::min(Ring, Chunks.size()); ++i) {
            Buffers[i].reset(new (std::nothrow) char[room]);
            if (!Buffers[i]) Usable = false;
        }
        if (!Usable) return;
        if (Encoding == Utf16Swapped) {
            Total = 2 * text.size();
            Counted = true;
        }
        // Without the threads the writer encodes each chunk itself and the count comes first.
        if (Chunks.size() > 1) Converter = CreateThread(nullptr, 0, Convert, this, 0, nullptr);
        if (Chunks.size() > 1 && !Counted) Counter = CreateThread(nullptr, 0, Count, this, 0, nullptr);
        if (!Counter && !Counted) Count(this);
    }
    ChunkEncoder(const ChunkEncoder&) = delete;
    ChunkEncoder& operator=(const ChunkEncoder&) = delete;

    ~ChunkEncoder() {
        AcquireSRWLockExclusive(&Lock);
        Stop = true;
        ReleaseSRWLockExclusive(&Lock);
        WakeAllConditionVariable(&Changed);
        for (HANDLE thread : {Converter, Counter}) {
            if (!thread) continue;
            WaitForSingleObject(thread, INFINITE);
            CloseHandle(thread);
        }
    }

    bool Stopped() {
        AcquireSRWLockExclusive(&Lock);
        const bool stop = Stop;
        ReleaseSRWLockExclusive(&Lock);
        return stop;
    }

    size_t ConvertChunk(size_t k) {
        char* out = Buffers[k % Ring].get();
        const wchar_t* source = Text.data() + Chunks[k].first;
        const size_t units = Chunks[k].second;
        if (Encoding == Utf8) return static_cast<size_t>(EncodeUtf16AsUtf8(source, units, out) - out);
        SwapUtf16Units(source, units, out);
        return 2 * units;
    }

    static DWORD WINAPI Convert(void* self) {
        ChunkEncoder& c = *static_cast<ChunkEncoder*>(self);
        for (size_t k = 0; k < c.Chunks.size(); ++k) {
            AcquireSRWLockExclusive(&c.Lock);
            while (!c.Stop && k - c.Written >= Ring) SleepConditionVariableSRW(&c.Changed, &c.Lock, INFINITE, 0);
            const bool stop = c.Stop;
            ReleaseSRWLockExclusive(&c.Lock);
            if (stop) break;
            const size_t size = c.ConvertChunk(k);
            AcquireSRWLockExclusive(&c.Lock);
            c.Sizes[k % Ring] = size;
            c.Converted = k + 1;
            ReleaseSRWLockExclusive(&c.Lock);
            WakeAllConditionVariable(&c.Changed);
        }
        return 0;
    }

    // A chunk at a time, so a failed save stops it early.
    static DWORD WINAPI Count(void* self) {
        ChunkEncoder& c = *static_cast<ChunkEncoder*>(self);
        size_t total = 0;
        for (const auto& chunk : c.Chunks) {
            if (c.Stopped()) return 0;
            total += Utf8LengthOfUtf16(c.Text.data() + chunk.first, chunk.second);
        }
        AcquireSRWLockExclusive(&c.Lock);
        c.Total = total;
        c.Counted = true;
        ReleaseSRWLockExclusive(&c.Lock);
        WakeAllConditionVariable(&c.Changed);
        return 0;
    }

    // The count once it is known, else SIZE_MAX; with `wait`, the count.
    size_t KnownTotal(bool wait) {
        AcquireSRWLockExclusive(&Lock);
        while (wait && !Counted) SleepConditionVariableSRW(&Changed, &Lock, INFINITE, 0);
        const size_t total = Counted ? Total : SIZE_MAX;
        ReleaseSRWLockExclusive(&Lock);
        return total;
    }

    // extra: the bytes written before the text (the mark), part of the estimate.
    // Chunk k once it is encoded: its size in its ring buffer.
    size_t EncodedChunk(size_t k) {
        if (!Converter) return ConvertChunk(k);
        AcquireSRWLockExclusive(&Lock);
        while (Converted <= k) SleepConditionVariableSRW(&Changed, &Lock, INFINITE, 0);
        const size_t size = Sizes[k % Ring];
        ReleaseSRWLockExclusive(&Lock);
        return size;
    }

    void ChunkWritten(size_t k) {
        if (!Converter) return;
        AcquireSRWLockExclusive(&Lock);
        Written = k + 1;
        ReleaseSRWLockExclusive(&Lock);
        WakeAllConditionVariable(&Changed);
    }

    // extra: the bytes written before the text (the mark), part of the estimate. Once the
    // progress window shows, the rest is written by a second thread while this one pumps the
    // window, as any large write is: a pump between chunks here would cost more than the write.
    bool WriteAll(SaveWriter& writer, uint64_t extra) {
        if (!Usable) return false;
        bool estimated = false;
        for (size_t k = 0; k < Chunks.size(); ++k) {
            if (!estimated) {
                // A counting thread that a busy machine leaves waiting must not keep the window
                // away for the whole save: a ring of chunks in, the writes wait for the count.
                const size_t total = KnownTotal(k >= Ring);
                if (total != SIZE_MAX) {
                    estimated = true;
                    writer.Estimate = total + extra;
                    if (writer.Outermost) ShowSaveProgress(writer.Estimate);
                    const uint64_t rest = total + extra - std::min<uint64_t>(writer.Written, total + extra);
                    if (WritesBesideTheWindow(writer, rest)) return WriteRestBesideTheWindow(writer, k);
                }
            }
            if (!WriteFileChunked(writer, Buffers[k % Ring].get(), EncodedChunk(k))) return false;
            ChunkWritten(k);
        }
        return true;
    }

    bool WriteRestBesideTheWindow(SaveWriter& writer, size_t first) {
        BackgroundWork work;
        const HANDLE file = writer.File;
        ByteHasher* hasher = writer.Hasher;
        work.Work = [this, first, file, hasher](BackgroundWork& self) {
            for (size_t k = first; k < Chunks.size(); ++k) {
                if (!WriteChunksFor(self, file, hasher, reinterpret_cast<const uint8_t*>(Buffers[k % Ring].get()),
                                    EncodedChunk(k)))
                    return false;
                ChunkWritten(k);
            }
            return true;
        };
        return RunWhileShowingProgress(writer, work);
    }
};

const uint8_t Utf8Mark[] = {0xEF, 0xBB, 0xBF};
const uint8_t Utf16LeMark[] = {0xFF, 0xFE};
const uint8_t Utf16BeMark[] = {0xFE, 0xFF};

}  // namespace

bool WriteFileChunked(SaveWriter& writer, const void* data, size_t length) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    if (WritesBesideTheWindow(writer, length)) {
        BackgroundWork work;
        const HANDLE file = writer.File;
        ByteHasher* hasher = writer.Hasher;
        work.Work = [p, length, file, hasher](BackgroundWork& self) {
            return WriteChunksFor(self, file, hasher, p, length);
        };
        return RunWhileShowingProgress(writer, work);
    }
    return WriteChunksHere(writer, p, length);
}

bool SaveTextAtomically(const std::wstring& path, const std::wstring& text, int encoding, int allowLossy, int* lossy,
                        uint64_t* writtenHash) {
    if (lossy) *lossy = 0;
    bool utf16 = encoding == EncodingUtf16Le || encoding == EncodingUtf16Be;
    bool utf8 = !utf16 && CodePageFor(encoding) == CP_UTF8;
    std::string converted;
    if (utf8) {
        if (text.size() > (size_t)INT_MAX) return false;
    } else if (!utf16) {
        int lost = 0;
        if (!ConvertText(text, CodePageFor(encoding), converted, &lost)) return false;
        if (!text.empty() && converted.empty()) return false;
        if (lost && !allowLossy) {
            if (lossy) *lossy = 1;
            return false;
        }
    }
    // Encoding starts before the temporary file is created, so the two overlap.
    const bool encoded = utf8 || encoding == EncodingUtf16Be;
    std::unique_ptr<ChunkEncoder> encoder(
        encoded ? new (std::nothrow) ChunkEncoder(text, utf8 ? ChunkEncoder::Utf8 : ChunkEncoder::Utf16Swapped) : nullptr);
    if (encoded && !encoder) return false;
    TempFileSave save;
    if (!save.Begin(path)) return false;
    SaveWriter& writer = save.Writer;
    ByteHasher hasher;
    if (writtenHash) writer.Hasher = &hasher;
    // The bytes this save writes, so the window shows from the real size and the bar ends full;
    // UTF-8 and big-endian UTF-16 set it as they are written.
    const uint64_t mark = encoding == EncodingUtf8Bom ? sizeof(Utf8Mark) : 0;
    if (!encoded) {
        writer.Estimate = utf16 ? 2 * (uint64_t)text.size() + 2 : converted.size() + mark;
        // Shown by the large write below, once it is under way.
        writer.ShowPending = writer.Outermost && writer.Estimate >= SaveProgressThreshold;
    }
    bool ok;
    if (encoding == EncodingUtf16Le) {
        ok = WriteFileChunked(writer, Utf16LeMark, 2) && WriteFileChunked(writer, text.data(), text.size() * 2);
    } else if (encoding == EncodingUtf16Be) {
        ok = WriteFileChunked(writer, Utf16BeMark, 2) && encoder->WriteAll(writer, 2);
    } else {
        ok = (encoding != EncodingUtf8Bom || WriteFileChunked(writer, Utf8Mark, 3)) &&
             (utf8 ? encoder->WriteAll(writer, mark) : WriteFileChunked(writer, converted.data(), converted.size()));
    }
    if (!save.Finish(ok)) return false;
    if (writtenHash) *writtenHash = hasher.Value();
    return true;
}

bool SaveUtf8BytesAtomically(const std::wstring& path, const std::string& bytes, int withBom, uint64_t* writtenHash) {
    return SaveUtf8BytesAtomically(path, bytes.data(), bytes.size(), withBom, writtenHash);
}

bool SaveUtf8BytesAtomically(const std::wstring& path, const char* bytes, size_t length, int withBom,
                             uint64_t* writtenHash) {
    TempFileSave save;
    if (!save.Begin(path)) return false;
    SaveWriter& writer = save.Writer;
    ByteHasher hasher;
    if (writtenHash) writer.Hasher = &hasher;
    writer.Estimate = length + (withBom ? 3 : 0);
    // Shown by the large write below, once it is under way.
    writer.ShowPending = writer.Outermost && writer.Estimate >= SaveProgressThreshold;
    bool ok = (!withBom || WriteFileChunked(writer, Utf8Mark, 3)) && WriteFileChunked(writer, bytes, length);
    if (!save.Finish(ok)) return false;
    if (writtenHash) *writtenHash = hasher.Value();
    return true;
}
