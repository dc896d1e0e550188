/*
 * Lexer numbers map to Lexilla lexer names, and the unmapped numbers 0, 6 and 999 fall back to
 * "null", the same name number 1 has.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "editor/lexers.h"

TEST(LexerNames, NumbersMapToLexillaNames) {
    struct Case { int number; const char* name; } cases[] = {
        {1, "null"}, {2, "python"}, {3, "cpp"}, {4, "hypertext"}, {5, "xml"}, {7, "sql"}, {9, "props"},
        {12, "batch"}, {38, "css"}, {48, "yaml"}, {62, "bash"}, {80, "cmake"}, {98, "markdown"},
        {111, "rust"}, {120, "json"}, {0, "null"}, {6, "null"}, {999, "null"},
    };
    for (const Case& c : cases) EXPECT_STREQ(LexerNameForNumber(c.number), c.name) << c.number;
}
