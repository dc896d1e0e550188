// The editing commands on the active tab's editor: bookmarks, word count, duplication and
// selections, with what the other editing-command files share.
#include "editor/editing_commands.h"

#include <Scintilla.h>

#include <algorithm>
#include <vector>

#include "base/modal.h"
#include "documents/document_events.h"
#include "documents/encoding.h"
#include "documents/insertion_guard.h"
#include "documents/large_file.h"
#include "documents/tabs.h"
#include "editor/editing_commands_parts.h"
#include "editor/editor_config.h"

HWND ActiveTextEditor() {
    DocumentTab* tab = ActiveTab();
    if (!tab || tab->Hex.Shown) return nullptr;
    return CommandEditor(*tab);
}

void InsertText(const Editor& sci, intptr_t at, const std::string& text) {
    sci(SCI_INSERTTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.c_str()));
}

intptr_t EndOfWholeLines(const DocumentTab& tab, const Editor& sci) {
    const intptr_t length = sci(SCI_GETLENGTH);
    if (!tab.LargeFile || tab.LargeFileLoaded >= tab.LargeFileView.Size) return length;
    intptr_t line = sci(SCI_GETLINECOUNT) - 1;
    // A CR at the end may be the first half of a CR LF.
    if (line > 0 && sci(SCI_GETCHARAT, static_cast<WPARAM>(length - 1)) == '\r') --line;
    return sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(line));
}

namespace {

void SelectWordAtCaret(const Editor& sci, intptr_t start, intptr_t end) {
    sci(SCI_SETSELECTION, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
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

void CollapseToSingleCaret(HWND editor) {
    if (!editor) return;
    const Editor sci{editor};
    const intptr_t caret = sci(SCI_GETCURRENTPOS);
    sci(SCI_SETSELECTION, static_cast<WPARAM>(caret), caret);
    sci(SCI_SETMAINSELECTION, 0);
}
