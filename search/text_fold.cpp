/*
 * Builds case-folding tables once, on first use, from the editing component's CaseConvert, and
 * answers fold, case-mate and single-character case queries from them. The FoldTables constructor
 * fills four things: a fold for every BMP unit, a sorted list of folds beyond the BMP, a sorted
 * list of (fold, source) pairs, and a flag for each ASCII unit that some non-ASCII character folds
 * to. Tables() holds the single static instance that FoldCase, FoldCaseText, FoldsWithinAscii and
 * CaseMates read. UpperCaseOf and LowerCaseOf skip the tables and call CaseConvert on every call.
 */
#include "search/text_fold.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "CaseConvert.h"

#include "base/ascii_case.h"

namespace {

// One code point from UTF-8 that holds exactly one; 0 otherwise.
char32_t SingleCodePoint(const char* utf8) {
    // Lead bytes of 0xF0 and above keep 3 bits and expect 3 continuation bytes, 0xE0 and above
    // keep 4 bits and expect 2, 0xC0 and above keep 5 bits and expect 1; smaller bytes stand
    // alone. For example, C3 A9 gives 0xC3&0x1F = 3, then (3<<6)|0x29 = 0xE9.
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    if (!s || !s[0]) return 0;
    char32_t c = s[0];
    int trail = 0;
    if (c >= 0xF0) c &= 0x07, trail = 3;
    else if (c >= 0xE0) c &= 0x0F, trail = 2;
    else if (c >= 0xC0) c &= 0x1F, trail = 1;
    for (int i = 1; i <= trail; ++i) {
        // A terminating NUL fails this test too, so a truncated sequence never reads past its end.
        if ((s[i] & 0xC0) != 0x80) return 0;
        c = (c << 6) | (s[i] & 0x3F);
    }
    // A further byte means the text holds more than one character (as "ss" does), which is
    // reported as 0.
    return s[trail + 1] ? 0 : c;
}

bool Astral(char32_t c) { return c >= 0x10000; }

struct FoldTables {
    std::vector<wchar_t> Bmp;                            // every BMP unit's fold
    std::vector<std::pair<char32_t, char32_t>> Others;   // folds beyond the BMP, sorted
    std::vector<std::pair<char32_t, char32_t>> Mates;    // (fold, a character folding to it), sorted
    bool AsciiShared[128] = {};                          // an ASCII unit that a character beyond ASCII folds to

    // Bmp starts as the identity, so any unit without a fold, surrogates included, maps to itself.
    FoldTables() : Bmp(0x10000) {
        for (char32_t c = 0; c < 0x10000; ++c) Bmp[c] = static_cast<wchar_t>(c);
        for (char32_t c = 'A'; c <= 'Z'; ++c) {
            Bmp[c] = static_cast<wchar_t>(c + 32);
            // Mates entries are (fold, source), so here each lower-case letter lists its upper
            // case.
            Mates.emplace_back(c + 32, c);
        }
        // No character beyond the first two planes has a case.
        for (char32_t c = 0x80; c < 0x20000; ++c) {
            if (c >= 0xD800 && c < 0xE000) continue;
            using Scintilla::Internal::CaseConversion;
            const char* full = Scintilla::Internal::CaseConvert(static_cast<int>(c), CaseConversion::fold);
            char32_t folded = SingleCodePoint(full);
            // A character whose full fold is several (ẞ to ss) folds simply to its lower case
            // when that is one character (ẞ to ß), as Unicode's simple folding has it.
            if (full && !folded)
                folded = SingleCodePoint(Scintilla::Internal::CaseConvert(static_cast<int>(c), CaseConversion::lower));
            // Skips folds that would cross the BMP boundary, so a fold never changes a character's
            // UTF-16 length.
            if (!folded || folded == c || Astral(folded) != Astral(c)) continue;
            if (Astral(c)) Others.emplace_back(c, folded);
            else Bmp[c] = static_cast<wchar_t>(folded);
            Mates.emplace_back(folded, c);
            if (folded < 0x80) AsciiShared[folded] = true;
        }
        for (char32_t c = 'a'; c <= 'z'; ++c) AsciiShared[c - 32] = AsciiShared[c];
        // Sorting groups every source of one fold together for the lower_bound in CaseMates;
        // Others needs no sort because it is appended in rising order of c.
        std::sort(Mates.begin(), Mates.end());
    }
};

const FoldTables& Tables() {
    static const FoldTables tables;
    return tables;
}

}  // namespace

void PrepareCaseFolding() { Tables(); }

char32_t FoldCase(char32_t c) {
    // ASCII is answered without building or reading the tables.
    if (c < 0x80) return LowerAsciiLetter(c);
    const FoldTables& tables = Tables();
    if (c < 0x10000) return tables.Bmp[c];
    // Pairing c with 0 finds the first entry whose key is c, if one exists.
    const auto it = std::lower_bound(tables.Others.begin(), tables.Others.end(), std::make_pair(c, char32_t(0)));
    return it != tables.Others.end() && it->first == c ? it->second : c;
}

std::wstring FoldCaseText(std::wstring_view text) {
    const FoldTables& tables = Tables();
    std::wstring folded(text);
    for (size_t i = 0; i < folded.size(); ++i) {
        const wchar_t unit = folded[i];
        if (unit < 0x80) {  // most text: no table look-up
            // Unsigned wrap-around keeps the test to one comparison: below 'A' the difference
            // wraps to a huge value, and 'a' gives 0x20, so only A–Z fall under 26 and gain 32.
            folded[i] = static_cast<wchar_t>(unit + (static_cast<unsigned>(unit - L'A') < 26u ? 32 : 0));
        } else if ((unit & 0xFC00) == 0xD800 && i + 1 < folded.size() && (folded[i + 1] & 0xFC00) == 0xDC00) {
            // For example, D83D DE00 gives 0x10000 + (0x3D<<10) + 0x200 = 0x1F600.
            const char32_t c = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (folded[i + 1] - 0xDC00u);
            const char32_t f = FoldCase(c);
            // Others maps only astral to astral, so f is astral and can be re-encoded as a pair in
            // the same two units.
            folded[i] = static_cast<wchar_t>(0xD800 + ((f - 0x10000) >> 10));
            folded[++i] = static_cast<wchar_t>(0xDC00 + ((f - 0x10000) & 0x3FF));
        } else {
            folded[i] = tables.Bmp[unit];
        }
    }
    return folded;
}

// Returns false for any unit that some non-ASCII character folds to, and for everything at or
// above 0x80.
bool FoldsWithinAscii(wchar_t unit) { return unit < 0x80 && !Tables().AsciiShared[unit]; }

std::u32string CaseMates(char32_t c) {
    const FoldTables& tables = Tables();
    const char32_t folded = FoldCase(c);
    // The fold comes first, followed by every source recorded for it; for 'a' that gives "aA".
    std::u32string mates(1, folded);
    auto it = std::lower_bound(tables.Mates.begin(), tables.Mates.end(), std::make_pair(folded, char32_t(0)));
    for (; it != tables.Mates.end() && it->first == folded; ++it) mates.push_back(it->second);
    return mates;
}

char32_t UpperCaseOf(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    // A result longer than one character (as for ß) decodes to 0, and the character is then
    // returned unchanged.
    const char32_t upper = SingleCodePoint(
        Scintilla::Internal::CaseConvert(static_cast<int>(c), Scintilla::Internal::CaseConversion::upper));
    return upper ? upper : c;
}

char32_t LowerCaseOf(char32_t c) {
    if (c < 0x80) return LowerAsciiLetter(c);
    const char32_t lower = SingleCodePoint(
        Scintilla::Internal::CaseConvert(static_cast<int>(c), Scintilla::Internal::CaseConversion::lower));
    return lower ? lower : c;
}
