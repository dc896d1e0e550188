// Large files: mapping, step-wise loading, and the in-place, tail and mapped hex saves, with
// real editors and real files of 9-40 MiB.
#include "tab_window_fixture.h"

#include <cstdio>

#include "documents/atomic_save.h"
#include "documents/encoding.h"
#include "documents/large_file.h"
#include "ui/commands.h"

namespace {
constexpr size_t MiB = 1048576;

// Numbered lines, so a repeated or skipped stretch cannot go unnoticed; ASCII at the end.
std::string NumberedLines(size_t size, bool mark) {
    std::string text = mark ? "\xEF\xBB\xBF" : "";
    text.reserve(size + 64);
    char line[64];
    for (int i = 0; text.size() < size; ++i) {
        const int n = snprintf(line, sizeof line, "line %08d caf\xC3\xA9 abcdefghij\r\n", i);
        text.append(line, static_cast<size_t>(n));
    }
    text.resize(size);
    for (size_t i = size - 8; i < size; ++i) text[i] = 'z';
    return text;
}

struct FileId {
    DWORD Volume = 0, High = 0, Low = 0;
    bool operator==(const FileId& o) const { return Volume == o.Volume && High == o.High && Low == o.Low; }
};
FileId IdOf(const std::wstring& path) {
    FileId id;
    HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    if (file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &info)) {
        id = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    }
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return id;
}

void ReplaceRange(HWND editor, size_t position, size_t length, const std::string& with) {
    SendMessageW(editor, SCI_SETTARGETRANGE, position, position + length);
    SendMessageW(editor, SCI_REPLACETARGET, with.size(), reinterpret_cast<LPARAM>(with.data()));
}
}  // namespace

class LargeFileWindowTest : public TabWindowTest {
protected:
    void TearDown() override {
        TabWindowTest::TearDown();
        LargeFileInPlaceMinimum = 268435456;
        HexInPlaceMinimum = 268435456;
        SaveNestingDepth = 0;
        SaveCancelRequested = 0;
    }
    bool TemporaryLeft(const std::wstring& path) const { return FileExists(path + L".vyrtmp"); }
};

TEST_F(LargeFileWindowTest, OpensThirtyTwoMebibytesThenLoadsTheRestInSteps) {
    const std::string bytes = NumberedLines(40 * MiB, true);
    const std::wstring path = WriteFile(L"big.log", bytes);
    OpenFileInTab(path);
    ASSERT_EQ(DocumentTabs.size(), 1u);
    DocumentTab& tab = DocumentTabs[0];
    ASSERT_EQ(tab.LargeFile, 1);
    EXPECT_EQ(tab.Hex.Shown, 0);
    EXPECT_EQ(tab.Encoding, EncodingUtf8Bom);
    EXPECT_EQ(tab.Eol, EolCrlf);
    EXPECT_EQ(tab.LargeFileView.Size, 40 * MiB);
    EXPECT_EQ(tab.LargeFileLoaded, 32 * MiB);
    EXPECT_EQ(FormatLargeFileProgress(tab), L"32M/40M");
    EXPECT_EQ(EditorBytes(tab.Editor), bytes.substr(3, 32 * MiB - 3));  // the mark is not shown
    EXPECT_EQ(SendMessageW(tab.Editor, SCI_CANUNDO, 0, 0), 0);
    EXPECT_EQ(SendMessageW(tab.Editor, SCI_GETUNDOCOLLECTION, 0, 0), 1);
    EXPECT_EQ(tab.Modified, 0);
    EXPECT_EQ(EditorReadOnly(tab.Editor), 0);

    // A running save holds the editor's buffer: no step is loaded meanwhile.
    SaveNestingDepth = 1;
    LoadNextLargeFileStep(tab);
    SaveNestingDepth = 0;
    EXPECT_EQ(tab.LargeFileLoaded, 32 * MiB);

    LoadLargeFileUntilLine(tab, 1200000);  // beyond the first 32 MiB
    EXPECT_EQ(tab.LargeFileLoaded, 40 * MiB);
    EXPECT_EQ(FormatLargeFileProgress(tab), L"40M/40M");
    EXPECT_EQ(EditorBytes(tab.Editor), bytes.substr(3));
    EXPECT_EQ(SendMessageW(tab.Editor, SCI_CANUNDO, 0, 0), 0);

    const std::wstring small = WriteFile(L"nine.txt", NumberedLines(9 * MiB, false));
    OpenFileInTab(small);
    ASSERT_EQ(DocumentTabs.size(), 2u);
    EXPECT_EQ(DocumentTabs[1].LargeFile, 1);
    EXPECT_EQ(DocumentTabs[1].Encoding, EncodingUtf8);
    EXPECT_EQ(FormatLargeFileProgress(DocumentTabs[1]), L"9M/9M");
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(LargeFileWindowTest, NulByteEndsTheTextReadOnlyAndUnsavableUtf16MarkGivesTheHexView) {
    std::string bytes = NumberedLines(40 * MiB, false);
    bytes[33 * MiB] = '\0';
    const std::wstring path = WriteFile(L"zero-byte.txt", bytes);
    OpenFileInTab(path);
    DocumentTab& tab = DocumentTabs[0];
    ASSERT_EQ(tab.LargeFile, 1);  // the NUL lies beyond the first 32 MiB
    EXPECT_EQ(tab.LargeFileLoaded, 32 * MiB);
    EXPECT_EQ(EditorReadOnly(tab.Editor), 0);
    LoadNextLargeFileStep(tab);
    EXPECT_EQ(tab.LargeFileLoaded, 33 * MiB);
    EXPECT_EQ(tab.LargeFileView.Size, 33 * MiB);
    EXPECT_EQ(tab.LargeFileTruncated, 1);
    EXPECT_EQ(EditorBytes(tab.Editor), bytes.substr(0, 33 * MiB));
    RefreshReadOnlyState(tab);
    EXPECT_EQ(EditorReadOnly(tab.Editor), 1);
    LoadNextLargeFileStep(tab);  // nothing after the NUL
    EXPECT_EQ(SendMessageW(tab.Editor, SCI_GETLENGTH, 0, 0), static_cast<LRESULT>(33 * MiB));

    tab.Modified = 1;
    SaveDocument(0, 0);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, L"The file is read-only; use Save As.");
    EXPECT_EQ(ReadFileBytes(path), bytes);

    std::string wide(9 * MiB, 'a');
    wide[0] = '\xFF';
    wide[1] = '\xFE';
    const std::wstring utf16 = WriteFile(L"wide.txt", wide);
    OpenFileInTab(utf16);
    ASSERT_EQ(DocumentTabs.size(), 2u);
    EXPECT_EQ(DocumentTabs[1].LargeFile, 0);
    EXPECT_EQ(DocumentTabs[1].Hex.Shown, 1);
    EXPECT_EQ(DocumentTabs[1].Hex.Mapped, 1);
    EXPECT_EQ(DocumentTabs[1].Hex.View.Size, 9 * MiB);
}

// A read-only document silently ignores appended text; the steps must still reach the editor.
TEST_F(LargeFileWindowTest, ReadOnlyFileStillReceivesEveryStep) {
    const std::string bytes = NumberedLines(40 * MiB, false);
    const std::wstring path = WriteFile(L"locked.txt", bytes);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    OpenFileInTab(path);
    DocumentTab& tab = DocumentTabs[0];
    ASSERT_EQ(tab.LargeFile, 1);
    EXPECT_EQ(EditorReadOnly(tab.Editor), 1);
    LoadNextLargeFileStep(tab);
    EXPECT_EQ(tab.LargeFileLoaded, 40 * MiB);
    EXPECT_EQ(SendMessageW(tab.Editor, SCI_GETLENGTH, 0, 0), static_cast<LRESULT>(40 * MiB));
    EXPECT_EQ(EditorReadOnly(tab.Editor), 1);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(LargeFileWindowTest, SameLengthEditsAreWrittenInPlaceIntoTheSameFile) {
    LargeFileInPlaceMinimum = 16 * MiB;
    std::string bytes = NumberedLines(40 * MiB, true);
    const std::wstring path = WriteFile(L"inplace.txt", bytes);
    const FileId before = IdOf(path);
    OpenFileInTab(path);
    DocumentTab& tab = DocumentTabs[0];
    ASSERT_EQ(tab.LargeFile, 1);

    // Only 32 MiB loaded: the edit is written, the unloaded rest stays where it is.
    ReplaceRange(tab.Editor, 10, 4, "LINE");
    tab.Modified = 1;
    SaveDocument(0, 0);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(tab.Modified, 0);
    EXPECT_EQ(tab.LargeFile, 1);
    EXPECT_EQ(tab.LargeFileLoaded, 32 * MiB);
    bytes.replace(13, 4, "LINE");
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_TRUE(IdOf(path) == before);  // patched, not replaced
    EXPECT_FALSE(TemporaryLeft(path));

    // Fully loaded, two edits far apart.
    LoadNextLargeFileStep(tab);
    ASSERT_EQ(tab.LargeFileLoaded, 40 * MiB);
    ReplaceRange(tab.Editor, 39 * MiB, 1, "#");
    ReplaceRange(tab.Editor, 1000, 1, "#");
    tab.Modified = 1;
    SaveDocument(0, 0);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(tab.Modified, 0);
    bytes[3 + 39 * MiB] = '#';
    bytes[3 + 1000] = '#';
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_TRUE(IdOf(path) == before);
    EXPECT_EQ(EditorBytes(tab.Editor), bytes.substr(3));

    // A file that cannot be written is reported and the tab stays modified.
    ReplaceRange(tab.Editor, 2000, 1, "%");
    tab.Modified = 1;
    {
        HANDLE reader = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);  // refuses every writer
        ASSERT_NE(reader, INVALID_HANDLE_VALUE);
        SaveDocument(0, 0);
        CloseHandle(reader);
    }
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, L"Unable to save the file. Check permissions, file usage, and the target folder.");
    EXPECT_EQ(tab.Modified, 1);
    EXPECT_EQ(ReadFileBytes(path), bytes);
}

TEST_F(LargeFileWindowTest, SaveAsWritesTheWholeDocumentWithOneMark) {
    const std::string bytes = NumberedLines(9 * MiB, true);
    const std::wstring path = WriteFile(L"marked.txt", bytes);
    OpenFileInTab(path);
    DocumentTab& tab = DocumentTabs[0];
    ASSERT_EQ(tab.LargeFile, 1);
    ASSERT_EQ(tab.Encoding, EncodingUtf8Bom);
    const std::wstring copy = PathIn(L"marked-copy.txt");
    SaveDialogChoice = [&] { return copy; };
    SaveDocument(0, 1);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(ReadFileBytes(copy), bytes);
    EXPECT_EQ(ReadFileBytes(path), bytes);
}

// Detection looks at the first 32 MiB, which may end inside a character or a line end.
TEST_F(LargeFileWindowTest, ACharacterOrLineEndAcrossTheDetectedPartIsNoneOfItsOwn) {
    struct Case {
        const wchar_t* name;
        bool mark;
        const char* across;  // its last two bytes: the last byte looked at and the first one after it
    } cases[] = {
        {L"char.txt", false, "x\xC3\xA9"},
        {L"char-marked.txt", true, "x\xC3\xA9"},
        {L"crlf.txt", false, "x\r\n"},
    };
    for (const Case& c : cases) {
        std::string bytes = NumberedLines(40 * MiB, c.mark);
        bytes.replace(32 * MiB - 2, 3, c.across);
        OpenFileInTab(WriteFile(c.name, bytes));
        const DocumentTab* tab = ActiveTab();
        ASSERT_EQ(tab->LargeFile, 1);
        EXPECT_EQ(tab->Encoding, c.mark ? EncodingUtf8Bom : EncodingUtf8) << c.name;
        EXPECT_EQ(tab->LargeFileCodePage, 0) << c.name;
        EXPECT_EQ(tab->Eol, EolCrlf) << c.name;
    }
}

// The save encoding gains or loses the mark while the loaded text changes by just its length.
TEST_F(LargeFileWindowTest, ChangingTheMarkWritesItOrDropsItWhateverTheLength) {
    LargeFileInPlaceMinimum = 16 * MiB;
    struct Case {
        const wchar_t* name;
        bool mark;
        int command;
        size_t at, erase;
        const char* insert;
    } cases[] = {
        {L"gains.txt", false, CmdEncodingUtf8Bom, 100, 3, ""},
        {L"loses.txt", true, CmdEncodingUtf8, 100, 0, "abc"},
    };
    for (const Case& c : cases) {
        const std::string bytes = NumberedLines(40 * MiB, c.mark);
        const std::wstring path = WriteFile(c.name, bytes);
        OpenFileInTab(path);
        DocumentTab* tab = ActiveTab();
        ASSERT_EQ(tab->LargeFile, 1);
        ExecuteCommand(c.command);
        ReplaceRange(tab->Editor, c.at, c.erase, c.insert);
        SaveDocument(ActiveTabIndex, 0);
        tab = ActiveTab();
        EXPECT_TRUE(Boxes.empty());
        EXPECT_EQ(tab->Modified, 0);
        std::string expected = bytes.substr(c.mark ? 3 : 0);
        expected.replace(c.at, c.erase, c.insert);
        if (!c.mark) expected.insert(0, "\xEF\xBB\xBF");
        EXPECT_TRUE(ReadFileBytes(path) == expected) << c.name;  // not printed: megabytes
        EXPECT_EQ(tab->LargeFile, 1);
    }
}

// Ranges found against the mapping say nothing about another file put at the path.
TEST_F(LargeFileWindowTest, InPlaceSaveOverAFileReplacedOnDiskWritesTheWholeDocument) {
    LargeFileInPlaceMinimum = 16 * MiB;
    std::string bytes = NumberedLines(40 * MiB, false);
    const std::wstring path = WriteFile(L"replaced.txt", bytes);
    OpenFileInTab(path);
    DocumentTab& tab = DocumentTabs[0];
    ASSERT_EQ(tab.LargeFile, 1);
    if (!MoveFileExW(path.c_str(), (path + L".old").c_str(), 0)) GTEST_SKIP() << "a mapped file cannot be moved here";
    WriteFileBytes(path, std::string(40 * MiB, 'x'));  // same size, other content

    ReplaceRange(tab.Editor, 0, 4, "LINE");
    tab.Modified = 1;
    Answer = [](const std::wstring&, UINT) { return IDYES; };  // replace the other program's file
    SaveDocument(0, 0);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].Text.find(L"changed by another program"), std::wstring::npos);
    const DocumentTab& saved = DocumentTabs[0];  // the save may have moved the tab list
    EXPECT_EQ(saved.Modified, 0);
    bytes.replace(0, 4, "LINE");
    EXPECT_EQ(ReadFileBytes(path), bytes);  // not the other file with one range patched
    EXPECT_EQ(saved.LargeFile, 1);
    EXPECT_EQ(saved.LargeFileLoaded, 32 * MiB);
}

// A large file's mapping holds its bytes when the file goes away: closing the tab asks, and a
// save writes the whole file anew from the editor and the mapping, never patches into nothing.
TEST_F(LargeFileWindowTest, ALargeFileGoneFromItsPathAsksWhenClosedAndItsSaveWritesItAnew) {
    const struct {
        const char* Name;
        bool Moved;           // moved away, else deleted
        bool InPlaceAllowed;  // large enough for the in-place save to be tried first
    } cases[] = {
        {"moved away", true, false},
        {"moved away, in-place save tried first", true, true},
        {"deleted", false, false},
    };
    const std::string bytes = NumberedLines(9 * MiB, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        LargeFileInPlaceMinimum = c.InPlaceAllowed ? MiB : 268435456;
        const std::wstring path = WriteFile(L"gone.txt", bytes), aside = path + L".aside";
        OpenFileInTab(path);
        ASSERT_EQ(DocumentTabs[0].LargeFile, 1);
        ASSERT_TRUE(c.Moved ? MoveFileW(path.c_str(), aside.c_str()) : DeleteFileW(path.c_str())) << GetLastError();
        if (FileExists(path)) {
            // Here a deleted file keeps its name until the last handle lets go of it, and no
            // handle tells that its deletion is pending.
            ASSERT_FALSE(c.Moved);
            TabWindowTest::CloseAllTabs();
            continue;
        }

        Boxes.clear();
        Answer = [](const std::wstring&, UINT) { return IDCANCEL; };
        EXPECT_EQ(CloseTab(0, 0), 0);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(DocumentTabs[0].Modified, 1);
        Answer = [](const std::wstring&, UINT) { return IDYES; };
        EXPECT_EQ(CloseTab(0, 0), 1);
        EXPECT_EQ(Boxes.size(), 2u) << "no failure reported";
        EXPECT_TRUE(ReadFileBytes(path) == bytes) << "the whole file is back";  // not printed: megabytes
        EXPECT_FALSE(TemporaryLeft(path));
        DeleteFileW(path.c_str());
        DeleteFileW(aside.c_str());
    }
}

// The rest not yet loaded lives only in the mapping of a file moved away: a save whose new
// file cannot take the path keeps that mapping instead of letting go of it first.
TEST_F(LargeFileWindowTest, AFailedSaveOfALargeFileMovedAwayKeepsTheRestItMaps) {
    const std::string bytes = NumberedLines(40 * MiB, false);
    const std::wstring path = WriteFile(L"moved.txt", bytes), aside = path + L".aside";
    OpenFileInTab(path);
    ASSERT_EQ(DocumentTabs[0].LargeFile, 1);
    ASSERT_LT(DocumentTabs[0].LargeFileLoaded, bytes.size());
    ASSERT_TRUE(MoveFileW(path.c_str(), aside.c_str())) << GetLastError();
    WriteFileBytes(path, "in the way");
    Answer = [](const std::wstring&, UINT) { return IDYES; };
    {
        HANDLE inTheWay = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(inTheWay, INVALID_HANDLE_VALUE);
        SaveDocument(0, 0);
        CloseHandle(inTheWay);
    }
    ASSERT_FALSE(Boxes.empty());
    EXPECT_NE(Boxes.back().Text.find(L"Unable to save"), std::wstring::npos) << Boxes.back().Text;
    EXPECT_EQ(ReadFileBytes(path), "in the way");
    EXPECT_EQ(DocumentTabs[0].LargeFileTruncated, 0);
    ASSERT_TRUE(DeleteFileW(path.c_str()));

    SaveDocument(0, 0);
    EXPECT_EQ(DocumentTabs[0].Modified, 0);
    EXPECT_TRUE(ReadFileBytes(path) == bytes) << "every byte, the rest from the mapping";  // not printed: megabytes
    DeleteFileW(aside.c_str());
}

TEST_F(LargeFileWindowTest, TailSaveFailureLeavesEverythingThenSuccessKeepsLazyLoadingAligned) {
    std::string bytes = NumberedLines(40 * MiB, true);
    const std::wstring path = WriteFile(L"tail.txt", bytes);
    OpenFileInTab(path);
    DocumentTab& tab = DocumentTabs[0];
    ASSERT_EQ(tab.LargeFile, 1);
    ReplaceRange(tab.Editor, 5, 0, "X");  // one more byte: no longer an in-place save
    const std::string edited = EditorBytes(tab.Editor);
    tab.Modified = 1;

    {
        MappedFile holder(path);  // the rename over it fails
        ASSERT_TRUE(holder.Held());
        EXPECT_EQ(SaveLargeFileWithTail(tab, path), 0);
    }
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_FALSE(TemporaryLeft(path));
    EXPECT_EQ(tab.LargeFile, 1);
    EXPECT_NE(tab.LargeFileView.Data, nullptr);
    EXPECT_EQ(tab.LargeFileLoaded, 32 * MiB);
    EXPECT_EQ(tab.LargeFileView.Size, 40 * MiB);
    EXPECT_EQ(EditorBytes(tab.Editor), edited);
    EXPECT_EQ(SaveNestingDepth, 0);

    SaveDocument(0, 0);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(tab.Modified, 0);
    bytes.insert(3 + 5, "X");
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_FALSE(TemporaryLeft(path));
    EXPECT_EQ(tab.LargeFile, 1);
    EXPECT_EQ(tab.LargeFileView.Size, 40 * MiB + 1);
    EXPECT_EQ(tab.LargeFileLoaded, 32 * MiB + 1);
    LoadNextLargeFileStep(tab);
    EXPECT_EQ(tab.LargeFileLoaded, 40 * MiB + 1);
    EXPECT_EQ(EditorBytes(tab.Editor), bytes.substr(3));  // nothing repeated, nothing skipped
}

TEST_F(LargeFileWindowTest, MappedHexDocumentIsPatchedInPlaceOrCopiedAndKeepsPatchesOnFailure) {
    HexInPlaceMinimum = 1 * MiB;
    std::string bytes(9 * MiB, 'h');
    bytes[0] = '\xFF';
    bytes[1] = '\xFE';
    const std::wstring path = WriteFile(L"data.bin", bytes);
    const FileId before = IdOf(path);
    OpenFileInTab(path);
    DocumentTab& tab = DocumentTabs[0];
    ASSERT_EQ(tab.Hex.Mapped, 1);

    tab.Hex.Patches[100] = 'A';
    tab.Hex.Patches[100 + 10240] = 'B';
    tab.Hex.Patches[5 * MiB] = 'C';
    tab.Modified = 1;
    SaveDocument(0, 0);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(tab.Modified, 0);
    bytes[100] = 'A';
    bytes[100 + 10240] = 'B';
    bytes[5 * MiB] = 'C';
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_TRUE(IdOf(path) == before);
    EXPECT_EQ(tab.Hex.Patches.size(), 3u);  // they equal the file now

    // A failed copy keeps the unsaved byte changes and is reported, even after an old cancel.
    const std::wstring busy = WriteFile(L"busy.bin", "old");
    tab.Hex.Patches[7] = 'D';
    tab.Modified = 1;
    SaveCancelRequested = 1;
    SaveDialogChoice = [&] { return busy; };
    {
        MappedFile holder(busy);
        SaveDocument(0, 1);
    }
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, L"Unable to save the file. Check permissions, file usage, and the target folder.");
    EXPECT_EQ(ReadFileBytes(busy), "old");
    EXPECT_FALSE(TemporaryLeft(busy));
    EXPECT_EQ(tab.Path, path);
    EXPECT_EQ(tab.Hex.Mapped, 1);
    EXPECT_EQ(tab.Hex.View.Size, 9 * MiB);
    EXPECT_EQ(tab.Hex.Patches.count(7), 1u);
    EXPECT_EQ(tab.Modified, 1);

    const std::wstring copy = PathIn(L"copy.bin");
    SaveDialogChoice = [&] { return copy; };
    SaveDocument(0, 1);
    EXPECT_EQ(Boxes.size(), 1u);
    bytes[7] = 'D';
    EXPECT_EQ(ReadFileBytes(copy), bytes);
    EXPECT_EQ(ReadFileBytes(path).substr(0, 8), std::string("\xFF\xFEhhhhhh", 8));  // the original is untouched
    EXPECT_EQ(tab.Path, copy);
    EXPECT_EQ(tab.Hex.Mapped, 1);
    EXPECT_TRUE(tab.Hex.Patches.empty());
    EXPECT_EQ(tab.Modified, 0);
}
