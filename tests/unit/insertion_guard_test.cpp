// The insertion check's decisions: the limit without wrapping sums, and which inserted bytes a
// code-page document converts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "documents/insertion_guard.h"

// The sum may equal the limit but not pass it (10+6 against 16 passes, 10+7 does not). The last
// two rows would wrap to 0 in 64 bits, yet they must still report that the limit is exceeded.
TEST(InsertionGuard, LimitBoundaries) {
    constexpr uint64_t Max = UINT64_MAX;
    struct Case {
        uint64_t length, inserted, limit;
        bool exceeds;
    } cases[] = {
        {10, 6, 16, false}, {10, 7, 16, true},  {16, 0, 16, false},  {17, 0, 16, true},
        {0, 16, 16, false}, {0, 17, 16, true},  {2147483646, 1, 2147483647, false},
        {2147483647, 1, 2147483647, true},      {1, Max, 2147483647, true},  {Max, 1, 2147483647, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InsertionExceedsLimit(c.length, c.inserted, c.limit), c.exceeds)
            << c.length << " + " << c.inserted << " against " << c.limit;
}

// Only input that is fully well-formed UTF-8 and has a byte beyond ASCII is converted. Lone
// continuation bytes, cut sequences and overlong forms stay as they are.
TEST(InsertionGuard, OnlyWellFormedUtf8BeyondAsciiIsConverted) {
    struct Case {
        const char* name;
        std::string bytes;
        bool convert;
    } cases[] = {
        {"ASCII means the same in both", "plain text", false},
        {"empty", "", false},
        {"typed e acute and euro", "\xC3\xA9\xE2\x82\xAC", true},
        {"CJK", "\xE4\xB8\xAD", true},
        {"code-page bytes copied from the document", "caf\xE9", false},
        {"a lone continuation byte", "\x80", false},
        {"a cut sequence", "\xE2\x82", false},
        {"an overlong form", "\xC0\xAF", false},
        {"NUL inside UTF-8 text", std::string("\xC3\xA9\0x", 4), true},
    };
    // The length constructor keeps the embedded NUL, so the check goes by size and not by a
    // terminator.
    for (const Case& c : cases) EXPECT_EQ(IsUtf8TextToConvert(c.bytes.data(), c.bytes.size()), c.convert) << c.name;
    // A null pointer with a nonzero size gives false.
    EXPECT_FALSE(IsUtf8TextToConvert(nullptr, 3));
}
