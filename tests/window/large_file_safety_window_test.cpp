// Large files keep their bytes: code-page files through refused and cancelled saves and a
// change of encoding, the editor's size limit (with a sparse file), reloads without an undo
// copy, lazy loading under word wrap, and line endings that would only reach the loaded part.
#include "tab_window_fixture.h"

#include <algorithm>
#include <cstdio>

#include "documents/encoding.h"
#include "documents/large_file.h"
#include "ui/commands.h"
#include "ui/main_window_parts.h"

namespace {
constexpr size_t MiB = 1048576;

// Lines of cp1252 text (é, ï and ü are single bytes that are not UTF-8), CR LF ended.
std::string CodePageLines(size_t size) {
    std::string text;
    text.reserve(size + 64);
    char line[64];
    for (int i = 0; text.size() < size; ++i) {
        const int n = snprintf(line, sizeof line, "line %08d caf\xE9 na\xEFve \xFC\r\n", i);
        text.append(line, static_cast<size_t>(n));
    }
    text.resize(size);
    return text;
}

// Equal bytes, or where they first differ (a failure never prints megabytes).
testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return testing::AssertionSuccess();
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return testing::AssertionFailure() << actual.size() << " bytes against " << expected.size()
                                       << ", first difference at " << at;
}

// The same line repeated to at least size bytes.
std::string RepeatedLines(const std::string& line, size_t size) {
    std::string text;
    text.reserve(size + line.size());
    while (text.size() < size) text += line;
    return text;
}

void ReplaceRange(HWND editor, size_t position, size_t length, const std::string& with) {
    SendMessageW(editor, SCI_SETTARGETRANGE, position, position + length);
    SendMessageW(editor, SCI_REPLACETARGET, with.size(), reinterpret_cast<LPARAM>(with.data()));
}

// Records the undo collection state at every clear of one editor.
struct ClearSpy {
    static inline WNDPROC Previous = nullptr;
    static inline std::vector<std::pair<LRESULT, LRESULT>> Clears;  // (length, collecting)
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == SCI_CLEARALL) {
            Clears.push_back({CallWindowProcW(Previous, window, SCI_GETLENGTH, 0, 0),
                              CallWindowProcW(Previous, window, SCI_GETUNDOCOLLECTION, 0, 0)});
        }
        return CallWindowProcW(Previous, window, message, wParam, lParam);
    }
};

const std::wstring ReadOnlyText = L"The file is read-only; use Save As.";
}  // namespace

class LargeFileSafetyTest : public TabWindowTest {
protected:
    void SetUp() override {
        TabWindowTest::SetUp();
        // SaveDocument reserves room for tabs opened while it runs; the tests keep references.
        DocumentTabs.reserve(64);
    }
    void TearDown() override {
        TabWindowTest::TearDown();
        for (const std::wstring& path : Locked) SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::wstring WriteReadOnly(const std::wstring& name, const std::string& bytes) {
        const std::wstring path = WriteFile(name, bytes);
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
        Locked.push_back(path);
        return path;
    }
    static void UpdateUi(HWND editor) {
        SCNotification n{};
        n.nmhdr.hwndFrom = editor;
        n.nmhdr.code = SCN_UPDATEUI;
        n.updated = SC_UPDATE_V_SCROLL;
        LRESULT result = 0;
        HandleMainWindowNotify(MainWindow, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n), &result);
    }
    std::vector<std::wstring> Locked;
};

TEST_F(LargeFileSafetyTest, CodePageFileKeepsItsBytesThroughARefusedSaveThenSaveAs) {
    const std::string bytes = CodePageLines(20 * MiB);
    const std::wstring path = WriteReadOnly(L"cp1252.txt", bytes);
    OpenFileInTab(path);
    DocumentTab& tab = DocumentTabs[0];
    ASSERT_EQ(tab.LargeFile, 1);
    ASSERT_EQ(tab.Encoding, EncodingAnsi);
    ASSERT_EQ(tab.ReadOnlyByAttribute, 1);

    SaveDocument(0, 0);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, ReadOnlyText);
    EXPECT_EQ(SaveDialogCalls, 0);
    EXPECT_EQ(tab.LargeFile, 1) << "a refused save leaves the document as it was";

    const std::wstring copy = PathIn(L"copy.txt");
    SaveDialogChoice = [&] { return copy; };
    SaveDocument(0, 1);
    EXPECT_EQ(Boxes.size(), 1u) << "no question about characters the code page cannot hold";
    EXPECT_TRUE(SameBytes(ReadFileBytes(copy), bytes));
    EXPECT_EQ(tab.Path, copy);
    EXPECT_EQ(tab.Modified, 0);
    EXPECT_EQ(tab.Encoding, EncodingAnsi);
}

TEST_F(LargeFileSafetyTest, CodePageFileKeepsItsBytesThroughACancelledOrFailedSaveAs) {
    std::string bytes = CodePageLines(20 * MiB);
    const std::wstring path = WriteFile(L"cp1252-edit.txt", bytes);
    OpenFileInTab(path);
    DocumentTab& tab = DocumentTabs[0];
    ASSERT_EQ(tab.LargeFile, 1);
    ASSERT_EQ(tab.Encoding, EncodingAnsi);
    ReplaceRange(tab.Editor, 0, 4, "LINE");
    tab.Modified = 1;
    bytes.replace(0, 4, "LINE");

    SaveDocument(0, 1);  // the dialog is cancelled
    EXPECT_EQ(SaveDialogCalls, 1);
    EXPECT_EQ(tab.LargeFile, 1);
    EXPECT_EQ(tab.Modified, 1);

    // A Save As whose write fails: the tab maps its file again, everything loaded.
    const std::wstring busy = WriteFile(L"busy.txt", "old");
    SaveDialogChoice = [&] { return busy; };
    {
        MappedFile holder(busy);
        SaveDocument(0, 1);
    }
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, L"Unable to save the file. Check permissions, file usage, and the target folder.");
    EXPECT_EQ(ReadFileBytes(busy), "old");
    EXPECT_EQ(tab.Path, path);
    EXPECT_EQ(tab.LargeFile, 1);
    EXPECT_EQ(tab.LargeFileLoaded, tab.LargeFileView.Size);
    EXPECT_EQ(tab.Modified, 1);

    SaveDocument(0, 0);
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(tab.Modified, 0);
    EXPECT_TRUE(SameBytes(ReadFileBytes(path), bytes));
}

// Bytes in a code page (UTF-8 is CP_UTF8) as UTF-16, and back.
std::wstring Widen(const std::string& bytes, UINT codePage) {
    std::wstring text(static_cast<size_t>(MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()),
                                                              nullptr, 0)),
                      L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                        static_cast<int>(text.size()));
    return text;
}
std::string Narrow(const std::wstring& text, UINT codePage) {
    std::string bytes(static_cast<size_t>(WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                                              nullptr, 0, nullptr, nullptr)),
                      '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                        static_cast<int>(bytes.size()), nullptr, nullptr);
    return bytes;
}

TEST_F(LargeFileSafetyTest, ChangingTheEncodingConvertsWhatTheEditorHoldsAsTheFileMeantIt) {
    const std::string codePage = CodePageLines(9 * MiB);
    const std::wstring text = Widen(codePage, CP_ACP);
    const std::string utf8 = Narrow(text, CP_UTF8);
    std::string utf16 = "\xFF\xFE";
    utf16.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    struct Case {
        const wchar_t* name;
        const std::string& file;
        int command;
        const std::string& saved;
    } cases[] = {
        {L"cp-to-utf16.txt", codePage, CmdEncodingUtf16Le, utf16},
        {L"cp-to-utf8.txt", codePage, CmdEncodingUtf8, utf8},
        {L"utf8-to-cp.txt", utf8, CmdEncodingAnsi, codePage},
    };
    for (const Case& c : cases) {
        const std::wstring path = WriteFile(c.name, c.file);
        OpenFileInTab(path);
        DocumentTab* tab = ActiveTab();
        ASSERT_EQ(tab->LargeFile, 1);
        ASSERT_EQ(tab->LargeFileLoaded, tab->LargeFileView.Size);
        ExecuteCommand(c.command);
        ASSERT_EQ(tab->Modified, 1);
        SaveDocument(ActiveTabIndex, 0);
        tab = ActiveTab();
        EXPECT_TRUE(Boxes.empty());
        EXPECT_TRUE(SameBytes(ReadFileBytes(path), c.saved)) << c.name;
        EXPECT_EQ(tab->Modified, 0);
        EXPECT_EQ(tab->LargeFile, 0);
        EXPECT_TRUE(SameBytes(EditorBytes(tab->Editor), utf8)) << "the editor holds text again: " << c.name;
    }
}

// The characters GBK cannot hold are kept when the user says No: the document stays the
// file's code-page bytes, still mapped, for a later save to convert.
TEST_F(LargeFileSafetyTest, DecliningTheLossOfCharactersKeepsTheCodePageDocument) {
    if (GetACP() != 1252) GTEST_SKIP() << "the file is written in code page 1252";
    std::string bytes;
    while (bytes.size() < 9 * MiB) bytes += "stra\xDF" "e gar\xE7on\r\n";  // neither is in GBK
    const std::wstring path = WriteFile(L"cp-to-gbk.txt", bytes);
    OpenFileInTab(path);
    DocumentTab* tab = ActiveTab();
    ASSERT_EQ(tab->LargeFileCodePage, 1252);
    ExecuteCommand(CmdEncodingGbk);
    SaveDocument(ActiveTabIndex, 0);  // answered No
    tab = ActiveTab();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].Text.find(L"replaced by '?'"), std::wstring::npos);
    EXPECT_TRUE(SameBytes(ReadFileBytes(path), bytes));
    EXPECT_EQ(tab->Modified, 1);
    EXPECT_EQ(tab->LargeFile, 1);
    EXPECT_EQ(tab->LargeFileLoaded, tab->LargeFileView.Size);
    EXPECT_TRUE(SameBytes(EditorBytes(tab->Editor), bytes));

    ExecuteCommand(CmdEncodingUtf16Le);
    SaveDocument(ActiveTabIndex, 0);
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(ActiveTab()->Modified, 0);
    const std::wstring text = Widen(bytes, 1252);
    EXPECT_TRUE(SameBytes(ReadFileBytes(path),
                          "\xFF\xFE" + std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2)));
}

// Sparse: text at the start (so the file opens as text) and around the limit, holes between.
TEST_F(LargeFileSafetyTest, NoMoreThanTheEditorLimitIsAppendedAndLargerFilesAreRefusedWhole) {
    const std::wstring path = PathIn(L"sparse.txt");
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const std::string head = RepeatedLines(std::string(62, 'h') + "\r\n", 32 * MiB), limitText(64, 'x');
    DWORD written = 0;
    LARGE_INTEGER at{}, end{};
    at.QuadPart = static_cast<LONGLONG>(EditorTextLimit - 16);
    end.QuadPart = static_cast<LONGLONG>(EditorTextLimit + 48);
    const bool made = ::WriteFile(file, head.data(), static_cast<DWORD>(head.size()), &written, nullptr) &&
                      SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
                      ::WriteFile(file, limitText.data(), static_cast<DWORD>(limitText.size()), &written, nullptr) &&
                      SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    if (!made) GTEST_SKIP() << "no room for a 2 GiB sparse file";

    OpenFileInTab(path);
    DocumentTab& tab = DocumentTabs[0];
    ASSERT_EQ(tab.LargeFile, 1);
    ASSERT_EQ(tab.LargeFileLoaded, 32 * MiB);

    // Larger than the editor holds: refused before anything is appended or asked.
    SaveDialogChoice = [&] { return PathIn(L"whole.txt"); };
    SaveDocument(0, 1);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, ReadOnlyText);
    EXPECT_EQ(SaveDialogCalls, 0);
    EXPECT_EQ(tab.LargeFileLoaded, 32 * MiB);
    EXPECT_EQ(tab.LargeFileTruncated, 0);

    // As if everything up to 16 bytes before the limit were loaded: the last step stops at it.
    const LRESULT length = SendMessageW(tab.Editor, SCI_GETLENGTH, 0, 0);
    tab.LargeFileLoaded = EditorTextLimit - 16;
    LoadNextLargeFileStep(tab);
    EXPECT_EQ(tab.LargeFileLoaded, EditorTextLimit);
    EXPECT_EQ(SendMessageW(tab.Editor, SCI_GETLENGTH, 0, 0), length + 16);
    EXPECT_EQ(tab.LargeFileTruncated, 0);
    LoadLargeFileUntilLine(tab, 1 << 30);
    EXPECT_EQ(tab.LargeFileLoaded, EditorTextLimit);

    // With a UTF-8 mark the editor takes three bytes more of the file.
    EXPECT_EQ(LargeFileLoadEnd(EncodingUtf8Bom), EditorTextLimit + 3);
    EXPECT_EQ(LargeFileLoadEnd(EncodingAnsi), EditorTextLimit);
}

TEST_F(LargeFileSafetyTest, ReloadClearsTheLoadedTextWithoutAnUndoCopy) {
    const std::wstring path = WriteFile(L"reload.txt", RepeatedLines("reloaded line\r\n", 40 * MiB));
    OpenFileInTab(path);
    DocumentTab& tab = DocumentTabs[0];
    ASSERT_EQ(tab.LargeFile, 1);
    ClearSpy::Clears.clear();
    ClearSpy::Previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(tab.Editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ClearSpy::Proc)));
    ConfirmAndReloadTab(0);
    // Leaving the hex view maps the file afresh and clears the text the same way.
    ExecuteCommand(CmdToggleHexView);
    EXPECT_EQ(tab.Hex.Shown, 1);
    ExecuteCommand(CmdToggleHexView);
    EXPECT_EQ(tab.Hex.Shown, 0);
    SetWindowLongPtrW(tab.Editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ClearSpy::Previous));
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(tab.LargeFile, 1);
    EXPECT_EQ(tab.LargeFileLoaded, 32 * MiB);
    ASSERT_GE(ClearSpy::Clears.size(), 2u);
    for (const auto& clear : ClearSpy::Clears) {
        if (clear.first > 0) {
            EXPECT_EQ(clear.second, 0) << "cleared " << clear.first << " bytes while collecting undo";
        }
    }
    EXPECT_EQ(SendMessageW(tab.Editor, SCI_CANUNDO, 0, 0), 0);
    EXPECT_EQ(SendMessageW(tab.Editor, SCI_GETUNDOCOLLECTION, 0, 0), 1);
}

TEST_F(LargeFileSafetyTest, UnderWordWrapOnlyTheViewNearTheLoadedEndLoadsMore) {
    // 128 KiB lines: one line wraps into hundreds of display lines.
    const std::string bytes = RepeatedLines(std::string(128 * 1024 - 2, 'w') + "\r\n", 40 * MiB);
    const std::wstring path = WriteFile(L"wrapped.txt", bytes);
    OpenFileInTab(path);
    DocumentTab& tab = DocumentTabs[0];
    ASSERT_EQ(tab.LargeFile, 1);
    HWND editor = tab.Editor;
    SendMessageW(editor, SCI_SETWRAPMODE, SC_WRAP_CHAR, 0);
    RedrawWindow(editor, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);  // wraps the lines in view
    SendMessageW(editor, SCI_SETFIRSTVISIBLELINE, 300, 0);
    RedrawWindow(editor, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_GE(SendMessageW(editor, SCI_GETFIRSTVISIBLELINE, 0, 0), 300);
    ASSERT_EQ(SendMessageW(editor, SCI_DOCLINEFROMVISIBLE, 300, 0), 0) << "the first line is wrapped";
    ASSERT_LT(SendMessageW(editor, SCI_GETLINECOUNT, 0, 0), 300);

    UpdateUi(editor);
    EXPECT_EQ(tab.LargeFileLoaded, 32 * MiB) << "the view is in the first line";

    SendMessageW(editor, SCI_SETFIRSTVISIBLELINE, 100000000, 0);  // the loaded end
    UpdateUi(editor);
    EXPECT_EQ(tab.LargeFileLoaded, 40 * MiB);
}

TEST_F(LargeFileSafetyTest, LineEndingsChangeOnlyWhatTheSaveWritesWhole) {
    // Read-only: neither the text nor the recorded line ending changes.
    const std::wstring locked = WriteReadOnly(L"locked.txt", "a\r\nb\r\n");
    OpenFileInTab(locked);
    ASSERT_EQ(ActiveTab()->ReadOnlyByAttribute, 1);
    ExecuteCommand(CmdEolLf);
    EXPECT_EQ(EditorBytes(ActiveTab()->Editor), "a\r\nb\r\n");
    EXPECT_EQ(ActiveTab()->Eol, EolCrlf);

    // A large file partly loaded: refused with a message, nothing converted.
    const std::wstring big = WriteFile(L"big-crlf.txt", RepeatedLines("large line\r\n", 40 * MiB));
    OpenFileInTab(big);
    DocumentTab* tab = ActiveTab();
    ASSERT_EQ(tab->LargeFile, 1);
    ASSERT_LT(tab->LargeFileLoaded, tab->LargeFileView.Size);
    const LRESULT length = SendMessageW(tab->Editor, SCI_GETLENGTH, 0, 0);
    ExecuteCommand(CmdEolLf);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, L"Line endings can be changed only once the whole file is loaded.");
    EXPECT_EQ(SendMessageW(tab->Editor, SCI_GETLENGTH, 0, 0), length);
    EXPECT_EQ(tab->Eol, EolCrlf);

    // A large file loaded whole: converted, and the save writes it so.
    const std::string bytes = RepeatedLines("whole line\r\n", 9 * MiB);
    const std::wstring whole = WriteFile(L"whole-crlf.txt", bytes);
    OpenFileInTab(whole);
    tab = ActiveTab();
    ASSERT_EQ(tab->LargeFile, 1);
    ASSERT_EQ(tab->LargeFileLoaded, tab->LargeFileView.Size);
    ExecuteCommand(CmdEolLf);
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(tab->Eol, EolLf);
    tab->Modified = 1;
    SaveDocument(ActiveTabIndex, 0);
    EXPECT_EQ(Boxes.size(), 1u);
    std::string converted = bytes;
    converted.erase(std::remove(converted.begin(), converted.end(), '\r'), converted.end());
    EXPECT_TRUE(SameBytes(ReadFileBytes(whole), converted));
}

// A large file is shown as UTF-8 from its first 32 MiB. A save that converts its text checks
// the rest and, over a byte that text cannot hold, asks as for a small file (No by default,
// which writes nothing); a Save As elsewhere leaves the file itself as it was and asks nothing.
TEST_F(LargeFileSafetyTest, ConvertingSaveChecksTheBytesPastTheFirstPartAndAsksAboutAStrayOne) {
    const std::string clean = RepeatedLines(std::string(62, 'a') + "\r\n", 40 * MiB);
    std::string stray = clean;
    const size_t at = 33 * MiB + 5;
    stray[at] = '\xE9';
    auto utf16 = [](const std::string& ascii, size_t replaced) {
        std::string saved = "\xFF\xFE";
        saved.reserve(2 + 2 * ascii.size());
        for (size_t i = 0; i < ascii.size(); ++i) {
            saved += i == replaced ? '\xFD' : ascii[i];
            saved += i == replaced ? '\xFF' : '\0';
        }
        return saved;
    };
    struct Case {
        const wchar_t* name;
        const std::string& file;
        bool saveAs;
        bool asked;
    } cases[] = {
        {L"clean.txt", clean, false, false},
        {L"stray.txt", stray, false, true},
        {L"stray-elsewhere.txt", stray, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name);
        Boxes.clear();
        const std::wstring path = WriteFile(c.name, c.file);
        OpenFileInTab(path);
        DocumentTab* tab = ActiveTab();
        ASSERT_EQ(tab->LargeFile, 1);
        ASSERT_EQ(tab->Encoding, EncodingUtf8);
        ExecuteCommand(CmdEncodingUtf16Le);
        const std::wstring target = c.saveAs ? PathIn(L"copy.txt") : path;
        SaveDialogChoice = [&] { return target; };
        Answer = [](const std::wstring&, UINT) { return IDNO; };
        SaveDocument(ActiveTabIndex, c.saveAs ? 1 : 0);
        tab = ActiveTab();
        const std::string saved = utf16(c.file, c.file == stray ? at : std::string::npos);
        if (c.asked) {
            ASSERT_EQ(Boxes.size(), 1u);
            EXPECT_NE(Boxes[0].Text.find(L"cannot show"), std::wstring::npos) << Boxes[0].Text;
            EXPECT_NE(Boxes[0].Text.find(path), std::wstring::npos);
            EXPECT_EQ(Boxes[0].Type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
            EXPECT_TRUE(SameBytes(ReadFileBytes(path), c.file));
            EXPECT_EQ(tab->Modified, 1);
            Answer = [](const std::wstring&, UINT) { return IDYES; };
            SaveDocument(ActiveTabIndex, 0);
            tab = ActiveTab();
        }
        EXPECT_EQ(Boxes.size(), c.asked ? 2u : 0u);
        EXPECT_TRUE(SameBytes(ReadFileBytes(target), saved));
        if (c.saveAs) {
            EXPECT_TRUE(SameBytes(ReadFileBytes(path), c.file));
        }
        EXPECT_EQ(tab->Modified, 0);
        CloseAllTabs();
    }
}
