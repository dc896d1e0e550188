// Page arithmetic and the print lines, without a device.
#include "editor/printing.h"

#include <algorithm>
#include <cstdio>

#include "base/line_ends.h"
#include "documents/hex_layout.h"

// Margins are one inch (DpiX, DpiY) on each side, and the body starts a quarter inch below the
// header. For example, 600 dpi, Height 6600 and line height 100 give (6600 - 1200 - 300) / 100 =
// 51 lines, and Width 5100 with char width 50 gives (5100 - 1200) / 50 = 78 characters.
PrintLayout ComputePrintLayout(const PrintPageMetrics& page, int lineHeight, int averageCharWidth) {
    PrintLayout layout;
    // At least 1, so the divisions below are never by zero.
    layout.LineHeight = std::max(1, lineHeight);
    const int quarterY = page.DpiY / 4;
    layout.LinesPerPage = std::max(1, (page.Height - 2 * page.DpiY - 2 * quarterY) / layout.LineHeight);
    // A zero or negative font width falls back to 8, and the result is never under 8 characters.
    const int charWidth = averageCharWidth > 0 ? averageCharWidth : 8;
    layout.CharsPerLine = std::max(8, (page.Width - 2 * page.DpiX) / charWidth);
    layout.Left = page.DpiX;
    layout.Right = page.Width - page.DpiX;
    layout.HeaderTop = page.DpiY;
    layout.BodyTop = page.DpiY + quarterY;
    layout.FooterTop = page.Height - page.DpiY;
    return layout;
}

uint64_t PrintPageCount(uint64_t lines, int linesPerPage) {
    const uint64_t per = static_cast<uint64_t>(std::max(1, linesPerPage));
    // Rounds up: 101 lines at 50 a page give 3 pages, and 0 lines give 0.
    return (lines + per - 1) / per;
}

PrintLineSource TextPrintLines(std::shared_ptr<const std::string> text) {
    const std::string& t = *text;
    // The text after the last line end is a line when it is not empty; empty text prints one.
    const bool tail = !t.empty() && !IsLineEndCharacter(static_cast<unsigned char>(t.back()));
    PrintLineSource source;
    // For example, "a\nb" has one line end plus a tail, so 2 lines; "a\n" has 1; empty text has 1.
    source.Count = std::max<uint64_t>(1, static_cast<uint64_t>(CountLineEnds(t)) + (tail ? 1 : 0));
    // The lambda shares ownership of the text and keeps its read position between calls, so each
    // call returns the next line.
    source.Next = [text, position = size_t(0)]() mutable {
        const LineSpan line = LineAt(std::string_view(*text), position);
        position = line.Next;
        return text->substr(line.Start, line.End - line.Start);
    };
    return source;
}

std::string HexDumpLine(uint64_t offset, const uint8_t* bytes, size_t count) {
    char cell[24];
    // The 24-character buffer fits even a 16-digit offset past 32 bits, plus two spaces.
    snprintf(cell, sizeof cell, "%08llX  ", static_cast<unsigned long long>(offset));
    std::string line = cell;
    for (size_t column = 0; column < HexBytesPerRow; ++column) {
        if (column < count) {
            snprintf(cell, sizeof cell, "%02X ", bytes[column]);
            line += cell;
        } else {
            // Missing bytes of a short last row keep their three columns, so the character part
            // stays aligned.
            line += "   ";
        }
        if (column == HexBytesPerRow / 2 - 1) line += ' ';
    }
    line += " |";
    // Only printable ASCII from 0x20 to 0x7E appears as itself; every other byte prints as '.'.
    for (size_t i = 0; i < count; ++i) line += bytes[i] >= 0x20 && bytes[i] <= 0x7E ? static_cast<char>(bytes[i]) : '.';
    line += '|';
    return line;
}

PrintLineSource HexDumpPrintLines(uint64_t size, std::function<uint8_t(uint64_t offset)> byteAt) {
    PrintLineSource source;
    source.Count = static_cast<uint64_t>(HexTotalRows(size));
    source.Next = [size, byteAt = std::move(byteAt), offset = uint64_t(0)]() mutable {
        uint8_t bytes[HexBytesPerRow];
        // The last row holds size - offset bytes when that is less than a full row.
        const size_t count = static_cast<size_t>(std::min<uint64_t>(HexBytesPerRow, size - offset));
        for (size_t i = 0; i < count; ++i) bytes[i] = byteAt(offset + i);
        std::string line = HexDumpLine(offset, bytes, count);
        offset += HexBytesPerRow;
        return line;
    };
    return source;
}

std::string CutPrintLine(const std::string& line, int charsPerLine) {
    if (charsPerLine < 1 || line.size() <= static_cast<size_t>(charsPerLine)) return line;
    size_t keep = static_cast<size_t>(charsPerLine - 1);
    // A cut before a continuation byte would leave half a character.
    while (keep > 0 && (static_cast<unsigned char>(line[keep]) & 0xC0) == 0x80) --keep;
    return line.substr(0, keep) + "\xE2\x80\xA6";
}

std::wstring PrintFooterText(uint64_t page, uint64_t pages) {
    wchar_t text[64];
    swprintf(text, 64, L"- %llu / %llu -", static_cast<unsigned long long>(page), static_cast<unsigned long long>(pages));
    return text;
}

std::wstring PrintDateText(const SYSTEMTIME& time) {
    wchar_t text[32];
    swprintf(text, 32, L"%04d-%02d-%02d %02d:%02d", time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute);
    return text;
}
