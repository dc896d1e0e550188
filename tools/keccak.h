// Keccak-f[1600] sponge at the rate of a 256-bit digest, for SHA3-256 and Keccak-256.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t KeccakRate = 136;
constexpr uint8_t Sha3PaddingByte = 0x06;
constexpr uint8_t KeccakPaddingByte = 0x01;

struct KeccakSponge {
    uint64_t Lanes[25] = {};  // lane i = x + 5y
    uint8_t Block[KeccakRate] = {};
    size_t Fill = 0;
};

// The 24-round permutation of FIPS 202.
void KeccakF1600(uint64_t lanes[25]);
void KeccakAbsorb(KeccakSponge& sponge, const uint8_t* data, size_t size);
// Pads with the domain byte (Sha3PaddingByte or KeccakPaddingByte) and 0x80 in the last byte
// of the block, absorbs it and writes the first 32 bytes of the state.
void KeccakFinish(KeccakSponge& sponge, uint8_t paddingByte, uint8_t digest[32]);
