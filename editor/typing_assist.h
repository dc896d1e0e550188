// Typing assistance and word completion.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

void ShowWordCompletionList(HWND editor, int character);
// The word list comes up while the user types, so Enter takes a word from it only once the
// user picked one (with the arrow or page keys, or a click); otherwise Enter closes the list and
// begins a new line. Home and End close it and move the caret. WordListBeforeKey sees each
// key-down without Ctrl or Alt before the component does.
void WordListBeforeKey(HWND editor, int vk, bool shift);
// The component reports a change of the list's selection: its own as the user types, or the
// user's click.
void WordListSelectionChanged();
void HandleTypedCharacterEditing(HWND editor, int character);
// Rebuilds WordCompletion.Index from the editor's text.
void BuildWordCompletionIndex(HWND editor);

// Marks every closer the program inserted itself (hidden; set up with the editor's view), so
// that Backspace between it and its opener takes both and typing the closer steps over it.
constexpr int AutoClosedIndicator = 8;  // INDICATOR_CONTAINER
// Marks the indentation the program gave a new line (hidden), so that Enter on a line left
// blank takes away only what the program added, never blanks the text had.
constexpr int AutoIndentIndicator = 9;

// Brackets, quotes and Enter typed into an editor pass through one of these around the
// component's own handling of the key (c: the character, '\n' for Enter), so the key and all
// the program adds for it are one undo step. For Enter the new line takes the line end of the
// line it splits, whatever the document's most common one is.
class AssistedKey {
public:
    AssistedKey(HWND editor, int c);
    ~AssistedKey();
    AssistedKey(const AssistedKey&) = delete;
    AssistedKey& operator=(const AssistedKey&) = delete;

private:
    HWND Editor;
    int SavedEolMode = -1;
};
// Before the component types c: typing a closer the program inserted, where it is the next
// character, steps over it without changing the text; an opener or quote typed over selected
// text surrounds it with the pair (one undo step; the text stays selected). True when that was
// done and the component must not type c.
bool TypeOverOrSurround(HWND editor, int c);
// Before a backspace: removes, at every empty caret between an opener and the closer the
// program inserted for it, that closer, so deleting backwards then takes the pair. Returns
// whether one was removed; nothing in a read-only editor.
bool RemoveAutoClosersAtCarets(HWND editor);

// What word completion keeps between keystrokes (UI thread only).
struct WordCompletionState {
    // One index for the whole program: identifiers of the last indexed document, distinct
    // ignoring ASCII case, in order of first appearance, as first written.
    std::vector<std::string> Index;
    // The indexed document's length (-1 before the first build), the tick count of the build
    // and the editor it was built from.
    intptr_t IndexedLength = -1;
    DWORD IndexedTick = 0;
    HWND IndexedEditor = nullptr;
    // The user moved in the word list shown last, so Enter takes the word picked.
    bool ListPicked = false;
};
extern WordCompletionState WordCompletion;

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
// A line ending in an opener, or in a colon where the language opens a block with one, calls
// for one step more.
int IndentationAfterEnter(int previousIndentation, int previousLast, int newLineFirst, int tabWidth,
                          bool colonOpensBlock);

enum TypedCharacterAction : int { TypedNothing = 0, TypedPair = 1, TypedOvertype = 2 };
// Where a character was typed.
struct TypedCharacter {
    int C = 0;
    int SecondBefore = ' ';  // the two characters before the typed one (a space before the start)
    int Before = ' ';
    int AtCaret = 0;                 // the character after the caret, 0 at the end of the text
    // The character before the typed one is a word character beyond ASCII: a word of any
    // script ends there.
    bool LetterBefore = false;
    bool AtCaretAutoClosed = false;  // AtCaret is a closer the program inserted
    bool Escaped = false;            // a backslash escapes the typed character
    bool InStringOrComment = false;  // the language's lexer puts it inside a string or comment
    bool Unpaired = false;           // the language gives this character no closer
};
// Pair, step over (overtype) or nothing. Only a closer the program inserted is stepped over;
// nothing is paired inside strings and comments or after an escaping backslash.
int DecideTypedCharacter(const TypedCharacter& typed);
// ')' for '(' and so on; a quote closes with itself; 0 for anything else.
int ClosingCharacterFor(int c);
// Whether typing c may get help: brackets and quotes (typed through AssistedKey and
// TypeOverOrSurround).
bool IsAssistedCharacter(int c);

// What a lexer style of the program's lexers (LexerNumber) holds, as far as typing cares.
enum StyleFamily : int { StyleCode = 0, StyleString = 1, StyleRawString = 2, StyleComment = 3 };
int StyleFamilyOf(int lexer, int style);
// Whether typing c gets a closer in the languages the lexer serves: not a quote that also
// begins a Rust lifetime or label ('a, 'outer), which has no closing one.
bool LexerPairsCharacter(int lexer, int c);
// Whether a backslash escapes the next character in the languages the lexer serves.
bool LexerHasBackslashEscapes(int lexer);
// Whether a line that ends in a colon opens a block: in the languages of Python's, YAML's and the
// C family's lexers (a def, a mapping, a case label) and in a makefile (a rule's recipe); in
// prose (Things to do:) it does not.
bool ColonOpensBlock(int lexer, bool makefile);
// Whether a character typed is inside a string or comment, from the style family the lexer
// gave it and the one of the character before it. A bracket is inside when it took a string
// or comment style; a quote takes one also where it opens a string, so it is inside only when
// the text before it is of the same family.
bool TypedInsideStringOrComment(int c, int typedFamily, int beforeFamily);
