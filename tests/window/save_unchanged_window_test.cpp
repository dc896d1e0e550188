// Save on a tab with nothing unsaved, inside a real main window: the file it shows is left as it
// is (bytes, time, the file itself); whatever could make the file differ from the tab still writes.
#include "window/main_window_fixture.h"

#include "documents/open_save.h"
#include "ui/commands.h"

namespace {

// A last-write time long past, so any write shows.
FILETIME LongAgo(int year) {
    // The date is January 1 of the given year at midnight; if the conversion fails, the
    // zero-initialised time is returned instead.
    SYSTEMTIME when{};
    when.wYear = static_cast<WORD>(year);
    when.wMonth = 1;
    when.wDay = 1;
    FILETIME time{};
    SystemTimeToFileTime(&when, &time);
    return time;
}

void SetWriteTime(const std::wstring& path, FILETIME time) {
    // FILE_WRITE_ATTRIBUTES is all SetFileTime needs. Sharing read and write lets the stamp change
    // even while the file is held open elsewhere.
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Null creation and access times leave those two stamps as they were; only the last-write time
    // moves.
    SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
}

uint64_t WriteTime(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // A file that cannot be queried, such as a deleted one, reads as 0. The two halves are packed
    // into one number so stamps compare with ==.
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// Another program's write into the file as it stands (no new file), then its time put back.
void RewriteUnderTheSameStamp(const std::wstring& path, const std::string& bytes) {
    // OPEN_EXISTING does not truncate, so writing at offset 0 replaces only the leading bytes.
    // "ONE\r\nTWO\r\n" over "one\r\ntwo\r\n" keeps all 10 bytes, and "b" over the large file
    // changes its first byte alone, so the size stays the same.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    // Putting back the 2001 stamp the test set before opening leaves time and size as the tab
    // recorded them.
    SetWriteTime(path, LongAgo(2001));
}

// Packed the same way as WriteTime, so an expected stamp can be compared with a read one.
uint64_t AsNumber(FILETIME time) { return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime; }

using SaveUnchangedTest = MainWindowTest;

TEST_F(SaveUnchangedTest, SaveWritesOnlyWhenTheFileCouldDifferFromTheTab) {
    // One byte over WholeFileReadLimit, with a line feed at every hundredth index from 100 onward.
    std::string large(WholeFileReadLimit + 1, 'a');
    for (size_t i = 100; i < large.size(); i += 100) large[i] = '\n';
    const std::string crlf = "one\r\ntwo\r\n";
    const struct {
        const char* Name;
        std::string Bytes;
        void (*Change)(const std::wstring& path);
        bool Writes;
        std::string Saved;  // the file after the save
        bool Asks = false;  // whether the file changed by another program is asked about first
    } cases[] = {
        {"nothing done", crlf, nullptr, false, crlf},
        {"typed, then undone", crlf,
         [](const std::wstring&) {
             Type(ActiveEditor(), "x");
             // Undo returns the editor to its save point, so nothing is left unsaved.
             SendMessageW(ActiveEditor(), SCI_UNDO, 0, 0);
         },
         false, crlf},
        {"bytes in the hex view", std::string("\x01\x00\x02", 3), nullptr, false, std::string("\x01\x00\x02", 3)},
        {"a large file", large, nullptr, false, large},
        {"typed", crlf, [](const std::wstring&) { Type(ActiveEditor(), "x"); }, true, "x" + crlf},
        {"line ends converted", crlf, [](const std::wstring&) { ExecuteCommand(CmdEolLf); }, true, "one\ntwo\n"},
        {"an encoding chosen", "ab", [](const std::wstring&) { ExecuteCommand(CmdEncodingUtf16Le); }, true,
         std::string("\xFF\xFE" "a\0b\0", 6)},
        {"a byte changed in the hex view", std::string("\x01\x00\x02", 3),
         [](const std::wstring&) {
             DocumentTab& tab = *ActiveTab();
             // Simulates a hex edit by hand: the byte, the view's change count and the tab's
             // modified flag all move together.
             tab.Hex.Bytes[0] = 0x7F;
             tab.Hex.ChangeCount += 1;
             tab.Modified = 1;
         },
         true, std::string("\x7F\x00\x02", 3)},
        {"another program wrote the file (the save asks; Yes)", crlf,
         [](const std::wstring& path) {
             // "theirs" differs in size and 2002 differs from the tab's 2001, so either one shows
             // the file changed.
             WriteFileBytes(path, "theirs");
             SetWriteTime(path, LongAgo(2002));
         },
         true, crlf, true},
        // Same size, time put back: only the bytes tell.
        {"another program's bytes under the tab's stamp (the save asks; Yes)", crlf,
         [](const std::wstring& path) { RewriteUnderTheSameStamp(path, "ONE\r\nTWO\r\n"); }, true, crlf, true},
        {"another program's bytes under a hex tab's stamp", std::string("\x01\x00\x02", 3),
         [](const std::wstring& path) { RewriteUnderTheSameStamp(path, "\x09"); }, true, std::string("\x01\x00\x02", 3),
         true},
        {"another program's bytes under a large file's stamp", large,
         [](const std::wstring& path) { RewriteUnderTheSameStamp(path, "b"); }, true, large, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::wstring path = WriteFile(L"kept.txt", c.Bytes);
        // Set before opening, so the tab records the 2001 stamp as the file's.
        SetWriteTime(path, LongAgo(2001));
        OpenFileInTab(path);
        ASSERT_NE(ActiveTab(), nullptr);
        ASSERT_EQ(ActiveTab()->Path, path);
        if (c.Change) c.Change(path);
        // Taken after Change, so a write made by Change itself is not credited to the save.
        const uint64_t before = WriteTime(path);
        // Answers Yes to the changed-file question; the tab's bytes then replace the other
        // program's, which is why Saved equals the original Bytes.
        AnswerMessageBoxes({IDYES});
        ExecuteCommand(CmdSave);
        EXPECT_EQ(ActiveTab()->Modified, 0);
        // The comparison uses == so a failure does not print megabytes; only the first 16 bytes
        // are shown in hex.
        EXPECT_TRUE(ReadFileBytes(path) == c.Saved) << Hex(ReadFileBytes(path).substr(0, 16));
        if (c.Writes) {
            EXPECT_NE(WriteTime(path), before);
            EXPECT_EQ(Asked.size(), c.Asks ? 1u : 0u);
        } else {
            // A file that was not written keeps exactly the stamp set before opening.
            EXPECT_EQ(WriteTime(path), AsNumber(LongAgo(2001)));
            EXPECT_TRUE(Asked.empty());
        }
        // The tab's stamp is the file's: a second save has nothing to write.
        const uint64_t after = WriteTime(path);
        ExecuteCommand(CmdSave);
        EXPECT_EQ(WriteTime(path), after);
        // Answers and the modified flag are cleared, and the file is deleted, so the next case
        // starts with a fresh kept.txt.
        Asked.clear();
        ActiveTab()->Modified = 0;
        CloseTab(ActiveTabIndex, 1);
        DeleteFileW(path.c_str());
    }
}

TEST_F(SaveUnchangedTest, SaveAsWritesAnUnmodifiedTabAgain) {
    const std::wstring path = WriteFile(L"again.txt", "same\n");
    SetWriteTime(path, LongAgo(2001));
    OpenFileInTab(path);
    // The save dialog is answered with the open file's own path, so Save As targets the file the
    // tab already shows.
    Modal().SaveFileDialog = [&](OPENFILENAMEW* dialog) -> BOOL {
        path.copy(dialog->lpstrFile, dialog->nMaxFile - 1);
        dialog->lpstrFile[path.size()] = L'\0';
        return TRUE;
    };
    AnswerMessageBoxes({IDYES});
    ExecuteCommand(CmdSaveAs);
    EXPECT_EQ(ReadFileBytes(path), "same\n");
    // The write time moves even though the bytes match and the tab was unmodified.
    EXPECT_NE(WriteTime(path), AsNumber(LongAgo(2001)));
    EXPECT_EQ(ActiveTab()->Modified, 0);
}

}  // namespace
