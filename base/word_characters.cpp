// The word characters are asked of PCRE2 itself, so that whole-word tests and expressions never
// disagree, one bit per code point. Each plane is filled when first looked at: most text never
// leaves the first.
#include "base/word_characters.h"

#include <pcre2.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace {

class WordCharacterTable {
public:
    WordCharacterTable() : Bits(0x110000 / 32, 0) {
        const std::wstring pattern = std::wstring(WordCharacterClass) + L"+";
        int error = 0;
        PCRE2_SIZE errorOffset = 0;
        Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR16>(pattern.data()), pattern.size(), PCRE2_UTF | PCRE2_UCP,
                             &error, &errorOffset, nullptr);
        if (Code) pcre2_jit_compile(Code, PCRE2_JIT_COMPLETE);
    }
    WordCharacterTable(const WordCharacterTable&) = delete;
    WordCharacterTable& operator=(const WordCharacterTable&) = delete;
    ~WordCharacterTable() { pcre2_code_free(Code); }

    bool Has(char32_t c) {
        const char32_t plane = c >> 16;
        if (plane > 16) return false;
        std::call_once(Filled[plane], [this, plane] { Fill(plane); });
        return (Bits[c >> 5] >> (c & 31) & 1u) != 0;
    }

private:
    void Set(char32_t c) { Bits[c >> 5] |= 1u << (c & 31); }

    // Every code point of the plane in a row (surrogates left out), then each run of word
    // characters in it.
    void Fill(char32_t plane) {
        pcre2_match_data* data = Code ? pcre2_match_data_create(1, nullptr) : nullptr;
        if (!data) return;  // out of memory: ASCII's words at least, which need no table
        std::vector<uint16_t> text;
        text.reserve(plane ? 0x20000 : 0x10000);
        for (char32_t c = plane << 16; c < ((plane + 1) << 16); ++c) {
            if (c >= 0xD800 && c < 0xE000) continue;
            if (c < 0x10000) {
                text.push_back(static_cast<uint16_t>(c));
            } else {
                text.push_back(static_cast<uint16_t>(0xD800 + ((c - 0x10000) >> 10)));
                text.push_back(static_cast<uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            }
        }
        // The code point at a unit offset of the plane's text.
        auto pointAt = [plane](PCRE2_SIZE unit) -> char32_t {
            if (plane) return (plane << 16) + static_cast<char32_t>(unit / 2);
            return static_cast<char32_t>(unit < 0xD800 ? unit : unit + 0x800);
        };
        PCRE2_SIZE from = 0;
        while (from < text.size() &&
               pcre2_match(Code, text.data(), text.size(), from, PCRE2_NO_UTF_CHECK, data, nullptr) > 0) {
            const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
            for (PCRE2_SIZE i = ovector[0]; i < ovector[1]; i += plane ? 2 : 1) Set(pointAt(i));
            from = ovector[1] > ovector[0] ? ovector[1] : ovector[0] + 1;
        }
        pcre2_match_data_free(data);
    }

    pcre2_code* Code = nullptr;
    std::array<std::once_flag, 17> Filled;
    std::vector<uint32_t> Bits;
};

bool IsHighSurrogate(wchar_t c) { return (c & 0xFC00) == 0xD800; }
bool IsLowSurrogate(wchar_t c) { return (c & 0xFC00) == 0xDC00; }
char32_t PairValue(wchar_t high, wchar_t low) {
    return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
}

}  // namespace

bool IsWordCharacterBeyondAscii(char32_t c) {
    static WordCharacterTable table;
    return table.Has(c);
}

bool IsWordCharacterAt(std::wstring_view text, size_t at) {
    if (at >= text.size()) return false;
    const wchar_t c = text[at];
    if (IsHighSurrogate(c))
        return at + 1 < text.size() && IsLowSurrogate(text[at + 1]) && IsWordCharacter(PairValue(c, text[at + 1]));
    if (IsLowSurrogate(c))
        return at > 0 && IsHighSurrogate(text[at - 1]) && IsWordCharacter(PairValue(text[at - 1], c));
    return IsWordCharacter(c);
}
