// Sending the configuration to Scintilla editor windows.
#include "editor/editor_config.h"

#include <Scintilla.h>

#include <string>

#include "documents/document_events.h"
#include "documents/document_tab.h"
#include "documents/scintilla_call.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "editor/editor_events.h"
#include "editor/languages.h"
#include "editor/lexers.h"
#include "editor/theme_colors.h"
#include "editor/typing_assist.h"
#include "tools/build_output.h"

namespace {

// Passes the property name and value as two C strings through the wParam and lParam of
// SCI_SETPROPERTY.
void SetProperty(HWND editor, const char* key, const char* value) {
    Sci(editor, SCI_SETPROPERTY, reinterpret_cast<WPARAM>(key), reinterpret_cast<LPARAM>(value));
}

std::string ToUtf8(const std::wstring& text) {
    if (text.empty()) return {};
    // Two passes: the call without a buffer returns the UTF-8 byte count, and the second fills a
    // string of exactly that size; empty text returns early, so neither call sees a zero length.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// With wrap on, the horizontal extent drops to 1 pixel with tracking off, since wrapped lines need
// no horizontal scrolling; with wrap off, tracking lets the width grow from there to the longest
// line drawn.
void SetWrap(HWND editor) {
    Sci(editor, SCI_SETWRAPMODE, CurrentSettings.WordWrap ? SC_WRAP_WORD : SC_WRAP_NONE);
    if (CurrentSettings.WordWrap) {
        Sci(editor, SCI_SETSCROLLWIDTH, 1);
        Sci(editor, SCI_SETSCROLLWIDTHTRACKING, 0);
    } else {
        Sci(editor, SCI_SETSCROLLWIDTHTRACKING, 1);
    }
}

// Reads the three view toggles from UiIni and reapplies the indent-guide colour from the theme's
// border colour.
void SetViewOptions(HWND editor) {
    Sci(editor, SCI_SETVIEWWS, UiIni.ViewWhitespace ? SCWS_VISIBLEALWAYS : SCWS_INVISIBLE);
    Sci(editor, SCI_SETVIEWEOL, UiIni.ViewLineEndings ? 1 : 0);
    Sci(editor, SCI_SETINDENTATIONGUIDES, UiIni.ViewIndentGuides ? SC_IV_REAL : SC_IV_NONE);
    Sci(editor, SCI_STYLESETFORE, STYLE_INDENTGUIDE, ThemeColors[UiColorBorder]);
}

// Styles outside the lexers that a style clear resets to the default style.
void SetFixedStyles(HWND editor) {
    // Both brace styles share one background derived from the editor area; matched braces are bold
    // in the accent colour, and unmatched ones are non-bold in a fixed red.
    const COLORREF braceBack = GetBraceHighlightBackground();
    Sci(editor, SCI_STYLESETFORE, STYLE_BRACELIGHT, ThemeColors[UiColorAccent]);
    Sci(editor, SCI_STYLESETBACK, STYLE_BRACELIGHT, braceBack);
    Sci(editor, SCI_STYLESETBOLD, STYLE_BRACELIGHT, 1);
    Sci(editor, SCI_STYLESETFORE, STYLE_BRACEBAD, HexColor(0xE04545));
    Sci(editor, SCI_STYLESETBACK, STYLE_BRACEBAD, braceBack);
    Sci(editor, SCI_STYLESETBOLD, STYLE_BRACEBAD, 0);
    Sci(editor, SCI_STYLESETFORE, STYLE_INDENTGUIDE, ThemeColors[UiColorBorder]);
}

// Folding is on, and fold.compact is off so blank lines after a block are not folded into it.
void SetFoldProperties(HWND editor) {
    SetProperty(editor, "fold", "1");
    SetProperty(editor, "fold.compact", "0");
}

// ApplyLanguageStyles runs last, so its style clear, font and margin fit are what the editor ends
// with.
void RestyleEditor(HWND editor, int language) {
    if (!editor) return;
    ConfigureEditorView(editor);
    ApplyLanguageStyles(editor, language);
}

}  // namespace

// Measures the pixel width of the digit 9 in the line-number style and sizes margin 0 for the
// current line count; the margin is written only when the width differs, so an unchanged count
// sends no set message.
void UpdateLineNumberMarginWidth(HWND editor) {
    if (!editor) return;
    const int lines = static_cast<int>(Sci(editor, SCI_GETLINECOUNT));
    const int digitWidth = static_cast<int>(Sci(editor, SCI_TEXTWIDTH, STYLE_LINENUMBER, reinterpret_cast<LPARAM>("9")));
    const int width = LineNumberMarginWidth(lines, digitWidth);
    if (Sci(editor, SCI_GETMARGINWIDTHN, 0) != width) Sci(editor, SCI_SETMARGINWIDTHN, 0, width);
}

void ConfigureEditorView(HWND editor) {
    if (!editor) return;
    const COLORREF area = ThemeColors[UiColorEditorArea];
    Sci(editor, SCI_SETCODEPAGE, SC_CP_UTF8);
    Sci(editor, SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    Sci(editor, SCI_SETWRAPMODE, CurrentSettings.WordWrap ? SC_WRAP_WORD : SC_WRAP_NONE);
    if (CurrentSettings.WordWrap) {
        Sci(editor, SCI_SETSCROLLWIDTH, 1);
        Sci(editor, SCI_SETSCROLLWIDTHTRACKING, 0);
    }
    Sci(editor, SCI_SETTABWIDTH, CurrentSettings.EditorTabWidth);
    if (!CurrentSettings.WordWrap) Sci(editor, SCI_SETSCROLLWIDTHTRACKING, 1);
    // The main window paints its own scroll strips.
    Sci(editor, SCI_SETHSCROLLBAR, 0);
    Sci(editor, SCI_SETVSCROLLBAR, 0);

    Sci(editor, SCI_SETMARGINTYPEN, 0, SC_MARGIN_NUMBER);
    Sci(editor, SCI_STYLESETFORE, STYLE_LINENUMBER, ThemeColors[UiColorLineNumber]);
    Sci(editor, SCI_STYLESETBACK, STYLE_LINENUMBER, area);
    // Margins 3 and 4 get zero width, so only line numbers (0), fold symbols (1) and bookmarks (2)
    // show.
    Sci(editor, SCI_SETMARGINWIDTHN, 3, 0);
    Sci(editor, SCI_SETMARGINWIDTHN, 4, 0);
    SetFoldProperties(editor);

    Sci(editor, SCI_SETMARGINTYPEN, 1, SC_MARGIN_SYMBOL);
    // Margin 1 shows only the folder markers and takes clicks; margin 2 shows only marker 24,
    // whose bit lies below the folder mask's bits 25..31, so neither margin draws the other's
    // symbols.
    Sci(editor, SCI_SETMARGINMASKN, 1, SC_MASK_FOLDERS);
    Sci(editor, SCI_SETMARGINSENSITIVEN, 1, 1);
    Sci(editor, SCI_SETMARGINWIDTHN, 1, 14);
    Sci(editor, SCI_SETMARGINTYPEN, 2, SC_MARGIN_SYMBOL);
    Sci(editor, SCI_SETMARGINMASKN, 2, 1 << BookmarkMarker);
    Sci(editor, SCI_SETMARGINWIDTHN, 2, 14);
    // Both fold-margin shades are the area colour, so the margin shows no checkerboard.
    Sci(editor, SCI_SETFOLDMARGINCOLOUR, 1, area);
    Sci(editor, SCI_SETFOLDMARGINHICOLOUR, 1, area);

    Sci(editor, SCI_MARKERDEFINE, SC_MARKNUM_FOLDER, SC_MARK_BOXPLUS);
    Sci(editor, SCI_MARKERDEFINE, SC_MARKNUM_FOLDEROPEN, SC_MARK_BOXMINUS);
    Sci(editor, SCI_MARKERDEFINE, SC_MARKNUM_FOLDEREND, SC_MARK_BOXPLUSCONNECTED);
    Sci(editor, SCI_MARKERDEFINE, SC_MARKNUM_FOLDEROPENMID, SC_MARK_BOXMINUSCONNECTED);
    Sci(editor, SCI_MARKERDEFINE, SC_MARKNUM_FOLDERSUB, SC_MARK_VLINE);
    Sci(editor, SCI_MARKERDEFINE, SC_MARKNUM_FOLDERTAIL, SC_MARK_LCORNERCURVE);
    Sci(editor, SCI_MARKERDEFINE, SC_MARKNUM_FOLDERMIDTAIL, SC_MARK_TCORNERCURVE);
    const COLORREF foldFore = FoldMarkerForeFor(area);
    // The seven folder markers are numbered 25 (FOLDEREND) through 31 (FOLDEROPEN), so the loop
    // colours each one: outline from FoldMarkerForeFor, fill in the area colour.
    for (int marker = SC_MARKNUM_FOLDEREND; marker <= SC_MARKNUM_FOLDEROPEN; ++marker) {
        Sci(editor, SCI_MARKERSETFORE, marker, foldFore);
        Sci(editor, SCI_MARKERSETBACK, marker, area);
    }

    Sci(editor, SCI_SETCARETLINEVISIBLE, 1);
    Sci(editor, SCI_SETCARETLINEBACK, CaretLineBackFor(area));
    SetFixedStyles(editor);
    Sci(editor, SCI_MARKERDEFINE, BookmarkMarker, SC_MARK_BOOKMARK);
    Sci(editor, SCI_MARKERSETFORE, BookmarkMarker, area);
    Sci(editor, SCI_MARKERSETBACK, BookmarkMarker, ThemeColors[UiColorAccent]);

    // Completion lists arrive as one space-separated string; matching ignores case, the list hides
    // when nothing matches, a single match is shown rather than inserted, moving before the start
    // does not cancel, and eight rows are visible.
    Sci(editor, SCI_AUTOCSETSEPARATOR, ' ');
    Sci(editor, SCI_AUTOCSETIGNORECASE, 1);
    Sci(editor, SCI_AUTOCSETAUTOHIDE, 1);
    Sci(editor, SCI_AUTOCSETCHOOSESINGLE, 0);
    Sci(editor, SCI_AUTOCSETCANCELATSTART, 0);
    Sci(editor, SCI_AUTOCSETMAXHEIGHT, 8);

    Sci(editor, SCI_SETSELBACK, 1, ThemeColors[UiColorSelection]);
    Sci(editor, SCI_SETSELFORE, 1, ThemeColors[UiColorText]);
    // An unfocused editor keeps the theme's selection colours instead of the component's grey.
    const LPARAM opaque = static_cast<LPARAM>(0xFF000000u);
    // SCI_SETELEMENTCOLOUR reads alpha from the top byte, which a COLORREF leaves at zero, so
    // OR-ing 0xFF000000 makes the inactive selection opaque instead of transparent.
    Sci(editor, SCI_SETELEMENTCOLOUR, SC_ELEMENT_SELECTION_INACTIVE_BACK, ThemeColors[UiColorSelection] | opaque);
    Sci(editor, SCI_SETELEMENTCOLOUR, SC_ELEMENT_SELECTION_INACTIVE_TEXT, ThemeColors[UiColorText] | opaque);
    Sci(editor, SCI_SETCARETFORE, ThemeColors[UiColorText]);
    Sci(editor, SCI_SETCARETWIDTH, 1);
    // Typing goes into every selection, and a paste is inserted at each of them.
    Sci(editor, SCI_SETMULTIPLESELECTION, 1);
    Sci(editor, SCI_SETADDITIONALSELECTIONTYPING, 1);
    Sci(editor, SCI_SETMULTIPASTE, SC_MULTIPASTE_EACH);
    Sci(editor, SCI_SETADDITIONALCARETFORE, ThemeColors[UiColorTextSecondary]);
    // Both typing-assist indicators use INDIC_HIDDEN, so the ranges they mark are kept but never
    // drawn.
    Sci(editor, SCI_INDICSETSTYLE, AutoClosedIndicator, INDIC_HIDDEN);
    Sci(editor, SCI_INDICSETSTYLE, AutoIndentIndicator, INDIC_HIDDEN);

    SetViewOptions(editor);
    // All modification notifications are requested; ConfigureEditorDocument repeats this with the
    // code page and tab width for an editor whose view comes later.
    Sci(editor, SCI_SETMODEVENTMASK, SC_MODEVENTMASKALL);
    Sci(editor, SCI_SETPOSITIONCACHE, 4096);
    Sci(editor, SCI_SETZOOM, CurrentSettings.Zoom);
    // Last, so the margin is measured in the line-number style set above.
    UpdateLineNumberMarginWidth(editor);
}

void ConfigureEditorDocument(HWND editor) {
    if (!editor) return;
    Sci(editor, SCI_SETCODEPAGE, SC_CP_UTF8);
    Sci(editor, SCI_SETTABWIDTH, CurrentSettings.EditorTabWidth);
    Sci(editor, SCI_SETMODEVENTMASK, SC_MODEVENTMASKALL);
}

void ApplyLanguageStyles(HWND editor, int language) {
    if (!editor) return;
    // A large file keeps the plain lexer whatever its name says: lexing it would stall the UI.
    const DocumentTab* tab = TabShownBy(editor);
    // A large-file tab is styled as plain text whatever language is passed; the split-view call at
    // the end then receives the forced language.
    if (tab && tab->LargeFile) language = LangPlainText;
    const COLORREF text = ThemeColors[UiColorText];
    const COLORREF area = ThemeColors[UiColorEditorArea];

    Sci(editor, SCI_STYLESETFORE, STYLE_DEFAULT, text);
    Sci(editor, SCI_STYLESETBACK, STYLE_DEFAULT, area);
    // The font face setting is wide text and Scintilla takes UTF-8; the local string keeps the
    // bytes alive during the call.
    const std::string face = ToUtf8(CurrentSettings.EditorFontFace);
    Sci(editor, SCI_STYLESETFONT, STYLE_DEFAULT, reinterpret_cast<LPARAM>(face.c_str()));
    Sci(editor, SCI_STYLESETSIZE, STYLE_DEFAULT, CurrentSettings.EditorFontSize);
    // Documents up to LargeDocumentStyleClearLimit (8 MiB) get a full clear, which copies the
    // default font, size and colours onto every style; both branches then reapply the brace and
    // indent-guide styles.
    if (Sci(editor, SCI_GETLENGTH) <= LargeDocumentStyleClearLimit) {
        Sci(editor, SCI_STYLECLEARALL);
        // The clear copied the default style over the brace and indent-guide styles too.
        SetFixedStyles(editor);
    } else {
        // A large document keeps its other style attributes, but its text must not keep the
        // previous theme's colours: the plain lexer draws everything in style 0.
        for (int s = 0; s < STYLE_DEFAULT; ++s) {
            // STYLE_DEFAULT is 32, so this covers the lexer styles 0..31 and leaves the predefined
            // styles above it alone.
            Sci(editor, SCI_STYLESETFORE, s, text);
            Sci(editor, SCI_STYLESETBACK, s, area);
        }
        SetFixedStyles(editor);
    }
    // The clear branch copied default colours into the line-number style; this restores them in
    // both branches.
    Sci(editor, SCI_STYLESETFORE, STYLE_LINENUMBER, ThemeColors[UiColorLineNumber]);
    Sci(editor, SCI_STYLESETBACK, STYLE_LINENUMBER, area);

    const LanguageStyle& style = LanguageStyleFor(language);
    SetEditorLexer(editor, style.Lexer);
    // Only non-null keyword sets are sent, so a language with one list leaves set 1 as the
    // previous lexer left it.
    for (int set = 0; set < 2; ++set)
        if (style.Keywords[set]) Sci(editor, SCI_SETKEYWORDS, set, reinterpret_cast<LPARAM>(style.Keywords[set]));
    for (int i = 0; i < style.ColorCount; ++i) {
        const LexerStyleColor& c = style.Colors[i];
        // A Source of StyleColorText (-1) takes the theme's text colour; any other value indexes
        // SchemeColors, so Source 2 takes scheme slot 2.
        const COLORREF color = c.Source == StyleColorText ? text : SchemeColors[c.Source];
        Sci(editor, SCI_STYLESETFORE, c.Style, color);
    }
    // Sent again after the lexer is set, followed by the language's single extra property when it
    // has one.
    SetFoldProperties(editor);
    if (style.PropertyKey) SetProperty(editor, style.PropertyKey, style.PropertyValue);
    // The font and size may have changed since the margin was last fitted.
    UpdateLineNumberMarginWidth(editor);
    // The split view shows the same document, whose lexer was just replaced: it would draw the
    // new lexer's styles in the old language's colours.
    if (editor != SplitEditorWindow && SplitViewActive && SplitEditorWindow && tab && tab == ActiveTab())
        ApplyLanguageStyles(SplitEditorWindow, language);
}

void ApplyThemeColors() {
    // Writers keep the indices in range; a stray value must still not read past the tables.
    const int theme = UiIni.CurrentUiTheme >= 0 && UiIni.CurrentUiTheme < UiThemeCount ? UiIni.CurrentUiTheme : 0;
    const int scheme =
        UiIni.CurrentColorScheme >= 0 && UiIni.CurrentColorScheme < ColorSchemeCount ? UiIni.CurrentColorScheme : 0;
    for (int i = 0; i < UiThemeSlotCount; ++i) ThemeColors[i] = UiThemeTable[theme].Colors[i];
    for (int i = 0; i < ColorSchemeSlotCount; ++i) SchemeColors[i] = ColorSchemeTable[scheme].Colors[i];
    // A tab not yet shown takes the colours current when it is.
    for (DocumentTab& tab : DocumentTabs)
        if (!tab.EditorConfigPending && tab.Editor) RestyleEditor(tab.Editor, tab.Language);
    // The split editor is restyled with the active tab's language, once ActiveTabIndex is checked
    // against DocumentTabs.
    if (SplitViewActive && SplitEditorWindow && ActiveTabIndex >= 0 && ActiveTabIndex < (int)DocumentTabs.size())
        RestyleEditor(SplitEditorWindow, DocumentTabs[ActiveTabIndex].Language);
    // The build output editor is styled as plain text.
    if (BuildOutputEditor) RestyleEditor(BuildOutputEditor, LangPlainText);
    // Sent after every editor is restyled, so the window repaints with the new colours.
    ThemeColorsChanged();
}

// Only the wrap mode and scroll width change; unlike a theme change, editors with a pending
// configuration are included.
void ApplyWordWrapSetting() {
    for (DocumentTab& tab : DocumentTabs)
        if (tab.Editor) SetWrap(tab.Editor);
    // The split editor is updated only while split view is active.
    if (SplitViewActive && SplitEditorWindow) SetWrap(SplitEditorWindow);
    WordWrapChanged();
}

void ApplyViewOptions() {
    for (DocumentTab& tab : DocumentTabs)
        if (tab.Editor) SetViewOptions(tab.Editor);
    // Here the split editor is updated whenever its window exists, whether or not split view is
    // active.
    if (SplitEditorWindow) SetViewOptions(SplitEditorWindow);
    EditorAreaChanged();
}
