// Commands that change many lines at once: during their run of changes no timer is touched,
// and once the run ends the outline, the horizontal extent, the modified flag, inline
// completion and the crash snapshot match the text as if each change had been followed.
#include "window/main_window_fixture.h"

#include <functional>
#include <string>
#include <vector>

#include "documents/encoding.h"
#include "documents/language_ids.h"
#include "documents/open_save.h"
#include "documents/session.h"
#include "documents/settings.h"
#include "documents/whole_file.h"
#include "editor/editor_config.h"
#include "search/find_panel.h"
#include "search/find_replace.h"
#include "search/outline.h"
#include "search/outline_panel.h"
#include "tools/completion.h"
#include "ui/commands.h"
#include "ui/layout.h"
#include "ui/scroll_strips.h"

namespace {

// Functions for the outline, a long line, trailing blanks, empty and repeated lines.
const char* const Source =
    "int alpha(int a) {   \n"
    "    return a + 1;\n"
    "}\n"
    "\n"
    "\n"
    "int beta(int b) {\n"
    "    return b * 2; // alpha alpha alpha alpha alpha alpha alpha alpha alpha\n"
    "}\n"
    "\n"
    "int gamma_alpha(void) {  \n"
    "    return 0;\n"
    "}\n";

class BulkEditTest : public MainWindowTest {
protected:
    // Runs the base SetUp first, then saves each value it is about to overwrite, so TearDown can
    // restore it. The settings folder is pointed at the test's Folder, and the outline and match
    // case are forced on. CreateDeferredWindows and LayoutMainWindow run last, after those flags
    // are set.
    void SetUp() override {
        MainWindowTest::SetUp();
        SavedSettingsFolder = CachedSettingsFolder;
        SavedSettingsCached = SettingsFolderCached;
        CachedSettingsFolder = Folder + L"\\";
        SettingsFolderCached = 1;
        SavedOutlineVisible = UiIni.OutlineVisible;
        SavedMatchCase = UiIni.FindMatchCase;
        UiIni.OutlineVisible = 1;
        UiIni.FindMatchCase = 1;
        CreateDeferredWindows(MainWindow);
        LayoutMainWindow();
    }

    // Waits for the snapshot writer before deleting the snapshot file, so no write lands after the
    // delete. It then clears the completion timer, the suggestion and any pending extent
    // remeasure, so none of them reaches the next test. Each tab's Modified is cleared before the
    // base TearDown closes the tabs.
    void TearDown() override {
        WaitForCrashSnapshotWriter();
        DeleteFileW(GetCrashFilePath().c_str());
        SessionStores.LastCrashSnapshotSignature = 0;
        if (ActiveEditor()) KillTimer(ActiveEditor(), CompletionTimerId);
        GhostText = GhostTextState{};
        FlushHorizontalExtentRemeasure();
        UiIni.OutlineVisible = SavedOutlineVisible;
        UiIni.FindMatchCase = SavedMatchCase;
        CachedSettingsFolder = SavedSettingsFolder;
        SettingsFolderCached = SavedSettingsCached;
        for (DocumentTab& tab : DocumentTabs) tab.Modified = 0;
        MainWindowTest::TearDown();
        OutlineEntries.clear();
        OutlineParsedEditor = nullptr;
    }

    // Handles the message a run of changes posts when it begins, as the message loop would.
    static void EndRunOfChanges() {
        // The message filter covers only EditorChangesEndMessage, so other queued messages stay
        // where they are. The loop handles every copy of that message already posted.
        MSG msg;
        while (PeekMessageW(&msg, MainWindow, EditorChangesEndMessage, EditorChangesEndMessage, PM_REMOVE))
            DispatchMessageW(&msg);
    }

    static std::vector<std::wstring> Rows() {
        std::vector<std::wstring> rows;
        for (const OutlineEntry& e : OutlineEntries)
            rows.push_back(std::to_wstring(e.line) + L":" + std::to_wstring(e.level) + L":" + e.name);
        return rows;
    }

    // The text of the tab in the crash snapshot, or "(absent)" (a tab listed to be reopened has
    // none there).
    static std::wstring SnapshotText(const std::wstring& title) {
        // The stored signature is cleared first so this write is not passed over as a repeat of
        // the last one. Waiting for the writer then makes sure the file read below is the one this
        // call wrote.
        SessionStores.LastCrashSnapshotSignature = 0;
        WriteCrashSnapshot();
        WaitForCrashSnapshotWriter();
        // The first tab whose title matches and which is not marked Reopen gives the text.
        for (const CrashSnapshotTab& t : ParseCrashSnapshotJson(DecodeBytesToText(ReadWholeFile(GetCrashFilePath()), nullptr, nullptr)))
            if (t.Title == title && !t.Reopen) return t.Text;
        return L"(absent)";
    }

    // Values SetUp overwrote, put back by TearDown.
    std::wstring SavedSettingsFolder;
    int SavedSettingsCached = 0;
    int SavedOutlineVisible = 0;
    int SavedMatchCase = 0;
};

// One bulk command under test. Before runs first and its run of changes is ended. Act is the
// change under test. Modified is the flag expected afterwards: false where an undo returns to the
// saved text.
struct BulkCase {
    const char* What;
    std::function<void(HWND)> Before;  // set-up whose changes are not looked at
    std::function<void(HWND)> Act;
    bool Modified;
    bool KeysTyped = false;  // a typed key restarts completion at once, as typing always has
};

}  // namespace

// For each case a fresh copy of Source is opened and the window state before Act is recorded. Then
// it checks the state inside Act's run of changes and again once the run ends.
TEST_F(BulkEditTest, EveryKindOfBulkChangeLeavesTheWindowStateRight) {
    // Wraps a command id as a step that ignores the editor it is handed.
    auto command = [](int id) { return [id](HWND) { ExecuteCommand(id); }; };
    auto all = [](HWND editor) { SendMessageW(editor, SCI_SELECTALL, 0, 0); };
    // Select all, then split, leaves one caret at each line end, as the next test checks.
    auto carets = [](HWND editor) {
        SendMessageW(editor, SCI_SELECTALL, 0, 0);
        ExecuteCommand(CmdSplitSelectionIntoLines);
    };
    // With match case on, "alpha" is found in alpha, in beta's comment and in gamma_alpha. Each
    // match becomes longer text, so the line widths grow as well as the text.
    auto replaceAll = [](HWND) {
        SetWindowTextW(FindEdit, L"alpha");
        SetWindowTextW(ReplaceEdit, L"ALPHA_AND_MORE");
        ReplaceAll();
    };
    // Ends the run of changes after each step, so the second step starts from a state that has
    // fully taken in the first.
    auto then = [](std::function<void(HWND)> first, std::function<void(HWND)> second) {
        return [first, second](HWND editor) {
            first(editor);
            EndRunOfChanges();
            second(editor);
            EndRunOfChanges();
        };
    };
    // Its 120-character line is longer than any line of Source (the longest is 74), so pasting
    // must widen the extent. It also adds a function to the outline.
    const std::string pasted = std::string("int pasted(void) {\n") + std::string(120, 'p') + "\n}\n";
    // The outdent case indents everything and sets a save point first, so outdenting back to
    // Source counts as modified. The undo cases return to the text as opened, so they expect
    // Modified false and no snapshot text.
    const BulkCase cases[] = {
        {"line ends to CR LF", nullptr, command(CmdEolCrlf), true},
        {"indent every line", all, command(CmdIndent), true},
        {"outdent every line", then(all, then(command(CmdIndent), [](HWND e) { SendMessageW(e, SCI_SETSAVEPOINT, 0, 0); })),
         [&](HWND e) {
             all(e);
             ExecuteCommand(CmdOutdent);
         },
         true},
        {"toggle comment", all, command(CmdToggleComment), true},
        {"upper case", all, command(CmdUpperCase), true},
        {"trim trailing blanks", nullptr, command(CmdTrimTrailingSpaces), true},
        {"sort lines", nullptr, command(CmdSortLinesAscending), true},
        {"unique lines", nullptr, command(CmdUniqueLines), true},
        {"remove empty lines", nullptr, command(CmdRemoveEmptyLines), true},
        {"Replace All", nullptr, replaceAll, true},
        {"typing at every line end", carets, [](HWND e) { Type(e, "xy"); }, true, true},
        {"deleting at every line end", carets, [](HWND e) { SendMessageW(e, SCI_DELETEBACK, 0, 0); }, true},
        {"pasting many lines",
         [&](HWND e) { SendMessageW(e, SCI_COPYTEXT, pasted.size(), reinterpret_cast<LPARAM>(pasted.c_str())); },
         command(CmdPaste), true},
        {"undo of a line-end conversion", then(command(CmdEolCrlf), [](HWND) {}), command(CmdUndo), false},
        {"undo of indenting", then(all, command(CmdIndent)), command(CmdUndo), false},
        {"undo of Replace All", then(replaceAll, [](HWND) {}), command(CmdUndo), false},
        {"redo of indenting", then(then(all, command(CmdIndent)), command(CmdUndo)), command(CmdRedo), true},
    };
    // Each case opens its own numbered file, so no case reopens a tab left by an earlier one.
    int fileNumber = 0;
    for (const BulkCase& c : cases) {
        SCOPED_TRACE(c.What);
        // An LF file indented with spaces, opened as the program opens one.
        OpenFileInTab(WriteFile(L"bulk" + std::to_wstring(++fileNumber) + L".cpp", Source));
        DocumentTab* tab = ActiveTab();
        ASSERT_NE(tab, nullptr);
        ASSERT_EQ(tab->Language, LangCpp);
        HWND editor = tab->Editor;
        ASSERT_EQ(EditorText(editor), Source);
        // Ends the run posted while the file loaded, so the first run seen after Act is Act's own.
        EndRunOfChanges();
        if (c.Before) c.Before(editor);
        EndRunOfChanges();
        // Parses the outline for the text before Act; the assertion shows the parse was done for
        // this editor.
        SyncOutlineWithCaret();
        ASSERT_EQ(OutlineParsedEditor, editor);
        // Settles the extent on the pre-Act text, so any later change to it comes from Act.
        FlushHorizontalExtentRemeasure();
        HorizontalExtentOf(*tab);
        // Any timer found after Act was set by Act. The suggestion placed at the caret and the
        // saved generation let the checks below see completion cleared and then restarted.
        KillTimer(editor, CompletionTimerId);
        GhostText = GhostTextState{"suggested", editor, static_cast<int>(SendMessageW(editor, SCI_GETCURRENTPOS, 0, 0))};
        const int generation = CompletionGeneration;
        const std::string before = EditorText(editor);

        c.Act(editor);
        ASSERT_NE(EditorText(editor), before) << "the command changed nothing";
        // Inside the run: the suggestion is gone at once, yet no timer was touched for it.
        EXPECT_TRUE(GhostText.Text.empty());
        // A typed key sets the timer inside the run, so this check is skipped for that case.
        if (!c.KeysTyped) {
            EXPECT_FALSE(KillTimer(editor, CompletionTimerId)) << "a timer was set inside the run";
        }

        EndRunOfChanges();
        // KillTimer succeeds only if the timer exists, so a true result shows completion was
        // restarted when the run ended.
        EXPECT_TRUE(KillTimer(editor, CompletionTimerId)) << "completion was not restarted";
        EXPECT_GT(CompletionGeneration, generation);
        EXPECT_EQ(tab->Modified, c.Modified ? 1 : 0);

        // The rows are those of the text as it now is.
        SyncOutlineWithCaret();
        const std::vector<std::wstring> shown = Rows();
        OutlineParsedEditor = nullptr;
        SyncOutlineWithCaret();
        EXPECT_EQ(shown, Rows());

        // Never narrower than the widest line; exact once the measure waiting for a pause ran.
        EXPECT_GE(HorizontalExtentOf(*tab), MeasureLongestLineWidth(editor));
        FlushHorizontalExtentRemeasure();
        EXPECT_EQ(HorizontalExtentOf(*tab), MeasureLongestLineWidth(editor));

        // Only a modified tab has its text in the snapshot, as the UTF-16 form of the editor's
        // bytes.
        const std::string text = EditorText(editor);
        EXPECT_EQ(SnapshotText(tab->Title),
                  c.Modified ? Utf8BytesToUtf16(text.data(), text.size()) : std::wstring(L"(absent)"));
    }
}

// Splitting a selection gives one caret at the end of each line it touches, whatever the
// lines hold and however the editor is set, and typing then adds at every line end.
TEST_F(BulkEditTest, SplittingASelectionPutsACaretAtEveryLineEnd) {
    // 3000 characters make one line that word wrap turns into many display lines, yet it must get
    // a single caret.
    const std::string longLine(3000, 'w');
    const struct {
        const char* What;
        std::string Text;
        int SelectToLine;  // the selection runs from 0 to that line's start; -1: everything
        int Carets;
    } texts[] = {
        {"mixed lines", "alpha\n\tbeta\t\n\n\xE5\xA4\x9A\xE5\xAD\x97\nx\x01y\n" + longLine + "\nend", -1, 7},
        {"CR LF line ends", "one\r\ntwo\r\n\r\nfour", -1, 4},
        {"a selection ending at a line start", "a\nbb\nccc\ndddd\n", 3, 3},
        {"one line", "just one line", -1, 1},
    };
    const struct {
        const char* What;
        int Wrap;
        bool Column;
    } modes[] = {{"plain", 0, false}, {"word wrap", 1, false}, {"column mode", 0, true}};
    // Saved here and restored after the loop, together with the wrap setting it drives.
    const int savedWrap = CurrentSettings.WordWrap;
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.What);
        CurrentSettings.WordWrap = mode.Wrap;
        ApplyWordWrapSetting();
        // Column mode is a toggle, turned on here and off again after this mode's texts.
        if (mode.Column) ExecuteCommand(CmdColumnEditMode);
        for (const auto& t : texts) {
            SCOPED_TRACE(t.What);
            HWND editor = ActiveEditor();
            SetText(editor, t.Text.c_str());
            const LRESULT to = t.SelectToLine < 0 ? SendMessageW(editor, SCI_GETLENGTH, 0, 0)
                                                  : SendMessageW(editor, SCI_POSITIONFROMLINE, t.SelectToLine, 0);
            SendMessageW(editor, SCI_SETSEL, 0, to);
            ExecuteCommand(CmdSplitSelectionIntoLines);

            // Each selection starts at 0, so selection index n is line n, which the loop below
            // relies on.
            ASSERT_EQ(SendMessageW(editor, SCI_GETSELECTIONS, 0, 0), t.Carets);
            EXPECT_EQ(SendMessageW(editor, SCI_GETMAINSELECTION, 0, 0), t.Carets - 1);
            EXPECT_EQ(SendMessageW(editor, SCI_SELECTIONISRECTANGLE, 0, 0), 0);
            EXPECT_EQ(SendMessageW(editor, SCI_GETMOVEEXTENDSSELECTION, 0, 0), 0);
            // Inserts from the last line back, so earlier end positions stay valid. For
            // "a\nbb\nccc\ndddd\n" the ends are 1, 4 and 8, which gives "a!\nbb!\nccc!\ndddd\n".
            std::string expected = t.Text;
            for (int line = t.Carets - 1; line >= 0; --line) {
                const LRESULT end = SendMessageW(editor, SCI_GETLINEENDPOSITION, line, 0);
                EXPECT_EQ(SendMessageW(editor, SCI_GETSELECTIONNCARET, line, 0), end) << "line " << line;
                EXPECT_EQ(SendMessageW(editor, SCI_GETSELECTIONNANCHOR, line, 0), end) << "line " << line;
                EXPECT_EQ(SendMessageW(editor, SCI_GETSELECTIONNCARETVIRTUALSPACE, line, 0), 0) << "line " << line;
                expected.insert(static_cast<size_t>(end), "!");
            }
            Type(editor, "!");
            EXPECT_EQ(EditorText(editor), expected);
            // Collapses back to one selection before the next text is set.
            SendMessageW(editor, SCI_SETEMPTYSELECTION, 0, 0);
        }
        if (mode.Column) ExecuteCommand(CmdColumnEditMode);
    }
    CurrentSettings.WordWrap = savedWrap;
    ApplyWordWrapSetting();
}

// A file past 8 MiB is in large-file mode; a bulk change there is noted the same way.
TEST_F(BulkEditTest, ABulkChangeInLargeFileModeIsTakenInOnceItsRunEnds) {
    std::string text;
    // Appends numbered lines until the text passes 9 MiB (9 << 20 bytes), above the 8 MiB limit.
    for (int i = 0; text.size() < 9u << 20; ++i) text += "line " + std::to_string(i) + " of a large file\n";
    OpenFileInTab(WriteFile(L"large.txt", text));
    DocumentTab* tab = ActiveTab();
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->LargeFile, 1);
    HWND editor = tab->Editor;
    ASSERT_EQ(EditorText(editor), text);
    EndRunOfChanges();
    KillTimer(editor, CompletionTimerId);

    SendMessageW(editor, SCI_SETSEL, SendMessageW(editor, SCI_POSITIONFROMLINE, 10, 0),
                 SendMessageW(editor, SCI_POSITIONFROMLINE, 5010, 0));
    ExecuteCommand(CmdIndent);
    EXPECT_FALSE(KillTimer(editor, CompletionTimerId)) << "a timer was set inside the run";
    EndRunOfChanges();
    EXPECT_TRUE(KillTimer(editor, CompletionTimerId)) << "completion was not restarted";
    EXPECT_EQ(tab->Modified, 1);
    EXPECT_EQ(HorizontalExtentOf(*tab), 0) << "no horizontal extent past 8 MiB";
    // Large-file mode still has to report the edit as modified and restart completion once the run
    // ends.
    const std::string edited = EditorText(editor);
    ASSERT_NE(edited, text);
    const std::wstring snapshot = SnapshotText(tab->Title);
    // The snapshot keeps only the first SnapshotCutLength bytes of the edited text, so only that
    // prefix is compared.
    const size_t kept = SnapshotCutLength(edited.data(), edited.size());
    EXPECT_EQ(snapshot, Utf8BytesToUtf16(edited.data(), kept));
}
