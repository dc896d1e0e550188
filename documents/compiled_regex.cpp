#include "documents/compiled_regex.h"

namespace {

// A catastrophic pattern on a 100,000-character line ends well under a second at these limits.
constexpr uint32_t MatchLimit = 5'000'000;
constexpr uint32_t DepthLimit = 100'000;
constexpr uint32_t HeapLimitKib = 64 * 1024;
constexpr size_t JitStackMax = 8 * 1024 * 1024;

// One JIT stack for all the expressions of a thread that asks for it (every editor's, one at a
// time), instead of one reserved per expression.
pcre2_jit_stack* ThreadJitStack(void*) {
    struct Stack {
        pcre2_jit_stack* Memory = pcre2_jit_stack_create(32 * 1024, JitStackMax, nullptr);
        ~Stack() { pcre2_jit_stack_free(Memory); }
    };
    thread_local Stack stack;
    return stack.Memory;
}

}  // namespace

std::unique_ptr<CompiledRegex> CompiledRegex::Compile(std::wstring_view pattern, uint32_t options,
                                                      uint32_t extraOptions, bool partial, JitStack stack) {
    static_assert(sizeof(wchar_t) == sizeof(PCRE2_UCHAR), "UTF-16 wide characters");
    pcre2_compile_context* compileContext = nullptr;
    if (extraOptions) {
        compileContext = pcre2_compile_context_create(nullptr);
        if (!compileContext) return nullptr;
        pcre2_set_compile_extra_options(compileContext, extraOptions);
    }
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    std::unique_ptr<CompiledRegex> regex(new CompiledRegex);
    regex->Pattern = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options | PCRE2_UTF,
                                   &error, &errorOffset, compileContext);
    pcre2_compile_context_free(compileContext);
    if (!regex->Pattern) return nullptr;
    // Without the JIT (unsupported here, or out of executable memory) the interpreter runs under
    // the same limits.
    pcre2_jit_compile(regex->Pattern, PCRE2_JIT_COMPLETE | (partial ? PCRE2_JIT_PARTIAL_HARD : 0));
    regex->Data = pcre2_match_data_create_from_pattern(regex->Pattern, nullptr);
    regex->Context = pcre2_match_context_create(nullptr);
    if (!regex->Data || !regex->Context) return nullptr;
    pcre2_set_match_limit(regex->Context, MatchLimit);
    pcre2_set_depth_limit(regex->Context, DepthLimit);
    pcre2_set_heap_limit(regex->Context, HeapLimitKib);
    if (stack == JitStack::Thread) {
        pcre2_jit_stack_assign(regex->Context, ThreadJitStack, nullptr);
    } else {
        regex->OwnStack = pcre2_jit_stack_create(32 * 1024, JitStackMax, nullptr);
        if (regex->OwnStack) pcre2_jit_stack_assign(regex->Context, nullptr, regex->OwnStack);
    }
    return regex;
}

CompiledRegex::~CompiledRegex() {
    pcre2_jit_stack_free(OwnStack);
    pcre2_match_context_free(Context);
    pcre2_match_data_free(Data);
    pcre2_code_free(Pattern);
}

void CompiledRegex::SetOffsetLimit(size_t limit) {
    pcre2_set_offset_limit(Context, limit == RegexNoGroup ? PCRE2_UNSET : limit);
}

void CompiledRegex::SetCallout(int (*callout)(pcre2_callout_block*, void*), void* data) {
    pcre2_set_callout(Context, callout, data);
}

RegexOutcome CompiledRegex::Match(std::wstring_view subject, size_t from, uint32_t options, RegexGroups* groups) {
    if (from > subject.size()) return RegexOutcome::NoMatch;
    const auto text = reinterpret_cast<PCRE2_SPTR>(subject.data());
    int rc = pcre2_match(Pattern, text, subject.size(), from, options, Data, Context);
    // The JIT's stack is bounded; the interpreter keeps its backtracking on the heap, within the
    // heap limit, so a deep but legitimate match still succeeds there.
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT)
        rc = pcre2_match(Pattern, text, subject.size(), from, options | PCRE2_NO_JIT, Data, Context);
    if (rc == PCRE2_ERROR_NOMATCH) return RegexOutcome::NoMatch;
    if (rc == PCRE2_ERROR_PARTIAL) return RegexOutcome::Partial;
    if (rc < 0) return RegexOutcome::Failed;
    if (groups) {
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(Data);
        const uint32_t pairs = pcre2_get_ovector_count(Data);
        for (int g = 0; g < RegexMaxGroups; ++g) {
            const bool set = static_cast<uint32_t>(g) < pairs && g < rc && ovector[2 * g] != PCRE2_UNSET;
            groups->Start[g] = set ? ovector[2 * g] : RegexNoGroup;
            groups->End[g] = set ? ovector[2 * g + 1] : RegexNoGroup;
        }
    }
    return RegexOutcome::Match;
}
