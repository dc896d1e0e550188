#include "search/text_regex.h"

#include <pcre2.h>

#include <cstdint>

namespace {
// A catastrophic pattern on a 100,000-character line ends well under a second at these limits.
constexpr uint32_t MatchLimit = 5'000'000;
constexpr uint32_t DepthLimit = 100'000;
constexpr uint32_t HeapLimitKib = 64 * 1024;
constexpr size_t JitStackMax = 8 * 1024 * 1024;
}  // namespace

struct TextRegex {
    pcre2_code* code = nullptr;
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

TextRegexPtr CompileTextRegex(std::wstring_view pattern, bool ignoreCase) {
    static_assert(sizeof(wchar_t) == sizeof(PCRE2_UCHAR16), "UTF-16 wide characters");
    pcre2_compile_context* compileContext = pcre2_compile_context_create(nullptr);
    if (!compileContext) return nullptr;
    pcre2_set_compile_extra_options(compileContext, PCRE2_EXTRA_ALT_BSUX);
    uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_ALT_BSUX | PCRE2_MATCH_UNSET_BACKREF;
    if (ignoreCase) options |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR16>(pattern.data()), pattern.size(), options,
                                     &error, &errorOffset, compileContext);
    pcre2_compile_context_free(compileContext);
    if (!code) return nullptr;

    TextRegexPtr regex(new TextRegex);
    regex->code = code;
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
