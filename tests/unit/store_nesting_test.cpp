// Every store's reader takes an entry whole, whatever other tools nest in it, and an entry cut short
// inside a nested member is not taken.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "documents/session.h"
#include "documents/settings.h"
#include "support/crash_snapshot_text.h"
#include "support/test_support.h"
#include "tools/build_runner.h"
#include "ui/shortcuts.h"

TEST(StoreNesting, NestedMembersKeepEveryEntryOfEachStore) {
    // session.json: a nested object and array in the first two entries; the third still reads.
    const std::wstring session =
        L"{ \"active\": 2, \"tabs\": [\n"
        L"  { \"path\": \"C:\\\\a.txt\", \"view\": {\"line\": 3, \"marks\": [1, {\"x\": \"}\"}]} },\n"
        L"  { \"path\": \"\", \"text\": \"untitled ]}\", \"carets\": [1, 2] },\n"
        L"  { \"path\": \"C:\\\\c.txt\" }\n"
        L"] }\n";
    const SessionContents s = ParseSessionJson(session);
    ASSERT_EQ(s.Tabs.size(), 3u);
    EXPECT_EQ(s.Tabs[0].Path, L"C:\\a.txt");
    EXPECT_EQ(s.Tabs[1].Text, L"untitled ]}");
    EXPECT_EQ(s.Tabs[2].Path, L"C:\\c.txt");
    EXPECT_TRUE(StoreTextReadWhole(session));

    // crash.json: as written, with members of other tools' after each entry's own.
    std::wstring crash = CrashSnapshotJson({{L"", L"New 1", L"one", 0}, {L"C:\\b.txt", L"b.txt", L"two", 0},
                                                  {L"", L"New 2", L"three", 0}},
                                                 0);
    const std::wstring members = L", \"view\": {\"line\": 3}, \"carets\": [1, [2]]";
    for (size_t at = crash.find(L" }"); at != std::wstring::npos; at = crash.find(L" }", at + members.size() + 2))
        crash.insert(at, members);
    const std::vector<CrashSnapshotTab> t = ParseCrashSnapshotJson(crash);
    ASSERT_EQ(t.size(), 3u) << Narrow(crash);
    EXPECT_EQ(t[1].Path, L"C:\\b.txt");
    EXPECT_EQ(t[2].Text, L"three");
    EXPECT_TRUE(StoreTextReadWhole(crash));

    // A project's list of files: what is nested in it is no file, and the list goes on after it.
    const ProjectContents p =
        ParseProjectFile(L"{ \"folder\": \"C:\\\\p\", \"open_files\": [ \"a\", [\"x\"], {\"y\": \"]\"}, \"b\" ] }");
    EXPECT_EQ(p.Files, (std::vector<std::wstring>{L"a", L"b"}));

    // settings.json's recent list likewise.
    EditorSettings settings;
    ParseSettingsJson(L"{ \"recent\": [ \"C:\\\\1.txt\", [\"C:\\\\x]\"], {\"n\": 1}, \"C:\\\\2.txt\" ], \"zoom\": 2 }", settings);
    EXPECT_EQ(settings.RecentFiles, (std::vector<std::wstring>{L"C:\\1.txt", L"C:\\2.txt"}));

    // keybindings.json: an entry whose nested member comes first, and one with a brace in a string.
    const std::vector<KeyBinding> bindings = ParseKeyBindings(
        L"[ {\"when\": {\"focus\": \"editor\"}, \"key\": \"Ctrl+F5\", \"command\": \"build\"},\n"
        L"  {\"note\": \"}\", \"key\": \"F6\", \"command\": \"220\"} ]");
    ASSERT_EQ(bindings.size(), 2u);
    EXPECT_EQ(bindings[0].Vk, VK_F5);
    EXPECT_EQ(bindings[1].Vk, VK_F6);
    EXPECT_EQ(bindings[1].Command, 220);

    // build.json: a rule with a nested member holding a bracket in a string, then the next rule.
    const std::vector<BuildRule> rules = ParseBuildRules(
        L"{ \"rules\": [ { \"env\": {\"A\": [\"]\"]}, \"ext\": [\"py\", \"pyw\"], \"cmd\": \"python\" },\n"
        L"  { \"ext\": [\"js\"], \"cmd\": \"node\" } ] }");
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].CommandTemplate, L"python");
    EXPECT_EQ(rules[0].Extensions, (std::vector<std::wstring>{L".py", L".pyw"}));
    EXPECT_EQ(rules[1].CommandTemplate, L"node");
}

TEST(StoreNesting, AnEntryCutInsideANestedMemberIsDamageNotAnEntry) {
    const std::wstring whole =
        L"{ \"tabs\": [ { \"path\": \"a\" }, { \"path\": \"b\", \"view\": {\"line\": 3}, \"text\": \"t\" } ] }";
    struct Case {
        const char* Name;
        std::wstring Text;
    } cases[] = {
        {"cut inside the nested member", whole.substr(0, whole.find(L"3}"))},
        {"cut after the nested member", whole.substr(0, whole.find(L", \"text\""))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(StoreTextReadWhole(c.Text));
        const SessionContents s = ParseSessionJson(c.Text);
        ASSERT_EQ(s.Tabs.size(), 1u);
        EXPECT_EQ(s.Tabs[0].Path, L"a");
        const std::vector<CrashSnapshotTab> t = ParseCrashSnapshotJson(c.Text);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].Path, L"a");
    }
}
