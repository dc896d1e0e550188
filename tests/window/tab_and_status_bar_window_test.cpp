// The tab bar and the status bar of a real main window: geometry, hit tests, the texts shown,
// the pop-up menus' contents and a painted picture of the whole window.
#include <Scintilla.h>

#include <functional>

#include "documents/encoding.h"
#include "documents/open_save.h"
#include "documents/settings.h"
#include "editor/languages.h"
#include "main_window_fixture.h"
#include "ui/commands.h"
#include "ui/layout.h"
#include "ui/status_bar.h"
#include "ui/tab_bar.h"
#include "ui/themes.h"

namespace {

// Fixture on a real main window: SetUp gives every test the same window size and an unscrolled,
// laid-out tab strip, and TearDown puts back the status bar, macro and column-mode flags that
// tests change.
class TabAndStatusBarTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        SetWindowPos(MainWindow, nullptr, 0, 0, 1000, 600, SWP_NOZORDER | SWP_NOACTIVATE);
        // Reset before the layout so a scroll left by an earlier test does not shift this test's
        // tab edges.
        TabScrollOffset = 0;
        LayoutMainWindow();
        PumpMessagesFor(20);
    }
    void TearDown() override {
        ShowWindow(MainWindow, SW_HIDE);
        // Tests hide the status bar and set these flags; they are put back before the base
        // TearDown runs.
        UiIni.StatusBarVisible = 1;
        MacroRecording = 0;
        ColumnEditMode = 0;
        MainWindowTest::TearDown();
    }

    // Adds untitled tabs until there are `count`, then gives them the titles.
    static void MakeTabs(const std::vector<std::wstring>& titles) {
        while (DocumentTabs.size() < titles.size()) OpenNewTab(L"", MainWindow);
        // Tabs are only added, never removed, so tabs beyond the list keep their titles; the new
        // titles reach the geometry caches only at the next UpdateTabGeometry.
        for (size_t i = 0; i < titles.size(); ++i) DocumentTabs[i].Title = titles[i];
    }

    // Paints both strips into a memory bitmap of the client size and returns a pixel reader.
    struct Canvas {
        HDC Dc = nullptr;
        HBITMAP Bitmap = nullptr;
        // Keeps the bitmap the memory DC started with, so the destructor can select it back before
        // deleting Bitmap, since a bitmap still selected into a DC cannot be deleted.
        HGDIOBJ Old = nullptr;
        Canvas() {
            RECT client{};
            GetClientRect(MainWindow, &client);
            HDC screen = GetDC(MainWindow);
            Dc = CreateCompatibleDC(screen);
            // The bitmap is made compatible with the window's DC, not with the new memory DC,
            // which would give a one-pixel monochrome bitmap.
            Bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
            ReleaseDC(MainWindow, screen);
            Old = SelectObject(Dc, Bitmap);
            // Only the two strips are painted; every other pixel keeps the bitmap's initial
            // content.
            PaintTabBar(Dc);
            PaintStatusBar(Dc);
        }
        ~Canvas() {
            SelectObject(Dc, Old);
            DeleteObject(Bitmap);
            DeleteDC(Dc);
        }
        // GetPixel gives CLR_INVALID for a point outside the bitmap.
        COLORREF At(int x, int y) const { return GetPixel(Dc, x, y); }
    };
};

TEST_F(TabAndStatusBarTest, EveryTabGetsAnEdgeAndAHitWithinTheStrip) {
    MakeTabs({L"a.txt", L"a much longer title of a document.cpp", L"b.md"});
    UpdateTabGeometry();
    // One edge per tab plus the right edge of the last one, so three tabs give four edges.
    ASSERT_EQ(TabEdges.size(), 4u);
    ASSERT_EQ(TabTitleCache.size(), 3u);
    EXPECT_EQ(TabEdges[0], Layout.TabBar.left);
    for (int i = 0; i < 3; ++i) {
        const RECT r = GetTabRect(i);
        // The long title must still be clamped into the width range.
        EXPECT_GE(r.right - r.left, TabMinWidth);
        EXPECT_LE(r.right - r.left, TabMaxWidth);
        EXPECT_EQ(r.top, Layout.TabBar.top);
        EXPECT_EQ(r.bottom, Layout.TabBar.bottom);
        // The midpoint of each tab's rectangle must hit back to that tab's index.
        EXPECT_EQ(HitTestTab((r.left + r.right) / 2), i);
    }
    // An index past the last tab gives an all-zero rectangle.
    const RECT none = GetTabRect(3);
    EXPECT_TRUE(none.left == 0 && none.top == 0 && none.right == 0 && none.bottom == 0);
    EXPECT_TRUE(IsRectEmpty(&none));
    // A negative index is treated the same way.
    const RECT negative = GetTabRect(-1);
    EXPECT_TRUE(negative.left == 0 && negative.right == 0 && negative.bottom == 0);
    // A point on the tab-list button belongs to no tab.
    EXPECT_EQ(HitTestTab(Layout.TabListButton.left + 5), -1);

    // A title change is seen by the next geometry request.
    DocumentTabs[0].Title = L"renamed.txt";
    // TabTitleCache is refreshed from the tab titles by this call.
    UpdateTabGeometry();
    EXPECT_EQ(TabTitleCache[0], L"renamed.txt");
}

TEST_F(TabAndStatusBarTest, ActivatingATabBeyondTheButtonScrollsItIntoViewAndLayoutClampsTheScroll) {
    MakeTabs({L"one.txt", L"two.txt", L"three.txt", L"four.txt", L"five.txt", L"six.txt", L"seven.txt"});
    // The test expects seven tabs not to fit in the strip at this width, so activating the last
    // one has to scroll.
    ActivateTab(6);
    UpdateTabGeometry();
    EXPECT_GT(TabScrollOffset, 0);
    const RECT last = GetTabRect(6);
    // The active tab lies wholly between the strip's left edge and the tab-list button.
    EXPECT_LE(last.right, Layout.TabListButton.left);
    EXPECT_GE(last.left, Layout.TabBar.left);
    EXPECT_EQ(HitTestTab((last.left + last.right) / 2), 6);

    // Scrolling far beyond the end stops with the last tab ending at the button.
    TabScrollOffset = 100000;
    UpdateTabGeometry();
    EXPECT_EQ(TabEdges.back(), Layout.TabListButton.left);

    // Fewer tabs than the space holds: the scroll goes back to 0.
    while (DocumentTabs.size() > 2) CloseTab(static_cast<int>(DocumentTabs.size()) - 1, 0);
    UpdateTabGeometry();
    // With two tabs everything fits, so the clamp brings the offset back to 0 and the first tab
    // starts at the strip's left edge.
    EXPECT_EQ(TabScrollOffset, 0);
    EXPECT_EQ(TabEdges[0], Layout.TabBar.left);
}

// However a tab becomes active, or moves while active, the strip brings it into view: a file
// opened from the side bar, handed over by another start or reopened from Recent Files, a new
// file, and a tab pinned to the front. What the strip shows is what its painter finds.
TEST_F(TabAndStatusBarTest, ATabMadeActiveAnyWayIsBroughtIntoView) {
    const auto handOver = [this](const std::wstring& path) {
        // The path followed by two nulls forms a double-null-terminated list of files; cbData
        // counts both nulls, in bytes.
        const std::wstring block = path + std::wstring(2, L'\0');
        COPYDATASTRUCT data{OpenFilesMessageTag, static_cast<DWORD>(block.size() * sizeof(wchar_t)),
                            const_cast<wchar_t*>(block.data())};
        SendMessageW(MainWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        // Lets the window finish opening the handed-over file before geometry is read.
        PumpMessagesFor(20);
    };
    const auto pinTheLast = [] {
        ActivateTab(static_cast<int>(DocumentTabs.size()) - 1);
        UpdateTabGeometry();
        // Pinning acts on ContextMenuTabIndex, the tab a tab context menu would be about, so it is
        // set to the active last tab first.
        ContextMenuTabIndex = ActiveTabIndex;
        ExecuteCommand(CmdTabPin);
    };
    struct Case {
        const char* name;
        std::function<void()> action;
    } cases[] = {
        {"opened from the side bar", [this] { OpenFileInTab(WriteFile(L"side.txt", "s")); }},
        {"handed over by another start", [&] { handOver(WriteFile(L"handed.txt", "h")); }},
        {"reopened from Recent Files",
         [this] {
             AddRecentFile(WriteFile(L"recent.txt", "r"));
             ExecuteCommand(CmdRecentFileFirst);
         }},
        {"a new file", [] { ExecuteCommand(CmdNewFile); }},
        {"pinned to the front", pinTheLast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with eight tabs and the first one active, so the case's action has to
        // move the strip to show the new active tab.
        MakeTabs({L"one.txt", L"two.txt", L"three.txt", L"four.txt", L"five.txt", L"six.txt", L"seven.txt", L"eight.txt"});
        ActivateTab(0);
        UpdateTabGeometry();
        c.action();
        // Geometry is recomputed after the action so the scroll it caused is in the rectangles
        // read next.
        UpdateTabGeometry();
        const RECT active = GetTabRect(ActiveTabIndex);
        EXPECT_GE(active.left, Layout.TabBar.left);
        EXPECT_LE(active.right, Layout.TabListButton.left);
        EXPECT_EQ(HitTestTab((active.left + active.right) / 2), ActiveTabIndex);
        // Pins are cleared before all tabs but the first are closed, leaving one tab for MakeTabs
        // in the next case.
        for (DocumentTab& tab : DocumentTabs) tab.Pinned = 0;
        while (DocumentTabs.size() > 1) CloseTab(static_cast<int>(DocumentTabs.size()) - 1, 0);
    }
}

TEST_F(TabAndStatusBarTest, StatusBarShowsPositionSelectionSpacesAndPath) {
    DocumentTab& tab = *ActiveTab();
    SetText(tab.Editor, "first line\nsecond line\n");
    SendMessageW(tab.Editor, SCI_SETSEL, 13, 17);  // caret on line 2, column 7; 4 selected
    StatusBarContent content = CurrentStatusBarContent();
    ASSERT_TRUE(content.HasTab);
    // rfind with a start of 0 returns 0 only when Prefix begins with the expected text.
    EXPECT_EQ(content.Prefix.rfind(L"Ln 2, Col 7   |   4 selected   |   Spaces: " + std::to_wstring(CurrentSettings.EditorTabWidth), 0), 0u)
        << Narrow(content.Prefix);
    // Untitled: the title stands where the path would.
    EXPECT_EQ(content.LeftText, content.Prefix + tab.Title);

    // Every property the status bar reports is set at once, together with the macro and column
    // flags, so all the markers and segments can be checked in one pass.
    tab.Path = Folder + L"\\notes.txt";
    tab.Eol = EolLf;
    tab.Encoding = EncodingUtf8Bom;
    tab.Language = LangMarkdown;
    tab.ReadOnlyByAttribute = 1;
    tab.Modified = 1;
    MacroRecording = 1;
    ColumnEditMode = 1;
    content = CurrentStatusBarContent();
    // With column mode on and a macro recording, the left text begins with the column marker and
    // then the macro mark.
    EXPECT_EQ(content.LeftText.rfind(L"[COL] " + std::wstring(MacroRecordingMark), 0), 0u);
    // The left text ends with the full path of a saved document.
    EXPECT_EQ(content.LeftText.substr(content.LeftText.size() - tab.Path.size()), tab.Path);
    std::vector<std::wstring> texts;
    for (const auto& s : content.Segments) texts.push_back(s.Text);
    // Segment order: line endings, encoding, language, read-only, modified mark, then the UI
    // language label.
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Unix (LF)", L"UTF-8 BOM", GetLanguageDisplayName(LangMarkdown),
                                                L"Read-only", L"*", L"  English"}));
}

TEST_F(TabAndStatusBarTest, StatusBarClicksFindTheirSegments) {
    DocumentTab& tab = *ActiveTab();
    // No read-only flag is set here, so there are five segments, not the six of the previous test.
    tab.Path = Folder + L"\\long\\enough\\path\\to\\a\\file.txt";
    tab.Modified = 1;
    const StatusBarContent content = CurrentStatusBarContent();
    HDC dc = GetDC(MainWindow);
    const auto spans = MeasureStatusSegments(dc, content.Segments);
    ReleaseDC(MainWindow, dc);
    ASSERT_EQ(spans.size(), content.Segments.size());
    const int y = (Layout.StatusBar.top + Layout.StatusBar.bottom) / 2;
    // Parallel to the spans: the modified mark and the UI language label answer no hit.
    const int expected[] = {StatusHitEol, StatusHitEncoding, StatusHitLanguage, StatusHitNone, StatusHitNone};
    ASSERT_EQ(spans.size(), 5u);  // line endings, encoding, language, "*", UI language
    for (size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(HitTestStatusBar((spans[i].Left + spans[i].Right) / 2, y), expected[i]) << "segment " << i;
        if (i > 0) {
            // Neighbouring segments must not touch, so every point falls into one segment at most.
            EXPECT_LT(spans[i - 1].Right, spans[i].Left);
        }
    }
    // The last segment ends one text margin short of the bar's right edge.
    EXPECT_EQ(spans.back().Right, Layout.StatusBar.right - StatusBarTextMargin);
    EXPECT_EQ(HitTestStatusBar(Layout.StatusBar.left + 14, y), StatusHitPosition);
    // With a path, the point just left of the first segment belongs to the path.
    EXPECT_EQ(HitTestStatusBar(spans[0].Left - 1, y), StatusHitPath);
    // Outside the bar, hidden, or without an active tab: nothing.
    EXPECT_EQ(HitTestStatusBar(Layout.StatusBar.left + 14, Layout.StatusBar.top - 1), StatusHitNone);
    UiIni.StatusBarVisible = 0;
    EXPECT_EQ(HitTestStatusBar(Layout.StatusBar.left + 14, y), StatusHitNone);
    UiIni.StatusBarVisible = 1;
    // Without a path, the same point falls to the position text instead.
    tab.Path.clear();
    EXPECT_EQ(HitTestStatusBar(spans[0].Left - 1, y), StatusHitPosition);
    // An index of -1 stands for no active tab; it is set back to 0 at the end so TearDown finds
    // the tab.
    ActiveTabIndex = -1;
    EXPECT_EQ(HitTestStatusBar(Layout.StatusBar.left + 14, y), StatusHitNone);
    EXPECT_FALSE(CurrentStatusBarContent().HasTab);
    ActiveTabIndex = 0;
}

TEST_F(TabAndStatusBarTest, PaintedStripsUseTheThemeAndTheFixedTabColours) {
    MakeTabs({L"saved.txt", L"changed.txt", L"locked.txt"});
    DocumentTabs[1].Modified = 1;
    DocumentTabs[2].ReadOnlyByAttribute = 1;
    DocumentTabs[2].Modified = 1;
    ActivateTab(1);
    Canvas canvas;
    EXPECT_EQ(canvas.At(Layout.StatusBar.left + 2, Layout.StatusBar.top + 1), ThemeColors[UiColorBar]);
    // Parallel to the tab indices; tab 2 is both modified and read-only and expects the read-only
    // colour, so read-only wins.
    const COLORREF dots[] = {TabDotSavedColor, TabDotModifiedColor, TabDotReadOnlyColor};
    for (int i = 0; i < 3; ++i) {
        const RECT r = GetTabRect(i);
        // The probe at (11, 17) inside each tab's rectangle is expected to land on the tab's
        // status dot.
        EXPECT_EQ(canvas.At(r.left + 11, r.top + 17), dots[i]) << "tab " << i;
        // Only the active tab, index 1, takes the editor-area colour; the others take the bar
        // colour.
        EXPECT_EQ(canvas.At(r.left + 3, r.top + 3), ThemeColors[i == 1 ? UiColorEditorArea : UiColorBar]) << "tab " << i;
    }
    const RECT active = GetTabRect(1);
    // The underline lies on the bottom row of the active tab and on no other tab.
    EXPECT_EQ(canvas.At(active.left + 40, active.bottom - 1), ActiveTabUnderlineColor);
    EXPECT_NE(canvas.At(GetTabRect(0).left + 40, GetTabRect(0).bottom - 1), ActiveTabUnderlineColor);
    // The tab-list button's arrow sits at the button's centre.
    const RECT button = TabListButtonRect();
    EXPECT_EQ(canvas.At((button.left + button.right) / 2, (button.top + button.bottom) / 2),
              ThemeColors[UiColorTextSecondary]);
    // A point near the button's corner is just background.
    EXPECT_EQ(canvas.At(button.left + 2, button.top + 2), ThemeColors[UiColorBar]);
}

TEST_F(TabAndStatusBarTest, HiddenStatusBarPaintsNothing) {
    UiIni.StatusBarVisible = 0;
    RECT client{};
    GetClientRect(MainWindow, &client);
    HDC screen = GetDC(MainWindow);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(MainWindow, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT probe{0, 0, client.right, client.bottom};
    // The whole bitmap is filled with an unusual colour so any painting would change the pixel
    // read later.
    FillRectWithColor(dc, probe, RGB(1, 2, 3));
    RECT bar{0, client.bottom - StatusBarHeight, client.right, client.bottom};
    const RECT saved = Layout.StatusBar;
    // A real rectangle at the bottom of the client area is put into the layout, so nothing is
    // painted only because the bar is hidden; the old rectangle is put back after.
    Layout.StatusBar = bar;
    PaintStatusBar(dc);
    Layout.StatusBar = saved;
    EXPECT_EQ(GetPixel(dc, 5, client.bottom - 5), RGB(1, 2, 3));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(TabAndStatusBarTest, TabListMenuListsEveryTabAndActivatesTheChoice) {
    MakeTabs({L"a.txt", L"R&D.txt", L"c.txt"});
    DocumentTabs[1].Modified = 1;
    ActivateTab(0);
    HMENU menu = BuildTabListMenu();
    ASSERT_NE(menu, nullptr);
    // One item per tab, with command ids 100 plus the tab index.
    ASSERT_EQ(GetMenuItemCount(menu), 3);
    wchar_t text[64] = {};
    GetMenuStringW(menu, 101, text, 64, MF_BYCOMMAND);
    // A modified tab gets a dot prefix, and "&" is doubled so the menu shows it instead of making
    // a mnemonic; an unmodified tab is padded with four spaces.
    EXPECT_EQ(std::wstring(text), L"\u25CF R&&D.txt");
    GetMenuStringW(menu, 102, text, 64, MF_BYCOMMAND);
    EXPECT_EQ(std::wstring(text), L"    c.txt");
    EXPECT_TRUE(GetMenuState(menu, 100, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(menu, 101, MF_BYCOMMAND) & MF_CHECKED);
    DestroyMenu(menu);

    // Id 102 activates tab 2; 103 matches no tab and 0 means nothing was chosen, so both leave the
    // active tab as it is.
    ApplyTabListMenuChoice(102);
    EXPECT_EQ(ActiveTabIndex, 2);
    ApplyTabListMenuChoice(103);  // no such tab any more
    ApplyTabListMenuChoice(0);    // nothing chosen
    EXPECT_EQ(ActiveTabIndex, 2);

    while (!DocumentTabs.empty()) {
        // Modified is cleared before each close; with no tabs left the menu is null.
        DocumentTabs.back().Modified = 0;
        CloseTab(static_cast<int>(DocumentTabs.size()) - 1, 0);
    }
    EXPECT_EQ(BuildTabListMenu(), nullptr);
    ShowTabListMenu();  // opens nothing without tabs
}

TEST_F(TabAndStatusBarTest, EncodingAndLanguageMenusCheckTheActiveDocument) {
    DocumentTab& tab = *ActiveTab();
    tab.Encoding = EncodingUtf8Bom;
    tab.Language = LangJson;
    HMENU encodings = BuildEncodingMenu();
    ASSERT_EQ(GetMenuItemCount(encodings), EncodingMenuRowCount);
    std::vector<int> checked;
    for (const auto& row : EncodingMenuTable)
        if (GetMenuState(encodings, row.CommandId, MF_BYCOMMAND) & MF_CHECKED) checked.push_back(row.CommandId);
    // UTF-8 BOM checks two rows: the UTF-8 row and the BOM row.
    EXPECT_EQ(checked, (std::vector<int>{CmdEncodingUtf8, CmdEncodingUtf8Bom}));
    DestroyMenu(encodings);

    HMENU languages = BuildLanguageMenu();
    ASSERT_EQ(GetMenuItemCount(languages), LanguageMenuRowCount);
    // Language command ids are StatusLanguageMenuBase plus the language value.
    EXPECT_TRUE(GetMenuState(languages, StatusLanguageMenuBase + LangJson, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(languages, StatusLanguageMenuBase + LangCpp, MF_BYCOMMAND) & MF_CHECKED);
    wchar_t text[32] = {};
    GetMenuStringW(languages, 0, text, 32, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(text), L"C/C++");
    DestroyMenu(languages);

    // The choice sets both the tab's language and the editor's lexer.
    ApplyStatusLanguageChoice(StatusLanguageMenuBase + LangPython);
    EXPECT_EQ(tab.Language, LangPython);
    char lexer[32] = {};
    SendMessageW(tab.Editor, SCI_GETLEXERLANGUAGE, 0, reinterpret_cast<LPARAM>(lexer));
    EXPECT_STREQ(lexer, "python");
    // An id that is no language leaves the language as it was.
    ApplyStatusLanguageChoice(StatusLanguageMenuBase + 999);  // not a language
    EXPECT_EQ(tab.Language, LangPython);

    // Without an active tab no encoding is checked and a language choice changes nothing; tab
    // still refers to the first tab.
    ActiveTabIndex = -1;
    encodings = BuildEncodingMenu();
    for (const auto& row : EncodingMenuTable)
        EXPECT_FALSE(GetMenuState(encodings, row.CommandId, MF_BYCOMMAND) & MF_CHECKED) << Narrow(row.Label);
    DestroyMenu(encodings);
    ApplyStatusLanguageChoice(StatusLanguageMenuBase + LangCpp);  // ignored without an active tab
    EXPECT_EQ(tab.Language, LangPython);
    ActiveTabIndex = 0;
}

TEST_F(TabAndStatusBarTest, ScreenshotOfTheWindowWithSeveralTabs) {
    MakeTabs({L"main.cpp", L"README.md", L"a rather long file name for the tab strip.txt", L"config.json",
              L"notes.txt", L"build.cmake"});
    DocumentTabs[1].Modified = 1;
    DocumentTabs[3].ReadOnlyByAttribute = 1;
    DocumentTabs[0].Path = Folder + L"\\main.cpp";
    SetText(DocumentTabs[0].Editor, "int main() {\n    return 0;\n}\n");
    SendMessageW(DocumentTabs[0].Editor, SCI_SETSEL, 14, 20);
    ActivateTab(0);
    // Shown without taking activation, then fully repainted, with 300 ms of messages pumped so
    // painting finishes before the capture.
    ShowWindow(MainWindow, SW_SHOWNOACTIVATE);
    InvalidateRect(MainWindow, nullptr, TRUE);
    UpdateWindow(MainWindow);
    PumpMessagesFor(300);
    EXPECT_TRUE(SaveScreenshotPng(MainWindow, ArtifactsFolder() + L"\\tab-and-status-bar.png"));
}

}  // namespace

// Both views show one document, whose lexer the language sets: the split view takes that
// language's colours too, whether the language comes from the status bar or a new file name.
TEST_F(TabAndStatusBarTest, TheSplitViewTakesTheColoursOfANewLanguage) {
    CreateDeferredWindows(MainWindow);
    ASSERT_NE(SplitEditorWindow, nullptr);
    // A .txt name holding Python text, so the language comes first from the status bar choice and
    // later from the new name.
    const std::wstring path = WriteFile(L"notes.txt", "def f():\n    return 1  # one\n");
    OpenFileInTab(path);
    ExecuteCommand(CmdToggleSplitView);
    ASSERT_EQ(SplitViewActive, 1);
    auto sameColours = [](const char* when) {
        // The first 32 style foregrounds of both views must agree.
        for (int style = 0; style < 32; ++style)
            EXPECT_EQ(SendMessageW(SplitEditorWindow, SCI_STYLEGETFORE, style, 0),
                      SendMessageW(ActiveTab()->Editor, SCI_STYLEGETFORE, style, 0))
                << when << ", style " << style;
    };
    ApplyStatusLanguageChoice(StatusLanguageMenuBase + LangPython);
    // Python lexing must give style 1 a colour different from style 0, so equal colours in both
    // views cannot come only from untouched defaults.
    ASSERT_NE(SendMessageW(ActiveTab()->Editor, SCI_STYLEGETFORE, 1, 0), SendMessageW(ActiveTab()->Editor, SCI_STYLEGETFORE, 0, 0));
    sameColours("status bar");
    const std::wstring css = Folder + L"\\notes.css";
    // The save dialog answers with a .css path, so Save As renames the file and the language
    // follows the new extension.
    Modal().SaveFileDialog = [&](OPENFILENAMEW* dialog) -> BOOL {
        wcscpy_s(dialog->lpstrFile, dialog->nMaxFile, css.c_str());
        return TRUE;
    };
    ExecuteCommand(CmdSaveAs);
    ASSERT_EQ(ActiveTab()->Language, LangCss);
    sameColours("save as");
    // The split view is turned off again at the end.
    ExecuteCommand(CmdToggleSplitView);
}
