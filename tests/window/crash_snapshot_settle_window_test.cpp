// A tab that stops holding unsaved text leaves the crash snapshot at once, not at the next tick:
// a crash right after a save, a Save As, a discard or an undo back to the save point must not
// bring the old text back.
#include <gtest/gtest.h>
#include <Scintilla.h>

#include <string>

#include "documents/open_save.h"
#include "documents/session.h"
#include "documents/settings.h"
#include "main_window_fixture.h"
#include "store_folders.h"
#include "ui/commands.h"

namespace {

// The real main window, with the settings folder and the temporary folder (so the snapshot)
// inside the test's own folder.
class CrashSnapshotSettleTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Stores.Redirect(Folder);
        LastCrashSnapshotSignature = 0;
    }

    void TearDown() override {
        WaitForCrashSnapshotWriter();
        DeleteFileW(GetCrashFilePath().c_str());
        Stores.Restore();
        LastCrashSnapshotSignature = 0;
        MainWindowTest::TearDown();
    }

    // Waits, with a generous bound, until the snapshot no longer holds gone but still holds kept.
    static bool WaitForSnapshotWithout(const std::string& gone, const std::string& kept) {
        const DWORD start = GetTickCount();
        do {
            const std::string bytes = ReadFileBytes(GetCrashFilePath());
            if (bytes.find(gone) == std::string::npos && bytes.find(kept) != std::string::npos) return true;
            Sleep(20);
        } while (GetTickCount() - start < 15000);
        return false;
    }

    StoreFolders Stores;
};

}  // namespace

TEST_F(CrashSnapshotSettleTest, ATabThatNoLongerHoldsUnsavedTextLeavesTheSnapshotAtOnce) {
    enum Action { Save, SaveAs, CloseAnsweringNo, UndoToTheSavePoint, Reload };
    struct Case {
        const char* Name;
        Action Do;
        bool Untitled;
    } cases[] = {
        {"saved", Save, false},
        {"saved under another name", SaveAs, false},
        {"an untitled tab saved under a name", SaveAs, true},
        {"closed answering No", CloseAnsweringNo, false},
        {"an untitled tab closed answering No", CloseAnsweringNo, true},
        {"undone back to its save point", UndoToTheSavePoint, false},
        {"reloaded from its file", Reload, false},
    };
    std::wstring saveAsTarget;
    Modal().SaveFileDialog = [&](OPENFILENAMEW* dialog) -> BOOL {
        saveAsTarget.copy(dialog->lpstrFile, dialog->nMaxFile - 1);
        dialog->lpstrFile[saveAsTarget.size()] = L'\0';
        return TRUE;
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Asked.clear();
        AnswerMessageBoxes({IDNO});
        saveAsTarget = Folder + L"\\saved-as-" + std::to_wstring(round + 1) + L".txt";
        // Another tab's unsaved text, which the snapshot keeps throughout.
        SendMessageW(MainWindow, WM_COMMAND, CmdNewFile, 0);
        const std::string kept = "other unsaved " + std::to_string(++round);
        Type(ActiveEditor(), kept.c_str());
        const std::wstring path = WriteFile(L"file" + std::to_wstring(round) + L".txt", "as saved\n");
        if (c.Untitled) SendMessageW(MainWindow, WM_COMMAND, CmdNewFile, 0);
        else OpenFileInTab(path);
        const int index = ActiveTabIndex;
        HWND editor = ActiveEditor();
        Type(editor, "typed ");
        ASSERT_EQ(DocumentTabs[index].Modified, 1);
        WriteCrashSnapshot();
        WaitForCrashSnapshotWriter();
        ASSERT_NE(ReadFileBytes(GetCrashFilePath()).find("typed "), std::string::npos);

        switch (c.Do) {
        case Save: SaveDocument(index, 0); break;
        case SaveAs: SaveDocument(index, 1); break;
        case CloseAnsweringNo: CloseTab(index, 1); break;
        case UndoToTheSavePoint:
            while (SendMessageW(editor, SCI_CANUNDO, 0, 0)) SendMessageW(editor, SCI_UNDO, 0, 0);
            break;
        case Reload:
            WriteFileBytes(path, "changed on disk\n");
            ConfirmAndReloadTab(index);  // not saved first
            break;
        }
        if (c.Do != CloseAnsweringNo) {
            ASSERT_EQ(DocumentTabs.at(index).Modified, 0) << Narrow(Asked.empty() ? L"" : Asked[0]);
        }
        // No tick: the snapshot lets go of the text by itself, the other tab's text stays.
        EXPECT_TRUE(WaitForSnapshotWithout("typed ", kept)) << ReadFileBytes(GetCrashFilePath());
    }
}
