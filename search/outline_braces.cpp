// Line heuristics that find types, functions and top-level variables in brace languages.
#include <cwctype>

#include "base/word_characters.h"
#include "editor/languages.h"
#include "search/outline.h"
#include "search/outline_braces.h"

namespace {

const wchar_t* const TypeKeywords[] = {L"class", L"struct", L"enum", L"union", L"interface",
                                       L"namespace", L"impl", L"trait", L"record"};
const wchar_t* const ControlKeywords[] = {L"if", L"for", L"while", L"switch", L"catch", L"return",
                                          L"do", L"else", L"foreach", L"elseif", L"sizeof", L"lock",
                                          L"using", L"case", L"synchronized"};

bool IsTypeKeyword(const std::wstring& word) {
    for (const wchar_t* keyword : TypeKeywords)
        if (word == keyword) return true;
    return false;
}

int SkipBlanks(const std::wstring& t, int i) {
    while (i < (int)t.size() && iswspace(t[i])) ++i;
    return i;
}

// Index of the bracket that closes the one at open, or -1 when it is not closed on this line.
int MatchingClose(const std::wstring& t, int open, wchar_t opening, wchar_t closing) {
    int nesting = 0;
    for (int i = open; i < (int)t.size(); ++i) {
        if (t[i] == opening) ++nesting;
        else if (t[i] == closing && --nesting == 0) return i;
    }
    return -1;
}

int MatchingOpen(const std::wstring& t, int close, wchar_t opening, wchar_t closing) {
    int nesting = 0;
    for (int i = close; i >= 0; --i) {
        if (t[i] == closing) ++nesting;
        else if (t[i] == opening && --nesting == 0) return i;
    }
    return -1;
}

// The rows being built and the line they come from: its index and the brace depth at its start.
struct LineRows {
    std::vector<OutlineEntry>& rows;
    int line;
    int depth;

    void Add(int kind, const std::wstring& name) const { AddOutlineRow(rows, line, depth, kind, name); }
    // Appends a row unless this line already gave the same one (Go func and JS function lines
    // match both their own rule and the function shape).
    void AddOnce(int kind, const std::wstring& name) const {
        if (!rows.empty()) {
            const OutlineEntry& last = rows.back();
            if (last.line == line && last.kind == kind && last.name == name) return;
        }
        Add(kind, name);
    }
};

void TypeKeywordRule(const std::wstring& t, const LineRows& out) {
    int pos = 0;
    for (int words = 0; words < 6;) {
        pos = SkipBlanks(t, pos);
        if (pos >= (int)t.size()) return;
        std::wstring word;
        const int after = ReadIdentifierAt(t, pos, &word);
        if (after < 0) {
            ++pos;
            continue;
        }
        ++words;
        // A template parameter (template<class T, typename U>) declares no type of its own.
        int before = pos - 1;
        while (before >= 0 && iswspace(t[before])) --before;
        const bool templateParameter = before >= 0 && (t[before] == L'<' || t[before] == L',');
        if (IsTypeKeyword(word) && !templateParameter) {
            std::wstring name;
            int next = ReadIdentifierAt(t, after, &name);
            if (next >= 0 && (name == L"class" || name == L"struct")) next = ReadIdentifierAt(t, next, &name);
            if (next >= 0) out.Add(OutlineKindType, name);
            return;
        }
        pos = after;
    }
}

void GoRule(const std::wstring& t, int depth0, const LineRows& out) {
    std::wstring name;
    if (StartsWithKeywordAt(t, 0, L"func")) {
        int i = SkipBlanks(t, 4);
        if (i < (int)t.size() && t[i] == L'(') {
            const int close = MatchingClose(t, i, L'(', L')');
            if (close < 0) return;
            i = close + 1;
        }
        if (ReadIdentifierAt(t, i, &name) >= 0) out.Add(OutlineKindFunction, name);
    } else if (depth0 == 0 && StartsWithKeywordAt(t, 0, L"var")) {
        if (ReadIdentifierAt(t, 3, &name) >= 0) out.Add(OutlineKindVariable, name);
    }
}

void RustRule(const std::wstring& t, int depth0, const LineRows& out) {
    if (depth0 != 0) return;
    const int p = StartsWithKeywordAt(t, 0, L"pub") ? SkipBlanks(t, 3) : 0;
    int i;
    if (StartsWithKeywordAt(t, p, L"static")) i = p + 6;
    else if (StartsWithKeywordAt(t, p, L"const")) i = p + 5;
    else return;
    std::wstring name;
    i = ReadIdentifierAt(t, i, &name);
    if (i >= 0 && name == L"mut") i = ReadIdentifierAt(t, i, &name);
    if (i >= 0 && name != L"fn") out.Add(OutlineKindVariable, name);
}

void JsRule(const std::wstring& t, int depth0, const LineRows& out) {
    const int p = StartsWithKeywordAt(t, 0, L"export") ? SkipBlanks(t, 6) : 0;
    std::wstring name;
    if (StartsWithKeywordAt(t, p, L"function")) {
        int i = p + 8;
        if (i < (int)t.size() && t[i] == L'*') ++i;
        if (ReadIdentifierAt(t, i, &name) >= 0) out.Add(OutlineKindFunction, name);
        return;
    }
    if (depth0 != 0) return;
    int i;
    if (StartsWithKeywordAt(t, p, L"const")) i = p + 5;
    else if (StartsWithKeywordAt(t, p, L"let")) i = p + 3;
    else if (StartsWithKeywordAt(t, p, L"var")) i = p + 3;
    else return;
    i = ReadIdentifierAt(t, i, &name);
    if (i < 0) return;
    i = SkipBlanks(t, i);
    if (i < (int)t.size() && t[i] == L'=') out.Add(OutlineKindVariable, name);
}

void FunctionShapeRule(const std::wstring& t, int depth0, int language, const LineRows& out) {
    const size_t paren = t.find(L'(');
    const size_t equals = t.find(L'=');
    if (paren == std::wstring::npos || (equals != std::wstring::npos && equals < paren)) return;
    const int y = (int)paren;
    const int s = FindIdentifierStartBefore(t, y);
    if (s < 0) return;
    const std::wstring name = TrimmedSubstring(t, s, y);
    if (name.empty() || IsControlKeyword(name) || (depth0 <= 0 && s == 0)) return;
    const int close = MatchingClose(t, y, L'(', L')');
    if (close < 0) return;
    const int next = SkipBlanks(t, close + 1);
    if (next >= (int)t.size() || t[next] == L'{' || (language == LangRust && t[next] == L'-'))
        out.AddOnce(OutlineKindFunction, name);
}

void TopLevelDeclarationRule(const std::wstring& t, int depth0, int language, const LineRows& out) {
    if (language != LangCpp && language != LangCSharp && language != LangJava && language != LangPhp) return;
    if (depth0 != 0 || t.size() <= 2 || t.back() != L';') return;
    const size_t equals = t.find(L'=');
    if (equals == std::wstring::npos || t.find(L'(') != std::wstring::npos || t[0] == L'#') return;
    if (t.compare(0, 7, L"typedef") == 0 || t.compare(0, 5, L"using") == 0) return;
    int s = FindIdentifierStartBefore(t, (int)equals);
    if (s < 0) {
        int before = (int)equals - 1;
        while (before >= 0 && iswspace(t[before])) --before;
        if (before < 0 || t[before] != L']') return;
        const int open = MatchingOpen(t, before, L'[', L']');
        if (open < 0) return;
        s = FindIdentifierStartBefore(t, open);
        if (s < 0) return;
    }
    int end = s;
    while (end < (int)t.size() && IsWordCharacterAt(t, end)) ++end;
    out.Add(OutlineKindVariable, t.substr(s, end - s));
}

}  // namespace

bool IsControlKeyword(const std::wstring& word) {
    for (const wchar_t* keyword : ControlKeywords)
        if (word == keyword) return true;
    return false;
}

void ParseCLikeOutlineLine(const std::wstring& strippedLine, int lineIndex, int& depth, int language,
                           std::vector<OutlineEntry>& rows) {
    const int depth0 = depth;
    const LineRows out{rows, lineIndex, depth0};
    const std::wstring t = TrimmedSubstring(strippedLine);
    if (!t.empty()) {
        TypeKeywordRule(t, out);
        if (language == LangGo) GoRule(t, depth0, out);
        else if (language == LangRust) RustRule(t, depth0, out);
        else if (language == LangJsTs) JsRule(t, depth0, out);
        FunctionShapeRule(t, depth0, language, out);
        TopLevelDeclarationRule(t, depth0, language, out);
    }
    for (wchar_t ch : strippedLine) {
        if (ch == L'{') ++depth;
        else if (ch == L'}') --depth;
    }
}
