/*
 * Checks the UTF-8 verdict on real-looking files. JudgeUtf8Reading sorts bytes into well-formed
 * UTF-8, UTF-8 with malformed bytes, or not text. DetectEncodingAndEol turns that verdict into an
 * encoding and a malformed flag, and DecodeBytesToText decodes malformed UTF-8 with replacements.
 * One shared table drives both the judge and detection tests, so the two are held to the same
 * expected readings.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "documents/encoding.h"

namespace {

// Reads the char8_t literal up to its terminating NUL, so a literal with an embedded zero would be
// cut short.
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

const uint8_t* Data(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Writes each byte as two uppercase hex digits and a space: "\xE9a" gives "E9 61 ". The 4-byte
// buffer holds the three characters plus the NUL.
std::string Hex(const std::string& s) {
    std::string out;
    char buffer[4];
    for (unsigned char c : s) {
        snprintf(buffer, sizeof buffer, "%02X ", c);
        out += buffer;
    }
    return out;
}

struct ReadingCase {
    const char* Name;
    std::string Bytes;
    int Reading;
};

// Files as people have them: code-page text must stay code page even where a pair of its
// letters looks like UTF-8, and UTF-8 stays UTF-8 around a few malformed bytes.
const std::vector<ReadingCase>& RealCases() {
    // Built once on first call and shared by both table-driven tests.
    static const std::vector<ReadingCase> cases = {
        {"pure ascii", "int main() { return 0; }\r\n", Utf8WellFormed},
        {"empty", "", Utf8WellFormed},
        {"utf-8 chinese", U8(u8"中文测试：编码判断\n"), Utf8WellFormed},
        {"latin-1 prose", "Le caf\xE9 \xE9tait tr\xE8s chaud; \xE0 bient\xF4t, na\xEFve Zo\xEB.\r\n", Utf8NotText},
        // "Fuß" in German quotes: the sharp s and the closing quote form a two-byte sequence.
        {"cp1252 with a lone utf-8-looking pair", "Sie nannte es \x84" "Fu\xDF\x93, nicht \x84" "F\xFC\xDF" "e\x93.\r\n",
         Utf8NotText},
        {"one accent against one utf-8-looking pair (a tie)", "Der Fu\xDF\x93 ist sch\xF6n.\n", Utf8NotText},
        {"gbk chinese", "\xD6\xD0\xCE\xC4\xB2\xE2\xCA\xD4\r\n", Utf8NotText},
        {"gbk whose second character is a utf-8 pair", "\xC1\xAA\xCD\xA8", Utf8NotText},
        {"utf-8 with one bad byte", U8(u8"Le café était très chaud, à bientôt; et le caf") + "\xE9 aussi.\n",
         Utf8WithMalformedBytes},
        {"utf-8 cut inside its last character", U8(u8"naïve café crème ") + "\xE2\x82", Utf8WithMalformedBytes},
        {"only a cut character", "abc\xE4\xB8", Utf8NotText},
        {"utf-8 russian with stray bytes",
         U8(u8"Привет, как дела? Всё хорошо, спасибо.\n") + "\xFF" + U8(u8"До встречи ") + "\xC7 \x98\n",
         Utf8WithMalformedBytes},
        {"binary-ish text", "\xFF\xD8\xFF\xE0\x10JFIF\x01\x01\x48\x48\xFF\xDB\x43\x08\x06\x06\x07\x06\x05\x08\x07\x07\x07"
                            "\x09\x09\x08\x0A\x0C\x14\x0D\x0C\x0B\x0B\x0C\x19\x12\x13\x0F\xC3\xA9\x8F\xE3\x12\xC7\xFE",
         Utf8NotText},
    };
    return cases;
}

TEST(Utf8Reading, RealFilesAreJudgedByTheirWellFormedAndMalformedCharacters) {
    // Prints the bytes in hex on failure, since most cases are not printable.
    for (const ReadingCase& c : RealCases())
        EXPECT_EQ(JudgeUtf8Reading(Data(c.Bytes), c.Bytes.size()), c.Reading) << c.Name << ": " << Hex(c.Bytes);
}

TEST(Utf8Reading, DetectionTakesUtf8OverMalformedBytesAndSaysSo) {
    for (const ReadingCase& c : RealCases()) {
        // Starts at -1, so an output the call never writes shows up as a failure.
        int encoding = -1, malformed = -1;
        DetectEncodingAndEol(Data(c.Bytes), c.Bytes.size(), &encoding, nullptr, EolCrlf, &malformed);
        // A not-text verdict maps to the ANSI encoding and both other verdicts to UTF-8. The
        // malformed flag is 1 only for the malformed verdict.
        EXPECT_EQ(encoding, c.Reading == Utf8NotText ? EncodingAnsi : EncodingUtf8) << c.Name;
        EXPECT_EQ(malformed, c.Reading == Utf8WithMalformedBytes ? 1 : 0) << c.Name;
    }
    // Behind a UTF-8 mark any text is UTF-8, code-page letters included.
    const std::string marked = "\xEF\xBB\xBF" "caf\xE9\r\n";
    // Here the mark decides the encoding. Yet 0xE9 followed by '\r' is still an incomplete
    // sequence, so the malformed flag is 1. The closing "\r\n" gives CRLF.
    int encoding = -1, eol = -1, malformed = -1;
    DetectEncodingAndEol(Data(marked), marked.size(), &encoding, &eol, EolCrlf, &malformed);
    EXPECT_EQ(encoding, EncodingUtf8Bom);
    EXPECT_EQ(eol, EolCrlf);
    EXPECT_EQ(malformed, 1);
}

TEST(Utf8Reading, TextWithMalformedBytesDecodesAsUtf8) {
    // 0xE9 is a three-byte lead byte, and here a space follows it. It decodes as a single U+FFFD
    // and its neighbours decode normally. The only line ending is LF, so eol is EolLf.
    const std::string bytes = U8(u8"très ") + "caf\xE9" + U8(u8" à bientôt\n");
    int encoding = -1, eol = -1;
    const std::wstring text = DecodeBytesToText(std::vector<uint8_t>(bytes.begin(), bytes.end()), &encoding, &eol);
    EXPECT_EQ(text, L"tr\u00e8s caf\ufffd \u00e0 bient\u00f4t\n");
    EXPECT_EQ(encoding, EncodingUtf8);
    EXPECT_EQ(eol, EolLf);
}

}  // namespace
