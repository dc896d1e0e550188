// The results list's navigation, double-clicks and repainting inside a real main window.
#include "window/main_window_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "search/find_all.h"
#include "search/find_panel.h"
#include "search/find_replace.h"
#include "search/results_list.h"
#include "ui/side_bar.h"
#include "ui/themes.h"

namespace {

// Fixture with a real main window at a fixed 1000x600 size, its deferred windows created so the
// results list exists, and the match-case, whole-word, regex, all-open-files and preserve-case
// options cleared; a test turns on only what it needs.
class ResultListTest : public MainWindowTest {
protected:
    // OpenedFolder as it was before the test, since some tests point it at their temporary Folder;
    // TearDown puts it back.
    std::wstring SavedOpenedFolder;

    void SetUp() override {
        MainWindowTest::SetUp();
        SavedOpenedFolder = OpenedFolder;
        SetWindowPos(MainWindow, nullptr, 0, 0, 1000, 600, SWP_NOZORDER | SWP_NOACTIVATE);
        // The results list is only created by this deferred message; without it ResultListWindow
        // stays null and the assertion stops the test.
        SendMessageW(MainWindow, CreateDeferredWindowsMessage, 0, 0);
        ASSERT_NE(ResultListWindow, nullptr);
        UiIni.FindMatchCase = UiIni.FindWholeWord = UiIni.FindRegex = UiIni.FindAllOpenFiles = UiIni.FindPreserveCase = 0;
    }

    void TearDown() override {
        ShowWindow(MainWindow, SW_HIDE);
        CloseFindPanel();
        UiIni.FindAllOpenFiles = 0;
        OpenedFolder = SavedOpenedFolder;
        MainWindowTest::TearDown();
        // The handles and the visibility flag are cleared after the base teardown, so the next
        // test's SetUp does not find handles from this test's windows.
        FindPanelWindow = FindEdit = ReplaceEdit = ResultListWindow = nullptr;
        FindPanelVisible = 0;
    }

    static void Search(const wchar_t* text) {
        ShowFindPanel(0);
        SetWindowTextW(FindEdit, text);
        RunFindAll();
        // Without this wait, ResultRows could still lack the folder's hits when the test reads it.
        WaitForFindInFiles();  // the folder's hits arrive from worker threads
    }

    // Scans ResultRows for the first hit row whose FindHits entry has exactly this path; summary
    // and group rows are skipped by Kind, and -1 means no hit came from that file.
    static int RowOfPath(const std::wstring& path) {
        for (size_t r = 0; r < ResultRows.size(); ++r) {
            if (ResultRows[r].Kind == ResultRowHit && FindHits[static_cast<size_t>(ResultRows[r].Hit)].Path == path)
                return static_cast<int>(r);
        }
        return -1;
    }

    static void Send(UINT message, int x, int y) {
        // Every message except WM_LBUTTONUP carries MK_LBUTTON, including moves sent before any
        // press.
        SendMessageW(ResultListWindow, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    }


    // Ctrl is down in this thread's keyboard state only while the key message is handled, so the
    // list sees Ctrl+C and later tests see Ctrl released; the high bit 0x80 marks a key as down.
    static void PressCtrlC() {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        SendMessageW(ResultListWindow, WM_KEYDOWN, 'C', 0);
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    }

    // The rows band [top, bottom) waiting to be painted; {0, 0} when nothing is.
    static std::pair<int, int> PendingBand() {
        RECT r{};
        // FALSE asks for no erase; a zero return means the update region is empty. Only top and
        // bottom are kept because the checks compare whole row bands.
        if (!GetUpdateRect(ResultListWindow, &r, FALSE)) return {0, 0};
        return {static_cast<int>(r.top), static_cast<int>(r.bottom)};
    }
};

}  // namespace

// Both the active document and the folder are searched, so hits from both files are listed before
// gone.txt is deleted from disk.
TEST_F(ResultListTest, AHitWhoseFileIsGoneSaysSoAndLeavesTheTabsAlone) {
    const std::wstring gone = WriteFile(L"gone.txt", "one\ntwo needle\n");
    const std::wstring kept = WriteFile(L"kept.txt", "needle\n");
    OpenedFolder = Folder;
    UiIni.FindAllOpenFiles = 1;
    HWND editor = ActiveEditor();
    SetText(editor, "first\nsecond\nthird\n");
    Search(L"needle");
    const int goneRow = RowOfPath(gone), keptRow = RowOfPath(kept);
    ASSERT_GE(goneRow, 0);
    ASSERT_GE(keptRow, 0);
    ASSERT_TRUE(DeleteFileW(gone.c_str()));
    // The queued IDOK answers the one message box that opening the deleted file's row is expected
    // to raise; Asked collects the box text.
    AnswerMessageBoxes({IDOK});

    GotoResultMatch(goneRow);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_NE(Asked[0].find(L"no longer exists"), std::wstring::npos) << Narrow(Asked[0]);
    EXPECT_NE(Asked[0].find(gone), std::wstring::npos);
    EXPECT_EQ(DocumentTabs.size(), 1u);
    EXPECT_EQ(ActiveEditor(), editor);
    EXPECT_EQ(SendMessageW(editor, SCI_GETCURRENTPOS, 0, 0), 0) << "the line step reached another document";

    // A file that is still there opens as before.
    GotoResultMatch(keptRow);
    // No second box: the kept file opens without asking.
    EXPECT_EQ(Asked.size(), 1u);
    ASSERT_NE(ActiveTab(), nullptr);
    EXPECT_EQ(ActiveTab()->Path, kept);
}

TEST_F(ResultListTest, ADoubleClickOnAScrollStripIsASecondPressThereNotARowDoubleClick) {
    // Many rows for the vertical strip, one long line for the horizontal one.
    std::string text = std::string(400, 'x') + " needle\n";
    // 400 characters before the first hit make the widest row wider than the client area, and 201
    // hits make the rows taller than it, so both scroll strips exist, as the asserts below check.
    for (int i = 0; i < 200; ++i) text += "needle " + std::to_string(i) + "\n";
    HWND editor = ActiveEditor();
    SetText(editor, text.c_str());
    Search(L"needle");
    RECT c{};
    GetClientRect(ResultListWindow, &c);
    ASSERT_GT(static_cast<int>(ResultRows.size()) * ResultRowHeight, c.bottom);
    ASSERT_GT(ResultListWidestText + 48, c.right - 70);

    struct Strip {
        const char* Name;
        int X, Y;
    };
    for (const Strip& strip : {Strip{"vertical, below the thumb", c.right - 6, c.bottom - 30},
                               Strip{"horizontal, right of the thumb", c.right - 20, c.bottom - 5}}) {
        SCOPED_TRACE(strip.Name);
        // At scroll 0 each thumb sits at the start of its strip, so both points lie in a track
        // past the thumb and a press there pages instead of dragging.
        ResultListScrollX = ResultListScrollY = 0;
        // With the selection at 0, opening a row's hit would move SCI_GETSELECTIONEND away from 0.
        SendMessageW(editor, SCI_SETSEL, 0, 0);
        Send(WM_LBUTTONDOWN, strip.X, strip.Y);
        Send(WM_LBUTTONUP, strip.X, strip.Y);
        const int afterFirst = ResultListScrollX + ResultListScrollY;
        EXPECT_GT(afterFirst, 0);
        // The system sends WM_LBUTTONDBLCLK in place of a second WM_LBUTTONDOWN; the list must
        // page again instead of opening the row under the point.
        Send(WM_LBUTTONDBLCLK, strip.X, strip.Y);
        Send(WM_LBUTTONUP, strip.X, strip.Y);
        EXPECT_GT(ResultListScrollX + ResultListScrollY, afterFirst) << "the second click pages again";
        EXPECT_EQ(SendMessageW(editor, SCI_GETSELECTIONEND, 0, 0), 0) << "a row's hit was opened";
        EXPECT_NE(GetFocus(), editor);
    }
}

TEST_F(ResultListTest, MovingTheMouseRepaintsOnlyTheRowsThatChange) {
    SetText(ActiveEditor(), "a needle\nb needle\nc needle\nd needle\ne needle\nf needle\n");
    Search(L"needle");
    ASSERT_EQ(ResultRows.size(), 8u);  // summary, group, six hits
    // The window must be visible and painted for invalidation to leave an update region; each
    // ValidateRect then clears it so PendingBand shows only what the next message invalidated.
    ShowWindow(MainWindow, SW_SHOWNOACTIVATE);
    UpdateWindow(MainWindow);
    // With no hovered row, the first move counts as entering row 3.
    ResultListHover.ResultListHoverRow = -1;
    // Row r spans [r*H, (r+1)*H); rows(3, 5) is {3H, 6H}, and rows(0, -1) is {0, 0}, the empty
    // band PendingBand reports. at(row) is 5 pixels into that row.
    auto rows = [](int first, int last) { return std::pair<int, int>{first * ResultRowHeight, (last + 1) * ResultRowHeight}; };
    const int x = 100;
    auto at = [](int row) { return row * ResultRowHeight + 5; };

    ValidateRect(ResultListWindow, nullptr);
    Send(WM_MOUSEMOVE, x, at(3));
    EXPECT_EQ(PendingBand(), rows(3, 3)) << "hover onto a row";
    ValidateRect(ResultListWindow, nullptr);
    Send(WM_MOUSEMOVE, x + 10, at(3));
    EXPECT_EQ(PendingBand(), rows(0, -1)) << "a move within the hovered row";

    Send(WM_LBUTTONDOWN, x, at(3));
    ValidateRect(ResultListWindow, nullptr);
    Send(WM_MOUSEMOVE, x + 10, at(3));
    EXPECT_EQ(PendingBand(), rows(0, -1)) << "a drag within the row the selection ends on";
    Send(WM_MOUSEMOVE, x, at(5));
    // Moving the selection's end from row 3 to row 5 changes the state of rows 3 to 5 only; moving
    // it back to 4 changes rows 4 and 5.
    EXPECT_EQ(PendingBand(), rows(3, 5)) << "the selection grew by two rows";
    EXPECT_EQ(ResultListActiveRow, 5);
    ValidateRect(ResultListWindow, nullptr);
    Send(WM_MOUSEMOVE, x, at(4));
    EXPECT_EQ(PendingBand(), rows(4, 5)) << "the selection shrank by one row";
    Send(WM_LBUTTONUP, x, at(4));
}

TEST_F(ResultListTest, CopiedRowsKeepEveryHitAfterALineThatHoldsANul) {
    // A binary file's lines hold NULs; the clipboard's text would end at the first one.
    const char bytes[] = "\x89PNG needle\0\x01tail\nneedle two\n";
    // sizeof bytes - 1 drops the literal's own terminator but keeps the NUL inside the first line.
    const std::wstring binary = WriteFile(L"a.bin", std::string(bytes, sizeof bytes - 1));
    const std::wstring text = WriteFile(L"b.txt", "last needle\n");
    OpenedFolder = Folder;
    UiIni.FindAllOpenFiles = 1;
    Search(L"needle");
    ASSERT_EQ(FindHits.size(), 3u);
    ASSERT_NE(FindHits[0].LineText.find(L'\0'), std::wstring::npos);
    const std::wstring firstLine = FindHits[0].LineText;
    std::wstring shown = firstLine;
    // In the copied text each NUL appears as U+2400; each hit is written as path, line number and
    // line, ending in CRLF.
    std::replace(shown.begin(), shown.end(), L'\0', L'\u2400');
    const std::wstring all = binary + L":1: " + shown + L"\r\n" + binary + L":2: needle two\r\n" + text +
                             L":1: last needle\r\n";

    CopyAllHits();
    EXPECT_EQ(ClipboardText(), all);
    // Ctrl+C over every row copies the same.
    ResultListAnchorRow = 0;
    ResultListActiveRow = static_cast<int>(ResultRows.size()) - 1;
    PressCtrlC();
    EXPECT_EQ(ClipboardText(), all);
    // The NUL replacement applies only to the copied text.
    EXPECT_EQ(FindHits[0].LineText, firstLine) << "the list itself keeps the line as found";
}

namespace {
// Luminance difference two colours need to read as text on a fill.
int LuminanceGap(COLORREF a, COLORREF b) { return std::abs(ColorLuminance(a) - ColorLuminance(b)); }
}  // namespace

TEST_F(ResultListTest, TheMatchFillReadsUnderTheThemesTextInEveryThemeAndRowState) {
    SetText(ActiveEditor(), "needle first\nneedle second\n");
    Search(L"needle");
    ASSERT_EQ(ResultRows.size(), 4u);  // summary, group, two hits
    ASSERT_EQ(FindHits[0].Column, 0);
    // The theme colours are saved here and restored at the end, since every table theme is copied
    // into ThemeColors in turn.
    COLORREF saved[UiThemeSlotCount];
    std::copy(std::begin(ThemeColors), std::end(ThemeColors), saved);
    RECT client{};
    GetClientRect(ResultListWindow, &client);
    HDC screen = GetDC(ResultListWindow);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Row 2 is the first hit row; with the hit at column 0, matchX lies inside its match fill.
    const int row = 2, matchX = 49, matchY = row * ResultRowHeight + 3;  // the fill's top line, above the glyphs
    struct State {
        const char* Name;
        int Selected, Hovered;
        UiThemeSlot Fill;
    };
    const State states[] = {{"plain", 0, 0, UiColorEditorArea}, {"hovered", 0, 1, UiColorHover},
                            {"selected", 1, 0, UiColorSelection}};
    for (const UiTheme& theme : UiThemeTable) {
        std::copy(std::begin(theme.Colors), std::end(theme.Colors), ThemeColors);
        for (const State& state : states) {
            SCOPED_TRACE(Narrow(theme.Name) + ", " + state.Name);
            // Anchor and active row both at row 2 select just that row; -1 clears the selection
            // and the hover.
            ResultListAnchorRow = ResultListActiveRow = state.Selected ? row : -1;
            ResultListHover.ResultListHoverRow = state.Hovered ? row : -1;
            // WM_PRINTCLIENT paints into the memory bitmap, so the pixels are read without showing
            // the window.
            SendMessageW(ResultListWindow, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
            const COLORREF rowFill = theme.Colors[state.Fill];
            // One pixel into the row, above the match fill, must be exactly the row's fill for
            // that state.
            ASSERT_EQ(GetPixel(dc, matchX, row * ResultRowHeight + 1), rowFill);
            const COLORREF match = GetPixel(dc, matchX, matchY);
            EXPECT_GE(LuminanceGap(match, theme.Colors[UiColorText]), 75);
            EXPECT_GE(LuminanceGap(match, rowFill), 20) << "the match stands out of its row";
        }
    }
    // The Dark theme keeps the fill it has always had.
    std::copy(std::begin(UiThemeTable[0].Colors), std::end(UiThemeTable[0].Colors), ThemeColors);
    ResultListAnchorRow = ResultListActiveRow = ResultListHover.ResultListHoverRow = -1;
    SendMessageW(ResultListWindow, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    const COLORREF dark = GetPixel(dc, matchX, matchY);
    EXPECT_LE(LuminanceGap(dark, RGB(0x2B, 0x41, 0x57)), 2);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(ResultListWindow, screen);
    std::copy(std::begin(saved), std::end(saved), ThemeColors);
}
