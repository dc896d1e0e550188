// Word completion lists and the rules for brackets, quotes and new-line indentation.
#include "editor/typing_assist.h"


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
    // Runs for a whole document every few keystrokes: no allocation per identifier met, only
    // per word taken. The lower-case forms seen are kept in an open-addressed table of twice
    // the most words, looked up by a hash of the identifier lower-cased on the way.
    std::vector<std::string> words;
    std::vector<std::string> lowered;
    constexpr size_t SlotCount = 8192;
    static_assert(SlotCount >= 2 * WordCompletionMaxWords, "the table stays at most half full");
    std::vector<int> slots(SlotCount, -1);
    char lower[WordCompletionMaxWord];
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
            uint32_t hash = 2166136261u;
            for (size_t k = 0; k < size; ++k) {
                const char c = text[i + k];
                lower[k] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                hash = (hash ^ static_cast<unsigned char>(lower[k])) * 16777619u;
            }
            size_t slot = hash & (SlotCount - 1);
            bool seen = false;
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
        i = end;
    }
    return words;
}

std::string CompletionListForPrefix(const std::vector<std::string>& index, const std::string& prefix,
                                    const std::string& wordAtCaret) {
    const std::string lowerPrefix = AsciiLower(prefix);
    const std::string lowerAtCaret = AsciiLower(wordAtCaret);
    std::string list;
    int taken = 0;
    for (const std::string& word : index) {
        if (word.size() < lowerPrefix.size()) continue;
        const std::string lowerWord = AsciiLower(word);
        if (lowerWord.compare(0, lowerPrefix.size(), lowerPrefix) != 0 || lowerWord == lowerPrefix ||
            lowerWord == lowerAtCaret)
            continue;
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

int DecideTypedCharacter(int c, int secondBefore, int before, int atCaret) {
    switch (c) {
    case '(':
    case '[':
    case '{':
        return IsIdentifierByte(atCaret) ? TypedNothing : TypedPair;
    case '"':
    case '\'':
    case '`': {
        // The closing quote of a pair is typed over whatever stands before it; only a new
        // quote after a letter (don't) or after two of its kind (""" in Python) stays single.
        if (atCaret == c) return TypedOvertype;
        if (IsIdentifierByte(before) || (before == c && secondBefore == c)) return TypedNothing;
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
