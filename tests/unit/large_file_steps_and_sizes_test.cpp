// Lazy-loading steps, difference ranges, patch runs and size texts of large documents.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "documents/large_file.h"

namespace {
constexpr uint64_t MiB = 1048576;
}

TEST(LargeFileSteps, GrowGeometricallyThenBy256MiB) {
    // From the 32 MiB loaded at open: 96, 224, 480, 736, 992 MiB.
    uint64_t loaded = 32 * MiB;
    const uint64_t expected[] = {96, 224, 480, 736, 992, 1248};
    for (uint64_t mib : expected) {
        loaded = NextLargeFileStepEnd(loaded);
        EXPECT_EQ(loaded, mib * MiB);
    }
    EXPECT_EQ(NextLargeFileStepEnd(0), 64 * MiB);
    EXPECT_EQ(NextLargeFileStepEnd(3), 3 + 64 * MiB);  // after a UTF-8 mark
    EXPECT_EQ(NextLargeFileStepEnd(64 * MiB), 192 * MiB);  // doubled while not above the loaded amount
}

TEST(LargeFileDetection, OnlyACharacterCutOffAtTheEndIsLeftOut) {
    struct Case {
        const char* Bytes;
        size_t Kept;
    } cases[] = {
        {"", 0},
        {"ab", 2},
        {"a\xC3", 1},                  // é cut after its first byte
        {"a\xC3\xA9", 3},              // whole
        {"a\xE4\xB8", 1},              // 中 cut after two bytes
        {"a\xE4\xB8\xAD", 4},          // whole
        {"a\xF0\x9F\x98", 1},          // an emoji cut after three bytes
        {"a\xF0\x9F\x98\x80", 5},      // whole
        {"\xF0", 0},                   // nothing but a cut lead byte
        {"a\xA9", 2},                  // a stray continuation byte stays for the scan
        {"a\x80\x80\x80\x80", 5},      // more continuation bytes than a character has
        {"a\xC3\xA9\xA9", 4},          // a whole character and one too many
    };
    for (const Case& c : cases) {
        const size_t length = strlen(c.Bytes);
        EXPECT_EQ(WithoutCutCharacter(reinterpret_cast<const uint8_t*>(c.Bytes), length), c.Kept) << c.Bytes;
    }
}

// A save that converts a large file checks the bytes its open did not look at; chunks cut
// characters anywhere, and only malformed bytes, not the cuts, make the bytes fail.
TEST(LargeFileDetection, TheRestIsScannedInChunksWithoutFailingOnCutCharacters) {
    const std::string text = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z";  // 1 + 2 + 3 + 4 + 1 bytes
    struct Case {
        const char* Name;
        std::string Bytes;
        int Result;
    } cases[] = {
        {"whole characters", text + text + text, 1},
        {"a stray byte at the end", text + text + "\xE9", 0},
        {"a stray byte in the middle", text + "\xE9" + text, 0},
        {"a character cut off at the end", text + "\xE4\xB8", 0},
        {"empty", "", 1},
    };
    for (const Case& c : cases) {
        const auto* data = reinterpret_cast<const uint8_t*>(c.Bytes.data());
        for (uint64_t chunk = 1; chunk <= c.Bytes.size() + 1; ++chunk) {
            SCOPED_TRACE(testing::Message() << c.Name << ", chunks of " << chunk);
            std::atomic<uint64_t> done{0};
            const int result = ScanUtf8InChunks(data, 0, c.Bytes.size(), chunk, nullptr, &done);
            EXPECT_EQ(result, c.Result);
            if (result == 1) {
                EXPECT_EQ(done, c.Bytes.size());
            }
        }
    }
    std::atomic<bool> stop{true};
    EXPECT_EQ(ScanUtf8InChunks(reinterpret_cast<const uint8_t*>(text.data()), 0, text.size(), 4, &stop, nullptr), -1);

    // The open looks at the first 32 MiB, less a character cut off there, and after a UTF-8 mark.
    std::vector<uint8_t> file(40 * MiB, 'x');
    EXPECT_EQ(LargeFileDetectedEnd(file.data(), 32 * MiB), 32 * MiB);
    EXPECT_EQ(LargeFileDetectedEnd(file.data(), file.size()), 32 * MiB);
    file[32 * MiB - 1] = 0xE4;
    file[32 * MiB] = 0xB8;
    file[32 * MiB + 1] = 0xAD;
    EXPECT_EQ(LargeFileDetectedEnd(file.data(), file.size()), 32 * MiB - 1);
    file[0] = 0xEF;
    file[1] = 0xBB;
    file[2] = 0xBF;
    EXPECT_EQ(LargeFileDetectedEnd(file.data(), file.size()), 32 * MiB - 1);
    file[32 * MiB - 1] = 'x';
    EXPECT_EQ(LargeFileDetectedEnd(file.data(), file.size()), 32 * MiB);
}

TEST(LargeFileSizeText, KilobytesMegabytesAndTenthsOfGigabytes) {
    struct Case {
        uint64_t Bytes;
        const wchar_t* Text;
    } cases[] = {
        {0, L"0K"},
        {1023, L"0K"},
        {1048575, L"1023K"},
        {1048576, L"1M"},
        {9 * MiB, L"9M"},
        {1073741823, L"1023M"},
        {1073741824, L"1.0G"},
        {1610612736, L"1.5G"},                     // 1.5 GiB
        {1073741824 + 53687091, L"1.0G"},          // 1.04999 GiB rounds down
        {1073741824 + 53687092, L"1.1G"},          // 1.05 GiB rounds half up
        {2147483648ull, L"2.0G"},
        {10737418240ull, L"10.0G"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatByteSize(c.Bytes), c.Text) << c.Bytes;

    DocumentTab tab;
    tab.LargeFileLoaded = 96 * MiB;
    tab.LargeFileView.Size = 1610612736;
    EXPECT_EQ(FormatLargeFileProgress(tab), L"96M/1.5G");
}

TEST(LargeFileInPlaceRanges, DifferencesCloserThan64KiBShareOneWrite) {
    std::vector<ByteRange> ranges;
    AddDifferenceRange(ranges, 100, 100);
    AddDifferenceRange(ranges, 100 + 65535, 100 + 65536);  // begins 65,535 past the end (101): merged
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].Begin, 100u);
    EXPECT_EQ(ranges[0].End, 100u + 65537);
    AddDifferenceRange(ranges, ranges[0].End + 65536, ranges[0].End + 65540);  // exactly 64 KiB past: new
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[1].End - ranges[1].Begin, 5u);
}

TEST(HexPatchRuns, PatchesTenKilobytesApartFormOneRunOneMegabyteApartTwo) {
    const std::vector<ByteRange> close = GroupPatchRuns({1000, 1000 + 10240});
    ASSERT_EQ(close.size(), 1u);
    EXPECT_EQ(close[0].Begin, 1000u);
    EXPECT_EQ(close[0].End, 1000u + 10240 + 1);

    const std::vector<ByteRange> apart = GroupPatchRuns({5, 5 + MiB});
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_EQ(apart[1].Begin, 5 + MiB);
    EXPECT_EQ(apart[1].End, 6 + MiB);

    const std::vector<ByteRange> edge = GroupPatchRuns({0, 65535, 65535 + 65536});  // the gap must stay below 64 KiB
    ASSERT_EQ(edge.size(), 2u);
    EXPECT_EQ(edge[0].End, 65536u);
    EXPECT_TRUE(GroupPatchRuns({}).empty());
}
