// Tab editors and the split editor are set up and styled for their document's language when the
// document layer opens, loads, reloads and activates tabs.
#include "tab_window_fixture.h"

#include "documents/language_ids.h"
#include "documents/large_file.h"
#include "editor/editor_subclass.h"

namespace {

std::string LexerOf(HWND editor) {
    char name[64] = {};
    SendMessageW(editor, SCI_GETLEXERLANGUAGE, 0, reinterpret_cast<LPARAM>(name));
    return name;
}

// What the common set-up turns on in a fresh Scintilla window.
bool HasCommonSetUp(HWND editor) {
    return SendMessageW(editor, SCI_GETCODEPAGE, 0, 0) == SC_CP_UTF8 &&
           SendMessageW(editor, SCI_GETCARETLINEVISIBLE, 0, 0) == 1 &&
           SendMessageW(editor, SCI_GETMULTIPLESELECTION, 0, 0) == 1;
}

using DocumentEditorSetupTest = TabWindowTest;

}  // namespace

TEST_F(DocumentEditorSetupTest, OpenedTabsAndTheSplitEditorTakeTheSetUpAndTheirDocumentsLexer) {
    struct Case {
        const wchar_t* Name;
        const char* Bytes;
        const char* Lexer;
    };
    const Case cases[] = {
        {L"script.py", "def f():\n    return 1\n", "python"},
        {L"data.JSON", "{\"a\": 1}\n", "json"},
        {L"notes.txt", "plain words\n", "null"},
        {L"CMakeLists.txt", "project(x)\n", "cmake"},
    };
    for (const Case& c : cases) OpenFileInTab(WriteFile(c.Name, c.Bytes));
    ASSERT_EQ(DocumentTabs.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        HWND editor = DocumentTabs[i].Editor;
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(LexerOf(editor), cases[i].Lexer) << Narrow(cases[i].Name);
        EXPECT_TRUE(HasCommonSetUp(editor)) << Narrow(cases[i].Name);
        // Keys reach the program's own handling first, then Scintilla's.
        EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(editor, GWLP_WNDPROC)), EditorSubclassProc);
        EXPECT_NE(DocumentTabs[i].EditorPrevWndProc, nullptr);
        EXPECT_NE(DocumentTabs[i].EditorPrevWndProc, EditorSubclassProc);
    }

    // A bare Scintilla window: everything it shows comes from following the active tab.
    SplitEditorWindow = CreateWindowExW(0, L"Scintilla", L"", WS_CHILD, 0, 0, 10, 10, Host, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(SplitEditorWindow, nullptr);
    SplitViewActive = 1;
    for (int i : {1, 0, 3, 2}) {
        ActivateTab(i);
        EXPECT_EQ(LexerOf(SplitEditorWindow), cases[i].Lexer) << Narrow(cases[i].Name);
        EXPECT_TRUE(HasCommonSetUp(SplitEditorWindow));
        EXPECT_EQ(SendMessageW(SplitEditorWindow, SCI_GETDOCPOINTER, 0, 0),
                  SendMessageW(DocumentTabs[i].Editor, SCI_GETDOCPOINTER, 0, 0));
    }
}

TEST_F(DocumentEditorSetupTest, ALargeFileIsNotLexedUntilAReloadMakesItTextAgain) {
    std::string big;
    big.reserve(9 * 1048576 + 32);
    while (big.size() < 9 * 1048576) big += "value = [1, 2, 3]  # a list\n";
    const std::wstring path = WriteFile(L"big.py", big);
    OpenFileInTab(path);
    ASSERT_EQ(DocumentTabs.size(), 1u);
    DocumentTab& tab = DocumentTabs[0];
    ASSERT_EQ(tab.LargeFile, 1);
    EXPECT_EQ(tab.Language, LangPython);
    EXPECT_EQ(LexerOf(tab.Editor), "null");

    // Another program moved the mapped file aside and wrote a small one in its place.
    ASSERT_TRUE(MoveFileW(path.c_str(), PathIn(L"big.py.old").c_str())) << GetLastError();
    WriteFileBytes(path, "value = 1\n");
    ConfirmAndReloadTab(0);
    ASSERT_EQ(tab.LargeFile, 0);
    EXPECT_EQ(EditorBytes(tab.Editor), "value = 1\n");
    EXPECT_EQ(LexerOf(tab.Editor), "python");
    EXPECT_TRUE(Boxes.empty());
}
