// The UTF-8 and line-end scanner, 32 bytes at a time. Validation is the lookup-table method
// of Keiser and Lemire: three 16-entry tables indexed by the nibbles of each byte and of the
// byte before it flag every malformed pair (too short, too long, overlong, surrogate, above
// U+10FFFF), and the bytes two and three places after a 3- or 4-byte lead must be
// continuations. Line ends come from byte compares and popcounts.
#include "documents/encoding_scan.h"

#include <immintrin.h>

#define AVX2_TARGET __attribute__((target("avx2,popcnt")))

namespace {

using namespace Utf8Check;

AVX2_TARGET inline __m256i Table(const uint8_t (&t)[16]) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t)));
}

// The 32 bytes ending n bytes before the start of input (taken from previous).
template <int N>
AVX2_TARGET inline __m256i Preceding(__m256i input, __m256i previous) {
    return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(previous, input, 0x21), 16 - N);
}

AVX2_TARGET inline __m256i HighNibble(__m256i v) { return _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F)); }

AVX2_TARGET inline __m256i PairErrors(__m256i input, __m256i prev1) {
    const __m256i byte1High = Table(Utf8Byte1HighTable);
    const __m256i byte1Low = Table(Utf8Byte1LowTable);
    const __m256i byte2High = Table(Utf8Byte2HighTable);
    __m256i a = _mm256_shuffle_epi8(byte1High, HighNibble(prev1));
    __m256i b = _mm256_shuffle_epi8(byte1Low, _mm256_and_si256(prev1, _mm256_set1_epi8(0x0F)));
    __m256i c = _mm256_shuffle_epi8(byte2High, HighNibble(input));
    return _mm256_and_si256(_mm256_and_si256(a, b), c);
}

AVX2_TARGET inline __m256i BlockErrors(__m256i input, __m256i previous) {
    __m256i prev1 = Preceding<1>(input, previous);
    __m256i special = PairErrors(input, prev1);
    // Bytes 2 or 3 places after a 3- or 4-byte lead must be continuations (bit 7 of TwoConts).
    __m256i third = _mm256_subs_epu8(Preceding<2>(input, previous), _mm256_set1_epi8((char)(0xE0 - 0x80)));
    __m256i fourth = _mm256_subs_epu8(Preceding<3>(input, previous), _mm256_set1_epi8((char)(0xF0 - 0x80)));
    __m256i must = _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8((char)0x80));
    return _mm256_xor_si256(must, special);
}

}  // namespace

AVX2_TARGET void ScanUtf8Avx2(const uint8_t* bytes, size_t n, int& valid, LineEndTally& tally) {
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i lf = _mm256_set1_epi8('\n');
    __m256i previous = _mm256_setzero_si256();
    __m256i error = _mm256_setzero_si256();
    int64_t crTotal = 0, lfTotal = 0, pairs = 0;
    uint32_t previousCr = (uint32_t)tally.PreviousCr;
    size_t e = 0;
    for (; e + 32 <= n; e += 32) {
        if ((e & 63) == 0) Prefetch(bytes + e);
        __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + e));
        if (_mm256_movemask_epi8(input) | _mm256_movemask_epi8(previous)) error = _mm256_or_si256(error, BlockErrors(input, previous));
        uint32_t crMask = (uint32_t)_mm256_movemask_epi8(_mm256_cmpeq_epi8(input, cr));
        uint32_t lfMask = (uint32_t)_mm256_movemask_epi8(_mm256_cmpeq_epi8(input, lf));
        crTotal += _mm_popcnt_u32(crMask);
        lfTotal += _mm_popcnt_u32(lfMask);
        pairs += _mm_popcnt_u32((crMask << 1) & lfMask) + (previousCr & lfMask & 1);
        previousCr = crMask >> 31;
        previous = input;
    }
    tally.CrTotal += crTotal;
    tally.LfTotal += lfTotal;
    tally.Pairs += pairs;
    tally.PreviousCr = (int)previousCr;
    size_t resume = e;
    if (!_mm256_testz_si256(error, error)) {
        valid = 0;
    } else if (e > 0) {
        // A sequence cut by the end of the last block is checked again by the portable scanner;
        // its bytes are no line ends, so nothing is counted twice.
        if (bytes[e - 1] >= 0xC0) resume = e - 1;
        else if (e >= 2 && bytes[e - 2] >= 0xE0) resume = e - 2;
        else if (e >= 3 && bytes[e - 3] >= 0xF0) resume = e - 3;
    }
    ScanUtf8Portable(bytes, n, resume, valid, tally);
}

bool ProcessorHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    return has;
}

void ScanUtf8Fast(const uint8_t* bytes, size_t n, int& valid, LineEndTally& tally) {
    if (n >= 128 && ProcessorHasAvx512())
        ScanUtf8Avx512(bytes, n, valid, tally);
    else if (n >= 64 && ProcessorHasAvx2())
        ScanUtf8Avx2(bytes, n, valid, tally);
    else
        ScanUtf8Portable(bytes, n, 0, valid, tally);
}
