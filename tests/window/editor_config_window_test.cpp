// Editor configuration read back from real Scintilla editors: style values, lexer names,
// properties and margin widths (never pixels).
#include <gtest/gtest.h>
#include <Scintilla.h>

#include <string>
#include <vector>

#include "documents/document_tab.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "editor/editor_config.h"
#include "editor/languages.h"
#include "support/test_support.h"
#include "tools/build_output.h"
#include "ui/main_window.h"
#include "ui/scroll_strips.h"
#include "ui/themes.h"
#include "ui/window_helpers.h"

namespace {

// Creates an unparented 400×300 popup Scintilla window in the current module. The caller owns it:
// Editor() records it in editors, AddTab keeps it in DocumentTabs, and the split and build output
// slots are destroyed by TearDown, so each path has exactly one owner.
HWND NewEditor() {
    return CreateWindowExW(0, L"Scintilla", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// Defaults of zero let messages without arguments, such as SCI_GETLINECOUNT or SCI_GETZOOM, be
// sent as Send(e, message).
LRESULT Send(HWND editor, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(editor, message, wParam, lParam);
}

// The buffer is zeroed first, so the returned string stops at the first zero even if the lexer
// name is shorter than the 64 bytes. Unconfigured editors report "null" in these tests.
std::string LexerName(HWND editor) {
    char name[64] = {};
    Send(editor, SCI_GETLEXERLANGUAGE, 0, reinterpret_cast<LPARAM>(name));
    return name;
}

// The key goes in wParam and the value buffer in lParam; for example "fold" reads back as "1"
// after ApplyLanguageStyles.
std::string Property(HWND editor, const char* key) {
    char value[64] = {};
    Send(editor, SCI_GETPROPERTY, reinterpret_cast<WPARAM>(key), reinterpret_cast<LPARAM>(value));
    return value;
}

// Face name of one style, read into the same kind of zeroed 64-byte buffer as LexerName.
std::string StyleFont(HWND editor, int style) {
    char face[64] = {};
    Send(editor, SCI_STYLEGETFONT, style, reinterpret_cast<LPARAM>(face));
    return face;
}

// Style colours come back as the LRESULT and are narrowed to COLORREF so they compare directly
// with ThemeColors and SchemeColors entries.
COLORREF Fore(HWND editor, int style) { return static_cast<COLORREF>(Send(editor, SCI_STYLEGETFORE, style)); }
COLORREF Back(HWND editor, int style) { return static_cast<COLORREF>(Send(editor, SCI_STYLEGETBACK, style)); }

// SCI_SETTEXT takes a zero-terminated string, so only text without embedded zero bytes is passed
// whole.
void SetText(HWND editor, const std::string& text) {
    Send(editor, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Recomputes the width the code under test should have set, from the live line count and the pixel
// width of "9" in STYLE_LINENUMBER, through the same LineNumberMarginWidth helper. Tests thus
// compare against the formula, not fixed pixels, and font size or zoom changes are picked up by
// the measurement. For example, "a\nb\nc\n" counts 4 lines because the trailing newline starts an
// empty line.
int ExpectedMarginWidth(HWND editor) {
    const int lines = static_cast<int>(Send(editor, SCI_GETLINECOUNT));
    const int w = static_cast<int>(Send(editor, SCI_TEXTWIDTH, STYLE_LINENUMBER, reinterpret_cast<LPARAM>("9")));
    return LineNumberMarginWidth(lines, w);
}

// Keeps every process-wide value these tests change and puts it back afterwards.
class EditorConfig : public ::testing::Test {
protected:
    // Every global is copied before anything changes, and ApplyThemeColors runs last, so each test
    // starts from theme row 0 and scheme row 0 whatever the process held before.
    void SetUp() override {
        std::copy(std::begin(ThemeColors), std::end(ThemeColors), savedTheme);
        std::copy(std::begin(SchemeColors), std::end(SchemeColors), savedScheme);
        savedSettings = CurrentSettings;
        savedUiIni = UiIni;
        savedSettingsFolder = CachedSettingsFolder;
        savedSettingsCached = SettingsFolderCached;
        // Settings written by the code under test go to a folder of the test's own.
        CachedSettingsFolder = MakeTempFolder(L"editorconfig") + L"\\";
        // Set together with CachedSettingsFolder; both are saved above and restored as a pair in
        // TearDown.
        SettingsFolderCached = 1;
        // Tabs and editors of other tests are set aside, not touched.
        savedTabs.swap(DocumentTabs);
        savedActiveTab = ActiveTabIndex;
        savedSplit = SplitEditorWindow;
        savedSplitActive = SplitViewActive;
        savedBuildOutput = BuildOutputEditor;
        // With no active tab, split or build output, restyling code that walks these globals only
        // reaches editors each test creates itself.
        ActiveTabIndex = -1;
        SplitEditorWindow = nullptr;
        SplitViewActive = 0;
        BuildOutputEditor = nullptr;
        UiIni.CurrentUiTheme = 0;
        UiIni.CurrentColorScheme = 0;
        ApplyThemeColors();
    }
    // Windows made during the test are destroyed before the swap back, so the loop over
    // DocumentTabs only touches this test's tabs and never the set-aside ones.
    void TearDown() override {
        for (DocumentTab& tab : DocumentTabs)
            if (tab.Editor) DestroyWindow(tab.Editor);
        DocumentTabs.clear();
        ActiveTabIndex = -1;
        if (SplitEditorWindow) DestroyWindow(SplitEditorWindow);
        SplitEditorWindow = nullptr;
        SplitViewActive = 0;
        if (BuildOutputEditor) DestroyWindow(BuildOutputEditor);
        BuildOutputEditor = nullptr;
        // Only bare editors from Editor() are here; tab, split and build output windows were
        // destroyed above.
        for (HWND e : editors) DestroyWindow(e);
        // DocumentTabs was just cleared, so after the swap savedTabs is empty again and the
        // original tabs are back in place.
        savedTabs.swap(DocumentTabs);
        ActiveTabIndex = savedActiveTab;
        SplitEditorWindow = savedSplit;
        SplitViewActive = savedSplitActive;
        BuildOutputEditor = savedBuildOutput;
        std::copy(std::begin(savedTheme), std::end(savedTheme), ThemeColors);
        std::copy(std::begin(savedScheme), std::end(savedScheme), SchemeColors);
        CurrentSettings = savedSettings;
        UiIni = savedUiIni;
        CachedSettingsFolder = savedSettingsFolder;
        SettingsFolderCached = savedSettingsCached;
    }
    // Returns an unconfigured editor; tests call ConfigureEditorView and ApplyLanguageStyles
    // themselves when they need them.
    HWND Editor() {
        HWND e = NewEditor();
        editors.push_back(e);
        return e;
    }
    // A tab with its own editor, configured as tab creation does.
    HWND AddTab(int language, int largeFile = 0) {
        DocumentTab tab;
        tab.Editor = NewEditor();
        tab.Language = language;
        tab.LargeFile = largeFile;
        DocumentTabs.push_back(std::move(tab));
        // The handle is read back from the vector because the local tab was moved from.
        HWND e = DocumentTabs.back().Editor;
        // The tab, with its Language and LargeFile, is already in DocumentTabs when styles are
        // applied. The large-file test relies on this: a LargeFile tab gets the "null" lexer even
        // though LangCpp is passed here.
        ConfigureEditorView(e);
        ApplyLanguageStyles(e, language);
        return e;
    }

    // Bare editors to destroy in TearDown; several tests add one per loop pass.
    std::vector<HWND> editors;
    std::vector<DocumentTab> savedTabs;
    int savedActiveTab = -1, savedSplitActive = 0;
    HWND savedSplit = nullptr, savedBuildOutput = nullptr;
    // Sized by the slot counts so the whole arrays can be copied back in TearDown.
    COLORREF savedTheme[UiThemeSlotCount]{};
    COLORREF savedScheme[ColorSchemeSlotCount]{};
    EditorSettings savedSettings;
    UiPrefs savedUiIni;
    int savedSettingsCached = 0;
    std::wstring savedSettingsFolder;
};

}  // namespace

TEST_F(EditorConfig, CommonSetUpReadsBack) {
    // Tab width and zoom are set before ConfigureEditorView so the read-back shows they come from
    // CurrentSettings.
    CurrentSettings.EditorTabWidth = 4;
    CurrentSettings.Zoom = 3;
    HWND e = Editor();
    // Text goes in before configuring, so margin 0 is sized for 4 lines, and ExpectedMarginWidth
    // sees the same count.
    SetText(e, "a\nb\nc\n");
    ConfigureEditorView(e);
    ApplyLanguageStyles(e, LangCpp);

    EXPECT_EQ(Send(e, SCI_GETCODEPAGE), SC_CP_UTF8);
    EXPECT_EQ(Send(e, SCI_GETLAYOUTCACHE), SC_CACHE_PAGE);
    EXPECT_EQ(Send(e, SCI_GETTABWIDTH), 4);
    EXPECT_EQ(Send(e, SCI_GETHSCROLLBAR), 0);
    EXPECT_EQ(Send(e, SCI_GETVSCROLLBAR), 0);
    EXPECT_EQ(Send(e, SCI_GETZOOM), 3);
    EXPECT_EQ(Send(e, SCI_GETPOSITIONCACHE), 4096);
    EXPECT_EQ(Send(e, SCI_GETMODEVENTMASK), SC_MODEVENTMASKALL);

    EXPECT_EQ(Send(e, SCI_GETMARGINTYPEN, 0), SC_MARGIN_NUMBER);
    EXPECT_EQ(Send(e, SCI_GETMARGINWIDTHN, 0), ExpectedMarginWidth(e));
    EXPECT_EQ(Send(e, SCI_GETMARGINTYPEN, 1), SC_MARGIN_SYMBOL);
    // The mask has its top bit set, so it is compared as an unsigned 32-bit value rather than as
    // the signed LRESULT.
    EXPECT_EQ(static_cast<unsigned>(Send(e, SCI_GETMARGINMASKN, 1)), 0xFE000000u);
    EXPECT_EQ(Send(e, SCI_GETMARGINSENSITIVEN, 1), 1);
    EXPECT_EQ(Send(e, SCI_GETMARGINWIDTHN, 1), 14);
    EXPECT_EQ(Send(e, SCI_GETMARGINTYPEN, 2), SC_MARGIN_SYMBOL);
    EXPECT_EQ(Send(e, SCI_GETMARGINMASKN, 2), 0x01000000);
    EXPECT_EQ(Send(e, SCI_GETMARGINWIDTHN, 2), 14);
    // Margins 3 and 4 exist but are kept at zero width.
    EXPECT_EQ(Send(e, SCI_GETMARGINWIDTHN, 3), 0);
    EXPECT_EQ(Send(e, SCI_GETMARGINWIDTHN, 4), 0);

    // Pairs of marker number and expected symbol; the streamed m[0] names the marker that failed.
    const int symbols[][2] = {{30, SC_MARK_BOXPLUS}, {31, SC_MARK_BOXMINUS}, {25, SC_MARK_BOXPLUSCONNECTED},
                              {26, SC_MARK_BOXMINUSCONNECTED}, {29, SC_MARK_VLINE}, {28, SC_MARK_LCORNERCURVE},
                              {27, SC_MARK_TCORNERCURVE}, {BookmarkMarker, SC_MARK_BOOKMARK}};
    for (auto& m : symbols) EXPECT_EQ(Send(e, SCI_MARKERSYMBOLDEFINED, m[0]), m[1]) << m[0];

    // The caret line background is not a table slot of its own but is derived from the editor area
    // colour by CaretLineBackFor.
    const COLORREF area = ThemeColors[UiColorEditorArea];
    EXPECT_EQ(Send(e, SCI_GETCARETLINEVISIBLE), 1);
    EXPECT_EQ(static_cast<COLORREF>(Send(e, SCI_GETCARETLINEBACK)), CaretLineBackFor(area));
    EXPECT_EQ(Fore(e, STYLE_LINENUMBER), ThemeColors[UiColorLineNumber]);
    EXPECT_EQ(Back(e, STYLE_LINENUMBER), area);
    EXPECT_EQ(static_cast<COLORREF>(Send(e, SCI_GETCARETFORE)), ThemeColors[UiColorText]);
    EXPECT_EQ(Send(e, SCI_GETCARETWIDTH), 1);

    // Selection colours, also for an editor without the focus.
    const uint32_t opaque = 0xFF000000u;
    auto element = [e](int id) { return static_cast<uint32_t>(Send(e, SCI_GETELEMENTCOLOUR, id)); };
    EXPECT_EQ(element(SC_ELEMENT_SELECTION_BACK), ThemeColors[UiColorSelection] | opaque);
    EXPECT_EQ(element(SC_ELEMENT_SELECTION_TEXT), ThemeColors[UiColorText] | opaque);
    EXPECT_EQ(element(SC_ELEMENT_SELECTION_INACTIVE_BACK), ThemeColors[UiColorSelection] | opaque);
    EXPECT_EQ(element(SC_ELEMENT_SELECTION_INACTIVE_TEXT), ThemeColors[UiColorText] | opaque);

    EXPECT_EQ(Send(e, SCI_GETMULTIPLESELECTION), 1);
    EXPECT_EQ(Send(e, SCI_GETADDITIONALSELECTIONTYPING), 1);
    EXPECT_EQ(Send(e, SCI_GETMULTIPASTE), SC_MULTIPASTE_EACH);
    EXPECT_EQ(static_cast<COLORREF>(Send(e, SCI_GETADDITIONALCARETFORE)), ThemeColors[UiColorTextSecondary]);
    // The autocompletion list is space separated, ignores case, hides itself when nothing matches,
    // never auto-picks a single entry and shows at most 8 rows.
    EXPECT_EQ(Send(e, SCI_AUTOCGETSEPARATOR), ' ');
    EXPECT_EQ(Send(e, SCI_AUTOCGETIGNORECASE), 1);
    EXPECT_EQ(Send(e, SCI_AUTOCGETAUTOHIDE), 1);
    EXPECT_EQ(Send(e, SCI_AUTOCGETCHOOSESINGLE), 0);
    EXPECT_EQ(Send(e, SCI_AUTOCGETCANCELATSTART), 0);
    EXPECT_EQ(Send(e, SCI_AUTOCGETMAXHEIGHT), 8);

    EXPECT_EQ(StyleFont(e, STYLE_DEFAULT), "Consolas");
    // The default style size follows CurrentSettings.EditorFontSize, whatever value the fixture
    // left there.
    EXPECT_EQ(Send(e, SCI_STYLEGETSIZE, STYLE_DEFAULT), CurrentSettings.EditorFontSize);
    EXPECT_EQ(Fore(e, STYLE_DEFAULT), ThemeColors[UiColorText]);
    EXPECT_EQ(Back(e, STYLE_DEFAULT), area);
    EXPECT_EQ(Property(e, "fold"), "1");
    EXPECT_EQ(Property(e, "fold.compact"), "0");
}

// ApplyLanguageStyles may reset every style, so the brace and indent guide styles are read after
// it to show they are set again afterwards.
TEST_F(EditorConfig, BraceAndIndentGuideStylesSurviveTheStyleClear) {
    UiIni.CurrentUiTheme = 1;  // Light: the derived brace background is #EDEDED
    ApplyThemeColors();
    HWND e = Editor();
    ConfigureEditorView(e);
    ApplyLanguageStyles(e, LangPython);
    EXPECT_EQ(Fore(e, STYLE_BRACELIGHT), ThemeColors[UiColorAccent]);
    EXPECT_EQ(Back(e, STYLE_BRACELIGHT), RGB(0xED, 0xED, 0xED));
    EXPECT_EQ(Send(e, SCI_STYLEGETBOLD, STYLE_BRACELIGHT), 1);
    // The bad-brace foreground is compared with a fixed colour, not with a theme slot, while its
    // background matches the brace highlight.
    EXPECT_EQ(Fore(e, STYLE_BRACEBAD), RGB(0xE0, 0x45, 0x45));
    EXPECT_EQ(Back(e, STYLE_BRACEBAD), RGB(0xED, 0xED, 0xED));
    EXPECT_EQ(Send(e, SCI_STYLEGETBOLD, STYLE_BRACEBAD), 0);
    EXPECT_EQ(Fore(e, STYLE_INDENTGUIDE), ThemeColors[UiColorBorder]);
    // The getter reports the same derived background the editor received.
    EXPECT_EQ(GetBraceHighlightBackground(), RGB(0xED, 0xED, 0xED));
}

// One token per lexer: the lexer named by the language's number gives the token the style
// that takes the expected colour slot (Monokai: every slot differs from the others and the text).
TEST_F(EditorConfig, EveryLexerColoursItsTokens) {
    struct Case {
        int language;
        const char* lexer;
        const char* text;
        const char* token;  // first occurrence is checked
        int style;
        int source;         // ColorSchemeSlot or StyleColorText
    };
    // Each row gives the text, the token whose first occurrence is checked, the style index the
    // lexer must give it, and where its colour comes from.
    const Case cases[] = {
        {LangCpp, "cpp", "int main() { return 0; }", "return", 5, SchemeKeyword},
        {LangCpp, "cpp", "std::wstring s; return 0;", "wstring", 16, SchemeType},
        {LangCpp, "cpp", "size_t n = 42; // note", "size_t", 16, SchemeType},
        {LangCpp, "cpp", "size_t n = 42; // note", "42", 4, SchemeNumber},
        {LangCpp, "cpp", "size_t n = 42; // note", "// note", 2, SchemeComment},
        {LangCpp, "cpp", "#include <x>\n", "#include", 9, SchemeType},
        {LangCpp, "cpp", "x = \"s\";", "\"s\"", 6, SchemeString},
        {LangCpp, "cpp", "x = y;", "y", 11, StyleColorText},
        {LangCSharp, "cpp", "public class A { string s; }", "public", 5, SchemeKeyword},
        {LangCSharp, "cpp", "public class A { string s; }", "string", 16, SchemeType},
        {LangJsTs, "cpp", "function f() { let x = 1; }", "function", 5, SchemeKeyword},
        {LangJsTs, "cpp", "function f() { let x = 1; } /* c */", "/* c */", 1, SchemeComment},
        {LangJava, "cpp", "String s = null; int n;", "String", 5, SchemeKeyword},
        {LangJava, "cpp", "String s = null; size_t n;", "size_t", 16, SchemeType},
        {LangGo, "cpp", "func main() { defer f() }", "defer", 5, SchemeKeyword},
        {LangGo, "cpp", "var v wchar_t", "wchar_t", 16, SchemeType},
        {LangPython, "python", "def f():\n    return None  # c\n", "def", 5, SchemeKeyword},
        {LangPython, "python", "def f():\n    return None  # c\n", "# c", 1, SchemeComment},
        {LangPython, "python", "x = 'a' + 12\n", "'a'", 4, SchemeString},
        {LangPython, "python", "x = 'a' + 12\n", "12", 2, SchemeNumber},
        {LangJson, "json", "{\"a\": true, \"b\": 1}", "\"a\"", 4, SchemeAccent},
        {LangJson, "json", "{\"a\": true, \"b\": 1}", "true", 11, SchemeKeyword},
        {LangJson, "json", "{\"a\": true, \"b\": 1}", "1", 1, SchemeNumber},
        {LangJson, "json", "[\"s\"]", "\"s\"", 2, SchemeString},
        {LangHtml, "hypertext", "<div class=\"x\">hi</div>", "div", 1, SchemeType},
        {LangHtml, "hypertext", "<div class=\"x\">hi</div>", "class", 3, SchemeAccent},
        {LangHtml, "hypertext", "<div class=\"x\">hi</div>", "\"x\"", 6, SchemeString},
        {LangHtml, "hypertext", "<p><!-- c --></p>", "<!-- c -->", 9, SchemeComment},
        {LangHtml, "hypertext", "<script>var x = 'a';</script>", "'a'", 49, SchemeString},
        {LangPhp, "hypertext", "<?php echo 'x'; ?>", "'x'", 120, SchemeString},
        {LangPhp, "hypertext", "<?php echo \"x\"; ?>", "\"x\"", 119, SchemeString},
        {LangCss, "css", "body { color: red; }", "body", 1, SchemeType},
        {LangCss, "css", ".cls { color: red; }", "cls", 2, SchemeAccent},
        {LangCss, "css", "/* c */ a { }", "/* c */", 9, SchemeComment},
        {LangMarkdown, "markdown", "# Title\n\ntext\n", "Title", 6, SchemeAccent},
        {LangMarkdown, "markdown", "text\n\n## Two\n", "Two", 7, SchemeAccent},
        {LangMarkdown, "markdown", "See [a](http://x)\n", "[a]", 18, SchemeType},
        {LangXml, "xml", "<a b=\"c\"/>", "a", 1, SchemeType},
        {LangXml, "xml", "<a b=\"c\"/>", "b", 3, SchemeAccent},
        {LangXml, "xml", "<a b=\"c\"/>", "\"c\"", 6, SchemeString},
        {LangXml, "xml", "<a><!-- c --></a>", "<!-- c -->", 9, SchemeComment},
        {LangShell, "bash", "if true; then exit 1; fi\n", "if", 4, SchemeKeyword},
        {LangShell, "bash", "echo $HOME # c\n", "echo", 4, SchemeKeyword},
        {LangShell, "bash", "echo $HOME # c\n", "$HOME", 9, SchemeAccent},
        {LangShell, "bash", "echo $HOME # c\n", "# c", 2, SchemeComment},
        {LangShell, "bash", "x=42\n", "42", 3, SchemeNumber},
        {LangShell, "bash", "x=\"s\"\n", "\"s\"", 5, SchemeString},
        {LangRust, "rust", "fn main() { let x = 5; }", "fn", 6, SchemeKeyword},
        {LangRust, "rust", "fn main() { let x = 5; }", "5", 5, SchemeNumber},
        {LangRust, "rust", "fn f() { println!(\"s\"); }", "println!", 19, SchemeAccent},
        {LangRust, "rust", "fn f() { println!(\"s\"); }", "\"s\"", 13, SchemeString},
        {LangRust, "rust", "fn f<'a>() {} // c", "'a", 18, SchemeType},
        {LangRust, "rust", "fn f<'a>() {} // c", "// c", 2, SchemeComment},
        {LangSql, "sql", "SELECT * FROM t WHERE a = 'x'; -- c", "SELECT", 5, SchemeKeyword},
        {LangSql, "sql", "SELECT * FROM t WHERE a = 'x'; -- c", "'x'", 7, SchemeString},
        {LangSql, "sql", "SELECT * FROM t WHERE a = 'x'; -- c", "-- c", 2, SchemeComment},
        {LangSql, "sql", "select 12", "12", 4, SchemeNumber},
        {LangYaml, "yaml", "key: 42\n# c\n", "key", 2, SchemeType},
        {LangYaml, "yaml", "key: 42\n# c\n", "42", 4, SchemeNumber},
        {LangYaml, "yaml", "key: 42\n# c\n", "# c", 1, SchemeComment},
        {LangIni, "props", "[sec]\nkey=value\n; c\n", "[sec]", 2, SchemeType},
        {LangIni, "props", "[sec]\nkey=value\n; c\n", "=", 3, SchemeKeyword},
        {LangIni, "props", "[sec]\nkey=value\n; c\n", "; c", 1, SchemeComment},
        {LangToml, "props", "[tool]\nname = \"x\"\n# c\n", "[tool]", 2, SchemeType},
        {LangToml, "props", "[tool]\nname = \"x\"\n# c\n", "# c", 1, SchemeComment},
        {LangBatch, "batch", "rem c\n:label\n", "rem c", 1, SchemeComment},
        {LangBatch, "batch", "rem c\n:label\n", ":label", 3, SchemeType},
        {LangBatch, "batch", "set x=1\n", "set", 5, SchemeAccent},
        {LangCMake, "cmake", "if(X)\n  set(Y \"s\")\nendif()\n", "if", 11, SchemeKeyword},
        {LangCMake, "cmake", "if(X)\n  set(Y \"s\")\nendif()\n", "\"s\"", 2, SchemeString},
        {LangCMake, "cmake", "foreach(a ${B})\nendforeach()\n", "foreach", 10, SchemeKeyword},
        {LangCMake, "cmake", "# c\nmacro(m)\nendmacro()\n", "# c", 1, SchemeComment},
    };
    // Each case gets a fresh editor so no lexer or style state carries over; all of them pile up
    // in editors until TearDown.
    for (const Case& c : cases) {
        // The trace names lexer, text and token, so a failure in this long table can be found.
        SCOPED_TRACE(std::string(c.lexer) + ": " + c.text + " / " + c.token);
        HWND e = Editor();
        ConfigureEditorView(e);
        ApplyLanguageStyles(e, c.language);
        EXPECT_EQ(LexerName(e), c.lexer);
        EXPECT_EQ(Property(e, "fold"), "1");
        SetText(e, c.text);
        // Colourising the range 0 to -1 styles the whole text now, so style indices are readable
        // straight away.
        Send(e, SCI_COLOURISE, 0, -1);
        // The texts are ASCII, so the byte offset is also the Scintilla position; for example
        // "return" in "int main() { return 0; }" is at 13.
        const size_t at = std::string(c.text).find(c.token);
        // ASSERT ends this test on a missing token, since npos would be a meaningless position to
        // query.
        ASSERT_NE(at, std::string::npos);
        const int style = static_cast<int>(Send(e, SCI_GETSTYLEINDEXAT, at));
        EXPECT_EQ(style, c.style);
        // StyleColorText marks tokens that keep the plain text colour, such as "y" in "x = y;".
        const COLORREF expected = c.source == StyleColorText ? ThemeColors[UiColorText] : SchemeColors[c.source];
        EXPECT_EQ(Fore(e, c.style), expected);
        // Every lexer style also keeps the editor area as its background.
        EXPECT_EQ(Back(e, c.style), ThemeColors[UiColorEditorArea]);
    }
}

TEST_F(EditorConfig, PlainLogAndUnknownLanguagesUseTheNullLexerWithFoldProperties) {
    // -1, 22 and 99 are treated as unknown languages here, alongside plain text and log.
    for (int language : {(int)LangPlainText, (int)LangLog, -1, 22, 99}) {
        HWND e = Editor();
        ConfigureEditorView(e);
        // Applying C++ first means the checks below show that the earlier lexer and its styles are
        // removed, not merely never set.
        ApplyLanguageStyles(e, LangCpp);
        ApplyLanguageStyles(e, language);
        EXPECT_EQ(LexerName(e), "null") << language;
        EXPECT_EQ(Property(e, "fold"), "1") << language;
        EXPECT_EQ(Property(e, "fold.compact"), "0") << language;
        // No lexer colour survives the switch back to plain text.
        EXPECT_EQ(Fore(e, 5), ThemeColors[UiColorText]) << language;
    }
}

TEST_F(EditorConfig, ThemeAndSchemeSwitchRestylesTabsSplitAndBuildOutput) {
    HWND cpp = AddTab(LangCpp);
    HWND py = AddTab(LangPython);
    // Tab 1 is the Python tab, so the shown split editor should follow Python.
    ActiveTabIndex = 1;
    SplitEditorWindow = NewEditor();
    SplitViewActive = 1;
    // The split and build output editors are never configured, so whatever they read back below
    // comes from ApplyThemeColors alone.
    BuildOutputEditor = NewEditor();

    UiIni.CurrentUiTheme = 1;       // Light
    UiIni.CurrentColorScheme = 2;   // Dracula
    ApplyThemeColors();
    // After the switch, the live colour arrays equal the chosen rows of both tables, slot by slot.
    for (int s = 0; s < UiThemeSlotCount; ++s) EXPECT_EQ(ThemeColors[s], UiThemeTable[1].Colors[s]) << s;
    for (int s = 0; s < ColorSchemeSlotCount; ++s) EXPECT_EQ(SchemeColors[s], ColorSchemeTable[2].Colors[s]) << s;

    // SplitViewActive is 1, so the split editor is restyled along with both tabs and the build
    // output.
    for (HWND e : {cpp, py, SplitEditorWindow, BuildOutputEditor}) {
        EXPECT_EQ(Back(e, STYLE_DEFAULT), RGB(0xFF, 0xFF, 0xFF));
        EXPECT_EQ(Fore(e, STYLE_DEFAULT), RGB(0x20, 0x20, 0x20));
        EXPECT_EQ(static_cast<COLORREF>(Send(e, SCI_GETCARETLINEBACK)), RGB(0xF7, 0xF7, 0xF7));
        EXPECT_EQ(Back(e, STYLE_BRACELIGHT), RGB(0xED, 0xED, 0xED));
    }
    // Style 5 is the keyword style of both the cpp and python rows in the table above, so both
    // take the scheme's keyword colour.
    EXPECT_EQ(Fore(cpp, 5), RGB(0xFF, 0x79, 0xC6));
    EXPECT_EQ(Fore(py, 5), RGB(0xFF, 0x79, 0xC6));
    EXPECT_EQ(LexerName(SplitEditorWindow), "python");  // the active tab's language
    // The build output editor is given no lexer even after a restyle.
    EXPECT_EQ(LexerName(BuildOutputEditor), "null");

    // Only the theme changes; the scheme row 2 stays chosen.
    UiIni.CurrentUiTheme = 2;  // High Contrast
    ApplyThemeColors();
    // Caret line and brace backgrounds are derived again from the new theme's editor area.
    EXPECT_EQ(static_cast<COLORREF>(Send(cpp, SCI_GETCARETLINEBACK)), RGB(0x0A, 0x0A, 0x0A));
    EXPECT_EQ(Back(cpp, STYLE_BRACELIGHT), RGB(0x1A, 0x1A, 0x1A));

    // Choosing Dark again takes the row's own selection colour.
    UiIni.CurrentUiTheme = 0;
    ApplyThemeColors();
    EXPECT_EQ(ThemeColors[UiColorSelection], RGB(0x1F, 0x2C, 0x42));
}

// With SplitViewActive at 0, the hidden split editor is skipped, so it still shows row 0's editor
// area after the switch to row 1.
TEST_F(EditorConfig, HiddenSplitEditorKeepsItsColoursUntilShown) {
    AddTab(LangCpp);
    ActiveTabIndex = 0;
    SplitEditorWindow = NewEditor();
    ConfigureEditorView(SplitEditorWindow);
    ApplyLanguageStyles(SplitEditorWindow, LangCpp);
    SplitViewActive = 0;
    UiIni.CurrentUiTheme = 1;
    ApplyThemeColors();
    EXPECT_EQ(Back(SplitEditorWindow, STYLE_DEFAULT), UiThemeTable[0].Colors[UiColorEditorArea]);
}

TEST_F(EditorConfig, LargeFileTabKeepsThePlainLexerOnEveryRestyle) {
    HWND big = AddTab(LangCpp, 1);
    EXPECT_EQ(LexerName(big), "null");
    ActiveTabIndex = 0;
    SplitEditorWindow = NewEditor();
    SplitViewActive = 1;
    // A scheme change forces a restyle of every shown editor, including the split view of the
    // large active tab.
    UiIni.CurrentColorScheme = 3;
    ApplyThemeColors();
    EXPECT_EQ(LexerName(big), "null");
    // The split editor follows the active tab, and that tab's large-file flag keeps the plain
    // lexer too.
    EXPECT_EQ(LexerName(SplitEditorWindow), "null");
    // The same language on an ordinary tab gets its lexer.
    HWND small = AddTab(LangCpp, 0);
    EXPECT_EQ(LexerName(small), "cpp");
}

TEST_F(EditorConfig, DocumentsOver8MiBKeepTheirStylesButTakeTheThemesColours) {
    HWND e = Editor();
    ConfigureEditorView(e);
    const COLORREF marked = RGB(1, 2, 3);
    // Sizes of exactly 8,388,608 bytes and one byte more; the casts give the list one element type
    // for std::string's size argument.
    for (size_t size : {size_t(8u << 20), size_t((8u << 20) + 1)}) {
        SetText(e, std::string(size, 'a'));
        // Odd values are planted in styles 0 and 5 so the read-back shows which ones
        // ApplyLanguageStyles overwrites or clears.
        Send(e, SCI_STYLESETFORE, 0, marked);
        Send(e, SCI_STYLESETBACK, 5, marked);
        Send(e, SCI_STYLESETBOLD, 5, 1);
        ApplyLanguageStyles(e, LangPlainText);
        const bool large = size > (8u << 20);
        EXPECT_EQ(Fore(e, 0), ThemeColors[UiColorText]) << size;
        EXPECT_EQ(Back(e, 5), ThemeColors[UiColorEditorArea]) << size;
        // Bold survives only in the larger document: at 8,388,608 bytes large is false and the
        // style is cleared to 0, one byte more keeps 1. Colours are reset in both cases.
        EXPECT_EQ(Send(e, SCI_STYLEGETBOLD, 5), large ? 1 : 0) << size << ": only a small document is cleared";
        EXPECT_EQ(Back(e, STYLE_DEFAULT), ThemeColors[UiColorEditorArea]) << size;
        EXPECT_EQ(StyleFont(e, STYLE_DEFAULT), "Consolas") << size;
    }
    SetText(e, "");
}

TEST_F(EditorConfig, LineNumberMarginFollowsDigitsFontAndZoom) {
    HWND e = AddTab(LangPlainText);
    // Nine lines give a one-digit line count; the next text has ten and so two digits.
    SetText(e, "1\n2\n3\n4\n5\n6\n7\n8\n9");
    UpdateLineNumberMarginWidth(e);
    // Measured once and reused for the 10-line case, since the font does not change in between.
    const int w9 = static_cast<int>(Send(e, SCI_TEXTWIDTH, STYLE_LINENUMBER, reinterpret_cast<LPARAM>("9")));
    EXPECT_EQ(Send(e, SCI_GETMARGINWIDTHN, 0), LineNumberMarginWidth(9, w9));
    SetText(e, "1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
    UpdateLineNumberMarginWidth(e);
    EXPECT_EQ(Send(e, SCI_GETMARGINWIDTHN, 0), LineNumberMarginWidth(10, w9));

    // A larger font: the margin is measured again in it.
    CurrentSettings.EditorFontSize = 28;
    ConfigureEditorView(e);
    ApplyLanguageStyles(e, LangPlainText);
    // The line-number style size follows the editor font size, so the margin's "9" is measured in
    // 28-point text.
    EXPECT_EQ(Send(e, SCI_STYLEGETSIZE, STYLE_LINENUMBER), 28);
    EXPECT_EQ(Send(e, SCI_GETMARGINWIDTHN, 0), ExpectedMarginWidth(e));

    // Zoom: every tab editor zooms and re-fits its margin; settings are saved.
    const std::wstring settingsFile = CachedSettingsFolder + L"settings.json";
    CurrentSettings.Zoom = 0;
    // From zero, a step of 6 gives zoom 6 in both the settings and the tab editor.
    ChangeEditorZoom(6);
    EXPECT_EQ(CurrentSettings.Zoom, 6);
    EXPECT_EQ(Send(e, SCI_GETZOOM), 6);
    EXPECT_EQ(Send(e, SCI_GETMARGINWIDTHN, 0), ExpectedMarginWidth(e));
    // A real change writes the settings file, in contrast with the limit test below.
    EXPECT_TRUE(FileExists(settingsFile));
    EXPECT_EQ(HScrollWidthDirty, 1);
}

TEST_F(EditorConfig, ZoomAtItsLimitChangesNothingAndSavesNothing) {
    HWND e = AddTab(LangPlainText);
    SplitEditorWindow = NewEditor();
    SplitViewActive = 0;
    const std::wstring settingsFile = CachedSettingsFolder + L"settings.json";
    // Each start is pushed one step further outward; the editor and CurrentSettings are set to the
    // same start so they agree before the call.
    for (int start : {40, -20}) {
        CurrentSettings.Zoom = start;
        Send(e, SCI_SETZOOM, start);
        ChangeEditorZoom(start > 0 ? 1 : -1);
        EXPECT_EQ(CurrentSettings.Zoom, start);
        // No change means no save, so no settings file appears.
        EXPECT_FALSE(FileExists(settingsFile));
    }
    CurrentSettings.Zoom = 0;
    // Resetting when already at 0 changes nothing and also writes nothing.
    ChangeEditorZoom(0);  // reset at 0
    EXPECT_FALSE(FileExists(settingsFile));
    ChangeEditorZoom(-3);
    EXPECT_EQ(Send(e, SCI_GETZOOM), -3);
    // The split editor exists but is hidden, so it keeps zoom 0 while the tab moves to -3.
    EXPECT_EQ(Send(SplitEditorWindow, SCI_GETZOOM), 0);  // hidden split view: not zoomed
}

TEST_F(EditorConfig, WordWrapAndViewOptionsReachEveryEditor) {
    HWND a = AddTab(LangCpp);
    HWND b = AddTab(LangJson);
    SplitEditorWindow = NewEditor();
    SplitViewActive = 0;

    CurrentSettings.WordWrap = 1;
    // Cleared first so the check below shows that ApplyWordWrapSetting raised the flag.
    HScrollWidthDirty = 0;
    ApplyWordWrapSetting();
    // With wrapping on, scroll width tracking is off and the scroll width drops to 1 for every tab
    // editor.
    for (HWND e : {a, b}) {
        EXPECT_EQ(Send(e, SCI_GETWRAPMODE), SC_WRAP_WORD);
        EXPECT_EQ(Send(e, SCI_GETSCROLLWIDTHTRACKING), 0);
        EXPECT_EQ(Send(e, SCI_GETSCROLLWIDTH), 1);
    }
    EXPECT_EQ(Send(SplitEditorWindow, SCI_GETWRAPMODE), SC_WRAP_NONE);  // only while shown
    EXPECT_EQ(HScrollWidthDirty, 1);
    CurrentSettings.WordWrap = 0;
    // Shown now, the split editor also gets the unwrapped settings with tracking back on.
    SplitViewActive = 1;
    ApplyWordWrapSetting();
    for (HWND e : {a, b, SplitEditorWindow}) {
        EXPECT_EQ(Send(e, SCI_GETWRAPMODE), SC_WRAP_NONE);
        EXPECT_EQ(Send(e, SCI_GETSCROLLWIDTHTRACKING), 1);
    }

    // Hidden again, yet view options still reach it, unlike wrapping and zoom.
    SplitViewActive = 0;
    UiIni.ViewWhitespace = 1;
    UiIni.ViewLineEndings = 1;
    UiIni.ViewIndentGuides = 1;
    ApplyViewOptions();
    for (HWND e : {a, b, SplitEditorWindow}) {  // the split editor whenever it exists
        EXPECT_EQ(Send(e, SCI_GETVIEWWS), SCWS_VISIBLEALWAYS);
        EXPECT_EQ(Send(e, SCI_GETVIEWEOL), 1);
        EXPECT_EQ(Send(e, SCI_GETINDENTATIONGUIDES), SC_IV_REAL);
        EXPECT_EQ(Fore(e, STYLE_INDENTGUIDE), ThemeColors[UiColorBorder]);
    }
    // The chained assignment clears all three view options, and the first tab shows each one
    // turned off.
    UiIni.ViewWhitespace = UiIni.ViewLineEndings = UiIni.ViewIndentGuides = 0;
    ApplyViewOptions();
    EXPECT_EQ(Send(a, SCI_GETVIEWWS), SCWS_INVISIBLE);
    EXPECT_EQ(Send(a, SCI_GETVIEWEOL), 0);
    EXPECT_EQ(Send(a, SCI_GETINDENTATIONGUIDES), SC_IV_NONE);
}
