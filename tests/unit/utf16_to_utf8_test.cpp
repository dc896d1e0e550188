// The large-text UTF-16 to UTF-8 conversion gives exactly the platform's bytes.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "documents/encoding.h"

namespace {

// Builds the expected bytes with the platform converter in two calls: the first, with no buffer,
// returns the byte count and the second fills a string of that size. Empty text returns at once,
// so a zero length is never passed to the converter. With flags 0 the converter replaces unpaired
// surrogates instead of failing, so the lone-surrogate cases expect those replacement bytes.
std::string PlatformUtf8(const std::wstring& text) {
    if (text.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string out((size_t)n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), out.data(), n, nullptr, nullptr);
    return out;
}

// Sizes the buffer with Utf8LengthOfUtf16 and checks that the encoder's returned end lands exactly
// on the buffer's end. The length and the encoder must agree on every input. A mismatch is
// reported, but the string is still returned and compared.
std::string Converted(const std::wstring& text) {
    std::string out(Utf8LengthOfUtf16(text.data(), text.size()), '\0');
    char* end = EncodeUtf16AsUtf8(text.data(), text.size(), out.data());
    EXPECT_EQ(end, out.data() + out.size()) << "the count and the bytes written differ";
    return out;
}

}  // namespace

TEST(Utf16ToUtf8, MatchesThePlatformConversion) {
    const std::wstring eight = L"abcdefg";  // with one more unit, a pair straddles a block
    // The range edges sit where UTF-8 changes width (0x7F/0x80, 0x7FF/0x800) or around the
    // surrogate range (0xD7FF/0xE000). That case also embeds a NUL. The surrogate cases put a lone
    // unit at the start, in the middle, at the end and before a valid pair.
    const struct {
        const char* name;
        std::wstring text;
    } cases[] = {
        {"empty", L""},
        {"ASCII shorter than a block", L"abc"},
        {"ASCII over two blocks and a tail", L"The quick brown fox jumps over"},
        {"range edges", std::wstring{0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFF, 'x', 0, 'y'}},
        {"accents and ideographs", L"caf\u00E9 cr\u00E8me \u4E2D\u6587\u6587\u672C, \u7F16\u8F91\u5668"},
        {"ideographs over whole blocks", L"\u4E2D\u6587\u0800\uFFFF\uE000\uD7FF\u7F16\u8F91\u5668\u4E2D\u6587\u6587"
                                         L"\u672C\u7F16\u8F91\u5668\u4E2D\u6587\u6587\u672C"},
        {"a block of ideographs but one", L"\u4E2D\u6587\u6587\u672Cx\u7F16\u8F91\u5668"},
        {"a pair inside a block", L"ab\U0001F600cdefgh"},
        {"a pair across two blocks", eight + L"\U0001F600" + L"tail"},
        {"an unpaired high surrogate at the end", L"abcdefgh" + std::wstring(1, (wchar_t)0xD83D)},
        {"an unpaired high surrogate before a letter", std::wstring{'a', 0xD83D, 'b', 'c', 'd', 'e', 'f', 'g', 'h'}},
        {"an unpaired low surrogate", std::wstring{0xDE00, 'a', 'b'}},
        {"two highs then a low", std::wstring{0xD83D, 0xD83D, 0xDE00, 'z'}},
    };
    // Each case's name is streamed into its failure message.
    for (const auto& c : cases) EXPECT_EQ(Converted(c.text), PlatformUtf8(c.text)) << c.name;
}

TEST(Utf16ToUtf8, LongMixedTextMatchesThePlatformConversion) {
    // Runs of every kind of unit, so blocks switch between the fast and the careful path.
    std::wstring text;
    // A fixed seed makes the pseudo-random text the same on every run. (state >> 16) % 8 picks a
    // piece, and repeat runs from 1 to 20.
    unsigned state = 12345;
    // Each row ends in 0, so += appends only the units before it. A 0xD800 piece followed by a
    // 0xDC00 piece forms a valid pair, so lone and paired surrogates both occur.
    const wchar_t pieces[][4] = {{'a', 'b', 'c', 0}, {0x4E2D, 0}, {0xE9, 'x', 0}, {0xD83D, 0xDE00, 0}, {'\r', '\n', 0},
                                 {0xDC00, 0}, {0x7FF, 0x800, 0}, {0xD800, 0}};
    while (text.size() < 400000) {
        state = state * 1103515245u + 12345u;
        const wchar_t* piece = pieces[(state >> 16) % 8];
        const int repeat = 1 + (state >> 8) % 20;
        for (int r = 0; r < repeat; ++r) text += piece;
    }
    EXPECT_EQ(Converted(text), PlatformUtf8(text));
    // Long runs of one width, so the vector counts add up over many blocks.
    for (wchar_t unit : {L'a', L'\u00E9', L'\u4E2D'}) {
        // The odd length, 300001, is not a multiple of any power-of-two block size, so a tail is
        // always left. The expected output is 300001, 600002 and 900003 bytes for widths 1, 2 and
        // 3.
        const std::wstring run(300001, unit);
        EXPECT_EQ(Converted(run), PlatformUtf8(run)) << (int)unit;
    }
}
