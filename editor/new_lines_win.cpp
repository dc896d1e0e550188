// A new line typed into an editor: its line end, its indentation, the body line Enter opens
// between a bracket and its closer, and the blanks a line left behind keeps or gives up.
#include <Scintilla.h>

#include <algorithm>
#include <string>
#include <vector>

#include "documents/document_tab.h"
#include "documents/language_ids.h"
#include "documents/line_format.h"
#include "documents/scintilla_call.h"
#include "documents/tabs.h"
#include "editor/typing_assist.h"
#include "editor/typing_parts.h"

namespace {

// One step of indentation: the editor's indentation size (the tab width when it is not set).
int IndentStep(HWND editor) {
    const int step = static_cast<int>(Sci(editor, SCI_GETINDENT));
    return step >= 1 ? step : static_cast<int>(Sci(editor, SCI_GETTABWIDTH));
}

std::string TextOf(HWND editor, intptr_t from, intptr_t to) {
    std::string text(static_cast<size_t>(to - from) + 1, '\0');
    Sci_TextRangeFull range{{from, to}, text.data()};
    Sci(editor, SCI_GETTEXTRANGEFULL, 0, reinterpret_cast<LPARAM>(&range));
    text.resize(static_cast<size_t>(to - from));
    return text;
}

// Where the last character of a line that is no blank stands, -1 when the line is blank.
intptr_t LastTextPosition(HWND editor, intptr_t line) {
    // Past the indentation, read back in pieces: a line may end in a megabyte of blanks.
    const intptr_t textStart = Sci(editor, SCI_GETLINEINDENTPOSITION, static_cast<WPARAM>(line));
    char piece[4096];
    for (intptr_t end = Sci(editor, SCI_GETLINEENDPOSITION, static_cast<WPARAM>(line)); end > textStart;) {
        const intptr_t from = end - textStart > static_cast<intptr_t>(sizeof(piece) - 1)
                                  ? end - static_cast<intptr_t>(sizeof(piece) - 1)
                                  : textStart;
        Sci_TextRangeFull range{{from, end}, piece};
        Sci(editor, SCI_GETTEXTRANGEFULL, 0, reinterpret_cast<LPARAM>(&range));
        for (intptr_t k = end - from; k-- > 0;)
            if (piece[k] != ' ' && piece[k] != '\t') return from + k;
        end = from;
    }
    return -1;
}

// The indentation of a line (above 0) that Enter just began.
int NewLineIndentation(HWND editor, intptr_t line) {
    const int previousIndent = static_cast<int>(Sci(editor, SCI_GETLINEINDENTATION, static_cast<WPARAM>(line - 1)));
    const intptr_t lastAt = LastTextPosition(editor, line - 1);
    // An opener or colon at the end of a comment opens no block.
    const int last = lastAt < 0 || InCommentAt(editor, lastAt) ? ' ' : TypingCharAt(editor, lastAt);
    const intptr_t lineStart = Sci(editor, SCI_POSITIONFROMLINE, static_cast<WPARAM>(line));
    const DocumentTab* tab = TabShownBy(editor);
    const bool colonOpensBlock =
        ColonOpensBlock(static_cast<int>(Sci(editor, SCI_GETLEXER)), tab && IsMakefileName(tab->Path));
    return IndentationAfterEnter(previousIndent, last, TypingCharAt(editor, lineStart), IndentStep(editor), colonOpensBlock);
}

// Gives a line the indentation, marked as the program's; returns where its text starts.
intptr_t IndentLine(HWND editor, intptr_t line, int indentation) {
    Sci(editor, SCI_SETLINEINDENTATION, static_cast<WPARAM>(line), indentation < 0 ? 0 : indentation);
    const intptr_t start = Sci(editor, SCI_POSITIONFROMLINE, static_cast<WPARAM>(line));
    const intptr_t textStart = Sci(editor, SCI_GETLINEINDENTPOSITION, static_cast<WPARAM>(line));
    SetIndicator(editor, AutoIndentIndicator, start, textStart, true);
    return textStart;
}

// Enter has just split a line (above 0 is the new one). Returns where the caret belongs, and
// in bodyLines the lines added besides the new one.
// - Only blanks stayed above the caret (Enter at, in or before a line's indentation, or on a
//   blank line): the line that moved down takes them back, so it keeps its own indentation and
//   the line above is left empty. On a line of blanks the text had, with nothing moved down,
//   they stay where they are: only indentation the program gave is taken away again.
// - Between an opener and its closer (blanks between them aside): an empty body line one step
//   in, the closer on the line below at the opener line's indentation.
// - Otherwise the new line gets the indentation the line above calls for.
intptr_t IndentSplitLine(HWND editor, intptr_t line, intptr_t& bodyLines) {
    bodyLines = 0;
    const WPARAM above = static_cast<WPARAM>(line - 1);
    const intptr_t aboveStart = Sci(editor, SCI_POSITIONFROMLINE, above);
    const intptr_t aboveEnd = Sci(editor, SCI_GETLINEENDPOSITION, above);
    const intptr_t lineStart = Sci(editor, SCI_POSITIONFROMLINE, static_cast<WPARAM>(line));
    const intptr_t lineEnd = Sci(editor, SCI_GETLINEENDPOSITION, static_cast<WPARAM>(line));
    if (Sci(editor, SCI_GETLINEINDENTPOSITION, above) >= aboveEnd) {
        const intptr_t blanks = aboveEnd - aboveStart;
        const bool programs = IndicatorCovers(editor, AutoIndentIndicator, aboveStart, aboveEnd);
        if (blanks > 0 && lineEnd == lineStart && !programs) return IndentLine(editor, line, NewLineIndentation(editor, line));
        if (blanks > 0) {
            const std::string text = TextOf(editor, aboveStart, aboveEnd);
            Sci(editor, SCI_INSERTTEXT, static_cast<WPARAM>(lineStart), reinterpret_cast<LPARAM>(text.c_str()));
            Sci(editor, SCI_DELETERANGE, static_cast<WPARAM>(aboveStart), blanks);
        }
        const intptr_t start = Sci(editor, SCI_POSITIONFROMLINE, static_cast<WPARAM>(line));
        SetIndicator(editor, AutoIndentIndicator, start, start + blanks, programs);
        return start + blanks;
    }
    const int opener = TypingCharAt(editor, LastTextPosition(editor, line - 1));
    const intptr_t closerAt = Sci(editor, SCI_GETLINEINDENTPOSITION, static_cast<WPARAM>(line));
    if ((opener == '(' || opener == '[' || opener == '{') && closerAt < lineEnd &&
        TypingCharAt(editor, closerAt) == ClosingCharacterFor(opener)) {
        const int indentation = static_cast<int>(Sci(editor, SCI_GETLINEINDENTATION, above));
        // The body line ends as the line Enter split.
        const std::string lineEndText = TextOf(editor, aboveEnd, lineStart);
        Sci(editor, SCI_INSERTTEXT, static_cast<WPARAM>(lineStart), reinterpret_cast<LPARAM>(lineEndText.c_str()));
        IndentLine(editor, line + 1, indentation);
        bodyLines = 1;
        return IndentLine(editor, line, indentation + IndentStep(editor));
    }
    return IndentLine(editor, line, NewLineIndentation(editor, line));
}

// The line end of a line as a line-end mode, -1 for the last line, which has none.
int LineEndModeOfLine(HWND editor, intptr_t line) {
    if (line + 1 >= Sci(editor, SCI_GETLINECOUNT)) return -1;
    const intptr_t end = Sci(editor, SCI_GETLINEENDPOSITION, static_cast<WPARAM>(line));
    const intptr_t next = Sci(editor, SCI_POSITIONFROMLINE, static_cast<WPARAM>(line + 1));
    if (next - end >= 2) return SC_EOL_CRLF;
    return TypingCharAt(editor, end) == '\r' ? SC_EOL_CR : SC_EOL_LF;
}

}  // namespace

int LineEndModeAtSelections(HWND editor) {
    int mode = -1;
    const int n = static_cast<int>(Sci(editor, SCI_GETSELECTIONS));
    for (int i = 0; i < n; ++i) {
        // Typed over a selection, the new line ends the text before it and the line it ends
        // in goes on after it.
        const intptr_t end = Sci(editor, SCI_GETSELECTIONNEND, static_cast<WPARAM>(i));
        const intptr_t line = Sci(editor, SCI_LINEFROMPOSITION, static_cast<WPARAM>(end));
        int own = LineEndModeOfLine(editor, line);
        if (own < 0 && line > 0) own = LineEndModeOfLine(editor, line - 1);  // the last line: as the one above
        if (own < 0 || (mode >= 0 && own != mode)) return -1;
        mode = own;
    }
    return mode;
}

void IndentAfterEnter(HWND editor) {
    const intptr_t caret = Sci(editor, SCI_GETCURRENTPOS);
    const intptr_t line = Sci(editor, SCI_LINEFROMPOSITION, static_cast<WPARAM>(caret));
    if (line <= 0 || caret != Sci(editor, SCI_POSITIONFROMLINE, static_cast<WPARAM>(line)) ||
        !Sci(editor, SCI_GETSELECTIONEMPTY))
        return;
    intptr_t bodyLines = 0;
    Sci(editor, SCI_BEGINUNDOACTION);
    const intptr_t place = IndentSplitLine(editor, line, bodyLines);
    Sci(editor, SCI_ENDUNDOACTION);
    Sci(editor, SCI_GOTOPOS, static_cast<WPARAM>(place));
}

// Every new line is indented, and every caret stays.
void IndentAfterEnterAtCarets(HWND editor, TypingCarets carets) {
    // The indentation changes the text in front of a caret only; its distance to the line's
    // end stays.
    struct Place {
        intptr_t Line, FromEnd;
        bool AtStart;
    };
    std::vector<Place> places;
    std::vector<intptr_t> lines;
    for (intptr_t p : carets.Positions) {
        const intptr_t line = Sci(editor, SCI_LINEFROMPOSITION, static_cast<WPARAM>(p));
        const bool atStart = p == Sci(editor, SCI_POSITIONFROMLINE, static_cast<WPARAM>(line));
        places.push_back({line, Sci(editor, SCI_GETLINEENDPOSITION, static_cast<WPARAM>(line)) - p, atStart});
        if (atStart && line > 0) lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    // From the last line up: a line's edits move no line before it. Where a caret at a line's
    // start goes is kept as its distance to the line's end; added[k] counts the body lines put
    // in at lines[k], which move the lines after it down.
    std::vector<intptr_t> fromEnd(lines.size()), added(lines.size() + 1, 0);
    Sci(editor, SCI_BEGINUNDOACTION);
    for (size_t k = lines.size(); k-- > 0;) {
        const intptr_t place = IndentSplitLine(editor, lines[k], added[k]);
        fromEnd[k] = Sci(editor, SCI_GETLINEENDPOSITION, static_cast<WPARAM>(lines[k])) - place;
    }
    Sci(editor, SCI_ENDUNDOACTION);
    std::vector<intptr_t> addedBefore(lines.size() + 1, 0);
    for (size_t k = 0; k < lines.size(); ++k) addedBefore[k + 1] = addedBefore[k] + added[k];
    for (size_t i = 0; i < places.size(); ++i) {
        const Place& place = places[i];
        const size_t k = static_cast<size_t>(std::lower_bound(lines.begin(), lines.end(), place.Line) - lines.begin());
        const bool split = k < lines.size() && lines[k] == place.Line;
        intptr_t line = place.Line + addedBefore[k];
        intptr_t distance = place.FromEnd;
        if (split && place.AtStart) distance = fromEnd[k];
        else if (split) line += added[k];  // on the closer's line, below the body line
        carets.Positions[i] = Sci(editor, SCI_GETLINEENDPOSITION, static_cast<WPARAM>(line)) - distance;
    }
    SetTypingCarets(editor, carets);
}
