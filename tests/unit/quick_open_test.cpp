// Quick open without windows: command labels and fuzzy filtering, the routing of go-to-anything
// prefixes, what Enter does, the go-to box's numbers, file matching, symbols and text-hit rows.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "editor/languages.h"
#include "search/quick_open.h"
#include "search/text_regex.h"
#include "support/test_support.h"
#include "ui/commands.h"
#include "ui/menu_model.h"
#include "ui/palette_commands.h"
#include "ui/side_bar.h"

namespace {

// The menu model in a language, restored afterwards.
class PaletteLabels : public testing::Test {
protected:
    // Copies the three globals that UseLanguage overwrites, so TearDown can put back what the
    // other tests expect.
    void SetUp() override {
        savedMenus = Menus;
        savedLists = SubmenuLists;
        savedLanguage = UiIni.CurrentUiLanguage;
        UseLanguage(UiEnglish);
    }
    void TearDown() override {
        Menus = savedMenus;
        SubmenuLists = savedLists;
        UiIni.CurrentUiLanguage = savedLanguage;
    }
    // Rebuilds the menus from the English tables and relabels them into the chosen language, so
    // CommandLabel reads labels in that language.
    static void UseLanguage(int language) {
        UiIni.CurrentUiLanguage = language;
        Menus = EnglishMenus();
        SubmenuLists = EnglishSubmenuLists();
        RelabelMenuModel(Menus, SubmenuLists, language, false, false);
    }
    // One row per id in PaletteCommandIds, in table order; the filter tests compare against this
    // order.
    static std::vector<PaletteItem> AllCommands() {
        std::vector<PaletteItem> all;
        for (int id : PaletteCommandIds) all.push_back({CommandLabel(id), id, L""});
        return all;
    }
    // For command rows, kind is the command id, so comparing id lists checks both which rows are
    // present and in what order.
    static std::vector<int> Ids(const std::vector<PaletteItem>& rows) {
        std::vector<int> ids;
        for (const PaletteItem& row : rows) ids.push_back(row.kind);
        return ids;
    }
    std::vector<Menu> savedMenus;
    std::vector<std::vector<SubmenuEntry>> savedLists;
    int savedLanguage = UiEnglish;
};

}  // namespace

// Commands missing from the menus still get a label: the shortcut in parentheses where there is
// one, or a menu title and dash prefix, as for the palette itself.
TEST_F(PaletteLabels, CommandsWithoutAMenuItemHaveNamesOfTheirOwn) {
    struct Case {
        int id;
        const wchar_t* label;
    } cases[] = {
        {CmdNewFile, L"New File (Ctrl+N)"},
        {CmdUndo, L"Undo (Ctrl+Z)"},
        {CmdUpperCase, L"Upper Case (Ctrl+Shift+Alt+U)"},  // from the text-tools submenu
        {CmdCommandPalette, L"Tools \u2014 Command Palette"},
        {CmdNextTab, L"Next Tab (Ctrl+Tab)"},
        {CmdPreviousTab, L"Previous Tab (Ctrl+Shift+Tab)"},
        {CmdExpandSelection, L"Expand Selection (Ctrl+Shift+Space)"},
        {CmdSelectFirstLineOrWord, L"Select Word or First Line (Ctrl+Shift+U)"},
        {CmdCollapseSelections, L"Collapse Selections"},
        {CmdSplitSelectionIntoLines, L"Split Selection into Lines (Ctrl+Shift+L)"},
        {CmdGotoFile, L"Goto File"},
        {CmdEditKeyBindingsFile, L"Key Bindings File"},
    };
    for (const Case& c : cases) EXPECT_EQ(CommandLabel(c.id), c.label) << c.id;
    // Every row says what it runs: none is the bare menu title, and none runs nothing.
    for (int language = 0; language < UiLanguageCount; ++language) {
        // Every language is checked, because a label that falls back to the bare Tools caption, or
        // an id that routes nowhere, would make a palette row look valid but do nothing.
        UseLanguage(language);
        for (int id : PaletteCommandIds) {
            EXPECT_NE(CommandLabel(id), Localized(MenuTitleCaptions, TitleTools)) << language << " " << id;
            EXPECT_NE(RouteCommand(id).Kind, RouteNothing) << id;
        }
    }

    // German labels are built from the German tools caption, a dash and the German palette name.
    // The final check shows that labels really change with the language.
    UseLanguage(UiGerman);
    EXPECT_EQ(CommandLabel(CmdCommandPalette),
              std::wstring(MenuTitleCaptions[UiGerman][TitleTools]) + L" \u2014 " +
                  PaletteCommandNames[UiGerman][PaletteNameCommandPalette]);
    EXPECT_NE(CommandLabel(CmdNewFile), L"New File (Ctrl+N)");
}

TEST_F(PaletteLabels, OwnTextTablesAreFilledInEveryLanguage) {
    EXPECT_STREQ(GoToBoxTexts[UiEnglish][GoToBoxLabel], L"Line:");
    EXPECT_STREQ(GoToBoxTexts[UiEnglish][GoToBoxButton], L"Go");
    const wchar_t* names[] = {L"Command Palette", L"Build", L"Cancel Build", L"Record Macro", L"Playback Macro"};
    // Names are compared in the index order of PaletteCommandNames, so reordering the table breaks
    // this check.
    for (size_t k = 0; k < PaletteCommandNameCount; ++k) EXPECT_STREQ(PaletteCommandNames[UiEnglish][k], names[k]);
    for (int row = 0; row < UiLanguageCount; ++row) {
        // k < 2 covers the label and the button entry of the go-to box.
        for (int k = 0; k < 2; ++k) EXPECT_GT(wcslen(GoToBoxTexts[row][k]), 0u) << row;
        for (size_t k = 0; k < PaletteCommandNameCount; ++k) EXPECT_GT(wcslen(PaletteCommandNames[row][k]), 0u) << row;
        for (size_t k = 0; k < PaletteOwnNameCount; ++k) EXPECT_GT(wcslen(PaletteOwnCommandNames[row][k]), 0u) << row;
    }
}

TEST_F(PaletteLabels, FilteringPutsSubstringMatchesFirstThenInOrderMatches) {
    const std::vector<PaletteItem> all = AllCommands();
    // The fixed count of 66 catches commands added to or dropped from the palette table. An empty
    // query keeps every row in table order.
    ASSERT_EQ(all.size(), 66u);
    EXPECT_EQ(Ids(FilterCommandItems(all, L"")), Ids(all));

    // "fi": labels containing fi, in table order, then those with an f and later an i.
    const std::vector<PaletteItem> fi = FilterCommandItems(all, L"fi");
    // Counts the leading rows whose folded label contains "fi". Every row after that must be an
    // in-order match only, which proves the two groups are not interleaved.
    size_t substring = 0;
    while (substring < fi.size() && FoldAscii(fi[substring].label).find(L"fi") != std::wstring::npos) ++substring;
    ASSERT_GT(substring, 0u);
    ASSERT_LT(substring, fi.size());
    for (size_t k = substring; k < fi.size(); ++k) {
        EXPECT_EQ(FoldAscii(fi[k].label).find(L"fi"), std::wstring::npos) << Narrow(fi[k].label);
        EXPECT_TRUE(MatchesInOrder(FoldAscii(fi[k].label), L"fi"));
    }
    EXPECT_EQ(fi[0].kind, CmdNewFile);  // "New File (Ctrl+N)"
    auto position = [&](int id) {
        for (size_t k = 0; k < fi.size(); ++k)
            if (fi[k].kind == id) return static_cast<int>(k);
        return -1;
    };
    EXPECT_LT(position(CmdFind), position(CmdFindNext));              // table order within a pass
    // Exactly one row matches only in order: the distraction-free toggle, where an f precedes the
    // i of its shortcut.
    EXPECT_EQ(fi.size(), substring + 1);
    EXPECT_EQ(position(CmdToggleDistractionFree), static_cast<int>(substring));  // f ... (sh)i(ft+F11)
    // Undo has no f at all, so it is filtered out.
    EXPECT_EQ(position(CmdUndo), -1);

    // One character: substring only, and the ASCII case of the query does not matter.
    const std::vector<PaletteItem> upper = FilterCommandItems(all, L"Z");
    EXPECT_EQ(Ids(upper), Ids(FilterCommandItems(all, L"z")));
    for (const PaletteItem& row : upper) EXPECT_NE(FoldAscii(row.label).find(L"z"), std::wstring::npos);
    EXPECT_TRUE(FilterCommandItems(all, L"qqq").empty());
}

// A prefix counts only as the very first character, so a leading space keeps the query a file
// search. A leading colon sends an empty file query, because the line number is used by Enter and
// not by the list.
TEST(QuickOpenRouting, PrefixesChooseTheSource) {
    struct Case {
        const wchar_t* query;
        QuerySource source;
        const wchar_t* passed;
    } cases[] = {
        {L"", QuerySourceFiles, L""},         {L":15", QuerySourceFiles, L""},
        {L":", QuerySourceFiles, L""},        {L"@main", QuerySourceSymbols, L"main"},
        {L"@", QuerySourceSymbols, L""},      {L"#needle x", QuerySourceText, L"needle x"},
        {L"#", QuerySourceText, L""},         {L"abc", QuerySourceFiles, L"abc"},
        {L" @x", QuerySourceFiles, L" @x"},   {L"a:1", QuerySourceFiles, L"a:1"},
    };
    for (const Case& c : cases) {
        const QueryRoute route = RouteGoToAnythingQuery(c.query);
        EXPECT_EQ(route.source, c.source) << Narrow(c.query);
        EXPECT_EQ(route.query, c.passed) << Narrow(c.query);
    }
}

// In go-to-anything, a colon query goes to the line when the selected row opens a file or is a
// hint. A text-hit row is executed instead. An "@" query finds text when a hint is selected but
// runs a symbol row. The command palette always executes the row, even for ":5".
TEST(QuickOpenRouting, EnterTakesTheLineAndTextShortcutsOnlyOutsideThePalette) {
    struct Case {
        int mode;
        int kind;
        const wchar_t* query;
        EnterAction action;
    } cases[] = {
        {PaletteModeGoToAnything, PaletteItemOpenFile, L":15", EnterGoToLine},
        {PaletteModeGoToAnything, PaletteItemHint, L":42", EnterGoToLine},
        {PaletteModeGoToAnything, PaletteItemHint, L"@main", EnterFindText},
        {PaletteModeGoToAnything, PaletteItemGoToLine, L"@main", EnterExecuteRow},  // a symbol row
        {PaletteModeGoToAnything, PaletteItemTextHit, L":3", EnterExecuteRow},
        {PaletteModeGoToAnything, PaletteItemOpenFile, L"abc", EnterExecuteRow},
        {PaletteModeGoToAnything, PaletteItemOpenFile, L"", EnterExecuteRow},
        {PaletteModeGoToSymbol, PaletteItemHint, L":7", EnterGoToLine},
        {PaletteModeGoToSymbol, PaletteItemHint, L"@x", EnterFindText},
        {PaletteModeCommands, CmdGotoLine, L":5", EnterExecuteRow},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnterActionFor(c.mode, c.kind, c.query), c.action) << c.mode << " " << Narrow(c.query);
}

// Skips leading whitespace, takes an optional sign and reads decimal digits until the first other
// character. So "0x1f" stops at x and gives 0, and an overflowing number clamps to INT_MAX.
TEST(QuickOpenNumbers, LinesAreReadLikeTheCLibrary) {
    struct Case {
        const wchar_t* text;
        int value;
    } cases[] = {
        {L"15", 15},  {L"  7", 7},     {L"12abc", 12}, {L"0x1f", 0},          {L"", 0},
        {L"abc", 0},  {L"-3", -3},     {L"+8", 8},     {L"99999999999", INT_MAX}, {L"\t 42 ", 42},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseLeadingInt(c.text), c.value) << Narrow(c.text);
}

// Surrounding whitespace is trimmed. The text is hex with a 0x prefix or any hex letter, otherwise
// decimal. Results past the end clamp to size - 1, but an empty document gives 0. Signs, inner
// spaces, stray letters and blank text are rejected. Offsets beyond 2^31 and 2^32 must come
// through whole.
TEST(QuickOpenNumbers, HexOffsetsAreParsedAndKeptInsideTheDocument) {
    struct Case {
        const wchar_t* text;
        uint64_t size;
        bool valid;
        int64_t offset;
    } cases[] = {
        {L" FF ", 1000, true, 255},
        {L"\tff\t", 1000, true, 255},
        {L"1f", 1000, true, 31},
        {L"0x1f", 1000, true, 31},
        {L"0X1F", 1000, true, 31},
        {L"10", 1000, true, 10},      // decimal unless a hex letter shows
        {L"0x10", 1000, true, 16},
        {L"0", 1000, true, 0},
        {L"5000", 1000, true, 999},   // beyond the end: the last byte
        {L"0xFFFFFFFFFFFFFFFFFFFF", 1000, true, 999},
        {L"0xFFFFFFFFFF", 1ull << 40, true, 0xFFFFFFFFFF},
        {L"0x80000005", 3ull << 30, true, 0x80000005},   // past 2^31
        {L"2147483653", 3ull << 30, true, 2147483653},
        {L"0x100001234", 5ull << 30, true, 0x100001234}, // past 2^32
        {L"4294967312", 5ull << 30, true, 4294967312},
        {L"0x7FFFFFFF", 5ull << 30, true, 0x7FFFFFFF},
        {L"0x200000000", 5ull << 30, true, (5ll << 30) - 1},  // beyond the end: the last byte
        {L"7", 0, true, 0},           // an empty document: offset 0, never -1
        {L"1g", 1000, false, 0},
        {L"0x", 1000, false, 0},
        {L"0xg", 1000, false, 0},
        {L"12 34", 1000, false, 0},
        {L"-1", 1000, false, 0},
        {L"", 1000, false, 0},
        {L"   ", 1000, false, 0},
    };
    for (const Case& c : cases) {
        // Starts at -5 so a valid parse has to overwrite it. On rejected texts the offset is not
        // checked.
        int64_t offset = -5;
        EXPECT_EQ(ParseGoToOffset(c.text, c.size, &offset), c.valid) << Narrow(c.text);
        if (c.valid) {
            EXPECT_EQ(offset, c.offset) << Narrow(c.text);
        }
    }
}

TEST(QuickOpenNumbers, TextHitDataRoundTrips) {
    // Row data is "tab:", the tab number, a U+0001 separator and the line, so ParseTextHitData can
    // tell it apart from a file path.
    EXPECT_EQ(FormatTextHitData(3, 120), std::wstring(L"tab:3") + L'\x0001' + L"120");
    int tab = -1, line = -1;
    ASSERT_TRUE(ParseTextHitData(FormatTextHitData(12, 7), &tab, &line));
    EXPECT_EQ(tab, 12);
    EXPECT_EQ(line, 7);
    EXPECT_FALSE(ParseTextHitData(L"C:\\x.txt", &tab, &line));
}

// Kind 1 is a substring match of the folded name, 2 an in-order match, 0 neither. The query is
// already folded, but the name is not, as "Main.CPP" shows. An empty query matches everything as a
// substring.
TEST(GoToFile, NamesMatchByFoldedSubstringOrInOrder) {
    struct Case {
        const wchar_t* name;
        const wchar_t* foldedQuery;
        int kind;
    } cases[] = {
        {L"ABC.txt", L"abc", 1},   {L"a_b_c.txt", L"abc", 2}, {L"xyz.txt", L"abc", 0}, {L"any", L"", 1},
        {L"main.cpp", L"mcp", 2},  {L"main.cpp", L"pcm", 0},  {L"Main.CPP", L"mcp", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassifyFileName(c.name, c.foldedQuery), c.kind) << Narrow(c.name);
    // The label is the file name, a dash set off by two spaces on each side, and the full path.
    EXPECT_EQ(GoToFileLabel(L"C:\\src\\main.cpp"), L"main.cpp  \u2014  C:\\src\\main.cpp");
}

TEST(GoToFile, DirectMatchesComeBeforeInOrderMatches) {
    const std::wstring root = MakeTempFolder(L"gotofile");
    CreateDirectoryW((root + L"\\sub").c_str(), nullptr);
    WriteFileBytes(root + L"\\a_b_c.txt", "");
    WriteFileBytes(root + L"\\zzz.txt", "");
    WriteFileBytes(root + L"\\sub\\ABC.txt", "");
    // ABC.txt in the subfolder comes first although it is deeper, because direct matches precede
    // in-order ones. The empty query lists the three files but no folders, a missing root gives
    // nothing, and a trailing separator changes nothing.
    const std::vector<std::wstring> paths = CollectGoToFilePaths(root, L"abc");
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], root + L"\\sub\\ABC.txt");
    EXPECT_EQ(paths[1], root + L"\\a_b_c.txt");
    EXPECT_TRUE(CollectGoToFilePaths(root, L"nothing").empty());
    EXPECT_EQ(CollectGoToFilePaths(root, L"").size(), 3u);
    EXPECT_TRUE(CollectGoToFilePaths(root + L"\\missing", L"").empty());
    EXPECT_EQ(CollectGoToFilePaths(root + L"\\", L"abc"), paths);  // a folder given with its separator
}

TEST(GoToFile, TheWalkStopsAtTheFirstFolderBoundaryAfter4000Entries) {
    const std::wstring root = MakeTempFolder(L"gotofile-big");
    const std::wstring big = root + L"\\big";
    CreateDirectoryW(big.c_str(), nullptr);
    CreateDirectoryW((big + L"\\deeper").c_str(), nullptr);
    WriteFileBytes(big + L"\\deeper\\deep.txt", "");
    for (int k = 0; k < 4100; ++k) WriteFileBytes(big + L"\\f" + std::to_wstring(k) + L".txt", "");
    // root: 1 entry; big: 4101 entries read to its end although the count passes 4000 (and the
    // 400 matches) inside it; deeper is never opened.
    const std::vector<std::wstring> paths = CollectGoToFilePaths(root, L"");
    // 4100 is every file in big, so the limit never cuts a folder short.
    EXPECT_EQ(paths.size(), 4100u);
    for (const std::wstring& path : paths) EXPECT_EQ(path.find(L"deep.txt"), std::wstring::npos);
}

TEST(GoToFile, NoOpenFolderGivesTheHint) {
    const std::wstring saved = OpenedFolder;
    OpenedFolder.clear();
    // With no folder open, any query gives a single hint row carrying the no-folder message.
    BuildGoToFileItems(L"abc");
    ASSERT_EQ(PaletteItems.size(), 1u);
    EXPECT_EQ(PaletteItems[0].kind, PaletteItemHint);
    EXPECT_EQ(PaletteItems[0].label, GeneralMessages[UiEnglish][MessageNoFolderHint]);
    OpenedFolder = saved;
}

namespace {

// Calls FindSymbols without a language, so only the line pattern applies. It keeps just each row's
// name and line.
std::vector<std::pair<std::wstring, int>> Symbols(std::wstring_view text, const std::wstring& query = L"") {
    std::vector<std::pair<std::wstring, int>> out;
    for (const SymbolRow& row : FindSymbols(text, query)) out.push_back({row.name, row.line});
    return out;
}

using Rows = std::vector<std::pair<std::wstring, int>>;

}  // namespace

TEST(GoToSymbol, OneSymbolPerLineInEachLanguage) {
    struct Case {
        const char* language;
        const wchar_t* text;
        Rows rows;
    } cases[] = {
        {"C++", L"class Foo : public Bar {\nstruct Point {\nint main(int argc)\nstatic void helper(void) {\n",
         {{L"Bar", 1}, {L"Point", 2}, {L"main", 3}, {L"helper", 4}}},
        {"C++ template", L"template <typename T>\nvector<int> v;\nunsigned long count(x)", {{L"count", 3}}},
        {"C#", L"namespace App {\npublic class Program {\n  private async Task Run() {}", {{L"App", 1}, {L"Program", 2}}},
        {"Java", L"public static void main(String[] args) {", {{L"main", 1}}},
        {"Python", L"class Handler(Base):\n    def run(self):\n    async def fetch(url):\nx = run(1)",
         {{L"Handler", 1}, {L"run", 2}, {L"fetch", 3}}},
        {"JavaScript", L"export async function load() {\nconst add = (a, b) => a + b;\nlet m = new Map();",
         {{L"load", 1}}},
        {"TypeScript", L"interface Shape {\nenum Color {\nfunction id<T>(x: T) {}", {{L"Shape", 1}, {L"Color", 2}, {L"id", 3}}},
        {"Go", L"func main() {\nfunc (s *Server) Start() {\n", {{L"main", 1}}},
        {"Rust", L"pub struct Config {\nfn parse(input: &str) -> Result<T> {\n", {{L"Config", 1}, {L"parse", 2}}},
        {"keyword suffix", L"print value(\nreprint x", {{L"value", 1}}},
        {"no keyword", L"x = foo(1);\ncall(bar);\n", {}},
        {"keyword only", L"int (\nint\t\n", {}},
        {"blank lines count", L"\n\n\nvoid later()\n", {{L"later", 4}}},
        {"last line without a line feed", L"int a;\nint b()", {{L"b", 2}}},
        {"CRLF", L"int a()\r\nint b()\r\n", {{L"a", 1}, {L"b", 2}}},
        // Lines end where the editor ends them, so a row goes to the line it names.
        {"CR only", L"int a(\rint b(\r", {{L"a", 1}, {L"b", 2}}},
        {"mixed line ends", L"x\r\rvoid y()\r\n\nint z(\nint\r w(", {{L"y", 3}, {L"z", 5}}},
        // Names hold the letters and digits of every script.
        {"accented names", L"int caf\u00e9(\nint na\u00efve_x2(", {{L"caf\u00e9", 1}, {L"na\u00efve_x2", 2}}},
        {"Greek, Cyrillic and CJK names", L"def \u03C3\u03CD\u03BD\u03BF\u03BB\u03BF(x):\r\n"
         L"void \u0421\u0447\u0451\u0442() {\r\nfunction \u8BA1\u7B97\u548C(a)",
         {{L"\u03C3\u03CD\u03BD\u03BF\u03BB\u03BF", 1}, {L"\u0421\u0447\u0451\u0442", 2}, {L"\u8BA1\u7B97\u548C", 3}}},
        {"a letter beyond the BMP", L"fn \U0001D465\U0001D466(", {{L"\U0001D465\U0001D466", 1}}},
        {"vowel signs", L"def \u0939\u093F\u0928\u094D\u0926\u0940():", {{L"\u0939\u093F\u0928\u094D\u0926\u0940", 1}}},
        {"a name begins with a letter", L"int \u0663x(\nint _\u0663(", {{L"_\u0663", 2}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Symbols(c.text), c.rows) << c.language;
}

// In a C file go to symbol lists the functions the outline finds, whichever line their return
// type stands on, beside what the pattern finds (a prototype), one row a line.
TEST(GoToSymbol, CFunctionsInEveryStyleAreListed) {
    const std::wstring text =
        L"int prototype(int a);\n"
        L"static int\n"
        L"gnu_style (int a)\n"
        L"{\n"
        L"}\n"
        L"void *with_callback(void *(*fn)(size_t), size_t n)\n"
        L"{\n"
        L"}\n"
        L"struct stats *\n"
        L"make_stats(const char *name,\n"
        L"           int size) {\n"
        L"}\n"
        L"class Foo : public Bar {\n";
    EXPECT_EQ(Symbols(text), (Rows{{L"prototype", 1}, {L"Bar", 13}})) << "the pattern alone";
    std::vector<std::pair<std::wstring, int>> got;
    for (const SymbolRow& row : FindSymbols(text, L"", LangCpp)) got.push_back({row.name, row.line});
    EXPECT_EQ(got, (Rows{{L"prototype", 1}, {L"gnu_style", 3}, {L"with_callback", 6}, {L"make_stats", 10}, {L"Foo", 13}}));
    got.clear();
    for (const SymbolRow& row : FindSymbols(text, L"STAT", LangCpp)) got.push_back({row.name, row.line});
    // The query filters outline rows too: with_callback lacks "stat", so only make_stats remains.
    EXPECT_EQ(got, (Rows{{L"make_stats", 10}}));
    // A text of the same length with another name is read anew.
    std::wstring renamed = text;
    renamed.replace(renamed.find(L"gnu_style"), 9, L"gnu_model");
    got.clear();
    // The length is unchanged, so only a change in content can bring up gnu_model here.
    for (const SymbolRow& row : FindSymbols(renamed, L"gnu", LangCpp)) got.push_back({row.name, row.line});
    EXPECT_EQ(got, (Rows{{L"gnu_model", 3}}));
}

TEST(GoToSymbol, TheQueryFiltersNamesByFoldedSubstring) {
    const wchar_t* text = L"int getValue()\nint setValue()\nint GETTER()\nvoid g_e_t()\n";
    // Filtering is a folded substring test, not in-order, so g_e_t is dropped for "get", and case
    // in the query does not matter.
    EXPECT_EQ(Symbols(text, L"get"), (Rows{{L"getValue", 1}, {L"GETTER", 3}}));
    EXPECT_EQ(Symbols(text, L"GET"), (Rows{{L"getValue", 1}, {L"GETTER", 3}}));
    EXPECT_EQ(Symbols(text, L"value"), (Rows{{L"getValue", 1}, {L"setValue", 2}}));
    EXPECT_TRUE(Symbols(text, L"zzz").empty());
    // The label is the name, three spaces and the line in parentheses.
    EXPECT_EQ(SymbolLabel({L"main", 42}), L"main   (42)");
    // Letters of every script fold.
    const wchar_t* names = L"class \u00C9cole {\nvoid \u03A3\u03C5\u03BD\u03BF\u03BB\u03BF() {\n";
    EXPECT_EQ(Symbols(names, L"\u00E9co"), (Rows{{L"\u00C9cole", 1}}));
    EXPECT_EQ(Symbols(names, L"\u03C3\u03C5\u03BD"), (Rows{{L"\u03A3\u03C5\u03BD\u03BF\u03BB\u03BF", 2}}));
}

// The cheap scan that picks the lines worth matching must never drop a line the pattern
// matches: random documents from the pattern's own pieces, against the pattern on every line.
TEST(GoToSymbol, ThePrefilterAgreesWithThePatternOnEveryLine) {
    // The same pattern FindSymbols matches, compiled directly so each generated line can be
    // checked on its own.
    TextRegexPtr regex = CompileTextRegex(
        L"(?:class|struct|interface|enum|namespace|def|function|func|fn|void|int|bool|float|double|string|char|"
        L"auto|var|let|const|public|private|protected|static|async|inline|virtual|unsigned|long|short)"
        L"\\s+([\\p{L}_][\\p{L}\\p{M}\\p{N}_]*)\\s*[({<]",
        false);
    ASSERT_TRUE(regex);
    // Pieces mix keywords, near-keywords, brackets, every line-end form, other whitespace, and
    // non-ASCII letters, digits and marks, so matches and near misses both occur.
    const wchar_t* pieces[] = {L"int",  L"print", L"fn",  L"def",  L"x",  L"_a1", L"9b", L" ",    L"  ", L"\t",
                               L"(",    L"{",     L"<",   L")",    L":",  L"\n",  L"\r", L"\r\n", L"\f", L"\u00e9",
                               L"class", L"unsigned", L"constant", L"a", L"=", L"\v", L"\u0663", L"\U0001D465",
                               L"\u00A0", L"\u4E2D", L"\u0301", L"\u093F"};
    // A fixed seed makes every run test the same 5000 documents.
    std::mt19937 random(12345);
    int withSymbols = 0;
    for (int doc = 0; doc < 5000; ++doc) {
        std::wstring text;
        const int count = 1 + static_cast<int>(random() % 30);
        for (int k = 0; k < count; ++k) text += pieces[random() % (sizeof(pieces) / sizeof(pieces[0]))];

        Rows expected;
        std::wstring line;
        int number = 1;
        // Matches one finished line and numbers it. An empty line after a line end still takes a
        // number, but trailing text with no end is handled by the final call only if something is
        // there.
        auto finish = [&](bool atLineFeed) {
            if (!atLineFeed && line.empty()) return;
            TextRegexMatch match;
            if (SearchTextRegex(*regex, line, 0, &match) == TextRegexResult::Match)
                expected.push_back({line.substr(match.groupStart[1], match.groupEnd[1] - match.groupStart[1]), number});
            line.clear();
            ++number;
        };
        // Lines end at CR LF, LF or a CR alone.
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == L'\r' || text[i] == L'\n') {
                // CR LF is consumed as one line end, so it advances the number once.
                if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
                finish(true);
            } else {
                line += text[i];
            }
        }
        finish(false);
        // ASSERT stops at the first disagreement and prints that document.
        ASSERT_EQ(Symbols(text), expected) << Narrow(text);
        withSymbols += expected.empty() ? 0 : 1;
    }
    // Without enough matching documents, agreement would show only that misses agree.
    EXPECT_GT(withSymbols, 150);  // the documents exercise matches, not only misses
}

TEST(GoToSymbol, AFiftyThousandCharacterLineIsScannedSafely) {
    const std::wstring name(49990, L'a');
    // A single 49990-character name is still returned whole, followed by the next line's symbol.
    EXPECT_EQ(Symbols(L"int " + name + L"(\nvoid after()"), (Rows{{name, 1}, {L"after", 2}}));
    std::wstring spaced;
    while (spaced.size() < 50000) spaced += L"int a int b ";
    // Fifty thousand characters of keywords with no bracket give no row; only the next line's "ok"
    // is found.
    EXPECT_TRUE(Symbols(spaced + L"\nint ok(").size() == 1);
    std::wstring brackets = L"int " + std::wstring(25000, L'b') + std::wstring(25000, L'(');
    // A long name followed by 25000 brackets must still finish and give exactly one row.
    EXPECT_EQ(Symbols(brackets).size(), 1u);
}

TEST(TextHits, LongLinesShowAWindowAroundTheMatch) {
    struct Case {
        intptr_t lineStart, lineEnd, matchStart, matchEnd;
        TextHitWindow window;
    } cases[] = {
        {0, 200, 150, 155, {0, 200, false, false}},              // short line: whole
        {100, 100 + TextHitWholeLineBytes, 300, 302, {100, 100 + TextHitWholeLineBytes, false, false}},
        {0, 100000, 50000, 50003, {50000 - TextHitContextBefore, 50000 - TextHitContextBefore + TextHitWholeLineBytes, true, true}},
        {0, 100000, 10, 13, {0, TextHitWholeLineBytes, false, true}},      // near the start
        {0, 100000, 99990, 99995, {100000 - TextHitWholeLineBytes, 100000, true, false}},  // near the end
        {0, 100000, 5000, 5600, {5000 - TextHitContextBefore, 5600, true, true}},  // a long match shows whole
    };
    for (const Case& c : cases) {
        const TextHitWindow w = TextHitWindowFor(c.lineStart, c.lineEnd, c.matchStart, c.matchEnd);
        EXPECT_EQ(w.from, c.window.from) << c.matchStart;
        EXPECT_EQ(w.to, c.window.to) << c.matchStart;
        EXPECT_EQ(w.cutBefore, c.window.cutBefore) << c.matchStart;
        EXPECT_EQ(w.cutAfter, c.window.cutAfter) << c.matchStart;
    }
}

TEST(TextHits, CutEdgesDropPartialCharactersAndShowAnEllipsis) {
    struct Case {
        std::string bytes;
        bool cutBefore, cutAfter;
        const wchar_t* text;
    } cases[] = {
        {"abc", false, false, L"abc"},
        {"abc", true, true, L"\u2026abc\u2026"},
        {"\xA9x\xC3", true, true, L"\u2026x\u2026"},                   // tail of \xC2\xA9, head of \xC3\xA9
        {"\x82\xACx\xE2\x82", true, true, L"\u2026x\u2026"},           // parts of the euro sign
        {"x\xF0\x9F\x98\x80", false, true, L"x\U0001F600\u2026"},      // a whole 4-byte character stays
        {"\xC3\xA9", true, true, L"\u2026\u00e9\u2026"},
    };
    for (const Case& c : cases) {
        // Windows start at 0 and span the whole byte string, so only the cut flags decide what is
        // dropped.
        TextHitWindow w{0, static_cast<intptr_t>(c.bytes.size()), c.cutBefore, c.cutAfter};
        // On a cut side, bytes of a partial character are dropped and an ellipsis is added. A
        // complete multi-byte character at a cut edge is kept.
        EXPECT_EQ(TextHitWindowText(w, c.bytes), c.text) << Hex(c.bytes);
    }
    // The label has the form "name:line: text". CR and LF become spaces, and tabs expand to stops
    // of 4. The leading tab gives four spaces after the separator, and "int x;" ends at column 10,
    // so the next tab adds two.
    EXPECT_EQ(TextHitLabel(L"a.txt", 12, L"x\ry\nz", 4), L"a.txt:12: x y z");
    EXPECT_EQ(TextHitLabel(L"a.txt", 3, L"\tint x;\t// y", 4), L"a.txt:3:     int x;  // y");
}
