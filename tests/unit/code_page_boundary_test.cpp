// Character boundaries in the bytes of a line held in a double-byte ANSI code page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/encoding.h"

namespace {

struct BoundaryCase {
    const char* Name;
    unsigned CodePage;
    std::string Line;
    std::vector<size_t> Inside;  // every other offset is a boundary
};

TEST(CodePageBoundary, OffsetsOnTheSecondByteOfACharacterAreNoBoundaries) {
    // The expected offsets depend on pairing bytes from the line start: in
    // "\xB0\xA1\xB0\xA1\xB0\xA1" both byte values lie in the lead range, yet only offsets 1, 3 and
    // 5 are inside.
    const BoundaryCase cases[] = {
        {"GBK between ASCII", 936, "a\xD6\xD0" "b", {2}},
        {"GBK trail bytes that are lead bytes too", 936, "\xB0\xA1\xB0\xA1\xB0\xA1", {1, 3, 5}},
        {"GBK trail bytes that are ASCII", 936, "\x81\x40@\x81\x40", {1, 4}},
        {"GBK after a trail byte in the lead range", 936, "x\xA1\xB0\xB0\xA1y", {2, 4}},
        {"GBK lead byte at the line end", 936, "ab\xD6", {}},
        {"Shift-JIS trail bytes that are ASCII", 932, "\x83\x41\x95\x5C\\", {1, 3}},
        {"Shift-JIS single-byte katakana", 932, "\xB1\x83\x41\xB1", {2}},
        {"Shift-JIS trail bytes in the lead range", 932, "\x88\x9F\x88\x9F", {1, 3}},
        {"single-byte code page", 1252, "\xD6\xD0\xB0\xA1", {}},
    };
    for (const BoundaryCase& c : cases) {
        // The offset runs through Line.size() as well, so the end of the line is checked too; with
        // a lead byte last, as in "ab\xD6", offsets 2 and 3 are both expected to be boundaries.
        for (size_t offset = 0; offset <= c.Line.size(); ++offset) {
            bool inside = false;
            for (size_t at : c.Inside) inside = inside || at == offset;
            EXPECT_EQ(IsCodePageCharacterBoundary(c.Line.data(), c.Line.size(), offset, c.CodePage), !inside)
                << c.Name << " at " << offset;
        }
    }
}

}  // namespace
