// build.json's rules, the command chosen for a file, macro expansion and the panel's text.
#include <gtest/gtest.h>

#include "editor/languages.h"
#include "support/test_support.h"
#include "tools/build_runner.h"

namespace {

std::string Describe(const std::vector<BuildRule>& rules) {
    std::string out;
    for (const BuildRule& r : rules) {
        out += "[";
        for (size_t i = 0; i < r.Extensions.size(); ++i) out += (i ? " " : "") + Narrow(r.Extensions[i]);
        out += "]=" + Narrow(r.CommandTemplate) + ";";
    }
    return out;
}

}  // namespace

TEST(BuildRules, ReaderTakesWhatItCanAndSkipsTheRest) {
    struct Case {
        const wchar_t* Text;
        const char* Rules;
    } cases[] = {
        {L"", ""},
        {L"rules", ""},  // no quoted key
        {L"{\"rules\": [{\"ext\": [\"c\", \".h\"], \"cmd\": \"cc $(file)\"}]}", "[.c .h]=cc $(file);"},
        // Entries keep their case; empty entries and lone dots are dropped.
        {L"{\"rules\":[{\"ext\":[\"CPP\",\"\",\".\",\"x\"],\"cmd\":\"a\"}]}", "[.CPP .x]=a;"},
        // A rule whose entries are all dropped, or without a command, is not kept.
        {L"{\"rules\":[{\"ext\":[\"\",\".\"],\"cmd\":\"a\"},{\"ext\":[\"b\"]},{\"ext\":[\"c\"],\"cmd\":\"c\"}]}",
         "[.c]=c;"},
        // Braces inside a command belong to it, wherever the command stands in its object.
        {L"{\"rules\":[{\"ext\":[\"sh\"],\"cmd\":\"echo }\"},{\"ext\":[\"z\"],\"cmd\":\"zz\"}]}", "[.sh]=echo };[.z]=zz;"},
        {L"{\"rules\":[{\"ext\":[\"ps1\"],\"cmd\":\"pwsh -c { ls } | more\"}]}", "[.ps1]=pwsh -c { ls } | more;"},
        {L"{\"rules\":[{\"cmd\":\"pwsh -c \\\"& { $(file) }\\\"\", \"ext\":[\"ps1\"]},{\"ext\":[\"z\"],\"cmd\":\"}\"}]}",
         "[.ps1]=pwsh -c \"& { $(file) }\";[.z]=};"},
        // A file cut short keeps the rules read whole, not the one cut.
        {L"{\"rules\":[{\"ext\":[\"c\"],\"cmd\":\"cc\"},", "[.c]=cc;"},
        {L"{\"rules\":[{\"ext\":[\"c\"],\"cmd\":\"cc\"},{\"ext\":[\"d\"],\"cmd\":\"dd\"", "[.c]=cc;"},
        // Brackets in strings do not close the array; nested arrays do not either.
        {L"{\"rules\":[{\"ext\":[\"c\"],\"cmd\":\"a ] b\"}]}", "[.c]=a ] b;"},
        {L"{\"rules\":[{\"ext\":[\"md\"],\"cmd\":\"type \\\"$(file)\\\"\"}]}", "[.md]=type \"$(file)\";"},
        // As a JSON tool writes the command: characters spelled as four-digit escapes.
        {L"{\"rules\":[{\"ext\":[\"c\"],\"cmd\":\"cc \\u0022$(file)\\u0022 \\u0026\\u0026 a\"}]}",
         "[.c]=cc \"$(file)\" && a;"},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(ParseBuildRules(c.Text)), c.Rules) << Narrow(c.Text);
}

TEST(BuildRules, DefaultTextIsTheEightLinesAndReadsAsFourRules) {
    const std::wstring text = DefaultBuildConfigText;
    EXPECT_EQ(text.size(), 305u);
    const std::string expected =
        "{\n"
        "  \"rules\": [\n"
        "    { \"ext\": [\"cpp\", \"cc\", \"c\"], \"cmd\": \"g++ -O2 \\\"$(file)\\\" -o \\\"$(exe)\\\" && \\\"$(exe)\\\"\" },\n"
        "    { \"ext\": [\"py\"],  \"cmd\": \"python \\\"$(file)\\\"\" },\n"
        "    { \"ext\": [\"js\"],  \"cmd\": \"node \\\"$(file)\\\"\" },\n"
        "    { \"ext\": [\"cs\"],  \"cmd\": \"csc /nologo /out:\\\"$(exe)\\\" \\\"$(file)\\\" && \\\"$(exe)\\\"\" }\n"
        "  ]\n"
        "}\n";
    EXPECT_EQ(Narrow(text), expected);
    EXPECT_EQ(Describe(ParseBuildRules(text)),
              "[.cpp .cc .c]=g++ -O2 \"$(file)\" -o \"$(exe)\" && \"$(exe)\";[.py]=python \"$(file)\";"
              "[.js]=node \"$(file)\";[.cs]=csc /nologo /out:\"$(exe)\" \"$(file)\" && \"$(exe)\";");
}

TEST(BuildRules, CommandComesFromTheFirstMatchingRuleElseTheLanguage) {
    const std::vector<BuildRule> rules = ParseBuildRules(
        L"{\"rules\":[{\"ext\":[\"CPP\"],\"cmd\":\"upper\"},{\"ext\":[\"cpp\"],\"cmd\":\"first\"},"
        L"{\"ext\":[\".cpp\",\"bat\"],\"cmd\":\"second\"}]}");
    struct Case {
        const wchar_t* Path;
        int Language;
        const wchar_t* Command;
    } cases[] = {
        {L"C:\\src\\a.cpp", LangCpp, L"first"},
        {L"C:\\src\\A.CPP", LangCpp, L"first"},  // the file's extension is folded, entries are not
        {L"C:\\src\\run.bat", LangPlainText, L"second"},
        {L"C:\\my.dir\\Makefile", LangPlainText, L"type \"$(file)\""},  // no dot in the name
        {L"C:\\x\\a.c", LangCpp, L"g++ -O2 \"$(file)\" -o \"$(exe)\" && \"$(exe)\""},
        {L"C:\\x\\a.cs", LangCSharp, L"csc /nologo /out:\"$(exe)\" \"$(file)\" && \"$(exe)\""},
        {L"C:\\x\\a.py", LangPython, L"python \"$(file)\""},
        {L"C:\\x\\a.ts", LangJsTs, L"node \"$(file)\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(ChooseBuildCommand(rules, c.Path, c.Language)), Narrow(c.Command)) << Narrow(c.Path);
    // A file without rules: Python runs its default.
    EXPECT_EQ(Narrow(ChooseBuildCommand(ParseBuildRules(L"{}"), L"C:\\a.py", LangPython)), "python \"$(file)\"");
}

TEST(BuildRules, MacrosExpandToPartsOfThePath) {
    const std::wstring all = L"$(file)|$(dir)|$(name)|$(namenoext)|$(exe)";
    struct Case {
        const wchar_t* Path;
        const wchar_t* Template;
        const wchar_t* Expanded;
    } cases[] = {
        {L"C:\\src\\main.cpp", all.c_str(), L"C:\\src\\main.cpp|C:\\src|main.cpp|main|C:\\src\\main.exe"},
        {L"C:\\src\\my.app\\main", all.c_str(), L"C:\\src\\my.app\\main|C:\\src\\my.app|main|main|C:\\src\\my.app\\main.exe"},
        {L"C:\\home\\.bashrc", all.c_str(), L"C:\\home\\.bashrc|C:\\home|.bashrc||C:\\home\\.exe"},
        {L"C:/x/a.b.c", L"$(exe) $(exe)", L"C:/x/a.b.exe C:/x/a.b.exe"},
        {L"noslash.txt", L"[$(dir)]", L"[]"},
        // A path holding a later macro's text is expanded again by that macro's pass.
        {L"C:\\d\\$(dir).c", L"$(file)", L"C:\\d\\C:\\d.c"},
        // A '%' reaches the command interpreter quoted, so it cannot read a variable out of it.
        {L"C:\\a%PATH%b\\x.bat", L"\"$(file)\"", L"\"C:\\a\"%\"PATH\"%\"b\\x.bat\""},
        {L"C:\\100%\\x.c", L"$(dir)", L"C:\\100\"%\""},
        // A '^' reaches "call" as two carets outside quotes, which it doubles and reads back to one.
        {L"C:\\a^b.py", L"python \"$(file)\"", L"python \"C:\\a\"^^\"b.py\""},
        {L"C:\\a^b.py", L"python $(file)", L"python C:\\a^^b.py"},
        {L"C:\\a^b.py", L"\"$(exe)\" $(name) \"x\" \"$(namenoext)\"",
         L"\"C:\\a\"^^\"b.exe\" a^^b.py \"x\" \"a\"^^\"b\""},
        // A caret-escaped quote in the command does not open quotes.
        {L"C:\\a^b.py", L"echo ^\"$(name)", L"echo ^\"a^^b.py"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(ExpandBuildMacros(c.Template, c.Path)), Narrow(c.Expanded)) << Narrow(c.Path);
    // An interpreter whose "call" leaves quoted carets alone gets them as they are there.
    const Case single[] = {
        {L"C:\\a^b.py", L"python \"$(file)\"", L"python \"C:\\a^b.py\""},
        {L"C:\\a^b.py", L"python $(file)", L"python C:\\a^^b.py"},
        {L"C:\\a%^b.py", L"\"$(name)\"", L"\"a\"%\"^b.py\""},
    };
    for (const Case& c : single)
        EXPECT_EQ(Narrow(ExpandBuildMacros(c.Template, c.Path, false)), Narrow(c.Expanded)) << Narrow(c.Template);
    EXPECT_EQ(Narrow(BuildCommandLine(L"x")), "cmd /c call x 2>&1");
}

TEST(BuildRules, StartFailureTextHoldsALongCommandWhole) {
    const std::wstring command(40000, L'x');
    const std::wstring text = BuildStartFailureText(87, command);
    EXPECT_EQ(text.substr(0, 18), L"\u6784\u5efa\u547d\u4ee4\u542f\u52a8\u5931\u8d25 (\u9519\u8bef\u7801 87)\n");
    EXPECT_EQ(text.substr(text.size() - command.size()), command);
}

TEST(BuildRules, PanelTextAndTheTailOfALongOutput) {
    EXPECT_EQ(Narrow(BuildPanelText(L"", false, L"(none)", L"(cancel)\n")), "(none)");
    EXPECT_EQ(Narrow(BuildPanelText(L"", true, L"(none)", L"(cancel)\n")), "(cancel)\n(none)");
    EXPECT_EQ(Narrow(BuildPanelText(L"out", true, L"(none)", L"(cancel)\n")), "(cancel)\nout");

    struct Case {
        std::string Tail;
        size_t Start;
    } cases[] = {
        {"rest of a line\nnext\n", 15},      // the cut line is dropped
        {"\xA9\xE2\x82\xAC no line feed", 1},  // a cut character is dropped
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildOutputTailStart(std::vector<uint8_t>(c.Tail.begin(), c.Tail.end())), c.Start) << c.Tail;
    EXPECT_EQ(Narrow(BuildOutputTruncatedNote(16, 40)), "(Output truncated: showing the last 16 of 40 bytes)\n");
}

TEST(BuildRules, ABuildSavesTheBuiltTabFirstThenEveryOtherEditedFileButNoOtherUntitledTab) {
    const auto tab = [](const wchar_t* path, int modified) {
        DocumentTab t;
        t.Path = path;
        t.Modified = modified;
        return t;
    };
    std::vector<DocumentTab> tabs;
    tabs.push_back(tab(L"C:\\p\\a.c", 1));
    tabs.push_back(tab(L"", 1));  // untitled, edited
    tabs.push_back(tab(L"C:\\p\\b.c", 0));
    tabs.push_back(tab(L"C:\\p\\main.c", 1));
    tabs.push_back(tab(L"C:\\p\\c.h", 1));
    struct Case {
        int Active;
        std::vector<int> Saved;
    } cases[] = {
        {3, {3, 0, 4}},     // the built tab first, then the others in tab order
        {2, {0, 3, 4}},     // the built tab has nothing unsaved
        {1, {1, 0, 3, 4}},  // the built tab is untitled: it is named first
        {-1, {0, 3, 4}},
    };
    for (const Case& c : cases) EXPECT_EQ(TabsToSaveBeforeBuild(tabs, c.Active), c.Saved) << c.Active;
    EXPECT_TRUE(TabsToSaveBeforeBuild({}, 0).empty());
}
