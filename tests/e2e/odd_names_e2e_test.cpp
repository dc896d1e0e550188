// Files named like devices or ending in a dot or a blank, named on the command line or handed
// over by a second start, open as themselves and come back after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/paths.h"
#include "e2e/e2e_support.h"
#include "support/test_support.h"

namespace {

// Waits until every text is shown by a tab of the window.
bool WaitForTexts(HWND window, const std::vector<std::wstring>& wanted, DWORD timeoutMs = 10000) {
    const DWORD start = GetTickCount();
    do {
        const std::vector<std::wstring> texts = AllEditorTexts(window);
        if (std::all_of(wanted.begin(), wanted.end(), [&](const std::wstring& text) {
                return std::find(texts.begin(), texts.end(), text) != texts.end();
            }))
            return true;
        Sleep(100);
    } while (GetTickCount() - start < timeoutMs);
    return false;
}

}  // namespace

TEST(OddNamesE2E, NamedOnTheCommandLineOrHandedOverTheyOpenAndComeBackAfterARestart) {
    const std::wstring folder = PrepareAppFolder(L"odd-names");
    WriteFileBytes(LongPathForm(folder + L"\\nul.txt"), "named like a device\n");
    WriteFileBytes(LongPathForm(folder + L"\\notes."), "ends in a dot\n");
    WriteFileBytes(LongPathForm(folder + L"\\draft "), "ends in a blank\n");
    WriteFileBytes(folder + L"\\notes", "the plain twin\n");
    WriteFileBytes(LongPathForm(folder + L"\\con.h"), "handed over\n");
    const std::vector<std::wstring> started = {L"named like a device\n", L"ends in a dot\n", L"ends in a blank\n"};

    RunningApp app = StartApp(folder, L"nul.txt \"" + folder + L"\\notes.\" \"draft \"");
    {
        KillAppOnExit kill{app};
        ScreenshotOnFailure shot{app.Window};
        ASSERT_NE(app.Window, nullptr);
        EXPECT_TRUE(WaitForTexts(app.Window, started));
        EXPECT_EQ(WaitForMessageBox(app, 300), nullptr) << "nothing to say";

        // A name handed over that holds nothing is said by the running window.
        EXPECT_EQ(RunAppToExit(folder, L"con.h gone.txt", folder), 0);
        EXPECT_TRUE(WaitForTexts(app.Window, {L"handed over\n"}));
        HWND box = WaitForMessageBox(app, 10000);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(ReadWindowText(GetDlgItem(box, 0xFFFF)), L"Unable to open the file.\n" + folder + L"\\gone.txt");
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        const std::vector<std::wstring> texts = AllEditorTexts(app.Window);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), L"the plain twin\n"), 0);
        CloseApp(app);
    }

    RunningApp again = StartApp(folder, L"");
    KillAppOnExit kill{again};
    ScreenshotOnFailure shot{again.Window};
    ASSERT_NE(again.Window, nullptr);
    std::vector<std::wstring> all = started;
    all.push_back(L"handed over\n");
    EXPECT_TRUE(WaitForTexts(again.Window, all)) << "the session did not bring them back as themselves";
    CloseApp(again);
}
