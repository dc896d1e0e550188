#include <gtest/gtest.h>
#include <windows.h>

#include <Scintilla.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "documents/document_tab.h"
#include "editor/editor_subclass.h"
#include "support/test_support.h"
#include "tools/completion.h"
#include "ui/commands.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/menu_bar.h"
#include "ui/shortcuts.h"
#include "ui/themes.h"

namespace {

// A real Scintilla editor behind EditorSubclassProc, registered as the only open tab.
class SubclassedEditor : public testing::Test {
protected:
    void SetUp() override {
        // Hidden unless a test looks at the screen (destroying a shown window under Wine waits).
        editor = CreateWindowExW(0, L"Scintilla", L"", WS_POPUP, 40, 40, 520, 320, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(editor, nullptr);
        DocumentTab tab;
        tab.Editor = editor;
        tab.EditorPrevWndProc =
            (WNDPROC)SetWindowLongPtrW(editor, GWLP_WNDPROC, (LONG_PTR)EditorSubclassProc);
        DocumentTabs.clear();
        DocumentTabs.push_back(std::move(tab));
        ActiveTabIndex = 0;
        Sci(SCI_SETTEXT, 0, (LPARAM) "first line\nsecond line\nthird\nfourth line here\n");
        SetReleasedKeys();
        PumpMessagesFor(50);
    }
    void TearDown() override {
        SetReleasedKeys();
        if (GetCapture()) ReleaseCapture();
        DocumentTabs.clear();
        ActiveTabIndex = -1;
        MacroRecording = 0;
        RecordedMacroKeys.clear();
        KeyBindings.clear();
        SuppressNextChar = 0;
        DestroyWindow(editor);
    }

    LRESULT Sci(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageW(editor, message, wParam, lParam); }
    std::string Text() {
        std::string text((size_t)Sci(SCI_GETLENGTH), '\0');
        Sci(SCI_GETTEXT, text.size() + 1, (LPARAM)text.data());
        return text;
    }
    static void SetKeys(std::initializer_list<int> down) {
        BYTE state[256] = {};
        for (int vk : down) state[vk] = 0x80;
        SetKeyboardState(state);
    }
    static void SetReleasedKeys() { SetKeys({}); }
    LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }
    POINT PointOf(int pos) {
        return POINT{(int)Sci(SCI_POINTXFROMPOSITION, 0, pos), (int)Sci(SCI_POINTYFROMPOSITION, 0, pos) + 4};
    }

    HWND editor = nullptr;
};

}  // namespace

TEST_F(SubclassedEditor, CtrlClickWithinThreePixelsStaysAClick) {
    const POINT p = PointOf((int)Sci(SCI_POSITIONFROMLINE, 1) + 3);
    SetKeys({VK_CONTROL});
    SendMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, Point(p.x, p.y));
    EXPECT_EQ(CtrlDragPending, 1);
    EXPECT_EQ(GetCapture(), editor);
    SendMessageW(editor, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, Point(p.x + 2, p.y + 2));  // 8 <= 9
    EXPECT_EQ(CtrlDragPending, 1);
    EXPECT_EQ(RectangularDragActive, 0);
    SendMessageW(editor, WM_LBUTTONUP, MK_CONTROL, Point(p.x + 2, p.y + 2));
    EXPECT_EQ(CtrlDragPending, 0);
    EXPECT_NE(GetCapture(), editor);
    // The component saw an ordinary click there.
    EXPECT_EQ(Sci(SCI_SELECTIONISRECTANGLE), 0);
    EXPECT_EQ(Sci(SCI_LINEFROMPOSITION, Sci(SCI_GETCURRENTPOS)), 1);
}

TEST_F(SubclassedEditor, CtrlDragMakesARectangularSelectionWithVirtualSpace) {
    const POINT start = PointOf((int)Sci(SCI_POSITIONFROMLINE, 0) + 2);
    const int lineEnd = (int)Sci(SCI_GETLINEENDPOSITION, 2);  // "third" is the shortest line
    const int spaceWidth = (int)Sci(SCI_TEXTWIDTH, STYLE_DEFAULT, (LPARAM) " ");
    const POINT endOfThird = PointOf(lineEnd);
    const int x = endOfThird.x + spaceWidth * 5 + 1;  // five columns past the end of "third"

    SetKeys({VK_CONTROL});
    SendMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, Point(start.x, start.y));
    SendMessageW(editor, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, Point(start.x + 3, start.y + 1));  // 10 > 9
    EXPECT_EQ(CtrlDragPending, 0);
    EXPECT_EQ(RectangularDragActive, 1);
    SendMessageW(editor, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, Point(x, endOfThird.y));
    SendMessageW(editor, WM_LBUTTONUP, MK_CONTROL, Point(x, endOfThird.y));
    EXPECT_EQ(RectangularDragActive, 0);
    EXPECT_NE(GetCapture(), editor);

    EXPECT_EQ(Sci(SCI_SELECTIONISRECTANGLE), 1);
    EXPECT_EQ(Sci(SCI_GETSELECTIONS), 3);
    EXPECT_EQ(Sci(SCI_GETRECTANGULARSELECTIONCARET), lineEnd);
    EXPECT_EQ(Sci(SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE), 5);
    EXPECT_EQ(Sci(SCI_GETRECTANGULARSELECTIONANCHOR), 2);
    // Later caret moves do not keep extending the rectangle.
    EXPECT_EQ(Sci(SCI_GETMOVEEXTENDSSELECTION), 0);
}

TEST_F(SubclassedEditor, ReleasingCtrlFirstStillEndsTheDrag) {
    const POINT p = PointOf(3);
    SetKeys({VK_CONTROL});
    SendMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, Point(p.x, p.y));
    SetReleasedKeys();  // Ctrl up before the button
    SendMessageW(editor, WM_LBUTTONUP, 0, Point(p.x, p.y));
    EXPECT_EQ(CtrlDragPending, 0);
    EXPECT_NE(GetCapture(), editor);
    // A later plain move does not start a stale rectangular drag.
    SendMessageW(editor, WM_MOUSEMOVE, 0, Point(p.x + 60, p.y + 40));
    EXPECT_EQ(RectangularDragActive, 0);
    EXPECT_EQ(Sci(SCI_SELECTIONISRECTANGLE), 0);

    // Dragging, then releasing Ctrl before the button: the drag still ends.
    SetKeys({VK_CONTROL});
    SendMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, Point(p.x, p.y));
    SendMessageW(editor, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, Point(p.x + 30, p.y + 30));
    EXPECT_EQ(RectangularDragActive, 1);
    SetReleasedKeys();
    SendMessageW(editor, WM_LBUTTONUP, 0, Point(p.x + 30, p.y + 30));
    EXPECT_EQ(RectangularDragActive, 0);
    EXPECT_NE(GetCapture(), editor);

    // Losing the capture mid-press cancels the pending drag.
    SetKeys({VK_CONTROL});
    SendMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, Point(p.x, p.y));
    EXPECT_EQ(CtrlDragPending, 1);
    ReleaseCapture();
    EXPECT_EQ(CtrlDragPending, 0);
}

TEST_F(SubclassedEditor, BufferedPaintingShowsTheText) {
    ThemeColors[UiColorEditorArea] = RGB(30, 30, 30);
    Sci(SCI_STYLESETBACK, STYLE_DEFAULT, RGB(30, 30, 30));
    Sci(SCI_STYLESETFORE, STYLE_DEFAULT, RGB(240, 240, 240));
    Sci(SCI_STYLESETSIZE, STYLE_DEFAULT, 16);
    Sci(SCI_STYLECLEARALL);
    Sci(SCI_SETMARGINWIDTHN, 0, 0);
    Sci(SCI_SETMARGINWIDTHN, 1, 0);
    Sci(SCI_SETTEXT, 0, (LPARAM) "MMMM WWWW #### @@@@\nHHHH ||||\n");
    ShowWindow(editor, SW_SHOW);
    SetForegroundWindow(editor);
    RedrawWindow(editor, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpMessagesFor(200);
    RedrawWindow(editor, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);

    RECT client{};
    GetClientRect(editor, &client);
    EXPECT_NE(EditorPaintBuffer.Bitmap(), nullptr);  // the full repaint took the buffered path
    EXPECT_EQ(EditorPaintBuffer.Size().cx, client.right);
    EXPECT_EQ(EditorPaintBuffer.Size().cy, client.bottom);

    SaveScreenshotPng(editor, ArtifactsFolder() + L"\\editor_buffered_paint.png");
    HDC screen = GetDC(nullptr);
    POINT origin{0, 0};
    ClientToScreen(editor, &origin);
    const int lineHeight = (int)Sci(SCI_TEXTHEIGHT, 0);
    int background = 0, text = 0;
    for (int y = 0; y < lineHeight; ++y) {
        for (int x = 0; x < 240; ++x) {
            const COLORREF c = GetPixel(screen, origin.x + x, origin.y + y);
            if (c == RGB(30, 30, 30)) ++background;
            else if (GetRValue(c) > 120) ++text;
        }
    }
    ReleaseDC(nullptr, screen);
    EXPECT_GT(background, 0);
    EXPECT_GT(text, 20) << "no text pixels on the first line";
}

TEST_F(SubclassedEditor, UserBindingRunsBeforeTheComponentAndItsCharacterIsDropped) {
    KeyBinding tab;
    tab.Vk = VK_TAB;
    tab.Command = 0x7FFF;  // an id without a case: runs nothing
    KeyBindings.push_back(tab);
    Sci(SCI_SETSEL, 0, 0);
    SendMessageW(editor, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(SuppressNextChar, 1);
    SendMessageW(editor, WM_CHAR, '\t', 0);
    EXPECT_EQ(SuppressNextChar, 0);
    EXPECT_EQ(Text().substr(0, 5), "first");  // no tab typed
}

TEST_F(SubclassedEditor, ControlCharactersTypedWithCtrlAreDropped) {
    Sci(SCI_SETSEL, 0, 0);
    SetKeys({VK_CONTROL});
    SendMessageW(editor, WM_CHAR, 0x05, 0);  // Ctrl+E
    SetReleasedKeys();
    EXPECT_EQ(Text().substr(0, 5), "first");
    SendMessageW(editor, WM_CHAR, 'x', 0);
    EXPECT_EQ(Text().substr(0, 6), "xfirst");
}

TEST_F(SubclassedEditor, MacroReplaysEditingKeysWhateverModifiersAreHeld) {
    Sci(SCI_SETTEXT, 0, (LPARAM) "ab");
    Sci(SCI_GOTOPOS, 2);
    MacroRecording = 1;
    RecordedMacroKeys.clear();
    // Typed: x, Enter, y, Backspace, z, Tab, Left, Ctrl+A (not recorded).
    auto key = [&](int vk, WPARAM ch) {
        SendMessageW(editor, WM_KEYDOWN, vk, 0);
        if (ch) SendMessageW(editor, WM_CHAR, ch, 0);
    };
    key('X', 'x');
    key(VK_RETURN, '\r');
    key('Y', 'y');
    key(VK_BACK, '\b');
    key('Z', 'z');
    key(VK_TAB, '\t');
    key(VK_LEFT, 0);
    SetKeys({VK_CONTROL});
    SendMessageW(editor, WM_CHAR, 0x01, 0);
    SetReleasedKeys();
    MacroRecording = 0;
    const std::string typed = Text();
    EXPECT_EQ(RecordedMacroKeys, (std::vector<int>{'x', MacroStepEnter, 'y', MacroStepBackspace, 'z', MacroStepTab,
                                                   -VK_LEFT}));

    // Replayed with Ctrl and Shift still held (Ctrl+Shift+Q): the same edits, not Ctrl+Enter,
    // Ctrl+Backspace (delete word) or Shift+Tab.
    Sci(SCI_SETTEXT, 0, (LPARAM) "ab");
    Sci(SCI_GOTOPOS, 2);
    SetKeys({VK_CONTROL, VK_SHIFT});
    PlayMacroSteps(editor, RecordedMacroKeys);
    SetReleasedKeys();
    EXPECT_EQ(Text(), typed);
    EXPECT_EQ(Sci(SCI_GETCURRENTPOS), (LRESULT)typed.size() - 1);  // the Left step
}

namespace {

// A hex-view tab over in-memory bytes.
class HexEditor : public SubclassedEditor {
protected:
    void SetUp() override {
        SubclassedEditor::SetUp();
        DocumentTabs[0].Hex.Shown = 1;
    }
    DocumentTab& Tab() { return DocumentTabs[0]; }
    void Key(int vk) { SendMessageW(editor, WM_KEYDOWN, vk, 0); }
};

}  // namespace

TEST_F(HexEditor, StructuralKeysOnlyWhereTheyApply) {
    Tab().Hex.Bytes = {1, 2, 3};
    Tab().Hex.Cursor = 0;
    Key(VK_BACK);  // at offset 0: nothing
    EXPECT_EQ(Tab().Hex.Bytes, (std::vector<uint8_t>{1, 2, 3}));
    Key(VK_END);
    EXPECT_EQ(Tab().Hex.Cursor, 2);
    EXPECT_EQ(Tab().Hex.CursorLowNibble, 1);
    Key(VK_RETURN);  // a zero byte after the cursor's byte
    EXPECT_EQ(Tab().Hex.Bytes, (std::vector<uint8_t>{1, 2, 3, 0}));
    EXPECT_EQ(Tab().Hex.Cursor, 3);
    EXPECT_EQ(Tab().Hex.CursorLowNibble, 0);
    Key(VK_DELETE);  // the last byte: the cursor stays one past the new end
    EXPECT_EQ(Tab().Hex.Bytes, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(Tab().Hex.Cursor, 3);
    Key(VK_DELETE);  // past the end: nothing
    Key(VK_RETURN);
    EXPECT_EQ(Tab().Hex.Bytes, (std::vector<uint8_t>{1, 2, 3}));
    Key(VK_BACK);
    EXPECT_EQ(Tab().Hex.Bytes, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(Tab().Hex.Cursor, 2);

    Tab().ReadOnlyByAttribute = 1;
    Tab().Hex.Cursor = 1;
    for (int vk : {VK_BACK, VK_DELETE, VK_RETURN}) Key(vk);
    EXPECT_EQ(Tab().Hex.Bytes, (std::vector<uint8_t>{1, 2}));

    Tab().Hex.Bytes.clear();
    Tab().ReadOnlyByAttribute = 0;
    Key(VK_END);  // empty document: offset 0, low nibble
    EXPECT_EQ(Tab().Hex.Cursor, 0);
    EXPECT_EQ(Tab().Hex.CursorLowNibble, 1);
}

TEST_F(HexEditor, NavigationKeys) {
    Tab().Hex.Bytes.assign(40, 0);
    Tab().Hex.Cursor = 0;
    Tab().Hex.CursorLowNibble = 0;
    Key(VK_LEFT);  // first byte, high nibble: nothing
    EXPECT_EQ(Tab().Hex.Cursor, 0);
    EXPECT_EQ(Tab().Hex.CursorLowNibble, 0);
    Key(VK_RIGHT);
    EXPECT_EQ(Tab().Hex.CursorLowNibble, 1);
    Key(VK_RIGHT);
    EXPECT_EQ(Tab().Hex.Cursor, 1);
    EXPECT_EQ(Tab().Hex.CursorLowNibble, 0);
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(Tab().Hex.Cursor, 33);
    Key(VK_DOWN);  // 49 is past the end
    EXPECT_EQ(Tab().Hex.Cursor, 33);
    Key(VK_UP);
    EXPECT_EQ(Tab().Hex.Cursor, 17);
    Key(VK_HOME);
    EXPECT_EQ(Tab().Hex.Cursor, 0);
    EXPECT_EQ(Tab().Hex.FirstRow, 0);  // navigation does not scroll
}

TEST_F(HexEditor, WheelScrollsByWholeRowsAndKeepsPartialDeltas) {
    Tab().Hex.Bytes.assign(16 * 10, 0);  // 10 rows
    Tab().Hex.FirstRow = 0;
    SendMessageW(editor, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)120), 0);  // up at row 0
    EXPECT_EQ(Tab().Hex.FirstRow, 0);
    SendMessageW(editor, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-240), 0);
    EXPECT_EQ(Tab().Hex.FirstRow, 2);
    // A precision touchpad sends small deltas: four of 30 make one row.
    for (int i = 0; i < 3; ++i) SendMessageW(editor, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-30), 0);
    EXPECT_EQ(Tab().Hex.FirstRow, 2);
    SendMessageW(editor, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-30), 0);
    EXPECT_EQ(Tab().Hex.FirstRow, 3);
    SendMessageW(editor, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)(-120 * 50)), 0);
    EXPECT_EQ(Tab().Hex.FirstRow, 9);  // never past the last row
}

TEST_F(HexEditor, ProgramMessagesStillReachTheComponent) {
    Tab().Hex.Bytes = {0x41};
    // The program's own messages to the hidden editor are not swallowed...
    Sci(SCI_SETTEXT, 0, (LPARAM) "hidden text");
    EXPECT_EQ(Sci(SCI_GETLENGTH), 11);
    Sci(SCI_SETREADONLY, 1);
    EXPECT_EQ(Sci(SCI_GETREADONLY), 1);
    Sci(SCI_SETREADONLY, 0);
    // ...while typing goes to the bytes, not into the text.
    SendMessageW(editor, WM_CHAR, 'q', 0);
    EXPECT_EQ(Sci(SCI_GETLENGTH), 11);
}

TEST_F(SubclassedEditor, SuggestionsAreTakenOnlyForTheCurrentRequestAndCaret) {
    GhostText = GhostTextState{};
    Sci(SCI_GOTOPOS, 5);
    CompletionGeneration = 7;
    CompletionRequestCaret = 5;
    auto deliver = [&](UINT message, int generation, const char* text) {
        char* heap = (char*)std::malloc(std::strlen(text) + 1);
        std::strcpy(heap, text);
        SendMessageW(editor, message, (WPARAM)generation, (LPARAM)heap);
    };
    deliver(CompletionFinalMessage, 6, "stale");  // an older request
    EXPECT_TRUE(GhostText.Text.empty());
    Sci(SCI_GOTOPOS, 6);
    deliver(CompletionFinalMessage, 7, "moved");  // the caret moved since the request
    EXPECT_TRUE(GhostText.Text.empty());
    Sci(SCI_GOTOPOS, 5);
    deliver(CompletionPartialMessage, 7, "_suffix");
    EXPECT_EQ(GhostText.Text, "_suffix");
    EXPECT_EQ(GhostText.Owner, editor);
    EXPECT_EQ(GhostText.Anchor, 5);
    GhostText = GhostTextState{};
}

TEST_F(SubclassedEditor, TabTakesTheSuggestionAndTypesNoTab) {
    Sci(SCI_SETTEXT, 0, (LPARAM) "int ma");
    Sci(SCI_GOTOPOS, 6);
    GhostText.Text = "in()";
    GhostText.Owner = editor;
    GhostText.Anchor = 6;
    SendMessageW(editor, WM_KEYDOWN, VK_TAB, 0);
    SendMessageW(editor, WM_CHAR, '\t', 0);
    EXPECT_EQ(Text(), "int main()");

    // The caret moved away: the suggestion is dropped and still no tab is typed.
    Sci(SCI_GOTOPOS, 0);
    GhostText.Text = "xyz";
    GhostText.Owner = editor;
    GhostText.Anchor = 10;
    SendMessageW(editor, WM_KEYDOWN, VK_TAB, 0);
    SendMessageW(editor, WM_CHAR, '\t', 0);
    EXPECT_EQ(Text(), "int main()");
    EXPECT_TRUE(GhostText.Text.empty());

    GhostText = GhostTextState{};
}

TEST_F(SubclassedEditor, EscapeTakesOnlyTheFirstStepThatApplies) {
    const HWND savedMain = MainWindow;
    MainWindow = nullptr;  // no window to move: only the mode flags change
    DistractionFreeActive = 1;
    FullScreenActive = 1;
    OpenDropdownIndex = 0;
    SendMessageW(editor, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(DistractionFreeActive, 1);  // the open drop-down came first
    OpenDropdownIndex = -1;
    SendMessageW(editor, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(DistractionFreeActive, 0);
    EXPECT_EQ(FullScreenActive, 0);       // entered from full screen: leaves it too
    MainWindow = savedMain;
}

// The hex view takes its keys itself: Escape there ends distraction-free mode before it closes
// an open drop-down, the reverse of a text editor's order.
TEST_F(HexEditor, EscapeLeavesDistractionFreeThenClosesTheDropdown) {
    const HWND savedMain = MainWindow;
    MainWindow = nullptr;  // no window to move: only the mode flags change
    DistractionFreeActive = 1;
    FullScreenActive = 0;
    OpenDropdownIndex = 0;
    Key(VK_ESCAPE);
    EXPECT_EQ(DistractionFreeActive, 0);
    EXPECT_EQ(OpenDropdownIndex, 0);
    Key(VK_ESCAPE);
    EXPECT_EQ(OpenDropdownIndex, -1);
    EXPECT_EQ(Tab().Hex.Bytes.size(), 0u);  // Escape types nothing into the document
    MainWindow = savedMain;
}
