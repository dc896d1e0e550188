// Step sizes, difference ranges and size texts of large documents; no windows involved.
#include "documents/large_file.h"

#include <algorithm>
#include <cwchar>

#include "documents/encoding.h"

uint64_t LargeFileInPlaceMinimum = 268435456;
uint64_t HexInPlaceMinimum = 268435456;

// The step starts at 64 MiB and doubles while not above loaded, capped at 256 MiB. Loaded 0 gives
// 64 MiB; loaded 64 MiB gives 64 + 128 = 192 MiB; loaded 192 MiB gives 192 + 256 = 448 MiB. Every
// later step adds 256 MiB.
uint64_t NextLargeFileStepEnd(uint64_t loaded) {
    uint64_t step = LargeFileStepBase;
    while (step <= loaded && step < LargeFileStepCap) step *= 2;
    if (step > LargeFileStepCap) step = LargeFileStepCap;
    return loaded + step;
}

// The three extra bytes are the UTF-8 mark at the file's start, which the editor is not shown, so
// the editor still receives at most EditorTextLimit bytes.
uint64_t LargeFileLoadEnd(int encoding) { return EditorTextLimit + (encoding == EncodingUtf8Bom ? 3 : 0); }

void AddDifferenceRange(std::vector<ByteRange>& ranges, uint64_t first, uint64_t last) {
    // Ranges must arrive in ascending order. A difference that overlaps the last range or lies
    // within the gap only moves that range's End forward, never backward.
    if (ranges.empty() || first >= ranges.back().End + LargeFileMergeGap) {
        ranges.push_back({first, last + 1});
    } else if (last + 1 > ranges.back().End) {
        ranges.back().End = last + 1;
    }
}

std::vector<ByteRange> GroupPatchRuns(const std::vector<uint64_t>& sortedOffsets) {
    std::vector<ByteRange> runs;
    for (uint64_t offset : sortedOffsets) {
        // offset - (End - 1) is the distance from the run's last offset. Offsets 10, 20, 70000
        // give [10, 21) and [70000, 70001). A repeated offset gives 0 and stays in its run.
        if (!runs.empty() && offset - (runs.back().End - 1) < LargeFileMergeGap) {
            runs.back().End = offset + 1;
        } else {
            runs.push_back({offset, offset + 1});
        }
    }
    return runs;
}

size_t WithoutCutCharacter(const uint8_t* bytes, size_t length) {
    size_t continuation = 0;
    // At most three trailing continuation bytes are counted, the most a four-byte character has
    // after its lead.
    while (continuation < 3 && continuation < length && (bytes[length - 1 - continuation] & 0xC0) == 0x80)
        ++continuation;
    // The input is nothing but continuation bytes, so no lead is in reach and the length is left
    // whole for the scan.
    if (continuation == length) return length;
    const uint8_t lead = bytes[length - 1 - continuation];
    // A window ending E2 82 has continuation 1 and a three-byte lead, so both bytes are cut. A
    // window ending E2 82 AC is whole and kept.
    const size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // Only a lead byte still waiting for its continuation bytes is cut off; anything else is
    // left for the scan to judge.
    return lead >= 0xC0 && needed > continuation + 1 ? length - continuation - 1 : length;
}

uint64_t LargeFileDetectedEnd(const uint8_t* data, uint64_t size) {
    if (!data || size <= LargeFileDetectBytes) return size;
    const size_t n = static_cast<size_t>(LargeFileDetectBytes);
    // size is above 32 MiB here, so the three bytes read for the mark exist. The mark is skipped
    // so the cut is judged on the text after it.
    const size_t skip = data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF ? 3 : 0;
    return skip + WithoutCutCharacter(data + skip, n - skip);
}

int ScanUtf8InChunks(const uint8_t* data, uint64_t from, uint64_t to, uint64_t chunk, const std::atomic<bool>* stop,
                     std::atomic<uint64_t>* done) {
    if (chunk < 4) chunk = 4;  // room for a whole character
    while (from < to) {
        if (stop && *stop) return -1;
        uint64_t length = std::min(to - from, chunk);
        // Only chunks ending before to are trimmed. With chunk at least 4 the trim always leaves
        // some bytes, and a zero result would be ignored anyway to keep the loop moving.
        if (from + length < to) {
            const size_t whole = WithoutCutCharacter(data + from, static_cast<size_t>(length));
            if (whole > 0) length = whole;
        }
        int valid = 0;
        ScanUtf8AndLineEnds(data + from, static_cast<size_t>(length), &valid, nullptr, nullptr, nullptr);
        if (!valid) return 0;
        from += length;
        if (done) *done += length;
    }
    return 1;
}

std::wstring FormatByteSize(uint64_t bytes) {
    wchar_t text[32];
    if (bytes < 1048576ull) {
        swprintf(text, 32, L"%uK", static_cast<unsigned>(bytes / 1024));
    } else if (bytes < 1073741824ull) {
        swprintf(text, 32, L"%uM", static_cast<unsigned>(bytes >> 20));
    } else {
        // Tenths round half up: 1.5 GiB gives (15 GiB + 0.5 GiB) >> 30 = 15, printed as 1.5G.
        const uint64_t tenths = (bytes * 10 + 536870912ull) >> 30;
        swprintf(text, 32, L"%u.%uG", static_cast<unsigned>(tenths / 10), static_cast<unsigned>(tenths % 10));
    }
    return text;
}

std::wstring FormatLargeFileProgress(const DocumentTab& tab) {
    return FormatByteSize(tab.LargeFileLoaded) + L"/" + FormatByteSize(tab.LargeFileView.Size);
}
