// The status bar's texts, segments and placement: pure functions over data.
#include "ui/status_bar.h"

#include "base/paths.h"
#include "documents/encoding.h"
#include "editor/languages.h"
#include "ui/commands.h"
#include "ui/menu_model.h"

// Builds what the status bar shows and how clicks on it are read, as functions over the tab and
// measured widths. These cover the right-hand segments for the active tab, their placement from
// the right edge, the left text of position and path, and the hit test that maps a click back to a
// segment or the left text. Localized captions are picked by UI language row, and a language out
// of range falls back to English. The encoding and language tables pair each menu label with the
// command or language it selects.
const wchar_t* const MacroRecordingMark = L"\u25CF REC";

const wchar_t* EolDisplayName(int eol) {
    switch (eol) {
    case EolCrlf: return L"Windows (CRLF)";
    case EolLf: return L"Unix (LF)";
    case EolMixed: return L"Mixed";
    case EolCr: return L"Mac (CR)";
    default: return L"";
    }
}

// Keeps every caption table lookup in range: a language outside 0 to UiLanguageCount - 1 reads the
// English row.
static int RowOf(int uiLanguage) { return (uiLanguage >= 0 && uiLanguage < UiLanguageCount) ? uiLanguage : UiEnglish; }

std::vector<StatusSegment> BuildStatusSegments(const DocumentTab& tab, const std::wstring& largeFileProgress,
                                               int uiLanguage) {
    const int row = RowOf(uiLanguage);
    // For a modified LF tab that is neither read-only nor large, the kinds come out as Eol,
    // Encoding, Language, Modified, UiLanguage.
    std::vector<StatusSegment> out;
    if (tab.LargeFile) out.push_back({largeFileProgress, StatusSegmentLargeFile});
    out.push_back({EolDisplayName(tab.Eol), StatusSegmentEol});
    std::wstring encoding = GetEncodingDisplayName(tab.Encoding);
    // Malformed bytes kept in UTF-8 text show as byte blobs; the status bar says why.
    if (tab.MalformedUtf8 && IsUtf8Encoding(tab.Encoding))
        encoding += std::wstring(L" (") + MenuTitleCaptions[row][StatusWordInvalidBytes] + L")";
    out.push_back({encoding, StatusSegmentEncoding});
    out.push_back({GetLanguageDisplayName(tab.Language), StatusSegmentLanguage});
    // A truncated large file is shown as read-only, the same as a file with the read-only
    // attribute.
    if (tab.ReadOnlyByAttribute || (tab.LargeFile && tab.LargeFileTruncated))
        out.push_back({GeneralMessages[row][MessageReadOnly], StatusSegmentReadOnly});
    if (tab.Modified) out.push_back({L"*", StatusSegmentModified});
    out.push_back({std::wstring(L"  ") + UiLanguageNames[row][0], StatusSegmentUiLanguage});
    return out;
}

std::vector<StatusSegmentSpan> PlaceStatusSegments(const std::vector<int>& widths, int barRight) {
    std::vector<StatusSegmentSpan> spans(widths.size());
    int x = barRight - StatusBarTextMargin;
    // Walks right to left so that each segment's right edge is known in turn: widths 50 and 80
    // with barRight 500 give [340, 390) and [408, 488).
    for (size_t i = widths.size(); i-- > 0;) {
        spans[i].Right = x;
        spans[i].Left = x - widths[i];
        x = spans[i].Left - StatusSegmentGap;
    }
    return spans;
}

std::wstring StatusLeftTextPrefix(int line, int column, int selected, int indentWidth, int useTabs,
                                  int macroRecording, int columnEdit, int uiLanguage) {
    const int row = RowOf(uiLanguage);
    std::wstring text;
    if (columnEdit) text += L"[COL] ";
    if (macroRecording) text += std::wstring(MacroRecordingMark) + L"  ";
    text += std::wstring(MenuTitleCaptions[row][StatusWordLine]) + L" " + std::to_wstring(line) + L", " +
            MenuTitleCaptions[row][StatusWordColumn] + L" " + std::to_wstring(column);
    if (selected > 0) text += L"   |   " + std::to_wstring(selected) + L" " + MenuTitleCaptions[row][StatusWordSelected];
    text += L"   |   " + std::wstring(MenuTitleCaptions[row][useTabs ? StatusWordTabSize : StatusWordSpaces]) + L": " +
            std::to_wstring(indentWidth);
    text += L"   |   ";
    return text;
}

int StatusBarBusyCount = -1;

std::wstring StatusBusyText(int count, int uiLanguage) {
    return std::wstring(MenuItemCaptions[RowOf(uiLanguage)][ItemCaptionReplace]) + L": " + std::to_wstring(count);
}

std::wstring StatusLeftText(const std::wstring& prefix, const DocumentTab& tab) {
    // A path kept in its "\\?\" form (a file named like a device) reads as it does anywhere else.
    return prefix + (tab.Path.empty() ? tab.Title : PlainPathForm(tab.Path));
}

int ClassifyStatusBarClick(int x, const std::vector<StatusSegmentSpan>& spans, const std::vector<StatusSegment>& segments,
                           int barLeft, int prefixWidth, int pathEmpty) {
    // Only EOL, encoding and language segments can be clicked; a span with no matching segment
    // counts as none.
    for (size_t i = spans.size(); i-- > 0;) {
        if (spans[i].Left <= x && x < spans[i].Right) {
            switch (i < segments.size() ? segments[i].Kind : -1) {
            case StatusSegmentEol: return StatusHitEol;
            case StatusSegmentEncoding: return StatusHitEncoding;
            case StatusSegmentLanguage: return StatusHitLanguage;
            default: return StatusHitNone;
            }
        }
    }
    // Gaps between segments that lie right of the first segment's left edge do not belong to the
    // left text.
    if (!spans.empty() && x >= spans[0].Left) return StatusHitNone;
    // With barLeft 0 and a 200 px prefix, x below 212 is the position part and the rest is the
    // path; without a path the whole left side is position.
    if (pathEmpty || x < barLeft + StatusBarTextMargin + prefixWidth) return StatusHitPosition;
    return StatusHitPath;
}

const EncodingMenuRow EncodingMenuTable[EncodingMenuRowCount] = {
    {L"UTF-8", CmdEncodingUtf8}, {L"UTF-8 BOM", CmdEncodingUtf8Bom}, {L"UTF-16 LE", CmdEncodingUtf16Le},
    {L"UTF-16 BE", CmdEncodingUtf16Be}, {L"GBK", CmdEncodingGbk}, {L"GB2312", CmdEncodingGb2312},
    {L"ANSI", CmdEncodingAnsi},
};

const LanguageMenuRow LanguageMenuTable[LanguageMenuRowCount] = {
    {L"C/C++", LangCpp},   {L"C#", LangCSharp},     {L"Java", LangJava},   {L"Go", LangGo},
    {L"Rust", LangRust},   {L"Python", LangPython}, {L"JS/TS", LangJsTs},  {L"PHP", LangPhp},
    {L"JSON", LangJson},   {L"HTML", LangHtml},     {L"CSS", LangCss},     {L"Markdown", LangMarkdown},
    {L"XML", LangXml},     {L"YAML", LangYaml},     {L"INI", LangIni},     {L"TOML", LangToml},
    {L"SQL", LangSql},     {L"Batch", LangBatch},   {L"CMake", LangCMake}, {L"Shell", LangShell},
    {L"Log", LangLog},     {L"Plain Text", LangPlainText},
};

bool EncodingMenuItemChecked(const std::wstring& displayName, const wchar_t* label) {
    const std::wstring l(label);
    // A display name shorter than the label compares unequal, and an empty label is never checked.
    return !l.empty() && displayName.compare(0, l.size(), l) == 0;
}
