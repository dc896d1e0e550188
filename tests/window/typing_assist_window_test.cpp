// Typing into the main window's active editor: pairs, overtyping, indentation and word lists.
#include "window/main_window_fixture.h"

#include <algorithm>

#include "documents/open_save.h"
#include "editor/editor_subclass.h"
#include "editor/typing_assist.h"
#include "ui/commands.h"

namespace {

Sci_Position Send(HWND editor, UINT message, WPARAM w = 0, LPARAM l = 0) { return SendMessageW(editor, message, w, l); }
Sci_Position Caret(HWND editor) { return Send(editor, SCI_GETCURRENTPOS); }

// A key pressed and released in an editor, no modifier held.
void Press(HWND editor, int vk) {
    BYTE state[256] = {};
    SetKeyboardState(state);
    SendMessageW(editor, WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
    SendMessageW(editor, WM_KEYUP, static_cast<WPARAM>(vk), static_cast<LPARAM>(0xC0000001));
}

// The line end the program set the editor to insert.
std::string LineEnd(HWND editor) {
    const Sci_Position mode = Send(editor, SCI_GETEOLMODE);
    return mode == SC_EOL_CRLF ? "\r\n" : mode == SC_EOL_CR ? "\r" : "\n";
}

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
    // Types as a user does: '\b' is the Backspace key, '\n' the Enter key, '<' the Left arrow,
    // every other character a character.
    static void Keys(HWND editor, const char* keys) {
        for (const char* p = keys; *p; ++p) {
            if (*p == '\b') Press(editor, VK_BACK);
            else if (*p == '\n') Press(editor, VK_RETURN);
            else if (*p == '<') Press(editor, VK_LEFT);
            else SendMessageW(editor, WM_CHAR, static_cast<unsigned char>(*p), 1);
        }
    }
    // A file of the given bytes opened as the user opens one; the program configures its editor.
    HWND Open(const std::wstring& name, const std::string& bytes) {
        Path = WriteFile(name, bytes);
        OpenFileInTab(Path);
        EXPECT_EQ(ActiveTab() ? ActiveTab()->Path : L"", Path);
        return ActiveEditor();
    }
    std::string Saved() {
        SaveDocument(ActiveTabIndex, 0);
        return ReadFileBytes(Path);
    }
    std::wstring Path;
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
        {") over the inserted ) in the middle of a line", "f| b", "(a)", "f(a)| b"},
        {") before a ) of the text", "f(a|)b", ")", "f(a)|)b"},
        {"typed pair closed by typing", "|", "(a)", "(a)|"},
        {"apostrophe after a letter", "don|", "'", "don'|"},
        {"quote after a space before a comma", "a |,", "\"", "a \"|\","},
        {"quote after a letter steps over the inserted closing quote", "x = |", "\"c\"", "x = \"c\"|"},
        {"quote before a quote of the text", "\"c|\"", "\"", "\"c\"|\""},
        {"{ inside a call", "f(|)", "{", "f({|})"},
    };
    for (const Case& c : cases) {
        TypeAt(editor, c.before, c.typed);
        EXPECT_EQ(WithCaret(editor), c.after) << c.name;
    }

    // A large file loaded in part: its text ends inside a line that goes on in the file.
    DocumentTab& tab = *ActiveTab();
    tab.LargeFile = 1;
    tab.LargeFileLoaded = 1000;
    tab.LargeFileView.Size = 2000;
    const Case partLoaded[] = {
        {"( where the loaded part ends", "f|", "(", "f(|"},
        {"quote where the loaded part ends", "a |", "\"", "a \"|"},
        {"( before the end of a line", "f|\nz", "(", "f(|)\nz"},
    };
    for (const Case& c : partLoaded) {
        TypeAt(editor, c.before, c.typed);
        EXPECT_EQ(WithCaret(editor), c.after) << c.name;
    }
    tab.LargeFileLoaded = tab.LargeFileView.Size;
    TypeAt(editor, "f|", "(");
    EXPECT_EQ(WithCaret(editor), "f(|)") << "all loaded: the end of the text";
    tab.LargeFile = 0;
    tab.LargeFileLoaded = tab.LargeFileView.Size = 0;
}

// Whole literals typed key by key leave exactly what was typed.
TEST_F(TypingAssistTest, TypedStringsAndBracketsLeaveNoStrayCloser) {
    HWND editor = ActiveEditor();
    struct Case {
        const char* keys;
        const char* after;
    } cases[] = {
        {"\"abc\"", "\"abc\"|"},
        {"'a'", "'a'|"},
        {"a[\"k\"]", "a[\"k\"]|"},
        {"x = {'a': 1}", "x = {'a': 1}|"},
        {"print(\"n=\", n)", "print(\"n=\", n)|"},
        {"it's", "it's|"},
        {"\"\"\"", "\"\"\"|"},
        {"'''doc'''", "'''doc'''|"},
        {"``", "``|"},
    };
    for (const Case& c : cases) {
        TypeAt(editor, "|", "");
        Keys(editor, c.keys);
        EXPECT_EQ(WithCaret(editor), c.after) << c.keys;
    }
}

TEST_F(TypingAssistTest, BackspaceTakesAnAutoInsertedCloserWithItsOpener) {
    HWND editor = ActiveEditor();
    struct Case {
        const char* name;
        const char* before;
        const char* keys;
        const char* after;
    } cases[] = {
        {"a bracket", "f|", "(\b", "f|"},
        {"a quote", "x = |", "\"\b", "x = |"},
        {"nested pairs", "|;", "[\"\b\b", "|;"},
        {"a pair emptied again", "|", "(ab\b\b\b", "|"},
        {"a closer already in the text stays", "f(|)", "\b", "f|)"},
        {"a closer the user typed stays", "|", "()<\b", "|)"},
        {"a quote not paired after a letter", "don|", "'\b", "don|"},
    };
    for (const Case& c : cases) {
        TypeAt(editor, c.before, "");
        Keys(editor, c.keys);
        EXPECT_EQ(WithCaret(editor), c.after) << c.name;
    }

    TypeAt(editor, "f|", "(");
    Send(editor, SCI_EMPTYUNDOBUFFER);
    Keys(editor, "\b");
    ASSERT_EQ(EditorText(editor), "f");
    Send(editor, SCI_UNDO);
    EXPECT_EQ(EditorText(editor), "f()") << "one undo step brings both back";

    TypeAt(editor, "f|", "");
    PlayMacroSteps(editor, {'(', MacroStepBackspace});
    EXPECT_EQ(WithCaret(editor), "f|") << "a recorded Backspace replayed";
}

// A quote typed right after a word character of any script is an apostrophe: a letter beyond
// the BMP and a word ending in a combining mark (a vowel sign, a decomposed accent) take no
// closer, while one after a symbol still gets its pair.
TEST_F(TypingAssistTest, NoCloserForAQuoteAfterAWordCharacterOfAnyScript) {
    const struct {
        const char* name;
        const char* text;
        const char* saved;
    } cases[] = {
        {"a letter beyond the BMP", "x\xF0\x9D\x91\xA6", "x\xF0\x9D\x91\xA6'"},
        {"a Devanagari vowel sign", "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87",
         "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87'"},
        {"a combining acute", "Cafe\xCC\x81", "Cafe\xCC\x81'"},
        {"a Cyrillic letter", "\xD0\xB6", "\xD0\xB6'"},
        {"an emoji is no word", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80''"},
    };
    for (const auto& c : cases) {
        HWND editor = Open(L"quote.txt", c.text);
        Send(editor, SCI_DOCUMENTEND);
        Keys(editor, "'");
        EXPECT_EQ(Saved(), c.saved) << c.name;
        CloseTab(ActiveTabIndex, 0);
    }
}


TEST_F(TypingAssistTest, WordListNeverOffersTheWordTheCaretStandsIn) {
    HWND editor = ActiveEditor();
    TypeAt(editor, "|hello world", "abc");
    EXPECT_FALSE(Send(editor, SCI_AUTOCACTIVE)) << "abchello is the word typed into";
    Press(editor, VK_RETURN);
    EXPECT_EQ(EditorText(editor), "abc" + LineEnd(editor) + "hello world");

    TypeAt(editor, "abcdef\n|hello", "abc");
    ASSERT_TRUE(Send(editor, SCI_AUTOCACTIVE)) << "another word still is offered";
    char current[64] = {};
    Send(editor, SCI_AUTOCGETCURRENTTEXT, 0, reinterpret_cast<LPARAM>(current));
    EXPECT_STREQ(current, "abcdef");
    Send(editor, SCI_AUTOCCANCEL);
}

// Several carets: the text with a caret at every '|'; the first is the main one.
class TypingAtCaretsTest : public TypingAssistTest {
protected:
    static void SetCarets(HWND editor, const std::string& textWithCarets) {
        std::string text;
        std::vector<Sci_Position> carets;
        for (char c : textWithCarets) {
            if (c == '|') carets.push_back(static_cast<Sci_Position>(text.size()));
            else text += c;
        }
        SetText(editor, text.c_str());
        for (size_t i = 0; i < carets.size(); ++i)
            Send(editor, i ? SCI_ADDSELECTION : SCI_SETSELECTION, carets[i], carets[i]);
        Send(editor, SCI_SETMAINSELECTION, 0);
    }
    static std::string WithCarets(HWND editor) {
        std::vector<Sci_Position> carets;
        for (int i = 0; i < Send(editor, SCI_GETSELECTIONS); ++i) {
            carets.push_back(Send(editor, SCI_GETSELECTIONNCARET, i));
            EXPECT_EQ(carets.back(), Send(editor, SCI_GETSELECTIONNANCHOR, i)) << "an empty selection";
        }
        std::sort(carets.rbegin(), carets.rend());
        std::string text = EditorText(editor);
        for (Sci_Position p : carets) text.insert(static_cast<size_t>(p), "|");
        return text;
    }
};

TEST_F(TypingAtCaretsTest, EveryCaretPairsOrOvertypesOnItsOwnAndStays) {
    HWND editor = ActiveEditor();
    struct Case {
        const char* name;
        const char* before;
        const char* typed;
        const char* after;
    } cases[] = {
        {"( at three line ends", "f|\ng|\nh|", "(", "f(|)\ng(|)\nh(|)"},
        {"a call typed whole", "f|\ng|", "(a)", "f(a)|\ng(a)|"},
        {"a step over at one caret, a new ) at the other", "f|\ng(b|c", "(a)", "f(a)|\ng(b(a)|c"},
        {"closers of the text stay at every caret", "f(a|)\ng(b|)", ")", "f(a)|)\ng(b)|)"},
        {"a quote pairs only where the rules allow", "x = |;\ndon|", "'", "x = '|';\ndon'|"},
        {"a letter changes nothing", "a|\nb|", "x", "ax|\nbx|"},
    };
    for (const Case& c : cases) {
        SetCarets(editor, c.before);
        Type(editor, c.typed);
        EXPECT_EQ(WithCarets(editor), c.after) << c.name;
    }
}

TEST_F(TypingAtCaretsTest, AWordTakenFromTheListReachesEveryCaret) {
    HWND editor = ActiveEditor();
    SetCarets(editor, "counter cab\n(|\n(|");
    Type(editor, "co");
    ASSERT_TRUE(Send(editor, SCI_AUTOCACTIVE));
    Send(editor, SCI_AUTOCCOMPLETE);
    EXPECT_EQ(WithCarets(editor), "counter cab\n(counter|\n(counter|");

    SetCarets(editor, "counter acorn cab\n a|\n x|");
    Type(editor, "co");
    EXPECT_FALSE(Send(editor, SCI_AUTOCACTIVE)) << "aco stands before one caret only";
    EXPECT_EQ(WithCarets(editor), "counter acorn cab\n aco|\n xco|");
}

TEST_F(TypingAtCaretsTest, BackspaceTakesEveryAutoInsertedPair) {
    HWND editor = ActiveEditor();
    SetCarets(editor, "f|\ng|\n(|)");
    Keys(editor, "(\b");
    EXPECT_EQ(WithCarets(editor), "f|\ng|\n(|)") << "each caret's pair goes";
    Keys(editor, "\b");
    EXPECT_EQ(WithCarets(editor), "|\n|\n|)") << "a closer that was in the text stays";
}

TEST_F(TypingAtCaretsTest, PairsAtAllCaretsAreOneUndoStep) {
    HWND editor = ActiveEditor();
    SetCarets(editor, "f|\ng|");
    Type(editor, "[");
    ASSERT_EQ(EditorText(editor), "f[]\ng[]");
    Send(editor, SCI_UNDO);
    EXPECT_EQ(EditorText(editor), "f\ng") << "the key with its closers";
}

TEST_F(TypingAtCaretsTest, EnterIndentsEveryNewLineAndKeepsTheCarets) {
    // Indented with tabs and ended with CR LF, so the editor is set up for both.
    HWND editor = Open(L"carets.c", "int f() {\r\n\treturn 0;\r\n}\r\n");
    SetCarets(editor, "\tif (x) {|\r\n\ty|\r\n{|}");
    Press(editor, VK_RETURN);
    EXPECT_EQ(WithCarets(editor), "\tif (x) {\r\n\t\t|\r\n\ty\r\n\t|\r\n{\r\n\t|\r\n}")
        << "between a bracket and its closer, a body line";
    Type(editor, "z");
    EXPECT_EQ(WithCarets(editor), "\tif (x) {\r\n\t\tz|\r\n\ty\r\n\tz|\r\n{\r\n\tz|\r\n}") << "typing goes on at every caret";

    SetCarets(editor, "a\r\n|\tb\r\n\t|\tc\r\n\t|");
    Press(editor, VK_RETURN);
    EXPECT_EQ(WithCarets(editor), "a\r\n\r\n|\tb\r\n\r\n\t|\tc\r\n\t\r\n\t|")
        << "lines moved down keep their indentation; the lines left above are empty; a line of blanks of "
           "the text keeps them";
}

TEST_F(TypingAssistTest, OvertypeModeTypesOverTheNextCharacterOnly) {
    HWND editor = ActiveEditor();
    Send(editor, SCI_SETOVERTYPE, 1);
    struct Case {
        const char* name;
        const char* before;
        const char* typed;
        const char* after;
    } cases[] = {
        {") over the first of two", "f(a|))", ")", "f(a)|)"},
        {"a quote over the first of two", "x = |\"\"", "\"", "x = \"|\""},
        {"( over a letter", "f|x;", "(", "f(|;"},
    };
    for (const Case& c : cases) {
        TypeAt(editor, c.before, c.typed);
        EXPECT_EQ(WithCaret(editor), c.after) << c.name;
    }
    Send(editor, SCI_SETOVERTYPE, 0);
}

TEST_F(TypingAssistTest, PairIsOneUndoStepWithTheTypedCharacter) {
    HWND editor = ActiveEditor();
    TypeAt(editor, "x|", "(");
    ASSERT_EQ(EditorText(editor), "x()");
    Send(editor, SCI_UNDO);
    EXPECT_EQ(EditorText(editor), "x") << "the closer goes with the opener";
}

TEST_F(TypingAssistTest, EnterIndentsAfterAnOpener) {
    // Indented with tabs and ended with CR LF, so the editor is set up for both.
    HWND editor = Open(L"opener.c", "int f() {\r\n\treturn 0;\r\n}\r\n");

    TypeAt(editor, "\tif (x) {|", "");
    Press(editor, VK_RETURN);
    EXPECT_EQ(WithCaret(editor), "\tif (x) {\r\n\t\t|");

    TypeAt(editor, "\tf {|}", "");
    Press(editor, VK_RETURN);
    EXPECT_EQ(WithCaret(editor), "\tf {\r\n\t\t|\r\n\t}") << "between { and }: a body line, } below";
    TypeAt(editor, "\tf { | }", "");
    Press(editor, VK_RETURN);
    EXPECT_EQ(WithCaret(editor), "\tf { \r\n\t\t|\r\n\t}") << "blanks between { and } aside";

    TypeAt(editor, "\tf(a,|)", "");
    Press(editor, VK_RETURN);
    EXPECT_EQ(WithCaret(editor), "\tf(a,\r\n|)") << "the new line starts with ), not after its opener";

    TypeAt(editor, "|abc", "");
    Press(editor, VK_RETURN);
    EXPECT_EQ(WithCaret(editor), "\r\n|abc") << "the first line gives nothing to follow";

    TypeAt(editor, "\ta|b", "");
    Press(editor, VK_RETURN);
    EXPECT_EQ(WithCaret(editor), "\ta\r\n\t|b") << "the caret ends after the new indentation";

    const std::string blanks(5000, ' ');
    TypeAt(editor, "\tif (x) {" + blanks + "|", "");
    Press(editor, VK_RETURN);
    EXPECT_EQ(WithCaret(editor), "\tif (x) {" + blanks + "\r\n\t\t|") << "the opener before long trailing blanks";
    TypeAt(editor, "\tx" + blanks + "\t|", "");
    Press(editor, VK_RETURN);
    EXPECT_EQ(WithCaret(editor), "\tx" + blanks + "\t\r\n\t|");
}

// Enter at or inside a line's indentation puts a line above it and leaves the line as it was;
// a line that holds only indentation is left empty. The saved file has exactly these bytes.
TEST_F(TypingAssistTest, EnterKeepsTheIndentationOfTheLineItMovesDown) {
    const std::string file = "def f():\r\n\tif x:\r\n\t\treturn x\r\n";
    struct Case {
        const char* name;
        Sci_Position caret;  // in file
        const char* keys;
        const char* saved;
    } cases[] = {
        {"Enter before the indentation", 18, "\n", "def f():\r\n\tif x:\r\n\r\n\t\treturn x\r\n"},
        {"Enter inside the indentation", 19, "\n", "def f():\r\n\tif x:\r\n\r\n\t\treturn x\r\n"},
        {"Enter after the indentation", 20, "\n", "def f():\r\n\tif x:\r\n\r\n\t\treturn x\r\n"},
        {"Enter twice after an opener", 8, "\n\npass", "def f():\r\n\r\n\tpass\r\n\tif x:\r\n\t\treturn x\r\n"},
        {"Enter after a line of the text", 16, "\n\n", "def f():\r\n\tif x:\r\n\r\n\t\t\r\n\t\treturn x\r\n"},
    };
    for (const Case& c : cases) {
        HWND editor = Open(L"enter.py", file);
        Send(editor, SCI_GOTOPOS, c.caret);
        Keys(editor, c.keys);
        EXPECT_EQ(Saved(), c.saved) << c.name;
        CloseTab(ActiveTabIndex, 0);
    }
}

// Enter at the end of a line of blanks: blanks the text had stay; indentation the program gave
// a line that Enter then left blank is taken away again.
TEST_F(TypingAssistTest, EnterOnALineOfBlanksTakesAwayOnlyTheProgramsIndentation) {
    const std::string file = "if a:\n    b\n    \n    c\n";
    struct Case {
        const char* name;
        Sci_Position caret;  // in file
        const char* keys;
        const char* saved;
    } cases[] = {
        {"Enter at the end of a line of blanks of the text", 16, "\nd", "if a:\n    b\n    \n    d\n    c\n"},
        {"Enter on a line the program indented", 11, "\n\nd", "if a:\n    b\n\n    d\n    \n    c\n"},
        {"Enter inside the blanks of the text", 14, "\n", "if a:\n    b\n\n    \n    c\n"},
        {"Enter before the blanks of the text", 12, "\n", "if a:\n    b\n\n    \n    c\n"},
    };
    for (const Case& c : cases) {
        HWND editor = Open(L"blanks.py", file);
        Send(editor, SCI_GOTOPOS, c.caret);
        Keys(editor, c.keys);
        EXPECT_EQ(Saved(), c.saved) << c.name;
        CloseTab(ActiveTabIndex, 0);
    }
}

// An opener or quote typed over selected text puts the pair around it, in one undo step; the
// text stays selected. The text has '^' at each selection's anchor and '|' at its caret.
TEST_F(TypingAssistTest, AnOpenerOrQuoteTypedOverASelectionSurroundsIt) {
    HWND editor = ActiveEditor();
    const auto select = [&](const std::string& marked) {
        std::string text;
        std::vector<Sci_Position> anchors, carets;
        for (char c : marked) {
            if (c == '^') anchors.push_back(static_cast<Sci_Position>(text.size()));
            else if (c == '|') carets.push_back(static_cast<Sci_Position>(text.size()));
            else text += c;
        }
        SetText(editor, text.c_str());
        for (size_t i = 0; i < carets.size(); ++i)
            Send(editor, i ? SCI_ADDSELECTION : SCI_SETSELECTION, carets[i], anchors[i]);
    };
    const auto selected = [&] {
        std::vector<std::pair<Sci_Position, char>> marks;
        for (int i = 0; i < Send(editor, SCI_GETSELECTIONS); ++i) {
            const Sci_Position anchor = Send(editor, SCI_GETSELECTIONNANCHOR, i);
            const Sci_Position caret = Send(editor, SCI_GETSELECTIONNCARET, i);
            if (anchor != caret) marks.push_back({anchor, '^'});
            marks.push_back({caret, '|'});
        }
        std::sort(marks.rbegin(), marks.rend());
        std::string text = EditorText(editor);
        for (const auto& [at, mark] : marks) text.insert(static_cast<size_t>(at), 1, mark);
        return text;
    };
    struct Case {
        const char* name;
        const char* before;
        const char* typed;
        const char* after;
    } cases[] = {
        {"a quote", "x = ^abc|;", "\"", "x = \"^abc|\";"},
        {"a bracket, the caret at the start", "x = |abc^;", "(", "x = (|abc^);"},
        {"a pair in a pair", "x = ^abc|;", "\"[", "x = \"[^abc|]\";"},
        {"every opener and quote", "^a|", "({['`", "({['`^a|`']})"},
        {"over lines", "^a\nb|", "{", "{^a\nb|}"},
        {"two selections", "^a| + ^b|", "'", "'^a|' + '^b|'"},
        {"selections that touch", "^a|^b|", "(", "(^a|)(^b|)"},
        {"a closer replaces the selection", "x = ^abc|;", ")", "x = )|;"},
    };
    for (const Case& c : cases) {
        select(c.before);
        Type(editor, c.typed);
        EXPECT_EQ(selected(), c.after) << c.name;
    }

    select("x = ^abc|;");
    Type(editor, "\"");
    Send(editor, SCI_UNDO);
    EXPECT_EQ(EditorText(editor), "x = abc;") << "one undo step";

    // A rectangle stays one, over the text it held.
    SetText(editor, "ab\ncd\n");
    Send(editor, SCI_SETRECTANGULARSELECTIONANCHOR, 0);
    Send(editor, SCI_SETRECTANGULARSELECTIONCARET, 4);
    Type(editor, "[");
    EXPECT_EQ(EditorText(editor), "[a]b\n[c]d\n");
    EXPECT_TRUE(Send(editor, SCI_SELECTIONISRECTANGLE));
    EXPECT_EQ(selected(), "[^a|]b\n[^c|]d\n");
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

// The list comes up by itself while a word is typed: Enter takes a word only once the user
// moved in the list to pick one, and otherwise begins a new line.
TEST_F(TypingAssistTest, EnterTakesAWordOnlyOncePickedInTheList) {
    HWND editor = ActiveEditor();
    TypeAt(editor, "counter country\n|", "co");
    ASSERT_TRUE(Send(editor, SCI_AUTOCACTIVE));
    Press(editor, VK_RETURN);
    EXPECT_FALSE(Send(editor, SCI_AUTOCACTIVE));
    EXPECT_EQ(EditorText(editor), "counter country\nco\n");

    const struct {
        int vk;
        const char* taken;
    } picks[] = {{VK_DOWN, "country"}, {VK_NEXT, "country"}, {VK_UP, "counter"}};
    for (const auto& pick : picks) {
        TypeAt(editor, "counter country\n|", "co");
        ASSERT_TRUE(Send(editor, SCI_AUTOCACTIVE));
        Press(editor, pick.vk);
        Press(editor, VK_RETURN);
        EXPECT_EQ(EditorText(editor), std::string("counter country\n") + pick.taken) << pick.taken;
    }

    // A further character shows the list anew: a pick before it is forgotten.
    TypeAt(editor, "counter country\n|", "c");
    Type(editor, "o");
    Press(editor, VK_DOWN);
    Type(editor, "u");
    Press(editor, VK_RETURN);
    EXPECT_EQ(EditorText(editor), "counter country\ncou\n");
}

TEST_F(TypingAssistTest, NoListForAHugeDocument) {
    HWND editor = ActiveEditor();
    std::string text = "counter ";
    text.append(static_cast<size_t>(WordCompletionMaxDocument), ' ');
    text += "|";
    TypeAt(editor, text, "co");
    EXPECT_FALSE(Send(editor, SCI_AUTOCACTIVE));
    EXPECT_TRUE(WordCompletion.Index.empty());
}

// A long document's start is read first; the index must be the one the whole text gives.
TEST_F(TypingAssistTest, ALongDocumentIndexesAsIfReadWhole) {
    HWND editor = ActiveEditor();
    const size_t first = static_cast<size_t>(WordCompletionFirstRead);
    const auto words = [&](int count, const char* last) {
        std::string text;
        for (int n = 0; n < count; ++n) text += "w" + std::to_string(n) + "x ";
        if (!last) return text;
        // The last word starts 4 bytes before the first read's end, which cuts it.
        text.append(first - 4 - text.size(), ' ');
        return text + last + " ";
    };
    // Few words at the start: the words past the first read's end are needed.
    std::string few = "alpha beta ";
    few.append(first + 100 - few.size(), ' ');
    few += "lateword\n";
    struct Case {
        const char* name;
        std::string text;
        const char* mustHave;
    } cases[] = {
        {"the start fills the index", words(5000, nullptr) + std::string(first, ' '), nullptr},
        {"the index's last word is cut by the start's end", words(WordCompletionMaxWords - 1, "wordcut"), "wordcut"},
        {"the start does not fill it", few, "lateword"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(editor, c.text.c_str());
        BuildWordCompletionIndex(editor);
        EXPECT_EQ(WordCompletion.Index, ExtractCompletionWords(c.text.data(), c.text.size()));
        if (c.mustHave) {
            EXPECT_NE(std::find(WordCompletion.Index.begin(), WordCompletion.Index.end(), c.mustHave),
                      WordCompletion.Index.end());
        }
    }
}

TEST_F(TypingAssistTest, ALongDocumentIsIndexedAgainForEditsAtMostEveryRetypeInterval) {
    HWND editor = ActiveEditor();
    std::string text = "alpha ";
    text.append(static_cast<size_t>(WordCompletionFirstRead), ' ');
    TypeAt(editor, text + "|", "al");
    ASSERT_TRUE(Send(editor, SCI_AUTOCACTIVE));
    Send(editor, SCI_AUTOCCANCEL);
    // A new word typed right after a build is not indexed by the next keystrokes...
    Type(editor, " beta ");
    WordCompletion.IndexedTick = GetTickCount();
    Type(editor, "be");
    EXPECT_FALSE(Send(editor, SCI_AUTOCACTIVE));
    // ...but once the interval has passed since the build.
    Type(editor, " ");
    WordCompletion.IndexedTick = GetTickCount() - WordCompletionRetypeMs;
    Type(editor, "be");
    EXPECT_TRUE(Send(editor, SCI_AUTOCACTIVE));
    Send(editor, SCI_AUTOCCANCEL);
    // A short document is indexed again at every edit.
    TypeAt(editor, "alpha gamma |", "ga");
    Send(editor, SCI_AUTOCCANCEL);
    Type(editor, " delta ");
    WordCompletion.IndexedTick = GetTickCount();
    Type(editor, "de");
    EXPECT_TRUE(Send(editor, SCI_AUTOCACTIVE));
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
    WordCompletion.IndexedTick = GetTickCount();
    Type(second, "l");
    ASSERT_EQ(Send(second, SCI_GETLENGTH), length);
    EXPECT_FALSE(Send(second, SCI_AUTOCACTIVE)) << "alphabet is not in this document";
}
