// A sparse 3 GiB file opens in the hex view; one byte at 2.5 GiB is replaced and saved in
// place, and nothing else of the file changes.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/test_support.h"

namespace {

// MarkerAt is 2684354560, so the four marker bytes sit half a gibibyte before the 3221225472-byte
// end, beyond any 32-bit offset.
constexpr uint64_t GiB = 1073741824ull;
constexpr uint64_t FileSize = 3 * GiB;
constexpr uint64_t MarkerAt = 5 * GiB / 2;
constexpr int ReplaceCommand = 161, SaveCommand = 103;
constexpr int FindEditId = 20, ReplaceEditId = 21, ReplaceAllButtonId = 24;

// Holes read as zeros: the file takes almost no disk space.
bool WriteSparseFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(MarkerAt);
    const unsigned char marker[4] = {0xDE, 0xAD, 0xBE, 0xEF};
    // The marker is written first; moving the end out to FileSize afterwards leaves every other
    // byte reading as zero.
    bool ok = SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && WriteFile(file, marker, 4, &written, nullptr);
    at.QuadPart = static_cast<LONGLONG>(FileSize);
    ok = ok && SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return ok;
}

struct ChildSearch {
    int Id;
    HWND Found;
};

BOOL CALLBACK FindChildById(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<ChildSearch*>(lParam);
    if (GetDlgCtrlID(window) == search->Id && IsWindowVisible(window)) {
        wchar_t cls[32] = {};
        GetClassNameW(window, cls, 32);
        // Only visible Edit or Button controls with the id match, so a control of another class
        // sharing the id is passed over.
        if (search->Id >= FindEditId && (wcscmp(cls, L"Edit") == 0 || wcscmp(cls, L"Button") == 0)) {
            search->Found = window;
            return FALSE;
        }
    }
    return TRUE;
}

HWND WaitForChild(HWND mainWindow, int id) {
    // 200 tries 50 ms apart give the find panel about 10 s to show the control.
    for (int i = 0; i < 200; ++i) {
        ChildSearch search{id, nullptr};
        EnumChildWindows(mainWindow, FindChildById, reinterpret_cast<LPARAM>(&search));
        if (search.Found) return search.Found;
        Sleep(50);
    }
    return nullptr;
}

bool SendAndWait(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs) {
    DWORD_PTR result = 0;
    // False when the target does not answer within timeoutMs; the message's own result is dropped.
    return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, timeoutMs, &result) != 0;
}

uint64_t SizeOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    // Returns 0 when the attributes cannot be read, which the size checks then report as a
    // mismatch.
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The offsets of every nonzero byte, read front to back in 16 MiB blocks.
std::vector<std::pair<uint64_t, unsigned char>> NonzeroBytes(const std::wstring& path) {
    std::vector<std::pair<uint64_t, unsigned char>> found;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return found;
    std::vector<unsigned char> block(16 << 20);
    const std::vector<unsigned char> zeros(block.size(), 0);
    uint64_t offset = 0;
    DWORD read = 0;
    // A read of zero bytes marks the end; the 3 GiB file takes 192 blocks of 16 MiB.
    while (ReadFile(file, block.data(), static_cast<DWORD>(block.size()), &read, nullptr) && read > 0) {
        // An all-zero block is passed with one compare, so only the block holding the marker is
        // walked byte by byte.
        if (std::memcmp(block.data(), zeros.data(), read) != 0) {
            for (DWORD i = 0; i < read; ++i)
                if (block[i]) found.push_back({offset + i, block[i]});
        }
        offset += read;
    }
    CloseHandle(file);
    return found;
}

}  // namespace

TEST(HexViewE2E, OneByteAtTwoAndAHalfGibibytesIsReplacedAndSavedInPlace) {
    const std::wstring folder = PrepareAppFolder(L"hex3g");
    const std::wstring path = folder + L"\\sparse.bin";
    ASSERT_TRUE(WriteSparseFile(path));
    ASSERT_EQ(SizeOf(path), FileSize);

    RunningApp app = StartApp(folder, L"\"" + path + L"\"");
    ASSERT_NE(app.Window, nullptr);
    ScreenshotOnFailure screenshot{app.Window};
    // Sent, not posted, so the panel has been asked for before its controls are searched.
    ASSERT_TRUE(SendAndWait(app.Window, WM_COMMAND, ReplaceCommand, 0, 20000));
    HWND findEdit = WaitForChild(app.Window, FindEditId);
    HWND replaceEdit = WaitForChild(app.Window, ReplaceEditId);
    HWND replaceAll = WaitForChild(app.Window, ReplaceAllButtonId);
    ASSERT_NE(findEdit, nullptr);
    ASSERT_NE(replaceEdit, nullptr);
    ASSERT_NE(replaceAll, nullptr);
    SendAndWait(findEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"DE AD BE EF"), 10000);
    SendAndWait(replaceEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"DE AD BE FF"), 10000);
    // The whole file is scanned from the cursor; the marker is its only match.
    ASSERT_TRUE(SendAndWait(GetParent(replaceAll), WM_COMMAND, MAKEWPARAM(ReplaceAllButtonId, BN_CLICKED),
                            reinterpret_cast<LPARAM>(replaceAll), 120000));
    // Sending the save and waiting up to 120 s makes sure it finished before the window is asked
    // to close.
    ASSERT_TRUE(SendAndWait(app.Window, WM_COMMAND, SaveCommand, 0, 120000));
    CloseApp(app, 20000);

    EXPECT_EQ(SizeOf(path), FileSize);
    const auto nonzero = NonzeroBytes(path);
    const std::vector<std::pair<uint64_t, unsigned char>> expected{
        {MarkerAt, 0xDE}, {MarkerAt + 1, 0xAD}, {MarkerAt + 2, 0xBE}, {MarkerAt + 3, 0xFF}};
    // Only the last marker byte differs from what was written and no other byte became nonzero, so
    // exactly one byte changed.
    EXPECT_EQ(nonzero, expected);
    DeleteFileW(path.c_str());
}
