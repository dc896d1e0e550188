// Commands that change many lines at once: during their run of changes no timer is touched,
// and once the run ends the outline, the horizontal extent, the modified flag, inline
// completion and the crash snapshot match the text as if each change had been followed.
#include "window/main_window_fixture.h"

#include <functional>
#include <string>
#include <vector>

#include "documents/encoding.h"
#include "documents/language_ids.h"
#include "documents/session.h"
#include "documents/settings.h"
#include "documents/whole_file.h"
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

    void TearDown() override {
        WaitForCrashSnapshotWriter();
        DeleteFileW(GetCrashFilePath().c_str());
        LastCrashSnapshotSignature = 0;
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

    // The text of the tab in the crash snapshot, or "(absent)".
    static std::wstring SnapshotText(const std::wstring& title) {
        LastCrashSnapshotSignature = 0;
        WriteCrashSnapshot();
        WaitForCrashSnapshotWriter();
        for (const CrashSnapshotTab& t : ParseCrashSnapshotJson(DecodeBytesToText(ReadWholeFile(GetCrashFilePath()), nullptr, nullptr)))
            if (t.Title == title) return t.Text;
        return L"(absent)";
    }

    std::wstring SavedSettingsFolder;
    int SavedSettingsCached = 0;
    int SavedOutlineVisible = 0;
    int SavedMatchCase = 0;
};

struct BulkCase {
    const char* What;
    std::function<void(HWND)> Before;  // set-up whose changes are not looked at
    std::function<void(HWND)> Act;
    bool Modified;
    bool KeysTyped = false;  // a typed key restarts completion at once, as typing always has
};

}  // namespace

TEST_F(BulkEditTest, EveryKindOfBulkChangeLeavesTheWindowStateRight) {
    auto command = [](int id) { return [id](HWND) { ExecuteCommand(id); }; };
    auto all = [](HWND editor) { SendMessageW(editor, SCI_SELECTALL, 0, 0); };
    auto carets = [](HWND editor) {
        SendMessageW(editor, SCI_SELECTALL, 0, 0);
        ExecuteCommand(CmdSplitSelectionIntoLines);
    };
    auto replaceAll = [](HWND) {
        SetWindowTextW(FindEdit, L"alpha");
        SetWindowTextW(ReplaceEdit, L"ALPHA_AND_MORE");
        ReplaceAll();
    };
    auto then = [](std::function<void(HWND)> first, std::function<void(HWND)> second) {
        return [first, second](HWND editor) {
            first(editor);
            EndRunOfChanges();
            second(editor);
            EndRunOfChanges();
        };
    };
    const std::string pasted = std::string("int pasted(void) {\n") + std::string(120, 'p') + "\n}\n";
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
    for (const BulkCase& c : cases) {
        SCOPED_TRACE(c.What);
        OpenNewTab(L"", MainWindow);
        DocumentTab* tab = ActiveTab();
        ASSERT_NE(tab, nullptr);
        tab->Language = LangCpp;
        HWND editor = tab->Editor;
        SetText(editor, Source);
        SendMessageW(editor, SCI_EMPTYUNDOBUFFER, 0, 0);
        SendMessageW(editor, SCI_SETSAVEPOINT, 0, 0);
        SendMessageW(editor, SCI_SETEOLMODE, SC_EOL_LF, 0);
        EndRunOfChanges();
        if (c.Before) c.Before(editor);
        EndRunOfChanges();
        SyncOutlineWithCaret();
        ASSERT_EQ(OutlineParsedEditor, editor);
        FlushHorizontalExtentRemeasure();
        HorizontalExtentOf(*tab);
        KillTimer(editor, CompletionTimerId);
        GhostText = GhostTextState{"suggested", editor, static_cast<int>(SendMessageW(editor, SCI_GETCURRENTPOS, 0, 0))};
        const int generation = CompletionGeneration;
        const std::string before = EditorText(editor);

        c.Act(editor);
        ASSERT_NE(EditorText(editor), before) << "the command changed nothing";
        // Inside the run: the suggestion is gone at once, yet no timer was touched for it.
        EXPECT_TRUE(GhostText.Text.empty());
        if (!c.KeysTyped) {
            EXPECT_FALSE(KillTimer(editor, CompletionTimerId)) << "a timer was set inside the run";
        }

        EndRunOfChanges();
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

        const std::string text = EditorText(editor);
        EXPECT_EQ(SnapshotText(tab->Title),
                  c.Modified ? Utf8BytesToUtf16(text.data(), text.size()) : std::wstring(L"(absent)"));
    }
}
