// What words are made of, for every rule that looks for words (whole-word searches, an
// expression's \w and word boundaries, no pairing after a letter, the names of the outline and
// of go to symbol): the letters and numbers of every script, "_", and the combining marks, so
// that Devanagari's vowel signs and the accents of decomposed text belong to their word.
#pragma once

#include <cstddef>
#include <string_view>

// The same as a class of a PCRE2 expression compiled with PCRE2_UCP, and its members for a
// class of one's own.
constexpr std::wstring_view WordCharacterClass = L"[\\w\\p{M}]";
constexpr std::wstring_view WordCharacterMembers = WordCharacterClass.substr(1, WordCharacterClass.size() - 2);

bool IsWordCharacterBeyondAscii(char32_t c);

inline bool IsWordCharacter(char32_t c) {
    if (c < 0x80) return c == U'_' || (c >= U'0' && c <= U'9') || ((c | 0x20) >= U'a' && (c | 0x20) <= U'z');
    return IsWordCharacterBeyondAscii(c);
}

// Whether text[at] is a word character or a unit of one: a surrogate speaks for the character
// it makes with its mate, and is none without one.
bool IsWordCharacterAt(std::wstring_view text, size_t at);
