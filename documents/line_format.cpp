// The line end and indentation a document's text uses.
#include "documents/line_format.h"

#include "base/line_ends.h"
#include "documents/encoding.h"
#include "documents/language_ids.h"

int NewLineEndKind(int eol, int64_t crlf, int64_t lf, int64_t cr) {
    if (eol == EolLf || eol == EolCr) return eol;
    if (eol != EolMixed) return EolCrlf;
    if (cr > crlf && cr > lf) return EolCr;
    return lf > crlf ? EolLf : EolCrlf;
}

namespace {

// indented: whether any line was judged (one beginning with a tab or with two or more spaces).
IndentStyle JudgeIndentation(const char* text, size_t length, bool& indented) {
    const std::string_view scanned(text, length < IndentScanLimit ? length : IndentScanLimit);
    int64_t tabLines = 0, spaceLines = 0;
    int64_t increases[3] = {};  // of 2, 4 and 8 spaces
    // The space indentation of the last line with text; -1 after one that began with a tab.
    int64_t previous = 0;
    ForEachLine(scanned, false, [&](const LineSpan& line) {
        size_t i = line.Start, spaces = 0;
        while (i < line.End && text[i] == ' ') ++i, ++spaces;
        const bool tabbed = i < line.End && text[i] == '\t';
        while (i < line.End && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i == line.End) return true;  // blank: says nothing; the next line is compared with the one before
        if (tabbed && spaces == 0) {
            ++tabLines;
            previous = -1;
            return true;
        }
        if (tabbed) {  // spaces before a tab: neither kind
            previous = -1;
            return true;
        }
        if (spaces >= 2) ++spaceLines;
        if (previous >= 0 && static_cast<int64_t>(spaces) > previous) {
            const int64_t step = static_cast<int64_t>(spaces) - previous;
            if (step == 2) ++increases[0];
            else if (step == 4) ++increases[1];
            else if (step == 8) ++increases[2];
        }
        previous = static_cast<int64_t>(spaces);
        return true;
    });
    IndentStyle style;
    indented = tabLines + spaceLines > 0;
    if (tabLines > spaceLines) {
        style.UseTabs = 1;
        return style;
    }
    const int steps[3] = {2, 4, 8};
    int best = -1;
    bool clear = false;
    for (int k = 0; k < 3; ++k) {
        if (increases[k] == 0) continue;
        if (best < 0 || increases[k] > increases[best]) {
            best = k;
            clear = true;
        } else if (increases[k] == increases[best]) {
            clear = false;
        }
    }
    if (best >= 0 && clear) style.Step = steps[best];
    return style;
}

}  // namespace

IndentStyle DetectIndentStyle(const char* text, size_t length) {
    bool indented = false;
    return JudgeIndentation(text, length, indented);
}

bool FileNameWantsTabs(const std::wstring& path) {
    return LanguageFromFileName(path) == LangGo || IsMakefileName(path);
}

IndentStyle DocumentIndentStyle(const std::wstring& path, const char* text, size_t length) {
    bool indented = false;
    IndentStyle style = text ? JudgeIndentation(text, length, indented) : IndentStyle{};
    if (!indented && FileNameWantsTabs(path)) style = IndentStyle{1, 0};
    return style;
}
