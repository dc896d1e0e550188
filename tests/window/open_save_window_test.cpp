// Opening files into tabs, saving them and reloading them, with real editors and files.
#include "tab_window_fixture.h"

#include <algorithm>
#include <functional>
#include <set>

#include "base/paths.h"
#include "documents/encoding.h"
#include "documents/file_read.h"
#include "documents/language_ids.h"
#include "documents/settings.h"
#include "editor/hex_view.h"
#include "tools/build_runner.h"
#include "ui/shortcuts.h"

using OpenSaveWindowTest = TabWindowTest;

namespace {

// Opening name from a second tab activates the first one, which shows the same file; the
// second tab and any tab the open added are closed again.
void ExpectOpensTheFirstTab(const std::wstring& name, HWND host) {
    OpenNewTab(L"", host);
    OpenFileInTab(name);
    EXPECT_EQ(DocumentTabs.size(), 2u) << Narrow(name);
    EXPECT_EQ(ActiveTabIndex, 0) << Narrow(name);
    while (DocumentTabs.size() > 1) CloseTab(static_cast<int>(DocumentTabs.size()) - 1, 0);
}

}  // namespace

namespace {
// Holds a file open without sharing, so nobody else can read or replace it.
struct ExclusiveLock {
    HANDLE File;
    explicit ExclusiveLock(const std::wstring& path)
        : File(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~ExclusiveLock() {
        if (File != INVALID_HANDLE_VALUE) CloseHandle(File);
    }
};
}  // namespace

TEST_F(OpenSaveWindowTest, OpeningAPathThatIsOpenActivatesItsTabWhateverTheCase) {
    const std::wstring path = WriteFile(L"Mixed.TXT", "one");
    OpenFileInTab(path);
    OpenNewTab(L"", Host);
    ASSERT_EQ(ActiveTabIndex, 1);
    std::wstring other = path;
    std::transform(other.begin(), other.end(), other.begin(), ::towlower);
    OpenFileInTab(other);
    EXPECT_EQ(DocumentTabs.size(), 2u);
    EXPECT_EQ(ActiveTabIndex, 0);

    OpenFileInTab(L"");  // no path: not taken for the untitled tab
    EXPECT_EQ(DocumentTabs.size(), 2u);
    EXPECT_EQ(ActiveTabIndex, 0);
}

// Sets the process's current folder for a scope.
struct CurrentFolder {
    std::wstring Saved;
    explicit CurrentFolder(const std::wstring& folder) {
        wchar_t buffer[MAX_PATH * 4] = {};
        GetCurrentDirectoryW(MAX_PATH * 4, buffer);
        Saved = buffer;
        SetCurrentDirectoryW(folder.c_str());
    }
    ~CurrentFolder() { SetCurrentDirectoryW(Saved.c_str()); }
};

TEST_F(OpenSaveWindowTest, EverySpellingOfAnOpenFileActivatesItsOneTab) {
    CreateDirectoryW(PathIn(L"src").c_str(), nullptr);
    CreateDirectoryW(PathIn(L"inc").c_str(), nullptr);
    const std::wstring path = WriteFile(L"src\\foo.h", "one");
    OpenFileInTab(path);
    ASSERT_EQ(DocumentTabs.size(), 1u);
    const CurrentFolder current(PathIn(L"inc"));
    const std::wstring spellings[] = {
        Folder + L"\\src/foo.h",          // as a build tool prints it
        L"..\\src\\foo.h",                // relative to the current folder
        L"../src/./foo.h",
        Folder + L"\\inc\\..\\src\\foo.h",
        Folder + L"\\SRC\\FOO.H",
        Folder + L"\\src\\foo.h.",        // trailing dots and blanks name the same file
        Folder + L"\\src\\foo.h  ",
        L"\\\\?\\" + path,               // the length-limit prefix
    };
    for (const std::wstring& spelling : spellings) ExpectOpensTheFirstTab(spelling, Host);
    EXPECT_EQ(DocumentTabs[0].Path, path);

    // A relative path opens with its full path, in the case it was written, and saves there.
    CloseTab(0, 0);
    OpenFileInTab(L"..\\SRC\\foo.h");
    ASSERT_EQ(DocumentTabs.size(), 1u);
    EXPECT_EQ(DocumentTabs[0].Path, Folder + L"\\SRC\\foo.h");
    EXPECT_EQ(DocumentTabs[0].Title, L"foo.h");
    EXPECT_EQ(GetEditorTextW(DocumentTabs[0].Editor), L"one");
    {
        const CurrentFolder elsewhere(Folder);  // the folder changes, the tab's file does not
        SetEditorTextW(DocumentTabs[0].Editor, L"two");
        SaveDocument(0, 0);
    }
    EXPECT_EQ(ReadFileBytes(path), "two");
}

// Another name of one file finds the tab that shows it by the file's identity, where the paths
// differ; otherwise edits in one tab would be saved over the other's.
TEST_F(OpenSaveWindowTest, AnotherNameOfAnOpenFileActivatesItsOneTab) {
    const std::wstring path = WriteFile(L"long file name.txt", "one");
    const std::wstring hardLink = PathIn(L"hard link.txt");
    ASSERT_TRUE(CreateHardLinkW(hardLink.c_str(), path.c_str(), nullptr));
    std::vector<std::wstring> names = {hardLink, L"\\\\?\\" + hardLink};
    wchar_t shortName[MAX_PATH] = {};
    const DWORD shortLength = GetShortPathNameW(path.c_str(), shortName, MAX_PATH);
    if (shortLength > 0 && shortLength < MAX_PATH && !SameFilePath(shortName, path)) names.push_back(shortName);
    else ADD_FAILURE() << "no short name to try";
    const std::wstring folderLink = MakeTempFolder(L"aside") + L"\\to tabs";
    if (MakeFolderLink(folderLink, Folder)) names.push_back(folderLink + L"\\long file name.txt");
    else ADD_FAILURE() << "no folder link to try";
    OpenFileInTab(path);
    ASSERT_EQ(DocumentTabs.size(), 1u);
    SetEditorTextW(DocumentTabs[0].Editor, L"edited");
    DocumentTabs[0].Modified = 1;
    for (const std::wstring& name : names) ExpectOpensTheFirstTab(name, Host);
    EXPECT_EQ(DocumentTabs[0].Path, path);
    EXPECT_EQ(GetEditorTextW(DocumentTabs[0].Editor), L"edited");

    // Other files, missing ones and untitled tabs match nothing.
    CloseAllTabs();
    const std::wstring other = WriteFile(L"other.txt", "two");
    const std::wstring gone = PathIn(L"gone.txt"), goneToo = PathIn(L"gone too.txt");
    OpenNewTab(L"", Host);
    OpenFileInTab(gone);
    OpenFileInTab(goneToo);
    OpenFileInTab(path);
    OpenFileInTab(other);
    ASSERT_EQ(DocumentTabs.size(), 5u);
    EXPECT_EQ(DocumentTabs[1].Path, gone);
    EXPECT_EQ(DocumentTabs[2].Path, goneToo);
    EXPECT_EQ(DocumentTabs[4].Path, other);
    EXPECT_EQ(GetEditorTextW(DocumentTabs[4].Editor), L"two");
    OpenFileInTab(hardLink);
    EXPECT_EQ(DocumentTabs.size(), 5u);
    EXPECT_EQ(ActiveTabIndex, 3);
}

TEST_F(OpenSaveWindowTest, TextFileOpensWithEncodingLineEndsAndSnapshot) {
    const std::wstring path = WriteFile(L"a.py", "\xEF\xBB\xBFprint('\xC3\xA9')\r\nx = 1\r\n");
    OpenFileInTab(path);
    ASSERT_EQ(DocumentTabs.size(), 1u);
    const DocumentTab& tab = DocumentTabs[0];
    EXPECT_EQ(tab.Path, path);
    EXPECT_EQ(tab.Title, L"a.py");
    EXPECT_EQ(tab.Encoding, EncodingUtf8Bom);
    EXPECT_EQ(tab.Eol, EolCrlf);
    EXPECT_EQ(EditorBytes(tab.Editor), "print('\xC3\xA9')\r\nx = 1\r\n");
    EXPECT_EQ(tab.SavedText.Text(), L"print('\u00e9')\r\nx = 1\r\n");
    EXPECT_EQ(tab.SavedTextValid, 1);
    uint64_t size = 0;
    EXPECT_EQ(tab.FileTime, GetFileStamp(path, size)) << "the stamp of the file as read";
    EXPECT_NE(tab.FileTime, 0u);
    EXPECT_EQ(tab.FileSize, 23u);
    EXPECT_EQ(tab.Modified, 0);
    EXPECT_EQ(SendMessageW(tab.Editor, SCI_CANUNDO, 0, 0), 0);
    EXPECT_EQ(ProgrammaticTextChange, 0);
    EXPECT_TRUE(Boxes.empty());

    const std::wstring latin = WriteFile(L"latin.txt", "caf\xE9\n");  // not UTF-8: the code page
    OpenFileInTab(latin);
    EXPECT_EQ(DocumentTabs[1].Encoding, EncodingAnsi);
    EXPECT_EQ(DocumentTabs[1].Eol, EolLf);
    EXPECT_EQ(GetEditorTextW(DocumentTabs[1].Editor), DocumentTabs[1].SavedText.Text());
}

TEST_F(OpenSaveWindowTest, EmptyFileIsUtf8WithCrLf) {
    const std::wstring path = WriteFile(L"empty.txt", "");
    OpenFileInTab(path);
    ASSERT_EQ(DocumentTabs.size(), 1u);
    EXPECT_EQ(DocumentTabs[0].Path, path);
    EXPECT_EQ(DocumentTabs[0].Encoding, EncodingUtf8);
    EXPECT_EQ(DocumentTabs[0].Eol, EolCrlf);
    EXPECT_EQ(DocumentTabs[0].Hex.Shown, 0);
    EXPECT_EQ(EditorBytes(DocumentTabs[0].Editor), "");
    EXPECT_NE(DocumentTabs[0].FileTime, 0u) << "an empty file is stamped too, so its changes are noticed";
    EXPECT_EQ(DocumentTabs[0].FileSize, 0u);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(OpenSaveWindowTest, NulBytesOpenTheHexViewUnlessTheFileIsUtf16) {
    const std::string binary("MZ\0\x01text", 7);
    OpenFileInTab(WriteFile(L"tool.bin", binary));
    const DocumentTab& hex = DocumentTabs[0];
    EXPECT_EQ(hex.Hex.Shown, 1);
    EXPECT_EQ(hex.Hex.Mapped, 0);
    EXPECT_EQ(std::string(hex.Hex.Bytes.begin(), hex.Hex.Bytes.end()), binary);
    EXPECT_EQ(hex.Encoding, 0);
    EXPECT_EQ(hex.Hex.SavedStateValid, 1);
    EXPECT_FALSE(IsWindowVisible(hex.Editor));
    EXPECT_EQ(EditorReadOnly(hex.Editor), 1);

    const std::string utf16("\xFF\xFEh\0i\0\n\0", 8);
    OpenFileInTab(WriteFile(L"wide.txt", utf16));
    const DocumentTab& text = DocumentTabs[1];
    EXPECT_EQ(text.Hex.Shown, 0);
    EXPECT_EQ(text.Encoding, EncodingUtf16Le);
    EXPECT_EQ(text.Eol, EolLf);
    EXPECT_EQ(GetEditorTextW(text.Editor), L"hi\n");
    EXPECT_TRUE(IsWindowVisible(text.Editor));
}

TEST_F(OpenSaveWindowTest, EightMebibytesAreReadWholeOneByteMoreIsALargeFile) {
    std::string bytes(8388608, 'a');
    for (size_t i = 100; i < bytes.size(); i += 100) bytes[i] = '\n';
    const std::wstring exact = WriteFile(L"exact.txt", bytes);
    OpenFileInTab(exact);
    ASSERT_EQ(DocumentTabs.size(), 1u);
    EXPECT_EQ(DocumentTabs[0].LargeFile, 0);
    EXPECT_EQ(DocumentTabs[0].SavedTextValid, 1);
    EXPECT_EQ(SendMessageW(DocumentTabs[0].Editor, SCI_GETLENGTH, 0, 0), 8388608);

    bytes.push_back('z');
    const std::wstring larger = WriteFile(L"larger.txt", bytes);
    OpenFileInTab(larger);
    ASSERT_EQ(DocumentTabs.size(), 2u);
    const DocumentTab& tab = DocumentTabs[1];
    EXPECT_EQ(tab.SavedTextValid, 0);  // never a whole-text snapshot
    if (!tab.LargeFile && !tab.Hex.Shown) {
        // Neither mapped as text nor as bytes: the user is told, and the tab, left empty, is not
        // bound to the file, so saving it cannot overwrite the file.
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, L"The large file is not recognizable UTF-8 text, and a HEX mapping could not be created.");
        EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_ICONERROR));
        EXPECT_TRUE(tab.Path.empty());
        EXPECT_EQ(tab.Title, L"larger.txt");
        EXPECT_EQ(SendMessageW(tab.Editor, SCI_GETUNDOCOLLECTION, 0, 0), 1);  // an editor that works as usual
        SetEditorTextW(DocumentTabs[1].Editor, L"typed");
        DocumentTabs[1].Modified = 1;
        SaveDocument(1, 0);
        EXPECT_EQ(SaveDialogCalls, 1);  // asks for a name instead
        EXPECT_EQ(ReadFileBytes(larger), bytes);
    }
}

TEST_F(OpenSaveWindowTest, UnreadableFileLeavesATabThatCannotOverwriteIt) {
    const std::wstring path = WriteFile(L"busy.txt", "precious");
    {
        ExclusiveLock lock(path);
        ASSERT_NE(lock.File, INVALID_HANDLE_VALUE);
        OpenFileInTab(path);
    }
    ASSERT_EQ(DocumentTabs.size(), 1u);
    EXPECT_TRUE(DocumentTabs[0].Path.empty());
    EXPECT_EQ(DocumentTabs[0].Title, L"busy.txt");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, L"Unable to read the file:\n" + path);

    SetEditorTextW(DocumentTabs[0].Editor, L"");
    DocumentTabs[0].Modified = 1;
    SaveDocument(0, 0);
    EXPECT_EQ(SaveDialogCalls, 1);
    EXPECT_EQ(ReadFileBytes(path), "precious");

    // Once readable, opening it again gives a normal tab.
    OpenFileInTab(path);
    ASSERT_EQ(DocumentTabs.size(), 2u);
    EXPECT_EQ(DocumentTabs[1].Path, path);
    EXPECT_EQ(GetEditorTextW(DocumentTabs[1].Editor), L"precious");
}

TEST_F(OpenSaveWindowTest, MissingFileOpensEmptyAndBoundToItsPath) {
    const std::wstring path = PathIn(L"not-yet.txt");
    OpenFileInTab(path);
    ASSERT_EQ(DocumentTabs.size(), 1u);
    EXPECT_EQ(DocumentTabs[0].Path, path);
    EXPECT_EQ(DocumentTabs[0].FileTime, 0u);
    EXPECT_TRUE(Boxes.empty());
    SetEditorTextW(DocumentTabs[0].Editor, L"new");

    // Another program made the file meanwhile: it is not replaced without asking.
    WriteFileBytes(path, "made elsewhere");
    SaveDocument(0, 0);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].Text.find(L"changed by another program"), std::wstring::npos);
    EXPECT_EQ(ReadFileBytes(path), "made elsewhere");

    DeleteFileW(path.c_str());
    SaveDocument(0, 0);
    EXPECT_EQ(ReadFileBytes(path), "new");
    EXPECT_EQ(Boxes.size(), 1u);
}

TEST_F(OpenSaveWindowTest, TextAfterANulCharacterSurvivesLoadAndSave) {
    // UTF-16 may hold U+0000; the editor holds it as a NUL byte.
    const std::string utf16("\xFF\xFE" "a\0\0\0b\0\r\0\n\0", 12);
    const std::wstring path = WriteFile(L"nul16.txt", utf16);
    OpenFileInTab(path);
    const DocumentTab& tab = DocumentTabs[0];
    ASSERT_EQ(tab.Encoding, EncodingUtf16Le);
    EXPECT_EQ(EditorBytes(tab.Editor), std::string("a\0b\r\n", 5));
    EXPECT_EQ(tab.SavedText.Text(), std::wstring(L"a\0b\r\n", 5));

    DocumentTabs[0].Modified = 1;
    SaveDocument(0, 0);
    EXPECT_EQ(DocumentTabs[0].Modified, 0);
    EXPECT_EQ(ReadFileBytes(path), utf16);
    EXPECT_EQ(DocumentTabs[0].SavedText.Text(), std::wstring(L"a\0b\r\n", 5));
}

TEST_F(OpenSaveWindowTest, SavesWriteTheEncodingsBytesAndKeepTheLineEndKind) {
    struct Case {
        int encoding;
        std::string expected;
    };
    const Case cases[] = {
        {EncodingUtf8, "x\xC3\xA9\r\ny\r\n"},
        {EncodingUtf8Bom, "\xEF\xBB\xBFx\xC3\xA9\r\ny\r\n"},
        {EncodingUtf16Le, std::string("\xFF\xFEx\0\xE9\0\r\0\n\0y\0\r\0\n\0", 16)},
        {EncodingUtf16Be, std::string("\xFE\xFF\0x\0\xE9\0\r\0\n\0y\0\r\0\n", 16)},
    };
    for (const Case& c : cases) {
        const std::wstring path = PathIn(L"enc" + std::to_wstring(c.encoding) + L".txt");
        OpenNewTab(L"", Host);
        DocumentTab& tab = DocumentTabs.back();
        tab.Encoding = c.encoding;
        tab.Eol = EolLf;
        SetEditorTextW(tab.Editor, L"x\u00e9\r\ny\r\n");
        tab.Modified = 1;
        SaveDialogChoice = [&] { return path; };
        SaveDocument(ActiveTabIndex, 0);
        const DocumentTab& saved = DocumentTabs.back();
        EXPECT_EQ(ReadFileBytes(path), c.expected) << c.encoding;
        EXPECT_EQ(saved.Modified, 0);
        EXPECT_EQ(saved.Path, path);
        EXPECT_EQ(saved.Title, L"enc" + std::to_wstring(c.encoding) + L".txt");
        EXPECT_EQ(saved.Eol, EolCrlf);
        EXPECT_EQ(saved.SavedText.Text(), L"x\u00e9\r\ny\r\n");
        EXPECT_NE(saved.FileTime, 0u);
        EXPECT_EQ(saved.FileSize, c.expected.size());
    }
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(OpenSaveWindowTest, HexViewAfterASaveShowsTheFileThenTheSavedText) {
    // The tab keeps what it saved; entering the hex view maps the new file and leaving it
    // unchanged shows that saved text again, in every encoding.
    struct Case {
        int encoding;
        std::wstring text;
        std::string file;
        int eol;
    };
    const Case cases[] = {
        {EncodingUtf8, std::wstring(L"x\u00e9\u4e2d\0y\r\nz\n", 9), std::string("x\xC3\xA9\xE4\xB8\xAD\0y\r\nz\n", 12),
         EolMixed},
        {EncodingUtf8Bom, L"\u4e2d\n\n", "\xEF\xBB\xBF\xE4\xB8\xAD\n\n", EolLf},
        {EncodingUtf16Le, std::wstring(L"\u00e9\0\r\n", 4), std::string("\xFF\xFE\xE9\0\0\0\r\0\n\0", 10), EolCrlf},
        {EncodingUtf16Be, L"a\rb\r", std::string("\xFE\xFF\0a\0\r\0b\0\r", 10), EolCr},
        {EncodingAnsi, L"ab\r\n", "ab\r\n", EolCrlf},
        {EncodingGbk, L"\u4e2d\n", "\xD6\xD0\n", EolLf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        const std::wstring path = WriteFile(L"hex" + std::to_wstring(c.encoding) + L".txt", "old text\r\n");
        OpenFileInTab(path);
        const int index = ActiveTabIndex;
        HWND editor = DocumentTabs[index].Editor;
        DocumentTabs[index].Encoding = c.encoding;
        SetEditorTextW(editor, c.text);
        DocumentTabs[index].Modified = 1;
        SaveDocument(index, 0);
        const DocumentTab& tab = DocumentTabs[index];  // the save may have moved the list
        ASSERT_EQ(tab.Modified, 0);
        EXPECT_EQ(ReadFileBytes(path), c.file);
        EXPECT_EQ(tab.Eol, c.eol);

        ToggleHexView();
        ASSERT_EQ(tab.Hex.Shown, 1);
        EXPECT_EQ(tab.Hex.Mapped, 1);
        std::string shown;
        for (uint64_t i = 0; i < HexSizeOf(tab); ++i) shown.push_back(static_cast<char>(HexGetByte(tab, i)));
        EXPECT_EQ(shown, c.file);

        ToggleHexView();
        ASSERT_EQ(tab.Hex.Shown, 0);
        EXPECT_EQ(EditorBytes(editor), Utf16ToUtf8(c.text));
        EXPECT_EQ(tab.Modified, 0);
        EXPECT_EQ(tab.Encoding, c.encoding);
    }
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(OpenSaveWindowTest, LargeAndSmallUtf8SavesKeepExactlyTheBytesTheyWrote) {
    // Large documents are written from the editor's buffer while they are copied; each save
    // reuses the buffer of the saved text before it, whatever its size. Without a second
    // thread to be had, the copy is taken after the write.
    std::string large;
    while (large.size() < 3 * 1048576) large += "line \xE4\xB8\xAD of text\n";
    const std::wstring path = WriteFile(L"large.txt", "x");
    OpenFileInTab(path);
    struct Step {
        int encoding;
        std::string text;
        int eol;
    };
    const Step steps[] = {
        {EncodingUtf8Bom, large, EolLf},
        {EncodingUtf8, large + "end\r\n", EolMixed},
        {EncodingUtf8, "small\r\n", EolCrlf},
        {EncodingUtf8, large.substr(0, 2 * 1048576) + "\r", EolMixed},
    };
    for (const int threadsAllowed : {-1, 0}) {
        ThreadStartLimit limit(threadsAllowed);
        for (const Step& step : steps) {
            SCOPED_TRACE(threadsAllowed ? "threads" : "no thread");
            SCOPED_TRACE(step.text.size());
            HWND editor = DocumentTabs[0].Editor;
            SendMessageW(editor, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(step.text.c_str()));
            // An edit at the start leaves the editor's gap there, away from the end.
            SendMessageW(editor, SCI_INSERTTEXT, 0, reinterpret_cast<LPARAM>("#"));
            SendMessageW(editor, SCI_DELETERANGE, 0, 1);
            DocumentTabs[0].Encoding = step.encoding;
            DocumentTabs[0].Modified = 1;
            SaveDocument(0, 0);
            const DocumentTab& tab = DocumentTabs[0];
            ASSERT_EQ(tab.Modified, 0);
            const std::string mark = step.encoding == EncodingUtf8Bom ? "\xEF\xBB\xBF" : "";
            EXPECT_TRUE(ReadFileBytes(path) == mark + step.text);
            EXPECT_EQ(tab.SavedTextValid, 1);
            EXPECT_TRUE(tab.SavedText.Utf8 == step.text);
            EXPECT_EQ(tab.Eol, step.eol);
            EXPECT_TRUE(EditorBytes(editor) == step.text);
        }
    }
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(OpenSaveWindowTest, FailedSaveThenUndoToTheSavePointShowsTheFileAfterTheHexView) {
    // A failed save has already put the new text where the saved one was: back at the save
    // point, the hex view must not bring that text back as if it were the file's.
    const std::wstring path = WriteFile(L"kept.txt", "saved\r\n");
    OpenFileInTab(path);
    HWND editor = DocumentTabs[0].Editor;
    SendMessageW(editor, SCI_APPENDTEXT, 4, reinterpret_cast<LPARAM>("more"));
    DocumentTabs[0].Modified = 1;
    {
        ExclusiveLock lock(path);  // the rename over it fails
        SaveDocument(0, 0);
    }
    ASSERT_EQ(Boxes.size(), 1u);  // unable to save
    ASSERT_EQ(DocumentTabs[0].Modified, 1);
    EXPECT_EQ(ReadFileBytes(path), "saved\r\n");
    SendMessageW(editor, SCI_UNDO, 0, 0);
    ASSERT_EQ(EditorBytes(editor), "saved\r\n");
    DocumentTabs[0].Modified = 0;  // what the main window's save-point handling would set

    ToggleHexView();
    ASSERT_EQ(DocumentTabs[0].Hex.Mapped, 1);
    ToggleHexView();
    EXPECT_EQ(EditorBytes(editor), "saved\r\n");
    EXPECT_EQ(DocumentTabs[0].Modified, 0);
}

TEST_F(OpenSaveWindowTest, HexViewRoundTripKeepsTextAfterANulCharacter) {
    // A file with a NUL byte opens as bytes; once shown as text, a second trip through the hex
    // view must bring back the whole text, not the part before the NUL.
    const std::string bytes("a\0b\r\n", 5);
    const std::wstring path = WriteFile(L"zero.bin", bytes);
    OpenFileInTab(path);
    DocumentTab& tab = DocumentTabs[0];
    ASSERT_EQ(tab.Hex.Shown, 1);
    ToggleHexView();
    ASSERT_EQ(EditorBytes(tab.Editor), bytes);
    ASSERT_EQ(tab.Modified, 0);
    ToggleHexView();
    ASSERT_EQ(tab.Hex.Shown, 1);
    ToggleHexView();
    EXPECT_EQ(EditorBytes(tab.Editor), bytes);
    EXPECT_EQ(tab.Modified, 0);
    EXPECT_EQ(ReadFileBytes(path), bytes);
}

TEST_F(OpenSaveWindowTest, CodePageSaveAsksBeforeCharactersAreLost) {
    if (GetACP() == CP_UTF8 || GetACP() == 936) GTEST_SKIP() << "the ANSI code page holds these characters";
    const std::wstring path = WriteFile(L"ansi.txt", "old");
    OpenFileInTab(path);
    DocumentTab& tab = DocumentTabs[0];
    tab.Encoding = EncodingAnsi;
    SetEditorTextW(tab.Editor, L"caf\u00e9 \u4e2d\u6587");
    tab.Modified = 1;

    Answer = [](const std::wstring&, UINT) { return IDNO; };
    SaveDocument(0, 0);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].Text.find(L"replaced by '?'"), std::wstring::npos);
    EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_ICONWARNING | MB_YESNO));
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_EQ(DocumentTabs[0].Modified, 1);

    Answer = [](const std::wstring&, UINT) { return IDYES; };
    SaveDocument(0, 0);
    EXPECT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(DocumentTabs[0].Modified, 0);
    const std::string written = ReadFileBytes(path);
    EXPECT_EQ(written.substr(0, 4), "caf\xE9");
    EXPECT_NE(written.find('?'), std::string::npos);
}

TEST_F(OpenSaveWindowTest, ReadOnlyFileRefusesSaveButSaveAsWorks) {
    const std::wstring path = WriteFile(L"ro.txt", "keep");
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    OpenFileInTab(path);
    DocumentTab& tab = DocumentTabs[0];
    SendMessageW(tab.Editor, SCI_SETREADONLY, 0, 0);
    SetEditorTextW(tab.Editor, L"changed");
    tab.Modified = 1;
    SaveDocument(0, 0);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, L"The file is read-only; use Save As.");
    EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(ReadFileBytes(path), "keep");
    EXPECT_EQ(DocumentTabs[0].Modified, 1);

    const std::wstring copy = PathIn(L"copy.txt");
    SaveDialogChoice = [&] { return copy; };
    SaveDocument(0, 1);
    EXPECT_EQ(ReadFileBytes(copy), "changed");
    EXPECT_EQ(DocumentTabs[0].Path, copy);
    EXPECT_EQ(DocumentTabs[0].ReadOnlyByAttribute, 0);
    EXPECT_EQ(EditorReadOnly(DocumentTabs[0].Editor), 0);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);

    // Made read-only while open: refused the same way, and Save As onto it fails.
    SetEditorTextW(DocumentTabs[0].Editor, L"changed again");
    DocumentTabs[0].Modified = 1;
    SetFileAttributesW(copy.c_str(), FILE_ATTRIBUTE_READONLY);
    SaveDocument(0, 0);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].Text, L"The file is read-only; use Save As.");
    EXPECT_EQ(ReadFileBytes(copy), "changed");
    EXPECT_EQ(DocumentTabs[0].Modified, 1);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    SaveDialogChoice = [&] { return path; };
    SaveDocument(0, 1);
    ASSERT_EQ(Boxes.size(), 3u);
    EXPECT_EQ(Boxes[2].Text, L"Unable to save the file. Check permissions, file usage, and the target folder.");
    EXPECT_EQ(ReadFileBytes(path), "keep");
    EXPECT_EQ(DocumentTabs[0].Path, copy);
    SetFileAttributesW(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(OpenSaveWindowTest, SaveAsUnderANewExtensionColoursTheTextForItsLanguage) {
    OpenNewTab(L"", Host);
    DocumentTab& tab = DocumentTabs.back();
    SetEditorTextW(tab.Editor, L"def f():\n    return 1\n");
    char lexer[32] = {};
    SendMessageW(tab.Editor, SCI_GETLEXERLANGUAGE, 0, reinterpret_cast<LPARAM>(lexer));
    EXPECT_STREQ(lexer, "null");
    SaveDialogChoice = [&] { return PathIn(L"script.py"); };
    SaveDocument(static_cast<int>(DocumentTabs.size()) - 1, 1);
    ASSERT_EQ(DocumentTabs.back().Path, PathIn(L"script.py"));
    SendMessageW(DocumentTabs.back().Editor, SCI_GETLEXERLANGUAGE, 0, reinterpret_cast<LPARAM>(lexer));
    EXPECT_STREQ(lexer, "python");
    SendMessageW(DocumentTabs.back().Editor, SCI_COLOURISE, 0, -1);
    EXPECT_NE(SendMessageW(DocumentTabs.back().Editor, SCI_GETSTYLEINDEXAT, 0, 0), 0) << "'def' is styled";
}

TEST_F(OpenSaveWindowTest, FailedSaveLeavesTheTargetAndNoTemporaryFile) {
    const std::wstring path = WriteFile(L"target.txt", "original");
    OpenFileInTab(path);
    SetEditorTextW(DocumentTabs[0].Editor, L"replacement");
    DocumentTabs[0].Modified = 1;
    {
        MappedFile mapped(path);
        ASSERT_TRUE(mapped.Held());
        SaveDocument(0, 0);
    }
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, L"Unable to save the file. Check permissions, file usage, and the target folder.");
    EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(ReadFileBytes(path), "original");
    EXPECT_FALSE(FileExists(path + L".vyrtmp"));
    EXPECT_EQ(DocumentTabs[0].Modified, 1);

    // A missing folder fails the same way.
    SaveDialogChoice = [&] { return PathIn(L"no-such-folder\\x.txt"); };
    SaveDocument(0, 1);
    EXPECT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(DocumentTabs[0].Path, path);
}

// A file of the user's named like the save's temporary file is not the save's to replace.
TEST_F(OpenSaveWindowTest, AUsersFileWithTheTemporaryNameSurvivesSavesAndFailedSaves) {
    const std::string theirs = "kept \x01\x02 byte for byte\r\n";
    const struct {
        const char* Name;
        const wchar_t* File;
        std::string Bytes;
    } cases[] = {
        {"text", L"x.txt", "text\r\n"},
        {"hex bytes", L"x.bin", std::string("\x01\x00\x02", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CloseAllTabs();
        Boxes.clear();
        const std::wstring path = WriteFile(c.File, c.Bytes);
        const std::wstring named = path + L".vyrtmp";
        WriteFileBytes(named, theirs);
        OpenFileInTab(path);
        DocumentTab& tab = DocumentTabs[0];
        if (tab.Hex.Shown) {
            tab.Hex.Bytes[0] = 0x7F;
            tab.Hex.ChangeCount = 1;
        } else {
            SendMessageW(tab.Editor, SCI_ADDTEXT, 1, reinterpret_cast<LPARAM>("y"));
        }
        tab.Modified = 1;
        {
            MappedFile mapped(path);
            ASSERT_TRUE(mapped.Held());
            SaveDocument(0, 0);
        }
        EXPECT_EQ(Boxes.size(), 1u);  // unable to save
        EXPECT_EQ(ReadFileBytes(path), c.Bytes);
        EXPECT_EQ(ReadFileBytes(named), theirs);
        EXPECT_FALSE(FileExists(path + L".1.vyrtmp"));

        SaveDocument(0, 0);
        EXPECT_EQ(DocumentTabs[0].Modified, 0);
        EXPECT_NE(ReadFileBytes(path), c.Bytes);
        EXPECT_EQ(ReadFileBytes(named), theirs);
        EXPECT_FALSE(FileExists(path + L".1.vyrtmp"));
    }
}

TEST_F(OpenSaveWindowTest, SaveOverAFileAnotherProgramChangedAsksFirst) {
    struct Case {
        const wchar_t* Name;
        std::string Original;
        std::string Theirs;
        std::string Ours;  // what the tab writes
    } cases[] = {
        {L"text.txt", "mine", "theirs, longer", "mine edited"},
        {L"bytes.bin", std::string("\x01\x00\x02", 3), std::string("\x09\x00\x09\x09", 4),
         std::string("\x01\x00\x05", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.Name)));
        CloseAllTabs();
        Boxes.clear();
        const std::wstring path = WriteFile(c.Name, c.Original);
        OpenFileInTab(path);
        DocumentTab* tab = &DocumentTabs[0];
        if (tab->Hex.Shown) {
            tab->Hex.Bytes.assign(c.Ours.begin(), c.Ours.end());
            tab->Hex.ChangeCount = 1;
        } else {
            SetEditorTextW(tab->Editor, std::wstring(c.Ours.begin(), c.Ours.end()));
        }
        tab->Modified = 1;
        TouchLater(path, c.Theirs);

        Answer = [](const std::wstring&, UINT) { return IDNO; };
        SaveDocument(0, 0);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, path +
                                     L" has been changed by another program since it was opened or saved here.\n"
                                     L"Replace it with the tab's text?");
        EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2));
        EXPECT_EQ(ReadFileBytes(path), c.Theirs);
        EXPECT_EQ(DocumentTabs[0].Modified, 1);

        Answer = [](const std::wstring&, UINT) { return IDYES; };
        SaveDocument(0, 0);
        EXPECT_EQ(Boxes.size(), 2u);
        EXPECT_EQ(ReadFileBytes(path), c.Ours);
        EXPECT_EQ(DocumentTabs[0].Modified, 0);

        // The tab's own save is no change by another program.
        DocumentTabs[0].Modified = 1;
        SaveDocument(0, 0);
        EXPECT_EQ(Boxes.size(), 2u);
        EXPECT_EQ(DocumentTabs[0].Modified, 0);
    }

    // A name confirmed in the save dialog is not asked about again.
    const std::wstring other = PathIn(L"other.txt");
    TouchLater(PathIn(L"bytes.bin"), "changed again");
    SaveDialogChoice = [&] { return other; };
    DocumentTabs[0].Modified = 1;
    SaveDocument(0, 1);
    EXPECT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(DocumentTabs[0].Path, other);
}

TEST_F(OpenSaveWindowTest, HexBytesAreSavedThroughATemporaryFile) {
    const std::string binary("\x01\x00\x02\x03", 4);
    const std::wstring path = WriteFile(L"data.bin", binary);
    OpenFileInTab(path);
    DocumentTab& tab = DocumentTabs[0];
    ASSERT_EQ(tab.Hex.Shown, 1);
    tab.Hex.Bytes[3] = 0x7F;
    tab.Hex.ChangeCount = 1;
    tab.Modified = 1;
    {
        MappedFile mapped(path);
        ASSERT_TRUE(mapped.Held());
        SaveDocument(0, 0);
    }
    EXPECT_EQ(ReadFileBytes(path), binary);  // not truncated by the failed save
    EXPECT_FALSE(FileExists(path + L".vyrtmp"));
    EXPECT_EQ(DocumentTabs[0].Modified, 1);

    SaveDocument(0, 0);
    EXPECT_EQ(ReadFileBytes(path), std::string("\x01\x00\x02\x7F", 4));
    EXPECT_EQ(DocumentTabs[0].Hex.ChangeCountAtSave, 1u);
    EXPECT_EQ(DocumentTabs[0].Modified, 0);

    // Every byte deleted: an empty file, and no encoding or line ends to detect.
    DocumentTabs[0].Hex.Bytes.clear();
    DocumentTabs[0].Encoding = EncodingUtf16Le;
    DocumentTabs[0].Modified = 1;
    SaveDocument(0, 0);
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(ReadFileBytes(path), "");
    EXPECT_EQ(DocumentTabs[0].Encoding, 0);
    EXPECT_EQ(DocumentTabs[0].Modified, 0);
}

TEST_F(OpenSaveWindowTest, UnmodifiedMappedHexTabSavedToItsOwnPathWritesNothing) {
    const std::wstring path = WriteFile(L"mapped.bin", std::string("\x00\x01", 2));
    OpenFileInTab(path);
    DocumentTab& tab = DocumentTabs[0];
    ASSERT_EQ(tab.Hex.Shown, 1);
    tab.Hex.Mapped = 1;  // as if shown over a mapping
    {
        ExclusiveLock lock(path);  // any write would fail
        SaveDocument(0, 0);
    }
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(DocumentTabs[0].Modified, 0);
    EXPECT_EQ(ReadFileBytes(path), std::string("\x00\x01", 2));
    DocumentTabs[0].Hex.Mapped = 0;
}

TEST_F(OpenSaveWindowTest, TabsCannotCloseWhileASaveIsUnderWay) {
    OpenNewTab(L"", Host);
    SaveInProgress = 1;  // a large save pumping messages
    EXPECT_EQ(CloseTab(0, 0), 0);
    SaveInProgress = 0;
    EXPECT_EQ(CloseTab(0, 0), 1);
}

TEST_F(OpenSaveWindowTest, SaveFindsItsTabAgainAfterTheDialogMovedTheTabs) {
    OpenNewTab(L"", Host);
    OpenNewTab(L"", Host);
    SetEditorTextW(DocumentTabs[1].Editor, L"second");
    const HWND saved = DocumentTabs[1].Editor;
    const std::wstring target = PathIn(L"moved.txt");
    SaveDialogChoice = [&] {
        // Something run by the dialog's message loop reorders the tabs.
        std::swap(DocumentTabs[0], DocumentTabs[1]);
        ActiveTabIndex = 1;
        return target;
    };
    DocumentTabs[1].Modified = 1;
    SaveDocument(1, 0);
    EXPECT_EQ(ReadFileBytes(target), "second");
    ASSERT_EQ(DocumentTabs[0].Editor, saved);
    EXPECT_EQ(DocumentTabs[0].Path, target);
    EXPECT_EQ(DocumentTabs[0].Modified, 0);
    EXPECT_TRUE(DocumentTabs[1].Path.empty());
    EXPECT_EQ(DocumentTabs[1].Title, L"New File 1");
}

// Two tabs on one file would overwrite each other's saves.
TEST_F(OpenSaveWindowTest, SaveAsOntoAFileOpenInAnotherTabLeavesOneTabOnIt) {
    const std::wstring target = WriteFile(L"Target.txt", "on disk");
    std::wstring otherSpelling = target;
    std::transform(otherSpelling.begin(), otherSpelling.end(), otherSpelling.begin(), ::towlower);
    SaveDialogChoice = [&] { return otherSpelling; };

    // Unmodified, the other tab closes and the saved tab takes the file.
    OpenFileInTab(target);
    OpenNewTab(L"", Host);
    SetEditorTextW(DocumentTabs[1].Editor, L"new text");
    DocumentTabs[1].Modified = 1;
    const HWND saved = DocumentTabs[1].Editor;
    SaveDocument(1, 1);
    ASSERT_EQ(DocumentTabs.size(), 1u);
    EXPECT_EQ(DocumentTabs[0].Editor, saved);
    EXPECT_TRUE(SameFilePath(DocumentTabs[0].Path, target));
    EXPECT_EQ(DocumentTabs[0].Modified, 0);
    EXPECT_EQ(ActiveTabIndex, 0);
    EXPECT_EQ(ReadFileBytes(target), "new text");
    EXPECT_TRUE(Boxes.empty());

    // Holding unsaved changes, or pinned: the save is refused, naming the file, and nothing is lost.
    struct Case {
        const char* Name;
        int Modified, Pinned;
    };
    for (const Case c : {Case{"modified", 1, 0}, Case{"pinned", 0, 1}}) {
        SCOPED_TRACE(c.Name);
        CloseAllTabs();
        Boxes.clear();
        WriteFileBytes(target, "on disk");
        OpenFileInTab(target);
        DocumentTabs[0].Modified = c.Modified;
        DocumentTabs[0].Pinned = c.Pinned;
        OpenNewTab(L"", Host);
        SetEditorTextW(DocumentTabs[1].Editor, L"new text");
        DocumentTabs[1].Modified = 1;
        SaveDocument(1, 1);
        ASSERT_EQ(DocumentTabs.size(), 2u);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, otherSpelling + L" is open in another tab. Close that tab first, or choose another name.");
        EXPECT_EQ(ReadFileBytes(target), "on disk");
        EXPECT_EQ(DocumentTabs[0].Path, target);
        EXPECT_TRUE(DocumentTabs[1].Path.empty());
        EXPECT_EQ(DocumentTabs[1].Modified, 1);
    }

    // Its file gone from disk, the other tab holds the only copy: the save is refused the same
    // way, asking nothing about that tab while the save is under way.
    CloseAllTabs();
    Boxes.clear();
    WriteFileBytes(target, "on disk");
    OpenFileInTab(target);
    ASSERT_TRUE(DeleteFileW(target.c_str()));
    OpenNewTab(L"", Host);
    SetEditorTextW(DocumentTabs[1].Editor, L"new text");
    DocumentTabs[1].Modified = 1;
    SaveDocument(1, 1);
    ASSERT_EQ(DocumentTabs.size(), 2u);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, otherSpelling + L" is open in another tab. Close that tab first, or choose another name.");
    EXPECT_FALSE(FileExists(target));
    EXPECT_EQ(DocumentTabs[0].Modified, 1) << "marked unsaved, so a close asks about it";
    EXPECT_EQ(GetEditorTextW(DocumentTabs[0].Editor), L"on disk");
    EXPECT_EQ(SaveInProgress, 0);
}

// A short name is the very entry the other tab saves to; a hard link is kept with it too.
TEST_F(OpenSaveWindowTest, SaveAsOntoAnotherNameOfAFileOpenInAnotherTabLeavesOneTabOnIt) {
    const std::wstring target = WriteFile(L"save target file.txt", "on disk");
    const std::wstring link = PathIn(L"link.txt");
    ASSERT_TRUE(CreateHardLinkW(link.c_str(), target.c_str(), nullptr));
    wchar_t shortName[MAX_PATH] = {};
    const DWORD shortLength = GetShortPathNameW(target.c_str(), shortName, MAX_PATH);
    ASSERT_TRUE(shortLength > 0 && shortLength < MAX_PATH && !SameFilePath(shortName, target));
    for (const std::wstring& name : {link, std::wstring(shortName)}) {
        SaveDialogChoice = [&] { return name; };
        for (const int modified : {1, 0}) {
            SCOPED_TRACE(Narrow(name) + (modified ? " modified" : " unmodified"));
            CloseAllTabs();
            Boxes.clear();
            WriteFileBytes(target, "on disk");
            if (name == link) {
                DeleteFileW(link.c_str());  // a save through a temporary file splits a hard link
                ASSERT_TRUE(CreateHardLinkW(link.c_str(), target.c_str(), nullptr));
            }
            OpenFileInTab(target);
            DocumentTabs[0].Modified = modified;
            OpenNewTab(L"", Host);
            SetEditorTextW(DocumentTabs[1].Editor, L"new text");
            DocumentTabs[1].Modified = 1;
            SaveDocument(1, 1);
            if (modified) {
                ASSERT_EQ(DocumentTabs.size(), 2u);
                ASSERT_EQ(Boxes.size(), 1u);
                EXPECT_EQ(Boxes[0].Text, name + L" is open in another tab. Close that tab first, or choose another name.");
                EXPECT_EQ(ReadFileBytes(name), "on disk");
                EXPECT_EQ(DocumentTabs[1].Modified, 1);
            } else {
                ASSERT_EQ(DocumentTabs.size(), 1u);
                EXPECT_EQ(DocumentTabs[0].Path, name);
                EXPECT_EQ(ReadFileBytes(name), "new text");
                EXPECT_TRUE(Boxes.empty());
            }
        }
    }
}

// Any spelling of the store's name reloads it; otherwise the program's next write of the store
// would put back the values the user just replaced.
TEST_F(OpenSaveWindowTest, SavingTheSettingsFileUnderAnySpellingReloadsTheSettings) {
    const std::wstring settingsPath = GetSettingsFilePath();
    // The save below is read back as the settings: the values it holds are this test's.
    const EditorSettings settingsBefore = CurrentSettings;
    const int fontSize = CurrentSettings.EditorFontSize;
    OpenNewTab(L"", Host);
    DocumentTabs[0].Encoding = EncodingUtf8Bom;
    SetEditorTextW(DocumentTabs[0].Editor, L"{\n  \"fontSize\": 23,\n  \"tabWidth\": 7\n}\n");
    OpenNewTab(L"", Host);

    SaveDialogChoice = [&] { return PathIn(L"settings.json"); };  // another folder's file of that name
    SaveDocument(0, 1);
    EXPECT_EQ(CurrentSettings.EditorFontSize, fontSize);

    std::wstring otherCase = settingsPath;
    std::transform(otherCase.begin(), otherCase.end(), otherCase.begin(), ::towupper);
    SaveDialogChoice = [&] { return otherCase; };
    SaveDocument(0, 1);
    EXPECT_EQ(CurrentSettings.EditorFontSize, 23);
    // Every open editor is set up again from what was read, not only the one saved.
    for (const DocumentTab& tab : DocumentTabs) {
        EXPECT_EQ(SendMessageW(tab.Editor, SCI_STYLEGETSIZE, STYLE_DEFAULT, 0), 23) << Narrow(tab.Title);
        EXPECT_EQ(SendMessageW(tab.Editor, SCI_GETTABWIDTH, 0, 0), 7) << Narrow(tab.Title);
    }

    CurrentSettings = settingsBefore;
}

TEST_F(OpenSaveWindowTest, SavingTheKeyBindingsOrBuildFileLoadsWhatItNowHolds) {
    const std::wstring savedFolder = CachedSettingsFolder;
    const int savedCached = SettingsFolderCached;
    const std::vector<KeyBinding> savedBindings = KeyBindings;
    const std::vector<BuildRule> savedRules = BuildRules;
    CachedSettingsFolder = Folder + L"\\";
    SettingsFolderCached = 1;
    struct Case {
        const wchar_t* Name;
        const wchar_t* Text;
        std::function<bool()> Loaded;
    };
    const Case cases[] = {
        {L"keybindings.json", L"[{\"key\": \"Ctrl+Shift+B\", \"command\": \"word_count\"}]",
         [] { return KeyBindings.size() == 1 && KeyBindings[0].Vk == 'B' && KeyBindings[0].Command == 145; }},
        {L"build.json", L"{\"rules\": [{\"ext\": [\"txt\"], \"cmd\": \"type\"}]}",
         [] { return BuildRules.size() == 1 && BuildRules[0].CommandTemplate == L"type"; }},
    };
    for (const Case& c : cases) {
        KeyBindings.clear();
        BuildRules.clear();
        OpenNewTab(L"", Host);
        SetEditorTextW(DocumentTabs.back().Editor, c.Text);
        // The same text under another name is only a document.
        SaveDialogChoice = [&] { return PathIn(std::wstring(L"copy of ") + c.Name); };
        SaveDocument(ActiveTabIndex, 1);
        EXPECT_FALSE(c.Loaded()) << Narrow(c.Name);
        // Under any spelling of the store's path, the store is read again.
        std::wstring otherSpelling = CachedSettingsFolder + c.Name;
        std::transform(otherSpelling.begin(), otherSpelling.end(), otherSpelling.begin(), ::towupper);
        SaveDialogChoice = [&] { return otherSpelling; };
        SaveDocument(ActiveTabIndex, 1);
        EXPECT_TRUE(c.Loaded()) << Narrow(c.Name);
    }
    CachedSettingsFolder = savedFolder;
    SettingsFolderCached = savedCached;
    KeyBindings = savedBindings;
    BuildRules = savedRules;
}

// A rename brings a store's file or takes it away: the store is read again either way.
TEST_F(OpenSaveWindowTest, RenamingTheBuildFileToOrAwayFromItsNameReadsTheRulesAgain) {
    const std::wstring savedFolder = CachedSettingsFolder;
    const int savedCached = SettingsFolderCached;
    const std::vector<BuildRule> savedRules = BuildRules;
    CachedSettingsFolder = Folder + L"\\";
    SettingsFolderCached = 1;
    BuildRules.clear();
    OpenFileInTab(WriteFile(L"draft.json", "{\"rules\": [{\"ext\": [\"txt\"], \"cmd\": \"type\"}]}"));
    SaveDialogChoice = [&] { return PathIn(L"build.json"); };
    RenameDocument(ActiveTabIndex);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(BuildRules.size(), 1u) << "the renamed file holds the rules now";
    SaveDialogChoice = [&] { return PathIn(L"old build.json"); };
    RenameDocument(ActiveTabIndex);
    EXPECT_EQ(ActiveTab()->Path, PathIn(L"old build.json"));
    EXPECT_TRUE(BuildRules.empty()) << "no build.json is left to hold rules";
    CachedSettingsFolder = savedFolder;
    SettingsFolderCached = savedCached;
    BuildRules = savedRules;
}

TEST_F(OpenSaveWindowTest, ASaveUnderWayIsNotTakenForAnExternalChange) {
    // A question inside a save pumps messages, and the check on returning to the window may run
    // then: it must neither reload the tab nor ask, or the save would write what it reloaded.
    const int savedAuto = UiIni.AutoReloadExternalChanges;
    UiIni.AutoReloadExternalChanges = 1;
    const std::wstring path = WriteFile(L"during.txt", "v1");
    OpenFileInTab(path);
    DocumentTabs[0].Encoding = EncodingAnsi;
    SetEditorTextW(DocumentTabs[0].Editor, L"mine \u4E2D");
    DocumentTabs[0].Modified = 1;
    int questions = 0;
    Answer = [&](const std::wstring&, UINT) {
        if (++questions == 1) {
            TouchLater(path, "theirs");
            CheckExternalChange(0);
        }
        return IDYES;
    };
    SaveDocument(0, 0);
    EXPECT_EQ(questions, 1);  // only the characters the code page lacks
    EXPECT_EQ(GetEditorTextW(DocumentTabs[0].Editor), L"mine \u4E2D");
    EXPECT_EQ(ReadFileBytes(path), "mine ?");
    EXPECT_EQ(DocumentTabs[0].Modified, 0);
    UiIni.AutoReloadExternalChanges = savedAuto;
}

TEST_F(OpenSaveWindowTest, ExternalChangeAsksUntilAnsweredAndAutoReloadsUnmodifiedTabs) {
    const int savedAuto = UiIni.AutoReloadExternalChanges;
    UiIni.AutoReloadExternalChanges = 0;
    const std::wstring path = WriteFile(L"watched.txt", "v1");
    OpenFileInTab(path);
    CheckExternalChange(0);
    EXPECT_TRUE(Boxes.empty());  // unchanged

    TouchLater(path, "v2 longer");
    SkipNextActivationCheck = 0;
    CheckExternalChange(0);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, L"File has been modified externally:\n" + path + L"\nReload?");
    EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));
    EXPECT_EQ(SkipNextActivationCheck, 1);
    EXPECT_EQ(GetEditorTextW(DocumentTabs[0].Editor), L"v1");

    CheckExternalChange(0);  // No: asked again
    EXPECT_EQ(Boxes.size(), 2u);

    Answer = [](const std::wstring&, UINT) { return IDYES; };
    CheckExternalChange(0);
    EXPECT_EQ(GetEditorTextW(DocumentTabs[0].Editor), L"v2 longer");
    EXPECT_EQ(DocumentTabs[0].FileSize, 9u);
    CheckExternalChange(0);
    EXPECT_EQ(Boxes.size(), 3u);  // settled

    UiIni.AutoReloadExternalChanges = 1;
    TouchLater(path, "v3", 10);
    CheckExternalChange(0);
    EXPECT_EQ(Boxes.size(), 3u);  // reloaded without asking
    EXPECT_EQ(GetEditorTextW(DocumentTabs[0].Editor), L"v3");
    EXPECT_EQ(SendMessageW(DocumentTabs[0].Editor, SCI_CANUNDO, 0, 0), 0);

    DocumentTabs[0].Modified = 1;
    TouchLater(path, "v4", 15);
    Answer = [](const std::wstring&, UINT) { return IDNO; };
    CheckExternalChange(0);
    EXPECT_EQ(Boxes.size(), 4u);  // modified: asks even with auto-reload

    DocumentTabs[0].Modified = 0;
    DocumentTabs[0].FileSize = 300u * 1024 * 1024;
    CheckExternalChange(0);
    ASSERT_EQ(Boxes.size(), 5u);
    EXPECT_NE(Boxes[4].Text.find(L"The buffer is large. Reload anyway?"), std::wstring::npos);

    // Not the active tab: nothing is checked.
    OpenNewTab(L"", Host);
    CheckExternalChange(0);
    EXPECT_EQ(Boxes.size(), 5u);
    UiIni.AutoReloadExternalChanges = savedAuto;
}

TEST_F(OpenSaveWindowTest, ExternalChangeOverUnsavedEditsDefaultsToNoAndIsDeclinedOnce) {
    const std::wstring path = WriteFile(L"edited.txt", "v1");
    OpenFileInTab(path);
    SetEditorTextW(DocumentTabs[0].Editor, L"mine");
    DocumentTabs[0].Modified = 1;
    TouchLater(path, "theirs");
    CheckExternalChange(0);  // No
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, L"File has been modified externally:\n" + path +
                                 L"\nReloading will discard the unsaved changes in this tab.\nReload?");
    EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2));
    EXPECT_EQ(GetEditorTextW(DocumentTabs[0].Editor), L"mine");

    // The same change is not asked about again, at any later activation.
    CheckExternalChange(0);
    CheckExternalChange(0);
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(GetEditorTextW(DocumentTabs[0].Editor), L"mine");

    // A save still asks before replacing the file the other program wrote.
    SaveDocument(0, 0);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_NE(Boxes[1].Text.find(L"changed by another program"), std::wstring::npos);
    EXPECT_EQ(ReadFileBytes(path), "theirs");
    EXPECT_EQ(DocumentTabs[0].Modified, 1);

    // A later change is asked about, and Yes takes it.
    TouchLater(path, "theirs again", 10);
    Answer = [](const std::wstring&, UINT) { return IDYES; };
    CheckExternalChange(0);
    ASSERT_EQ(Boxes.size(), 3u);
    EXPECT_EQ(Boxes[2].Type, static_cast<UINT>(MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2));
    EXPECT_EQ(GetEditorTextW(DocumentTabs[0].Editor), L"theirs again");
    EXPECT_EQ(DocumentTabs[0].Modified, 0);
}

TEST_F(OpenSaveWindowTest, DeletedFileAsksNothingAndKeepsTheTextAsUnsaved) {
    const std::wstring path = WriteFile(L"gone.txt", "still here");
    OpenFileInTab(path);
    DeleteFileW(path.c_str());
    CheckExternalChange(0);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(GetEditorTextW(DocumentTabs[0].Editor), L"still here");
    EXPECT_NE(DocumentTabs[0].FileTime, 0u);
    // The tab holds the only copy now: it counts as unsaved, also after an undo to its save point.
    EXPECT_EQ(DocumentTabs[0].Modified, 1);
    SendMessageW(DocumentTabs[0].Editor, SCI_ADDTEXT, 1, reinterpret_cast<LPARAM>("x"));
    SendMessageW(DocumentTabs[0].Editor, SCI_UNDO, 0, 0);
    EXPECT_EQ(DocumentTabs[0].Modified, 1);

    // An explicit reload, its changes not saved first, cannot read it either: the text stays
    // and the user is told.
    ConfirmAndReloadTab(0);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].Type, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(GetEditorTextW(DocumentTabs[0].Editor), L"still here");
    EXPECT_EQ(DocumentTabs[0].Modified, 1);

    // Closing it asks, and a save brings the file back.
    Answer = [](const std::wstring&, UINT) { return IDYES; };
    EXPECT_EQ(CloseTab(0, 0), 1);
    ASSERT_EQ(Boxes.size(), 3u);
    EXPECT_EQ(ReadFileBytes(path), "still here");

    // A tab behind another, never checked since its file went, asks when it is closed.
    const std::wstring behind = WriteFile(L"behind.txt", "only copy");
    OpenFileInTab(behind);
    OpenFileInTab(WriteFile(L"front.txt", "front"));
    DeleteFileW(behind.c_str());
    Answer = [](const std::wstring&, UINT) { return IDCANCEL; };
    const int index = DocumentTabs.size() == 2 ? 0 : 1;
    ASSERT_EQ(DocumentTabs[index].Path, behind);
    EXPECT_EQ(CloseTab(index, 0), 0);
    EXPECT_EQ(Boxes.size(), 4u);
    EXPECT_EQ(DocumentTabs[index].Path, behind);
}

// The hex view's bytes are the only copy as much as a text is.
TEST_F(OpenSaveWindowTest, AHexTabWhoseFileWentAwayAsksWhenClosedAndItsSaveWritesTheBytesBack) {
    const std::string binary("\x01\x00\x02\xFF", 4);
    const struct {
        const char* Name;
        std::string Bytes;
        bool Moved;          // moved away, else deleted
        bool HexBeforeGone;  // a text tab switched to hex (over its file's mapping) before
        bool HexAfterGone;   // a text tab switched to hex after
    } cases[] = {
        {"binary deleted", binary, false, false, false},
        {"binary moved away", binary, true, false, false},
        {"text switched to hex, then deleted", "text\r\n", false, true, false},
        {"text switched to hex, then moved away", "text\r\n", true, true, false},
        {"text deleted, then switched to hex", "text\r\n", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::wstring path = WriteFile(L"gone.bin", c.Bytes), aside = path + L".aside";
        OpenFileInTab(path);
        if (c.HexBeforeGone) ToggleHexView();
        ASSERT_TRUE(c.Moved ? MoveFileW(path.c_str(), aside.c_str()) : DeleteFileW(path.c_str())) << GetLastError();
        if (FileExists(path)) {
            // Here a deleted file keeps its name until the last handle (the hex view's mapping)
            // lets go of it, and no handle tells that its deletion is pending.
            ASSERT_TRUE(c.HexBeforeGone && !c.Moved);
            TabWindowTest::CloseAllTabs();
            continue;
        }
        if (c.HexAfterGone) ToggleHexView();
        ASSERT_EQ(DocumentTabs.size(), 1u);
        ASSERT_EQ(DocumentTabs[0].Hex.Shown, 1);

        Boxes.clear();
        Answer = [](const std::wstring&, UINT) { return IDCANCEL; };
        EXPECT_EQ(CloseTab(0, 0), 0);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_NE(Boxes[0].Text.find(L"save the changes to"), std::wstring::npos) << Boxes[0].Text;
        Answer = [](const std::wstring&, UINT) { return IDYES; };
        EXPECT_EQ(CloseTab(0, 0), 1);
        EXPECT_EQ(Boxes.size(), 2u);
        EXPECT_EQ(ReadFileBytes(path), c.Bytes) << "Yes writes the bytes back";
        DeleteFileW(path.c_str());
        DeleteFileW(aside.c_str());
    }
}

// A folder where the file was holds none of its bytes: the text, hex or large-file tab holds the
// only copy, as when the file was deleted.
TEST_F(OpenSaveWindowTest, AFileReplacedByAFolderCountsAsGone) {
    std::string large(WholeFileReadLimit + 1, 'a');
    for (size_t i = 100; i < large.size(); i += 100) large[i] = '\n';
    const struct {
        const char* Name;
        std::string Bytes;
        bool Hex;
        bool Large;
        bool Activated;  // found by the check when the tab is shown again, else by the close
    } cases[] = {
        {"text", "text\r\n", false, false, false},
        {"text, checked on activation", "text\r\n", false, false, true},
        {"hex", std::string("\x01\x00\x02", 3), true, false, false},
        {"large file", large, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TabWindowTest::CloseAllTabs();
        const std::wstring path = WriteFile(L"replaced.txt", c.Bytes), aside = path + L".aside";
        OpenFileInTab(path);
        ASSERT_EQ(DocumentTabs.size(), 1u);
        ASSERT_EQ(DocumentTabs[0].Hex.Shown, c.Hex ? 1 : 0);
        ASSERT_EQ(DocumentTabs[0].LargeFile, c.Large ? 1 : 0);
        ASSERT_TRUE(MoveFileW(path.c_str(), aside.c_str())) << GetLastError();
        ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
        Boxes.clear();
        if (c.Activated) {
            CheckExternalChange(0);
            EXPECT_TRUE(Boxes.empty());
            EXPECT_EQ(DocumentTabs[0].Modified, 1);
        }
        Answer = [](const std::wstring&, UINT) { return IDCANCEL; };
        EXPECT_EQ(CloseTab(0, 0), 0);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_NE(Boxes[0].Text.find(L"save the changes to"), std::wstring::npos) << Narrow(Boxes[0].Text);
        EXPECT_EQ(DocumentTabs[0].Modified, 1);

        // Once the folder is gone again, Yes writes the tab's bytes back.
        ASSERT_TRUE(RemoveDirectoryW(path.c_str()));
        Answer = [](const std::wstring&, UINT) { return IDYES; };
        EXPECT_EQ(CloseTab(0, 0), 1);
        EXPECT_EQ(Boxes.size(), 2u);
        EXPECT_TRUE(ReadFileBytes(path) == c.Bytes);
        DeleteFileW(path.c_str());
        DeleteFileW(aside.c_str());
    }
}

// The mapping of a file moved away holds the only copy: a save that cannot put the new file at
// the path keeps it, and the tab stays bound to its path.
TEST_F(OpenSaveWindowTest, AFailedSaveOfAHexViewWhoseFileMovedAwayKeepsItsMapping) {
    const std::wstring path = WriteFile(L"moved.txt", "text\r\n"), aside = path + L".aside";
    OpenFileInTab(path);
    ToggleHexView();
    ASSERT_EQ(DocumentTabs[0].Hex.Mapped, 1);
    ASSERT_TRUE(MoveFileW(path.c_str(), aside.c_str())) << GetLastError();
    WriteFileBytes(path, "in the way");
    DocumentTabs[0].Modified = 1;
    {
        ExclusiveLock inTheWay(path);
        SaveDocument(0, 0);
    }
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(ReadFileBytes(path), "in the way");
    EXPECT_EQ(DocumentTabs[0].Path, path);
    EXPECT_EQ(DocumentTabs[0].Hex.Mapped, 1);
    ASSERT_TRUE(DeleteFileW(path.c_str()));

    SaveDocument(0, 0);
    EXPECT_EQ(DocumentTabs[0].Modified, 0);
    EXPECT_EQ(ReadFileBytes(path), "text\r\n");
    TabWindowTest::CloseAllTabs();
    DeleteFileW(aside.c_str());
}

TEST_F(OpenSaveWindowTest, ReloadOfALockedFileKeepsTheTextAndTheStamp) {
    const std::wstring path = WriteFile(L"writer.txt", "first");
    OpenFileInTab(path);
    const uint64_t stamp = DocumentTabs[0].FileTime;
    TouchLater(path, "second");
    Answer = [](const std::wstring&, UINT) { return IDYES; };
    {
        ExclusiveLock lock(path);
        CheckExternalChange(0);
    }
    EXPECT_EQ(GetEditorTextW(DocumentTabs[0].Editor), L"first");
    EXPECT_EQ(DocumentTabs[0].FileTime, stamp);  // so the next check tries again
    EXPECT_EQ(DocumentTabs[0].Path, path);
    CheckExternalChange(0);
    EXPECT_EQ(GetEditorTextW(DocumentTabs[0].Editor), L"second");
}

TEST_F(OpenSaveWindowTest, ReloadClassifiesTheFileAgain) {
    const std::wstring path = WriteFile(L"turns.bin", "plain");
    OpenFileInTab(path);
    ASSERT_EQ(DocumentTabs[0].Hex.Shown, 0);
    WriteFileBytes(path, std::string("bin\0ary", 7));
    ConfirmAndReloadTab(0);
    const DocumentTab& tab = DocumentTabs[0];
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(tab.Hex.Shown, 1);  // not an empty or cut text
    EXPECT_EQ(std::string(tab.Hex.Bytes.begin(), tab.Hex.Bytes.end()), std::string("bin\0ary", 7));
    EXPECT_FALSE(IsWindowVisible(tab.Editor));
    EXPECT_EQ(tab.Modified, 0);
}

TEST_F(OpenSaveWindowTest, ReloadOfALargeFileTabLeavesNothingToUndo) {
    const std::wstring path = WriteFile(L"was-large.txt", "now small");
    OpenFileInTab(path);
    DocumentTab& tab = DocumentTabs[0];
    // The editor as large-file mode leaves it: part of the file appended, no undo collection.
    SendMessageW(tab.Editor, SCI_SETUNDOCOLLECTION, 0, 0);
    SetEditorTextW(tab.Editor, L"first 32 MiB ...");
    tab.LargeFile = 1;
    ASSERT_TRUE(ReloadTabTextFromFile(tab));
    EXPECT_EQ(GetEditorTextW(tab.Editor), L"now small");
    EXPECT_EQ(SendMessageW(tab.Editor, SCI_CANUNDO, 0, 0), 0);
    EXPECT_EQ(SendMessageW(tab.Editor, SCI_GETUNDOCOLLECTION, 0, 0), 1);
    EXPECT_EQ(SendMessageW(tab.Editor, SCI_GETMODIFY, 0, 0), 0);
    tab.LargeFile = 0;
}

TEST_F(OpenSaveWindowTest, HexReloadClampsTheCursorToTheShorterFile) {
    std::string bytes(200, '\0');
    const std::wstring path = WriteFile(L"shrinks.bin", bytes);
    OpenFileInTab(path);
    ASSERT_EQ(DocumentTabs[0].Hex.Shown, 1);
    DocumentTabs[0].Hex.Cursor = 150;
    DocumentTabs[0].Hex.FirstRow = 9;
    TouchLater(path, std::string(10, '\0'));
    Answer = [](const std::wstring&, UINT) { return IDYES; };
    CheckExternalChange(0);
    const DocumentTab& tab = DocumentTabs[0];
    const uint64_t size = tab.Hex.Mapped ? tab.Hex.View.Size : tab.Hex.Bytes.size();
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(tab.Hex.Cursor, 9);
    EXPECT_EQ(tab.Hex.FirstRow, 0);
}

TEST_F(OpenSaveWindowTest, ReloadOfModifiedTabAsksAndUntitledTabSaysItCannot) {
    OpenNewTab(L"", Host);
    ConfirmAndReloadTab(0);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, L"This tab has no associated file and cannot be reloaded.");
    EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_ICONINFORMATION));

    const std::wstring path = WriteFile(L"r.txt", "disk");
    OpenFileInTab(path);
    SetEditorTextW(DocumentTabs[1].Editor, L"edited");
    DocumentTabs[1].Modified = 1;
    Answer = [](const std::wstring&, UINT) { return IDCANCEL; };
    ConfirmAndReloadTab(1);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].Text, L"r.txt has unsaved changes. Save before reloading?");
    EXPECT_EQ(GetEditorTextW(DocumentTabs[1].Editor), L"edited");

    Answer = [](const std::wstring&, UINT) { return IDNO; };
    DocumentTabs[1].Language = 5;  // chosen by the user
    ConfirmAndReloadTab(1);
    EXPECT_EQ(GetEditorTextW(DocumentTabs[1].Editor), L"disk");
    EXPECT_EQ(DocumentTabs[1].Language, 5);
    EXPECT_EQ(DocumentTabs[1].Modified, 0);
    EXPECT_EQ(SendMessageW(DocumentTabs[1].Editor, SCI_CANUNDO, 0, 0), 0);
}

TEST_F(OpenSaveWindowTest, DialogsPassTheirFiltersFlagsAndNames) {
    OPENFILENAMEW seen{};
    std::wstring filter;
    Modal().OpenFileDialog = [&](OPENFILENAMEW* dialog) -> BOOL {
        seen = *dialog;
        for (const wchar_t* p = dialog->lpstrFilter; *p; p += wcslen(p) + 1) filter += std::wstring(p) + L"|";
        wcscpy(dialog->lpstrFile, L"C:\\x\\chosen.txt");
        return TRUE;
    };
    EXPECT_EQ(ChooseFileToOpen(), L"C:\\x\\chosen.txt");
    EXPECT_EQ(seen.Flags, static_cast<DWORD>(OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST));
    EXPECT_EQ(seen.nMaxFile, 260u);
    EXPECT_EQ(seen.hwndOwner, Host);
    EXPECT_EQ(filter, L"All Files|*.*|Text|*.txt|Source|*.c;*.cpp;*.h;*.hpp;*.cs;*.py;*.js;*.ts;*.json;*.html;*.css;*.md;*.xml|");

    std::wstring initial;
    Modal().SaveFileDialog = [&](OPENFILENAMEW* dialog) -> BOOL {
        seen = *dialog;
        initial = dialog->lpstrFile;
        return FALSE;
    };
    EXPECT_EQ(ChooseFileToSave(std::wstring(300, L'n')), L"");
    EXPECT_EQ(initial.size(), 259u);
    // The program asks about replacing a file itself, about the file the save would replace.
    EXPECT_EQ(seen.Flags, static_cast<DWORD>(OFN_EXPLORER | OFN_PATHMUSTEXIST));

    std::wstring title;
    Modal().BrowseForFolder = [&](HWND, const std::wstring& t) {
        title = t;
        return std::wstring(L"C:\\folder");
    };
    EXPECT_EQ(ChooseFolder(), L"C:\\folder");
    // The folder dialog prompts in the UI language, each language in its own words.
    const int savedLanguage = UiIni.CurrentUiLanguage;
    std::set<std::wstring> prompts;
    for (int language = 0; language < UiLanguageCount; ++language) {
        UiIni.CurrentUiLanguage = language;
        title.clear();
        ChooseFolder();
        EXPECT_FALSE(title.empty()) << language;
        prompts.insert(title);
        if (language == UiEnglish) { EXPECT_EQ(title, L"Select a folder"); }
        if (language == UiChinese) { EXPECT_EQ(title, L"\u9009\u62e9\u6587\u4ef6\u5939"); }
        if (language == UiGerman) { EXPECT_EQ(title, L"Ordner ausw\u00e4hlen"); }
    }
    UiIni.CurrentUiLanguage = savedLanguage;
    EXPECT_EQ(prompts.size(), static_cast<size_t>(UiLanguageCount));

    std::vector<std::wstring> launches;
    Modal().ShellOpen = [&](HWND, const std::wstring& verb, const std::wstring& file, const std::wstring& parameters) {
        launches.push_back(verb + L"|" + file + L"|" + parameters);
        return true;
    };
    const std::wstring file = WriteFile(L"shown.txt", "x");
    RevealInExplorer(file);
    RevealInExplorer(Folder);
    RevealInExplorer(PathIn(L"missing.txt"));
    RevealInExplorer(L"");
    ASSERT_EQ(launches.size(), 3u);
    EXPECT_EQ(launches[0], L"open|explorer.exe|/select,\"" + file + L"\"");
    EXPECT_EQ(launches[1], L"explore|" + Folder + L"|");
    EXPECT_EQ(launches[2], L"explore|" + Folder + L"|");
}

TEST_F(OpenSaveWindowTest, TheProgramsOwnWritesOfAnOpenStoreAreNotAnotherProgramsChange) {
    // Opening a file writes the recent-files list into settings.json: an unchanged tab on that
    // file shows what was written, and a save of it asks nothing; a changed tab keeps its text,
    // and its save asks before replacing what the program wrote meanwhile.
    const std::wstring settingsPath = GetSettingsFilePath();
    // The saves below are read back as the settings: the tab widths they hold are this test's.
    const EditorSettings settingsBefore = CurrentSettings;
    CloseAllTabs();
    Boxes.clear();
    Answer = [](const std::wstring&, UINT) { return IDNO; };
    OpenFileInTab(settingsPath);
    ASSERT_EQ(DocumentTabs.size(), 1u);
    EXPECT_EQ(GetEditorTextUtf8(DocumentTabs[0].Editor), ReadFileBytes(settingsPath).substr(3));
    SetEditorTextW(DocumentTabs[0].Editor, L"{\n  \"tabWidth\": 6\n}\n");
    DocumentTabs[0].Modified = 1;
    SaveDocument(0, 0);
    EXPECT_TRUE(Boxes.empty()) << Narrow(Boxes.empty() ? L"" : Boxes[0].Text);
    EXPECT_EQ(DocumentTabs[0].Modified, 0);

    SetEditorTextW(DocumentTabs[0].Editor, L"{\n  \"tabWidth\": 5\n}\n");
    DocumentTabs[0].Modified = 1;
    OpenFileInTab(WriteFile(L"other.txt", "x"));
    EXPECT_EQ(GetEditorTextUtf8(DocumentTabs[0].Editor), "{\n  \"tabWidth\": 5\n}\n");
    SaveDocument(0, 0);
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(DocumentTabs[0].Modified, 1);

    CloseAllTabs();
    CurrentSettings = settingsBefore;
}

TEST_F(OpenSaveWindowTest, SavingAnOpenedFileWritesItsBytesBackOrAsksFirst) {
    // Saved to its own path without an edit, a file is written back byte for byte; where its text
    // cannot stand for every byte, the save asks first, and a "No" leaves the file as it was.
    struct Case {
        const char* name;
        std::string bytes;
        bool exact;
    };
    const Case cases[] = {
        {"utf8", "a\xC3\xA9\r\nb\nc\rd", true},
        {"utf8mark", "\xEF\xBB\xBF" "a\r\nb", true},
        {"onlymark", "\xEF\xBB\xBF", true},
        {"broken", "a\xC3\x28\r\n", true},
        {"overlong", "\xC0\x80x", true},
        {"cut", "ab\xE4\xB8", true},
        {"gbk", "\xD6\xD0\xCE\xC4\n", true},
        {"le", std::string("\xFF\xFE" "a\0\r\0\n\0b\0", 8), true},
        {"be", std::string("\xFE\xFF\0a\0\n", 6), true},
        {"lenul", std::string("\xFF\xFE\0\0a\0", 6), true},
        {"onlyle", "\xFF\xFE", true},
        // Malformed UTF-8 stays in the editor as it is, so a save in UTF-8 writes it back.
        {"markbroken", "\xEF\xBB\xBF" "a\xFF" "b", true},
        {"leodd", std::string("\xFF\xFE" "a\0b", 5), false},
        {"lesurrogate", std::string("\xFF\xFE\0\xD8" "a\0", 6), false},
        {"besurrogate", std::string("\xFE\xFF\0a\xDC\0", 6), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = WriteFile(std::wstring(c.name, c.name + strlen(c.name)) + L".txt", c.bytes);
        OpenFileInTab(path);
        const int index = ActiveTabIndex;
        DocumentTabs[index].Modified = 1;
        Boxes.clear();
        Answer = [](const std::wstring&, UINT) { return IDNO; };
        SaveDocument(index, 0);
        EXPECT_EQ(ReadFileBytes(path), c.bytes);
        EXPECT_EQ(Boxes.size(), c.exact ? 0u : 1u);
        if (c.exact) continue;
        EXPECT_NE(Boxes[0].Text.find(path), std::wstring::npos);
        EXPECT_EQ(DocumentTabs[index].Modified, 1);
        Answer = [](const std::wstring&, UINT) { return IDYES; };
        SaveDocument(index, 0);
        EXPECT_EQ(Boxes.size(), 2u);
        EXPECT_NE(ReadFileBytes(path), c.bytes);
        EXPECT_EQ(DocumentTabs[index].Modified, 0);
        // What it holds now is the tab's text, so a further save asks nothing.
        DocumentTabs[index].Modified = 1;
        SaveDocument(index, 0);
        EXPECT_EQ(Boxes.size(), 2u);
    }
}

TEST_F(OpenSaveWindowTest, ReloadAfterARewriteInAnotherEncodingSavesTheNewBytesBack) {
    // Each rewrite by another program is read in its own encoding; whether a save must ask is
    // judged on the bytes read last.
    struct Rewrite {
        std::string bytes;
        int encoding;
        std::wstring text;
        bool exact;
    };
    const Rewrite rewrites[] = {
        {std::string("\xFF\xFE\xE9\0\n\0", 6), EncodingUtf16Le, L"\u00e9\n", true},
        {std::string("\xFF\xFE\0\xDC\n\0", 6), EncodingUtf16Le, L"\ufffd\n", false},
        {std::string("\xFE\xFF\0\xE9\0\n", 6), EncodingUtf16Be, L"\u00e9\n", true},
        {"\xEF\xBB\xBF\xC3\xA9\xC3", EncodingUtf8Bom, L"\u00e9\ufffd", true},
        {"\xC3\xA9\n", EncodingUtf8, L"\u00e9\n", true},
    };
    const std::wstring path = WriteFile(L"rewritten.txt", "plain");
    OpenFileInTab(path);
    Answer = [](const std::wstring&, UINT) { return IDNO; };
    for (const Rewrite& r : rewrites) {
        SCOPED_TRACE(r.encoding);
        WriteFileBytes(path, r.bytes);
        DocumentTabs[0].Modified = 0;  // a declined save above leaves nothing to keep
        ConfirmAndReloadTab(0);
        Boxes.clear();
        EXPECT_EQ(DocumentTabs[0].Encoding, r.encoding);
        EXPECT_EQ(GetEditorTextW(DocumentTabs[0].Editor), r.text);
        DocumentTabs[0].Modified = 1;
        SaveDocument(0, 0);
        EXPECT_EQ(ReadFileBytes(path), r.bytes);
        EXPECT_EQ(Boxes.size(), r.exact ? 0u : 1u);
        EXPECT_EQ(DocumentTabs[0].Modified, r.exact ? 0 : 1);
    }
}

// Rename moves the file and the tab follows it; the old name is gone, not left as a copy.
TEST_F(OpenSaveWindowTest, RenameMovesTheFileAndTheTabFollowsIt) {
    const std::wstring old = WriteFile(L"notes.txt", "def f():\n    return 1\n");
    OpenFileInTab(old);
    HWND editor = DocumentTabs[0].Editor;
    // Unsaved edits stay unsaved: the file is moved as it is on disk.
    SendMessageW(editor, SCI_DOCUMENTEND, 0, 0);
    SendMessageW(editor, WM_CHAR, 'x', 1);
    DocumentTabs[0].Modified = 1;  // as the main window marks an edited tab
    SaveDialogChoice = [&] { return PathIn(L"script.py"); };
    RenameDocument(0);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(WhatPathHolds(old), PathHolds::NoFile) << "no copy is left under the old name";
    EXPECT_EQ(ReadFileBytes(PathIn(L"script.py")), "def f():\n    return 1\n");
    const DocumentTab& tab = DocumentTabs[0];
    EXPECT_EQ(tab.Path, PathIn(L"script.py"));
    EXPECT_EQ(tab.Title, L"script.py");
    EXPECT_EQ(tab.Language, LanguageFromFileName(L"script.py"));
    EXPECT_EQ(tab.Modified, 1);
    EXPECT_EQ(EditorBytes(editor), "def f():\n    return 1\nx");
    ASSERT_FALSE(CurrentSettings.RecentFiles.empty());
    EXPECT_EQ(CurrentSettings.RecentFiles[0], PathIn(L"script.py"));
    for (const std::wstring& recent : CurrentSettings.RecentFiles) EXPECT_FALSE(SameFilePath(recent, old));
    // A later save writes the new name only.
    SaveDocument(0, 0);
    EXPECT_EQ(ReadFileBytes(PathIn(L"script.py")), "def f():\n    return 1\nx");
    EXPECT_EQ(WhatPathHolds(old), PathHolds::NoFile);

    // Only the letter case changes: the same file, renamed.
    SaveDialogChoice = [&] { return PathIn(L"Script.PY"); };
    RenameDocument(0);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(DocumentTabs[0].Path, PathIn(L"Script.PY"));
    EXPECT_EQ(DocumentTabs[0].Title, L"Script.PY");
    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW(PathIn(L"script.py").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    EXPECT_STREQ(found.cFileName, L"Script.PY") << "the name on disk takes the new case";

    // Cancelling the dialog changes nothing.
    SaveDialogChoice = [] { return std::wstring(); };
    RenameDocument(0);
    EXPECT_EQ(DocumentTabs[0].Path, PathIn(L"Script.PY"));
}

TEST_F(OpenSaveWindowTest, RenameAsksBeforeReplacingAFileAndAFailureKeepsTheOldName) {
    const std::wstring path = WriteFile(L"a.txt", "mine");
    const std::wstring other = WriteFile(L"b.txt", "theirs");
    OpenFileInTab(path);
    SaveDialogChoice = [&] { return other; };
    // No: both files stay as they are.
    RenameDocument(0);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, FillPlaceholder(Localized(RenameTexts, RenameReplaceQuestion), other));
    EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2));
    EXPECT_EQ(ReadFileBytes(path), "mine");
    EXPECT_EQ(ReadFileBytes(other), "theirs");
    EXPECT_EQ(DocumentTabs[0].Path, path);

    // A file that cannot be moved keeps its name, and the user is told.
    Answer = [](const std::wstring&, UINT) { return IDYES; };
    {
        const ExclusiveLock locked(other);
        RenameDocument(0);
    }
    ASSERT_EQ(Boxes.size(), 3u);
    EXPECT_EQ(Boxes[2].Text, FillPlaceholder(Localized(RenameTexts, RenameFailed), path));
    EXPECT_EQ(Boxes[2].Type, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(ReadFileBytes(path), "mine");
    EXPECT_EQ(ReadFileBytes(other), "theirs");
    EXPECT_EQ(DocumentTabs[0].Path, path);

    // Yes: the file takes the other's place.
    RenameDocument(0);
    ASSERT_EQ(Boxes.size(), 4u);
    EXPECT_EQ(WhatPathHolds(path), PathHolds::NoFile);
    EXPECT_EQ(ReadFileBytes(other), "mine");
    EXPECT_EQ(DocumentTabs[0].Path, other);

    // A file another tab shows is not replaced under it.
    const std::wstring third = WriteFile(L"c.txt", "shown");
    OpenFileInTab(third);
    SaveDialogChoice = [&] { return other; };
    RenameDocument(1);
    ASSERT_EQ(Boxes.size(), 5u);
    EXPECT_EQ(Boxes[4].Text, FillPlaceholder(Localized(SaveTargetTexts, SaveTargetOpenElsewhere), other));
    EXPECT_EQ(ReadFileBytes(other), "mine");
    EXPECT_EQ(ReadFileBytes(third), "shown");
}

// An untitled tab has no file to move: Rename gives it a name as Save As does.
TEST_F(OpenSaveWindowTest, RenamingAnUntitledTabSavesItUnderTheName) {
    OpenNewTab(L"", Host);
    SendMessageW(DocumentTabs[0].Editor, WM_CHAR, 'a', 1);
    DocumentTabs[0].Modified = 1;
    SaveDialogChoice = [&] { return PathIn(L"named.txt"); };
    RenameDocument(0);
    EXPECT_EQ(SaveDialogCalls, 1);
    EXPECT_EQ(DocumentTabs[0].Path, PathIn(L"named.txt"));
    EXPECT_EQ(DocumentTabs[0].Modified, 0);
    EXPECT_EQ(ReadFileBytes(PathIn(L"named.txt")), "a");
}
