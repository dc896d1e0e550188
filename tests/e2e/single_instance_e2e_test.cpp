// A second start hands its files to the running instance and ends.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"
#include "support/test_support.h"

namespace {

BOOL CALLBACK CountEditors(HWND window, LPARAM lParam) {
    wchar_t cls[64] = {};
    GetClassNameW(window, cls, 64);
    if (wcscmp(cls, L"Scintilla") == 0 && GetDlgCtrlID(window) == 2000) ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

int EditorCount(HWND mainWindow) {
    int count = 0;
    EnumChildWindows(mainWindow, CountEditors, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Waits until the visible editor shows text containing needle.
bool WaitForEditorText(HWND mainWindow, const std::wstring& needle, DWORD timeoutMs = 8000) {
    DWORD start = GetTickCount();
    do {
        if (HWND editor = FindVisibleEditor(mainWindow)) {
            if (ReadWindowText(editor).find(needle) != std::wstring::npos) return true;
        }
        Sleep(100);
    } while (GetTickCount() - start < timeoutMs);
    return false;
}

struct RunningFirstInstance {
    RunningApp App;
    explicit RunningFirstInstance(const std::wstring& tag) { App = StartApp(PrepareAppFolder(tag), L""); }
    ~RunningFirstInstance() {
        if (testing::Test::HasFailure() && App.Window) SaveFailureScreenshot(App.Window, L"single-instance-failure");
        KillApp(App);
    }
};

}  // namespace

TEST(SingleInstanceE2E, SecondStartWithAFileHandsItOverAndExitsWithZero) {
    RunningFirstInstance first(L"handover");
    ASSERT_NE(first.App.Window, nullptr);
    std::wstring file = first.App.Folder + L"\\handed over.txt";
    WriteFileBytes(file, "handed over to the first instance\n");

    EXPECT_EQ(RunAppToExit(first.App.Folder, L"\"" + file + L"\"", L""), 0);
    EXPECT_TRUE(WaitForEditorText(first.App.Window, L"handed over to the first instance"));
}

TEST(SingleInstanceE2E, SwitchOnlyArgumentsSendNothing) {
    RunningFirstInstance first(L"switches");
    ASSERT_NE(first.App.Window, nullptr);
    Sleep(300);
    int before = EditorCount(first.App.Window);
    std::wstring folderArgument = L"\"" + first.App.Folder + L"\"";
    EXPECT_EQ(RunAppToExit(first.App.Folder, L"-x /y.txt " + folderArgument, L""), 0);
    Sleep(500);
    EXPECT_EQ(EditorCount(first.App.Window), before) << "no tab was opened";
}

TEST(SingleInstanceE2E, RelativePathsResolveAgainstTheSendersFolder) {
    RunningFirstInstance first(L"relative");
    ASSERT_NE(first.App.Window, nullptr);
    // The same relative name exists beside the running instance, with other text.
    WriteFileBytes(first.App.Folder + L"\\notes.txt", "the receiver's own notes\n");
    std::wstring senderFolder = first.App.Folder + L"\\sender";
    CreateDirectoryW(senderFolder.c_str(), nullptr);
    WriteFileBytes(senderFolder + L"\\notes.txt", "the sender's notes\n");

    EXPECT_EQ(RunAppToExit(first.App.Folder, L"notes.txt", senderFolder), 0);
    EXPECT_TRUE(WaitForEditorText(first.App.Window, L"the sender's notes"));
}
