// Find all and find in files inside a real main window, and the results list that shows them.
#include "window/main_window_fixture.h"

#include <algorithm>
#include <memory>

#include "base/paths.h"
#include "documents/open_save.h"
#include "documents/settings.h"
#include "search/find_all.h"
#include "search/find_panel.h"
#include "search/find_replace.h"
#include "search/results_list.h"
#include "support/import_hook.h"
#include "ui/side_bar.h"

namespace {

class FindAllTest : public MainWindowTest {
protected:
    std::wstring SavedSettingsFolder;
    int SavedSettingsCached = 0;
    std::wstring SavedOpenedFolder;
    std::wstring Tree;

    void SetUp() override {
        MainWindowTest::SetUp();
        SavedSettingsFolder = CachedSettingsFolder;
        SavedSettingsCached = SettingsFolderCached;
        CachedSettingsFolder = Folder + L"\\";
        SettingsFolderCached = 1;
        SavedOpenedFolder = OpenedFolder;
        SendMessageW(MainWindow, CreateDeferredWindowsMessage, 0, 0);
        ASSERT_NE(ResultListWindow, nullptr);
        UiIni.FindMatchCase = UiIni.FindWholeWord = UiIni.FindRegex = UiIni.FindAllOpenFiles = UiIni.FindPreserveCase = 0;
        Tree = Folder + L"\\tree";
        CreateDirectoryW(Tree.c_str(), nullptr);
    }

    void TearDown() override {
        CloseFindPanel();
        EXPECT_TRUE(WaitForFindInFilesThreads(30000)) << "a cancelled search's threads end";
        UiIni.FindMatchCase = UiIni.FindWholeWord = UiIni.FindRegex = UiIni.FindAllOpenFiles = UiIni.FindPreserveCase = 0;
        OpenedFolder = SavedOpenedFolder;
        MainWindowTest::TearDown();
        FindPanelWindow = FindEdit = ReplaceEdit = ResultListWindow = nullptr;
        FindPanelVisible = 0;
        CachedSettingsFolder = SavedSettingsFolder;
        SettingsFolderCached = SavedSettingsCached;
    }

    std::wstring TreeFile(const std::wstring& relative, const std::string& bytes) {
        const std::wstring path = Tree + L"\\" + relative;
        for (size_t slash = path.find(L'\\', Tree.size() + 1); slash != std::wstring::npos;
             slash = path.find(L'\\', slash + 1))
            CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
        WriteFileBytes(path, bytes);
        return path;
    }

    // An untitled tab holding text, made active.
    static HWND NewTab(const char* text) {
        OpenNewTab(L"", MainWindow);
        HWND editor = ActiveEditor();
        SendMessageW(editor, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
        return editor;
    }

    // A run, the folder's part waited for.
    static void Run() {
        RunFindAll();
        WaitForFindInFiles();
    }

    static void Search(const wchar_t* text) {
        ShowFindPanel(0);
        SetWindowTextW(FindEdit, text);
        Run();
    }

    // Hits as "label:line:column:length".
    static std::vector<std::string> HitList() {
        std::vector<std::string> out;
        for (const FindHit& hit : FindHits) {
            out.push_back(Narrow(hit.Title) + ":" + std::to_string(hit.Line) + ":" + std::to_string(hit.Column) + ":" +
                          std::to_string(hit.Length));
        }
        return out;
    }

    static int RowOfHit(int hit) {
        for (size_t r = 0; r < ResultRows.size(); ++r) {
            if (ResultRows[r].Kind == ResultRowHit && ResultRows[r].Hit == hit) return static_cast<int>(r);
        }
        return -1;
    }
};

}  // namespace

TEST_F(FindAllTest, ActiveTabOrEveryOpenTabThenTheFolderWithOpenFilesListedOnce) {
    TreeFile(L"a.txt", "alpha needle\nneedle needle needle\n");
    TreeFile(L".git\\objects.txt", "needle\n");
    TreeFile(L".gitignore", "needle\n");
    TreeFile(L"sub\\c.txt", "x\r\nthe Needle\r\n");
    TreeFile(L"sub\\big.txt", std::string(2097153, 'n') + "needle");
    OpenedFolder = Tree;
    // The same file open under a name that differs only in case.
    OpenFileInTab(Tree + L"\\A.TXT");
    ASSERT_EQ(DocumentTabs.size(), 2u);
    NewTab("no match here\nbut a needle there\n");

    Search(L"needle");
    EXPECT_EQ(HitList(), (std::vector<std::string>{"New File 2:2:6:6"})) << "the active tab only";

    UiIni.FindAllOpenFiles = 1;
    Run();
    const std::vector<std::string> hits = HitList();
    EXPECT_EQ(std::count(hits.begin(), hits.end(), "A.TXT:1:6:6"), 1);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), "A.TXT:2:0:6"), 1) << "one hit per line";
    EXPECT_EQ(std::count(hits.begin(), hits.end(), ".gitignore:1:0:6"), 1);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), "c.txt:2:4:6"), 1);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), "New File 2:2:6:6"), 1);
    EXPECT_EQ(hits.size(), 5u) << "not a.txt from disk, not .git, not a file over 2 MiB";
    for (const FindHit& hit : FindHits) EXPECT_EQ(hit.Title == L"A.TXT" || hit.Title == L"New File 2", hit.Editor != nullptr);
    EXPECT_EQ(FindGroups.size(), 4u);
    ASSERT_FALSE(ResultRows.empty());
    EXPECT_EQ(ResultRows[0].Kind, ResultRowSummary);
    EXPECT_EQ(ResultRows.size(), 1u + 4u + 5u);

    // Match case and regular expressions on disk go through the file matcher.
    UiIni.FindMatchCase = 1;
    Run();
    EXPECT_EQ(std::count_if(FindHits.begin(), FindHits.end(), [](const FindHit& h) { return h.Title == L"c.txt"; }), 0);
    UiIni.FindRegex = 1;
    UiIni.FindMatchCase = 0;
    SetWindowTextW(FindEdit, L"N[e]+dle$");
    Run();
    const std::vector<std::string> regexHits = HitList();
    EXPECT_EQ(std::count(regexHits.begin(), regexHits.end(), "c.txt:2:4:6"), 1);
}

TEST_F(FindAllTest, HundredThousandCharacterLineInAnOpenTabAndOnDiskInBothModes) {
    std::string line(100000, 'a');
    line.replace(99990, 6, "needle");
    // A character outside the BMP before the match counts two UTF-16 units, in tabs and in files.
    const std::string text = "first\n" + line + "\n\xF0\x9F\x98\x80 needle\n";
    TreeFile(L"long.txt", text);
    OpenedFolder = Tree;
    HWND editor = NewTab(text.c_str());
    UiIni.FindAllOpenFiles = 1;
    for (int regex : {0, 1}) {
        SCOPED_TRACE(regex);
        UiIni.FindRegex = regex;
        Search(regex ? L"ne+dle" : L"needle");
        // The long line's hits keep a window around the match, with the column counted in it.
        EXPECT_EQ(HitList(), (std::vector<std::string>{"New File 2:2:1015:6", "New File 2:3:3:6", "long.txt:2:1015:6",
                                                       "long.txt:3:3:6"}));
        ASSERT_EQ(FindHits.size(), 4u);
        EXPECT_EQ(FindHits[0].Editor, editor);
        EXPECT_EQ(FindHits[0].LineText, L"\u2026" + std::wstring(1014, L'a') + L"needleaaaa");
        EXPECT_EQ(FindHits[0].Start, 6 + 99990);
        EXPECT_EQ(FindHits[0].End, 6 + 99996);
        EXPECT_EQ(FindHits[2].LineText, FindHits[0].LineText);
    }
}

// Files with CR, mixed and UTF-16 line ends list the lines the editor shows: a hit opens on its
// line, and the same files open in tabs list the same hits.
TEST_F(FindAllTest, FolderHitsAreTheLinesTheEditorShowsWhateverTheLineEnds) {
    TreeFile(L"cr.txt", "alpha\rthe needle\rgamma\rneedle at the end");
    TreeFile(L"mixed.txt", "a\r\nb needle\rc\n\r\nneedle\r\r\nx needle");
    std::string utf16 = "\xFF\xFE";
    for (wchar_t c : std::wstring(L"one\rtwo needle\r\nthree\nneedle \u00E9"))
        utf16 += static_cast<char>(c & 0xFF), utf16 += static_cast<char>(c >> 8);
    TreeFile(L"utf16.txt", utf16);
    OpenedFolder = Tree;
    UiIni.FindAllOpenFiles = 1;
    Search(L"needle");
    std::vector<std::string> hits = HitList();
    std::sort(hits.begin(), hits.end());
    EXPECT_EQ(hits, (std::vector<std::string>{"cr.txt:2:4:6", "cr.txt:4:0:6", "mixed.txt:2:2:6", "mixed.txt:5:0:6",
                                              "mixed.txt:7:2:6", "utf16.txt:2:4:6", "utf16.txt:4:0:6"}));
    auto rows = [] {
        std::vector<std::wstring> out;
        for (const FindHit& hit : FindHits)
            out.push_back(hit.Title + L":" + std::to_wstring(hit.Line) + L":" + std::to_wstring(hit.Column) + L":" +
                          hit.LineText);
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::wstring> fromDisk = rows();
    for (const std::wstring& row : fromDisk) EXPECT_EQ(row.find(L'\r'), std::wstring::npos) << Narrow(row);

    // Going to a hit puts the caret on its line of the opened file.
    int hit = -1;
    for (size_t i = 0; i < FindHits.size(); ++i)
        if (FindHits[i].Title == L"mixed.txt" && FindHits[i].Line == 7) hit = static_cast<int>(i);
    ASSERT_GE(hit, 0);
    GotoResultMatch(RowOfHit(hit));
    ASSERT_NE(ActiveTab(), nullptr);
    EXPECT_EQ(ActiveTab()->Title, L"mixed.txt");
    EXPECT_EQ(SendMessageW(ActiveEditor(), SCI_LINEFROMPOSITION, SendMessageW(ActiveEditor(), SCI_GETCURRENTPOS, 0, 0), 0), 6);

    // Open in tabs, the files are searched by the editor: the same lines, columns and texts.
    for (const wchar_t* name : {L"cr.txt", L"mixed.txt", L"utf16.txt"}) OpenFileInTab(Tree + L"\\" + name);
    Run();
    for (const FindHit& found : FindHits) EXPECT_NE(found.Editor, nullptr) << Narrow(found.Title);
    EXPECT_EQ(rows(), fromDisk);
}

// Without Match case a file on disk folds letters as its open tab does, and Whole word takes the
// same words: the same rows whichever the script.
TEST_F(FindAllTest, FolderFilesFoldLettersAndTakeWholeWordsAsTheirOpenTabs) {
    TreeFile(L"latin.txt", "Ecole\n\xC3\x89" "COLE\n\xC3\xA9" "coles \xC3\x89" "cole\nl'\xC3\xA9" "cole");
    TreeFile(L"greek.txt", "\xCE\xA3\xCE\x8A\xCE\xA3\xCE\xA5\xCE\xA6\xCE\x9F\xCE\xA3\r\n"
                           "\xCF\x83\xCE\xAF\xCF\x83\xCF\x85\xCF\x86\xCE\xBF\xCF\x82");
    TreeFile(L"cyrillic.txt", "\xD0\x90\xD0\x9D\xD0\x94\xD0\xA0\xD0\x95\xD0\x99 x\r"
                              "\xD0\xB0\xD0\xBD\xD0\xB4\xD1\x80\xD0\xB5\xD0\xB9\xD1\x87");
    // Devanagari vowel signs and a decomposed accent are combining marks, part of their word.
    TreeFile(L"marks.txt", "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80\n"
                           "cafe\xCC\x81\ncafe.");
    OpenedFolder = Tree;
    UiIni.FindAllOpenFiles = 1;
    const struct {
        const wchar_t* Query;
        int WholeWord;
        size_t Hits;
    } cases[] = {
        {L"\u0939\u093F\u0928\u094D\u0926", 0, 1}, {L"\u0939\u093F\u0928\u094D\u0926", 1, 0},
        {L"cafe", 1, 1},
        {L"\u00E9cole", 0, 3}, {L"\u00C9COLE", 1, 3},
        {L"\u03C3\u03AF\u03C3\u03C5\u03C6\u03BF\u03C2", 0, 2},
        {L"\u0430\u043D\u0434\u0440\u0435\u0439", 0, 2}, {L"\u0430\u043D\u0434\u0440\u0435\u0439", 1, 1},
    };
    auto rows = [] {
        std::vector<std::wstring> out;
        for (const FindHit& hit : FindHits)
            out.push_back(hit.Title + L":" + std::to_wstring(hit.Line) + L":" + std::to_wstring(hit.Column) + L":" +
                          std::to_wstring(hit.Length) + L":" + hit.LineText);
        std::sort(out.begin(), out.end());
        return out;
    };
    std::vector<std::vector<std::wstring>> fromDisk;
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.Query));
        UiIni.FindWholeWord = c.WholeWord;
        Search(c.Query);
        for (const FindHit& hit : FindHits) EXPECT_EQ(hit.Editor, nullptr);
        EXPECT_EQ(FindHits.size(), c.Hits);
        fromDisk.push_back(rows());
    }
    for (const wchar_t* name : {L"latin.txt", L"greek.txt", L"cyrillic.txt", L"marks.txt"})
        OpenFileInTab(Tree + L"\\" + name);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(Narrow(cases[i].Query));
        UiIni.FindWholeWord = cases[i].WholeWord;
        Search(cases[i].Query);
        for (const FindHit& hit : FindHits) EXPECT_NE(hit.Editor, nullptr);
        EXPECT_EQ(rows(), fromDisk[i]);
    }
}

TEST_F(FindAllTest, ASymbolicLinkLoopIsSearchedOnce) {
    TreeFile(L"top.txt", "needle\n");
    TreeFile(L"sub\\inner.txt", "needle\n");
    ASSERT_TRUE(MakeFolderLink(Tree + L"\\sub\\loop", Tree)) << "could not make a folder link";
    ASSERT_TRUE(MakeFolderLink(Tree + L"\\sub\\self", Tree + L"\\sub"));
    WIN32_FIND_DATAW data{};
    HANDLE probe = FindFirstFileW((Tree + L"\\sub\\loop\\*").c_str(), &data);
    ASSERT_NE(probe, INVALID_HANDLE_VALUE) << "the link leads back into the tree";
    FindClose(probe);
    OpenedFolder = Tree;
    UiIni.FindAllOpenFiles = 1;
    Search(L"needle");
    EXPECT_EQ(HitList(), (std::vector<std::string>{"top.txt:1:0:6", "inner.txt:1:0:6"}));
}

// Trees made on other systems hold files named like devices; their plain paths name the device.
TEST_F(FindAllTest, FilesNamedLikeDevicesAreSearchedAndOpenAsTheirFiles) {
    const std::wstring names[] = {L"nul.txt", L"con.h", L"aux.c", L"plain.txt"};
    for (const std::wstring& name : names) WriteFileBytes(LongPathForm(Tree + L"\\" + name), "x\nthe needle\n");
    ASSERT_EQ(ReadFileBytes(LongPathForm(Tree + L"\\nul.txt")), "x\nthe needle\n");
    OpenedFolder = Tree;
    UiIni.FindAllOpenFiles = 1;
    Search(L"needle");
    std::vector<std::string> hits = HitList();
    std::sort(hits.begin(), hits.end());
    EXPECT_EQ(hits, (std::vector<std::string>{"aux.c:2:4:6", "con.h:2:4:6", "nul.txt:2:4:6", "plain.txt:2:4:6"}));

    for (const std::wstring& name : names) {
        SCOPED_TRACE(Narrow(name));
        const std::wstring path = Tree + L"\\" + name;
        int hit = -1;
        for (size_t i = 0; i < FindHits.size(); ++i)
            if (FindHits[i].Title == name) hit = static_cast<int>(i);
        ASSERT_GE(hit, 0);
        GotoResultMatch(RowOfHit(hit));
        ASSERT_NE(ActiveTab(), nullptr);
        EXPECT_EQ(ActiveTab()->Title, name);
        EXPECT_EQ(PlainPathForm(ActiveTab()->Path), path) << "the path reads as the file's";
        EXPECT_EQ(EditorText(ActiveEditor()), "x\nthe needle\n");
        EXPECT_EQ(SendMessageW(ActiveEditor(), SCI_LINEFROMPOSITION, SendMessageW(ActiveEditor(), SCI_GETCURRENTPOS, 0, 0), 0), 1);
        // Opening it again finds its tab, and a save writes the file.
        const size_t tabs = DocumentTabs.size();
        OpenFileInTab(path);
        EXPECT_EQ(DocumentTabs.size(), tabs);
        SendMessageW(ActiveEditor(), SCI_DOCUMENTSTART, 0, 0);
        Type(ActiveEditor(), "y");
        SaveDocument(ActiveTabIndex, 0);
        EXPECT_EQ(ActiveTab()->Modified, 0);
        EXPECT_EQ(ReadFileBytes(LongPathForm(path)), "yx\nthe needle\n");
    }
    // Open in tabs now, each is listed once, under its tab.
    Run();
    EXPECT_EQ(FindHits.size(), 4u);
    for (const FindHit& hit : FindHits) EXPECT_NE(hit.Editor, nullptr) << Narrow(hit.Title);
}

// A close asks about unsaved tabs, and may be refused: the folder search stops before the first
// question rather than keep every core busy through them.
TEST_F(FindAllTest, ClosingTheWindowStopsTheFolderSearchBeforeItsQuestions) {
    // ^(a|aa)+$ runs every one of these lines to the engine's match limit: each file alone
    // would keep a reader busy for minutes.
    const std::string line = std::string(60, 'a') + "!\n";
    std::string slow;
    while (slow.size() + line.size() <= 1048576) slow += line;
    for (int i = 0; i < 12; ++i) TreeFile(L"slow" + std::to_wstring(i) + L".txt", slow);
    OpenedFolder = Tree;
    UiIni.FindAllOpenFiles = 1;
    UiIni.FindRegex = 1;
    NewTab("");
    Type(ActiveEditor(), "unsaved");
    ASSERT_EQ(ActiveTab()->Modified, 1);
    ShowFindPanel(0);
    SetWindowTextW(FindEdit, L"^(a|aa)+$");
    RunFindAll();
    ASSERT_TRUE(FindInFilesRunning());

    int questions = 0;
    bool runningAtQuestion = true, endedAtQuestion = false;
    Modal().MessageBox = [&](HWND, const std::wstring&, const std::wstring&, UINT) {
        ++questions;
        runningAtQuestion = FindInFilesRunning();
        endedAtQuestion = WaitForFindInFilesThreads(60000);
        return IDCANCEL;
    };
    SendMessageW(MainWindow, WM_CLOSE, 0, 0);
    ASSERT_EQ(questions, 1);
    EXPECT_FALSE(runningAtQuestion) << "the search was still under way at the question";
    EXPECT_TRUE(endedAtQuestion) << "its threads end within a line of each file";
    ASSERT_TRUE(IsWindow(MainWindow)) << "Cancel keeps the window";
    EXPECT_TRUE(FindInFilesRunning()) << "the refused close searches again";
}

TEST_F(FindAllTest, HitsFollowTheirDocumentAfterTabsCloseOrMove) {
    // Every tab switch re-runs find all while the panel is open, so each step searches again
    // and then changes the tabs behind the results' back.
    const std::wstring onDisk = TreeFile(L"kept.txt", "one\ntwo needle\n");
    HWND first = ActiveEditor();
    SendMessageW(first, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>("needle in the first\n"));
    HWND second = NewTab("x\ny\nz needle in the second\n");
    OpenFileInTab(onDisk);
    HWND third = ActiveEditor();
    ASSERT_EQ(DocumentTabs.size(), 3u);
    AnswerMessageBoxes({IDNO});
    UiIni.FindAllOpenFiles = 1;
    auto rowOf = [](HWND editor, const std::wstring& path) {
        for (size_t r = 0; r < ResultRows.size(); ++r) {
            const ResultRow& row = ResultRows[r];
            if (row.Kind == ResultRowHit && FindHits[static_cast<size_t>(row.Hit)].Editor == editor &&
                FindHits[static_cast<size_t>(row.Hit)].Path == path)
                return static_cast<int>(r);
        }
        return -1;
    };

    // Moving tabs: the second tab's hit still selects its match in its own editor.
    Search(L"needle");
    ASSERT_EQ(FindHits.size(), 3u);
    const int secondRow = rowOf(second, L"");
    std::swap(DocumentTabs[0], DocumentTabs[1]);
    GotoResultMatch(secondRow);
    EXPECT_EQ(ActiveEditor(), second);
    EXPECT_EQ(SendMessageW(second, SCI_GETSELECTIONSTART, 0, 0), 6);
    EXPECT_EQ(SendMessageW(second, SCI_GETSELECTIONEND, 0, 0), 12);

    // Closing a tab before it shifts the others; the file's hit still finds its tab.
    Search(L"needle");
    const int thirdRow = rowOf(third, onDisk), firstRow = rowOf(first, L"");
    DocumentTabs[1].Modified = 0;
    ASSERT_EQ(CloseTab(1, 0), 1);  // "first" sits at index 1 after the swap
    const std::string secondText = EditorText(second);
    SendMessageW(third, SCI_SETSEL, 0, 0);
    SendMessageW(second, SCI_SETSEL, 0, 0);
    // The closed untitled tab's hit goes nowhere and selects nothing in another document.
    GotoResultMatch(firstRow);
    EXPECT_EQ(SendMessageW(second, SCI_GETSELECTIONEND, 0, 0), 0);
    EXPECT_EQ(SendMessageW(third, SCI_GETSELECTIONEND, 0, 0), 0);
    GotoResultMatch(thirdRow);
    EXPECT_EQ(ActiveEditor(), third);
    EXPECT_EQ(SendMessageW(third, SCI_GETSELECTIONSTART, 0, 0), 8);
    EXPECT_EQ(SendMessageW(third, SCI_GETSELECTIONEND, 0, 0), 14);

    // A closed file's hit opens the file again and goes to its line.
    Search(L"needle");
    const int fileRow = rowOf(third, onDisk);
    const int thirdIndex = FindTabOfEditor(third);
    DocumentTabs[static_cast<size_t>(thirdIndex)].Modified = 0;
    ASSERT_EQ(CloseTab(thirdIndex, 0), 1);
    GotoResultMatch(fileRow);
    ASSERT_NE(ActiveTab(), nullptr);
    EXPECT_EQ(ActiveTab()->Path, onDisk);
    EXPECT_EQ(SendMessageW(ActiveEditor(), SCI_LINEFROMPOSITION, SendMessageW(ActiveEditor(), SCI_GETCURRENTPOS, 0, 0), 0), 1);
    EXPECT_EQ(EditorText(second), secondText);
}

TEST_F(FindAllTest, ActivatingATabWhileThePanelIsOpenSearchesItsTextAsReloaded) {
    const std::wstring path = TreeFile(L"changing.txt", "nothing yet\n");
    OpenFileInTab(path);
    const int fileTab = ActiveTabIndex;
    HWND fileEditor = ActiveEditor();
    HWND untitled = NewTab("a needle here\n");
    const int untitledTab = ActiveTabIndex;
    auto hitEditors = [] {
        std::vector<HWND> editors;
        for (const FindHit& hit : FindHits) editors.push_back(hit.Editor);
        return editors;
    };
    Search(L"needle");
    EXPECT_EQ(hitEditors(), std::vector<HWND>{untitled});

    // The file changed on disk: activation reloads it first, then searches what it now holds.
    WriteFileBytes(path, "one\nthe needle came later\n");
    AnswerMessageBoxes({IDYES});
    ActivateTab(fileTab);
    ASSERT_EQ(EditorText(fileEditor), "one\nthe needle came later\n");
    EXPECT_EQ(hitEditors(), std::vector<HWND>{fileEditor});
    EXPECT_EQ(HitList(), (std::vector<std::string>{"changing.txt:2:4:6"}));

    ActivateTab(untitledTab);
    EXPECT_EQ(hitEditors(), std::vector<HWND>{untitled});
}

TEST_F(FindAllTest, ResultListKeysClicksClipboardAndClosingThePanel) {
    HWND editor = ActiveEditor();
    SendMessageW(editor, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>("a needle\nb\nc needle\nd needle\n"));
    Search(L"needle");
    ASSERT_EQ(ResultRows.size(), 5u);  // summary, group, three hits

    SendMessageW(ResultListWindow, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(ResultListAnchorRow, 1) << "Down from no selection selects the file header";
    SendMessageW(ResultListWindow, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(ResultListAnchorRow, 2);
    SendMessageW(ResultListWindow, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(SendMessageW(editor, SCI_GETSELECTIONSTART, 0, 0), 2);
    EXPECT_EQ(SendMessageW(editor, SCI_GETSELECTIONEND, 0, 0), 8);

    // Click the third hit row, Shift+click the second: Ctrl+C copies both, in row order.
    SendMessageW(ResultListWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 4 * 22 + 5));
    SendMessageW(ResultListWindow, WM_LBUTTONUP, 0, MAKELPARAM(100, 4 * 22 + 5));
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(ResultListWindow, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(100, 3 * 22 + 5));
    SendMessageW(ResultListWindow, WM_LBUTTONUP, 0, MAKELPARAM(100, 3 * 22 + 5));
    keys[VK_SHIFT] = 0;
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(ResultListWindow, WM_KEYDOWN, 'C', 0);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(ResultListAnchorRow, 4);
    EXPECT_EQ(ResultListActiveRow, 3);
    const std::wstring title = ActiveTab()->Title;
    EXPECT_EQ(ClipboardText(), title + L":3: c needle\r\n" + title + L":4: d needle\r\n");

    // A click on the file header collapses it and clears the selection; the summary still counts.
    SendMessageW(ResultListWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 22 + 5));
    EXPECT_EQ(ResultRows.size(), 2u);
    EXPECT_EQ(ResultListAnchorRow, -1);
    EXPECT_EQ(FindHits.size(), 3u);

    // The copy-all button copies every hit and shows OK.
    RECT client{};
    GetClientRect(ResultListWindow, &client);
    SendMessageW(ResultListWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 30, 10));
    EXPECT_EQ(ResultCopiedFeedback, 1);
    EXPECT_EQ(ClipboardText(), title + L":1: a needle\r\n" + title + L":3: c needle\r\n" + title + L":4: d needle\r\n");
    SendMessageW(ResultListWindow, WM_TIMER, ResultCopiedTimerId, 0);
    EXPECT_EQ(ResultCopiedFeedback, 0);

    // Closing the panel forgets the results and the list's view state.
    ResultListHover.ResultListHoverRow = 1;
    ResultListScrollY = 22;
    ResultListDragSelecting = 1;
    ResultListVThumbDragging = 1;
    CloseFindPanel();
    EXPECT_TRUE(FindHits.empty());
    EXPECT_TRUE(FindGroups.empty());
    EXPECT_TRUE(ResultRows.empty());
    EXPECT_EQ(ResultListHover.ResultListHoverRow, -1);
    EXPECT_EQ(ResultListScrollY, 0);
    EXPECT_EQ(ResultListDragSelecting, 0);
    EXPECT_EQ(ResultListVThumbDragging, 0);
    EXPECT_EQ(ResultListWidestText, 0);
}

TEST_F(FindAllTest, LosingTheMouseCaptureEndsDragsOfThePanelEdgeAndTheList) {
    ShowFindPanel(0);
    SendMessageW(FindPanelWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 200));
    EXPECT_EQ(FindPanelResizing, 1);
    ReleaseCapture();  // as Alt+Tab does
    SendMessageW(FindPanelWindow, WM_CAPTURECHANGED, 0, 0);
    EXPECT_EQ(FindPanelResizing, 0);
    const int width = FindPanelWidth;
    SendMessageW(FindPanelWindow, WM_MOUSEMOVE, 0, MAKELPARAM(-100, 200));
    EXPECT_EQ(FindPanelWidth, width) << "no resizing without a button held";

    ResultListDragSelecting = ResultListHThumbDragging = 1;
    SendMessageW(ResultListWindow, WM_CAPTURECHANGED, 0, 0);
    EXPECT_EQ(ResultListDragSelecting, 0);
    EXPECT_EQ(ResultListHThumbDragging, 0);
}

TEST_F(FindAllTest, TheWalkAndTheListStopAtTheirLimits) {
    UiIni.FindAllOpenFiles = 1;
    OpenedFolder = Tree;
    // 3001 small files: exactly 3000 are searched.
    for (int i = 0; i < 3001; ++i) TreeFile(L"f" + std::to_wstring(i) + L".txt", "needle\n");
    Search(L"needle");
    EXPECT_EQ(FindHits.size(), 3000u);

    // A 70 MiB file is not read but counts towards the 64 MiB budget: the rest of its folder
    // is still searched and no further folder is entered.
    const std::wstring budget = Folder + L"\\budget";
    CreateDirectoryW(budget.c_str(), nullptr);
    CreateDirectoryW((budget + L"\\sub").c_str(), nullptr);
    HANDLE big = CreateFileW((budget + L"\\big.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(big, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size{};
    size.QuadPart = 70ll << 20;
    SetFilePointerEx(big, size, nullptr, FILE_BEGIN);
    SetEndOfFile(big);
    CloseHandle(big);
    WriteFileBytes(budget + L"\\a.txt", "needle\n");
    WriteFileBytes(budget + L"\\sub\\b.txt", "needle\n");
    OpenedFolder = budget;
    Run();
    EXPECT_EQ(HitList(), std::vector<std::string>{"a.txt:1:0:6"});

    // The 10001st matching line stops the run.
    OpenedFolder.clear();
    std::string lines;
    for (int i = 0; i < 10001; ++i) lines += "needle\n";
    NewTab(lines.c_str());
    Run();
    EXPECT_EQ(FindHits.size(), 10000u);
    EXPECT_EQ(FindHits.back().Line, 10000);
}

TEST_F(FindAllTest, GoingToAHitInTheActiveTabKeepsTheListAndSearchesAgainOnlyOnATabSwitch) {
    TreeFile(L"disk.txt", "needle on disk\n");
    OpenedFolder = Tree;
    UiIni.FindAllOpenFiles = 1;
    HWND other = ActiveEditor();
    SendMessageW(other, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>("other needle\n"));
    HWND editor = NewTab("a needle\nb\nc needle\nd needle\n");
    Search(L"needle");
    ASSERT_EQ(HitList().size(), 5u);
    const int row = RowOfHit(3);  // the active tab's third hit
    ASSERT_GT(row, 0);
    ResultListAnchorRow = ResultListActiveRow = row;
    ResultListScrollY = 22;
    // A file added since: a new walk would list it.
    TreeFile(L"later.txt", "needle later\n");

    SendMessageW(ResultListWindow, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(ActiveEditor(), editor);
    EXPECT_EQ(SendMessageW(editor, SCI_GETSELECTIONSTART, 0, 0), 2 + 9 + 2 + 9);
    EXPECT_EQ(ResultListAnchorRow, row) << "the selection stays";
    EXPECT_EQ(ResultListActiveRow, row);
    EXPECT_EQ(ResultListScrollY, 22) << "and so does the scroll position";
    EXPECT_EQ(HitList().size(), 5u) << "the folder was not walked again";

    // Another tab made active searches again.
    ActivateTab(FindTabOfEditor(other));
    WaitForFindInFiles();
    EXPECT_EQ(ResultListAnchorRow, -1);
    EXPECT_EQ(HitList().size(), 6u);
}

TEST_F(FindAllTest, ANewerQueryCancelsTheRunningSearchWhoseHitsAreNeverShown) {
    for (int i = 0; i < 400; ++i)
        TreeFile(L"d" + std::to_wstring(i % 4) + L"\\f" + std::to_wstring(i) + L".txt", "old needle\nnew pin\n");
    OpenedFolder = Tree;
    UiIni.FindAllOpenFiles = 1;
    ShowFindPanel(0);
    WaitForFindInFiles();
    SetWindowTextW(FindEdit, L"needle");
    RunFindAll();
    EXPECT_TRUE(FindInFilesRunning());
    EXPECT_TRUE(FindHits.empty()) << "the list waits for the folder's hits";
    SetWindowTextW(FindEdit, L"pin");
    RunFindAll();
    WaitForFindInFiles();
    EXPECT_FALSE(FindInFilesRunning());
    ASSERT_EQ(FindHits.size(), 400u);
    // The cancelled search's message, if it still comes, changes nothing.
    PumpMessagesFor(200);
    ASSERT_EQ(FindHits.size(), 400u);
    for (const FindHit& hit : FindHits) EXPECT_EQ(hit.LineText, L"new pin");

    // A run that finishes on its own shows its hits when its message arrives.
    SetWindowTextW(FindEdit, L"old");
    RunFindAll();
    for (int i = 0; i < 500 && FindInFilesRunning(); ++i) PumpMessagesFor(20);
    EXPECT_FALSE(FindInFilesRunning());
    EXPECT_EQ(FindHits.size(), 400u);
    EXPECT_EQ(FindHits.front().LineText, L"old needle");
}

TEST_F(FindAllTest, ClosingThePanelOrTheWindowDuringASearchLeavesNothingRunning) {
    for (int i = 0; i < 400; ++i) TreeFile(L"f" + std::to_wstring(i) + L".txt", "needle\n");
    OpenedFolder = Tree;
    UiIni.FindAllOpenFiles = 1;
    ShowFindPanel(0);
    SetWindowTextW(FindEdit, L"needle");
    RunFindAll();
    EXPECT_TRUE(FindInFilesRunning());
    CloseFindPanel();
    EXPECT_FALSE(FindInFilesRunning());
    PumpMessagesFor(200);
    EXPECT_TRUE(FindHits.empty());

    ShowFindPanel(0);
    SetWindowTextW(FindEdit, L"needle");
    RunFindAll();
    EXPECT_TRUE(FindInFilesRunning());
    SessionStateSaved = 1;
    DestroyWindow(MainWindow);
    EXPECT_FALSE(FindInFilesRunning());
    EXPECT_TRUE(FindHits.empty());
}

namespace {

// Holds every folder search at its end, after its files, until let go: its thread cannot tell
// the window that it is done nor count itself out (the system's PostMessageW waits, as a busy
// system may), so a search the window's thread waited for could then not have ended, however
// the threads are scheduled.
class HeldSearchEnds {
public:
    HeldSearchEnds() {
        WindowThread = GetCurrentThreadId();
        ResetEvent(Release);
        Original = reinterpret_cast<PostFunction>(ReplaceImport("USER32.dll", "PostMessageW", reinterpret_cast<void*>(&HeldPost)));
        if (!Original) ADD_FAILURE() << "PostMessageW is not imported by name";
    }
    ~HeldSearchEnds() {
        LetGo();
        // Put back only once no thread can be in the stand-in.
        if (Original && WaitForFindInFilesThreads(30000)) ReplaceImport("USER32.dll", "PostMessageW", reinterpret_cast<void*>(Original));
    }
    void LetGo() { SetEvent(Release); }

private:
    using PostFunction = BOOL(WINAPI*)(HWND, UINT, WPARAM, LPARAM);
    static inline HANDLE Release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    static inline PostFunction Original = nullptr;
    static inline DWORD WindowThread = 0;

    static BOOL WINAPI HeldPost(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == FindInFilesDoneMessage && GetCurrentThreadId() != WindowThread) WaitForSingleObject(Release, 20000);
        return Original(window, message, wParam, lParam);
    }
};

}  // namespace

TEST_F(FindAllTest, ASlowExpressionCancelledByClosingOrANewQueryIsNotWaitedForAndItsThreadsEnd) {
    // ^(a|aa)+$ runs every one of these lines but the first to the engine's match limit: each
    // file alone would keep a reader busy for minutes.
    const std::string line = std::string(60, 'a') + "!\n";
    std::string slow = "aa\n";
    while (slow.size() + line.size() <= 1048576) slow += line;
    for (int i = 0; i < 12; ++i) TreeFile(L"slow" + std::to_wstring(i) + L".txt", slow);
    TreeFile(L"quick.txt", "a quick one\n");
    OpenedFolder = Tree;
    UiIni.FindAllOpenFiles = 1;
    UiIni.FindRegex = 1;
    const struct {
        const char* Name;
        void (*Cancel)();
        const char* Shown;  // the new query's hit
    } cases[] = {
        {"closing the panel", [] { CloseFindPanel(); }, nullptr},
        {"a new query", [] {
             SetWindowTextW(FindEdit, L"quick");
             RunFindAll();
         }, "quick.txt:1:2:5"},
        {"closing the window", [] {
             SessionStateSaved = 1;
             DestroyWindow(MainWindow);
         }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        HeldSearchEnds held;
        ShowFindPanel(0);
        SetWindowTextW(FindEdit, L"^(a|aa)+$");
        RunFindAll();
        PumpMessagesFor(300);  // the readers get into the slow lines
        ASSERT_TRUE(FindInFilesRunning());
        c.Cancel();
        EXPECT_GT(FindInFilesThreadCount(), 0) << "the window's thread waited for the cancelled search";
        held.LetGo();
        EXPECT_TRUE(WaitForFindInFilesThreads(30000)) << "the cancelled readers stop within a line";
        // A search posts its message before it counts itself out: the cancelled one's is queued.
        PumpMessagesFor(50);
        if (c.Shown) {
            WaitForFindInFiles();
            EXPECT_EQ(HitList(), std::vector<std::string>{c.Shown});
        }
        for (const FindHit& hit : FindHits) EXPECT_NE(hit.Title.rfind(L"slow", 0), 0u) << "the cancelled search's hit";
    }
}

TEST_F(FindAllTest, AnEditDuringTheFolderWalkListsTheOpenTabsHitsWhereTheyAreThen) {
    for (int i = 0; i < 400; ++i) TreeFile(L"d" + std::to_wstring(i % 4) + L"\\f" + std::to_wstring(i) + L".txt", "no\n");
    OpenedFolder = Tree;
    UiIni.FindAllOpenFiles = 1;
    HWND editor = NewTab("the needle\n");
    ShowFindPanel(0);
    SetWindowTextW(FindEdit, L"needle");
    RunFindAll();
    ASSERT_TRUE(FindInFilesRunning());
    // Typed at the start of the tab while the folder is walked.
    SendMessageW(editor, SCI_INSERTTEXT, 0, reinterpret_cast<LPARAM>("inserted, mind\n"));
    WaitForFindInFiles();
    ASSERT_EQ(HitList(), (std::vector<std::string>{"New File 2:2:4:6"}));
    GotoResultMatch(RowOfHit(0));
    const intptr_t start = SendMessageW(editor, SCI_GETSELECTIONSTART, 0, 0);
    const intptr_t end = SendMessageW(editor, SCI_GETSELECTIONEND, 0, 0);
    EXPECT_EQ(EditorText(editor).substr(static_cast<size_t>(start), static_cast<size_t>(end - start)), "needle");
}

TEST_F(FindAllTest, WithoutThreadsTheFolderIsSearchedOnTheWindowsThread) {
    for (int i = 0; i < 30; ++i) TreeFile(L"d" + std::to_wstring(i % 3) + L"\\f" + std::to_wstring(i) + L".txt", "a needle\nb\nneedle c\n");
    OpenedFolder = Tree;
    UiIni.FindAllOpenFiles = 1;
    NewTab("needle in a tab\n");
    Search(L"needle");
    const std::vector<std::string> threaded = HitList();
    ASSERT_EQ(threaded.size(), 1u + 30u * 2u);
    CloseFindPanel();

    ThreadStartLimit none(0);
    ShowFindPanel(0);
    SetWindowTextW(FindEdit, L"needle");
    RunFindAll();
    EXPECT_FALSE(FindInFilesRunning());
    EXPECT_EQ(HitList(), threaded);
}
