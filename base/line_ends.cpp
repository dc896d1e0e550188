// Line ends are looked for a block of units at a time: find in files, the outline and quick open
// cut whole files into lines, and the C runtime's memchr goes unit by unit.
#include "base/line_ends.h"

#include <emmintrin.h>

#include <cstdint>

namespace {

template <typename Char>
struct Blocks;

template <>
struct Blocks<char> {
    static constexpr size_t Width = 16;
    // One bit per unit of the block at p that equals c.
    static unsigned Equal(const char* p, char c) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(c))));
    }
};

template <>
struct Blocks<wchar_t> {
    static constexpr size_t Width = 8;
    static unsigned Equal(const wchar_t* p, wchar_t c) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i equal = _mm_cmpeq_epi16(block, _mm_set1_epi16(static_cast<short>(c)));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(equal, _mm_setzero_si128())));
    }
};

template <typename Char>
size_t FindLineEndIn(std::basic_string_view<Char> text, size_t from) {
    using B = Blocks<Char>;
    const Char* p = text.data();
    const size_t n = text.size();
    size_t pos = from;
    for (; pos + B::Width <= n; pos += B::Width) {
        const unsigned mask = B::Equal(p + pos, Char('\n')) | B::Equal(p + pos, Char('\r'));
        if (mask) return pos + static_cast<size_t>(__builtin_ctz(mask));
    }
    for (; pos < n; ++pos) {
        if (IsLineEndCharacter(static_cast<char32_t>(p[pos]))) return pos;
    }
    return n;
}

// Counts the line ends that close before `to` and returns the index after the last one (from
// when none). A CR just before `to` whose LF lies at `to` ends its line only there, so it is
// not counted.
template <typename Char>
size_t StartOfLineHoldingIn(std::basic_string_view<Char> text, size_t from, size_t to, int64_t& count) {
    using B = Blocks<Char>;
    const Char* p = text.data();
    const size_t n = text.size();
    if (to > n) to = n;
    size_t after = from, pos = from;
    for (; pos + B::Width <= to; pos += B::Width) {
        const unsigned lfs = B::Equal(p + pos, Char('\n'));
        const unsigned crs = B::Equal(p + pos, Char('\r'));
        if (!(lfs | crs)) continue;
        // A CR followed by an LF is one line end, counted at its LF.
        const bool lfNext = pos + B::Width < n && p[pos + B::Width] == Char('\n');
        const unsigned lfAfter = (lfs >> 1) | (lfNext ? 1u << (B::Width - 1) : 0u);
        const unsigned ends = lfs | (crs & ~lfAfter);
        if (!ends) continue;
        count += __builtin_popcount(ends);
        after = pos + 32 - static_cast<size_t>(__builtin_clz(ends));
    }
    for (; pos < to; ++pos) {
        if (p[pos] == Char('\n') || (p[pos] == Char('\r') && !(pos + 1 < n && p[pos + 1] == Char('\n')))) {
            ++count;
            after = pos + 1;
        }
    }
    return after;
}

}  // namespace

size_t FindLineEnd(std::string_view text, size_t from) { return FindLineEndIn(text, from); }
size_t FindLineEnd(std::wstring_view text, size_t from) { return FindLineEndIn(text, from); }

size_t StartOfLineHolding(std::string_view text, size_t from, size_t to, int* count) {
    int64_t passed = 0;
    const size_t start = StartOfLineHoldingIn(text, from, to, passed);
    *count += static_cast<int>(passed);
    return start;
}
size_t StartOfLineHolding(std::wstring_view text, size_t from, size_t to, int* count) {
    int64_t passed = 0;
    const size_t start = StartOfLineHoldingIn(text, from, to, passed);
    *count += static_cast<int>(passed);
    return start;
}

int64_t CountLineEnds(std::string_view text) {
    int64_t count = 0;
    StartOfLineHoldingIn(text, 0, text.size(), count);
    return count;
}
int64_t CountLineEnds(std::wstring_view text) {
    int64_t count = 0;
    StartOfLineHoldingIn(text, 0, text.size(), count);
    return count;
}
