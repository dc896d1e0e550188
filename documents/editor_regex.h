// The editors' regular expressions: the editing component's own syntax (groups written "\(" and
// "\)", "\<" and "\>" for word starts and ends, "^" only at the start and "$" only at the end,
// "\1" to "\9", the closures "*", "+", "?" and their lazy forms, sets with ranges), matched by
// characters, not bytes, on PCRE2. A match never crosses a line end: ".", "[^x]", "\s", "\W"
// and the rest take no CR or LF. Without Match case letters fold as Unicode's simple case
// folding has it (é and É, σ, ς and Σ; I and i, while Turkish ı and İ stay apart from them).
// Word characters are letters, digits, combining marks and "_", as the component counts them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "documents/compiled_regex.h"

// The expression in PCRE2's syntax; Valid is false for one the component would refuse (an
// unclosed set or group, a closure with nothing to repeat, a reference to a group not yet
// opened, more than nine groups...).
struct EditorRegexTranslation {
    bool Valid = false;
    std::wstring Pattern;
    int Groups = 0;
};
EditorRegexTranslation TranslateEditorRegex(std::wstring_view expression, bool matchCase);
// An expression that matches the text as it stands, its letters folding as an expression's do
// without Match case.
std::wstring EditorRegexForText(std::wstring_view text);

constexpr size_t EditorRegexNoGroup = RegexNoGroup;
constexpr int EditorRegexMaxGroups = RegexMaxGroups;

// Offsets in UTF-16 units of the searched text; group 0 is the whole match.
using EditorRegexMatch = RegexGroups;

// More: the answer depends on text beyond the end of the part searched (a closure or a word end
// reached it), so the caller searches again with more of the text. Failed: the match, depth or
// heap limit was hit; the caller takes it for no match.
enum class EditorRegexResult { Match, NoMatch, More, Failed };

struct EditorRegexCode;
class EditorRegex {
public:
    // Null when the expression is invalid.
    static std::unique_ptr<EditorRegex> Compile(std::wstring_view expression, bool matchCase);
    ~EditorRegex();

    // The leftmost match in `text` that starts at `from` or later but not after `lastStart`, and
    // ends at `lastEnd` or before; the text before `from` is seen by the word and line tests.
    // `textGoesOn` says that `text` is part of a longer text (the result may then be More).
    EditorRegexResult Search(std::wstring_view text, size_t from, size_t lastStart, size_t lastEnd, bool textGoesOn,
                             EditorRegexMatch& match);

private:
    EditorRegex() = default;
    EditorRegexCode* CodeFor(bool boundedEnd);
    std::wstring Pattern;
    bool MatchCase = false;
    std::unique_ptr<EditorRegexCode> Whole, Bounded;  // without and with the end bound
};

// While one lives, the editors' regular expressions read the document's bytes in this code page
// (0: as the component holds them, UTF-8): a large file held in the system code page is no UTF-8.
class EditorRegexCodePage {
public:
    explicit EditorRegexCodePage(unsigned codePage);
    ~EditorRegexCodePage();
    EditorRegexCodePage(const EditorRegexCodePage&) = delete;
    EditorRegexCodePage& operator=(const EditorRegexCodePage&) = delete;

private:
    unsigned Previous;
};
