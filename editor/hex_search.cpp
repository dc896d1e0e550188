// The hex view's search and replace: byte patterns, with ASCII letters folded or not, over the
// bytes in memory or over a mapping with patches. Data in, data out.
#include "editor/hex_view.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "base/ascii_case.h"
#include "documents/encoding.h"

namespace {

// The raw bytes the patches lie over (the mapping, or the in-memory vector without patches).
const uint8_t* RawBytes(const DocumentTab& tab) { return tab.Hex.Mapped ? tab.Hex.View.Data : tab.Hex.Bytes.data(); }

// Returns the last start position where the pattern occurs. It works like FindBytes but from the
// end, 16 candidates at a time. For example, with size 20 and length 4 there are 17 starts: one
// block covers starts 1 to 16, loading bytes 1 to 16 and 4 to 19, and the byte loop then checks
// start 0 alone.
const uint8_t* FindBytesBackward(const uint8_t* data, size_t size, const uint8_t* pattern, size_t length) {
    if (length == 0 || length > size) return nullptr;
    const size_t starts = size - length + 1;
    size_t end = starts;  // candidates [0, end) not yet looked at
    if (length > 1) {
        const __m128i first = _mm_set1_epi8(static_cast<char>(pattern[0]));
        const __m128i last = _mm_set1_epi8(static_cast<char>(pattern[length - 1]));
        // Only patterns of two or more bytes use blocks; a one-byte pattern goes straight to the
        // byte loop.
        while (end >= 16) {
            const size_t i = end - 16;
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + length - 1));
            unsigned mask = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
            while (mask) {
                // The highest set bit is the latest candidate in the block, so the first confirmed
                // match here is the last one in the data; mask is nonzero, so the clz call is
                // defined.
                const int bit = 31 - __builtin_clz(mask);
                if (std::memcmp(data + i + bit, pattern, length) == 0) return data + i + bit;
                mask &= ~(1u << bit);
            }
            // Everything from i upward has been checked, so the unchecked candidates shrink to [0,
            // i).
            end = i;
        }
    }
    // Fewer than 16 candidates remain; they are tried one by one, downwards, so the latest still
    // wins.
    while (end > 0) {
        --end;
        if (data[end] == pattern[0] && std::memcmp(data + end, pattern, length) == 0) return data + end;
    }
    return nullptr;
}

// The pattern with ASCII letters folded, and both cases of its first and last bytes, so that 16
// candidate positions are tested at once as in FindBytes.
struct FoldedPattern {
    // Needs a non-empty pattern, since front() and back() are read; HexFindInRange rejects empty
    // patterns before any scan.
    std::vector<uint8_t> Bytes;
    __m128i FirstLower, FirstUpper, LastLower, LastUpper;
    explicit FoldedPattern(const std::vector<uint8_t>& pattern) : Bytes(pattern) {
        for (uint8_t& b : Bytes) b = LowerAsciiLetter(b);
        // Bytes is already lowered, so this gives the capital of a letter; for a non-letter both
        // vectors hold the same byte and the OR below changes nothing.
        auto upper = [](uint8_t b) { return (b >= 'a' && b <= 'z') ? static_cast<uint8_t>(b - 32) : b; };
        FirstLower = _mm_set1_epi8(static_cast<char>(Bytes.front()));
        FirstUpper = _mm_set1_epi8(static_cast<char>(upper(Bytes.front())));
        LastLower = _mm_set1_epi8(static_cast<char>(Bytes.back()));
        LastUpper = _mm_set1_epi8(static_cast<char>(upper(Bytes.back())));
    }
    // Compares every window byte, lowered, with the folded pattern, so a candidate from Candidates
    // still needs this full check.
    bool MatchesAt(const uint8_t* at) const {
        for (size_t i = 0; i < Bytes.size(); ++i)
            if (LowerAsciiLetter(at[i]) != Bytes[i]) return false;
        return true;
    }
    // Bit k: the start position at + k may match.
    unsigned Candidates(const uint8_t* at) const {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + Bytes.size() - 1));
        const __m128i first = _mm_or_si128(_mm_cmpeq_epi8(a, FirstLower), _mm_cmpeq_epi8(a, FirstUpper));
        const __m128i last = _mm_or_si128(_mm_cmpeq_epi8(b, LastLower), _mm_cmpeq_epi8(b, LastUpper));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(first, last)));
    }
};

// The first (forward) or last start position in [from, to) over raw where the folded pattern
// matches; the windows may reach length - 1 bytes past to.
bool ScanFolded(const uint8_t* raw, uint64_t from, uint64_t to, const FoldedPattern& pattern, bool forward,
                uint64_t& found) {
    // Blocks are taken only while all 16 starts lie below to; the lowest bit is tried first, so
    // the earliest match is returned.
    if (forward) {
        uint64_t p = from;
        for (; p + 16 <= to; p += 16) {
            for (unsigned mask = pattern.Candidates(raw + p); mask; mask &= mask - 1) {
                const uint64_t at = p + static_cast<unsigned>(__builtin_ctz(mask));
                if (pattern.MatchesAt(raw + at)) return found = at, true;
            }
        }
        for (; p < to; ++p)
            if (pattern.MatchesAt(raw + p)) return found = p, true;
        return false;
    }
    uint64_t end = to;  // start positions [from, end) not yet looked at
    // Blocks run downward from to, taking the highest bit first, so the latest match in [from, to)
    // is returned.
    for (; end - from >= 16; end -= 16) {
        const uint64_t p = end - 16;
        for (unsigned mask = pattern.Candidates(raw + p); mask;) {
            const int bit = 31 - __builtin_clz(mask);
            if (pattern.MatchesAt(raw + p + bit)) return found = p + bit, true;
            mask &= ~(1u << bit);
        }
    }
    while (end > from) {
        --end;
        if (pattern.MatchesAt(raw + end)) return found = end, true;
    }
    return false;
}

// Scans unpatched bytes: start positions [from, to) over raw, whose windows hold no patch.
bool ScanRaw(const uint8_t* raw, uint64_t from, uint64_t to, const std::vector<uint8_t>& pattern, bool foldCase,
             bool forward, uint64_t& found) {
    // Callers pass ranges whose windows hold no patch, so reading raw directly gives the same
    // bytes HexGetByte would.
    const size_t length = pattern.size();
    if (from >= to) return false;
    if (!foldCase) {
        // The span adds length - 1 bytes so that FindBytes sees exactly to - from starts. For
        // example, from 10, to 20 and length 4 give 13 bytes and starts 10 to 19.
        const size_t span = static_cast<size_t>(to - from) + length - 1;
        const uint8_t* hit = forward ? FindBytes(raw + from, span, pattern.data(), length)
                                     : FindBytesBackward(raw + from, span, pattern.data(), length);
        if (!hit) return false;
        found = static_cast<uint64_t>(hit - raw);
        return true;
    }
    // The folded pattern, with its four comparison vectors, is built again on each call.
    return ScanFolded(raw, from, to, FoldedPattern(pattern), forward, found);
}

}  // namespace

// Spaces and tabs are dropped, and then every other character must be a hex digit, in pairs. bytes
// is cleared only once the whole text is valid, so a failure leaves it untouched. "4A 0F" gives
// two bytes.
bool ParseHexPattern(const std::wstring& text, std::vector<uint8_t>& bytes) {
    std::wstring compact;
    for (wchar_t c : text)
        if (c != L' ' && c != L'\t') compact += c;
    if (compact.size() < 2 || compact.size() % 2 != 0) return false;
    for (wchar_t c : compact)
        if (c > 127 || HexDigitValue(static_cast<int>(c)) < 0) return false;
    bytes.clear();
    for (size_t i = 0; i < compact.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(HexDigitValue(compact[i]) * 16 + HexDigitValue(compact[i + 1])));
    return true;
}

// Text that is not a valid hex pattern is searched as its UTF-8 bytes. An odd count of digits or
// any non-hex character selects text, while an even run of hex digits is always read as bytes.
std::vector<uint8_t> HexPatternFromText(const std::wstring& text, bool& fromText) {
    std::vector<uint8_t> bytes;
    fromText = !ParseHexPattern(text, bytes);
    if (fromText) {
        const std::string utf8 = Utf16ToUtf8(text);
        bytes.assign(utf8.begin(), utf8.end());
    }
    return bytes;
}

bool HexMatchesAt(const DocumentTab& tab, uint64_t offset, const std::vector<uint8_t>& pattern, bool foldCase) {
    const uint64_t size = HexSizeOf(tab);
    // The length is compared with size - offset rather than adding offset and length, which cannot
    // overflow.
    if (offset > size || pattern.size() > size - offset) return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // HexGetByte returns the bytes with patches applied, so this sees what the tab shows,
        // unlike the raw scans.
        const uint8_t b = HexGetByte(tab, offset + i);
        if (foldCase ? LowerAsciiLetter(b) != LowerAsciiLetter(pattern[i]) : b != pattern[i]) return false;
    }
    return true;
}

// Returns the first start position of the pattern, or null when the pattern is empty or longer
// than the data.
const uint8_t* FindBytes(const uint8_t* data, size_t size, const uint8_t* pattern, size_t length) {
    if (length == 0 || length > size) return nullptr;
    // memchr covers a single byte, since the block test below needs a distinct last byte to look
    // ahead.
    if (length == 1) return static_cast<const uint8_t*>(std::memchr(data, pattern[0], size));
    const size_t starts = size - length + 1;
    const __m128i first = _mm_set1_epi8(static_cast<char>(pattern[0]));
    const __m128i last = _mm_set1_epi8(static_cast<char>(pattern[length - 1]));
    size_t i = 0;
    // Candidates must match the first and the last byte; 16 of them are tested at once.
    for (; i + 16 <= starts; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + length - 1));
        unsigned mask =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        while (mask) {
            const int bit = __builtin_ctz(mask);
            // The first and last bytes already matched, so only the length - 2 bytes between are
            // compared. For a two-byte pattern that is an empty compare, which always succeeds.
            if (std::memcmp(data + i + bit + 1, pattern + 1, length - 2) == 0) return data + i + bit;
            mask &= mask - 1;
        }
    }
    // The starts left over after the last full block are tried singly.
    for (; i < starts; ++i)
        if (data[i] == pattern[0] && std::memcmp(data + i, pattern, length) == 0) return data + i;
    return nullptr;
}

bool HexFindInRange(const DocumentTab& tab, uint64_t from, uint64_t to, const std::vector<uint8_t>& pattern,
                    bool foldCase, bool forward, uint64_t& found) {
    const uint64_t size = HexSizeOf(tab);
    const uint64_t length = pattern.size();
    if (length == 0 || length > size) return false;
    // Clamping to the last start at which a whole window fits keeps every window, and every block
    // load, inside the document.
    to = std::min(to, size - length + 1);
    if (from >= to) return false;
    const uint8_t* raw = RawBytes(tab);
    if (!raw) return false;
    auto patchedMatch = [&](uint64_t at) { return HexMatchesAt(tab, at, pattern, foldCase); };
    // A patch at q touches the windows that start in [q - length + 1, q]; between such stretches
    // the raw bytes are scanned in bulk. Patches are walked only as far as the search goes.
    const PatchMap& patches = tab.Hex.Patches;
    // Only a mapped document has patches over raw bytes; the in-memory vector is searched as it
    // stands.
    const bool patched = tab.Hex.Mapped && !patches.empty();
    if (forward) {
        uint64_t p = from;
        auto it = patched ? patches.lower_bound(from) : patches.end();
        while (p < to) {
            // No remaining patch falls inside any window still to try, because the last such
            // window ends at to + length - 2. The rest is therefore one raw scan.
            if (!patched || it == patches.end() || it->first >= to + length - 1)
                return ScanRaw(raw, p, to, pattern, foldCase, true, found);
            const uint64_t q = it->first;
            // The guard keeps q - (length - 1) from going below zero. For example, with length 4,
            // a patch at 10, p at 0 and to at 100: starts 0 to 6 are scanned raw, starts 7 to 10
            // go through HexMatchesAt, and p becomes 11.
            const uint64_t touchedFrom = std::max(p, q >= length - 1 ? q - (length - 1) : 0);
            const uint64_t touchedTo = std::min(q + 1, to);
            if (touchedFrom > p && ScanRaw(raw, p, touchedFrom, pattern, foldCase, true, found)) return true;
            for (uint64_t at = touchedFrom; at < touchedTo; ++at)
                if (patchedMatch(at)) return found = at, true;
            // Patches closer together than length share windows; taking the max keeps p from
            // moving back, so no start is tried twice.
            p = std::max(p, touchedTo);
            ++it;
        }
        return false;
    }
    uint64_t hi = to;
    // Patches at or after to + length - 1 touch no window below to, so the walk starts just before
    // them.
    auto it = patched ? patches.lower_bound(to + length - 1) : patches.begin();
    while (hi > from) {
        if (!patched || it == patches.begin()) return ScanRaw(raw, from, hi, pattern, foldCase, false, found);
        const auto previous = std::prev(it);
        const uint64_t q = previous->first;
        // A patch before from touches only windows that start before from, so the rest of the
        // range is raw.
        if (q < from) return ScanRaw(raw, from, hi, pattern, foldCase, false, found);
        const uint64_t touchedFrom = std::max(from, q >= length - 1 ? q - (length - 1) : 0);
        const uint64_t touchedTo = std::min(q + 1, hi);
        // The stretch above the patch is searched first, because a backward search wants the
        // highest match.
        if (touchedTo < hi && ScanRaw(raw, touchedTo, hi, pattern, foldCase, false, found)) return true;
        // Counting at down to touchedFrom + 1 and testing at - 1 keeps the unsigned counter from
        // wrapping below zero.
        for (uint64_t at = touchedTo; at > touchedFrom; --at)
            if (patchedMatch(at - 1)) return found = at - 1, true;
        hi = std::min(hi, touchedFrom);
        it = previous;
    }
    return false;
}

bool HexSearchWrapped(const DocumentTab& tab, uint64_t start, bool forward, const std::vector<uint8_t>& pattern,
                      bool foldCase, uint64_t& found) {
    const uint64_t size = HexSizeOf(tab);
    const uint64_t length = pattern.size();
    if (length == 0 || length > size) return false;
    // A start of size, as HexFindStart gives when the cursor is on the last byte, wraps to 0, so a
    // forward search then covers the whole document.
    start %= size;
    if (forward) return HexFindInRange(tab, start, size, pattern, foldCase, true, found) ||
                        HexFindInRange(tab, 0, start, pattern, foldCase, true, found);
    // Backward first takes the starts before start, then wraps to the top of the document.
    return HexFindInRange(tab, 0, start, pattern, foldCase, false, found) ||
           HexFindInRange(tab, start, size, pattern, foldCase, false, found);
}

// Gives the same result as HexSearchWrapped but asks keepGoing before each slice and returns false
// as soon as it says stop. A false result can therefore mean either stopped or not found.
bool HexSearchWrappedInSlices(const DocumentTab& tab, uint64_t start, bool forward, const std::vector<uint8_t>& pattern,
                              bool foldCase, uint64_t& found, uint64_t slice, const std::function<bool()>& keepGoing) {
    const uint64_t size = HexSizeOf(tab);
    const uint64_t length = pattern.size();
    if (length == 0 || length > size) return false;
    slice = std::max<uint64_t>(slice, 1);
    start %= size;
    // The same ranges in the same order as HexSearchWrapped, each walked a slice at a time.
    auto range = [&](uint64_t from, uint64_t to) {
        if (forward) {
            for (uint64_t p = from; p < to; p += std::min(slice, to - p)) {
                if (!keepGoing()) return false;
                // Slices divide only the start positions; HexFindInRange still reads each window
                // to its end, so a match across a slice border is found.
                if (HexFindInRange(tab, p, p + std::min(slice, to - p), pattern, foldCase, true, found)) return true;
            }
        } else {
            for (uint64_t hi = to; hi > from; hi -= std::min(slice, hi - from)) {
                if (!keepGoing()) return false;
                if (HexFindInRange(tab, hi - std::min(slice, hi - from), hi, pattern, foldCase, false, found)) return true;
            }
        }
        return false;
    };
    if (forward) return range(start, size) || range(0, start);
    return range(0, start) || range(start, size);
}

// A negative cursor starts at 0. Forward starts one past the cursor so that a match at the cursor
// is not found again; backward starts at the cursor, whose first range stops just before it.
uint64_t HexFindStart(const DocumentTab& tab, bool forward) {
    return tab.Hex.Cursor < 0 ? 0 : static_cast<uint64_t>(tab.Hex.Cursor) + (forward ? 1 : 0);
}

bool HexFindFromCursor(DocumentTab& tab, const std::vector<uint8_t>& pattern, bool foldCase, bool forward) {
    uint64_t found = 0;
    if (!HexSearchWrapped(tab, HexFindStart(tab, forward), forward, pattern, foldCase, found)) return false;
    tab.Hex.Cursor = static_cast<int64_t>(found);
    // The cursor moves only on success, to the match's first byte, with the nibble flag cleared.
    tab.Hex.CursorLowNibble = 0;
    return true;
}

void HexReplaceAt(DocumentTab& tab, uint64_t offset, const std::vector<uint8_t>& replacement) {
    for (size_t i = 0; i < replacement.size(); ++i) {
        HexUndoRecord r;
        r.Kind = HexEditOverwrite;
        r.Offset = static_cast<int64_t>(offset + i);
        // The old byte is read before HexSetByte, so undo restores what was shown, patches
        // included. Each byte gets its own record, with the cursor left unchanged.
        r.OldByte = HexGetByte(tab, offset + i);
        r.NewByte = replacement[i];
        r.CursorBefore = r.CursorAfter = tab.Hex.Cursor;
        r.LowNibbleBefore = r.LowNibbleAfter = tab.Hex.CursorLowNibble;
        HexPushUndo(tab, r);
        HexSetByte(tab, offset + i, replacement[i]);
    }
}

uint64_t HexReplaceAllFrom(DocumentTab& tab, uint64_t start, const std::vector<uint8_t>& find,
                           const std::vector<uint8_t>& replacement, bool foldCase) {
    const uint64_t size = HexSizeOf(tab);
    const uint64_t length = find.size();
    // A pattern longer than the document never fits: without this the scan would never advance.
    if (length == 0 || length > size || replacement.size() != length) return 0;
    // scanned counts start positions passed since start, so the walk ends after one lap around the
    // document.
    uint64_t p = start % size, scanned = 0, count = 0;
    while (scanned < size) {
        // No window fits from p, so the walk wraps to 0 without counting those positions.
        if (p + length > size) {
            p = 0;
            continue;
        }
        // The next match among the positions the scan would still try before wrapping.
        const uint64_t limit = std::min(size - length + 1, p + (size - scanned));
        uint64_t at = 0;
        if (!HexFindInRange(tab, p, limit, find, foldCase, true, at)) {
            scanned += limit - p;
            p = limit % size;
            continue;
        }
        scanned += at - p;
        HexReplaceAt(tab, at, replacement);
        ++count;
        scanned += length;
        // Resuming after the replaced bytes keeps matches from overlapping, so a replacement that
        // contains the pattern is not matched again in place.
        p = at + length;
        // The loop stops once the count passes HexReplaceAllLimit, and that count is returned.
        if (count > HexReplaceAllLimit) break;
    }
    return count;
}
