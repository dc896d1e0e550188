// Regular expressions over decoded UTF-16 text (find in files, go to symbol), on PCRE2 with
// its JIT. The grammar is PCRE2's, with the ECMAScript readings PCRE2 offers (\uXXXX, \u{...},
// an unset back-reference matching empty). Matching is bounded: a pathological pattern makes
// one search report Failed instead of hanging or exhausting the stack, and text with stray
// surrogates is matched safely. Editor searches use the editing component's own engine.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

struct TextRegex;
struct TextRegexDeleter {
    void operator()(TextRegex* regex) const;
};
using TextRegexPtr = std::unique_ptr<TextRegex, TextRegexDeleter>;

// Null when the pattern does not compile. With unicodeClasses, \w, \d, \s and \b take the
// letters, digits and spaces of every script; without, ASCII only.
// Caseless matching folds every script's letters either way.
TextRegexPtr CompileTextRegex(std::wstring_view pattern, bool ignoreCase, bool unicodeClasses = false);

enum class TextRegexResult { Match, NoMatch, Failed };

constexpr size_t TextRegexNoGroup = static_cast<size_t>(-1);  // RegexNoGroup
constexpr int TextRegexMaxGroups = 10;                        // RegexMaxGroups

// Offsets in UTF-16 units of the subject. group[0] is the whole match; groups the pattern does
// not have, or that took no part in the match, hold TextRegexNoGroup.
struct TextRegexMatch {
    std::array<size_t, TextRegexMaxGroups> groupStart{};
    std::array<size_t, TextRegexMaxGroups> groupEnd{};
    size_t start() const { return groupStart[0]; }
    size_t end() const { return groupEnd[0]; }
};

// The leftmost match at or after `from`. Failed means the search hit its match, depth or heap
// limit (or an internal error): callers treat the subject as yielding nothing more.
// Not thread-safe per TextRegex: each thread compiles its own.
TextRegexResult SearchTextRegex(TextRegex& regex, std::wstring_view subject, size_t from,
                                TextRegexMatch* match);

// A code unit that every match holds, so subjects without it can be skipped unsearched; false
// when the pattern names none, or only a letter whose other cases a caseless match would take.
bool TextRegexRequiredUnit(const TextRegex& regex, wchar_t* unit);
