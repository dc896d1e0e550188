/*
 * Tests byte-level encoding work: UTF-8 validation with line-end counting, line-end
 * classification, encoding detection, decoding, conversions between UTF-8 and UTF-16, display
 * names and whole-file reading. The scanners (the public entry point and the portable, AVX2 and
 * AVX-512 variants) are compared with a byte-at-a-time reference and with the platform's strict
 * converter. The AVX2 and AVX-512 variants run only where the processor has them. Helpers in the
 * anonymous namespace turn each scanner's output into one ScanResult and compare results through
 * Describe strings, so a failure prints all four values.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <climits>
#include <random>
#include <string>
#include <vector>
#include "documents/encoding.h"
#include "documents/encoding_scan.h"
#include "support/test_support.h"

namespace {

// DecodeBytesToText takes a byte vector, so the tables' strings are copied into one.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// valid is 1 or 0; crlf counts CR LF pairs, while lf and cr count only lone LFs and lone CRs.
// valid starts at 1 because the scanners only ever clear it.
struct ScanResult {
    int valid = 1;
    int64_t crlf = 0, lf = 0, cr = 0;
    bool operator==(const ScanResult& o) const { return valid == o.valid && crlf == o.crlf && lf == o.lf && cr == o.cr; }
};

// Comparisons go through this string, so a failing assertion shows every count side by side.
std::string Describe(const ScanResult& r) {
    return "valid=" + std::to_string(r.valid) + " crlf=" + std::to_string(r.crlf) + " lf=" + std::to_string(r.lf) +
           " cr=" + std::to_string(r.cr);
}

// Byte-at-a-time reference: validity by decoding each code point and checking its range,
// line ends by a separate plain walk.
ScanResult ReferenceScan(const std::string& s) {
    // Validation stops at the first fault, because the loop condition reads r.valid.
    ScanResult r;
    const auto* b = reinterpret_cast<const unsigned char*>(s.data());
    size_t n = s.size();
    for (size_t i = 0; i < n && r.valid;) {
        unsigned c = b[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        unsigned cp, min;
        // The lead byte gives the length, the payload bits and the smallest code point that length
        // may hold. Continuation bytes 0x80 to 0xBF and leads 0xF8 to 0xFF fall to the else branch
        // and are invalid.
        if ((c & 0xE0) == 0xC0) len = 2, cp = c & 0x1F, min = 0x80;
        else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F, min = 0x800;
        else if ((c & 0xF8) == 0xF0) len = 4, cp = c & 0x07, min = 0x10000;
        else { r.valid = 0; break; }
        // A sequence cut by the end of the text is invalid: for "abc\xE4\xB8", i is 3 and len is
        // 3, and 6 is greater than 5.
        if (i + len > n) { r.valid = 0; break; }
        // A bad continuation clears valid but the payload is still folded in. The loop then stops
        // at its next test.
        for (size_t k = 1; k < len; ++k) {
            if ((b[i + k] & 0xC0) != 0x80) r.valid = 0;
            cp = cp << 6 | (b[i + k] & 0x3F);
        }
        // Overlong forms, values above U+10FFFF and surrogates are invalid. For example, C0 80
        // gives 0, which is below 0x80, and ED A0 80 gives 0xD800.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) r.valid = 0;
        i += len;
    }
    // Line ends are counted over the whole text, whatever its validity. A CR followed by LF counts
    // as one pair and the LF is skipped, while a final CR counts as a lone CR.
    for (size_t i = 0; i < n; ++i) {
        if (b[i] == '\r' && i + 1 < n && b[i + 1] == '\n') ++r.crlf, ++i;
        else if (b[i] == '\r') ++r.cr;
        else if (b[i] == '\n') ++r.lf;
    }
    return r;
}

// The public entry point writes its results through out pointers, which are placed straight into
// the ScanResult fields.
ScanResult FastScan(const std::string& s) {
    ScanResult r;
    ScanUtf8AndLineEnds(reinterpret_cast<const uint8_t*>(s.data()), s.size(), &r.valid, &r.crlf, &r.lf, &r.cr);
    return r;
}

enum Variant { Portable, Avx2, Avx512 };

// The variants report totals and a pair count, so lone counts are totals minus pairs. For
// "\r\r\n", CrTotal 2, LfTotal 1 and Pairs 1 give cr 1 and lf 0.
ScanResult VariantScan(const std::string& s, Variant variant) {
    int valid = 1;
    LineEndTally t;
    const auto* b = reinterpret_cast<const uint8_t*>(s.data());
    if (variant == Avx512) ScanUtf8Avx512(b, s.size(), valid, t);
    else if (variant == Avx2) ScanUtf8Avx2(b, s.size(), valid, t);
    else ScanUtf8Portable(b, s.size(), 0, valid, t);
    ScanResult r;
    r.valid = valid;
    r.crlf = t.Pairs;
    r.lf = t.LfTotal - t.Pairs;
    r.cr = t.CrTotal - t.Pairs;
    return r;
}

// The vector scanners run only where the processor has them: say so instead of passing quietly.
TEST(Utf8ScannerVariants, Avx2ScannerIsTestedHere) {
    // Without the feature this test is reported as skipped, so the gap shows in the results
    // instead of being silent.
    if (!ProcessorHasAvx2()) GTEST_SKIP() << "the processor lacks AVX2: that scanner is not tested on this machine";
}

TEST(Utf8ScannerVariants, Avx512ScannerIsTestedHere) {
    if (!ProcessorHasAvx512()) GTEST_SKIP() << "the processor lacks AVX-512: that scanner is not tested on this machine";
}

// The platform's converter with MB_ERR_INVALID_CHARS serves as a second reference for validity. A
// zero-length call returns 0, which would read as refusal, so empty input is answered directly.
bool StrictConversionAccepts(const std::string& s) {
    if (s.empty()) return true;
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), (int)s.size(), nullptr, 0) > 0;
}

// ASSERT stops at the first disagreement, and the hex dump of the input shows which one. The
// vector variants are compared only where the processor supports them.
void ExpectAllScannersAgree(const std::string& s) {
    ScanResult want = ReferenceScan(s);
    ASSERT_EQ(Describe(FastScan(s)), Describe(want)) << Hex(s);
    ASSERT_EQ(Describe(VariantScan(s, Portable)), Describe(want)) << "portable " << Hex(s);
    if (ProcessorHasAvx2()) {
        ASSERT_EQ(Describe(VariantScan(s, Avx2)), Describe(want)) << "avx2 " << Hex(s);
    }
    if (ProcessorHasAvx512()) {
        ASSERT_EQ(Describe(VariantScan(s, Avx512)), Describe(want)) << "avx512 " << Hex(s);
    }
    ASSERT_EQ(StrictConversionAccepts(s), want.valid == 1) << "strict conversion disagrees: " << Hex(s);
}

// encoding is asked for only because the call needs somewhere to put it; only eol is returned.
int EolOf(const std::string& s) {
    int encoding = -1, eol = -1;
    DetectEncodingAndEol(reinterpret_cast<const uint8_t*>(s.data()), s.size(), &encoding, &eol);
    return eol;
}

// A null eol pointer is passed here; NullOutPointersAreAllowed relies on that being accepted.
int EncodingOf(const std::string& s) {
    int encoding = -1;
    DetectEncodingAndEol(reinterpret_cast<const uint8_t*>(s.data()), s.size(), &encoding, nullptr);
    return encoding;
}

}  // namespace

// With no line end, including empty input, the result is EolCrlf. After a UTF-16 BOM, counting
// runs in two-byte units, so in "\xFF\xFE a\0 \n\0 \r" the last byte is no unit and only the LF
// counts, which gives EolLf. One BE row mixes CR LF with a lone LF and is EolMixed.
TEST(EncodingLineEnds, ClassifiedByTable) {
    struct Case { std::string bytes; int eol; } cases[] = {
        {"a\r\nb\r\n", EolCrlf},
        {"a\nb\n", EolLf},
        {"a\r\nb\n", EolMixed},
        {"a\rb\r\n", EolMixed},
        {"a\rb\n", EolMixed},
        {"a\rb\r", EolCr},
        {"no line end", EolCrlf},
        {"", EolCrlf},
        {"A\r", EolCr},  // a final CR is a lone CR
        {"A\r\n", EolCrlf},
        {"\r\r\n", EolMixed},
        {"x\n\r", EolMixed},
        {std::string(40, 'a') + "\r\n" + std::string(30, 'b') + "\r\n", EolCrlf},
        {"\xEF\xBB\xBF" "a\nb\n", EolLf},
        {std::string("\xFF\xFE" "a\0\r\0\n\0", 8), EolCrlf},
        {std::string("\xFF\xFE" "a\0\n\0\r", 7), EolLf},  // odd last byte is not a unit
        {std::string("\xFE\xFF\0a\0\r\0\n\0\n", 10), EolMixed},
        {std::string("\xFE\xFF\0\r", 4), EolCr},
        {"\xFF\xFE" "a", EolCrlf},
    };
    // Hex(c.bytes) names the failing row by its bytes, since the rows carry no names.
    for (const Case& c : cases) EXPECT_EQ(EolOf(c.bytes), c.eol) << Hex(c.bytes);
}

// The order of ClassifyLineEnds' arguments follows from the checks: CR LF pairs, then lone LFs,
// then lone CRs. Any two nonzero counts give EolMixed.
TEST(EncodingLineEnds, TextUnitsClassifiedLikeBytes) {
    struct Case { std::wstring text; int eol; } cases[] = {
        {L"a\r\nb\r\n", EolCrlf}, {L"a\nb", EolLf}, {L"a\rb", EolCr}, {L"a\r\nb\n", EolMixed}, {L"", EolCrlf},
        {L"\u4E2D\r", EolCr},
    };
    // A text of UTF-16 units is classified by the same rules as bytes, so a CJK unit followed by
    // CR gives EolCr.
    for (const Case& c : cases) EXPECT_EQ(LineEndKindOfText(c.text), c.eol) << Narrow(c.text);
    EXPECT_EQ(ClassifyLineEnds(2, 2, 0), EolMixed);
    EXPECT_EQ(ClassifyLineEnds(1, 2, 0), EolMixed);
    EXPECT_EQ(ClassifyLineEnds(0, 3, 0), EolLf);
    EXPECT_EQ(ClassifyLineEnds(0, 0, 1), EolCr);
}

// A text without any line end says nothing about them: a tab reading or saving one keeps its own.
TEST(EncodingLineEnds, ATextWithoutLineEndsTakesTheKindItIsGiven) {
    // The fifth argument to DetectEncodingAndEol is the given kind, and it is used only when the
    // text has no line end at all.
    struct Case {
        std::string bytes;
        int given, eol;
    } cases[] = {
        {"no line end", EolLf, EolLf},
        {"", EolCr, EolCr},
        {"\xEF\xBB\xBF" "a", EolLf, EolLf},
        {std::string("\xFF\xFE" "a\0", 4), EolCr, EolCr},
        {std::string("\xFE\xFF\0a", 4), EolLf, EolLf},
        {"a\r\nb", EolLf, EolCrlf},
        {"a\rb", EolLf, EolCr},
        {std::string("\xFF\xFE" "a\0\n\0", 6), EolCrlf, EolLf},
    };
    for (const Case& c : cases) {
        int eol = -1;
        DetectEncodingAndEol(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), nullptr, &eol, c.given);
        EXPECT_EQ(eol, c.eol) << Hex(c.bytes);
        // compare returns nonzero on a difference, so the UTF-8 function is checked only for texts
        // that do not start with a UTF-16 BOM.
        if (c.bytes.compare(0, 2, "\xFF\xFE") && c.bytes.compare(0, 2, "\xFE\xFF")) {
            EXPECT_EQ(LineEndKindOfUtf8(c.bytes.data(), c.bytes.size(), c.given), c.eol) << Hex(c.bytes);
        }
    }
    // The given kind survives even a long text without a line end, but a single LF overrides it.
    EXPECT_EQ(LineEndKindOfText(std::wstring(600000, L'a'), EolLf), EolLf);
    EXPECT_EQ(LineEndKindOfText(std::wstring(600000, L'a') + L"\n", EolCr), EolLf);
    EXPECT_EQ(ClassifyLineEnds(0, 0, 0, EolCr), EolCr);
    // With all counts zero and no given kind, the result is EolCrlf.
    EXPECT_EQ(ClassifyLineEnds(0, 0, 0), EolCrlf) << "a new document's text: the platform's";
}

TEST(EncodingLineEnds, LongTextsClassifiedLikeTheirBytesWhereverTheLineEndsFall) {
    // Every line end, alone or in awkward company, at every place around the eight-unit blocks
    // and at the very end; the byte scanner over the same text as UTF-8 is the reference.
    const std::wstring ends[] = {L"\r\n", L"\n", L"\r", L"\r\r\n", L"\n\r", L"\r\n\r\n"};
    // Each line end is inserted at each of 40 positions among 40 CJK units. Each text is also
    // tried with a trailing CR LF and with a leading "a\n", and the UTF-8 byte scan of the same
    // text is the reference.
    for (const std::wstring& end : ends) {
        for (size_t at = 0; at < 40; ++at) {
            std::wstring text(40, L'\u4E2D');
            text.insert(at, end);
            for (const std::wstring& candidate : {text, text + L"\r\n", std::wstring(L"a\n") + text}) {
                const std::string bytes = Utf16ToUtf8(candidate);
                int encoding = -1, eol = -1;
                DetectEncodingAndEol(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &encoding, &eol);
                EXPECT_EQ(LineEndKindOfText(candidate), eol) << Narrow(end) << " at " << at;
            }
        }
    }
    // Long enough for the counts to be folded several times on the way.
    std::wstring lines;
    // 40000 lines of 14 units make 560000 units, all ending in CR LF.
    for (int i = 0; i < 40000; ++i) lines += L"line of text\r\n";
    EXPECT_EQ(LineEndKindOfText(lines), EolCrlf);
    EXPECT_EQ(LineEndKindOfText(lines + L"x\n"), EolMixed);
    // A single final CR after 600000 units must still be found.
    EXPECT_EQ(LineEndKindOfText(std::wstring(600000, L'a') + L"\r"), EolCr);
}

// Text that is not well-formed, cut or otherwise, is detected as ANSI. A UTF-8 BOM wins even over
// malformed content, and a UTF-16 BOM alone is enough. "\xEF\xBB" is a cut three-byte sequence
// rather than a BOM, so it is ANSI.
TEST(EncodingDetection, EncodingByTable) {
    struct Case { std::string bytes; int encoding; } cases[] = {
        {"plain ascii", EncodingUtf8},
        {"", EncodingUtf8},
        {"\xE4\xB8\xAD\xE6\x96\x87", EncodingUtf8},
        {"\xF0\x9F\x98\x80", EncodingUtf8},
        {"\xF4\x8F\xBF\xBF", EncodingUtf8},  // U+10FFFF
        {"\xEF\xBF\xBE", EncodingUtf8},      // a noncharacter is still well-formed
        {"\xC3\x28", EncodingAnsi},
        {"\xC0\x80", EncodingAnsi},          // overlong NUL
        {"\xE0\x80\xAF", EncodingAnsi},      // overlong '/'
        {"\xED\xA0\x80\xED\xB0\x80", EncodingAnsi},  // CESU-8 surrogate pair
        {"\xF4\x90\x80\x80", EncodingAnsi},  // above U+10FFFF
        {"\xF8\x88\x80\x80\x80", EncodingAnsi},
        {"abc\xE4\xB8", EncodingAnsi},       // cut at the end
        {"\xEF\xBB\xBF", EncodingUtf8Bom},
        {"\xEF\xBB\xBF" "abc", EncodingUtf8Bom},
        {"\xEF\xBB\xBF\xC3\x28", EncodingUtf8Bom},  // decoded as UTF-8, so recorded as such
        {"\xEF\xBB", EncodingAnsi},
        {"\xFF\xFE", EncodingUtf16Le},
        {"\xFE\xFF", EncodingUtf16Be},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodingOf(c.bytes), c.encoding) << Hex(c.bytes);
}

// A lead byte directly before CR or LF must not take the line end as a continuation. Moving the
// offset from 0 to 15 shifts the bad lead across every position within a 16-byte span.
TEST(EncodingScanner, WrongContinuationDoesNotSkipLineEnds) {
    // A three-byte lead followed by CR LF: the CR LF must still be counted, at every offset.
    for (int offset = 0; offset < 16; ++offset) {
        // The string has one bad lead before CR LF and one before a lone LF, so exactly one pair
        // and one lone LF must be counted.
        std::string s = std::string(offset, 'a') + "\xE4\r\n" + std::string(20, 'b') + "\xC3\n" + std::string(20, 'c');
        ScanResult r = FastScan(s);
        EXPECT_EQ(r.valid, 0);
        EXPECT_EQ(r.crlf, 1) << offset;
        EXPECT_EQ(r.lf, 1) << offset;
    }
}

// The totals lie on and around multiples of eight and sixteen, and each special is placed at every
// offset that fits. The specials include cut sequences, overlong forms, surrogates and bad leads
// right before line ends.
TEST(EncodingScanner, MatchesReferenceWithEveryByteAtEveryWordOffset) {
    const std::string specials[] = {"\r", "\n", "\r\n", "\n\r", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",
                                    "\x80", "\xFF", "\xC3", "\xE4\xB8", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                    "\xE4\r", "\xF0\x9F\n", "\xC3\r\n"};
    for (size_t total : {8u, 15u, 16u, 24u, 40u, 64u, 70u, 100u, 130u, 200u}) {
        for (const std::string& a : specials) {
            for (size_t offset = 0; offset + a.size() <= total; ++offset) {
                std::string s(total, 'x');
                s.replace(offset, a.size(), a);
                ExpectAllScannersAgree(s);
                // A second special in the next word, and one near the end.
                for (const std::string& b : {std::string("\r\n"), std::string("\xE4\xB8\xAD"), std::string("\n")}) {
                    std::string t = s;
                    // The second special goes nine bytes on, clamped to fit. With total 8 and b
                    // "\r\n", the position is min(6, offset + 9) = 6.
                    size_t at = std::min(total - b.size(), offset + 9);
                    t.replace(at, b.size(), b);
                    ExpectAllScannersAgree(t);
                }
            }
        }
    }
}

TEST(EncodingScanner, MatchesReferenceOnRandomBytes) {
    // The seed is fixed, so a failing round can be reproduced.
    std::mt19937 random(12345);
    const unsigned char alphabet[] = {'a', 'b', '\r', '\n', 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2, 0xC3,
                                      0xDF, 0xE0, 0xE4, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xF8, 0xFF};
    // Well-formed pieces too, so that long valid runs with line ends are common.
    const std::string pieces[] = {"a", "abcdefgh", "\r\n", "\n", "\r", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",
                                  "\xEF\xBF\xBD", "\xF4\x8F\xBF\xBF", "\xED\x9F\xBF", "\xEE\x80\x80"};
    for (int round = 0; round < 4000; ++round) {
        std::string s;
        size_t length = random() % 400;
        // Every third round (round % 3 == 0) may add raw bytes: then a raw byte from the alphabet
        // is picked one time in eight, and a piece otherwise. The alphabet holds bytes at the
        // edges of the lead and continuation ranges.
        bool wellFormed = round % 3 != 0;
        // Pieces are appended whole, so a text can run a few bytes past its target length.
        while (s.size() < length) {
            if (wellFormed || random() % 8) s += pieces[random() % std::size(pieces)];
            else s += (char)alphabet[random() % std::size(alphabet)];
        }
        ExpectAllScannersAgree(s);
        // ExpectAllScannersAgree uses ASSERT, which returns only from that helper; this check ends
        // the test after the first failure instead of running the remaining rounds.
        if (HasFatalFailure()) return;
    }
}

TEST(EncodingScanner, MatchesReferenceOnLongBuffersWithOneFault) {
    // Long enough for the vector scanners to stop validating after a fault and only count
    // line ends from there on.
    std::mt19937 random(777);
    // The text is built only from well-formed pieces, so it starts valid and each fault below is
    // its only one.
    const std::string pieces[] = {"abcdefgh", "\r\n", "\n", "\r", "\xE4\xB8\xAD", "\xC3\xA9", "\xF0\x9F\x98\x80", "    "};
    std::string text;
    while (text.size() < 20000) text += pieces[random() % std::size(pieces)];
    ExpectAllScannersAgree(text);
    const std::string faults[] = {"\xFF", "\xC0\x80", "\xE4\r", "\xED\xA0\x80"};
    // The positions lie near multiples of 4096, as well as at the start and near the end. A fault
    // of up to three bytes at 19990 still fits, because the text is at least 20000 bytes long.
    for (size_t at : {0u, 100u, 4031u, 4095u, 4100u, 8191u, 12345u, 19990u}) {
        for (const std::string& fault : faults) {
            std::string s = text;
            s.replace(at, fault.size(), fault);
            ExpectAllScannersAgree(s);
            if (HasFatalFailure()) return;
        }
    }
}

// Every out pointer may be null, and supplying only one of encoding or eol still fills that one
// in.
TEST(EncodingScanner, NullOutPointersAreAllowed) {
    const char* text = "a\r\nb";
    ScanUtf8AndLineEnds(reinterpret_cast<const uint8_t*>(text), 4, nullptr, nullptr, nullptr, nullptr);
    int encoding = -1;
    DetectEncodingAndEol(reinterpret_cast<const uint8_t*>(text), 4, &encoding, nullptr);
    EXPECT_EQ(encoding, EncodingUtf8);
    int eol = -1;
    DetectEncodingAndEol(reinterpret_cast<const uint8_t*>(text), 4, nullptr, &eol);
    EXPECT_EQ(eol, EolCrlf);
}

TEST(EncodingDecoding, BytesToTextByTable) {
    // The expected text for invalid UTF-8 comes from the machine's ANSI code page, so it does not
    // depend on which code page is installed.
    std::wstring ansiOfC328;
    {
        wchar_t buffer[8] = {};
        int n = MultiByteToWideChar(CP_ACP, 0, "\xC3\x28", 2, buffer, 8);
        ansiOfC328.assign(buffer, n);
    }
    // After a UTF-16 LE BOM, an odd trailing byte is dropped ("A\0B" gives "A") and an unpaired
    // surrogate is kept as it is. A UTF-8 BOM with malformed bytes decodes them to U+FFFD. An
    // embedded NUL is kept.
    struct Case { std::string bytes; std::wstring text; int encoding; int eol; } cases[] = {
        {"\xEF\xBB\xBF", L"", EncodingUtf8Bom, EolCrlf},
        {std::string("\xFF\xFE" "A\0B", 5), L"A", EncodingUtf16Le, EolCrlf},
        {std::string("\xFF\xFE" "\x00\xD8" "\n\0", 6), std::wstring(L"\xD800\n"), EncodingUtf16Le, EolLf},
        {std::string("\xFE\xFF\0A\x4E\x2D", 6), L"A\u4E2D", EncodingUtf16Be, EolCrlf},
        {"\xC3\x28", ansiOfC328, EncodingAnsi, EolCrlf},
        {"\xEF\xBB\xBF\xC3\x28\n", L"\uFFFD(\n", EncodingUtf8Bom, EolLf},
        {"\xE4\xB8\xAD\r\n", L"\u4E2D\r\n", EncodingUtf8, EolCrlf},
        {std::string("a\0b\r", 4), std::wstring(L"a\0b\r", 4), EncodingUtf8, EolCr},
    };
    for (const Case& c : cases) {
        int encoding = -1, eol = -1;
        std::wstring text = DecodeBytesToText(Bytes(c.bytes), &encoding, &eol);
        EXPECT_EQ(text, c.text) << Hex(c.bytes);
        EXPECT_EQ(encoding, c.encoding) << Hex(c.bytes);
        EXPECT_EQ(eol, c.eol) << Hex(c.bytes);
        // Decoding without out pointers must give the same text.
        EXPECT_EQ(DecodeBytesToText(Bytes(c.bytes), nullptr, nullptr), c.text) << Hex(c.bytes);
    }
}

TEST(EncodingDecoding, OverlongFormIsRecordedAsTheAnsiItWasDecodedFrom) {
    // Recorded as UTF-8 but decoded from ANSI would double-encode the text on the next save.
    std::string bytes = "x\xC0\x80y";
    int encoding = -1;
    std::wstring text = DecodeBytesToText(Bytes(bytes), &encoding, nullptr);
    wchar_t buffer[8] = {};
    // The whole input decoded through ANSI is the expected text, which shows the overlong form was
    // not taken as UTF-8.
    int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), 4, buffer, 8);
    EXPECT_EQ(text, std::wstring(buffer, n));
    EXPECT_EQ(encoding, EncodingAnsi);
}

TEST(EncodingDecoding, EmptyInputLeavesEncodingAndEolUntouched) {
    // The values are preset to ones that differ from any default, so a write on empty input would
    // show.
    int encoding = EncodingGbk, eol = EolCr;
    EXPECT_EQ(DecodeBytesToText({}, &encoding, &eol), L"");
    EXPECT_EQ(encoding, EncodingGbk);
    EXPECT_EQ(eol, EolCr);
}

// The string overload of Utf8ToUtf16 stops at the first NUL, while Utf8BytesToUtf16 with a length
// keeps it. A null pointer or a zero length gives an empty string.
TEST(EncodingConversions, Utf8AndUtf16) {
    EXPECT_EQ(Utf16ToUtf8(L"a\u4E2D\U0001F600"), "a\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16ToUtf8(std::wstring(L"\xD800x")), "\xEF\xBF\xBDx");  // unpaired surrogate
    EXPECT_EQ(Utf16ToUtf8(L""), "");
    EXPECT_EQ(Utf8ToUtf16("a\xE4\xB8\xAD"), L"a\u4E2D");
    EXPECT_EQ(Utf8ToUtf16(std::string("ab\0cd", 5)), L"ab");  // stops at the first NUL
    EXPECT_EQ(Utf8ToUtf16(static_cast<const char*>(nullptr)), L"");
    EXPECT_EQ(Utf8ToUtf16("\xC3("), L"\uFFFD(");
    EXPECT_EQ(Utf8BytesToUtf16("ab\0cd", 5), std::wstring(L"ab\0cd", 5));
    EXPECT_EQ(Utf8BytesToUtf16(static_cast<const char*>(nullptr), 5), L"");
    EXPECT_EQ(Utf8BytesToUtf16("abc", 0), L"");
}

// Each byte that begins no well-formed sequence reads as one U+FFFD, and the characters after
// it are read as they are, whatever the platform's converter would make of them.
TEST(EncodingConversions, MalformedBytesNeverTakeTheCharactersAfterThem) {
    // Each byte that is not part of a well-formed sequence becomes its own U+FFFD. For
    // "x\xE2\x82y" that is two replacements before y, and the five overlong bytes C0 80 E0 80 80
    // become five.
    const std::wstring r = L"\uFFFD";
    struct Case {
        const char* Name;
        std::string Bytes;
        std::wstring Text;
    };
    const Case cases[] = {
        {"a lone Latin-1 letter", "bad \xE9ut here", L"bad " + r + L"ut here"},
        {"a lead byte before ASCII", "\xC3(", r + L"("},
        {"a cut three-byte sequence", "x\xE2\x82y", L"x" + r + r + L"y"},
        {"a cut sequence at the end", "ab\xE2\x82", L"ab" + r + r},
        {"a stray continuation", "\x80\xBFz", r + r + L"z"},
        {"an overlong form", "\xC0\x80\xE0\x80\x80", r + r + r + r + r},
        {"a surrogate", "\xED\xA0\x80!", r + r + r + L"!"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"bytes no sequence begins with", "\xF8\xFE\xFF", r + r + r},
        {"well-formed around a bad byte", "caf\xC3\xA9 \xE9 \xE4\xB8\xAD \xF0\x9F\x98\x80",
         L"caf\u00E9 " + r + L" \u4E2D \U0001F600"},
        {"the edges of the ranges", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         L"\u0080\u07FF\u0800\uD7FF\uE000\U00010000\U0010FFFF"},
        {"noncharacters are characters", "\xEF\xBF\xBE\xEF\xBF\xBF", L"\uFFFE\uFFFF"},
        {"long ASCII runs with one bad byte", std::string(21, 'a') + "\x92" + std::string(9, 'b'),
         std::wstring(21, L'a') + r + std::wstring(9, L'b')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8BytesToUtf16(c.Bytes.data(), c.Bytes.size()), c.Text) << c.Name;
        EXPECT_EQ(Utf8ToUtf16(c.Bytes), c.Text) << c.Name;
        // Well-formedness is checked against the absence of U+FFFD in the expected text. This
        // holds because no case spells U+FFFD as valid bytes.
        EXPECT_EQ(IsWellFormedUtf8(c.Bytes.data(), c.Bytes.size()), c.Text.find(r) == std::wstring::npos) << c.Name;
        // What a file's well-formed text gives back is what the converters give.
        if (IsWellFormedUtf8(c.Bytes.data(), c.Bytes.size())) {
            // For well-formed input, converting back must give the original bytes, noncharacters
            // and range edges included.
            EXPECT_EQ(Utf16ToUtf8(c.Text), c.Bytes) << c.Name;
        }
    }
}

TEST(EncodingConversions, LengthsAboveIntMaxFailCleanly) {
    // The length is refused before any byte is touched.
    const char tiny[4] = "abc";
    // The buffer holds 4 bytes, so the length must be refused before any read. With a 64-bit
    // size_t, the second length has 2 in its low 32 bits, so it also checks that the length is not
    // cut to int.
    EXPECT_EQ(Utf8BytesToUtf16(tiny, (size_t)INT_MAX + 1), L"");
    EXPECT_EQ(Utf8BytesToUtf16(tiny, (size_t)UINT_MAX + 3), L"");
}

// For ANSI the name depends on the code page: 1252 gives "ANSI", 936 gives "GBK (ANSI)" and others
// give "ANSI (CPnnnn)". Encodings 7 and -1 fall back to "UTF-8".
TEST(EncodingDisplayNames, ByEncodingAndCodePage) {
    struct Case { int encoding; unsigned codePage; const wchar_t* name; } cases[] = {
        {EncodingUtf8, 1252, L"UTF-8"},       {EncodingUtf8Bom, 1252, L"UTF-8 BOM"},
        {EncodingUtf16Le, 1252, L"UTF-16 LE"}, {EncodingUtf16Be, 1252, L"UTF-16 BE"},
        {EncodingGbk, 1252, L"GBK"},          {EncodingGb2312, 1252, L"GB2312"},
        {EncodingAnsi, 1252, L"ANSI"},        {EncodingAnsi, 936, L"GBK (ANSI)"},
        {EncodingAnsi, 1251, L"ANSI (CP1251)"}, {EncodingAnsi, 65001, L"ANSI (CP65001)"},
        {7, 1252, L"UTF-8"},                  {-1, 1252, L"UTF-8"},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodingDisplayNameForCodePage(c.encoding, c.codePage), c.name);
    // With no code page given, the name uses the system's ANSI code page.
    EXPECT_EQ(GetEncodingDisplayName(EncodingAnsi), EncodingDisplayNameForCodePage(EncodingAnsi, GetACP()));
}

TEST(EncodingFileReading, WholeFilesAndFailures) {
    std::wstring folder = MakeTempFolder(L"enc-read");
    // 16 MiB plus 4097 bytes is a size that no power-of-two chunk divides. The fill repeats every
    // 251 bytes, and 251 divides no power of two, so a chunk read to the wrong offset would
    // differ.
    std::string big(16777216 + 4097, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = (char)(i * 131 % 251);
    WriteFileBytes(folder + L"\\big.bin", big);
    std::vector<uint8_t> read = ReadWholeFile(folder + L"\\big.bin");
    ASSERT_EQ(read.size(), big.size());
    EXPECT_TRUE(std::equal(read.begin(), read.end(), big.begin(), [](uint8_t a, char b) { return a == (uint8_t)b; }));

    WriteFileBytes(folder + L"\\empty.txt", "");
    // An empty file, a missing file and a folder all give an empty vector, so a failure cannot be
    // told apart from an empty file.
    EXPECT_TRUE(ReadWholeFile(folder + L"\\empty.txt").empty());
    EXPECT_TRUE(ReadWholeFile(folder + L"\\missing.txt").empty());
    EXPECT_TRUE(ReadWholeFile(folder).empty());

    WriteFileBytes(folder + L"\\crlf.txt", "\xEF\xBB\xBFone\r\ntwo\r\n");
    int encoding = -1, eol = -1;
    // The BOM is stripped from the text but recorded as the encoding.
    EXPECT_EQ(ReadAndDecodeFile(folder + L"\\crlf.txt", &encoding, &eol), L"one\r\ntwo\r\n");
    EXPECT_EQ(encoding, EncodingUtf8Bom);
    EXPECT_EQ(eol, EolCrlf);
}

TEST(EncodingFileReading, FileAboveIntMaxIsRefusedWithoutReading) {
    std::wstring path = MakeTempFolder(L"enc-huge") + L"\\huge.bin";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end;
    end.QuadPart = (LONGLONG)INT_MAX + 1;
    // The file is grown to INT_MAX + 1 bytes by moving the end, without writing data. If the
    // volume refuses, the test is skipped.
    bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    if (!sized) {
        DeleteFileW(path.c_str());
        GTEST_SKIP() << "no room for a 2 GiB sparse file";
    }
    // A file larger than INT_MAX bytes must be refused without reading, and it gives an empty
    // result.
    EXPECT_TRUE(ReadWholeFile(path).empty());
    DeleteFileW(path.c_str());
}
