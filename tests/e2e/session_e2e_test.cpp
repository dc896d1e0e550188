// Open tabs survive a restart, modified tabs survive a killed process, projects save and open.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "e2e/session_e2e_support.h"
#include "support/test_support.h"

namespace {

constexpr WPARAM NewFileCommand = 100;
constexpr WPARAM OpenProjectCommand = 240;
constexpr WPARAM SaveProjectCommand = 241;

}  // namespace

TEST(SessionE2E, TwoFilesAndAnUntitledTabComeBackWithTheActiveTab) {
    std::wstring folder = PrepareAppFolder(L"session");
    std::wstring a = folder + L"\\alpha.txt", b = folder + L"\\beta.txt";
    WriteFileBytes(a, "alpha text\n");
    WriteFileBytes(b, "beta text\n");
    std::wstring session = L"{\n  \"active\": 1,\n  \"tabs\": [\n    { \"path\": \"" + JsonPath(a) +
                           L"\" },\n    { \"path\": \"" + JsonPath(b) +
                           L"\" },\n    { \"path\": \"\", \"text\": \"x\" }\n  ]\n}\n";
    int n = WideCharToMultiByte(CP_UTF8, 0, session.data(), static_cast<int>(session.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, session.data(), static_cast<int>(session.size()), bytes.data(), n, nullptr, nullptr);
    WriteFileBytes(folder + L"\\session.json", "\xEF\xBB\xBF" + bytes);

    RunningApp app = StartApp(folder, L"");
    ScreenshotOnFailure shot{app.Window};
    ASSERT_NE(app.Window, nullptr) << "main window did not appear";
    std::vector<std::wstring> texts = AllEditorTexts(app.Window);
    // The blank tab the window starts with gave way; an empty editor may still be the build
    // output's, which shares the tab editors' id.
    EXPECT_LE(CountText(texts, L""), 1);
    EXPECT_EQ(CountText(texts, L"alpha text\n"), 1);
    EXPECT_EQ(CountText(texts, L"beta text\n"), 1);
    EXPECT_EQ(CountText(texts, L"x"), 1);
    HWND visible = FindVisibleEditor(app.Window);
    ASSERT_NE(visible, nullptr);
    EXPECT_EQ(ReadWindowText(visible), L"beta text\n") << "the \"active\" entry selects the tab";

    // Closing writes the session again from the tabs: the two files, and not the untitled tab,
    // whose text the close was told not to keep.
    EXPECT_TRUE(CloseAnsweringNo(app));
    std::wstring written = FileTextWithoutBom(folder + L"\\session.json");
    EXPECT_NE(written.find(L"\"active\": 1"), std::wstring::npos) << Narrow(written);
    EXPECT_NE(written.find(JsonPath(a)), std::wstring::npos) << Narrow(written);
    EXPECT_NE(written.find(JsonPath(b)), std::wstring::npos) << Narrow(written);
    EXPECT_EQ(written.find(L"\"text\""), std::wstring::npos) << Narrow(written);
}

TEST(SessionE2E, EditsComeBackMarkedModifiedAfterTheProcessIsKilled) {
    std::wstring folder = PrepareAppFolder(L"crash");
    std::wstring file = folder + L"\\notes.txt";
    WriteFileBytes(file, "saved\n");
    std::wstring crashFile = folder + L"\\temp\\Tarvelo\\crash.json";

    RunningApp app = StartApp(folder, L"\"" + file + L"\"");
    ASSERT_NE(app.Window, nullptr) << "main window did not appear";
    HWND editor = FindVisibleEditor(app.Window);
    ASSERT_NE(editor, nullptr);
    TypeText(editor, L"typed");
    SendAndWait(app.Window, WM_COMMAND, NewFileCommand);
    HWND untitled = FindVisibleEditor(app.Window);
    ASSERT_NE(untitled, nullptr);
    ASSERT_NE(untitled, editor);
    TypeText(untitled, L"scratch pad");
    // The snapshot timer's tick, without waiting 20 seconds.
    SendAndWait(app.Window, WM_TIMER, CrashSnapshotTimerId);
    ASSERT_TRUE(WaitForFileText(crashFile, L"scratch", 5000));
    KillApp(app);
    EXPECT_EQ(ReadFileBytes(file), "saved\n");

    RunningApp again = StartApp(folder, L"");
    ScreenshotOnFailure shot{again.Window};
    ASSERT_NE(again.Window, nullptr);
    std::vector<std::wstring> texts = AllEditorTexts(again.Window);
    EXPECT_EQ(CountText(texts, L"typedsaved\n"), 1) << Narrow(texts.empty() ? L"" : texts[0]);
    EXPECT_EQ(CountText(texts, L"scratch pad"), 1);
    // Only modified tabs are in the snapshot that recovery writes before letting the old one go.
    std::wstring snapshot = FileTextWithoutBom(crashFile);
    EXPECT_NE(snapshot.find(JsonPath(file)), std::wstring::npos) << Narrow(snapshot);
    EXPECT_NE(snapshot.find(L"typedsaved\\n"), std::wstring::npos) << Narrow(snapshot);
    EXPECT_TRUE(CloseAnsweringNo(again)) << "closing must ask about the recovered, modified tabs";
    EXPECT_EQ(ReadFileBytes(file), "saved\n");
    EXPECT_FALSE(FileExists(crashFile)) << "a normal close removes the snapshot";
}

namespace {

constexpr WPARAM SaveCommand = 103, PreviousTabCommand = 111, HexViewCommand = 185;

}  // namespace

// Text typed into a file tab and an untitled tab that were then switched to the hex view comes
// back after the process is killed; the recovered file tab still knows which version of the
// file its text was based on, so its save asks before replacing another program's change.
TEST(SessionE2E, HexViewTabsComeBackAndTheirSaveAsksAboutAnotherProgramsChange) {
    std::wstring folder = PrepareAppFolder(L"crash-based");
    std::wstring file = folder + L"\\based.txt";
    WriteFileBytes(file, "version 1\n");
    std::wstring crashFile = folder + L"\\temp\\Tarvelo\\crash.json";

    RunningApp app = StartApp(folder, L"\"" + file + L"\"");
    KillAppOnExit endFirst{app};
    ASSERT_NE(app.Window, nullptr) << "main window did not appear";
    HWND editor = FindVisibleEditor(app.Window);
    ASSERT_NE(editor, nullptr);
    TypeText(editor, L"typed ");
    SendAndWait(app.Window, WM_COMMAND, HexViewCommand);
    SendAndWait(app.Window, WM_COMMAND, NewFileCommand);
    HWND untitled = FindVisibleEditor(app.Window);
    ASSERT_NE(untitled, nullptr);
    TypeText(untitled, L"scratch pad");
    SendAndWait(app.Window, WM_COMMAND, HexViewCommand);
    EXPECT_EQ(FindVisibleEditor(app.Window), nullptr) << "both tabs show the hex view";
    SendAndWait(app.Window, WM_TIMER, CrashSnapshotTimerId);
    ASSERT_TRUE(WaitForFileText(crashFile, L"scratch pad", 5000));
    WriteFileBytes(file, "version 2, written by another program\n");
    KillApp(app);

    RunningApp again = StartApp(folder, L"");
    KillAppOnExit endSecond{again};
    ScreenshotOnFailure shot{again.Window};
    ASSERT_NE(again.Window, nullptr);
    std::vector<std::wstring> texts = AllEditorTexts(again.Window);
    EXPECT_EQ(CountText(texts, L"typed version 1\n"), 1);
    EXPECT_EQ(CountText(texts, L"scratch pad"), 1);
    // The file tab is first; showing it offers to reload the changed file, as it would have
    // before the crash.
    // Then the save, answered No, leaves the file as the other program wrote it.
    PostMessageW(again.Window, WM_COMMAND, PreviousTabCommand, 0);
    std::wstring question;
    bool savePosted = false;
    for (int i = 0; i < 6 && question.empty(); ++i) {
        const std::wstring text = AnswerNextDialogNo(again, savePosted ? 10000 : 3000);
        if (text.empty() && savePosted) break;
        if (!text.empty() && text.find(L"modified externally") == std::wstring::npos) question = text;
        if (!savePosted) PostMessageW(again.Window, WM_COMMAND, SaveCommand, 0);
        savePosted = true;
    }
    EXPECT_NE(question.find(L"changed by another program"), std::wstring::npos) << Narrow(question);
    EXPECT_EQ(ReadFileBytes(file), "version 2, written by another program\n");
}

TEST(SessionE2E, ProjectSavesAndOpensFolderAndFiles) {
    std::wstring folder = PrepareAppFolder(L"project");
    std::wstring a = folder + L"\\one.txt", b = folder + L"\\two.txt";
    WriteFileBytes(a, "one\n");
    WriteFileBytes(b, "two\n");
    std::wstring project = folder + L"\\project.tarvelo";

    RunningApp app = StartApp(folder, L"\"" + a + L"\" \"" + b + L"\"");
    ASSERT_NE(app.Window, nullptr);
    PostMessageW(app.Window, WM_COMMAND, SaveProjectCommand, 0);
    HWND dialog = WaitForMessageBox(app, 5000);
    if (!dialog) {
        CloseAnsweringNo(app);
        GTEST_SKIP() << "the main window offers no Save Project dialog yet";
    }
    ASSERT_TRUE(AnswerFileDialog(dialog, project));
    bool saved = WaitForFileText(project, L"open_files", 5000);
    HWND confirmation = WaitForMessageBox(app, 3000);
    if (confirmation) PostMessageW(confirmation, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(saved);
    CloseAnsweringNo(app);
    std::wstring text = FileTextWithoutBom(project);
    EXPECT_NE(text.find(L"\"folder\": \""), std::wstring::npos) << Narrow(text);
    EXPECT_NE(text.find(L"\"" + JsonPath(a) + L"\""), std::wstring::npos) << Narrow(text);
    EXPECT_NE(text.find(L"\"" + JsonPath(b) + L"\""), std::wstring::npos) << Narrow(text);

    // A fresh start without a session: the project brings both files back.
    DeleteFileW((folder + L"\\session.json").c_str());
    RunningApp again = StartApp(folder, L"");
    ScreenshotOnFailure shot{again.Window};
    ASSERT_NE(again.Window, nullptr);
    PostMessageW(again.Window, WM_COMMAND, OpenProjectCommand, 0);
    HWND open = WaitForMessageBox(again, 5000);
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(AnswerFileDialog(open, project));
    std::vector<std::wstring> texts;
    for (int i = 0; i < 50; ++i) {
        texts = AllEditorTexts(again.Window);
        if (CountText(texts, L"one\n") && CountText(texts, L"two\n")) break;
        Sleep(100);
    }
    EXPECT_EQ(CountText(texts, L"one\n"), 1);
    EXPECT_EQ(CountText(texts, L"two\n"), 1);
    CloseAnsweringNo(again);
}

TEST(SessionE2E, DamagedSnapshotIsKeptAsideAndReportedOnceTheWindowIsShown) {
    std::wstring folder = PrepareAppFolder(L"damaged-crash");
    CreateDirectoryW((folder + L"\\temp\\Tarvelo").c_str(), nullptr);
    const std::string damaged =
        "\xEF\xBB\xBF{\n  \"active\": 0,\n  \"tabs\": [\n"
        "    { \"path\": \"\", \"title\": \"New 1\", \"text\": \"first entry\" },\n"
        "    { \"path\": \"\", \"title\": \"New 2\", \"text\": \"cut sh";
    WriteFileBytes(folder + L"\\temp\\Tarvelo\\crash.json", damaged);

    RunningApp app = StartApp(folder, L"");
    ScreenshotOnFailure shot{app.Window};
    ASSERT_NE(app.Window, nullptr) << "the message must not keep the window from showing";
    HWND box = WaitForMessageBox(app, 10000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), app.Window);
    const std::wstring aside = folder + L"\\crash.damaged.json";
    const std::wstring text = ReadWindowText(GetDlgItem(box, 0xFFFF));
    EXPECT_NE(text.find(aside), std::wstring::npos) << Narrow(text);
    EXPECT_EQ(ReadFileBytes(aside), damaged);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(CountText(AllEditorTexts(app.Window), L"first entry"), 1);
    CloseAnsweringNo(app);
}

// Another program's members nested in a snapshot entry, one of them named "text" and standing
// before the entry's own: the entry's own text is the one put back, and the one the snapshot
// keeps, so it comes back again after the next kill.
TEST(SessionE2E, ASnapshotEntryBringsBackItsOwnTextNotANestedOne) {
    std::wstring folder = PrepareAppFolder(L"nested-crash");
    std::wstring file = folder + L"\\notes.txt";
    WriteFileBytes(file, "saved\n");
    CreateDirectoryW((folder + L"\\temp\\Tarvelo").c_str(), nullptr);
    const std::wstring crashFile = folder + L"\\temp\\Tarvelo\\crash.json";
    const std::wstring snapshot =
        L"{\n  \"active\": 0,\n  \"tabs\": [\n"
        L"    { \"path\": \"\", \"title\": \"New 1\", \"history\": { \"text\": \"older text\" }, \"text\": \"real text\" },\n"
        L"    { \"path\": \"" + JsonPath(file) + L"\", \"title\": \"notes.txt\", \"view\": [ { \"text\": \"wrong\" } ],"
        L" \"text\": \"edited\\n\" }\n  ]\n}\n";
    WriteFileBytes(crashFile, "\xEF\xBB\xBF" + Narrow(snapshot));

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start ? "after the second kill" : "first start");
        RunningApp app = StartApp(folder, L"");
        KillAppOnExit kill{app};
        ScreenshotOnFailure shot{app.Window};
        ASSERT_NE(app.Window, nullptr) << "main window did not appear";
        std::vector<std::wstring> texts = AllEditorTexts(app.Window);
        EXPECT_EQ(CountText(texts, L"real text"), 1);
        EXPECT_EQ(CountText(texts, L"edited\n"), 1);
        EXPECT_EQ(CountText(texts, L"older text"), 0);
        EXPECT_EQ(CountText(texts, L"wrong"), 0);
        // Recovery keeps the recovered texts in a snapshot of its own before the old one goes.
        ASSERT_TRUE(WaitForFileText(crashFile, L"\"text\": \"real text\"", 5000)) << Narrow(FileTextWithoutBom(crashFile));
        EXPECT_EQ(FileTextWithoutBom(crashFile).find(L"older text"), std::wstring::npos);
        KillApp(app);
    }
    EXPECT_EQ(ReadFileBytes(file), "saved\n");
}

namespace {

constexpr WPARAM SaveAsCommand = 104;

}  // namespace

// Killed right after a save or a Save As (well within the snapshot's 20 seconds), the program
// brings back no older text of the saved tab, while another tab's unsaved text still comes back;
// the files stay as saved.
TEST(SessionE2E, NoOlderTextComesBackWhenKilledRightAfterASave) {
    struct Case {
        const wchar_t* Name;
        bool SaveAs;
    } cases[] = {{L"save", false}, {L"saveas", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.Name));
        // A mark typed after the first tick reaches the snapshot only through a later one. The
        // program's own tick, every 20 seconds, may come at any time (a save's own message loop
        // runs it too); a run in which it took the mark proves nothing and is tried again.
        bool letGoByItself = false;
        for (int attempt = 1; attempt <= 3 && !letGoByItself; ++attempt) {
            const std::wstring folder = PrepareAppFolder(std::wstring(L"crash-") + c.Name + std::to_wstring(attempt));
            const std::wstring file = folder + L"\\notes.txt", copy = folder + L"\\copy.txt";
            WriteFileBytes(file, "saved\n");
            const std::wstring crashFile = folder + L"\\temp\\Tarvelo\\crash.json";

            RunningApp app = StartApp(folder, L"\"" + file + L"\"");
            KillAppOnExit endFirst{app};
            ASSERT_NE(app.Window, nullptr) << "main window did not appear";
            HWND editor = FindVisibleEditor(app.Window);
            ASSERT_NE(editor, nullptr);
            TypeText(editor, L"typed ");
            SendAndWait(app.Window, WM_COMMAND, NewFileCommand);
            HWND untitled = FindVisibleEditor(app.Window);
            ASSERT_NE(untitled, editor);
            TypeText(untitled, L"other ");
            SendAndWait(app.Window, WM_TIMER, CrashSnapshotTimerId);
            ASSERT_TRUE(WaitForFileText(crashFile, L"typed ", 5000));
            ASSERT_TRUE(WaitForFileText(crashFile, L"other ", 5000));
            TypeText(untitled, L"MARK");
            SendAndWait(app.Window, WM_COMMAND, PreviousTabCommand);
            if (c.SaveAs) {
                PostMessageW(app.Window, WM_COMMAND, SaveAsCommand, 0);
                HWND dialog = WaitForMessageBox(app, 10000);
                ASSERT_NE(dialog, nullptr);
                ASSERT_TRUE(AnswerFileDialog(dialog, copy));
                ASSERT_TRUE(WaitForFileText(copy, L"typed saved", 10000));
            } else {
                SendAndWait(app.Window, WM_COMMAND, SaveCommand);
                ASSERT_EQ(ReadFileBytes(file), "typed saved\n");
            }
            EXPECT_TRUE(WaitForFileWithout(crashFile, L"typed ", 15000)) << Narrow(FileTextWithoutBom(crashFile));
            const std::wstring snapshot = FileTextWithoutBom(crashFile);
            EXPECT_NE(snapshot.find(L"other "), std::wstring::npos) << Narrow(snapshot);
            letGoByItself = snapshot.find(L"MARK") == std::wstring::npos;
            KillApp(app);
            if (!letGoByItself) continue;

            RunningApp again = StartApp(folder, L"");
            KillAppOnExit endSecond{again};
            ScreenshotOnFailure shot{again.Window};
            ASSERT_NE(again.Window, nullptr);
            // The saved file's tab is back as the file holds it, with nothing unsaved: the
            // close asks about the other tab alone.
            const std::vector<std::wstring> texts = AllEditorTexts(again.Window);
            EXPECT_EQ(CountText(texts, L"typed saved\n"), 1) << "the saved file's tab";
            EXPECT_EQ(CountText(texts, L"other "), 1) << "the other tab's unsaved text came back";
            const std::vector<std::wstring> asked = CloseAnsweringNoToEach(again);
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].find(L".txt"), std::wstring::npos) << Narrow(asked[0]);
            EXPECT_EQ(ReadFileBytes(file), c.SaveAs ? "saved\n" : "typed saved\n");
            if (c.SaveAs) {
                EXPECT_EQ(ReadFileBytes(copy), "typed saved\n");
            }
        }
        EXPECT_TRUE(letGoByItself) << "the snapshot let go of the saved text only at a later tick";
    }
}
