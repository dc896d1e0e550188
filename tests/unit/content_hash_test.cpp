// The hash a tab keeps of its file's bytes: the same bytes hash the same however they are fed
// (a save hashes chunk by chunk, the check reads the file in blocks), and a changed byte shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "documents/content_hash.h"

TEST(ContentHash, PiecesHashAsTheWholeAndEveryChangeShows) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i) bytes += static_cast<char>((i * 7919) & 0xFF);
    std::set<uint64_t> seen;
    // Every length around the 32-byte stripes and the 8-byte tail steps.
    for (size_t length : {0, 1, 7, 8, 9, 31, 32, 33, 63, 64, 65, 100, 999, 1000}) {
        const uint64_t whole = HashOfBytes(bytes.data(), length);
        EXPECT_TRUE(seen.insert(whole).second) << "length " << length;
        for (size_t split : {1, 3, 31, 32, 33, 500}) {
            ByteHasher pieces;
            for (size_t at = 0; at < length; at += split) pieces.Add(bytes.data() + at, std::min(split, length - at));
            EXPECT_EQ(pieces.Value(), whole) << "length " << length << ", pieces of " << split;
        }
    }
    // One byte changed anywhere, or two swapped.
    for (size_t at : {0, 5, 31, 32, 500, 999}) {
        std::string changed = bytes;
        changed[at] = static_cast<char>(changed[at] ^ 1);
        EXPECT_NE(HashOfBytes(changed.data(), changed.size()), HashOfBytes(bytes.data(), bytes.size())) << at;
    }
    std::string swapped = bytes;
    std::swap(swapped[10], swapped[600]);
    EXPECT_NE(HashOfBytes(swapped.data(), swapped.size()), HashOfBytes(bytes.data(), bytes.size()));
}

// Chained hashes (the session's and the snapshot's signatures) need the seed to count; with none
// the values are XXH64's, so a seed of 0 is the plain hash.
TEST(ContentHash, TheSeedGivesAnotherHashAndNoneGivesXxh64) {
    EXPECT_EQ(HashOfBytes("", 0), 0xEF46DB3751D8E999ull);
    EXPECT_EQ(HashOfBytes("abc", 3), 0x44BC2CF5AD770999ull);
    const std::string text(100, 'x');
    for (size_t length : {0, 3, 31, 32, 100}) {
        EXPECT_EQ(HashOfBytes(text.data(), length, 0), HashOfBytes(text.data(), length)) << length;
        EXPECT_NE(HashOfBytes(text.data(), length, 1), HashOfBytes(text.data(), length)) << length;
        EXPECT_NE(HashOfBytes(text.data(), length, 1), HashOfBytes(text.data(), length, 2)) << length;
        ByteHasher pieces(7);
        pieces.Add(text.data(), length / 2);
        pieces.Add(text.data() + length / 2, length - length / 2);
        EXPECT_EQ(pieces.Value(), HashOfBytes(text.data(), length, 7)) << length;
    }
}
