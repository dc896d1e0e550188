// A fast 64-bit hash of bytes, for telling whether a file still holds the bytes a tab read or
// wrote (not for security: it is not keyed and collisions can be made on purpose).
#pragma once
#include <cstddef>
#include <cstdint>

// Bytes added piece by piece hash as the same bytes added at once.
class ByteHasher {
public:
    void Add(const void* data, size_t length);
    uint64_t Value() const;

private:
    void Stripe(const uint8_t* p);
    uint64_t Lanes[4] = {0x60EA27EEADC0B5D6ull, 0xC2B2AE3D27D4EB4Full, 0, 0x61C8864E7A143579ull};
    uint8_t Pending[32] = {};
    size_t PendingSize = 0;
    uint64_t Total = 0;
};

uint64_t HashOfBytes(const void* data, size_t length);
