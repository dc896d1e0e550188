// What the files of typing assistance share: reading the text around carets, the hidden marks
// of what the program inserted, and the two kinds of help after a typed character (pairs and
// new lines). UI thread only; the public entry points are in typing_assist.h.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

struct DocumentTab;

int TypingCharAt(HWND editor, intptr_t pos);
// The character after the caret, 0 at the end of the text (but not at the end of a large
// file's loaded part, where the line goes on).
int TypingCharAfter(HWND editor, intptr_t pos, intptr_t length);

bool IndicatorAt(HWND editor, int indicator, intptr_t pos);
// Whether every character of [from, to) carries the indicator (false for an empty range).
bool IndicatorCovers(HWND editor, int indicator, intptr_t from, intptr_t to);
void SetIndicator(HWND editor, int indicator, intptr_t from, intptr_t to, bool on);

// The empty carets after the component typed a character at each of several of them.
struct TypingCarets {
    std::vector<intptr_t> Positions;  // by selection index
    int Main = 0;
};
// False when a selection is not an empty caret (nothing was typed there).
bool ReadTypingCarets(HWND editor, TypingCarets& carets);
void SetTypingCarets(HWND editor, const TypingCarets& carets);

// Whether the language's lexer styles the character at pos as a comment.
bool InCommentAt(HWND editor, intptr_t pos);

// After the component typed a bracket or quote: its closer, or the step over a closer.
void PairAfterTyping(HWND editor, int c);
void PairAfterTypingAtCarets(HWND editor, int c, TypingCarets carets);

// After the component began a new line: its indentation, and the body line between a pair.
void IndentAfterEnter(HWND editor);
void IndentAfterEnterAtCarets(HWND editor, TypingCarets carets);
// The line-end mode (SC_EOL_*) for new lines typed at the editor's selections: that of the
// lines they split, -1 when those differ or none of them has a line end to follow.
int LineEndModeAtSelections(HWND editor);
