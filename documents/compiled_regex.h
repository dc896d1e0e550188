// One PCRE2 expression over UTF-16 text, as every search of the program runs one: compiled with
// the JIT where it can be, matched within bounds that end a pathological search well under a
// second (falling back from the JIT's bounded stack to the interpreter, which keeps its
// backtracking on the heap), with the groups of a match as offsets. The editors' expressions
// (documents/editor_regex.h) and those of find in files and go to symbol (search/text_regex.h)
// both run on it.
#pragma once

#include <pcre2.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

constexpr size_t RegexNoGroup = static_cast<size_t>(-1);
constexpr int RegexMaxGroups = 10;

// Offsets in UTF-16 units of the subject; group 0 is the whole match. Groups the pattern does
// not have, or that took no part in the match, hold RegexNoGroup.
struct RegexGroups {
    std::array<size_t, RegexMaxGroups> Start{};
    std::array<size_t, RegexMaxGroups> End{};
};

// Partial: a match asked for with PCRE2_PARTIAL_HARD reached the end of the subject, so the
// answer depends on text beyond it. Failed: the match, depth or heap limit was hit (or an
// internal error); callers take it for no match.
enum class RegexOutcome { Match, NoMatch, Partial, Failed };

class CompiledRegex {
public:
    // How the JIT keeps its stack: one of the expression's own, or the one every expression of
    // the thread shares (for the many long-lived expressions of the window's thread; a thread
    // that ends, such as a reader of find in files, keeps none behind).
    enum class JitStack { Own, Thread };
    // Null when the pattern does not compile. options are PCRE2's compile options (PCRE2_UTF
    // is always added), extraOptions its extra ones; partial also readies the JIT for
    // PCRE2_PARTIAL_HARD matches.
    static std::unique_ptr<CompiledRegex> Compile(std::wstring_view pattern, uint32_t options, uint32_t extraOptions,
                                                  bool partial, JitStack stack);
    ~CompiledRegex();
    CompiledRegex(const CompiledRegex&) = delete;
    CompiledRegex& operator=(const CompiledRegex&) = delete;

    // The leftmost match at or after `from`, with PCRE2's match options. Not thread-safe: each
    // thread compiles its own.
    RegexOutcome Match(std::wstring_view subject, size_t from, uint32_t options, RegexGroups* groups);
    // No match may start after `limit` (the pattern needs PCRE2_USE_OFFSET_LIMIT); RegexNoGroup:
    // none.
    void SetOffsetLimit(size_t limit);
    // Called at each callout of the pattern, as pcre2_set_callout has it.
    void SetCallout(int (*callout)(pcre2_callout_block*, void*), void* data);
    const pcre2_code* Code() const { return Pattern; }

private:
    CompiledRegex() = default;
    pcre2_code* Pattern = nullptr;
    pcre2_match_data* Data = nullptr;
    pcre2_match_context* Context = nullptr;
    pcre2_jit_stack* OwnStack = nullptr;
};
