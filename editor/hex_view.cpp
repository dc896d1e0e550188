// The hex view's model: bytes over memory or a mapping with patches, cursor moves, typing,
// inserts and deletes with undo and redo, search and replace. Data in, data out.
#include "editor/hex_view.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "base/ascii_case.h"
#include "documents/encoding.h"

namespace {


// The raw bytes the patches lie over (the mapping, or the in-memory vector without patches).
const uint8_t* RawBytes(const DocumentTab& tab) { return tab.Hex.Mapped ? tab.Hex.View.Data : tab.Hex.Bytes.data(); }

void InsertByte(DocumentTab& tab, uint64_t offset, uint8_t value) {
    tab.Hex.Bytes.insert(tab.Hex.Bytes.begin() + static_cast<ptrdiff_t>(offset), value);
}
void EraseByte(DocumentTab& tab, uint64_t offset) {
    tab.Hex.Bytes.erase(tab.Hex.Bytes.begin() + static_cast<ptrdiff_t>(offset));
}

// Applies a record backwards (undo) or forwards (redo); false when its offset no longer fits.
bool ApplyRecord(DocumentTab& tab, const HexUndoRecord& r, bool backwards) {
    const uint64_t size = HexSizeOf(tab);
    if (r.Offset < 0) return false;
    const uint64_t at = static_cast<uint64_t>(r.Offset);
    switch (r.Kind) {
    case HexEditOverwrite:
        if (at >= size) return false;
        HexSetByte(tab, at, backwards ? r.OldByte : r.NewByte);
        return true;
    case HexEditInsert:
        if (tab.Hex.Mapped) return false;
        if (backwards) {
            if (at >= size) return false;
            EraseByte(tab, at);
        } else {
            if (at > size) return false;
            InsertByte(tab, at, r.NewByte);
        }
        return true;
    case HexEditDelete:
        if (tab.Hex.Mapped) return false;
        if (backwards) {
            if (at > size) return false;
            InsertByte(tab, at, r.OldByte);
        } else {
            if (at >= size) return false;
            EraseByte(tab, at);
        }
        return true;
    default: return false;
    }
}

void UpdateModifiedFromCount(DocumentTab& tab) {
    tab.Modified = (tab.Hex.SavedStateValid && tab.Hex.ChangeCount == tab.Hex.ChangeCountAtSave) ? 0 : 1;
}

HexUndoRecord Record(int kind, int64_t offset, uint8_t oldByte, uint8_t newByte, const DocumentTab& before,
                     int64_t cursorAfter, int32_t lowAfter) {
    HexUndoRecord r;
    r.Kind = kind;
    r.Offset = offset;
    r.OldByte = oldByte;
    r.NewByte = newByte;
    r.CursorBefore = before.Hex.Cursor;
    r.LowNibbleBefore = before.Hex.CursorLowNibble;
    r.CursorAfter = cursorAfter;
    r.LowNibbleAfter = lowAfter;
    return r;
}

const uint8_t* FindBytesBackward(const uint8_t* data, size_t size, const uint8_t* pattern, size_t length) {
    if (length == 0 || length > size) return nullptr;
    const size_t starts = size - length + 1;
    size_t end = starts;  // candidates [0, end) not yet looked at
    if (length > 1) {
        const __m128i first = _mm_set1_epi8(static_cast<char>(pattern[0]));
        const __m128i last = _mm_set1_epi8(static_cast<char>(pattern[length - 1]));
        while (end >= 16) {
            const size_t i = end - 16;
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + length - 1));
            unsigned mask = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
            while (mask) {
                const int bit = 31 - __builtin_clz(mask);
                if (std::memcmp(data + i + bit, pattern, length) == 0) return data + i + bit;
                mask &= ~(1u << bit);
            }
            end = i;
        }
    }
    while (end > 0) {
        --end;
        if (data[end] == pattern[0] && std::memcmp(data + end, pattern, length) == 0) return data + end;
    }
    return nullptr;
}

// The pattern with ASCII letters folded, and both cases of its first and last bytes, so that 16
// candidate positions are tested at once as in FindBytes.
struct FoldedPattern {
    std::vector<uint8_t> Bytes;
    __m128i FirstLower, FirstUpper, LastLower, LastUpper;
    explicit FoldedPattern(const std::vector<uint8_t>& pattern) : Bytes(pattern) {
        for (uint8_t& b : Bytes) b = LowerAsciiLetter(b);
        auto upper = [](uint8_t b) { return (b >= 'a' && b <= 'z') ? static_cast<uint8_t>(b - 32) : b; };
        FirstLower = _mm_set1_epi8(static_cast<char>(Bytes.front()));
        FirstUpper = _mm_set1_epi8(static_cast<char>(upper(Bytes.front())));
        LastLower = _mm_set1_epi8(static_cast<char>(Bytes.back()));
        LastUpper = _mm_set1_epi8(static_cast<char>(upper(Bytes.back())));
    }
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
    const size_t length = pattern.size();
    if (from >= to) return false;
    if (!foldCase) {
        const size_t span = static_cast<size_t>(to - from) + length - 1;
        const uint8_t* hit = forward ? FindBytes(raw + from, span, pattern.data(), length)
                                     : FindBytesBackward(raw + from, span, pattern.data(), length);
        if (!hit) return false;
        found = static_cast<uint64_t>(hit - raw);
        return true;
    }
    return ScanFolded(raw, from, to, FoldedPattern(pattern), forward, found);
}

}  // namespace


uint8_t HexGetByte(const DocumentTab& tab, uint64_t offset) {
    if (tab.Hex.Mapped) {
        if (!tab.Hex.Patches.empty()) {
            const auto it = tab.Hex.Patches.find(offset);
            if (it != tab.Hex.Patches.end()) return it->second;
        }
        return tab.Hex.View.Data ? tab.Hex.View.Data[offset] : 0;
    }
    return tab.Hex.Bytes[static_cast<size_t>(offset)];
}

void HexSetByte(DocumentTab& tab, uint64_t offset, uint8_t value) {
    if (tab.Hex.Mapped) tab.Hex.Patches[offset] = value;
    else tab.Hex.Bytes[static_cast<size_t>(offset)] = value;
}

void HexPushUndo(DocumentTab& tab, const HexUndoRecord& record) {
    tab.Hex.UndoStack.push_back(record);
    tab.Hex.ChangeCount += 1;
    if (tab.Hex.UndoStack.size() > HexUndoLimit) tab.Hex.UndoStack.pop_front();
    tab.Hex.RedoStack.clear();
}

void HexNoteEdit(DocumentTab& tab) {
    tab.Hex.ChangeCount += 1;
    tab.Modified = 1;
}

bool HexUndoStep(DocumentTab& tab) {
    if (tab.ReadOnlyByAttribute || tab.Hex.UndoStack.empty()) return false;
    const HexUndoRecord r = tab.Hex.UndoStack.back();
    tab.Hex.UndoStack.pop_back();
    ApplyRecord(tab, r, true);
    tab.Hex.RedoStack.push_back(r);
    tab.Hex.ChangeCount += 1;
    HexSetCursor(tab, r.CursorBefore, r.LowNibbleBefore);
    UpdateModifiedFromCount(tab);
    return true;
}

bool HexRedoStep(DocumentTab& tab) {
    if (tab.ReadOnlyByAttribute || tab.Hex.RedoStack.empty()) return false;
    const HexUndoRecord r = tab.Hex.RedoStack.back();
    tab.Hex.RedoStack.pop_back();
    ApplyRecord(tab, r, false);
    tab.Hex.UndoStack.push_back(r);
    tab.Hex.ChangeCount += 1;
    HexSetCursor(tab, r.CursorAfter, r.LowNibbleAfter);
    UpdateModifiedFromCount(tab);
    return true;
}

void HexSetCursor(DocumentTab& tab, int64_t offset, int lowNibble) {
    const uint64_t size = HexSizeOf(tab);
    if (offset < 0) offset = 0;
    if (size > 0 && static_cast<uint64_t>(offset) >= size) offset = static_cast<int64_t>(size - 1);
    tab.Hex.Cursor = offset;
    tab.Hex.CursorLowNibble = lowNibble != 0;
    const int64_t lastRow = std::max<int64_t>(1, HexTotalRows(size)) - 1;
    if (tab.Hex.FirstRow > lastRow) tab.Hex.FirstRow = lastRow;
}

int HexApplyKey(DocumentTab& tab, int vk) {
    const uint64_t size = HexSizeOf(tab);
    const bool writable = !tab.Hex.Mapped && !tab.ReadOnlyByAttribute;
    int64_t& cursor = tab.Hex.Cursor;
    int32_t& low = tab.Hex.CursorLowNibble;
    switch (vk) {
    case VK_LEFT:
        if (low) low = 0;
        else if (cursor > 0) --cursor, low = 1;
        return HexKeyMoved;
    case VK_RIGHT:
        if (!low) low = 1;
        else if (static_cast<uint64_t>(cursor) + 1 < size) ++cursor, low = 0;
        return HexKeyMoved;
    case VK_UP:
        if (cursor - HexBytesPerRow >= 0) cursor -= HexBytesPerRow;
        return HexKeyMoved;
    case VK_DOWN:
        if (static_cast<uint64_t>(cursor) + HexBytesPerRow < size) cursor += HexBytesPerRow;
        return HexKeyMoved;
    case VK_HOME:
        cursor = 0;
        low = 0;
        return HexKeyMoved;
    case VK_END:
        cursor = size == 0 ? 0 : static_cast<int64_t>(size - 1);
        low = 1;
        return HexKeyMoved;
    case VK_BACK: {
        if (!writable || cursor <= 0 || static_cast<uint64_t>(cursor) > size) return HexKeyIgnored;
        const uint64_t at = static_cast<uint64_t>(cursor) - 1;
        const HexUndoRecord r = Record(HexEditDelete, static_cast<int64_t>(at), tab.Hex.Bytes[static_cast<size_t>(at)], 0,
                                       tab, cursor - 1, low);
        EraseByte(tab, at);
        HexPushUndo(tab, r);
        --cursor;
        return HexKeyEdited;
    }
    case VK_DELETE: {
        if (!writable || cursor < 0 || static_cast<uint64_t>(cursor) >= size) return HexKeyIgnored;
        const HexUndoRecord r =
            Record(HexEditDelete, cursor, tab.Hex.Bytes[static_cast<size_t>(cursor)], 0, tab, cursor, low);
        EraseByte(tab, static_cast<uint64_t>(cursor));
        HexPushUndo(tab, r);
        return HexKeyEdited;
    }
    case VK_RETURN: {
        if (!writable || cursor < 0 || static_cast<uint64_t>(cursor) >= size) return HexKeyIgnored;
        const HexUndoRecord r = Record(HexEditInsert, cursor + 1, 0, 0, tab, cursor + 1, 0);
        InsertByte(tab, static_cast<uint64_t>(cursor) + 1, 0);
        HexPushUndo(tab, r);
        ++cursor;
        low = 0;
        return HexKeyEdited;
    }
    default: return HexKeyIgnored;
    }
}

int HexDigitValue(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool HexApplyDigit(DocumentTab& tab, int digit) {
    const uint64_t size = HexSizeOf(tab);
    const int64_t cursor = tab.Hex.Cursor;
    if (digit < 0 || digit > 15 || tab.ReadOnlyByAttribute || cursor < 0 || static_cast<uint64_t>(cursor) >= size)
        return false;
    const int nibble = tab.Hex.CursorLowNibble;
    const uint8_t old = HexGetByte(tab, static_cast<uint64_t>(cursor));
    const uint8_t value = nibble ? static_cast<uint8_t>((old & 0xF0) | digit) : static_cast<uint8_t>(digit * 16 + (old % 16));
    HexSetByte(tab, static_cast<uint64_t>(cursor), value);
    HexPushUndo(tab, Record(HexEditOverwrite, cursor, old, value, tab, cursor, nibble));
    if (!nibble) {
        tab.Hex.CursorLowNibble = 1;
    } else {
        if (static_cast<uint64_t>(cursor) + 1 < size) ++tab.Hex.Cursor;
        tab.Hex.CursorLowNibble = 0;
    }
    return true;
}

int64_t HexFirstRowAfterNotches(int64_t first, int notches, uint64_t size) {
    int64_t row = first - notches;
    const int64_t rows = HexTotalRows(size);
    if (row > rows - 1) row = rows - 1;
    if (row < 0) row = 0;
    return row;
}

bool HexCursorFromPoint(int x, int y, int cw, int ch, int64_t firstRow, uint64_t size, int64_t& cursor,
                        int32_t& lowNibble) {
    if (cw <= 0 || ch <= 0 || x < 0 || y < 0) return false;
    const int column = x / cw;
    int64_t row = static_cast<int64_t>(y / ch) + firstRow;
    if (row < 0) row = 0;
    const uint64_t base = static_cast<uint64_t>(row) * HexBytesPerRow;
    if (column < HexDigitsColumn) {
        if (base < size) {
            cursor = static_cast<int64_t>(base);
            lowNibble = 0;
            return true;
        }
        return false;
    }
    if (column < HexCharsColumn) {
        const int h = column - HexDigitsColumn - (column < HexSecondHalfColumn ? 0 : 1);
        const int byte = h / 3;
        const uint64_t at = base + static_cast<uint64_t>(byte);
        if (byte < HexBytesPerRow && at < size) {
            cursor = static_cast<int64_t>(at);
            lowNibble = h % 3 == 0 ? 0 : 1;
            return true;
        }
        return false;
    }
    if (column < HexRowCells) {
        const uint64_t at = base + static_cast<uint64_t>(column - HexCharsColumn);
        if (at < size) {
            cursor = static_cast<int64_t>(at);
            lowNibble = 0;
            return true;
        }
    }
    return false;
}

int64_t HexScrollTarget(int64_t cursor, int visibleRows, uint64_t size, int64_t firstRow) {
    const int64_t visible = std::max(1, visibleRows);
    const int64_t total = HexTotalRows(size);
    if (visible >= total) return firstRow;
    int64_t first = (cursor < 0 ? 0 : cursor / HexBytesPerRow) - visible / 2;
    first = std::min(first, total - visible);
    return std::max<int64_t>(first, 0);
}

int64_t HexFirstRowShowing(int64_t cursor, int visibleRows, uint64_t size, int64_t firstRow) {
    const int64_t visible = std::max(1, visibleRows);
    const int64_t row = cursor < 0 ? 0 : std::min<int64_t>(cursor / HexBytesPerRow, std::max<int64_t>(HexTotalRows(size) - 1, 0));
    if (row < firstRow) return row;
    if (row >= firstRow + visible) return row - visible + 1;
    return firstRow;
}

int HexCaretCell(int col, int lowNibble) {
    return HexDigitsColumn + 3 * col + (col >= HexBytesPerRow / 2 ? 1 : 0) + (lowNibble ? 1 : 0);
}

void HexRowTexts(const DocumentTab& tab, uint64_t offset, std::wstring& offsetText, std::wstring& hexText,
                 std::wstring& charText) {
    static const wchar_t digits[] = L"0123456789ABCDEF";
    wchar_t buffer[32];
    swprintf(buffer, 32, L"%08llX", static_cast<unsigned long long>(offset));
    offsetText = buffer;
    const uint64_t size = HexSizeOf(tab);
    const int n = offset < size ? static_cast<int>(std::min<uint64_t>(HexBytesPerRow, size - offset)) : 0;
    hexText.clear();
    charText.clear();
    for (int i = 0; i < n; ++i) {
        const uint8_t b = HexGetByte(tab, offset + static_cast<uint64_t>(i));
        hexText += digits[b >> 4];
        hexText += digits[b & 15];
        hexText += L' ';
        if (i == HexBytesPerRow / 2 - 1) hexText += L' ';
        charText += (b >= 0x20 && b <= 0x7E) ? static_cast<wchar_t>(b) : L'.';
    }
}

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
    if (offset > size || pattern.size() > size - offset) return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const uint8_t b = HexGetByte(tab, offset + i);
        if (foldCase ? LowerAsciiLetter(b) != LowerAsciiLetter(pattern[i]) : b != pattern[i]) return false;
    }
    return true;
}

const uint8_t* FindBytes(const uint8_t* data, size_t size, const uint8_t* pattern, size_t length) {
    if (length == 0 || length > size) return nullptr;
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
            if (std::memcmp(data + i + bit + 1, pattern + 1, length - 2) == 0) return data + i + bit;
            mask &= mask - 1;
        }
    }
    for (; i < starts; ++i)
        if (data[i] == pattern[0] && std::memcmp(data + i, pattern, length) == 0) return data + i;
    return nullptr;
}

bool HexFindInRange(const DocumentTab& tab, uint64_t from, uint64_t to, const std::vector<uint8_t>& pattern,
                    bool foldCase, bool forward, uint64_t& found) {
    const uint64_t size = HexSizeOf(tab);
    const uint64_t length = pattern.size();
    if (length == 0 || length > size) return false;
    to = std::min(to, size - length + 1);
    if (from >= to) return false;
    const uint8_t* raw = RawBytes(tab);
    if (!raw) return false;
    auto patchedMatch = [&](uint64_t at) { return HexMatchesAt(tab, at, pattern, foldCase); };
    // A patch at q touches the windows that start in [q - length + 1, q]; between such stretches
    // the raw bytes are scanned in bulk. Patches are walked only as far as the search goes.
    const PatchMap& patches = tab.Hex.Patches;
    const bool patched = tab.Hex.Mapped && !patches.empty();
    if (forward) {
        uint64_t p = from;
        auto it = patched ? patches.lower_bound(from) : patches.end();
        while (p < to) {
            if (!patched || it == patches.end() || it->first >= to + length - 1)
                return ScanRaw(raw, p, to, pattern, foldCase, true, found);
            const uint64_t q = it->first;
            const uint64_t touchedFrom = std::max(p, q >= length - 1 ? q - (length - 1) : 0);
            const uint64_t touchedTo = std::min(q + 1, to);
            if (touchedFrom > p && ScanRaw(raw, p, touchedFrom, pattern, foldCase, true, found)) return true;
            for (uint64_t at = touchedFrom; at < touchedTo; ++at)
                if (patchedMatch(at)) return found = at, true;
            p = std::max(p, touchedTo);
            ++it;
        }
        return false;
    }
    uint64_t hi = to;
    auto it = patched ? patches.lower_bound(to + length - 1) : patches.begin();
    while (hi > from) {
        if (!patched || it == patches.begin()) return ScanRaw(raw, from, hi, pattern, foldCase, false, found);
        const auto previous = std::prev(it);
        const uint64_t q = previous->first;
        if (q < from) return ScanRaw(raw, from, hi, pattern, foldCase, false, found);
        const uint64_t touchedFrom = std::max(from, q >= length - 1 ? q - (length - 1) : 0);
        const uint64_t touchedTo = std::min(q + 1, hi);
        if (touchedTo < hi && ScanRaw(raw, touchedTo, hi, pattern, foldCase, false, found)) return true;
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
    start %= size;
    if (forward) return HexFindInRange(tab, start, size, pattern, foldCase, true, found) ||
                        HexFindInRange(tab, 0, start, pattern, foldCase, true, found);
    return HexFindInRange(tab, 0, start, pattern, foldCase, false, found) ||
           HexFindInRange(tab, start, size, pattern, foldCase, false, found);
}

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

uint64_t HexFindStart(const DocumentTab& tab, bool forward) {
    return tab.Hex.Cursor < 0 ? 0 : static_cast<uint64_t>(tab.Hex.Cursor) + (forward ? 1 : 0);
}

bool HexFindFromCursor(DocumentTab& tab, const std::vector<uint8_t>& pattern, bool foldCase, bool forward) {
    uint64_t found = 0;
    if (!HexSearchWrapped(tab, HexFindStart(tab, forward), forward, pattern, foldCase, found)) return false;
    tab.Hex.Cursor = static_cast<int64_t>(found);
    tab.Hex.CursorLowNibble = 0;
    return true;
}

void HexReplaceAt(DocumentTab& tab, uint64_t offset, const std::vector<uint8_t>& replacement) {
    for (size_t i = 0; i < replacement.size(); ++i) {
        HexUndoRecord r;
        r.Kind = HexEditOverwrite;
        r.Offset = static_cast<int64_t>(offset + i);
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
    uint64_t p = start % size, scanned = 0, count = 0;
    while (scanned < size) {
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
        p = at + length;
        if (count > HexReplaceAllLimit) break;
    }
    return count;
}

HexText HexBytesAsText(const std::vector<uint8_t>& bytes, bool fileBytes, int encoding, int eol) {
    HexText shown;
    shown.Encoding = encoding;
    shown.Eol = eol;
    if (!fileBytes) {
        int valid = 0;
        ScanUtf8AndLineEnds(bytes.data(), bytes.size(), &valid, nullptr, nullptr, nullptr);
        if (valid) {
            shown.Bytes.assign(bytes.begin(), bytes.end());
            shown.Text = Utf8BytesToUtf16(bytes.data(), bytes.size());
            shown.Exact = true;
            return shown;
        }
    }
    int decodedEncoding = encoding, decodedEol = eol;
    if (!bytes.empty()) {
        int malformed = 0;
        DetectEncodingAndEol(bytes.data(), bytes.size(), &decodedEncoding, &decodedEol, EolCrlf, &malformed);
        if (malformed) {
            // The editor holds malformed UTF-8 as it is, and a save in UTF-8 writes it back.
            const size_t skip = decodedEncoding == EncodingUtf8Bom ? 3 : 0;
            shown.Bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(skip), bytes.end());
            shown.Text = Utf8BytesToUtf16(shown.Bytes.data(), shown.Bytes.size());
            shown.Encoding = decodedEncoding;
            shown.Eol = decodedEol;
            shown.Malformed = 1;
            shown.Exact = true;
            return shown;
        }
    }
    // As the editor will hold it: its UTF-8 has no lone surrogates.
    const std::string editorBytes = Utf16ToUtf8(DecodeBytesToText(bytes, &decodedEncoding, &decodedEol));
    std::wstring decoded = Utf8BytesToUtf16(editorBytes.data(), editorBytes.size());
    shown.Exact = TextSavesAsBytes(decoded, decodedEncoding, bytes);
    if (shown.Exact || fileBytes) {
        shown.Text = std::move(decoded);
        shown.Bytes = editorBytes;
        shown.Encoding = decodedEncoding;
        shown.Eol = decodedEol;
    } else {
        shown.Text = Utf8BytesToUtf16(bytes.data(), bytes.size());
        shown.Bytes = Utf16ToUtf8(shown.Text);
    }
    return shown;
}

HexText HexSavedBytesAsText(const std::vector<uint8_t>& bytes, int encoding, int eol) {
    HexText shown;
    if (DecodeBytesSavedAs(bytes, encoding, shown.Text)) {
        shown.Bytes = Utf16ToUtf8(shown.Text);
        shown.Encoding = encoding;
        shown.Eol = LineEndKindOfText(shown.Text);
        shown.Exact = true;
        return shown;
    }
    // Edited into bytes that no text saves as in the tab's encoding. UTF-8 ones are the editor's
    // own bytes; others stand for a file, and a file's bytes say what they are.
    return HexBytesAsText(bytes, encoding != EncodingUtf8, encoding, eol);
}
