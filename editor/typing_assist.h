// Typing assistance and word completion.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

void ShowWordCompletionList(HWND editor, int character);
void HandleTypedCharacterEditing(HWND editor, int character);
// Rebuilds WordCompletionIndex from the editor's text.
void BuildWordCompletionIndex(HWND editor);

// Marks every closer the program inserted itself (hidden; set up with the editor's view), so
// that Backspace between it and its opener takes both.
constexpr int AutoClosedIndicator = 8;  // INDICATOR_CONTAINER
// Before a backspace: removes, at every empty caret between an opener and the closer the
// program inserted for it, that closer, so deleting backwards then takes the pair. Returns
// whether one was removed; nothing in a read-only editor.
bool RemoveAutoClosersAtCarets(HWND editor);

// One index for the whole program: identifiers of the last indexed document, distinct
// ignoring ASCII case, in order of first appearance, as first written.
extern std::vector<std::string> WordCompletionIndex;
// The indexed document's length (-1 before the first build), the tick count of the build and
// the editor it was built from.
extern intptr_t WordCompletionIndexLength;
extern DWORD WordCompletionIndexTick;
extern HWND WordCompletionIndexEditor;

constexpr intptr_t WordCompletionMaxDocument = 4194304;
constexpr size_t WordCompletionMaxWords = 4000;
// A document up to this long is indexed again at every edit; a longer one at most every
// WordCompletionRetypeMs.
constexpr intptr_t WordCompletionFirstRead = 65536;
constexpr DWORD WordCompletionRetypeMs = 500;
constexpr int WordCompletionMinWord = 3;
constexpr int WordCompletionMaxWord = 32;
constexpr int WordCompletionMinPrefix = 2;
constexpr int WordCompletionMaxPrefix = 60;
constexpr int WordCompletionLookBack = 64;
constexpr int WordCompletionMaxOffered = 60;
constexpr DWORD WordCompletionFreshMs = 1500;

// ---- Pure decisions (no windows).
bool IsIdentifierByte(int c);
// The index's words from a document's bytes.
std::vector<std::string> ExtractCompletionWords(const char* text, size_t length);
// The space-separated list offered for a typed prefix (compared ignoring ASCII case); empty
// when no word fits. wordAtCaret is the whole identifier the caret stands in (the prefix and
// what follows the caret): the index holds it as typed so far, and it is never offered.
std::string CompletionListForPrefix(const std::vector<std::string>& index, const std::string& prefix,
                                    const std::string& wordAtCaret);
// A new line's indentation after Enter: previousLast is the previous line's last character
// that is no blank (a space when it is blank), newLineFirst the new line's first character.
int IndentationAfterEnter(int previousIndentation, int previousLast, int newLineFirst, int tabWidth);

enum TypedCharacterAction : int { TypedNothing = 0, TypedPair = 1, TypedOvertype = 2 };
// What typing c does: secondBefore and before are the two characters before the typed one (a
// space before the document start), atCaret the one after the caret (0 at the document end).
int DecideTypedCharacter(int c, int secondBefore, int before, int atCaret);
// ')' for '(' and so on; a quote closes with itself; 0 for anything else.
int ClosingCharacterFor(int c);
