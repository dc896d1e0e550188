// Code typed key by key into files the program opened, as a user types it: the saved file holds
// exactly the snippet, and each undo step goes back to a text that was on the screen.
#include "window/main_window_fixture.h"

#include <functional>

#include "documents/open_save.h"
#include "documents/settings.h"
#include "ui/commands.h"

namespace {

void SetKeys(std::initializer_list<int> down) {
    BYTE state[256] = {};
    for (int vk : down) state[vk] = 0x80;
    SetKeyboardState(state);
}

// A key as the message loop delivers it: the key-down, the character it translates to, the key-up.
void Key(HWND editor, int vk, wchar_t character = 0) {
    SendMessageW(editor, WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
    if (character) SendMessageW(editor, WM_CHAR, character, 1);
    SendMessageW(editor, WM_KEYUP, static_cast<WPARAM>(vk), static_cast<LPARAM>(0xC0000001));
}

// Types keys: every character of the (UTF-8) text is typed, '\n' is the Return key, and a named key
// stands between the UTF-8 guillemets (which no snippet holds): «Tab», «ShiftTab», «Down»,
// «Up», «End», «Home», «Left», «Right», «BS», «Del». afterKey runs after each key.
void TypeKeys(HWND editor, const std::string& keys, const std::function<void()>& afterKey = [] {}) {
    const std::string open = "«", close = "»";
    for (size_t i = 0; i < keys.size();) {
        if (keys.compare(i, open.size(), open) == 0) {
            const size_t end = keys.find(close, i);
            const std::string name = keys.substr(i + open.size(), end - i - open.size());
            i = end + close.size();
            if (name == "Tab") Key(editor, VK_TAB, L'\t');
            else if (name == "ShiftTab") {
                SetKeys({VK_SHIFT});
                Key(editor, VK_TAB, L'\t');
                SetKeys({});
            } else if (name == "BS") Key(editor, VK_BACK, L'\b');
            else if (name == "Del") Key(editor, VK_DELETE);
            else if (name == "Down") Key(editor, VK_DOWN);
            else if (name == "Up") Key(editor, VK_UP);
            else if (name == "End") Key(editor, VK_END);
            else if (name == "Home") Key(editor, VK_HOME);
            else if (name == "Left") Key(editor, VK_LEFT);
            else if (name == "Right") Key(editor, VK_RIGHT);
            else ADD_FAILURE() << "no key " << name;
        } else if (keys[i] == '\n') {
            Key(editor, VK_RETURN, L'\r');
            ++i;
        } else {
            // A character of the UTF-8 text, as the UTF-16 units the message loop delivers.
            const unsigned char lead = static_cast<unsigned char>(keys[i]);
            const int size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            wchar_t units[2] = {};
            const int count = MultiByteToWideChar(CP_UTF8, 0, keys.data() + i, size, units, 2);
            for (int k = 0; k < count; ++k) SendMessageW(editor, WM_CHAR, units[k], 1);
            i += static_cast<size_t>(size);
        }
        afterKey();
    }
}

// A snippet for a file the program makes up its mind about: '\t' is one step of the
// indentation a new file gets (spaces of the tab width) and lines end in CR LF, or in the
// line end of the file's text.
std::string AsNewFile(const std::string& snippet, const char* lineEnd = "\r\n") {
    std::string out;
    for (char c : snippet) {
        if (c == '\t') out.append(static_cast<size_t>(CurrentSettings.EditorTabWidth), ' ');
        else if (c == '\n') out += lineEnd;
        else out += c;
    }
    return out;
}

}  // namespace

class TypedSnippetsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        SetKeys({});
        AnswerMessageBoxes({IDNO});
    }
    void TearDown() override {
        SetKeys({});
        MainWindowTest::TearDown();
    }
    HWND Open(const std::wstring& name, const std::string& bytes) {
        Path = WriteFile(name, bytes);
        OpenFileInTab(Path);
        return ActiveTab() && ActiveTab()->Path == Path ? ActiveEditor() : nullptr;
    }
    std::string Saved() {
        SaveDocument(ActiveTabIndex, 0);
        EXPECT_EQ(ActiveTab()->Modified, 0) << "not saved";
        return ReadFileBytes(Path);
    }
    std::wstring Path;
};

// Each snippet is typed into a file of its language: an empty one, or one with text of its
// own, typed at its end. Closers the program inserted are typed over or passed with the arrow
// keys, and indentation is corrected with Tab and Shift+Tab where a user would.
TEST_F(TypedSnippetsTest, SnippetsTypedKeyByKeyAreSavedAsTyped) {
    struct Case {
        const wchar_t* file;
        std::string bytes;  // the file before
        std::string keys;
        std::string expected;  // the file after
    } cases[] = {
        {L"a.c", "",
         "#include <stdio.h>\n\nint main(void) {\nchar *q = \"\\\"\";\nif (c == '\\'' || c == '\"')\n"
         "«Tab»printf(\"%s\\n\", \"(\");\n«ShiftTab»return 0;«Down»«End»\n",
         AsNewFile("#include <stdio.h>\n\nint main(void) {\n\tchar *q = \"\\\"\";\n\tif (c == '\\'' || c == '\"')\n"
                   "\t\tprintf(\"%s\\n\", \"(\");\n\treturn 0;\n}\n")},
        {L"b.c", "int g(void)\r\n{\r\n\treturn 0;\r\n}\r\n",
         "\nint f(int a) {\nswitch (a) {\ncase 1: return g();«Down»«End»\n"
         "return a; /* it's (a) */«Down»«End»\n",
         "int g(void)\r\n{\r\n\treturn 0;\r\n}\r\n\r\nint f(int a) {\r\n\tswitch (a) {\r\n\t\tcase 1: return g();\r\n"
         "\t}\r\n\treturn a; /* it's (a) */\r\n}\r\n"},
        {L"a.py", "",
         "def f(xs):\nc = '\\'';\nitems = [\n1,\n2,«Down»«End»\n"
         "return {'a': c, \"b\": items}  # it's [x]",
         AsNewFile("def f(xs):\n\tc = '\\'';\n\titems = [\n\t\t1,\n\t\t2,\n\t]\n\treturn {'a': c, \"b\": items}  # it's [x]")},
        {L"b.py", "", "s = \"\"\"it's (x) \"q\" \"\"\"\nt = f'{s}'", AsNewFile("s = \"\"\"it's (x) \"q\" \"\"\"\nt = f'{s}'")},
        {L"a.sh", "",
         "#!/bin/sh\nname=\"it's\"\necho \"$name (x)\" 'a\"b' \\\"\nif [ -n \"$1\" ]; then\n"
         "«Tab»echo `date`\n«ShiftTab»" "fi\n",
         AsNewFile("#!/bin/sh\nname=\"it's\"\necho \"$name (x)\" 'a\"b' \\\"\nif [ -n \"$1\" ]; then\n\techo `date`\nfi\n")},
        {L"main.go", "package main\n\nimport (\n\t\"fmt\"\n)\n",
         "\nfunc main() {\ns := []string{\"a\", \"b\"}\nfor _, x := range s {\nfmt.Println(x)"
         "«Down»«End»«Down»«End»\n",
         "package main\n\nimport (\n\t\"fmt\"\n)\n\nfunc main() {\n\ts := []string{\"a\", \"b\"}\n\tfor _, x := range s {\n"
         "\t\tfmt.Println(x)\n\t}\n}\n"},
        {L"a.css", "", "a:hover {\ncolor: red;\nbackground: url(\"x.png\");«Down»«End»\n",
         AsNewFile("a:hover {\n\tcolor: red;\n\tbackground: url(\"x.png\");\n}\n")},
        {L"a.sql", "", "SELECT name, 'it''s'\nFROM t\nWHERE id IN (\n1,\n2«Down»«End»;\n",
         AsNewFile("SELECT name, 'it''s'\nFROM t\nWHERE id IN (\n\t1,\n\t2\n);\n")},
        {L"a.yaml", "", "a:\nb: \"x\"\nc: [1, 2]", AsNewFile("a:\n\tb: \"x\"\n\tc: [1, 2]")},
        {L"a.js", "function g() {\n  return 1;\n}\n",
         "function f(a) {\nreturn a.map((x) => `${x}`);«Down»«End»\n",
         "function g() {\n  return 1;\n}\nfunction f(a) {\n  return a.map((x) => `${x}`);\n}\n"},
        {L"a.json", "", "{\n\"a\": [1, \"x\\\"y\"],\n\"b\": {}«Down»«End»\n",
         AsNewFile("{\n\t\"a\": [1, \"x\\\"y\"],\n\t\"b\": {}\n}\n")},
        {L"a.html", "", "<a href=\"x.html\" title='it\"s'>link (1)</a>\n",
         AsNewFile("<a href=\"x.html\" title='it\"s'>link (1)</a>\n")},
        {L"notes.txt", "", "don't (really) \"quoted\" [x]\n", AsNewFile("don't (really) \"quoted\" [x]\n")},
        // A backslash before the closing quote escapes nothing in a verbatim string or a batch file.
        {L"a.cs", "", "s = @\"C:\\dir\\\";\n", AsNewFile("s = @\"C:\\dir\\\";\n")},
        {L"a.bat", "", "set P=\"C:\\dir\\\"\n", AsNewFile("set P=\"C:\\dir\\\"\n")},
        // Letters of other scripts are words: no closer before one, nor for an apostrophe after one.
        {L"uk.txt", "\xD1\x89\xD0\xB5\r\n",
         "\xD0\xA1\xD1\x96\xD0\xBC'\xD1\x8F (\xD0\xBC\xD0\xB0\xD0\xBC\xD0\xB0)«Up»«Home»(«End»)«Down»«End»\n",
         "(\xD1\x89\xD0\xB5)\r\n\xD0\xA1\xD1\x96\xD0\xBC'\xD1\x8F (\xD0\xBC\xD0\xB0\xD0\xBC\xD0\xB0)\r\n"},
        // A comment that ends in a colon or an opener opens no block.
        {L"c.py", "", "def f(x):\n# Steps:\ny = x\nreturn y  # as in f(\n",
         AsNewFile("def f(x):\n\t# Steps:\n\ty = x\n\treturn y  # as in f(\n\t")},
        {L"d.c", "", "int f(void) {\n/* loop { */\nreturn 0; // [\n",
         AsNewFile("int f(void) {\n\t/* loop { */\n\treturn 0; // [\n\t\n}")},
        // A blank typed between the opener and Enter.
        {L"b.css", "", "p { \ncolor: red;«Down»«End»\n", AsNewFile("p { \n\tcolor: red;\n}\n")},
        // A quote that begins a Rust lifetime or label gets no closer.
        {L"a.rs", "",
         "fn first<'a>(xs: &'a [&'a str]) -> &'a str {\nlet c = '\\n';\n'outer: loop {\nbreak 'outer;«Down»«End»\n"
         "xs[0]«Down»«End»\n",
         AsNewFile("fn first<'a>(xs: &'a [&'a str]) -> &'a str {\n\tlet c = '\\n';\n\t'outer: loop {\n\t\tbreak 'outer;\n"
                   "\t}\n\txs[0]\n}\n")},
        // Brackets typed around text that is there already.
        {L"w.py", "print \"hi\"\r\nx = [1, 2]\r\n",
         "«Up»«Up»«Home»«Right»«Right»«Right»«Right»«Right»«Del»(«End»)«Down»«Home»«Right»«Right»«Right»«Right»list(«End»)«Down»",
         "print(\"hi\")\r\nx = list([1, 2])\r\n"},
        {L"w.c", "y = *p + -1;\r\n", "«Up»«Home»«Right»«Right»«Right»«Right»(«Right»«Right»)«Right»«Right»«Right»(«End»«Left»)",
         "y = (*p) + (-1);\r\n"},
        // Home and End move the caret while the word list is shown.
        {L"e.c", "int value_count = 0;\r\n", "f(val«End»;\nx = val«Home»int «End»;\n",
         "int value_count = 0;\r\nf(val);\r\nint x = val;\r\n"},
        // Lines that end in a lone CR.
        {L"c.c", "int a;\r", "int f(void) {\nif (a) {\nreturn a;«Down»«End»«Down»«End»\n",
         AsNewFile("int a;\nint f(void) {\n\tif (a) {\n\t\treturn a;\n\t}\n}\n", "\r")},
        // The closing backtick of a template literal or a Go raw string begun on a line above.
        {L"t.js", "const s = `a\r\n", "`;\n", "const s = `a\r\n`;\r\n"},
        {L"raw.go", "package main\r\n\r\nvar re = `^a\r\n", "\\d+$`\n", "package main\r\n\r\nvar re = `^a\r\n\\d+$`\r\n"},
        {L"u.js", "",
         "function greet(name) {\nconst msg = `Hello, ${name}!\nWelcome (home)`;\nreturn msg + \"\\\"\\n\";«Down»«End»\n",
         AsNewFile("function greet(name) {\n\tconst msg = `Hello, ${name}!\n\tWelcome (home)`;\n\treturn msg + \"\\\"\\n\";\n}\n")},
        // A colon that ends a line of prose opens no block.
        {L"todo.txt", "", "Things to do:\nmilk\n", AsNewFile("Things to do:\nmilk\n")},
        {L"letter.md", "", "Dear Sir:\nthanks\n", AsNewFile("Dear Sir:\nthanks\n")},
        {L"run.log", "", "Error:\ndisk full\n", AsNewFile("Error:\ndisk full\n")},
        // A line that ends in a word the start of a longer one: the word list that came up
        // while typing it does not take the Enter.
        {L"b.sh", "#!/bin/sh\r\ndone_count=0\r\n", "for f in *.txt; do\n«Tab»echo \"$f\"\n«ShiftTab»done\n",
         AsNewFile("#!/bin/sh\ndone_count=0\nfor f in *.txt; do\n\techo \"$f\"\ndone\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.file));
        HWND editor = Open(c.file, c.bytes);
        ASSERT_NE(editor, nullptr);
        SendMessageW(editor, SCI_DOCUMENTEND, 0, 0);
        std::vector<std::string> shown{EditorText(editor)};
        TypeKeys(editor, c.keys, [&] {
            if (EditorText(editor) != shown.back()) shown.push_back(EditorText(editor));
        });
        EXPECT_EQ(Saved(), c.expected);

        // Undo goes back through texts that were on the screen, in the order they were there.
        size_t at = shown.size() - 1;
        for (int steps = 0; SendMessageW(editor, SCI_CANUNDO, 0, 0) && steps < 1000; ++steps) {
            ExecuteCommand(CmdUndo);
            const std::string text = EditorText(editor);
            while (at > 0 && shown[at] != text) --at;
            if (shown[at] != text) {
                ADD_FAILURE() << "undo shows a text that never was on the screen:\n" << text;
                break;
            }
        }
        EXPECT_EQ(EditorText(editor), c.bytes) << "undo goes back to the file";
        while (SendMessageW(editor, SCI_CANREDO, 0, 0)) ExecuteCommand(CmdRedo);
        EXPECT_EQ(EditorText(editor), shown.back()) << "redo comes back";
        CloseTab(ActiveTabIndex, 1);
    }
}

// Typing over a closer the program inserted moves the caret past it and changes nothing.
TEST_F(TypedSnippetsTest, SteppingOverAnInsertedCloserLeavesTheDocumentUnchanged) {
    HWND editor = Open(L"step.c", "");
    ASSERT_NE(editor, nullptr);
    TypeKeys(editor, "f(\"a");
    ASSERT_EQ(Saved(), "f(\"a\")");
    TypeKeys(editor, "\")");
    EXPECT_EQ(SendMessageW(editor, SCI_GETCURRENTPOS, 0, 0), 6);
    EXPECT_EQ(EditorText(editor), "f(\"a\")");
    EXPECT_EQ(SendMessageW(editor, SCI_GETMODIFY, 0, 0), 0);
    EXPECT_EQ(ActiveTab()->Modified, 0);
    ExecuteCommand(CmdUndo);
    EXPECT_EQ(EditorText(editor), "f(\"\")") << "undo takes the last change, the a";
}
