// Every JSON store read as JSON: each member at its own level only, the first of two members of
// one name, JSON's escapes, values of the wrong kind, and what a damaged text still gives.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "documents/session.h"
#include "documents/settings.h"
#include "documents/store_json.h"
#include "support/test_support.h"
#include "tools/build_runner.h"
#include "ui/shortcuts.h"

namespace {

EditorSettings Settings(const std::wstring& text) {
    EditorSettings s;
    ParseSettingsJson(text, s);
    return s;
}

std::vector<std::wstring> Paths(const SessionContents& session) {
    std::vector<std::wstring> out;
    for (const SessionTab& tab : session.Tabs) out.push_back(tab.Path + L"|" + tab.Text);
    return out;
}

std::string Rules(const std::vector<BuildRule>& rules) {
    std::string out;
    for (const BuildRule& r : rules) {
        for (const std::wstring& e : r.Extensions) out += Narrow(e) + " ";
        out += "= " + Narrow(r.CommandTemplate) + ";";
    }
    return out;
}

std::string Bindings(const std::vector<KeyBinding>& bindings) {
    std::string out;
    for (const KeyBinding& b : bindings) out += Narrow(b.KeyText) + "=" + std::to_string(b.Command) + ";";
    return out;
}

}  // namespace

// The text of one string, as it stands between its quotes, read by every store that holds free
// text: the settings' font face, a session's untitled text, a snapshot's text, a project's folder
// and a build rule's command.
TEST(StoreJsonStrings, EveryStoreDecodesJsonEscapesAndRefusesBrokenOnes) {
    const std::wstring smile = {wchar_t(0xD83D), wchar_t(0xDE00)};
    struct Case {
        const wchar_t* Raw;
        std::wstring Text;  // empty: the string is damage, so the member is not read
    } cases[] = {
        {L"plain", L"plain"},
        {L"a\\\"b \\\\ c\\/d", L"a\"b \\ c/d"},
        {L"\\b\\f\\n\\r\\t", L"\b\f\n\r\t"},
        {L"\\u0041\\u00e9\\u00E9\\u4e2d", L"A\u00e9\u00e9\u4e2d"},
        {L"\\ud83d\\ude00 \\uD83D\\uDE00", smile + L" " + smile},
        {L"\U0001F600 \u4e2d }]{", smile + L" \u4e2d }]{"},  // as they stand
        {L"a\\u0000b", std::wstring(L"a\0b", 3)},
        {L"C:\\\\Users\\\\me", L"C:\\Users\\me"},
        // Damage: a Windows path with single backslashes, short or bad hex, half a surrogate pair,
        // a raw control character.
        {L"C:\\Users\\me", L""},
        {L"\\x", L""},
        {L"\\u12", L""},
        {L"\\uzz41", L""},
        {L"\\ud83d", L""},
        {L"\\ude00", L""},
        {L"\\ud83d\\u0041", L""},
        {L"tab\there", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.Raw));
        const std::wstring quoted = std::wstring(L"\"x") + c.Raw + L"\"";
        const std::wstring expected = c.Text.empty() ? L"" : L"x" + c.Text;
        const bool sound = !c.Text.empty();

        const EditorSettings settings = Settings(L"{ \"fontFace\": " + quoted + L" }");
        EXPECT_EQ(settings.EditorFontFace, sound ? expected : L"Consolas");

        bool whole = false;
        const SessionContents session = ParseSessionJson(L"{ \"tabs\": [ { \"path\": \"\", \"text\": " + quoted + L" } ] }", &whole);
        EXPECT_EQ(whole, sound);
        ASSERT_EQ(session.Tabs.size(), sound ? 1u : 0u);
        if (sound) {
            EXPECT_EQ(session.Tabs[0].Text, expected);
        }

        const std::vector<CrashSnapshotTab> crash =
            ParseCrashSnapshotJson(L"{ \"tabs\": [ { \"path\": \"\", \"title\": \"t\", \"text\": " + quoted + L" } ] }");
        ASSERT_EQ(crash.size(), sound ? 1u : 0u);
        if (sound) {
            EXPECT_EQ(crash[0].Text, expected);
        }

        const ProjectContents project = ParseProjectFile(L"{ \"folder\": " + quoted + L", \"open_files\": [] }");
        EXPECT_EQ(project.HasFolder, sound ? 1 : 0);
        EXPECT_EQ(project.Folder, expected);

        const std::vector<BuildRule> rules = ParseBuildRules(L"{ \"rules\": [ { \"ext\": [\"c\"], \"cmd\": " + quoted + L" } ] }");
        ASSERT_EQ(rules.size(), sound ? 1u : 0u);
        if (sound) {
            EXPECT_EQ(rules[0].CommandTemplate, expected);
        }
    }
}

// A store another tool wrote, with members of its own that reuse the names the program reads:
// only the members at the level the program reads them count, whichever comes first.
TEST(StoreJsonLevels, MembersNestedAtOtherLevelsAreIgnored) {
    const EditorSettings s = Settings(
        L"{ \"languages\": { \"python\": { \"tabWidth\": 4, \"fontSize\": 30, \"wrap\": true, \"recent\": [\"C:\\\\x\"] } },\n"
        L"  \"note\": \"\\\"tabWidth\\\": 9\",\n"
        L"  \"tabWidth\": 6, \"fontSize\": 14, \"recent\": [\"C:\\\\a.txt\", {\"fontFace\": \"Wrong\"}] }");
    EXPECT_EQ(s.EditorTabWidth, 6);
    EXPECT_EQ(s.EditorFontSize, 14);
    EXPECT_EQ(s.WordWrap, 0);
    EXPECT_EQ(s.EditorFontFace, L"Consolas");
    EXPECT_EQ(s.RecentFiles, std::vector<std::wstring>{L"C:\\a.txt"});
    // Only nested: the value keeps what it had.
    EXPECT_EQ(Settings(L"{ \"languages\": { \"python\": { \"tabWidth\": 4 } } }").EditorTabWidth, 2);

    const SessionContents session = ParseSessionJson(
        L"{ \"view\": { \"active\": 0, \"tabs\": [ { \"path\": \"C:\\\\wrong\" } ] },\n"
        L"  \"active\": 1,\n"
        L"  \"tabs\": [ { \"meta\": { \"path\": \"C:\\\\wrong\", \"text\": \"wrong\" }, \"path\": \"C:\\\\a.txt\" },\n"
        L"            { \"undo\": [ { \"text\": \"wrong\" } ], \"path\": \"\", \"text\": \"right\" } ] }");
    EXPECT_EQ(session.Active, 1);
    EXPECT_EQ(Paths(session), (std::vector<std::wstring>{L"C:\\a.txt|", L"|right"}));

    const std::vector<CrashSnapshotTab> crash = ParseCrashSnapshotJson(
        L"{ \"active\": 0, \"tabs\": [\n"
        L"  { \"path\": \"\", \"title\": \"New 1\", \"undo\": { \"text\": \"older\", \"cut\": true, \"encoding\": 2 },"
        L" \"text\": \"typed\" },\n"
        L"  { \"path\": \"C:\\\\b.txt\", \"title\": \"b.txt\", \"text\": \"b\", \"base\": { \"stamp\": 7, \"size\": 1, \"unread\": true } } ] }");
    ASSERT_EQ(crash.size(), 2u);
    EXPECT_EQ(crash[0].Text, L"typed");
    EXPECT_EQ(crash[0].Cut, 0);
    EXPECT_EQ(crash[0].Encoding, -1);
    EXPECT_EQ(crash[1].Base.FileTime, 0u);
    EXPECT_EQ(crash[1].Base.FileUnread, 0);

    const ProjectContents project = ParseProjectFile(
        L"{ \"last\": { \"folder\": \"C:\\\\wrong\", \"open_files\": [\"C:\\\\wrong.txt\"] },"
        L" \"folder\": \"C:\\\\p\", \"open_files\": [\"C:\\\\p\\\\a.txt\"] }");
    EXPECT_EQ(project.Folder, L"C:\\p");
    EXPECT_EQ(project.Files, std::vector<std::wstring>{L"C:\\p\\a.txt"});
    EXPECT_EQ(ParseProjectFile(L"{ \"last\": { \"folder\": \"C:\\\\wrong\" } }").HasFolder, 0);

    EXPECT_EQ(Bindings(ParseKeyBindings(
                  L"[ { \"when\": { \"key\": \"F9\", \"command\": \"save\" }, \"key\": \"F5\", \"command\": \"build\" },\n"
                  L"  { \"args\": { \"key\": \"F6\", \"command\": \"save\" } } ]")),
              "F5=221;");

    EXPECT_EQ(Rules(ParseBuildRules(
                  L"{ \"defaults\": { \"rules\": [ { \"ext\": [\"x\"], \"cmd\": \"wrong\" } ] },\n"
                  L"  \"rules\": [ { \"env\": { \"ext\": [\"js\"], \"cmd\": \"wrong\" }, \"ext\": [\"py\"], \"cmd\": \"python\" } ] }")),
              ".py = python;");
}

// Where a member is written twice the first one counts, in every store, also when it is of the
// wrong kind; what a repeated member holds is passed over whole.
TEST(StoreJsonLevels, AMemberWrittenTwiceCountsTheFirstTime) {
    EditorSettings s = Settings(
        L"{ \"tabWidth\": 4, \"tabWidth\": 8, \"fontSize\": \"x\", \"fontSize\": 20, \"recent\": [\"C:\\\\a\"],"
        L" \"recent\": { \"recent\": [\"C:\\\\b\"] }, \"wrap\": true, \"wrap\": false }");
    EXPECT_EQ(s.EditorTabWidth, 4);
    EXPECT_EQ(s.EditorFontSize, 11);
    EXPECT_EQ(s.RecentFiles, std::vector<std::wstring>{L"C:\\a"});
    EXPECT_EQ(s.WordWrap, 1);

    bool whole = false;
    const SessionContents session = ParseSessionJson(
        L"{ \"active\": 0, \"tabs\": [ { \"path\": \"a\", \"path\": \"b\" } ], \"active\": 5,"
        L" \"tabs\": [ { \"path\": \"c\", \"tabs\": [ { \"path\": \"d\" } ] }, { \"path\": \"e\" } ] }",
        &whole);
    EXPECT_TRUE(whole) << "a repeated name is sound JSON";
    EXPECT_EQ(session.Active, 0);
    EXPECT_EQ(Paths(session), std::vector<std::wstring>{L"a|"});

    const std::vector<CrashSnapshotTab> crash =
        ParseCrashSnapshotJson(L"{ \"tabs\": [ { \"path\": \"\", \"text\": \"first\", \"text\": \"second\" } ] }");
    ASSERT_EQ(crash.size(), 1u);
    EXPECT_EQ(crash[0].Text, L"first");

    EXPECT_EQ(ParseProjectFile(L"{ \"folder\": \"C:\\\\one\", \"folder\": \"C:\\\\two\" }").Folder, L"C:\\one");
    EXPECT_EQ(Bindings(ParseKeyBindings(L"[ { \"key\": \"F5\", \"command\": \"build\", \"command\": \"save\" } ]")), "F5=221;");
    EXPECT_EQ(Rules(ParseBuildRules(L"{ \"rules\": [ { \"ext\": [\"c\"], \"cmd\": \"cc\", \"cmd\": \"gcc\" } ] }")), ".c = cc;");
}

// Sound JSON of a shape the store does not have reads as a store without those members.
TEST(StoreJsonLevels, ValuesOfTheWrongKindAreAbsent) {
    EXPECT_EQ(Settings(L"[ { \"fontSize\": 20 } ]").EditorFontSize, 11);
    EXPECT_EQ(Settings(L"\"fontSize\": 20").EditorFontSize, 11);

    struct SessionCase {
        const wchar_t* Text;
        std::vector<std::wstring> Tabs;
    } sessions[] = {
        {L"[ { \"path\": \"a\" } ]", {}},
        {L"{ \"tabs\": { \"0\": { \"path\": \"a\" } } }", {}},
        {L"{ \"tabs\": [ \"C:\\\\a\", [ { \"path\": \"b\" } ], null, 3 ] }", {}},
        {L"{ \"tabs\": [ { \"path\": 5, \"text\": [\"x\"] }, { \"path\": \"\", \"text\": true } ] }", {L"|", L"|"}},
    };
    for (const SessionCase& c : sessions) {
        EXPECT_EQ(Paths(ParseSessionJson(c.Text)), c.Tabs) << Narrow(c.Text);
        EXPECT_EQ(ParseCrashSnapshotJson(c.Text).size(), c.Tabs.size()) << Narrow(c.Text);
    }
    const std::vector<CrashSnapshotTab> crash = ParseCrashSnapshotJson(
        L"{ \"tabs\": [ { \"path\": \"C:\\\\a\", \"text\": \"t\", \"cut\": \"true\", \"unread\": 1, \"encoding\": 2.0,"
        L" \"stamp\": 7, \"size\": -1 } ] }");
    ASSERT_EQ(crash.size(), 1u);
    EXPECT_EQ(crash[0].Cut, 0);
    EXPECT_EQ(crash[0].Encoding, -1);
    EXPECT_EQ(crash[0].Base.FileTime, 0u);
    EXPECT_EQ(crash[0].Base.FileUnread, 0);

    EXPECT_EQ(ParseProjectFile(L"[ \"folder\", \"C:\\\\p\" ]").HasFolder, 0);
    EXPECT_EQ(ParseProjectFile(L"{ \"folder\": \"C:\\\\p\", \"open_files\": \"C:\\\\a.txt\" }").Files.size(), 0u);

    EXPECT_EQ(Bindings(ParseKeyBindings(L"{ \"bindings\": [ { \"key\": \"F5\", \"command\": \"build\" } ] }")), "");
    EXPECT_EQ(Bindings(ParseKeyBindings(L"[ { \"key\": \"F5\", \"command\": 221 }, { \"key\": [\"F6\"], \"command\": \"build\" },"
                                        L" \"F7\", { \"key\": \"F8\", \"command\": \"220\" } ]")),
              "F8=220;");

    EXPECT_EQ(Rules(ParseBuildRules(L"[ { \"ext\": [\"py\"], \"cmd\": \"python\" } ]")), "");
    EXPECT_EQ(Rules(ParseBuildRules(L"{ \"rules\": { \"ext\": [\"py\"], \"cmd\": \"python\" } }")), "");
    EXPECT_EQ(Rules(ParseBuildRules(L"{ \"rules\": [ { \"ext\": \"py\", \"cmd\": \"python\" },"
                                    L" { \"ext\": [\"js\", 5, null], \"cmd\": [\"node\"] }, { \"ext\": [\"c\", 5], \"cmd\": \"cc\" } ] }")),
              ".c = cc;");
}

// A text that is not sound JSON keeps what was complete before the damage: the lists and the
// outermost object with what was complete in them, never an object cut short inside them.
TEST(StoreJsonDamage, WhatWasCompleteBeforeTheDamageIsKept) {
    struct Case {
        std::wstring Text;
        const char* Value;  // as the library writes it
        bool Whole;
    } cases[] = {
        {L"{ \"a\": 1, \"b\": [1, {\"c\": 2}, {\"d\": 3", "{\"a\":1,\"b\":[1,{\"c\":2}]}", false},
        {L"{ \"a\": 1, \"b\": {\"c\": [2", "{\"a\":1}", false},
        {L"{ \"a\": \"unclosed", "{}", false},
        {L"{ \"a\": 1, \"b\" 2, \"c\": 3 }", "{\"a\":1}", false},
        {L"[ 1, 2, ", "[1,2]", false},
        {L"{ \"a\": 1 } x", "{\"a\":1}", false},
        {L"{ \"a\": 1, }", "{\"a\":1}", false},
        {L"", "null", false},
        {L" \r\n\t", "null", false},
        {L"{ \"a\": 1e400 }", "{}", false},
        {L" \r\n\t{ \"a\" :\t[ ] } \r\n", "{\"a\":[]}", true},
        {L"\uFEFF{ \"a\": 1 }", "{\"a\":1}", true},  // a second byte-order mark
        {L"[ { \"a\": { \"a\": { } } } ]", "[{\"a\":{\"a\":{}}}]", true},
        {std::wstring(L"{ \"a\": \"") + wchar_t(0xD800) + L"\" }", "{\"a\":\"\xEF\xBF\xBD\"}", true},  // unpaired in the text
    };
    for (const Case& c : cases) {
        const StoreJson store = ReadStoreJson(c.Text);
        EXPECT_EQ(store.Value.dump(), c.Value) << Narrow(c.Text);
        EXPECT_EQ(store.Whole, c.Whole) << Narrow(c.Text);
        EXPECT_EQ(StoreTextReadWhole(c.Text), c.Whole) << Narrow(c.Text);
    }
    // Each store: the entries read whole before the damage.
    EXPECT_EQ(Bindings(ParseKeyBindings(L"[ { \"key\": \"F5\", \"command\": \"build\" }, { \"key\": \"F6\", \"command\": \"sa")),
              "F5=221;");
    EXPECT_EQ(Bindings(ParseKeyBindings(L"[ { \"key\": \"F5\", \"command\": \"build\" }, oops, { \"key\": \"F6\", \"command\": \"save\" } ]")),
              "F5=221;");
    EXPECT_EQ(Settings(L"{ \"fontSize\": 20, \"tabWidth\": 4 \"zoom\": 3 }").EditorTabWidth, 4);
    EXPECT_EQ(Settings(L"{ \"fontSize\": 20, \"tabWidth\": 4 \"zoom\": 3 }").Zoom, 0);
    EXPECT_EQ(ParseProjectFile(L"{ \"folder\": \"C:\\\\p\", \"open_files\": [ \"C:\\\\a\", \"C:\\\\b").Files,
              std::vector<std::wstring>{L"C:\\a"});
}
