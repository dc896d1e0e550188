// Status-bar texts, segment order and placement, click classification and the menus' tables.
#include <gtest/gtest.h>

#include <set>

#include "documents/encoding.h"
#include "editor/languages.h"
#include "ui/commands.h"
#include "base/localization.h"
#include "support/test_support.h"
#include "ui/status_bar.h"

namespace {
// Reduces segments to their kinds, so whole sequences can be compared in order.
std::vector<int> Kinds(const std::vector<StatusSegment>& segments) {
    std::vector<int> kinds;
    for (const auto& s : segments) kinds.push_back(s.Kind);
    return kinds;
}
}  // namespace

TEST(StatusBarText, LineEndingNames) {
    EXPECT_STREQ(EolDisplayName(EolCrlf), L"Windows (CRLF)");
    EXPECT_STREQ(EolDisplayName(EolLf), L"Unix (LF)");
    EXPECT_STREQ(EolDisplayName(EolMixed), L"Mixed");
    EXPECT_STREQ(EolDisplayName(EolCr), L"Mac (CR)");
}

TEST(StatusBarText, SegmentsOfASavedTabInOrder) {
    DocumentTab tab;
    tab.Eol = EolLf;
    tab.Encoding = EncodingUtf16Le;
    tab.Language = LangPython;
    // An empty progress text and no flags give the four base segments, with the interface language
    // last and two leading spaces.
    const auto segments = BuildStatusSegments(tab, L"", UiEnglish);
    EXPECT_EQ(Kinds(segments), (std::vector<int>{StatusSegmentEol, StatusSegmentEncoding, StatusSegmentLanguage,
                                                 StatusSegmentUiLanguage}));
    EXPECT_EQ(segments[0].Text, L"Unix (LF)");
    EXPECT_EQ(segments[1].Text, L"UTF-16 LE");
    EXPECT_EQ(segments[2].Text, GetLanguageDisplayName(LangPython));
    EXPECT_EQ(segments[3].Text, L"  English");
}

TEST(StatusBarText, ReadOnlyAndModifiedSegments) {
    DocumentTab tab;
    tab.ReadOnlyByAttribute = 1;
    auto segments = BuildStatusSegments(tab, L"", UiEnglish);
    // The read-only flag adds one segment, placed before the interface language.
    ASSERT_EQ(segments.size(), 5u);
    EXPECT_EQ(segments[3].Text, L"Read-only");
    EXPECT_EQ(segments[3].Kind, StatusSegmentReadOnly);  // and no "*"

    tab.Modified = 1;
    // Modified adds the "*" segment right after read-only, still before the interface language.
    segments = BuildStatusSegments(tab, L"", UiEnglish);
    EXPECT_EQ(Kinds(segments), (std::vector<int>{StatusSegmentEol, StatusSegmentEncoding, StatusSegmentLanguage,
                                                 StatusSegmentReadOnly, StatusSegmentModified, StatusSegmentUiLanguage}));
    EXPECT_EQ(segments[4].Text, L"*");
}

TEST(StatusBarText, LargeFileProgressComesFirstAndATruncatedFileIsReadOnly) {
    DocumentTab tab;
    tab.LargeFile = 1;
    auto segments = BuildStatusSegments(tab, L"96M/1.5G", UiEnglish);
    // In large-file mode the progress text leads, so eol, encoding and language move one place
    // right; five segments in all.
    EXPECT_EQ(segments[0].Text, L"96M/1.5G");
    EXPECT_EQ(segments[0].Kind, StatusSegmentLargeFile);
    EXPECT_EQ(segments.size(), 5u);
    tab.LargeFileTruncated = 1;
    // Truncated in large-file mode adds a read-only segment, at index 4 after progress and the
    // three base segments.
    segments = BuildStatusSegments(tab, L"96M/1.5G", UiEnglish);
    EXPECT_EQ(segments.size(), 6u);
    EXPECT_EQ(segments[4].Kind, StatusSegmentReadOnly);
    // Outside large-file mode the flag alone shows nothing.
    tab.LargeFile = 0;
    EXPECT_EQ(BuildStatusSegments(tab, L"", UiEnglish).size(), 4u);
}

TEST(StatusBarText, EncodingSaysWhenUtf8HoldsInvalidBytes) {
    // The note after UTF-8 and UTF-8 BOM follows the interface language.
    struct Case {
        int Encoding;
        int Malformed;
        int UiLanguage;
        const wchar_t* Text;
    } cases[] = {
        {EncodingUtf8, 0, UiEnglish, L"UTF-8"},
        {EncodingUtf8, 1, UiEnglish, L"UTF-8 (invalid bytes)"},
        {EncodingUtf8Bom, 1, UiEnglish, L"UTF-8 BOM (invalid bytes)"},
        {EncodingUtf8, 1, UiGerman, L"UTF-8 (ung\u00fcltige Bytes)"},
        {EncodingUtf8, 1, UiChinese, L"UTF-8 (\u65e0\u6548\u5b57\u8282)"},
        // Saved in another encoding the bytes are not kept: that encoding's name alone.
        {EncodingUtf16Le, 1, UiEnglish, L"UTF-16 LE"},
    };
    for (const Case& c : cases) {
        DocumentTab tab;
        tab.Encoding = c.Encoding;
        tab.MalformedUtf8 = c.Malformed;
        const auto segments = BuildStatusSegments(tab, L"", c.UiLanguage);
        // Index 1 is the encoding because no progress text is passed.
        ASSERT_EQ(segments[1].Kind, StatusSegmentEncoding);
        EXPECT_EQ(segments[1].Text, c.Text);
    }
}

TEST(StatusBarText, SegmentsFollowTheInterfaceLanguage) {
    DocumentTab tab;
    tab.ReadOnlyByAttribute = 1;
    const auto segments = BuildStatusSegments(tab, L"", UiGerman);
    EXPECT_EQ(segments.back().Text, L"  Deutsch");
    // The test checks only that the German read-only text differs from the English one, not its
    // wording.
    EXPECT_NE(segments[3].Text, L"Read-only");
    EXPECT_FALSE(segments[3].Text.empty());
}

TEST(StatusBarText, SegmentsArePlacedRightToLeftWithGaps) {
    // Widths are placed from the right: a 12 px margin gives 988 - 40 = 948 for the last segment,
    // then each 18 px gap gives 930 - 30 = 900 and 882 - 50 = 832.
    const auto spans = PlaceStatusSegments({50, 30, 40}, 1000);
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[2].Right, 988);
    EXPECT_EQ(spans[2].Left, 948);
    EXPECT_EQ(spans[1].Right, 930);
    EXPECT_EQ(spans[1].Left, 900);
    EXPECT_EQ(spans[0].Right, 882);
    EXPECT_EQ(spans[0].Left, 832);
}

TEST(StatusBarText, LeftTextPartsAndMarks) {
    // The first four numbers are line, column, selected count and tab size; a nonzero selection
    // adds its own part, and every part ends in the separator so the path can follow.
    EXPECT_EQ(StatusLeftTextPrefix(3, 5, 0, 4, 0, 0, 0, UiEnglish), L"Ln 3, Col 5   |   Spaces: 4   |   ");
    EXPECT_EQ(StatusLeftTextPrefix(3, 5, 12, 4, 0, 0, 0, UiEnglish),
              L"Ln 3, Col 5   |   12 selected   |   Spaces: 4   |   ");
    // With the fifth argument set, the width reads as "Tab Size" instead of "Spaces".
    EXPECT_EQ(StatusLeftTextPrefix(3, 5, 0, 8, 1, 0, 0, UiEnglish), L"Ln 3, Col 5   |   Tab Size: 8   |   ");
    // The sixth argument puts the macro mark first, and the seventh puts "[COL] " ahead of it.
    const std::wstring both = StatusLeftTextPrefix(1, 1, 0, 2, 0, 1, 1, UiEnglish);
    const std::wstring mark = MacroRecordingMark;
    // rfind with start 0 returns 0 only when the text begins with the searched string.
    EXPECT_EQ(both.rfind(L"[COL] " + mark, 0), 0u) << Narrow(both);
    EXPECT_EQ(mark.substr(mark.size() - 3), L"REC");
    const std::wstring recording = StatusLeftTextPrefix(1, 1, 0, 2, 0, 1, 0, UiEnglish);
    EXPECT_EQ(recording.rfind(mark, 0), 0u);
    EXPECT_NE(recording.find(L"Ln 1, Col 1"), std::wstring::npos);
}

TEST(StatusBarText, UntitledTabShowsItsTitleWhereASavedTabShowsItsPath) {
    DocumentTab tab;
    tab.Title = L"new 1";
    // The prefix is prepended as given; with no path, the title follows it.
    EXPECT_EQ(StatusLeftText(L"P", tab), L"Pnew 1");
    tab.Path = L"C:\\src\\main.cpp";
    tab.Title = L"main.cpp";
    EXPECT_EQ(StatusLeftText(L"P", tab), L"PC:\\src\\main.cpp");
    // A file named like a device is held in the form that reaches it, and reads as any other.
    tab.Path = L"\\\\?\\C:\\src\\con.h";
    EXPECT_EQ(StatusLeftText(L"P", tab), L"PC:\\src\\con.h");
}

TEST(StatusBarText, ClicksOnSegmentsInLargeFileMode) {
    DocumentTab tab;
    tab.LargeFile = 1;
    tab.Modified = 1;
    const auto segments = BuildStatusSegments(tab, L"96M/1.5G", UiEnglish);
    // progress, eol, encoding, language, modified, UI language
    const auto spans = PlaceStatusSegments({60, 90, 40, 40, 8, 50}, 1000);
    const int barLeft = 0, prefixWidth = 200;
    auto at = [&](size_t i) { return (spans[i].Left + spans[i].Right) / 2; };
    // Only eol, encoding and language are click targets here; progress, modified and interface
    // language give none.
    EXPECT_EQ(ClassifyStatusBarClick(at(0), spans, segments, barLeft, prefixWidth, 0), StatusHitNone);
    EXPECT_EQ(ClassifyStatusBarClick(at(1), spans, segments, barLeft, prefixWidth, 0), StatusHitEol);
    EXPECT_EQ(ClassifyStatusBarClick(at(2), spans, segments, barLeft, prefixWidth, 0), StatusHitEncoding);
    EXPECT_EQ(ClassifyStatusBarClick(at(3), spans, segments, barLeft, prefixWidth, 0), StatusHitLanguage);
    EXPECT_EQ(ClassifyStatusBarClick(at(4), spans, segments, barLeft, prefixWidth, 0), StatusHitNone);
    EXPECT_EQ(ClassifyStatusBarClick(at(5), spans, segments, barLeft, prefixWidth, 0), StatusHitNone);
    // Segment edges: left inclusive, right exclusive; the gap between two segments is nothing.
    EXPECT_EQ(ClassifyStatusBarClick(spans[2].Left, spans, segments, barLeft, prefixWidth, 0), StatusHitEncoding);
    // 836 is the encoding span's right edge and falls in the gap before the language span at 854.
    EXPECT_EQ(ClassifyStatusBarClick(spans[2].Right, spans, segments, barLeft, prefixWidth, 0), StatusHitNone);
    // 610 is inside the progress span, which is itself no target.
    EXPECT_EQ(ClassifyStatusBarClick(spans[0].Left, spans, segments, barLeft, prefixWidth, 0), StatusHitNone);
}

TEST(StatusBarText, ClicksOnTheLeftTextOpenTheGoToBoxOrCopyThePath) {
    DocumentTab tab;
    const auto segments = BuildStatusSegments(tab, L"", UiEnglish);
    // Four base segments, with the eol span leftmost at 714-804.
    const auto spans = PlaceStatusSegments({90, 40, 40, 50}, 1000);
    const int barLeft = 220, prefixWidth = 200;  // the path starts at 220 + 12 + 200
    // Everything left of 432 counts as the position text, and from 432 up to the first segment's
    // left edge, 713, as the path.
    EXPECT_EQ(ClassifyStatusBarClick(300, spans, segments, barLeft, prefixWidth, 0), StatusHitPosition);
    EXPECT_EQ(ClassifyStatusBarClick(431, spans, segments, barLeft, prefixWidth, 0), StatusHitPosition);
    EXPECT_EQ(ClassifyStatusBarClick(432, spans, segments, barLeft, prefixWidth, 0), StatusHitPath);
    EXPECT_EQ(ClassifyStatusBarClick(spans[0].Left - 1, spans, segments, barLeft, prefixWidth, 0), StatusHitPath);
    // An untitled tab shows its title there: a click opens the go-to box, not a copy.
    EXPECT_EQ(ClassifyStatusBarClick(500, spans, segments, barLeft, prefixWidth, 1), StatusHitPosition);
}

TEST(StatusBarMenus, EncodingItemsAreCheckedByNamePrefix) {
    // Lists every table label that the named encoding would check.
    auto checked = [](const std::wstring& name) {
        std::vector<std::wstring> labels;
        for (const auto& row : EncodingMenuTable)
            if (EncodingMenuItemChecked(name, row.Label)) labels.push_back(row.Label);
        return labels;
    };
    // A UTF-8 BOM document shows two checked items.
    EXPECT_EQ(checked(L"UTF-8 BOM"), (std::vector<std::wstring>{L"UTF-8", L"UTF-8 BOM"}));
    EXPECT_EQ(checked(L"UTF-8"), (std::vector<std::wstring>{L"UTF-8"}));
    EXPECT_EQ(checked(L"UTF-16 BE"), (std::vector<std::wstring>{L"UTF-16 BE"}));
    // Matching is by prefix, not substring: "GBK (ANSI)" checks GBK but not ANSI, while "ANSI
    // (CP1251)" checks ANSI.
    EXPECT_EQ(checked(L"GBK (ANSI)"), (std::vector<std::wstring>{L"GBK"}));
    EXPECT_EQ(checked(L"ANSI (CP1251)"), (std::vector<std::wstring>{L"ANSI"}));
    EXPECT_TRUE(checked(L"").empty());
}

TEST(StatusBarMenus, EncodingRowsCarryTheirCommands) {
    const int ids[] = {150, 151, 152, 153, 154, 155, 156};
    // Rows carry commands 150 to 156 in table order, with ANSI at row 6.
    for (int i = 0; i < EncodingMenuRowCount; ++i) EXPECT_EQ(EncodingMenuTable[i].CommandId, ids[i]);
    EXPECT_STREQ(EncodingMenuTable[6].Label, L"ANSI");
}

TEST(StatusBarMenus, LanguageMenuListsEveryLanguageOnce) {
    std::set<int> seen;
    for (const auto& row : LanguageMenuTable) seen.insert(row.Language);
    // The count of distinct languages must equal LanguageCount, so no language is left out of the
    // menu.
    EXPECT_EQ(static_cast<int>(seen.size()), LanguageCount);
    EXPECT_STREQ(LanguageMenuTable[0].Label, L"C/C++");
    EXPECT_EQ(LanguageMenuTable[0].Language, LangCpp);
    // Rows 0, 18 and 21 are pinned to C/C++, CMake and Plain Text.
    EXPECT_STREQ(LanguageMenuTable[21].Label, L"Plain Text");
    EXPECT_EQ(LanguageMenuTable[21].Language, LangPlainText);
    EXPECT_EQ(LanguageMenuTable[18].Language, LangCMake);
    EXPECT_EQ(StatusLanguageMenuBase, 5000);
}
