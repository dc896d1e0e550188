// The item sources' work that needs no window: finding the symbols of a text, and the text
// shown for a hit in an open tab.
#include <windows.h>

#include <cwchar>

#include "documents/content_hash.h"
#include "documents/encoding.h"
#include "search/outline.h"
#include "search/quick_open.h"
#include "search/results_list.h"
#include "search/text_fold.h"
#include "search/text_regex.h"
#include "base/line_ends.h"
#include "base/paths.h"
#include "base/word_characters.h"

std::wstring GoToFileLabel(const std::wstring& path) { return PathLeafName(path) + L"  \u2014  " + path; }

// ---- Go to symbol.
//
// The pattern runs on each line with PCRE2's JIT, and only on lines a cheap scan finds able to
// hold a match. Every match is a keyword, blanks, a name, optional blanks and one of ( { <,
// all contiguous, so a line can match only where, walking back from such a bracket, come
// optional blanks, a name, blanks and the end of a keyword. That walk touches each character a
// bounded number of times, so long lines cost no more than short ones.
namespace {

// A name begins with a letter of any script or "_" and goes on with letters, combining marks
// (Devanagari's vowel signs), digits and "_".
constexpr wchar_t SymbolPattern[] =
    L"(?:class|struct|interface|enum|namespace|def|function|func|fn|void|int|bool|float|double|string|char|auto|"
    L"var|let|const|public|private|protected|static|async|inline|virtual|unsigned|long|short)"
    L"\\s+([\\p{L}_][\\p{L}\\p{M}\\p{N}_]*)\\s*[({<]";
constexpr const wchar_t* SymbolKeywords[] = {
    L"class", L"struct", L"interface", L"enum", L"namespace", L"def", L"function", L"func", L"fn", L"void",
    L"int", L"bool", L"float", L"double", L"string", L"char", L"auto", L"var", L"let", L"const", L"public",
    L"private", L"protected", L"static", L"async", L"inline", L"virtual", L"unsigned", L"long", L"short",
};

// The pattern's \s within a line, as PCRE2 reads it outside UCP mode.
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f'; }
// Every unit a name can hold, and more (the scan only has to keep every line that matches):
// ASCII letters, digits and "_", and every unit beyond ASCII.
bool IsNameUnit(wchar_t c) { return c >= 0x80 || IsWordCharacter(c); }

bool EndsWithKeyword(const wchar_t* begin, size_t length) {
    for (const wchar_t* keyword : SymbolKeywords) {
        const size_t n = wcslen(keyword);
        if (n <= length && wmemcmp(begin + length - n, keyword, n) == 0) return true;
    }
    return false;
}

// Whether a match of the pattern can end at the bracket at line[b].
bool BracketMayEndSymbol(const wchar_t* line, size_t b) {
    size_t j = b;
    while (j > 0 && IsBlank(line[j - 1])) --j;
    const size_t nameEnd = j;
    while (j > 0 && IsNameUnit(line[j - 1])) --j;
    if (j == nameEnd) return false;
    const size_t blanksEnd = j;
    while (j > 0 && IsBlank(line[j - 1])) --j;
    if (j == blanksEnd || j == 0) return false;
    return EndsWithKeyword(line, j);
}

TextRegex* SymbolRegex() {
    static TextRegexPtr regex = CompileTextRegex(SymbolPattern, false);
    return regex.get();
}

void MatchSymbolLine(std::wstring_view line, int number, std::wstring_view foldedQuery, std::vector<SymbolRow>& rows) {
    TextRegex* regex = SymbolRegex();
    if (!regex) return;
    TextRegexMatch match;
    // A line past the search limits yields nothing rather than stalling the popup.
    if (SearchTextRegex(*regex, line, 0, &match) != TextRegexResult::Match) return;
    if (match.groupStart[1] == TextRegexNoGroup) return;
    std::wstring_view name = line.substr(match.groupStart[1], match.groupEnd[1] - match.groupStart[1]);
    if (!foldedQuery.empty() && FoldCaseText(name).find(foldedQuery) == std::wstring::npos) return;
    rows.push_back({std::wstring(name), number});
}

}  // namespace

namespace {

// The outline's functions and types of text, one a line. Every keystroke of go to symbol asks
// again for the same text: the last answer is kept, known by the text's hash.
const std::vector<SymbolRow>& OutlineSymbols(std::wstring_view text, int language) {
    static struct {
        int Language = -1;
        uint64_t Hash = 0;
        size_t Size = 0;
        std::vector<SymbolRow> Rows;
    } last;
    const uint64_t hash = HashOfBytes(text.data(), text.size() * sizeof(wchar_t));
    if (last.Language == language && last.Hash == hash && last.Size == text.size()) return last.Rows;
    last.Rows.clear();
    for (OutlineEntry& entry : ExtractOutline(std::wstring(text), language)) {
        if (entry.kind != OutlineKindFunction && entry.kind != OutlineKindType) continue;
        if (!last.Rows.empty() && last.Rows.back().line == entry.line + 1) continue;
        last.Rows.push_back({std::move(entry.name), entry.line + 1});
    }
    last.Language = language;
    last.Hash = hash;
    last.Size = text.size();
    return last.Rows;
}

// The pattern's rows and the outline's functions and types, one row a line, the outline's name
// where both have one (it reads the declaration, the pattern only the line's first keyword).
std::vector<SymbolRow> WithOutlineSymbols(std::wstring_view text, std::vector<SymbolRow> rows,
                                          std::wstring_view foldedQuery, int language) {
    std::vector<SymbolRow> outlined;
    for (const SymbolRow& row : OutlineSymbols(text, language)) {
        if (foldedQuery.empty() || FoldCaseText(row.name).find(foldedQuery) != std::wstring::npos)
            outlined.push_back(row);
    }
    if (outlined.empty()) return rows;
    std::vector<SymbolRow> merged;
    merged.reserve(rows.size() + outlined.size());
    size_t r = 0;
    for (SymbolRow& row : outlined) {
        while (r < rows.size() && rows[r].line < row.line) merged.push_back(std::move(rows[r++]));
        if (r < rows.size() && rows[r].line == row.line) ++r;
        merged.push_back(std::move(row));
    }
    while (r < rows.size()) merged.push_back(std::move(rows[r++]));
    return merged;
}

// The lines the pattern matches.
std::vector<SymbolRow> FindPatternSymbols(std::wstring_view text, const std::wstring& query) {
    const std::wstring q = FoldCaseText(query);
    std::vector<SymbolRow> rows;
    int lineNumber = 1;
    ForEachLine(text, true, [&](const LineSpan& span) {
        const std::wstring_view line = text.substr(span.Start, span.End - span.Start);
        for (size_t i = 0; i < line.size(); ++i) {
            const wchar_t c = line[i];
            if ((c == L'(' || c == L'{' || c == L'<') && BracketMayEndSymbol(line.data(), i)) {
                MatchSymbolLine(line, lineNumber, q, rows);
                break;
            }
        }
        ++lineNumber;
        return true;
    });
    return rows;
}

}  // namespace

std::vector<SymbolRow> FindSymbols(std::wstring_view text, const std::wstring& query, int language) {
    std::vector<SymbolRow> rows = FindPatternSymbols(text, query);
    return HasBraceOutline(language) ? WithOutlineSymbols(text, std::move(rows), FoldCaseText(query), language) : rows;
}


std::wstring SymbolLabel(const SymbolRow& row) { return row.name + L"   (" + std::to_wstring(row.line) + L")"; }

// ---- Text in open tabs.

TextHitWindow TextHitWindowFor(intptr_t lineStart, intptr_t lineEnd, intptr_t matchStart, intptr_t matchEnd) {
    if (matchStart < lineStart) matchStart = lineStart;
    if (matchEnd < matchStart) matchEnd = matchStart;
    if (lineEnd - lineStart <= TextHitWholeLineBytes) return {lineStart, lineEnd, false, false};
    intptr_t from = matchStart - TextHitContextBefore;
    if (from < lineStart) from = lineStart;
    intptr_t to = from + TextHitWholeLineBytes;
    if (to < matchEnd) to = matchEnd;  // a long match is shown whole
    if (to > lineEnd) {
        to = lineEnd;
        from = to - TextHitWholeLineBytes;
        if (from > matchStart) from = matchStart;
        if (from < lineStart) from = lineStart;
    }
    return {from, to, from > lineStart, to < lineEnd};
}

std::wstring TextHitWindowText(const TextHitWindow& window, std::string_view bytes) {
    auto continuation = [](char b) { return (static_cast<unsigned char>(b) & 0xC0) == 0x80; };
    size_t begin = 0, end = bytes.size();
    if (window.cutBefore) {
        while (begin < end && begin < 3 && continuation(bytes[begin])) ++begin;
    }
    if (window.cutAfter && end > begin) {
        // Find the last character's lead byte; drop it when its sequence runs past the cut.
        size_t lead = end - 1;
        while (lead > begin && end - lead < 4 && continuation(bytes[lead])) --lead;
        const unsigned char b = static_cast<unsigned char>(bytes[lead]);
        const size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (lead + length > end) end = lead;
    }
    std::wstring text;
    if (window.cutBefore) text += L'\u2026';
    if (end > begin) text += Utf8BytesToUtf16(bytes.data() + begin, end - begin);
    if (window.cutAfter) text += L'\u2026';
    return text;
}

std::wstring TextHitLabel(const std::wstring& title, int line, std::wstring text, int tabWidth) {
    for (wchar_t& c : text)
        if (c == L'\r' || c == L'\n') c = L' ';
    wchar_t number[32];
    swprintf(number, 32, L":%d: ", line);
    return title + number + ResultRowShownText(text, 0, 0, tabWidth).Text;
}
