// Untitled-tab numbering, which tab becomes active after a close, scrolling the tab strip to
// the active tab, and the read-only rule.
#include <gtest/gtest.h>

#include "documents/tabs.h"
#include "support/test_support.h"
#include "ui/tab_bar.h"

TEST(NewFileNumbers, NextNumberFollowsTheHighestUntitledTitle) {
    const std::wstring word = L"New File";
    struct Case {
        std::vector<std::wstring> titles;
        int next;
    };
    const Case cases[] = {
        {{}, 1},
        {{L"New File 1"}, 2},
        {{L"New File 1", L"New File 7"}, 8},
        {{L"New File 7", L"notes.txt", L"New File 2"}, 8},
        {{L"New File2"}, 3},                 // the blank is optional
        {{L"New File   4"}, 5},              // several blanks
        {{L"New File 007"}, 8},
        {{L"New File x2", L"New File"}, 1},  // not counted
        {{L"New File 2a", L"New File -3", L"New File 3 "}, 1},
        {{L"New File\t5"}, 1},               // only U+0020 is a blank
        {{L"Nouveau fichier 5"}, 1},         // another language's word
        {{L"new file 5"}, 1},                // compared unit by unit
    };
    for (const Case& c : cases) EXPECT_EQ(NextNewFileNumber(c.titles, word), c.next) << (c.titles.empty() ? "" : Narrow(c.titles[0]));
}

TEST(NewFileNumbers, HugeDigitRunsDoNotOverflowTheNextNumber) {
    const std::wstring word = L"New File";
    EXPECT_EQ(NextNewFileNumber({L"New File 99999999999999999999999"}, word), 1);
    EXPECT_EQ(NextNewFileNumber({L"New File 4294967298"}, word), 1);   // would wrap to 2 in 32 bits
    EXPECT_EQ(NextNewFileNumber({L"New File 2147483647"}, word), 1);   // its successor is no int
    EXPECT_EQ(NextNewFileNumber({L"New File 2147483646"}, word), 2147483647);
    EXPECT_EQ(NextNewFileNumber({L"New File 99999999999999999999999", L"New File 3"}, word), 4);
    EXPECT_EQ(FormatNewFileTitle(word, 8), L"New File 8");
}

TEST(CloseTabActivation, ActiveIndexAfterClosingFollowsTheActiveDocument) {
    struct Case {
        int active, closed, countAfter, expected;
    };
    const Case cases[] = {
        {2, 0, 3, 1},   // left of the active tab: the same document stays active
        {2, 1, 3, 1},
        {1, 3, 3, 1},   // right of it: unchanged
        {1, 1, 3, 1},   // the active tab itself: its right neighbour moves into its place
        {3, 3, 3, 2},   // the active last tab: the new last tab
        {0, 0, 0, -1},  // nothing left
        {-1, 2, 2, 1},  // no valid active tab before: the nearest tab
    };
    for (const Case& c : cases)
        EXPECT_EQ(ActiveIndexAfterClose(c.active, c.closed, c.countAfter), c.expected)
            << c.active << " " << c.closed << " " << c.countAfter;
}

TEST(TabStripScrolling, ActivationBringsTheTabBetweenTheBarAndTheListButton) {
    // Bar from x = 220, list button at x = 900.
    EXPECT_EQ(ScrollOffsetToShowTab(0, 300, 400, 220, 900), 0);        // visible already
    EXPECT_EQ(ScrollOffsetToShowTab(0, 880, 980, 220, 900), 80);       // beyond the right end
    EXPECT_EQ(ScrollOffsetToShowTab(150, 170, 270, 220, 900), 100);    // left of the bar
    EXPECT_EQ(ScrollOffsetToShowTab(10, 200, 300, 220, 900), 0);       // never below 0
    // A tab wider than the room: scrolling to its right end would hide its left end, so its
    // left edge is what counts.
    EXPECT_EQ(ScrollOffsetToShowTab(0, 500, 1300, 220, 900), 280);
}

TEST(ReadOnlyRule, AttributeHexViewOrTruncatedLargeFile) {
    DocumentTab tab;
    EXPECT_EQ(EditorShouldBeReadOnly(tab), 0);
    tab.ReadOnlyByAttribute = 1;
    EXPECT_EQ(EditorShouldBeReadOnly(tab), 1);
    tab.ReadOnlyByAttribute = 0;
    tab.Hex.Shown = 1;
    EXPECT_EQ(EditorShouldBeReadOnly(tab), 1);
    tab.Hex.Shown = 0;
    tab.LargeFileTruncated = 1;
    EXPECT_EQ(EditorShouldBeReadOnly(tab), 1);
}

// An editor shows its own tab's document; the split view's shows the active tab's.
TEST(DocumentTabs, TheTabAnEditorShows) {
    const HWND first = reinterpret_cast<HWND>(0x10), second = reinterpret_cast<HWND>(0x20);
    const HWND split = reinterpret_cast<HWND>(0x30), other = reinterpret_cast<HWND>(0x40);
    const HWND savedSplit = SplitEditorWindow;
    const int savedActive = ActiveTabIndex;
    DocumentTabs.resize(3);
    DocumentTabs[0].Editor = first;
    DocumentTabs[1].Editor = second;
    DocumentTabs[2].Editor = nullptr;  // a restored tab whose editor is not made yet
    SplitEditorWindow = split;
    ActiveTabIndex = 1;
    const struct {
        const char* name;
        HWND editor;
        DocumentTab* tab;
    } cases[] = {
        {"a tab's editor", first, &DocumentTabs[0]},
        {"the active tab's editor", second, &DocumentTabs[1]},
        {"the split view", split, &DocumentTabs[1]},
        {"another window", other, nullptr},
        {"no window, though a tab has no editor yet", nullptr, nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(TabShownBy(c.editor), c.tab) << c.name;
    ActiveTabIndex = -1;
    EXPECT_EQ(TabShownBy(split), nullptr) << "the split view without an active tab";
    DocumentTabs.clear();
    SplitEditorWindow = savedSplit;
    ActiveTabIndex = savedActive;
}
