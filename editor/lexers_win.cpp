/*
 * Maps the program's lexer numbers to Lexilla lexer names and installs a new lexer, created by
 * that name, into a Scintilla editor.
 */
#include "editor/lexers.h"
#include <Scintilla.h>
#include <ILexer.h>
#include <Lexilla.h>

#include "documents/scintilla_call.h"

const char* LexerNameForNumber(int lexerNumber) {
    switch (lexerNumber) {
    case LexerPython: return "python";
    case LexerCpp: return "cpp";
    case LexerHypertext: return "hypertext";
    case LexerXml: return "xml";
    case LexerSql: return "sql";
    case LexerProps: return "props";
    case LexerBatch: return "batch";
    case LexerCss: return "css";
    case LexerYaml: return "yaml";
    case LexerBash: return "bash";
    case LexerCmake: return "cmake";
    case LexerMarkdown: return "markdown";
    case LexerRust: return "rust";
    case LexerJson: return "json";
    // Any number without a case, LexerNull included, gets the "null" lexer.
    default: return "null";
    }
}

void SetEditorLexer(HWND editor, int lexerNumber) {
    // A null window returns before any lexer is created.
    if (!editor) return;
    Scintilla::ILexer5* lexer = CreateLexer(LexerNameForNumber(lexerNumber));
    Sci(editor, SCI_SETILEXER, 0, reinterpret_cast<LPARAM>(lexer));
}
