// The part of a matching line that a results row keeps.
#include <gtest/gtest.h>

#include <string>

#include "search/results_list.h"
#include "support/test_support.h"

namespace {

// n copies of 'a' with `insert` written at `at`.
std::wstring LineWith(size_t n, size_t at, const std::wstring& insert) {
    std::wstring line(n, L'a');
    // Overwrites in place, so the line keeps n units as long as at plus the insert's size is
    // within n.
    line.replace(at, insert.size(), insert);
    return line;
}

}  // namespace

// A line of at most 1024 units is kept whole. A longer one keeps 1024 units starting 40 before the
// match, moved as needed to stay inside the line, and an ellipsis marks each cut side. A leading
// ellipsis shifts the kept column by one. In the middle case the window runs from 1960 to 2984, so
// the needle lands at 40 and then at column 41.
TEST(ResultLineExcerpt, ShortLinesWholeLongLinesAWindowAroundTheMatch) {
    // A single UTF-16 unit placed on each side that was cut.
    const std::wstring e = L"\u2026";
    // Its two units sit across a cut: at 1959 across the front cut at 1960, or at 2983 across the
    // back cut at 2984. Dropping that split pair leaves 1023 units.
    const std::wstring pair = L"\U0001F600";  // two UTF-16 units
    struct Case {
        const char* Name;
        std::wstring Line;
        int Column, Length;
        std::wstring Text;
        int KeptColumn, KeptLength;
    };
    // In the long-match case the window runs from 60 to 1084, so only 984 of the 2000 matched
    // units are kept, starting at column 41.
    const Case cases[] = {
        {"short line", L"abc needle def", 4, 6, L"abc needle def", 4, 6},
        {"1024 units stay whole", LineWith(1024, 1000, L"needle"), 1000, 6, LineWith(1024, 1000, L"needle"), 1000, 6},
        {"middle of a long line", LineWith(5000, 2000, L"needle"), 2000, 6,
         e + LineWith(1024, 40, L"needle") + e, 41, 6},
        {"near the start: no cut before", LineWith(5000, 10, L"needle"), 10, 6, LineWith(1024, 10, L"needle") + e, 10, 6},
        {"at the end: the window ends with the line", LineWith(5000, 4994, L"needle"), 4994, 6,
         e + LineWith(1024, 1018, L"needle"), 1019, 6},
        {"a match longer than the window is cut", std::wstring(3000, L'b'), 100, 2000,
         e + std::wstring(1024, L'b') + e, 41, 984},
        {"column past the end and negative length clamp", L"abc", 5, -1, L"abc", 3, 0},
        // A surrogate pair straddling either cut is left out whole.
        {"pair at the front cut", LineWith(5000, 1959, pair).replace(2000, 6, L"needle"), 2000, 6,
         e + LineWith(1023, 39, L"needle") + e, 40, 6},
        {"pair at the back cut", LineWith(5000, 2983, pair).replace(2000, 6, L"needle"), 2000, 6,
         e + LineWith(1023, 40, L"needle") + e, 41, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const ResultLineExcerpt kept = ExcerptForResultRow(c.Line, c.Column, c.Length);
        EXPECT_EQ(kept.Column, c.KeptColumn);
        EXPECT_EQ(kept.Length, c.KeptLength);
        // Long texts compared without printing them.
        EXPECT_TRUE(kept.Text == c.Text) << "kept " << kept.Text.size() << " units, expected " << c.Text.size();
    }
}

// A row shows each tab as blanks up to the next tab stop, and highlights the same characters.
TEST(ResultRowShownText, TabsShowAsBlanksAndTheMatchFollowsThem) {
    // Column and Length count units of Line; ShownColumn and ShownLength count units of the
    // expanded Text.
    struct Case {
        const char* Name;
        std::wstring Line;
        int Column, Length, TabWidth;
        std::wstring Text;
        int ShownColumn, ShownLength;
    };
    // With width 4, "a\tbc\td" puts blanks at 1 to 3 and at 6 and 7, so d at unit 5 shows at
    // column 8. A length of -1 runs to the end of the line, and a column past the end shows at the
    // end with length 0.
    const Case cases[] = {
        {"no tab", L"int x = 1;", 4, 1, 4, L"int x = 1;", 4, 1},
        {"leading tabs", L"\t\treturn x;", 2, 6, 4, L"        return x;", 8, 6},
        {"tab stops after text", L"a\tbc\td", 5, 1, 4, L"a   bc  d", 8, 1},
        {"tab inside the match", L"x\ty z", 0, 3, 4, L"x   y z", 0, 5},
        {"a match that is a tab", L"ab\tc", 2, 1, 2, L"ab  c", 2, 2},
        {"width one", L"\ta", 1, 1, 1, L" a", 1, 1},
        {"the rest of the line", L"\tab", 1, -1, 4, L"    ab", 4, 2},
        {"a column past the end", L"\tab", 9, 2, 4, L"    ab", 6, 0},
        {"an ellipsis counts as a column", L"\u2026\tx", 2, 1, 4, L"\u2026   x", 4, 1},
    };
    for (const Case& c : cases) {
        const ResultRowText shown = ResultRowShownText(c.Line, c.Column, c.Length, c.TabWidth);
        EXPECT_EQ(shown.Text, c.Text) << c.Name;
        EXPECT_EQ(shown.Column, c.ShownColumn) << c.Name;
        EXPECT_EQ(shown.Length, c.ShownLength) << c.Name;
        // Every tab is replaced, whether inside the match or not.
        EXPECT_EQ(shown.Text.find(L'\t'), std::wstring::npos) << c.Name;
    }
}
