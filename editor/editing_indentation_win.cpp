// Indentation: Increase and Decrease Indent, Tab over whole lines, and the conversion between
// tabs and spaces, each in the document's own indentation.
#include "editor/editing_commands.h"

#include <Scintilla.h>

#include <algorithm>
#include <vector>

#include "documents/document_events.h"
#include "documents/line_format.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "editor/editing_commands_parts.h"

void ConvertIndentation(bool toSpaces) {
    DocumentTab* tab = ActiveTab();
    if (!tab || tab->Hex.Shown || !tab->Editor) return;
    const Editor sci{CommandEditor(*tab)};
    if (sci(SCI_GETREADONLY)) return;
    intptr_t s = sci(SCI_GETSELECTIONSTART), e = sci(SCI_GETSELECTIONEND);
    if (s == e) {
        s = 0;
        e = sci(SCI_GETLENGTH);
    }
    const intptr_t first = sci(SCI_LINEFROMPOSITION, static_cast<WPARAM>(s));
    intptr_t last = e > s ? sci(SCI_LINEFROMPOSITION, static_cast<WPARAM>(e - 1)) : first;
    const intptr_t whole = EndOfWholeLines(*tab, sci);
    if (whole < sci(SCI_GETLENGTH)) last = std::min(last, sci(SCI_LINEFROMPOSITION, static_cast<WPARAM>(whole)) - 1);
    bool changed = false;
    sci(SCI_BEGINUNDOACTION);
    for (intptr_t line = first; line <= last; ++line) {
        const intptr_t start = sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(line));
        const intptr_t end = sci(SCI_GETLINEENDPOSITION, static_cast<WPARAM>(line));
        const std::string text = GetEditorRangeUtf8(sci.Window, start, end);
        size_t blanks = 0;
        while (blanks < text.size() && (text[blanks] == ' ' || text[blanks] == '\t')) ++blanks;
        if (blanks == 0) continue;
        const std::string indentation = text.substr(0, blanks);
        const std::string converted = ConvertIndentationBlanks(indentation, toSpaces, CurrentSettings.EditorTabWidth);
        if (converted == indentation) continue;
        sci(SCI_SETTARGETRANGE, static_cast<WPARAM>(start), start + static_cast<intptr_t>(blanks));
        sci(SCI_REPLACETARGET, converted.size(), reinterpret_cast<LPARAM>(converted.data()));
        changed = true;
    }
    sci(SCI_ENDUNDOACTION);
    InvalidateRect(sci.Window, nullptr, FALSE);
    // Only a real change makes the document differ from its file.
    if (changed) {
        tab->Modified = 1;
        tab->FormatConverted = 1;
        // Tab and Enter go on in the indentation the text now has.
        FollowDocumentIndentation(*tab);
    }
    DocumentTitleChanged();
}

namespace {

// The indentation of one document, as the indent commands and Tab apply it.
struct IndentUnit {
    bool UseTabs;
    int Step;
    int TabWidth;
};

IndentUnit DocumentIndentUnit(const Editor& sci) {
    IndentUnit unit;
    unit.UseTabs = sci(SCI_GETUSETABS) != 0;
    unit.TabWidth = static_cast<int>(sci(SCI_GETTABWIDTH));
    unit.Step = static_cast<int>(sci(SCI_GETINDENT));
    if (unit.Step < 1) unit.Step = unit.TabWidth;
    return unit;
}

bool LineHasText(HWND editor, intptr_t line) {
    return SciDirect(editor, SCI_GETLINEINDENTPOSITION, static_cast<WPARAM>(line)) <
           SciDirect(editor, SCI_GETLINEENDPOSITION, static_cast<WPARAM>(line));
}

// One step on one line, through the direct entry point: a selection of many lines calls this
// for each of them. The edit made, at its position in the document.
BlanksEdit IndentLine(HWND editor, intptr_t line, bool indent, const IndentUnit& unit) {
    const intptr_t start = SciDirect(editor, SCI_POSITIONFROMLINE, static_cast<WPARAM>(line));
    const intptr_t end = SciDirect(editor, SCI_GETLINEINDENTPOSITION, static_cast<WPARAM>(line));
    std::string blanks(static_cast<size_t>(end - start) + 1, '\0');  // room for the closing NUL
    Sci_TextRangeFull range{{start, end}, blanks.data()};
    if (end > start) SciDirect(editor, SCI_GETTEXTRANGEFULL, 0, reinterpret_cast<LPARAM>(&range));
    blanks.resize(static_cast<size_t>(end - start));
    BlanksEdit edit = IndentStepEdit(blanks, indent, unit.UseTabs, unit.Step, unit.TabWidth);
    edit.At += static_cast<size_t>(start);
    const intptr_t at = static_cast<intptr_t>(edit.At);
    if (!edit.Remove && edit.Insert.empty()) return edit;
    // Through the target, which keeps every selection: an insertion would leave a single caret.
    SciDirect(editor, SCI_SETTARGETRANGE, static_cast<WPARAM>(at), at + static_cast<intptr_t>(edit.Remove));
    SciDirect(editor, SCI_REPLACETARGET, edit.Insert.size(), reinterpret_cast<LPARAM>(edit.Insert.data()));
    return edit;
}

// Whether Tab or Shift+Tab on this selection indents its lines (rather than typing or moving):
// a selection over several lines or over a whole line, or a caret within the indentation.
bool SelectionIndentsLines(const Editor& sci, int r, bool indent) {
    const intptr_t anchor = sci(SCI_GETSELECTIONNANCHOR, static_cast<WPARAM>(r));
    const intptr_t caret = sci(SCI_GETSELECTIONNCARET, static_cast<WPARAM>(r));
    const intptr_t line = sci(SCI_LINEFROMPOSITION, static_cast<WPARAM>(caret));
    if (sci(SCI_LINEFROMPOSITION, static_cast<WPARAM>(anchor)) != line) return true;
    if (anchor != caret)
        return std::min(anchor, caret) == sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(line)) &&
               std::max(anchor, caret) >= sci(SCI_GETLINEENDPOSITION, static_cast<WPARAM>(line));
    if (!sci(SCI_GETTABINDENTS)) return false;
    // Within the indentation, as the component decides it.
    const intptr_t column = sci(SCI_GETCOLUMN, static_cast<WPARAM>(caret));
    if (!indent) return column <= sci(SCI_GETLINEINDENTATION, static_cast<WPARAM>(line));
    const intptr_t textStart = sci(SCI_GETLINEINDENTPOSITION, static_cast<WPARAM>(line));
    return column <= sci(SCI_GETCOLUMN, static_cast<WPARAM>(textStart));
}

// One selection while the indent commands change its lines.
struct HeldSelection {
    intptr_t Anchor, Caret;
    bool InIndentation;  // a caret at or before its line's text, which goes behind the new indentation
};

// Where a position of a selection goes when blanks are inserted in front of its line's text:
// along with the text after it, except the start of a selection at its line's start, which
// stays there so that a whole line stays selected whole, and the end of a selection, which
// takes none of the new blanks in.
intptr_t AfterIndentInsert(intptr_t pos, intptr_t lineStart, intptr_t at, intptr_t length, bool isStart, bool empty) {
    const bool follow = empty || (isStart && pos != lineStart);
    return AfterInsert(pos, at, length, follow);
}

}  // namespace

bool IndentSelectedLines(HWND editor, bool indent) {
    if (!editor) return false;
    const Editor sci{editor};
    if (sci(SCI_GETREADONLY) || sci(SCI_SELECTIONISRECTANGLE)) return false;
    const int count = static_cast<int>(sci(SCI_GETSELECTIONS));
    for (int r = 0; r < count; ++r)
        if (!SelectionIndentsLines(sci, r, indent)) return false;
    const IndentUnit unit = DocumentIndentUnit(sci);
    sci(SCI_BEGINUNDOACTION);
    // Selection by selection, as the component does; the edits move the later ones along.
    for (int r = 0; r < count; ++r) {
        const intptr_t anchor = sci(SCI_GETSELECTIONNANCHOR, static_cast<WPARAM>(r));
        const intptr_t caret = sci(SCI_GETSELECTIONNCARET, static_cast<WPARAM>(r));
        const intptr_t anchorLine = sci(SCI_LINEFROMPOSITION, static_cast<WPARAM>(anchor));
        const intptr_t caretLine = sci(SCI_LINEFROMPOSITION, static_cast<WPARAM>(caret));
        if (anchorLine == caretLine) {
            IndentLine(editor, caretLine, indent, unit);
            if (anchor != caret) {
                // A whole line stays selected whole, in the direction it was selected.
                const intptr_t start = sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(caretLine));
                const intptr_t end = sci(SCI_GETLINEENDPOSITION, static_cast<WPARAM>(caretLine));
                sci(SCI_SETSELECTIONNANCHOR, static_cast<WPARAM>(r), anchor < caret ? start : end);
                sci(SCI_SETSELECTIONNCARET, static_cast<WPARAM>(r), anchor < caret ? end : start);
                continue;
            }
            // A caret in the indentation: its line, even a blank one, and the caret goes behind
            // the indentation.
            const intptr_t at = sci(SCI_GETLINEINDENTPOSITION, static_cast<WPARAM>(caretLine));
            sci(SCI_SETSELECTIONNANCHOR, static_cast<WPARAM>(r), at);
            sci(SCI_SETSELECTIONNCARET, static_cast<WPARAM>(r), at);
            continue;
        }
        const intptr_t anchorOnLine = anchor - sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(anchorLine));
        const intptr_t caretOnLine = caret - sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(caretLine));
        const intptr_t top = std::min(anchorLine, caretLine);
        intptr_t bottom = std::max(anchorLine, caretLine);
        // A line the selection only touches at its start holds none of it.
        const intptr_t bottomStart = sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(bottom));
        if (bottomStart == anchor || bottomStart == caret) --bottom;
        // Lines without text stay empty: no blanks are added that nothing follows, and an
        // outdent leaves them as the indent did.
        for (intptr_t line = bottom; line >= top; --line)
            if (LineHasText(editor, line)) IndentLine(editor, line, indent, unit);
        // The whole lines end up selected, as the component selects them.
        auto lineStart = [&](intptr_t line) { return sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(line)); };
        intptr_t newAnchor, newCaret;
        if (anchorLine < caretLine) {
            newAnchor = lineStart(anchorLine);
            newCaret = caretOnLine == 0 ? lineStart(caretLine) : lineStart(caretLine + 1);
        } else {
            newCaret = lineStart(caretLine);
            newAnchor = anchorOnLine == 0 ? lineStart(anchorLine) : lineStart(anchorLine + 1);
        }
        sci(SCI_SETSELECTIONNANCHOR, static_cast<WPARAM>(r), newAnchor);
        sci(SCI_SETSELECTIONNCARET, static_cast<WPARAM>(r), newCaret);
    }
    sci(SCI_ENDUNDOACTION);
    return true;
}

void IndentLines(HWND editor, bool indent) {
    if (!editor) return;
    const Editor sci{editor};
    if (sci(SCI_GETREADONLY)) return;
    const bool rectangle = sci(SCI_SELECTIONISRECTANGLE) != 0;
    std::vector<HeldSelection> held;
    if (rectangle) {
        held.push_back({sci(SCI_GETRECTANGULARSELECTIONANCHOR), sci(SCI_GETRECTANGULARSELECTIONCARET), false});
    } else {
        const int count = static_cast<int>(sci(SCI_GETSELECTIONS));
        for (int r = 0; r < count; ++r)
            held.push_back({sci(SCI_GETSELECTIONNANCHOR, static_cast<WPARAM>(r)),
                            sci(SCI_GETSELECTIONNCARET, static_cast<WPARAM>(r)), false});
    }
    // The lines every selection touches; over several lines, those with text.
    std::vector<intptr_t> lines;
    for (HeldSelection& h : held) {
        const intptr_t s = std::min(h.Anchor, h.Caret), e = std::max(h.Anchor, h.Caret);
        const intptr_t top = sci(SCI_LINEFROMPOSITION, static_cast<WPARAM>(s));
        intptr_t bottom = sci(SCI_LINEFROMPOSITION, static_cast<WPARAM>(e));
        // A selection that ends at a line's start holds none of that line.
        if (bottom > top && e == sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(bottom))) --bottom;
        h.InIndentation = s == e && s <= sci(SCI_GETLINEINDENTPOSITION, static_cast<WPARAM>(top));
        for (intptr_t line = top; line <= bottom; ++line)
            if (top == bottom || LineHasText(editor, line)) lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    const IndentUnit unit = DocumentIndentUnit(sci);
    sci(SCI_BEGINUNDOACTION);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        const intptr_t lineStart = sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(*line));
        const BlanksEdit edit = IndentLine(editor, *line, indent, unit);
        const intptr_t at = static_cast<intptr_t>(edit.At);
        const intptr_t removed = static_cast<intptr_t>(edit.Remove);
        const intptr_t inserted = static_cast<intptr_t>(edit.Insert.size());
        for (HeldSelection& h : held) {
            const bool empty = h.Anchor == h.Caret, anchorFirst = h.Anchor < h.Caret;
            h.Anchor = AfterDelete(h.Anchor, at, removed);
            h.Caret = AfterDelete(h.Caret, at, removed);
            h.Anchor = AfterIndentInsert(h.Anchor, lineStart, at, inserted, anchorFirst, empty);
            h.Caret = AfterIndentInsert(h.Caret, lineStart, at, inserted, !anchorFirst, empty);
        }
    }
    sci(SCI_ENDUNDOACTION);
    for (HeldSelection& h : held) {
        if (!h.InIndentation) continue;
        const intptr_t line = sci(SCI_LINEFROMPOSITION, static_cast<WPARAM>(h.Caret));
        h.Anchor = h.Caret = sci(SCI_GETLINEINDENTPOSITION, static_cast<WPARAM>(line));
    }
    if (rectangle) {
        sci(SCI_SETRECTANGULARSELECTIONANCHOR, static_cast<WPARAM>(held[0].Anchor));
        sci(SCI_SETRECTANGULARSELECTIONCARET, static_cast<WPARAM>(held[0].Caret));
        return;
    }
    for (size_t r = 0; r < held.size(); ++r) {
        sci(SCI_SETSELECTIONNANCHOR, r, held[r].Anchor);
        sci(SCI_SETSELECTIONNCARET, r, held[r].Caret);
    }
}
