// Rebuilding the outline from a real editor for the active tab.
#include <gtest/gtest.h>
#include <windows.h>

#include <Scintilla.h>

#include "documents/tabs.h"
#include "editor/languages.h"
#include "search/outline.h"

namespace {

// Fixture that swaps out the global DocumentTabs and ActiveTabIndex, so each test runs against two
// tabs of its own. Only the second tab has a real Scintilla window. TearDown restores the globals
// and clears the outline state, so later tests see neither these rows nor a destroyed editor
// handle.
class OutlineBuildTest : public testing::Test {
protected:
    std::vector<DocumentTab> SavedTabs;
    int SavedActive = -1;
    HWND Editor = nullptr;

    void SetUp() override {
        // Swapping leaves DocumentTabs empty, so the two tabs added below are at indexes 0 and 1.
        SavedTabs.swap(DocumentTabs);
        SavedActive = ActiveTabIndex;
        Editor = CreateWindowExW(0, L"Scintilla", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        // ASSERT in SetUp stops the test when no Scintilla window can be created.
        ASSERT_NE(Editor, nullptr);
        // Tab 0 has no editor and tab 1 is made active, so a pass shows that BuildOutline reads
        // the active tab and not the first one.
        DocumentTabs.emplace_back();
        DocumentTabs.emplace_back();
        DocumentTabs[1].Editor = Editor;
        ActiveTabIndex = 1;
    }

    void TearDown() override {
        DestroyWindow(Editor);
        DocumentTabs.swap(SavedTabs);
        ActiveTabIndex = SavedActive;
        // Resetting OutlineParsedEditor keeps the destroyed window's handle from matching an
        // editor in a later test.
        OutlineEntries.clear();
        OutlineParsedEditor = nullptr;
    }

    // SCI_SETTEXT reads a NUL-terminated string, so text with an embedded NUL is loaded another
    // way further down.
    void SetText(const char* utf8) { SendMessageW(Editor, SCI_SETTEXT, 0, (LPARAM)utf8); }
};

}  // namespace

TEST_F(OutlineBuildTest, RebuildsFromTheEditorTextForTheActiveTab) {
    DocumentTabs[1].Language = LangPython;
    SetText("class C:\r\n    def m(self):\r\n        pass\r\n\xE5\x80\xBC = 1\r\n");
    // The stale rows and caret row check that a rebuild replaces the entries instead of appending,
    // and that it resets the caret highlight to -1.
    OutlineEntries = {{0, 0, OutlineKindHeading, L"stale"}, {1, 0, OutlineKindHeading, L"stale"}};
    OutlineCaretRow = 1;
    BuildOutline(Editor);
    EXPECT_EQ(OutlineParsedEditor, Editor);
    EXPECT_EQ(OutlineParsedLanguage, LangPython);
    EXPECT_EQ(OutlineCaretRow, -1);
    ASSERT_EQ(OutlineEntries.size(), 3u);
    EXPECT_EQ(OutlineEntries[0].name, L"C");
    EXPECT_EQ(OutlineEntries[1].name, L"m");
    EXPECT_EQ(OutlineEntries[1].level, 1);
    EXPECT_EQ(OutlineEntries[2].name, L"\u503C");
    EXPECT_EQ(OutlineEntries[2].line, 3);
    // Row lines are the editor's line numbers.
    EXPECT_EQ(SendMessageW(Editor, SCI_LINEFROMPOSITION, SendMessageW(Editor, SCI_POSITIONFROMLINE, 3, 0), 0), 3);
}

TEST_F(OutlineBuildTest, HexViewAndMissingEditorOrTabGiveNoRows) {
    DocumentTabs[1].Language = LangMarkdown;
    SetText("# Title\n");
    // With the hex view shown, the editor and language are still recorded as parsed, but no rows
    // are produced.
    DocumentTabs[1].Hex.Shown = 1;
    BuildOutline(Editor);
    EXPECT_TRUE(OutlineEntries.empty());
    EXPECT_EQ(OutlineParsedEditor, Editor);
    EXPECT_EQ(OutlineParsedLanguage, LangMarkdown);

    DocumentTabs[1].Hex.Shown = 0;
    BuildOutline(nullptr);
    EXPECT_TRUE(OutlineEntries.empty());
    BuildOutline(Editor);
    EXPECT_EQ(OutlineEntries.size(), 1u);

    // With no active tab, the parsed editor and language are also reset, unlike in the hex case.
    ActiveTabIndex = -1;
    BuildOutline(Editor);
    EXPECT_TRUE(OutlineEntries.empty());
    EXPECT_EQ(OutlineParsedEditor, nullptr);
    EXPECT_EQ(OutlineParsedLanguage, 0);
}

// A large file held in its code page is read in it: names in its letters are names.
TEST_F(OutlineBuildTest, ALargeFileHeldInItsCodePageIsReadInIt) {
    DocumentTabs[1].Language = LangPython;
    // A large file in code page 1252 holds single-byte text, which must be decoded in that code
    // page rather than as UTF-8.
    DocumentTabs[1].LargeFile = 1;
    DocumentTabs[1].LargeFileCodePage = 1252;
    SetText("def gr\xF6\xDF" "e():\r\n    pass\r\nclass Caf\xE9:\r\n    pass\r\n");
    BuildOutline(Editor);
    ASSERT_EQ(OutlineEntries.size(), 2u);
    EXPECT_EQ(OutlineEntries[0].name, L"gr\u00F6\u00DFe");
    EXPECT_EQ(OutlineEntries[1].name, L"Caf\u00E9");
    EXPECT_EQ(OutlineEntries[1].line, 2);
}

// A NUL character does not end the text: names after it are outlined, in a UTF-8 text and in a
// large file held in its code page alike.
TEST_F(OutlineBuildTest, NamesAfterANulCharacterAreOutlined) {
    DocumentTabs[1].Language = LangPython;
    for (const unsigned codePage : {0u, 1252u}) {
        SCOPED_TRACE(codePage);
        DocumentTabs[1].LargeFile = codePage ? 1 : 0;
        DocumentTabs[1].LargeFileCodePage = codePage;
        // The length 34 keeps the embedded NUL: 10 bytes for "class A:\r\n", 15 through the NUL
        // and its closing quote, then 9 for "class Caf".
        const std::string text = std::string("class A:\r\n    nul = '\0'\r\nclass Caf", 34) +
                                 (codePage ? "\xE9" : "\xC3\xA9") + ":\r\n    pass\r\n";
        SendMessageW(Editor, SCI_CLEARALL, 0, 0);
        // Appending with an explicit byte count stores the NUL, which SCI_SETTEXT would stop at.
        SendMessageW(Editor, SCI_APPENDTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
        BuildOutline(Editor);
        ASSERT_EQ(OutlineEntries.size(), 2u);
        EXPECT_EQ(OutlineEntries[1].name, L"Caf\u00E9");
        EXPECT_EQ(OutlineEntries[1].line, 2);
    }
}
