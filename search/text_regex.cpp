#include "search/text_regex.h"

#include <pcre2.h>

#include <array>
#include <cstdint>
#include <string_view>

namespace {
// A catastrophic pattern on a 100,000-character line ends well under a second at these limits.
constexpr uint32_t MatchLimit = 5'000'000;
constexpr uint32_t DepthLimit = 100'000;
constexpr uint32_t HeapLimitKib = 64 * 1024;
constexpr size_t JitStackMax = 8 * 1024 * 1024;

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
    pcre2_code* code = nullptr;
    bool caseless = false;  // all of the pattern or some part of it may match caselessly
    pcre2_match_data* matchData = nullptr;
    pcre2_match_context* matchContext = nullptr;
    pcre2_jit_stack* jitStack = nullptr;
};

void TextRegexDeleter::operator()(TextRegex* regex) const {
    if (!regex) return;
    pcre2_jit_stack_free(regex->jitStack);
    pcre2_match_context_free(regex->matchContext);
    pcre2_match_data_free(regex->matchData);
    pcre2_code_free(regex->code);
    delete regex;
}

TextRegexPtr CompileTextRegex(std::wstring_view pattern, bool ignoreCase, bool unicodeClasses) {
    static_assert(sizeof(wchar_t) == sizeof(PCRE2_UCHAR16), "UTF-16 wide characters");
    pcre2_compile_context* compileContext = pcre2_compile_context_create(nullptr);
    if (!compileContext) return nullptr;
    pcre2_set_compile_extra_options(compileContext, PCRE2_EXTRA_ALT_BSUX);
    uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_ALT_BSUX | PCRE2_MATCH_UNSET_BACKREF;
    if (ignoreCase) options |= PCRE2_CASELESS;
    if (unicodeClasses) options |= PCRE2_UCP;
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR16>(pattern.data()), pattern.size(), options,
                                     &error, &errorOffset, compileContext);
    pcre2_compile_context_free(compileContext);
    if (!code) return nullptr;

    TextRegexPtr regex(new TextRegex);
    regex->code = code;
    regex->caseless = ignoreCase || MayTurnCaselessOn(pattern);
    // Without the JIT (unsupported here, or out of executable memory) the interpreter runs
    // under the same limits.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    regex->matchData = pcre2_match_data_create_from_pattern(code, nullptr);
    regex->matchContext = pcre2_match_context_create(nullptr);
    if (!regex->matchData || !regex->matchContext) return nullptr;
    pcre2_set_match_limit(regex->matchContext, MatchLimit);
    pcre2_set_depth_limit(regex->matchContext, DepthLimit);
    pcre2_set_heap_limit(regex->matchContext, HeapLimitKib);
    regex->jitStack = pcre2_jit_stack_create(32 * 1024, JitStackMax, nullptr);
    if (regex->jitStack) pcre2_jit_stack_assign(regex->matchContext, nullptr, regex->jitStack);
    return regex;
}

TextRegexResult SearchTextRegex(TextRegex& regex, std::wstring_view subject, size_t from,
                                TextRegexMatch* match) {
    if (from > subject.size()) return TextRegexResult::NoMatch;
    int rc = pcre2_match(regex.code, reinterpret_cast<PCRE2_SPTR16>(subject.data()), subject.size(), from, 0,
                         regex.matchData, regex.matchContext);
    // The JIT's stack is bounded; the interpreter keeps its backtracking on the heap, within
    // the heap limit, so a deep but legitimate match still succeeds there.
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT) {
        rc = pcre2_match(regex.code, reinterpret_cast<PCRE2_SPTR16>(subject.data()), subject.size(), from,
                         PCRE2_NO_JIT, regex.matchData, regex.matchContext);
    }
    if (rc == PCRE2_ERROR_NOMATCH) return TextRegexResult::NoMatch;
    if (rc < 0) return TextRegexResult::Failed;
    if (match) {
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(regex.matchData);
        uint32_t pairs = pcre2_get_ovector_count(regex.matchData);
        for (int g = 0; g < TextRegexMaxGroups; ++g) {
            bool set = static_cast<uint32_t>(g) < pairs && g < rc && ovector[2 * g] != PCRE2_UNSET;
            match->groupStart[g] = set ? ovector[2 * g] : TextRegexNoGroup;
            match->groupEnd[g] = set ? ovector[2 * g + 1] : TextRegexNoGroup;
        }
    }
    return TextRegexResult::Match;
}

bool TextRegexRequiredUnit(const TextRegex& regex, wchar_t* unit) {
    uint32_t type = 0, value = 0;
    // The rightmost required unit is rarer than the first as a rule; either will do.
    if (pcre2_pattern_info(regex.code, PCRE2_INFO_LASTCODETYPE, &type) == 0 && type == 1) {
        pcre2_pattern_info(regex.code, PCRE2_INFO_LASTCODEUNIT, &value);
    } else if (pcre2_pattern_info(regex.code, PCRE2_INFO_FIRSTCODETYPE, &type) == 0 && type == 1) {
        pcre2_pattern_info(regex.code, PCRE2_INFO_FIRSTCODEUNIT, &value);
    } else {
        return false;
    }
    // Caseless matching folds beyond ASCII (k also matches the Kelvin sign): only units outside
    // every case pair are safe then.
    if (regex.caseless && (value >= 0x80 || (value | 0x20) - 'a' < 26)) return false;
    *unit = static_cast<wchar_t>(value);
    return true;
}
