// Where lines end: CR LF, LF or a CR alone, over bytes and UTF-16 alike, wherever a line end
// falls in the blocks the search reads at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/line_ends.h"

namespace {

struct LineEndCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;  // each line with its line end
};

const LineEndCase LineEndCases[] = {
    {"CR LF", "a\r\nbc\r\nd", {"a\r\n", "bc\r\n", "d"}},
    {"LF", "a\nbc\nd", {"a\n", "bc\n", "d"}},
    {"a lone CR", "a\rbc\rd", {"a\r", "bc\r", "d"}},
    {"mixed", "a\r\nb\nc\rd", {"a\r\n", "b\n", "c\r", "d"}},
    {"LF CR is two line ends", "a\n\rb", {"a\n", "\r", "b"}},
    {"CR CR LF", "a\r\r\nb", {"a\r", "\r\n", "b"}},
    {"a CR at the text's end", "a\r", {"a\r", ""}},
    {"a CR LF at the text's end: an empty last line", "a\r\n", {"a\r\n", ""}},
    {"an LF at the text's end: an empty last line", "a\n", {"a\n", ""}},
    {"only line ends", "\n\r\n\r", {"\n", "\r\n", "\r", ""}},
    {"no line end", "abc", {"abc"}},
    {"empty text is one empty line", "", {""}},
};

template <typename Char>
std::basic_string<Char> Units(const std::string& text) {
    return std::basic_string<Char>(text.begin(), text.end());
}

// The lines of a text, each with its line end, as the splitter gives them.
template <typename Char>
std::vector<std::string> SplitLines(const std::basic_string<Char>& text, bool skipEmptyLast) {
    std::vector<std::string> lines;
    ForEachLine(std::basic_string_view<Char>(text), skipEmptyLast, [&](const LineSpan& line) {
        EXPECT_LE(line.Start, line.End);
        EXPECT_EQ(line.Next - line.End, LineEndLength(std::basic_string_view<Char>(text), line.End));
        lines.emplace_back(text.begin() + line.Start, text.begin() + line.Next);
        return true;
    });
    return lines;
}

// Every case with 0 to 40 letters before it, so each line end lands on every place in a block
// and on the blocks' edges.
template <typename Char>
void CheckEveryCase() {
    for (const LineEndCase& c : LineEndCases) {
        for (size_t pad = 0; pad <= 40; ++pad) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << pad << " letters before");
            const std::string text = std::string(pad, 'x') + c.text;
            std::vector<std::string> expected = c.lines;
            expected[0] = std::string(pad, 'x') + expected[0];
            const std::basic_string<Char> units = Units<Char>(text);
            const std::basic_string_view<Char> view(units);
            EXPECT_EQ(SplitLines(units, false), expected);
            std::vector<std::string> withoutEmptyLast = expected;
            if (withoutEmptyLast.back().empty()) withoutEmptyLast.pop_back();
            EXPECT_EQ(SplitLines(units, true), withoutEmptyLast);
            EXPECT_EQ(CountLineEnds(view), static_cast<int64_t>(expected.size() - 1));

            // A line holds its own line end, both units of a CR LF.
            std::vector<size_t> lineStarts{0};
            for (size_t k = 0; k + 1 < expected.size(); ++k) lineStarts.push_back(lineStarts.back() + expected[k].size());
            for (size_t to = 0; to <= text.size(); ++to) {
                const size_t holding = static_cast<size_t>(
                    std::upper_bound(lineStarts.begin(), lineStarts.end(), to) - lineStarts.begin() - 1);
                int count = 7;  // counting goes on from what was passed in
                EXPECT_EQ(StartOfLineHolding(view, 0, to, &count), lineStarts[holding]) << "to " << to;
                EXPECT_EQ(count, 7 + static_cast<int>(holding)) << "to " << to;
            }
        }
    }
}

}  // namespace

TEST(LineEnds, BytesEndLinesAtCrLfLfAndALoneCr) { CheckEveryCase<char>(); }

TEST(LineEnds, Utf16EndsLinesAsBytesDo) { CheckEveryCase<wchar_t>(); }

TEST(LineEnds, LineEndCharactersAndLengths) {
    EXPECT_TRUE(IsLineEndCharacter(U'\r'));
    EXPECT_TRUE(IsLineEndCharacter(U'\n'));
    EXPECT_FALSE(IsLineEndCharacter(U'\v'));
    EXPECT_FALSE(IsLineEndCharacter(U'\u2028'));  // the editor ends no line at a line separator
    const std::string_view text("a\r\nb\rc\n");
    EXPECT_EQ(LineEndLength(text, 0), 0u);
    EXPECT_EQ(LineEndLength(text, 1), 2u);
    EXPECT_EQ(LineEndLength(text, 2), 1u);  // the LF of a CR LF, looked at alone
    EXPECT_EQ(LineEndLength(text, 4), 1u);
    EXPECT_EQ(LineEndLength(text, 6), 1u);
    EXPECT_EQ(LineEndLength(text, 7), 0u);
    EXPECT_EQ(FindLineEnd(text, 2), 2u);
    EXPECT_EQ(FindLineEnd(text, 5), 6u);
    EXPECT_EQ(FindLineEnd(text, 7), 7u);
}
