// UTF-8 to UTF-16 without the platform converter: every caller that turns a tab's bytes into
// text gets the same characters on every system. A byte that begins no well-formed sequence
// becomes one U+FFFD and the next byte is read afresh, so a malformed byte never takes the
// characters after it with it (the editor shows such a byte as one byte code, too).
#include "documents/encoding.h"

#include <climits>
#include <cstring>

namespace {

inline bool Continuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// The length of the well-formed sequence at p (at most `left` bytes), 0 when there is none:
// no overlong forms, no surrogates, nothing above U+10FFFF.
inline size_t SequenceLength(const uint8_t* p, size_t left) {
    const uint8_t b = p[0];
    if (b >= 0xC2 && b <= 0xDF) return left >= 2 && Continuation(p[1]) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (left < 3 || !Continuation(p[2])) return 0;
        const uint8_t lo = b == 0xE0 ? 0xA0 : 0x80, hi = b == 0xED ? 0x9F : 0xBF;
        return p[1] >= lo && p[1] <= hi ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (left < 4 || !Continuation(p[2]) || !Continuation(p[3])) return 0;
        const uint8_t lo = b == 0xF0 ? 0x90 : 0x80, hi = b == 0xF4 ? 0x8F : 0xBF;
        return p[1] >= lo && p[1] <= hi ? 4 : 0;
    }
    return 0;
}

std::wstring Decode(const uint8_t* p, size_t n) {
    // No byte gives more than one unit (a four-byte character gives two).
    std::wstring text(n, L'\0');
    wchar_t* out = text.data();
    size_t i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                for (int k = 0; k < 8; ++k) out[k] = static_cast<wchar_t>(p[i + k]);
                out += 8;
                i += 8;
                continue;
            }
        }
        const uint8_t b = p[i];
        if (b < 0x80) {
            *out++ = static_cast<wchar_t>(b);
            ++i;
            continue;
        }
        switch (SequenceLength(p + i, n - i)) {
        case 2:
            *out++ = static_cast<wchar_t>((b & 0x1F) << 6 | (p[i + 1] & 0x3F));
            i += 2;
            break;
        case 3:
            *out++ = static_cast<wchar_t>((b & 0x0F) << 12 | (p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F));
            i += 3;
            break;
        case 4: {
            const uint32_t c =
                (b & 0x07u) << 18 | (p[i + 1] & 0x3Fu) << 12 | (p[i + 2] & 0x3Fu) << 6 | (p[i + 3] & 0x3Fu);
            *out++ = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            *out++ = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            i += 4;
            break;
        }
        default:
            *out++ = L'\uFFFD';
            ++i;
            break;
        }
    }
    text.resize(static_cast<size_t>(out - text.data()));
    return text;
}

}  // namespace

std::wstring Utf8BytesToUtf16(const char* bytes, size_t length) {
    if (!bytes || length == 0 || length > static_cast<size_t>(INT_MAX)) return std::wstring();
    return Decode(reinterpret_cast<const uint8_t*>(bytes), length);
}

bool IsWellFormedUtf8(const char* bytes, size_t length) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes);
    size_t i = 0;
    while (i < length) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const size_t n = SequenceLength(p + i, length - i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::wstring Utf8ToUtf16(const char* text) {
    if (!text) return std::wstring();
    return Utf8BytesToUtf16(text, std::strlen(text));
}
