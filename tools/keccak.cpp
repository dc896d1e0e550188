// The permutation keeps the 25 lanes in locals across a run of blocks and alternates two
// sets of names per round, so no lane goes back to memory between rounds or blocks.
#include "tools/keccak.h"

#include <cstring>

namespace {

// Twenty-four constants, one per round and taken in order; the round loop uses two per pass, the
// even index for the A-to-E round and the odd index for the E-to-A round.
constexpr uint64_t RoundConstants[24] = {
    0x0000000000000001ull, 0x0000000000008082ull, 0x800000000000808Aull, 0x8000000080008000ull,
    0x000000000000808Bull, 0x0000000080000001ull, 0x8000000080008081ull, 0x8000000000008009ull,
    0x000000000000008Aull, 0x0000000000000088ull, 0x0000000080008009ull, 0x000000008000000Aull,
    0x000000008000808Bull, 0x800000000000008Bull, 0x8000000000008089ull, 0x8000000000008003ull,
    0x8000000000008002ull, 0x8000000000000080ull, 0x000000000000800Aull, 0x800000008000000Aull,
    0x8000000080008081ull, 0x8000000000008080ull, 0x0000000080000001ull, 0x8000000080008008ull,
};

// n must be 1 to 63, because a shift by 64 is undefined. That is why the one lane that needs no
// rotation is written without Rol in KECCAK_ROUND.
inline uint64_t Rol(uint64_t v, int n) { return (v << n) | (v >> (64 - n)); }

inline uint64_t LoadLane(const uint8_t* p) {
    uint64_t v;
    memcpy(&v, p, 8);  // x86-64 is little-endian, the lanes' byte order
    return v;
}

// Lane names: column x = a e i o u, row y = b g k m s. One round reads the X set and
// writes the Y set: theta, then rho and pi into the five B values of one output row, then
// chi on that row; iota on the first lane.
#define KECCAK_ROW(Y, r, B0, B1, B2, B3, B4) \
    Y##r##a = B0 ^ (~B1 & B2);               \
    Y##r##e = B1 ^ (~B2 & B3);               \
    Y##r##i = B2 ^ (~B3 & B4);               \
    Y##r##o = B3 ^ (~B4 & B0);               \
    Y##r##u = B4 ^ (~B0 & B1);

// Each output row takes five lanes after theta and rotates each by its own offset. The first row
// takes the diagonal ba, ge, ki, mo, su, so pi's moving of lanes happens through which X names
// feed each row. The macro reads only X and writes only Y, so no lane of the old state is
// overwritten while it is still needed.
#define KECCAK_ROUND(X, Y, rc)                                                                        \
    {                                                                                                 \
        const uint64_t Ca = X##ba ^ X##ga ^ X##ka ^ X##ma ^ X##sa;                                    \
        const uint64_t Ce = X##be ^ X##ge ^ X##ke ^ X##me ^ X##se;                                    \
        const uint64_t Ci = X##bi ^ X##gi ^ X##ki ^ X##mi ^ X##si;                                    \
        const uint64_t Co = X##bo ^ X##go ^ X##ko ^ X##mo ^ X##so;                                    \
        const uint64_t Cu = X##bu ^ X##gu ^ X##ku ^ X##mu ^ X##su;                                    \
        const uint64_t Da = Cu ^ Rol(Ce, 1), De = Ca ^ Rol(Ci, 1), Di = Ce ^ Rol(Co, 1);             \
        const uint64_t Do = Ci ^ Rol(Cu, 1), Du = Co ^ Rol(Ca, 1);                                    \
        uint64_t B0, B1, B2, B3, B4;                                                                  \
        B0 = X##ba ^ Da, B1 = Rol(X##ge ^ De, 44), B2 = Rol(X##ki ^ Di, 43);                          \
        B3 = Rol(X##mo ^ Do, 21), B4 = Rol(X##su ^ Du, 14);                                           \
        KECCAK_ROW(Y, b, B0, B1, B2, B3, B4)                                                          \
        Y##ba ^= (rc);                                                                                \
        B0 = Rol(X##bo ^ Do, 28), B1 = Rol(X##gu ^ Du, 20), B2 = Rol(X##ka ^ Da, 3);                  \
        B3 = Rol(X##me ^ De, 45), B4 = Rol(X##si ^ Di, 61);                                           \
        KECCAK_ROW(Y, g, B0, B1, B2, B3, B4)                                                          \
        B0 = Rol(X##be ^ De, 1), B1 = Rol(X##gi ^ Di, 6), B2 = Rol(X##ko ^ Do, 25);                   \
        B3 = Rol(X##mu ^ Du, 8), B4 = Rol(X##sa ^ Da, 18);                                            \
        KECCAK_ROW(Y, k, B0, B1, B2, B3, B4)                                                          \
        B0 = Rol(X##bu ^ Du, 27), B1 = Rol(X##ga ^ Da, 36), B2 = Rol(X##ke ^ De, 10);                 \
        B3 = Rol(X##mi ^ Di, 15), B4 = Rol(X##so ^ Do, 56);                                           \
        KECCAK_ROW(Y, m, B0, B1, B2, B3, B4)                                                          \
        B0 = Rol(X##bi ^ Di, 62), B1 = Rol(X##go ^ Do, 55), B2 = Rol(X##ku ^ Du, 39);                 \
        B3 = Rol(X##ma ^ Da, 41), B4 = Rol(X##se ^ De, 2);                                            \
        KECCAK_ROW(Y, s, B0, B1, B2, B3, B4)                                                          \
    }

// Expands to all 25 names with one prefix, comma-separated, so a single declaration creates a
// whole lane set.
#define KECCAK_NAMES(P)                                                                            \
    P##ba, P##be, P##bi, P##bo, P##bu, P##ga, P##ge, P##gi, P##go, P##gu, P##ka, P##ke, P##ki, P##ko, \
        P##ku, P##ma, P##me, P##mi, P##mo, P##mu, P##sa, P##se, P##si, P##so, P##su

// Absorbs `count` blocks (or, with no data, applies the permutation `count` times).
void AbsorbBlocks(uint64_t* lanes, const uint8_t* data, size_t count) {
    // Two full sets: rounds alternate between them, and after an even number of rounds the state
    // is back in the A names.
    uint64_t KECCAK_NAMES(A);
    uint64_t KECCAK_NAMES(E);
    // Plain names, never addresses, so the lanes can live in registers.
    Aba = lanes[0]; Abe = lanes[1]; Abi = lanes[2]; Abo = lanes[3]; Abu = lanes[4];
    Aga = lanes[5]; Age = lanes[6]; Agi = lanes[7]; Ago = lanes[8]; Agu = lanes[9];
    Aka = lanes[10]; Ake = lanes[11]; Aki = lanes[12]; Ako = lanes[13]; Aku = lanes[14];
    Ama = lanes[15]; Ame = lanes[16]; Ami = lanes[17]; Amo = lanes[18]; Amu = lanes[19];
    Asa = lanes[20]; Ase = lanes[21]; Asi = lanes[22]; Aso = lanes[23]; Asu = lanes[24];
    // With data, each block is XORed into the state and then permuted. With no data, the state is
    // only permuted, count times.
    for (; count; --count) {
        if (data) {
            // Seventeen lanes of 8 bytes make the 136-byte rate. The other eight lanes are the
            // capacity and never take input.
            Aba ^= LoadLane(data + 0), Abe ^= LoadLane(data + 8), Abi ^= LoadLane(data + 16);
            Abo ^= LoadLane(data + 24), Abu ^= LoadLane(data + 32), Aga ^= LoadLane(data + 40);
            Age ^= LoadLane(data + 48), Agi ^= LoadLane(data + 56), Ago ^= LoadLane(data + 64);
            Agu ^= LoadLane(data + 72), Aka ^= LoadLane(data + 80), Ake ^= LoadLane(data + 88);
            Aki ^= LoadLane(data + 96), Ako ^= LoadLane(data + 104), Aku ^= LoadLane(data + 112);
            Ama ^= LoadLane(data + 120), Ame ^= LoadLane(data + 128);
            data += KeccakRate;
        }
        // Twelve passes of two rounds give the 24 rounds. Ending on KECCAK_ROUND(E, A) is what
        // leaves the result in the A names that are stored below.
        for (int round = 0; round < 24; round += 2) {
            KECCAK_ROUND(A, E, RoundConstants[round])
            KECCAK_ROUND(E, A, RoundConstants[round + 1])
        }
    }
    // The lanes go back to memory only once, after the whole run of blocks.
    lanes[0] = Aba; lanes[1] = Abe; lanes[2] = Abi; lanes[3] = Abo; lanes[4] = Abu;
    lanes[5] = Aga; lanes[6] = Age; lanes[7] = Agi; lanes[8] = Ago; lanes[9] = Agu;
    lanes[10] = Aka; lanes[11] = Ake; lanes[12] = Aki; lanes[13] = Ako; lanes[14] = Aku;
    lanes[15] = Ama; lanes[16] = Ame; lanes[17] = Ami; lanes[18] = Amo; lanes[19] = Amu;
    lanes[20] = Asa; lanes[21] = Ase; lanes[22] = Asi; lanes[23] = Aso; lanes[24] = Asu;
}

}  // namespace

// A null data pointer makes AbsorbBlocks skip the XOR and run the permutation once.
void KeccakF1600(uint64_t lanes[25]) { AbsorbBlocks(lanes, nullptr, 1); }

// The rule kept here is that Fill stays below KeccakRate between calls. For example, with Fill 100
// and 50 new bytes, take is 36. The block fills to 136 and is absorbed, 14 bytes remain, no whole
// block follows, and Fill ends at 14. With Fill 100 and 20 bytes, Fill becomes 120 and the call
// returns early.
void KeccakAbsorb(KeccakSponge& sponge, const uint8_t* data, size_t size) {
    if (sponge.Fill) {
        size_t take = KeccakRate - sponge.Fill < size ? KeccakRate - sponge.Fill : size;
        memcpy(sponge.Block + sponge.Fill, data, take);
        sponge.Fill += take;
        data += take;
        size -= take;
        if (sponge.Fill < KeccakRate) return;
        AbsorbBlocks(sponge.Lanes, sponge.Block, 1);
        sponge.Fill = 0;
    }
    // Whole blocks straight from the caller's buffer.
    size_t blocks = size / KeccakRate;
    // Whole blocks are absorbed in place without copying, all in one AbsorbBlocks run.
    if (blocks) AbsorbBlocks(sponge.Lanes, data, blocks);
    data += blocks * KeccakRate;
    size -= blocks * KeccakRate;
    // The remainder is always under 136 bytes and waits in Block for the next call or for
    // KeccakFinish.
    memcpy(sponge.Block, data, size);
    sponge.Fill = size;
}

void KeccakFinish(KeccakSponge& sponge, uint8_t paddingByte, uint8_t digest[32]) {
    // Fill is below 136, so the domain byte's index is in range. With Fill 135, the domain byte
    // and 0x80 share the last byte, and 0x06 becomes 0x86.
    memset(sponge.Block + sponge.Fill, 0, KeccakRate - sponge.Fill);
    sponge.Block[sponge.Fill] = paddingByte;
    sponge.Block[KeccakRate - 1] |= 0x80;
    AbsorbBlocks(sponge.Lanes, sponge.Block, 1);
    // Only Fill is reset. Lanes keep the finished state, so each new digest needs a fresh
    // KeccakSponge.
    sponge.Fill = 0;
    // The digest is lanes 0 to 3 in memory order.
    memcpy(digest, sponge.Lanes, 32);
}
