// UTF-16 to UTF-8 without the platform converter, so the save of a large text converts at
// memory speed: runs of ASCII and of three-byte characters (CJK) go eight units at a time,
// everything else one character at a time.
#include "documents/encoding.h"

#include <emmintrin.h>
#include <tmmintrin.h>

#define SSSE3_TARGET __attribute__((target("ssse3")))

namespace {

inline bool IsHighSurrogate(uint16_t u) { return (u & 0xFC00) == 0xD800; }
inline bool IsLowSurrogate(uint16_t u) { return (u & 0xFC00) == 0xDC00; }

// Bytes beyond one per unit for the character at i; *units receives the units it takes.
inline size_t ExtraBytesAt(const uint16_t* p, size_t n, size_t i, size_t* units) {
    const uint16_t u = p[i];
    *units = 1;
    if (u < 0x80) return 0;
    if (u < 0x800) return 1;
    if (IsHighSurrogate(u) && i + 1 < n && IsLowSurrogate(p[i + 1])) {
        *units = 2;
        return 2;  // four bytes for two units
    }
    return 2;  // three bytes; an unpaired surrogate becomes U+FFFD, also three
}

// Writes the character at i; returns the units it took.
inline size_t EncodeAt(const uint16_t* p, size_t n, size_t i, char*& out) {
    const uint32_t u = p[i];
    if (u < 0x80) {
        *out++ = static_cast<char>(u);
        return 1;
    }
    if (u < 0x800) {
        *out++ = static_cast<char>(0xC0 | (u >> 6));
        *out++ = static_cast<char>(0x80 | (u & 0x3F));
        return 1;
    }
    if ((u & 0xF800) == 0xD800) {
        if (IsHighSurrogate(static_cast<uint16_t>(u)) && i + 1 < n && IsLowSurrogate(p[i + 1])) {
            const uint32_t c = 0x10000 + ((u - 0xD800) << 10) + (p[i + 1] - 0xDC00u);
            *out++ = static_cast<char>(0xF0 | (c >> 18));
            *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
            return 2;
        }
        *out++ = static_cast<char>(0xEF);
        *out++ = static_cast<char>(0xBF);
        *out++ = static_cast<char>(0xBD);
        return 1;
    }
    *out++ = static_cast<char>(0xE0 | (u >> 12));
    *out++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (u & 0x3F));
    return 1;
}

// 16-bit lanes: all ones where the unit is above limit (unsigned).
inline __m128i Above(__m128i v, uint16_t limit) {
    return _mm_xor_si128(_mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16(static_cast<short>(limit))),
                                         _mm_setzero_si128()),
                         _mm_set1_epi16(-1));
}

inline bool HasSurrogate(__m128i v) {
    const __m128i top = _mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xF800)));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(top, _mm_set1_epi16(static_cast<short>(0xD800)))) != 0;
}


// Eight units of U+0800..U+FFFF that are no surrogates, as 24 bytes of three-byte sequences.
SSSE3_TARGET inline void EncodeThreeByteBlock(__m128i v, char* out) {
    const __m128i low6 = _mm_set1_epi16(0x3F), continuation = _mm_set1_epi16(0x80);
    const __m128i lead = _mm_or_si128(_mm_srli_epi16(v, 12), _mm_set1_epi16(0xE0));
    const __m128i middle = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(v, 6), low6), continuation);
    const __m128i last = _mm_or_si128(_mm_and_si128(v, low6), continuation);
    const __m128i leadsAndMiddles = _mm_packus_epi16(lead, middle);  // 8 leads, then 8 middles
    const __m128i lasts = _mm_packus_epi16(last, last);
    // Output byte k is byte k % 3 of character k / 3.
    const __m128i fromPairLow = _mm_setr_epi8(0, 8, -1, 1, 9, -1, 2, 10, -1, 3, 11, -1, 4, 12, -1, 5);
    const __m128i fromLastLow = _mm_setr_epi8(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1);
    const __m128i fromPairHigh = _mm_setr_epi8(13, -1, 6, 14, -1, 7, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i fromLastHigh = _mm_setr_epi8(-1, 5, -1, -1, 6, -1, -1, 7, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i first16 = _mm_or_si128(_mm_shuffle_epi8(leadsAndMiddles, fromPairLow), _mm_shuffle_epi8(lasts, fromLastLow));
    const __m128i next8 = _mm_or_si128(_mm_shuffle_epi8(leadsAndMiddles, fromPairHigh), _mm_shuffle_epi8(lasts, fromLastHigh));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), first16);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), next8);
}

// Inlined into its caller, so the three-byte blocks are compiled for SSSE3 only there.
template <bool ThreeByteBlocks>
inline __attribute__((always_inline)) char* Encode(const uint16_t* p, size_t length, char* out) {
    size_t i = 0;
    while (i + 8 <= length) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i aboveAscii = Above(v, 0x7F);
        if (_mm_movemask_epi8(aboveAscii) == 0) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v, v));
            out += 8;
            i += 8;
            continue;
        }
        if constexpr (ThreeByteBlocks) {
            if (_mm_movemask_epi8(Above(v, 0x7FF)) == 0xFFFF && !HasSurrogate(v)) {
                EncodeThreeByteBlock(v, out);
                out += 24;
                i += 8;
                continue;
            }
        }
        for (const size_t end = i + 8; i < end;) i += EncodeAt(p, length, i, out);
    }
    while (i < length) i += EncodeAt(p, length, i, out);
    return out;
}

SSSE3_TARGET char* EncodeSsse3(const uint16_t* p, size_t length, char* out) { return Encode<true>(p, length, out); }

}  // namespace

size_t Utf8LengthOfUtf16(const wchar_t* text, size_t length) {
    const uint16_t* p = reinterpret_cast<const uint16_t*>(text);
    size_t extra = 0, i = 0;
    // Per lane: one more byte above U+007F and another above U+07FF, summed in 16-bit lanes
    // (at most 2 a step) and folded into extra while they still read as positive.
    __m128i lanes = _mm_setzero_si128();
    int steps = 0;
    auto fold = [&] {
        const __m128i pairs = _mm_madd_epi16(lanes, _mm_set1_epi16(1));
        alignas(16) int32_t sums[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(sums), pairs);
        extra += static_cast<size_t>(sums[0]) + sums[1] + sums[2] + sums[3];
        lanes = _mm_setzero_si128();
        steps = 0;
    };
    while (i + 8 <= length) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (!HasSurrogate(v)) {
            lanes = _mm_sub_epi16(_mm_sub_epi16(lanes, Above(v, 0x7F)), Above(v, 0x7FF));
            i += 8;
            if (++steps == 8192) fold();
            continue;
        }
        // A pair may take one unit past these eight.
        for (const size_t end = i + 8; i < end;) {
            size_t units = 1;
            extra += ExtraBytesAt(p, length, i, &units);
            i += units;
        }
    }
    fold();
    while (i < length) {
        size_t units = 1;
        extra += ExtraBytesAt(p, length, i, &units);
        i += units;
    }
    return length + extra;
}

char* EncodeUtf16AsUtf8(const wchar_t* text, size_t length, char* out) {
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    const uint16_t* p = reinterpret_cast<const uint16_t*>(text);
    return ssse3 ? EncodeSsse3(p, length, out) : Encode<false>(p, length, out);
}
