/*
 * Checks that the UI theme and syntax colour scheme tables hold the expected names and colours,
 * with each colour packed red-in-the-low-byte as Windows COLORREF values are. Each table entry is
 * compared with a "#RRGGBB" string that a local parser turns into a COLORREF without using the
 * program's own helper. Further tests check the start-up colour globals, the luminance rule behind
 * the caret-line, brace and fold-marker colours, and small window helpers: line-number margin
 * width, zoom clamping, path leaf names and box centring.
 */
#include <gtest/gtest.h>
#include <climits>
#include <string>
#include "editor/editor_config.h"
#include "ui/themes.h"
#include "ui/window_helpers.h"
#include "base/paths.h"

namespace {

// "#RRGGBB" as a designer writes it, packed independently of the program's helper.
COLORREF Parse(const char* text) {
    // Skips the leading '#' and reads the six digits as one base-16 number, so "#4A90D9" gives
    // 0x4A90D9; the text must start with '#' followed by hex digits, or std::stoul throws.
    const unsigned v = static_cast<unsigned>(std::stoul(std::string(text + 1), nullptr, 16));
    // Splitting the number into channels and repacking them through RGB puts red in the low byte,
    // so 0x4A90D9 becomes 0x00D9904A, the value the packing test expects.
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// Rows must stay in the order of UiThemeTable and columns in the order of the theme colour slots,
// because the tests compare entries index for index.
const char* const ThemeRows[UiThemeCount][UiThemeSlotCount] = {
    {"#1A1A1A", "#212121", "#1E1E1E", "#2D2D2D", "#2A2A2A", "#3D3D3D", "#1F2C42", "#E0E0E0", "#B0B0B0", "#5A5A5A", "#888888", "#4A90D9", "#333333"},
    {"#F0F0F0", "#ECECEC", "#FFFFFF", "#FFFFFF", "#E0E0E0", "#D8D8D8", "#CCE2F7", "#202020", "#505050", "#909090", "#808080", "#1A6FD4", "#D0D0D0"},
    {"#000000", "#000000", "#000000", "#000000", "#1E1E1E", "#333333", "#3D5A7B", "#FFFFFF", "#D0D0D0", "#909090", "#BBBBBB", "#FFE000", "#555555"},
    {"#0D1117", "#161B22", "#0D1117", "#161B22", "#21262D", "#30363D", "#163058", "#C9D1D9", "#8B949E", "#484F58", "#6E7681", "#58A6FF", "#30363D"},
    {"#282828", "#32302F", "#282828", "#3C3836", "#504945", "#665C54", "#504945", "#EBDBB2", "#D5C4A1", "#928374", "#A89984", "#FE8019", "#504945"},
    {"#FDF6E3", "#EEE8D5", "#FDF6E3", "#EEE8D5", "#E9E1CB", "#DED6BF", "#DFD8C0", "#586E75", "#657B83", "#839496", "#93A1A1", "#268BD2", "#EEE8D5"},
    {"#2E3440", "#3B4252", "#2E3440", "#3B4252", "#434C5E", "#4C566A", "#434C5E", "#D8DEE9", "#E5E9F0", "#4C566A", "#81A1C1", "#88C0D0", "#3B4252"},
};
// Compared with EXPECT_STREQ, so the names must match character for character, in table order.
const wchar_t* const ThemeNames[UiThemeCount] = {L"Dark", L"Light", L"High Contrast", L"Midnight", L"Gruvbox Dark",
                                                 L"Solarized Light", L"Nord"};

// Same layout rule as the theme rows: one row per entry of ColorSchemeTable, one column per scheme
// slot in slot order.
const char* const SchemeRows[ColorSchemeCount][ColorSchemeSlotCount] = {
    {"#F92672", "#E6DB74", "#A6E22E", "#66D9EF", "#75715E", "#AE81FF"},
    {"#C678DD", "#98C379", "#61AFEF", "#E06C75", "#5C6370", "#D19A66"},
    {"#FF79C6", "#F1FA8C", "#50FA7B", "#8BE9FD", "#6272A4", "#BD93F9"},
    {"#81A1C1", "#A3BE8C", "#88C0D0", "#8FBCBB", "#616E88", "#B48EAD"},
    {"#268BD2", "#2AA198", "#859900", "#B58900", "#586E75", "#D33682"},
    {"#D00050", "#9A6D00", "#338A00", "#006FA8", "#7A6A4A", "#9A009A"},
    {"#FB4934", "#B8BB26", "#FABD2F", "#FE8019", "#928374", "#D3869B"},
    {"#7AA2F7", "#9ECE6A", "#E0AF68", "#2AC3DE", "#565F89", "#FF9E64"},
    {"#0550AE", "#0A3069", "#8250DF", "#953800", "#6E7781", "#0550AE"},
    {"#FF8F40", "#7FD962", "#FFB454", "#73D0FF", "#5C6773", "#FFC44B"},
    {"#C792EA", "#C3E88D", "#82AAFF", "#FFCB6B", "#676E95", "#F78C6C"},
};
const wchar_t* const SchemeNames[ColorSchemeCount] = {L"Monokai", L"One Dark", L"Dracula", L"Nord", L"Solarized",
                                                      L"Light", L"Gruvbox", L"Tokyo Night", L"GitHub Light", L"Ayu",
                                                      L"Material Palenight"};

}  // namespace

// The theme and slot numbers are streamed into the failure message so a mismatch names the exact
// entry.
TEST(ThemeTables, EveryThemeColourIsPackedRedInTheLowByte) {
    for (int t = 0; t < UiThemeCount; ++t) {
        EXPECT_STREQ(UiThemeTable[t].Name, ThemeNames[t]);
        for (int s = 0; s < UiThemeSlotCount; ++s)
            EXPECT_EQ(UiThemeTable[t].Colors[s], Parse(ThemeRows[t][s])) << "theme " << t << " slot " << s;
    }
}

TEST(ThemeTables, EverySchemeColourIsPackedRedInTheLowByte) {
    for (int c = 0; c < ColorSchemeCount; ++c) {
        EXPECT_STREQ(ColorSchemeTable[c].Name, SchemeNames[c]);
        for (int s = 0; s < ColorSchemeSlotCount; ++s)
            EXPECT_EQ(ColorSchemeTable[c].Colors[s], Parse(SchemeRows[c][s])) << "scheme " << c << " slot " << s;
    }
}

// A grey would pass with either byte order, so this uses the Dark accent, whose three channels all
// differ.
TEST(ThemeTables, PackingKeepsChannelsApart) {
    // Dark accent #4A90D9: a swapped packing would read red 0xD9.
    const COLORREF accent = UiThemeTable[0].Colors[UiColorAccent];
    EXPECT_EQ(GetRValue(accent), 0x4A);
    EXPECT_EQ(GetGValue(accent), 0x90);
    EXPECT_EQ(GetBValue(accent), 0xD9);
    // Reading the packed value from the top byte down: 0x00, then blue 0xD9, green 0x90 and red
    // 0x4A.
    EXPECT_EQ(accent, 0x00D9904Au);
    // HexColor takes a 0xRRGGBB number and reverses the bytes the same way: 0x123456 becomes
    // 0x00563412.
    EXPECT_EQ(HexColor(0x123456), 0x00563412u);
    // Monokai keyword #F92672 is pink: red high, green low.
    EXPECT_EQ(GetRValue(ColorSchemeTable[0].Colors[SchemeKeyword]), 0xF9);
}

// The start-up globals must equal row 0 of each table, the Dark theme and the Monokai scheme, with
// one exception.
TEST(ThemeTables, StartColoursAreDarkWithTheStartSelectionAndMonokai) {
    for (int s = 0; s < UiThemeSlotCount; ++s) {
        // The selection slot is skipped because its start value, #3D5A7B, differs from Dark's
        // #1F2C42.
        if (s == UiColorSelection) continue;
        EXPECT_EQ(ThemeColors[s], UiThemeTable[0].Colors[s]) << s;
    }
    // This is the selection colour of the High Contrast row in the theme table.
    EXPECT_EQ(ThemeColors[UiColorSelection], RGB(0x3D, 0x5A, 0x7B));
    for (int s = 0; s < ColorSchemeSlotCount; ++s) EXPECT_EQ(SchemeColors[s], ColorSchemeTable[0].Colors[s]) << s;
    EXPECT_EQ(UiIni.CurrentUiTheme, 0);
    EXPECT_EQ(UiIni.CurrentColorScheme, 0);
}

// Luminance uses per-thousand channel weights with integer truncation: pure red gives 299 * 255 /
// 1000 = 76.245, which truncates to 76.
TEST(DerivedColours, LuminanceWeighsRedGreenBlue) {
    EXPECT_EQ(ColorLuminance(RGB(0, 0, 0)), 0);
    EXPECT_EQ(ColorLuminance(RGB(255, 255, 255)), 255);
    EXPECT_EQ(ColorLuminance(RGB(255, 0, 0)), 76);   // 299 * 255 / 1000
    EXPECT_EQ(ColorLuminance(RGB(0, 0, 255)), 29);   // 114 * 255 / 1000
    EXPECT_EQ(ColorLuminance(RGB(0x80, 0x80, 0x80)), 128);
    EXPECT_EQ(ColorLuminance(RGB(0x7F, 0x7F, 0x7F)), 127);
}

// A luminance of 128 or more counts as a light area, and anything below counts as dark.
TEST(DerivedColours, SwitchSidesExactlyAtLuminance128) {
    // #FF5900 has luminance 128 (light), #FF5800 127 (dark); read with red and blue swapped
    // both would be far below the boundary.
    struct Case { COLORREF area; COLORREF caret; COLORREF brace; COLORREF fold; };
    // From these rows: on a light area the caret line takes 8 off each channel (FF,59 → F7,51),
    // the brace background takes 0x12 off, and fold markers are #707070. On a dark area they add
    // 0x0A and 0x1A, and fold markers are #A0A0A0. Channels clamp at 0 and 255, so 0x05 - 8 gives
    // 0.
    const Case cases[] = {
        {RGB(0xFF, 0x59, 0x00), RGB(0xF7, 0x51, 0x00), RGB(0xED, 0x47, 0x00), RGB(0x70, 0x70, 0x70)},
        {RGB(0xFF, 0x58, 0x00), RGB(0xFF, 0x62, 0x0A), RGB(0xFF, 0x72, 0x1A), RGB(0xA0, 0xA0, 0xA0)},
        {RGB(0x80, 0x80, 0x80), RGB(0x78, 0x78, 0x78), RGB(0x6E, 0x6E, 0x6E), RGB(0x70, 0x70, 0x70)},
        {RGB(0x7F, 0x7F, 0x7F), RGB(0x89, 0x89, 0x89), RGB(0x99, 0x99, 0x99), RGB(0xA0, 0xA0, 0xA0)},
        // "High Contrast" and "Light" editor areas.
        {RGB(0, 0, 0), RGB(0x0A, 0x0A, 0x0A), RGB(0x1A, 0x1A, 0x1A), RGB(0xA0, 0xA0, 0xA0)},
        {RGB(0xFF, 0xFF, 0xFF), RGB(0xF7, 0xF7, 0xF7), RGB(0xED, 0xED, 0xED), RGB(0x70, 0x70, 0x70)},
        // Channels stop at 0 and 255.
        {RGB(0xFF, 0xFF, 0x05), RGB(0xF7, 0xF7, 0x00), RGB(0xED, 0xED, 0x00), RGB(0x70, 0x70, 0x70)},
        {RGB(0x00, 0x00, 0xFA), RGB(0x0A, 0x0A, 0xFF), RGB(0x1A, 0x1A, 0xFF), RGB(0xA0, 0xA0, 0xA0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CaretLineBackFor(c.area), c.caret) << std::hex << c.area;
        EXPECT_EQ(BraceBackgroundFor(c.area), c.brace) << std::hex << c.area;
        EXPECT_EQ(FoldMarkerForeFor(c.area), c.fold) << std::hex << c.area;
    }
}

// The width is the digit count times the digit width, plus 10. Zero counts as one digit, and a
// digit width of 0 or less is replaced by 10. For example, 1234 gives 4 * 7 + 10 = 38.
TEST(LineNumberMargin, DigitsTimesDigitWidthPlusTen) {
    EXPECT_EQ(LineNumberMarginWidth(0, 7), 17);
    EXPECT_EQ(LineNumberMarginWidth(9, 7), 17);
    EXPECT_EQ(LineNumberMarginWidth(10, 7), 24);
    EXPECT_EQ(LineNumberMarginWidth(1234, 7), 38);
    EXPECT_EQ(LineNumberMarginWidth(99999, 8), 50);
    EXPECT_EQ(LineNumberMarginWidth(1000000000, 8), 90);
    EXPECT_EQ(LineNumberMarginWidth(5, 0), 20);    // no measure: 10 px per digit
    EXPECT_EQ(LineNumberMarginWidth(50, -3), 30);
}

// The current zoom plus the step is held in -20..40: 39 + 5 gives 40. The INT_MIN and INT_MAX
// steps still land on the limits, with no wrap-around.
TEST(WindowHelpers, ZoomStaysInItsSteps) {
    EXPECT_EQ(ClampedZoom(40, 1), 40);
    EXPECT_EQ(ClampedZoom(-20, -1), -20);
    EXPECT_EQ(ClampedZoom(0, 0), 0);
    EXPECT_EQ(ClampedZoom(3, -3), 0);
    EXPECT_EQ(ClampedZoom(39, 5), 40);
    EXPECT_EQ(ClampedZoom(0, INT_MIN), -20);
    EXPECT_EQ(ClampedZoom(10, INT_MAX), 40);
}

// The leaf is the text after whichever '\' or '/' comes last. A trailing separator leaves it
// empty, and a path with no separator, even "C:", is returned whole.
TEST(WindowHelpers, PathLeafName) {
    struct Case { const wchar_t* path; const wchar_t* leaf; };
    const Case cases[] = {
        {L"C:\\a\\b.txt", L"b.txt"}, {L"C:/a/b.txt", L"b.txt"}, {L"b.txt", L"b.txt"}, {L"C:\\a\\", L""},
        {L"C:\\a/b\\c", L"c"}, {L"C:/a\\b/c", L"c"}, {L"", L""}, {L"\\", L""}, {L"C:", L"C:"},
    };
    for (const Case& c : cases) EXPECT_EQ(PathLeafName(c.path), c.leaf);
}

// The result is the rectangle's origin plus half the spare space, truncated. x = 100 + (1000 -
// 400) / 2 = 400, y = 50 + (720 - 200) / 2 = 310, and (101 - 50) / 2 gives 25.
TEST(WindowHelpers, CentreOfABoxOverARectangle) {
    POINT p = CenterBoxInRect(RECT{100, 50, 1100, 770}, 400, 200);
    EXPECT_EQ(p.x, 400);
    EXPECT_EQ(p.y, 310);
    p = CenterBoxInRect(RECT{0, 0, 101, 101}, 50, 50);
    EXPECT_EQ(p.x, 25);
    EXPECT_EQ(p.y, 25);
}
