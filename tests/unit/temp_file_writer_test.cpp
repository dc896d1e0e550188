#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "documents/temp_file_writer.h"
#include "support/test_support.h"

namespace {

const std::string Original = "original bytes\r\n";

// Holds a file mapped, so that it cannot be replaced (a read-only file can be under Wine).
struct MappedFile {
    HANDLE File = INVALID_HANDLE_VALUE, Mapping = nullptr;
    const void* View = nullptr;
    explicit MappedFile(const std::wstring& path) {
        File = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
        if (File != INVALID_HANDLE_VALUE) Mapping = CreateFileMappingW(File, nullptr, PAGE_READONLY, 0, 0, nullptr);
        if (Mapping) View = MapViewOfFile(Mapping, FILE_MAP_READ, 0, 0, 0);
    }
    ~MappedFile() {
        if (View) UnmapViewOfFile(View);
        if (Mapping) CloseHandle(Mapping);
        if (File != INVALID_HANDLE_VALUE) CloseHandle(File);
    }
};

}  // namespace

TEST(TempFileWriter, ReplacesTheTargetWithEveryByte) {
    const std::wstring folder = MakeTempFolder(L"temp-writer-ok");
    // Past one 16 MiB write call, with a tail that shows the second call landed after the first.
    std::string big(TempFileWriteChunk + 3, 'x');
    big.replace(big.size() - 3, 3, "end");
    struct Case { const char* name; std::string bytes; bool existing; } cases[] = {
        {"new file", "fresh", false},
        {"over an existing file", "replaced", true},
        {"empty over an existing file", "", true},
        {"more than one write call", big, true},
    };
    for (const Case& c : cases) {
        const std::wstring target = folder + L"\\target.txt";
        DeleteFileW(target.c_str());
        if (c.existing) WriteFileBytes(target, Original);
        EXPECT_TRUE(WriteFileReplacing(target, c.bytes.data(), c.bytes.size())) << c.name;
        EXPECT_TRUE(ReadFileBytes(target) == c.bytes) << c.name;
        EXPECT_FALSE(FileExists(target + L".vyrtmp")) << c.name;
    }
}

TEST(TempFileWriter, FailuresLeaveTheTargetAndNoTemporaryFile) {
    const std::wstring folder = MakeTempFolder(L"temp-writer-fail");
    const std::wstring held = folder + L"\\held.txt";
    WriteFileBytes(held, Original);
    const std::wstring missing = folder + L"\\no such folder\\file.txt";

    // Nothing can be created: no name, or a folder that does not exist.
    EXPECT_FALSE(WriteFileReplacing(L"", "x", 1));
    EXPECT_FALSE(FileExists(L".vyrtmp"));
    EXPECT_FALSE(WriteFileReplacing(missing, "x", 1));
    EXPECT_FALSE(FileExists(folder + L"\\no such folder"));

    // The rename is refused while the target is held.
    {
        MappedFile mapped(held);
        ASSERT_NE(mapped.View, nullptr);
        EXPECT_FALSE(WriteFileReplacing(held, "new", 3));
    }
    EXPECT_EQ(ReadFileBytes(held), Original);
    EXPECT_FALSE(FileExists(held + L".vyrtmp"));

    // A failed write (a handle without write access stands in for a full disk), and the
    // failure given to the close deletes the file.
    {
        TempFile temp;
        ASSERT_TRUE(CreateTempFile(temp, held));
        HANDLE reader = CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(reader, INVALID_HANDLE_VALUE);
        const bool wrote = WriteAllBytes(reader, "new", 3);
        CloseHandle(reader);
        EXPECT_FALSE(wrote);
        EXPECT_FALSE(CloseTempFile(temp, wrote));
        EXPECT_FALSE(FileExists(temp.Path));
        EXPECT_FALSE(ReplaceTargetWithTempFile(temp));  // nothing left to rename
    }
    EXPECT_EQ(ReadFileBytes(held), Original);

    // Abandoned half way (an early return): the temporary file goes with the writer.
    {
        TempFile temp;
        ASSERT_TRUE(CreateTempFile(temp, held));
        ASSERT_TRUE(WriteAllBytes(temp.Handle, "partial", 7));
    }
    EXPECT_FALSE(FileExists(held + L".vyrtmp"));
    EXPECT_EQ(ReadFileBytes(held), Original);

    // Another writer holds the temporary file: this one fails and leaves that file alone.
    {
        TempFile first;
        ASSERT_TRUE(CreateTempFile(first, held));
        EXPECT_FALSE(WriteFileReplacing(held, "second", 6));
        EXPECT_TRUE(FileExists(held + L".vyrtmp"));
        ASSERT_TRUE(WriteAllBytes(first.Handle, "first", 5));
        ASSERT_TRUE(CloseTempFile(first, true));
        EXPECT_TRUE(ReplaceTargetWithTempFile(first));
    }
    EXPECT_EQ(ReadFileBytes(held), "first");
    EXPECT_FALSE(FileExists(held + L".vyrtmp"));
}
