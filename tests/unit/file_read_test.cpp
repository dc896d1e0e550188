/*
 * Checks that OpenAndMeasure returns an open handle with the file's size, or INVALID_HANDLE_VALUE
 * with the cause left in GetLastError, and that its handle lets others write and delete the file.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "documents/file_read.h"
#include "support/test_support.h"

TEST(OpenAndMeasure, SizesFromTheHandleOrLeavesTheReasonInGetLastError) {
    const std::wstring folder = MakeTempFolder(L"open-measure");
    const std::wstring empty = folder + L"\\empty.txt", five = folder + L"\\five.txt", held = folder + L"\\held.txt";
    WriteFileBytes(empty, "");
    WriteFileBytes(five, "12345");
    WriteFileBytes(held, "x");
    // A writer that shares nothing: whoever retries on a sharing violation must see that code.
    HANDLE holder = CreateFileW(held.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const struct {
        std::wstring Path;
        bool Opens;
        uint64_t Size;
        DWORD Error;
    } cases[] = {
        {empty, true, 0, 0},
        {five, true, 5, 0},
        {folder + L"\\missing.txt", false, 0, ERROR_FILE_NOT_FOUND},
        {held, false, 0, ERROR_SHARING_VIOLATION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.Path));
        // Starts at 99, so the table's zero sizes show that a failed open resets size instead of
        // leaving it.
        uint64_t size = 99;
        HANDLE file = OpenAndMeasure(c.Path, FILE_FLAG_SEQUENTIAL_SCAN, size);
        // Read straight after the call, before the EXPECT macros or CloseHandle can overwrite the
        // thread's last error.
        const DWORD error = GetLastError();
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.Opens);
        EXPECT_EQ(size, c.Size);
        if (!c.Opens) {
            EXPECT_EQ(error, c.Error);
        }
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
    CloseHandle(holder);

    // The reader stands in no one's way: the file can be written and deleted while it is open.
    uint64_t size = 0;
    HANDLE reader = OpenAndMeasure(five, FILE_ATTRIBUTE_NORMAL, size);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    HANDLE writer = CreateFileW(five.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE);
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    // The delete only succeeds because the reader's handle shares deletes; the handle stays valid
    // and is closed afterwards.
    EXPECT_TRUE(DeleteFileW(five.c_str()));
    CloseHandle(reader);
}
