// Typing into the main window's active editor: pairs, overtyping, indentation and word lists.
#include "window/main_window_fixture.h"

#include "editor/typing_assist.h"
#include "ui/commands.h"

namespace {

Sci_Position Send(HWND editor, UINT message, WPARAM w = 0, LPARAM l = 0) { return SendMessageW(editor, message, w, l); }
Sci_Position Caret(HWND editor) { return Send(editor, SCI_GETCURRENTPOS); }

}  // namespace

class TypingAssistTest : public MainWindowTest {
protected:
    // Sets the text with the caret at '|' (removed), then types.
    static void TypeAt(HWND editor, const std::string& textWithCaret, const char* typed) {
        const size_t at = textWithCaret.find('|');
        std::string text = textWithCaret;
        text.erase(at, 1);
        SetText(editor, text.c_str());
        Send(editor, SCI_GOTOPOS, at);
        Type(editor, typed);
    }
    static std::string WithCaret(HWND editor) {
        std::string text = EditorText(editor);
        text.insert(static_cast<size_t>(Caret(editor)), "|");
        return text;
    }
};

TEST_F(TypingAssistTest, BracketsAndQuotesPairOrOvertype) {
    HWND editor = ActiveEditor();
    struct Case {
        const char* name;
        const char* before;
        const char* typed;
        const char* after;
    } cases[] = {
        {"( before a word", "f|x", "(", "f(|x"},
        {"( at the end of a line", "f|\nz", "(", "f(|)\nz"},
        {") over ) in the middle of a line", "f(a|)b", ")", "f(a)|b"},
        {"typed pair closed by typing", "|", "(a)", "(a)|"},
        {"apostrophe after a letter", "don|", "'", "don'|"},
        {"quote after a space before a comma", "a |,", "\"", "a \"|\","},
        {"quote after a letter inside a pair adds a second", "\"c|\"", "\"", "\"c\"|\""},
        {"{ inside a call", "f(|)", "{", "f({|})"},
    };
    for (const Case& c : cases) {
        TypeAt(editor, c.before, c.typed);
        EXPECT_EQ(WithCaret(editor), c.after) << c.name;
    }
}

TEST_F(TypingAssistTest, PairIsOneUndoStepAfterTheTypedCharacter) {
    HWND editor = ActiveEditor();
    TypeAt(editor, "x|", "(");
    ASSERT_EQ(EditorText(editor), "x()");
    Send(editor, SCI_UNDO);
    EXPECT_EQ(EditorText(editor), "x(") << "the closer goes first";
}

TEST_F(TypingAssistTest, EnterIndentsAfterAnOpener) {
    HWND editor = ActiveEditor();
    Send(editor, SCI_SETEOLMODE, SC_EOL_LF);
    Send(editor, SCI_SETTABWIDTH, 4);
    Send(editor, SCI_SETUSETABS, 0);

    TypeAt(editor, "  if (x) {|", "");
    Send(editor, SCI_NEWLINE);
    EXPECT_EQ(WithCaret(editor), "  if (x) {\n      |");

    TypeAt(editor, "  f {|}", "");
    Send(editor, SCI_NEWLINE);
    EXPECT_EQ(WithCaret(editor), "  f {\n  |}") << "the new line starts with }";

    TypeAt(editor, "|abc", "");
    Send(editor, SCI_NEWLINE);
    EXPECT_EQ(WithCaret(editor), "\n|abc") << "the first line gives nothing to follow";

    TypeAt(editor, "    a|b", "");
    Send(editor, SCI_NEWLINE);
    EXPECT_EQ(WithCaret(editor), "    a\n    |b") << "the caret ends after the new indentation";
}

TEST_F(TypingAssistTest, WordListOffersTheDocumentsWords) {
    HWND editor = ActiveEditor();
    TypeAt(editor, "counter country cab\n|", "co");
    ASSERT_TRUE(Send(editor, SCI_AUTOCACTIVE)) << "the second character shows the list";
    char current[64] = {};
    Send(editor, SCI_AUTOCGETCURRENTTEXT, 0, reinterpret_cast<LPARAM>(current));
    EXPECT_STREQ(current, "counter");
    Send(editor, SCI_AUTOCCANCEL);

    TypeAt(editor, "counter|", "");
    Type(editor, "x");
    EXPECT_FALSE(Send(editor, SCI_AUTOCACTIVE)) << "counterx is no prefix of a word";
}

TEST_F(TypingAssistTest, NoListForAHugeDocument) {
    HWND editor = ActiveEditor();
    std::string text = "counter ";
    text.append(static_cast<size_t>(WordCompletionMaxDocument), ' ');
    text += "|";
    TypeAt(editor, text, "co");
    EXPECT_FALSE(Send(editor, SCI_AUTOCACTIVE));
    EXPECT_TRUE(WordCompletionIndex.empty());
}

TEST_F(TypingAssistTest, AnotherEditorOfTheSameLengthGetsItsOwnWords) {
    HWND first = ActiveEditor();
    TypeAt(first, "alphabet\n|", "al");
    ASSERT_TRUE(Send(first, SCI_AUTOCACTIVE));
    Send(first, SCI_AUTOCCANCEL);
    const Sci_Position length = Send(first, SCI_GETLENGTH);

    ExecuteCommand(CmdNewFile);
    HWND second = ActiveEditor();
    ASSERT_NE(second, first);
    // Same length at the moment of the check as the first editor's indexed text, and within
    // the index's fresh time however slow the new tab was to open.
    TypeAt(second, "abcdefgh\n|", "a");
    WordCompletionIndexTick = GetTickCount();
    Type(second, "l");
    ASSERT_EQ(Send(second, SCI_GETLENGTH), length);
    EXPECT_FALSE(Send(second, SCI_AUTOCACTIVE)) << "alphabet is not in this document";
}
