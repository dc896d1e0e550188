// The line tools on the active tab's editor: case change, sorting, unique lines, empty-line
// removal and trailing-blank trimming.
#include "editor/editing_commands.h"

#include <Scintilla.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "documents/document_events.h"
#include "documents/insertion_guard.h"
#include "documents/tabs.h"
#include "editor/editing_commands_parts.h"

namespace {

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

}  // namespace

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
