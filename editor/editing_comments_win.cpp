// Toggle Comment: each language's line or block comment on the active tab's editor.
#include "editor/editing_commands.h"

#include <Scintilla.h>

#include <algorithm>
#include <vector>

#include "documents/document_events.h"
#include "documents/encoding.h"
#include "documents/tabs.h"
#include "editor/editing_commands_parts.h"

namespace {

// The selection is given back as it was given: a caret stays a caret on the text it was on,
// a selection keeps the direction it was made in.
void ToggleBlockComment(const Editor& sci, const CommentMarkers& markers, intptr_t anchor, intptr_t caret,
                        intptr_t wholeEnd) {
    const std::string open = markers.Open, close = markers.Close;
    intptr_t s = std::min(anchor, caret), e = std::max(anchor, caret);
    const bool bare = s == e, backwards = caret < anchor;
    if (bare) {
        const intptr_t line = sci(SCI_LINEFROMPOSITION, static_cast<WPARAM>(s));
        s = sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(line));
        e = sci(SCI_GETLINEENDPOSITION, static_cast<WPARAM>(line));
        // The line's end is not loaded yet: a closing marker here would land inside the line.
        if (s >= wholeEnd && wholeEnd < sci(SCI_GETLENGTH)) return;
    }
    const std::string text = e > s ? GetEditorRangeUtf8(sci.Window, s, e) : std::string();
    const intptr_t o = static_cast<intptr_t>(open.size()), c = static_cast<intptr_t>(close.size());
    const intptr_t from = std::max<intptr_t>(0, s - o - 1);
    const intptr_t to = std::min<intptr_t>(sci(SCI_GETLENGTH), e + c + 1);
    const std::string before = s > from ? GetEditorRangeUtf8(sci.Window, from, s) : std::string();
    const std::string after = to > e ? GetEditorRangeUtf8(sci.Window, e, to) : std::string();
    const BlockCommentToggle toggle = DecideBlockComment(before, text, after, markers);
    const intptr_t head = static_cast<intptr_t>(toggle.Head), tail = static_cast<intptr_t>(toggle.Tail);
    intptr_t newStart, newEnd;
    switch (toggle.Kind) {
    case BlockCommentUnwrapInside:
        sci(SCI_DELETERANGE, static_cast<WPARAM>(e - tail), tail);
        sci(SCI_DELETERANGE, static_cast<WPARAM>(s), head);
        caret = AfterDelete(AfterDelete(caret, e - tail, tail), s, head);
        newStart = s, newEnd = e - tail - head;
        break;
    case BlockCommentUnwrapAround:
        sci(SCI_DELETERANGE, static_cast<WPARAM>(e), tail);
        sci(SCI_DELETERANGE, static_cast<WPARAM>(s - head), head);
        caret = AfterDelete(AfterDelete(caret, e, tail), s - head, head);
        newStart = s - head, newEnd = e - head;
        break;
    default:
        InsertText(sci, e, ' ' + close);
        InsertText(sci, s, open + ' ');
        caret = AfterInsert(AfterInsert(caret, e, c + 1, false), s, o + 1, true);
        newStart = s + o + 1, newEnd = e + o + 1;
        break;
    }
    if (bare) sci(SCI_SETSEL, static_cast<WPARAM>(caret), caret);
    else if (backwards) sci(SCI_SETSEL, static_cast<WPARAM>(newEnd), newStart);
    else sci(SCI_SETSEL, static_cast<WPARAM>(newStart), newEnd);
}

// A selection as ToggleLineComment keeps it: its start and end follow the text they covered.
// LastLine: the last line it toggles; -1 for the line its end reaches.
struct CommentedRange {
    intptr_t Start, End;
    bool CaretAtStart;
    intptr_t LastLine = -1;
    bool operator==(const CommentedRange& other) const {
        return Start == other.Start && End == other.End && CaretAtStart == other.CaretAtStart;
    }
};

// What the last line toggle left. Taking the marker off a line that held only the marker, or
// off a line whose selected part was the marker, leaves the selection ending at that line's
// start, where it no longer reaches the line; toggling again at once takes the same lines.
struct LineToggleRecord {
    HWND Editor = nullptr;
    intptr_t Document = 0, Length = -1;
    std::vector<CommentedRange> Ranges;
};
LineToggleRecord LastLineToggle;

// The same lines as the toggle just before, when nothing has moved since.
void TakeLinesOfLastToggle(const Editor& sci, std::vector<CommentedRange>& ranges) {
    const LineToggleRecord& last = LastLineToggle;
    if (last.Editor != sci.Window || last.Document != sci(SCI_GETDOCPOINTER) || last.Length != sci(SCI_GETLENGTH) ||
        last.Ranges != ranges)
        return;
    for (size_t i = 0; i < ranges.size(); ++i) ranges[i].LastLine = last.Ranges[i].LastLine;
}

void RecordLineToggle(const Editor& sci, const std::vector<CommentedRange>& ranges) {
    LastLineToggle = {sci.Window, sci(SCI_GETDOCPOINTER), sci(SCI_GETLENGTH), ranges};
}

void ToggleLineComment(const Editor& sci, const CommentMarkers& markers, std::vector<CommentedRange>& ranges) {
    const std::string marker = markers.Open;
    const std::wstring markerW = Utf8ToUtf16(marker);
    const intptr_t m = static_cast<intptr_t>(marker.size());
    std::vector<intptr_t> lines;
    for (CommentedRange& r : ranges) {
        const intptr_t first = sci(SCI_LINEFROMPOSITION, static_cast<WPARAM>(r.Start));
        intptr_t last = sci(SCI_LINEFROMPOSITION, static_cast<WPARAM>(r.End > r.Start ? r.End - 1 : r.End));
        if (r.LastLine > last) last = r.LastLine;
        r.LastLine = last;  // toggling adds and removes no line
        for (intptr_t line = first; line <= last; ++line) lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    bool allCommented = true;
    for (size_t k = 0; k < lines.size() && allCommented; ++k)
        allCommented = LineIsCommented(GetLineTextW(sci.Window, lines[k]), markerW);

    // The selections follow the text they covered, so toggling again acts on the same lines.
    for (size_t k = lines.size(); k-- > 0;) {
        const intptr_t line = lines[k];
        const std::wstring text = GetLineTextW(sci.Window, line);
        intptr_t blanks = 0;
        while (blanks < static_cast<intptr_t>(text.size()) && (text[blanks] == L' ' || text[blanks] == L'\t')) ++blanks;
        const intptr_t p = sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(line)) + blanks;
        if (allCommented) {
            intptr_t length = m;
            if (blanks + m < static_cast<intptr_t>(text.size()) && text[blanks + m] == L' ') ++length;
            sci(SCI_DELETERANGE, static_cast<WPARAM>(p), length);
            for (CommentedRange& r : ranges) {
                r.Start = AfterDelete(r.Start, p, length);
                r.End = AfterDelete(r.End, p, length);
            }
        } else {
            const std::string insertion = LineCommentInsertion(text.substr(static_cast<size_t>(blanks)), marker);
            const intptr_t length = static_cast<intptr_t>(insertion.size());
            InsertText(sci, p, insertion);
            for (CommentedRange& r : ranges) {
                r.Start = AfterInsert(r.Start, p, length, r.Start == r.End);
                r.End = AfterInsert(r.End, p, length, true);
            }
        }
    }
}

}  // namespace

void ToggleComment() {
    DocumentTab* tab = ActiveTab();
    if (!tab || tab->Hex.Shown || tab->ReadOnlyByAttribute || !tab->Editor) return;
    const CommentMarkers markers = CommentMarkersForDocument(tab->Language, tab->Path);
    if (markers.Style == CommentNone) return;
    const Editor sci{CommandEditor(*tab)};
    if (sci(SCI_GETREADONLY)) return;
    const intptr_t s = sci(SCI_GETSELECTIONSTART), e = sci(SCI_GETSELECTIONEND);
    const intptr_t anchor = sci(SCI_GETANCHOR), caret = sci(SCI_GETCURRENTPOS);
    sci(SCI_BEGINUNDOACTION);
    if (markers.Style == CommentBlock) {
        ToggleBlockComment(sci, markers, anchor, caret, EndOfWholeLines(*tab, sci));
    } else if (sci(SCI_GETSELECTIONS) > 1 && !sci(SCI_SELECTIONISRECTANGLE)) {
        // Every selection's lines, as one set: a line two selections share is toggled once.
        std::vector<CommentedRange> ranges;
        const int count = static_cast<int>(sci(SCI_GETSELECTIONS));
        for (int i = 0; i < count; ++i) {
            const intptr_t caret = sci(SCI_GETSELECTIONNCARET, static_cast<WPARAM>(i));
            const intptr_t anchor = sci(SCI_GETSELECTIONNANCHOR, static_cast<WPARAM>(i));
            ranges.push_back({std::min(caret, anchor), std::max(caret, anchor), caret < anchor});
        }
        const intptr_t main = sci(SCI_GETMAINSELECTION);
        TakeLinesOfLastToggle(sci, ranges);
        ToggleLineComment(sci, markers, ranges);
        for (size_t i = 0; i < ranges.size(); ++i) {
            const CommentedRange& r = ranges[i];
            const intptr_t caret = r.CaretAtStart ? r.Start : r.End, anchor = r.CaretAtStart ? r.End : r.Start;
            sci(i ? SCI_ADDSELECTION : SCI_SETSELECTION, static_cast<WPARAM>(caret), anchor);
        }
        sci(SCI_SETMAINSELECTION, static_cast<WPARAM>(main));
        RecordLineToggle(sci, ranges);
    } else {
        std::vector<CommentedRange> ranges{{s, e, caret < anchor}};
        TakeLinesOfLastToggle(sci, ranges);
        ToggleLineComment(sci, markers, ranges);
        const CommentedRange& r = ranges[0];
        if (r.CaretAtStart) sci(SCI_SETSEL, static_cast<WPARAM>(r.End), r.Start);
        else sci(SCI_SETSEL, static_cast<WPARAM>(r.Start), r.End);
        RecordLineToggle(sci, ranges);
    }
    sci(SCI_ENDUNDOACTION);
    StatusChanged();
}
