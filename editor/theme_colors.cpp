// Theme and scheme tables and the pure colour helpers.
#include "editor/theme_colors.h"

// Each row is a theme's name and its 13 colours in UiThemeSlot order: window, bar, editor area,
// popup, hover, active, selection, text, secondary text, dim text, line number, accent, border. A
// row's index is its UiThemeId, so inserting or reordering rows changes which theme a stored id
// selects.
const UiTheme UiThemeTable[UiThemeCount] = {
    {L"Dark", {HexColor(0x1A1A1A), HexColor(0x212121), HexColor(0x1E1E1E), HexColor(0x2D2D2D), HexColor(0x2A2A2A),
               HexColor(0x3D3D3D), HexColor(0x1F2C42), HexColor(0xE0E0E0), HexColor(0xB0B0B0), HexColor(0x5A5A5A),
               HexColor(0x888888), HexColor(0x4A90D9), HexColor(0x333333)}},
    {L"Light", {HexColor(0xF0F0F0), HexColor(0xECECEC), HexColor(0xFFFFFF), HexColor(0xFFFFFF), HexColor(0xE0E0E0),
                HexColor(0xD8D8D8), HexColor(0xCCE2F7), HexColor(0x202020), HexColor(0x505050), HexColor(0x909090),
                HexColor(0x808080), HexColor(0x1A6FD4), HexColor(0xD0D0D0)}},
    {L"High Contrast", {HexColor(0x000000), HexColor(0x000000), HexColor(0x000000), HexColor(0x000000), HexColor(0x1E1E1E),
                        HexColor(0x333333), HexColor(0x3D5A7B), HexColor(0xFFFFFF), HexColor(0xD0D0D0), HexColor(0x909090),
                        HexColor(0xBBBBBB), HexColor(0xFFE000), HexColor(0x555555)}},
    {L"Midnight", {HexColor(0x0D1117), HexColor(0x161B22), HexColor(0x0D1117), HexColor(0x161B22), HexColor(0x21262D),
                   HexColor(0x30363D), HexColor(0x163058), HexColor(0xC9D1D9), HexColor(0x8B949E), HexColor(0x484F58),
                   HexColor(0x6E7681), HexColor(0x58A6FF), HexColor(0x30363D)}},
    {L"Gruvbox Dark", {HexColor(0x282828), HexColor(0x32302F), HexColor(0x282828), HexColor(0x3C3836), HexColor(0x504945),
                       HexColor(0x665C54), HexColor(0x504945), HexColor(0xEBDBB2), HexColor(0xD5C4A1), HexColor(0x928374),
                       HexColor(0xA89984), HexColor(0xFE8019), HexColor(0x504945)}},
    {L"Solarized Light", {HexColor(0xFDF6E3), HexColor(0xEEE8D5), HexColor(0xFDF6E3), HexColor(0xEEE8D5), HexColor(0xE9E1CB),
                          HexColor(0xDED6BF), HexColor(0xDFD8C0), HexColor(0x586E75), HexColor(0x657B83), HexColor(0x839496),
                          HexColor(0x93A1A1), HexColor(0x268BD2), HexColor(0xEEE8D5)}},
    {L"Nord", {HexColor(0x2E3440), HexColor(0x3B4252), HexColor(0x2E3440), HexColor(0x3B4252), HexColor(0x434C5E),
               HexColor(0x4C566A), HexColor(0x434C5E), HexColor(0xD8DEE9), HexColor(0xE5E9F0), HexColor(0x4C566A),
               HexColor(0x81A1C1), HexColor(0x88C0D0), HexColor(0x3B4252)}},
};

// Each row is a scheme's name and its 6 colours in ColorSchemeSlot order: keyword, string, accent,
// type, comment, number. The index is the ColorSchemeId. "Nord" names both a theme and a scheme,
// but the two tables are chosen separately.
const ColorScheme ColorSchemeTable[ColorSchemeCount] = {
    {L"Monokai", {HexColor(0xF92672), HexColor(0xE6DB74), HexColor(0xA6E22E), HexColor(0x66D9EF), HexColor(0x75715E), HexColor(0xAE81FF)}},
    {L"One Dark", {HexColor(0xC678DD), HexColor(0x98C379), HexColor(0x61AFEF), HexColor(0xE06C75), HexColor(0x5C6370), HexColor(0xD19A66)}},
    {L"Dracula", {HexColor(0xFF79C6), HexColor(0xF1FA8C), HexColor(0x50FA7B), HexColor(0x8BE9FD), HexColor(0x6272A4), HexColor(0xBD93F9)}},
    {L"Nord", {HexColor(0x81A1C1), HexColor(0xA3BE8C), HexColor(0x88C0D0), HexColor(0x8FBCBB), HexColor(0x616E88), HexColor(0xB48EAD)}},
    {L"Solarized", {HexColor(0x268BD2), HexColor(0x2AA198), HexColor(0x859900), HexColor(0xB58900), HexColor(0x586E75), HexColor(0xD33682)}},
    {L"Light", {HexColor(0xD00050), HexColor(0x9A6D00), HexColor(0x338A00), HexColor(0x006FA8), HexColor(0x7A6A4A), HexColor(0x9A009A)}},
    {L"Gruvbox", {HexColor(0xFB4934), HexColor(0xB8BB26), HexColor(0xFABD2F), HexColor(0xFE8019), HexColor(0x928374), HexColor(0xD3869B)}},
    {L"Tokyo Night", {HexColor(0x7AA2F7), HexColor(0x9ECE6A), HexColor(0xE0AF68), HexColor(0x2AC3DE), HexColor(0x565F89), HexColor(0xFF9E64)}},
    {L"GitHub Light", {HexColor(0x0550AE), HexColor(0x0A3069), HexColor(0x8250DF), HexColor(0x953800), HexColor(0x6E7781), HexColor(0x0550AE)}},
    {L"Ayu", {HexColor(0xFF8F40), HexColor(0x7FD962), HexColor(0xFFB454), HexColor(0x73D0FF), HexColor(0x5C6773), HexColor(0xFFC44B)}},
    {L"Material Palenight", {HexColor(0xC792EA), HexColor(0xC3E88D), HexColor(0x82AAFF), HexColor(0xFFCB6B), HexColor(0x676E95), HexColor(0xF78C6C)}},
};

// The "Dark" row, but with the selection colour the program has always started with
// until a theme or scheme is applied.
COLORREF ThemeColors[UiThemeSlotCount] = {
    HexColor(0x1A1A1A), HexColor(0x212121), HexColor(0x1E1E1E), HexColor(0x2D2D2D), HexColor(0x2A2A2A),
    HexColor(0x3D3D3D), HexColor(0x3D5A7B), HexColor(0xE0E0E0), HexColor(0xB0B0B0), HexColor(0x5A5A5A),
    HexColor(0x888888), HexColor(0x4A90D9), HexColor(0x333333),
};
// Holds the same six values as ColorSchemeTable row 0, so painting before any scheme is applied
// looks exactly as if that row had been chosen.
COLORREF SchemeColors[ColorSchemeSlotCount] = {
    HexColor(0xF92672), HexColor(0xE6DB74), HexColor(0xA6E22E), HexColor(0x66D9EF), HexColor(0x75715E), HexColor(0xAE81FF),
};

// The weights sum to 1000, so the result stays within 0..255. For example, white gives 255000 /
// 1000 = 255, and pure blue gives 114 * 255 / 1000 = 29 after truncation.
int ColorLuminance(COLORREF color) {
    // The channel macros read red from the low byte, which matches the packing that HexColor
    // produces.
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    // The largest numerator is 255000, which fits easily in an int. Integer division rounds down.
    return (299 * r + 587 * g + 114 * b) / 1000;
}

// The threshold is the midpoint of the luminance range. The Light theme's text #202020 has
// luminance 32 and Solarized Light's #586E75 gives (299*88 + 587*110 + 114*117) / 1000 = 104, so
// both are replaced. High Contrast's #FFFFFF (255) is kept. The fallback is the Dark row's text
// slot.
COLORREF TextColorOnDarkField(COLORREF themeText) {
    return ColorLuminance(themeText) >= 128 ? themeText : HexColor(0xE0E0E0);
}
