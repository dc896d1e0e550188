// An editor's selection as its anchor and caret, so that a test can tell a backwards selection
// from a forward one and print either.
#pragma once
#include <windows.h>

#include <Scintilla.h>

#include <ostream>

struct Selected {
    Sci_Position Anchor, Caret;
    bool operator==(const Selected& other) const { return Anchor == other.Anchor && Caret == other.Caret; }
};
inline std::ostream& operator<<(std::ostream& out, const Selected& s) { return out << s.Anchor << "->" << s.Caret; }
inline Selected SelectionOf(HWND editor) {
    return {SendMessageW(editor, SCI_GETANCHOR, 0, 0), SendMessageW(editor, SCI_GETCURRENTPOS, 0, 0)};
}
