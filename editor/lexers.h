// The one place that changes an editor's lexer.
#pragma once
#include <windows.h>

// Lexer numbers the program stores and passes around (the classic SCLEX_ values).
enum LexerNumber {
    LexerNull = 1, LexerPython = 2, LexerCpp = 3, LexerHypertext = 4, LexerXml = 5,
    LexerSql = 7, LexerProps = 9, LexerBatch = 12, LexerCss = 38, LexerYaml = 48,
    LexerBash = 62, LexerCmake = 80, LexerMarkdown = 98, LexerRust = 111, LexerJson = 120,
};

// Lexilla's name for a lexer number; "null" for numbers the program does not use.
const char* LexerNameForNumber(int lexerNumber);

// Installs a fresh lexer instance by number (SCI_SETILEXER). Lexer properties must be
// sent after this call, since a new lexer starts with its defaults.
void SetEditorLexer(HWND editor, int lexerNumber);
