// Word completion lists and the rules for brackets, quotes and new-line indentation.
#include "editor/typing_assist.h"

#include <set>

std::vector<std::string> WordCompletionIndex;
intptr_t WordCompletionIndexLength = -1;
DWORD WordCompletionIndexTick = 0;
HWND WordCompletionIndexEditor = nullptr;

namespace {

bool IsWordStartByte(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

std::string AsciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

bool IsIdentifierByte(int c) { return IsWordStartByte(c) || (c >= '0' && c <= '9'); }

std::vector<std::string> ExtractCompletionWords(const char* text, size_t length) {
    std::vector<std::string> words;
    std::set<std::string> seen;
    size_t i = 0;
    while (i < length && words.size() < WordCompletionMaxWords) {
        if (!IsWordStartByte(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < length && IsIdentifierByte(static_cast<unsigned char>(text[end]))) ++end;
        const size_t size = end - i;
        if (size >= static_cast<size_t>(WordCompletionMinWord) && size <= static_cast<size_t>(WordCompletionMaxWord)) {
            std::string word(text + i, size);
            if (seen.insert(AsciiLower(word)).second) words.push_back(std::move(word));
        }
        i = end;
    }
    return words;
}

std::string CompletionListForPrefix(const std::vector<std::string>& index, const std::string& prefix) {
    const std::string lowerPrefix = AsciiLower(prefix);
    std::string list;
    int taken = 0;
    for (const std::string& word : index) {
        if (word.size() < lowerPrefix.size()) continue;
        const std::string lowerWord = AsciiLower(word);
        if (lowerWord.compare(0, lowerPrefix.size(), lowerPrefix) != 0 || lowerWord == lowerPrefix) continue;
        if (!list.empty()) list += ' ';
        list += word;
        if (++taken >= WordCompletionMaxOffered) break;
    }
    return list;
}

int IndentationAfterEnter(int previousIndentation, int previousLast, int newLineFirst, int tabWidth) {
    const int w = tabWidth < 1 ? 4 : tabWidth;
    int indent = previousIndentation;
    if (previousLast == '{' || previousLast == '(' || previousLast == ':' || previousLast == '[') indent += w;
    if (newLineFirst == ')' || newLineFirst == ']' || newLineFirst == '}') indent -= w;
    return indent < 0 ? 0 : indent;
}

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

int DecideTypedCharacter(int c, int beforeTyped, int atCaret) {
    switch (c) {
    case '(':
    case '[':
    case '{':
        return IsIdentifierByte(atCaret) ? TypedNothing : TypedPair;
    case '"':
    case '\'':
    case '`': {
        if (IsIdentifierByte(beforeTyped)) return TypedNothing;
        if (atCaret == c) return TypedOvertype;
        switch (atCaret) {
        case 0: case ' ': case '\t': case '\n': case '\v': case '\f': case '\r':
        case '"': case '\'': case ')': case ',': case '.': case ':': case ';': case ']': case '`': case '}':
            return TypedPair;
        default:
            return TypedNothing;
        }
    }
    case ')':
    case ']':
    case '}':
        return atCaret == c ? TypedOvertype : TypedNothing;
    default:
        return TypedNothing;
    }
}
