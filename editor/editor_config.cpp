// Colours derived from the editor area colour and the line-number margin arithmetic.
#include "editor/editor_config.h"
#include "editor/theme_colors.h"

#include <algorithm>

namespace {

COLORREF ShiftChannels(COLORREF color, int delta) {
    // Adds delta to red, green and blue separately and clamps each to 0..255, so a channel of 250
    // shifted by +26 stops at 255 instead of wrapping.
    auto channel = [delta](int value) { return std::clamp(value + delta, 0, 255); };
    return RGB(channel(GetRValue(color)), channel(GetGValue(color)), channel(GetBValue(color)));
}

// A luminance of 128 or more counts as light; the helpers below darken light areas and lighten
// dark ones.
bool IsLight(COLORREF color) { return ColorLuminance(color) >= 128; }

}  // namespace

COLORREF BraceBackgroundFor(COLORREF editorArea) {
    return ShiftChannels(editorArea, IsLight(editorArea) ? -18 : 26);
}

COLORREF CaretLineBackFor(COLORREF editorArea) {
    return ShiftChannels(editorArea, IsLight(editorArea) ? -8 : 10);
}

COLORREF FoldMarkerForeFor(COLORREF editorArea) {
    return IsLight(editorArea) ? HexColor(0x707070) : HexColor(0xA0A0A0);
}

COLORREF GetBraceHighlightBackground() { return BraceBackgroundFor(ThemeColors[UiColorEditorArea]); }

int LineNumberMarginWidth(int lineCount, int digitWidth) {
    int digits = 1;
    // Counts decimal digits by dividing by ten while two or more remain: 1234 lines gives 4, and 0
    // or a negative count gives 1.
    for (int n = lineCount; n >= 10; n /= 10) ++digits;
    // A non-positive measured width falls back to 10 pixels; 1234 lines at width 8 give 4*8+10 =
    // 42.
    if (digitWidth <= 0) digitWidth = 10;
    return digits * digitWidth + 10;
}
