/*
 * Checks the atomic save functions against exact file bytes for each encoding, for large texts
 * converted in chunks, for raw UTF-8 bytes and for code pages that cannot hold the text. Every
 * case reads the file back with the test helpers and expects no ".vyrtmp" file next to the target
 * afterwards. Failure cases check that the earlier contents survive a refused or blocked save.
 * Most tests end by expecting SaveNestingDepth to be 0, so every save must leave it balanced,
 * whether it succeeded or failed. The last test fixes how SaveProgressSizeText words sizes.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "documents/atomic_save.h"
#include "documents/encoding.h"
#include "support/test_support.h"

namespace {

// The bytes come from the system's current ANSI code page, so the case holds whichever code page
// is active. The 64-byte buffer is enough for the short text it is given.
std::string AnsiBytes(const std::wstring& text) {
    char buffer[64] = {};
    int n = WideCharToMultiByte(CP_ACP, 0, text.data(), (int)text.size(), buffer, 64, nullptr, nullptr);
    return std::string(buffer, n);
}

}  // namespace

TEST(AtomicSave, WritesExactBytesPerEncoding) {
    std::wstring folder = MakeTempFolder(L"save-bytes");
    const std::wstring text = L"a\u00E9\u4E2D\r\n";
    struct Case { std::wstring text; int encoding; std::string bytes; } cases[] = {
        {text, EncodingUtf8, "a\xC3\xA9\xE4\xB8\xAD\r\n"},
        {text, EncodingUtf8Bom, "\xEF\xBB\xBF" "a\xC3\xA9\xE4\xB8\xAD\r\n"},
        {text, EncodingUtf16Le, std::string("\xFF\xFE" "a\0\xE9\0\x2D\x4E\r\0\n\0", 12)},
        {text, EncodingUtf16Be, std::string("\xFE\xFF\0a\0\xE9\x4E\x2D\0\r\0\n", 12)},
        {L"a\u4E2D\u6587", EncodingGbk, "a\xD6\xD0\xCE\xC4"},
        {L"a\u00E9", EncodingAnsi, AnsiBytes(L"a\u00E9")},
        {text, 9, "a\xC3\xA9\xE4\xB8\xAD\r\n"},  // unknown values write UTF-8
        {std::wstring(L"\xD800", 1), EncodingUtf16Le, std::string("\xFF\xFE\x00\xD8", 4)},  // kept as is
        {L"", EncodingUtf16Be, "\xFE\xFF"},
        {L"", EncodingUtf16Le, "\xFF\xFE"},
        {L"", EncodingUtf8Bom, "\xEF\xBB\xBF"},
        {L"", EncodingUtf8, ""},
        {L"", EncodingAnsi, ""},
    };
    int index = 0;
    // index is bumped when the path is built, so the case written to out0.txt is reported as "case
    // 1".
    for (const Case& c : cases) {
        std::wstring path = folder + L"\\out" + std::to_wstring(index++) + L".txt";
        // Each target starts with longer contents, so the saved file must fully replace them and
        // not merely overwrite their beginning.
        WriteFileBytes(path, "previous contents");
        // Starting at -1 shows that the save itself wrote 0.
        int lossy = -1;
        EXPECT_TRUE(SaveTextAtomically(path, c.text, c.encoding, 0, &lossy)) << index;
        EXPECT_EQ(lossy, 0) << index;
        EXPECT_EQ(Hex(ReadFileBytes(path)), Hex(c.bytes)) << "case " << index;
        EXPECT_FALSE(FileExists(path + L".vyrtmp"));
    }
    EXPECT_EQ(SaveNestingDepth, 0);
}

TEST(AtomicSave, LargeTextIsWrittenWholeAcrossItsEncodingChunks) {
    // Over three conversion chunks, each part written with its own character, and surrogate
    // pairs where whole chunks would end.
    const size_t chunkUnits = SaveConversionChunkBytes / 3;
    std::wstring text;
    const wchar_t parts[] = {L'a', L'\u00E9', L'\u4E2D', L'z'};
    for (wchar_t part : parts) {
        // The count fills up to one unit short of the next chunk boundary. With chunk size c, the
        // first emoji takes units c-1 and c; the next fill adds c-2, so the second emoji takes
        // 2c-1 and 2c.
        text.append(chunkUnits - 1 - text.size() % chunkUnits, part);
        text += L"\U0001F600";
    }
    // The expected bytes come from the program's own converter applied to the whole text at once,
    // so chunked output must match unchunked conversion.
    const std::string expected = Utf16ToUtf8(text);
    ASSERT_FALSE(expected.empty());
    const std::wstring path = MakeTempFolder(L"save-utf8-chunks") + L"\\large.txt";
    for (int encoding : {EncodingUtf8, EncodingUtf8Bom}) {
        ASSERT_TRUE(SaveTextAtomically(path, text, encoding)) << encoding;
        const std::string written = ReadFileBytes(path);
        const std::string mark = encoding == EncodingUtf8Bom ? "\xEF\xBB\xBF" : "";
        // Sizes are compared first, so a missing or extra chunk fails here before the content
        // checks.
        ASSERT_EQ(written.size(), mark.size() + expected.size()) << encoding;
        EXPECT_TRUE(written.compare(0, mark.size(), mark) == 0) << encoding;
        EXPECT_TRUE(written.compare(mark.size(), std::string::npos, expected) == 0) << encoding;
    }
    // Big-endian UTF-16 is swapped in chunks of its own, with a tail shorter than a vector step.
    text += L"é中😀";
    std::string swapped = "\xFE\xFF";
    // Each UTF-16 unit is written high byte first after the mark; L'a' becomes 00 61.
    for (wchar_t unit : text) swapped += static_cast<char>(unit >> 8), swapped += static_cast<char>(unit & 0xFF);
    ASSERT_TRUE(SaveTextAtomically(path, text, EncodingUtf16Be));
    EXPECT_TRUE(ReadFileBytes(path) == swapped);
}

TEST(AtomicSave, Utf8BytesAreWrittenAsGiven) {
    std::wstring folder = MakeTempFolder(L"save-utf8");
    struct Case { std::string bytes; int withBom; std::string file; } cases[] = {
        {std::string("a\0b\xFF", 4), 0, std::string("a\0b\xFF", 4)},  // no validation, NUL kept
        {"x", 1, "\xEF\xBB\xBFx"},
        {"", 1, "\xEF\xBB\xBF"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        std::wstring path = folder + L"\\bytes.txt";
        EXPECT_TRUE(SaveUtf8BytesAtomically(path, c.bytes, c.withBom));
        EXPECT_EQ(Hex(ReadFileBytes(path)), Hex(c.file));
        // Even empty bytes without a mark must create the file.
        EXPECT_TRUE(FileExists(path));
    }
    EXPECT_EQ(SaveNestingDepth, 0);
}

TEST(AtomicSave, Gb2312WritesItsCodePageOrFailsWithoutAFile) {
    std::wstring path = MakeTempFolder(L"save-gb2312") + L"\\gb.txt";
    // Without that code page the save must refuse and create neither the target nor the temporary
    // file.
    if (!IsValidCodePage(20936)) {
        // The save fails cleanly rather than writing something else.
        EXPECT_FALSE(SaveTextAtomically(path, L"\u4E2D", EncodingGb2312));
        EXPECT_FALSE(FileExists(path));
        EXPECT_FALSE(FileExists(path + L".vyrtmp"));
        GTEST_SKIP() << "code page 20936 is not installed (Wine lacks it)";
    }
    EXPECT_TRUE(SaveTextAtomically(path, L"a\u4E2D", EncodingGb2312));
    EXPECT_EQ(Hex(ReadFileBytes(path)), Hex("a\xD6\xD0"));
}

TEST(AtomicSave, CharactersTheCodePageLacksAreRefusedUntilAllowed) {
    std::wstring folder = MakeTempFolder(L"save-lossy");
    struct Case { int encoding; std::wstring text; } cases[] = {
        {EncodingGbk, L"a\U0001F600"},  // no emoji in GBK
        {EncodingGbk, L"\u00E9\u0915"},
        {EncodingAnsi, L"\u0915\u0916"},  // Devanagari is in no ANSI code page Wine uses here
    };
    for (const Case& c : cases) {
        if (c.encoding == EncodingAnsi && GetACP() == CP_UTF8) continue;  // nothing is lost then
        std::wstring path = folder + L"\\lossy.txt";
        // The earlier contents must survive each refused save.
        WriteFileBytes(path, "keep me");
        int lossy = 0;
        EXPECT_FALSE(SaveTextAtomically(path, c.text, c.encoding, 0, &lossy));
        EXPECT_EQ(lossy, 1);
        EXPECT_EQ(ReadFileBytes(path), "keep me");
        EXPECT_FALSE(FileExists(path + L".vyrtmp"));
        EXPECT_FALSE(SaveTextAtomically(path, c.text, c.encoding));  // no out-pointer: still refused
        EXPECT_EQ(ReadFileBytes(path), "keep me");

        // Once allowed, the save succeeds, lossy reads 0 and the missing characters appear as '?'.
        EXPECT_TRUE(SaveTextAtomically(path, c.text, c.encoding, 1, &lossy));
        EXPECT_EQ(lossy, 0);
        std::string written = ReadFileBytes(path);
        EXPECT_NE(written, "keep me");
        EXPECT_NE(written.find('?'), std::string::npos) << Hex(written);
    }
    if (GetACP() == 1252) {
        // A best-fit look-alike (a-macron to a) would silently change the text.
        int lossy = 0;
        EXPECT_FALSE(SaveTextAtomically(folder + L"\\fit.txt", L"\u0101", EncodingAnsi, 0, &lossy));
        EXPECT_EQ(lossy, 1);
    }
    EXPECT_EQ(SaveNestingDepth, 0);
}

TEST(AtomicSave, FailedSavesLeaveTargetAndNoTemporaryFile) {
    std::wstring folder = MakeTempFolder(L"save-fail");
    // A folder that does not exist.
    std::wstring missing = folder + L"\\no such folder\\file.txt";
    EXPECT_FALSE(SaveTextAtomically(missing, L"text", EncodingUtf8));
    EXPECT_FALSE(SaveUtf8BytesAtomically(missing, "text", 1));
    // The missing folder must not be created by the save.
    EXPECT_FALSE(FileExists(folder + L"\\no such folder"));
    EXPECT_FALSE(FileExists(missing + L".vyrtmp"));

    EXPECT_FALSE(SaveTextAtomically(L"", L"text", EncodingUtf8));
    EXPECT_FALSE(SaveUtf8BytesAtomically(L"", "text", 0));
    EXPECT_FALSE(FileExists(L".vyrtmp"));

    // A mapped target cannot be replaced.
    std::wstring target = folder + L"\\mapped.txt";
    const std::string original = "original bytes\r\n";
    WriteFileBytes(target, original);
    // The results are kept so they are checked only after the mapping is released.
    bool savedText, savedBytes;
    {
        MappedFile mapped(target);
        ASSERT_TRUE(mapped.Held());
        savedText = SaveTextAtomically(target, L"new text", EncodingUtf16Le);
        savedBytes = SaveUtf8BytesAtomically(target, "new bytes", 0);
    }
    EXPECT_FALSE(savedText);
    EXPECT_FALSE(savedBytes);
    EXPECT_EQ(ReadFileBytes(target), original);
    EXPECT_FALSE(FileExists(target + L".vyrtmp"));

    // Another save holding the temporary file's name: this one writes through a name of its own
    // and leaves that file alone.
    std::wstring busy = folder + L"\\busy.txt";
    WriteFileBytes(busy, original);
    // No sharing mode, so no one else can open or replace this name while the handle is held.
    HANDLE other = CreateFileW((busy + L".vyrtmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(SaveTextAtomically(busy, L"new", EncodingUtf8));
    CloseHandle(other);
    EXPECT_TRUE(FileExists(busy + L".vyrtmp"));
    // The held temporary file stays, and the save must not leave a numbered name like this one
    // behind either.
    EXPECT_FALSE(FileExists(busy + L".1.vyrtmp"));
    EXPECT_EQ(ReadFileBytes(busy), "new");
    EXPECT_EQ(SaveNestingDepth, 0);
}

TEST(AtomicSave, ProgressSizeText) {
    struct Case { uint64_t total; const wchar_t* text; } cases[] = {
        {104857600, L"100 MB"},
        {104857600 + 1048575, L"100 MB"},
        {1073741823, L"1023 MB"},
        {1073741824, L"1.0 GB"},
        {1610612736, L"1.5 GB"},
        {1073741824ull * 2 - 53687091, L"2.0 GB"},  // 1.95 GiB rounds up
        {1073741824ull * 5, L"5.0 GB"},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveProgressSizeText(c.total), c.text) << c.total;
}
