// Word completion and typing assistance on an editor, after the component added a character.
#include "editor/typing_assist.h"

#include <Scintilla.h>

#include <algorithm>
#include <vector>

#include "documents/scintilla_call.h"
#include "documents/tabs.h"

namespace {

int CharAt(HWND editor, intptr_t pos) { return static_cast<int>(Sci(editor, SCI_GETCHARAT, static_cast<WPARAM>(pos))); }

// The character after the caret, 0 at the end of the text. The end of a large file's loaded
// part is no end: the line goes on in the file, so it counts as a letter there, before which
// nothing is paired.
int CharAfter(HWND editor, intptr_t pos, intptr_t length) {
    if (pos < length) return CharAt(editor, pos);
    const DocumentTab* tab = nullptr;
    for (const DocumentTab& t : DocumentTabs)
        if (t.Editor == editor) tab = &t;
    if (!tab && editor == SplitEditorWindow) tab = ActiveTab();
    return tab && tab->LargeFile && tab->LargeFileLoaded < tab->LargeFileView.Size ? 'x' : 0;
}

// The indentation of a line (above 0) that Enter just began.
int NewLineIndentation(HWND editor, intptr_t line) {
    const int previousIndent = static_cast<int>(Sci(editor, SCI_GETLINEINDENTATION, static_cast<WPARAM>(line - 1)));
    // Past the indentation, read back in pieces: a line may end in a megabyte of blanks.
    const intptr_t textStart = Sci(editor, SCI_GETLINEINDENTPOSITION, static_cast<WPARAM>(line - 1));
    int last = ' ';
    char piece[4096];
    for (intptr_t end = Sci(editor, SCI_GETLINEENDPOSITION, static_cast<WPARAM>(line - 1)); end > textStart && last == ' ';) {
        const intptr_t from = end - textStart > static_cast<intptr_t>(sizeof(piece) - 1)
                                  ? end - static_cast<intptr_t>(sizeof(piece) - 1)
                                  : textStart;
        Sci_TextRangeFull range{{from, end}, piece};
        Sci(editor, SCI_GETTEXTRANGEFULL, 0, reinterpret_cast<LPARAM>(&range));
        for (intptr_t k = end - from; k-- > 0;) {
            if (piece[k] != ' ' && piece[k] != '\t') {
                last = static_cast<signed char>(piece[k]);
                break;
            }
        }
        end = from;
    }
    const intptr_t lineStart = Sci(editor, SCI_POSITIONFROMLINE, static_cast<WPARAM>(line));
    // The document's indent step (SCI_GETINDENT is 0 when it is the tab width).
    const int step = static_cast<int>(Sci(editor, SCI_GETINDENT));
    return IndentationAfterEnter(previousIndent, last, CharAt(editor, lineStart),
                                 step > 0 ? step : static_cast<int>(Sci(editor, SCI_GETTABWIDTH)));
}

void IndentNewLine(HWND editor) {
    const intptr_t caret = Sci(editor, SCI_GETCURRENTPOS);
    const intptr_t line = Sci(editor, SCI_LINEFROMPOSITION, static_cast<WPARAM>(caret));
    if (line <= 0) return;
    const intptr_t lineStart = Sci(editor, SCI_POSITIONFROMLINE, static_cast<WPARAM>(line));
    const int indent = NewLineIndentation(editor, line);
    Sci(editor, SCI_SETLINEINDENTATION, static_cast<WPARAM>(line), indent);
    // Indentation inserted at the caret leaves the caret in front of it; the caret belongs
    // after the indentation, where the user goes on typing.
    if (Sci(editor, SCI_GETCURRENTPOS) == lineStart && Sci(editor, SCI_GETSELECTIONEMPTY))
        Sci(editor, SCI_GOTOPOS, static_cast<WPARAM>(Sci(editor, SCI_GETLINEINDENTPOSITION, static_cast<WPARAM>(line))));
}

bool PrefixBeforeEveryCaret(HWND editor, const std::string& prefix) {
    const int count = static_cast<int>(Sci(editor, SCI_GETSELECTIONS));
    for (int i = 0; i < count; ++i) {
        const intptr_t caret = Sci(editor, SCI_GETSELECTIONNCARET, static_cast<WPARAM>(i));
        if (caret != Sci(editor, SCI_GETSELECTIONNANCHOR, static_cast<WPARAM>(i))) return false;
        const intptr_t start = caret - static_cast<intptr_t>(prefix.size());
        if (start < 0) return false;
        for (size_t k = 0; k < prefix.size(); ++k)
            if (static_cast<char>(CharAt(editor, start + static_cast<intptr_t>(k))) != prefix[k]) return false;
    }
    return true;
}

// The selections after the component typed a character at each of several carets.
struct Carets {
    std::vector<intptr_t> Positions;  // by selection index
    int Main = 0;
};

// False when a selection is not an empty caret (nothing was typed there).
bool ReadCarets(HWND editor, Carets& carets) {
    const int n = static_cast<int>(Sci(editor, SCI_GETSELECTIONS));
    for (int i = 0; i < n; ++i) {
        const intptr_t caret = Sci(editor, SCI_GETSELECTIONNCARET, static_cast<WPARAM>(i));
        if (caret != Sci(editor, SCI_GETSELECTIONNANCHOR, static_cast<WPARAM>(i))) return false;
        carets.Positions.push_back(caret);
    }
    carets.Main = static_cast<int>(Sci(editor, SCI_GETMAINSELECTION));
    return true;
}

void SetCarets(HWND editor, const Carets& carets) {
    for (size_t i = 0; i < carets.Positions.size(); ++i) {
        const intptr_t p = carets.Positions[i];
        Sci(editor, i ? SCI_ADDSELECTION : SCI_SETSELECTION, static_cast<WPARAM>(p), p);
    }
    Sci(editor, SCI_SETMAINSELECTION, static_cast<WPARAM>(carets.Main));
}

// Enter at several carets: every new line is indented, and every caret stays.
void IndentNewLines(HWND editor, Carets carets) {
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
    Sci(editor, SCI_BEGINUNDOACTION);
    for (intptr_t line : lines)
        Sci(editor, SCI_SETLINEINDENTATION, static_cast<WPARAM>(line), NewLineIndentation(editor, line));
    Sci(editor, SCI_ENDUNDOACTION);
    for (size_t i = 0; i < places.size(); ++i) {
        const Place& place = places[i];
        const WPARAM line = static_cast<WPARAM>(place.Line);
        carets.Positions[i] = place.AtStart && place.Line > 0
                                  ? Sci(editor, SCI_GETLINEINDENTPOSITION, line)
                                  : Sci(editor, SCI_GETLINEENDPOSITION, line) - place.FromEnd;
    }
    SetCarets(editor, carets);
}

// A bracket or quote typed at several carets: each caret gets its own pair or overtype, and
// every caret stays, so the next keystroke reaches all of them again.
void PairOrOvertypeAtCarets(HWND editor, int c, Carets carets) {
    const intptr_t length = Sci(editor, SCI_GETLENGTH);
    std::vector<intptr_t> order = carets.Positions;
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    std::vector<int> actions(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const intptr_t pos = order[k];
        const int before = pos < 2 ? ' ' : CharAt(editor, pos - 2);
        actions[k] = DecideTypedCharacter(c, before, CharAfter(editor, pos, length));
    }
    if (std::all_of(actions.begin(), actions.end(), [](int a) { return a == TypedNothing; })) return;
    const char closer[2] = {static_cast<char>(ClosingCharacterFor(c)), 0};
    Sci(editor, SCI_BEGINUNDOACTION);
    // From the last caret back, so the positions in front stay valid. Overtyping removes the
    // closer after the caret, which leaves the same text as removing the typed one.
    for (size_t k = order.size(); k-- > 0;) {
        if (actions[k] == TypedPair)
            Sci(editor, SCI_INSERTTEXT, static_cast<WPARAM>(order[k]), reinterpret_cast<LPARAM>(closer));
        else if (actions[k] == TypedOvertype) Sci(editor, SCI_DELETERANGE, static_cast<WPARAM>(order[k]), 1);
    }
    Sci(editor, SCI_ENDUNDOACTION);
    // shifts[k]: how far the edits at the first k carets moved the text after them.
    std::vector<intptr_t> shifts(order.size() + 1, 0);
    for (size_t k = 0; k < order.size(); ++k)
        shifts[k + 1] = shifts[k] + (actions[k] == TypedPair ? 1 : actions[k] == TypedOvertype ? -1 : 0);
    for (intptr_t& p : carets.Positions)
        p += shifts[static_cast<size_t>(std::lower_bound(order.begin(), order.end(), p) - order.begin())];
    SetCarets(editor, carets);
}

}  // namespace

void BuildWordCompletionIndex(HWND editor) {
    const intptr_t length = Sci(editor, SCI_GETLENGTH);
    WordCompletionIndexLength = length;
    WordCompletionIndexTick = GetTickCount();
    WordCompletionIndexEditor = editor;
    WordCompletionIndex.clear();
    if (length < 1 || length > WordCompletionMaxDocument) return;
    // The document's own buffer, made contiguous: nothing is copied, and the scan stops as
    // soon as the index is full.
    const char* text = reinterpret_cast<const char*>(Sci(editor, SCI_GETCHARACTERPOINTER));
    if (text) WordCompletionIndex = ExtractCompletionWords(text, static_cast<size_t>(length));
}

void ShowWordCompletionList(HWND editor, int c) {
    if (!editor || !IsIdentifierByte(c)) return;
    const intptr_t b = Sci(editor, SCI_GETCURRENTPOS);
    intptr_t p = b;
    const intptr_t floor = b - WordCompletionLookBack > 0 ? b - WordCompletionLookBack : 0;
    while (p > floor && IsIdentifierByte(CharAt(editor, p - 1))) --p;
    const intptr_t n = b - p;
    if (n < WordCompletionMinPrefix || n > WordCompletionMaxPrefix) return;
    // An index built from another editor's text never stands for this one.
    // Every keystroke changes the length; a long document is indexed again for that at most
    // every WordCompletionRetypeMs, as a build costs milliseconds there.
    const intptr_t length = Sci(editor, SCI_GETLENGTH);
    const DWORD age = GetTickCount() - WordCompletionIndexTick;
    const bool edited = length != WordCompletionIndexLength || WordCompletionIndex.empty();
    if ((edited && (length <= WordCompletionFirstRead || age >= WordCompletionRetypeMs)) ||
        WordCompletionIndexEditor != editor || age > WordCompletionFreshMs)
        BuildWordCompletionIndex(editor);
    if (WordCompletionIndex.empty()) return;
    std::string prefix;
    for (intptr_t q = p; q < b; ++q) prefix += static_cast<char>(CharAt(editor, q));
    // With several carets a chosen word replaces the typed prefix at each of them, so that
    // prefix must stand before every caret; taking a word at the main caret alone would drop
    // the other carets.
    const bool several = Sci(editor, SCI_GETSELECTIONS) > 1;
    if (several && !PrefixBeforeEveryCaret(editor, prefix)) return;
    const std::string list = CompletionListForPrefix(WordCompletionIndex, prefix);
    if (list.empty()) return;
    Sci(editor, SCI_AUTOCCANCEL);
    Sci(editor, SCI_AUTOCSETMULTI, several ? SC_MULTIAUTOC_EACH : SC_MULTIAUTOC_ONCE);
    Sci(editor, SCI_AUTOCSHOW, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(list.c_str()));
}

void HandleTypedCharacterEditing(HWND editor, int c) {
    if (!editor || Sci(editor, SCI_GETREADONLY)) return;
    // In overtype mode the typed character already replaced the one after it: a closer typed
    // there must not take away the next one too, nor an opener push the line right.
    if (c != '\n' && Sci(editor, SCI_GETOVERTYPE)) return;
    if (Sci(editor, SCI_GETSELECTIONS) > 1) {
        Carets carets;
        if (!ReadCarets(editor, carets)) return;
        if (c == '\n') IndentNewLines(editor, carets);
        else if (ClosingCharacterFor(c) || c == ')' || c == ']' || c == '}') PairOrOvertypeAtCarets(editor, c, carets);
        return;
    }
    if (c == '\n') {
        IndentNewLine(editor);
        return;
    }
    const intptr_t pos = Sci(editor, SCI_GETCURRENTPOS);
    const int before = pos < 2 ? ' ' : CharAt(editor, pos - 2);
    const int atCaret = CharAfter(editor, pos, Sci(editor, SCI_GETLENGTH));
    switch (DecideTypedCharacter(c, before, atCaret)) {
    case TypedPair: {
        const char closer[2] = {static_cast<char>(ClosingCharacterFor(c)), 0};
        Sci(editor, SCI_BEGINUNDOACTION);
        Sci(editor, SCI_REPLACESEL, 0, reinterpret_cast<LPARAM>(closer));
        Sci(editor, SCI_CHARLEFT);
        Sci(editor, SCI_ENDUNDOACTION);
        break;
    }
    case TypedOvertype:
        Sci(editor, SCI_DELETEBACK);
        Sci(editor, SCI_GOTOPOS, static_cast<WPARAM>(pos));
        break;
    default:
        break;
    }
}
