// Lower-casing that keeps to ASCII's letters, for names, extensions, keys and bytes.
#include <gtest/gtest.h>

#include <string>

#include "base/ascii_case.h"

TEST(AsciiCase, OnlyTheLettersAToZAreLowered) {
    EXPECT_EQ(LowerAsciiLetters(std::wstring(L"MAKEFILE.Mk @[`{_09 az")), L"makefile.mk @[`{_09 az");
    // Letters beyond ASCII keep their case: the platform folds them its own way.
    EXPECT_EQ(LowerAsciiLetters(std::wstring(L"\u00C9T\u00C9 \u0130I \u212A \u03A3")), L"\u00C9t\u00C9 \u0130i \u212A \u03A3");
    // Bytes beyond ASCII are parts of longer characters and stay, whether char is signed or not.
    EXPECT_EQ(LowerAsciiLetters(std::string("\xC3\x89T\xC3\x89 ABC")), "\xC3\x89t\xC3\x89 abc");
    for (int b = 0; b < 256; ++b) {
        const bool upper = b >= 'A' && b <= 'Z';
        EXPECT_EQ(LowerAsciiLetter(static_cast<uint8_t>(b)), upper ? b + 32 : b) << b;
        EXPECT_EQ(LowerAsciiLetter(static_cast<char32_t>(b)), static_cast<char32_t>(upper ? b + 32 : b)) << b;
    }
}
