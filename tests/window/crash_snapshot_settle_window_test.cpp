// A tab that stops holding unsaved text leaves the crash snapshot at once, not at the next tick:
// a crash right after a save, a Save As, a discard or an undo back to the save point must not
// bring the old text back; nor when another program holds the snapshot open for a while.
#include <gtest/gtest.h>
#include <Scintilla.h>

#include <string>

#include "documents/encoding.h"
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
        SessionStores.LastCrashSnapshotSignature = 0;
    }

    void TearDown() override {
        WaitForCrashSnapshotWriter();
        for (const std::wstring& slot : CrashSnapshotSlots(GetCrashFilePath())) DeleteFileW(slot.c_str());
        Stores.Restore();
        SessionStores.LastCrashSnapshotSignature = 0;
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

    // Waits, with a generous bound, until the file is gone.
    static bool WaitForGone(const std::wstring& path) {
        const DWORD start = GetTickCount();
        while (FileExists(path)) {
            if (GetTickCount() - start > 15000) return false;
            Sleep(50);
        }
        return true;
    }

    static void Tick() {
        WriteCrashSnapshot();
        WaitForCrashSnapshotWriter();
    }

    // The store's text as the program reads it: without its byte-order mark.
    static std::wstring StoreText(const std::wstring& path) {
        const std::string bytes = ReadFileBytes(path);
        const size_t mark = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        return Utf8BytesToUtf16(bytes.data() + mark, bytes.size() - mark);
    }

    static CrashSnapshotHeader HeaderOf(const std::wstring& path) { return ParseCrashSnapshotHeader(StoreText(path)); }

    StoreFolders Stores;
};

// Another program (a backup tool, a virus scanner, an indexer) holding a file open for reading
// without delete sharing: the file can be neither deleted nor replaced while it is held.
struct HeldFile {
    HANDLE Handle;
    explicit HeldFile(const std::wstring& path)
        : Handle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    void Release() {
        if (Handle != INVALID_HANDLE_VALUE) CloseHandle(Handle);
        Handle = INVALID_HANDLE_VALUE;
    }
    ~HeldFile() { Release(); }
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

// While another program holds the snapshot, a newer one goes under the next name, which a start
// takes as the newer; the held file is deleted once it is let go, and the next write takes the
// snapshot's own name again.
TEST_F(CrashSnapshotSettleTest, WhileTheSnapshotIsHeldANewerOneGoesUnderAnotherName) {
    const std::vector<std::wstring> slots = CrashSnapshotSlots(GetCrashFilePath());
    HWND editor = ActiveEditor();
    Type(editor, "first ");
    Tick();
    ASSERT_NE(ReadFileBytes(slots[0]).find("first "), std::string::npos);
    HeldFile held(slots[0]);
    ASSERT_NE(held.Handle, INVALID_HANDLE_VALUE);
    Type(editor, "second ");
    Tick();
    EXPECT_EQ(ReadFileBytes(slots[0]).find("second "), std::string::npos) << "held: not replaced";
    EXPECT_NE(ReadFileBytes(slots[1]).find("first second "), std::string::npos);
    EXPECT_GT(HeaderOf(slots[1]).Generation, HeaderOf(slots[0]).Generation) << "a start takes the newer";
    held.Release();
    EXPECT_TRUE(WaitForGone(slots[0])) << "the held file goes once let go, without another tick";
    EXPECT_NE(ReadFileBytes(slots[1]).find("first second "), std::string::npos);
    Type(editor, "third");
    Tick();
    EXPECT_NE(ReadFileBytes(slots[0]).find("first second third"), std::string::npos);
    EXPECT_FALSE(FileExists(slots[1]));
}

// A tab undone back to its save point while another program holds the snapshot: its text goes
// from a newer snapshot under the next name, and once nothing is unsaved a void snapshot says
// that the held one no longer counts, until the held one can be deleted.
TEST_F(CrashSnapshotSettleTest, AHeldSnapshotThatCannotBeDeletedIsVoided) {
    const std::vector<std::wstring> slots = CrashSnapshotSlots(GetCrashFilePath());
    HWND editor = ActiveEditor();
    Type(editor, "given up");
    Tick();
    ASSERT_NE(ReadFileBytes(slots[0]).find("given up"), std::string::npos);
    HeldFile held(slots[0]);
    ASSERT_NE(held.Handle, INVALID_HANDLE_VALUE);
    while (SendMessageW(editor, SCI_CANUNDO, 0, 0)) SendMessageW(editor, SCI_UNDO, 0, 0);
    ASSERT_EQ(ActiveTab()->Modified, 0);
    WaitForCrashSnapshotWriter();
    EXPECT_EQ(ReadFileBytes(slots[1]).find("given up"), std::string::npos);
    EXPECT_GT(HeaderOf(slots[1]).Generation, HeaderOf(slots[0]).Generation);
    EXPECT_TRUE(ParseCrashSnapshotJson(StoreText(slots[1])).empty()) << Narrow(StoreText(slots[1]));

    Tick();  // nothing is unsaved: the snapshot goes, but the held one cannot
    EXPECT_NE(ReadFileBytes(slots[0]).find("given up"), std::string::npos);
    EXPECT_EQ(HeaderOf(slots[1]).Void, 1);
    EXPECT_GT(HeaderOf(slots[1]).Generation, HeaderOf(slots[0]).Generation);
    EXPECT_FALSE(CrashSnapshotSupersedesSession(0)) << "the newest snapshot is void";
    held.Release();
    EXPECT_TRUE(WaitForGone(slots[0]));
    EXPECT_TRUE(WaitForGone(slots[1]));
}

// A log-off whose questions the user answered No for a tab keeps its text neither in the
// session nor in the snapshot; a log-off that someone else cancels afterwards leaves it unsaved
// as before, back in the snapshot at once.
TEST_F(CrashSnapshotSettleTest, TextAnsweredNoAtALogOffIsKeptNowhere) {
    const std::wstring path = WriteFile(L"kept.txt", "on disk\n");
    Type(ActiveEditor(), "answered No");
    OpenFileInTab(path);
    Type(ActiveEditor(), "also No ");
    Tick();
    AnswerMessageBoxes({IDNO});
    ASSERT_EQ(SendMessageW(MainWindow, WM_QUERYENDSESSION, 0, 0), TRUE);
    SendMessageW(MainWindow, WM_ENDSESSION, TRUE, 0);
    WaitForCrashSnapshotWriter();
    EXPECT_EQ(Asked.size(), 2u);
    const std::string session = ReadFileBytes(GetSessionFilePath());
    EXPECT_EQ(session.find("answered No"), std::string::npos) << session;
    EXPECT_NE(session.find("kept.txt"), std::string::npos) << session;
    EXPECT_FALSE(FileExists(GetCrashFilePath())) << ReadFileBytes(GetCrashFilePath());

    SendMessageW(MainWindow, WM_ENDSESSION, FALSE, 0);
    WaitForCrashSnapshotWriter();
    const std::string snapshot = ReadFileBytes(GetCrashFilePath());
    EXPECT_NE(snapshot.find("answered No"), std::string::npos) << snapshot;
    EXPECT_NE(snapshot.find("also No on disk"), std::string::npos) << snapshot;
    SessionStateSaved = 1;
}

// A tab that takes another name (Rename, Save As) has its entry follow its file at once, not at
// the next tick: a crash right after it brings its unsaved text back against the file under its
// new name (after a rename the old name is gone, and a save there would make a second copy), and
// a tab without unsaved text reopens that file, not the one it no longer shows.
TEST_F(CrashSnapshotSettleTest, ATabGivenAnotherNameIsListedUnderItAtOnce) {
    std::wstring renameTo;
    Modal().SaveFileDialog = [&](OPENFILENAMEW* dialog) -> BOOL {
        renameTo.copy(dialog->lpstrFile, dialog->nMaxFile - 1);
        dialog->lpstrFile[renameTo.size()] = L'\0';
        return TRUE;
    };
    for (const bool saveAs : {false, true}) {
        for (const bool modified : {true, false}) {
            SCOPED_TRACE(std::string(saveAs ? "Save As" : "Rename") + (modified ? ", with unsaved text" : ", without"));
            const std::wstring tag = std::wstring(saveAs ? L"saved-as-" : L"renamed-") + (modified ? L"modified" : L"plain");
            const std::wstring from = WriteFile(tag + L"-before.txt", "on disk\n");
            renameTo = Folder + L"\\" + tag + L"-after.txt";
            // Another tab's unsaved text keeps the snapshot there.
            SendMessageW(MainWindow, WM_COMMAND, CmdNewFile, 0);
            Type(ActiveEditor(), "other unsaved");
            OpenFileInTab(from);
            const int index = ActiveTabIndex;
            if (modified) Type(ActiveEditor(), "typed ");
            Tick();
            ASSERT_NE(StoreText(GetCrashFilePath()).find(tag + L"-before.txt"), std::wstring::npos);

            if (saveAs) SaveDocument(index, 1);
            else RenameDocument(index);
            ASSERT_EQ(DocumentTabs.at(index).Path, renameTo);
            WaitForCrashSnapshotWriter();
            bool listed = false;
            for (const CrashSnapshotTab& entry : ParseCrashSnapshotJson(StoreText(GetCrashFilePath()))) {
                EXPECT_NE(entry.Path, from);
                if (entry.Path != renameTo) continue;
                listed = true;
                // A Save As leaves nothing unsaved: the tab is reopened from its new file.
                EXPECT_EQ(entry.Reopen, modified && !saveAs ? 0 : 1);
                if (modified && !saveAs) { EXPECT_EQ(entry.Text, L"typed on disk\n"); }
            }
            EXPECT_TRUE(listed) << Narrow(StoreText(GetCrashFilePath()));
        }
    }
}
