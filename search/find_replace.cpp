// Find options, their search flags, the history and the replacement-text transformations.
#include "search/find_replace.h"

#include <Scintilla.h>

#include "search/text_fold.h"

std::vector<std::wstring> FindHistory;

namespace {
// Letters of every script; one with no other case (or a title case, as Ǆ) is neither.
bool IsUpper(char32_t c) { return LowerCaseOf(c) != c && UpperCaseOf(c) == c; }
bool IsLower(char32_t c) { return UpperCaseOf(c) != c && LowerCaseOf(c) == c; }

// Joins a high surrogate and the low surrogate right after it into one code point, e.g. D83D DE00
// gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; a surrogate without its partner is kept as its
// own value.
std::u32string CodePoints(const std::wstring& text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if ((c & 0xFC00) == 0xD800 && i + 1 < text.size() && (text[i + 1] & 0xFC00) == 0xDC00) {
            out.push_back(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u));
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Values below 0x10000, lone surrogates included, go out as one unit, so text that CodePoints read
// comes back unchanged.
std::wstring Utf16Of(const std::u32string& text) {
    std::wstring out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x10000) {
            out.push_back(static_cast<wchar_t>(c));
        } else {
            out.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    return out;
}
}  // namespace

// Preserve case is not among these flags: it is applied when the replacement text is built.
int CurrentSearchFlags() {
    int flags = 0;
    if (UiIni.FindMatchCase) flags |= SCFIND_MATCHCASE;
    if (UiIni.FindWholeWord) flags |= SCFIND_WHOLEWORD;
    if (UiIni.FindRegex) flags |= SCFIND_REGEXP;
    return flags;
}

std::wstring PreserveCaseReplacement(const std::wstring& matchedText, const std::wstring& replacement) {
    // Characters, not UTF-16 units: a letter beyond the BMP is one position.
    const std::u32string matched = CodePoints(matchedText);
    std::u32string out = CodePoints(replacement);
    // Only letters clear the flags, so "AB-1" counts as all upper; text without letters leaves
    // anyLetter false and goes to the position-by-position copy.
    bool anyLetter = false, allUpper = true, allLower = true;
    for (char32_t c : matched) {
        if (IsUpper(c)) {
            anyLetter = true;
            allLower = false;
        } else if (IsLower(c)) {
            anyLetter = true;
            allUpper = false;
        }
    }
    if (anyLetter && allUpper) {
        for (char32_t& c : out) c = UpperCaseOf(c);
    } else if (anyLetter && allLower) {
        for (char32_t& c : out) c = LowerCaseOf(c);
    } else {
        // Mixed case is copied position by position: matched "Foo" with replacement "barbaz" gives
        // "Barbaz", and positions past the match's end keep their case.
        for (size_t i = 0; i < out.size() && i < matched.size(); ++i) {
            if (IsUpper(matched[i])) out[i] = UpperCaseOf(out[i]);
            else if (IsLower(matched[i])) out[i] = LowerCaseOf(out[i]);
        }
    }
    return Utf16Of(out);
}

std::wstring DollarGroupsToBackslash(const std::wstring& replacement) {
    std::wstring out = replacement;
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        // A '$' that is not followed by a digit, or that ends the text, stays as it is; "$$1"
        // gives "$\1".
        if (out[i] == L'$' && out[i + 1] >= L'0' && out[i + 1] <= L'9') out[i] = L'\\';
    }
    return out;
}

std::string ExpandRegexReplacement(const std::string& replacement, const std::function<std::string(int)>& group) {
    std::string out;
    for (size_t i = 0; i < replacement.size(); ++i) {
        const char c = replacement[i];
        // A backslash at the very end is copied as it stands.
        if (c != '\\' || i + 1 >= replacement.size()) {
            out.push_back(c);
            continue;
        }
        const char next = replacement[i + 1];
        // Only one digit is read, so "\12" gives group 1 followed by a literal '2'.
        if (next >= '0' && next <= '9') {
            out += group(next - '0');
            ++i;
            continue;
        }
        char translated = 0;
        switch (next) {
        case 'a': translated = '\a'; break;
        case 'b': translated = '\b'; break;
        case 'f': translated = '\f'; break;
        case 'n': translated = '\n'; break;
        case 'r': translated = '\r'; break;
        case 't': translated = '\t'; break;
        case 'v': translated = '\v'; break;
        case '\\': translated = '\\'; break;
        default: break;
        }
        if (translated) {
            out.push_back(translated);
            ++i;
        } else {
            // Only the backslash is written here; the next pass copies the character after it, so
            // "\q" stays "\q".
            out.push_back('\\');
        }
    }
    return out;
}

void AddToFindHistory(const std::wstring& term) {
    if (term.empty()) return;
    for (size_t i = 0; i < FindHistory.size(); ++i) {
        if (FindHistory[i] != term) continue;
        // Swapping reorders the rest: with [a, b, c], adding c gives [c, b, a].
        if (i > 0) std::swap(FindHistory[i], FindHistory[0]);
        return;
    }
    FindHistory.insert(FindHistory.begin(), term);
    // A new term past the limit drops the last entry, which is the oldest one.
    if (FindHistory.size() > FindHistoryLimit) FindHistory.resize(FindHistoryLimit);
}
