// settings.json written by another tool, read by the program at start-up and written again by it.
#include <gtest/gtest.h>
#include <Scintilla.h>
#include "e2e/e2e_support.h"
#include "support/test_support.h"

// Per-language settings of another tool nest "tabWidth" and "fontSize" before the user's own:
// the editor takes the user's tab width, and the rewrite after a file opens keeps the user's
// values, so they are still in effect at the next start.
TEST(SettingsStoreE2E, NestedMembersOfTheSameNameNeitherSetNorReplaceTheUsersValues) {
    std::wstring folder = PrepareAppFolder(L"settings-nested");
    const std::wstring settings = folder + L"\\settings.json";
    WriteFileBytes(settings,
                   "\xEF\xBB\xBF{\n  \"languages\": {\"python\": {\"tabWidth\": 4, \"fontSize\": 30}},\n"
                   "  \"tabWidth\": 6,\n  \"fontSize\": 14\n}\n");
    std::wstring file = folder + L"\\notes.txt";
    WriteFileBytes(file, "one\ttwo\n");

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start ? "after a restart" : "first start");
        RunningApp app = StartApp(folder, L"\"" + file + L"\"");
        KillAppOnExit kill{app};
        ScreenshotOnFailure shot{app.Window};
        ASSERT_NE(app.Window, nullptr) << "main window did not appear";
        HWND editor = FindVisibleEditor(app.Window);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(SendMessageW(editor, SCI_GETTABWIDTH, 0, 0), 6);
        CloseApp(app);
        // The open put the file in the recent list, which rewrote the store.
        const std::string written = ReadFileBytes(settings);
        EXPECT_NE(written.find("\"fontSize\": 14,\n  \"tabWidth\": 6,"), std::string::npos) << written;
        EXPECT_NE(written.find("notes.txt"), std::string::npos) << written;
        EXPECT_FALSE(FileExists(folder + L"\\settings.damaged.json"));
    }
}
