// Every store the program writes reads back as it was written, whatever characters its strings
// hold: each control character, quotes, backslashes and characters beyond the BMP. A store that
// does not read whole is set aside as damaged at the next start.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "documents/encoding.h"
#include "documents/json_text.h"
#include "documents/session.h"
#include "documents/settings.h"
#include "support/crash_snapshot_text.h"
#include "support/test_support.h"
#include "tools/build_runner.h"
#include "ui/shortcuts.h"

namespace {

// Every code unit from U+0000 to U+001F, then the characters JSON and the stores' layout give a
// meaning to, DEL, letters of several scripts and one beyond the BMP (a surrogate pair).
std::wstring HardText() {
    std::wstring text;
    for (wchar_t c = 0; c < 32; ++c) text += c;
    text += L"\"\\/ \\\" \\\\ \\u0041 \x7f \u00e9 \u4e2d \u2028\u2029 ";
    text += {wchar_t(0xD83D), wchar_t(0xDE00)};
    text += L" }]{[,: \"x\": 1 end";
    return text;
}

// The text as the store's file holds it (UTF-8 with a byte-order mark) and as it is read back.
std::wstring ThroughFile(const std::wstring& text) {
    const std::string bytes = "\xEF\xBB\xBF" + Utf16ToUtf8(text);
    return DecodeBytesToText(std::vector<uint8_t>(bytes.begin(), bytes.end()), nullptr, nullptr);
}

}  // namespace

TEST(StoreRoundTrip, SettingsKeepTheFontFaceAndRecentFiles) {
    const std::wstring hard = HardText();
    EditorSettings saved;
    saved.EditorFontFace = hard;
    saved.RecentFiles = {L"C:\\dir\\" + hard, hard, L"\\\\server\\share\\x.txt"};
    const std::wstring text = ThroughFile(FormatSettingsJson(saved));
    EXPECT_TRUE(StoreTextReadWhole(text)) << Narrow(text);
    EditorSettings loaded;
    ParseSettingsJson(text, loaded);
    EXPECT_EQ(loaded.EditorFontFace, saved.EditorFontFace);
    EXPECT_EQ(loaded.RecentFiles, saved.RecentFiles);
}

TEST(StoreRoundTrip, SessionKeepsPathsAndUntitledTexts) {
    const std::wstring hard = HardText();
    const std::vector<SessionTab> tabs = {{L"C:\\" + hard, L""}, {L"", hard, 2}, {L"", L"x" + hard + L"x", 0}};
    const std::wstring text = ThroughFile(FormatSessionJson(tabs, 1, 77));
    bool whole = false;
    const SessionContents back = ParseSessionJson(text, &whole);
    EXPECT_TRUE(whole);
    ASSERT_EQ(back.Tabs.size(), tabs.size());
    for (size_t i = 0; i < tabs.size(); ++i) {
        EXPECT_EQ(back.Tabs[i].Path, tabs[i].Path) << i;
        EXPECT_EQ(back.Tabs[i].Text, tabs[i].Text) << i;
        EXPECT_EQ(back.Tabs[i].Encoding, tabs[i].Encoding) << i;
    }
    EXPECT_EQ(back.Active, 1);
    EXPECT_EQ(back.Generation, 77u);
}

TEST(StoreRoundTrip, CrashSnapshotKeepsPathsTitlesTextsAndBytes) {
    const std::wstring hard = HardText();
    const std::string text = Utf16ToUtf8(hard);
    std::string everyByte;
    for (int c = 0; c < 256; ++c) everyByte += static_cast<char>(c);
    std::vector<CrashSnapshotEntry> entries(3);
    entries[0].Path = L"C:\\" + hard;
    entries[0].Title = hard;
    entries[0].Text = text.data();
    entries[0].TextBytes = text.size();
    entries[0].Bytes = everyByte.data();
    entries[0].ByteCount = everyByte.size();
    entries[1].Title = L"New " + hard;
    entries[1].Text = text.data();
    entries[1].TextBytes = text.size();
    entries[2].Path = L"D:\\" + hard;
    entries[2].Title = hard;
    entries[2].Reopen = 1;
    // Pieces of every size the tick may cut a text into.
    for (const size_t pieceBytes : {size_t(1), size_t(7), size_t(16), size_t(1) << 20}) {
        SCOPED_TRACE(pieceBytes);
        const std::string file = CrashSnapshotText(entries, 1, 5, nullptr, pieceBytes);
        bool whole = false;
        const std::vector<CrashSnapshotTab> back = ParseCrashSnapshotJson(ThroughFile(Utf8BytesToUtf16(file.data(), file.size())), &whole);
        EXPECT_TRUE(whole);
        ASSERT_EQ(back.size(), entries.size());
        for (size_t k = 0; k < entries.size(); ++k) {
            EXPECT_EQ(back[k].Path, entries[k].Path) << k;
            EXPECT_EQ(back[k].Title, entries[k].Title) << k;
            EXPECT_EQ(back[k].Text, entries[k].Reopen ? L"" : hard) << k;
            EXPECT_EQ(back[k].Reopen, entries[k].Reopen) << k;
        }
        EXPECT_EQ(back[0].HasBytes, 1);
        EXPECT_EQ(back[0].Bytes, everyByte);
    }
}

TEST(StoreRoundTrip, ProjectKeepsItsFolderAndFiles) {
    const std::wstring hard = HardText();
    const std::vector<std::wstring> files = {L"C:\\" + hard, hard};
    const std::wstring text = ThroughFile(FormatProjectFile(L"C:\\dir " + hard, files));
    EXPECT_TRUE(StoreTextReadWhole(text));
    const ProjectContents back = ParseProjectFile(text);
    EXPECT_EQ(back.HasFolder, 1);
    EXPECT_EQ(back.Folder, L"C:\\dir " + hard);
    EXPECT_EQ(back.Files, files);
}

// The program writes these two only as their default texts; a command written as the stores
// write strings reads back as it was.
TEST(StoreRoundTrip, BuildRulesAndKeyBindingsReadTheirStringsBack) {
    EXPECT_TRUE(StoreTextReadWhole(ThroughFile(DefaultBuildConfigText)));
    EXPECT_TRUE(StoreTextReadWhole(ThroughFile(DefaultKeyBindingsText)));
    EXPECT_FALSE(ParseKeyBindings(ThroughFile(DefaultKeyBindingsText)).empty());
    const std::wstring hard = HardText();
    const std::wstring text = ThroughFile(L"{\n  \"rules\": [\n    { \"ext\": [\"c\"], \"cmd\": " + QuoteJsonString(hard) +
                                          L" }\n  ]\n}\n");
    EXPECT_TRUE(StoreTextReadWhole(text));
    const std::vector<BuildRule> rules = ParseBuildRules(text);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].CommandTemplate, hard);
}
