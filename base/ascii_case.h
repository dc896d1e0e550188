// Lower-casing of the ASCII letters A to Z alone, for file names, extensions, keys and byte
// searches: other letters stay as they are (the platform and the code pages fold them each in
// their own way, and a byte beyond ASCII may be part of a longer character).
#pragma once

template <typename Char>
constexpr Char LowerAsciiLetter(Char c) {
    return c >= Char('A') && c <= Char('Z') ? static_cast<Char>(c + (Char('a') - Char('A'))) : c;
}

// The text (a std::string or std::wstring) with its ASCII letters lowered.
template <typename Text>
Text LowerAsciiLetters(Text text) {
    for (auto& c : text) c = LowerAsciiLetter(c);
    return text;
}
