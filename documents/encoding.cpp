// Encoding and line-end detection over raw bytes (no platform calls).
#include "documents/encoding.h"
#include "documents/encoding_scan.h"

#include <emmintrin.h>

#include <cstring>

namespace {

constexpr uint64_t Ones = 0x0101010101010101ull;
constexpr uint64_t HighBits = 0x8080808080808080ull;
constexpr uint64_t LowSeven = 0x7F7F7F7F7F7F7F7Full;

inline uint64_t LoadWord(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);  // x86-64 is little endian: byte 0 is the low byte
    return v;
}

// Bit 7 of every byte of v that equals c, exact for any byte values (no borrow between bytes).
inline uint64_t BytesEqual(uint64_t v, uint8_t c) {
    uint64_t x = v ^ (Ones * c);
    return ~(((x & LowSeven) + LowSeven) | x) & HighBits;
}

// Number of bytes flagged in a mask that has only bit 7 of bytes set.
inline int64_t FlagCount(uint64_t m) { return (int64_t)(((m >> 7) * Ones) >> 56); }

// Length of the well-formed UTF-8 sequence at p (p[0] >= 0x80) within avail bytes, or 0 when
// it is malformed: the same rules as the platform's strict conversion.
inline int SequenceLength(const uint8_t* p, size_t avail) {
    uint8_t b0 = p[0];
    if (b0 < 0xC2) return 0;  // continuation byte, or overlong C0/C1 lead
    if (b0 < 0xE0) return (avail >= 2 && (p[1] & 0xC0) == 0x80) ? 2 : 0;
    if (b0 < 0xF0) {
        if (avail < 3) return 0;
        uint8_t lo = b0 == 0xE0 ? 0xA0 : 0x80;  // E0 80..9F is overlong
        uint8_t hi = b0 == 0xED ? 0x9F : 0xBF;  // ED A0..BF are surrogates
        return (p[1] >= lo && p[1] <= hi && (p[2] & 0xC0) == 0x80) ? 3 : 0;
    }
    if (b0 < 0xF5) {
        if (avail < 4) return 0;
        uint8_t lo = b0 == 0xF0 ? 0x90 : 0x80;  // F0 80..8F is overlong
        uint8_t hi = b0 == 0xF4 ? 0x8F : 0xBF;  // F4 90.. is above U+10FFFF
        return (p[1] >= lo && p[1] <= hi && (p[2] & 0xC0) == 0x80 && (p[3] & 0xC0) == 0x80) ? 4 : 0;
    }
    return 0;
}

// How many bytes from p (p[0] >= 0x80, not a well-formed sequence) stand for one malformed
// character: a lead byte with the continuation bytes that still fit it (a sequence cut short)
// is one, like a byte that fits nothing.
inline size_t MalformedLength(const uint8_t* p, size_t avail) {
    const uint8_t b0 = p[0];
    size_t needed = 0;
    uint8_t lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (b0 >= 0xC2 && b0 < 0xE0) {
        needed = 2;
    } else if (b0 >= 0xE0 && b0 < 0xF0) {
        needed = 3;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 < 0xF5) {
        needed = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    }
    size_t length = 1;
    if (length < needed && length < avail && p[1] >= lo && p[1] <= hi) ++length;
    while (length > 1 && length < needed && length < avail && (p[length] & 0xC0) == 0x80) ++length;
    return length;
}

}  // namespace

void LineEndTally::Byte(uint8_t b) {
    LfTotal += b == '\n';
    CrTotal += b == '\r';
    Pairs += (b == '\n') & PreviousCr;
    PreviousCr = b == '\r';
}

void LineEndTally::Word(uint64_t v) {
    uint64_t cr = BytesEqual(v, '\r');
    uint64_t lf = BytesEqual(v, '\n');
    CrTotal += FlagCount(cr);
    LfTotal += FlagCount(lf);
    Pairs += FlagCount((cr << 8) & lf) + (PreviousCr & (int)((lf >> 7) & 1));
    PreviousCr = (int)(cr >> 63);
}

void ScanUtf8Portable(const uint8_t* bytes, size_t n, size_t start, int& valid, LineEndTally& tally) {
    size_t e = start;
    while (valid && e + 8 <= n) {
        uint64_t v = LoadWord(bytes + e);
        if ((v & HighBits) == 0) {
            tally.Word(v);
            e += 8;
        } else if (bytes[e] & 0x80) {
            int len = SequenceLength(bytes + e, n - e);
            if (len == 0) {
                valid = 0;  // go on counting line ends from the very next byte
                len = 1;
            }
            tally.PreviousCr = 0;
            e += len;
        } else {
            tally.Byte(bytes[e]);
            e += 1;
        }
    }
    while (valid && e < n) {
        uint8_t b = bytes[e];
        if (b < 0x80) {
            tally.Byte(b);
            e += 1;
            continue;
        }
        int len = SequenceLength(bytes + e, n - e);
        if (len == 0) {
            valid = 0;
            len = 1;
        }
        tally.PreviousCr = 0;
        e += len;
    }
    // Once the bytes are known not to be UTF-8 only the line ends matter.
    for (; e + 8 <= n; e += 8) tally.Word(LoadWord(bytes + e));
    for (; e < n; ++e) tally.Byte(bytes[e]);
}

void ScanUtf8AndLineEnds(const uint8_t* bytes, size_t length, int* valid, int64_t* crlf, int64_t* lf,
                         int64_t* cr) {
    int ok = 1;
    LineEndTally tally;
    if (bytes && length) ScanUtf8Fast(bytes, length, ok, tally);
    if (valid) *valid = ok;
    if (crlf) *crlf = tally.Pairs;
    if (lf) *lf = tally.LfTotal - tally.Pairs;
    if (cr) *cr = tally.CrTotal - tally.Pairs;
}

int ClassifyLineEnds(int64_t crlf, int64_t lf, int64_t cr, int withoutLineEnds) {
    if (crlf == 0 && lf == 0 && cr == 0) return withoutLineEnds;
    if (crlf > 0 && lf > 0) return EolMixed;
    if (cr > 0) return (crlf > 0 || lf > 0) ? EolMixed : EolCr;
    return lf > crlf ? EolLf : EolCrlf;
}

namespace {

template <typename UnitAt>
int ClassifyUnits(size_t count, UnitAt unitAt, int withoutLineEnds) {
    int64_t crlf = 0, lf = 0, cr = 0;
    for (size_t i = 0; i < count; ++i) {
        unsigned u = unitAt(i);
        if (u == '\r') {
            if (i + 1 < count && unitAt(i + 1) == '\n') {
                ++crlf;
                ++i;
            } else {
                ++cr;
            }
        } else if (u == '\n') {
            ++lf;
        }
    }
    return ClassifyLineEnds(crlf, lf, cr, withoutLineEnds);
}

}  // namespace

int LineEndKindOfUtf8(const char* bytes, size_t length, int withoutLineEnds, int* wellFormed) {
    int64_t crlf = 0, lf = 0, cr = 0;
    ScanUtf8AndLineEnds(reinterpret_cast<const uint8_t*>(bytes), length, wellFormed, &crlf, &lf, &cr);
    return ClassifyLineEnds(crlf, lf, cr, withoutLineEnds);
}

// Eight units at a time: every CR, every LF and every CR directly followed by an LF are
// counted in 16-bit lanes (a step adds at most 1 to each), folded before they can overflow.
// A pair takes one of each, so what is left are the lone ones. A whole document's text is
// classified after each save, so this runs at memory speed.
int LineEndKindOfText(const wchar_t* text, size_t length, int withoutLineEnds) {
    const uint16_t* p = reinterpret_cast<const uint16_t*>(text);
    int64_t crTotal = 0, lfTotal = 0, pairs = 0;
    const __m128i crs = _mm_set1_epi16('\r'), lfs = _mm_set1_epi16('\n'), ones = _mm_set1_epi16(1);
    __m128i crLanes = _mm_setzero_si128(), lfLanes = _mm_setzero_si128(), pairLanes = _mm_setzero_si128();
    auto sum = [&](__m128i& lanes) {
        alignas(16) int32_t parts[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(parts), _mm_madd_epi16(lanes, ones));
        lanes = _mm_setzero_si128();
        return static_cast<int64_t>(parts[0]) + parts[1] + parts[2] + parts[3];
    };
    size_t i = 0;
    int steps = 0;
    // Each block also reads the unit after it, so a pair across two blocks counts in the block of its CR.
    for (; i + 9 <= length; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        const __m128i cr = _mm_cmpeq_epi16(v, crs);
        crLanes = _mm_sub_epi16(crLanes, cr);
        lfLanes = _mm_sub_epi16(lfLanes, _mm_cmpeq_epi16(v, lfs));
        pairLanes = _mm_sub_epi16(pairLanes, _mm_and_si128(cr, _mm_cmpeq_epi16(next, lfs)));
        if (++steps == 16384) {
            crTotal += sum(crLanes);
            lfTotal += sum(lfLanes);
            pairs += sum(pairLanes);
            steps = 0;
        }
    }
    crTotal += sum(crLanes);
    lfTotal += sum(lfLanes);
    pairs += sum(pairLanes);
    for (; i < length; ++i) {
        if (p[i] == '\r') {
            ++crTotal;
            if (i + 1 < length && p[i + 1] == '\n') ++pairs;
        } else if (p[i] == '\n') {
            ++lfTotal;
        }
    }
    return ClassifyLineEnds(pairs, lfTotal - pairs, crTotal - pairs, withoutLineEnds);
}

int JudgeUtf8Reading(const uint8_t* bytes, size_t n) {
    if (!bytes) n = 0;
    int64_t sequences = 0, malformed = 0;
    size_t e = 0;
    while (e < n) {
        if (e + 8 <= n && (LoadWord(bytes + e) & HighBits) == 0) {
            e += 8;
        } else if (bytes[e] < 0x80) {
            ++e;
        } else if (const int len = SequenceLength(bytes + e, n - e)) {
            ++sequences;
            e += len;
        } else {
            ++malformed;
            e += MalformedLength(bytes + e, n - e);
        }
    }
    if (malformed == 0) return Utf8WellFormed;
    return sequences > malformed ? Utf8WithMalformedBytes : Utf8NotText;
}

void DetectEncodingAndEol(const uint8_t* bytes, size_t n, int* encoding, int* eol, int withoutLineEnds,
                          int* malformed) {
    if (!bytes) n = 0;
    bool le = n >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
    bool be = n >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
    if (le || be) {
        if (encoding) *encoding = le ? EncodingUtf16Le : EncodingUtf16Be;
        if (malformed) *malformed = 0;
        if (eol) {
            const uint8_t* units = bytes + 2;
            size_t count = (n - 2) / 2;  // a trailing odd byte is ignored
            if (le)
                *eol = ClassifyUnits(
                    count, [units](size_t i) { return (unsigned)(units[2 * i] | units[2 * i + 1] << 8); }, withoutLineEnds);
            else
                *eol = ClassifyUnits(
                    count, [units](size_t i) { return (unsigned)(units[2 * i] << 8 | units[2 * i + 1]); }, withoutLineEnds);
        }
        return;
    }
    bool bom = n > 2 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
    size_t skip = bom ? 3 : 0;
    int valid = 1;
    int64_t crlf = 0, lf = 0, cr = 0;
    ScanUtf8AndLineEnds(bytes + skip, n - skip, encoding || malformed ? &valid : nullptr, &crlf, &lf, &cr);
    // Only bytes that are not UTF-8 throughout are counted again. Text behind a UTF-8 mark is
    // UTF-8 whatever it holds: the mark says so.
    const int reading = valid ? Utf8WellFormed : bom ? Utf8WithMalformedBytes : JudgeUtf8Reading(bytes, n);
    if (encoding) *encoding = reading == Utf8NotText ? EncodingAnsi : bom ? EncodingUtf8Bom : EncodingUtf8;
    if (malformed) *malformed = reading == Utf8WithMalformedBytes ? 1 : 0;
    if (eol) *eol = ClassifyLineEnds(crlf, lf, cr, withoutLineEnds);
}
