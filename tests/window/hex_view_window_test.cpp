// The hex view with real editors and files: the switch between text and hex keeps unsaved
// edits and every byte (or asks), structural edits mark the tab, a failed remap after a save
// keeps the file safe, the painter draws the caret cell and the strips, and scrolling counts
// painted rows.
#include "tab_window_fixture.h"

#include "documents/encoding.h"
#include "documents/large_file.h"
#include "editor/hex_view.h"
#include "ui/layout.h"
#include "ui/mouse_input.h"
#include "ui/scroll_strips.h"
#include "ui/themes.h"

namespace {
constexpr size_t MiB = 1048576;

void Char(HWND editor, wchar_t c) { SendMessageW(editor, WM_CHAR, c, 1); }
void Key(HWND editor, int vk) { SendMessageW(editor, WM_KEYDOWN, vk, 0); }

bool AskedToSave(const std::wstring& text) { return text.find(L"save the changes to") != std::wstring::npos; }

// A large file's bytes: lines of 99 x's, so that it opens as text in parts.
std::string LinesOfX(size_t size) {
    std::string bytes(size, 'x');
    for (size_t i = 99; i < bytes.size(); i += 100) bytes[i] = '\n';
    return bytes;
}
}  // namespace

class HexViewWindowTest : public TabWindowTest {
protected:
    void TearDown() override {
        TabWindowTest::TearDown();
        HexInPlaceMinimum = 268435456;
        MapFileAfterHexSave = MapFileForHexView;
        CancelHexFind();
        HexBackgroundFindMinimum = 64 * MiB;
    }
    DocumentTab& Tab() { return DocumentTabs[0]; }
};

TEST_F(HexViewWindowTest, ToggleRoundTripKeepsTheEditsAndTheModifiedMark) {
    const std::wstring path = WriteFile(L"note.txt", "hello");
    OpenFileInTab(path);
    ASSERT_EQ(DocumentTabs.size(), 1u);
    HWND editor = Tab().Editor;

    ToggleHexView();
    EXPECT_EQ(Tab().Hex.Shown, 1);
    EXPECT_FALSE(IsWindowVisible(editor));
    EXPECT_EQ(EditorReadOnly(editor), 1);
    EXPECT_EQ(Tab().Modified, 0);
    EXPECT_EQ(Tab().Hex.Mapped, 1);  // an unmodified titled tab maps its file

    Char(editor, '4');
    Char(editor, '1');
    EXPECT_EQ(HexGetByte(Tab(), 0), 'A');
    EXPECT_EQ(Tab().Modified, 1);

    // Leaving over a mapping with unsaved patches asks; Cancel stays in hex with the patch.
    Answer = [](const std::wstring&, UINT) { return IDCANCEL; };
    ToggleHexView();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_TRUE(AskedToSave(Boxes[0].Text)) << Boxes[0].Text;
    EXPECT_EQ(Tab().Hex.Shown, 1);
    EXPECT_EQ(HexGetByte(Tab(), 0), 'A');

    // Yes saves first, then shows the saved text.
    Answer = [](const std::wstring&, UINT) { return IDYES; };
    ToggleHexView();
    EXPECT_EQ(Tab().Hex.Shown, 0);
    EXPECT_EQ(ReadFileBytes(path), "Aello");
    EXPECT_EQ(EditorBytes(editor), "Aello");
    EXPECT_EQ(Tab().Modified, 0);
    EXPECT_TRUE(IsWindowVisible(editor));
    EXPECT_EQ(EditorReadOnly(editor), 0);

    // A modified text tab takes the editor's bytes; its hex edits come back as modified text.
    SendMessageW(editor, SCI_APPENDTEXT, 1, reinterpret_cast<LPARAM>("!"));
    Tab().Modified = 1;  // what the main window's save-point handling would set
    ToggleHexView();
    EXPECT_EQ(Tab().Hex.Mapped, 0);
    EXPECT_EQ(Tab().Hex.Bytes, (std::vector<uint8_t>{'A', 'e', 'l', 'l', 'o', '!'}));
    Key(editor, VK_END);
    Key(editor, VK_RETURN);  // a zero byte at the end
    Char(editor, '4');
    Char(editor, '2');  // the last byte: the cursor stays on it
    Key(editor, VK_RETURN);
    ToggleHexView();
    EXPECT_EQ(Tab().Hex.Shown, 0);
    EXPECT_EQ(EditorBytes(editor), std::string("Aello!B\0", 8));
    EXPECT_EQ(Tab().Modified, 1);
    EXPECT_EQ(ReadFileBytes(path), "Aello");

    const size_t boxes = Boxes.size();
    Answer = [](const std::wstring&, UINT) { return IDCANCEL; };
    EXPECT_EQ(CloseTab(0, 0), 0);
    ASSERT_EQ(Boxes.size(), boxes + 1);
    EXPECT_TRUE(AskedToSave(Boxes.back().Text));
}

// Until the real model existed, structural edits never marked the tab and a close lost them.
TEST_F(HexViewWindowTest, StructuralEditsMarkTheTabSoACloseAsks) {
    const std::wstring path = WriteFile(L"data.bin", std::string("ab\0cd", 5));
    OpenFileInTab(path);
    ASSERT_EQ(Tab().Hex.Shown, 1);
    ASSERT_EQ(Tab().Hex.Mapped, 0);
    Key(Tab().Editor, VK_DELETE);
    EXPECT_EQ(Tab().Hex.Bytes, (std::vector<uint8_t>{'b', 0, 'c', 'd'}));
    EXPECT_EQ(Tab().Modified, 1);
    Answer = [](const std::wstring&, UINT) { return IDCANCEL; };
    EXPECT_EQ(CloseTab(0, 0), 0);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_TRUE(AskedToSave(Boxes[0].Text));

    // Undo brings the byte back; the tab stays modified (undo counts as a change).
    HexUndo(Tab());
    EXPECT_EQ(Tab().Hex.Bytes, (std::vector<uint8_t>{'a', 'b', 0, 'c', 'd'}));
    EXPECT_EQ(Tab().Modified, 1);
    // Leaving the view keeps the text after the NUL byte.
    ToggleHexView();
    EXPECT_EQ(EditorBytes(Tab().Editor), std::string("ab\0cd", 5));
}

// A modified large file holds only its first part in the editor: switching to hex from those
// bytes, then saving, would cut the file. The edits are saved first, or nothing happens.
TEST_F(HexViewWindowTest, ModifiedLargeFileIsSavedBeforeItsHexViewOrStaysText) {
    std::string bytes = LinesOfX(40 * MiB);
    const std::wstring path = WriteFile(L"big.txt", bytes);
    OpenFileInTab(path);
    ASSERT_EQ(Tab().LargeFile, 1);
    ASSERT_LT(Tab().LargeFileLoaded, bytes.size());
    SendMessageW(Tab().Editor, SCI_INSERTTEXT, 0, reinterpret_cast<LPARAM>("Q"));
    Tab().Modified = 1;  // what the main window's save-point handling would set

    ToggleHexView();  // the default answer is No
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_TRUE(AskedToSave(Boxes[0].Text));
    EXPECT_EQ(Tab().Hex.Shown, 0);
    EXPECT_EQ(Tab().Modified, 1);

    Answer = [](const std::wstring&, UINT) { return IDYES; };
    ToggleHexView();
    EXPECT_EQ(Tab().Hex.Shown, 1);
    EXPECT_EQ(Tab().Hex.Mapped, 1);
    EXPECT_EQ(HexSizeOf(Tab()), bytes.size() + 1);  // the whole file, not the loaded part
    EXPECT_EQ(HexGetByte(Tab(), 0), 'Q');

    // A byte changed and saved in hex shows in the text afterwards (the save wrote a new file).
    Tab().Hex.Cursor = 1;
    Char(Tab().Editor, '5');
    Char(Tab().Editor, 'a');
    SaveDocument(0, 0);
    ASSERT_EQ(Tab().Modified, 0);
    ToggleHexView();
    EXPECT_EQ(Tab().Hex.Shown, 0);
    EXPECT_EQ(Tab().LargeFile, 1);
    EXPECT_EQ(EditorBytes(Tab().Editor).substr(0, 4), "QZxx");
    EXPECT_EQ(Tab().Modified, 0);
}

// A large file's editor holds only its loaded part. When the file is no longer at its path, the
// hex view still shows (and a save writes) the whole file its text maps, not that part.
TEST_F(HexViewWindowTest, ALargeFileMovedAwayShowsAndSavesWholeInHex) {
    std::string bytes = LinesOfX(40 * MiB);
    const std::wstring path = WriteFile(L"big.txt", bytes);
    OpenFileInTab(path);
    ASSERT_EQ(Tab().LargeFile, 1);
    ASSERT_LT(Tab().LargeFileLoaded, bytes.size());
    const std::wstring moved = PathIn(L"moved.txt");
    ASSERT_TRUE(MoveFileExW(path.c_str(), moved.c_str(), 0));

    ToggleHexView();
    ASSERT_EQ(Tab().Hex.Shown, 1);
    EXPECT_EQ(Tab().Hex.Mapped, 1);
    ASSERT_EQ(HexSizeOf(Tab()), bytes.size());
    EXPECT_EQ(HexGetByte(Tab(), bytes.size() - 1), 'x');
    Tab().Hex.Cursor = 1;
    Char(Tab().Editor, '4');
    Char(Tab().Editor, '1');
    // The text cannot be shown from a file that is not there: the bytes stay in the hex view.
    Answer = [](const std::wstring&, UINT) { return IDNO; };
    ToggleHexView();
    ASSERT_EQ(Tab().Hex.Shown, 1);
    EXPECT_EQ(HexSizeOf(Tab()), bytes.size());
    SaveDocument(0, 0);
    EXPECT_EQ(Tab().Modified, 0);
    bytes[1] = 'A';
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_EQ(ReadFileBytes(moved).substr(0, 2), "xx");  // the moved file is left as it was
    ToggleHexView();
    EXPECT_EQ(Tab().Hex.Shown, 0);
    EXPECT_EQ(EditorBytes(Tab().Editor).substr(0, 3), "xAx");
}

// After a mapped hex save, a mapping that cannot be made again must not leave the tab bound to
// its path without bytes: the next save would write an empty file.
TEST_F(HexViewWindowTest, FailedRemapAfterAHexSaveNeverLeadsToAnEmptyFile) {
    std::string bytes(9 * MiB, 'h');
    bytes[0] = '\xFF';
    bytes[1] = '\xFE';
    const std::wstring path = WriteFile(L"data.bin", bytes);
    OpenFileInTab(path);
    ASSERT_EQ(Tab().Hex.Mapped, 1);
    Tab().Hex.Cursor = 5;
    Char(Tab().Editor, '4');
    Char(Tab().Editor, '1');
    bytes[5] = 'A';

    // Save As: the copy is written, but the new file cannot be mapped. The tab keeps its old
    // mapping and its patch, bound to its old path.
    const std::wstring copy = PathIn(L"copy.bin");
    SaveDialogChoice = [&] { return copy; };
    MapFileAfterHexSave = [](DocumentTab&, const std::wstring&) { return false; };
    SaveDocument(0, 1);
    EXPECT_EQ(ReadFileBytes(copy), bytes);
    EXPECT_EQ(Tab().Path, path);
    EXPECT_EQ(Tab().Hex.Mapped, 1);
    EXPECT_EQ(HexSizeOf(Tab()), bytes.size());
    EXPECT_EQ(HexGetByte(Tab(), 5), 'A');
    EXPECT_EQ(Tab().Modified, 1);

    // Saved to its own path, then the remap fails: the file holds the document and the tab
    // lets go of the path.
    MapFileAfterHexSave = [](DocumentTab&, const std::wstring&) { return false; };
    SaveDocument(0, 0);
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_TRUE(Tab().Path.empty());
    SaveDialogChoice = [] { return std::wstring(); };
    SaveDocument(0, 0);  // asks for a name; cancelled
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_EQ(SaveDialogCalls, 2);
}

TEST_F(HexViewWindowTest, PainterDrawsTheCaretCellTheThumbAndTheCorner) {
    OpenNewTab(L"", MainWindow);
    ActiveTabIndex = 0;
    Tab().Hex.Shown = 1;
    Tab().Hex.Bytes.assign(16 * 1000, 0x41);
    Tab().Hex.Cursor = 16 + 9;  // row 1, byte 9
    Tab().Hex.CursorLowNibble = 1;
    const RECT savedArea = Layout.EditorArea, savedV = Layout.VScrollBar, savedH = Layout.HScrollBar;
    Layout.EditorArea = RECT{0, 0, 600, 300};
    Layout.VScrollBar = RECT{600, 0, 612, 300};
    Layout.HScrollBar = RECT{0, 300, 600, 312};

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 640, 320);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    auto paint = [&] {
        const RECT all{0, 0, 640, 320};
        FillRectWithColor(dc, all, RGB(1, 2, 3));
        PaintScrollBarsAndHexView(dc);
    };
    paint();
    int cw = 0, ch = 0;
    GetHexCellSize(cw, ch);
    ASSERT_GT(cw, 0);
    const int cell = HexCaretCell(9, 1);
    EXPECT_EQ(GetPixel(dc, cell * cw + cw / 2, ch + 1), ThemeColors[UiColorSelection]);
    EXPECT_NE(GetPixel(dc, (cell + 1) * cw + cw / 2, ch + 1), ThemeColors[UiColorSelection]);
    EXPECT_EQ(GetPixel(dc, 606, 12), static_cast<COLORREF>(0x3A3A3A));  // the thumb at the top
    EXPECT_EQ(GetPixel(dc, 606, 290), ThemeColors[UiColorEditorArea]);  // below it: the strip
    EXPECT_EQ(GetPixel(dc, 606, 306), ThemeColors[UiColorEditorArea]);  // the corner
    VScrollThumbDrag = 1;
    paint();
    EXPECT_EQ(GetPixel(dc, 606, 12), static_cast<COLORREF>(0x666666));
    VScrollThumbDrag = 0;

    // Fewer rows than fit: no thumb.
    Tab().Hex.Bytes.assign(40, 0);
    paint();
    EXPECT_EQ(GetPixel(dc, 606, 12), ThemeColors[UiColorEditorArea]);

    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    Layout.EditorArea = savedArea;
    Layout.VScrollBar = savedV;
    Layout.HScrollBar = savedH;
}

TEST_F(HexViewWindowTest, StripExtentsFollowWrappingTabsAndFonts) {
    OpenNewTab(L"", MainWindow);
    OpenNewTab(L"", MainWindow);
    ActiveTabIndex = 0;
    HWND first = DocumentTabs[0].Editor, second = DocumentTabs[1].Editor;
    const std::string longLine(300, 'w');
    SendMessageW(first, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>((longLine + "\nshort\n" + longLine).c_str()));
    SendMessageW(second, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>("tiny\n"));

    // Wrapped lines count as the display lines the first visible line is counted in.
    SetWindowPos(first, nullptr, 0, 0, 300, 400, SWP_NOZORDER | SWP_NOMOVE);
    ShowWindow(first, SW_SHOW);
    SendMessageW(first, SCI_SETWRAPMODE, SC_WRAP_CHAR, 0);
    UpdateWindow(first);
    PumpMessagesFor(50);
    const VerticalStripExtent wrapped = VerticalExtentOf(DocumentTabs[0]);
    EXPECT_GT(wrapped.Total, static_cast<int>(SendMessageW(first, SCI_GETLINECOUNT, 0, 0)));
    SendMessageW(first, SCI_SETWRAPMODE, SC_WRAP_NONE, 0);
    UpdateWindow(first);
    PumpMessagesFor(50);
    EXPECT_EQ(VerticalExtentOf(DocumentTabs[0]).Total, 3);

    // A switch to another tab measures that tab's lines, without anyone raising the flag.
    const int wide = HorizontalExtentOf(DocumentTabs[0]);
    EXPECT_EQ(wide, 301 * HScrollCharWidth);  // the line end counts
    EXPECT_EQ(HScrollWidthDirty, 0);
    EXPECT_EQ(HorizontalExtentOf(DocumentTabs[1]), 5 * HScrollCharWidth);

    // A new font is measured again.
    HFONT savedFont = HexViewFont;
    HFONT bigger = CreateFontW(-60, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FIXED_PITCH, L"Courier New");
    const int before = HScrollCharWidth;
    HexViewFont = bigger;
    const int measured = HorizontalExtentOf(DocumentTabs[1]);
    EXPECT_EQ(measured, 5 * HScrollCharWidth);
    EXPECT_NE(HScrollCharWidth, before);
    HexViewFont = savedFont;
    DeleteObject(bigger);
    HorizontalExtentOf(DocumentTabs[1]);
}

// Painted rows are one cell high: the strip's page and scrolling a match into view must count
// the same rows, or the last rows cannot be reached and a match near the end stays off screen.
TEST_F(HexViewWindowTest, ScrollingCountsRowsOfThePaintedHeight) {
    OpenNewTab(L"", MainWindow);
    ActiveTabIndex = 0;
    Tab().Hex.Shown = 1;
    Tab().Hex.Bytes.assign(16 * 1000, 0);
    const RECT savedArea = Layout.EditorArea;
    Layout.EditorArea = RECT{0, 0, 600, 300};
    int cw = 0, ch = 0;
    GetHexCellSize(cw, ch);
    ASSERT_GT(ch, 0);
    const int fit = 300 / ch;
    ASSERT_NE(fit, 300 / 15) << "the cell height must tell the rows apart from 15-pixel ones";
    EXPECT_EQ(VerticalExtentOf(Tab()).Visible, fit);

    Tab().Hex.Cursor = 16 * 1000 - 1;
    HexScrollIntoView(Tab());
    EXPECT_EQ(Tab().Hex.FirstRow, 1000 - fit);  // the last row is the last painted one
    Tab().Hex.Cursor = 16 * 500;
    HexScrollIntoView(Tab());
    EXPECT_EQ(Tab().Hex.FirstRow, 500 - fit / 2);
    Layout.EditorArea = savedArea;
}

// Keys, typed digits and undo move the rows with the cursor: no byte is changed out of sight.
TEST_F(HexViewWindowTest, TheRowsFollowTheCursorOfKeysTypingAndUndo) {
    OpenNewTab(L"", MainWindow);
    ActiveTabIndex = 0;
    Tab().Hex.Shown = 1;
    Tab().Hex.Bytes.assign(16 * 1000, 0);
    const RECT savedArea = Layout.EditorArea;
    Layout.EditorArea = RECT{0, 0, 600, 300};
    const int fit = HexVisibleRows();
    ASSERT_GT(fit, 2);

    for (int i = 0; i < fit; ++i) Key(Tab().Editor, VK_DOWN);
    EXPECT_EQ(Tab().Hex.Cursor, 16 * fit);
    EXPECT_EQ(Tab().Hex.FirstRow, 1);  // the cursor's row is the last one shown
    // Typing on along the last shown row carries the rows on with it.
    Tab().Hex.Cursor = 16 * fit + 15;
    for (const char* digit = "abcd"; *digit; ++digit) Char(Tab().Editor, *digit);
    EXPECT_EQ(Tab().Hex.Bytes[16 * fit + 15], 0xAB);
    EXPECT_EQ(Tab().Hex.Bytes[16 * fit + 16], 0xCD);
    EXPECT_EQ(Tab().Hex.FirstRow, 2);
    Key(Tab().Editor, VK_END);
    EXPECT_EQ(Tab().Hex.FirstRow, 1000 - fit);
    // Undoing the digits takes the rows back to where they were typed.
    HexUndo(Tab());
    EXPECT_EQ(Tab().Hex.Cursor, 16 * fit + 16);
    EXPECT_EQ(Tab().Hex.FirstRow, fit + 1);
    Key(Tab().Editor, VK_HOME);
    EXPECT_EQ(Tab().Hex.FirstRow, 0);
    Layout.EditorArea = savedArea;
}

// Find Next over a large mapping runs on a second thread: the window's thread returns at once,
// the match takes the cursor when it arrives (patches counted), and no thread is left.
TEST_F(HexViewWindowTest, FindNextOverALargeMappingEndsOnASecondThread) {
    std::string bytes(9 * MiB, 'h');
    bytes[0] = '\xFF';
    bytes[1] = '\xFE';
    bytes[1 * MiB] = 'q';
    bytes[8 * MiB + 3] = 'Q';
    OpenFileInTab(WriteFile(L"big.bin", bytes));
    ASSERT_EQ(Tab().Hex.Mapped, 1);
    Tab().Hex.Patches[2 * MiB] = 'Z';
    HexBackgroundFindMinimum = 1 * MiB;
    const struct {
        const wchar_t* Text;
        int Forward;
        int64_t From, Want;
    } cases[] = {
        {L"51", 1, 0, 8 * MiB + 3},            // the byte 51 exactly
        {L"q", 1, 0, 1 * MiB},                 // a text in either case
        {L"q", 1, 1 * MiB, 8 * MiB + 3},
        {L"q", 0, 1 * MiB, 8 * MiB + 3},       // backward, wrapping past the start
        {L"5A", 1, 8 * MiB + 3, 2 * MiB},      // the patched byte, wrapping past the end
        {L"68 68 5A", 0, 0, 2 * MiB - 2},
        {L"zzz", 1, 5, 5},                     // none: the cursor stays
    };
    for (const auto& c : cases) {
        Tab().Hex.Cursor = c.From;
        HexFindNext(c.Text, c.Forward);
        EXPECT_EQ(Tab().Hex.Cursor, c.From) << "the search waits for the window's next messages";
        for (int i = 0; i < 1000 && HexFindRunning(); ++i) PumpMessagesFor(5);
        EXPECT_FALSE(HexFindRunning());
        EXPECT_EQ(Tab().Hex.Cursor, c.Want) << c.Text << " " << c.Forward;
    }
    // Replacing the match under the cursor searches on for the next one the same way.
    Tab().Hex.Cursor = 1 * MiB;
    HexReplace(L"q", L"x", 0);
    EXPECT_EQ(HexGetByte(Tab(), 1 * MiB), 'x');
    EXPECT_EQ(Tab().Hex.Cursor, 1 * MiB);
    for (int i = 0; i < 1000 && HexFindRunning(); ++i) PumpMessagesFor(5);
    EXPECT_EQ(Tab().Hex.Cursor, 8 * MiB + 3);
    // A search stopped before it ends leaves the cursor and no thread.
    Tab().Hex.Cursor = 0;
    HexFindNext(L"51", 1);
    CancelHexFind();
    EXPECT_FALSE(HexFindRunning());
    PumpMessagesFor(50);
    EXPECT_EQ(Tab().Hex.Cursor, 0);
}

TEST_F(HexViewWindowTest, FindNextAndReplaceMoveTheCursorToMatches) {
    OpenNewTab(L"", MainWindow);
    ActiveTabIndex = 0;
    Tab().Hex.Shown = 1;
    Tab().Hex.Bytes.assign(64, 0);
    Tab().Hex.Bytes[3] = 0xAA;
    Tab().Hex.Bytes[10] = 0xAA;
    Tab().Hex.Cursor = 4;
    HexFindNext(L"aa", 1);
    EXPECT_EQ(Tab().Hex.Cursor, 10);
    HexFindNext(L"AA", 1);
    EXPECT_EQ(Tab().Hex.Cursor, 3);  // wrapped
    HexFindNext(L"aa", 0);
    EXPECT_EQ(Tab().Hex.Cursor, 10);  // wrapped backwards

    // Replace at the cursor, then on to the next match; another length does nothing.
    HexReplace(L"AA", L"BB", 0);
    EXPECT_EQ(Tab().Hex.Bytes[10], 0xBB);
    EXPECT_EQ(Tab().Hex.Cursor, 3);
    EXPECT_EQ(Tab().Modified, 1);
    HexReplace(L"AA", L"BBCC", 0);
    EXPECT_EQ(Tab().Hex.Bytes[3], 0xAA);
    HexReplace(L"00 00", L"01 01", 1);
    EXPECT_EQ(Tab().Hex.Bytes[0], 0x01);
    EXPECT_EQ(Tab().Hex.Cursor, 3);  // replace all leaves the cursor
    Tab().ReadOnlyByAttribute = 1;
    HexReplace(L"AA", L"CC", 1);
    EXPECT_EQ(Tab().Hex.Bytes[3], 0xAA);
}

// A binary file left for the text view, edited and saved keeps every byte it had.
TEST_F(HexViewWindowTest, BinaryFileKeepsItsBytesThroughTheTextViewAndASave) {
    std::string all(256, '\0');
    for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
    const std::wstring path = WriteFile(L"bytes.bin", all);
    OpenFileInTab(path);
    ASSERT_EQ(Tab().Hex.Shown, 1);
    ToggleHexView();
    EXPECT_TRUE(Boxes.empty());
    ASSERT_EQ(Tab().Hex.Shown, 0);
    EXPECT_EQ(Tab().Modified, 0);
    Char(Tab().Editor, 'x');
    Tab().Modified = 1;  // what the main window's save-point handling would set
    SaveDocument(0, 0);
    EXPECT_EQ(ReadFileBytes(path), "x" + all);

    // Back in hex and out again: the text kept for the switch holds the bytes too.
    ToggleHexView();
    ASSERT_EQ(Tab().Hex.Mapped, 1);
    ToggleHexView();
    EXPECT_EQ(SendMessageW(Tab().Editor, SCI_GETCURRENTPOS, 0, 0), 1) << "the caret stays after the x";
    SendMessageW(Tab().Editor, SCI_GOTOPOS, 0, 0);
    Char(Tab().Editor, 'y');
    Tab().Modified = 1;
    SaveDocument(0, 0);
    EXPECT_EQ(ReadFileBytes(path), "yx" + all);
}

TEST_F(HexViewWindowTest, BytesNoEncodingHoldsAskBeforeLeavingAndNoKeepsTheHexView) {
    OpenNewTab(L"", MainWindow);
    ActiveTabIndex = 0;
    SendMessageW(Tab().Editor, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>("xyz"));
    ToggleHexView();
    ASSERT_EQ(Tab().Hex.Shown, 1);
    EXPECT_EQ(Tab().Hex.Bytes, (std::vector<uint8_t>{'x', 'y', 'z'}));  // an untitled tab takes the editor's bytes
    const std::vector<uint8_t> bytes{0xFF, 0xFE, 'A'};  // a UTF-16 mark before an odd byte
    Tab().Hex.Bytes = bytes;

    ToggleHexView();  // the default answer is No
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].Text.find(L"cannot hold every byte"), std::wstring::npos) << Boxes[0].Text;
    EXPECT_EQ(Tab().Hex.Shown, 1);
    EXPECT_EQ(Tab().Hex.Bytes, bytes);

    Answer = [](const std::wstring&, UINT) { return IDYES; };
    ToggleHexView();
    EXPECT_EQ(Tab().Hex.Shown, 0);
    EXPECT_EQ(EditorBytes(Tab().Editor), "\xEF\xBF\xBD\xEF\xBF\xBD" "A");
}

// Reading a large binary file whole would freeze the window, and above 2 GiB give an empty text
// still bound to the file, which a save would write over it.
TEST_F(HexViewWindowTest, LargeBinaryFileStaysInTheHexView) {
    std::string bytes(9 * MiB, 'b');
    bytes[1] = '\0';
    const std::wstring path = WriteFile(L"big.bin", bytes);
    OpenFileInTab(path);
    ASSERT_EQ(Tab().Hex.Shown, 1);
    ASSERT_EQ(Tab().Hex.Mapped, 1);
    ASSERT_EQ(Tab().LargeFile, 0);
    ToggleHexView();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].Text.find(L"too large"), std::wstring::npos) << Boxes[0].Text;
    EXPECT_EQ(Tab().Hex.Shown, 1);
    EXPECT_EQ(Tab().Hex.Mapped, 1);
    EXPECT_EQ(HexSizeOf(Tab()), bytes.size());
    EXPECT_EQ(Tab().Path, path);
    EXPECT_FALSE(IsWindowVisible(Tab().Editor));
}

// A text file that became binary and was reloaded: the text kept from before is not its text.
TEST_F(HexViewWindowTest, ReloadIntoHexForgetsTheOldText) {
    const std::wstring path = WriteFile(L"note.txt", "hello");
    OpenFileInTab(path);
    ASSERT_EQ(Tab().Hex.Shown, 0);
    const std::string binary("ab\0\xFF" "cd", 6);
    WriteFileBytes(path, binary);
    ASSERT_TRUE(ReloadTabTextFromFile(Tab()));
    ASSERT_EQ(Tab().Hex.Shown, 1);
    ToggleHexView();
    const std::string shown = EditorBytes(Tab().Editor);
    EXPECT_EQ(shown, std::string("ab\0\xC3\xBF" "cd", 7));
    ToggleHexView();
    ASSERT_EQ(Tab().Hex.Mapped, 1);
    ToggleHexView();
    EXPECT_EQ(EditorBytes(Tab().Editor), shown);
}

// A modified tab's hex view holds what saving its text writes in the tab's encoding, mark
// included, so a save from the view keeps the file's encoding. Where the encoding lacks a
// character the view holds UTF-8 and a save asks first; where the text cannot give back the
// file's bytes, a save over the file asks as a text save does. No (the default) writes nothing.
TEST_F(HexViewWindowTest, EditedTextSavedFromTheHexViewKeepsItsEncoding) {
    struct Case {
        const char* name;
        std::string file;
        const char* typed;  // UTF-8, inserted at the start
        std::string shown;  // the hex view's bytes, and the file after the save
        const wchar_t* asked;
        int encoding;  // after the save
    };
    const std::string le("\xFF\xFE" "a\0b\0\xAC\x20\r\0\n\0", 12);
    const Case cases[] = {
        {"le", le, "X", std::string("\xFF\xFEX\0", 4) + le.substr(2), nullptr, EncodingUtf16Le},
        {"be", std::string("\xFE\xFF\0a\0b\x20\xAC\0\r\0\n", 12), "X",
         std::string("\xFE\xFF\0X\0a\0b\x20\xAC\0\r\0\n", 14), nullptr, EncodingUtf16Be},
        {"utf8mark", "\xEF\xBB\xBF" "ab\xE2\x82\xAC\r\n", "X", "\xEF\xBB\xBF" "Xab\xE2\x82\xAC\r\n", nullptr,
         EncodingUtf8Bom},
        {"cp1252", "ab\x80\xE9\r\n", "X", "Xab\x80\xE9\r\n", nullptr, EncodingAnsi},
        {"cp1252lacks", "ab\xE9", "\xE4\xB8\xAD", "\xE4\xB8\xAD" "ab\xC3\xA9", L"changes the file's encoding",
         EncodingUtf8},
        {"lesurrogate", std::string("\xFF\xFE\0\xD8" "a\0", 6), "X", std::string("\xFF\xFEX\0\xFD\xFF" "a\0", 8),
         L"cannot show", EncodingUtf16Le},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool codePage = std::string(c.name).rfind("cp1252", 0) == 0;
        if (codePage && GetACP() != 1252) continue;
        const std::wstring path = WriteFile(std::wstring(c.name, c.name + strlen(c.name)) + L".txt", c.file);
        OpenFileInTab(path);
        ASSERT_EQ(DocumentTabs.size(), 1u);
        const int encoding = Tab().Encoding;
        SendMessageW(Tab().Editor, SCI_INSERTTEXT, 0, reinterpret_cast<LPARAM>(c.typed));
        Tab().Modified = 1;  // what the main window's save-point handling would set
        ToggleHexView();
        ASSERT_EQ(Tab().Hex.Shown, 1);
        EXPECT_EQ(std::string(Tab().Hex.Bytes.begin(), Tab().Hex.Bytes.end()), c.shown);
        EXPECT_EQ(Tab().Encoding, encoding);

        Boxes.clear();
        Answer = [](const std::wstring&, UINT) { return IDNO; };
        SaveDocument(0, 0);
        if (c.asked) {
            ASSERT_EQ(Boxes.size(), 1u);
            EXPECT_NE(Boxes[0].Text.find(c.asked), std::wstring::npos) << Boxes[0].Text;
            EXPECT_EQ(Boxes[0].Type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
            EXPECT_EQ(ReadFileBytes(path), c.file);
            EXPECT_EQ(Tab().Modified, 1);
            Answer = [](const std::wstring&, UINT) { return IDYES; };
            SaveDocument(0, 0);
        }
        EXPECT_EQ(Boxes.size(), c.asked ? 2u : 0u);
        EXPECT_EQ(ReadFileBytes(path), c.shown);
        EXPECT_EQ(Tab().Modified, 0);
        EXPECT_EQ(Tab().Encoding, c.encoding);

        // Back in the text view the text is what was typed, and a text save writes the same bytes.
        ToggleHexView();
        ASSERT_EQ(Tab().Hex.Shown, 0);
        EXPECT_EQ(Boxes.size(), c.asked ? 2u : 0u);
        EXPECT_EQ(Tab().Encoding, c.encoding);
        Tab().Modified = 1;
        SaveDocument(0, 0);
        EXPECT_EQ(ReadFileBytes(path), c.shown);
        CloseAllTabs();
    }
}
