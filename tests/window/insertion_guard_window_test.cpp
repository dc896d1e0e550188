// Insertions into a real main window's editors: none takes a document past the editor's limit
// (lowered here, so no test needs 2 GiB), a refused replacement keeps what it would have
// replaced, lazy loading leaves room for typed text, and text typed or pasted into a large
// file held in its ANSI code page reaches the file in that code page.
#include "window/main_window_fixture.h"

#include <functional>

#include "documents/encoding.h"
#include "documents/insertion_guard.h"
#include "documents/large_file.h"
#include "documents/open_save.h"
#include "documents/scintilla_call.h"
#include "search/find_panel.h"
#include "search/find_replace.h"
#include "ui/commands.h"
#include "ui/main_window.h"

namespace {

constexpr size_t MiB = 1048576;

std::string RepeatedLines(const std::string& line, size_t size) {
    std::string text;
    text.reserve(size + line.size());
    while (text.size() < size) text += line;
    return text;
}

void TypeWide(HWND editor, const std::wstring& text) {
    for (wchar_t c : text) SendMessageW(editor, WM_CHAR, c, 1);
}

const std::wstring TooLargeText = L"The text was not inserted: the document would grow beyond 2 GB, the most the editor can hold.";

}  // namespace

class InsertionGuardTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        AnswerMessageBoxes({IDNO});
    }
    void TearDown() override {
        EditorInsertLimit = EditorTextLimit;
        Settle();  // a message still on its way goes to this test's answers, not a real box
        MainWindowTest::TearDown();
    }
    // The editor holds text, unmodified, with nothing to undo.
    static void Reset(HWND editor, const char* text) {
        SetText(editor, text);
        Sci(editor, SCI_EMPTYUNDOBUFFER);
        Sci(editor, SCI_SETSAVEPOINT);
        ActiveTab()->Modified = 0;
    }
    // What a refusal says arrives after the insertion, from the message loop.
    void Settle() { PumpMessagesFor(60); }
};

TEST_F(InsertionGuardTest, EveryWayOfInsertingStopsAtTheLimit) {
    HWND editor = ActiveEditor();
    ASSERT_NE(editor, nullptr);
    const char* start = "0123456789";
    struct Route {
        const char* name;
        size_t bytes;  // what the route adds
        std::function<void()> insert;
        const char* inserted;  // the text afterwards when it fits
    } routes[] = {
        {"typing", 1, [&] { Type(editor, "x"); }, "0123456789x"},
        {"paste", 6, [&] { EXPECT_TRUE(PutOnClipboard(MainWindow, L"pasted")); Sci(editor, SCI_PASTE); }, "0123456789pasted"},
        {"completion (replace selection)", 4,
         [&] { Sci(editor, SCI_REPLACESEL, 0, reinterpret_cast<LPARAM>("word")); }, "0123456789word"},
        {"insert at a position", 3, [&] { Sci(editor, SCI_INSERTTEXT, 2, reinterpret_cast<LPARAM>("ins")); },
         "01ins23456789"},
    };
    for (const Route& route : routes) {
        // Exactly at the limit: taken.
        EditorInsertLimit = 10 + route.bytes;
        Reset(editor, start);
        Sci(editor, SCI_GOTOPOS, 10);
        Asked.clear();
        route.insert();
        Settle();
        EXPECT_EQ(EditorText(editor), route.inserted) << route.name;
        EXPECT_TRUE(Asked.empty()) << route.name;

        // One byte over: refused, the document as it was and not modified, one message.
        EditorInsertLimit = 10 + route.bytes - 1;
        Reset(editor, start);
        Sci(editor, SCI_GOTOPOS, 10);
        Asked.clear();
        route.insert();
        Settle();
        EXPECT_EQ(EditorText(editor), start) << route.name;
        EXPECT_EQ(Sci(editor, SCI_GETMODIFY), 0) << route.name;
        EXPECT_EQ(ActiveTab()->Modified, 0) << route.name;
        EXPECT_EQ(Sci(editor, SCI_CANUNDO), 0) << route.name;
        ASSERT_EQ(Asked.size(), 1u) << route.name;
        EXPECT_EQ(Asked[0], TooLargeText) << route.name;

        // Typing goes on normally afterwards (undo collection is back).
        EditorInsertLimit = EditorTextLimit;
        Type(editor, "z");
        EXPECT_EQ(Sci(editor, SCI_CANUNDO), 1) << route.name;
    }
}

TEST_F(InsertionGuardTest, ReplacementsThatDoNotFitKeepWhatTheyWouldReplace) {
    HWND editor = ActiveEditor();
    CreateDeferredWindows(MainWindow);  // the find fields and the split view
    ASSERT_NE(FindEdit, nullptr);
    ASSERT_NE(SplitEditorWindow, nullptr);
    SetWindowTextW(FindEdit, L"a");
    SetWindowTextW(ReplaceEdit, L"xyz");

    // Replace All works from the last match back: room for two of the four.
    Reset(editor, "a-a-a-a");
    EditorInsertLimit = 11;
    Asked.clear();
    ReplaceAll();
    Settle();
    EXPECT_EQ(EditorText(editor), "a-a-xyz-xyz");
    ASSERT_EQ(Asked.size(), 1u) << "one message for the whole run";
    EXPECT_EQ(Asked[0], TooLargeText);

    // Typing and pasting over a selection.
    Reset(editor, "keep this");
    EditorInsertLimit = 9;
    Sci(editor, SCI_SETSEL, 5, 9);
    ASSERT_TRUE(PutOnClipboard(MainWindow, L"far too long"));
    Sci(editor, SCI_PASTE);
    Settle();
    EXPECT_EQ(EditorText(editor), "keep this");
    Sci(editor, SCI_SETSEL, 0, 4);
    EditorInsertLimit = 5;
    Type(editor, "y");
    Settle();
    EXPECT_EQ(EditorText(editor), "keep this");
    Sci(editor, SCI_SETSEL, 0, 4);
    EditorInsertLimit = 6;
    Type(editor, "y");
    EXPECT_EQ(EditorText(editor), "y this") << "a typed character that fits replaces the selection";

    // Both views of a split document report the insertion: still one message, the text back once.
    SplitViewActive = 1;
    SyncSplitView();
    EditorInsertLimit = 9;
    Reset(editor, "keep this");
    Asked.clear();
    Sci(SplitEditorWindow, SCI_SETSEL, 5, 9);
    Sci(SplitEditorWindow, SCI_PASTE);
    Settle();
    EXPECT_EQ(EditorText(editor), "keep this");
    EXPECT_EQ(Asked.size(), 1u);
    SplitViewActive = 0;
    SyncSplitView();
    FindHistory.clear();
}

TEST_F(InsertionGuardTest, LazyLoadingLeavesRoomForTypedTextAndSkipsNoBytes) {
    const std::string bytes = RepeatedLines("loaded line\r\n", 40 * MiB);
    OpenFileInTab(WriteFile(L"big.txt", bytes));
    DocumentTab* tab = ActiveTab();
    ASSERT_EQ(tab->LargeFile, 1);
    ASSERT_EQ(tab->LargeFileLoaded, 32 * MiB);
    HWND editor = tab->Editor;
    Sci(editor, SCI_GOTOPOS, 0);
    Type(editor, "hello");

    EditorInsertLimit = 32 * MiB + 1000;
    LoadNextLargeFileStep(*tab);
    EXPECT_EQ(Sci(editor, SCI_GETLENGTH), static_cast<LRESULT>(EditorInsertLimit));
    EXPECT_EQ(tab->LargeFileLoaded, 32 * MiB + 995);
    LoadLargeFileUntilLine(*tab, 1 << 30);
    EXPECT_EQ(tab->LargeFileLoaded, 32 * MiB + 995);
    Settle();
    EXPECT_TRUE(Asked.empty()) << "the loader's own appends are never refused";

    // The save writes the editor's text and the rest of the file from where loading stopped.
    tab->Modified = 1;
    SaveDocument(ActiveTabIndex, 0);
    EXPECT_TRUE(Asked.empty());
    EXPECT_EQ(ActiveTab()->Modified, 0);
    const std::string saved = ReadFileBytes(ActiveTab()->Path);
    EXPECT_EQ(saved.size(), bytes.size() + 5);
    EXPECT_TRUE(saved == "hello" + bytes) << "the saved file differs from the typed text and the original";
}

TEST_F(InsertionGuardTest, TextEnteredIntoACodePageLargeFileIsSavedInThatCodePage) {
    if (GetACP() != 1252) GTEST_SKIP() << "the ANSI code page is " << GetACP();
    // cp1252 lines: E9 is not UTF-8, so the file is held as its own bytes.
    const std::string bytes = RepeatedLines("caf\xE9 line\r\n", 9 * MiB);
    const std::wstring path = WriteFile(L"cp1252.txt", bytes);
    OpenFileInTab(path);
    DocumentTab* tab = ActiveTab();
    ASSERT_EQ(tab->LargeFile, 1);
    ASSERT_EQ(tab->Encoding, EncodingAnsi);
    HWND editor = tab->Editor;

    Sci(editor, SCI_GOTOPOS, 0);
    TypeWide(editor, L"\u00E9\u20AC");
    ASSERT_TRUE(PutOnClipboard(MainWindow, L"\u00E9\u20AC"));
    Sci(editor, SCI_PASTE);
    Settle();
    EXPECT_TRUE(Asked.empty());
    EXPECT_EQ(Hex(EditorText(editor).substr(0, 4)), Hex("\xE9\x80\xE9\x80"));

    // Characters cp1252 lacks: asked first; No inserts nothing and keeps a replaced selection.
    Sci(editor, SCI_SETSEL, 4, 8);  // "caf" and its E9
    ASSERT_TRUE(PutOnClipboard(MainWindow, L"\u4E2D"));
    Sci(editor, SCI_PASTE);
    Settle();
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], L"The text contains characters that ANSI cannot represent; they will be replaced by '?'. "
                        L"Insert anyway?");
    EXPECT_EQ(Hex(EditorText(editor).substr(0, 9)), Hex("\xE9\x80\xE9\x80" "caf\xE9 "));
    // Yes inserts them as '?', in place of the selection.
    AnswerMessageBoxes({IDYES});
    Asked.clear();
    Sci(editor, SCI_SETSEL, 4, 8);
    TypeWide(editor, L"\u4E2D");
    Settle();
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Hex(EditorText(editor).substr(0, 6)), Hex("\xE9\x80\xE9\x80? "));
    EXPECT_EQ(Sci(editor, SCI_GETCURRENTPOS), 5);

    SaveDocument(ActiveTabIndex, 0);
    EXPECT_EQ(ActiveTab()->Modified, 0);
    const std::string saved = ReadFileBytes(path);
    const std::string expected = std::string("\xE9\x80\xE9\x80?") + bytes.substr(4);
    EXPECT_EQ(saved.size(), expected.size());
    EXPECT_TRUE(saved == expected) << Hex(saved.substr(0, 16));
}

// Find and Replace All in a large file held in its code page look for the text the user typed in
// that code page, and the replacement reaches the file in it.
TEST_F(InsertionGuardTest, PlainFindAndReplaceInACodePageLargeFileUseThatCodePage) {
    if (GetACP() != 1252) GTEST_SKIP() << "the ANSI code page is " << GetACP();
    const std::string bytes = "le caf\xE9 na\xEFve\r\n" + RepeatedLines("plain line\r\n", 9 * MiB) + "CAF\xC9 caf\xE9\r\n";
    const std::wstring path = WriteFile(L"cp1252-find.txt", bytes);
    OpenFileInTab(path);
    ASSERT_EQ(ActiveTab()->LargeFile, 1);
    ASSERT_EQ(ActiveTab()->Encoding, EncodingAnsi);
    HWND editor = ActiveTab()->Editor;
    CreateDeferredWindows(MainWindow);  // the find fields
    ASSERT_NE(FindEdit, nullptr);
    ShowFindPanel(1);
    SetWindowTextW(FindEdit, L"na\u00EFve");
    SetWindowTextW(ReplaceEdit, L"");
    Sci(editor, SCI_GOTOPOS, 0);
    FindNext(editor, L"na\u00EFve", 0, 1);
    EXPECT_EQ(Sci(editor, SCI_GETSELECTIONSTART), 8);
    EXPECT_EQ(Sci(editor, SCI_GETSELECTIONEND), 13);

    SetWindowTextW(FindEdit, L"caf\u00E9");
    SetWindowTextW(ReplaceEdit, L"th\u00E9");
    UiIni.FindMatchCase = 1;
    ReplaceAll();
    UiIni.FindMatchCase = 0;
    Settle();
    EXPECT_TRUE(Asked.empty());
    SaveDocument(ActiveTabIndex, 0);
    const std::string saved = ReadFileBytes(path);
    const std::string expected = "le th\xE9 na\xEFve\r\n" + RepeatedLines("plain line\r\n", 9 * MiB) + "CAF\xC9 th\xE9\r\n";
    EXPECT_EQ(saved.size(), expected.size());
    EXPECT_TRUE(saved == expected) << Hex(saved.substr(0, 16));
    CloseFindPanel();
}

// Bytes of a code-page document that happen to form UTF-8 (cp1252 "\u00C3\u00A9" is C3 A9) are
// the document's own: duplicating, moving or sorting their lines keeps them as they are.
TEST_F(InsertionGuardTest, LinesCopiedWithinACodePageLargeFileKeepTheirBytes) {
    if (GetACP() != 1252) GTEST_SKIP() << "the ANSI code page is " << GetACP();
    const std::string head = "b \xC3\xA9\r\na \xC3\xA9\r\n";
    const std::string bytes = head + RepeatedLines("caf\xE9 line\r\n", 9 * MiB);
    const std::wstring path = WriteFile(L"cp1252-pairs.txt", bytes);
    OpenFileInTab(path);
    DocumentTab* tab = ActiveTab();
    ASSERT_EQ(tab->LargeFile, 1);
    ASSERT_EQ(tab->Encoding, EncodingAnsi);
    HWND editor = tab->Editor;
    struct Step {
        const char* Name;
        std::function<void()> Run;
        std::string Head;
    } steps[] = {
        {"duplicate the line at the caret", [&] { Sci(editor, SCI_GOTOPOS, 0); ExecuteCommand(CmdDuplicateLine); },
         "b \xC3\xA9\r\nb \xC3\xA9\r\na \xC3\xA9\r\n"},
        {"duplicate a selection", [&] { Sci(editor, SCI_SETSEL, 0, 3); ExecuteCommand(CmdDuplicateLine); },
         "b \xC3\xA9\r\nb \xC3\xA9\r\nb \xC3\xA9\r\na \xC3\xA9\r\n"},
        {"move a line down", [&] { Sci(editor, SCI_GOTOPOS, 0); ExecuteCommand(CmdMoveLineDown); },
         "b \xC3\xA9\r\nb \xC3\xA9\r\nb \xC3\xA9\r\na \xC3\xA9\r\n"},
        {"move a line up", [&] { Sci(editor, SCI_GOTOPOS, 18); ExecuteCommand(CmdMoveLineUp); },
         "b \xC3\xA9\r\nb \xC3\xA9\r\na \xC3\xA9\r\nb \xC3\xA9\r\n"},
        {"sort lines", [&] { Sci(editor, SCI_SETSEL, 0, 24); ExecuteCommand(CmdSortLinesAscending); },
         "a \xC3\xA9\r\nb \xC3\xA9\r\nb \xC3\xA9\r\nb \xC3\xA9\r\n"},
    };
    for (const Step& step : steps) {
        step.Run();
        Settle();
        EXPECT_EQ(Hex(EditorText(editor).substr(0, step.Head.size() + 4)), Hex(step.Head + "caf\xE9")) << step.Name;
    }
    EXPECT_TRUE(Asked.empty());
}
