// What session.json and crash.json say about the run that wrote them: which of the two is
// newer, which tabs the snapshot lists without text, and which snapshot is void.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "documents/encoding.h"
#include "documents/session.h"
#include "support/crash_snapshot_text.h"
#include "support/test_support.h"

namespace {

std::string Laid(const std::vector<CrashSnapshotEntry>& entries, int active, uint64_t generation,
                 CrashSnapshotLayout& layout) {
    return CrashSnapshotText(entries, active, generation, &layout, 3);
}

CrashSnapshotEntry Entry(const wchar_t* path, const wchar_t* title, const std::string& text, uint64_t tab) {
    CrashSnapshotEntry e{path, title, text.data(), text.size()};
    e.Tab = tab;
    return e;
}

}  // namespace

TEST(SessionFileText, GenerationAndUntitledEncodingsComeBack) {
    std::vector<SessionTab> tabs = {{L"C:\\a.txt", L"", -1}, {L"", L"x", EncodingUtf16Be}, {L"", L"y", -1}};
    const std::wstring text = FormatSessionJson(tabs, 1, 134000000000000001ull);
    EXPECT_EQ(text, L"{\n"
                    L"  \"active\": 1,\n"
                    L"  \"generation\": 134000000000000001,\n"
                    L"  \"tabs\": [\n"
                    L"    { \"path\": \"C:\\\\a.txt\" },\n"
                    L"    { \"path\": \"\", \"text\": \"x\", \"encoding\": " + std::to_wstring(EncodingUtf16Be) + L" },\n"
                    L"    { \"path\": \"\", \"text\": \"y\" }\n"
                    L"  ]\n"
                    L"}\n");
    EXPECT_TRUE(StoreTextReadWhole(text));
    const SessionContents back = ParseSessionJson(text);
    EXPECT_EQ(back.Generation, 134000000000000001ull);
    EXPECT_EQ(back.Active, 1);
    ASSERT_EQ(back.Tabs.size(), 3u);
    EXPECT_EQ(back.Tabs[1].Encoding, EncodingUtf16Be);
    EXPECT_EQ(back.Tabs[2].Encoding, -1);
    // An older session says neither; a text that looks like the members is no member.
    const SessionContents older = ParseSessionJson(
        L"{ \"active\": 0, \"tabs\": [ { \"path\": \"\", \"text\": \"\\\"encoding\\\": 2, \\\"generation\\\": 9\" } ] }");
    EXPECT_EQ(older.Generation, 0u);
    ASSERT_EQ(older.Tabs.size(), 1u);
    EXPECT_EQ(older.Tabs[0].Encoding, -1);
}

// A file tab without unsaved text is listed by path and title alone, to be reopened; the
// snapshot states its generation and its active entry among all it lists.
TEST(CrashFileText, ReopenEntriesAndTheGenerationComeBack) {
    const std::string typed = "typed";
    std::vector<CrashSnapshotEntry> entries = {Entry(L"C:\\open.txt", L"open.txt", "", 1),
                                               Entry(L"", L"New File 1", typed, 2)};
    entries[0].Reopen = 1;
    const std::string golden =
        "{\n"
        "  \"active\": 0,\n"
        "  \"generation\": 77,\n"
        "  \"tabs\": [\n"
        "    { \"path\": \"C:\\\\open.txt\", \"title\": \"open.txt\", \"reopen\": true },\n"
        "    { \"path\": \"\", \"title\": \"New File 1\", \"text\": \"typed\" }\n"
        "  ]\n"
        "}\n";
    EXPECT_EQ(CrashSnapshotText(entries, 0, 77), golden);
    CrashSnapshotLayout layout;
    EXPECT_EQ(Laid(entries, 0, 77, layout), golden) << "laid out piece by piece";
    std::vector<CrashSnapshotTab> tabs(2);
    tabs[0].Path = L"C:\\open.txt";
    tabs[0].Title = L"open.txt";
    tabs[0].Reopen = 1;
    tabs[1].Title = L"New File 1";
    tabs[1].Text = L"typed";
    EXPECT_EQ(Utf16ToUtf8(CrashSnapshotJson(tabs, 0, 77)), golden);

    const std::wstring text = Utf8BytesToUtf16(golden.data(), golden.size());
    EXPECT_TRUE(StoreTextReadWhole(text));
    const CrashSnapshotHeader header = ParseCrashSnapshotHeader(text);
    EXPECT_EQ(header.Generation, 77u);
    EXPECT_EQ(header.Active, 0);
    EXPECT_EQ(header.Void, 0);
    const std::vector<CrashSnapshotTab> back = ParseCrashSnapshotJson(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].Reopen, 1);
    EXPECT_EQ(back[0].Path, L"C:\\open.txt");
    EXPECT_EQ(back[1].Reopen, 0);
    EXPECT_EQ(back[1].Text, L"typed");

    // Only a member of the entry itself counts, and only for a file.
    const std::vector<CrashSnapshotTab> lookalikes = ParseCrashSnapshotJson(
        L"{ \"tabs\": [ { \"path\": \"C:\\\\a\", \"text\": \"\\\"reopen\\\": true\" },"
        L" { \"path\": \"\", \"text\": \"t\", \"reopen\": true } ] }");
    ASSERT_EQ(lookalikes.size(), 2u);
    EXPECT_EQ(lookalikes[0].Reopen, 0);
    EXPECT_EQ(lookalikes[1].Reopen, 0);

    // Only the outermost object's own members count, the first of two; one written after a long
    // member of another program's is found too.
    const CrashSnapshotHeader nested = ParseCrashSnapshotHeader(
        L"{ \"other\": { \"generation\": 5, \"void\": true }, \"generation\": 6, \"generation\": 7, \"tabs\": [] }");
    EXPECT_EQ(nested.Generation, 6u);
    EXPECT_EQ(nested.Void, 0);
    EXPECT_EQ(ParseCrashSnapshotHeader(L"{ \"note\": \"" + std::wstring(10000, L'n') + L"\", \"generation\": 8 }").Generation, 8u);
    EXPECT_EQ(ParseCrashSnapshotHeader(L"{ \"tabs\": [ { \"generation\": 1 } ], \"generation\": 9 }").Generation, 9u);
    // An older snapshot states no generation; a void one lists nothing.
    EXPECT_EQ(ParseCrashSnapshotHeader(L"{ \"active\": -1, \"tabs\": [] }").Generation, 0u);
    const std::string voided = VoidCrashSnapshotUtf8(78);
    const std::wstring voidText = Utf8BytesToUtf16(voided.data(), voided.size());
    EXPECT_TRUE(StoreTextReadWhole(voidText));
    EXPECT_EQ(ParseCrashSnapshotHeader(voidText).Void, 1);
    EXPECT_EQ(ParseCrashSnapshotHeader(voidText).Generation, 78u);
    EXPECT_TRUE(ParseCrashSnapshotJson(voidText).empty());
}

TEST(CrashFileText, TheNewestSnapshotStandsForItsRunUnlessTheSessionIsNewer) {
    struct Case {
        bool Found;
        uint64_t Generation;
        int Void;
        uint64_t Session;
        SnapshotRole Role;
    } cases[] = {
        {false, 0, 0, 0, SnapshotRole::None},
        {true, 0, 0, 5, SnapshotRole::Alongside},  // an older writer's: modified tabs only
        {true, 7, 0, 5, SnapshotRole::Supersedes},
        {true, 7, 0, 0, SnapshotRole::Supersedes},   // no session, or an older writer's
        {true, 5, 0, 7, SnapshotRole::Stale},        // the session was written after it
        {true, 7, 0, 7, SnapshotRole::Stale},
        {true, 9, 1, 5, SnapshotRole::None},         // void: older snapshots do not count
    };
    for (const Case& c : cases) {
        CrashSnapshotHeader header;
        header.Generation = c.Generation;
        header.Void = c.Void;
        EXPECT_EQ(StartupSnapshotRole(c.Found, header, c.Session), c.Role)
            << c.Found << " " << c.Generation << " " << c.Void << " " << c.Session;
    }
}

// Changing entries of a written snapshot gives the snapshot the changed entries would have had,
// under the new generation: a replaced entry keeps its place, a removed one goes, and with all
// gone the snapshot lists none (it still stands for its run, which has no tabs left to list).
TEST(CrashSnapshotLeaveOut, ReplacedEntriesKeepTheirPlace) {
    const std::string one = "first", two = "second \"q\"", three = "third";
    std::vector<CrashSnapshotEntry> entries = {Entry(L"C:\\one.txt", L"one.txt", one, 10),
                                               Entry(L"", L"New File 2", two, 11),
                                               Entry(L"C:\\three.txt", L"three.txt", three, 12)};
    entries[0].Base.FileTime = 5;
    CrashSnapshotLayout layout;
    const std::string bytes = Laid(entries, 2, 40, layout);
    ASSERT_EQ(layout.Generation, 40u);

    std::string out;
    CrashSnapshotLayout changed;
    ASSERT_TRUE(LeaveOutCrashSnapshotEntries(bytes, layout,
                                             {{12, ReopenEntryUtf8(L"C:\\saved as.txt", L"saved as.txt")}, {11, ""}}, 41,
                                             out, changed));
    std::vector<CrashSnapshotEntry> expected = {entries[0], Entry(L"C:\\saved as.txt", L"saved as.txt", "", 12)};
    expected[1].Reopen = 1;
    EXPECT_EQ(out, CrashSnapshotText(expected, 1, 41));
    EXPECT_EQ(changed.Generation, 41u);
    EXPECT_EQ(changed.Active, 1) << "the replaced entry is still the active one";

    // The new layout serves the next change; generation 0 keeps the one there is.
    std::string last;
    CrashSnapshotLayout none;
    ASSERT_TRUE(LeaveOutCrashSnapshotEntries(out, changed, {{10, ""}, {12, ""}}, 0, last, none));
    EXPECT_EQ(last, CrashSnapshotText({}, -1, 41));
    EXPECT_FALSE(LeaveOutCrashSnapshotEntries(out, changed, {{99, ""}}, 42, last, none)) << "no entry of that tab";
}

TEST(CrashSnapshotSlotNames, TheSnapshotsOtherNamesLieBesideIt) {
    EXPECT_EQ(CrashSnapshotSlots(L"C:\\t\\Tarvelo\\crash.json"),
              (std::vector<std::wstring>{L"C:\\t\\Tarvelo\\crash.json", L"C:\\t\\Tarvelo\\crash.1.json",
                                         L"C:\\t\\Tarvelo\\crash.2.json"}));
    EXPECT_EQ(CrashSnapshotSlots(L"crash.json"),
              (std::vector<std::wstring>{L"crash.json", L"crash.1.json", L"crash.2.json"}));
    EXPECT_EQ(CrashSnapshotSlots(L"C:\\a.b\\crash"),
              (std::vector<std::wstring>{L"C:\\a.b\\crash", L"C:\\a.b\\crash.1", L"C:\\a.b\\crash.2"}));
}
