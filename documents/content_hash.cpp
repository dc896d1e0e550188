/*
 * Hashes bytes in 32-byte stripes over four lanes, keeping an incomplete stripe in Pending between
 * Add calls so that split input hashes the same as whole input. Value folds the lanes, the total
 * length and the leftover bytes, then mixes the bits; it leaves the state alone, so hashing can go
 * on after it.
 */
#include "documents/content_hash.h"

#include <cstring>

namespace {

constexpr uint64_t Prime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t Prime2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t Prime3 = 0x165667B19E3779F9ull;
constexpr uint64_t Prime4 = 0x85EBCA77C2B2AE63ull;
constexpr uint64_t Prime5 = 0x27D4EB2F165667C5ull;

// Callers pass 1 to 31; a count of 0 would shift by 64, which C++ leaves undefined.
uint64_t Rotate(uint64_t v, int bits) { return (v << bits) | (v >> (64 - bits)); }

// memcpy reads unaligned bytes; the word takes the machine's byte order, so hashes differ between
// little- and big-endian hosts.
uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

uint64_t Round(uint64_t lane, uint64_t input) { return Rotate(lane + input * Prime2, 31) * Prime1; }

uint64_t Merge(uint64_t hash, uint64_t lane) { return (hash ^ Round(0, lane)) * Prime1 + Prime4; }

}  // namespace

ByteHasher::ByteHasher(uint64_t seed) : Seed(seed), Lanes{seed + Prime1 + Prime2, seed + Prime2, seed, seed - Prime1} {}

void ByteHasher::Stripe(const uint8_t* p) {
    for (int i = 0; i < 4; ++i) Lanes[i] = Round(Lanes[i], Load64(p + 8 * i));
}

void ByteHasher::Add(const void* data, size_t length) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    Total += length;
    // The buffered stripe is filled first: with 20 pending and 5 added it holds 25 and returns;
    // with 20 added, 12 complete it and 8 go on below.
    if (PendingSize) {
        const size_t take = length < 32 - PendingSize ? length : 32 - PendingSize;
        std::memcpy(Pending + PendingSize, p, take);
        PendingSize += take;
        p += take;
        length -= take;
        if (PendingSize < 32) return;
        Stripe(Pending);
        PendingSize = 0;
    }
    // The lanes in locals: four independent chains the processor runs side by side.
    uint64_t a = Lanes[0], b = Lanes[1], c = Lanes[2], d = Lanes[3];
    for (; length >= 32; p += 32, length -= 32) {
        a = Round(a, Load64(p));
        b = Round(b, Load64(p + 8));
        c = Round(c, Load64(p + 16));
        d = Round(d, Load64(p + 24));
    }
    Lanes[0] = a;
    Lanes[1] = b;
    Lanes[2] = c;
    Lanes[3] = d;
    std::memcpy(Pending, p, length);
    PendingSize = length;
}

uint64_t ByteHasher::Value() const {
    uint64_t hash;
    // Under 32 bytes in all no stripe ran, so the lanes still hold only the seed.
    if (Total >= 32) {
        hash = Rotate(Lanes[0], 1) + Rotate(Lanes[1], 7) + Rotate(Lanes[2], 12) + Rotate(Lanes[3], 18);
        for (const uint64_t lane : Lanes) hash = Merge(hash, lane);
    } else {
        hash = Seed + Prime5;
    }
    hash += Total;
    const uint8_t* p = Pending;
    size_t left = PendingSize;
    // Pending always holds under 32 bytes: whole 8-byte words first, then single bytes.
    for (; left >= 8; p += 8, left -= 8) hash = Rotate(hash ^ Round(0, Load64(p)), 27) * Prime1 + Prime4;
    for (; left > 0; ++p, --left) hash = Rotate(hash ^ (*p * Prime5), 11) * Prime1;
    hash ^= hash >> 33;
    hash *= Prime2;
    hash ^= hash >> 29;
    hash *= Prime3;
    hash ^= hash >> 32;
    return hash;
}

uint64_t HashOfBytes(const void* data, size_t length, uint64_t seed) {
    ByteHasher hasher(seed);
    hasher.Add(data, length);
    return hasher.Value();
}
