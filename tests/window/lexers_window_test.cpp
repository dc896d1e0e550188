/*
 * Checks that SetEditorLexer installs in a bare Scintilla window the lexer that LexerNameForNumber
 * names for each listed number, and that the C++ lexer styles a keyword and a line comment once
 * the text is coloured.
 */
#include <gtest/gtest.h>
#include <Scintilla.h>
#include <SciLexer.h>
#include <string>
#include "editor/lexers.h"

static HWND NewEditor() {
    return CreateWindowExW(0, L"Scintilla", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

static std::string LexerLanguage(HWND editor) {
    // Zero-filled, so the copied name stays terminated as long as it is shorter than the buffer.
    char name[64] = {};
    SendMessageW(editor, SCI_GETLEXERLANGUAGE, 0, reinterpret_cast<LPARAM>(name));
    return name;
}

TEST(EditorLexer, EveryNumberInstallsItsLexer) {
    HWND editor = NewEditor();
    ASSERT_NE(editor, nullptr);
    for (int number : {1, 2, 3, 4, 5, 7, 9, 12, 38, 48, 62, 80, 98, 111, 120}) {
        SetEditorLexer(editor, number);
        EXPECT_EQ(LexerLanguage(editor), LexerNameForNumber(number)) << number;
    }
    DestroyWindow(editor);
}

TEST(EditorLexer, CppKeywordGetsKeywordStyle) {
    HWND editor = NewEditor();
    SetEditorLexer(editor, LexerCpp);
    SendMessageW(editor, SCI_SETKEYWORDS, 0, reinterpret_cast<LPARAM>("int return"));
    const char* text = "int x; // c\n";
    SendMessageW(editor, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    // An end of -1 colours the whole text now, so the styles can be read back straight away.
    SendMessageW(editor, SCI_COLOURISE, 0, -1);
    EXPECT_EQ(SendMessageW(editor, SCI_GETSTYLEINDEXAT, 0, 0), SCE_C_WORD);
    // Position 8 is the first slash of the comment in "int x; // c".
    EXPECT_EQ(SendMessageW(editor, SCI_GETSTYLEINDEXAT, 8, 0), SCE_C_COMMENTLINE);
    DestroyWindow(editor);
}
