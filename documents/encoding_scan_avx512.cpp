// The UTF-8 and line-end scanner, 64 bytes at a time with AVX-512BW: the same lookup-table
// validation as the AVX2 variant, with the line ends counted on 64-bit byte masks.
#include "documents/encoding_scan.h"

#include <immintrin.h>

#define AVX512_TARGET __attribute__((target("avx512f,avx512bw,popcnt")))

namespace {

using namespace Utf8Check;

AVX512_TARGET inline __m512i Table(const uint8_t (&t)[16]) {
    return _mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t)));
}

}  // namespace

AVX512_TARGET void ScanUtf8Avx512(const uint8_t* bytes, size_t n, int& valid, LineEndTally& tally) {
    const __m512i cr = _mm512_set1_epi8('\r');
    const __m512i lf = _mm512_set1_epi8('\n');
    const __m512i nibble = _mm512_set1_epi8(0x0F);
    const __m512i byte1High = Table(Utf8Byte1HighTable);
    const __m512i byte1Low = Table(Utf8Byte1LowTable);
    const __m512i byte2High = Table(Utf8Byte2HighTable);
    const __m512i third = _mm512_set1_epi8((char)(0xE0 - 0x80));
    const __m512i fourth = _mm512_set1_epi8((char)(0xF0 - 0x80));
    const __m512i high = _mm512_set1_epi8((char)0x80);
    __m512i previous = _mm512_setzero_si512();
    __m512i errors = _mm512_setzero_si512();  // any bit set: malformed
    int64_t crTotal = 0, lfTotal = 0, pairs = 0;
    uint64_t previousCr = (uint64_t)(tally.PreviousCr & 1);
    bool malformed = false;
    uint64_t previousHighBytes = 0;
    size_t e = 0;
    for (; e + 64 <= n; e += 64) {
        Prefetch(bytes + e);
        __m512i input = _mm512_loadu_si512(bytes + e);
        uint64_t crMask = _mm512_cmpeq_epi8_mask(input, cr);
        uint64_t lfMask = _mm512_cmpeq_epi8_mask(input, lf);
        crTotal += _mm_popcnt_u64(crMask);
        lfTotal += _mm_popcnt_u64(lfMask);
        pairs += _mm_popcnt_u64(((crMask << 1) | previousCr) & lfMask);
        previousCr = crMask >> 63;
        uint64_t highBytes = _mm512_movepi8_mask(input);
        if (highBytes | previousHighBytes) {
            // The 64 bytes ending 1, 2 and 3 bytes earlier: lanes shifted by one 16-byte lane, then bytes.
            __m512i lanes = _mm512_alignr_epi64(input, previous, 6);
            __m512i prev1 = _mm512_alignr_epi8(input, lanes, 15);
            __m512i prev2 = _mm512_alignr_epi8(input, lanes, 14);
            __m512i prev3 = _mm512_alignr_epi8(input, lanes, 13);
            __m512i a = _mm512_shuffle_epi8(byte1High, _mm512_and_si512(_mm512_srli_epi16(prev1, 4), nibble));
            __m512i b = _mm512_shuffle_epi8(byte1Low, _mm512_and_si512(prev1, nibble));
            __m512i c = _mm512_shuffle_epi8(byte2High, _mm512_and_si512(_mm512_srli_epi16(input, 4), nibble));
            __m512i special = _mm512_ternarylogic_epi64(a, b, c, 0x80);  // a & b & c
            // Bytes two after a 3/4-byte lead and three after a 4-byte lead must be continuations,
            // which is exactly where two continuations in a row are allowed (bit 7 of special).
            __m512i must = _mm512_ternarylogic_epi64(_mm512_subs_epu8(prev2, third), _mm512_subs_epu8(prev3, fourth),
                                                     high, 0xA8);                      // (a | b) & 0x80
            errors = _mm512_ternarylogic_epi64(errors, must, special, 0xF6);  // errors | (must ^ special)
        }
        previous = input;
        previousHighBytes = highBytes;
        if ((e & 4095) == 4032 && _mm512_test_epi8_mask(errors, errors)) {
            malformed = true;
            e += 64;
            break;
        }
    }
    // A sequence left open at the end of the last block is checked by the portable scanner below.
    if (!malformed && _mm512_test_epi8_mask(errors, errors)) malformed = true;
    if (malformed) {
        valid = 0;
        // Only line ends matter from here on.
        for (; e + 64 <= n; e += 64) {
            Prefetch(bytes + e);
            __m512i input = _mm512_loadu_si512(bytes + e);
            uint64_t crMask = _mm512_cmpeq_epi8_mask(input, cr);
            uint64_t lfMask = _mm512_cmpeq_epi8_mask(input, lf);
            crTotal += _mm_popcnt_u64(crMask);
            lfTotal += _mm_popcnt_u64(lfMask);
            pairs += _mm_popcnt_u64(((crMask << 1) | previousCr) & lfMask);
            previousCr = crMask >> 63;
        }
    }
    tally.CrTotal += crTotal;
    tally.LfTotal += lfTotal;
    tally.Pairs += pairs;
    tally.PreviousCr = (int)previousCr;
    size_t resume = e;
    if (valid && e > 0) {
        // A sequence cut by the end of the last block is checked again by the portable scanner;
        // its bytes are no line ends, so nothing is counted twice.
        if (bytes[e - 1] >= 0xC0) resume = e - 1;
        else if (e >= 2 && bytes[e - 2] >= 0xE0) resume = e - 2;
        else if (e >= 3 && bytes[e - 3] >= 0xF0) resume = e - 3;
    }
    ScanUtf8Portable(bytes, n, resume, valid, tally);
}

bool ProcessorHasAvx512() {
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("popcnt");
    return has;
}
