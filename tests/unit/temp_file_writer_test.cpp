#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <string>
#include "documents/temp_file_writer.h"
#include "support/test_support.h"

namespace {

const std::string Original = "original bytes\r\n";

// The host's name for a file under Wine; empty elsewhere.
std::string UnixPath(const std::wstring& path) {
    using ToUnixName = char*(CDECL*)(const wchar_t*);
    const auto toUnix = reinterpret_cast<ToUnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) return std::string();
    char* name = toUnix(path.c_str());
    if (!name) return std::string();
    std::string unixName = name;
    HeapFree(GetProcessHeap(), 0, name);
    return unixName;
}

// Runs a host shell command under Wine (output and errors to the file done, whose Windows name
// is given) and waits for it to end; returns what it wrote. Empty when it could not run.
std::string RunOnHost(const std::string& command, const std::wstring& done) {
    const std::string out = UnixPath(done);
    if (out.empty()) return std::string();
    DeleteFileW(done.c_str());
    const std::string script = "(" + command + ") >'" + out + ".part' 2>&1; mv '" + out + ".part' '" + out + "'";
    std::string line = "/bin/sh -c \"" + script + "\"";
    std::wstring wide(line.begin(), line.end());
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return std::string();
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // A host program's handle does not say when it ends: wait for its output to appear.
    for (int i = 0; i < 200 && !FileExists(done); ++i) Sleep(50);
    std::string result = ReadFileBytes(done);
    DeleteFileW(done.c_str());
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
    return result;
}

// A symbolic link at link naming target: the system's own where it may make one, else (under
// Wine, whose own links do not resolve) one of the host's file system. False when neither works.
bool MakeSymbolicLink(const std::wstring& link, const std::wstring& target) {
    const DWORD unprivileged = 2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    if (CreateSymbolicLinkW(link.c_str(), target.c_str(), unprivileged) && ReadFileBytes(link) == ReadFileBytes(target))
        return true;
    DeleteFileW(link.c_str());
    const std::string unixTarget = UnixPath(target), unixLink = UnixPath(link);
    if (unixTarget.empty() || unixLink.empty()) return false;
    RunOnHost("/bin/ln -s '" + unixTarget + "' '" + unixLink + "'", link + L".done");
    return ReadFileBytes(link) == ReadFileBytes(target);
}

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
        ASSERT_TRUE(mapped.Held());
        EXPECT_FALSE(WriteFileReplacing(held, "new", 3));
    }
    EXPECT_EQ(ReadFileBytes(held), Original);
    EXPECT_FALSE(FileExists(held + L".vyrtmp"));

    // A read-only target is not replaced.
    ASSERT_TRUE(SetFileAttributesW(held.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(WriteFileReplacing(held, "new", 3));
    EXPECT_EQ(GetFileAttributesW(held.c_str()) & FILE_ATTRIBUTE_READONLY, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    SetFileAttributesW(held.c_str(), FILE_ATTRIBUTE_NORMAL);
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

    // Another writer holds the temporary file: this one writes through a name of its own and
    // leaves that file alone.
    {
        TempFile first;
        ASSERT_TRUE(CreateTempFile(first, held));
        EXPECT_TRUE(WriteFileReplacing(held, "second", 6));
        EXPECT_EQ(ReadFileBytes(held), "second");
        EXPECT_EQ(first.Path, held + L".vyrtmp");
        EXPECT_TRUE(FileExists(held + L".vyrtmp"));
        EXPECT_FALSE(FileExists(held + L".1.vyrtmp"));
        ASSERT_TRUE(WriteAllBytes(first.Handle, "first", 5));
        ASSERT_TRUE(CloseTempFile(first, true));
        EXPECT_TRUE(ReplaceTargetWithTempFile(first));
    }
    EXPECT_EQ(ReadFileBytes(held), "first");
    EXPECT_FALSE(FileExists(held + L".vyrtmp"));
}

// What the system does with a process that ends (killed, crashed): it closes its handles, and
// nothing else of the writer runs. A temporary file not yet complete goes with them; one found
// complete stays for the rename. A user's file of a temporary name is left alone either way.
TEST(TempFileWriter, ATemporaryFileGoesWhenItsProcessEndsBeforeTheRename) {
    const std::wstring folder = MakeTempFolder(L"temp-writer-ends");
    const std::wstring target = folder + L"\\target.txt";
    WriteFileBytes(target, Original);
    WriteFileBytes(target + L".vyrtmp", "the user's own file");
    const auto endsNow = [](TempFile& temp) {
        CloseHandle(temp.Handle);
        temp.Handle = INVALID_HANDLE_VALUE;
        temp.OnDisk = false;  // no clean-up runs
    };
    {
        TempFile temp;
        ASSERT_TRUE(CreateTempFile(temp, target));
        EXPECT_EQ(temp.Path, target + L".1.vyrtmp");
        ASSERT_TRUE(WriteAllBytes(temp.Handle, "half", 4));
        EXPECT_TRUE(FileExists(temp.Path));
        endsNow(temp);
        EXPECT_FALSE(FileExists(temp.Path));
    }
    {
        TempFile temp;
        ASSERT_TRUE(CreateTempFile(temp, target));
        ASSERT_TRUE(WriteAllBytes(temp.Handle, "whole", 5));
        ASSERT_TRUE(CloseTempFile(temp, true));
        EXPECT_EQ(ReadFileBytes(temp.Path), "whole");
        EXPECT_TRUE(ReplaceTargetWithTempFile(temp));
    }
    EXPECT_EQ(ReadFileBytes(target), "whole");
    EXPECT_FALSE(FileExists(target + L".1.vyrtmp"));
    EXPECT_EQ(ReadFileBytes(target + L".vyrtmp"), "the user's own file");
}

TEST(TempFileWriter, TemporaryNamesTakeTheNextNumberAfterTheFirst) {
    EXPECT_EQ(TemporaryPathFor(L"C:\\d\\x.txt"), L"C:\\d\\x.txt.vyrtmp");
    EXPECT_EQ(TemporaryPathFor(L"C:\\d\\x.txt", 1), L"C:\\d\\x.txt.1.vyrtmp");
    EXPECT_EQ(TemporaryPathFor(L"C:\\d\\x.txt", 12), L"C:\\d\\x.txt.12.vyrtmp");
    EXPECT_EQ(TemporaryPathFor(L"C:\\d\\x.txt", TemporaryNameAttempts), L"");
    EXPECT_EQ(TemporaryPathFor(L"", 0), L"");
}

// A file of the user's that has a temporary file's name is never replaced nor deleted: not by a
// save, nor by a save that fails at any step.
TEST(TempFileWriter, AFileWithATemporaryNameIsNeverTouched) {
    const std::wstring folder = MakeTempFolder(L"temp-writer-names");
    const std::wstring target = folder + L"\\x";
    const std::string mine = "the user's own bytes\r\n", alsoMine = "more of them";
    const std::wstring first = target + L".vyrtmp", second = target + L".1.vyrtmp";
    const auto expectKept = [&](const char* when) {
        EXPECT_EQ(ReadFileBytes(first), mine) << when;
        EXPECT_EQ(ReadFileBytes(second), alsoMine) << when;
        EXPECT_FALSE(FileExists(target + L".2.vyrtmp")) << when;
    };
    WriteFileBytes(target, Original);
    WriteFileBytes(first, mine);
    WriteFileBytes(second, alsoMine);

    EXPECT_TRUE(WriteFileReplacing(target, "saved", 5));
    EXPECT_EQ(ReadFileBytes(target), "saved");
    expectKept("after a save");

    {
        MappedFile mapped(target);  // the rename fails
        ASSERT_TRUE(mapped.Held());
        EXPECT_FALSE(WriteFileReplacing(target, "refused", 7));
    }
    EXPECT_EQ(ReadFileBytes(target), "saved");
    expectKept("after a failed rename");

    {
        TempFile temp;
        ASSERT_TRUE(CreateTempFile(temp, target));
        EXPECT_EQ(temp.Path, target + L".2.vyrtmp");
        EXPECT_FALSE(CloseTempFile(temp, false));  // a failed write
    }
    expectKept("after a failed write");

    {
        TempFile temp;
        ASSERT_TRUE(CreateTempFile(temp, target));
        ASSERT_TRUE(WriteAllBytes(temp.Handle, "partial", 7));
    }  // abandoned
    expectKept("after an abandoned save");

    // A folder of that name is stepped over as well.
    DeleteFileW(first.c_str());
    ASSERT_TRUE(CreateDirectoryW(first.c_str(), nullptr));
    EXPECT_TRUE(WriteFileReplacing(target, "again", 5));
    EXPECT_EQ(ReadFileBytes(target), "again");
    EXPECT_EQ(GetFileAttributesW(first.c_str()) & FILE_ATTRIBUTE_DIRECTORY, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(ReadFileBytes(second), alsoMine);
    RemoveDirectoryW(first.c_str());
}

TEST(TempFileWriter, TheReplacedFileKeepsItsLinksAndAttributes) {
    const std::wstring folder = MakeTempFolder(L"temp-writer-kinds");
    // A hidden or system file stays so.
    struct Case { const wchar_t* name; DWORD attributes; } cases[] = {
        {L"hidden.txt", FILE_ATTRIBUTE_HIDDEN},
        {L"system.txt", FILE_ATTRIBUTE_SYSTEM},
        {L"both.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        const std::wstring target = folder + L"\\" + c.name;
        WriteFileBytes(target, Original);
        ASSERT_TRUE(SetFileAttributesW(target.c_str(), c.attributes));
        EXPECT_TRUE(WriteFileReplacing(target, "new", 3));
        EXPECT_EQ(ReadFileBytes(target), "new");
        EXPECT_EQ(GetFileAttributesW(target.c_str()) & c.attributes, c.attributes);
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    }

    // A symbolic link stays a link, and the file it names gets the bytes.
    const std::wstring real = folder + L"\\real.txt", link = folder + L"\\link.txt";
    WriteFileBytes(real, Original);
    if (!MakeSymbolicLink(link, real)) GTEST_SKIP() << "no symbolic links here";
    EXPECT_TRUE(WriteFileReplacing(link, "through the link", 16));
    EXPECT_EQ(ReadFileBytes(real), "through the link");
    EXPECT_EQ(ReadFileBytes(link), "through the link");
    WriteFileBytes(real, "changed at the file");
    EXPECT_EQ(ReadFileBytes(link), "changed at the file") << "the link was replaced by a copy";
    EXPECT_FALSE(FileExists(link + L".vyrtmp"));
    EXPECT_FALSE(FileExists(real + L".vyrtmp"));
}

TEST(TempFileWriter, TheReplacedFileKeepsWhoMayReadIt) {
    const std::wstring folder = MakeTempFolder(L"temp-writer-modes");
    const std::wstring target = folder + L"\\private.txt", done = folder + L"\\host.out";
    WriteFileBytes(target, Original);
    const std::string unixTarget = UnixPath(target);
    if (unixTarget.empty()) GTEST_SKIP() << "the file modes are the host's under Wine";
    const std::string stat = "/usr/bin/stat -c %a '" + unixTarget + "'";
    const std::string fresh = RunOnHost(stat, done);  // a new file's mode, which every save gave
    ASSERT_FALSE(fresh.empty());
    // Wine keeps a file's rights in its mode and shows them as an access list that tells neither
    // the owner's rights from its group's nor reading from running: a file others may not use comes
    // back as 770 through the file-creation mask (others still shut out, the group not let write),
    // and one they may read looks like any new file.
    const int masked = 0666 & ~std::stoi(fresh, nullptr, 8);
    char privateMode[8];
    snprintf(privateMode, sizeof privateMode, "%o", 0770 & ~(masked | ((masked & 0444) >> 2)));
    struct Case { const char* mode; std::string kept; } cases[] = {
        {"600", privateMode},
        {"640", privateMode},
        {"700", privateMode},
        {"644", fresh},
        {"664", fresh},
        {"755", fresh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(RunOnHost(std::string("/bin/chmod ") + c.mode + " '" + unixTarget + "' && " + stat, done), c.mode);
        EXPECT_TRUE(WriteFileReplacing(target, "secret", 6));
        EXPECT_EQ(ReadFileBytes(target), "secret");
        EXPECT_EQ(RunOnHost(stat, done), c.kept);
    }
}

// A save that cannot give the new file the old file's access list fails: the rename would open
// an owner-only file to whoever the folder lets in.
TEST(TempFileWriter, TheAccessListIsCarriedOverOrTheSaveFails) {
    struct Case {
        bool TargetHasAccess, AlreadyTheSame, MadeWithIt, ListSetAfter;
        bool Carried;
    } cases[] = {
        {false, false, false, false, true},  // a new target, or a file system that keeps none
        {true, true, false, false, true},
        {true, false, true, false, true},
        {true, false, false, true, true},
        {true, false, false, false, false},  // refused both ways
    };
    for (const Case& c : cases)
        EXPECT_EQ(TempFileCarriesTargetAccess(c.TargetHasAccess, c.AlreadyTheSame, c.MadeWithIt, c.ListSetAfter),
                  c.Carried)
            << c.TargetHasAccess << c.AlreadyTheSame << c.MadeWithIt << c.ListSetAfter;
}
