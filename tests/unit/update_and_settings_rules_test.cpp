// The update check's version reader and comparison, and the settings dialog's number rules,
// encoding rows and shell registry values.
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "tools/update_check.h"
#include "ui/settings_dialog.h"
#include "ui/side_bar.h"

// Each digit run becomes one number and other characters are ignored. Missing trailing parts count
// as zero, so 1.4.0 equals v1.4. "1.10.0-beta2" gains a fourth part, 2, and so sorts above 1.10.0.
TEST(UpdateCheck, VersionComparison) {
    struct Case {
        const wchar_t* A;
        const wchar_t* B;
        int Expected;
    } cases[] = {
        {L"v1.4", L"v1.4", 0},
        {L"1.4", L"v1.4", 0},
        {L"1.4.0", L"v1.4", 0},
        {L"v1.4.1", L"v1.4", 1},
        {L"1.10", L"v1.4", 1},
        {L"v1.3.9", L"v1.4", -1},
        {L"2", L"v1.4", 1},
        {L"1.10.0-beta2", L"1.10.0", 1},
        {L"release", L"v1.4", -1},  // no digits: the empty list, all zeros
        {L"", L"", 0},
        {L"v01.004", L"v1.4", 0},
        // Runs too long for an int saturate: a huge number stays huge instead of wrapping
        // negative, and two such numbers compare equal.
        {L"v99999999999.0", L"v1.4", 1},
        {L"v1.99999999999", L"v1.4", 1},
        {L"v99999999999", L"v2147483647", 0},
        {L"v2147483646", L"v2147483647", -1},
    };
    // Each pair is also checked in reverse, expecting the negated result, so the comparison must
    // be antisymmetric.
    for (const Case& c : cases) {
        EXPECT_EQ(CompareVersions(c.A, c.B), c.Expected) << Narrow(c.A) << " vs " << Narrow(c.B);
        EXPECT_EQ(CompareVersions(c.B, c.A), -c.Expected) << Narrow(c.B) << " vs " << Narrow(c.A);
    }
}

// The reader takes the first "version" key written with quotes and allows blanks around the colon.
// The value must be quoted, closed, and 1 to 63 bytes long, and it is decoded from UTF-8 into the
// wide string.
TEST(UpdateCheck, VersionFieldReader) {
    // The 63- and 64-byte values sit on either side of the length limit.
    const std::string v63(63, '7'), v64(64, '7');
    struct Case {
        const char* Name;
        std::string Body;
        bool Found;
        std::wstring Version;
    } cases[] = {
        {"plain", R"({"version":"v1.5"})", true, L"v1.5"},
        {"blanks around the colon", "{ \"version\" :  \"1.4.0\" }", true, L"1.4.0"},
        {"first key wins", R"({"version":"2.0","version":"3.0"})", true, L"2.0"},
        {"63-byte value", "{\"version\":\"" + v63 + "\"}", true, std::wstring(63, L'7')},
        {"64-byte value", "{\"version\":\"" + v64 + "\"}", false, L""},
        {"UTF-8 value", "{\"version\":\"v1.5 \xE6\x96\xB0\"}", true, L"v1.5 \u65B0"},
        {"empty object", "{}", false, L""},
        {"eight bytes", "version:", false, L""},
        {"no key", R"({"name":"v1.5"})", false, L""},
        {"no colon", R"({"version" "v1.5"})", false, L""},
        {"no closing quote", R"({"version":"v1.5)", false, L""},
        {"empty value", R"({"version":"", "x":1})", false, L""},
        {"key without quotes is not the key", R"({version:"v9"})", false, L""},
    };
    for (const Case& c : cases) {
        std::wstring version;
        EXPECT_EQ(ExtractVersionField(c.Body, version), c.Found) << c.Name;
        // The output string is checked only on success; its contents after a failure are left
        // unspecified.
        if (c.Found) {
            EXPECT_EQ(version, c.Version) << c.Name;
        }
    }
}

// The step is applied first and the sum is then clamped: 0 + 1 = 1 becomes 8, and 200 - 1 = 199
// becomes 140. The INT_MAX case shows the sum does not wrap.
TEST(SettingsDialogRules, StepsAndAppliedValuesAreClamped) {
    struct Step {
        int Value, Direction, Min, Max, Expected;
    } steps[] = {
        {32, 1, 8, 32, 32},  {31, 1, 8, 32, 32},  {8, -1, 8, 32, 8},     {80, -1, 80, 140, 80},
        {140, 1, 80, 140, 140}, {0, 1, 8, 32, 8},  {200, -1, 80, 140, 140}, {1, -1, 1, 16, 1},
        {2147483647, 1, 1, 16, 16},
    };
    for (const Step& s : steps)
        EXPECT_EQ(SteppedSettingsNumber(s.Value, s.Direction, s.Min, s.Max), s.Expected) << s.Value << " " << s.Direction;

    // Font size is held in 8..32 and tab width in 1..16. Zoom in these cases equals the percentage
    // minus 100, held in -20..40: for example, 79 gives -21, which is stored as -20.
    struct Apply {
        int FontSize, TabWidth, ZoomPercent;
        DialogSettingsValues Expected;
    } applied[] = {
        {11, 4, 100, {11, 4, 0}},
        {5, 0, 200, {8, 1, 40}},    // typed 5 stores 8; 200 % stores zoom 40
        {40, 17, 0, {32, 16, -20}},  // 0 is what a field that is not a number reads as
        {32, 16, 79, {32, 16, -20}},
        {8, 1, 140, {8, 1, 40}},
    };
    for (const Apply& a : applied) {
        DialogSettingsValues v = ClampDialogSettings(a.FontSize, a.TabWidth, a.ZoomPercent);
        EXPECT_EQ(v.FontSize, a.Expected.FontSize) << a.FontSize;
        EXPECT_EQ(v.TabWidth, a.Expected.TabWidth) << a.TabWidth;
        EXPECT_EQ(v.Zoom, a.Expected.Zoom) << a.ZoomPercent;
    }
}

// The table order puts ANSI, id 3, on the last row, so rows and ids differ from row 3 onwards.
TEST(SettingsDialogRules, EncodingRowsMapToEncodingIds) {
    // Rows: UTF-8, UTF-8 BOM, UTF-16 LE, UTF-16 BE, GBK, GB2312, ANSI.
    const int ids[SettingsEncodingRowCount] = {0, 1, 2, 4, 5, 6, 3};
    for (int row = 0; row < SettingsEncodingRowCount; ++row) {
        EXPECT_EQ(SettingsEncodingIdOfRow(row), ids[row]) << row;
        EXPECT_EQ(SettingsEncodingRowOf(ids[row]), row) << row;
    }
    EXPECT_STREQ(SettingsEncodingNames[SettingsEncodingRowOf(3)], L"ANSI");
    EXPECT_EQ(SettingsEncodingRowOf(3), 6);
    // An unknown id falls back to row 0, while an out-of-range row gives -1.
    EXPECT_EQ(SettingsEncodingRowOf(42), 0);
    EXPECT_EQ(SettingsEncodingIdOfRow(-1), -1);
    EXPECT_EQ(SettingsEncodingIdOfRow(7), -1);
}

// Each value is a key, a value name and data; an empty name sets the key's default value. The
// executable path is quoted because it contains spaces, and "%1" is quoted too.
TEST(ShellIntegration, ValuesQuoteTheExecutablePath) {
    const std::wstring exe = L"C:\\Program Files\\My Tools\\editor-2.exe";
    const std::wstring command = L"\"C:\\Program Files\\My Tools\\editor-2.exe\" \"%1\"";
    const std::wstring verb = L"Software\\Classes\\*\\shell\\Edit with Tarvelo";
    EXPECT_EQ(EditWithVerbValues(exe), (std::vector<ShellRegistryValue>{
                                           {verb, L"", L"Edit with Tarvelo"},
                                           {verb, L"Icon", exe + L",0"},
                                           {verb + L"\\command", L"", command},
                                       }));
    std::vector<ShellRegistryValue> assoc = FileAssociationValues(exe);
    // 18 values in all: three for the document type's own keys, then one per extension pointing at
    // that type.
    ASSERT_EQ(assoc.size(), 18u);
    EXPECT_EQ(assoc[0], (ShellRegistryValue{L"Software\\Classes\\Tarvelo.Document", L"", L"Tarvelo Document"}));
    EXPECT_EQ(assoc[1].Data, exe + L",0");
    EXPECT_EQ(assoc[2], (ShellRegistryValue{L"Software\\Classes\\Tarvelo.Document\\shell\\open\\command", L"", command}));
    const wchar_t* extensions[] = {L".txt", L".log", L".md", L".json", L".xml", L".html", L".htm", L".css",
                                   L".js",  L".ts",  L".py", L".c",    L".h",   L".cpp",  L".hpp"};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(assoc[3 + i], (ShellRegistryValue{std::wstring(L"Software\\Classes\\") + extensions[i], L"",
                                                    L"Tarvelo.Document"}));
}

// The row joins the settings captions, the zoom caption, the shell captions and the side bar
// header, in that order. Every language must fill each entry, and English must match the list
// exactly.
TEST(SettingsDialogRules, CaptionTablesHaveEveryLanguage) {
    const std::vector<std::wstring> english = {L"Settings", L"Font Size", L"Tab Width", L"OK", L"Cancel", L"Font",
                                               L"Default Encoding", L"Zoom", L"Context menu", L"Associate files",
                                               L"Context menu added.", L"Failed to add context menu.",
                                               L"File associations added.", L"Failed to associate files.", L"Folders"};
    for (int language = 0; language < UiLanguageCount; ++language) {
        std::vector<std::wstring> row;
        for (const wchar_t* text : SettingsDialogCaptions[language]) row.push_back(text);
        row.push_back(ZoomCaption[language][0]);
        for (const wchar_t* text : ShellIntegrationCaptions[language]) row.push_back(text);
        row.push_back(SideBarHeaderText[language][0]);
        for (const std::wstring& text : row) EXPECT_FALSE(text.empty()) << language;
        if (language == UiEnglish) {
            EXPECT_EQ(row, english);
        }
    }
}
