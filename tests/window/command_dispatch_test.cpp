// The dispatcher against real editors and tabs.
#include "window/main_window_fixture.h"

#include "documents/open_save.h"
#include "documents/settings.h"
#include "editor/editor_subclass.h"
#include "editor/lexers.h"
#include "tools/build_runner.h"
#include "tools/file_hash.h"
#include "ui/commands.h"
#include "ui/hash_messages.h"

namespace {

// Sets anchor first and caret second, so a selection can run backwards.
void Select(HWND editor, Sci_Position anchor, Sci_Position caret) {
    SendMessageW(editor, SCI_SETSEL, anchor, caret);
}

}  // namespace

// In "one\ntwo\nthree\nfour\n", position 5 is inside "two" and 10 is inside "three", so both lines
// go. A selection ending at 14, the start of "four", leaves that line. Each deletion must undo in
// one step.
TEST_F(MainWindowTest, DeleteLineDeletesTheSelectedLines) {
    HWND editor = ActiveEditor();
    struct Case {
        const char* name;
        const char* text;
        Sci_Position anchor, caret;
        const char* expected;
    } cases[] = {
        {"selection across two lines", "one\ntwo\nthree\nfour\n", 5, 10, "one\nfour\n"},
        {"selection ending at the start of a line", "one\ntwo\nthree\nfour\n", 4, 14, "one\nfour\n"},
        {"caret only: its own line", "one\ntwo\nthree\n", 5, 5, "one\nthree\n"},
        {"through the last line", "a\nb\nc", 2, 5, "a"},
        {"the whole text", "a\nb", 0, 3, ""},
    };
    // The same editor is reused, and SetText resets it for each case.
    for (const Case& c : cases) {
        SetText(editor, c.text);
        Select(editor, c.anchor, c.caret);
        ExecuteCommand(CmdDeleteLine);
        EXPECT_EQ(EditorText(editor), c.expected) << c.name;
        ExecuteCommand(CmdUndo);
        EXPECT_EQ(EditorText(editor), c.text) << c.name << ": one undo step";
    }
}

TEST_F(MainWindowTest, JoinLinesJoinsTheSelectedLines) {
    HWND editor = ActiveEditor();
    struct Case {
        const char* name;
        const char* text;
        Sci_Position anchor, caret;
        const char* expected;
    } cases[] = {
        {"three selected lines", "a\nb\nc\nd", 0, 5, "a b c\nd"},
        {"caret joins its line with the next", "a\nb\nc\nd", 0, 0, "a b\nc\nd"},
        {"selection ending at a line start keeps that line", "a\nb\nc\nd", 0, 4, "a b\nc\nd"},
        {"caret on the last line changes nothing", "a\nb", 2, 2, "a\nb"},
    };
    for (const Case& c : cases) {
        SetText(editor, c.text);
        Select(editor, c.anchor, c.caret);
        ExecuteCommand(CmdJoinLines);
        EXPECT_EQ(EditorText(editor), c.expected) << c.name;
    }
}

// Turning column mode on and off must leave stream selection with move-extends off. A plain right
// arrow then gives an empty selection. The mode is restored at the end.
TEST_F(MainWindowTest, LeavingColumnModeGivesPlainCaretMovementBack) {
    HWND editor = ActiveEditor();
    SetText(editor, "abc\ndef\n");
    int saved = ColumnEditMode;
    ExecuteCommand(CmdColumnEditMode);
    EXPECT_EQ(ColumnEditMode, 1);
    EXPECT_EQ(SendMessageW(editor, SCI_GETSELECTIONMODE, 0, 0), SC_SEL_RECTANGLE);
    ExecuteCommand(CmdColumnEditMode);
    EXPECT_EQ(ColumnEditMode, 0);
    EXPECT_EQ(SendMessageW(editor, SCI_GETSELECTIONMODE, 0, 0), SC_SEL_STREAM);
    EXPECT_EQ(SendMessageW(editor, SCI_GETMOVEEXTENDSSELECTION, 0, 0), 0);
    SendMessageW(editor, SCI_GOTOPOS, 0, 0);
    SendMessageW(editor, SCI_CHARRIGHT, 0, 0);
    EXPECT_EQ(SendMessageW(editor, SCI_GETSELECTIONSTART, 0, 0), SendMessageW(editor, SCI_GETSELECTIONEND, 0, 0))
        << "a caret move must not extend a selection";
    ColumnEditMode = saved;
}

TEST_F(MainWindowTest, FoldAllContractsThenExpandsAgain) {
    HWND editor = ActiveEditor();
    SetEditorLexer(editor, LexerCpp);
    SendMessageW(editor, SCI_SETPROPERTY, reinterpret_cast<WPARAM>("fold"), reinterpret_cast<LPARAM>("1"));
    SetText(editor, "int f() {\n  return 1;\n}\nint g() {\n  return 2;\n}\n");
    SendMessageW(editor, SCI_COLOURISE, 0, -1);
    ASSERT_TRUE(SendMessageW(editor, SCI_GETFOLDLEVEL, 0, 0) & SC_FOLDLEVELHEADERFLAG);
    ExecuteCommand(CmdFoldAll);
    EXPECT_EQ(SendMessageW(editor, SCI_GETFOLDEXPANDED, 0, 0), 0);
    EXPECT_EQ(SendMessageW(editor, SCI_GETFOLDEXPANDED, 3, 0), 0);
    ExecuteCommand(CmdFoldAll);
    EXPECT_NE(SendMessageW(editor, SCI_GETFOLDEXPANDED, 0, 0), 0) << "the second fold-all expands";
    EXPECT_NE(SendMessageW(editor, SCI_GETFOLDEXPANDED, 3, 0), 0);
}

// The file behind the unmodified tab is rewritten on disk. Only the modified tab may be written,
// and the empty untitled tab must not bring up the save dialog, which the counter checks.
TEST_F(MainWindowTest, SaveAllSavesOnlyModifiedTabs) {
    std::wstring changed = WriteFile(L"changed.txt", "before");
    std::wstring untouched = WriteFile(L"untouched.txt", "same");
    OpenFileInTab(changed);
    SetText(ActiveEditor(), "after");
    OpenFileInTab(untouched);
    // Rewritten behind the program's back: saving this unmodified tab would overwrite it.
    WriteFileBytes(untouched, "edited elsewhere");
    int dialogs = 0;
    Modal().SaveFileDialog = [&dialogs](OPENFILENAMEW*) {
        ++dialogs;
        return FALSE;
    };
    ExecuteCommand(CmdSaveAll);
    EXPECT_EQ(ReadFileBytes(changed), "after");
    EXPECT_EQ(ReadFileBytes(untouched), "edited elsewhere");
    EXPECT_EQ(dialogs, 0) << "the empty untitled tab asks for no file name";
}

// Saving an untitled tab over a file open in an earlier tab closes that tab, moving the later
// ones down a place: the tab behind the untitled one is saved all the same.
TEST_F(MainWindowTest, SaveAllSavesEveryModifiedTabWhenASaveClosesAnother) {
    const std::wstring a = WriteFile(L"a.txt", "old a");
    const std::wstring b = WriteFile(L"b.txt", "old b");
    SetText(ActiveEditor(), "new a");  // the untitled tab
    OpenFileInTab(a);
    OpenFileInTab(b);
    SetText(ActiveEditor(), "new b");
    // Activates a.txt (index 1), then swaps it to index 0. Setting ActiveTabIndex to 0 keeps the
    // index on the same tab.
    ActivateTab(1);
    std::swap(DocumentTabs[0], DocumentTabs[1]);  // a.txt first, then the untitled tab, then b.txt
    ActiveTabIndex = 0;
    ASSERT_EQ(DocumentTabs[0].Path, a);
    ASSERT_EQ(DocumentTabs[0].Modified, 0);
    ASSERT_EQ(DocumentTabs[1].Modified, 1);
    ASSERT_EQ(DocumentTabs[2].Modified, 1);
    // Every save dialog picks a.txt's path. The one message box is answered yes.
    Modal().SaveFileDialog = [&](OPENFILENAMEW* dialog) -> BOOL {
        wcscpy_s(dialog->lpstrFile, dialog->nMaxFile, a.c_str());
        return TRUE;
    };
    AnswerMessageBoxes({IDYES});  // replace a.txt
    ExecuteCommand(CmdSaveAll);
    EXPECT_EQ(ReadFileBytes(a), "new a");
    EXPECT_EQ(ReadFileBytes(b), "new b");
    // After the untitled tab's save closes a.txt's tab, b.txt sits one place lower yet must still
    // be saved, leaving no tab modified.
    for (const DocumentTab& tab : DocumentTabs) EXPECT_EQ(tab.Modified, 0) << Narrow(tab.Path);
}

// Ctrl and Shift are marked held in the thread's keyboard state while playback runs. The messages
// are pumped for a while and the old key states restored before the text is read.
TEST_F(MainWindowTest, MacroPlaybackReplaysEditingKeysWhateverModifiersAreHeld) {
    HWND editor = ActiveEditor();
    SetText(editor, "");
    RecordedMacroKeys = {'a', MacroStepEnter, 'b', 'x', MacroStepBackspace, 'c'};
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    BYTE ctrl = keys[VK_CONTROL], shift = keys[VK_SHIFT];
    keys[VK_CONTROL] = keys[VK_SHIFT] = 0x80;  // the playback shortcut may still be held
    SetKeyboardState(keys);
    ExecuteCommand(CmdPlayMacro);
    PumpMessagesFor(50);
    keys[VK_CONTROL] = ctrl;
    keys[VK_SHIFT] = shift;
    SetKeyboardState(keys);
    std::string text = EditorText(editor);
    // The steps type a, Enter, b and x, then Backspace removes x before c, giving "a", a line end
    // and "bc". Either line end is accepted.
    EXPECT_TRUE(text == "a\nbc" || text == "a\r\nbc") << text;
    RecordedMacroKeys.clear();
}

// With Encoding 0, the UTF-8 command leaves the tab unmodified. UTF-16 LE sets Encoding 2 and
// marks the tab modified, while the empty text stays empty.
TEST_F(MainWindowTest, EncodingCommandsMarkModifiedOnlyOnAChange) {
    ActiveTab()->Encoding = 0;
    ExecuteCommand(CmdEncodingUtf8);
    EXPECT_EQ(ActiveTab()->Modified, 0);
    ExecuteCommand(CmdEncodingUtf16Le);
    EXPECT_EQ(ActiveTab()->Encoding, 2);
    EXPECT_EQ(ActiveTab()->Modified, 1);
    EXPECT_EQ(EditorText(ActiveEditor()), "");
}

// Previous from tab 0 wraps to the last tab (3), and Next wraps back to 0.
TEST_F(MainWindowTest, TabCyclingAndPinningOrder) {
    std::vector<std::wstring> files;
    for (int i = 1; i <= 3; ++i) {
        files.push_back(WriteFile(L"t" + std::to_wstring(i) + L".txt", "x"));
        OpenFileInTab(files.back());
    }
    // Four tabs: the untitled one and t1..t3.
    ASSERT_EQ(DocumentTabs.size(), 4u);
    ActivateTab(0);
    ExecuteCommand(CmdPreviousTab);
    EXPECT_EQ(ActiveTabIndex, 3);
    ExecuteCommand(CmdNextTab);
    EXPECT_EQ(ActiveTabIndex, 0);

    std::wstring first = DocumentTabs[0].Path;
    // Pinning tab 3 swaps it with tab 0. ContextMenuTabIndex follows the pinned tab to 0.
    ContextMenuTabIndex = 3;
    ExecuteCommand(CmdTabPin);
    EXPECT_EQ(DocumentTabs[0].Path, files[2]) << "the pinned fourth tab swaps with the first";
    EXPECT_EQ(DocumentTabs[3].Path, first);
    EXPECT_EQ(DocumentTabs[0].Pinned, 1);
    EXPECT_EQ(ContextMenuTabIndex, 0);
}

// Tabs are untitled (pinned), c1, c2 and c3 (modified, its question cancelled). Closing the others
// of c2 may close only c1.
TEST_F(MainWindowTest, CloseOthersKeepsTheTargetAndPinnedTabsDespiteARefusal) {
    std::vector<std::wstring> files;
    for (int i = 1; i <= 3; ++i) {
        files.push_back(WriteFile(L"c" + std::to_wstring(i) + L".txt", "x"));
        OpenFileInTab(files.back());
    }
    DocumentTabs[0].Pinned = 1;                 // untitled, pinned
    SetText(DocumentTabs[3].Editor, "changed");  // c3 modified: its question is cancelled
    DocumentTabs[3].Modified = 1;
    AnswerMessageBoxes({IDCANCEL});
    ContextMenuTabIndex = 2;  // c2
    ExecuteCommand(CmdTabCloseOthers);
    std::vector<std::wstring> left;
    for (const DocumentTab& tab : DocumentTabs) left.push_back(tab.Path);
    EXPECT_EQ(left, (std::vector<std::wstring>{L"", files[1], files[2]}));
}

// The tab menu's Save As writes a copy under the new name; its Rename moves the file.
TEST_F(MainWindowTest, TabMenuSaveAsKeepsTheOldFileAndRenameMovesIt) {
    const std::wstring original = WriteFile(L"first.txt", "text");
    OpenFileInTab(original);
    std::wstring chosen;
    // Copies at most nMaxFile - 1 characters of chosen and ends them with a terminator.
    Modal().SaveFileDialog = [&chosen](OPENFILENAMEW* dialog) -> BOOL {
        chosen.copy(dialog->lpstrFile, dialog->nMaxFile - 1);
        dialog->lpstrFile[chosen.size()] = L'\0';
        return TRUE;
    };
    // The tab menu commands act on ContextMenuTabIndex, set here to the file's tab.
    ContextMenuTabIndex = ActiveTabIndex;
    chosen = Folder + L"\\copy.txt";
    ExecuteCommand(CmdTabSaveAs);
    EXPECT_EQ(ReadFileBytes(original), "text") << "Save As leaves the old file";
    EXPECT_EQ(ReadFileBytes(chosen), "text");
    EXPECT_EQ(ActiveTab()->Path, chosen);

    chosen = Folder + L"\\moved.txt";
    ExecuteCommand(CmdTabRename);
    // After Rename the copy's path no longer exists.
    EXPECT_EQ(GetFileAttributesW((Folder + L"\\copy.txt").c_str()), INVALID_FILE_ATTRIBUTES) << "Rename moves it";
    EXPECT_EQ(ReadFileBytes(chosen), "text");
    EXPECT_EQ(ActiveTab()->Path, chosen);
}

// Saving an untitled tab while it closes, over a file open in an earlier tab, closes that tab
// too: the tab the command keeps moves down a place, and still stays.
TEST_F(MainWindowTest, CloseOthersAndCloseRightKeepTheirTabWhenASaveClosesAnother) {
    // Each command gets its own file names. With the target kept.txt at index 1, both commands
    // close the changed untitled tab. Its save over a.txt closes a.txt's tab too, leaving only
    // kept.txt.
    for (int command : {CmdTabCloseOthers, CmdTabCloseRight}) {
        const std::wstring a = WriteFile(L"a" + std::to_wstring(command) + L".txt", "old a");
        const std::wstring kept = WriteFile(L"k" + std::to_wstring(command) + L".txt", "kept");
        OpenFileInTab(a);
        OpenFileInTab(kept);
        OpenNewTab(L"", MainWindow);
        SetText(ActiveEditor(), "new a");
        // Closes tab 0, leaving three tabs with kept.txt at index 1.
        CloseTab(0, 0);  // the first untitled tab: a.txt, kept.txt, the changed untitled tab
        ASSERT_EQ(DocumentTabs.size(), 3u);
        ASSERT_EQ(DocumentTabs[1].Path, kept);
        AnswerMessageBoxes({IDYES});
        Modal().SaveFileDialog = [&](OPENFILENAMEW* dialog) -> BOOL {
            wcscpy_s(dialog->lpstrFile, dialog->nMaxFile, a.c_str());
            return TRUE;
        };
        ContextMenuTabIndex = 1;
        ExecuteCommand(command);
        ASSERT_EQ(DocumentTabs.size(), 1u) << command;
        EXPECT_EQ(DocumentTabs[0].Path, kept) << command;
        EXPECT_EQ(ReadFileBytes(a), "new a") << command;
        // Resets the dialog handler and the recorded questions before the next command.
        ResetModalHandlers();
        Asked.clear();
    }
}

TEST_F(MainWindowTest, CloseAllClosesEveryUnpinnedTabEvenLeftOfAPinnedOne) {
    // Each command runs on a fresh set of three files. Unpin and close-all at the end clear them
    // away before the next pass.
    for (int command : {CmdCloseAll, CmdTabCloseAll}) {
        std::vector<std::wstring> files;
        for (int i = 1; i <= 3; ++i) {
            files.push_back(WriteFile(L"a" + std::to_wstring(command) + L"_" + std::to_wstring(i) + L".txt", "x"));
            OpenFileInTab(files.back());
        }
        // Pinning a1 and a2 brings them to the front; unpinning a1 leaves it where it is, in
        // front of the pinned a2.
        ContextMenuTabIndex = 1;
        ExecuteCommand(CmdTabPin);
        ContextMenuTabIndex = 2;
        ExecuteCommand(CmdTabPin);
        ContextMenuTabIndex = 0;
        ExecuteCommand(CmdTabPin);
        ASSERT_EQ(DocumentTabs[0].Path, files[0]);
        ASSERT_EQ(DocumentTabs[0].Pinned, 0);
        ASSERT_EQ(DocumentTabs[1].Path, files[1]);
        ASSERT_EQ(DocumentTabs[1].Pinned, 1);
        ContextMenuTabIndex = 1;
        ExecuteCommand(command);
        ASSERT_EQ(DocumentTabs.size(), 1u) << command;
        EXPECT_EQ(DocumentTabs[0].Path, files[1]) << command << ": only the pinned tab stays";
        DocumentTabs[0].Pinned = 0;
        ExecuteCommand(CmdCloseAll);
    }
}

// Tabs are untitled, s1, s2 (modified) and s3. The result keeps s2 and everything left of it while
// s3 is gone, so closing stopped at the cancelled question.
TEST_F(MainWindowTest, CloseAllStopsAtAClosingTheUserCancels) {
    std::vector<std::wstring> files;
    for (int i = 1; i <= 3; ++i) {
        files.push_back(WriteFile(L"s" + std::to_wstring(i) + L".txt", "x"));
        OpenFileInTab(files.back());
    }
    SetText(DocumentTabs[2].Editor, "changed");  // s2: its question is cancelled
    DocumentTabs[2].Modified = 1;
    AnswerMessageBoxes({IDCANCEL});
    ExecuteCommand(CmdCloseAll);
    std::vector<std::wstring> left;
    for (const DocumentTab& tab : DocumentTabs) left.push_back(tab.Path);
    EXPECT_EQ(left, (std::vector<std::wstring>{L"", files[0], files[1]}));
}

// A command that would change the text of a read-only file, or the encoding a save of it writes,
// is refused as typing there is, with the beep, instead of doing nothing without a sign; the tab
// stays saved, so closing it asks nothing.
TEST_F(MainWindowTest, TextCommandsOnAReadOnlyFileAreRefusedAudibly) {
    // The CR LF text has trailing blanks, a tab, an empty line, a repeated letter and lowercase
    // letters, so each listed command has something to change. The read-only attribute is set
    // after opening and picked up by RefreshReadOnlyState.
    const std::string text = "b  \r\n\ta\r\n\r\nb\r\n";
    const std::wstring path = WriteFile(L"locked.txt", text);
    OpenFileInTab(path);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    RefreshReadOnlyState(*ActiveTab());
    ASSERT_EQ(ActiveTab()->ReadOnlyByAttribute, 1);
    HWND editor = ActiveEditor();
    // A one-character selection gives selection-based commands a target.
    SendMessageW(editor, SCI_SETSEL, 0, 1);
    for (int command : {CmdEolLf, CmdEolCr, CmdUpperCase, CmdLowerCase, CmdSortLinesAscending, CmdSortLinesDescending,
                        CmdUniqueLines, CmdRemoveEmptyLines, CmdTrimTrailingSpaces, CmdDuplicateLine, CmdDeleteLine,
                        CmdJoinLines, CmdTabsToSpaces, CmdSpacesToTabs, CmdEncodingUtf8Bom, CmdEncodingUtf16Le,
                        CmdEncodingUtf16Be, CmdEncodingAnsi, CmdEncodingGbk, CmdEncodingGb2312}) {
        // Set five seconds in the past, so a beep's new stamp differs from it.
        ReadOnlyBeepTick = GetTickCount() - 5000;
        ExecuteCommand(command);
        EXPECT_NE(ReadOnlyBeepTick, GetTickCount() - 5000) << command << " beeps";
        EXPECT_EQ(EditorText(editor), text) << command;
        EXPECT_EQ(ActiveTab()->Modified, 0) << command;
        EXPECT_EQ(ActiveTab()->Eol, 0) << command;
        EXPECT_EQ(ActiveTab()->Encoding, 0) << command;
    }
    // Any save question would be cancelled. An empty Asked list shows closing the tab asked
    // nothing, and CloseTab returns 1.
    AnswerMessageBoxes({IDCANCEL});
    EXPECT_EQ(CloseTab(ActiveTabIndex, 0), 1);
    EXPECT_TRUE(Asked.empty());
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(MainWindowTest, CancelBuildLeavesTheProcessHandleToTheRunner) {
    HANDLE stand = CreateEventW(nullptr, TRUE, FALSE, nullptr);  // not a process: terminating it fails
    HANDLE saved = BuildProcess;
    BuildProcess = stand;
    BuildCancelRequested = 0;
    // The cancel only raises the flag. BuildProcess stays set because the runner waits on the
    // handle and closes it itself.
    ExecuteCommand(CmdCancelBuild);
    EXPECT_EQ(BuildCancelRequested, 1);
    EXPECT_EQ(BuildProcess, stand) << "the runner still waits on it and closes it";
    BuildProcess = saved;
    BuildCancelRequested = 0;
    CloseHandle(stand);
}

TEST_F(MainWindowTest, AMissingRecentFileWarnsAndIsDropped) {
    std::vector<std::wstring> saved = CurrentSettings.RecentFiles;
    std::wstring gone = Folder + L"\\gone.txt";
    CurrentSettings.RecentFiles = {gone};
    // The one warning must name the missing path, and the path then leaves the recent list.
    AnswerMessageBoxes({IDOK});
    ExecuteCommand(CmdRecentFileFirst);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_NE(Asked[0].find(gone), std::wstring::npos);
    EXPECT_TRUE(CurrentSettings.RecentFiles.empty());
    // An index past the list's end shows no box and changes nothing.
    ExecuteCommand(CmdRecentFileFirst + 5);  // beyond the list: nothing
    EXPECT_EQ(Asked.size(), 1u);
    CurrentSettings.RecentFiles = saved;
}

TEST_F(MainWindowTest, AMissingRecentFileIsDroppedByPathWhenTheListChangesDuringTheWarning) {
    std::vector<std::wstring> saved = CurrentSettings.RecentFiles;
    std::wstring gone = Folder + L"\\gone.txt", kept = Folder + L"\\kept.txt", added = Folder + L"\\added.txt";
    CurrentSettings.RecentFiles = {kept, gone};
    // A file handed over while the box is up goes to the front of the list.
    Modal().MessageBox = [&](HWND, const std::wstring&, const std::wstring&, UINT) {
        CurrentSettings.RecentFiles.insert(CurrentSettings.RecentFiles.begin(), added);
        return IDOK;
    };
    ExecuteCommand(CmdRecentFileFirst + 1);
    EXPECT_EQ(CurrentSettings.RecentFiles, (std::vector<std::wstring>{added, kept}));
    CurrentSettings.RecentFiles = saved;
}

TEST_F(MainWindowTest, HashCommandsNeedASavedFileAndOneJobAtATime) {
    AnswerMessageBoxes({IDOK});
    // An untitled tab has no file to hash, so the not-saved message is shown.
    ExecuteCommand(CmdHashFirst + 1);  // untitled tab
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], Localized(HashMessageTexts, HashFileNotSaved));

    OpenFileInTab(WriteFile(L"hashed.txt", "abc"));
    // HashBusy marks a job as running. A second request must keep the earlier title and show no
    // box.
    HashBusy.store(1);
    HashAlgorithmTitle = L"earlier job";
    ExecuteCommand(CmdHashFirst + 4);
    EXPECT_EQ(HashAlgorithmTitle, L"earlier job") << "a second request while one runs only beeps";
    EXPECT_EQ(Asked.size(), 1u);
    HashBusy.store(0);
}
