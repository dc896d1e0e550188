// The outline panel inside a real main window: following tabs, edits, the caret and the mouse.
#include "window/main_window_fixture.h"

#include <string>

#include "documents/open_save.h"
#include "documents/settings.h"
#include "editor/hex_view.h"
#include "editor/languages.h"
#include "search/outline.h"
#include "search/outline_panel.h"
#include "ui/commands.h"
#include "ui/layout.h"
#include "ui/themes.h"

namespace {

class OutlinePanelTest : public MainWindowTest {
protected:
    int SavedVisible = 0;

    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_NE(OutlineWindow, nullptr);
        SavedVisible = UiIni.OutlineVisible;
        UiIni.OutlineVisible = 1;
        LayoutMainWindow();
        AnswerMessageBoxes({IDNO});
    }

    void TearDown() override {
        UiIni.OutlineVisible = SavedVisible;
        MainWindowTest::TearDown();
        OutlineWindow = nullptr;
        OutlineEntries.clear();
        OutlineParsedEditor = nullptr;
        OutlineScroll = 0;
        OutlineHover.OutlineHoverRow = -1;
        OutlineThumbDragging = 0;
    }

    // A Markdown tab with the given text, made active.
    static HWND MarkdownTab(const std::string& text, bool reuseFirst = false) {
        if (!reuseFirst) OpenNewTab(L"", MainWindow);
        ActiveTab()->Language = LangMarkdown;
        HWND editor = ActiveEditor();
        SendMessageW(editor, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        ActiveTab()->Modified = 0;
        return editor;
    }

    static std::wstring Names() {
        std::wstring names;
        for (const OutlineEntry& e : OutlineEntries) names += e.name + L";";
        return names;
    }

    static int CaretLine(HWND editor) {
        return static_cast<int>(
            SendMessageW(editor, SCI_LINEFROMPOSITION, SendMessageW(editor, SCI_GETCURRENTPOS, 0, 0), 0));
    }
};

}  // namespace

TEST_F(OutlinePanelTest, AfterClosingTheTabItShowsThePanelShowsTheNextTabsRows) {
    MarkdownTab("# Alpha\n", true);
    MarkdownTab("# Beta\n");
    MarkdownTab("# Gamma\n");
    ActivateTab(1);
    SyncOutlineWithCaret();
    EXPECT_EQ(Names(), L"Beta;");

    // The tab that takes index 1 has the same language: only the document tells them apart.
    ASSERT_EQ(CloseTab(1, 0), 1);
    ASSERT_EQ(ActiveTabIndex, 1);
    SyncOutlineWithCaret();
    EXPECT_EQ(Names(), L"Gamma;");
    EXPECT_EQ(OutlineParsedEditor, ActiveEditor());

    // Moving tabs keeps each document's rows with it.
    std::swap(DocumentTabs[0], DocumentTabs[1]);
    ActiveTabIndex = 1;
    SyncOutlineWithCaret();
    EXPECT_EQ(Names(), L"Alpha;");

    // While hidden the panel does nothing; shown again, it catches up.
    UiIni.OutlineVisible = 0;
    ActiveTabIndex = 0;
    SyncOutlineWithCaret();
    EXPECT_EQ(Names(), L"Alpha;");
    UiIni.OutlineVisible = 1;
    SyncOutlineWithCaret();
    EXPECT_EQ(Names(), L"Gamma;");
}

TEST_F(OutlinePanelTest, EditsMakeTheOutlineStaleUpToSixteenMebibytes) {
    for (size_t size : {size_t(1000), size_t(9u << 20)}) {
        SCOPED_TRACE(size);
        std::string text = "# Head\n" + std::string(size, 'x') + "\n";
        HWND editor = MarkdownTab(text);
        SyncOutlineWithCaret();
        ASSERT_EQ(OutlineParsedEditor, editor);
        EXPECT_EQ(Names(), L"Head;");
        SendMessageW(editor, SCI_SETSEL, 0, 0);
        SendMessageW(editor, SCI_REPLACESEL, 0, reinterpret_cast<LPARAM>("# New\n"));
        FinishEditorChanges();
        if (size > static_cast<size_t>(OutlineImmediateRebuildBytes)) {
            // A large document keeps its rows, moved with the inserted line, while typing goes on;
            // the rebuild follows when typing pauses.
            SyncOutlineWithCaret();
            EXPECT_EQ(Names(), L"Head;");
            EXPECT_EQ(OutlineEntries[0].line, 1);
            SendMessageW(OutlineWindow, WM_TIMER, OutlineRebuildTimerId, 0);
        } else {
            EXPECT_EQ(OutlineParsedEditor, nullptr) << "an edit marks the rows stale";
        }
        SyncOutlineWithCaret();
        EXPECT_EQ(Names(), L"New;Head;");
        EXPECT_EQ(OutlineParsedEditor, editor);
    }
}

// The program's own changes of the text (a reload, leaving the hex view) are no edits, yet the
// rows must follow them or a click goes to the wrong line.
TEST_F(OutlinePanelTest, ReloadsAndLeavingTheHexViewMakeTheOutlineStale) {
    const std::wstring path = WriteFile(L"notes.md", "# Alpha\n");
    OpenFileInTab(path);
    ASSERT_EQ(ActiveTab()->Language, LangMarkdown);
    HWND editor = ActiveEditor();
    SyncOutlineWithCaret();
    ASSERT_EQ(Names(), L"Alpha;");

    WriteFileBytes(path, "intro\n# Beta\n");
    ASSERT_TRUE(ReloadTabTextFromFile(*ActiveTab()));
    SyncOutlineWithCaret();
    EXPECT_EQ(Names(), L"Beta;");
    ASSERT_FALSE(OutlineEntries.empty());
    EXPECT_EQ(OutlineEntries[0].line, 1);

    // A modified tab goes to hex with the editor's bytes and comes back with the byte edits.
    Type(editor, "x");
    ASSERT_EQ(ActiveTab()->Modified, 1);
    ToggleHexView();
    ASSERT_EQ(ActiveTab()->Hex.Shown, 1);
    ActiveTab()->Hex.Cursor = 9;  // the 'B' of "xintro\n# Beta"
    SendMessageW(editor, WM_CHAR, '5', 1);
    SendMessageW(editor, WM_CHAR, 'a', 1);
    ToggleHexView();
    ASSERT_EQ(ActiveTab()->Hex.Shown, 0);
    SyncOutlineWithCaret();
    EXPECT_EQ(Names(), L"Zeta;");
}

TEST_F(OutlinePanelTest, CaretFollowingClicksWheelAndTheThumb) {
    std::string text = "intro\n";
    for (int i = 0; i < 40; ++i) text += "# H" + std::to_string(i) + "\nbody\n";
    HWND editor = MarkdownTab(text, true);
    SetWindowPos(OutlineWindow, nullptr, 0, 0, 190, 226, SWP_NOZORDER | SWP_NOMOVE);
    SendMessageW(editor, SCI_GOTOLINE, 0, 0);
    SyncOutlineWithCaret();
    ASSERT_EQ(OutlineEntries.size(), 40u);
    EXPECT_EQ(OutlineCaretRow, -1) << "the caret above the first row highlights none";

    // The caret in a heading's body highlights that heading and scrolls it into view.
    SendMessageW(editor, SCI_GOTOLINE, 2 * 30 + 2, 0);
    SyncOutlineWithCaret();
    EXPECT_EQ(OutlineCaretRow, 30);
    EXPECT_EQ(OutlineScroll, 30 * 20 - 200 + 20);
    UpdateWindow(OutlineWindow);

    // A click over the header goes nowhere; a click on a row moves the caret to its line.
    OutlineScroll = 0;
    SendMessageW(OutlineWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 10));
    EXPECT_EQ(CaretLine(editor), 62);
    SendMessageW(OutlineWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 26 + 2 * 20 + 5));
    EXPECT_EQ(CaretLine(editor), 5);

    // One wheel notch scrolls six rows.
    SendMessageW(OutlineWindow, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(OutlineScroll, 120);

    // Dragging the thumb to the bottom shows the last row at the bottom; losing the capture ends the drag.
    RECT thumb{};
    ASSERT_TRUE(GetOutlineScrollThumbRect(&thumb));
    SendMessageW(OutlineWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(thumb.left + 2, thumb.top + 2));
    EXPECT_EQ(OutlineThumbDragging, 1);
    SendMessageW(OutlineWindow, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(thumb.left + 2, 5000));
    EXPECT_EQ(OutlineScroll, 40 * 20 - 200);
    ReleaseCapture();
    SendMessageW(OutlineWindow, WM_CAPTURECHANGED, 0, 0);
    EXPECT_EQ(OutlineThumbDragging, 0);

    // At 62 pixels the thumb fills its track: a drag there neither divides by zero nor scrolls.
    SetWindowPos(OutlineWindow, nullptr, 0, 0, 190, 62, SWP_NOZORDER | SWP_NOMOVE);
    ASSERT_TRUE(GetOutlineScrollThumbRect(&thumb));
    OutlineScroll = 0;
    SendMessageW(OutlineWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(thumb.left + 2, thumb.top + 2));
    SendMessageW(OutlineWindow, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(thumb.left + 2, 50));
    EXPECT_EQ(OutlineScroll, 0);
    SendMessageW(OutlineWindow, WM_LBUTTONUP, 0, 0);
    UpdateWindow(OutlineWindow);
}

// A theme or UI language change repaints the panel with the rest of the window: its colours and
// its header text are the new ones at once, not only after the next tab switch.
TEST_F(OutlinePanelTest, ThemeAndLanguageChangesRepaintThePanel) {
    const int savedTheme = UiIni.CurrentUiTheme, savedLanguage = UiIni.CurrentUiLanguage;
    SetWindowPos(MainWindow, nullptr, 0, 0, 1000, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(MainWindow, SW_SHOWNOACTIVATE);
    MarkdownTab("# Alpha\n", true);
    LayoutMainWindow();
    SyncOutlineWithCaret();
    ASSERT_TRUE(IsWindowVisible(OutlineWindow));
    // A point of the panel's background, below its rows.
    RECT client{};
    GetClientRect(OutlineWindow, &client);
    const POINT background{5, client.bottom - 5};
    const auto painted = [&] {
        HDC dc = GetDC(OutlineWindow);
        const COLORREF color = GetPixel(dc, background.x, background.y);
        ReleaseDC(OutlineWindow, dc);
        return color;
    };
    struct Case {
        const char* name;
        int command;
    } cases[] = {
        {"a theme", CmdUiThemeFirst + (savedTheme + 1) % UiThemeCount},
        {"a UI language", CmdUiLanguageFirst + static_cast<int>(UiGerman)},
        {"the theme back", CmdUiThemeFirst + savedTheme},
        {"the language back", CmdUiLanguageFirst + static_cast<int>(savedLanguage)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RedrawWindow(MainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        ASSERT_FALSE(GetUpdateRect(OutlineWindow, nullptr, FALSE)) << "painted before the change";
        ExecuteCommand(c.command);
        EXPECT_TRUE(GetUpdateRect(OutlineWindow, nullptr, FALSE)) << "due to be painted again";
        UpdateWindow(OutlineWindow);
        EXPECT_EQ(painted(), ThemeColors[UiColorBar]);
    }
    ShowWindow(MainWindow, SW_HIDE);
}
