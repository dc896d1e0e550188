// The editing commands on the active tab's editor.
#include "editor/editing_commands.h"

#include <Scintilla.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "base/modal.h"
#include "documents/document_events.h"
#include "documents/encoding.h"
#include "documents/insertion_guard.h"
#include "documents/large_file.h"
#include "documents/line_format.h"
#include "documents/scintilla_call.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "editor/editor_config.h"

namespace {

struct Editor {
    HWND Window;
    intptr_t operator()(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return Sci(Window, message, wParam, lParam);
    }
};

HWND ActiveTextEditor() {
    DocumentTab* tab = ActiveTab();
    if (!tab || tab->Hex.Shown) return nullptr;
    return CommandEditor(*tab);
}

void InsertText(const Editor& sci, intptr_t at, const std::string& text) {
    sci(SCI_INSERTTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.c_str()));
}

void SelectWordAtCaret(const Editor& sci, intptr_t start, intptr_t end) {
    sci(SCI_SETSELECTION, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

// Where a position ends up after `length` bytes were inserted at `at`; a position exactly at
// `at` stays in front unless `follow` says it moves with the text after it.
intptr_t AfterInsert(intptr_t pos, intptr_t at, intptr_t length, bool follow) {
    return (pos > at || (pos == at && follow)) ? pos + length : pos;
}

intptr_t AfterDelete(intptr_t pos, intptr_t at, intptr_t length) {
    if (pos <= at) return pos;
    return pos >= at + length ? pos - length : at;
}

// A large file loaded only in part ends its text inside a line whose rest is still in the
// file: a tool that moved or changed that piece would join it to the wrong rest once the rest
// is loaded or saved. The end of the last whole line; the length when all is loaded.
intptr_t EndOfWholeLines(const DocumentTab& tab, const Editor& sci) {
    const intptr_t length = sci(SCI_GETLENGTH);
    if (!tab.LargeFile || tab.LargeFileLoaded >= tab.LargeFileView.Size) return length;
    intptr_t line = sci(SCI_GETLINECOUNT) - 1;
    // A CR at the end may be the first half of a CR LF.
    if (line > 0 && sci(SCI_GETCHARAT, static_cast<WPARAM>(length - 1)) == '\r') --line;
    return sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(line));
}

// A large file held as the bytes of the ANSI code page: the component reads them as UTF-8.
bool HoldsAnsiBytes(const DocumentTab& tab) { return tab.LargeFile && tab.LargeFileCodePage && GetACP() != CP_UTF8; }

// One character of the ANSI code page (one or two bytes) in the other case, when the code page
// has that case in as many bytes; otherwise the character as it is.
std::string AnsiCharacterInCase(const char* bytes, int length, bool upper) {
    const std::string same(bytes, static_cast<size_t>(length));
    wchar_t wide[2] = {};
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, length, wide, 2) != 1) return same;
    if (upper) CharUpperBuffW(wide, 1);
    else CharLowerBuffW(wide, 1);
    char out[4] = {};
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, 1, out, sizeof(out), nullptr, &usedDefault);
    if (n != length || usedDefault) return same;
    // A character that does not come back as the same bytes is not one the code page holds.
    wchar_t back[2] = {};
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, out, n, back, 2) != 1 || back[0] != wide[0]) return same;
    return std::string(out, static_cast<size_t>(n));
}

// Bytes of the ANSI code page in upper or lower case, character by character and byte for byte:
// read as UTF-8 the case change would leave the code page's own letters alone, change bytes
// that only look like UTF-8 (cp1252 C3 A9 is two characters, not one) and the ASCII letters
// that are second bytes of double-byte characters. Each distinct character is looked up once.
std::string AnsiBytesInCase(const std::string& bytes, bool upper) {
    std::string out = bytes;
    std::vector<int> single(256, -1);
    std::vector<std::string> pairs;  // by lead byte * 256 + trail byte, filled when first met
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        if (IsDBCSLeadByteEx(CP_ACP, lead) && i + 1 < bytes.size()) {
            if (pairs.empty()) pairs.resize(65536);
            std::string& mapped = pairs[lead * 256u + static_cast<unsigned char>(bytes[i + 1])];
            if (mapped.empty()) mapped = AnsiCharacterInCase(bytes.data() + i, 2, upper);
            out[i] = mapped[0];
            out[i + 1] = mapped[1];
            i += 2;
            continue;
        }
        if (single[lead] < 0) {
            const std::string mapped = AnsiCharacterInCase(bytes.data() + i, 1, upper);
            single[lead] = static_cast<unsigned char>(mapped[0]);
        }
        out[i] = static_cast<char>(single[lead]);
        ++i;
    }
    return out;
}

// The case command on every selection of a large file held in the ANSI code page. The text
// keeps its length, so the selections are put back as they were.
void ChangeAnsiCase(const Editor& sci, bool upper) {
    const int count = static_cast<int>(sci(SCI_GETSELECTIONS));
    const bool rectangle = sci(SCI_SELECTIONISRECTANGLE) != 0;
    const intptr_t rectangleAnchor = sci(SCI_GETRECTANGULARSELECTIONANCHOR);
    const intptr_t rectangleCaret = sci(SCI_GETRECTANGULARSELECTIONCARET);
    const intptr_t anchorSpace = sci(SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE);
    const intptr_t caretSpace = sci(SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE);
    const int main = static_cast<int>(sci(SCI_GETMAINSELECTION));
    std::vector<std::pair<intptr_t, intptr_t>> carets;  // caret, anchor
    for (int i = 0; i < count; ++i)
        carets.emplace_back(sci(SCI_GETSELECTIONNCARET, static_cast<WPARAM>(i)),
                            sci(SCI_GETSELECTIONNANCHOR, static_cast<WPARAM>(i)));
    sci(SCI_BEGINUNDOACTION);
    for (int i = 0; i < count; ++i) {
        const intptr_t start = sci(SCI_GETSELECTIONNSTART, static_cast<WPARAM>(i));
        const intptr_t end = sci(SCI_GETSELECTIONNEND, static_cast<WPARAM>(i));
        if (end <= start) continue;
        const std::string bytes = GetEditorRangeUtf8(sci.Window, start, end);
        const std::string mapped = AnsiBytesInCase(bytes, upper);
        // The same length: only the bytes that changed are replaced, and no selection moves.
        size_t first = 0, last = bytes.size();
        while (first < last && bytes[first] == mapped[first]) ++first;
        while (last > first && bytes[last - 1] == mapped[last - 1]) --last;
        if (first == last) continue;
        sci(SCI_SETTARGETRANGE, static_cast<WPARAM>(start + static_cast<intptr_t>(first)),
            start + static_cast<intptr_t>(last));
        InsertingCodePageBytes = 1;
        sci(SCI_REPLACETARGET, last - first, reinterpret_cast<LPARAM>(mapped.data() + first));
        InsertingCodePageBytes = 0;
    }
    sci(SCI_ENDUNDOACTION);
    if (rectangle) {
        sci(SCI_SETRECTANGULARSELECTIONANCHOR, static_cast<WPARAM>(rectangleAnchor));
        sci(SCI_SETRECTANGULARSELECTIONCARET, static_cast<WPARAM>(rectangleCaret));
        sci(SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, static_cast<WPARAM>(anchorSpace));
        sci(SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, static_cast<WPARAM>(caretSpace));
        return;
    }
    for (size_t i = 0; i < carets.size(); ++i)
        sci(i ? SCI_ADDSELECTION : SCI_SETSELECTION, static_cast<WPARAM>(carets[i].first), carets[i].second);
    sci(SCI_SETMAINSELECTION, static_cast<WPARAM>(main));
}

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

intptr_t FirstCutLine(const DocumentTab& tab, HWND editor) {
    const Editor sci{editor};
    const intptr_t whole = EndOfWholeLines(tab, sci);
    return whole < sci(SCI_GETLENGTH) ? sci(SCI_LINEFROMPOSITION, static_cast<WPARAM>(whole)) : sci(SCI_GETLINECOUNT);
}

std::wstring GetLineTextW(HWND editor, intptr_t line) {
    const intptr_t length = static_cast<intptr_t>(Sci(editor, SCI_LINELENGTH, static_cast<WPARAM>(line), 0));
    if (length <= 0) return std::wstring();
    std::string bytes(static_cast<size_t>(length) + 1, '\0');
    Sci(editor, SCI_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(bytes.data()));
    return Utf8BytesToUtf16(bytes.data(), static_cast<size_t>(length));
}

std::vector<intptr_t> BookmarkedLines(HWND editor) {
    const Editor sci{editor};
    std::vector<intptr_t> lines;
    for (intptr_t line = sci(SCI_MARKERNEXT, 0, 1 << BookmarkMarker); line >= 0;
         line = sci(SCI_MARKERNEXT, static_cast<WPARAM>(line + 1), 1 << BookmarkMarker))
        lines.push_back(line);
    return lines;
}

void SetBookmarkedLines(HWND editor, const std::vector<intptr_t>& lines) {
    const Editor sci{editor};
    if (BookmarkedLines(editor) == lines) return;
    for (intptr_t line : BookmarkedLines(editor)) sci(SCI_MARKERDELETE, static_cast<WPARAM>(line), BookmarkMarker);
    for (intptr_t line : lines) sci(SCI_MARKERADD, static_cast<WPARAM>(line), BookmarkMarker);
    InvalidateRect(editor, nullptr, FALSE);
}

void GotoAdjacentBookmark(bool forward) {
    HWND editor = ActiveTextEditor();
    if (!editor) return;
    const Editor sci{editor};
    const intptr_t count = sci(SCI_GETLINECOUNT);
    if (count <= 0) return;
    const intptr_t cur = sci(SCI_LINEFROMPOSITION, static_cast<WPARAM>(sci(SCI_GETCURRENTPOS)));
    const LPARAM mask = 1 << BookmarkMarker;
    intptr_t line;
    if (forward) {
        line = sci(SCI_MARKERNEXT, static_cast<WPARAM>(cur + 1), mask);
        if (line < 0) line = sci(SCI_MARKERNEXT, 0, mask);
    } else {
        line = cur > 0 ? sci(SCI_MARKERPREVIOUS, static_cast<WPARAM>(cur - 1), mask) : -1;
        if (line < 0) line = sci(SCI_MARKERPREVIOUS, static_cast<WPARAM>(count), mask);
    }
    if (line < 0) return;
    // A caret inside a folded block would be invisible and type into hidden text.
    sci(SCI_ENSUREVISIBLE, static_cast<WPARAM>(line));
    sci(SCI_GOTOLINE, static_cast<WPARAM>(line));
    sci(SCI_SCROLLCARET);
}

void ApplyLineTool(int op) {
    DocumentTab* tab = ActiveTab();
    if (!tab || tab->Hex.Shown || tab->ReadOnlyByAttribute || !tab->Editor) return;
    const Editor sci{CommandEditor(*tab)};
    intptr_t s = sci(SCI_GETSELECTIONSTART), e = sci(SCI_GETSELECTIONEND);
    if (op == LineToolUpperCase || op == LineToolLowerCase) {
        // A word that reaches the end of a large file's loaded part may go on in the file.
        const intptr_t wordLimit = FirstCutLine(*tab, sci.Window) < sci(SCI_GETLINECOUNT) ? sci(SCI_GETLENGTH) : -1;
        const int count = static_cast<int>(sci(SCI_GETSELECTIONS));
        if (s == e && count > 1 && !sci(SCI_SELECTIONISRECTANGLE)) {
            // Several carets: the word at each of them, and every caret stays.
            bool any = false;
            for (int i = 0; i < count; ++i) {
                const intptr_t caret = sci(SCI_GETSELECTIONNCARET, static_cast<WPARAM>(i));
                if (caret != sci(SCI_GETSELECTIONNANCHOR, static_cast<WPARAM>(i))) continue;
                const intptr_t start = sci(SCI_WORDSTARTPOSITION, static_cast<WPARAM>(caret), 1);
                const intptr_t end = sci(SCI_WORDENDPOSITION, static_cast<WPARAM>(caret), 1);
                if (start >= end || end == wordLimit) continue;
                sci(SCI_SETSELECTIONNANCHOR, static_cast<WPARAM>(i), start);
                sci(SCI_SETSELECTIONNCARET, static_cast<WPARAM>(i), end);
                any = true;
            }
            if (!any) return;
        } else if (s == e) {
            const intptr_t start = sci(SCI_WORDSTARTPOSITION, static_cast<WPARAM>(s), 1);
            const intptr_t end = sci(SCI_WORDENDPOSITION, static_cast<WPARAM>(s), 1);
            if (start >= end || end == wordLimit) return;
            sci(SCI_SETSEL, static_cast<WPARAM>(start), end);
        }
        // The lines stay as they were; a change over several lines is one replacement, whose
        // removed lines would take their bookmarks along.
        const std::vector<intptr_t> marked = BookmarkedLines(sci.Window);
        if (HoldsAnsiBytes(*tab)) ChangeAnsiCase(sci, op == LineToolUpperCase);
        else sci(op == LineToolUpperCase ? SCI_UPPERCASE : SCI_LOWERCASE);
        SetBookmarkedLines(sci.Window, marked);
        StatusChanged();
        return;
    }
    // A text that takes no change keeps its bookmarks where they are too.
    if (op < LineToolSortAscending || op > LineToolTrimTrailing || sci(SCI_GETREADONLY)) return;
    const intptr_t length = sci(SCI_GETLENGTH);
    if (s >= e) {
        s = 0;
        e = length;
    }
    if (s >= e) return;
    const intptr_t first = sci(SCI_LINEFROMPOSITION, static_cast<WPARAM>(s));
    const intptr_t last = sci(SCI_LINEFROMPOSITION, static_cast<WPARAM>(e - 1));
    const intptr_t from = sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(first));
    const intptr_t to = std::min(
        last + 1 < sci(SCI_GETLINECOUNT) ? sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(last + 1)) : length,
        EndOfWholeLines(*tab, sci));
    if (from >= to) return;
    std::vector<size_t> origins;
    const std::string result = TransformLines(GetEditorRangeUtf8(sci.Window, from, to), op, &origins);
    // A bookmark goes with its line: to where the line went, away with a line removed, and on by
    // the change in the line count after the range.
    const std::vector<intptr_t> marked = BookmarkedLines(sci.Window);
    const intptr_t linesBefore = sci(SCI_GETLINECOUNT);
    std::vector<intptr_t> inRange;  // index in the range of each bookmarked line; -1 outside it
    for (intptr_t line : marked) {
        const intptr_t start = sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(line));
        inRange.push_back(line >= first && start < to ? line - first : -1);
    }
    sci(SCI_BEGINUNDOACTION);
    sci(SCI_SETTARGETSTART, static_cast<WPARAM>(from));
    sci(SCI_SETTARGETEND, static_cast<WPARAM>(to));
    InsertingCodePageBytes = 1;  // the document's own lines, rearranged
    sci(SCI_REPLACETARGET, result.size(), reinterpret_cast<LPARAM>(result.data()));
    InsertingCodePageBytes = 0;
    sci(SCI_ENDUNDOACTION);
    const intptr_t shift = sci(SCI_GETLINECOUNT) - linesBefore;
    std::vector<intptr_t> moved;  // by the index of a line in the range, its new index; -1: gone
    for (size_t k = 0; k < origins.size(); ++k) {
        if (origins[k] >= moved.size()) moved.resize(origins[k] + 1, -1);
        moved[origins[k]] = static_cast<intptr_t>(k);
    }
    std::vector<intptr_t> kept;
    for (size_t k = 0; k < marked.size(); ++k) {
        if (marked[k] < first) kept.push_back(marked[k]);
        else if (inRange[k] < 0) kept.push_back(marked[k] + shift);
        else if (static_cast<size_t>(inRange[k]) < moved.size() && moved[inRange[k]] >= 0)
            kept.push_back(first + moved[inRange[k]]);
    }
    std::sort(kept.begin(), kept.end());
    SetBookmarkedLines(sci.Window, kept);
    StatusChanged();
}

void ShowWordCount() {
    HWND editor = ActiveTextEditor();
    if (!editor) return;
    const Editor sci{editor};
    intptr_t s = sci(SCI_GETSELECTIONSTART), e = sci(SCI_GETSELECTIONEND);
    const bool selection = s < e;
    if (!selection) {
        s = 0;
        e = sci(SCI_GETLENGTH);
    }
    const std::string bytes = GetEditorRangeUtf8(editor, s, e);
    // A large file held in its code page is counted in characters of that code page.
    const unsigned codePage = HeldCodePage(editor);
    const std::wstring text = HeldBytesToText(codePage, bytes.data(), bytes.size());
    int64_t characters = e > s ? sci(SCI_COUNTCHARACTERS, static_cast<WPARAM>(s), e) : 0;
    if (codePage) characters = static_cast<int64_t>(text.size());
    const WordAndLineCount counts = CountWordsAndLines(text);
    ShowMessageBox(DocumentOwnerWindow(), FormatWordCountText(selection, characters, counts.Words, counts.Lines, e - s),
                   L"Tarvelo", MB_OK | MB_ICONINFORMATION);
}

namespace {

// The break that ends a line; for the last line, which has none, the break before it, else the
// editor's line-end mode.
std::string LineBreakOf(const Editor& sci, intptr_t line) {
    const bool final = line + 1 >= sci(SCI_GETLINECOUNT);
    if (!final || line > 0) {
        const intptr_t at = final ? line - 1 : line;
        return GetEditorRangeUtf8(sci.Window, sci(SCI_GETLINEENDPOSITION, static_cast<WPARAM>(at)),
                                  sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(at + 1)));
    }
    const intptr_t mode = sci(SCI_GETEOLMODE);
    return mode == SC_EOL_CRLF ? "\r\n" : mode == SC_EOL_CR ? "\r" : "\n";
}

}  // namespace

void DuplicateLines() {
    DocumentTab* tab = ActiveTab();
    if (!tab || tab->Hex.Shown || !tab->Editor) return;
    const Editor sci{CommandEditor(*tab)};
    if (sci(SCI_GETREADONLY)) return;
    const intptr_t s = sci(SCI_GETSELECTIONSTART), e = sci(SCI_GETSELECTIONEND);
    // A copy of a line cut by a part load would end the line there: its rest, once loaded,
    // follows the copy instead of the line. Lines from `cut` on are not copied.
    const intptr_t cut = FirstCutLine(*tab, sci.Window);
    const int selections = static_cast<int>(sci(SCI_GETSELECTIONS));
    if (s == e && selections > 1) {
        // Several carets: the line of each, once however many carets it holds, with the line's
        // own break as for one caret. The copy goes in at the line's end, so every caret stays
        // on its line.
        std::vector<intptr_t> lines;
        for (int i = 0; i < selections; ++i) {
            const intptr_t caret = sci(SCI_GETSELECTIONNCARET, static_cast<WPARAM>(i));
            lines.push_back(sci(SCI_LINEFROMPOSITION, static_cast<WPARAM>(caret)));
            if (lines.back() >= cut) return;
        }
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        sci(SCI_BEGINUNDOACTION);
        InsertingCodePageBytes = 1;
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            const intptr_t start = sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(*line));
            const intptr_t end = sci(SCI_GETLINEENDPOSITION, static_cast<WPARAM>(*line));
            // Through the target: an insertion would leave a single caret.
            const std::string copy = LineBreakOf(sci, *line) + GetEditorRangeUtf8(sci.Window, start, end);
            sci(SCI_SETTARGETRANGE, static_cast<WPARAM>(end), end);
            sci(SCI_REPLACETARGET, copy.size(), reinterpret_cast<LPARAM>(copy.data()));
        }
        InsertingCodePageBytes = 0;
        sci(SCI_ENDUNDOACTION);
        return;
    }
    const intptr_t first = sci(SCI_LINEFROMPOSITION, static_cast<WPARAM>(s));
    intptr_t last = sci(SCI_LINEFROMPOSITION, static_cast<WPARAM>(e));
    // Whole lines selected up to the start of the next one: that next line holds none of
    // the selection and is not copied.
    if (s < e && last > first && e == sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(last))) --last;
    last = std::min(last, cut - 1);
    if (last < first) return;
    // The copy is the document's own bytes, line breaks included: a caret's line too, which
    // the component would copy with the editor's line end instead of the line's own.
    const intptr_t from = sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(first));
    const bool finalLine = last + 1 >= sci(SCI_GETLINECOUNT);
    const intptr_t to = finalLine ? sci(SCI_GETLINEENDPOSITION, static_cast<WPARAM>(last))
                                  : sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(last + 1));
    std::string copy = GetEditorRangeUtf8(sci.Window, from, to);
    // The last line has no break to copy: the copy starts on a new line of its own.
    // It takes the break the text already uses before it, else the editor's line-end mode.
    // Selected lines up to an empty last line need none: the copy already ends with the break
    // before it.
    if (finalLine && (to > sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(last)) || s == e)) {
        std::string lineBreak;
        if (last > 0)
            lineBreak = GetEditorRangeUtf8(sci.Window, sci(SCI_GETLINEENDPOSITION, static_cast<WPARAM>(last - 1)),
                                           sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(last)));
        if (lineBreak.empty()) {
            const intptr_t mode = sci(SCI_GETEOLMODE);
            lineBreak = mode == SC_EOL_CRLF ? "\r\n" : mode == SC_EOL_CR ? "\r" : "\n";
        }
        copy.insert(0, lineBreak);
    }
    sci(SCI_BEGINUNDOACTION);
    InsertingCodePageBytes = 1;
    InsertText(sci, to, copy);
    InsertingCodePageBytes = 0;
    sci(SCI_SETSEL, static_cast<WPARAM>(s), e);
    sci(SCI_ENDUNDOACTION);
}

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

void SelectNextOccurrence(HWND editor) {
    if (!editor) return;
    const Editor sci{editor};
    // A large file held in a double-byte code page: the component takes its bytes for UTF-8, so
    // a word or a match may begin or end on the second byte of a character, which typing over
    // the selection would break.
    const unsigned codePage = HeldCodePage(editor);
    if (sci(SCI_GETSELECTIONEMPTY)) {
        const intptr_t caret = sci(SCI_GETCURRENTPOS);
        intptr_t start = sci(SCI_WORDSTARTPOSITION, static_cast<WPARAM>(caret), 1);
        intptr_t end = sci(SCI_WORDENDPOSITION, static_cast<WPARAM>(caret), 1);
        if (!IsHeldCharacterBoundary(editor, codePage, start)) --start;
        if (!IsHeldCharacterBoundary(editor, codePage, end)) ++end;
        if (start < end) SelectWordAtCaret(sci, start, end);
    }
    // The main selection's own text: the joined text of several selections would match nothing.
    const intptr_t main = sci(SCI_GETMAINSELECTION);
    const intptr_t mainStart = sci(SCI_GETSELECTIONNSTART, static_cast<WPARAM>(main));
    const intptr_t mainEnd = sci(SCI_GETSELECTIONNEND, static_cast<WPARAM>(main));
    // Its bytes as they are: a large file held in its code page is no UTF-8, and a round trip
    // through UTF-16 would look for replacement characters instead.
    const std::string needle = GetEditorRangeUtf8(editor, mainStart, mainEnd);
    if (needle.empty()) return;
    // The same bytes, case included: a caseless match may be a case mate of another length (the
    // Kelvin sign for k), which a selection as long as the needle would cut inside.
    const intptr_t length = sci(SCI_GETLENGTH);
    const intptr_t size = static_cast<intptr_t>(needle.size());
    intptr_t p = mainEnd;
    for (;;) {
        p = SearchInTarget(editor, needle.c_str(), p, length, SCFIND_MATCHCASE);
        if (p < 0) return;
        if (IsHeldCharacterBoundary(editor, codePage, p) && IsHeldCharacterBoundary(editor, codePage, p + size)) break;
        ++p;
    }
    const intptr_t n = sci(SCI_GETSELECTIONS);
    sci(SCI_ADDSELECTION, static_cast<WPARAM>(p), p + static_cast<intptr_t>(needle.size()));
    sci(SCI_SETMAINSELECTION, static_cast<WPARAM>(n));
    sci(SCI_ENSUREVISIBLE, static_cast<WPARAM>(sci(SCI_LINEFROMPOSITION, static_cast<WPARAM>(p))));
    sci(SCI_SCROLLCARET);
}

void ExpandSelection(HWND editor) {
    if (!editor) return;
    const Editor sci{editor};
    const intptr_t s = sci(SCI_GETSELECTIONSTART), e = sci(SCI_GETSELECTIONEND);
    if (s == e) {
        const intptr_t start = sci(SCI_WORDSTARTPOSITION, static_cast<WPARAM>(s), 1);
        const intptr_t end = sci(SCI_WORDENDPOSITION, static_cast<WPARAM>(s), 1);
        if (start < end) SelectWordAtCaret(sci, start, end);
        return;
    }
    const intptr_t line = sci(SCI_LINEFROMPOSITION, static_cast<WPARAM>(s));
    const intptr_t lineStart = sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(line));
    const intptr_t lineEnd = sci(SCI_GETLINEENDPOSITION, static_cast<WPARAM>(line));
    // A selection that already takes the line break is wider than the line's text.
    if (sci(SCI_LINEFROMPOSITION, static_cast<WPARAM>(e - 1)) == line && e <= lineEnd &&
        !(s == lineStart && e == lineEnd)) {
        sci(SCI_SETSELECTION, static_cast<WPARAM>(lineStart), lineEnd);
        return;
    }
    if (!(s <= 0 && e == sci(SCI_GETLENGTH))) sci(SCI_SELECTALL);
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

void CollapseToSingleCaret(HWND editor) {
    if (!editor) return;
    const Editor sci{editor};
    const intptr_t caret = sci(SCI_GETCURRENTPOS);
    sci(SCI_SETSELECTION, static_cast<WPARAM>(caret), caret);
    sci(SCI_SETMAINSELECTION, 0);
}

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
