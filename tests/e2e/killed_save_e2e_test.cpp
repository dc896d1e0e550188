// A save killed half way leaves the file as it was and no temporary file beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/test_support.h"

namespace {

constexpr WPARAM SaveCommand = 103;

std::vector<std::wstring> TemporaryFilesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*.vyrtmp").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do names.push_back(data.cFileName);
    while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

// The save-progress window of the process, waiting up to timeoutMs.
HWND WaitForSaveProgress(DWORD processId, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    do {
        for (HWND window = FindWindowExW(nullptr, nullptr, L"TarveloSaveProg", nullptr); window;
             window = FindWindowExW(nullptr, window, L"TarveloSaveProg", nullptr)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(window, &pid);
            if (pid == processId) return window;
        }
        Sleep(1);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

}  // namespace

// The program is killed while it writes a large save (its progress window is up, so well over
// 100 MiB are still to be written and the rename has not come); a user's file of a temporary
// name beside it is left as it is.
TEST(KilledSaveE2E, NoTemporaryFileOutlivesAProgramKilledHalfWayThroughASave) {
    const std::wstring folder = PrepareAppFolder(L"killed-save");
    const std::wstring path = folder + L"\\big.log";
    std::string line = "a line of the log that the save is killed in the middle of\n";
    std::string bytes;
    bytes.reserve(160u << 20);
    while (bytes.size() + line.size() <= (160u << 20)) bytes += line;
    WriteFileBytes(path, bytes);
    WriteFileBytes(path + L".vyrtmp", "the user's own file");

    RunningApp app = StartApp(folder, L"big.log");
    KillAppOnExit kill{app};
    ASSERT_NE(app.Window, nullptr);
    HWND editor = FindVisibleEditor(app.Window);
    ASSERT_NE(editor, nullptr);
    DWORD_PTR result = 0;
    SendMessageTimeoutW(editor, WM_CHAR, L'X', 1, SMTO_NORMAL, 10000, &result);
    PostMessageW(app.Window, WM_COMMAND, SaveCommand, 0);
    ASSERT_NE(WaitForSaveProgress(app.Process.dwProcessId, 30000), nullptr) << "the save did not start";
    TerminateProcess(app.Process.hProcess, 9);
    WaitForSingleObject(app.Process.hProcess, 10000);

    std::vector<std::wstring> left = TemporaryFilesIn(folder);
    for (int i = 0; i < 50 && left.size() > 1; ++i) {
        Sleep(100);
        left = TemporaryFilesIn(folder);
    }
    EXPECT_EQ(left, std::vector<std::wstring>{L"big.log.vyrtmp"});
    EXPECT_EQ(ReadFileBytes(path + L".vyrtmp"), "the user's own file");
    const std::string after = ReadFileBytes(path);
    EXPECT_EQ(after.size(), bytes.size());
    EXPECT_TRUE(after == bytes) << "the killed save changed the file";
}
