// The hex view's model: bytes over memory or a mapping with patches, cursor moves, typing,
// inserts and deletes with undo and redo, and the text the bytes stand for. Data in, data out.
#include "editor/hex_view.h"

#include <algorithm>
#include <cstring>

#include "base/ascii_case.h"
#include "documents/encoding.h"

namespace {


void InsertByte(DocumentTab& tab, uint64_t offset, uint8_t value) {
    tab.Hex.Bytes.insert(tab.Hex.Bytes.begin() + static_cast<ptrdiff_t>(offset), value);
}
// Callers keep offset below the size, and every later byte moves down by one.
void EraseByte(DocumentTab& tab, uint64_t offset) {
    tab.Hex.Bytes.erase(tab.Hex.Bytes.begin() + static_cast<ptrdiff_t>(offset));
}

// Applies a record backwards (undo) or forwards (redo); false when its offset no longer fits.
bool ApplyRecord(DocumentTab& tab, const HexUndoRecord& r, bool backwards) {
    const uint64_t size = HexSizeOf(tab);
    // A negative offset never applies, and false comes back.
    if (r.Offset < 0) return false;
    const uint64_t at = static_cast<uint64_t>(r.Offset);
    switch (r.Kind) {
    case HexEditOverwrite:
        // Overwrites also work on a mapping, where HexSetByte puts the byte into the patches.
        if (at >= size) return false;
        HexSetByte(tab, at, backwards ? r.OldByte : r.NewByte);
        return true;
    case HexEditInsert:
        // Inserts and deletes change the length, which only the in-memory vector can do.
        if (tab.Hex.Mapped) return false;
        // Undoing an insert erases the byte at the same offset it was put in.
        if (backwards) {
            if (at >= size) return false;
            EraseByte(tab, at);
        } else {
            // Redo may insert at the size itself, appending after the last byte.
            if (at > size) return false;
            InsertByte(tab, at, r.NewByte);
        }
        return true;
    case HexEditDelete:
        if (tab.Hex.Mapped) return false;
        if (backwards) {
            // Undoing a delete puts OldByte back, and at equals the size when the deleted byte was
            // the last one.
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
    // ChangeCount only grows, undo and redo included, so equality means no step since the save.
    // Example: saved at 5, one edit gives 6, its undo 7, and the tab stays modified.
    tab.Modified = (tab.Hex.SavedStateValid && tab.Hex.ChangeCount == tab.Hex.ChangeCountAtSave) ? 0 : 1;
}

// CursorBefore and LowNibbleBefore are read from the tab now, so callers build the record before
// they move the cursor.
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

}  // namespace


uint8_t HexGetByte(const DocumentTab& tab, uint64_t offset) {
    // On a mapping a patch wins over the mapped byte, and with no view data an unpatched byte
    // reads as 0.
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
    // The mapped data is not written here; the byte goes into Patches, which HexGetByte looks at
    // first.
    if (tab.Hex.Mapped) tab.Hex.Patches[offset] = value;
    else tab.Hex.Bytes[static_cast<size_t>(offset)] = value;
}

void HexPushUndo(DocumentTab& tab, const HexUndoRecord& record) {
    tab.Hex.UndoStack.push_back(record);
    // Counted before the trim, so dropping the oldest record beyond HexUndoLimit leaves the count
    // that Modified is compared with unchanged.
    tab.Hex.ChangeCount += 1;
    if (tab.Hex.UndoStack.size() > HexUndoLimit) tab.Hex.UndoStack.pop_front();
    // A new edit ends the redo history, since those records were made against bytes that have
    // since changed.
    tab.Hex.RedoStack.clear();
}

void HexNoteEdit(DocumentTab& tab) {
    // No record is pushed, so this change has no undo step, yet it still moves the count away from
    // the saved one.
    tab.Hex.ChangeCount += 1;
    tab.Modified = 1;
}

bool HexUndoStep(DocumentTab& tab) {
    // A tab read-only by attribute neither undoes nor redoes. A mapped tab can, though its inserts
    // and deletes fail inside ApplyRecord.
    if (tab.ReadOnlyByAttribute || tab.Hex.UndoStack.empty()) return false;
    const HexUndoRecord r = tab.Hex.UndoStack.back();
    tab.Hex.UndoStack.pop_back();
    // The record moves to the redo stack and the count rises whether or not ApplyRecord could
    // apply it.
    ApplyRecord(tab, r, true);
    tab.Hex.RedoStack.push_back(r);
    tab.Hex.ChangeCount += 1;
    // HexSetCursor clamps, so a cursor stored past a now shorter end lands on the last byte.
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
    // Negative offsets become 0; on an empty document the upper clamp is skipped and the cursor is
    // 0.
    if (offset < 0) offset = 0;
    if (size > 0 && static_cast<uint64_t>(offset) >= size) offset = static_cast<int64_t>(size - 1);
    tab.Hex.Cursor = offset;
    tab.Hex.CursorLowNibble = lowNibble != 0;
    // FirstRow is only lowered, to lastRow, which is at least 0 even for an empty document.
    const int64_t lastRow = std::max<int64_t>(1, HexTotalRows(size)) - 1;
    if (tab.Hex.FirstRow > lastRow) tab.Hex.FirstRow = lastRow;
}

int HexApplyKey(DocumentTab& tab, int vk) {
    const uint64_t size = HexSizeOf(tab);
    // Moves work on every tab; edits need in-memory bytes and no read-only attribute.
    const bool writable = !tab.Hex.Mapped && !tab.ReadOnlyByAttribute;
    int64_t& cursor = tab.Hex.Cursor;
    int32_t& low = tab.Hex.CursorLowNibble;
    switch (vk) {
    case VK_LEFT:
        // From a high digit Left goes to the low digit of the byte before. At offset 0 nothing
        // moves, but the key still reports a move.
        if (low) low = 0;
        else if (cursor > 0) --cursor, low = 1;
        return HexKeyMoved;
    case VK_RIGHT:
        // Right goes from a low digit to the high digit of the next byte, and stays put on the
        // last byte.
        if (!low) low = 1;
        else if (static_cast<uint64_t>(cursor) + 1 < size) ++cursor, low = 0;
        return HexKeyMoved;
    case VK_UP:
        // Up and Down move a whole row only when the target byte exists.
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
        // Backspace removes the byte before the cursor. A cursor equal to the size is accepted,
        // which is where Delete of the last byte leaves it.
        if (!writable || cursor <= 0 || static_cast<uint64_t>(cursor) > size) return HexKeyIgnored;
        const uint64_t at = static_cast<uint64_t>(cursor) - 1;
        // The record is made before the erase so that OldByte holds the removed byte. Bytes is
        // read directly because writable excludes a mapping.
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
        // The cursor stays and now sits on the byte that followed; after deleting the last byte it
        // equals the new size.
        EraseByte(tab, static_cast<uint64_t>(cursor));
        HexPushUndo(tab, r);
        return HexKeyEdited;
    }
    case VK_RETURN: {
        if (!writable || cursor < 0 || static_cast<uint64_t>(cursor) >= size) return HexKeyIgnored;
        // Enter inserts a zero byte after the cursor and puts the cursor on its high digit; redo
        // inserts that NewByte 0 again.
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
    // Mapped tabs are not refused, and their digits go into the patches. An empty document, or a
    // cursor at the size, types nothing.
    if (digit < 0 || digit > 15 || tab.ReadOnlyByAttribute || cursor < 0 || static_cast<uint64_t>(cursor) >= size)
        return false;
    const int nibble = tab.Hex.CursorLowNibble;
    const uint8_t old = HexGetByte(tab, static_cast<uint64_t>(cursor));
    // Example: with old 0x3C, digit A on the high nibble gives 0xA0 | 0x0C = 0xAC, and digit 5 on
    // the low nibble gives 0x30 | 5 = 0x35.
    const uint8_t value = nibble ? static_cast<uint8_t>((old & 0xF0) | digit) : static_cast<uint8_t>(digit * 16 + (old % 16));
    HexSetByte(tab, static_cast<uint64_t>(cursor), value);
    // Made after the write but before the cursor moves, so both cursor pairs hold the typing
    // position; redo returns there and not to where the cursor advanced.
    HexPushUndo(tab, Record(HexEditOverwrite, cursor, old, value, tab, cursor, nibble));
    if (!nibble) {
        tab.Hex.CursorLowNibble = 1;
    } else {
        // On the last byte the cursor stays and returns to its high digit, so further digits
        // overwrite that byte again.
        if (static_cast<uint64_t>(cursor) + 1 < size) ++tab.Hex.Cursor;
        tab.Hex.CursorLowNibble = 0;
    }
    return true;
}

int64_t HexFirstRowAfterNotches(int64_t first, int notches, uint64_t size) {
    // Positive notches scroll toward the top. The upper clamp comes first, so when HexTotalRows
    // gives 0 the result is still 0.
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
    // A press left of the digits selects the first byte of its row.
    if (column < HexDigitsColumn) {
        if (base < size) {
            cursor = static_cast<int64_t>(base);
            lowNibble = 0;
            return true;
        }
        return false;
    }
    if (column < HexCharsColumn) {
        // Each byte takes three cells, two digits and a space, and one more cell separates the
        // halves. Example: h = 4 gives byte 1, and since 4 % 3 = 1, its low digit; the space after
        // a byte (h % 3 = 2) also selects the low digit.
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
        // One character cell per byte; a press beyond HexRowCells or past the last byte selects
        // nothing.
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
    // When every row fits, the first row stays as it is.
    if (visible >= total) return firstRow;
    // Example: with 10 of 100 rows visible and the cursor on row 50, the first row is 45. With the
    // cursor on row 98 it would be 93, capped to 90 so the last page is full.
    int64_t first = (cursor < 0 ? 0 : cursor / HexBytesPerRow) - visible / 2;
    first = std::min(first, total - visible);
    return std::max<int64_t>(first, 0);
}

int64_t HexFirstRowShowing(int64_t cursor, int visibleRows, uint64_t size, int64_t firstRow) {
    const int64_t visible = std::max(1, visibleRows);
    const int64_t row = cursor < 0 ? 0 : std::min<int64_t>(cursor / HexBytesPerRow, std::max<int64_t>(HexTotalRows(size) - 1, 0));
    if (row < firstRow) return row;
    // Example: with first row 20, 10 rows visible and the cursor on row 35, the first row becomes
    // 26, which shows row 35 at the bottom.
    if (row >= firstRow + visible) return row - visible + 1;
    return firstRow;
}

int HexCaretCell(int col, int lowNibble) {
    // Inverts the hex-area mapping in HexCursorFromPoint: three cells per byte, one more in the
    // second half, and one more for the low digit. It matches the double space HexRowTexts writes
    // after the middle byte.
    return HexDigitsColumn + 3 * col + (col >= HexBytesPerRow / 2 ? 1 : 0) + (lowNibble ? 1 : 0);
}

void HexRowTexts(const DocumentTab& tab, uint64_t offset, std::wstring& offsetText, std::wstring& hexText,
                 std::wstring& charText) {
    static const wchar_t digits[] = L"0123456789ABCDEF";
    wchar_t buffer[32];
    swprintf(buffer, 32, L"%08llX", static_cast<unsigned long long>(offset));
    offsetText = buffer;
    const uint64_t size = HexSizeOf(tab);
    // A row past the end still gets its offset text, but empty digits and characters; the last row
    // may be short.
    const int n = offset < size ? static_cast<int>(std::min<uint64_t>(HexBytesPerRow, size - offset)) : 0;
    hexText.clear();
    charText.clear();
    for (int i = 0; i < n; ++i) {
        const uint8_t b = HexGetByte(tab, offset + static_cast<uint64_t>(i));
        hexText += digits[b >> 4];
        hexText += digits[b & 15];
        hexText += L' ';
        if (i == HexBytesPerRow / 2 - 1) hexText += L' ';
        // Only printable ASCII, 0x20 to 0x7E, shows as itself; every other byte becomes a dot.
        charText += (b >= 0x20 && b <= 0x7E) ? static_cast<wchar_t>(b) : L'.';
    }
}

HexText HexBytesAsText(const std::vector<uint8_t>& bytes, bool fileBytes, int encoding, int eol) {
    HexText shown;
    shown.Encoding = encoding;
    shown.Eol = eol;
    // The editor's own bytes that are well-formed UTF-8 pass through unchanged with the tab's
    // encoding and line ends; file bytes always go on to detection.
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
    // Empty bytes skip detection and keep the given encoding and line ends.
    if (!bytes.empty()) {
        int malformed = 0;
        DetectEncodingAndEol(bytes.data(), bytes.size(), &decodedEncoding, &decodedEol, EolCrlf, &malformed);
        if (malformed) {
            // The editor holds malformed UTF-8 as it is, and a save in UTF-8 writes it back.
            const size_t skip = decodedEncoding == EncodingUtf8Bom ? 3 : 0;
            // A UTF-8 byte order mark, three bytes, is left out of Bytes, while Encoding still
            // says EncodingUtf8Bom.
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
    // Exact holds when the decoded text, saved in the detected encoding, gives back the original
    // bytes.
    shown.Exact = TextSavesAsBytes(decoded, decodedEncoding, bytes);
    if (shown.Exact || fileBytes) {
        shown.Text = std::move(decoded);
        shown.Bytes = editorBytes;
        shown.Encoding = decodedEncoding;
        shown.Eol = decodedEol;
    } else {
        // Other bytes are read as UTF-8 and keep the encoding and line ends set at the top, with
        // Exact false.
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
        // The line ends come from the decoded text itself, not from eol.
        shown.Eol = LineEndKindOfText(shown.Text);
        shown.Exact = true;
        return shown;
    }
    // Edited into bytes that no text saves as in the tab's encoding. UTF-8 ones are the editor's
    // own bytes; others stand for a file, and a file's bytes say what they are.
    return HexBytesAsText(bytes, encoding != EncodingUtf8, encoding, eol);
}
