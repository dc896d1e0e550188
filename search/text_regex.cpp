#include "search/text_regex.h"

#include "documents/compiled_regex.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

namespace {
// The pattern may switch caseless matching on for some of its parts ("(?i)", "(?i:...)"), so
// PCRE2's required unit may be one that matches in either case. Text that merely looks like such
// a group (inside \Q...\E, say) only makes the answer cautious.
bool MayTurnCaselessOn(std::wstring_view pattern) {
    for (size_t at = pattern.find(L"(?"); at != std::wstring_view::npos; at = pattern.find(L"(?", at + 1)) {
        bool caseless = false;
        size_t i = at + 2;
        for (; i < pattern.size(); ++i) {
            const wchar_t c = pattern[i];
            if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'^' || c == L'-')) break;
            if (c == L'i') caseless = true;
        }
        if (caseless && i < pattern.size() && (pattern[i] == L')' || pattern[i] == L':')) return true;
    }
    return false;
}
// Which code points a run of a class takes under PCRE2_UCP, one bit each, asked of the engine
// itself so that tests of characters and expressions never disagree. Each plane is filled when
// first looked at: most text never leaves the first.
class WordCharacterTable {
public:
    explicit WordCharacterTable(std::u16string_view pattern) : Bits(0x110000 / 32, 0) {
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

    // Every code point of the plane in a row (surrogates left out), then each run of \w in it.
    void Fill(char32_t plane) {
        pcre2_match_data* data = Code ? pcre2_match_data_create(1, nullptr) : nullptr;
        if (!data) {
            // Out of memory: ASCII at least.
            if (plane == 0) {
                for (char32_t c = 0; c < 0x80; ++c)
                    if (c == '_' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')) Set(c);
            }
            return;
        }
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

}  // namespace

bool IsTextWordCharacter(char32_t c) {
    if (c < 0x80) return c == '_' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    static WordCharacterTable table(u"\\w+");
    return table.Has(c);
}

bool IsWholeWordCharacter(char32_t c) {
    if (c < 0x80) return IsTextWordCharacter(c);
    static WordCharacterTable table(u"[\\w\\p{M}]+");
    return table.Has(c);
}

struct TextRegex {
    std::unique_ptr<CompiledRegex> regex;
    bool caseless = false;  // all of the pattern or some part of it may match caselessly
};

void TextRegexDeleter::operator()(TextRegex* regex) const { delete regex; }

TextRegexPtr CompileTextRegex(std::wstring_view pattern, bool ignoreCase, bool unicodeClasses) {
    uint32_t options = PCRE2_MATCH_INVALID_UTF | PCRE2_ALT_BSUX | PCRE2_MATCH_UNSET_BACKREF;
    if (ignoreCase) options |= PCRE2_CASELESS;
    if (unicodeClasses) options |= PCRE2_UCP;
    std::unique_ptr<CompiledRegex> compiled = CompiledRegex::Compile(pattern, options, PCRE2_EXTRA_ALT_BSUX, false, CompiledRegex::JitStack::Own);
    if (!compiled) return nullptr;
    TextRegexPtr regex(new TextRegex);
    regex->regex = std::move(compiled);
    regex->caseless = ignoreCase || MayTurnCaselessOn(pattern);
    return regex;
}

TextRegexResult SearchTextRegex(TextRegex& regex, std::wstring_view subject, size_t from,
                                TextRegexMatch* match) {
    RegexGroups groups;
    const RegexOutcome outcome = regex.regex->Match(subject, from, 0, &groups);
    if (outcome == RegexOutcome::NoMatch) return TextRegexResult::NoMatch;
    if (outcome != RegexOutcome::Match) return TextRegexResult::Failed;
    if (match) {
        match->groupStart = groups.Start;
        match->groupEnd = groups.End;
    }
    return TextRegexResult::Match;
}

bool TextRegexRequiredUnit(const TextRegex& regex, wchar_t* unit) {
    uint32_t type = 0, value = 0;
    // The rightmost required unit is rarer than the first as a rule; either will do.
    if (pcre2_pattern_info(regex.regex->Code(), PCRE2_INFO_LASTCODETYPE, &type) == 0 && type == 1) {
        pcre2_pattern_info(regex.regex->Code(), PCRE2_INFO_LASTCODEUNIT, &value);
    } else if (pcre2_pattern_info(regex.regex->Code(), PCRE2_INFO_FIRSTCODETYPE, &type) == 0 && type == 1) {
        pcre2_pattern_info(regex.regex->Code(), PCRE2_INFO_FIRSTCODEUNIT, &value);
    } else {
        return false;
    }
    // Caseless matching folds beyond ASCII (k also matches the Kelvin sign): only units outside
    // every case pair are safe then.
    if (regex.caseless && (value >= 0x80 || (value | 0x20) - 'a' < 26)) return false;
    *unit = static_cast<wchar_t>(value);
    return true;
}
