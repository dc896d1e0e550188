// The editing commands' text transformations, free of any window.
#include "editor/editing_commands.h"

#include <algorithm>
#include <cwctype>
#include <set>
#include <vector>

#include "base/line_ends.h"
#include "editor/languages.h"

namespace {

// Only space and tab count as blanks here, so a line of any other whitespace is text to the line
// tools below.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string TransformLines(const std::string& bytes, int op, std::vector<size_t>* origins) {
    // Case ops and any value outside 2..6 return the bytes as given, leaving origins untouched.
    if (op < LineToolSortAscending || op > LineToolTrimTrailing) return bytes;
    // Lines end where the editor ends them: at CR LF, LF or a lone CR. Each line keeps its own
    // break, so a text mixing them keeps every break it had.
    struct Line {
        std::string Text, Break;
        // The line's zero-based index in the input, taken from lines.size() before the push.
        size_t Origin;
    };
    std::vector<Line> lines;
    ForEachLine(std::string_view(bytes), true, [&](const LineSpan& line) {
        lines.push_back({bytes.substr(line.Start, line.End - line.Start), bytes.substr(line.End, line.Next - line.End),
                         lines.size()});
        return true;
    });
    // Taken before any op runs, since sorting or removing lines can change which line comes last.
    const bool endsWithBreak = !lines.empty() && !lines.back().Break.empty();
    const auto byText = [](const Line& a, const Line& b) { return a.Text < b.Text; };

    switch (op) {
    case LineToolSortAscending:
        // Stable, so equal lines keep their input order; std::string compares chars as unsigned,
        // so UTF-8 text sorts by code point.
        std::stable_sort(lines.begin(), lines.end(), byText);
        break;
    case LineToolSortDescending:
        std::stable_sort(lines.begin(), lines.end(), [&](const Line& a, const Line& b) { return byText(b, a); });
        break;
    case LineToolUniqueLines: {
        std::set<std::string> seen;
        std::vector<Line> kept;
        // The first line with a given text stays, with its own break; later copies go, whatever
        // their breaks.
        for (Line& line : lines)
            if (seen.insert(line.Text).second) kept.push_back(std::move(line));
        lines = std::move(kept);
        break;
    }
    case LineToolRemoveEmptyLines:
        // all_of is true on empty text, so empty lines and lines of blanks alone both go.
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const Line& line) { return std::all_of(line.Text.begin(), line.Text.end(), IsBlank); }),
                    lines.end());
        break;
    case LineToolTrimTrailing:
        for (Line& line : lines) {
            size_t keep = line.Text.size();
            while (keep > 0 && IsBlank(line.Text[keep - 1])) --keep;
            line.Text.resize(keep);
        }
        break;
    }

    // Text that ended without a break still does: the line that comes last gives its break to
    // the one that had none.
    if (!endsWithBreak && !lines.empty() && !lines.back().Break.empty()) {
        // Sorting "b\na" puts "a" (no break) first and "b\n" last: "a" takes the "\n" and "b"
        // loses it, giving "a\nb". Unique on "b\na\nb" leaves no line without a break, so "b\na\n"
        // just loses its final break.
        for (Line& line : lines)
            if (line.Break.empty()) line.Break = lines.back().Break;
        lines.back().Break.clear();
    }
    std::string result;
    result.reserve(bytes.size());
    for (const Line& line : lines) result.append(line.Text).append(line.Break);
    if (origins) {
        origins->clear();
        for (const Line& line : lines) origins->push_back(line.Origin);
    }
    return result;
}

// Marks in top..bottom move one line with the block, and the mark on the line it passes lands at
// its other end: with top 5, bottom 7 and up, 4 becomes 7 and 6 becomes 5.
std::vector<intptr_t> BookmarksAfterMove(const std::vector<intptr_t>& marked, intptr_t top, intptr_t bottom, bool up) {
    std::vector<intptr_t> moved;
    for (intptr_t line : marked) {
        if (line >= top && line <= bottom) line += up ? -1 : 1;
        else if (up && line == top - 1) line = bottom;
        else if (!up && line == bottom + 1) line = top;
        moved.push_back(line);
    }
    std::sort(moved.begin(), moved.end());
    return moved;
}

CommentMarkers CommentMarkersForLanguage(int language) {
    switch (language) {
    case LangPlainText:
    case LangLog: return {CommentNone, "", ""};
    case LangPython:
    case LangShell:
    case LangYaml:
    case LangToml:
    case LangCMake: return {CommentLine, "#", ""};
    case LangIni: return {CommentLine, ";", ""};
    case LangSql: return {CommentLine, "--", ""};
    case LangBatch: return {CommentLine, "REM", ""};
    case LangHtml:
    case LangMarkdown:
    case LangXml: return {CommentBlock, "<!--", "-->"};
    case LangCss: return {CommentBlock, "/*", "*/"};
    default: return {CommentLine, "//", ""};
    }
}

CommentMarkers CommentMarkersForDocument(int language, const std::wstring& path) {
    // A makefile is plain text by its name, but make reads # as a comment.
    if (language == LangPlainText && IsMakefileName(path)) return {CommentLine, "#", ""};
    return CommentMarkersForLanguage(language);
}

bool LineIsCommented(const std::wstring& line, const std::wstring& marker) {
    size_t i = 0;
    while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) ++i;
    // A rest shorter than the marker, or an empty marker, is no comment; i stops at line.size(),
    // so the subtraction cannot wrap.
    if (marker.empty() || line.size() - i < marker.size()) return false;
    // A word marker (REM) is a word of its own, in any letter case: REMOVE is no comment.
    const auto upper = [](wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; };
    const auto wordCharacter = [](wchar_t c) { return iswalnum(c) || c == L'_'; };
    for (size_t k = 0; k < marker.size(); ++k)
        if (upper(line[i + k]) != upper(marker[k])) return false;
    const size_t after = i + marker.size();
    // Only a marker ending in a letter, digit or underscore checks the next character: REM before
    // a blank or the line break counts, REMOVE does not.
    return !(wordCharacter(marker.back()) && after < line.size() && wordCharacter(line[after]));
}

std::string LineCommentInsertion(const std::wstring& rest, const std::string& marker) {
    // With text after the blanks the marker gets one blank ("x" with # gives "# "); otherwise the
    // marker alone, so no trailing blank is written.
    const bool text = !rest.empty() && !IsLineEndCharacter(rest[0]);
    return text ? marker + ' ' : marker;
}

BlockCommentToggle DecideBlockComment(const std::string& before, const std::string& text, const std::string& after,
                                      const CommentMarkers& markers) {
    const std::string open = markers.Open, close = markers.Close;
    const auto startsWith = [](const std::string& s, const std::string& part) { return s.compare(0, part.size(), part) == 0; };
    const auto endsWith = [](const std::string& s, const std::string& part) {
        return s.size() >= part.size() && s.compare(s.size() - part.size(), part.size(), part) == 0;
    };
    const size_t o = open.size(), c = close.size();
    if (text.size() >= o + c && startsWith(text, open) && endsWith(text, close)) {
        const size_t head = o + (o < text.size() - c && text[o] == ' ' ? 1 : 0);
        const size_t tail = c + (text.size() - c > head && text[text.size() - c - 1] == ' ' ? 1 : 0);
        return {BlockCommentUnwrapInside, head, tail};
    }
    // The form with the blank is tried first, so the blank commenting wrote goes with the marker.
    const size_t head = endsWith(before, open + ' ') ? o + 1 : endsWith(before, open) ? o : 0;
    const size_t tail = startsWith(after, ' ' + close) ? c + 1 : startsWith(after, close) ? c : 0;
    if (head && tail) return {BlockCommentUnwrapAround, head, tail};
    return {BlockCommentWrap, 0, 0};
}

WordAndLineCount CountWordsAndLines(const std::wstring& text) {
    WordAndLineCount count{0, text.empty() ? 0 : 1 + CountLineEnds(text)};
    bool inWord = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        const bool separator = c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
        // A word starts where a non-separator follows a separator or the start: "a  b\n" holds 2
        // words.
        if (!separator && !inWord) ++count.Words;
        inWord = !separator;
    }
    return count;
}

std::wstring FormatWordCountText(bool selection, int64_t characters, int64_t words, int64_t lines, int64_t bytes) {
    std::wstring text = selection ? L"(\u9009\u533a)\n\n" : L"(\u5168\u6587)\n\n";
    text += L"\u5b57\u7b26: " + std::to_wstring(characters);
    text += L"\n\u5355\u8bcd: " + std::to_wstring(words);
    text += L"\n\u884c: " + std::to_wstring(lines);
    text += L"\nBytes: " + std::to_wstring(bytes);
    return text;
}

std::string ConvertIndentationBlanks(const std::string& blanks, bool toSpaces, int tabWidth) {
    const int w = tabWidth < 1 ? 4 : tabWidth;
    std::string out;
    int column = 0;
    int pendingSpaces = 0;  // spaces since the last tab stop, not yet written (to tabs)
    for (char c : blanks) {
        if (c == '\t') {
            // A tab goes to the next stop: from column 1 with width 4 it reaches 4, as three
            // spaces or one tab; pending spaces are dropped, since the tab covers them.
            const int next = (column / w + 1) * w;
            if (toSpaces) out.append(static_cast<size_t>(next - column), ' ');
            else out += '\t';
            pendingSpaces = 0;
            column = next;
        } else if (c == ' ') {
            ++column;
            if (toSpaces) {
                out += ' ';
            } else if (column % w == 0) {
                out += '\t';
                pendingSpaces = 0;
            } else {
                ++pendingSpaces;
            }
        } else {
            break;
        }
    }
    out.append(static_cast<size_t>(pendingSpaces), ' ');
    return out;
}

BlanksEdit IndentStepEdit(const std::string& blanks, bool indent, bool useTabs, int step, int tabWidth) {
    const int w = tabWidth < 1 ? 4 : tabWidth;
    const int n = step < 1 ? w : step;
    BlanksEdit edit;
    if (indent) {
        // A tab in front moves every later tab stop by a whole stop, so the blanks after it keep
        // their look; spaces go behind any tab, where no tab stop can swallow them.
        if (useTabs) edit.Insert.assign(1, '\t');
        else edit.At = blanks.size(), edit.Insert.assign(static_cast<size_t>(n), ' ');
        return edit;
    }
    if (useTabs) {
        int column = 0;
        // Blanks come off until one stop is reached: with width 4, " \t  " loses " \t" (Remove 2),
        // and a leading tab loses just itself.
        while (edit.Remove < blanks.size() && column < w) {
            column = blanks[edit.Remove] == '\t' ? (column / w + 1) * w : column + 1;
            ++edit.Remove;
        }
        return edit;
    }
    size_t spaces = 0;
    while (spaces < blanks.size() && blanks[blanks.size() - 1 - spaces] == ' ') ++spaces;
    // Up to step spaces come off the end of the blanks; blanks ending in a tab lose that tab, and
    // no blanks lose nothing. With step 4, "\t      " loses four spaces at 3.
    edit.Remove = spaces ? std::min(spaces, static_cast<size_t>(n)) : (blanks.empty() ? 0 : 1);
    edit.At = blanks.size() - edit.Remove;
    return edit;
}

// Left "a  " and right "  b" give {1, 2, true}, which joins to "a b".
LineJoin JoinAtLineEnd(const std::string& left, const std::string& right) {
    const auto hasText = [](const std::string& text) { return !std::all_of(text.begin(), text.end(), IsBlank); };
    size_t indentation = 0;
    while (indentation < right.size() && IsBlank(right[indentation])) ++indentation;
    // Nothing follows: the blanks of the next line go, the line's own stay.
    if (!hasText(right)) return {left.size(), right.size(), false};
    // Nothing before: the next text keeps the indentation the join begins with.
    if (!hasText(left)) return {left.size(), left.empty() ? 0 : indentation, false};
    size_t keep = left.size();
    while (keep > 0 && IsBlank(left[keep - 1])) --keep;
    return {keep, indentation, true};
}
