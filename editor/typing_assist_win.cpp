// Word completion, and the entry point of typing assistance after the component added a
// character; what the pair and new-line help share.
#include "editor/typing_assist.h"

#include <Scintilla.h>

#include <algorithm>
#include <vector>

#include "documents/scintilla_call.h"
#include "documents/tabs.h"
#include "editor/typing_parts.h"

int TypingCharAt(HWND editor, intptr_t pos) {
    return static_cast<int>(Sci(editor, SCI_GETCHARAT, static_cast<WPARAM>(pos)));
}

// The end of a large file's loaded part is no end: the line goes on in the file, so it counts
// as a letter there, before which nothing is paired.
int TypingCharAfter(HWND editor, intptr_t pos, intptr_t length) {
    if (pos < length) return TypingCharAt(editor, pos);
    const DocumentTab* tab = TabShownBy(editor);
    return tab && tab->LargeFile && tab->LargeFileLoaded < tab->LargeFileView.Size ? 'x' : 0;
}

bool IndicatorAt(HWND editor, int indicator, intptr_t pos) {
    return Sci(editor, SCI_INDICATORVALUEAT, static_cast<WPARAM>(indicator), static_cast<LPARAM>(pos)) != 0;
}

bool IndicatorCovers(HWND editor, int indicator, intptr_t from, intptr_t to) {
    return from < to && IndicatorAt(editor, indicator, from) &&
           Sci(editor, SCI_INDICATOREND, static_cast<WPARAM>(indicator), static_cast<LPARAM>(from)) >= to;
}

void SetIndicator(HWND editor, int indicator, intptr_t from, intptr_t to, bool on) {
    if (to <= from) return;
    Sci(editor, SCI_SETINDICATORCURRENT, static_cast<WPARAM>(indicator));
    if (on) {
        Sci(editor, SCI_SETINDICATORVALUE, 1);
        Sci(editor, SCI_INDICATORFILLRANGE, static_cast<WPARAM>(from), to - from);
    } else {
        Sci(editor, SCI_INDICATORCLEARRANGE, static_cast<WPARAM>(from), to - from);
    }
}

bool ReadTypingCarets(HWND editor, TypingCarets& carets) {
    const int n = static_cast<int>(Sci(editor, SCI_GETSELECTIONS));
    for (int i = 0; i < n; ++i) {
        const intptr_t caret = Sci(editor, SCI_GETSELECTIONNCARET, static_cast<WPARAM>(i));
        if (caret != Sci(editor, SCI_GETSELECTIONNANCHOR, static_cast<WPARAM>(i))) return false;
        carets.Positions.push_back(caret);
    }
    carets.Main = static_cast<int>(Sci(editor, SCI_GETMAINSELECTION));
    return true;
}

void SetTypingCarets(HWND editor, const TypingCarets& carets) {
    for (size_t i = 0; i < carets.Positions.size(); ++i) {
        const intptr_t p = carets.Positions[i];
        Sci(editor, i ? SCI_ADDSELECTION : SCI_SETSELECTION, static_cast<WPARAM>(p), p);
    }
    Sci(editor, SCI_SETMAINSELECTION, static_cast<WPARAM>(carets.Main));
}

namespace {

bool PrefixBeforeEveryCaret(HWND editor, const std::string& prefix) {
    const int count = static_cast<int>(Sci(editor, SCI_GETSELECTIONS));
    for (int i = 0; i < count; ++i) {
        const intptr_t caret = Sci(editor, SCI_GETSELECTIONNCARET, static_cast<WPARAM>(i));
        if (caret != Sci(editor, SCI_GETSELECTIONNANCHOR, static_cast<WPARAM>(i))) return false;
        const intptr_t start = caret - static_cast<intptr_t>(prefix.size());
        if (start < 0) return false;
        for (size_t k = 0; k < prefix.size(); ++k)
            if (static_cast<char>(TypingCharAt(editor, start + static_cast<intptr_t>(k))) != prefix[k]) return false;
    }
    return true;
}

}  // namespace

void BuildWordCompletionIndex(HWND editor) {
    const intptr_t length = Sci(editor, SCI_GETLENGTH);
    WordCompletion.IndexedLength = length;
    WordCompletion.IndexedTick = GetTickCount();
    WordCompletion.IndexedEditor = editor;
    WordCompletion.Index.clear();
    if (length < 1 || length > WordCompletionMaxDocument) return;
    // The document's own buffer, made contiguous: nothing is copied, and the scan stops as
    // soon as the index is full.
    const char* text = reinterpret_cast<const char*>(Sci(editor, SCI_GETCHARACTERPOINTER));
    if (text) WordCompletion.Index = ExtractCompletionWords(text, static_cast<size_t>(length));
}

void ShowWordCompletionList(HWND editor, int c) {
    if (!editor || !IsIdentifierByte(c)) return;
    const intptr_t b = Sci(editor, SCI_GETCURRENTPOS);
    intptr_t p = b;
    const intptr_t floor = b - WordCompletionLookBack > 0 ? b - WordCompletionLookBack : 0;
    while (p > floor && IsIdentifierByte(TypingCharAt(editor, p - 1))) --p;
    const intptr_t n = b - p;
    if (n < WordCompletionMinPrefix || n > WordCompletionMaxPrefix) return;
    // An index built from another editor's text never stands for this one.
    // Every keystroke changes the length; a long document is indexed again for that at most
    // every WordCompletionRetypeMs, as a build costs milliseconds there.
    const intptr_t length = Sci(editor, SCI_GETLENGTH);
    const DWORD age = GetTickCount() - WordCompletion.IndexedTick;
    const bool edited = length != WordCompletion.IndexedLength || WordCompletion.Index.empty();
    if ((edited && (length <= WordCompletionFirstRead || age >= WordCompletionRetypeMs)) ||
        WordCompletion.IndexedEditor != editor || age > WordCompletionFreshMs)
        BuildWordCompletionIndex(editor);
    if (WordCompletion.Index.empty()) return;
    std::string prefix;
    for (intptr_t q = p; q < b; ++q) prefix += static_cast<char>(TypingCharAt(editor, q));
    // Typed in front of a word, the prefix and that word's rest are one identifier in the
    // index; it is what the user is typing into, not a word to take.
    std::string wordAtCaret = prefix;
    for (intptr_t q = b; q < length && wordAtCaret.size() <= static_cast<size_t>(WordCompletionMaxWord); ++q) {
        const int next = TypingCharAt(editor, q);
        if (!IsIdentifierByte(next)) break;
        wordAtCaret += static_cast<char>(next);
    }
    // With several carets a chosen word replaces the typed prefix at each of them, so that
    // prefix must stand before every caret; taking a word at the main caret alone would drop
    // the other carets.
    const bool several = Sci(editor, SCI_GETSELECTIONS) > 1;
    if (several && !PrefixBeforeEveryCaret(editor, prefix)) return;
    const std::string list = CompletionListForPrefix(WordCompletion.Index, prefix, wordAtCaret);
    if (list.empty()) {
        // A list still open from the keys before may hold what is no candidate now.
        if (Sci(editor, SCI_AUTOCACTIVE)) Sci(editor, SCI_AUTOCCANCEL);
        return;
    }
    Sci(editor, SCI_AUTOCCANCEL);
    Sci(editor, SCI_AUTOCSETMULTI, several ? SC_MULTIAUTOC_EACH : SC_MULTIAUTOC_ONCE);
    Sci(editor, SCI_AUTOCSHOW, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(list.c_str()));
    WordCompletion.ListPicked = false;
}

void WordListBeforeKey(HWND editor, int vk, bool shift) {
    if (!editor || !Sci(editor, SCI_AUTOCACTIVE)) return;
    switch (vk) {
    case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT:
        if (!shift) WordCompletion.ListPicked = true;  // with Shift they extend the selection and close it
        break;
    case VK_HOME: case VK_END:
        // They move the caret, as without the list, rather than to the list's ends.
        Sci(editor, SCI_AUTOCCANCEL);
        break;
    case VK_RETURN:
        if (!WordCompletion.ListPicked) Sci(editor, SCI_AUTOCCANCEL);
        break;
    default:
        break;
    }
}

void WordListSelectionChanged() {
    if (GetKeyState(VK_LBUTTON) < 0) WordCompletion.ListPicked = true;
}

AssistedKey::AssistedKey(HWND editor, int c) : Editor(editor) {
    Sci(editor, SCI_BEGINUNDOACTION);
    if (c != '\n') return;
    const int own = LineEndModeAtSelections(editor);
    const int mode = static_cast<int>(Sci(editor, SCI_GETEOLMODE));
    if (own < 0 || own == mode) return;
    SavedEolMode = mode;
    Sci(editor, SCI_SETEOLMODE, static_cast<WPARAM>(own));
}

AssistedKey::~AssistedKey() {
    if (SavedEolMode >= 0) Sci(Editor, SCI_SETEOLMODE, static_cast<WPARAM>(SavedEolMode));
    Sci(Editor, SCI_ENDUNDOACTION);
}

void HandleTypedCharacterEditing(HWND editor, int c) {
    // Where new lines end in a lone CR, Enter adds no LF: the CR is the new line.
    if (c == '\r' && editor && Sci(editor, SCI_GETEOLMODE) == SC_EOL_CR) c = '\n';
    if (!editor || (c != '\n' && !IsAssistedCharacter(c)) || Sci(editor, SCI_GETREADONLY)) return;
    // In overtype mode the typed character already replaced the one after it: a closer typed
    // there must not take away the next one too, nor an opener push the line right.
    if (c != '\n' && Sci(editor, SCI_GETOVERTYPE)) return;
    if (Sci(editor, SCI_GETSELECTIONS) > 1) {
        TypingCarets carets;
        if (!ReadTypingCarets(editor, carets)) return;
        if (c == '\n') IndentAfterEnterAtCarets(editor, carets);
        else PairAfterTypingAtCarets(editor, c, carets);
        return;
    }
    if (c == '\n') IndentAfterEnter(editor);
    else PairAfterTyping(editor, c);
}

bool RemoveAutoClosersAtCarets(HWND editor) {
    if (!editor || Sci(editor, SCI_GETREADONLY)) return false;
    std::vector<intptr_t> closers;
    const int count = static_cast<int>(Sci(editor, SCI_GETSELECTIONS));
    for (int i = 0; i < count; ++i) {
        const intptr_t caret = Sci(editor, SCI_GETSELECTIONNCARET, static_cast<WPARAM>(i));
        if (caret != Sci(editor, SCI_GETSELECTIONNANCHOR, static_cast<WPARAM>(i)) ||
            Sci(editor, SCI_GETSELECTIONNCARETVIRTUALSPACE, static_cast<WPARAM>(i)) > 0 || caret < 1)
            continue;
        const int closer = ClosingCharacterFor(TypingCharAt(editor, caret - 1));
        if (closer && TypingCharAt(editor, caret) == closer &&
            IndicatorAt(editor, AutoClosedIndicator, caret))
            closers.push_back(caret);
    }
    if (closers.empty()) return false;
    std::sort(closers.begin(), closers.end());
    closers.erase(std::unique(closers.begin(), closers.end()), closers.end());
    for (size_t k = closers.size(); k-- > 0;) Sci(editor, SCI_DELETERANGE, static_cast<WPARAM>(closers[k]), 1);
    return true;
}
