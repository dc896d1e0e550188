// Where lines end, for every text the program cuts into lines: as the editor ends them, at
// CR LF, at LF or at a CR alone. A text with N line ends has N + 1 lines, the last one empty
// when the text ends with a line end. The same over bytes (UTF-8 and the code pages, whose CR
// and LF are ASCII's) and over UTF-16.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr bool IsLineEndCharacter(char32_t c) { return c == U'\r' || c == U'\n'; }

// The index of the first CR or LF at or after `from`, or text.size().
size_t FindLineEnd(std::string_view text, size_t from);
size_t FindLineEnd(std::wstring_view text, size_t from);

// The length of the line end at `at`: 2 for CR LF, 1 for a CR or an LF alone, 0 for any other
// character and at the text's end.
template <typename Char>
size_t LineEndLength(std::basic_string_view<Char> text, size_t at) {
    if (at >= text.size()) return 0;
    if (text[at] == Char('\n')) return 1;
    if (text[at] != Char('\r')) return 0;
    return at + 1 < text.size() && text[at + 1] == Char('\n') ? 2 : 1;
}

// One line: its text is [Start, End), its line end [End, Next); the last line has none
// (End == Next == the text's size).
struct LineSpan {
    size_t Start = 0;
    size_t End = 0;
    size_t Next = 0;
    bool IsLast() const { return End == Next; }
};

// The line that begins at `start`.
template <typename Char>
LineSpan LineAt(std::basic_string_view<Char> text, size_t start) {
    const size_t end = FindLineEnd(text, start);
    return {start, end, end + LineEndLength(text, end)};
}

// Calls onLine(span) for each line of the text in order while it returns true. With
// skipEmptyLast, a text's last line is left out when it is empty (text that ends with a line
// end, and empty text, whose one line that is).
template <typename Char, typename OnLine>
void ForEachLine(std::basic_string_view<Char> text, bool skipEmptyLast, OnLine&& onLine) {
    for (size_t start = 0;;) {
        const LineSpan line = LineAt(text, start);
        if (line.IsLast() && skipEmptyLast && line.Start == line.End) return;
        if (!onLine(line) || line.IsLast()) return;
        start = line.Next;
    }
}

// From a line that begins at `from`, the start of the line that holds position `to` (a line
// holds its own line end, both units of a CR LF); adds the number of lines passed over to
// *count.
size_t StartOfLineHolding(std::string_view text, size_t from, size_t to, int* count);
size_t StartOfLineHolding(std::wstring_view text, size_t from, size_t to, int* count);

// The number of line ends in the text (its lines less one).
int64_t CountLineEnds(std::string_view text);
int64_t CountLineEnds(std::wstring_view text);
