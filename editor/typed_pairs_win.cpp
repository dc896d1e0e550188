// Brackets and quotes typed into an editor: the closer the program adds, the step over a closer
// it added, and a selection surrounded with a pair. Where the language has a lexer, its styles
// tell strings and comments, where nothing is paired.
#include <Scintilla.h>

#include <algorithm>
#include <vector>

#include "base/word_characters.h"
#include "documents/scintilla_call.h"
#include "editor/lexers.h"
#include "editor/typing_assist.h"
#include "editor/typing_parts.h"

namespace {

// The most text the lexer styles for one key: past that the program knows nothing of the
// strings there and pairs by the neighbouring characters alone.
constexpr intptr_t StyleAheadLimit = 1048576;
// A longer run of backslashes is not looked at whole.
constexpr int BackslashRunLimit = 4096;

// The lexer of an editor, and whether its styles reach as far as asked.
struct LexerView {
    int Lexer = LexerNull;
    bool Styled = false;
};

// The lexer styles lazily (as far as painted); it styles up to end here, from the start of
// the line where its styling stopped, which after a keystroke is the line typed in.
LexerView StyledUpTo(HWND editor, intptr_t end) {
    LexerView view;
    view.Lexer = static_cast<int>(Sci(editor, SCI_GETLEXER));
    if (view.Lexer == LexerNull || view.Lexer == 0) return view;
    const intptr_t styled = Sci(editor, SCI_GETENDSTYLED);
    if (end > styled) {
        const intptr_t from = Sci(editor, SCI_POSITIONFROMLINE, static_cast<WPARAM>(Sci(editor, SCI_LINEFROMPOSITION, styled)));
        if (end - from > StyleAheadLimit) return view;
        Sci(editor, SCI_COLOURISE, static_cast<WPARAM>(from), end);
    }
    view.Styled = true;
    return view;
}

int FamilyAt(HWND editor, const LexerView& view, intptr_t pos) {
    if (!view.Styled || pos < 0) return StyleCode;
    return StyleFamilyOf(view.Lexer, static_cast<int>(Sci(editor, SCI_GETSTYLEINDEXAT, static_cast<WPARAM>(pos))));
}

// Whether a backslash escapes the character at pos: an odd run of them ends before it, in a
// language where a backslash escapes and not inside a raw string.
bool EscapedAt(HWND editor, const LexerView& view, intptr_t pos) {
    if (!LexerHasBackslashEscapes(view.Lexer) || pos < 1 || TypingCharAt(editor, pos - 1) != '\\') return false;
    int run = 0;
    for (intptr_t q = pos - 1; q >= 0 && run < BackslashRunLimit && TypingCharAt(editor, q) == '\\'; --q) ++run;
    return run % 2 == 1 && FamilyAt(editor, view, pos - 1) != StyleRawString;
}

// Whether the character in [from, to) is a word character beyond ASCII.
bool WideLetterIn(HWND editor, intptr_t from, intptr_t to) {
    if (from < 0 || to - from < 2 || to - from > 4) return false;
    char bytes[5] = {};
    Sci_TextRangeFull range{{from, to}, bytes};
    Sci(editor, SCI_GETTEXTRANGEFULL, 0, reinterpret_cast<LPARAM>(&range));
    wchar_t wide[2] = {};
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(to - from), wide, 2);
    return n > 0 && IsWordCharacterAt(std::wstring_view(wide, static_cast<size_t>(n)), 0);
}

// The character c the component just typed at pos - 1, the caret at pos.
TypedCharacter TypedAt(HWND editor, const LexerView& view, int c, intptr_t pos, intptr_t length) {
    TypedCharacter t;
    t.C = c;
    t.SecondBefore = pos < 3 ? ' ' : TypingCharAt(editor, pos - 3);
    t.Before = pos < 2 ? ' ' : TypingCharAt(editor, pos - 2);
    t.AtCaret = TypingCharAfter(editor, pos, length);
    t.AtCaretAutoClosed = pos < length && IndicatorAt(editor, AutoClosedIndicator, pos);
    // Only a byte beyond ASCII can end such a letter.
    if (t.Before & 0x80) t.LetterBefore = WideLetterIn(editor, Sci(editor, SCI_POSITIONBEFORE, static_cast<WPARAM>(pos - 1)), pos - 1);
    t.Escaped = EscapedAt(editor, view, pos - 1);
    t.Unpaired = !LexerPairsCharacter(view.Lexer, c);
    if (view.Styled) t.InStringOrComment = TypedInsideStringOrComment(c, FamilyAt(editor, view, pos - 1), FamilyAt(editor, view, pos - 2));
    return t;
}

// Whether typing c at the caret (nothing typed yet) meets a closer the program inserted that
// it steps over.
bool StepsOverAt(HWND editor, const LexerView& view, int c, intptr_t caret, intptr_t length) {
    if (caret >= length || TypingCharAt(editor, caret) != c) return false;
    TypedCharacter t;
    t.C = c;
    t.AtCaret = c;
    t.AtCaretAutoClosed = IndicatorAt(editor, AutoClosedIndicator, caret);
    t.Escaped = EscapedAt(editor, view, caret);
    return DecideTypedCharacter(t) == TypedOvertype;
}

LexerView LexerForEscapes(HWND editor, intptr_t caret) {
    // Styles are read only to tell a raw string, behind a backslash.
    if (caret > 0 && TypingCharAt(editor, caret - 1) == '\\') return StyledUpTo(editor, caret);
    LexerView view;
    view.Lexer = static_cast<int>(Sci(editor, SCI_GETLEXER));
    return view;
}

bool StepOver(HWND editor, int c) {
    const int n = static_cast<int>(Sci(editor, SCI_GETSELECTIONS));
    const intptr_t length = Sci(editor, SCI_GETLENGTH);
    std::vector<intptr_t> carets;
    for (int i = 0; i < n; ++i) {
        const intptr_t caret = Sci(editor, SCI_GETSELECTIONNCARET, static_cast<WPARAM>(i));
        if (!StepsOverAt(editor, LexerForEscapes(editor, caret), c, caret, length)) return false;
        carets.push_back(caret);
    }
    // The closer now stands as if typed: it is no longer the program's.
    for (intptr_t caret : carets) SetIndicator(editor, AutoClosedIndicator, caret, caret + 1, false);
    if (Sci(editor, SCI_AUTOCACTIVE)) Sci(editor, SCI_AUTOCCANCEL);
    if (n == 1) {
        Sci(editor, SCI_GOTOPOS, static_cast<WPARAM>(carets[0] + 1));
        return true;
    }
    for (int i = 0; i < n; ++i) {
        Sci(editor, SCI_SETSELECTIONNCARET, static_cast<WPARAM>(i), carets[static_cast<size_t>(i)] + 1);
        Sci(editor, SCI_SETSELECTIONNANCHOR, static_cast<WPARAM>(i), carets[static_cast<size_t>(i)] + 1);
    }
    Sci(editor, SCI_SCROLLCARET);
    return true;
}

// Every selection (each of them holding text, none in virtual space) gets the opener before it
// and the closer after it; each keeps its text selected, a rectangle stays one.
bool Surround(HWND editor, int opener) {
    struct Range {
        intptr_t Anchor, Caret;
    };
    const int n = static_cast<int>(Sci(editor, SCI_GETSELECTIONS));
    std::vector<Range> ranges;
    for (int i = 0; i < n; ++i) {
        const WPARAM w = static_cast<WPARAM>(i);
        const Range r{Sci(editor, SCI_GETSELECTIONNANCHOR, w), Sci(editor, SCI_GETSELECTIONNCARET, w)};
        if (r.Anchor == r.Caret || Sci(editor, SCI_GETSELECTIONNANCHORVIRTUALSPACE, w) > 0 ||
            Sci(editor, SCI_GETSELECTIONNCARETVIRTUALSPACE, w) > 0)
            return false;
        ranges.push_back(r);
    }
    const bool rectangle = Sci(editor, SCI_SELECTIONISRECTANGLE) != 0;
    const intptr_t rectangleAnchor = Sci(editor, SCI_GETRECTANGULARSELECTIONANCHOR);
    const intptr_t rectangleCaret = Sci(editor, SCI_GETRECTANGULARSELECTIONCARET);
    const int main = static_cast<int>(Sci(editor, SCI_GETMAINSELECTION));
    std::vector<intptr_t> starts, ends;
    for (const Range& r : ranges) {
        starts.push_back(std::min(r.Anchor, r.Caret));
        ends.push_back(std::max(r.Anchor, r.Caret));
    }
    std::sort(starts.begin(), starts.end());
    std::sort(ends.begin(), ends.end());
    const char openerText[2] = {static_cast<char>(opener), 0};
    const char closerText[2] = {static_cast<char>(ClosingCharacterFor(opener)), 0};
    Sci(editor, SCI_BEGINUNDOACTION);
    // From the last back, so the positions in front stay valid.
    for (size_t k = starts.size(); k-- > 0;) {
        Sci(editor, SCI_INSERTTEXT, static_cast<WPARAM>(ends[k]), reinterpret_cast<LPARAM>(closerText));
        Sci(editor, SCI_INSERTTEXT, static_cast<WPARAM>(starts[k]), reinterpret_cast<LPARAM>(openerText));
    }
    Sci(editor, SCI_ENDUNDOACTION);
    // Where a selection's end goes: past every opener at or before it and every closer before it.
    const auto moved = [&](intptr_t pos) {
        const auto openers = std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin();
        const auto closers = std::lower_bound(ends.begin(), ends.end(), pos) - ends.begin();
        return pos + static_cast<intptr_t>(openers + closers);
    };
    if (rectangle) {
        // One selection per line: none touches another.
        Sci(editor, SCI_SETRECTANGULARSELECTIONANCHOR, static_cast<WPARAM>(moved(rectangleAnchor)));
        Sci(editor, SCI_SETRECTANGULARSELECTIONCARET, static_cast<WPARAM>(moved(rectangleCaret)));
        return true;
    }
    // Both ends of the k-th selection from the start move past 2k characters and its opener
    // (selections may touch, so they are placed by their order rather than by position).
    for (size_t i = 0; i < ranges.size(); ++i) {
        const intptr_t start = std::min(ranges[i].Anchor, ranges[i].Caret);
        const intptr_t shift = 2 * (std::lower_bound(starts.begin(), starts.end(), start) - starts.begin()) + 1;
        Sci(editor, i ? SCI_ADDSELECTION : SCI_SETSELECTION, static_cast<WPARAM>(ranges[i].Caret + shift),
            ranges[i].Anchor + shift);
    }
    Sci(editor, SCI_SETMAINSELECTION, static_cast<WPARAM>(main));
    return true;
}

}  // namespace

bool InCommentAt(HWND editor, intptr_t pos) {
    return FamilyAt(editor, StyledUpTo(editor, pos + 1), pos) == StyleComment;
}

bool TypeOverOrSurround(HWND editor, int c) {
    if (!editor || !IsAssistedCharacter(c) || Sci(editor, SCI_GETREADONLY) || Sci(editor, SCI_GETOVERTYPE)) return false;
    if (Sci(editor, SCI_GETSELECTIONEMPTY)) return StepOver(editor, c);
    return ClosingCharacterFor(c) && Surround(editor, c);
}

void PairAfterTyping(HWND editor, int c) {
    const intptr_t pos = Sci(editor, SCI_GETCURRENTPOS);
    const intptr_t length = Sci(editor, SCI_GETLENGTH);
    const TypedCharacter typed = TypedAt(editor, StyledUpTo(editor, pos), c, pos, length);
    switch (DecideTypedCharacter(typed)) {
    case TypedPair: {
        const char closer[2] = {static_cast<char>(ClosingCharacterFor(c)), 0};
        Sci(editor, SCI_BEGINUNDOACTION);
        Sci(editor, SCI_REPLACESEL, 0, reinterpret_cast<LPARAM>(closer));
        Sci(editor, SCI_CHARLEFT);
        Sci(editor, SCI_ENDUNDOACTION);
        SetIndicator(editor, AutoClosedIndicator, pos, pos + 1, true);
        break;
    }
    case TypedOvertype:
        // Typed without the step over (the key did not pass the editor's window): the closer
        // that was there goes, which leaves the same text.
        Sci(editor, SCI_DELETERANGE, static_cast<WPARAM>(pos), 1);
        break;
    default:
        break;
    }
    // Typed right after a closer the program inserted, the character took its mark along.
    if (IndicatorAt(editor, AutoClosedIndicator, pos - 1)) SetIndicator(editor, AutoClosedIndicator, pos - 1, pos, false);
}

// Each caret gets its own pair or step over, and every caret stays, so the next keystroke
// reaches all of them again.
void PairAfterTypingAtCarets(HWND editor, int c, TypingCarets carets) {
    const intptr_t length = Sci(editor, SCI_GETLENGTH);
    std::vector<intptr_t> order = carets.Positions;
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    const LexerView view = StyledUpTo(editor, order.empty() ? 0 : order.back());
    std::vector<int> actions(order.size());
    for (size_t k = 0; k < order.size(); ++k)
        actions[k] = DecideTypedCharacter(TypedAt(editor, view, c, order[k], length));
    if (std::all_of(actions.begin(), actions.end(), [](int a) { return a == TypedNothing; })) return;
    const char closer[2] = {static_cast<char>(ClosingCharacterFor(c)), 0};
    Sci(editor, SCI_BEGINUNDOACTION);
    // From the last caret back, so the positions in front stay valid. Overtyping removes the
    // closer after the caret, which leaves the same text as removing the typed one.
    for (size_t k = order.size(); k-- > 0;) {
        if (actions[k] == TypedNothing) continue;
        if (actions[k] == TypedPair) {
            Sci(editor, SCI_INSERTTEXT, static_cast<WPARAM>(order[k]), reinterpret_cast<LPARAM>(closer));
            SetIndicator(editor, AutoClosedIndicator, order[k], order[k] + 1, true);
        } else {
            Sci(editor, SCI_DELETERANGE, static_cast<WPARAM>(order[k]), 1);
        }
        SetIndicator(editor, AutoClosedIndicator, order[k] - 1, order[k], false);
    }
    Sci(editor, SCI_ENDUNDOACTION);
    // shifts[k]: how far the edits at the first k carets moved the text after them.
    std::vector<intptr_t> shifts(order.size() + 1, 0);
    for (size_t k = 0; k < order.size(); ++k)
        shifts[k + 1] = shifts[k] + (actions[k] == TypedPair ? 1 : actions[k] == TypedOvertype ? -1 : 0);
    for (intptr_t& p : carets.Positions)
        p += shifts[static_cast<size_t>(std::lower_bound(order.begin(), order.end(), p) - order.begin())];
    SetTypingCarets(editor, carets);
}
