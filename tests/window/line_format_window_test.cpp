// Keys typed into editors the program opened from files: the saved bytes hold the file's own
// line ends and indentation, whatever the editing component would use by itself.
#include "window/main_window_fixture.h"

#include <functional>

#include "documents/encoding.h"
#include "documents/open_save.h"
#include "documents/session.h"
#include "documents/settings.h"
#include "editor/hex_view.h"
#include "support/crash_snapshot_text.h"
#include "tools/completion.h"
#include "ui/commands.h"
#include "ui/status_bar.h"

namespace {

constexpr size_t MiB = 1048576;

// Replaces the thread's keyboard state so that only the listed virtual keys read as held, by
// setting the high bit of each; an empty list releases every key.
void SetKeys(std::initializer_list<int> down) {
    BYTE state[256] = {};
    for (int vk : down) state[vk] = 0x80;
    SetKeyboardState(state);
}

// A key as the message loop delivers it: the key-down, then the character it translates to.
void Key(HWND editor, int vk, wchar_t character) {
    // An lParam of 1 is a repeat count of one with no other key flags.
    SendMessageW(editor, WM_KEYDOWN, vk, 1);
    SendMessageW(editor, WM_CHAR, character, 1);
}
void Enter(HWND editor) { Key(editor, VK_RETURN, L'\r'); }
void Tab(HWND editor) { Key(editor, VK_TAB, L'\t'); }
// Shift is held only while Tab is handled, so the editor reads the key as Shift+Tab, and it is let
// go at once so later keys are not shifted.
void ShiftTab(HWND editor) {
    SetKeys({VK_SHIFT});
    Key(editor, VK_TAB, L'\t');
    SetKeys({});
}
void Caret(HWND editor, Sci_Position at) { SendMessageW(editor, SCI_SETSEL, at, at); }

// Appends whole lines until the text reaches at least size bytes, so it can run past size by up to
// one line, which is why the reserve adds line.size(). With the 21-byte line and 9 MiB (9437184
// bytes) used below, that is 449390 lines, or 9437190 bytes.
std::string Repeated(const std::string& line, size_t size) {
    std::string text;
    text.reserve(size + line.size());
    while (text.size() < size) text += line;
    return text;
}

}  // namespace

class LineFormatTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        SetKeys({});
        // One No answer stands for every message box these tests raise.
        AnswerMessageBoxes({IDNO});
        // The Save As dialog gets no window: it writes SaveAsPath into the caller's buffer and
        // returns TRUE as if the user had chosen that name, so Saved() has to set SaveAsPath
        // first.
        Modal().SaveFileDialog = [this](OPENFILENAMEW* dialog) -> BOOL {
            SaveAsPath.copy(dialog->lpstrFile, dialog->nMaxFile - 1);
            dialog->lpstrFile[SaveAsPath.size()] = L'\0';
            return TRUE;
        };
    }
    void TearDown() override {
        // acceptSuggestion writes the global ghost-text state; clearing it keeps a suggestion from
        // reaching a later test.
        GhostText = GhostTextState{};
        SetKeys({});
        MainWindowTest::TearDown();
    }

    // The file opened as the program opens one; its editor is the active one.
    HWND Open(const std::wstring& name, const std::string& bytes) {
        Path = WriteFile(name, bytes);
        OpenFileInTab(Path);
        // Null when the active tab is not the one holding Path, so the cases can ASSERT that the
        // open worked.
        return ActiveTab() && ActiveTab()->Path == Path ? ActiveEditor() : nullptr;
    }
    // Saved as the user saves (an untitled tab through the Save As dialog), read back.
    std::string Saved() {
        // Each untitled save gets its own numbered file in the test folder, so a later save never
        // reads back an earlier one's bytes.
        if (ActiveTab()->Path.empty()) {
            Path = SaveAsPath = Folder + L"\\saved-as-" + std::to_wstring(++SaveAsCount) + L".txt";
            SaveDocument(ActiveTabIndex, 1);
        } else {
            SaveDocument(ActiveTabIndex, 0);
        }
        // A tab still marked modified means the save did not finish, and the bytes read below
        // would be stale.
        EXPECT_EQ(ActiveTab()->Modified, 0) << "not saved";
        return ReadFileBytes(Path);
    }
    // Returns the field between the last two "   |   " separators of the status bar prefix; for
    // "Ln 1   |   Spaces: 4   |   UTF-8" it gives "Spaces: 4". The 7 is the separator's length,
    // and the prefix needs at least two separators.
    std::wstring StatusIndentation() {
        const std::wstring prefix = CurrentStatusBarContent().Prefix;
        const size_t end = prefix.rfind(L"   |   ");
        const size_t start = prefix.rfind(L"   |   ", end - 1);
        return prefix.substr(start + 7, end - start - 7);
    }

    std::wstring Path, SaveAsPath;
    int SaveAsCount = 0;
};

// Every case opens a file, makes one edit and compares the saved bytes, so only the line ends the
// edit brought in can differ from what the file already held.
TEST_F(LineFormatTest, NewLinesTakeTheFilesOwnLineEnds) {
    const auto enterAt = [](Sci_Position at) {
        return [at](HWND e) {
            Caret(e, at);
            Enter(e);
        };
    };
    // The paste goes through the clipboard and the program's Paste command rather than straight
    // into the editor, so the program's own handling of pasted line ends is what gets checked.
    const auto paste = [](Sci_Position at, const wchar_t* text) {
        return [at, text](HWND e) {
            Caret(e, at);
            ASSERT_TRUE(PutOnClipboard(MainWindow, text));
            ExecuteCommand(CmdPaste);
        };
    };
    const auto moveFirstLineDown = [](HWND e) {
        Caret(e, 0);
        ExecuteCommand(CmdMoveLineDown);
    };
    // Sets the ghost text as if the model had offered it at that position in this editor; the Tab
    // then accepts it.
    const auto acceptSuggestion = [](Sci_Position at, const char* text) {
        return [at, text](HWND e) {
            Caret(e, at);
            GhostText = GhostTextState{text, e, static_cast<int>(at)};
            Tab(e);
        };
    };
    // With "one\ntwo\n" in front the file is a little over 9 MiB, so the Enter case at the end
    // also runs on a file of that size.
    const std::string large = Repeated("line of a large file\n", 9 * MiB);
    struct Case {
        const char* name;
        const wchar_t* file;
        std::string bytes;
        std::function<void(HWND)> edit;
        std::string expected;
    } cases[] = {
        {"Enter, LF", L"lf.txt", "one\ntwo\n", enterAt(3), "one\n\ntwo\n"},
        {"Enter, CR", L"cr.txt", "one\rtwo\r", enterAt(3), "one\r\rtwo\r"},
        {"Enter, CR LF", L"crlf.txt", "one\r\ntwo\r\n", enterAt(3), "one\r\n\r\ntwo\r\n"},
        {"Enter, mixed and mostly LF", L"mixed.txt", "a\nb\r\nc\nd\n", enterAt(1), "a\n\nb\r\nc\nd\n"},
        // Enter takes the line end of the line it splits, so no line but that one changes.
        {"Enter at the end of a CR LF line, mostly LF", L"crlf-line.txt", "a\r\nb\nc\nd\n", enterAt(1),
         "a\r\n\r\nb\nc\nd\n"},
        {"Enter inside an LF line, mostly CR LF", L"lf-line.txt", "ab\nc\r\nd\r\ne\r\n", enterAt(1),
         "a\nb\nc\r\nd\r\ne\r\n"},
        {"Enter at the end of a last line, as the line above", L"last-line.txt", "a\r\nb\r\nc\nd", enterAt(9),
         "a\r\nb\r\nc\nd\n"},
        {"Enter with indentation, LF", L"indent.py", "if a:\n    b\n",
         [&](HWND e) { enterAt(11)(e), Type(e, "c"); }, "if a:\n    b\n    c\n"},
        {"paste of CR LF text, LF", L"paste-lf.txt", "one\ntwo\n", paste(3, L"x\r\ny"), "onex\ny\ntwo\n"},
        {"paste of LF text, CR", L"paste-cr.txt", "one\rtwo", paste(3, L"x\ny"), "onex\ry\rtwo"},
        {"Move Line onto a last line without a break, LF", L"move-lf.txt", "one\ntwo", moveFirstLineDown,
         "two\none"},
        {"Move Line onto a last line without a break, CR", L"move-cr.txt", "one\rtwo", moveFirstLineDown,
         "two\rone"},
        // Whatever line ends the model sent.
        {"a suggestion of several lines, LF", L"accept-lf.c", "int main()\n",
         acceptSuggestion(10, " {\n  a;\r\n  b;\r  c;\n}"), "int main() {\n  a;\n  b;\n  c;\n}\n"},
        {"a suggestion of several lines, CR", L"accept-cr.c", "int main()\r",
         acceptSuggestion(10, " {\n  a;\r\n  b;\r  c;\n}"), "int main() {\r  a;\r  b;\r  c;\r}\r"},
        {"a suggestion of several lines, CR LF", L"accept-crlf.c", "int main()\r\n",
         acceptSuggestion(10, " {\n  a;\r\n  b;\r  c;\n}"), "int main() {\r\n  a;\r\n  b;\r\n  c;\r\n}\r\n"},
        {"Enter in a large file, LF", L"large.txt", "one\ntwo\n" + large, enterAt(3), "one\n\ntwo\n" + large},
    };
    // Each case closes its tab at the end, so the next Open makes its tab the active one and
    // ActiveTab() refers to the case's own file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND editor = Open(c.file, c.bytes);
        ASSERT_NE(editor, nullptr);
        c.edit(editor);
        const std::string saved = Saved();
        // Only the first 40 bytes are printed on a failure, since the large case would otherwise
        // dump megabytes.
        EXPECT_TRUE(saved == c.expected) << Hex(saved.substr(0, 40));
        CloseTab(ActiveTabIndex, 1);
    }
}

// Every other way a text reaches a tab: a reload after the file changed, the way back from the
// hex view, the untitled text of the last session, a text recovered after a crash, a new tab.
TEST_F(LineFormatTest, ReloadedHexRecoveredAndNewTextsTakeTheirLineEnds) {
    HWND editor = Open(L"reloaded.txt", "one\r\ntwo\r\n");
    ASSERT_NE(editor, nullptr);
    // The file on disk now has LF line ends where the open tab had CR LF, so the Enter after the
    // reload shows which ones the tab took.
    WriteFileBytes(Path, "one\ntwo\nthree\n");
    ConfirmAndReloadTab(ActiveTabIndex);
    Caret(editor, 3);
    Enter(editor);
    EXPECT_EQ(Saved(), "one\n\ntwo\nthree\n") << "reload";

    // Bytes edited in the hex view (each CR of a CR LF file made a blank), saved on the way back.
    editor = Open(L"hex.txt", "a\r\nb\r\n");
    ASSERT_NE(editor, nullptr);
    ToggleHexView();
    ASSERT_EQ(ActiveTab()->Hex.Shown, 1);
    // The hex digits are sent as plain characters, each one typed over the bytes at the hex view's
    // caret.
    for (const char* digit = "61200a62200a"; *digit; ++digit) SendMessageW(editor, WM_CHAR, *digit, 1);
    // Asked is never cleared, so a one-answer list answers every later box; Yes stands for the
    // question asked when leaving the hex view, and No is set back right after.
    AnswerMessageBoxes({IDYES});
    ToggleHexView();
    AnswerMessageBoxes({IDNO});
    ASSERT_EQ(ActiveTab()->Hex.Shown, 0);
    ASSERT_EQ(EditorText(editor), "a \nb \n");
    // Position 5 is after "b ", so the Enter adds a line at the end.
    Caret(editor, 5);
    Enter(editor);
    EXPECT_EQ(Saved(), "a \nb \n\n") << "back from the hex view";

    // The session and the snapshot live in the settings folder: a folder of this test's own.
    const std::wstring savedFolder = CachedSettingsFolder;
    // The settings folder is cached in globals; pointing them at the test folder keeps the session
    // and snapshot files apart from the user's own.
    const int savedCached = SettingsFolderCached;
    CachedSettingsFolder = Folder + L"\\";
    SettingsFolderCached = 1;
    // The session file is written as a UTF-8 byte order mark followed by the JSON of one untitled
    // tab whose text has LF line ends.
    WriteFileBytes(GetSessionFilePath(), "\xEF\xBB\xBF" + Utf16ToUtf8(FormatSessionJson({{L"", L"p\nq\n"}}, 0)));
    RestoreSession();
    ASSERT_TRUE(ActiveTab()->Path.empty());
    EXPECT_EQ(ActiveTab()->Eol, EolLf);
    Caret(ActiveEditor(), 1);
    Enter(ActiveEditor());
    EXPECT_EQ(Saved(), "p\n\nq\n") << "untitled text of the last session";

    const std::vector<CrashSnapshotTab> entries = {{L"", L"New File 9", L"one\rtwo\r", 0}};
    // Snapshot work the saves above queued is done before the test writes a snapshot of its own.
    WaitForCrashSnapshotWriter();
    WriteFileBytes(GetCrashFilePath(), "\xEF\xBB\xBF" + Utf16ToUtf8(CrashSnapshotJson(entries, 0)));
    RecoverCrashSnapshot();
    WaitForCrashSnapshotWriter();
    // The files are deleted and the folder globals put back before the assertions below, since a
    // failing ASSERT would return before reaching them.
    DeleteFileW(GetCrashFilePath().c_str());
    DeleteFileW(GetSessionFilePath().c_str());
    CachedSettingsFolder = savedFolder;
    SettingsFolderCached = savedCached;
    ASSERT_TRUE(ActiveTab()->Path.empty());
    EXPECT_EQ(ActiveTab()->Eol, EolCr);
    Caret(ActiveEditor(), 3);
    Enter(ActiveEditor());
    EXPECT_EQ(Saved(), "one\r\rtwo\r") << "recovered untitled text";

    OpenNewTab(L"", MainWindow);
    Type(ActiveEditor(), "a");
    Enter(ActiveEditor());
    Type(ActiveEditor(), "b");
    // The tab starts empty, so nothing in its text gives it line ends; the one Enter brings CR LF,
    // and the text ends in "b" with no line end.
    EXPECT_EQ(Saved(), "a\r\nb") << "a new tab takes the platform's line ends";
}

TEST_F(LineFormatTest, IndentationIsTheFilesOwn) {
    // The tab width comes from the running settings, so expected texts and status texts are built
    // from it rather than written out.
    const int tabWidth = CurrentSettings.EditorTabWidth;
    const std::string spaces(static_cast<size_t>(tabWidth), ' ');
    // n columns of spaces as Spaces to Tabs writes them.
    const auto tabbed = [tabWidth](int n) {
        return std::string(static_cast<size_t>(n / tabWidth), '\t') + std::string(static_cast<size_t>(n % tabWidth), ' ');
    };
    const std::string python = "def f(a, x):\n    if x:\n        a.insert(0, x)\n\n    return a\n";
    // Tab-indented C with comment lines whose margin is three spaces after the tab.
    const std::string c = "int f(void)\n{\n\t/* one\n\t   two */\n\tif (x)\n\t\treturn 1;\n\n\treturn 0;\n}\n";
    const auto typeAt = [](Sci_Position at, std::function<void(HWND)> keys) {
        return [at, keys](HWND e) {
            Caret(e, at);
            keys(e);
        };
    };
    // Selects the range from..to before the keys, so Tab and Shift+Tab act on every line the
    // selection touches.
    const auto lines = [](Sci_Position from, Sci_Position to, std::function<void(HWND)> keys) {
        return [from, to, keys](HWND e) {
            SendMessageW(e, SCI_SETSEL, from, to);
            keys(e);
        };
    };
    const auto tabThenShiftTab = [](HWND e) {
        Tab(e);
        ShiftTab(e);
    };
    struct Case {
        const char* name;
        const wchar_t* file;  // null: a new tab holding the text
        std::string bytes;
        std::function<void(HWND)> edit;
        std::string expected;
        std::wstring status;
    } cases[] = {
        {"Enter keeps a Python line's four spaces", L"a.py", python,
         typeAt(45, [](HWND e) { Enter(e), Type(e, "y"); }),
         "def f(a, x):\n    if x:\n        a.insert(0, x)\n        y\n\n    return a\n", L"Spaces: 4"},
        {"Enter after a colon adds four spaces", L"b.py", python, typeAt(22, [](HWND e) { Enter(e), Type(e, "y"); }),
         "def f(a, x):\n    if x:\n        y\n        a.insert(0, x)\n\n    return a\n", L"Spaces: 4"},
        {"Tab over Python lines adds four spaces to each line with text", L"c.py", python, lines(0, 57, Tab),
         "    def f(a, x):\n        if x:\n            a.insert(0, x)\n\n        return a\n", L"Spaces: 4"},
        {"Tab then Shift+Tab over Python lines", L"d.py", python, lines(0, 57, tabThenShiftTab), python,
         L"Spaces: 4"},
        {"Shift+Tab at a caret in a Python line's indentation", L"e.py", python,
         typeAt(13, [](HWND) { ExecuteCommand(CmdOutdent); }),
         "def f(a, x):\nif x:\n        a.insert(0, x)\n\n    return a\n", L"Spaces: 4"},
        {"Tab over C lines puts a tab in front", L"a.c", c, lines(14, 41, Tab),
         "int f(void)\n{\n\t\t/* one\n\t\t   two */\n\t\tif (x)\n\t\treturn 1;\n\n\treturn 0;\n}\n",
         L"Tab Size: " + std::to_wstring(tabWidth)},
        {"Tab then Shift+Tab over all C lines", L"b.c", c, lines(0, 67, tabThenShiftTab), c,
         L"Tab Size: " + std::to_wstring(tabWidth)},
        {"indent then outdent commands over C lines", L"c.c", c,
         lines(14, 47, [](HWND) { ExecuteCommand(CmdIndent), ExecuteCommand(CmdOutdent); }), c,
         L"Tab Size: " + std::to_wstring(tabWidth)},
        {"Enter in a C block keeps its tabs", L"d.c", c, typeAt(52, [](HWND e) { Enter(e), Type(e, "y"); }),
         "int f(void)\n{\n\t/* one\n\t   two */\n\tif (x)\n\t\treturn 1;\n\t\ty\n\n\treturn 0;\n}\n",
         L"Tab Size: " + std::to_wstring(tabWidth)},
        {"Tab then Shift+Tab over a stray tab among spaces", L"f.py", "a:\n    b\n\tc\n  d\n",
         lines(0, 15, tabThenShiftTab), "a:\n    b\n\tc\n  d\n", L"Spaces: 4"},
        {"after Spaces to Tabs, Tab types a tab", L"g.py", python,
         [](HWND e) {
             // After the conversion the caret at 13 is at the start of the second line, and Tab
             // there types one tab character.
             ExecuteCommand(CmdSpacesToTabs);
             Caret(e, 13);
             Tab(e);
         },
         "def f(a, x):\n\t" + tabbed(4) + "if x:\n" + tabbed(8) + "a.insert(0, x)\n\n" + tabbed(4) + "return a\n",
         L"Spaces: 4"},
        {"a new tab indents with spaces of the tab width", nullptr, "x", typeAt(0, Tab), spaces + "x",
         L"Spaces: " + std::to_wstring(tabWidth)},
    };
    // The status is read before the edit, so it reports the indentation found when the text was
    // opened or typed, not what the edit left.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HWND editor = nullptr;
        if (k.file) {
            editor = Open(k.file, k.bytes);
        } else {
            OpenNewTab(L"", MainWindow);
            editor = ActiveEditor();
            Type(editor, k.bytes.c_str());
        }
        ASSERT_NE(editor, nullptr);
        // Narrow turns both strings to bytes so a failure prints readable text.
        EXPECT_EQ(Narrow(StatusIndentation()), Narrow(k.status));
        k.edit(editor);
        EXPECT_EQ(Saved(), k.expected);
        CloseTab(ActiveTabIndex, 1);
    }
}

// make runs a recipe line only when it begins with a tab, and Go's format tool indents with tabs:
// a makefile or Go file typed from scratch gets tabs from Tab and Enter; one indented with spaces
// keeps them.
TEST_F(LineFormatTest, MakefilesAndGoFilesTypedFromScratchIndentWithTabs) {
    const std::wstring tabs = L"Tab Size: " + std::to_wstring(CurrentSettings.EditorTabWidth);
    // Typed as a key-down and its character, as Enter and Tab are.
    const auto backspace = [](HWND e) { Key(e, VK_BACK, L'\b'); };
    struct Case {
        const char* name;
        const wchar_t* file;
        std::string bytes;
        const wchar_t* saveAs;  // a name for the new tab's text typed before it
        std::function<void(HWND)> keys;
        std::string expected;
        std::wstring status;
    } cases[] = {
        {"an empty Makefile", L"Makefile", "", nullptr,
         [&](HWND e) {
             // The backspace after the second Enter removes the tab the new line took from the
             // recipe above, so "clean:" starts at column 0.
             Type(e, "hello: hello.c"), Enter(e), Tab(e), Type(e, "cc -o hello hello.c"), Enter(e), backspace(e);
             Type(e, "clean:"), Enter(e), Type(e, "rm -f hello");
         },
         "hello: hello.c\r\n\tcc -o hello hello.c\r\nclean:\r\n\trm -f hello", tabs},
        {"an empty .mk file", L"rules.mk", "", nullptr,
         [](HWND e) { Type(e, "SRCS = a.c \\"), Enter(e), Tab(e), Type(e, "b.c"); }, "SRCS = a.c \\\r\n\tb.c", tabs},
        {"a makefile without indented lines", L"makefile", "all: x\n", nullptr,
         [](HWND e) { Caret(e, 6), Enter(e), Tab(e), Type(e, "touch x"); }, "all: x\n\ttouch x\n", tabs},
        {"a new tab saved as GNUmakefile", nullptr, "all: x", L"GNUmakefile",
         [](HWND e) { Enter(e), Tab(e), Type(e, "touch x"); }, "all: x\r\n\ttouch x", tabs},
        {"an empty Go file", L"main.go", "", nullptr,
         [](HWND e) {
             Type(e, "package main"), Enter(e), Enter(e), Type(e, "const sum = 1 +"), Enter(e), Tab(e), Type(e, "2");
         },
         "package main\r\n\r\nconst sum = 1 +\r\n\t2", tabs},
        {"a Go file indented with spaces", L"spaced.go", "func f() {\n    a()\n}\n", nullptr,
         [](HWND e) { Caret(e, 18), Enter(e), Type(e, "b()"); }, "func f() {\n    a()\n    b()\n}\n", L"Spaces: 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND editor = nullptr;
        if (c.file) {
            editor = Open(c.file, c.bytes);
        } else {
            OpenNewTab(L"", MainWindow);
            editor = ActiveEditor();
            Type(editor, c.bytes.c_str());
            // The replaced dialog hands back this name, and once the tab has it as its path,
            // Saved() writes there with a plain save.
            Path = SaveAsPath = Folder + L"\\" + c.saveAs;
            SaveDocument(ActiveTabIndex, 1);
            ASSERT_EQ(ActiveTab()->Path, Path);
        }
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(Narrow(StatusIndentation()), Narrow(c.status));
        c.keys(editor);
        EXPECT_EQ(Saved(), c.expected);
        CloseTab(ActiveTabIndex, 1);
    }
}

// A text saved with no line end at all says nothing about line ends: the tab keeps its own, at
// the save and when it reads its saved text back, so the lines typed next take the file's.
TEST_F(LineFormatTest, ATextWithoutLineEndsKeepsTheTabsLineEnd) {
    const auto endOfText = [](HWND e) {
        const Sci_Position length = SendMessageW(e, SCI_GETLENGTH, 0, 0);
        Caret(e, length);
    };
    struct Case {
        const char* name;
        const wchar_t* file;
        std::string bytes;
        // once and twice are exact byte strings built with explicit lengths, since the UTF-16
        // texts hold zero bytes that would end a string literal.
        std::string once, twice;  // saved after the text was typed over, then after a reload and a new line
    } cases[] = {
        {"LF", L"lf.txt", "one\ntwo\n", "x", "x\ny"},
        {"CR", L"cr.txt", "one\rtwo\r", "x", "x\ry"},
        {"CR LF", L"crlf.txt", "one\r\ntwo", "x", "x\r\ny"},
        {"UTF-16 with LF", L"utf16.txt", std::string("\xFF\xFE" "o\0\n\0", 6), std::string("\xFF\xFE" "x\0", 4),
         std::string("\xFF\xFE" "x\0\n\0y\0", 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND editor = Open(c.file, c.bytes);
        ASSERT_NE(editor, nullptr);
        // Typing over the whole text leaves a single "x" with no line end, so the save has none to
        // go by and only the tab's own setting remains.
        SendMessageW(editor, SCI_SELECTALL, 0, 0);
        Type(editor, "x");
        EXPECT_EQ(Hex(Saved()), Hex(c.once));
        // The reload reads back the saved text with no line end in it; the Enter after it shows
        // the tab kept the line end it had before.
        ConfirmAndReloadTab(ActiveTabIndex);
        endOfText(editor);
        Enter(editor);
        Type(editor, "y");
        EXPECT_EQ(Hex(Saved()), Hex(c.twice));
        CloseTab(ActiveTabIndex, 1);
    }
}
