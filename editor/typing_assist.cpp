// Word completion lists and the rules for brackets, quotes and new-line indentation.
#include "editor/typing_assist.h"

#include <SciLexer.h>

#include "base/ascii_case.h"
#include "base/word_characters.h"
#include "editor/lexers.h"


WordCompletionState WordCompletion;

namespace {

// Only an ASCII letter or underscore starts a word. A digit or a UTF-8 byte is skipped one byte at
// a time, so in "2x" the word starts at x.
bool IsWordStartByte(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

}  // namespace

// Any byte of 0x80 or above, and any negative value, ends an identifier. A non-ASCII letter
// therefore splits a word.
bool IsIdentifierByte(int c) { return c >= 0 && c < 0x80 && IsWordCharacter(static_cast<char32_t>(c)); }

// Returns each identifier once, compared without ASCII case, in order of first appearance. The
// first spelling met is kept, so "Foo foo FOO bar" yields Foo and bar, provided both lengths are
// within the word limits.
std::vector<std::string> ExtractCompletionWords(const char* text, size_t length) {
    // Runs for a whole document every few keystrokes: no allocation per identifier met, only
    // per word taken. The lower-case forms seen are kept in an open-addressed table of twice
    // the most words, looked up by a hash of the identifier lower-cased on the way.
    std::vector<std::string> words;
    // This runs parallel to words: entry k is the lower-cased form of words[k], and the slots hold
    // that index k.
    std::vector<std::string> lowered;
    // A power of two, so masking with SlotCount - 1 is the remainder.
    constexpr size_t SlotCount = 8192;
    // With at most half the slots filled, every probe sequence reaches a -1 slot, and the probing
    // loop always ends.
    static_assert(SlotCount >= 2 * WordCompletionMaxWords, "the table stays at most half full");
    std::vector<int> slots(SlotCount, -1);
    // This is filled only after the length check, so it never receives more than
    // WordCompletionMaxWord bytes.
    char lower[WordCompletionMaxWord];
    size_t i = 0;
    // Once the word cap is reached, the rest of the text is not scanned at all.
    while (i < length && words.size() < WordCompletionMaxWords) {
        if (!IsWordStartByte(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < length && IsIdentifierByte(static_cast<unsigned char>(text[end]))) ++end;
        const size_t size = end - i;
        // An identifier that is too short or too long is skipped whole, because i moves to end.
        // The tail of a long name is never taken as a word of its own.
        if (size >= static_cast<size_t>(WordCompletionMinWord) && size <= static_cast<size_t>(WordCompletionMaxWord)) {
            // This is 32-bit FNV-1a over the lower-cased bytes, so spellings differing only in
            // case hash alike.
            uint32_t hash = 2166136261u;
            for (size_t k = 0; k < size; ++k) {
                const char c = text[i + k];
                lower[k] = LowerAsciiLetter(c);
                hash = (hash ^ static_cast<unsigned char>(lower[k])) * 16777619u;
            }
            // Keeps the low 13 bits of the hash as the first slot to probe.
            size_t slot = hash & (SlotCount - 1);
            bool seen = false;
            // Linear probing walks to the next slot until it finds a match or an empty slot. The
            // empty slot where it stops is the one filled for a new word.
            for (; slots[slot] >= 0; slot = (slot + 1) & (SlotCount - 1)) {
                const std::string& other = lowered[static_cast<size_t>(slots[slot])];
                if (other.size() == size && other.compare(0, size, lower, size) == 0) {
                    seen = true;
                    break;
                }
            }
            if (!seen) {
                slots[slot] = static_cast<int>(words.size());
                lowered.emplace_back(lower, size);
                words.emplace_back(text + i, size);
            }
        }
        // Moves past the whole run even when the word was rejected or already seen.
        i = end;
    }
    return words;
}

// Builds a space-separated list of index words that start with the prefix, ignoring ASCII case, in
// index order and capped at WordCompletionMaxOffered. With index {Count, counter, color}, prefix
// "co" and "count" at the caret, the result is "counter color".
std::string CompletionListForPrefix(const std::vector<std::string>& index, const std::string& prefix,
                                    const std::string& wordAtCaret) {
    const std::string lowerPrefix = LowerAsciiLetters(prefix);
    const std::string lowerAtCaret = LowerAsciiLetters(wordAtCaret);
    std::string list;
    int taken = 0;
    for (const std::string& word : index) {
        // A word shorter than the prefix can't match, so it is rejected before it is lower-cased.
        if (word.size() < lowerPrefix.size()) continue;
        const std::string lowerWord = LowerAsciiLetters(word);
        // A word equal to the prefix adds nothing, and the word already at the caret is left out
        // as well.
        if (lowerWord.compare(0, lowerPrefix.size(), lowerPrefix) != 0 || lowerWord == lowerPrefix ||
            lowerWord == lowerAtCaret)
            continue;
        if (!list.empty()) list += ' ';
        list += word;
        if (++taken >= WordCompletionMaxOffered) break;
    }
    return list;
}

// Computes the new line's indentation in columns from the previous line's indentation. With tab
// width 4 and indentation 8, a line ending in '{' followed by a new line starting with '}' gives 8
// + 4 - 4 = 8.
int IndentationAfterEnter(int previousIndentation, int previousLast, int newLineFirst, int tabWidth,
                          bool colonOpensBlock) {
    // A zero or negative tab width is treated as 4.
    const int w = tabWidth < 1 ? 4 : tabWidth;
    int indent = previousIndentation;
    if (previousLast == '{' || previousLast == '(' || previousLast == '[' || (previousLast == ':' && colonOpensBlock))
        indent += w;
    if (newLineFirst == ')' || newLineFirst == ']' || newLineFirst == '}') indent -= w;
    // Clamps at 0. Indentation 0 with a new line starting ')' would otherwise give -4.
    return indent < 0 ? 0 : indent;
}

// Quotes close with themselves, and 0 means the character has no pair. Callers test the result as
// a boolean.
int ClosingCharacterFor(int c) {
    switch (c) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    case '"':
    case '\'':
    case '`': return c;
    default: return 0;
    }
}

// Covers the openers, the quotes, and the closing brackets, which can only step over a closer.
bool IsAssistedCharacter(int c) { return ClosingCharacterFor(c) || c == ')' || c == ']' || c == '}'; }

// Returns TypedPair to insert a closer, TypedOvertype to step over a closer the program inserted,
// and TypedNothing otherwise.
int DecideTypedCharacter(const TypedCharacter& t) {
    const int c = t.C;
    // An escaped character is text of its own: it neither opens a pair nor ends one.
    if (t.Escaped) return TypedNothing;
    switch (c) {
    case '(':
    case '[':
    case '{':
        if (t.InStringOrComment || t.Unpaired) return TypedNothing;
        // Typed in front of text (a word, a string, -x, *p, (a)), the opener begins to enclose
        // it, and the user types its closer after it: a closer only at the end, before blanks,
        // or before what ends an expression.
        switch (t.AtCaret) {
        // A zero AtCaret counts like a blank. '(' typed before ')' pairs, but typed before x it
        // does not.
        case 0: case ' ': case '\t': case '\n': case '\v': case '\f': case '\r':
        case ')': case ']': case '}': case ',': case '.': case ':': case ';': case '=': case '>':
            return TypedPair;
        default:
            return TypedNothing;
        }
    case '"':
    case '\'':
    case '`': {
        // The closing quote of a pair is typed over whatever stands before it; only a new
        // quote after a letter (don't) or after two of its kind (""" in Python) stays single.
        if (t.AtCaret == c) return t.AtCaretAutoClosed ? TypedOvertype : TypedNothing;
        if (t.InStringOrComment || t.Unpaired) return TypedNothing;
        // Before is the character just ahead of the typed quote, and SecondBefore is the one ahead
        // of that.
        if (IsIdentifierByte(t.Before) || t.LetterBefore || (t.Before == c && t.SecondBefore == c)) return TypedNothing;
        switch (t.AtCaret) {
        case 0: case ' ': case '\t': case '\n': case '\v': case '\f': case '\r':
        // Unlike brackets, a quote also pairs before another quote, but never before '(', '=' or
        // '>'.
        case '"': case '\'': case ')': case ',': case '.': case ':': case ';': case ']': case '`': case '}':
            return TypedPair;
        default:
            return TypedNothing;
        }
    }
    case ')':
    case ']':
    case '}':
        // A closing bracket steps over only a closer the program marked as its own. A closer the
        // user typed is never overtyped.
        return t.AtCaret == c && t.AtCaretAutoClosed ? TypedOvertype : TypedNothing;
    default:
        return TypedNothing;
    }
}

// Maps a lexer's style number to one of four families: comment, string, raw string, or code. Any
// lexer or style not listed counts as code, so in code all pairing applies.
int StyleFamilyOf(int lexer, int style) {
    switch (lexer) {
    case LexerCpp:
        // Masking keeps a comment or string in an inactive preprocessor branch in the same family
        // as an active one.
        switch (style & 0x3F) {  // 0x40 marks the styles of inactive preprocessor branches
        case SCE_C_COMMENT: case SCE_C_COMMENTLINE: case SCE_C_COMMENTDOC: case SCE_C_COMMENTLINEDOC:
        case SCE_C_COMMENTDOCKEYWORD: case SCE_C_COMMENTDOCKEYWORDERROR: case SCE_C_PREPROCESSORCOMMENT:
        case SCE_C_PREPROCESSORCOMMENTDOC: case SCE_C_TASKMARKER:
            return StyleComment;
        case SCE_C_STRING: case SCE_C_CHARACTER: case SCE_C_STRINGEOL: case SCE_C_REGEX:
        case SCE_C_HASHQUOTEDSTRING: case SCE_C_ESCAPESEQUENCE:
            return StyleString;
        // Verbatim and raw strings form the raw family, in which EscapedAt treats no backslash as
        // escaping.
        case SCE_C_VERBATIM: case SCE_C_STRINGRAW: case SCE_C_TRIPLEVERBATIM:
            return StyleRawString;
        default:
            return StyleCode;
        }
    case LexerPython:
        switch (style) {
        case SCE_P_COMMENTLINE: case SCE_P_COMMENTBLOCK:
            return StyleComment;
        case SCE_P_STRING: case SCE_P_CHARACTER: case SCE_P_TRIPLE: case SCE_P_TRIPLEDOUBLE: case SCE_P_STRINGEOL:
        case SCE_P_FSTRING: case SCE_P_FCHARACTER: case SCE_P_FTRIPLE: case SCE_P_FTRIPLEDOUBLE:
            return StyleString;
        default:
            return StyleCode;
        }
    case LexerHypertext:
    case LexerXml:
        switch (style) {
        case SCE_H_COMMENT: case SCE_H_XCCOMMENT: case SCE_H_SGML_COMMENT: case SCE_H_SGML_1ST_PARAM_COMMENT:
        case SCE_HJ_COMMENT: case SCE_HJ_COMMENTLINE: case SCE_HJ_COMMENTDOC:
        case SCE_HJA_COMMENT: case SCE_HJA_COMMENTLINE: case SCE_HJA_COMMENTDOC:
        case SCE_HB_COMMENTLINE: case SCE_HBA_COMMENTLINE: case SCE_HP_COMMENTLINE: case SCE_HPA_COMMENTLINE:
        case SCE_HPHP_COMMENT: case SCE_HPHP_COMMENTLINE:
            return StyleComment;
        case SCE_H_DOUBLESTRING: case SCE_H_SINGLESTRING: case SCE_H_SGML_DOUBLESTRING: case SCE_H_SGML_SIMPLESTRING:
        case SCE_HJ_DOUBLESTRING: case SCE_HJ_SINGLESTRING: case SCE_HJ_STRINGEOL: case SCE_HJ_REGEX:
        case SCE_HJA_DOUBLESTRING: case SCE_HJA_SINGLESTRING: case SCE_HJA_STRINGEOL: case SCE_HJA_REGEX:
        case SCE_HB_STRING: case SCE_HB_STRINGEOL: case SCE_HBA_STRING: case SCE_HBA_STRINGEOL:
        case SCE_HP_STRING: case SCE_HP_CHARACTER: case SCE_HP_TRIPLE: case SCE_HP_TRIPLEDOUBLE:
        case SCE_HPA_STRING: case SCE_HPA_CHARACTER: case SCE_HPA_TRIPLE: case SCE_HPA_TRIPLEDOUBLE:
        case SCE_HPHP_HSTRING: case SCE_HPHP_SIMPLESTRING: case SCE_HPHP_HSTRING_VARIABLE:
        case SCE_H_VALUE:  // an attribute's value without quotes
            return StyleString;
        case SCE_H_CDATA:
            return StyleRawString;
        default:
            return StyleCode;
        }
    case LexerCss:
        if (style == SCE_CSS_COMMENT) return StyleComment;
        return style == SCE_CSS_DOUBLESTRING || style == SCE_CSS_SINGLESTRING ? StyleString : StyleCode;
    case LexerSql:
        switch (style) {
        case SCE_SQL_COMMENT: case SCE_SQL_COMMENTLINE: case SCE_SQL_COMMENTDOC: case SCE_SQL_SQLPLUS_COMMENT:
        case SCE_SQL_COMMENTLINEDOC: case SCE_SQL_COMMENTDOCKEYWORD: case SCE_SQL_COMMENTDOCKEYWORDERROR:
            return StyleComment;
        case SCE_SQL_STRING: case SCE_SQL_CHARACTER: case SCE_SQL_QUOTEDIDENTIFIER: case SCE_SQL_QOPERATOR:
            return StyleString;
        default:
            return StyleCode;
        }
    case LexerBash:
        if (style == SCE_SH_COMMENTLINE) return StyleComment;
        if (style == SCE_SH_CHARACTER || style == SCE_SH_HERE_Q) return StyleRawString;  // '...' and here-documents
        return style == SCE_SH_STRING || style == SCE_SH_BACKTICKS ? StyleString : StyleCode;
    case LexerRust:
        switch (style) {
        case SCE_RUST_COMMENTBLOCK: case SCE_RUST_COMMENTLINE: case SCE_RUST_COMMENTBLOCKDOC:
        case SCE_RUST_COMMENTLINEDOC:
            return StyleComment;
        case SCE_RUST_STRING: case SCE_RUST_CHARACTER: case SCE_RUST_BYTESTRING: case SCE_RUST_BYTECHARACTER:
            return StyleString;
        case SCE_RUST_STRINGR: case SCE_RUST_BYTESTRINGR:
            return StyleRawString;
        default:
            return StyleCode;
        }
    case LexerJson:
        switch (style) {
        case SCE_JSON_LINECOMMENT: case SCE_JSON_BLOCKCOMMENT:
            return StyleComment;
        // JSON property names are styled apart from strings but still count as strings, so typing
        // inside a key is handled the same way.
        case SCE_JSON_STRING: case SCE_JSON_STRINGEOL: case SCE_JSON_PROPERTYNAME: case SCE_JSON_ESCAPESEQUENCE:
        case SCE_JSON_URI: case SCE_JSON_COMPACTIRI: case SCE_JSON_LDKEYWORD:
            return StyleString;
        default:
            return StyleCode;
        }
    case LexerCmake:
        if (style == SCE_CMAKE_COMMENT) return StyleComment;
        return style == SCE_CMAKE_STRINGDQ || style == SCE_CMAKE_STRINGLQ || style == SCE_CMAKE_STRINGRQ ||
                       style == SCE_CMAKE_STRINGVAR
                   ? StyleString
                   : StyleCode;
    case LexerMarkdown:
        // Code spans and blocks hold their text as it stands.
        return style == SCE_MARKDOWN_CODE || style == SCE_MARKDOWN_CODE2 || style == SCE_MARKDOWN_CODEBK
                   ? StyleRawString
                   : StyleCode;
    case LexerYaml:
        return style == SCE_YAML_COMMENT ? StyleComment : StyleCode;
    case LexerProps:
        return style == SCE_PROPS_COMMENT ? StyleComment : StyleCode;
    case LexerBatch:
        return style == SCE_BAT_COMMENT ? StyleComment : StyleCode;
    default:
        return StyleCode;
    }
}

// Only the apostrophe under the Rust lexer is left unpaired. Every other lexer and character may
// pair.
bool LexerPairsCharacter(int lexer, int c) { return !(lexer == LexerRust && c == '\''); }

// For lexers outside this list, a run of backslashes before a character never marks it as escaped.
bool LexerHasBackslashEscapes(int lexer) {
    switch (lexer) {
    case LexerCpp: case LexerPython: case LexerCss: case LexerBash: case LexerRust: case LexerJson:
    case LexerCmake: case LexerYaml:
        return true;
    default:
        return false;  // markup, SQL, INI and batch files take a backslash as it stands
    }
}

// A makefile takes the colon rule whatever its lexer. Of the lexers, only Python, YAML and C++ do.
bool ColonOpensBlock(int lexer, bool makefile) {
    if (makefile) return true;
    switch (lexer) {
    case LexerPython: case LexerYaml: case LexerCpp:
        return true;
    default:
        return false;  // plain text, logs, Markdown and markup hold prose; data formats nest otherwise
    }
}

// A bracket counts as inside whenever its own style is not code. A quote counts as inside only
// when the character before it has the same family, with raw and plain strings taken as one. So an
// opening quote styled as a string after code is outside and may pair, while a quote typed after
// "abc is inside.
bool TypedInsideStringOrComment(int c, int typedFamily, int beforeFamily) {
    if (typedFamily == StyleCode) return false;
    if (c != '"' && c != '\'' && c != '`') return true;
    const auto kind = [](int family) { return family == StyleRawString ? StyleString : family; };
    return kind(typedFamily) == kind(beforeFamily);
}
