// The one way the stores write a string, in UTF-16 and, for the crash snapshot's texts, in
// UTF-8 sixteen bytes at a time; both read the same table of escapes.
#include "documents/json_text.h"

#include <cstdint>
#include <cstring>
#include <emmintrin.h>

namespace {

// Bytes that need an escape: the controls, the quote and the backslash. Sixteen at a time.
inline int SpecialMask(__m128i v) {
    const __m128i controls = _mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(0x1F)), _mm_set1_epi8(0x1F));
    const __m128i quote = _mm_cmpeq_epi8(v, _mm_set1_epi8('"'));
    const __m128i backslash = _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'));
    return _mm_movemask_epi8(_mm_or_si128(controls, _mm_or_si128(quote, backslash)));
}

// For every byte, what the quoted text holds in its place: the byte itself or its escape,
// padded to eight bytes so that one store writes any of them.
struct EscapeTable {
    char Bytes[256][8];
    uint8_t Length[256];
    constexpr EscapeTable() : Bytes{}, Length{} {
        const char hex[] = "0123456789abcdef";
        for (int c = 0; c < 256; ++c) {
            char* b = Bytes[c];
            const char* shortForm = c == '\t' ? "t" : c == '\n' ? "n" : c == '\r' ? "r" : c == '"' ? "\"" : c == '\\' ? "\\" : nullptr;
            if (shortForm) {
                b[0] = '\\';
                b[1] = shortForm[0];
                Length[c] = 2;
            } else if (c < 32) {
                b[0] = '\\';
                b[1] = 'u';
                b[2] = '0';
                b[3] = '0';
                b[4] = hex[c >> 4];
                b[5] = hex[c & 15];
                Length[c] = 6;
            } else {
                b[0] = static_cast<char>(c);
                Length[c] = 1;
            }
        }
    }
};
constexpr EscapeTable Escapes;

inline char* WriteByte(char* w, unsigned char c) {
    std::memcpy(w, Escapes.Bytes[c], 8);
    return w + Escapes.Length[c];
}

// Controls that take the six-byte \u00XX form: all but tab, line feed and carriage return.
inline int LongEscapeMask(__m128i v) {
    const __m128i controls = _mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(0x1F)), _mm_set1_epi8(0x1F));
    const __m128i shortOnes = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')),
                                           _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')),
                                                        _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
    return _mm_movemask_epi8(_mm_andnot_si128(shortOnes, controls));
}

}  // namespace

std::wstring QuoteJsonString(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size() + text.size() / 8 + 2);
    out += L'"';
    for (const wchar_t c : text) {
        if (c < 128) out.append(Escapes.Bytes[c], Escapes.Bytes[c] + Escapes.Length[c]);
        else out += c;
    }
    out += L'"';
    return out;
}

void AppendJsonStringUtf8(std::string& out, const char* bytes, size_t length) {
    const size_t base = out.size();
    out.resize(base + length + EscapedUtf8Extra(bytes, length) + 2);
    char* w = out.data() + base;
    *w++ = '"';
    w = WriteEscapedUtf8(w, bytes, length);
    *w = '"';
}

size_t EscapedUtf8Extra(const char* bytes, size_t length) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    size_t extra = 0, i = 0;
    for (; i + 16 <= length; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const int mask = SpecialMask(v);
        if (!mask) continue;
        extra += __builtin_popcount(mask) + 4 * __builtin_popcount(LongEscapeMask(v));
    }
    for (; i < length; ++i) extra += Escapes.Length[p[i]] - 1;
    return extra;
}

// 16-byte blocks with nothing to escape are copied whole, and in the others each run before an
// escape is one 16-byte copy. The stores of a block reach at most 16 bytes past its output;
// the last 16 to 31 bytes go one at a time with exact stores that cover that reach, so nothing
// past the returned end is touched and pieces of one text can be written side by side at once.
char* WriteEscapedUtf8(char* w, const char* bytes, size_t length) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    size_t i = 0;
    for (; i + 32 <= length; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        int mask = SpecialMask(v);
        if (!mask) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(w), v);
            w += 16;
            continue;
        }
        int from = 0;
        do {
            const int k = __builtin_ctz(mask);
            mask &= mask - 1;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(w), _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + from)));
            w = WriteByte(w + (k - from), p[i + k]);
            from = k + 1;
        } while (mask);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w), _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + from)));
        w += 16 - from;
    }
    for (; i < length; ++i) {
        const unsigned char c = p[i];
        std::memcpy(w, Escapes.Bytes[c], Escapes.Length[c]);
        w += Escapes.Length[c];
    }
    return w;
}
