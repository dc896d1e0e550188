// Find next / previous and replace against real editors.
#include "window/tab_window_fixture.h"

#include <algorithm>

#include "documents/encoding.h"
#include "documents/large_file.h"
#include "editor/editing_commands.h"
#include "search/find_all.h"
#include "search/find_panel.h"
#include "search/find_replace.h"
#include "search/quick_open.h"
#include "ui/layout.h"
#include "ui/status_bar.h"

namespace {

// Fixture with a fresh tab in Host whose editor every test uses. It swaps the global FindEdit and
// ReplaceEdit for two hidden EDIT controls owned by Host and restores the saved handles
// afterwards. It also clears the options and the history at both ends of each test.
class FindReplaceTest : public TabWindowTest {
protected:
    HWND Editor = nullptr;
    // Handles that were global before SetUp; TearDown puts them back after destroying the test's
    // own fields.
    HWND SavedFind = nullptr, SavedReplace = nullptr;

    void SetUp() override {
        TabWindowTest::SetUp();
        OpenNewTab(L"", Host);
        ASSERT_NE(ActiveTab(), nullptr);
        Editor = ActiveTab()->Editor;
        SavedFind = FindEdit;
        SavedReplace = ReplaceEdit;
        FindEdit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 100, 20, Host, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        ReplaceEdit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL, 0, 30, 100, 20, Host, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
        // A limit of 0 gives the edit control its largest limit. So the find field cuts nothing,
        // and any cut the tests see, such as the 255-character one, is made by the search code.
        SendMessageW(FindEdit, EM_SETLIMITTEXT, 0, 0);
        ResetOptions();
        FindHistory.clear();
    }

    void TearDown() override {
        DestroyWindow(FindEdit);
        DestroyWindow(ReplaceEdit);
        FindEdit = SavedFind;
        ReplaceEdit = SavedReplace;
        ResetOptions();
        FindHistory.clear();
        TabWindowTest::TearDown();
    }

    static void ResetOptions() { UiIni.FindMatchCase = UiIni.FindWholeWord = UiIni.FindRegex = UiIni.FindAllOpenFiles = UiIni.FindPreserveCase = 0; }

    // Emptying the undo buffer and clearing Modified means that a later single SCI_UNDO and the
    // Modified checks see only what a search or replace did.
    void SetText(const char* text) {
        SendMessageW(Editor, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
        SendMessageW(Editor, SCI_EMPTYUNDOBUFFER, 0, 0);
        ActiveTab()->Modified = 0;
    }
    // Anchor first, caret second; a reversed pair makes a selection with its caret at the start.
    void Select(Sci_Position anchor, Sci_Position caret) { SendMessageW(Editor, SCI_SETSEL, anchor, caret); }
    // Start and end in ascending order, whichever end holds the caret.
    std::pair<Sci_Position, Sci_Position> Selection() const {
        return {SendMessageW(Editor, SCI_GETSELECTIONSTART, 0, 0), SendMessageW(Editor, SCI_GETSELECTIONEND, 0, 0)};
    }
    void Fields(const std::wstring& search, const std::wstring& replacement) {
        SetWindowTextW(FindEdit, search.c_str());
        SetWindowTextW(ReplaceEdit, replacement.c_str());
    }
    // Reads the options through CurrentSearchFlags, so a test must set the UiIni fields before
    // calling it. forward is 1 for Find Next and 0 for Find Previous.
    void Find(const wchar_t* query, int forward) { FindNext(Editor, query, CurrentSearchFlags(), forward); }
    std::string Text() const { return EditorBytes(Editor); }
    using Span = std::pair<Sci_Position, Sci_Position>;

    // Opens bytes as a file, runs Replace All with the fields and options set, saves through the
    // program and gives back what the file then holds.
    std::string ReplaceAllInFile(const std::string& bytes, const std::wstring& search, const std::wstring& replacement) {
        // The counter gives each call a file of its own, so no two calls share one.
        const std::wstring path = WriteFile(L"replaced-" + std::to_wstring(++FilesReplaced) + L".txt", bytes);
        OpenFileInTab(path);
        Fields(search, replacement);
        ReplaceAll();
        // The save goes through the program, so the bytes read back are what it writes for the
        // edited document.
        SaveDocument(ActiveTabIndex, 0);
        CloseTab(ActiveTabIndex, 0);
        return ReadFileBytes(path);
    }
    // Counts the calls of ReplaceAllInFile, for their file names.
    int FilesReplaced = 0;
};

}  // namespace

// "foo" is at 0-3 and 8-11. From the caret at 12, past the second match, Find Next wraps to 0-3
// and leaves the caret at the end of the hit.
TEST_F(FindReplaceTest, FindNextAndPreviousWrapAround) {
    SetText("foo bar foo baz");
    Select(12, 12);  // after the last match
    Find(L"foo", 1);
    EXPECT_EQ(Selection(), Span(0, 3));
    EXPECT_EQ(SendMessageW(Editor, SCI_GETCURRENTPOS, 0, 0), 3) << "caret at the end of the hit";
    Find(L"foo", 1);
    EXPECT_EQ(Selection(), Span(8, 11));

    // Find Previous from before the first match wraps to the last one, 8-11.
    Select(0, 0);  // before the first match
    Find(L"foo", 0);
    EXPECT_EQ(Selection(), Span(8, 11));

    SetText("foo foo foo");
    // From the selected last match, Find Previous steps to 4-7, then to 0-3, and then wraps to
    // 8-11 instead of stopping.
    Select(8, 11);
    Find(L"foo", 0);
    EXPECT_EQ(Selection(), Span(4, 7));
    Find(L"foo", 0);
    EXPECT_EQ(Selection(), Span(0, 3));
    Find(L"foo", 0);
    EXPECT_EQ(Selection(), Span(8, 11)) << "wraps to the last match";
}

TEST_F(FindReplaceTest, NoHitEmptyQueryAndMatchesAtTheEnd) {
    SetText("abab");
    Select(1, 2);
    // A search with no hit and an empty query both leave the selection at 1-2.
    Find(L"zz", 1);
    EXPECT_EQ(Selection(), Span(1, 2));
    Find(L"", 1);
    EXPECT_EQ(Selection(), Span(1, 2));
    // A match that ends exactly at the end of the text is found, at 2-4. The next search then has
    // nothing after 4 and wraps to 0-2.
    Select(2, 2);
    Find(L"ab", 1);
    EXPECT_EQ(Selection(), Span(2, 4));
    Find(L"ab", 1);
    EXPECT_EQ(Selection(), Span(0, 2));
}

TEST_F(FindReplaceTest, TheOnlyMatchAroundTheCaretIsFoundInBothDirections) {
    // The only match, "bcd" at 1-4, straddles the caret at 2, and both directions select all of
    // it.
    SetText("abcdef");
    Select(2, 2);
    Find(L"bcd", 1);
    EXPECT_EQ(Selection(), Span(1, 4));
    Select(2, 2);
    Find(L"bcd", 0);
    EXPECT_EQ(Selection(), Span(1, 4));
}

TEST_F(FindReplaceTest, CaseAndWholeWordOptions) {
    SetText("Foo food foo FOO");
    Select(0, 0);
    // With Match case on, only "FOO" at 13-16 matches.
    UiIni.FindMatchCase = 1;
    Find(L"FOO", 1);
    EXPECT_EQ(Selection(), Span(13, 16));
    UiIni.FindMatchCase = 0;
    UiIni.FindWholeWord = 1;
    // Starting at 1 skips "Foo" at 0. Whole word then passes over "food" at 4 and stops at "foo",
    // 9-12.
    Select(1, 1);
    Find(L"foo", 1);
    EXPECT_EQ(Selection(), Span(9, 12)) << "food is not a whole word";
}

TEST_F(FindReplaceTest, EmptyRegexMatchesMoveOnAndNeverStick) {
    UiIni.FindRegex = 1;
    SetText("ab\ncd");
    // The line starts are at 0 and 3. An empty match is shown as a selection of the character
    // after it, so "^" selects 3-4 and then 0-1.
    Select(5, 5);
    Find(L"^", 0);
    EXPECT_EQ(Selection(), Span(3, 4));
    Find(L"^", 0);
    EXPECT_EQ(Selection(), Span(0, 1));
    Find(L"^", 0);
    EXPECT_EQ(Selection(), Span(3, 4)) << "wraps from the start to the last line start";

    // "$" at the very end, 5, is an empty match with no character after it. Find Next leaves it
    // and wraps to the first line end, selecting the "\n" at 2-3.
    Select(5, 5);  // an empty match at the very end: wrap instead of staying there
    Find(L"$", 1);
    EXPECT_EQ(Selection(), Span(2, 3));

    // The character after an empty match at a CR LF is the whole line end, not its CR.
    for (const char* text : {"ab\r\ncd", "ab\rcd"}) {
        SetText(text);
        // text[3] is '\n' only in the CR LF text, where the line end spans bytes 2-4; the lone CR
        // spans 2-3. Both directions must select exactly that line end.
        const Span lineEnd(2, text[3] == '\n' ? 4 : 3);
        Select(0, 0);
        Find(L"$", 1);
        EXPECT_EQ(Selection(), lineEnd) << Hex(text);
        Select(6, 6);
        Find(L"$", 0);
        EXPECT_EQ(Selection(), lineEnd) << Hex(text);
    }

    SetText("\xC3\xA4\xC3\xA4");  // two two-byte letters
    Select(0, 0);
    // "x*" matches empty at every position. Six steps run past the four bytes and wrap, and every
    // selection must start and end on an even offset, which here is a letter boundary.
    for (int i = 0; i < 6; ++i) {
        Find(L"x*", 1);
        const Span s = Selection();
        EXPECT_LE(s.second, 4);
        EXPECT_EQ(s.first % 2, 0) << "never inside a character";
        EXPECT_EQ(s.second % 2, 0) << "never inside a character";
    }
}

TEST_F(FindReplaceTest, ReplaceReplacesOnlyAnExactlySelectedMatch) {
    SetText("cat cat cat");
    Fields(L"cat", L"dog");
    Select(0, 4);  // a match plus one more character
    // The selection 0-4 is not exactly a match, so Replace only finds: it selects the next match,
    // 4-7, and leaves the text alone.
    ReplaceCurrent();
    EXPECT_EQ(Text(), "cat cat cat");
    EXPECT_EQ(Selection(), Span(4, 7));
    // Now the selection is exactly a match, so it is replaced and the next match, 8-11, is
    // selected.
    ReplaceCurrent();
    EXPECT_EQ(Text(), "cat dog cat");
    EXPECT_EQ(Selection(), Span(8, 11));
    // After the last match is replaced, the search for the next one wraps to 0-3.
    ReplaceCurrent();
    EXPECT_EQ(Text(), "cat dog dog");
    EXPECT_EQ(Selection(), Span(0, 3)) << "wrapped to the first";
    // Three presses leave one history entry: the term is not stored twice.
    EXPECT_EQ(FindHistory, std::vector<std::wstring>{L"cat"});

    // With an empty search field, Replace does nothing.
    Fields(L"", L"x");
    ReplaceCurrent();
    EXPECT_EQ(Text(), "cat dog dog");
}

TEST_F(FindReplaceTest, ReplaceCurrentWithGroupsAndPreserveCase) {
    SetText("ab ab");
    UiIni.FindRegex = 1;
    // Groups use the \( \) syntax, and the replacement refers to them as $n. "ab" at 0-2 becomes
    // "ba", and the next "ab", at 3-5, is selected.
    Fields(L"\\(a\\)\\(b\\)", L"$2$1");
    Select(0, 2);
    ReplaceCurrent();
    EXPECT_EQ(Text(), "ba ab");
    EXPECT_EQ(Selection(), Span(3, 5));

    UiIni.FindRegex = 0;
    // Preserve case copies the capital of "Foo" onto "bar".
    UiIni.FindPreserveCase = 1;
    SetText("Foo");
    Fields(L"foo", L"bar");
    Select(0, 3);
    ReplaceCurrent();
    EXPECT_EQ(Text(), "Bar");
}

TEST_F(FindReplaceTest, ReplaceAllCases) {
    // One row per Replace All: the option flags, the search and replacement typed into the fields,
    // the text before and the text expected after.
    struct Case {
        const char* name;
        int regex, matchCase, wholeWord, preserve;
        const wchar_t* search;
        const wchar_t* replacement;
        const char* text;
        const char* expected;
    } cases[] = {
        {"single letters", 0, 0, 0, 0, L"a", L"b", "aaa", "bbb"},
        {"regex groups", 1, 0, 0, 0, L"\\(a\\)\\(b\\)", L"$2$1", "ab xab", "ba xba"},
        {"bare parentheses match themselves", 1, 0, 0, 0, L"(a)", L"x", "a(a)", "ax"},
        {"preserve case", 0, 0, 0, 1, L"foo", L"bar", "Foo FOO foo fOO", "Bar BAR bar bAR"},
        {"preserve case of accented letters", 0, 0, 0, 1, L"\u00E9cole", L"lyc\u00E9e",
         "\xC3\x89" "cole \xC3\x89" "COLE \xC3\xA9" "cole", "Lyc\xC3\xA9" "e LYC\xC3\x89" "E lyc\xC3\xA9" "e"},
        {"regex ignores preserve case", 1, 0, 0, 1, L"foo", L"bar", "FOO Foo", "bar bar"},
        {"match case", 0, 1, 0, 0, L"cat", L"dog", "Cat cat", "Cat dog"},
        {"whole word", 0, 0, 1, 0, L"cat", L"dog", "cat catalog cat", "dog catalog dog"},
        {"longer replacement", 0, 0, 0, 0, L"a", L"xyz", "a.a.a", "xyz.xyz.xyz"},
        {"replacement holding the match", 0, 0, 0, 0, L"a", L"aa", "aaa", "aaaaaa"},
        {"shorter replacement", 0, 0, 0, 0, L"aa", L"a", "aaaa", "aa"},
        {"empty replacement removes every match", 0, 0, 0, 0, L"a", L"", "aaa", ""},
        {"empty replacement between others", 0, 0, 0, 0, L"ab", L"", "aabb abab", "ab "},
        {"matches at both ends", 0, 0, 0, 0, L"x", L"yy", "xax", "yyayy"},
        {"empty regex matches are skipped", 1, 0, 0, 0, L"x*", L"-", "abc", "abc"},
        {"non-empty regex matches only", 1, 0, 0, 0, L"b*", L"-", "abbc", "a-c"},
        {"line ends", 1, 0, 0, 0, L"$", L";", "a\nb", "a\nb"},
        // Only the matches of the text as it was: nothing the replacements make matches again.
        {"anchored indentation once", 1, 0, 0, 0, L"^    ", L"", "        x\r\n    y\r\nz", "    x\r\ny\r\nz"},
        {"anchored mark once", 1, 0, 0, 0, L"^#", L"", "##a\n#b\nc#", "#a\nb\nc#"},
        {"word start after a removed match", 1, 0, 0, 0, L"\\<a", L"", "aab ab", "ab b"},
        {"word start after a replaced match", 1, 0, 0, 0, L"\\<a", L"x", "aa a", "xa x"},
        {"word end right after a match", 1, 0, 0, 0, L"\\>-a", L"", "x-a-a", "x"},
        {"groups, whole match and escapes", 1, 0, 0, 0, L"\\(a\\)\\(b\\)", L"[$2\\t$1$0\\\\\\q]", "ab",
         "[b\ta" "ab\\\\q]"},
        // "." takes a whole character, and so does a group.
        {"a match begins on a character", 1, 0, 0, 0, L".:", L"X", "\xE4\xB8\xAD: a:", "X X"},
        {"a group holds a whole character", 1, 0, 0, 0, L"\\(.\\)", L"[$1]", "\xC3\xA4" "b", "[\xC3\xA4][b]"},
        {"multi-byte text", 0, 0, 0, 0, L"\u00E4", L"ae", "\xC3\xA4\xC3\xB6\xC3\xA4", "ae\xC3\xB6" "ae"},
        {"no match", 0, 0, 0, 0, L"q", L"r", "abc", "abc"},
        {"every match replaced by itself", 0, 0, 0, 1, L"ab", L"ab", "AB ab", "AB ab"},
        {"empty document", 0, 0, 0, 0, L"q", L"r", "", ""},
    };
    // Each case sets all four options, so none carries over from the case before.
    for (const Case& c : cases) {
        UiIni.FindRegex = c.regex;
        UiIni.FindMatchCase = c.matchCase;
        UiIni.FindWholeWord = c.wholeWord;
        UiIni.FindPreserveCase = c.preserve;
        SetText(c.text);
        Select(0, 0);
        Fields(c.search, c.replacement);
        ReplaceAll();
        EXPECT_EQ(Text(), c.expected) << c.name;
        // Modified must be set only when the text really changed. So "no match" and "every match
        // replaced by itself" must leave the tab unmodified.
        const bool changed = std::string(c.text) != c.expected;
        EXPECT_EQ(ActiveTab()->Modified, changed ? 1 : 0) << c.name;
        // SetText emptied the undo buffer, so one undo must take back the whole Replace All. In
        // the unchanged cases there is nothing to undo, and the text stays as it is.
        SendMessageW(Editor, SCI_UNDO, 0, 0);
        EXPECT_EQ(Text(), c.text) << c.name << ": one undo step restores the text";
    }
}

// Regular expressions match characters: the component's syntax over non-ASCII text, through
// Replace All in the real editor.
TEST_F(FindReplaceTest, RegexReplaceAllMatchesCharacters) {
    UiIni.FindRegex = 1;
    // Regex is set once for all these cases; each case sets only Match case.
    struct Case {
        const wchar_t* search;
        int matchCase;
        const wchar_t* replacement;
        const char* text;
        const char* expected;
    } cases[] = {
        // Sets, ".", "[^x]", references and repeats take whole characters.
        {L"[\u00e9\u00df]", 1, L"?", "Micha\xC3\xABl \xC3\xA9 \xC3\x9F \xC3\xB6 \xC3\xA7",
         "Micha\xC3\xABl ? ? \xC3\xB6 \xC3\xA7"},
        {L"b.d", 1, L"X", "b\xE2\x82\xAC" "d bxd", "X X"},
        {L"na[^x]ve", 1, L"naive", "na\xC3\xAFve", "naive"},
        {L"\u0410\u043d\u0434\u0440.\u0435\u0432\u0438\u0447", 1, L"A",
         "\xD0\x90\xD0\xBD\xD0\xB4\xD1\x80\xD0\xB5\xD0\xB5\xD0\xB2\xD0\xB8\xD1\x87", "A"},
        {L"\\(\\w\\)\\1", 1, L"<$1>", "\xD0\xB5\xD0\xB5 ab", "<\xD0\xB5> ab"},
        {L"\u00e9+", 1, L"E", "\xC3\xA9\xC3\xA9\xC3\xA9 aaa", "E aaa"},
        {L".", 1, L"[$0]", "a\xF0\x9F\x98\x80", "[a][\xF0\x9F\x98\x80]"},
        {L"a.b", 1, L"X", "a\xFF" "b a\xC3" "b a\xC3\xA4\xA4" "b", "X X a\xC3\xA4\xA4" "b"},  // a stray byte is one
        {L"\\(\\w+\\) \\(\\w+\\)", 1, L"$2 $1", "J\xC3\xBCrgen M\xC3\xBCller", "M\xC3\xBCller J\xC3\xBCrgen"},
        // Without Match case letters fold as in the plain search; Turkish dotless and dotted I
        // are letters of their own there, and here too.
        {L"\u00e9cole", 0, L"ecole", "\xC3\x89" "cole \xC3\x89" "COLE \xC3\xA9" "cole", "ecole ecole ecole"},
        {L"\u03c3\u03af\u03c3\u03c5\u03c6\u03bf\u03c2", 0, L"S",
         "\xCE\xA3\xCE\x8A\xCE\xA3\xCE\xA5\xCE\xA6\xCE\x9F\xCE\xA3", "S"},
        {L"\u03c3", 0, L"s", "\xCE\xA3\xCF\x83\xCF\x82", "sss"},
        {L"i", 0, L"-", "I\xC4\xB1\xC4\xB0i", "-\xC4\xB1\xC4\xB0-"},
        {L"\u00e9", 1, L"e", "\xC3\x89\xC3\xA9", "\xC3\x89" "e"},
        // Word starts and ends over non-ASCII words.
        {L"\\<\u0436\\w*", 1, L"X", "\xD0\xB5\xD0\xB6\xD0\xB8\xD0\xBA \xD0\xB6\xD1\x83\xD0\xBA",
         "\xD0\xB5\xD0\xB6\xD0\xB8\xD0\xBA X"},
        {L"\u0438\u043a\\>", 1, L"X", "\xD0\xB5\xD0\xB6\xD0\xB8\xD0\xBA\xD0\xB8 \xD0\xB5\xD0\xB6\xD0\xB8\xD0\xBA",
         "\xD0\xB5\xD0\xB6\xD0\xB8\xD0\xBA\xD0\xB8 \xD0\xB5\xD0\xB6X"},
        // Line starts and ends; nothing takes a line end.
        {L"^\\s*", 1, L"", "  a\r\n\tb\r\nc\n", "a\r\nb\r\nc\n"},
        {L"\\s+$", 1, L"", "a  \r\nb\t\nc \rd", "a\r\nb\nc\rd"},
        {L"\u00e4[^x]", 1, L"-", "\xC3\xA4\r\n\xC3\xA4\xC3\xA4", "\xC3\xA4\r\n-"},
        // Empty matches are passed over; an invalid expression finds nothing.
        {L"x*", 1, L"-", "\xC3\xA4\xC3\xB6", "\xC3\xA4\xC3\xB6"},
        {L"\\(\u00e4", 1, L"x", "\xC3\xA4(\xC3\xA4", "\xC3\xA4(\xC3\xA4"},
        {L"*\u00e4", 1, L"x", "*\xC3\xA4", "*\xC3\xA4"},
    };
    for (const Case& c : cases) {
        UiIni.FindMatchCase = c.matchCase;
        SetText(c.text);
        Select(0, 0);
        Fields(c.search, c.replacement);
        ReplaceAll();
        // The message names the search as narrow text, together with the text it ran on.
        EXPECT_EQ(Text(), c.expected) << Narrow(c.search) << " in " << c.text;
    }
    // The component's own replacement with groups takes them whole too.
    SetText("\xD0\xB6\xD1\x83\xD0\xBA");  // жук
    // Searches bytes 0-6 with the component's own regex flag; the two groups must match at 0.
    ASSERT_EQ(SearchInTarget(Editor, "\\(\xD0\xB6\\)\\(.\\)", 0, 6, SCFIND_REGEXP), 0);
    // A length of -1 passes the replacement as a zero-terminated string. \2\1 swaps the two
    // letters, \t becomes a tab and \q stays as written, as the expected text shows.
    SendMessageW(Editor, SCI_REPLACETARGETRE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("\\2\\1\\t\\q"));
    EXPECT_EQ(Text(), "\xD1\x83\xD0\xB6\t\\q\xD0\xBA");
}

// A search reads the text around its range a part at a time: matches, line ends and words that
// run over the parts' edges are found whole.
TEST_F(FindReplaceTest, RegexMatchesRunOverLongTextWhole) {
    UiIni.FindRegex = 1;
    UiIni.FindMatchCase = 1;
    std::string lines, trimmed;
    for (int i = 0; i < 2000; ++i) {
        // Each line is "ab ", then i % 7 more spaces, then CR LF, so it has 1 to 7 trailing
        // spaces. The trimmed form keeps only "ab" and the line end.
        lines += "ab " + std::string(static_cast<size_t>(i % 7), ' ') + "\r\n";
        trimmed += "ab\r\n";
    }
    std::string cyrillic;
    // 3000 two-byte letters, 6000 bytes, ahead of the "!" that their case adds.
    for (int i = 0; i < 3000; ++i) cyrillic += "\xD0\xB6";
    struct Case {
        const wchar_t* search;
        const wchar_t* replacement;
        std::string text, expected;
    } cases[] = {
        {L"\\s+$", L"", lines, trimmed},
        {L"a+b", L"X", "x " + std::string(5000, 'a') + "b", "x X"},
        {L"\u0436+!", L"X", cyrillic + "!", "X"},
        {L"\\<a+\\>", L"X", std::string(5000, 'a') + "b a", std::string(5000, 'a') + "b X"},
    };
    for (const Case& c : cases) {
        // Every case replaces across the whole text and compares all of it, so a match lost or cut
        // where the search reads its next part shows up.
        SetText(c.text.c_str());
        Fields(c.search, c.replacement);
        ReplaceAll();
        EXPECT_TRUE(Text() == c.expected) << Narrow(c.search);
    }
    const std::string line = "x " + std::string(5000, 'a') + "b";
    SetText(line.c_str());
    // From the end, Find Previous must select the whole run from 2 to the end, not only the part
    // of it near the caret.
    Select(static_cast<Sci_Position>(line.size()), static_cast<Sci_Position>(line.size()));
    Find(L"\\<a+b", 0);
    EXPECT_EQ(Selection(), Span(2, static_cast<Sci_Position>(line.size())));
    // Inside the run of a's, which is followed by b, "a\>" matches nowhere, so the selection stays
    // at 3.
    Select(3, 3);
    Find(L"a\\>", 1);
    EXPECT_EQ(Selection(), Span(3, 3)) << "no word ends inside the run";
}

// Find Next and Find Previous see the text around the range they search, whichever way they go.
TEST_F(FindReplaceTest, RegexFindNextAndPreviousOverNonAsciiWords) {
    UiIni.FindRegex = 1;
    // "ж жук ж": the letters are two bytes long.
    SetText("\xD0\xB6 \xD0\xB6\xD1\x83\xD0\xBA \xD0\xB6");
    // Caret, direction, query and expected span for each step. {-1, -1} means no match, so the
    // selection must stay at the caret.
    struct Step {
        Sci_Position caret;
        int forward;
        const wchar_t* query;
        Span expected;
    } steps[] = {
        {0, 1, L"\u0436\\>", {0, 2}},
        {2, 1, L"\u0436\\>", {10, 12}},   // not the one that starts "жук"
        {12, 0, L"\u0436\\>", {10, 12}},
        {5, 0, L"\u0436\\>", {0, 2}},     // nor looking back from inside "жук"
        {4, 1, L"\\<\u0443", {-1, -1}},   // "у" inside a word starts none
        {1, 0, L"\u0436.\u043a", {3, 9}},  // wraps from the start to the last match
        {0, 1, L"^\u0436", {0, 2}},
        {2, 1, L"\u0436$", {10, 12}},
    };
    for (const Step& s : steps) {
        Select(s.caret, s.caret);
        Find(s.query, s.forward);
        const Span expected = s.expected.first < 0 ? Span{s.caret, s.caret} : s.expected;
        EXPECT_EQ(Selection(), expected) << Narrow(s.query) << " from " << s.caret;
    }
}

// Find Previous selects the whole matches Find Next selects, in reverse order: an expression
// that repeats is not cut down to the end of the match before the caret.
TEST_F(FindReplaceTest, FindPreviousSelectsTheMatchesOfFindNextInReverse) {
    UiIni.FindRegex = 1;
    struct Case {
        const char* Name;
        std::string Text;
        const wchar_t* Query;
        int MatchCase, WholeWord;
    } cases[] = {
        {"line ends", "food digits\n\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0\n", L"\\w+$", 0, 0},
        {"Cyrillic without case", "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 \xD0\xB8 \xD0\xA2\xD0\xB2\xD0\xB5\xD1\x80\xD1\x8C\r\n",
         L"[\u0430-\u044f]+", 0, 0},
        {"Cyrillic with case", "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 \xD0\xB8 \xD0\xA2\xD0\xB2\xD0\xB5\xD1\x80\xD1\x8C\r\n",
         L"[\u0430-\u044f]+", 1, 0},
        {"Devanagari vowel signs", "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87 \xE0\xA4\xA6\xE0\xA5\x81\xE0\xA4\xA8\xE0\xA4\xBF\xE0\xA4\xAF\xE0\xA4\xBE\n",
         L"\\w+", 0, 0},
        {"Greek folded", "\xCE\x9A\xCE\x95\xCE\x99\xCE\x9C\xCE\x95\xCE\x9D\xCE\x9F \xCE\xBA\xCE\xB5\xCE\xAF\xCE\xBC\xCE\xB5\xCE\xBD\xCE\xBF\xCF\x82\n",
         L"\u03ba\u03b5.\u03bc\u03b5\u03bd\u03bf.?", 0, 0},
        {"accented words", "caf\xC3\xA9 CAF\xC3\x89s caf\xC3\xA9\xC3\xA9\r\n", L"caf\u00e9+", 0, 0},
        {"lone CR line ends", "aaa aa a\rbb ab\r\rab", L"a+b*", 0, 0},
        {"whole words", "x12 22 333 4x 55\n", L"[0-9]+", 0, 1},
        {"a closure inside a word", "abab ab aab\n", L"a*b", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        UiIni.FindMatchCase = c.MatchCase;
        UiIni.FindWholeWord = c.WholeWord;
        SetText(c.Text.c_str());
        const auto length = static_cast<Sci_Position>(c.Text.size());
        // Find Next from the start until it wraps, Find Previous from the end until it wraps.
        std::vector<Span> forward, backward;
        // Find Next from 0 collects matches until a hit starts at or before the previous one,
        // which means it wrapped. The 20-step cap ends the loop if it never wraps.
        Select(0, 0);
        for (int i = 0; i < 20; ++i) {
            Find(c.Query, 1);
            if (!forward.empty() && Selection().first <= forward.back().first) break;
            forward.push_back(Selection());
        }
        // Find Previous from the end collects matches until a hit starts at or after the previous
        // one.
        Select(length, length);
        for (int i = 0; i < 20; ++i) {
            Find(c.Query, 0);
            if (!backward.empty() && Selection().first >= backward.back().first) break;
            backward.push_back(Selection());
        }
        // At least two matches are needed for the order to say anything.
        EXPECT_GE(forward.size(), 2u);
        // Reversed, the backward list must equal the forward list span for span, so no backward
        // hit may be shorter than its forward twin.
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, forward);
    }

    // A Replace after Find Previous replaces the whole match.
    UiIni.FindMatchCase = UiIni.FindWholeWord = 0;
    SetText("food digits\n\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0\n");
    Select(25, 25);
    // Find Previous from the end selects the whole last word, 12-24, and Replace then takes all of
    // it.
    Find(L"\\w+$", 0);
    EXPECT_EQ(Selection(), Span(12, 24));
    Fields(L"\\w+$", L"X");
    ReplaceCurrent();
    EXPECT_EQ(Text(), "food digits\nX\n");
}

// A long Replace All holds the window: while it runs, the status bar shows its count of
// matches and the cursor waits, and both are given back when it ends.
TEST_F(FindReplaceTest, ALongReplaceAllShowsTheWaitCursorAndItsCount) {
    std::string text;
    // 3000 lines, each holding one "cat".
    for (int i = 0; i < 3000; ++i) text += "cat dog\r\n";
    SetText(text.c_str());
    const unsigned savedDelay = ReplaceAllFeedbackDelayMs;
    const RECT savedBar = Layout.StatusBar;
    // A delay of 0 makes the feedback start at once. The delay and the status bar layout are put
    // back before the checks.
    ReplaceAllFeedbackDelayMs = 0;  // as if it had already run for half a second
    // Gives the status bar a non-empty rectangle for the run; the saved one is restored
    // afterwards.
    Layout.StatusBar = RECT{0, 570, 900, 600};
    // What the status bar and the cursor show each time the window paints during the run.
    static std::vector<std::pair<std::wstring, bool>> painted;
    static WNDPROC hostProc = nullptr;
    painted.clear();
    // The subclass records each WM_PAINT of Host during the run, with the status bar text and
    // whether the wait cursor is set. It then hands the message on to the saved procedure.
    hostProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        Host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND window, UINT message, WPARAM w, LPARAM l) -> LRESULT {
            if (message == WM_PAINT)
                painted.emplace_back(CurrentStatusBarContent().LeftText, GetCursor() == LoadCursorW(nullptr, IDC_WAIT));
            return CallWindowProcW(hostProc, window, message, w, l);
        })));
    // An I-beam cursor is set first, so the check can tell whether the run gave back the cursor it
    // found.
    const HCURSOR before = SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
    Fields(L"cat", L"cow");
    ReplaceAll();
    const HCURSOR after = GetCursor();
    // The hook and the globals are restored before any ASSERT can return early and leave them in
    // place.
    SetWindowLongPtrW(Host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hostProc));
    SetCursor(before);
    ReplaceAllFeedbackDelayMs = savedDelay;
    Layout.StatusBar = savedBar;

    EXPECT_EQ(Text().find("cat"), std::string::npos);
    ASSERT_FALSE(painted.empty());
    // The first paint during the run already shows the count text and the wait cursor.
    EXPECT_EQ(painted.front().first, L"Replace: 256");
    EXPECT_TRUE(painted.front().second) << "the wait cursor";
    EXPECT_EQ(after, LoadCursorW(nullptr, IDC_IBEAM)) << "the cursor from before";
    // Once the run ends, the count text is gone from the status bar.
    EXPECT_EQ(CurrentStatusBarContent().LeftText.find(L"Replace:"), std::wstring::npos);
}

TEST_F(FindReplaceTest, ReplaceAllCutsTheSearchTextTo255Characters) {
    SetText((std::string(256, 'a') + "b").c_str());
    // The field holds 300 a's, but Replace All uses only the first 255. They match once, at 0-255,
    // so "x" replaces them and the last "a" and the "b" stay: "xab".
    Fields(std::wstring(300, L'a'), L"x");
    ReplaceAll();
    EXPECT_EQ(Text(), "xab");
    // The history keeps the shortened term.
    EXPECT_EQ(FindHistory.front(), std::wstring(255, L'a'));
}

TEST_F(FindReplaceTest, ReplaceLeavesAReadOnlyDocumentAndItsModifiedFlagAlone) {
    SetText("aaa");
    // In a read-only editor, Replace All changes nothing and leaves the tab unmodified.
    SendMessageW(Editor, SCI_SETREADONLY, 1, 0);
    Fields(L"a", L"b");
    ReplaceAll();
    EXPECT_EQ(Text(), "aaa");
    EXPECT_EQ(ActiveTab()->Modified, 0);
    // Even though 0-1 is exactly a match, Replace only moves on to the next one, 1-2.
    Select(0, 1);
    ReplaceCurrent();
    EXPECT_EQ(Text(), "aaa");
    EXPECT_EQ(Selection(), Span(1, 2)) << "only finds the next";
    SendMessageW(Editor, SCI_SETREADONLY, 0, 0);
}

TEST_F(FindReplaceTest, ReplaceAllReplacesEveryMatchHoweverMany) {
    // Beyond ReplaceAllLimit matches the run goes in as one change, with the same result.
    struct Case {
        int regex;
        const wchar_t* search;
        const wchar_t* replacement;
        std::string unit, replaced;
    } cases[] = {
        {0, L"a", L"xy", "ab\n", "xyb\n"},
        {1, L"\\(a\\)\\(b\\)", L"$2$1$1", "ab\r\n", "baa\r\n"},
        {1, L"\\<a", L"", "aab ", "ab "},  // word starts of the text as it stood
    };
    for (const Case& c : cases) {
        UiIni.FindRegex = c.regex;
        // Each unit holds exactly one match, so five units more than ReplaceAllLimit push the
        // count of matches past the limit.
        const size_t n = ReplaceAllLimit + 5;
        std::string text, expected;
        for (size_t i = 0; i < n; ++i) {
            text += c.unit;
            expected += c.replaced;
        }
        SetText(text.c_str());
        Fields(c.search, c.replacement);
        ReplaceAll();
        EXPECT_TRUE(Text() == expected) << c.unit;
        // Above the limit too, the tab becomes modified and one undo restores the text.
        EXPECT_EQ(ActiveTab()->Modified, 1);
        SendMessageW(Editor, SCI_UNDO, 0, 0);
        EXPECT_TRUE(Text() == text) << c.unit << ": one undo step restores the text";
    }
}

TEST_F(FindReplaceTest, RegexMatchesKeepWordBoundariesAndWholeCharacters) {
    UiIni.FindRegex = 1;
    struct FindCase {
        const char* text;
        Sci_Position caret;
        int forward;
        const wchar_t* query;
        Span expected;
    } finds[] = {
        {"xfoo foo", 1, 1, L"\\<foo", {5, 8}},          // inside a word is no word start
        {"\xC3\xA4" "cd cd", 2, 1, L"\\<cd", {5, 7}},  // the letter before is two bytes long
        {"foobar foo", 3, 0, L"foo\\>", {7, 10}},       // nor is it a word end looking back
        {"foo\xC3\xA4 foo", 3, 0, L"foo\\>", {6, 9}},  // the letter after is two bytes long
        {"foo bar", 5, 0, L"\\(fo\\)o\\>", {0, 3}},
    };
    // Word starts and ends are judged on whole characters around the caret, in both directions.
    for (const FindCase& c : finds) {
        SetText(c.text);
        Select(c.caret, c.caret);
        Find(c.query, c.forward);
        EXPECT_EQ(Selection(), c.expected) << c.text;
    }

    // The selection as start-end, the fields, and the text expected after one Replace.
    struct ReplaceCase {
        const char* text;
        Span selected;
        const wchar_t* search;
        const wchar_t* replacement;
        const char* expected;
    } replaces[] = {
        {"aa a", {1, 2}, L"\\<a", L"x", "aa a"},          // the selection is no match: only finds
        {"x-a-a", {1, 3}, L"\\>-a", L"", "x-a"},          // it is one: replaced
        {"ab ab", {3, 5}, L"\\<\\(a\\)\\(b\\)", L"$2$1", "ab ba"},
        {"\xE4\xB8\xAD:", {0, 4}, L".:", L"X", "X"},  // "." takes a whole character
        {"\xE4\xB8\xAD:", {0, 4}, L"\\(.\\):", L"$1", "\xE4\xB8\xAD"},  // and so does a group
    };
    // Replace changes the text only when the selection is exactly a match under the expression's
    // word rules. Otherwise it only moves on to the next match.
    for (const ReplaceCase& c : replaces) {
        SetText(c.text);
        Select(c.selected.first, c.selected.second);
        Fields(c.search, c.replacement);
        ReplaceCurrent();
        EXPECT_EQ(Text(), c.expected) << c.text;
    }
}

TEST_F(FindReplaceTest, ReplaceMovesOnPastAReplacementHoldingTheSearchText) {
    struct Case {
        int regex, preserve;
        const wchar_t* search;
        const wchar_t* replacement;
        Span selected;  // anchor, caret
        const char* once;
        Span next;
        const char* twice;
    } cases[] = {
        {0, 0, L"a", L"aa", {0, 1}, "aa b a", {5, 6}, "aa b aa"},
        {0, 0, L"a", L"aa", {1, 0}, "aa b a", {5, 6}, "aa b aa"},
        {1, 0, L"\\(a\\)", L"<$1>", {0, 1}, "<a> b a", {6, 7}, "<a> b <a>"},
        {0, 1, L"a", L"xa", {0, 1}, "xa b a", {5, 6}, "xa b xa"},
    };
    // In "a b a", the first Replace changes the selected "a" and must select the next original
    // match after the inserted text, not an "a" the replacement just made. The second Replace
    // changes that match.
    for (const Case& c : cases) {
        UiIni.FindRegex = c.regex;
        UiIni.FindPreserveCase = c.preserve;
        SetText("a b a");
        Fields(c.search, c.replacement);
        Select(c.selected.first, c.selected.second);
        ReplaceCurrent();
        EXPECT_EQ(Text(), c.once) << c.once;
        EXPECT_EQ(Selection(), c.next) << c.once;
        ReplaceCurrent();
        EXPECT_EQ(Text(), c.twice) << c.once;
    }
}

TEST_F(FindReplaceTest, AHitInFoldedLinesIsShown) {
    SetText("head\n x1\n x2\ntail x3\n");
    SendMessageW(Editor, SCI_SETFOLDLEVEL, 0, SC_FOLDLEVELBASE | SC_FOLDLEVELHEADERFLAG);
    SendMessageW(Editor, SCI_SETFOLDLEVEL, 1, SC_FOLDLEVELBASE + 1);
    SendMessageW(Editor, SCI_SETFOLDLEVEL, 2, SC_FOLDLEVELBASE + 1);
    SendMessageW(Editor, SCI_SETFOLDLEVEL, 3, SC_FOLDLEVELBASE);
    for (int forward : {1, 0}) {
        // Folded again on each pass, because the first pass leaves the block unfolded.
        SendMessageW(Editor, SCI_FOLDLINE, 0, SC_FOLDACTION_CONTRACT);
        ASSERT_FALSE(SendMessageW(Editor, SCI_GETLINEVISIBLE, 1, 0));
        Select(forward ? 0 : 20, forward ? 0 : 20);
        Find(forward ? L"x1" : L"x2", forward);
        const Sci_Position line = SendMessageW(Editor, SCI_LINEFROMPOSITION, Selection().first, 0);
        EXPECT_EQ(line, forward ? 1 : 2);
        EXPECT_TRUE(SendMessageW(Editor, SCI_GETLINEVISIBLE, line, 0)) << forward;
    }
}

TEST_F(FindReplaceTest, ReplaceAllInALargeFileReachesItsUnloadedRest) {
    std::string bytes;
    for (int i = 0; i < 500; ++i) bytes += "cat " + std::to_string(i) + "\r\n";
    const std::wstring path = WriteFile(L"large.log", bytes);
    DocumentTab& tab = *ActiveTab();
    // Maps the file into the active tab, then loads only its first 100 bytes into the editor, as
    // on opening.
    ASSERT_TRUE(MapLargeFile(tab, path));
    AppendMappedText(tab, 100);  // as opened: only the start is in the editor
    ASSERT_EQ(Text(), bytes.substr(0, 100));
    Fields(L"cat", L"dog");
    // Replace All must load the rest first: afterwards LargeFileLoaded covers every byte and every
    // "cat" has been replaced.
    ReplaceAll();
    std::string expected = bytes;
    // The search resumes at the replacement, which has the same length and holds no "cat".
    for (size_t at = expected.find("cat"); at != std::string::npos; at = expected.find("cat", at))
        expected.replace(at, 3, "dog");
    EXPECT_EQ(Text(), expected);
    EXPECT_EQ(tab.LargeFileLoaded, bytes.size());
    EXPECT_EQ(tab.Modified, 1);
    // One undo step restores the whole text, including the part the replace loaded.
    SendMessageW(Editor, SCI_UNDO, 0, 0);
    EXPECT_EQ(Text(), bytes) << "one undo step restores the whole text";
}

// A large file held in a double-byte code page: the editor takes its bytes for UTF-8, so a
// match could start or end on the second byte of a character, and typing over it or replacing
// it would break the character. GBK: "\x81\x40" ends in '@', "\xA1\xB0" and "\xB0\xA1" are
// characters whose bytes, read across two characters, look like the other one.
class CodePageSearchTest : public FindReplaceTest {
protected:
    // Counts the mapped files, for unique names.
    int Files = 0;
    // Clears the editor, maps a new file holding the bytes, loads all of it and sets the code
    // page; the assert checks that the editor holds the raw bytes.
    void HoldInCodePage(const std::string& bytes, unsigned codePage) {
        DocumentTab& tab = *ActiveTab();
        SetText("");
        ASSERT_TRUE(MapLargeFile(tab, WriteFile(L"code-page-" + std::to_wstring(++Files) + L".txt", bytes)));
        AppendMappedText(tab, bytes.size());
        tab.LargeFileCodePage = static_cast<int>(codePage);
        ASSERT_EQ(Text(), bytes);
    }
};

TEST_F(CodePageSearchTest, FindKeepsMatchesOnWholeCharacters) {
    // Each 11-byte line has '@' as the second byte of a character at 2 and 7, and a '@' of its own
    // at 4. Doubled, the standalone ones are at 4 and 15 and the second bytes at 2, 7, 13 and 18.
    const std::string line = "x\x81\x40 @ \x81\x40;\r\n";
    HoldInCodePage(line + line, 936);
    struct Case {
        const char* Name;
        const wchar_t* Query;
        int Regex, Forward;
        Sci_Position From;
        Span Expected;
    } cases[] = {
        {"plain forward", L"@", 0, 1, 0, {4, 5}},
        {"plain forward over trail bytes", L"@", 0, 1, 5, {15, 16}},
        {"plain backward", L"@", 0, 0, 14, {4, 5}},
        {"plain wrapping forward", L"@", 0, 1, 19, {4, 5}},
        {"plain wrapping backward", L"@", 0, 0, 0, {15, 16}},
        {"regex forward", L"@.", 1, 1, 0, {4, 6}},
        {"regex backward", L"@;", 1, 0, 14, {-1, -1}},
    };
    // Forward from 5 skips 7 and 13 and stops at 15, and backward from 14 skips 13 and 7. The
    // wraps skip 2 and 18. "@;" occurs only at 7 and 18, both on second bytes, so it finds nothing
    // and the selection stays.
    for (const Case& c : cases) {
        UiIni.FindRegex = c.Regex;
        Select(c.From, c.From);
        Find(c.Query, c.Forward);
        const Span expected = c.Expected.first < 0 ? Span{c.From, c.From} : c.Expected;
        EXPECT_EQ(Selection(), expected) << c.Name;
    }
}

TEST_F(CodePageSearchTest, ReplaceAllLeavesTheSecondBytesOfCharactersAlone) {
    // Only the '@' after the last two-byte character is a character of its own. Replace All
    // changes it and nothing inside the others.
    HoldInCodePage("\xB0\xA1\xB0\xA1 \xA1\xB0 \x81\x40@\r\n", 936);
    Fields(L"@", L"#");
    ReplaceAll();
    EXPECT_EQ(Text(), "\xB0\xA1\xB0\xA1 \xA1\xB0 \x81\x40#\r\n");
    // Bytes that are no UTF-8 cannot be typed into the find field; a regex reaches them.
    UiIni.FindRegex = 1;
    // After the first replace, the only '@' byte is the second byte at 9, so "@." finds no match.
    Fields(L"@.", L"");
    ReplaceAll();
    EXPECT_EQ(Text(), "\xB0\xA1\xB0\xA1 \xA1\xB0 \x81\x40#\r\n") << "no match begins on a trail byte";
}

TEST_F(CodePageSearchTest, RegularExpressionsReadTheCodePage) {
    // GBK: "\xD6\xD0" and "\xCE\xC4" are two characters, "\x81\x40" one ending in '@'.
    HoldInCodePage("\xD6\xD0\xCE\xC4 \x81\x40@\r\n", 936);
    UiIni.FindRegex = 1;
    // The group takes the first two-byte character and "." the whole second one. So four bytes
    // become the first two and a "!".
    Fields(L"\\(\u4e2d\\).", L"$1!");
    ReplaceAll();
    EXPECT_EQ(Text(), "\xD6\xD0! \x81\x40@\r\n");
    Select(0, 0);
    // After the replace, the two-byte character at 4-5 and the '@' at 6 are the two characters
    // before the line end; "..$" selects them, 4-7.
    Find(L"..$", 1);
    EXPECT_EQ(Selection(), (Span{4, 7})) << "two characters, three bytes";
}

TEST_F(CodePageSearchTest, SelectNextOccurrenceKeepsWordsAndMatchesOnWholeCharacters) {
    struct Case {
        const char* Name;
        unsigned CodePage;
        std::string Text;
        Span Start;  // the selection Ctrl+D starts from; empty: the word at the caret
        Span Main, Next;
    } cases[] = {
        {"GBK character read across two", 936, "\xA1\xB0|\xB0\xA1\xB0\xA1|\xA1\xB0\r\n", {0, 2}, {0, 2}, {8, 10}},
        {"word starting on a trail byte", 936, "\x81\x41" "bc \x41" "bc \x81\x41" "bc\r\n", {3, 3}, {0, 4}, {9, 13}},
        {"Shift-JIS trail byte", 932, "A \x83\x41 A\r\n", {0, 1}, {0, 1}, {5, 6}},
    };
    for (const Case& c : cases) {
        // Each case maps its own file and unmaps it at the end, so the next case starts from a
        // fresh mapping.
        HoldInCodePage(c.Text, c.CodePage);
        Select(c.Start.first, c.Start.second);
        // Adds the next occurrence as a second selection, with the main one kept as selection 0.
        SelectNextOccurrence(Editor);
        ASSERT_EQ(SendMessageW(Editor, SCI_GETSELECTIONS, 0, 0), 2) << c.Name;
        const auto nth = [&](int n) {
            return Span{SendMessageW(Editor, SCI_GETSELECTIONNSTART, n, 0), SendMessageW(Editor, SCI_GETSELECTIONNEND, n, 0)};
        };
        EXPECT_EQ(nth(0), c.Main) << c.Name;
        EXPECT_EQ(nth(1), c.Next) << c.Name;
        UnmapLargeFile(*ActiveTab());
    }
}

TEST_F(CodePageSearchTest, FindAllAndTheQuickOpenTextSearchSkipPartsOfCharacters) {
    // The first line holds a character ending in '@' at 1-2 and a '@' of its own at 4; the second
    // line holds only the two-byte character. Only 4 counts.
    HoldInCodePage("x\x81\x40 @\r\n\x81\x40\r\n", 936);
    std::vector<FindHit> hits;
    // Find All, the quick-open text search and the quick-open find in the editor must each report
    // only the standalone '@' at 4.
    CollectFindAllHitsInTab(ActiveTabIndex, "@", 0, false, hits);
    EXPECT_EQ(hits.size(), 1u) << "find all";
    if (!hits.empty()) {
        EXPECT_EQ(hits[0].Start, 4);
    }
    PaletteItems.clear();
    CollectTextSearchHitsInTab(ActiveTabIndex, "@");
    EXPECT_EQ(PaletteItems.size(), 1u) << "quick-open text search";
    PaletteItems.clear();
    FindTextInActiveEditor(L"@");
    EXPECT_EQ(Selection(), (Span{4, 5})) << "quick-open find in the editor";
}

TEST_F(FindReplaceTest, WholeWordHoldsForRegularExpressions) {
    UiIni.FindRegex = 1;
    UiIni.FindWholeWord = 1;
    struct Case {
        const wchar_t* search;
        const wchar_t* replacement;
        const char* text;
        const char* expected;
    } cases[] = {
        {L"cat", L"dog", "cat catalog cat\nbobcat cat.\n", "dog catalog dog\nbobcat dog.\n"},
        {L"c.t", L"X", "cat cut cutter\r\n", "X X cutter\r\n"},
        {L"\\(c\\)at", L"$1ow", "scat cat", "scat cow"},
        {L"ab*", L"-", "abb a abx", "- - abx"},
        {L"\u00e4", L"ae", "\xC3\xA4 b\xC3\xA4 \xC3\xA4\n", "ae b\xC3\xA4 ae\n"},
    };
    // Each case goes through a file that the program saves and the test reads back, so the saved
    // bytes are what gets checked.
    for (const Case& c : cases) EXPECT_EQ(ReplaceAllInFile(c.text, c.search, c.replacement), c.expected) << c.text;

    // "bobcat" ends in "cat" but is not a whole word, so forward from 0 and backward from 18 both
    // select 8-11.
    SetText("catalog cat bobcat");
    Select(0, 0);
    Find(L"cat", 1);
    EXPECT_EQ(Selection(), Span(8, 11));
    Select(18, 18);
    Find(L"cat", 0);
    EXPECT_EQ(Selection(), Span(8, 11));

    SetText("cat catalog cat");
    Fields(L"cat", L"dog");
    // The exact selection 0-3 is replaced, and the next whole word is selected at 12-15, skipping
    // "catalog".
    Select(0, 3);
    ReplaceCurrent();
    EXPECT_EQ(Text(), "dog catalog cat");
    EXPECT_EQ(Selection(), Span(12, 15)) << "the next whole word";
}

// Find All lists the lines whose matches Replace All changes and Find Next selects: a C header
// searched for the word int lists neither printf nor uint32_t.
TEST_F(FindReplaceTest, FindAllListsTheMatchesReplaceAllChanges) {
    const char* header =
        "#include <stdio.h>\n"
        "int printf(const char *format, ...);\n"
        "uint32_t points;\n"
        "static void sprint(void);\n"
        "extern int count; /* int */\n"
        "    printf(\"%d\", count);\n"
        "int\n";
    struct Case {
        const wchar_t* search;
        int regex, wholeWord, matchCase;
        const char* text;
        // Each hit as a 1-based line, a 0-based column and a length.
        std::vector<std::string> hits;  // "line:column:length"
    } cases[] = {
        {L"int", 1, 1, 1, header, {"2:0:3", "5:7:3", "7:0:3"}},
        {L"i.t", 1, 1, 0, header, {"2:0:3", "5:7:3", "7:0:3"}},
        {L"int", 1, 0, 1, header, {"2:0:3", "3:1:3", "4:15:3", "5:7:3", "6:6:3", "7:0:3"}},
        {L"int", 0, 1, 1, header, {"2:0:3", "5:7:3", "7:0:3"}},
        {L"c.t", 1, 1, 0, "scat cut\nbobcat\ncat\n", {"1:5:3", "3:0:3"}},
        {L"\u00e4b*", 1, 1, 1, "\xC3\xA4 b\xC3\xA4\nx\xC3\xA4\n\xC3\xA4\x62\x62!\n", {"1:0:1", "3:0:3"}},
    };
    // Splits on '\n' alone, so a trailing newline yields a last, empty line and any CR bytes stay
    // in their lines.
    auto splitLines = [](const std::string& text) {
        std::vector<std::string> lines{""};
        for (char ch : text) {
            if (ch == '\n') lines.emplace_back();
            else lines.back() += ch;
        }
        return lines;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.search) + " / " + c.text);
        UiIni.FindRegex = c.regex;
        UiIni.FindWholeWord = c.wholeWord;
        UiIni.FindMatchCase = c.matchCase;
        SetText(c.text);
        std::vector<FindHit> hits;
        CollectFindAllHitsInTab(ActiveTabIndex, Utf16ToUtf8(c.search), CurrentSearchFlags(), false, hits);
        std::vector<std::string> listed;
        for (const FindHit& hit : hits)
            listed.push_back(std::to_string(hit.Line) + ":" + std::to_string(hit.Column) + ":" + std::to_string(hit.Length));
        EXPECT_EQ(listed, c.hits);

        // Each listed match is the one Find Next selects from its line's start.
        for (const FindHit& hit : hits) {
            // hit.Line is 1-based, while the editor's lines are 0-based.
            const Sci_Position lineStart = SendMessageW(Editor, SCI_POSITIONFROMLINE, hit.Line - 1, 0);
            Select(lineStart, lineStart);
            Find(c.search, 1);
            EXPECT_EQ(Selection(), Span(hit.Start, hit.End)) << "line " << hit.Line;
        }
        // Replace All changes the listed lines and no other.
        Fields(c.search, L"#");
        ReplaceAll();
        std::vector<int> changed;
        const std::vector<std::string> before = splitLines(c.text), after = splitLines(Text());
        // The line counts must agree, since "#" replaces no newline.
        ASSERT_EQ(before.size(), after.size());
        for (size_t i = 0; i < before.size(); ++i)
            if (before[i] != after[i]) changed.push_back(static_cast<int>(i) + 1);
        std::vector<int> listedLines;
        for (const FindHit& hit : hits) listedLines.push_back(hit.Line);
        EXPECT_EQ(changed, listedLines);
    }
}

// A plain search looks for the typed text in the code page the large file is held in, as an
// expression does, and the rows of find all and the quick-open text search show its characters.
TEST_F(CodePageSearchTest, PlainSearchesFindTextTypedInTheFilesCodePage) {
    struct Case {
        const char* Name;
        unsigned CodePage;
        std::string Text;
        const wchar_t* Query;
        int Forward;
        Span Expected;  // {-1, -1}: not found, the selection stays
        const wchar_t* Row;  // the find-all row's text, column and length
        int Column, Length;
    } cases[] = {
        {"Latin-1 forward", 1252, "le caf\xE9 na\xEFve\r\n", L"na\u00EFve", 1, {8, 13}, L"le caf\u00E9 na\u00EFve", 8, 5},
        {"Latin-1 backward", 1252, "caf\xE9 caf\xE9\r\n", L"caf\u00E9", 0, {5, 9}, L"caf\u00E9 caf\u00E9", 0, 4},
        {"GBK", 936, "\xD6\xD0\xCE\xC4 \x81\x40@\r\n", L"\u6587", 1, {2, 4}, L"\u4E2D\u6587 \u4E02@", 1, 1},
        {"a character the code page lacks", 1252, "? x\r\n", L"\u4E2D", 1, {-1, -1}, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        HoldInCodePage(c.Text, c.CodePage);
        // Forward searches start at 0 and backward ones at the end of the bytes.
        const Sci_Position from = c.Forward ? 0 : static_cast<Sci_Position>(c.Text.size());
        Select(from, from);
        Find(c.Query, c.Forward);
        EXPECT_EQ(Selection(), c.Expected.first < 0 ? Span(from, from) : c.Expected);
        std::vector<FindHit> hits;
        // The query goes to Find All and to the quick-open search as UTF-8, to be matched in the
        // file's code page.
        CollectFindAllHitsInTab(ActiveTabIndex, Utf16ToUtf8(c.Query), 0, false, hits);
        PaletteItems.clear();
        CollectTextSearchHitsInTab(ActiveTabIndex, Utf16ToUtf8(c.Query));
        // A character the code page lacks gives no hit anywhere.
        if (!c.Row) {
            EXPECT_TRUE(hits.empty());
            EXPECT_TRUE(PaletteItems.empty());
        } else {
            ASSERT_EQ(hits.size(), 1u);
            // The row shows the line converted from the code page. In the GBK case the match at
            // bytes 2-4 is reported as column 1, length 1, so both count characters.
            EXPECT_EQ(hits[0].LineText, c.Row);
            EXPECT_EQ(hits[0].Column, c.Column);
            EXPECT_EQ(hits[0].Length, c.Length);
            ASSERT_FALSE(PaletteItems.empty());
            EXPECT_NE(PaletteItems[0].label.find(c.Row), std::wstring::npos) << Narrow(PaletteItems[0].label);
        }
        // Unmapped for each case, so the next one maps its own file.
        UnmapLargeFile(*ActiveTab());
    }
    // Preserve case reads the matched letters in the code page too.
    HoldInCodePage("\xC9lan \xC9LAN\r\n", 1252);
    UiIni.FindPreserveCase = 1;
    UiIni.FindMatchCase = 1;
    Fields(L"\u00C9lan", L"envol");
    ReplaceAll();
    EXPECT_EQ(Text(), "Envol \xC9LAN\r\n");
    UnmapLargeFile(*ActiveTab());
}

// Go to symbol reads a large file held in its code page in that code page: names in its letters
// are listed as they stand, and the filter folds them.
TEST_F(CodePageSearchTest, GoToSymbolListsNamesInTheFilesCodePage) {
    HoldInCodePage("int gr\xF6\xDF" "e(void);\r\nstatic void caf\xE9(int x) {\r\n", 1252);
    // With an empty filter both names are listed, each followed by its line number in parentheses.
    BuildGoToSymbolItems(L"");
    ASSERT_EQ(PaletteItems.size(), 2u);
    EXPECT_EQ(PaletteItems[0].label, L"gr\u00F6\u00DFe   (1)");
    EXPECT_EQ(PaletteItems[1].label, L"caf\u00E9   (2)");
    // The filter matches the lower-case name written in capitals, and the item's data holds the
    // line number as text.
    BuildGoToSymbolItems(L"CAF\u00C9");
    ASSERT_EQ(PaletteItems.size(), 1u);
    EXPECT_EQ(PaletteItems[0].data, L"2");
    PaletteItems.clear();
    UnmapLargeFile(*ActiveTab());
}

// A plain search in a large file held in its code page folds letters and finds word boundaries
// as in any other tab: the same table gives the same results in a small tab and a large file.
TEST_F(CodePageSearchTest, PlainSearchesInALargeFileFoldAndKeepWordsAsInASmallTab) {
    struct Case {
        const char* Name;
        const wchar_t* Text;
        const wchar_t* Search;
        const wchar_t* Replacement;
        int MatchCase, WholeWord, Preserve;
        const wchar_t* Expected;  // after Replace All
        const wchar_t* Next;      // selected by Find Next from the start
        const wchar_t* Previous;  // selected by Find Previous from the end
    } cases[] = {
        {"letters beyond ASCII fold", L"\u0152uvre \u0152UVRE \u0153uvre\r\n", L"\u0153uvre", L"opus", 0, 0, 0,
         L"opus opus opus\r\n", L"\u0152uvre", L"\u0153uvre"},
        {"preserve case reads them", L"na\u00efve NA\u00cfVE Na\u00efve\r\n", L"na\u00efve", L"simple", 0, 0, 1,
         L"simple SIMPLE Simple\r\n", L"na\u00efve", L"Na\u00efve"},
        {"a letter beyond ASCII is part of a word", L"na na\u00efve na.\r\n", L"na", L"X", 0, 1, 0,
         L"X na\u00efve X.\r\n", L"na", L"na"},
        {"whole words of such letters", L"\u00c9t\u00e9 \u00e9t\u00e9s \u00c9T\u00c9\r\n", L"\u00e9t\u00e9", L"summer",
         0, 1, 0, L"summer \u00e9t\u00e9s summer\r\n", L"\u00c9t\u00e9", L"\u00c9T\u00c9"},
        {"match case", L"\u00c0 \u00e0 \u00c0\r\n", L"\u00e0", L"a", 1, 0, 0, L"\u00c0 a \u00c0\r\n", L"\u00e0",
         L"\u00e0"},
        {"punctuation as typed", L"a.b a*b [x] \u00fc.\u00dc \u00fcx\u00fc\r\n", L"[x] \u00fc.\u00fc", L"u", 0, 0, 0,
         L"a.b a*b u \u00fcx\u00fc\r\n", L"[x] \u00fc.\u00dc", L"[x] \u00fc.\u00dc"},
    };
    // Converts to code page 1252 into a buffer twice the length, then cuts it to the bytes
    // actually written.
    const auto inCodePage = [](const std::wstring& text) {
        std::string bytes(text.size() * 2, '\0');
        bytes.resize(static_cast<size_t>(WideCharToMultiByte(1252, 0, text.data(), static_cast<int>(text.size()),
                                                             bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                                             nullptr)));
        return bytes;
    };
    // Reads the selected bytes and converts them from the editor's held code page, so both runs
    // compare wide text.
    const auto selected = [this] {
        const Span s = Selection();
        const std::string bytes = GetEditorRangeUtf8(Editor, s.first, s.second);
        return HeldBytesToText(HeldCodePage(Editor), bytes.data(), bytes.size());
    };
    // Each case runs first in a small UTF-8 tab and then in a large file held in 1252, and the
    // expected results are the same for both.
    for (const bool large : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (large ? " in a large file" : " in a small tab"));
            UiIni.FindMatchCase = c.MatchCase;
            UiIni.FindWholeWord = c.WholeWord;
            UiIni.FindPreserveCase = c.Preserve;
            const auto hold = [&] {
                if (large) HoldInCodePage(inCodePage(c.Text), 1252);
                else SetText(Utf16ToUtf8(c.Text).c_str());
            };
            hold();
            Select(0, 0);
            Find(c.Search, 1);
            EXPECT_EQ(selected(), c.Next);
            // The end is read from the editor because the same text has a different byte length in
            // UTF-8 and in 1252.
            const auto end = static_cast<Sci_Position>(SendMessageW(Editor, SCI_GETLENGTH, 0, 0));
            Select(end, end);
            Find(c.Search, 0);
            EXPECT_EQ(selected(), c.Previous);
            Fields(c.Search, c.Replacement);
            ReplaceAll();
            // The whole text after Replace All, read as wide text through the held code page.
            EXPECT_EQ(HeldEditorTextW(Editor), c.Expected);
            if (large) UnmapLargeFile(*ActiveTab());
        }
    }
}
