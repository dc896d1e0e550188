// The program's one fast 64-bit hash of bytes (XXH64), for telling whether a file still holds the
// bytes a tab read or wrote and whether the session or the crash snapshot changed since it was
// last written. Never stored in a file. Not for security: collisions can be made on purpose.
#pragma once
#include <cstddef>
#include <cstdint>

// Bytes added piece by piece hash as the same bytes added at once. A seed gives another hash of
// the same bytes, so that hashes can be chained: the next part's seed is the hash so far.
class ByteHasher {
public:
    explicit ByteHasher(uint64_t seed = 0);
    void Add(const void* data, size_t length);
    uint64_t Value() const;

private:
    void Stripe(const uint8_t* p);
    uint64_t Seed;
    uint64_t Lanes[4];
    uint8_t Pending[32] = {};
    size_t PendingSize = 0;
    uint64_t Total = 0;
};

uint64_t HashOfBytes(const void* data, size_t length, uint64_t seed = 0);
