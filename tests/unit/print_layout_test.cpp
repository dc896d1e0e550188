/*
 * Checks the print helpers without a printer: page geometry from a device's resolution and font
 * metrics, page counts, line sources that split text or render a hex dump, cutting long lines, and
 * the footer and date strings. The line-source tests drain a PrintLineSource through AllLines, so
 * each expected vector fixes both how many lines there are and their text. Each table row is
 * traced by hand, and failures stream the page width or input that broke.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/printing.h"

namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Takes the source by value and calls Next exactly Count times, so Count must be known before any
// line is read and is never exceeded.
std::vector<std::string> AllLines(PrintLineSource source) {
    std::vector<std::string> lines;
    for (uint64_t i = 0; i < source.Count; ++i) lines.push_back(source.Next());
    return lines;
}

}  // namespace

TEST(PrintLayout, MarginsLinesAndCharactersFollowTheResolution) {
    struct Case {
        PrintPageMetrics Page;
        int LineHeight, CharWidth;
        int LinesPerPage, CharsPerLine, BodyTop, FooterTop;
    };
    // Margins are one inch: Left is DpiX, HeaderTop is DpiY, Right is Width minus DpiX. The body
    // starts a quarter inch below the header (600 + 150 = 750; 301 + 75 = 376), and the footer
    // sits one inch above the bottom (6600 - 600 = 6000). In the third row, 200 - 192 - 48 leaves
    // no room, yet one line is kept, and (300 - 192) / 8 = 13.
    const Case cases[] = {
        // Letter at 600 dpi: (6600 - 1200 - 300) / 100 lines, (5100 - 1200) / 50 characters.
        {{600, 600, 5100, 6600}, 100, 50, 51, 78, 750, 6000},
        // A4 at 300 dpi with an uneven quarter inch (75) and different resolutions per axis.
        {{300, 301, 2480, 3508}, 35, 20, 78, 94, 376, 3207},
        // A page too small for a line still gets one; no average width counts as 8.
        {{96, 96, 300, 200}, 20, 0, 1, 13, 120, 104},
        // Too narrow for 8 characters still gets 8.
        {{96, 96, 250, 1000}, 20, 30, 38, 8, 120, 904},
    };
    for (const Case& c : cases) {
        PrintLayout layout = ComputePrintLayout(c.Page, c.LineHeight, c.CharWidth);
        EXPECT_EQ(layout.LinesPerPage, c.LinesPerPage) << c.Page.Width;
        EXPECT_EQ(layout.CharsPerLine, c.CharsPerLine) << c.Page.Width;
        EXPECT_EQ(layout.BodyTop, c.BodyTop) << c.Page.Width;
        EXPECT_EQ(layout.FooterTop, c.FooterTop) << c.Page.Width;
        EXPECT_EQ(layout.Left, c.Page.DpiX);
        EXPECT_EQ(layout.HeaderTop, c.Page.DpiY);
        EXPECT_EQ(layout.Right, c.Page.Width - c.Page.DpiX);
    }
    // Page counts round up: 100 lines at 45 a page need 3 pages, 90 need exactly 2, and 0 lines
    // need none. 2^28 sixteen-byte rows / 45 = 5965232.4 gives 5965233, so the count must not be
    // held in 32 bits.
    EXPECT_EQ(PrintPageCount(100, 45), 3u);
    EXPECT_EQ(PrintPageCount(90, 45), 2u);
    EXPECT_EQ(PrintPageCount(1, 45), 1u);
    EXPECT_EQ(PrintPageCount(0, 45), 0u);
    EXPECT_EQ(PrintPageCount(268435456ull, 45), 5965233u) << "a 4 GiB hex dump";
}

// A line end at the very end adds no line, but empty text still yields one empty line. CR LF
// counts as one end, as do CR or LF alone, so "a\r\r\n\n\rb" has four ends and five lines.
TEST(PrintLines, TextSplitsAtEveryKindOfLineEnd) {
    struct Case {
        const char* Text;
        std::vector<std::string> Lines;
    };
    const Case cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"\n", {""}},
        {"a\n\n", {"a", ""}},
        {"a\rb\rc\r", {"a", "b", "c"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\r\n\n\rb", {"a", "", "", "", "b"}},
        {"x\r", {"x"}},
    };
    for (const Case& c : cases) {
        PrintLineSource source = TextPrintLines(std::make_shared<const std::string>(c.Text));
        EXPECT_EQ(AllLines(std::move(source)), c.Lines) << "text: " << testing::PrintToString(std::string(c.Text));
    }
    // Built with an explicit length of 5 so the NUL survives; the first line must keep all 3 bytes
    // rather than stop at it.
    std::string withNul("a\0b\nc", 5);
    EXPECT_EQ(AllLines(TextPrintLines(std::make_shared<const std::string>(withNul))),
              (std::vector<std::string>{std::string("a\0b", 3), "c"}));
}

TEST(PrintLines, HexDumpOfFortyBytes) {
    std::vector<uint8_t> bytes(40);
    // Values step by 3 from 0x1E, crossing both printable and non-printable bytes, and the last is
    // forced to 0x7F.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(0x1E + i * 3);
    bytes[39] = 0x7F;
    PrintLineSource source = HexDumpPrintLines(bytes.size(), [&](uint64_t offset) { return bytes[offset]; });
    std::vector<std::string> lines = AllLines(std::move(source));
    ASSERT_EQ(lines.size(), 3u);
    // Expected row: an 8-digit hex offset, two spaces, two groups of eight bytes with an extra gap
    // between them, then the bytes between bars. 0x1E prints as a dot.
    EXPECT_EQ(lines[0], "00000000  1E 21 24 27 2A 2D 30 33  36 39 3C 3F 42 45 48 4B  |.!$'*-0369<?BEHK|");
    EXPECT_EQ(lines[1].substr(0, 10), "00000010  ");
    // The short last row pads each of its 8 absent bytes with three blanks, plus the gap, so the
    // bars stay aligned; 0x7F shows as a dot.
    EXPECT_EQ(lines[2], "00000020  7E 81 84 87 8A 8D 90 7F " + std::string(1 + 8 * 3, ' ') + " |~.......|");
    EXPECT_EQ(lines[2].size(), lines[0].size() - 8) << "8 blank columns of three, the extra blank kept";
    // Unlike text, zero bytes give no lines at all.
    EXPECT_TRUE(AllLines(HexDumpPrintLines(0, [](uint64_t) { return uint8_t(0); })).empty());
    // 0x123456789 has 9 hex digits, so the offset widens past 8 instead of being truncated.
    EXPECT_EQ(HexDumpLine(0x123456789ull, bytes.data(), 1).substr(0, 11), "123456789  ")
        << "offsets past 32 bits keep every digit";
}

TEST(PrintLines, LongLinesAreCutWithAnEllipsis) {
    const std::string ellipsis = "\xE2\x80\xA6";
    struct Case {
        std::string Line;
        int CharsPerLine;
        std::string Printed;
    };
    const std::string hundred(100, 'x'), eighty(80, 'y');
    const std::string han = "\xE4\xB8\xAD";  // three bytes
    // CharsPerLine is counted in bytes: a longer line keeps 79 bytes plus the ellipsis. In the
    // last row, "ab" plus 25 three-byte characters fill 77 bytes, and the 26th would end at byte
    // 80, so the cut falls back to 77.
    const Case cases[] = {
        {hundred, 80, std::string(79, 'x') + ellipsis},
        {eighty, 80, eighty},
        {std::string(81, 'z'), 80, std::string(79, 'z') + ellipsis},
        // Byte 79 falls inside the 26th three-byte character: 25 whole ones are kept.
        {"ab" + Repeat(han, 30), 80, "ab" + Repeat(han, 25) + ellipsis},
    };
    for (const Case& c : cases) EXPECT_EQ(CutPrintLine(c.Line, c.CharsPerLine), c.Printed) << c.Line.size();
}

TEST(PrintLines, FooterAndDateTexts) {
    // The footer has the form "- page / total -" with no digit grouping, even at seven digits.
    EXPECT_EQ(PrintFooterText(1, 3), L"- 1 / 3 -");
    EXPECT_EQ(PrintFooterText(5965233, 5965233), L"- 5965233 / 5965233 -");
    SYSTEMTIME t{};
    t.wYear = 2026, t.wMonth = 3, t.wDay = 7, t.wHour = 9, t.wMinute = 5;
    // Month, day, hour and minute are zero-padded to two digits.
    EXPECT_EQ(PrintDateText(t), L"2026-03-07 09:05");
}
