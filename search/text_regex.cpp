#include "search/text_regex.h"

#include "documents/compiled_regex.h"

#include <array>
#include <cstdint>
#include <string_view>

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
}  // namespace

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
