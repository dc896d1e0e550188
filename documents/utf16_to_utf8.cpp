// UTF-16 to UTF-8 without the platform converter, so the save of a large text converts at
// memory speed: runs of ASCII go eight units at a time, everything else one character at a time.
#include "documents/encoding.h"

#include <emmintrin.h>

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

inline int CountLanes(__m128i mask) { return __builtin_popcount(_mm_movemask_epi8(mask)) / 2; }

}  // namespace

size_t Utf8LengthOfUtf16(const wchar_t* text, size_t length) {
    const uint16_t* p = reinterpret_cast<const uint16_t*>(text);
    size_t extra = 0, i = 0;
    while (i + 8 <= length) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (!HasSurrogate(v)) {
            // One more byte above U+007F and another above U+07FF.
            extra += CountLanes(Above(v, 0x7F)) + CountLanes(Above(v, 0x7FF));
            i += 8;
            continue;
        }
        // A pair may take one unit past these eight.
        for (const size_t end = i + 8; i < end;) {
            size_t units = 1;
            extra += ExtraBytesAt(p, length, i, &units);
            i += units;
        }
    }
    while (i < length) {
        size_t units = 1;
        extra += ExtraBytesAt(p, length, i, &units);
        i += units;
    }
    return length + extra;
}

char* EncodeUtf16AsUtf8(const wchar_t* text, size_t length, char* out) {
    const uint16_t* p = reinterpret_cast<const uint16_t*>(text);
    size_t i = 0;
    while (i + 8 <= length) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (_mm_movemask_epi8(Above(v, 0x7F)) == 0) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v, v));
            out += 8;
            i += 8;
            continue;
        }
        for (const size_t end = i + 8; i < end;) i += EncodeAt(p, length, i, out);
    }
    while (i < length) i += EncodeAt(p, length, i, out);
    return out;
}
