// The horizontal strip's extent follows edits of the active document: once a run of changes
// ends, insertions widen it from the lines they touched, deletions narrow it after a whole
// measure once edits pause.
#include <string>

#include "documents/settings.h"
#include "editor/editor_config.h"
#include "main_window_fixture.h"
#include "ui/scroll_strips.h"

namespace {

class ScrollStripExtentTest : public MainWindowTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        savedWrap = CurrentSettings.WordWrap;
        CurrentSettings.WordWrap = GetParam();
        ApplyWordWrapSetting();
        editor = ActiveEditor();
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override {
        FlushHorizontalExtentRemeasure();
        CurrentSettings.WordWrap = savedWrap;
        MainWindowTest::TearDown();
    }

    // The extent in characters of HexViewFont's "M", as the strip measures it.
    int ExtentInCharacters() {
        const int pixels = HorizontalExtentOf(*ActiveTab());
        EXPECT_GT(HScrollCharWidth, 0);
        return HScrollCharWidth > 0 ? pixels / HScrollCharWidth : -1;
    }

    void Select(Sci_Position from, Sci_Position to) { SendMessageW(editor, SCI_SETSEL, from, to); }
    Sci_Position LineStart(int line) { return SendMessageW(editor, SCI_POSITIONFROMLINE, line, 0); }
    Sci_Position LineEnd(int line) { return SendMessageW(editor, SCI_GETLINEENDPOSITION, line, 0); }

    int savedWrap = 0;
    HWND editor = nullptr;
};

TEST_P(ScrollStripExtentTest, InsertionsWidenAtOnceFromTheLinesTheyTouch) {
    SetText(editor, "ab\nabcdef\nabc");
    EXPECT_EQ(ExtentInCharacters(), 7);  // the line end counts
    EXPECT_EQ(HScrollWidthDirty, 0);

    struct Case {
        const char* what;
        int line;         // typed or pasted at the end of this line
        const char* text;
        int extent;       // widest line afterwards, line end included
    } cases[] = {
        {"typing that stays narrower", 0, "xx", 7},
        {"typing past the widest line", 1, "xxxx", 11},
        {"a paste whose middle line is widest", 0, "\n0123456789abcdefghij\nq", 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SendMessageW(editor, SCI_GOTOPOS, LineEnd(c.line), 0);
        if (std::string(c.text).find('\n') == std::string::npos) Type(editor, c.text);
        else SendMessageW(editor, SCI_REPLACESEL, 0, reinterpret_cast<LPARAM>(c.text));
        FinishEditorChanges();
        // Only the touched lines were measured: no whole measure is due or waiting.
        EXPECT_EQ(HScrollWidthDirty, 0);
        EXPECT_EQ(HScrollRemeasurePending, 0);
        EXPECT_EQ(ExtentInCharacters(), c.extent);
        EXPECT_EQ(MeasureLongestLineWidth(editor), c.extent * HScrollCharWidth);
    }
}

TEST_P(ScrollStripExtentTest, DeletionsNarrowAfterTheWaitingMeasure) {
    const std::string wide(40, 'w');
    SetText(editor, ("short\n" + wide + "\nmiddle line\nx").c_str());
    EXPECT_EQ(ExtentInCharacters(), 41);

    // Deleting the widest line keeps the old extent until the measure that waits for a pause.
    Select(LineStart(1), LineStart(2));
    SendMessageW(editor, SCI_CLEAR, 0, 0);
    FinishEditorChanges();
    EXPECT_EQ(HScrollRemeasurePending, 1);
    EXPECT_EQ(ExtentInCharacters(), 41);
    FlushHorizontalExtentRemeasure();
    EXPECT_EQ(ExtentInCharacters(), 12);  // "middle line\n"

    // Undo brings the wide line back and widens at once.
    SendMessageW(editor, SCI_UNDO, 0, 0);
    EXPECT_EQ(ExtentInCharacters(), 41);

    // Joining two lines by Backspace at a line start is a deletion that widens at once.
    SendMessageW(editor, SCI_GOTOPOS, LineStart(2), 0);
    SendMessageW(editor, SCI_DELETEBACK, 0, 0);
    EXPECT_EQ(ExtentInCharacters(), 40 + 11 + 1);

    // Backspaces on the widest line: the measure runs from its own timer once they stop.
    SendMessageW(editor, SCI_GOTOPOS, LineEnd(1), 0);
    for (int i = 0; i < 30; ++i) {
        SendMessageW(editor, SCI_DELETEBACK, 0, 0);
        FinishEditorChanges();
    }
    EXPECT_EQ(HScrollRemeasurePending, 1);
    EXPECT_EQ(ExtentInCharacters(), 52);
    for (int waited = 0; HScrollRemeasurePending && waited < 100; ++waited) PumpMessagesFor(50);
    EXPECT_EQ(HScrollRemeasurePending, 0);
    EXPECT_EQ(ExtentInCharacters(), 22);  // 40 + 11 - 30 characters and the line end
}

INSTANTIATE_TEST_SUITE_P(WordWrap, ScrollStripExtentTest, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) { return info.param ? "On" : "Off"; });

}  // namespace
