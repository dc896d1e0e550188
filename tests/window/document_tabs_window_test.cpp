// Creating, closing and activating tabs with real editors; the read-only rule, the split
// editor and the editor text helpers.
#include "tab_window_fixture.h"

#include "documents/settings.h"
#include "ui/commands.h"

using DocumentTabsWindowTest = TabWindowTest;

TEST_F(DocumentTabsWindowTest, UntitledTabsAreNumberedAndTheNewestIsActive) {
    // NewFileEncoding is read when a tab is created, so it is set just before the two calls and
    // put back right after. Tab 1 keeps Encoding 2 after the restore, which shows the value was
    // taken at creation.
    const int savedEncoding = CurrentSettings.NewFileEncoding;
    CurrentSettings.NewFileEncoding = 2;
    OpenNewTab(L"", Host);
    OpenNewTab(L"", Host);
    CurrentSettings.NewFileEncoding = savedEncoding;
    ASSERT_EQ(DocumentTabs.size(), 2u);
    EXPECT_EQ(DocumentTabs[0].Title, L"New File 1");
    EXPECT_EQ(DocumentTabs[1].Title, L"New File 2");
    // The newest tab becomes active: index 1 of two, and only its editor is visible.
    EXPECT_EQ(ActiveTabIndex, 1);
    EXPECT_EQ(DocumentTabs[1].Encoding, 2);
    ASSERT_NE(DocumentTabs[1].Editor, nullptr);
    EXPECT_EQ(GetDlgCtrlID(DocumentTabs[1].Editor), 2000);
    EXPECT_FALSE(IsWindowVisible(DocumentTabs[0].Editor));
    EXPECT_TRUE(IsWindowVisible(DocumentTabs[1].Editor));

    // With the first title renamed to number 7, the next untitled tab gets 8, one past the 7 in
    // use. Following the count of tabs would give 3.
    DocumentTabs[0].Title = L"New File 7";
    OpenNewTab(L"", Host);
    EXPECT_EQ(DocumentTabs[2].Title, L"New File 8");

    // A tab made for a path is titled with the file name alone. Nothing is read from the file yet,
    // so Encoding stays 0.
    OpenNewTab(PathIn(L"notes.md"), Host);
    EXPECT_EQ(DocumentTabs[3].Title, L"notes.md");
    EXPECT_EQ(DocumentTabs[3].Encoding, 0);  // until the file is loaded
}

TEST_F(DocumentTabsWindowTest, NewTabsSelectInTheColumnModeInForce) {
    // ColumnEditMode is a global that new editors read. It is saved here and restored at the end,
    // so later tests start in their usual mode.
    const int saved = ColumnEditMode;
    struct Case {
        int Column;
        LRESULT SelectionMode, VirtualSpace;
    };
    const Case cases[] = {
        {1, SC_SEL_RECTANGLE, SCVS_RECTANGULARSELECTION},
        {0, SC_SEL_STREAM, SCVS_NONE},
    };
    // Each case opens one more tab and checks the newest: mode 1 gives a rectangular selection
    // with virtual space allowed in it, mode 0 a stream selection with no virtual space.
    for (const Case& c : cases) {
        ColumnEditMode = c.Column;
        OpenNewTab(L"", Host);
        HWND editor = DocumentTabs.back().Editor;
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(SendMessageW(editor, SCI_GETSELECTIONMODE, 0, 0), c.SelectionMode) << c.Column;
        EXPECT_EQ(SendMessageW(editor, SCI_GETVIRTUALSPACEOPTIONS, 0, 0), c.VirtualSpace) << c.Column;
    }
    ColumnEditMode = saved;
}

TEST_F(DocumentTabsWindowTest, ClosingKeepsTheActiveDocumentOrTakesItsNeighbour) {
    for (int i = 0; i < 4; ++i) OpenNewTab(L"", Host);
    // Editor handles are taken up front because indexes shift as tabs close, while each handle
    // keeps naming the same document.
    const HWND second = DocumentTabs[1].Editor, third = DocumentTabs[2].Editor, fourth = DocumentTabs[3].Editor;

    ActivateTab(2);
    // Closing tab 0, left of active index 2, shifts the active index down to 1, so the third tab's
    // editor is still the active one.
    ASSERT_EQ(CloseTab(0, 1), 1);  // left of the active tab
    EXPECT_EQ(ActiveTabIndex, 1);
    EXPECT_EQ(DocumentTabs[ActiveTabIndex].Editor, third);
    EXPECT_TRUE(IsWindowVisible(third));

    ASSERT_EQ(CloseTab(1, 1), 1);  // the active tab: its right neighbour takes the place
    EXPECT_EQ(DocumentTabs[ActiveTabIndex].Editor, fourth);
    EXPECT_TRUE(IsWindowVisible(fourth));
    // The closed tab's editor window is destroyed, not only hidden.
    EXPECT_FALSE(IsWindow(third));

    ASSERT_EQ(CloseTab(1, 1), 1);  // the active last tab: the new last tab
    EXPECT_EQ(ActiveTabIndex, 0);
    EXPECT_EQ(DocumentTabs[0].Editor, second);
    EXPECT_TRUE(IsWindowVisible(second));

    // An index past the end or below zero is refused with 0 and changes nothing.
    EXPECT_EQ(CloseTab(5, 1), 0);
    EXPECT_EQ(CloseTab(-1, 1), 0);

    ASSERT_EQ(CloseTab(0, 1), 1);  // the only tab, with openEmptyWhenLast: a new untitled tab
    ASSERT_EQ(DocumentTabs.size(), 1u);
    EXPECT_EQ(ActiveTabIndex, 0);
    EXPECT_TRUE(DocumentTabs[0].Path.empty());
    ASSERT_EQ(CloseTab(0, 0), 1);  // without it: nothing is left
    EXPECT_TRUE(DocumentTabs.empty());
    EXPECT_EQ(ActiveTabIndex, -1);
    // Boxes records every message box shown; it stays empty because none of these untitled tabs
    // was modified.
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(DocumentTabsWindowTest, ClosingAHexTabShowsTheNextTabsEditorUnlessItIsHexToo) {
    OpenNewTab(L"", Host);
    OpenNewTab(L"", Host);
    OpenNewTab(L"", Host);
    // Tab 1 is marked as showing its hex view, with its editor hidden as that view leaves it.
    // Closing tab 0 makes it tab 0 and active.
    DocumentTabs[1].Hex.Shown = 1;
    ShowWindow(DocumentTabs[1].Editor, SW_HIDE);
    ActivateTab(0);
    ASSERT_EQ(CloseTab(0, 0), 1);
    EXPECT_EQ(ActiveTabIndex, 0);
    EXPECT_FALSE(IsWindowVisible(DocumentTabs[0].Editor));  // a hex view keeps its editor hidden
}

TEST_F(DocumentTabsWindowTest, PinnedTabsAreRefusedWithoutAQuestion) {
    OpenNewTab(L"", Host);
    DocumentTabs[0].Pinned = 1;
    DocumentTabs[0].Modified = 1;
    // A pinned tab is refused even when modified: CloseTab returns 0 with no save question, so no
    // box is recorded and the tab stays.
    EXPECT_EQ(CloseTab(0, 1), 0);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(DocumentTabs.size(), 1u);
}

TEST_F(DocumentTabsWindowTest, ModifiedTabsAskAndFollowTheAnswer) {
    OpenNewTab(L"", Host);
    DocumentTabs[0].Modified = 1;
    SetEditorTextW(DocumentTabs[0].Editor, L"draft");

    // Answer gives the reply to each message box. Cancel keeps the tab, and the one box names the
    // tab by its title with Yes, No and Cancel buttons.
    Answer = [](const std::wstring&, UINT) { return IDCANCEL; };
    EXPECT_EQ(CloseTab(0, 0), 0);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, L"Do you want to save the changes to New File 1?");
    EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_ICONQUESTION | MB_YESNOCANCEL));
    EXPECT_EQ(SaveDialogCalls, 0);

    // Yes on an untitled tab opens Save As; cancelling it keeps the tab.
    Answer = [](const std::wstring&, UINT) { return IDYES; };
    EXPECT_EQ(CloseTab(0, 0), 0);
    EXPECT_EQ(SaveDialogCalls, 1);
    EXPECT_EQ(DocumentTabs.size(), 1u);

    // Yes, and a name chosen: saved, then closed.
    const std::wstring target = PathIn(L"draft.txt");
    // SaveDialogChoice gives the name the Save As dialog returns; the lambda holds target by
    // reference, which lives to the end of the test.
    SaveDialogChoice = [&] { return target; };
    EXPECT_EQ(CloseTab(0, 0), 1);
    // The file holds exactly the editor's text. The list is left empty because openEmptyWhenLast
    // is 0.
    EXPECT_EQ(ReadFileBytes(target), "draft");
    EXPECT_TRUE(DocumentTabs.empty());

    // No closes without saving.
    OpenNewTab(L"", Host);
    DocumentTabs[0].Modified = 1;
    Answer = [](const std::wstring&, UINT) { return IDNO; };
    // No closes without opening Save As: SaveDialogCalls stays at 2, one from the cancelled dialog
    // and one from the saved draft.
    EXPECT_EQ(CloseTab(0, 0), 1);
    EXPECT_EQ(SaveDialogCalls, 2);
}

TEST_F(DocumentTabsWindowTest, ReadOnlyAttributeFollowsTheFileAtTheNextRefresh) {
    const std::wstring path = WriteFile(L"locked.txt", "text");
    // The file is made read-only before it is opened, so the tab takes the attribute at load and
    // its editor refuses edits.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    OpenFileInTab(path);
    ASSERT_EQ(DocumentTabs.size(), 1u);
    EXPECT_EQ(DocumentTabs[0].ReadOnlyByAttribute, 1);
    EXPECT_EQ(EditorReadOnly(DocumentTabs[0].Editor), 1);

    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    // A second tab is opened so that ActivateTab(0) is a real switch back. The check made on that
    // switch clears the read-only state once the attribute is gone.
    OpenNewTab(L"", Host);
    ActivateTab(0);  // the activation's check refreshes the state
    EXPECT_EQ(DocumentTabs[0].ReadOnlyByAttribute, 0);
    EXPECT_EQ(EditorReadOnly(DocumentTabs[0].Editor), 0);

    // The hex view and a truncated large file keep the editor read-only whatever the attribute.
    DocumentTabs[0].LargeFileTruncated = 1;
    // LargeFileTruncated alone keeps the editor read-only here, although the attribute is now
    // normal.
    RefreshReadOnlyState(DocumentTabs[0]);
    EXPECT_EQ(EditorReadOnly(DocumentTabs[0].Editor), 1);
}

TEST_F(DocumentTabsWindowTest, SplitEditorSharesTheDocumentAndItsWholeReadOnlyRule) {
    // A bare Scintilla window under Host serves as the split editor. SplitViewActive is set before
    // the tabs open, so every activation brings the split view along.
    SplitEditorWindow = CreateWindowExW(0, L"Scintilla", L"", WS_CHILD, 0, 0, 10, 10, Host, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(SplitEditorWindow, nullptr);
    SplitViewActive = 1;
    OpenNewTab(L"", Host);
    SetEditorTextW(DocumentTabs[0].Editor, L"shared");
    // The caret is left at 3 in the first tab. The second tab is then opened and the first
    // activated again, so the split editor takes up the first tab's document anew.
    SendMessageW(DocumentTabs[0].Editor, SCI_GOTOPOS, 3, 0);
    OpenNewTab(L"", Host);
    ActivateTab(0);
    DocumentTab& tab = DocumentTabs[0];
    EXPECT_TRUE(IsWindowVisible(SplitEditorWindow));
    EXPECT_EQ(SendMessageW(SplitEditorWindow, SCI_GETDOCPOINTER, 0, 0), SendMessageW(tab.Editor, SCI_GETDOCPOINTER, 0, 0));
    EXPECT_EQ(SendMessageW(SplitEditorWindow, SCI_GETCURRENTPOS, 0, 0), 3) << "a document taken up starts at the tab's caret";
    // The document it shows already keeps the place the user has in it.
    SendMessageW(SplitEditorWindow, SCI_GOTOPOS, 5, 0);
    SyncSplitView();
    EXPECT_EQ(SendMessageW(SplitEditorWindow, SCI_GETCURRENTPOS, 0, 0), 5);
    EXPECT_EQ(SendMessageW(tab.Editor, SCI_GETCURRENTPOS, 0, 0), 3);

    // A truncated large file is read-only; syncing the split view must not lift that from the
    // shared document.
    tab.LargeFileTruncated = 1;
    RefreshReadOnlyState(tab);
    SyncSplitView();
    EXPECT_EQ(EditorReadOnly(SplitEditorWindow), 1);
    EXPECT_EQ(EditorReadOnly(tab.Editor), 1);

    tab.Hex.Shown = 1;
    SyncSplitView();
    EXPECT_FALSE(IsWindowVisible(SplitEditorWindow));

    // Hex.Shown is cleared before SplitViewActive goes off, so the last check shows that the flag
    // alone also hides the split editor.
    tab.Hex.Shown = 0;
    SplitViewActive = 0;
    SyncSplitView();
    EXPECT_FALSE(IsWindowVisible(SplitEditorWindow));
}

TEST_F(DocumentTabsWindowTest, EditorTextHelpersKeepNulCharacters) {
    OpenNewTab(L"", Host);
    HWND editor = DocumentTabs[0].Editor;
    // The length 6 is given because the NUL would end the string after L"ab" if the literal were
    // read as a C string.
    const std::wstring withNul(L"ab\0cd\u00e9", 6);
    SetEditorTextW(editor, withNul);
    // a, b, NUL, c and d take one byte each and the é two, giving 7.
    EXPECT_EQ(SendMessageW(editor, SCI_GETLENGTH, 0, 0), 7);  // é is two bytes
    EXPECT_EQ(GetEditorTextUtf8(editor), std::string("ab\0cd\xC3\xA9", 7));
    EXPECT_EQ(GetEditorTextW(editor), withNul) << "the text after the NUL is read too";
    // Positions are byte offsets with the end excluded: 1 to 4 takes b, the NUL and c.
    EXPECT_EQ(GetEditorRangeUtf8(editor, 1, 4), std::string("b\0c", 3));

    SetEditorTextW(editor, L"hello world");
    EXPECT_EQ(GetEditorTextW(editor), L"hello world");
    // A start of -5 becomes 0 and an end of 1000 becomes 11, the length of hello world.
    EXPECT_EQ(GetEditorRangeUtf8(editor, -5, 1000), "hello world");  // clamped to the document
    EXPECT_EQ(GetEditorRangeUtf8(editor, 6, 1000), "world");
    // An empty range (4 to 4) or a reversed one (5 to 2) gives an empty string.
    EXPECT_EQ(GetEditorRangeUtf8(editor, 4, 4), "");
    EXPECT_EQ(GetEditorRangeUtf8(editor, 5, 2), "");

    // SearchInTarget returns the match start and leaves the target on the match: the o of hello at
    // 4, with target end 5.
    EXPECT_EQ(SearchInTarget(editor, "o", 0, 11, 0), 4);
    EXPECT_EQ(SendMessageW(editor, SCI_GETTARGETEND, 0, 0), 5);
    // Searching from 5 skips that o and finds the one in world at 7. With SCFIND_MATCHCASE an
    // upper-case O matches nothing and gives -1.
    EXPECT_EQ(SearchInTarget(editor, "o", 5, 11, 0), 7);
    EXPECT_EQ(SearchInTarget(editor, "O", 0, 11, SCFIND_MATCHCASE), -1);
    EXPECT_EQ(SearchInTarget(editor, "world", 0, 8, 0), -1);  // must end inside the range

    // An empty document gives empty strings from both readers.
    SetEditorTextW(editor, L"");
    EXPECT_EQ(GetEditorTextW(editor), L"");
    EXPECT_EQ(GetEditorTextUtf8(editor), "");
}
