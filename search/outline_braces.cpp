// Line heuristics that find types, functions and top-level variables in brace languages.
#include <algorithm>
#include <cwchar>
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

// C and C++: attributes and alignment specifiers (__attribute__((...)), __declspec(...),
// alignas(...), [[...]]) say nothing of what a line declares; they are blanked out, so the
// name before a parameter list and the text after it are read past them.
void BlankAttributes(std::wstring& t) {
    if (t.find(L"[[") != std::wstring::npos) {
        for (size_t open = t.find(L"[["); open != std::wstring::npos; open = t.find(L"[[", open)) {
            const size_t close = t.find(L"]]", open + 2);
            const size_t end = close == std::wstring::npos ? t.size() : close + 2;
            std::fill(t.begin() + open, t.begin() + end, L' ');
            open = end;
        }
    }
    if (t.find(L"__attribute") == std::wstring::npos && t.find(L"__declspec") == std::wstring::npos &&
        t.find(L"lignas") == std::wstring::npos)
        return;
    for (int i = 0; i < (int)t.size();) {
        std::wstring word;
        const int start = i;
        const int after = (i == 0 || !IsWordCharacterAt(t, i - 1)) ? ReadIdentifierAt(t, i, &word) : -1;
        if (after < 0 || word.empty() || iswspace(t[start])) {
            ++i;
            continue;
        }
        if (word != L"__attribute__" && word != L"__attribute" && word != L"__declspec" && word != L"alignas" &&
            word != L"_Alignas") {
            i = after;
            continue;
        }
        const int open = SkipBlanks(t, after);
        const int close = open < (int)t.size() && t[open] == L'(' ? MatchingClose(t, open, L'(', L')') : -1;
        const int end = close < 0 ? after : close + 1;
        std::fill(t.begin() + start, t.begin() + end, L' ');
        i = end;
    }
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

// In C and C++ a struct, union, enum or class keyword also names a type in use: a return type
// (struct foo *make(void)), a variable (struct stat st;), a parameter or a cast. Such a name is
// followed by a declarator; a declaration goes on with a brace, a base list, a semicolon or
// the line's end. A macro between the keyword and the name (class EXPORT Widget {) gives the
// name after it.
bool NamesDeclaredCType(const std::wstring& t, int next, std::wstring& name) {
    const auto declarator = [](wchar_t c) { return wcschr(L"*&(),=[", c) != nullptr; };
    const int at = SkipBlanks(t, next);
    if (at >= (int)t.size()) return true;
    if (declarator(t[at])) return false;
    std::wstring second;
    const int after = ReadIdentifierAt(t, at, &second);
    if (after < 0) return true;
    const int then = SkipBlanks(t, after);
    if (then >= (int)t.size()) return true;
    if (declarator(t[then]) || t[then] == L';') return false;
    if ((t[then] == L'{' || t[then] == L':') && second != L"final") name = second;
    return true;
}

void TypeKeywordRule(const std::wstring& t, int language, const LineRows& out) {
    // In C and C++ parentheses hold parameters and casts, never a declaration of a type.
    const int end = language == LangCpp ? (int)std::min(t.find(L'('), t.size()) : (int)t.size();
    const bool typedefLine = language == LangCpp && StartsWithKeywordAt(t, 0, L"typedef");
    int pos = 0;
    for (int words = 0; words < 6;) {
        pos = SkipBlanks(t, pos);
        if (pos >= end) return;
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
            if (next >= 0 && (language != LangCpp || typedefLine || NamesDeclaredCType(t, next, name)))
                out.Add(OutlineKindType, name);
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

// ---- Functions.
//
// A function is a name, its parameter list and a body. The list may run over several lines and
// the brace may stand on the line after it; the name's line gets the row once the brace is seen.

constexpr int HeadLineLimit = 64;          // lines a parameter list may take
constexpr size_t HeadTextLimit = 8192;     // characters of a head kept while it is read
constexpr int OldStyleDeclarationLimit = 16;  // K&R parameter declarations between ) and {

enum class HeadState { None, Open, Closed };
struct FunctionHead {
    HeadState State = HeadState::None;
    std::wstring Name;
    bool NameStartsLine = false;
    int Rest = 0;  // where the text after the parameter list begins (Closed)
};

// C and C++: a declarator in parentheses, as in void (*signal(int sig, void (*f)(int)))(int),
// names the function inside them, before its own parameter list.
FunctionHead PointerDeclaratorHead(const std::wstring& t, int open) {
    FunctionHead head;
    int i = SkipBlanks(t, open + 1);
    while (i < (int)t.size() && (t[i] == L'*' || t[i] == L'&' || t[i] == L'^' || iswspace(t[i]))) ++i;
    const int afterName = ReadIdentifierAt(t, i, &head.Name);
    if (afterName < 0) return head;
    const int parameters = SkipBlanks(t, afterName);
    if (parameters >= (int)t.size() || t[parameters] != L'(') return head;
    head.State = HeadState::Open;
    if (MatchingClose(t, parameters, L'(', L')') < 0) return head;
    const int group = MatchingClose(t, open, L'(', L')');
    if (group < 0) return head;
    const int pointee = SkipBlanks(t, group + 1);
    if (pointee >= (int)t.size()) return head;
    if (t[pointee] != L'(') return FunctionHead{};
    const int close = MatchingClose(t, pointee, L'(', L')');
    if (close < 0) return head;
    head.State = HeadState::Closed;
    head.Rest = close + 1;
    return head;
}

// The function head the text begins: the identifier before its first parenthesis (no '='
// before it) and that parameter list, open or closed.
FunctionHead ReadFunctionHead(const std::wstring& t, int language) {
    const size_t paren = t.find(L'(');
    const size_t equals = t.find(L'=');
    if (paren == std::wstring::npos || (equals != std::wstring::npos && equals < paren)) return {};
    const int y = (int)paren;
    if (language == LangCpp) {
        const int inside = SkipBlanks(t, y + 1);
        if (inside < (int)t.size() && (t[inside] == L'*' || t[inside] == L'^' || t[inside] == L'&')) {
            // A pointer declarator after a type; a call through a pointer ((*f)(x)) has no type before it.
            const int s = FindIdentifierStartBefore(t, y);
            return s >= 0 ? PointerDeclaratorHead(t, y) : FunctionHead{};
        }
    }
    const int s = FindIdentifierStartBefore(t, y);
    if (s < 0) return {};
    FunctionHead head;
    head.Name = TrimmedSubstring(t, s, y);
    if (head.Name.empty() || IsControlKeyword(head.Name)) return {};
    head.NameStartsLine = s == 0;
    const int close = MatchingClose(t, y, L'(', L')');
    head.State = close < 0 ? HeadState::Open : HeadState::Closed;
    head.Rest = close + 1;
    return head;
}

void AddFunctionRowAt(std::vector<OutlineEntry>& rows, int line, int depth, const std::wstring& name) {
    if (name.empty()) return;
    // Rows stay in line order: rows of the lines after the name may already be there.
    AddOutlineRow(rows, line, depth, OutlineKindFunction, name);
    const auto later = std::upper_bound(rows.begin(), rows.end() - 1, line,
                                        [](int l, const OutlineEntry& row) { return l < row.line; });
    std::rotate(later, rows.end() - 1, rows.end());
}

bool HasStatementEnd(const std::wstring& t, size_t from) { return t.find_first_of(L";{}", from) != std::wstring::npos; }

// K&R parameter declarations (int a; char *b;) stand between a C definition's ) and its {.
bool IsOldStyleDeclaration(const std::wstring& t) {
    return t.size() > 1 && t.back() == L';' && t.find_first_of(L"{}=") == std::wstring::npos;
}

void StartPending(PendingFunctionHead& pending, const FunctionHead& head, const std::wstring& t, int line, int depth,
                  bool inParameters) {
    pending.Active = true;
    pending.InParameters = inParameters;
    pending.Line = line;
    pending.Depth = depth;
    pending.LinesLeft = inParameters ? HeadLineLimit : OldStyleDeclarationLimit;
    pending.Name = head.Name;
    pending.Text = inParameters ? t : std::wstring();
}

// What the text after a closed parameter list says: a body, the body on a later line, or no function.
enum class AfterHead { Body, BodyLater, NoFunction };
AfterHead ReadAfterHead(const std::wstring& t, int rest, int language) {
    const int next = SkipBlanks(t, rest);
    if (next >= (int)t.size()) return AfterHead::BodyLater;
    if (t[next] == L'{' || (language == LangRust && t[next] == L'-')) return AfterHead::Body;
    return AfterHead::NoFunction;
}

// Carries a pending head over the line t; true when the line belongs to it (a parameter line
// or a K&R declaration), so it starts no head of its own.
bool ContinuePending(const std::wstring& t, std::vector<OutlineEntry>& rows, int language,
                     PendingFunctionHead& pending) {
    if (!pending.Active) return false;
    if (t.empty()) return false;
    if (--pending.LinesLeft < 0) {
        pending.Active = false;
        return false;
    }
    if (!pending.InParameters) {
        if (t[0] == L'{') {
            AddFunctionRowAt(rows, pending.Line, pending.Depth, pending.Name);
            pending.Active = false;
            return false;
        }
        if (language == LangCpp && IsOldStyleDeclaration(t)) return true;
        pending.Active = false;
        return false;
    }
    const size_t joined = pending.Text.size() + 1;
    pending.Text += L' ';
    pending.Text += t;
    const bool tooLong = pending.Text.size() >= HeadTextLimit;
    // Only a closing parenthesis can end the list; the head is read again only then.
    if (!tooLong && t.find(L')') == std::wstring::npos && !HasStatementEnd(t, 0)) return true;
    const FunctionHead head = ReadFunctionHead(pending.Text, language);
    if (head.State == HeadState::Open && !HasStatementEnd(pending.Text, joined) && !tooLong) return true;
    pending.Active = false;
    if (head.State != HeadState::Closed) return true;
    switch (ReadAfterHead(pending.Text, head.Rest, language)) {
    case AfterHead::Body: AddFunctionRowAt(rows, pending.Line, pending.Depth, pending.Name); break;
    case AfterHead::BodyLater: StartPending(pending, head, t, pending.Line, pending.Depth, false); break;
    case AfterHead::NoFunction: break;
    }
    pending.Text.clear();
    return true;
}

void FunctionShapeRule(const std::wstring& t, int depth0, int language, const LineRows& out,
                       PendingFunctionHead* startPending) {
    const FunctionHead head = ReadFunctionHead(t, language);
    if (head.State == HeadState::None) return;
    // A name at the very start of a top-level line may be a call or a macro: only a body makes
    // it a function (the GNU style, whose return type stands on the line above).
    const bool needsBody = depth0 <= 0 && head.NameStartsLine;
    if (head.State == HeadState::Open) {
        // A list that already holds a statement's end or a block is a call's arguments.
        if (startPending && !HasStatementEnd(t, t.find(L'(')))
            StartPending(*startPending, head, t, out.line, depth0, true);
        return;
    }
    switch (ReadAfterHead(t, head.Rest, language)) {
    case AfterHead::Body: out.AddOnce(OutlineKindFunction, head.Name); break;
    case AfterHead::BodyLater:
        if (!needsBody) out.AddOnce(OutlineKindFunction, head.Name);
        else if (startPending) StartPending(*startPending, head, t, out.line, depth0, false);
        break;
    case AfterHead::NoFunction: break;
    }
}

// ---- Declarations.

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

void ParseCLikeOutlineLine(const std::wstring& strippedLine, int lineIndex, CLikeOutlineState& state, int language,
                           std::vector<OutlineEntry>& rows) {
    const int depth0 = state.Depth;
    const LineRows out{rows, lineIndex, depth0};
    std::wstring t = TrimmedSubstring(strippedLine);
    if (language == LangCpp || language == LangCSharp) {
        // Preprocessor lines (and a macro's continued lines) declare nothing and open no block.
        const bool directive = state.InDirective || (!t.empty() && t[0] == L'#');
        state.InDirective = directive && !t.empty() && t.back() == L'\\';
        if (directive) return;
    }
    if (language == LangCpp) BlankAttributes(t);
    const bool partOfHead = ContinuePending(t, rows, language, state.Pending);
    if (!t.empty()) {
        TypeKeywordRule(t, language, out);
        if (language == LangGo) GoRule(t, depth0, out);
        else if (language == LangRust) RustRule(t, depth0, out);
        else if (language == LangJsTs) JsRule(t, depth0, out);
        FunctionShapeRule(t, depth0, language, out, partOfHead || state.Pending.Active ? nullptr : &state.Pending);
        TopLevelDeclarationRule(t, depth0, language, out);
    }
    for (wchar_t ch : strippedLine) {
        if (ch == L'{') ++state.Depth;
        else if (ch == L'}') --state.Depth;
    }
}
