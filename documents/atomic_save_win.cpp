// The two atomic save entry points and the chunked writer they share.
#include "documents/atomic_save.h"
#include "documents/encoding.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <thread>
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

// A cancel of the outermost save fails it too; the window and the count go before the rename.
bool FinishSave(SaveWriter& writer, TempFile& temp, SaveNesting& nesting, bool wroteAll) {
    const bool ok = CloseTempFile(temp, wroteAll && !(writer.Outermost && SaveCancelRequested));
    writer.File = INVALID_HANDLE_VALUE;
    nesting.Finish();
    return ok && ReplaceTargetWithTempFile(temp);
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

// The text as UTF-8, a chunk at a time: a second thread converts the next chunk into the other
// of two reused buffers while this one writes, so a large save costs about its writing alone
// (a whole converted copy would also cost more in fresh pages than the conversion itself).
bool WriteUtf8Converted(SaveWriter& writer, const std::wstring& text) {
    const size_t chunkUnits = SaveChunkBytes / 3;  // at most three bytes a unit: one write a chunk
    std::vector<std::pair<size_t, size_t>> chunks;  // (first unit, units)
    for (size_t start = 0; start < text.size();) {
        size_t units = std::min(text.size() - start, chunkUnits);
        // A surrogate pair is never split between two chunks.
        if (start + units < text.size() && units > 1 && (text[start + units - 1] & 0xFC00) == 0xD800) --units;
        chunks.push_back({start, units});
        start += units;
    }
    if (chunks.empty()) return true;
    const size_t room = 3 * std::min(text.size(), chunkUnits) + 1;
    std::unique_ptr<char[]> buffers[2] = {std::unique_ptr<char[]>(new (std::nothrow) char[room]),
                                          std::unique_ptr<char[]>(new (std::nothrow) char[chunks.size() > 1 ? room : 1])};
    if (!buffers[0] || !buffers[1]) return false;
    auto convert = [&](size_t k) {
        return static_cast<size_t>(
            EncodeUtf16AsUtf8(text.data() + chunks[k].first, chunks[k].second, buffers[k % 2].get()) -
            buffers[k % 2].get());
    };
    size_t ready = convert(0);
    for (size_t k = 0; k < chunks.size(); ++k) {
        size_t next = 0;
        std::thread converter;
        if (k + 1 < chunks.size()) converter = std::thread([&] { next = convert(k + 1); });
        const bool written = WriteFileChunked(writer, buffers[k % 2].get(), ready);
        if (converter.joinable()) converter.join();
        if (!written) return false;
        ready = next;
    }
    return true;
}

bool WriteSwappedUtf16(SaveWriter& writer, const std::wstring& text) {
    const size_t chunkUnits = SaveChunkBytes / 8;  // 4 MiB: the swapped copy stays in cache
    std::vector<uint16_t> buffer(std::min(text.size(), chunkUnits));
    for (size_t start = 0; start < text.size();) {
        size_t units = std::min(text.size() - start, chunkUnits);
        const wchar_t* source = text.data() + start;
        uint16_t* target = buffer.data();
        for (size_t i = 0; i < units; ++i) {  // a plain loop the compiler turns into vector shifts
            uint16_t u = (uint16_t)source[i];
            target[i] = (uint16_t)((u >> 8) | (u << 8));
        }
        if (!WriteFileChunked(writer, buffer.data(), units * 2)) return false;
        start += units;
    }
    return true;
}

const uint8_t Utf8Mark[] = {0xEF, 0xBB, 0xBF};
const uint8_t Utf16LeMark[] = {0xFF, 0xFE};
const uint8_t Utf16BeMark[] = {0xFE, 0xFF};

}  // namespace

bool WriteFileChunked(SaveWriter& writer, const void* data, size_t length) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    while (length > 0) {
        const size_t chunk = std::min(length, SaveChunkBytes);
        if (!WriteAllBytes(writer.File, p, chunk)) return false;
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

bool SaveTextAtomically(const std::wstring& path, const std::wstring& text, int encoding, int allowLossy, int* lossy) {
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
    SaveNesting nesting;
    TempFile temp;
    if (!CreateTempFile(temp, path)) return false;
    SaveWriter writer;
    writer.File = temp.Handle;
    writer.Outermost = nesting.Outermost;
    const size_t byteCount = utf8 ? Utf8LengthOfUtf16(text.data(), text.size()) : converted.size();
    // The bytes this save writes, so the window shows from the real size and the bar ends full.
    writer.Estimate = utf16 ? 2 * (uint64_t)text.size() + 2
                            : byteCount + (encoding == EncodingUtf8Bom ? sizeof(Utf8Mark) : 0);
    if (writer.Outermost) ShowSaveProgress(writer.Estimate);
    bool ok;
    if (encoding == EncodingUtf16Le) {
        ok = WriteFileChunked(writer, Utf16LeMark, 2) && WriteFileChunked(writer, text.data(), text.size() * 2);
    } else if (encoding == EncodingUtf16Be) {
        ok = WriteFileChunked(writer, Utf16BeMark, 2) && WriteSwappedUtf16(writer, text);
    } else {
        ok = (encoding != EncodingUtf8Bom || WriteFileChunked(writer, Utf8Mark, 3)) &&
             (utf8 ? WriteUtf8Converted(writer, text) : WriteFileChunked(writer, converted.data(), byteCount));
    }
    return FinishSave(writer, temp, nesting, ok);
}

bool SaveUtf8BytesAtomically(const std::wstring& path, const std::string& bytes, int withBom) {
    SaveNesting nesting;
    TempFile temp;
    if (!CreateTempFile(temp, path)) return false;
    SaveWriter writer;
    writer.File = temp.Handle;
    writer.Outermost = nesting.Outermost;
    writer.Estimate = bytes.size() + (withBom ? 3 : 0);
    if (writer.Outermost) ShowSaveProgress(writer.Estimate);
    bool ok = (!withBom || WriteFileChunked(writer, Utf8Mark, 3)) && WriteFileChunked(writer, bytes.data(), bytes.size());
    return FinishSave(writer, temp, nesting, ok);
}
