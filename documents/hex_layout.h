// The hex view's rows: 16 bytes each, laid out in character cells. The model, the painter, a
// press in the editor area and the printout all count in these.
#pragma once
#include <cstdint>

constexpr int HexBytesPerRow = 16;
// Cells of a row: the offset ("%08llX") and a blank, the digits ("XX " a byte, one more blank
// between the two halves of the row), a blank, then one character a byte.
constexpr int HexOffsetCells = 9;
constexpr int HexDigitsColumn = HexOffsetCells + 1;
constexpr int HexSecondHalfColumn = HexDigitsColumn + 3 * (HexBytesPerRow / 2);
constexpr int HexCharsColumn = HexDigitsColumn + 3 * HexBytesPerRow + 1;
constexpr int HexRowCells = HexCharsColumn + HexBytesPerRow;

// Rows of a document of size bytes (the last one may be partial).
constexpr int64_t HexTotalRows(uint64_t size) {
    return static_cast<int64_t>(size / HexBytesPerRow + (size % HexBytesPerRow != 0));
}
