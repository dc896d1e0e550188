// Menu contents, caption tables in every language and relabelling the menus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/document_tab.h"
#include "documents/settings.h"
#include "ui/commands.h"
#include "ui/menu_model.h"

namespace {

// Views a [UiLanguageCount][N] caption table through a flat pointer, so tables of different widths
// fit in one vector. At works because a two-dimensional array is laid out row after row.
// ExpectedWidth is the width the test requires, compared with the real N.
struct TableView {
    const char* Name;
    const wchar_t* const* Texts;  // row-major, UiLanguageCount rows
    size_t Width;
    size_t ExpectedWidth;
    const wchar_t* At(int row, size_t column) const { return Texts[row * Width + column]; }
};

// N is deduced from the table's type, so Width is always the table's true column count.
template <size_t N>
TableView View(const char* name, const wchar_t* const (&table)[UiLanguageCount][N], size_t expectedWidth) {
    return TableView{name, &table[0][0], N, expectedWidth};
}

// Every caption table with its required column count. The order matters, because ItemTables keeps
// it and the first table holding a label wins.
std::vector<TableView> OwnTables() {
    return {
        View("UiLanguageNames", UiLanguageNames, 1),
        View("MenuTitleCaptions", MenuTitleCaptions, 18),
        View("MenuItemCaptions", MenuItemCaptions, 38),
        View("HexModeCaption", HexModeCaption, 1),
        View("FoldOutlineCaptions", FoldOutlineCaptions, 2),
        View("IndentCaptions", IndentCaptions, 2),
        View("PrintCaption", PrintCaption, 1),
        View("BuildMacroCaptions", BuildMacroCaptions, 6),
        View("AutoSaveReloadCaptions", AutoSaveReloadCaptions, 2),
        View("BookmarkTextToolCaptions", BookmarkTextToolCaptions, 13),
        View("ResetZoomCaption", ResetZoomCaption, 1),
        View("ColumnEditCaption", ColumnEditCaption, 1),
        View("PinTabCaptions", PinTabCaptions, 2),
        View("TextToolsCaption", TextToolsCaption, 1),
        View("TabMenuCaptions", TabMenuCaptions, 10),
        View("TabMenuCloseCaptions", TabMenuCloseCaptions, 2),
        View("EncodingConversionCaption", EncodingConversionCaption, 1),
        View("LineEndingsCaption", LineEndingsCaption, 1),
        View("GotoCaptions", GotoCaptions, 3),
        View("ViewOptionCaptions", ViewOptionCaptions, 3),
        View("LineEditCaptions", LineEditCaptions, 7),
        View("WordWrapCaption", WordWrapCaption, 1),
        View("RecentFilesCaption", RecentFilesCaption, 1),
        View("GeneralMessages", GeneralMessages, 21),
    };
}

// Tables a menu item's caption may come from, searched in this order by its English text.
std::vector<TableView> ItemTables(bool tabContextMenu) {
    // Tab context items are matched only against the tab menu and pin tables. Their English
    // labels, such as "Close All", "Save" or "Save As", also appear in the main item table, and
    // must resolve to the tab menu columns.
    if (tabContextMenu) {
        return {View("TabMenuCaptions", TabMenuCaptions, 10), View("TabMenuCloseCaptions", TabMenuCloseCaptions, 2),
                View("PinTabCaptions", PinTabCaptions, 2)};
    }
    // Other menus search every table except titles, general messages, language names and the tab
    // and pin tables, in the order OwnTables lists them.
    std::vector<TableView> all = OwnTables();
    std::vector<TableView> items;
    for (const TableView& t : all) {
        std::string name = t.Name;
        // rfind with position 0 is a prefix test, so both TabMenu tables are skipped.
        if (name == "MenuTitleCaptions" || name == "GeneralMessages" || name == "UiLanguageNames" ||
            name.rfind("TabMenu", 0) == 0 || name == "PinTabCaptions")
            continue;
        items.push_back(t);
    }
    return items;
}

// One flattened menu item together with the index of its menu. The defaulted == lets whole vectors
// be compared with EXPECT_EQ.
struct Row {
    int Menu;
    std::wstring Label;
    std::wstring Shortcut;
    int Id;
    bool Separator;
    bool operator==(const Row&) const = default;
};

// Rows follow menu index order, then item order, so any added, removed or reordered item shows up
// as a mismatch.
std::vector<Row> Flatten(const std::vector<Menu>& menus) {
    std::vector<Row> rows;
    for (int k = 0; k < (int)menus.size(); ++k) {
        for (const MenuItem& item : menus[k].Items) rows.push_back({k, item.Label, item.ShortcutText, item.Id, item.Separator});
    }
    return rows;
}

// gtest uses this to print a Row in failure messages. Labels and shortcuts are left out.
void PrintTo(const Row& r, std::ostream* os) {
    *os << "menu " << r.Menu << " id " << r.Id << (r.Separator ? " separator" : "");
}

// A separator row has no label, no shortcut and id 0, the same as the model's separators.
const Row Sep(int menu) { return Row{menu, L"", L"", 0, true}; }

// The whole English model, row by row. The negative ids are the submenu openers: -3 recent files,
// -6 text, -4 line endings, -5 encodings and -7 hashes.
std::vector<Row> ExpectedEnglishRows() {
    std::vector<Row> rows = {
        {MenuFile, L"New File", L"Ctrl+N", 100, false},
        {MenuFile, L"Open File", L"Ctrl+O", 101, false},
        {MenuFile, L"Open Folder", L"Ctrl+Alt+O", 102, false},
        Sep(MenuFile),
        {MenuFile, L"Save", L"Ctrl+S", 103, false},
        {MenuFile, L"Save As", L"Ctrl+Shift+S", 104, false},
        {MenuFile, L"Save All", L"Ctrl+Alt+S", 105, false},
        {MenuFile, L"Print", L"Alt+P", 106, false},
        Sep(MenuFile),
        {MenuFile, L"Close File", L"Ctrl+W", 107, false},
        {MenuFile, L"Close All", L"Ctrl+Shift+W", 108, false},
        Sep(MenuFile),
        {MenuFile, L"Recent Files", L"", -3, false},
        Sep(MenuFile),
        {MenuFile, L"Exit", L"Alt+F4", 109, false},

        {MenuEdit, L"Undo", L"Ctrl+Z", 120, false},
        {MenuEdit, L"Redo", L"Ctrl+Shift+Z", 121, false},
        Sep(MenuEdit),
        {MenuEdit, L"Cut", L"Ctrl+X", 122, false},
        {MenuEdit, L"Copy", L"Ctrl+C", 123, false},
        {MenuEdit, L"Paste", L"Ctrl+V", 124, false},
        {MenuEdit, L"Delete", L"Del", 125, false},
        Sep(MenuEdit),
        {MenuEdit, L"Select All", L"Ctrl+A", 126, false},
        {MenuEdit, L"Toggle Comment", L"Ctrl+/", 127, false},
        Sep(MenuEdit),
        {MenuEdit, L"Increase Indent", L"Tab", 128, false},
        {MenuEdit, L"Decrease Indent", L"Shift+Tab", 129, false},
        {MenuEdit, L"Tabs to Spaces", L"", 158, false},
        {MenuEdit, L"Spaces to Tabs", L"", 159, false},
        Sep(MenuEdit),
        {MenuEdit, L"Duplicate Line", L"Ctrl+Shift+D", 146, false},
        {MenuEdit, L"Delete Line", L"Ctrl+Shift+K", 147, false},
        {MenuEdit, L"Move Line Up", L"Alt+Up", 148, false},
        {MenuEdit, L"Move Line Down", L"Alt+Down", 149, false},
        {MenuEdit, L"Join Lines", L"Ctrl+J", 157, false},

        {MenuFind, L"Find", L"Ctrl+F", 160, false},
        {MenuFind, L"Replace", L"Ctrl+H", 161, false},
        {MenuFind, L"Find all", L"Ctrl+Shift+F", 162, false},
        Sep(MenuFind),
        {MenuFind, L"Find Next", L"F3", 163, false},
        {MenuFind, L"Find Previous", L"Shift+F3", 164, false},

        {MenuGoto, L"Goto Anything", L"Ctrl+P", 200, false},
        {MenuGoto, L"Goto Symbol", L"Ctrl+R", 202, false},
        {MenuGoto, L"Goto Line", L"Ctrl+G", 203, false},
        Sep(MenuGoto),
        {MenuGoto, L"Toggle Bookmark", L"Ctrl+F2", 330, false},
        {MenuGoto, L"Next Bookmark", L"F2", 331, false},
        {MenuGoto, L"Previous Bookmark", L"Shift+F2", 332, false},
        {MenuGoto, L"Clear Bookmarks", L"Ctrl+Alt+F2", 333, false},

        {MenuView, L"Outline", L"", 192, false},
        {MenuView, L"Sidebar", L"Ctrl+K Ctrl+B", 180, false},
        {MenuView, L"Status Bar", L"Ctrl+Alt+B", 182, false},
        {MenuView, L"Hex Mode", L"Ctrl+Alt+H", 185, false},
        {MenuView, L"Word Wrap", L"Alt+Z", 186, false},
        {MenuView, L"Split View", L"Ctrl+\\", 187, false},
        {MenuView, L"View Whitespace", L"", 188, false},
        {MenuView, L"View Line Endings", L"", 189, false},
        {MenuView, L"Indent Guides", L"", 190, false},
        {MenuView, L"Fold All", L"", 191, false},
        Sep(MenuView),
        {MenuView, L"Column Edit Mode", L"Alt+C", 130, false},
        Sep(MenuView),
        {MenuView, L"Full Screen", L"F11", 183, false},
        {MenuView, L"Distraction Free", L"Shift+F11", 184, false},
        Sep(MenuView),
        {MenuView, L"Zoom In", L"Ctrl++", 290, false},
        {MenuView, L"Zoom Out", L"Ctrl+-", 291, false},
        {MenuView, L"Reset Zoom", L"Ctrl+0", 292, false},

        {MenuTools, L"Build", L"Ctrl+B", 221, false},
        {MenuTools, L"Cancel Build", L"Ctrl+Break", 222, false},
        {MenuTools, L"Build Config", L"", 263, false},
        Sep(MenuTools),
        {MenuTools, L"Record Macro", L"Ctrl+Q", 223, false},
        {MenuTools, L"Playback Macro", L"Ctrl+Shift+Q", 224, false},
        Sep(MenuTools),
        {MenuTools, L"Text", L"", -6, false},
        Sep(MenuTools),
        {MenuTools, L"Line Endings", L"", -4, false},
        Sep(MenuTools),
        {MenuTools, L"Encoding Conversion", L"", -5, false},
        Sep(MenuTools),
        {MenuTools, L"MD5/SHA", L"", -7, false},

        {MenuProject, L"Open Project", L"Ctrl+Alt+P", 240, false},
        {MenuProject, L"Save Project", L"Ctrl+Alt+Shift+P", 241, false},
        Sep(MenuProject),
        {MenuProject, L"Add Folder to Project", L"Ctrl+Alt+F", 242, false},

        {MenuPreferences, L"Settings", L"Ctrl+,", 260, false},
        {MenuPreferences, L"Key Bindings", L"Ctrl+Alt+K", 261, false},
        Sep(MenuPreferences),
        {MenuPreferences, L"Auto Save on Focus Loss", L"", 264, false},
        {MenuPreferences, L"Auto Reload External Changes", L"", 265, false},
    };
    // Each language's name in its own script, in language index order. Relabelling never changes
    // these labels.
    const wchar_t* ownNames[] = {L"العربية", L"Bahasa Indonesia", L"中文", L"Deutsch", L"English", L"Español",
                                 L"Français", L"हिन्दी", L"Italiano", L"日本語", L"한국어", L"Nederlands", L"فارسی",
                                 L"Polski", L"Português", L"Русский", L"ไทย", L"Türkçe", L"Українська",
                                 L"Tiếng Việt"};
    // Name i gets id 400 + i, so the English entry, at index 4, has id 404.
    for (int i = 0; i < 20; ++i) rows.push_back({MenuLanguage, ownNames[i], L"", 400 + i, false});
    std::vector<Row> tail = {
        {MenuHelpIndex, L"Homepage", L"", 284, false},
        Sep(MenuHelpIndex),
        {MenuHelpIndex, L"About", L"Ctrl+Alt+I", 282, false},

        {MenuTabContext, L"Close", L"", 700, false},
        {MenuTabContext, L"Close All", L"", 701, false},
        {MenuTabContext, L"Close Others", L"", 710, false},
        {MenuTabContext, L"Close Right", L"", 711, false},
        Sep(MenuTabContext),
        {MenuTabContext, L"Save", L"", 702, false},
        {MenuTabContext, L"Save As", L"", 703, false},
        {MenuTabContext, L"Rename", L"", 704, false},
        {MenuTabContext, L"Reload", L"", 705, false},
        Sep(MenuTabContext),
        {MenuTabContext, L"Show in Explorer", L"", 706, false},
        {MenuTabContext, L"Copy Full Path", L"", 707, false},
        {MenuTabContext, L"Copy File Name", L"", 708, false},
        {MenuTabContext, L"Copy Folder Path", L"", 709, false},
        {MenuTabContext, L"Pin Tab", L"", 712, false},
    };
    // The help and tab context menus follow the language menu.
    rows.insert(rows.end(), tail.begin(), tail.end());
    return rows;
}

// Titles in menu index order. The eleventh, empty title belongs to the tab context menu. Find
// comes before Goto and View here, unlike in MenuTitleCaptions.
const std::vector<std::wstring> EnglishTitles = {L"File",  L"Edit",    L"Find",        L"Goto",     L"View", L"Tools",
                                                 L"Project", L"Preferences", L"Language", L"Help", L""};

// The fields of a SubmenuEntry that the tests compare, in comparable form.
struct EntryRow {
    int Id;
    std::wstring Label;
    bool Separator;
    std::wstring Shortcut;
    bool operator==(const EntryRow&) const = default;
};
void PrintTo(const EntryRow& e, std::ostream* os) { *os << "entry " << e.Id; }

std::vector<EntryRow> Entries(const std::vector<SubmenuEntry>& list) {
    std::vector<EntryRow> rows;
    for (const SubmenuEntry& e : list) rows.push_back({e.Id, e.Label, e.Separator, e.ShortcutText});
    return rows;
}

// A private English copy of the menus and submenu lists, so relabelling tests never touch the
// process-wide Menus and SubmenuLists.
struct Model {
    std::vector<Menu> Menus = EnglishMenus();
    std::vector<std::vector<SubmenuEntry>> Lists = EnglishSubmenuLists();
    void Relabel(int language, bool recording = false, bool pinned = false) {
        RelabelMenuModel(Menus, Lists, language, recording, pinned);
    }
    // Returns the first non-separator item with that id in the given menu. On a miss it records a
    // failure and returns a default-constructed static item, so the caller can still read Label.
    const MenuItem& ItemWithId(int menu, int id) const {
        for (const MenuItem& item : Menus[menu].Items)
            if (item.Id == id && !item.Separator) return item;
        static MenuItem none;
        ADD_FAILURE() << "no item " << id;
        return none;
    }
};

}  // namespace

// UiLanguageCount rows are guaranteed by the table type. This checks the column count, and that no
// cell is null or an empty string. The ASSERT stops the test at the first null so it is never
// read.
TEST(CaptionTables, EveryTableHasTwentyFullRowsOfItsWidth) {
    for (const TableView& t : OwnTables()) {
        SCOPED_TRACE(t.Name);
        EXPECT_EQ(t.Width, t.ExpectedWidth);
        for (int row = 0; row < UiLanguageCount; ++row) {
            for (size_t column = 0; column < t.Width; ++column) {
                const wchar_t* text = t.At(row, column);
                ASSERT_NE(text, nullptr) << "row " << row << " column " << column;
                EXPECT_NE(text[0], L'\0') << "row " << row << " column " << column;
            }
        }
    }
}

// Fixes the English cells that other features look up by column, so a shifted column fails here.
TEST(CaptionTables, EnglishRowsAsTheOtherFeaturesQuoteThem) {
    const wchar_t* titles[18] = {L"File",     L"Edit", L"Find",         L"View",  L"Goto", L"Tools",
                                 L"Project",  L"Preferences", L"Language", L"Help", L"Color Scheme", L"Theme",
                                 L"Ln",       L"Col",  L"selected",     L"Spaces", L"Tab Size", L"invalid bytes"};
    for (int c = 0; c < 18; ++c) EXPECT_STREQ(MenuTitleCaptions[UiEnglish][c], titles[c]) << c;
    const wchar_t* items[38] = {L"New File", L"Open File", L"Open Folder", L"Save", L"Save As", L"Save All",
                                L"Close File", L"Close All", L"Exit", L"Undo", L"Redo", L"Cut", L"Copy", L"Paste",
                                L"Delete", L"Select All", L"Toggle Comment", L"Find", L"Replace", L"Find all",
                                L"Find Next", L"Find Previous", L"Sidebar", L"Status Bar", L"Full Screen",
                                L"Distraction Free", L"Open Project", L"Save Project", L"Add Folder to Project",
                                L"Settings", L"Key Bindings", L"Color Scheme", L"Theme", L"Homepage", L"New Version",
                                L"About", L"Zoom In", L"Zoom Out"};
    for (int c = 0; c < 38; ++c) EXPECT_STREQ(MenuItemCaptions[UiEnglish][c], items[c]) << c;

    // Only the columns listed are pinned. Columns 3, 6, 7 and those from 17 on are not checked
    // here.
    struct Quoted {
        int Column;
        const wchar_t* Text;
    } messages[] = {
        {0, L"Please save the file before building"},
        {1, L"(Build completed, no output)"},
        {2, L"(Build cancelled)\n"},
        {4, L"Read-only"},
        {5, L"Version "},
        {8, L"Project saved"},
        {9, L"(No folder open) enter :line or @symbol"},
        {10, L"(No symbols found)"},
        {11, L"Enter search keywords"},
        {12, L"No matches found"},
        {13, L"The file is read-only; use Save As."},
        {14, L"Unable to save the file. Check permissions, file usage, and the target folder."},
        {15, L"There is no content to print."},
        {16, L"Unable to start the print job."},
    };
    for (const Quoted& q : messages) EXPECT_STREQ(GeneralMessages[UiEnglish][q.Column], q.Text) << q.Column;
}

// Checks the shapes every translation must keep. The build-cancelled message ends in a newline and
// the version prefix ends in a space.
TEST(CaptionTables, GeneralMessagesKeepTheirShapeInEveryLanguage) {
    for (int row = 0; row < UiLanguageCount; ++row) {
        SCOPED_TRACE(row);
        std::wstring cancelled = GeneralMessages[row][MessageBuildCancelled];
        EXPECT_EQ(cancelled.back(), L'\n');  // the build output follows on the next line
        std::wstring version = GeneralMessages[row][MessageVersion];
        EXPECT_EQ(version.back(), L' ');  // "v1.4" follows
        // About text: a sentence over two lines, an empty line, a heading and three principles.
        std::wstring about = GeneralMessages[row][MessageAbout];
        std::vector<std::wstring> lines;
        size_t start = 0;
        // Each newline ends one line. The text after the last newline is pushed at the end, so n
        // newlines give n + 1 lines, and seven lines need exactly six newlines.
        for (size_t nl; (nl = about.find(L'\n', start)) != std::wstring::npos; start = nl + 1)
            lines.push_back(about.substr(start, nl - start));
        lines.push_back(about.substr(start));
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_TRUE(lines[2].empty());
        for (int i : {0, 1, 3, 4, 5, 6}) EXPECT_FALSE(lines[i].empty()) << i;
        // The first line carries the same fixed name, untranslated, in every language.
        EXPECT_NE(lines[0].find(L"Tarvelo"), std::wstring::npos);
        // Quick-open hint keeps the typed syntax.
        std::wstring hint = GeneralMessages[row][MessageNoFolderHint];
        // The quick-open hint must keep the literal ":" and "@" prefixes that the user types.
        EXPECT_NE(hint.find(L":"), std::wstring::npos);
        EXPECT_NE(hint.find(L"@"), std::wstring::npos);
    }
}

// A freshly built model has 11 menus and 7 submenu lists. Slots 0 and 1 are empty, since no
// English item uses ids -1 or -2. The recent-files slot stays empty until it is filled.
TEST(MenuModel, EnglishContentsIdsShortcutsAndSeparators) {
    Model m;
    ASSERT_EQ(m.Menus.size(), 11u);
    std::vector<std::wstring> titles;
    for (const Menu& menu : m.Menus) titles.push_back(menu.Title);
    EXPECT_EQ(titles, EnglishTitles);
    EXPECT_EQ(Flatten(m.Menus), ExpectedEnglishRows());

    ASSERT_EQ(m.Lists.size(), 7u);
    EXPECT_TRUE(m.Lists[0].empty());
    EXPECT_TRUE(m.Lists[1].empty());
    EXPECT_TRUE(m.Lists[SubmenuRecentFiles].empty());  // filled by the recent-files list
    EXPECT_EQ(Entries(m.Lists[SubmenuLineEndings]), (std::vector<EntryRow>{
                                                        {131, L"Windows(CR LF)", false, L"Ctrl+Alt+1"},
                                                        {132, L"Unix(LF)", false, L"Ctrl+Alt+2"},
                                                        {133, L"Mac(CR)", false, L"Ctrl+Alt+3"},
                                                    }));
    EXPECT_EQ(Entries(m.Lists[SubmenuEncodings]), (std::vector<EntryRow>{
                                                      {150, L"UTF-8", false, L""},
                                                      {151, L"UTF-8 BOM", false, L""},
                                                      {152, L"UTF-16 LE", false, L""},
                                                      {153, L"UTF-16 BE", false, L""},
                                                      {154, L"GBK", false, L""},
                                                      {155, L"GB2312", false, L""},
                                                      {156, L"ANSI", false, L""},
                                                  }));
    EXPECT_EQ(Entries(m.Lists[SubmenuTextTools]), (std::vector<EntryRow>{
                                                      {134, L"Upper Case", false, L"Ctrl+Shift+Alt+U"},
                                                      {135, L"Lower Case", false, L"Ctrl+Shift+Alt+L"},
                                                      {0, L"", true, L""},
                                                      {136, L"Sort Lines Ascending", false, L"F8"},
                                                      {137, L"Sort Lines Descending", false, L"Shift+F8"},
                                                      {138, L"Unique Lines", false, L"Ctrl+Shift+Alt+D"},
                                                      {139, L"Remove Empty Lines", false, L"Ctrl+Shift+Alt+E"},
                                                      {144, L"Trim Trailing Spaces", false, L"Ctrl+Shift+Alt+T"},
                                                      {145, L"Word Count", false, L"F7"},
                                                  }));
    EXPECT_EQ(Entries(m.Lists[SubmenuHashes]), (std::vector<EntryRow>{
                                                   {600, L"MD4", false, L""},
                                                   {601, L"MD5", false, L""},
                                                   {602, L"SHA-1", false, L""},
                                                   {0, L"", true, L""},
                                                   {603, L"SHA3-256", false, L""},
                                                   {604, L"SHA-256", false, L""},
                                                   {0, L"", true, L""},
                                                   {605, L"Keccak-256", false, L""},
                                               }));
}

// Relabelling to English reproduces the built English rows exactly, and the tab context menu keeps
// its empty title.
TEST(MenuModel, RelabellingInEnglishKeepsTheBuiltCaptions) {
    Model m;
    m.Relabel(UiEnglish);
    EXPECT_EQ(Flatten(m.Menus), ExpectedEnglishRows());
    EXPECT_EQ(m.Menus[MenuTabContext].Title, L"");
}

// titleColumns gives the MenuTitleCaptions column for each of the first ten menus. Goto (menu 3)
// reads column 4 and View (menu 4) reads column 3, because the caption table lists View before
// Goto. One Model is reused, so each language is relabelled from the previous language's captions,
// not from English.
TEST(MenuModel, EveryLanguageRelabelsEveryCaptionFromItsTableAndBackToEnglish) {
    const std::vector<Row> english = ExpectedEnglishRows();
    const int titleColumns[10] = {0, 1, 2, 4, 3, 5, 6, 7, 8, 9};
    Model m;
    for (int language = 0; language < UiLanguageCount; ++language) {
        SCOPED_TRACE(language);
        m.Relabel(language);
        for (int k = 0; k < 10; ++k) EXPECT_EQ(m.Menus[k].Title, MenuTitleCaptions[language][titleColumns[k]]);
        EXPECT_EQ(m.Menus[MenuTabContext].Title, L"");

        std::vector<Row> rows = Flatten(m.Menus);
        ASSERT_EQ(rows.size(), english.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& was = english[i];
            const Row& now = rows[i];
            EXPECT_EQ(now.Id, was.Id);
            EXPECT_EQ(now.Shortcut, was.Shortcut);
            EXPECT_EQ(now.Separator, was.Separator);
            // Separators, language names and the -7 hash item keep their English labels in every
            // language.
            if (was.Separator || was.Menu == MenuLanguage || was.Id == -7) {
                EXPECT_EQ(now.Label, was.Label) << "fixed label " << was.Id;
                continue;
            }
            // The caption is the same column, in this language, of the table whose English row holds it.
            const wchar_t* expected = nullptr;
            // The expected caption is found by the item's English label: the first table whose
            // English row holds it gives the column, and this language's row gives the text.
            for (const TableView& t : ItemTables(was.Menu == MenuTabContext)) {
                for (size_t c = 0; c < t.Width && !expected; ++c)
                    if (was.Label == t.At(UiEnglish, c)) expected = t.At(language, c);
                if (expected) break;
            }
            ASSERT_NE(expected, nullptr) << "no table holds the caption of " << was.Id;
            EXPECT_EQ(now.Label, expected) << "id " << was.Id;
        }
        // The text tools take their own captions; the other lists never change.
        const wchar_t* tools[8] = {L"Upper Case", L"Lower Case", L"Sort Lines Ascending", L"Sort Lines Descending",
                                   L"Unique Lines", L"Remove Empty Lines", L"Trim Trailing Spaces", L"Word Count"};
        // The text tool entries, skipping the separator, take consecutive columns of
        // BookmarkTextToolCaptions from TextToolCaptionFirst. The English cells are also checked
        // against the tool names.
        size_t n = 0;
        for (const SubmenuEntry& e : m.Lists[SubmenuTextTools]) {
            if (e.Separator) continue;
            EXPECT_EQ(e.Label, BookmarkTextToolCaptions[language][TextToolCaptionFirst + n]);
            EXPECT_STREQ(BookmarkTextToolCaptions[UiEnglish][TextToolCaptionFirst + n], tools[n]);
            ++n;
        }
        EXPECT_EQ(n, 8u);
        // The line-ending, encoding and hash lists match a fresh English build in every language.
        std::vector<std::vector<SubmenuEntry>> fresh = EnglishSubmenuLists();
        for (int slot : {SubmenuLineEndings, SubmenuEncodings, SubmenuHashes})
            EXPECT_EQ(Entries(m.Lists[slot]), Entries(fresh[slot]));
    }
    // Going back to English after the last language restores every item and text tool label
    // exactly.
    m.Relabel(UiEnglish);
    EXPECT_EQ(Flatten(m.Menus), english);
    EXPECT_EQ(Entries(m.Lists[SubmenuTextTools]), Entries(EnglishSubmenuLists()[SubmenuTextTools]));
}

TEST(MenuModel, GermanCaptionsSpotCheck) {
    Model m;
    m.Relabel(UiGerman);
    EXPECT_EQ(m.Menus[MenuFile].Title, L"Datei");
    EXPECT_EQ(m.Menus[MenuGoto].Title, L"Gehe zu");
    EXPECT_EQ(m.Menus[MenuView].Title, L"Ansicht");
    EXPECT_EQ(m.ItemWithId(MenuFile, CmdNewFile).Label, L"Neue Datei");
    EXPECT_EQ(m.ItemWithId(MenuFile, -3).Label, L"Zuletzt geöffnet");
    EXPECT_EQ(m.ItemWithId(MenuPreferences, CmdKeyBindingHelp).Label, L"Tastenbelegung");
    EXPECT_EQ(m.ItemWithId(MenuView, CmdZoomOut).Label, L"Verkleinern");
    EXPECT_EQ(m.ItemWithId(MenuTools, -7).Label, L"MD5/SHA");
    // Language names are not translated: the English entry reads "English" in the German menus
    // too.
    EXPECT_EQ(m.ItemWithId(MenuLanguage, 404).Label, L"English");
    EXPECT_EQ(m.ItemWithId(MenuTabContext, CmdTabCloseRight).Label, L"Rechte schließen");
}

// The macro item shows the stop caption while recording, and the pin item shows the unpin caption
// for a pinned tab. The hex item takes HexModeCaption in each language. Relabel takes both states
// as arguments.
TEST(MenuModel, StateBearingCaptionsFollowMacroRecordingAndPin) {
    struct Case {
        int Language;
        bool Recording;
        bool Pinned;
        const wchar_t* Macro;
        const wchar_t* Pin;
    } cases[] = {
        {UiEnglish, false, false, L"Record Macro", L"Pin Tab"},
        {UiEnglish, true, false, L"Stop Recording", L"Pin Tab"},
        {UiEnglish, false, true, L"Record Macro", L"Unpin Tab"},
        {UiGerman, true, true, L"Aufzeichnung beenden", L"Tab lösen"},
        {UiGerman, false, false, L"Makro aufzeichnen", L"Tab anheften"},
        {UiChinese, true, false, L"停止录制", L"固定标签页"},
    };
    Model m;
    for (const Case& c : cases) {
        m.Relabel(c.Language, c.Recording, c.Pinned);
        EXPECT_EQ(m.ItemWithId(MenuTools, CmdToggleMacroRecording).Label, c.Macro);
        EXPECT_EQ(m.ItemWithId(MenuTabContext, CmdTabPin).Label, c.Pin);
        EXPECT_EQ(m.ItemWithId(MenuView, CmdToggleHexView).Label, HexModeCaption[c.Language][0]);
    }
}

// Relabelling an empty menu vector does nothing. The submenu lists passed with it keep their
// English text tool labels.
TEST(MenuModel, RelabellingNeedsTheBuiltModelAndAValidLanguage) {
    std::vector<Menu> none;
    std::vector<std::vector<SubmenuEntry>> lists = EnglishSubmenuLists();
    RelabelMenuModel(none, lists, UiGerman, false, false);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(lists[SubmenuTextTools][0].Label, L"Upper Case");

    // A language outside 0..19 shows English instead of reading past the tables.
    for (int language : {-1, 20, 1000}) {
        Model m;
        m.Relabel(UiGerman);
        m.Relabel(language);
        EXPECT_EQ(Flatten(m.Menus), ExpectedEnglishRows()) << language;
    }
}

TEST(ProcessWideMenuModel, BuildRelabelAndPinCaptionOfTheContextTab) {
    // The test drives process-wide state, namely the language, macro recording, the context tab
    // index, recent files, the menus and the tabs. Each is saved here and restored at the end.
    int savedLanguage = UiIni.CurrentUiLanguage, savedRecording = MacroRecording, savedContext = ContextMenuTabIndex;
    std::vector<std::wstring> savedRecent = CurrentSettings.RecentFiles;

    Menus.clear();
    SubmenuLists.clear();
    // Relabelling before BuildMenuModel leaves both the menus and the submenu lists empty.
    RelabelMenusForLanguage();  // before the model exists: nothing
    EXPECT_TRUE(Menus.empty());
    EXPECT_TRUE(SubmenuLists.empty());

    CurrentSettings.RecentFiles.clear();
    UiIni.CurrentUiLanguage = UiGerman;
    MacroRecording = 1;
    ContextMenuTabIndex = -1;
    // The model is built and relabelled in German with recording on. Tools item 4 is the macro
    // item. With no recent files, the recent-files list is rebuilt with one German placeholder
    // entry whose id is 800.
    BuildMenuModel();
    RelabelMenusForLanguage();
    ASSERT_EQ(Menus.size(), 11u);
    ASSERT_EQ(SubmenuLists.size(), 7u);
    EXPECT_EQ(Menus[MenuFile].Title, L"Datei");
    EXPECT_EQ(Menus[MenuTools].Items[4].Label, L"Aufzeichnung beenden");
    ASSERT_EQ(SubmenuLists[SubmenuRecentFiles].size(), 1u);  // rebuilt in the current language
    EXPECT_EQ(SubmenuLists[SubmenuRecentFiles][0].Label, L"(Keine zuletzt geöffneten Dateien)");
    EXPECT_EQ(SubmenuLists[SubmenuRecentFiles][0].Id, 800);

    // RelabelPinTabItem labels the last tab context item from the Pinned flag of the tab at
    // ContextMenuTabIndex, in the current language.
    DocumentTabs.resize(2);
    DocumentTabs[1].Pinned = 1;
    ContextMenuTabIndex = 1;
    RelabelPinTabItem();
    EXPECT_EQ(Menus[MenuTabContext].Items.back().Label, L"Tab lösen");
    ContextMenuTabIndex = 0;
    RelabelPinTabItem();
    EXPECT_EQ(Menus[MenuTabContext].Items.back().Label, L"Tab anheften");
    // An index past the two tabs gets the unpinned caption, here in English after the language
    // switch.
    ContextMenuTabIndex = 7;  // no such tab
    UiIni.CurrentUiLanguage = UiEnglish;
    RelabelPinTabItem();
    EXPECT_EQ(Menus[MenuTabContext].Items.back().Label, L"Pin Tab");

    // Restores the saved globals and empties the menus and lists, so other tests start without a
    // built model.
    DocumentTabs.clear();
    UiIni.CurrentUiLanguage = savedLanguage;
    MacroRecording = savedRecording;
    ContextMenuTabIndex = savedContext;
    CurrentSettings.RecentFiles = savedRecent;
    Menus.clear();
    SubmenuLists.clear();
}
