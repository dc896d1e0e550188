#include "documents/editor_regex.h"

#include <cstdint>
#include <vector>

#include "base/word_characters.h"

namespace {

// Nothing here matches a CR or an LF: the component searches the text line by line.
constexpr std::wstring_view WordCharacter = WordCharacterClass;
constexpr std::wstring_view NeverMatches = L"(?:(*F))";
// Before the first character of a line (not between the CR and LF of one line end) and after
// its last one.
constexpr std::wstring_view LineStart = L"(?<![^\\r\\n])(?<!\\r(?=\\n))";
constexpr std::wstring_view LineEnd = L"(?![^\\r\\n])(?<!\\r(?=\\n))";
const std::wstring WordMembers(WordCharacterMembers);
const std::wstring NonWordCharacter = L"[^" + WordMembers + L"\\r\\n]";
const std::wstring WordClass(WordCharacterClass);
const std::wstring WordStart = L"(?<!" + WordClass + L")(?=" + WordClass + L")";
const std::wstring WordEnd = L"(?<=" + WordClass + L")(?!" + WordClass + L")";

bool IsLineEnd(char32_t c) { return c == U'\r' || c == U'\n'; }

std::wstring Hex(char32_t c) {
    static constexpr wchar_t digits[] = L"0123456789ABCDEF";
    std::wstring out;
    do {
        out.insert(out.begin(), digits[c & 0xF]);
        c >>= 4;
    } while (c);
    return L"\\x{" + out + L"}";
}

std::u32string CodePoints(std::wstring_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            out.push_back(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            out.push_back(c >= 0xD800 && c <= 0xDFFF ? U'\uFFFD' : c);
        }
    }
    return out;
}

// What a backslash and the characters after it stand for: a character, or one of the classes
// d, D, s, S, w, W.
struct Escape {
    bool IsClass = false;
    char32_t Value = 0;
    size_t Length = 1;  // characters after the backslash
};

int HexDigit(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a' + 10);
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A' + 10);
    return -1;
}

Escape ReadEscape(const std::u32string& p, size_t at) {
    const char32_t c = p[at];
    switch (c) {
    case U'a': return {false, U'\a'};
    case U'b': return {false, U'\b'};
    case U'f': return {false, U'\f'};
    case U'n': return {false, U'\n'};
    case U'r': return {false, U'\r'};
    case U't': return {false, U'\t'};
    case U'v': return {false, U'\v'};
    case U'd': case U'D': case U's': case U'S': case U'w': case U'W': return {true, c};
    case U'x':
        // Two hexadecimal digits name a character; otherwise it is the letter x.
        if (at + 2 < p.size() && HexDigit(p[at + 1]) >= 0 && HexDigit(p[at + 2]) >= 0)
            return {false, static_cast<char32_t>(HexDigit(p[at + 1]) * 16 + HexDigit(p[at + 2])), 3};
        return {false, U'x'};
    default: return {false, c};
    }
}

// A class outside a set.
std::wstring_view ClassPattern(char32_t kind) {
    switch (kind) {
    case U'd': return L"\\d";
    case U'D': return L"[^\\d\\r\\n]";
    case U's': return L"[^\\S\\r\\n]";
    case U'S': return L"\\S";
    case U'w': return WordCharacter;
    default: return NonWordCharacter;
    }
}

// One character to match as it is; an escaped one matches its own case only, as the component
// has it.
std::wstring Literal(char32_t c, bool ownCaseOnly) {
    if (IsLineEnd(c)) return std::wstring(NeverMatches);
    const bool plain = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
    std::wstring out = plain ? std::wstring(1, static_cast<wchar_t>(c)) : Hex(c);
    return ownCaseOnly ? L"(?-i:" + out + L")" : out;
}

// The members of a set, in PCRE2's class syntax, and what it cannot say there.
struct SetMembers {
    std::wstring Items;
    bool HoldsLineEnds = false;
    bool NonWord = false;  // "\W": no class item says "neither word character nor mark"

    void Add(char32_t c) {
        HoldsLineEnds = HoldsLineEnds || IsLineEnd(c);
        Items += Hex(c);
    }
    void AddRange(char32_t low, char32_t high) {
        if (low >= 0xD800 && low <= 0xDFFF) low = 0xE000;
        if (high >= 0xD800 && high <= 0xDFFF) high = 0xD7FF;
        if (high > 0x10FFFF) high = 0x10FFFF;
        if (low > high) return;
        HoldsLineEnds = HoldsLineEnds || (low <= U'\r' && high >= U'\n');
        Items += Hex(low) + L"-" + Hex(high);
    }
    void AddClass(char32_t kind) {
        switch (kind) {
        case U'd': Items += L"\\d"; break;
        case U'D': Items += L"\\D"; HoldsLineEnds = true; break;
        case U's': Items += L"\\s"; HoldsLineEnds = true; break;
        case U'S': Items += L"\\S"; break;
        case U'w': Items += WordMembers; break;
        default: NonWord = true; break;
        }
    }
    std::wstring Pattern(bool negated) const {
        if (negated) {
            if (!NonWord) return L"[^" + Items + L"\\r\\n]";
            return Items.empty() ? std::wstring(WordCharacter) : L"(?:(?![" + Items + L"])" + WordClass + L")";
        }
        std::wstring out;
        if (!Items.empty()) out = HoldsLineEnds ? L"(?![\\r\\n])[" + Items + L"]" : L"[" + Items + L"]";
        if (NonWord) out = out.empty() ? NonWordCharacter : out + L"|" + NonWordCharacter;
        if (out.empty()) return std::wstring(NeverMatches);
        return out[0] == L'[' && !NonWord ? out : L"(?:" + out + L")";
    }
};

// A set from its "[" on, read as the component reads one: "^" first negates, a "-" or "]"
// first (after the "^") is itself, a "-" after a class or before the "]" is itself, and a range
// runs from the character after the one before the "-" (which a plain range leaves as the start
// of the next one). False when the set is not closed.
bool ReadSet(const std::u32string& p, size_t& i, std::wstring& out) {
    const size_t n = p.size();
    ++i;
    const bool negated = i < n && p[i] == U'^';
    if (negated) ++i;
    SetMembers set;
    int64_t previous = 0;  // -1 after a class
    for (char32_t first : {U'-', U']'}) {
        if (i < n && p[i] == first) {
            set.Add(first);
            previous = first;
            ++i;
        }
    }
    for (; i < n && p[i] != U']'; ++i) {
        const char32_t c = p[i];
        if (c == U'-') {
            if (previous < 0) {
                set.Add(U'-');
                previous = U'-';
            } else if (i + 1 >= n) {
                return false;
            } else if (p[i + 1] == U']') {
                set.Add(U'-');
                previous = U'-';
            } else {
                const char32_t low = static_cast<char32_t>(previous + 1);
                char32_t high = p[++i];
                if (high == U'\\') {
                    if (i + 1 >= n) return false;
                    const Escape e = ReadEscape(p, i + 1);
                    i += e.Length;
                    if (e.IsClass) {
                        set.AddClass(e.Value);
                        set.Add(U'-');
                        previous = U'-';
                        continue;
                    }
                    set.Add(e.Value);
                    previous = high = e.Value;
                }
                set.AddRange(low, high);
            }
        } else if (c == U'\\' && i + 1 < n) {
            const Escape e = ReadEscape(p, i + 1);
            i += e.Length;
            if (e.IsClass) {
                set.AddClass(e.Value);
                previous = -1;
            } else {
                set.Add(e.Value);
                previous = e.Value;
            }
        } else {
            set.Add(c);
            previous = c;
        }
    }
    if (i >= n) return false;
    ++i;
    out += set.Pattern(negated);
    return true;
}

}  // namespace

EditorRegexTranslation TranslateEditorRegex(std::wstring_view expression, bool matchCase) {
    EditorRegexTranslation result;
    const std::u32string p = CodePoints(expression);
    const size_t n = p.size();
    // What the last item was decides what may follow it.
    enum class Last { Nothing, Atom, Closure, Optional, Fixed, WordStart, GroupStart } last = Last::Nothing;
    std::vector<int> open;
    std::wstring& out = result.Pattern;
    size_t i = 0;
    while (i < n) {
        const char32_t c = p[i];
        if (c == U'^' && i == 0) {
            out += LineStart;
            last = Last::Fixed;
            ++i;
        } else if (c == U'$' && i + 1 == n) {
            out += LineEnd;
            last = Last::Fixed;
            ++i;
        } else if (c == U'.') {
            out += L"[^\\r\\n]";
            last = Last::Atom;
            ++i;
        } else if (c == U'[') {
            if (!ReadSet(p, i, out)) return {};
            last = Last::Atom;
        } else if (c == U'*' || c == U'+' || c == U'?') {
            if (last == Last::Nothing || last == Last::Fixed || last == Last::WordStart || last == Last::GroupStart)
                return {};
            if (last == Last::Atom) {
                out.push_back(static_cast<wchar_t>(c));
                last = c == U'?' ? Last::Optional : Last::Closure;
                // "*?" and "+?" repeat as few times as they can.
                if (c != U'?' && i + 1 < n && p[i + 1] == U'?') {
                    out.push_back(L'?');
                    ++i;
                }
            } else if (last == Last::Optional && c == U'?') {
                out.push_back(L'?');
                last = Last::Closure;
            }
            // A closure of a closure repeats nothing more.
            ++i;
        } else if (c == U'\\' && i + 1 < n) {
            const char32_t e = p[i + 1];
            if (e == U'<') {
                out += WordStart;
                last = Last::WordStart;
            } else if (e == U'>') {
                if (last == Last::WordStart) return {};
                out += WordEnd;
                last = Last::Fixed;
            } else if (e >= U'1' && e <= U'9') {
                const int group = static_cast<int>(e - U'0');
                if (group > result.Groups || (!open.empty() && open.back() == group)) return {};
                out += L"\\g{" + std::to_wstring(group) + L"}";
                last = Last::Fixed;
            } else if (e == U'(') {
                if (result.Groups == EditorRegexMaxGroups - 1) return {};
                open.push_back(++result.Groups);
                out.push_back(L'(');
                last = Last::GroupStart;
            } else if (e == U')') {
                if (last == Last::GroupStart || open.empty()) return {};
                open.pop_back();
                out.push_back(L')');
                last = Last::Fixed;
            } else {
                const Escape escape = ReadEscape(p, i + 1);
                out += escape.IsClass ? std::wstring(ClassPattern(escape.Value)) : Literal(escape.Value, !matchCase);
                last = Last::Atom;
                i += escape.Length - 1;
            }
            i += 2;
        } else {
            out += Literal(c, false);  // a backslash at the end stands for itself
            last = Last::Atom;
            ++i;
        }
    }
    if (!open.empty()) return {};
    result.Valid = true;
    return result;
}

std::wstring EditorRegexForText(std::wstring_view text) {
    std::wstring expression;
    expression.reserve(text.size() * 2);
    for (const wchar_t c : text) {
        // Punctuation escaped matches itself; letters and digits are left unescaped to fold.
        if (std::wstring_view(L"\\.[*+?^$").find(c) != std::wstring_view::npos) expression.push_back(L'\\');
        expression.push_back(c);
    }
    return expression;
}

struct EditorRegexCode {
    std::unique_ptr<CompiledRegex> Regex;
    size_t LastEnd = 0;
};

namespace {
// Refuses a match that would end after the end bound, so that a shorter one is tried.
int EndBound(pcre2_callout_block* block, void* data) {
    return block->current_position > *static_cast<const size_t*>(data) ? 1 : 0;
}

std::unique_ptr<EditorRegexCode> CompileCode(const std::wstring& pattern, bool matchCase, bool boundedEnd) {
    std::wstring source = pattern;
    // A reference to a group still open matches nothing, as the component's does.
    uint32_t options = PCRE2_UCP | PCRE2_USE_OFFSET_LIMIT | PCRE2_MATCH_UNSET_BACKREF;
    if (!matchCase) options |= PCRE2_CASELESS;
    if (boundedEnd) {
        source += L"(?C1)";
        // A closure made possessive would not give back what the bound refuses.
        options |= PCRE2_NO_AUTO_POSSESS;
    }
    auto code = std::make_unique<EditorRegexCode>();
    code->Regex = CompiledRegex::Compile(source, options, 0, true, CompiledRegex::JitStack::Thread);
    if (!code->Regex) return nullptr;
    if (boundedEnd) code->Regex->SetCallout(EndBound, &code->LastEnd);
    return code;
}
}  // namespace

std::unique_ptr<EditorRegex> EditorRegex::Compile(std::wstring_view expression, bool matchCase) {
    EditorRegexTranslation translation = TranslateEditorRegex(expression, matchCase);
    if (!translation.Valid) return nullptr;
    std::unique_ptr<EditorRegex> regex(new EditorRegex);
    regex->Pattern = std::move(translation.Pattern);
    regex->MatchCase = matchCase;
    regex->Whole = CompileCode(regex->Pattern, matchCase, false);
    if (!regex->Whole) return nullptr;
    return regex;
}

EditorRegex::~EditorRegex() = default;

EditorRegexCode* EditorRegex::CodeFor(bool boundedEnd) {
    if (!boundedEnd) return Whole.get();
    if (!Bounded) Bounded = CompileCode(Pattern, MatchCase, true);
    return Bounded.get();
}

EditorRegexResult EditorRegex::Search(std::wstring_view text, size_t from, size_t lastStart, size_t lastEnd,
                                      bool textGoesOn, EditorRegexMatch& match) {
    if (from > text.size() || from > lastStart || from > lastEnd) return EditorRegexResult::NoMatch;
    EditorRegexCode* code = CodeFor(lastEnd < text.size());
    if (!code) return EditorRegexResult::Failed;
    code->LastEnd = lastEnd;
    code->Regex->SetOffsetLimit(lastStart < text.size() ? lastStart : RegexNoGroup);
    // The text comes from the document's decoder, which writes no lone surrogate.
    uint32_t options = PCRE2_NO_UTF_CHECK;
    if (textGoesOn) options |= PCRE2_PARTIAL_HARD;
    switch (code->Regex->Match(text, from, options, &match)) {
    case RegexOutcome::Match: return EditorRegexResult::Match;
    case RegexOutcome::NoMatch: return EditorRegexResult::NoMatch;
    case RegexOutcome::Partial: return EditorRegexResult::More;
    default: return EditorRegexResult::Failed;
    }
}
