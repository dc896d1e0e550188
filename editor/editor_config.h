// Configures Scintilla editor windows: the common set-up every editor receives, the lexer,
// keyword lists and colours of a document language, and the restyle after a theme, scheme,
// word-wrap or view-option change. Holds no state; everything is read from the current
// settings and theme colours at the time of the call.
#pragma once
#include <windows.h>

// Markers and styles outside the lexers.
constexpr int BookmarkMarker = 24;
constexpr int LargeDocumentStyleClearLimit = 8 * 1024 * 1024;  // bytes; larger documents keep their styles

// Common set-up: code page, wrap, tabs, margins, fold markers, caret line, brace styles,
// selection colours, multiple selection, view options, zoom, line-number margin.
void ConfigureEditorView(HWND editor);
// The part of ConfigureEditorView that the text itself depends on (code page, tab width,
// modification events), for an editor whose view is configured later.
void ConfigureEditorDocument(HWND editor);
// Default style, lexer, keyword lists and style colours for a language. A tab in
// large-file mode (and the split view showing it) keeps the plain lexer.
void ApplyLanguageStyles(HWND editor, int language);
// After CurrentUiTheme or CurrentColorScheme changed: copies the rows and restyles every editor.
void ApplyThemeColors();
// After WordWrap changed.
void ApplyWordWrapSetting();
// After ViewWhitespace, ViewLineEndings or ViewIndentGuides changed.
void ApplyViewOptions();
// Fits the line-number margin to the line count's digits in the line-number style's font.
void UpdateLineNumberMarginWidth(HWND editor);
// Background of the brace styles, derived from the editor area colour.
COLORREF GetBraceHighlightBackground();

// ---- Pure parts (tested directly).
COLORREF BraceBackgroundFor(COLORREF editorArea);   // 18 darker when light, 26 lighter when dark
COLORREF CaretLineBackFor(COLORREF editorArea);     // 8 darker when light, 10 lighter when dark
COLORREF FoldMarkerForeFor(COLORREF editorArea);    // #707070 when light, #A0A0A0 when dark
int LineNumberMarginWidth(int lineCount, int digitWidth);

// Where a style takes its foreground: a SchemeColors slot (0..5) or the theme's text colour.
constexpr int StyleColorText = -1;
struct LexerStyleColor {
    int Style;
    int Source;  // ColorSchemeSlot, or StyleColorText
};
struct LanguageStyle {
    int Lexer;                      // LexerNumber (editor/lexers.h)
    const char* Keywords[2];        // keyword sets 0 and 1 (null: not sent)
    const LexerStyleColor* Colors;
    int ColorCount;
    const char* PropertyKey = nullptr;    // one lexer property beyond folding (null: none)
    const char* PropertyValue = nullptr;
};
// The lexer, keyword lists and style colours for a language (null lexer for unknown ids).
const LanguageStyle& LanguageStyleFor(int language);
