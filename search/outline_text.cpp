// Text operations shared by the outline's line rules.
#include <cwctype>

#include "base/word_characters.h"
#include "search/outline.h"

// State shared by the outline code: the rows last built, the editor and language they were built
// for, and the caret's row (-1 for none).
std::vector<OutlineEntry> OutlineEntries;
HWND OutlineParsedEditor = nullptr;
int OutlineParsedLanguage = 0;
int OutlineCaretRow = -1;

// Drops rows with an empty name and caps the depth at 4, so a depth of 6 is stored as 4.
void AddOutlineRow(std::vector<OutlineEntry>& rows, int line, int depth, int kind, const std::wstring& name) {
    if (name.empty()) return;
    rows.push_back({line, depth < 4 ? depth : 4, kind, name});
}

// An end that is negative or past the size means the text's end, and a negative start means 0.
// Blanks are trimmed from both sides; an empty or inverted range gives an empty string.
std::wstring TrimmedSubstring(const std::wstring& text, int start, int end) {
    const int size = (int)text.size();
    if (end < 0 || end > size) end = size;
    if (start < 0) start = 0;
    while (start < end && iswspace(text[start])) ++start;
    while (end > start && iswspace(text[end - 1])) --end;
    return start < end ? text.substr(start, end - start) : std::wstring();
}

// Walks back from just before n, past blanks, to the start of the word run that ends there.
// Returns -1 when the nearest non-blank character is not a word character or none is left.
int FindIdentifierStartBefore(const std::wstring& text, int n) {
    int i = (n < (int)text.size() ? n : (int)text.size()) - 1;
    while (i >= 0 && iswspace(text[i])) --i;
    if (i < 0 || !IsWordCharacterAt(text, i)) return -1;
    while (i > 0 && IsWordCharacterAt(text, i - 1)) --i;
    return i;
}

// A tab moves to the next multiple of 4: two spaces and a tab give 4, and four spaces and a tab
// give 8.
int MeasureIndentWidth(const std::wstring& text) {
    int width = 0;
    for (wchar_t ch : text) {
        if (ch == L' ') ++width;
        else if (ch == L'\t') width = width / 4 * 4 + 4;
        else break;
    }
    return width;
}

// The keyword must match exactly at i and must not be followed by a word character, so "define"
// does not match "def". A negative i, or a keyword that would run past the end, fails.
bool StartsWithKeywordAt(const std::wstring& text, int i, const wchar_t* keyword) {
    if (i < 0) return false;
    const std::wstring_view word(keyword);
    if ((size_t)i + word.size() > text.size()) return false;
    if (std::wstring_view(text).substr(i, word.size()) != word) return false;
    const size_t after = i + word.size();
    return !IsWordCharacterAt(text, after);
}

// Skips blanks from i, then reads a word run that does not begin with a digit. Returns the index
// just past the run, or -1 when there is none; name is filled only on success and only when given.
int ReadIdentifierAt(const std::wstring& text, int i, std::wstring* name) {
    const int size = (int)text.size();
    if (i < 0) return -1;
    while (i < size && iswspace(text[i])) ++i;
    if (i >= size || !IsWordCharacterAt(text, i) || iswdigit(text[i])) return -1;
    const int start = i;
    while (i < size && IsWordCharacterAt(text, i)) ++i;
    if (name) *name = text.substr(start, i - start);
    return i;
}

namespace {

// Where the run of identifier characters and quotes at the end of the code begins. The code
// only grows, so each character is looked at once: a line of 1'1'1'... stays linear.
struct CodeRun {
    size_t Start = 0;
    size_t Seen = 0;
    // Seen resumes where the last call stopped. Start moves past each character that is neither a
    // word character nor a quote.
    size_t StartIn(const std::wstring& code) {
        for (; Seen < code.size(); ++Seen)
            if (!IsWordCharacterAt(code, Seen) && code[Seen] != L'\'') Start = Seen + 1;
        return Start;
    }
};

// The quote after `code` continues a number: the run of identifier characters and earlier
// separators before it starts with a digit (1'000, 0x1F'FF; not u8'a' or L'x').
bool QuoteContinuesNumber(const std::wstring& code, CodeRun& run, const std::wstring& line, size_t quote) {
    // A digit separator needs a letter or digit right after it.
    if (quote + 1 >= line.size() || !iswalnum(line[quote + 1])) return false;
    const size_t start = run.StartIn(code);
    // For code "x = 0x1F" the run starts at '0', a digit; for "u8" it starts at 'u', so the quote
    // after it opens a literal.
    return start < code.size() && iswdigit(code[start]);
}

}  // namespace

// Returns one line's code with comments removed and each string, character or template literal
// reduced to its two quote characters, so braces inside literals are not counted. inBlockComment
// carries an unclosed block comment into the next call.
std::wstring StripCommentsAndStrings(const std::wstring& line, bool& inBlockComment, bool rustLifetimes,
                                     bool digitSeparators) {
    std::wstring out;
    out.reserve(line.size());
    const size_t size = line.size();
    CodeRun run;
    size_t i = 0;
    while (i < size) {
        if (inBlockComment) {
            const size_t close = line.find(L"*/", i);
            // The rest of the line is still inside the block comment.
            if (close == std::wstring::npos) return out;
            inBlockComment = false;
            i = close + 2;
            continue;
        }
        const wchar_t ch = line[i];
        if (ch == L'/' && i + 1 < size && line[i + 1] == L'/') return out;
        if (ch == L'/' && i + 1 < size && line[i + 1] == L'*') {
            inBlockComment = true;
            i += 2;
            continue;
        }
        // A quote followed by a word character and not closed two characters later is a lifetime
        // such as 'a, kept as one character. By contrast 'a' is a character literal and goes to
        // the string branch.
        if (rustLifetimes && ch == L'\'' && IsWordCharacterAt(line, i + 1) &&
            (i + 2 >= size || line[i + 2] != L'\'')) {
            out += ch;
            ++i;
            continue;
        }
        if (digitSeparators && ch == L'\'' && QuoteContinuesNumber(out, run, line, i)) {
            out += ch;
            ++i;
            continue;
        }
        if (ch == L'"' || ch == L'\'' || ch == L'`') {
            out += ch;
            ++i;
            while (i < size && line[i] != ch) i += line[i] == L'\\' ? 2 : 1;
            // The closing quote is written even when the literal is still open at the end of the
            // line.
            out += ch;
            i = i < size ? i + 1 : size;
            continue;
        }
        out += ch;
        ++i;
    }
    return out;
}

namespace {

bool IsOneOf(wchar_t ch, const wchar_t* set) {
    for (; *set; ++set)
        if (*set == ch) return true;
    return false;
}

void AddHeadingRow(std::vector<OutlineEntry>& rows, int line, int level, const std::wstring& name) {
    rows.push_back({line, level, OutlineKindHeading, name});
}

}  // namespace

// Appends a heading found in text at the given line. Hash headings take their level from the
// number of hashes. Chapter lines and numbered lines such as "3. Results" become top-level
// headings when they are within the length limits below.
bool DetectPlainTextHeading(const std::wstring& text, int line, std::vector<OutlineEntry>& rows) {
    size_t p = 0;
    while (p < text.size() && iswspace(text[p])) ++p;
    if (p >= text.size()) return false;
    const size_t length = text.size() - p;
    const wchar_t first = text[p];
    const wchar_t next = p + 1 < text.size() ? text[p + 1] : L'\0';

    if (first == L'#') {
        size_t k = 0;
        while (p + k < text.size() && text[p + k] == L'#') ++k;
        // k is at least 1 here, because the first character is '#'.
        if (k > 6 || p + k >= text.size() || !iswspace(text[p + k])) return false;
        const std::wstring rest = TrimmedSubstring(text, (int)(p + k));
        if (rest.empty()) return false;
        AddHeadingRow(rows, line, (int)k - 1, rest);
        return true;
    }
    // 第…章 and its kin: a numeral run between 第 and a chapter word.
    if (first == L'\u7B2C') {
        size_t q = p + 1;
        while (q < text.size() && IsOneOf(text[q], L"\u4E00\u4E8C\u4E09\u56DB\u4E94\u516D\u4E03\u516B\u4E5D\u5341\u767E\u5343\u96F6\u4E240123456789")) ++q;
        // At least one numeral must stand between the opening character and the chapter word, and
        // the line may be at most 40 characters long.
        if (q > p + 1 && q < text.size() && IsOneOf(text[q], L"\u7AE0\u8282\u56DE\u5377\u90E8\u7BC7\u8BB2") && length <= 40) {
            AddHeadingRow(rows, line, 0, TrimmedSubstring(text));
            return true;
        }
        return false;
    }
    // A single numeral followed by U+3001 or a period, on a line of up to 60 characters.
    if (IsOneOf(first, L"\u4E00\u4E8C\u4E09\u56DB\u4E94\u516D\u4E03\u516B\u4E5D\u5341") && (next == L'\u3001' || next == L'.') &&
        length <= 60) {
        AddHeadingRow(rows, line, 0, TrimmedSubstring(text));
        return true;
    }
    // "1. Intro" and "2) Setup" qualify. Only one leading digit is allowed, so "12. Notes" does
    // not.
    if (iswdigit(first) && (next == L'.' || next == L'\u3001' || next == L')') && length <= 60) {
        AddHeadingRow(rows, line, 0, TrimmedSubstring(text));
        return true;
    }
    return false;
}
