// With portable.txt beside the executable, the settings are read from and written to the
// executable's folder and the per-user folder is left alone.
#include <gtest/gtest.h>
#include <Scintilla.h>
#include "e2e/e2e_support.h"
#include "support/test_support.h"

namespace {

std::wstring AppDataTarveloFolder() {
    // Empty when APPDATA is unset or needs MAX_PATH characters or more; the test then stops at its
    // assertion.
    wchar_t buffer[MAX_PATH] = {};
    DWORD length = GetEnvironmentVariableW(L"APPDATA", buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return L"";
    std::wstring folder = buffer;
    if (folder.back() != L'\\') folder += L'\\';
    return folder + L"Tarvelo";
}

}  // namespace

TEST(PortableSettingsE2E, SettingsLiveBesideTheExecutable) {
    std::wstring appData = AppDataTarveloFolder();
    ASSERT_FALSE(appData.empty());
    // Recorded before the start, so the final check runs only when the folder was absent to begin
    // with.
    bool appDataExisted = FileExists(appData);

    std::wstring folder = PrepareAppFolder(L"portable-settings");
    WriteFileBytes(folder + L"\\settings.json",
                   "{\n  \"fontSize\": 11,\n  \"tabWidth\": 7,\n  \"zoom\": 3,\n  \"wrap\": false,\n  \"newEnc\": 0,\n"
                   "  \"fontFace\": \"Consolas\"\n}\n");
    WriteFileBytes(folder + L"\\ui.ini", "maximized=0\r\nvws=1\r\nstatus=1\r\n");
    std::wstring file = folder + L"\\notes.txt";
    WriteFileBytes(file, "one\ttwo\n");

    RunningApp app = StartApp(folder, L"\"" + file + L"\"");
    ASSERT_NE(app.Window, nullptr) << "main window did not appear";
    HWND editor = FindVisibleEditor(app.Window);
    EXPECT_NE(editor, nullptr);
    if (editor) {
        // The zoom of 3 and tab width of 7 come from settings.json, the shown whitespace from
        // vws=1 in ui.ini.
        EXPECT_EQ(SendMessageW(editor, SCI_GETZOOM, 0, 0), 3);
        EXPECT_EQ(SendMessageW(editor, SCI_GETTABWIDTH, 0, 0), 7);
        EXPECT_NE(SendMessageW(editor, SCI_GETVIEWWS, 0, 0), 0);
    }

    // Hiding the status bar rewrites ui.ini in the executable's folder.
    SendMessageW(app.Window, WM_COMMAND, 182, 0);
    // Read before closing: the command was sent, so ui.ini is checked as written while handling
    // it, not on exit.
    std::string ini = ReadFileBytes(folder + L"\\ui.ini");
    CloseApp(app);

    // rfind at position 0 only tests the start: the file must begin with a UTF-8 byte-order mark
    // and then the first line.
    EXPECT_EQ(ini.rfind("\xEF\xBB\xBF" "maximized=0\r\n", 0), 0u) << ini;
    EXPECT_NE(ini.find("\r\nstatus=0\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("\r\nvws=1\r\n"), std::string::npos) << ini;
    if (!appDataExisted) {
        EXPECT_FALSE(FileExists(appData)) << "the per-user folder must not be created";
    }
}
