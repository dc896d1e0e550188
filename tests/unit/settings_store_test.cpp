// The text of settings.json and ui.ini, the recent-files list and the folder choice.
#include <gtest/gtest.h>
#include <climits>
#include "documents/settings.h"
#include "support/test_support.h"
#include "ui/menu_model.h"
#include "ui/recent_files_menu.h"

namespace {

// Parsed takes start by value, so ParseSettingsJson updates a copy that begins with the given
// values. Members the text does not set keep those values, and the keep-value cases below rely on
// that.
EditorSettings Parsed(const std::wstring& text, EditorSettings start = {}) {
    ParseSettingsJson(text, start);
    return start;
}

// Same pattern for ParseUiIni: a copy of start is updated in place and returned, so a case can
// compare the result with the fields it never set.
UiPrefs ParsedUi(const std::wstring& text, UiPrefs start = {}) {
    ParseUiIni(text, start);
    return start;
}

}  // namespace

// Default settings give a fixed member order, two-space indent, true/false for the wrap flag and
// no "recent" member at all when the list is empty. That is why fontFace is the last line and
// carries no comma.
TEST(SettingsJsonText, InitialValuesGiveTheGoldenText) {
    EXPECT_EQ(FormatSettingsJson(EditorSettings{}),
              L"{\n"
              L"  \"fontSize\": 11,\n"
              L"  \"tabWidth\": 2,\n"
              L"  \"zoom\": 0,\n"
              L"  \"wrap\": false,\n"
              L"  \"newEnc\": 0,\n"
              L"  \"fontFace\": \"Consolas\"\n"
              L"}\n");
}

TEST(SettingsJsonText, RecentListNegativeZoomAndEscapesGiveTheGoldenText) {
    EditorSettings s;
    s.EditorFontSize = 14;
    s.EditorTabWidth = 4;
    s.Zoom = -3;
    s.WordWrap = 1;
    s.NewFileEncoding = 2;
    s.EditorFontFace = L"My \"Mono\" \\ face";
    s.RecentFiles = {L"C:\\work\\a.cpp", L"D:\\x\\b\"q.txt"};
    EXPECT_EQ(FormatSettingsJson(s),
              L"{\n"
              L"  \"fontSize\": 14,\n"
              L"  \"tabWidth\": 4,\n"
              L"  \"zoom\": -3,\n"
              L"  \"wrap\": true,\n"
              L"  \"newEnc\": 2,\n"
              L"  \"fontFace\": \"My \\\"Mono\\\" \\\\ face\",\n"
              L"  \"recent\": [\n"
              L"    \"C:\\\\work\\\\a.cpp\",\n"
              L"    \"D:\\\\x\\\\b\\\"q.txt\"\n"
              L"  ]\n"
              L"}\n");
}

// The rows imply these ranges: fontSize 8..32, tabWidth 1..16, zoom -20..40, newEnc 0..6. For
// example, in the first row fontSize 40 becomes 32, tabWidth 0 becomes 1, zoom -50 becomes -20 and
// newEnc 9 becomes 6. In the last row 0.5E1 reads as 5 and -3.7 as -3.
TEST(SettingsJsonParse, ValuesAreClampedToTheirRanges) {
    struct Case {
        const wchar_t* text;
        int fontSize, tabWidth, zoom, newEnc;
    } cases[] = {
        {L"{\"fontSize\": 40, \"tabWidth\": 0, \"zoom\": -50, \"newEnc\": 9}", 32, 1, -20, 6},
        {L"{\"fontSize\": 3, \"tabWidth\": 17, \"zoom\": 41, \"newEnc\": -1}", 8, 16, 40, 0},
        {L"{\"fontSize\": 20, \"tabWidth\": 8, \"zoom\": -7, \"newEnc\": 5}", 20, 8, -7, 5},
        // A value that is no number is taken as absent: each keeps its initial value.
        {L"{\"fontSize\": \"20\", \"tabWidth\": null, \"zoom\": true, \"newEnc\": [5]}", 11, 2, 0, 0},
        // Beyond the int range saturates before clamping.
        {L"{\"fontSize\": 99999999999, \"tabWidth\": -99999999999, \"zoom\": -99999999999, \"newEnc\": 7}", 32, 1, -20, 6},
        {L"{\"fontSize\": 1e30, \"tabWidth\": -1e30, \"zoom\": 99999999999999999999999, \"newEnc\": -0}", 32, 1, 40, 0},
        // A fraction is cut toward zero; an exponent counts.
        {L"{\"fontSize\": 12.9, \"tabWidth\": 1e1, \"zoom\": -3.7, \"newEnc\": 0.5E1}", 12, 10, -3, 5},
    };
    for (const Case& c : cases) {
        EditorSettings s = Parsed(c.text);
        // Narrow(c.text) tags each failure with the row's input, so a failing case can be told
        // apart from the others in the table.
        EXPECT_EQ(s.EditorFontSize, c.fontSize) << Narrow(c.text);
        EXPECT_EQ(s.EditorTabWidth, c.tabWidth) << Narrow(c.text);
        EXPECT_EQ(s.Zoom, c.zoom) << Narrow(c.text);
        EXPECT_EQ(s.NewFileEncoding, c.newEnc) << Narrow(c.text);
    }
}

// Only a lowercase literal true gives 1, with any spaces, tabs or CR LF between name, colon and
// value. True, "true", false, an absent member and a missing colon all give 0. The start is 1, so
// a 0 shows the flag is reset from the text rather than kept.
TEST(SettingsJsonParse, WordWrapNeedsTheValueTrue) {
    struct Case {
        const wchar_t* text;
        int wrap;
    } cases[] = {
        {L"{\"wrap\": true}", 1}, {L"{\"wrap\":true}", 1}, {L"{\"wrap\" :\r\n\ttrue}", 1},
        {L"{\"wrap\": True}", 0}, {L"{\"wrap\": \"true\"}", 0}, {L"{\"wrap\": false}", 0}, {L"{}", 0},
        {L"{\"wrap\" true}", 0},
    };
    for (const Case& c : cases) {
        EditorSettings start;
        start.WordWrap = 1;
        EXPECT_EQ(Parsed(c.text, start).WordWrap, c.wrap) << Narrow(c.text);
    }
}

// A store edited by hand or by another JSON tool: the members are read however they are spaced,
// so the next save does not put the values the user wrote back to the old ones.
TEST(SettingsJsonParse, MembersAreReadHoweverTheyAreSpaced) {
    // Both texts hold the same values. The first is compact with no whitespace; the second lists
    // the members in reverse order, with CR LF, tabs and spaces around the colons and commas.
    const wchar_t* const texts[] = {
        L"{\"fontSize\":20,\"tabWidth\":8,\"zoom\":-2,\"wrap\":true,\"newEnc\":1,\"fontFace\":\"Arial\","
        L"\"recent\":[\"C:\\\\a.txt\",\"C:\\\\b.txt\"]}",
        L"{\r\n\t\"recent\" : [ \"C:\\\\a.txt\" ,\r\n \"C:\\\\b.txt\" ],\r\n\t\"fontFace\" :\t\"Arial\",\r\n"
        L"\t\"newEnc\" : 1,\r\n\t\"wrap\"\r\n: true,\r\n\t\"zoom\"  :  -2,\r\n\t\"tabWidth\":\t8,\r\n\t\"fontSize\" :20\r\n}\r\n",
    };
    for (const wchar_t* text : texts) {
        EditorSettings start;
        // The start face is Courier, not the default, so reading Arial proves the face came from
        // the text.
        start.EditorFontFace = L"Courier";
        EditorSettings s = Parsed(text, start);
        EXPECT_EQ(s.EditorFontSize, 20) << Narrow(text);
        EXPECT_EQ(s.EditorTabWidth, 8);
        EXPECT_EQ(s.Zoom, -2);
        EXPECT_EQ(s.WordWrap, 1);
        EXPECT_EQ(s.NewFileEncoding, 1);
        EXPECT_EQ(s.EditorFontFace, L"Arial");
        EXPECT_EQ(s.RecentFiles, (std::vector<std::wstring>{L"C:\\a.txt", L"C:\\b.txt"}));
    }
    // A name without its colon, or a face that is no string, leaves the value as it was.
    EditorSettings start;
    // In this text "fontSize" first appears as the string value of member x, and later without a
    // colon; neither is read as the member. fontFace 5 is a number, not a string, so both 13 and
    // Courier survive.
    start.EditorFontSize = 13;
    start.EditorFontFace = L"Courier";
    EditorSettings s = Parsed(L"{\"x\": \"fontSize\", \"fontFace\": 5, \"fontSize\" 20}", start);
    EXPECT_EQ(s.EditorFontSize, 13);
    EXPECT_EQ(s.EditorFontFace, L"Courier");
}

TEST(SettingsJsonParse, FontFaceCasesAndEmptyTextKeepValues) {
    // An empty face string is accepted and replaces Consolas.
    EXPECT_EQ(Parsed(L"{\"fontFace\": \"\"}").EditorFontFace, L"");
    EXPECT_EQ(Parsed(L"{\"fontFace\": \"Fira Code\"}").EditorFontFace, L"Fira Code");
    // A face string with no closing quote is dropped whole, leaving the default Consolas.
    EXPECT_EQ(Parsed(L"{\"fontFace\": \"Open").EditorFontFace, L"Consolas") << "no closing quote keeps the face";
    EXPECT_EQ(Parsed(L"{\"fontFace\": \"a\\/b\\\\x\\u0041\\t\"}").EditorFontFace, L"a/b\\xA\t");
    EXPECT_EQ(Parsed(L"{\"fontFace\": \"a\\xb\"}").EditorFontFace, L"Consolas") << "an unknown escape is damage";

    EditorSettings start;
    start.EditorFontSize = 20;
    start.WordWrap = 1;
    start.RecentFiles = {L"C:\\kept.txt"};
    // For empty text the font size keeps its start value of 20, yet WordWrap falls to 0 and the
    // stale recent entry is gone. The wrap flag and the list are rebuilt from the text, not kept.
    EditorSettings s = Parsed(L"", start);
    EXPECT_EQ(s.EditorFontSize, 20);
    EXPECT_EQ(s.WordWrap, 0);
    EXPECT_TRUE(s.RecentFiles.empty());
}

TEST(SettingsJsonParse, RecentListTakesTenNonEmptyEntriesAndReadsPastBrackets) {
    // The list opens with an empty string, then twelve paths each followed by an empty string,
    // then "last". Empty strings are skipped and reading stops after ten entries, so f1..f10
    // remain while f11, f12 and last are dropped.
    std::wstring text = L"{\n  \"recent\": [\"\", ";
    for (int i = 1; i <= 12; ++i) text += L"\"C:\\\\f" + std::to_wstring(i) + L".txt\", \"\", ";
    text += L"\"last\"]\n}";
    EditorSettings s = Parsed(text);
    ASSERT_EQ(s.RecentFiles.size(), 10u);
    EXPECT_EQ(s.RecentFiles.front(), L"C:\\f1.txt");
    EXPECT_EQ(s.RecentFiles.back(), L"C:\\f10.txt");

    // A ] inside a quoted path does not end the list; the bracket only ends the list outside a
    // string.
    s = Parsed(L"{\"recent\": [ \"C:\\\\x]y\\\\a.txt\", \"C:\\\\b.txt\" ]}");
    EXPECT_EQ(s.RecentFiles, (std::vector<std::wstring>{L"C:\\x]y\\a.txt", L"C:\\b.txt"}));

    // Duplicates stay; a list cut short keeps the entries read whole; a list that is no list
    // gives none, and so do items that are no strings.
    EXPECT_EQ(Parsed(L"{\"recent\": [\"a\", \"a\"]}").RecentFiles.size(), 2u);
    // Without a closing bracket, both whole strings are still kept. In the next case "b] never
    // closes its quote, so only "a" remains.
    EXPECT_EQ(Parsed(L"{\"recent\": [\"a\", \"b\"").RecentFiles, (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(Parsed(L"{\"recent\": [\"a\", \"b]").RecentFiles, (std::vector<std::wstring>{L"a"}));
    EXPECT_TRUE(Parsed(L"{\"recent\": \"a\"}").RecentFiles.empty());
    // Strings nested inside an inner array or an object are not taken either, so this list stays
    // empty.
    EXPECT_TRUE(Parsed(L"{\"recent\": [1, null, [\"a\"], {\"p\": \"b\"}]}").RecentFiles.empty());
}

// Values at the range edges (tabWidth 16, zoom -20, newEnc 6) and strings holding backslashes,
// quotes, text that looks like escapes, brackets and non-ASCII characters must come back unchanged
// after Format and then Parse.
TEST(SettingsJsonParse, SavingThenLoadingReproducesEveryValue) {
    EditorSettings saved;
    saved.EditorFontSize = 17;
    saved.EditorTabWidth = 16;
    saved.Zoom = -20;
    saved.WordWrap = 1;
    saved.NewFileEncoding = 6;
    saved.EditorFontFace = L"Face \\ with \"quotes\" \\\" and \\/ slash 等宽";
    saved.RecentFiles = {L"C:\\dir\\\"odd\".txt", L"\\\\server\\share\\x.txt", L"C:\\a]b\\c[d.txt", L"C:/fwd/\\/x"};
    EditorSettings loaded;
    // loaded starts with a stale entry, showing that the parse replaces the list instead of
    // appending to it.
    loaded.RecentFiles = {L"stale"};
    ParseSettingsJson(FormatSettingsJson(saved), loaded);
    EXPECT_EQ(loaded.EditorFontSize, saved.EditorFontSize);
    EXPECT_EQ(loaded.EditorTabWidth, saved.EditorTabWidth);
    EXPECT_EQ(loaded.Zoom, saved.Zoom);
    EXPECT_EQ(loaded.WordWrap, saved.WordWrap);
    EXPECT_EQ(loaded.NewFileEncoding, saved.NewFileEncoding);
    EXPECT_EQ(loaded.EditorFontFace, saved.EditorFontFace);
    EXPECT_EQ(loaded.RecentFiles, saved.RecentFiles);
}

TEST(SettingsJsonText, EscapesBackslashesQuotesAndEveryControlCharacter) {
    EditorSettings s;
    s.EditorFontFace = std::wstring(L"a\\b\"c/\n\t\x01\0z", 11);
    const std::wstring text = FormatSettingsJson(s);
    EXPECT_NE(text.find(L"\"fontFace\": \"a\\\\b\\\"c/\\n\\t\\u0001\\u0000z\"\n"), std::wstring::npos) << Narrow(text);
}

// The cases show reading from a start index: leading whitespace (CR LF included) is skipped, then
// an optional sign, then digits up to the first non-digit. No digits gives 0, and values past the
// int range saturate, so 2147483648 gives INT_MAX and -2147483649 gives INT_MIN.
TEST(SettingsInteger, ReadsLikeTheCLibrary) {
    struct Case {
        const wchar_t* text;
        int value;
    } cases[] = {
        {L"42,", 42}, {L"  \t+7x", 7}, {L"-13", -13}, {L"-", 0}, {L"abc", 0}, {L"", 0},
        {L"2147483647", INT_MAX}, {L"2147483648", INT_MAX}, {L"-2147483648", INT_MIN},
        {L"-2147483649", INT_MIN}, {L"000012", 12}, {L"\r\n5", 5},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadSettingsInteger(c.text, 0), c.value) << Narrow(c.text);
    // The second argument is a start index: at 2 the read begins at "12", and an index past the
    // end of the four-character text gives 0.
    EXPECT_EQ(ReadSettingsInteger(L"x=12", 2), 12);
    EXPECT_EQ(ReadSettingsInteger(L"x=12", 9), 0) << "past the end";
}

TEST(UiIniText, InitialValuesGiveTheGoldenText) {
    // Each key=value line ends in CR LF, in a fixed order. The defaults are lang 4, sidebar 1,
    // status 1 and 0 for everything else.
    EXPECT_EQ(FormatUiIni(UiPrefs{}),
              L"maximized=0\r\nlang=4\r\ntheme=0\r\nscheme=0\r\nsidebar=1\r\nstatus=1\r\noutline=0\r\nvws=0\r\n"
              L"veol=0\r\nvind=0\r\nasv=0\r\narl=0\r\nfindCase=0\r\nfindWord=0\r\nfindRegex=0\r\nfindAllFiles=0\r\n"
              L"findPreserve=0\r\n");
}

TEST(UiIniText, SwitchesAreWrittenAsZeroOrOne) {
    UiPrefs p;
    // Switch fields are written as 1 for any non-zero value (5, 2 and 3 all become 1). lang, theme
    // and scheme are written as the numbers they hold.
    p.StartMaximized = 5;
    p.CurrentUiLanguage = 19;
    p.CurrentUiTheme = 6;
    p.CurrentColorScheme = 10;
    p.SideBarVisible = 0;
    p.StatusBarVisible = 0;
    p.OutlineVisible = 2;
    p.ViewWhitespace = p.ViewLineEndings = p.ViewIndentGuides = p.AutoSaveOnFocusLoss = p.AutoReloadExternalChanges = 1;
    p.FindMatchCase = p.FindWholeWord = p.FindRegex = p.FindAllOpenFiles = p.FindPreserveCase = 3;
    EXPECT_EQ(FormatUiIni(p),
              L"maximized=1\r\nlang=19\r\ntheme=6\r\nscheme=10\r\nsidebar=0\r\nstatus=0\r\noutline=1\r\nvws=1\r\n"
              L"veol=1\r\nvind=1\r\nasv=1\r\narl=1\r\nfindCase=1\r\nfindWord=1\r\nfindRegex=1\r\nfindAllFiles=1\r\n"
              L"findPreserve=1\r\n");
}

TEST(UiIniParse, RoundTripReproducesEveryValue) {
    UiPrefs saved;
    saved.StartMaximized = 1;
    saved.CurrentUiLanguage = 2;
    saved.CurrentUiTheme = 3;
    saved.CurrentColorScheme = 7;
    saved.SideBarVisible = 0;
    saved.OutlineVisible = 1;
    saved.ViewLineEndings = 1;
    saved.AutoReloadExternalChanges = 1;
    saved.FindWholeWord = 1;
    saved.FindAllOpenFiles = 1;
    UiPrefs loaded = ParsedUi(FormatUiIni(saved));
    // Comparing the formatted texts checks every written key at once instead of field by field.
    EXPECT_EQ(FormatUiIni(loaded), FormatUiIni(saved));
}

TEST(UiIniParse, OlderFormHoldsOnlyTheMaximisedState) {
    UiPrefs start;
    start.CurrentUiLanguage = 9;
    start.CurrentUiTheme = 2;
    // A text with no key lines, only a leading 1 or 0, is read as the maximized flag alone, and
    // every other field keeps its start value. The lambda builds the expected result: start with
    // only StartMaximized set to 1.
    UiPrefs p = ParsedUi(L"1", start);
    EXPECT_EQ(p.StartMaximized, 1);
    EXPECT_EQ(p.CurrentUiLanguage, 9);
    EXPECT_EQ(p.CurrentUiTheme, 2);
    EXPECT_EQ(FormatUiIni(p), FormatUiIni([&] { UiPrefs q = start; q.StartMaximized = 1; return q; }()));

    start.StartMaximized = 1;
    EXPECT_EQ(ParsedUi(L"0", start).StartMaximized, 0);
    // A line break alone reads as 0, while a fully empty text leaves the flag at 1.
    EXPECT_EQ(ParsedUi(L"\r\n", start).StartMaximized, 0);
    EXPECT_EQ(ParsedUi(L"", start).StartMaximized, 1) << "an empty text changes nothing";
}

TEST(UiIniParse, OutOfRangeValuesAreIgnored) {
    // Rows imply lang 0..19, theme 0..6 and scheme 0..10, with out-of-range values ignored. For
    // switches a negative value is ignored but any value above 1 becomes 1. A value with no digits
    // reads as 0. The key must be followed at once by = and is case-sensitive, yet it matches as
    // the tail of a longer word.
    struct Case {
        const wchar_t* text;
        // A pointer to member lets one table check different int fields of UiPrefs.
        int UiPrefs::*field;
        int start, expected;
    } cases[] = {
        {L"lang=25\r\n", &UiPrefs::CurrentUiLanguage, 4, 4},
        {L"lang=-1\r\n", &UiPrefs::CurrentUiLanguage, 4, 4},
        {L"lang=3\r\n", &UiPrefs::CurrentUiLanguage, 4, 3},
        {L"lang=19\r\n", &UiPrefs::CurrentUiLanguage, 4, 19},
        {L"theme=-1\r\n", &UiPrefs::CurrentUiTheme, 2, 2},
        {L"theme=7\r\n", &UiPrefs::CurrentUiTheme, 2, 2},
        {L"theme=6\r\n", &UiPrefs::CurrentUiTheme, 2, 6},
        {L"scheme=11\r\n", &UiPrefs::CurrentColorScheme, 1, 1},
        {L"scheme=10\r\n", &UiPrefs::CurrentColorScheme, 1, 10},
        {L"sidebar=-1\r\n", &UiPrefs::SideBarVisible, 0, 0},
        {L"sidebar=7\r\n", &UiPrefs::SideBarVisible, 0, 1},
        {L"sidebar=0\r\n", &UiPrefs::SideBarVisible, 1, 0},
        {L"maximized=-2\r\n", &UiPrefs::StartMaximized, 1, 1},
        {L"maximized=9\r\n", &UiPrefs::StartMaximized, 0, 1},
        {L"findPreserve=x\r\n", &UiPrefs::FindPreserveCase, 1, 0},
        {L"status=\r\n", &UiPrefs::StatusBarVisible, 1, 0},
        // The key text is found anywhere, also as the tail of a longer word.
        {L"slang=5\r\n", &UiPrefs::CurrentUiLanguage, 4, 5},
        {L"lang = 5\r\n", &UiPrefs::CurrentUiLanguage, 4, 4},
        {L"Lang=5\r\n", &UiPrefs::CurrentUiLanguage, 4, 4},
    };
    for (const Case& c : cases) {
        UiPrefs start;
        // Each row sets only its own field, so the other fields stay at their defaults.
        start.*c.field = c.start;
        UiPrefs p = ParsedUi(c.text, start);
        EXPECT_EQ(p.*c.field, c.expected) << Narrow(c.text);
        // Every other value is untouched.
        p.*c.field = c.start;
        // The checked field is reset to its start value before formatting, so equal texts show the
        // parse changed no other field.
        EXPECT_EQ(FormatUiIni(p), FormatUiIni(start)) << Narrow(c.text);
    }
}

TEST(RecentFilesList, NewestFirstWithoutDuplicatesAndAtMostTen) {
    std::vector<std::wstring> list = {L"C:\\a", L"C:\\b", L"C:\\c", L"C:\\d"};
    // An entry already in the list moves to the front instead of being added again, and the others
    // keep their order.
    PushRecentFile(list, L"C:\\c");
    EXPECT_EQ(list, (std::vector<std::wstring>{L"C:\\c", L"C:\\a", L"C:\\b", L"C:\\d"}));

    // The match is case-sensitive, so C:\A is a new entry beside C:\a.
    PushRecentFile(list, L"C:\\A");
    EXPECT_EQ(list.size(), 5u) << "letter case makes a second entry";
    EXPECT_EQ(list[0], L"C:\\A");

    // An empty path is ignored.
    PushRecentFile(list, L"");
    EXPECT_EQ(list.size(), 5u);

    list.clear();
    // The eleventh push drops the entry at the back, keeping the count at ten.
    for (int i = 1; i <= 11; ++i) PushRecentFile(list, L"C:\\f" + std::to_wstring(i));
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front(), L"C:\\f11");
    EXPECT_EQ(list.back(), L"C:\\f2") << "the oldest is dropped";
}

TEST(RecentFilesList, SubmenuEntries) {
    // An empty list gives a single placeholder entry with Id 800 and the given caption.
    std::vector<SubmenuEntry> empty = RecentFilesSubmenuEntries({}, L"(No recent files)", L"Clear List");
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].Id, 800);
    EXPECT_EQ(empty[0].Label, L"(No recent files)");
    EXPECT_FALSE(empty[0].Separator);

    // Files get Id 800 plus their index and the label "n path" counted from 1. A separator with Id
    // 0 and the clear entry with Id 820 follow.
    std::vector<SubmenuEntry> three =
        RecentFilesSubmenuEntries({L"C:\\x.txt", L"D:\\y.cpp", L"E:\\z"}, L"(No recent files)", L"Clear List");
    ASSERT_EQ(three.size(), 5u);
    const wchar_t* labels[] = {L"1 C:\\x.txt", L"2 D:\\y.cpp", L"3 E:\\z"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(three[i].Id, 800 + i);
        EXPECT_EQ(three[i].Label, labels[i]);
        EXPECT_FALSE(three[i].Separator);
        EXPECT_TRUE(three[i].ShortcutText.empty());
    }
    EXPECT_EQ(three[3].Id, 0);
    EXPECT_TRUE(three[3].Separator);
    EXPECT_TRUE(three[3].Label.empty());
    EXPECT_EQ(three[4].Id, 820);
    EXPECT_EQ(three[4].Label, L"Clear List");

    std::vector<std::wstring> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back(L"C:\\f" + std::to_wstring(i));
    // Twelve paths give ten file entries plus the separator and the clear entry, twelve in all.
    // Numbering reaches two digits ("10 C:\f9").
    std::vector<SubmenuEntry> capped = RecentFilesSubmenuEntries(twelve, L"-", L"+");
    ASSERT_EQ(capped.size(), 12u);
    EXPECT_EQ(capped[9].Label, L"10 C:\\f9");
}

TEST(RecentFilesList, CaptionsInEnglishAndGerman) {
    // Localized reads the language from the global UiIni, so the value is saved here and restored
    // at the end to keep other tests on the language they expect.
    int saved = UiIni.CurrentUiLanguage;
    UiIni.CurrentUiLanguage = UiEnglish;
    EXPECT_STREQ(Localized(NoRecentFilesCaption, 0), L"(No recent files)");
    EXPECT_STREQ(Localized(ClearRecentFilesCaption, 0), L"Clear List");
    UiIni.CurrentUiLanguage = UiGerman;
    EXPECT_STREQ(Localized(ClearRecentFilesCaption, 0), L"Liste leeren");
    UiIni.CurrentUiLanguage = saved;
}

// With the portable marker the exe folder is used. Otherwise the application-data folder plus the
// app's folder name and a backslash is used, adding a separator only when the folder lacks one (/
// counts too). Empty application data falls back to the exe folder; an empty exe folder falls back
// to application data even when portable; both empty give empty.
TEST(SettingsFolderChoice, PortableMarkerApplicationDataAndFallbacks) {
    struct Case {
        const wchar_t* exe;
        bool portable;
        const wchar_t* appData;
        const wchar_t* folder;
    } cases[] = {
        {L"C:\\Tools\\Tarvelo\\", true, L"C:\\Users\\u\\AppData\\Roaming", L"C:\\Tools\\Tarvelo\\"},
        {L"C:\\Tools\\Tarvelo\\", false, L"C:\\Users\\u\\AppData\\Roaming", L"C:\\Users\\u\\AppData\\Roaming\\Tarvelo\\"},
        {L"C:\\Tools\\Tarvelo\\", false, L"C:\\Roaming\\", L"C:\\Roaming\\Tarvelo\\"},
        {L"C:\\Tools\\Tarvelo\\", false, L"C:/Roaming/", L"C:/Roaming/Tarvelo\\"},
        {L"C:\\Tools\\Tarvelo\\", false, L"", L"C:\\Tools\\Tarvelo\\"},
        {L"", true, L"C:\\Roaming", L"C:\\Roaming\\Tarvelo\\"},
        {L"", false, L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseSettingsFolder(c.exe, c.portable, c.appData), c.folder) << Narrow(c.exe) << Narrow(c.appData);
}

TEST(SettingsFolderChoice, FolderOfAnExecutablePath) {
    EXPECT_EQ(FolderOfPath(L"C:\\Program Files\\Tarvelo\\tarvelo.exe"), L"C:\\Program Files\\Tarvelo\\");
    EXPECT_EQ(FolderOfPath(L"Z:/tmp/app/tarvelo.exe"), L"Z:/tmp/app/");
    EXPECT_EQ(FolderOfPath(L"\\\\?\\C:\\long\\tarvelo.exe"), L"\\\\?\\C:\\long\\");
    EXPECT_EQ(FolderOfPath(L"tarvelo.exe"), L"") << "a bare name has no folder";
    EXPECT_EQ(FolderOfPath(L""), L"");
}

TEST(SettingsFolderChoice, LongFoldersTakeTheExtendedLengthForm) {
    // Each long folder here is 244 characters, past what plain paths hold.
    std::wstring deep = L"C:\\" + std::wstring(240, L'd') + L"\\";
    std::wstring share = L"\\\\server\\share\\" + std::wstring(240, L's') + L"\\";
    struct Case {
        std::wstring folder, expected;
    } cases[] = {
        {L"C:\\Tools\\Tarvelo\\", L"C:\\Tools\\Tarvelo\\"},
        {deep, L"\\\\?\\" + deep},
        {L"C:/" + std::wstring(240, L'd') + L"/", L"\\\\?\\" + deep},
        {L"\\\\?\\" + deep, L"\\\\?\\" + deep},
        {share, L"\\\\?\\UNC\\server\\share\\" + std::wstring(240, L's') + L"\\"},
        {L"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(ExtendedLengthFolder(c.folder), c.expected) << Narrow(c.folder);
}
