// The find panel inside a real main window: opening, closing, history keys, Enter and toggles.
#include "window/main_window_fixture.h"

#include <algorithm>

#include "documents/encoding.h"
#include "documents/settings.h"
#include "search/find_panel.h"
#include "search/find_replace.h"
#include "ui/commands.h"
#include "ui/themes.h"

namespace {

// Fixture that runs each test on the real main window. The base SetUp builds the window, and this
// one points the settings cache at the test folder. It then creates the deferred windows so the
// panel and both fields exist, and clears the find history and options both before and after the
// test.
class FindPanelTest : public MainWindowTest {
protected:
    // The settings cache as it stood before SetUp; TearDown puts it back so other tests see the
    // folder they expect.
    std::wstring SavedSettingsFolder;
    int SavedSettingsCached = 0;

    void SetUp() override {
        MainWindowTest::SetUp();
        SavedSettingsFolder = CachedSettingsFolder;
        SavedSettingsCached = SettingsFolderCached;
        // Settings writes go to the test folder. The trailing backslash matters because the ini
        // path is built as this folder plus "ui.ini", with nothing in between.
        CachedSettingsFolder = Folder + L"\\";
        SettingsFolderCached = 1;
        // Sent, not posted, so the panel and its fields exist before the asserts below read their
        // handles.
        SendMessageW(MainWindow, CreateDeferredWindowsMessage, 0, 0);
        ASSERT_NE(FindPanelWindow, nullptr);
        ASSERT_NE(FindEdit, nullptr);
        ASSERT_NE(ReplaceEdit, nullptr);
        FindHistory.clear();
        // -1 is where the history walk starts: from there Up shows the newest entry and Down the
        // oldest.
        FindHistoryIndex = -1;
        UiIni.FindMatchCase = UiIni.FindWholeWord = UiIni.FindRegex = UiIni.FindAllOpenFiles = UiIni.FindPreserveCase = 0;
    }

    // Clears the history and options before the base teardown. Afterwards it forgets the panel
    // handles and the visible flag, because these globals outlive the window and the next SetUp
    // asserts that they are set afresh.
    void TearDown() override {
        FindHistory.clear();
        FindHistoryIndex = -1;
        UiIni.FindMatchCase = UiIni.FindWholeWord = UiIni.FindRegex = UiIni.FindAllOpenFiles = UiIni.FindPreserveCase = 0;
        MainWindowTest::TearDown();
        FindPanelWindow = FindEdit = ReplaceEdit = ResultListWindow = nullptr;
        FindPanelVisible = 0;
        CachedSettingsFolder = SavedSettingsFolder;
        SettingsFolderCached = SavedSettingsCached;
    }

    // Reads at most 299 characters plus the terminator, so a comparison against a longer text
    // would fail on this cut rather than on the field.
    static std::wstring FieldText(HWND field) {
        wchar_t text[300] = {};
        GetWindowTextW(field, text, 300);
        return text;
    }
    // Sends the key straight to the field's window procedure with a repeat count of 1, so its
    // handler has run by the time the call returns.
    static void Key(HWND field, WPARAM vk) { SendMessageW(field, WM_KEYDOWN, vk, 1); }
    using Span = std::pair<Sci_Position, Sci_Position>;
    // Gives start and end in ascending order, whichever way the selection was made.
    static Span Selection(HWND editor) {
        return {SendMessageW(editor, SCI_GETSELECTIONSTART, 0, 0), SendMessageW(editor, SCI_GETSELECTIONEND, 0, 0)};
    }
};

}  // namespace

TEST_F(FindPanelTest, OpensClosedWithEmptyFieldsAndClosingForgetsTheTexts) {
    EXPECT_EQ(FindPanelVisible, 0);
    EXPECT_FALSE(IsWindowVisible(FindPanelWindow));
    ShowFindPanel(1);
    EXPECT_EQ(FindPanelVisible, 1);
    EXPECT_TRUE(GetWindowLongW(FindPanelWindow, GWL_STYLE) & WS_VISIBLE);
    SetWindowTextW(FindEdit, L"alpha");
    SetWindowTextW(ReplaceEdit, L"beta");
    // Closing clears the text of both fields as well as hiding the panel.
    CloseFindPanel();
    EXPECT_EQ(FindPanelVisible, 0);
    EXPECT_FALSE(GetWindowLongW(FindPanelWindow, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(FieldText(FindEdit), L"");
    EXPECT_EQ(FieldText(ReplaceEdit), L"");
}

TEST_F(FindPanelTest, EnterFindsAndRemembersTheTermWhichUpOffersAfterReopening) {
    HWND editor = ActiveEditor();
    ASSERT_NE(editor, nullptr);
    SetText(editor, "one two one");
    SendMessageW(editor, SCI_SETSEL, 0, 0);
    ShowFindPanel(0);
    SetWindowTextW(FindEdit, L"one");
    // From a caret at 0, the first Enter selects "one" at 0-3 and the second selects the next one
    // at 8-11. The term goes into the history once, although Enter was pressed twice.
    Key(FindEdit, VK_RETURN);
    EXPECT_EQ(Selection(editor), Span(0, 3));
    Key(FindEdit, VK_RETURN);
    EXPECT_EQ(Selection(editor), Span(8, 11));
    EXPECT_EQ(FindHistory, std::vector<std::wstring>{L"one"});
    // A WM_CHAR for Enter follows a real Enter key, and the field must swallow it rather than add
    // a line break.
    SendMessageW(FindEdit, WM_CHAR, VK_RETURN, 1);
    EXPECT_EQ(FieldText(FindEdit), L"one") << "no line break in the field";

    // The history outlives the panel: reopening shows an empty field, and Up brings back the last
    // searched term.
    CloseFindPanel();
    ShowFindPanel(0);
    EXPECT_EQ(FieldText(FindEdit), L"");
    Key(FindEdit, VK_UP);
    EXPECT_EQ(FieldText(FindEdit), L"one");
}

TEST_F(FindPanelTest, UpAndDownWalkTheHistory) {
    ShowFindPanel(0);
    // Each added entry goes to the front, so the history reads A, B, C. The first Up shows A and
    // the second shows B.
    for (const wchar_t* t : {L"C", L"B", L"A"}) AddToFindHistory(t);
    Key(FindEdit, VK_UP);
    Key(FindEdit, VK_UP);
    EXPECT_EQ(FieldText(FindEdit), L"B");
    SetWindowTextW(FindEdit, L"X");
    // Enter puts X in front of the history without resetting the walk. The next Up shows B again
    // instead of starting over at the newest entry.
    Key(FindEdit, VK_RETURN);
    EXPECT_EQ(FindHistory, (std::vector<std::wstring>{L"X", L"A", L"B", L"C"}));
    Key(FindEdit, VK_UP);
    EXPECT_EQ(FieldText(FindEdit), L"B") << "the walk goes on from where it was";

    // With the walk reset to -1, Down starts at the oldest entry and moves toward the newest: old,
    // mid, new. Further Downs stay at new, with the index held at 0.
    FindHistory = {L"new", L"mid", L"old"};
    FindHistoryIndex = -1;
    Key(FindEdit, VK_DOWN);
    EXPECT_EQ(FieldText(FindEdit), L"old");
    Key(FindEdit, VK_DOWN);
    Key(FindEdit, VK_DOWN);
    Key(FindEdit, VK_DOWN);
    EXPECT_EQ(FieldText(FindEdit), L"new");
    EXPECT_EQ(FindHistoryIndex, 0);
}

TEST_F(FindPanelTest, EnterInTheReplacementFieldReplacesAndSelectsTheNext) {
    HWND editor = ActiveEditor();
    SetText(editor, "cat cat");
    // The selection is exactly the first match, so Enter in the replacement field replaces it and
    // then selects the next match, at 4-7.
    SendMessageW(editor, SCI_SETSEL, 0, 3);
    ShowFindPanel(1);
    SetWindowTextW(FindEdit, L"cat");
    SetWindowTextW(ReplaceEdit, L"dog");
    Key(ReplaceEdit, VK_RETURN);
    EXPECT_EQ(EditorText(editor), "dog cat");
    EXPECT_EQ(Selection(editor), Span(4, 7));
}

TEST_F(FindPanelTest, FieldsTakeNoMoreThanASearchUses) {
    HWND editor = ActiveEditor();
    SetText(editor, "cat");
    ShowFindPanel(1);
    // A paste of 303 characters, longer than the fields accept.
    const std::wstring pasted = L"dog" + std::wstring(300, L'x');
    for (HWND field : {FindEdit, ReplaceEdit}) {
        SetWindowTextW(field, L"");
        // EM_REPLACESEL with TRUE acts like an undoable paste, and the field's limit cuts it to
        // FindFieldMaxLength units.
        SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pasted.c_str()));
        EXPECT_EQ(FieldText(field), pasted.substr(0, FindFieldMaxLength));
    }
    SetWindowTextW(FindEdit, L"cat");
    // The click on control 24 is expected to put the replacement field's text into the document.
    // The check compares the document with the field as displayed, so nothing beyond the cut may
    // reach the document.
    SendMessageW(FindPanelWindow, WM_COMMAND, MAKEWPARAM(24, BN_CLICKED), (LPARAM)GetDlgItem(FindPanelWindow, 24));
    EXPECT_EQ(EditorText(editor), Utf16ToUtf8(FieldText(ReplaceEdit))) << "inserted as the field shows it";
}

TEST_F(FindPanelTest, AFieldCutInsideACharacterIsUsedWithoutItsHalf) {
    // The field's limit counts UTF-16 units, so a paste may be cut between the two of one character.
    HWND editor = ActiveEditor();
    SetText(editor, "cat");
    ShowFindPanel(1);
    // With a limit of N units, kept is 3 + (N - 4) = N - 1 units long. So only the first of the
    // emoji's two UTF-16 units fits, and the field ends on a lone high surrogate.
    const std::wstring kept = L"dog" + std::wstring(FindFieldMaxLength - 4, L'x');
    const std::wstring pasted = kept + L"\U0001F600 and more";
    SetWindowTextW(ReplaceEdit, L"");
    SendMessageW(ReplaceEdit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pasted.c_str()));
    ASSERT_EQ(FieldText(ReplaceEdit).size(), static_cast<size_t>(FindFieldMaxLength));
    SetWindowTextW(FindEdit, L"cat");
    SendMessageW(FindPanelWindow, WM_COMMAND, MAKEWPARAM(24, BN_CLICKED), (LPARAM)GetDlgItem(FindPanelWindow, 24));
    // The document receives kept alone: the half character at the end is dropped.
    EXPECT_EQ(EditorText(editor), Utf16ToUtf8(kept));
}

TEST_F(FindPanelTest, ButtonsReplaceAndTogglesFlipAndStoreTheOptions) {
    HWND editor = ActiveEditor();
    SetText(editor, "Cat cat");
    ShowFindPanel(0);
    SetWindowTextW(FindEdit, L"cat");
    SetWindowTextW(ReplaceEdit, L"dog");
    // A click on control 25 sets FindMatchCase and at once writes findCase=1 to ui.ini in the
    // redirected settings folder.
    SendMessageW(FindPanelWindow, WM_COMMAND, MAKEWPARAM(25, BN_CLICKED), (LPARAM)GetDlgItem(FindPanelWindow, 25));
    EXPECT_EQ(UiIni.FindMatchCase, 1);
    const std::string ini = ReadFileBytes(CachedSettingsFolder + L"ui.ini");
    EXPECT_NE(ini.find("findCase=1"), std::string::npos) << ini;
    // A double-click notification leaves the option as it was; only BN_CLICKED toggles it.
    SendMessageW(FindPanelWindow, WM_COMMAND, MAKEWPARAM(25, BN_DOUBLECLICKED), (LPARAM)GetDlgItem(FindPanelWindow, 25));
    EXPECT_EQ(UiIni.FindMatchCase, 1) << "other notifications are ignored";
    // With Match case now on, control 24 replaces only the lower-case "cat" and leaves "Cat"
    // alone.
    SendMessageW(FindPanelWindow, WM_COMMAND, MAKEWPARAM(24, BN_CLICKED), (LPARAM)GetDlgItem(FindPanelWindow, 24));
    EXPECT_EQ(EditorText(editor), "Cat dog");
    // Each click turns on one of the four remaining options, all 0 after SetUp. Their sum reaches
    // 4 only if every click flipped a different option.
    for (int id : {26, 27, 33, 34}) {
        SendMessageW(FindPanelWindow, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(FindPanelWindow, id));
    }
    EXPECT_EQ(UiIni.FindWholeWord + UiIni.FindRegex + UiIni.FindAllOpenFiles + UiIni.FindPreserveCase, 4);
    // Control 28 closes the panel.
    SendMessageW(FindPanelWindow, WM_COMMAND, MAKEWPARAM(28, BN_CLICKED), (LPARAM)GetDlgItem(FindPanelWindow, 28));
    EXPECT_EQ(FindPanelVisible, 0);
}

TEST_F(FindPanelTest, KeysForTheMainWindowArePostedToIt) {
    ShowFindPanel(0);
    MSG msg;
    // Drains the key messages already queued for the main window, so the peeks below see only what
    // the field posts.
    while (PeekMessageW(&msg, MainWindow, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
    }
    for (WPARAM vk : {VK_F3, VK_ESCAPE, VK_F11}) {
        // Each of these keys is posted back to the main window as the same WM_KEYDOWN, so its
        // shortcut works while a find field has focus.
        Key(FindEdit, vk);
        ASSERT_TRUE(PeekMessageW(&msg, MainWindow, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) << vk;
        EXPECT_EQ(msg.wParam, vk);
    }
    Key(FindEdit, 'F');  // without Ctrl: typed into the field, not posted
    EXPECT_FALSE(PeekMessageW(&msg, MainWindow, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
}

TEST_F(FindPanelTest, TypingArmsOneIncrementalTimer) {
    ShowFindPanel(0);
    // Five typed characters, each of which arms the incremental-search timer again.
    for (wchar_t c : std::wstring(L"abcde")) SendMessageW(FindEdit, WM_CHAR, c, 1);
    EXPECT_EQ(FieldText(FindEdit), L"abcde");
    // The timer exists exactly once: killing it succeeds once.
    EXPECT_TRUE(KillTimer(FindPanelWindow, FindIncrementalTimerId));
    EXPECT_FALSE(KillTimer(FindPanelWindow, FindIncrementalTimerId));
}

TEST_F(FindPanelTest, FieldTextReadsOnTheDarkFieldsInEveryTheme) {
    // The global theme colors are saved here and put back at the end, so later tests keep the
    // current theme.
    COLORREF saved[UiThemeSlotCount];
    std::copy(std::begin(ThemeColors), std::end(ThemeColors), saved);
    HDC dc = GetDC(FindEdit);
    for (const UiTheme& theme : UiThemeTable) {
        SCOPED_TRACE(Narrow(theme.Name));
        std::copy(std::begin(theme.Colors), std::end(theme.Colors), ThemeColors);
        // WM_CTLCOLOREDIT lets the panel set the field's text color on the DC, and GetTextColor
        // reads it back.
        SendMessageW(FindPanelWindow, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(FindEdit));
        // In every theme the text must be at least 100 luminance units above the luminance of
        // 0x1C1C1C.
        EXPECT_GE(ColorLuminance(GetTextColor(dc)) - ColorLuminance(0x1C1C1C), 100);
    }
    ReleaseDC(FindEdit, dc);
    std::copy(std::begin(saved), std::end(saved), ThemeColors);
}

// The Edit menu and the toolbar take no focus: with a find field focused, their commands work
// on the field, as its keys do, and leave the document and its selection alone.
TEST_F(FindPanelTest, EditCommandsWorkOnTheFocusedField) {
    HWND editor = ActiveEditor();
    SetText(editor, "hello world");
    // The save point makes the tab unmodified, so the Modified check at the end catches any
    // command that reached the document.
    SendMessageW(editor, SCI_SETSAVEPOINT, 0, 0);
    SendMessageW(editor, SCI_SETSEL, 0, 5);
    // The main window is shown so the field can take keyboard focus, which the assert below checks
    // before the commands run. The window is hidden again at the end.
    ShowWindow(MainWindow, SW_SHOW);
    ShowFindPanel(0);
    SetFocus(FindEdit);
    ASSERT_EQ(GetFocus(), FindEdit);
    SetWindowTextW(FindEdit, L"abc");
    SendMessageW(FindEdit, EM_SETSEL, 0, -1);
    // With the field focused, Copy, Paste, Select All, Delete and Undo act on the field: "abc" is
    // copied, pasted at its end, deleted, and then restored by Undo.
    ExecuteCommand(CmdCopy);
    EXPECT_EQ(ClipboardText(), L"abc");
    SendMessageW(FindEdit, EM_SETSEL, 3, 3);
    ExecuteCommand(CmdPaste);
    EXPECT_EQ(FieldText(FindEdit), L"abcabc");
    ExecuteCommand(CmdSelectAll);
    ExecuteCommand(CmdDelete);
    EXPECT_EQ(FieldText(FindEdit), L"");
    ExecuteCommand(CmdUndo);
    EXPECT_EQ(FieldText(FindEdit), L"abcabc");
    // The document keeps its text, its 0-5 selection and its unmodified state throughout.
    EXPECT_EQ(EditorText(editor), "hello world");
    EXPECT_EQ(Selection(editor), Span(0, 5));
    EXPECT_EQ(ActiveTab()->Modified, 0);
    ShowWindow(MainWindow, SW_HIDE);
}
