// The outline's per-language line rules and the limits around them.
#include <cwctype>

#include "base/line_ends.h"
#include "editor/languages.h"
#include "search/outline.h"
#include "search/outline_braces.h"

namespace {

using Rows = std::vector<OutlineEntry>;

// Appends the row as given. Unlike AddOutlineRow, it neither caps the level nor drops an empty
// name.
void AddRow(Rows& rows, int line, int level, int kind, const std::wstring& name) {
    rows.push_back({line, level, kind, name});
}

// Returns the index of the first non-blank character, or -1 when the line is empty or all blank;
// callers use -1 to skip such lines.
int FirstNonBlank(const std::wstring& line) {
    int p = 0;
    while (p < (int)line.size() && iswspace(line[p])) ++p;
    return p < (int)line.size() ? p : -1;
}

// Returns the first non-blank index at or after i, or the line size when only blanks remain.
int SkipBlanks(const std::wstring& line, int i) {
    while (i < (int)line.size() && iswspace(line[i])) ++i;
    return i;
}

// Lists def, class and async def at any indent. At column zero it also lists a plain assignment as
// a variable. Comment lines are skipped.
void PythonLine(const std::wstring& line, int j, Rows& rows) {
    const int p = FirstNonBlank(line);
    if (p < 0 || line[p] == L'#') return;
    const int width = MeasureIndentWidth(line);
    // One level per four columns, capped at 5: an indent of 8 gives level 2, and an indent of 24
    // gives level 5.
    const int level = width < 20 ? width / 4 : 5;
    std::wstring name;
    if (StartsWithKeywordAt(line, p, L"def") || StartsWithKeywordAt(line, p, L"class")) {
        const bool isDef = StartsWithKeywordAt(line, p, L"def");
        // The name is read after the keyword's length (3 for def, 5 for class). ReadIdentifierAt
        // skips the blanks before the name.
        if (ReadIdentifierAt(line, p + (isDef ? 3 : 5), &name) >= 0)
            AddRow(rows, j, level, isDef ? OutlineKindFunction : OutlineKindType, name);
        return;
    }
    if (StartsWithKeywordAt(line, p, L"async")) {
        // Any number of blanks may stand between async and def, so "async  def run" still yields
        // run.
        const int q = SkipBlanks(line, p + 5);
        if (StartsWithKeywordAt(line, q, L"def") && ReadIdentifierAt(line, q + 3, &name) >= 0)
            AddRow(rows, j, level, OutlineKindFunction, name);
        return;
    }
    // Only top-level assignments count as variables; indented ones belong to a function or class
    // body.
    if (width != 0) return;
    const size_t eq = line.find(L'=');
    // A line with a parenthesis anywhere is taken as a call or keyword argument rather than an
    // assignment, and is skipped.
    if (eq == std::wstring::npos || line.find(L'(') != std::wstring::npos) return;
    // Rejects == so that a comparison at top level is not read as an assignment.
    if (eq + 1 < line.size() && line[eq + 1] == L'=') return;
    // An annotated assignment (name: type = value) names the variable before the colon.
    int end = (int)eq;
    const int afterName = ReadIdentifierAt(line, 0);
    if (afterName >= 0) {
        const int colon = SkipBlanks(line, afterName);
        if (colon < (int)eq && line[colon] == L':') end = colon;
    }
    // For "count = 5", end is 6. The blank before it is skipped, and walking back over the word
    // gives "count" from index 0.
    const int s = FindIdentifierStartBefore(line, end);
    if (s >= 0) AddRow(rows, j, 0, OutlineKindVariable, TrimmedSubstring(line, s, end));
}

// Carries CSS scanning from one line to the next: the brace depth and whether a block comment is
// still open.
struct BraceState {
    int Depth = 0;
    bool InBlockComment = false;
};

// A rule is listed when its comment-free, trimmed line ends with an opening brace at depth zero.
// Selectors nested inside an @media block are therefore not listed.
void CssLine(const std::wstring& line, int j, BraceState& state, Rows& rows) {
    const std::wstring s = StripCommentsAndStrings(line, state.InBlockComment);
    const std::wstring t = TrimmedSubstring(s);
    // Depth is tested before this line's braces are counted, so the brace that opens the rule does
    // not hide the rule itself.
    if (!t.empty() && t.back() == L'{' && state.Depth == 0) {
        const std::wstring name = TrimmedSubstring(t, 0, (int)t.size() - 1);
        if (!name.empty()) AddRow(rows, j, 0, OutlineKindFunction, name);
    }
    for (wchar_t ch : s) {
        if (ch == L'{') ++state.Depth;
        else if (ch == L'}') --state.Depth;
    }
}

// Leading '#' count (1..6) followed by a blank and a non-empty rest.
bool HashHeading(const std::wstring& line, int j, Rows& rows) {
    size_t k = 0;
    while (k < line.size() && line[k] == L'#') ++k;
    // "## Setup" gives k 2 and level 1. "#tag" fails because no blank follows the hashes, and
    // seven hashes are out of range.
    if (k < 1 || k > 6 || k >= line.size() || !iswspace(line[k])) return false;
    const std::wstring rest = TrimmedSubstring(line, (int)k);
    if (rest.empty()) return false;
    AddRow(rows, j, (int)k - 1, OutlineKindHeading, rest);
    return true;
}

// Recognizes both the "function name" form and the "name()" form. The second form may have blanks
// before the parentheses.
void ShellLine(const std::wstring& line, int j, Rows& rows) {
    const int p = FirstNonBlank(line);
    if (p < 0) return;
    std::wstring name;
    if (StartsWithKeywordAt(line, p, L"function")) {
        if (ReadIdentifierAt(line, p + 8, &name) >= 0) AddRow(rows, j, 0, OutlineKindFunction, name);
        return;
    }
    // A name written as "name()" must begin with a letter or underscore.
    if (!(iswalpha(line[p]) || line[p] == L'_')) return;
    const int after = SkipBlanks(line, ReadIdentifierAt(line, p, &name));
    if (after + 1 < (int)line.size() && line[after] == L'(' && line[after + 1] == L')')
        AddRow(rows, j, 0, OutlineKindFunction, name);
}

// Steps over the keyword when it stands at i and returns the position after it, else i.
int SkipKeyword(const std::wstring& line, int i, const wchar_t* upper, const wchar_t* lower, bool* found) {
    *found = false;
    // Blanks before the keyword are skipped only for the test. When no spelling matches, i comes
    // back unchanged, so the next try starts from the same place.
    const int at = SkipBlanks(line, i);
    for (const wchar_t* word : {upper, lower}) {
        if (word && StartsWithKeywordAt(line, at, word)) {
            *found = true;
            // Advances by the matched word's length, so the upper and lower spellings must be the
            // same length.
            return at + (int)wcslen(word);
        }
    }
    return i;
}

// Reads "CREATE [OR REPLACE] object [IF NOT EXISTS] name" and lists the name as a type. Where both
// spellings are passed, each keyword may be all upper case or all lower case.
void SqlLine(const std::wstring& line, int j, Rows& rows) {
    const int p = FirstNonBlank(line);
    if (p < 0) return;
    bool found = false;
    int i = SkipKeyword(line, p, L"CREATE", L"create", &found);
    if (!found) return;
    i = SkipKeyword(line, i, L"OR", L"or", &found);
    // REPLACE is only looked for after OR.
    if (found) i = SkipKeyword(line, i, L"REPLACE", L"replace", &found);
    bool isObject = false;
    // The first object word that matches ends the search. Only upper-case spellings are tried
    // here.
    for (const wchar_t* word : {L"TABLE", L"VIEW", L"PROCEDURE", L"FUNCTION", L"INDEX", L"TRIGGER"}) {
        i = SkipKeyword(line, i, word, nullptr, &isObject);
        if (isObject) break;
    }
    if (!isObject) return;
    // IF NOT EXISTS stands between the object word and its name.
    const int beforeIf = i;
    i = SkipKeyword(line, i, L"IF", L"if", &found);
    if (found) i = SkipKeyword(line, i, L"NOT", L"not", &found);
    if (found) i = SkipKeyword(line, i, L"EXISTS", L"exists", &found);
    // If any of the three words is missing, the position goes back to just after the object word,
    // so a partial phrase is not consumed.
    if (!found) i = beforeIf;
    std::wstring name;
    // For "CREATE TABLE IF NOT EXISTS users (", i ends after EXISTS and the name read is users.
    if (ReadIdentifierAt(line, i, &name) >= 0) AddRow(rows, j, 0, OutlineKindType, name);
}

// Only unindented keys count. Comments, list items and flow sequences at column zero are skipped.
void YamlLine(const std::wstring& line, int j, Rows& rows) {
    if (line.empty() || MeasureIndentWidth(line) != 0) return;
    if (line[0] == L'#' || line[0] == L'-' || line[0] == L'[') return;
    const size_t colon = line.find(L':');
    if (colon == std::wstring::npos) return;
    // The first colon must be followed by a blank or end the line, so "key:value" is not taken as
    // a key.
    if (colon + 1 < line.size() && !iswspace(line[colon + 1])) return;
    const std::wstring name = TrimmedSubstring(line, 0, (int)colon);
    if (!name.empty()) AddRow(rows, j, 0, OutlineKindHeading, name);
}

// Lists [section] and [[table]] headers. The number of opening brackets gives the level, capped at
// 4.
void SectionLine(const std::wstring& line, int j, Rows& rows) {
    const int p = FirstNonBlank(line);
    if (p < 0 || line[p] != L'[' || line.find(L']', p + 1) == std::wstring::npos) return;
    int n = 0;
    while (p + n < (int)line.size() && line[p + n] == L'[') ++n;
    // The search starts after the last opening bracket: "[[servers]]" gives n 2, level 1 and the
    // name "servers".
    const size_t close = line.find(L']', p + n);
    const int open = p + n;
    AddRow(rows, j, n - 1 < 4 ? n - 1 : 4, OutlineKindHeading, line.substr(open, close - open));
}

// Lists ":label" lines as headings, with the colon removed.
void BatchLine(const std::wstring& line, int j, Rows& rows) {
    // "::" starts a comment, not a label.
    if (line.empty() || line[0] != L':' || (line.size() > 1 && line[1] == L':')) return;
    const std::wstring name = TrimmedSubstring(line, 1);
    if (!name.empty()) AddRow(rows, j, 0, OutlineKindHeading, name);
}

// Lists function(name ...) and macro(name ...) definitions. Blanks may stand between the keyword
// and the parenthesis.
void CMakeLine(const std::wstring& line, int j, Rows& rows) {
    const int p = FirstNonBlank(line);
    if (p < 0) return;
    int i;
    if (StartsWithKeywordAt(line, p, L"function")) i = p + 8;
    else if (StartsWithKeywordAt(line, p, L"macro")) i = p + 5;
    else return;
    i = SkipBlanks(line, i);
    if (i >= (int)line.size() || line[i] != L'(') return;
    std::wstring name;
    if (ReadIdentifierAt(line, i + 1, &name) >= 0) AddRow(rows, j, 0, OutlineKindFunction, name);
}

// First tries each trimmed line as a heading through DetectPlainTextHeading. It then treats a line
// of three or more equals signs as underlining the line above it.
void PlainTextLines(const std::vector<std::wstring>& lines, int count, Rows& rows) {
    for (int j = 0; j < count; ++j) {
        const std::wstring t = TrimmedSubstring(lines[j]);
        if (t.empty() || DetectPlainTextHeading(t, j, rows)) continue;
        // The underline must consist only of '=' and cannot be the first line, since it needs a
        // title line before it.
        if (t.size() < 3 || t.find_first_not_of(L'=') != std::wstring::npos || j == 0) continue;
        const std::wstring title = TrimmedSubstring(lines[j - 1]);
        // Titles over 80 characters, or starting with '#', are not taken from an underline.
        if (title.empty() || title.size() > 80 || title[0] == L'#') continue;
        // A title the line rules already listed is not listed twice.
        const OutlineEntry* last = rows.empty() ? nullptr : &rows.back();
        // Checking only the latest row is enough, because the title is the line just before this
        // one.
        if (last && last->line == j - 1 && last->kind == OutlineKindHeading && last->name == title) continue;
        AddRow(rows, j - 1, 0, OutlineKindHeading, title);
    }
}

// Brace languages share one parser fed with lines stripped of comments and strings. Each other
// listed language goes line by line through its own rule, and any other language goes through the
// plain-text rules.
void RunRules(const std::vector<std::wstring>& lines, int count, int language, Rows& rows) {
    BraceState state;
    if (HasBraceOutline(language)) {
        CLikeOutlineState braces;
        for (int j = 0; j < count; ++j)
            ParseCLikeOutlineLine(
                StripCommentsAndStrings(lines[j], state.InBlockComment, language == LangRust, language == LangCpp), j,
                braces, language, rows);
        return;
    }
    switch (language) {
    case LangPython: for (int j = 0; j < count; ++j) PythonLine(lines[j], j, rows); return;
    case LangCss: for (int j = 0; j < count; ++j) CssLine(lines[j], j, state, rows); return;
    case LangMarkdown: for (int j = 0; j < count; ++j) HashHeading(lines[j], j, rows); return;
    case LangShell: for (int j = 0; j < count; ++j) ShellLine(lines[j], j, rows); return;
    case LangSql: for (int j = 0; j < count; ++j) SqlLine(lines[j], j, rows); return;
    case LangYaml: for (int j = 0; j < count; ++j) YamlLine(lines[j], j, rows); return;
    case LangIni: case LangToml: for (int j = 0; j < count; ++j) SectionLine(lines[j], j, rows); return;
    case LangBatch: for (int j = 0; j < count; ++j) BatchLine(lines[j], j, rows); return;
    case LangCMake: for (int j = 0; j < count; ++j) CMakeLine(lines[j], j, rows); return;
    default: PlainTextLines(lines, count, rows); return;
    }
}

}  // namespace

// The languages that RunRules sends to the brace parser.
bool HasBraceOutline(int language) {
    switch (language) {
    case LangCpp: case LangCSharp: case LangJsTs: case LangJava: case LangGo: case LangRust: case LangPhp: return true;
    default: return false;
    }
}

// Cuts text into at most maxLines lines. The callback returns false once the limit is reached.
std::vector<std::wstring> SplitOutlineLines(const std::wstring& text, size_t maxLines) {
    std::vector<std::wstring> lines;
    ForEachLine(std::wstring_view(text), true, [&](const LineSpan& line) {
        // Testing before the push keeps lines.size() from passing maxLines, and the lines after
        // the limit are never copied.
        if (lines.size() == maxLines) return false;
        lines.push_back(text.substr(line.Start, line.End - line.Start));
        return true;
    });
    return lines;
}

std::vector<OutlineEntry> ExtractOutline(const std::wstring& text, int language) {
    // Lines past the limit are not even cut out: 16 MiB of line ends would be millions of strings.
    const std::vector<std::wstring> lines = SplitOutlineLines(text, OutlineMaxLines);
    const int count = (int)lines.size();
    std::vector<OutlineEntry> rows;
    RunRules(lines, count, language, rows);
    // The row limit is applied after all rules have run, so the earliest rows are kept.
    if (rows.size() > (size_t)OutlineMaxRows) rows.resize(OutlineMaxRows);
    return rows;
}
