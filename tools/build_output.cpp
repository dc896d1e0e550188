// Reading a file location out of a compiler's or interpreter's output line.
#include "tools/build_output.h"

#include <climits>

namespace {

constexpr size_t npos = std::wstring::npos;

bool AllDigits(const std::wstring& text) {
    if (text.empty()) return false;
    for (wchar_t c : text)
        if (c < L'0' || c > L'9') return false;
    return true;
}

// Decimal value of a digit run, saturated at INT_MAX.
int DigitsValue(const std::wstring& digits) {
    // With long long, value*10 + digit stays below INT_MAX*10+9 before each check, so it cannot
    // overflow.
    long long value = 0;
    for (wchar_t c : digits) {
        value = value * 10 + (c - L'0');
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}

bool ParenthesisForm(const std::wstring& text, BuildOutputLocation& out) {
    const size_t open = text.find(L'(');
    if (open == npos || open == 0) return false;
    const size_t close = text.find(L')', open + 1);
    if (close == npos || close == open + 1) return false;
    const std::wstring inside = text.substr(open + 1, close - open - 1);
    const size_t comma = inside.find(L',');
    const std::wstring lineText = comma == npos ? inside : inside.substr(0, comma);
    if (!AllDigits(lineText)) return false;
    // The line number becomes zero-based; the column stays one-based.
    const int line = DigitsValue(lineText) - 1;
    if (line < 0) return false;
    out.Path = text.substr(0, open);
    out.Line = line;
    out.Column = 0;
    if (comma != npos) {
        const std::wstring columnText = inside.substr(comma + 1);
        // A column that is not all digits leaves 0 but keeps the line.
        if (AllDigits(columnText)) out.Column = DigitsValue(columnText);
    }
    return true;
}

bool ColonForm(const std::wstring& text, BuildOutputLocation& out) {
    size_t c = text.find(L':');
    while (c != npos) {
        const size_t next = text.find(L':', c + 1);
        if (next == npos) return false;
        const std::wstring lineText = text.substr(c + 1, next - c - 1);
        if (AllDigits(lineText)) {
            const int line = DigitsValue(lineText) - 1;
            // A line number of 0 ends the search instead of trying later colons.
            if (line < 0) return false;
            out.Path = text.substr(0, c);
            out.Line = line;
            out.Column = 0;
            const size_t third = text.find(L':', next + 1);
            // The column needs a closing colon after it: "a.py:7:3" gives column 0.
            if (third != npos) {
                const std::wstring columnText = text.substr(next + 1, third - next - 1);
                if (AllDigits(columnText)) out.Column = DigitsValue(columnText);
            }
            return true;
        }
        c = next;
    }
    return false;
}

bool IsPathTrim(wchar_t c) { return c == L'"' || c == L' ' || c == L'\t'; }

}  // namespace

BuildOutputLocation ParseBuildOutputLocation(const std::wstring& line) {
    BuildOutputLocation out;
    // The parenthesis form is tried first; either failure returns an empty, not-found location.
    if (!ParenthesisForm(line, out) && !ColonForm(line, out)) return BuildOutputLocation();
    size_t from = 0, to = out.Path.size();
    while (from < to && IsPathTrim(out.Path[from])) ++from;
    while (to > from && IsPathTrim(out.Path[to - 1])) --to;
    // Quotes, spaces and tabs around the path are trimmed; a path that is nothing but these is
    // rejected below.
    out.Path = out.Path.substr(from, to - from);
    if (out.Path.empty()) return BuildOutputLocation();
    out.Found = true;
    return out;
}

int ClampBuildLine(int line, int lineCount) {
    // Clamps into 0..lineCount-1; a lineCount of 0 or less gives 0.
    if (line >= lineCount) line = lineCount - 1;
    return line < 0 ? 0 : line;
}

// The column is one-based, and 0 or less means the line start. With start 100 and end 110, column
// 5 gives 104 and column 20 is capped to 110.
intptr_t BuildCaretPosition(intptr_t lineStart, intptr_t lineEnd, int column) {
    if (column < 1) return lineStart;
    const intptr_t offset = static_cast<intptr_t>(column) - 1;
    return offset > lineEnd - lineStart ? lineEnd : lineStart + offset;
}
