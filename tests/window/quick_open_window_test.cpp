// The quick-open popup and the go-to box in a real main window: filtering and running commands,
// go to anything's prefixes and their Enter shortcuts, text hits across tabs, and lines and
// byte offsets typed into the go-to box.
#include "window/main_window_fixture.h"

#include <algorithm>

#include "documents/large_file.h"
#include "documents/open_save.h"
#include "documents/settings.h"
#include "editor/hex_view.h"
#include "search/quick_open.h"
#include "ui/commands.h"
#include "ui/layout.h"
#include "ui/menu_model.h"
#include "ui/palette_commands.h"
#include "ui/scroll_strips.h"
#include "ui/side_bar.h"
#include "ui/themes.h"

namespace {

// Redirects the settings folder and clears the opened folder, so go to anything lists no files
// unless a test sets one. Palette items are cleared after each test.
class QuickOpenTest : public MainWindowTest {
protected:
    std::wstring SavedFolder;
    std::wstring SavedSettingsFolder;
    int SavedSettingsCached = 0;

    void SetUp() override {
        MainWindowTest::SetUp();
        // Language changes rewrite ui.ini: keep it in the test's folder.
        SavedSettingsFolder = CachedSettingsFolder;
        SavedSettingsCached = SettingsFolderCached;
        CachedSettingsFolder = Folder + L"\\";
        SettingsFolderCached = 1;
        SavedFolder = OpenedFolder;
        OpenedFolder.clear();
        // This message creates the popup, its query field and the go-to box, which the asserts
        // then check for.
        SendMessageW(MainWindow, CreateDeferredWindowsMessage, 0, 0);
        ASSERT_NE(PaletteWindow, nullptr);
        ASSERT_NE(PaletteQueryEdit, nullptr);
        ASSERT_NE(GoToLineEdit, nullptr);
    }

    void TearDown() override {
        OpenedFolder = SavedFolder;
        MainWindowTest::TearDown();
        // The settings folder is restored only after the base teardown, which keeps anything
        // written while it runs inside the test's folder.
        CachedSettingsFolder = SavedSettingsFolder;
        SettingsFolderCached = SavedSettingsCached;
        PaletteItems.clear();
        PaletteAllItems.clear();
    }

    // LB_GETTEXTLEN gives the length without the terminator. The wstring's own terminator slot
    // takes the null that LB_GETTEXT writes.
    static std::vector<std::wstring> ListRows() {
        std::vector<std::wstring> rows;
        const LRESULT count = SendMessageW(PaletteList, LB_GETCOUNT, 0, 0);
        for (LRESULT k = 0; k < count; ++k) {
            std::wstring text(static_cast<size_t>(SendMessageW(PaletteList, LB_GETTEXTLEN, k, 0)), L'\0');
            SendMessageW(PaletteList, LB_GETTEXT, k, reinterpret_cast<LPARAM>(text.data()));
            rows.push_back(text);
        }
        return rows;
    }
    static LRESULT Selected() { return SendMessageW(PaletteList, LB_GETCURSEL, 0, 0); }
    static void Query(const wchar_t* text) { SetWindowTextW(PaletteQueryEdit, text); }
    // A key typed into a field, as the user's keyboard sends it (the query field posts its keys on).
    static void Key(HWND field, WPARAM vk) {
        SendMessageW(field, WM_KEYDOWN, vk, 1);
        // Pumping lets the posted keys be handled before the test checks the result.
        PumpMessagesFor(10);
    }
    static void TypeInto(HWND field, const wchar_t* text) {
        // WM_CHAR is sent, not posted, so each character is handled before the next one.
        for (const wchar_t* p = text; *p; ++p) SendMessageW(field, WM_CHAR, *p, 1);
    }
    static std::wstring FieldText(HWND field) {
        // Text longer than 127 characters is cut short.
        wchar_t text[128] = {};
        GetWindowTextW(field, text, 128);
        return text;
    }
    static bool Shown() { return IsWindowVisible(PaletteWindow) != 0; }
    static int CaretLine(HWND editor) {
        return static_cast<int>(
            SendMessageW(editor, SCI_LINEFROMPOSITION, SendMessageW(editor, SCI_GETCURRENTPOS, 0, 0), 0));
    }
    static std::string SelectedText(HWND editor) {
        const Sci_Position from = SendMessageW(editor, SCI_GETSELECTIONSTART, 0, 0);
        const Sci_Position to = SendMessageW(editor, SCI_GETSELECTIONEND, 0, 0);
        return GetEditorRangeUtf8(editor, from, to);
    }
    // Each line ends in a line feed, so the editor holds count + 1 lines and the last one is
    // empty.
    static std::string Lines(int count) {
        std::string text;
        for (int k = 1; k <= count; ++k) text += "line " + std::to_string(k) + "\n";
        return text;
    }
};

}  // namespace

// With no query all 66 commands are listed, the first one selected. "new fi" narrows the list to
// one row, and Enter runs it, closes the popup and adds a tab.
TEST_F(QuickOpenTest, CommandPaletteFiltersAndRunsTheChosenCommand) {
    OpenPalette(PaletteModeCommands);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(CurrentPaletteMode, PaletteModeCommands);
    ASSERT_EQ(ListRows().size(), 66u);
    EXPECT_EQ(ListRows()[0], L"New File (Ctrl+N)");
    EXPECT_EQ(Selected(), 0);

    Query(L"new fi");
    ASSERT_EQ(ListRows().size(), 1u);
    EXPECT_EQ(ListRows()[0], L"New File (Ctrl+N)");
    const size_t tabsBefore = DocumentTabs.size();
    Key(PaletteQueryEdit, VK_RETURN);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(DocumentTabs.size(), tabsBefore + 1);

    // A command that opens the popup shows it again in its own mode.
    OpenPalette(PaletteModeCommands);
    // Running go to anything from the palette reopens the popup in that mode with an empty query.
    Query(L"goto anything");
    ASSERT_FALSE(ListRows().empty());
    Key(PaletteQueryEdit, VK_RETURN);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(CurrentPaletteMode, PaletteModeGoToAnything);
    EXPECT_EQ(FieldText(PaletteQueryEdit), L"");
    Key(PaletteQueryEdit, VK_ESCAPE);
    EXPECT_FALSE(Shown());
}

// Up on the first row stays at 0. Pressing Down three more times than the list has rows still
// stops on the last row.
TEST_F(QuickOpenTest, UpAndDownStopAtTheEndsOfTheList) {
    OpenPalette(PaletteModeCommands);
    Query(L"save");
    const LRESULT last = static_cast<LRESULT>(ListRows().size()) - 1;
    ASSERT_GE(last, 2);
    Key(PaletteQueryEdit, VK_UP);
    EXPECT_EQ(Selected(), 0);
    for (LRESULT k = 0; k < last + 3; ++k) Key(PaletteQueryEdit, VK_DOWN);
    EXPECT_EQ(Selected(), last);
    Key(PaletteQueryEdit, VK_UP);
    EXPECT_EQ(Selected(), last - 1);
}

TEST_F(QuickOpenTest, PaletteLabelsFollowTheUiLanguage) {
    // English is switched back before the asserts, so a failing ASSERT cannot leave the UI in
    // German for later tests.
    ExecuteCommand(CmdUiLanguageFirst + static_cast<int>(UiGerman));
    OpenPalette(PaletteModeCommands);
    const std::vector<std::wstring> german = ListRows();
    ExecuteCommand(CmdUiLanguageFirst + static_cast<int>(UiEnglish));
    ASSERT_EQ(german.size(), 66u);
    // Row 39 reads as the Tools menu's title, a dash, and the command's name, both in German.
    EXPECT_EQ(german[39], std::wstring(MenuTitleCaptions[UiGerman][TitleTools]) + L" \u2014 " +
                              PaletteCommandNames[UiGerman][PaletteNameCommandPalette]);
    EXPECT_NE(german[0], L"New File (Ctrl+N)");
}

// ":15" goes to line index 14, because the editor counts from 0. Enter goes to the line even
// though a file row is selected, and opens no tab.
TEST_F(QuickOpenTest, ColonJumpsToALineWhateverFileRowIsSelected) {
    WriteFile(L"alpha.txt", "a");
    WriteFile(L"beta.txt", "b");
    OpenedFolder = Folder;
    SetText(ActiveEditor(), Lines(40).c_str());
    OpenPalette(PaletteModeGoToAnything);
    EXPECT_EQ(ListRows().size(), 2u);
    Query(L":15");
    EXPECT_EQ(ListRows().size(), 2u);  // the file list stays while a line is typed
    const size_t tabsBefore = DocumentTabs.size();
    Key(PaletteQueryEdit, VK_RETURN);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(DocumentTabs.size(), tabsBefore);
    EXPECT_EQ(CaretLine(ActiveEditor()), 14);

    // Choosing a file row opens it.
    OpenPalette(PaletteModeGoToAnything);
    // "bta" matches beta.txt and not alpha.txt. The row shows the name, a dash and the full path.
    Query(L"bta");
    ASSERT_EQ(ListRows().size(), 1u);
    EXPECT_EQ(ListRows()[0], L"beta.txt  \u2014  " + Folder + L"\\beta.txt");
    Key(PaletteQueryEdit, VK_RETURN);
    EXPECT_EQ(DocumentTabs.size(), tabsBefore + 1);
    EXPECT_EQ(ActiveTab()->Path, Folder + L"\\beta.txt");

    // A folder without files lists nothing, and Enter then does nothing.
    OpenedFolder = MakeTempFolder(L"empty");
    // The empty folder gives no rows, so Enter leaves the popup open.
    OpenPalette(PaletteModeGoToAnything);
    Query(L":3");
    EXPECT_TRUE(ListRows().empty());
    Key(PaletteQueryEdit, VK_RETURN);
    EXPECT_TRUE(Shown());
}

TEST_F(QuickOpenTest, AtJumpsToASymbolOrFallsBackToAPlainSearch) {
    HWND editor = ActiveEditor();
    SetText(editor, "// start\nx = 1\nint main(int argc) {\n  call(MAIN_VALUE);\n}\n");
    OpenPalette(PaletteModeGoToAnything);
    Query(L"@main");
    ASSERT_EQ(ListRows(), std::vector<std::wstring>{L"main   (3)"});
    Key(PaletteQueryEdit, VK_RETURN);
    EXPECT_EQ(CaretLine(editor), 2);

    OpenPalette(PaletteModeGoToAnything);
    Query(L"@_value");
    ASSERT_EQ(ListRows(), std::vector<std::wstring>{GeneralMessages[UiEnglish][MessageNoSymbolsHint]});
    Key(PaletteQueryEdit, VK_RETURN);
    EXPECT_EQ(SelectedText(editor), "_VALUE");  // not case-sensitive

    // Go to symbol: its own mode, no prefix read.
    OpenPalette(PaletteModeGoToSymbol);
    EXPECT_EQ(ListRows(), std::vector<std::wstring>{L"main   (3)"});
    Query(L"zzz");
    EXPECT_EQ(ListRows(), std::vector<std::wstring>{GeneralMessages[UiEnglish][MessageNoSymbolsHint]});
}

TEST_F(QuickOpenTest, HashSearchesAllTextTabsAndRowsJumpToTheirTab) {
    SetText(ActiveEditor(), "ab AB ab\nzz\n");
    ExecuteCommand(CmdNewFile);
    SetText(ActiveEditor(), "ab in a hex tab\n");
    ActiveTab()->Hex.Shown = 1;
    ExecuteCommand(CmdNewFile);
    SetText(ActiveEditor(), "xx\nfind ab here\n");
    ASSERT_EQ(DocumentTabs.size(), 3u);
    ActivateTab(0);

    OpenPalette(PaletteModeGoToAnything);
    Query(L"#");
    EXPECT_EQ(ListRows(), std::vector<std::wstring>{GeneralMessages[UiEnglish][MessageEnterKeywordsHint]});
    Query(L"#ab");
    const std::wstring first = DocumentTabs[0].Title + L":1: ab AB ab";
    const std::wstring third = DocumentTabs[2].Title + L":2: find ab here";
    EXPECT_EQ(ListRows(), (std::vector<std::wstring>{first, first, first, third}));
    SendMessageW(PaletteList, LB_SETCURSEL, 3, 0);
    Key(PaletteQueryEdit, VK_RETURN);
    EXPECT_EQ(ActiveTabIndex, 2);
    EXPECT_EQ(CaretLine(ActiveEditor()), 1);

    Query(L"#nothing here");
    EXPECT_EQ(ListRows(), std::vector<std::wstring>{GeneralMessages[UiEnglish][MessageNoMatchesHint]});

    // A row whose tab has closed since does nothing.
    OpenPalette(PaletteModeGoToAnything);
    Query(L"#find ab");
    ASSERT_EQ(PaletteItems.size(), 1u);
    const PaletteItem stale = PaletteItems[0];
    // Modified is cleared before the close, and the assert checks that CloseTab reports 1.
    DocumentTabs[2].Modified = 0;
    ASSERT_EQ(CloseTab(2, 0), 1);
    ActivateTab(0);
    ExecutePaletteItem(stale);
    EXPECT_EQ(ActiveTabIndex, 0);
}

// 300 lines with two hits each make 600 hits, capped at 500 rows.
TEST_F(QuickOpenTest, TextSearchKeepsAtMost500RowsAndShortLabelsForHugeLines) {
    std::string many;
    for (int k = 0; k < 300; ++k) many += "ab ab\n";
    SetText(ActiveEditor(), many.c_str());
    BuildTextSearchItems(L"ab");
    EXPECT_EQ(PaletteItems.size(), 500u);

    // 50,000 characters on one line: the row holds a window around the hit, not the line.
    std::string line = std::string(25000, 'x') + "needle" + std::string(25000, 'y');
    SetText(ActiveEditor(), (line + "\n" + line).c_str());
    BuildTextSearchItems(L"NEEDLE");
    ASSERT_EQ(PaletteItems.size(), 2u);
    for (const PaletteItem& row : PaletteItems) {
        EXPECT_LT(row.label.size(), 300u);
        EXPECT_NE(row.label.find(L"\u2026xxxx"), std::wstring::npos);
        EXPECT_NE(row.label.find(L"needleyyyy"), std::wstring::npos);
        EXPECT_EQ(row.label.back(), L'\u2026');
    }
    EXPECT_EQ(PaletteItems[1].data, FormatTextHitData(0, 2));

    // Nothing beyond the first 16 MiB of a tab.
    std::string big(16777216 - 3, 'x');
    big += "needle";
    SetText(ActiveEditor(), big.c_str());
    BuildTextSearchItems(L"needle");
    EXPECT_EQ(PaletteItems.size(), 1u);
    EXPECT_EQ(PaletteItems[0].kind, PaletteItemHint);
}

TEST_F(QuickOpenTest, GoToSymbolSurvivesAFiftyThousandCharacterLine) {
    const std::string name(50000, 'a');
    SetText(ActiveEditor(), ("int " + name + "(void);\nstatic int tail() {}\n").c_str());
    OpenPalette(PaletteModeGoToSymbol);
    ASSERT_EQ(PaletteItems.size(), 2u);
    EXPECT_EQ(PaletteItems[0].data, L"1");
    EXPECT_EQ(PaletteItems[1].label, L"tail   (2)");
}

TEST_F(QuickOpenTest, GoToBoxJumpsToALineOnATextTab) {
    HWND editor = ActiveEditor();
    SetText(editor, Lines(20).c_str());
    ShowGoToBox();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(CurrentPaletteMode, PaletteModeGoToLine);
    EXPECT_FALSE(IsWindowVisible(PaletteList));
    EXPECT_EQ(FieldText(GoToLineLabel), L"Line:");

    TypeInto(GoToLineEdit, L"0");
    Key(GoToLineEdit, VK_RETURN);
    EXPECT_TRUE(Shown());  // an invalid entry leaves the box open with its text
    EXPECT_EQ(FieldText(GoToLineEdit), L"0");

    ShowGoToBox();
    EXPECT_EQ(FieldText(GoToLineEdit), L"");
    TypeInto(GoToLineEdit, L"7");
    Key(GoToLineEdit, VK_RETURN);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(CaretLine(editor), 6);

    ShowGoToBox();
    TypeInto(GoToLineEdit, L"999");
    // Sends the BN_CLICKED command a click on the button would send, with control id 5.
    SendMessageW(PaletteWindow, WM_COMMAND, MAKEWPARAM(5, BN_CLICKED), reinterpret_cast<LPARAM>(GoToLineButton));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(CaretLine(editor), 20);  // the last line (the text ends in a line feed)

    // The box is dragged by its background; its controls stay clickable.
    ShowGoToBox();
    RECT box{}, button{};
    GetWindowRect(PaletteWindow, &box);
    GetWindowRect(GoToLineButton, &button);
    // WM_NCHITTEST takes screen coordinates. Over the background it answers HTCAPTION, which lets
    // the box be dragged, while over the button it answers HTCLIENT.
    EXPECT_EQ(SendMessageW(PaletteWindow, WM_NCHITTEST, 0, MAKELPARAM(box.left + 3, box.top + 3)), HTCAPTION);
    EXPECT_EQ(SendMessageW(PaletteWindow, WM_NCHITTEST, 0, MAKELPARAM(button.left + 3, button.top + 3)), HTCLIENT);
    SendMessageW(PaletteWindow, WM_COMMAND, MAKEWPARAM(6, BN_CLICKED), reinterpret_cast<LPARAM>(GoToCloseButton));
    EXPECT_FALSE(Shown());
}

// In this table, "10" is read as decimal while "FF" and a "0x" prefix are read as hex, and
// surrounding spaces are ignored. 5000 is clamped to the last byte, 299. "1g" and "0x" are
// rejected: the box stays open and the cursor keeps the 299 from the case before.
TEST_F(QuickOpenTest, GoToBoxTakesHexOffsetsOnAHexTab) {
    DocumentTab& tab = *ActiveTab();
    tab.Hex.Shown = 1;
    tab.Hex.Bytes.assign(300, 0);
    struct Case {
        const wchar_t* typed;
        bool closes;
        int32_t cursor;
    } cases[] = {
        {L"0x1F", true, 31},  // the field takes what its parser takes
        {L" FF ", true, 255},
        {L"10", true, 10},
        {L"5000", true, 299},
        {L"1g", false, 299},
        {L"0x", false, 299},
    };
    for (const Case& c : cases) {
        ShowGoToBox();
        // Set before each entry so the test can check that a successful jump resets it to 0.
        tab.Hex.CursorLowNibble = 1;
        TypeInto(GoToLineEdit, c.typed);
        // The field keeps whatever was typed, spaces and letters included.
        EXPECT_EQ(FieldText(GoToLineEdit), c.typed);
        Key(GoToLineEdit, VK_RETURN);
        EXPECT_EQ(Shown(), !c.closes) << Narrow(c.typed);
        EXPECT_EQ(tab.Hex.Cursor, c.cursor) << Narrow(c.typed);
        if (c.closes) {
            EXPECT_EQ(tab.Hex.CursorLowNibble, 0);
        }
    }

    // A far offset scrolls its row into view.
    tab.Hex.Bytes.assign(1 << 20, 0);
    tab.Hex.FirstRow = 0;
    ShowGoToBox();
    TypeInto(GoToLineEdit, L"0x80000");
    Key(GoToLineEdit, VK_RETURN);
    EXPECT_EQ(tab.Hex.Cursor, 0x80000);
    EXPECT_GT(tab.Hex.FirstRow, 0);
    EXPECT_LE(tab.Hex.FirstRow, 0x80000 / 16);

    // An empty hex document has no last byte: the cursor stays at 0.
    tab.Hex.Bytes.clear();
    ShowGoToBox();
    TypeInto(GoToLineEdit, L"7");
    Key(GoToLineEdit, VK_RETURN);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(tab.Hex.Cursor, 0);
    tab.Hex.Shown = 0;
}

namespace {
// Writes bytes at offset into an open file.
bool WriteAt(HANDLE file, uint64_t offset, const std::string& bytes) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    DWORD written = 0;
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
           ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}
}  // namespace

// A sparse file past 4 GiB in the hex view: the go-to box, find next and typed digits reach
// its far bytes, the caret is painted there, and undo takes the byte back.
TEST_F(QuickOpenTest, GoToBoxFindAndTypingReachBytesPastFourGibibytes) {
    // Both offsets lie past 4 GiB (0x100000000), and the file is 5 GiB plus 8 bytes. Setting the
    // end of the file without writing the bytes in between leaves them reading as zero.
    const uint64_t target = 0x100001234ull, match = 0x100003000ull, size = (5ull << 30) + 8;
    const std::wstring path = Folder + L"\\big.bin";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    const bool written = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file) &&
                         WriteAt(file, target, "\x5A") && WriteAt(file, match, "\xDE\xAD\xBE\xEF");
    CloseHandle(file);
    ASSERT_TRUE(written);

    OpenFileInTab(path);
    DocumentTab* tab = ActiveTab();
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->Hex.Shown, 1);
    // Mapped means the file is viewed through a mapping rather than loaded into memory.
    ASSERT_EQ(tab->Hex.Mapped, 1);
    ASSERT_EQ(HexSizeOf(*tab), size);

    ShowGoToBox();
    TypeInto(GoToLineEdit, L"0x100001234");
    Key(GoToLineEdit, VK_RETURN);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(tab->Hex.Cursor, static_cast<int64_t>(target));
    // The view scrolls so the target's row, target / 16, is shown with at most 200 rows above it.
    EXPECT_LE(tab->Hex.FirstRow, static_cast<int64_t>(target / 16));
    EXPECT_GT(tab->Hex.FirstRow, static_cast<int64_t>(target / 16) - 200);

    // The caret cell is painted on the cursor's row.
    const RECT savedArea = Layout.EditorArea;
    // The editor area is set to the same 640 x 300 as the bitmap below, and restored afterwards.
    Layout.EditorArea = RECT{0, 0, 640, 300};
    HexScrollIntoView(*tab);
    int cw = 0, ch = 0;
    GetHexCellSize(cw, ch);
    ASSERT_GT(cw, 0);
    const int64_t row = static_cast<int64_t>(target / 16) - tab->Hex.FirstRow;
    ASSERT_GE(row, 0);
    // The row must fit inside the 300-pixel height, so the probed pixel lies within the bitmap.
    ASSERT_LT((row + 1) * ch, 300);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 640, 300);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PaintScrollBarsAndHexView(dc);
    const int cell = HexCaretCell(static_cast<int>(target % 16), 0);
    // Probes the middle of the byte's cell, one pixel below the top of its row, where the caret
    // must show the selection colour.
    EXPECT_EQ(GetPixel(dc, cell * cw + cw / 2, static_cast<int>(row) * ch + 1), ThemeColors[UiColorSelection]);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    Layout.EditorArea = savedArea;

    // Two digits overwrite the byte there; find next goes to the match, not to 2,147,483,647.
    SendMessageW(tab->Editor, WM_CHAR, '4', 1);
    SendMessageW(tab->Editor, WM_CHAR, '1', 1);
    // The digits '4' and '1' are read as hex, giving 0x41. The cursor moves on one byte and the
    // tab becomes modified.
    EXPECT_EQ(HexGetByte(*tab, target), 0x41);
    EXPECT_EQ(tab->Hex.Cursor, static_cast<int64_t>(target) + 1);
    EXPECT_EQ(tab->Modified, 1);
    HexFindNext(L"de ad be ef", 1);  // a mapping this large is searched on a second thread
    // Waits up to 2000 x 5 ms, about 10 seconds, for the background search to finish.
    for (int i = 0; i < 2000 && HexFindRunning(); ++i) PumpMessagesFor(5);
    EXPECT_FALSE(HexFindRunning());
    EXPECT_EQ(tab->Hex.Cursor, static_cast<int64_t>(match));

    // Two undo steps bring back the original 0x5A and put the cursor on the target's high nibble.
    HexUndo(*tab);
    HexUndo(*tab);
    EXPECT_EQ(HexGetByte(*tab, target), 0x5A);
    EXPECT_EQ(tab->Hex.Cursor, static_cast<int64_t>(target));
    EXPECT_EQ(tab->Hex.CursorLowNibble, 0);

    // Windows cannot delete a file that is still mapped, so the view is unmapped first.
    UnmapHexView(*tab);
    tab->Hex.Shown = 0;
    DeleteFileW(path.c_str());
}

// Copies each theme's colours in and asks the box for its edit colours. The digits must be at
// least 100 luminance steps brighter than the field. A theme whose own text is bright (128 or
// more) keeps that colour, and the saved colours are restored at the end.
TEST_F(QuickOpenTest, GoToBoxDigitsReadOnTheirDarkFieldInEveryTheme) {
    COLORREF saved[UiThemeSlotCount];
    std::copy(std::begin(ThemeColors), std::end(ThemeColors), saved);
    ShowGoToBox();
    HDC dc = GetDC(GoToLineEdit);
    for (const UiTheme& theme : UiThemeTable) {
        SCOPED_TRACE(Narrow(theme.Name));
        std::copy(std::begin(theme.Colors), std::end(theme.Colors), ThemeColors);
        SendMessageW(PaletteWindow, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(GoToLineEdit));
        EXPECT_GE(ColorLuminance(GetTextColor(dc)) - ColorLuminance(GoToNumberFieldColor), 100);
        if (ColorLuminance(theme.Colors[UiColorText]) >= 128) {
            EXPECT_EQ(GetTextColor(dc), theme.Colors[UiColorText]) << "a dark theme keeps its own text colour";
        }
    }
    ReleaseDC(GoToLineEdit, dc);
    std::copy(std::begin(saved), std::end(saved), ThemeColors);
}

TEST_F(QuickOpenTest, ATextHitRowWhoseTabMovedDoesNotJumpInAnotherTab) {
    // The popup stays open while tabs close behind it: a row's tab index may then name another tab.
    SetText(ActiveEditor(), "one\nneedle\n");
    ExecuteCommand(CmdNewFile);
    SetText(ActiveEditor(), "needle\nother\n");
    ASSERT_EQ(DocumentTabs.size(), 2u);
    ASSERT_NE(DocumentTabs[0].Title, DocumentTabs[1].Title);
    OpenPalette(PaletteModeGoToAnything);
    Query(L"#needle");
    ASSERT_EQ(PaletteItems.size(), 2u);
    const PaletteItem first = PaletteItems[0], second = PaletteItems[1];
    // Modified is cleared before the close, and the assert checks that CloseTab reports 1.
    DocumentTabs[0].Modified = 0;
    ASSERT_EQ(CloseTab(0, 0), 1);
    ActivateTab(0);
    // The first row's tab is gone. The tab now at index 0 is the one the second row came from, and
    // its caret must not move.
    ExecutePaletteItem(first);
    EXPECT_EQ(CaretLine(ActiveEditor()), 0) << "the closed tab's line is not looked up in the tab now at its place";
    ExecutePaletteItem(second);
    EXPECT_EQ(ActiveTabIndex, 0);
}

// Symbol rows are taken from tab 0. Run while tab 1 is active, a row does nothing, and back in tab
// 0 "beta" goes to line index 2.
TEST_F(QuickOpenTest, ASymbolRowDoesNothingInATabSwitchedToBehindThePopup) {
    SetText(ActiveEditor(), "void alpha() {\n}\nvoid beta() {\n}\n");
    ExecuteCommand(CmdNewFile);
    SetText(ActiveEditor(), "x\ny\nz\nw\n");
    ActivateTab(0);
    OpenPalette(PaletteModeGoToSymbol);
    Query(L"beta");
    ASSERT_EQ(PaletteItems.size(), 1u);
    const PaletteItem beta = PaletteItems[0];
    ActivateTab(1);
    ExecutePaletteItem(beta);
    EXPECT_EQ(CaretLine(ActiveEditor()), 0) << "the symbol's line is not looked up in another document";
    ActivateTab(0);
    ExecutePaletteItem(beta);
    EXPECT_EQ(CaretLine(ActiveEditor()), 2);
}
