// How strings are quoted, and the texts of session.json, crash.json and project files.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "documents/content_hash.h"
#include "documents/encoding.h"
#include "documents/session.h"
#include "documents/settings.h"
#include "support/crash_snapshot_text.h"
#include "support/test_support.h"

namespace {

// Builds a wide string from raw code units. A test can then carry a lone surrogate such as 0xD800,
// or a NUL that a wide literal passed through std::wstring(const wchar_t*) would take as its end.
std::wstring Units(std::initializer_list<wchar_t> units) { return std::wstring(units); }

}  // namespace

TEST(JsonStringWriters, QuotingEscapesEveryControlCharacterQuoteAndBackslash) {
    // The text mixes the five named escapes and other units below 32. It adds 0x7f, é and slash,
    // which are not control characters, and a lone high surrogate. NUL, 8 and 12 come last through
    // Units, since a literal would stop at the NUL.
    const std::wstring text = std::wstring(L"q\"b\\t\tn\nr\re\x1b\x01\x1f\x7f \u00e9/") + Units({0xD800}) + Units({0, 8, 12});
    const std::wstring expected = std::wstring(L"\"q\\\"b\\\\t\\tn\\nr\\re\\u001b\\u0001\\u001f\x7f \u00e9/") +
                                  Units({0xD800}) + L"\\u0000\\u0008\\u000c\"";
    EXPECT_EQ(QuoteJsonString(text), expected);
    // An empty input still yields a pair of quotes, never an empty string.
    EXPECT_EQ(QuoteJsonString(L""), L"\"\"");
}

// Converting the UTF-16 quoting to UTF-8 must give the same bytes that AppendJsonStringUtf8
// writes, so both writers produce identical files.
TEST(JsonStringWriters, Utf8QuotingMatchesTheUtf16Quoting) {
    const std::wstring samples[] = {
        L"", L"plain", L"\"\\\t\n\r\x1b\x7f", std::wstring(L"a\0b", 3), L"\u00e9\u4e2d\U0001F600 }]",
    };
    for (const std::wstring& sample : samples) {
        const std::string bytes = Utf16ToUtf8(sample);
        std::string quoted;
        AppendJsonStringUtf8(quoted, bytes.data(), bytes.size());
        const std::wstring wide = QuoteJsonString(sample);
        EXPECT_EQ(quoted, Utf16ToUtf8(wide)) << Narrow(sample);
    }
    // Escapes at every offset around the 16-byte blocks the writer scans.
    std::wstring mixed;
    // Each round appends all 128 ASCII units, then two- and three-byte characters, U+2028, and a
    // surrogate pair for a four-byte character. The 131-unit rounds do not divide evenly into
    // blocks, so each round starts at a different alignment.
    for (int round = 0; round < 3; ++round) {
        for (wchar_t c = 0; c < 128; ++c) mixed += c;
        mixed += L"\u00e9\u4e2d\u2028" + Units({0xD83D, 0xDE00});
    }
    // Taking every suffix, from empty to the whole string, moves each escape and each multi-byte
    // sequence through every position relative to the writer's start. The "prefix" bytes check
    // that it appends rather than overwrites.
    for (size_t length = 0; length <= mixed.size(); ++length) {
        const std::wstring sample = mixed.substr(mixed.size() - length);
        if (!sample.empty() && sample[0] == 0xDE00) continue;  // half a pair: UTF-8 cannot hold it
        const std::string bytes = Utf16ToUtf8(sample);
        std::string quoted = "prefix";
        AppendJsonStringUtf8(quoted, bytes.data(), bytes.size());
        ASSERT_EQ(quoted, "prefix" + Utf16ToUtf8(QuoteJsonString(sample))) << length;
    }
}

namespace {

// The byte-at-a-time quoting the crash file was first written with, kept as the reference.
std::string QuoteBytesOneByOne(const std::string& bytes) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (unsigned char c : bytes) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
            if (c < 32) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

}  // namespace

// The UTF-8 writer is held to the one-byte-at-a-time rules on arbitrary bytes, including malformed
// UTF-8, which it must pass through unchanged.
TEST(JsonStringWriters, Utf8QuotingMatchesTheByteAtATimeQuotingOnAnyBytes) {
    std::string everyByte;
    for (int c = 0; c < 256; ++c) everyByte += static_cast<char>(c);
    std::string controls;
    for (int c = 0; c < 32; ++c) controls += static_cast<char>(c);
    // A long run with nothing to escape is used alone, with one newline at its end or its start,
    // and with one quote in the middle. This covers escapes found only at the edges or deep inside
    // a long clean stretch.
    const std::string clean(100000, 'a');
    std::vector<std::string> samples = {
        everyByte,
        std::string(5000, '\x01'),                       // six bytes out for each byte in: the room must grow
        std::string(3000, '"') + std::string(3000, '\\'),
        std::string(4096, '\0'),
        clean,
        clean + "\n",
        "\n" + clean,
        clean.substr(0, 50000) + '"' + clean.substr(0, 49999),
        std::string("\x80\xFF\xC3\xE4\xB8 \xF0\x9F\x98 \xED\xA0\x80 \xC0\xAF", 19),  // malformed UTF-8
        std::string("caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80 \x7F", 17),
    };
    // The last sample is a valid multi-byte text. It grows 40 times by all 32 controls, a quote, a
    // backslash and r extra x's, so each addition starts one byte further along than the last.
    for (int r = 0; r < 40; ++r) samples.back() += controls + "\"\\ plain text " + std::string(r, 'x');
    // Every byte value at every offset of the 16- and 32-byte steps, amid clean text.
    for (int c = 0; c < 256; ++c) {
        // For every byte value c, c is put at offsets 0, 7, 14, up to 63 of a 70-byte run. The
        // step of 7 places the same byte at many different offsets within 16- and 32-byte spans.
        std::string s(70, 'x');
        for (size_t at = 0; at < s.size(); at += 7) s[at] = static_cast<char>(c);
        samples.push_back(s);
    }
    // The comma operator pushes two samples per n: the first n byte values, and a run of n tabs.
    // Together they give every short length from 0 to 80.
    for (size_t n = 0; n <= 80; ++n) samples.push_back(everyByte.substr(0, n)), samples.push_back(std::string(n, '\t'));
    for (const std::string& bytes : samples) {
        std::string quoted = "prefix";
        AppendJsonStringUtf8(quoted, bytes.data(), bytes.size());
        // ASSERT stops at the first mismatch, and the message gives the sample's size to identify
        // it.
        ASSERT_EQ(quoted, "prefix" + QuoteBytesOneByOne(bytes)) << bytes.size() << " bytes";
    }
    // One snapshot with several tabs: each text quoted the same way, one after another.
    std::vector<CrashSnapshotEntry> entries(3);
    // Entries point into the first three samples (every byte value, 5000 \x01 bytes, quotes then
    // backslashes) without copying. samples must outlive the CrashSnapshotText call.
    for (size_t k = 0; k < entries.size(); ++k) {
        entries[k].Title = L"New File";
        entries[k].Text = samples[k].data();
        entries[k].TextBytes = samples[k].size();
    }
    const std::string snapshot = CrashSnapshotText(entries, 1);
    for (size_t k = 0; k < entries.size(); ++k) {
        // Each text must appear escaped exactly as QuoteBytesOneByOne would, and as the last
        // member of its object, closed by " }".
        EXPECT_NE(snapshot.find("\"text\": " + QuoteBytesOneByOne(samples[k]) + " }"), std::string::npos) << k;
    }
}

// The tick counts and escapes pieces of the texts on several threads, each into its own range
// of a buffer kept from the last tick: every range must be written exactly, whatever the cut.
TEST(CrashSnapshotPieces, PiecesWrittenInAnyOrderOverAnOldBufferMakeTheSameSnapshot) {
    // The texts include all 256 byte values, malformed UTF-8 with a trailing NUL, an empty text,
    // and a cut text ending in controls and NULs.
    std::string everyByte;
    for (int c = 0; c < 256; ++c) everyByte += static_cast<char>(c);
    const std::vector<std::string> texts = {
        everyByte + std::string(40, '\x01') + std::string(50, 'a') + "\"\\",
        std::string("\x80\xFF\xC3\xE4\xB8 \xF0\x9F\x98 \xED\xA0\x80 \xC0\xAF\0x", 21),
        "",
        std::string(100, 'x') + "\n\t\r" + std::string(3, '\0'),
    };
    std::vector<CrashSnapshotEntry> entries(texts.size());
    for (size_t k = 0; k < texts.size(); ++k) {
        // Only entry 1 has a path, and it holds backslashes and quotes, so the escaping of paths
        // also lies between the pieces.
        entries[k].Path = k == 1 ? L"C:\\dir\\\"q\".txt" : L"";
        entries[k].Title = L"New File " + std::to_wstring(k);
        entries[k].Text = texts[k].data();
        entries[k].TextBytes = texts[k].size();
        entries[k].Cut = k == 3;
    }
    // The one-pass text with active entry 2 is what every split, in any buffer, must reproduce.
    const std::string expected = CrashSnapshotText(entries, 2);
    for (size_t k = 0; k < texts.size(); ++k) {
        // This checks the expected text itself before comparing pieces against it: each text must
        // appear in the expected text exactly as QuoteBytesOneByOne escapes it.
        ASSERT_NE(expected.find(QuoteBytesOneByOne(texts[k])), std::string::npos) << k;
    }
    // The piece sizes are a single byte, sizes on either side of 16 and 32, and one larger than
    // every text so that each text is a single piece.
    for (size_t pieceBytes : {1, 5, 16, 31, 32, 33, 47, 100000}) {
        // The starting buffer is empty, shorter than the result, or 500 bytes longer and filled
        // with '#'. The size check below shows LayOutCrashSnapshot sets the final size itself, and
        // the content check shows no '#' survives.
        for (const std::string& old : {std::string(), std::string(40, '#'), std::string(expected.size() + 500, '#')}) {
            std::vector<CrashSnapshotPiece> pieces = SplitCrashSnapshotTexts(entries, pieceBytes);
            // Extra is the number of bytes escaping adds beyond the piece's Length. Every piece's
            // Extra is set before LayOutCrashSnapshot gives the pieces their At offsets, and the
            // check below requires each write to fill exactly Length plus Extra bytes from At.
            for (CrashSnapshotPiece& piece : pieces) piece.Extra = EscapedUtf8Extra(piece.Bytes, piece.Length);
            std::string out = old;
            // The first 3 bytes of out are left for the caller, so out ends up 3 bytes longer than
            // expected, and only what follows them is compared.
            LayOutCrashSnapshot(out, 3, entries, 2, pieces);
            // Pieces are written last to first. The result then cannot depend on write order, and
            // each write must stop exactly where its counted room ends.
            for (size_t i = pieces.size(); i-- > 0;) {
                const CrashSnapshotPiece& piece = pieces[i];
                char* end = WriteEscapedUtf8(out.data() + piece.At, piece.Bytes, piece.Length);
                ASSERT_EQ(static_cast<size_t>(end - out.data()), piece.At + piece.Length + piece.Extra);
            }
            ASSERT_EQ(out.size(), expected.size() + 3) << pieceBytes;
            ASSERT_EQ(out.substr(3), expected) << pieceBytes << " bytes a piece over " << old.size();
        }
    }
}

TEST(CrashSnapshotPieces, EscapingWritesExactlyItsCountedBytes) {
    std::string mixed;
    for (int round = 0; round < 3; ++round) {
        for (int c = 0; c < 128; ++c) mixed += static_cast<char>(c);
        mixed += "\xC3\xA9\xFF";
    }
    for (size_t length = 0; length <= 100; ++length) {
        // Each length is taken from offsets 0, 1 and 31 and from the end of the 393-byte string.
        // This mixes ASCII with é and a stray 0xFF.
        for (size_t from : {size_t(0), size_t(1), size_t(31), mixed.size() - length}) {
            const std::string bytes = mixed.substr(from, length);
            const std::string quoted = QuoteBytesOneByOne(bytes);
            EXPECT_EQ(EscapedUtf8Extra(bytes.data(), bytes.size()), quoted.size() - 2 - bytes.size()) << length;
            // The room has 40 spare '#' bytes and writing starts at offset 1. room[0] then catches
            // a write before the start, and the tail catches a write past the counted end.
            std::string room(quoted.size() + 40, '#');
            char* end = WriteEscapedUtf8(room.data() + 1, bytes.data(), bytes.size());
            // WriteEscapedUtf8 writes no surrounding quotes. Its output must match the reference
            // with the first and last byte removed.
            ASSERT_EQ(room.substr(1, end - room.data() - 1), quoted.substr(1, quoted.size() - 2)) << length;
            ASSERT_EQ(room.substr(end - room.data()), std::string(room.data() + room.size() - end, '#'))
                << "written past the end, " << length << " bytes from " << from;
            ASSERT_EQ(room[0], '#');
        }
    }
}

// Tabs with a path and empty text are written with a "path" member only. The untitled tab gets an
// empty path plus its text, and paths escape both backslashes and quotes.
TEST(SessionFileText, GoldenTextForTwoFilesAndAnUntitledTab) {
    std::vector<SessionTab> tabs = {{L"C:\\work\\a.cpp", L""}, {L"D:\\b \"x\".txt", L""}, {L"", L"x"}};
    EXPECT_EQ(FormatSessionJson(tabs, 2),
              L"{\n"
              L"  \"active\": 2,\n"
              L"  \"tabs\": [\n"
              L"    { \"path\": \"C:\\\\work\\\\a.cpp\" },\n"
              L"    { \"path\": \"D:\\\\b \\\"x\\\".txt\" },\n"
              L"    { \"path\": \"\", \"text\": \"x\" }\n"
              L"  ]\n"
              L"}\n");
    // Parsing the formatted text must give back the active index and every path and text
    // unchanged.
    SessionContents back = ParseSessionJson(FormatSessionJson(tabs, 2));
    EXPECT_EQ(back.Active, 2);
    ASSERT_EQ(back.Tabs.size(), 3u);
    EXPECT_EQ(back.Tabs[0].Path, L"C:\\work\\a.cpp");
    EXPECT_EQ(back.Tabs[1].Path, L"D:\\b \"x\".txt");
    EXPECT_EQ(back.Tabs[2].Path, L"");
    EXPECT_EQ(back.Tabs[2].Text, L"x");
}

TEST(SessionFileText, UntitledTextWithEveryKindOfCharacterComesBackIdentical) {
    // The text holds quotes, backslashes, tab, CRLF, an escape sequence, BMP and astral
    // characters, and brackets a careless parser might take for the end of an object. It also has
    // an embedded NUL added through std::wstring(1, L'\0'), with text after it.
    const std::wstring text = std::wstring(L"say \"hi\" C:\\dir\\\ttab\r\nline\x1b[0m \u00e9\u4e2d\U0001F600 }]} {[") +
                              std::wstring(1, L'\0') + L"after NUL\x01";
    SessionContents back = ParseSessionJson(FormatSessionJson({{L"", text}, {L"C:\\x.txt", L""}}, 0));
    ASSERT_EQ(back.Tabs.size(), 2u);
    EXPECT_EQ(back.Tabs[0].Text, text);
    EXPECT_EQ(back.Tabs[1].Path, L"C:\\x.txt");

    // The same text must also survive the crash snapshot's format, along with its title and a cut
    // flag of 0.
    std::vector<CrashSnapshotTab> crash = {{L"", L"New File 1", text, 0}};
    std::vector<CrashSnapshotTab> again = ParseCrashSnapshotJson(CrashSnapshotJson(crash, 0));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].Text, text);
    EXPECT_EQ(again[0].Title, L"New File 1");
    EXPECT_EQ(again[0].Cut, 0);
}

// "active" is read only as a bare number. Negative values are kept, 1.9 keeps its integer part 1,
// and a quoted "1", a bare word or a missing member all give 0.
TEST(SessionFileText, ActiveEntryIsANumberAndClampedToTheLastTab) {
    auto activeOf = [](const std::wstring& text) { return ParseSessionJson(text).Active; };
    EXPECT_EQ(activeOf(L"{ \"active\":   7, \"tabs\": [] }"), 7);
    EXPECT_EQ(activeOf(L"{ \"active\": -3, \"tabs\": [] }"), -3);
    EXPECT_EQ(activeOf(L"{ \"active\": 1.9, \"tabs\": [] }"), 1);
    EXPECT_EQ(activeOf(L"{ \"active\": \"1\", \"tabs\": [] }"), 0);
    EXPECT_EQ(activeOf(L"{ \"active\": x, \"tabs\": [] }"), 0);
    EXPECT_EQ(activeOf(L"{ \"tabs\": [] }"), 0);
    // RestoredActiveEntry turns the stored index into one for the tabs present. With 3 tabs, 1
    // stays 1, while 3 and -1 both give the last tab, 2. With no tabs it returns -1.
    EXPECT_EQ(RestoredActiveEntry(1, 3), 1);
    EXPECT_EQ(RestoredActiveEntry(3, 3), 2);
    EXPECT_EQ(RestoredActiveEntry(-1, 3), 2);
    EXPECT_EQ(RestoredActiveEntry(0, 0), -1);
}

// An empty text gives no tabs. A file missing its closing brackets still gives the one complete
// object. An object with neither "path" nor "text" still counts as a tab, with both empty.
TEST(SessionFileText, MalformedFilesGiveWhatWasReadBeforeTheDamage) {
    EXPECT_TRUE(ParseSessionJson(L"").Tabs.empty());
    EXPECT_EQ(ParseSessionJson(L"{ \"active\": 0, \"tabs\": [ { \"path\": \"a\" } ").Tabs.size(), 1u);
    SessionContents keyless = ParseSessionJson(L"{ \"tabs\": [ { \"name\": \"a\" } ] }");
    ASSERT_EQ(keyless.Tabs.size(), 1u);
    EXPECT_EQ(keyless.Tabs[0].Path, L"");
    EXPECT_EQ(keyless.Tabs[0].Text, L"");
}

TEST(CrashFileText, GoldenTextAndUtf8FormMatch) {
    // The fifth field is the base {FileTime, FileSize, FileUnread}. Only the tab with a path
    // writes "stamp" and "size", while the untitled tab ends with its text. Active -1 is written
    // as is.
    std::vector<CrashSnapshotTab> tabs = {{L"C:\\a.txt", L"a.txt", L"one\ntwo", 0, {133155552000000000ull, 8, 0}},
                                          {L"", L"New File 1", L"\"x\"", 0}};
    const std::wstring golden =
        L"{\n"
        L"  \"active\": -1,\n"
        L"  \"tabs\": [\n"
        L"    { \"path\": \"C:\\\\a.txt\", \"title\": \"a.txt\", \"text\": \"one\\ntwo\", \"stamp\": 133155552000000000, \"size\": 8 },\n"
        L"    { \"path\": \"\", \"title\": \"New File 1\", \"text\": \"\\\"x\\\"\" }\n"
        L"  ]\n"
        L"}\n";
    EXPECT_EQ(CrashSnapshotJson(tabs, -1), golden);

    // The UTF-8 copies are all made before any entry takes their data(), because push_back may
    // move the strings and so invalidate short strings' buffers.
    std::vector<std::string> bytes;
    for (const CrashSnapshotTab& t : tabs) bytes.push_back(Utf16ToUtf8(t.Text));
    std::vector<CrashSnapshotEntry> entries;
    for (size_t i = 0; i < tabs.size(); ++i)
        entries.push_back({tabs[i].Path, tabs[i].Title, bytes[i].data(), bytes[i].size(), 0, tabs[i].Base});
    // The UTF-8 formatter must produce exactly the UTF-16 golden text converted to UTF-8.
    EXPECT_EQ(CrashSnapshotText(entries, -1), Utf16ToUtf8(golden));

    std::vector<CrashSnapshotTab> back = ParseCrashSnapshotJson(golden);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].Path, L"C:\\a.txt");
    EXPECT_EQ(back[0].Text, L"one\ntwo");
    EXPECT_EQ(back[1].Path, L"");
    EXPECT_EQ(back[1].Text, L"\"x\"");
}

TEST(CrashFileText, CutEntriesAreMarkedAndReadBackAsCut) {
    // A cut entry gets "stamp": 0, "size": 0 and "cut": true after its text. The second entry's
    // text is the word "cut", which must not set the flag.
    std::vector<CrashSnapshotTab> tabs = {{L"C:\\big.log", L"big.log", L"abc", 1}, {L"C:\\small.txt", L"small.txt", L"cut", 0}};
    const std::wstring text = CrashSnapshotJson(tabs, 0);
    EXPECT_NE(text.find(L"\"text\": \"abc\", \"stamp\": 0, \"size\": 0, \"cut\": true }"), std::wstring::npos) << Narrow(text);
    std::vector<CrashSnapshotTab> back = ParseCrashSnapshotJson(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].Cut, 1);
    EXPECT_EQ(back[1].Cut, 0);  // the word in the text is no key
    // A snapshot from before the mark reads as not cut.
    EXPECT_EQ(ParseCrashSnapshotJson(L"{ \"tabs\": [ { \"path\": \"\", \"text\": \"a\" } ] }")[0].Cut, 0);
}

// What a file entry's text was based on comes back with it; an entry that does not say (an older
// snapshot, a member that does not read) is based on no known version of the file.
TEST(CrashFileText, FileEntriesCarryWhatTheirTextWasBasedOn) {
    // The largest 64-bit size is used, so the full unsigned range must survive writing and
    // reading.
    const CrashSnapshotBase read = {133155552001234567ull, 18446744073709551615ull, 0};
    // An unread file is stored with a zero time and size, with only FileUnread set.
    const CrashSnapshotBase unread = {0, 0, 1};
    // The first text contains what look like "stamp" and "unread" members. They sit inside a
    // string and must not be read as keys.
    std::vector<CrashSnapshotTab> tabs = {{L"C:\\stamp", L"stamp", L"\"stamp\": 5, \"unread\": true", 0, read},
                                          {L"C:\\b.txt", L"b.txt", L"typed", 1, unread},
                                          {L"", L"New 1", L"x", 0, read}};
    const std::wstring text = CrashSnapshotJson(tabs, 0);
    std::vector<CrashSnapshotTab> back = ParseCrashSnapshotJson(text);
    ASSERT_EQ(back.size(), 3u);
    auto same = [](const CrashSnapshotBase& a, const CrashSnapshotBase& b) {
        return a.FileTime == b.FileTime && a.FileSize == b.FileSize && a.FileUnread == b.FileUnread;
    };
    EXPECT_TRUE(same(back[0].Base, read)) << Narrow(text);
    EXPECT_TRUE(same(back[1].Base, unread)) << Narrow(text);
    EXPECT_EQ(back[1].Cut, 1);
    // The untitled tab was given the same base as the first, yet comes back with an empty base.
    EXPECT_TRUE(same(back[2].Base, CrashSnapshotBase{})) << "an untitled tab has no file";
    // An untitled entry is written with no stamp or size after its text.
    EXPECT_NE(text.find(L"\"title\": \"New 1\", \"text\": \"x\" }"), std::wstring::npos) << Narrow(text);
    EXPECT_TRUE(StoreTextReadWhole(text));

    struct Case {
        const char* Name;
        std::wstring Object;
    } unknown[] = {
        {"older snapshot", L"{ \"path\": \"C:\\\\a\", \"title\": \"a\", \"text\": \"t\" }"},
        {"only the stamp", L"{ \"path\": \"C:\\\\a\", \"text\": \"t\", \"stamp\": 7 }"},
        {"a stamp that is no number", L"{ \"path\": \"C:\\\\a\", \"text\": \"t\", \"stamp\": \"7\", \"size\": 1 }"},
        {"a stamp past 64 bits", L"{ \"path\": \"C:\\\\a\", \"text\": \"t\", \"stamp\": 18446744073709551616, \"size\": 1 }"},
        {"the keys only inside the text", L"{ \"path\": \"C:\\\\a\", \"text\": \"x\\\", \\\"stamp\\\": 7, \\\"size\\\": 1\" }"},
    };
    // In each case the path still reads, but the base stays empty. That covers a missing "size", a
    // quoted stamp, a stamp of 2^64 (one past the largest 64-bit value), and keys present only as
    // escaped text inside "text".
    for (const Case& c : unknown) {
        SCOPED_TRACE(c.Name);
        back = ParseCrashSnapshotJson(L"{ \"tabs\": [ " + c.Object + L" ] }");
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].Path, L"C:\\a");
        EXPECT_TRUE(same(back[0].Base, CrashSnapshotBase{}));
    }
}

TEST(CrashSnapshotCut, CutFallsOnACharacterBoundary) {
    struct CutCase {
        std::string Bytes;
        size_t Limit;
        size_t Expected;
    };
    // SnapshotCutLength returns how many bytes to keep, at most Limit, and backs off so as not to
    // split a character. For "abcdefgh€" with limit 9, byte 9 would end just after the € lead byte
    // at index 8, so 8 bytes are kept. After stray continuation bytes it backs off at most three,
    // so limit 8 gives 5.
    const CutCase cases[] = {
        {"abcdef", 10, 6},                                 // shorter than the limit: whole
        {"abcdefghij", 10, 10},                            // exactly the limit: whole
        {"abcdefghijk", 10, 10},                           // ASCII: at the limit
        {"abcdefgh\xE2\x82\xAC", 9, 8},                    // limit after the lead byte of a 3-byte character
        {"abcdefgh\xE2\x82\xAC", 10, 8},                   // limit after its second byte
        {"abcdefgh\xE2\x82\xAC!", 11, 11},                 // limit right after the character
        {"abcdefg\xF0\x9F\x98\x80", 10, 7},                // inside a 4-byte character
        {"abcdefghi\xC3\xA9", 10, 9},                      // inside a 2-byte character
        {"ab\x80\x80\x80\x80\x80\x80\x80\x80\x80", 8, 5},  // stray continuation bytes: at most three steps back
        {"\xE2\x82\xAC", 1, 0},
    };
    for (const CutCase& c : cases) {
        EXPECT_EQ(SnapshotCutLength(c.Bytes.data(), c.Bytes.size(), c.Limit), c.Expected) << c.Bytes;
    }
}

TEST(CrashSnapshotCut, NineMiBDocumentLosesOnlyTheCharacterOnTheEightMiBLine) {
    // The call at 354 passes no limit and uses CrashSnapshotTextLimit. The € starts at index Limit
    // - 1, so the limit splits it and the cut keeps Limit - 1 bytes.
    std::string document(CrashSnapshotTextLimit - 1, 'a');
    document += "\xE2\x82\xAC";  // the limit falls after the first byte of this character
    document += std::string(1024 * 1024, 'b');
    size_t kept = SnapshotCutLength(document.data(), document.size());
    EXPECT_EQ(kept, CrashSnapshotTextLimit - 1);

    // A text well under the limit is kept whole, even when it ends in a multi-byte character.
    std::string shorter(1000, 'a');
    shorter += "\xE4\xB8\xAD";
    EXPECT_EQ(SnapshotCutLength(shorter.data(), shorter.size()), shorter.size());
}

TEST(CrashSnapshotBytes, MalformedUtf8BecomesReplacementCharacters) {
    // Well-formed UTF-8 is kept as is. A lone 0xFF becomes the three bytes of U+FFFD. The literal
    // is split after \xFF so that b is not read as another hex digit of the escape.
    EXPECT_EQ(SanitizeUtf8("ok \xC3\xA9", 5), "ok \xC3\xA9");
    EXPECT_EQ(SanitizeUtf8("a\xFF" "b", 3), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(SanitizeUtf8("", 0), "");
}

// A text with malformed bytes (UTF-8 opened with a few) keeps them beside its cleaned text, in a
// file that is still well-formed UTF-8 and reads whole; both formatters write them alike.
TEST(CrashSnapshotBytes, MalformedBytesAreKeptBesideTheCleanedText) {
    // Each sample's cleaned text goes in Text and its original bytes go in Bytes. The file must be
    // valid UTF-8 and parse whole, and the bytes must come back exactly. Formatting the parsed
    // tabs again in UTF-16 must reproduce the file.
    std::string every;
    for (int c = 0; c < 256; ++c) every += static_cast<char>(c);
    // The samples are a lone 0xFF, a Latin-1 é byte next to a well-formed é, a truncated
    // three-byte sequence between a quote and a backslash, and every byte value.
    const std::string samples[] = {"a\xFF" "b", "caf\xC3\xA9 caf\xE9\r\n", "\"\xE2\x82\"\\", every};
    for (const std::string& bytes : samples) {
        const std::string text = SanitizeUtf8(bytes.data(), bytes.size());
        CrashSnapshotEntry entry;
        entry.Path = L"C:\\x.txt";
        entry.Text = text.data();
        entry.TextBytes = text.size();
        entry.Bytes = bytes.data();
        entry.ByteCount = bytes.size();
        const std::string file = CrashSnapshotText({entry}, 0);
        int valid = 0;
        // Only the validity flag is wanted here, so the other outputs are passed as null.
        ScanUtf8AndLineEnds(reinterpret_cast<const uint8_t*>(file.data()), file.size(), &valid, nullptr, nullptr, nullptr);
        EXPECT_EQ(valid, 1) << Hex(bytes);
        bool whole = false;
        const std::vector<CrashSnapshotTab> tabs = ParseCrashSnapshotJson(Utf8BytesToUtf16(file.data(), file.size()), &whole);
        EXPECT_TRUE(whole) << Hex(bytes);
        ASSERT_EQ(tabs.size(), 1u);
        EXPECT_EQ(tabs[0].HasBytes, 1);
        EXPECT_EQ(Hex(tabs[0].Bytes), Hex(bytes));
        EXPECT_EQ(tabs[0].Text, Utf8BytesToUtf16(text.data(), text.size()));
        EXPECT_EQ(Utf16ToUtf8(CrashSnapshotJson(tabs, 0)), file);
    }
    // Characters above U+00FF are no bytes: such a member is passed over, and the text counts.
    const std::vector<CrashSnapshotTab> tabs =
        ParseCrashSnapshotJson(L"{\"tabs\": [{\"path\": \"\", \"text\": \"t\", \"bytes\": \"a\u4e2d\"}]}");
    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_EQ(tabs[0].HasBytes, 0);
    EXPECT_EQ(tabs[0].Text, L"t");
}

TEST(CrashSnapshotBytes, HashSeesEveryByte) {
    // The hash must give the same result on the same input. It must change when a single byte deep
    // in the data changes, when the length drops by one, or when the third argument differs.
    std::string a(100000, 'x');
    std::string b = a;
    b[77777] = 'y';
    EXPECT_EQ(HashOfBytes(a.data(), a.size(), 1), HashOfBytes(a.data(), a.size(), 1));
    EXPECT_NE(HashOfBytes(a.data(), a.size(), 1), HashOfBytes(b.data(), b.size(), 1));
    EXPECT_NE(HashOfBytes(a.data(), a.size(), 1), HashOfBytes(a.data(), a.size() - 1, 1));
    EXPECT_NE(HashOfBytes(a.data(), a.size(), 1), HashOfBytes(a.data(), a.size(), 2));
}

TEST(ProjectFileText, EmptyProjectGoldenText) {
    // An empty folder is still a folder. HasFolder records that the member was present, not that
    // it was non-empty.
    const std::wstring empty = L"{\n  \"folder\": \"\",\n  \"open_files\": [\n  ]\n}\n";
    EXPECT_EQ(FormatProjectFile(L"", {}), empty);
    ProjectContents back = ParseProjectFile(empty);
    EXPECT_EQ(back.HasFolder, 1);
    EXPECT_EQ(back.Folder, L"");
    EXPECT_TRUE(back.Files.empty());
}

TEST(ProjectFileText, FolderAndFilesRoundTripWithBackslashes) {
    // The UNC path's leading double backslash becomes four in the file. The folder's trailing
    // backslash is escaped too, so the closing quote stays a quote.
    const std::vector<std::wstring> files = {L"C:\\src\\main.cpp", L"\\\\server\\share\\notes.md"};
    const std::wstring text = FormatProjectFile(L"C:\\src\\", files);
    EXPECT_EQ(text,
              L"{\n  \"folder\": \"C:\\\\src\\\\\",\n  \"open_files\": [\n    \"C:\\\\src\\\\main.cpp\",\n"
              L"    \"\\\\\\\\server\\\\share\\\\notes.md\"\n  ]\n}\n");
    ProjectContents back = ParseProjectFile(text);
    EXPECT_EQ(back.HasFolder, 1);
    EXPECT_EQ(back.Folder, L"C:\\src\\");
    EXPECT_EQ(back.Files, files);
}

TEST(ProjectFileText, WithoutAFolderNothingIsOpened) {
    // Without a readable "folder" string, the file list is not kept even when present. That
    // includes a missing member, an unclosed string and a number.
    ProjectContents noFolder = ParseProjectFile(L"{\n  \"open_files\": [\n    \"C:\\\\a.txt\"\n  ]\n}\n");
    EXPECT_EQ(noFolder.HasFolder, 0);
    EXPECT_TRUE(noFolder.Files.empty());
    EXPECT_EQ(ParseProjectFile(L"{ \"folder\": \"C:\\\\unclosed").HasFolder, 0);
    EXPECT_EQ(ParseProjectFile(L"{ \"folder\": 5, \"open_files\": [\"C:\\\\a.txt\"] }").HasFolder, 0);
    // Written by hand or by a JSON tool: the members may be spaced and ordered any way.
    ProjectContents compact = ParseProjectFile(L"{\"open_files\":[\"C:\\\\a.txt\"],\"folder\":\"C:\\\\x\"}");
    EXPECT_EQ(compact.HasFolder, 1);
    EXPECT_EQ(compact.Folder, L"C:\\x");
    EXPECT_EQ(compact.Files, (std::vector<std::wstring>{L"C:\\a.txt"}));
    ProjectContents spread = ParseProjectFile(L"{\r\n\t\"folder\"\t:\r\n\"C:\\\\x\"\r\n}");
    EXPECT_EQ(spread.Folder, L"C:\\x");
    // A folder without a file list opens the folder alone; empty entries are skipped.
    ProjectContents folderOnly = ParseProjectFile(L"{ \"folder\": \"C:\\\\x\" }");
    EXPECT_EQ(folderOnly.HasFolder, 1);
    EXPECT_TRUE(folderOnly.Files.empty());
    // Empty strings in the list are dropped, and a ] inside a string does not end the list.
    ProjectContents skips = ParseProjectFile(L"{ \"folder\": \"\", \"open_files\": [ \"\", \"a\\\\q\", \"b]\" ] }");
    EXPECT_EQ(skips.Files, (std::vector<std::wstring>{L"a\\q", L"b]"}));
}

// Damaged stores: every entry closed before the damage is read, and the damage is noticed, so
// the file is kept rather than replaced.
TEST(DamagedStores, CompleteEntriesAreReadAndTheFileIsNotTakenAsWhole) {
    // The same damage is applied to a session text and a crash text. Both must yield the same
    // count of entries, and StoreTextReadWhole must agree about the whole file.
    const std::vector<SessionTab> session = {{L"C:\\a.txt", L""}, {L"", L"one\ntwo"}, {L"", L"three"}};
    const std::wstring sessionText = FormatSessionJson(session, 1);
    const std::vector<CrashSnapshotTab> crash = {{L"", L"New 1", L"first\ttext", 0}, {L"C:\\b.txt", L"b.txt", L"second", 0},
                                                 {L"", L"New 2", L"three", 0}};
    const std::wstring crashText = CrashSnapshotJson(crash, 0);
    auto cutAt = [](const std::wstring& text, const wchar_t* marker) { return text.substr(0, text.find(marker)); };
    auto replaced = [](std::wstring text, const std::wstring& from, const std::wstring& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    struct Case {
        const char* Name;
        std::wstring Session, Crash;
        size_t Entries;  // read from either
        std::wstring LastText;
        bool Whole;
    } cases[] = {
        {"whole", sessionText, crashText, 3, L"three", true},
        {"cut inside the second entry", cutAt(sessionText, L"two"), cutAt(crashText, L"cond"), 1, L"", false},
        {"cut inside the last entry", cutAt(sessionText, L"hree"), cutAt(crashText, L"hree"), 2, L"", false},
        {"no closing bracket", cutAt(sessionText, L"\n  ]"), cutAt(crashText, L"\n  ]"), 3, L"three", false},
        // Damage inside the second entry: it and what follows are not read.
        {"a bad escape", replaced(sessionText, L"\\n", L"\\q"), replaced(crashText, L"second", L"sec\\qond"), 1, L"",
         false},
        {"a short unicode escape", replaced(sessionText, L"\\n", L"\\u00a"), replaced(crashText, L"second", L"sec\\u9"),
         1, L"", false},
        {"an escaped surrogate without its partner", replaced(sessionText, L"two", L"\\ud83d"),
         replaced(crashText, L"second", L"\\ude00"), 1, L"", false},
        {"a raw control character", replaced(sessionText, L"\\n", L"\x01"), replaced(crashText, L"second", L"\x1b"), 1,
         L"", false},
        {"something after the end", sessionText + L"}", crashText + L"x", 3, L"three", false},
        {"two stray letters after the list", replaced(sessionText, L"\n  ]", L"\n  ]xx"), replaced(crashText, L" ]", L" ]xx"),
         3, L"three", false},
        {"two stray letters before the list", replaced(sessionText, L"\"tabs\"", L"xx\"tabs\""),
         replaced(crashText, L"\"tabs\"", L"xx\"tabs\""), 0, L"", false},
        // Whole files laid out otherwise than the program writes them.
        {"no final line end", sessionText.substr(0, sessionText.size() - 1), crashText.substr(0, crashText.size() - 1), 3,
         L"three", true},
        {"another editor's line ends and blanks", replaced(replaced(sessionText, L"\n  ]", L"\r\n\t]  "), L"[", L"[ "),
         replaced(replaced(crashText, L"\n  ]", L"\r\n\t]\r\n"), L"\"active\": 0", L"\"active\":\t0.0e0"), 3, L"three", true},
        {"on one line", replaced(replaced(sessionText, L"\n    ", L""), L"\n  ", L" "),
         replaced(replaced(crashText, L"\n    ", L""), L"\n  ", L" "), 3, L"three", true},
        {"members of its own", replaced(sessionText, L"\"active\"", L"\"note\": [true, false, null, {}], \"active\""),
         replaced(crashText, L"\"active\"", L"\"written\": \"\\u00e9\\/\", \"active\""), 3, L"three", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const SessionContents s = ParseSessionJson(c.Session);
        EXPECT_EQ(s.Tabs.size(), c.Entries);
        EXPECT_EQ(StoreTextReadWhole(c.Session), c.Whole);
        const std::vector<CrashSnapshotTab> t = ParseCrashSnapshotJson(c.Crash);
        EXPECT_EQ(t.size(), c.Entries);
        EXPECT_EQ(StoreTextReadWhole(c.Crash), c.Whole);
        // The last text is compared only when all three entries were read, and the first entry
        // only when at least one was.
        if (c.Entries == 3) {
            EXPECT_EQ(s.Tabs[2].Text, c.LastText);
            EXPECT_EQ(t[2].Text, c.LastText);
        }
        if (c.Entries >= 1) {
            EXPECT_EQ(s.Tabs[0].Path, L"C:\\a.txt");
            EXPECT_EQ(t[0].Title, L"New 1");
        }
    }
    // The count is added only above 1. 1 gives "crash.damaged.json" and 3 gives
    // "session.damaged-3.json", inserted before the extension.
    EXPECT_EQ(SetAsideStoreName(L"crash.json", 1), L"crash.damaged.json");
    EXPECT_EQ(SetAsideStoreName(L"session.json", 3), L"session.damaged-3.json");
}

// Each entry keeps the encoding its tab saves in, the byte mark with it; an entry without one (an
// older snapshot, or a value that is none of the program's) states none.
TEST(CrashFileText, EntriesKeepTheirEncoding) {
    // The sixth field is the encoding. Two tabs with a path and two without check that the
    // encoding is written whether or not there is a file.
    const std::vector<CrashSnapshotTab> tabs = {{L"C:\\le.txt", L"le.txt", L"a", 0, {}, EncodingUtf16Le},
                                                {L"C:\\be.txt", L"be.txt", L"b", 0, {}, EncodingUtf16Be},
                                                {L"", L"New 1", L"c", 0, {}, EncodingUtf8Bom},
                                                {L"", L"New 2", L"d", 0, {}, EncodingUtf8}};
    const std::wstring text = CrashSnapshotJson(tabs, 0);
    // The member follows "text" and comes before "stamp". The UTF-16 LE tab here writes the value
    // 2.
    EXPECT_NE(text.find(L"\"text\": \"a\", \"encoding\": 2, \"stamp\""), std::wstring::npos) << Narrow(text);
    std::vector<std::string> bytes;
    std::vector<CrashSnapshotEntry> entries;
    for (const CrashSnapshotTab& t : tabs) bytes.push_back(Utf16ToUtf8(t.Text));
    for (size_t i = 0; i < tabs.size(); ++i)
        entries.push_back({tabs[i].Path, tabs[i].Title, bytes[i].data(), bytes[i].size(), 0, tabs[i].Base, tabs[i].Encoding});
    EXPECT_EQ(CrashSnapshotText(entries, 0), Utf16ToUtf8(text));
    const std::vector<CrashSnapshotTab> back = ParseCrashSnapshotJson(text);
    ASSERT_EQ(back.size(), 4u);
    for (size_t i = 0; i < tabs.size(); ++i) EXPECT_EQ(back[i].Encoding, tabs[i].Encoding) << i;
    EXPECT_TRUE(StoreTextReadWhole(text));

    // A missing member, the value 7, a quoted "2" and a member appearing only inside the text all
    // read as -1.
    for (const wchar_t* object : {L"{ \"path\": \"\", \"text\": \"t\" }", L"{ \"path\": \"\", \"text\": \"t\", \"encoding\": 7 }",
                                  L"{ \"path\": \"\", \"text\": \"t\", \"encoding\": \"2\" }",
                                  L"{ \"path\": \"\", \"text\": \"t, \\\"encoding\\\": 2\" }"}) {
        const std::vector<CrashSnapshotTab> one = ParseCrashSnapshotJson(std::wstring(L"{ \"tabs\": [ ") + object + L" ] }");
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(one[0].Encoding, -1) << Narrow(object);
    }
}

namespace {

// The given tabs' entries going, the generation kept.
std::vector<CrashSnapshotChange> Gone(const std::vector<uint64_t>& tabs) {
    // Each change names a tab id and carries an empty string.
    std::vector<CrashSnapshotChange> changes;
    for (const uint64_t tab : tabs) changes.push_back({tab, std::string()});
    return changes;
}

// A snapshot laid out as the tick lays it out, with where its entries lie.
std::string LaidOutSnapshot(const std::vector<CrashSnapshotEntry>& entries, int active, CrashSnapshotLayout& layout) {
    // The three bytes reserved in front hold the UTF-8 byte order mark. Texts are split into
    // 2-byte pieces, and layout records where each entry lies for later leave-outs.
    std::string out = "\xEF\xBB\xBF";
    std::vector<CrashSnapshotPiece> pieces = SplitCrashSnapshotTexts(entries, 2);
    for (CrashSnapshotPiece& piece : pieces) piece.Extra = EscapedUtf8Extra(piece.Bytes, piece.Length);
    LayOutCrashSnapshot(out, 3, entries, active, pieces, &layout);
    for (const CrashSnapshotPiece& piece : pieces) WriteEscapedUtf8(out.data() + piece.At, piece.Bytes, piece.Length);
    return out;
}

}  // namespace

// Leaving tabs' entries out of a written snapshot gives the snapshot the remaining entries would
// have had, with the active entry found again, and a layout that serves the next leave-out.
TEST(CrashSnapshotLeaveOut, TheRestIsWhatTheRemainingEntriesWouldHaveWritten) {
    // Each entry gets encoding i, FileTime 100 + i and tab id 10 + i, and entry 2 is cut. Ids left
    // out are therefore 10 to 13.
    const std::string texts[] = {"first \"one\"\n", "", "third\ttext", "fourth"};
    std::vector<CrashSnapshotEntry> entries;
    const wchar_t* paths[] = {L"C:\\a.txt", L"", L"C:\\c.txt", L""};
    for (int i = 0; i < 4; ++i) {
        CrashSnapshotEntry e{paths[i], L"T" + std::to_wstring(i), texts[i].data(), texts[i].size()};
        e.Encoding = i;
        e.Base.FileTime = 100 + i;
        e.Cut = i == 2;
        e.Tab = 10 + i;
        entries.push_back(e);
    }
    // When entries ahead of the active one are dropped, the active index moves down: leaving out
    // 11 with active 2 gives 1. Dropping the active entry gives -1. An unknown id such as 99 is
    // passed over when another id matches.
    struct Case {
        std::vector<uint64_t> Leave;
        int Active;
        std::vector<int> Rest;
        int RestActive;
    } cases[] = {
        {{11}, 2, {0, 2, 3}, 1},
        {{10, 13}, 2, {1, 2}, 1},
        {{12}, 2, {0, 1, 3}, -1},  // the active entry left out: none is active
        {{13, 99}, -1, {0, 1, 2}, -1},
        {{10, 11, 12, 13}, 0, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Leave));
        CrashSnapshotLayout layout, rest;
        const std::string bytes = LaidOutSnapshot(entries, c.Active, layout);
        // The laid-out bytes after the mark must equal the one-pass text, so the leave-out starts
        // from a correct snapshot.
        ASSERT_EQ(bytes.substr(3), CrashSnapshotText(entries, c.Active));
        std::string out = "untouched";
        ASSERT_TRUE(LeaveOutCrashSnapshotEntries(bytes, layout, Gone(c.Leave), 0, out, rest));
        std::vector<CrashSnapshotEntry> remaining;
        for (int k : c.Rest) remaining.push_back(entries[k]);
        // The result must equal a fresh snapshot of the remaining entries, mark included. The new
        // layout lists their tab ids in order.
        EXPECT_EQ(out, "\xEF\xBB\xBF" + CrashSnapshotText(remaining, c.RestActive));
        ASSERT_EQ(rest.Tabs.size(), c.Rest.size());
        for (size_t k = 0; k < c.Rest.size(); ++k) EXPECT_EQ(rest.Tabs[k], entries[c.Rest[k]].Tab);
        // With at least two entries left, the new layout is used for one more leave-out. The
        // active index drops by one, or stays -1.
        if (c.Rest.size() < 2) continue;
        // The new layout is right: the first remaining entry goes too.
        std::string again;
        CrashSnapshotLayout last;
        ASSERT_TRUE(LeaveOutCrashSnapshotEntries(out, rest, Gone({rest.Tabs[0]}), 0, again, last));
        remaining.erase(remaining.begin());
        EXPECT_EQ(again, "\xEF\xBB\xBF" + CrashSnapshotText(remaining, c.RestActive > 0 ? c.RestActive - 1 : -1));
    }
    CrashSnapshotLayout layout, rest;
    const std::string bytes = LaidOutSnapshot(entries, 0, layout);
    std::string out = "untouched";
    // When no entry belongs to the named tab, the call fails and leaves out exactly as it was.
    EXPECT_FALSE(LeaveOutCrashSnapshotEntries(bytes, layout, Gone({42}), 0, out, rest)) << "no entry of that tab";
    EXPECT_EQ(out, "untouched");
}
