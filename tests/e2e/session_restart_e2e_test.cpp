// What comes back after a restart or a killed process: the tabs of the run that ended, each
// text once and in its latest state, and nothing the user saved or discarded in that run.
#include <gtest/gtest.h>
#include <Scintilla.h>
#include <string>
#include <vector>

#include "e2e/session_e2e_support.h"
#include "support/test_support.h"

namespace {

constexpr WPARAM NewFileCommand = 100, SaveCommand = 103, SaveAsCommand = 104, CloseTabCommand = 107,
                 PreviousTabCommand = 111;

std::wstring CrashFileOf(const std::wstring& folder) { return folder + L"\\temp\\Tarvelo\\crash.json"; }

// Another program (a backup tool, a virus scanner, an indexer) holding a file open for reading
// without delete sharing: the file can be neither deleted nor replaced while it is held.
struct HeldFile {
    HANDLE Handle = INVALID_HANDLE_VALUE;
    explicit HeldFile(const std::wstring& path) {
        Handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    void Release() {
        if (Handle != INVALID_HANDLE_VALUE) CloseHandle(Handle);
        Handle = INVALID_HANDLE_VALUE;
    }
    ~HeldFile() { Release(); }
};

}  // namespace

// The snapshot still holds a file tab's unsaved text when the user saves or discards it, but
// another program keeps the snapshot open, so it can be neither rewritten nor deleted. Killed
// then, or closed normally, the program must not put the text back at the next start.
TEST(SessionRestartE2E, SnapshotHeldByAnotherProgramBringsBackNothingSavedOrDiscarded) {
    enum Action { Save, CloseAnsweringNoThenKill, ExitAnsweringNo };
    struct Case {
        const wchar_t* Name;
        Action Do;
    } cases[] = {{L"saved", Save}, {L"discarded", CloseAnsweringNoThenKill}, {L"discarded at exit", ExitAnsweringNo}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.Name));
        const std::wstring folder = PrepareAppFolder(L"held-" + std::to_wstring(&c - cases));
        const std::wstring file = folder + L"\\held.txt";
        WriteFileBytes(file, "as on disk\n");
        const std::wstring crashFile = CrashFileOf(folder);

        RunningApp app = StartApp(folder, L"\"" + file + L"\"");
        KillAppOnExit endFirst{app};
        ASSERT_NE(app.Window, nullptr) << "main window did not appear";
        HWND editor = FindVisibleEditor(app.Window);
        ASSERT_NE(editor, nullptr);
        TypeText(editor, L"unsaved ");
        SendAndWait(app.Window, WM_TIMER, CrashSnapshotTimerId);
        ASSERT_TRUE(WaitForFileText(crashFile, L"unsaved ", 5000));

        HeldFile held(crashFile);
        ASSERT_NE(held.Handle, INVALID_HANDLE_VALUE);
        switch (c.Do) {
        case Save:
            SendAndWait(app.Window, WM_COMMAND, SaveCommand);
            ASSERT_EQ(ReadFileBytes(file), "unsaved as on disk\n");
            break;
        case CloseAnsweringNoThenKill:
            PostMessageW(app.Window, WM_COMMAND, CloseTabCommand, 0);
            ASSERT_NE(AnswerNextDialogNo(app, 10000), L"");
            break;
        case ExitAnsweringNo:
            EXPECT_TRUE(CloseAnsweringNo(app));
            break;
        }
        // A tick of the snapshot timer, and time for what the program does in the background.
        if (app.Window) SendAndWait(app.Window, WM_TIMER, CrashSnapshotTimerId);
        Sleep(1500);
        KillApp(app);
        held.Release();
        EXPECT_EQ(ReadFileBytes(file), c.Do == Save ? "unsaved as on disk\n" : "as on disk\n");

        RunningApp again = StartApp(folder, L"\"" + file + L"\"");
        KillAppOnExit endSecond{again};
        ScreenshotOnFailure shot{again.Window};
        ASSERT_NE(again.Window, nullptr);
        const std::vector<std::wstring> texts = AllEditorTexts(again.Window);
        EXPECT_EQ(CountText(texts, L"unsaved as on disk\n"), c.Do == Save ? 1 : 0);
        EXPECT_EQ(CountText(texts, L"as on disk\n"), c.Do == Save ? 0 : 1);
        // Nothing is unsaved: closing asks nothing.
        EXPECT_FALSE(CloseAnsweringNo(again));
        EXPECT_EQ(ReadFileBytes(file), c.Do == Save ? "unsaved as on disk\n" : "as on disk\n");
    }
}

namespace {

// Answers the next dialog of the process with the given button and waits until it is gone.
bool AnswerNextDialog(const RunningApp& app, int button) {
    HWND dialog = WaitForMessageBox(app, 10000);
    if (!dialog) return false;
    PostMessageW(dialog, WM_COMMAND, button, 0);
    for (int i = 0; i < 200 && IsWindow(dialog); ++i) Sleep(50);
    return !IsWindow(dialog);
}

// Waits until the file is gone.
bool WaitForFileGone(const std::wstring& path, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (FileExists(path)) {
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(50);
    }
    return true;
}

}  // namespace

// An untitled tab the user answered No for at the close is not brought back by the next start.
// A close cancelled half-way leaves everything as it was: a crash then brings back the tab
// answered No before the Cancel as well as the one cancelled.
TEST(SessionRestartE2E, TextAnsweredNoAtTheCloseDoesNotComeBack) {
    const std::wstring folder = PrepareAppFolder(L"answered-no");
    const std::wstring file = folder + L"\\alpha.txt";
    WriteFileBytes(file, "alpha\n");

    RunningApp app = StartApp(folder, L"\"" + file + L"\"");
    KillAppOnExit endFirst{app};
    ASSERT_NE(app.Window, nullptr) << "main window did not appear";
    SendAndWait(app.Window, WM_COMMAND, NewFileCommand);
    TypeText(FindVisibleEditor(app.Window), L"discarded text");
    EXPECT_TRUE(CloseAnsweringNo(app));

    RunningApp again = StartApp(folder, L"");
    KillAppOnExit endSecond{again};
    ASSERT_NE(again.Window, nullptr);
    std::vector<std::wstring> texts = AllEditorTexts(again.Window);
    EXPECT_EQ(CountText(texts, L"alpha\n"), 1);
    EXPECT_EQ(CountText(texts, L"discarded text"), 0);

    SendAndWait(again.Window, WM_COMMAND, NewFileCommand);
    TypeText(FindVisibleEditor(again.Window), L"answered No");
    SendAndWait(again.Window, WM_COMMAND, NewFileCommand);
    TypeText(FindVisibleEditor(again.Window), L"then Cancel");
    SendAndWait(again.Window, WM_TIMER, CrashSnapshotTimerId);
    ASSERT_TRUE(WaitForFileText(CrashFileOf(folder), L"then Cancel", 5000));
    PostMessageW(again.Window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(AnswerNextDialog(again, IDNO));
    ASSERT_TRUE(AnswerNextDialog(again, IDCANCEL));
    ASSERT_TRUE(IsWindow(again.Window)) << "the close was cancelled";
    SendAndWait(again.Window, WM_NULL, 0);
    KillApp(again);

    RunningApp third = StartApp(folder, L"");
    KillAppOnExit endThird{third};
    ScreenshotOnFailure shot{third.Window};
    ASSERT_NE(third.Window, nullptr);
    texts = AllEditorTexts(third.Window);
    EXPECT_EQ(CountText(texts, L"alpha\n"), 1);
    EXPECT_EQ(CountText(texts, L"answered No"), 1);
    EXPECT_EQ(CountText(texts, L"then Cancel"), 1);
    EXPECT_EQ(CountText(texts, L"discarded text"), 0);
}

// An untitled text kept by the session comes back once after every crash, however many follow.
TEST(SessionRestartE2E, UntitledTextComesBackOnceAfterEachCrash) {
    const std::wstring folder = PrepareAppFolder(L"once");
    const std::wstring file = folder + L"\\alpha.txt";
    WriteFileBytes(file, "alpha\n");
    WriteStoreText(folder + L"\\session.json", L"{\n  \"active\": 1,\n  \"tabs\": [\n    { \"path\": \"" + JsonPath(file) +
                                                   L"\" },\n    { \"path\": \"\", \"text\": \"kept text\" }\n  ]\n}\n");
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        RunningApp app = StartApp(folder, L"");
        KillAppOnExit end{app};
        ScreenshotOnFailure shot{app.Window};
        ASSERT_NE(app.Window, nullptr);
        const std::vector<std::wstring> texts = AllEditorTexts(app.Window);
        EXPECT_EQ(CountText(texts, L"alpha\n"), 1);
        EXPECT_EQ(CountText(texts, L"kept text"), 1);
        SendAndWait(app.Window, WM_TIMER, CrashSnapshotTimerId);
        ASSERT_TRUE(WaitForFileText(CrashFileOf(folder), L"kept text", 5000));
        KillApp(app);
    }
}

// After a crash, neither an untitled text the run discarded (closed answering No) nor one it
// saved under a name comes back from the older session; the saved file's tab does. Whether the
// snapshot timer ticked in between or not.
TEST(SessionRestartE2E, NothingTheCrashedRunDiscardedOrSavedComesBack) {
    for (const bool ticked : {false, true}) {
        SCOPED_TRACE(ticked ? "after a tick" : "before any tick");
        const std::wstring folder = PrepareAppFolder(ticked ? L"crash-ticked" : L"crash-unticked");
        const std::wstring saved = folder + L"\\saved.txt";
        const std::wstring crashFile = CrashFileOf(folder);
        WriteStoreText(folder + L"\\session.json", L"{\n  \"active\": 1,\n  \"tabs\": [\n"
                                                   L"    { \"path\": \"\", \"text\": \"discard me\" },\n"
                                                   L"    { \"path\": \"\", \"text\": \"save me\" }\n  ]\n}\n");

        RunningApp app = StartApp(folder, L"");
        KillAppOnExit endFirst{app};
        ASSERT_NE(app.Window, nullptr) << "main window did not appear";
        ASSERT_EQ(ReadWindowText(FindVisibleEditor(app.Window)), L"save me");
        PostMessageW(app.Window, WM_COMMAND, SaveAsCommand, 0);
        HWND dialog = WaitForMessageBox(app, 10000);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(AnswerFileDialog(dialog, saved));
        ASSERT_TRUE(WaitForFileText(saved, L"save me", 10000));
        SendAndWait(app.Window, WM_COMMAND, PreviousTabCommand);
        ASSERT_EQ(ReadWindowText(FindVisibleEditor(app.Window)), L"discard me");
        PostMessageW(app.Window, WM_COMMAND, CloseTabCommand, 0);
        ASSERT_NE(AnswerNextDialogNo(app, 10000), L"");
        if (ticked) {
            // Nothing is unsaved: the session takes over and the snapshot goes.
            SendAndWait(app.Window, WM_TIMER, CrashSnapshotTimerId);
            EXPECT_TRUE(WaitForFileGone(crashFile, 10000));
        } else {
            EXPECT_TRUE(WaitForFileWithout(crashFile, L"discard me", 10000));
            EXPECT_TRUE(WaitForFileWithout(crashFile, L"save me", 10000));
        }
        KillApp(app);
        // Told apart from an untitled copy of the text that was saved.
        WriteFileBytes(saved, "save me, as saved");

        RunningApp again = StartApp(folder, L"");
        KillAppOnExit endSecond{again};
        ScreenshotOnFailure shot{again.Window};
        ASSERT_NE(again.Window, nullptr);
        const std::vector<std::wstring> texts = AllEditorTexts(again.Window);
        EXPECT_EQ(CountText(texts, L"discard me"), 0);
        EXPECT_EQ(CountText(texts, L"save me"), 0);
        EXPECT_EQ(CountText(texts, L"save me, as saved"), 1) << "the saved file's tab";
        EXPECT_FALSE(CloseAnsweringNo(again)) << "nothing is unsaved";
    }
}

// Undone back to its save point, a tab's text leaves the snapshot at once; redone, the tab is
// unsaved again and its text goes back at once too, not at the next tick 20 seconds later, so
// a crash right after the redo brings it back.
TEST(SessionRestartE2E, RedoPastTheSavePointPutsTheTextBackIntoTheSnapshotAtOnce) {
    const std::wstring folder = PrepareAppFolder(L"redo");
    const std::wstring file = folder + L"\\redo.txt";
    WriteFileBytes(file, "base\n");
    const std::wstring crashFile = CrashFileOf(folder);

    RunningApp app = StartApp(folder, L"\"" + file + L"\"");
    KillAppOnExit endFirst{app};
    ASSERT_NE(app.Window, nullptr) << "main window did not appear";
    HWND editor = FindVisibleEditor(app.Window);
    ASSERT_NE(editor, nullptr);
    TypeText(editor, L"again ");
    SendAndWait(app.Window, WM_TIMER, CrashSnapshotTimerId);
    ASSERT_TRUE(WaitForFileText(crashFile, L"again base", 5000));
    for (int i = 0; i < 20 && SendMessageW(editor, SCI_CANUNDO, 0, 0); ++i) SendAndWait(editor, SCI_UNDO, 0);
    ASSERT_EQ(ReadWindowText(editor), L"base\n");
    ASSERT_TRUE(WaitForFileWithout(crashFile, L"again ", 10000));
    for (int i = 0; i < 20 && SendMessageW(editor, SCI_CANREDO, 0, 0); ++i) SendAndWait(editor, SCI_REDO, 0);
    ASSERT_EQ(ReadWindowText(editor), L"again base\n");
    EXPECT_TRUE(WaitForFileText(crashFile, L"again base", 5000)) << "well before the next tick";
    KillApp(app);

    RunningApp again = StartApp(folder, L"");
    KillAppOnExit endSecond{again};
    ScreenshotOnFailure shot{again.Window};
    ASSERT_NE(again.Window, nullptr);
    EXPECT_EQ(CountText(AllEditorTexts(again.Window), L"again base\n"), 1);
    const std::vector<std::wstring> asked = CloseAnsweringNoToEach(again);
    ASSERT_EQ(asked.size(), 1u) << "the recovered tab is unsaved";
    EXPECT_NE(asked[0].find(L"redo.txt"), std::wstring::npos) << Narrow(asked[0]);
    EXPECT_EQ(ReadFileBytes(file), "base\n");
}

// A log-off writes session.json before it asks about unsaved work, and the system may end the
// program at any moment after that (during the questions, or after a forced log-off that asks
// nothing). The unsaved text of a file tab lives only in the snapshot, which must then be newer
// than that session, even when nothing changed since the last tick.
TEST(SessionRestartE2E, UnsavedWorkComesBackWhenALogOffEndsTheProgram) {
    enum Ending { DuringTheQuestions, ForcedLogOff };
    for (const Ending ending : {DuringTheQuestions, ForcedLogOff}) {
        SCOPED_TRACE(ending == DuringTheQuestions ? "ended during the questions" : "forced log-off");
        const std::wstring folder = PrepareAppFolder(ending == DuringTheQuestions ? L"log-off-asked" : L"log-off-forced");
        const std::wstring file = folder + L"\\notes.txt";
        WriteFileBytes(file, "on disk\n");

        RunningApp app = StartApp(folder, L"\"" + file + L"\"");
        KillAppOnExit endFirst{app};
        ASSERT_NE(app.Window, nullptr) << "main window did not appear";
        TypeText(FindVisibleEditor(app.Window), L"typed ");
        SendAndWait(app.Window, WM_COMMAND, NewFileCommand);
        TypeText(FindVisibleEditor(app.Window), L"scratch");
        SendAndWait(app.Window, WM_TIMER, CrashSnapshotTimerId);
        ASSERT_TRUE(WaitForFileText(CrashFileOf(folder), L"scratch", 5000));
        if (ending == DuringTheQuestions) {
            PostMessageW(app.Window, WM_QUERYENDSESSION, 0, 0);
            ASSERT_NE(WaitForMessageBox(app, 10000), nullptr) << "the log-off asks about the unsaved tabs";
        } else {
            SendAndWait(app.Window, WM_ENDSESSION, TRUE);
        }
        KillApp(app);

        RunningApp again = StartApp(folder, L"");
        KillAppOnExit endSecond{again};
        ScreenshotOnFailure shot{again.Window};
        ASSERT_NE(again.Window, nullptr);
        const std::vector<std::wstring> texts = AllEditorTexts(again.Window);
        EXPECT_EQ(CountText(texts, L"typed on disk\n"), 1);
        EXPECT_EQ(CountText(texts, L"scratch"), 1);
        EXPECT_EQ(CloseAnsweringNoToEach(again).size(), 2u) << "both tabs are unsaved";
        EXPECT_EQ(ReadFileBytes(file), "on disk\n");
    }
}

// When session.json cannot be written at the close (another program holds it; a read-only
// settings folder), the older one must not bring back at the next start what the run discarded
// or saved under a name, nor leave out the files it opened: the tabs the close kept come back.
TEST(SessionRestartE2E, ASessionThatCannotBeWrittenAtTheCloseBringsBackTheTabsKept) {
    const std::wstring folder = PrepareAppFolder(L"session-held");
    const std::wstring kept = folder + L"\\kept.txt", opened = folder + L"\\opened.txt", saved = folder + L"\\saved.txt";
    WriteFileBytes(kept, "kept file\n");
    WriteFileBytes(opened, "opened file\n");
    const std::wstring session = folder + L"\\session.json";
    WriteStoreText(session, L"{\n  \"active\": 0,\n  \"tabs\": [\n    { \"path\": \"" + JsonPath(kept) +
                                L"\" },\n    { \"path\": \"\", \"text\": \"discard me\" },\n"
                                L"    { \"path\": \"\", \"text\": \"save me\" }\n  ]\n}\n");

    RunningApp app = StartApp(folder, L"\"" + opened + L"\"");
    KillAppOnExit endFirst{app};
    ASSERT_NE(app.Window, nullptr) << "main window did not appear";
    HeldFile held(session);
    ASSERT_NE(held.Handle, INVALID_HANDLE_VALUE);
    PostMessageW(app.Window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(AnswerNextDialog(app, IDNO)) << "discard me";
    HWND question = WaitForMessageBox(app, 10000);
    ASSERT_NE(question, nullptr) << "save me";
    PostMessageW(question, WM_COMMAND, IDYES, 0);
    HWND dialog = nullptr;
    for (int i = 0; i < 200 && (!dialog || dialog == question); ++i) {
        Sleep(50);
        dialog = WaitForMessageBox(app, 100);
    }
    ASSERT_TRUE(dialog && dialog != question) << "Save As";
    ASSERT_TRUE(AnswerFileDialog(dialog, saved));
    ASSERT_EQ(WaitForSingleObject(app.Process.hProcess, 15000), WAIT_OBJECT_0) << "the window closed";
    held.Release();
    EXPECT_EQ(ReadFileBytes(saved), "save me");

    RunningApp again = StartApp(folder, L"");
    KillAppOnExit endSecond{again};
    ScreenshotOnFailure shot{again.Window};
    ASSERT_NE(again.Window, nullptr);
    const std::vector<std::wstring> texts = AllEditorTexts(again.Window);
    EXPECT_EQ(CountText(texts, L"kept file\n"), 1);
    EXPECT_EQ(CountText(texts, L"opened file\n"), 1);
    EXPECT_EQ(CountText(texts, L"save me"), 1) << "the saved file's tab only";
    EXPECT_EQ(CountText(texts, L"discard me"), 0);
    EXPECT_FALSE(CloseAnsweringNo(again)) << "nothing is unsaved";
}

// An untitled tab whose text was typed and deleted again holds nothing to keep: as at a normal
// close, it does not come back after a crash (where it came back marked unsaved, and the next
// close asked to save an empty document), whichever encoding it was given.
TEST(SessionRestartE2E, AnEmptyUntitledTabDoesNotComeBackAfterACrash) {
    constexpr WPARAM Utf16LeCommand = 152;
    const std::wstring folder = PrepareAppFolder(L"empty-untitled");

    RunningApp app = StartApp(folder, L"");
    KillAppOnExit endFirst{app};
    ASSERT_NE(app.Window, nullptr) << "main window did not appear";
    TypeText(FindVisibleEditor(app.Window), L"kept");
    SendAndWait(app.Window, WM_COMMAND, NewFileCommand);
    HWND emptied = FindVisibleEditor(app.Window);
    TypeText(emptied, L"q");
    SendAndWait(emptied, WM_KEYDOWN, VK_BACK);
    ASSERT_EQ(ReadWindowText(emptied), L"");
    SendAndWait(app.Window, WM_COMMAND, NewFileCommand);
    SendAndWait(app.Window, WM_COMMAND, Utf16LeCommand);
    SendAndWait(app.Window, WM_TIMER, CrashSnapshotTimerId);
    ASSERT_TRUE(WaitForFileText(CrashFileOf(folder), L"kept", 5000));
    KillApp(app);

    RunningApp again = StartApp(folder, L"");
    KillAppOnExit endSecond{again};
    ScreenshotOnFailure shot{again.Window};
    ASSERT_NE(again.Window, nullptr);
    EXPECT_EQ(CountText(AllEditorTexts(again.Window), L"kept"), 1);
    const std::vector<std::wstring> asked = CloseAnsweringNoToEach(again);
    ASSERT_EQ(asked.size(), 1u) << "only the tab with text is unsaved";
    EXPECT_NE(asked[0].find(L"New File 1"), std::wstring::npos) << Narrow(asked[0]);
}
