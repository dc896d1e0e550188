// The window-free decisions of opening and reloading: how read bytes are shown, which tab
// already shows a path, the external-change question, and a hex cursor kept across a reload.
#include <gtest/gtest.h>

#include <set>

#include "documents/encoding.h"
#include "documents/open_save.h"
#include "base/paths.h"
#include "search/find_all.h"
#include "support/test_support.h"

static std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> bytes;
    for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
    return bytes;
}

TEST(WholeFileClassification, NulBytesWithoutUtf16MarkGoToTheHexView) {
    EXPECT_EQ(ClassifyWholeFileBytes({}), WholeFileText);
    EXPECT_EQ(ClassifyWholeFileBytes(Bytes({'a', 'b', '\n'})), WholeFileText);
    EXPECT_EQ(ClassifyWholeFileBytes(Bytes({0})), WholeFileHex);
    EXPECT_EQ(ClassifyWholeFileBytes(Bytes({'a', 'b', 0, 'c'})), WholeFileHex);
    EXPECT_EQ(ClassifyWholeFileBytes(Bytes({'a', 'b', 'c', 0})), WholeFileHex);
    EXPECT_EQ(ClassifyWholeFileBytes(Bytes({0xFF, 0xFE, 'a', 0})), WholeFileText);  // UTF-16 LE
    EXPECT_EQ(ClassifyWholeFileBytes(Bytes({0xFE, 0xFF, 0, 'a'})), WholeFileText);  // UTF-16 BE
    EXPECT_EQ(ClassifyWholeFileBytes(Bytes({0xFF, 0})), WholeFileHex);
    EXPECT_EQ(ClassifyWholeFileBytes(Bytes({0xEF, 0xBB, 0xBF, 0})), WholeFileHex);
}

TEST(OpenTabLookup, PathsMatchIgnoringCaseFirstTabWins) {
    std::vector<DocumentTab> tabs(3);
    tabs[0].Path = L"";
    tabs[1].Path = L"c:\\a\\X.TXT";
    tabs[2].Path = L"C:\\A\\x.txt";
    EXPECT_EQ(FindTabByPath(tabs, L"C:\\A\\x.txt"), 1);
    EXPECT_EQ(FindTabByPath(tabs, L"C:\\A\\y.txt"), -1);
    EXPECT_EQ(FindTabByPath(tabs, L"C:\\A\\x.txt.bak"), -1);
    // Other spellings of the same full path find the tab too.
    EXPECT_EQ(FindTabByPath(tabs, L"c:/a/x.txt"), 1);
    EXPECT_EQ(FindTabByPath(tabs, L"\\\\?\\C:\\A\\X.txt"), 1);
}

TEST(OpenTabLookup, FullPathsCompareWithoutSeparatorAndLengthPrefixDifferences) {
    struct Case {
        const wchar_t* A;
        const wchar_t* B;
        bool Same;
    } cases[] = {
        {L"C:\\proj\\src\\foo.h", L"C:\\proj\\src/foo.h", true},
        {L"C:\\proj\\foo.h", L"c:\\PROJ\\FOO.H", true},
        {L"C:\\proj\\foo.h", L"\\\\?\\C:\\proj\\foo.h", true},
        {L"\\\\srv\\share\\a.txt", L"\\\\?\\UNC\\srv\\share\\a.txt", true},
        {L"\\\\srv\\share\\a.txt", L"//srv/share/a.txt", true},
        {L"\\\\srv\\share\\a.txt", L"\\\\?\\unc\\SRV\\share\\a.txt", true},
        // Names that differ, or only look alike.
        {L"C:\\proj\\foo.h", L"C:\\proj\\foo.hh", false},
        {L"C:\\proj\\foo.h", L"D:\\proj\\foo.h", false},
        {L"\\\\?\\C:\\proj\\foo.", L"C:\\proj\\foo", false},  // literal trailing dot
        {L"\\\\?\\Volume{1}\\a.txt", L"Volume{1}\\a.txt", false},
        {L"\\\\?\\UNC\\", L"\\\\", false},
        {L"", L"C:\\a.txt", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameFilePath(c.A, c.B), c.Same) << Narrow(c.A) << " vs " << Narrow(c.B);
        EXPECT_EQ(SameFilePath(c.B, c.A), c.Same) << Narrow(c.B) << " vs " << Narrow(c.A);
    }
    // The form keeps the case it was given.
    EXPECT_EQ(PlainPathForm(L"\\\\?\\C:\\Proj/Foo.h"), L"C:\\Proj\\Foo.h");
}

// A file named like a device is reached only through the form the system takes as it stands.
TEST(DeviceNamedFiles, TheNamesAndTheFormThatReachesTheFile) {
    const struct {
        const wchar_t* Path;
        bool Device;
    } names[] = {
        {L"C:\\t\\nul.txt", true},   {L"C:\\t\\NUL", true},         {L"C:\\t\\con.h", true},
        {L"C:\\t\\Aux.c", true},     {L"C:\\t\\prn.tar.gz", true},  {L"C:\\t\\com1.log", true},
        {L"C:\\t\\lpt9", true},      {L"C:\\t\\nul .txt", true},    {L"nul.txt", true},
        {L"C:nul.txt", true},        {L"C:\\t\\CONOUT$", true},     {L"C:\\t/aux", true},
        {L"C:\\t\\null.txt", false}, {L"C:\\t\\com0.c", false},     {L"C:\\t\\com10", false},
        {L"C:\\t\\console.h", false}, {L"C:\\nul\\a.txt", false},   {L"C:\\t\\a.nul", false},
        {L"C:\\t\\", false},
    };
    for (const auto& c : names) EXPECT_EQ(LeafNamesDevice(c.Path), c.Device) << Narrow(c.Path);

    const struct {
        const wchar_t* Path;
        const wchar_t* Long;
    } forms[] = {
        {L"C:\\t\\nul.txt", L"\\\\?\\C:\\t\\nul.txt"},
        {L"z:/t/con.h", L"\\\\?\\z:\\t\\con.h"},
        {L"\\\\srv\\share\\aux.c", L"\\\\?\\UNC\\srv\\share\\aux.c"},
        // Already in that form, or not full, or with names only the plain form resolves.
        {L"\\\\?\\C:\\t\\nul.txt", L"\\\\?\\C:\\t\\nul.txt"},
        {L"\\\\.\\nul", L"\\\\.\\nul"},
        {L"t\\nul.txt", L"t\\nul.txt"},
        {L"C:nul.txt", L"C:nul.txt"},
        {L"C:\\t\\..\\nul.txt", L"C:\\t\\..\\nul.txt"},
        {L"C:\\t\\.\\nul.txt", L"C:\\t\\.\\nul.txt"},
        {L"C:\\t\\\\nul.txt", L"C:\\t\\\\nul.txt"},
        {L"", L""},
    };
    for (const auto& c : forms) {
        EXPECT_EQ(LongPathForm(c.Path), c.Long) << Narrow(c.Path);
        // Either form names the same file for the tabs.
        if (c.Path[0]) {
            EXPECT_TRUE(SameFilePath(LongPathForm(c.Path), c.Path)) << Narrow(c.Path);
        }
    }
    // A tab on the file and the walk's listing of it are one file to find in files.
    EXPECT_EQ(FoldPathKey(L"\\\\?\\C:\\T\\nul.txt"), FoldPathKey(L"c:\\t\\NUL.TXT"));
}

// Names ending in a dot or a blank are reached as they stand where such a file or folder exists;
// a new name is trimmed as the system reads it. Device names are always files.
TEST(ProgramPaths, FormOfAFullPathByTheNamesInIt) {
    const std::set<std::wstring> existing = {
        L"\\\\?\\C:\\t\\dot.", L"\\\\?\\C:\\t\\blank ", L"\\\\?\\C:\\odd.", L"\\\\?\\C:\\odd.\\in.txt.",
        L"\\\\?\\UNC\\srv\\share\\x\\dot.",
    };
    const auto exists = [&](const std::wstring& path) { return existing.count(path) != 0; };
    const struct {
        const wchar_t* Full;
        const wchar_t* Form;
    } cases[] = {
        {L"C:\\t\\notes.txt", L"C:\\t\\notes.txt"},
        {L"C:/t//sub/./../notes.txt", L"C:\\t\\notes.txt"},
        {L"C:\\t\\..\\..\\notes.txt", L"C:\\notes.txt"},  // never above the root
        {L"C:\\t\\nul.txt", L"\\\\?\\C:\\t\\nul.txt"},
        {L"C:\\t\\dot.", L"\\\\?\\C:\\t\\dot."},
        {L"C:\\t\\blank ", L"\\\\?\\C:\\t\\blank "},
        {L"C:\\t\\new.txt. ", L"C:\\t\\new.txt"},              // nothing of that name: as the system reads it
        {L"C:\\t\\nul.txt.", L"\\\\?\\C:\\t\\nul.txt"},        // and a device name after the trim is a file
        {L"C:\\odd.\\new.txt", L"\\\\?\\C:\\odd.\\new.txt"},   // a new file in a folder of such a name
        {L"C:\\odd.\\in.txt.", L"\\\\?\\C:\\odd.\\in.txt."},
        {L"C:\\odd.\\other.txt.", L"\\\\?\\C:\\odd.\\other.txt"},
        {L"C:\\gone.\\a.txt", L"C:\\gone\\a.txt"},
        {L"\\\\srv\\share\\x\\dot.", L"\\\\?\\UNC\\srv\\share\\x\\dot."},
        {L"//srv/share/x/a.txt", L"\\\\srv\\share\\x\\a.txt"},
        {L"C:\\nul\\a.txt", L"C:\\nul\\a.txt"},  // only the last name can be a device
        {L"C:\\t\\dir\\", L"C:\\t\\dir\\"},
    };
    for (const auto& c : cases) {
        const std::wstring full = NormalizeFullPath(c.Full);
        EXPECT_EQ(ProgramFormOfFullPath(full, exists), c.Form) << Narrow(c.Full);
        EXPECT_EQ(PlainFormReachesFile(c.Form), std::wstring(c.Form).rfind(L"\\\\?\\", 0) != 0) << Narrow(c.Form);
    }
    EXPECT_EQ(ProgramFormOfFullPath(L"relative\\nul.txt", exists), L"relative\\nul.txt") << "not full: as it is";
    EXPECT_FALSE(NameEndsInDotOrBlank(L".."));
    EXPECT_FALSE(NameEndsInDotOrBlank(L"."));
    EXPECT_TRUE(NameEndsInDotOrBlank(L"..."));
    // The user reads the plain form.
    EXPECT_EQ(PlainPathForm(L"\\\\?\\C:\\t\\nul.txt"), L"C:\\t\\nul.txt");

    // Made full against a folder; "\\?\" and "\\.\" paths are taken as they stand.
    EXPECT_EQ(ProgramPath(L"sub\\a.txt", L"D:\\deep\\folder"), L"D:\\deep\\folder\\sub\\a.txt");
    EXPECT_EQ(ProgramPath(L"..\\con.h", L"D:\\deep\\folder\\"), L"\\\\?\\D:\\deep\\con.h");
    EXPECT_EQ(ProgramPath(L"\\root.txt", L"\\\\srv\\share\\dir"), L"\\\\srv\\share\\root.txt");
    EXPECT_EQ(ProgramPath(L"\\\\?\\C:\\t\\..\\x."), L"\\\\?\\C:\\t\\..\\x.");
    EXPECT_EQ(ProgramPath(L"\\\\.\\nul"), L"\\\\.\\nul");
    EXPECT_EQ(ProgramPath(L""), L"");
}

TEST(ExternalChangeQuestion, WordingAndWhenToAsk) {
    struct Question {
        const wchar_t* path;
        uint64_t size;
        int modified;
        const wchar_t* text;
    };
    const Question questions[] = {
        {L"C:\\d\\a.txt", 10, 0, L"File has been modified externally:\nC:\\d\\a.txt\nReload?"},
        {L"a", 209715200, 0, L"File has been modified externally:\na\nReload?"},
        {L"a", 209715201, 0, L"File has been modified externally:\na\nThe buffer is large. Reload anyway?"},
        {L"a", 10, 1,
         L"File has been modified externally:\na\nReloading will discard the unsaved changes in this tab.\nReload?"},
        {L"a", 209715201, 1,
         L"File has been modified externally:\na\nReloading will discard the unsaved changes in this tab.\n"
         L"The buffer is large. Reload anyway?"},
    };
    for (const Question& q : questions)
        EXPECT_EQ(ExternalChangeQuestion(q.path, q.size, q.modified), q.text) << q.size << " " << q.modified;
    // Over unsaved edits Enter answers No.
    EXPECT_EQ(ExternalChangeQuestionType(0), static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));
    EXPECT_EQ(ExternalChangeQuestionType(1), static_cast<UINT>(MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2));

    struct Case {
        int autoReload, modified;
        uint64_t size;
        bool asks;
    };
    const Case cases[] = {
        {0, 0, 10, true},  {1, 0, 10, false}, {1, 1, 10, true},
        {1, 0, 209715200, false}, {1, 0, 209715201, true}, {0, 1, 209715201, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExternalChangeNeedsQuestion(c.autoReload, c.modified, c.size), c.asks)
            << c.autoReload << c.modified << " " << c.size;
}

TEST(ExternalChangeQuestion, ADeclinedChangeIsNotAskedAboutAgainOverTheSameEdits) {
    DocumentTab tab;
    tab.FileTime = 100;
    tab.FileSize = 5;
    tab.Modified = 1;
    EXPECT_FALSE(ExternalChangeDeclinedBefore(tab, 200, 7));
    DeclineExternalChange(tab, 200, 7);
    EXPECT_EQ(tab.FileTime, 100u);  // the save still compares with the stamp the tab read
    struct Case {
        const char* name;
        uint64_t time, size, tabTime;
        int modified;
        bool declined;
    };
    const Case cases[] = {
        {"the same change", 200, 7, 100, 1, true},
        {"written again later", 300, 7, 100, 1, false},
        {"the same time, another size", 200, 8, 100, 1, false},
        {"the edits are gone", 200, 7, 100, 0, false},
        {"the tab took a new stamp since", 200, 7, 150, 1, false},
    };
    for (const Case& c : cases) {
        tab.FileTime = c.tabTime;
        tab.Modified = c.modified;
        EXPECT_EQ(ExternalChangeDeclinedBefore(tab, c.time, c.size), c.declined) << c.name;
    }
    DocumentTab fresh;  // nothing declined yet, whatever the stamps
    fresh.Modified = 1;
    EXPECT_FALSE(ExternalChangeDeclinedBefore(fresh, 0, 0));
}

TEST(HexCursorAfterReload, ClampedToTheNewSize) {
    DocumentTab tab;
    tab.Hex.Cursor = 100;
    tab.Hex.CursorLowNibble = 1;
    tab.Hex.FirstRow = 6;
    ClampHexCursor(tab, 10);
    EXPECT_EQ(tab.Hex.Cursor, 9);
    EXPECT_EQ(tab.Hex.CursorLowNibble, 0);
    EXPECT_EQ(tab.Hex.FirstRow, 0);

    tab.Hex.Cursor = 5;
    tab.Hex.CursorLowNibble = 1;
    ClampHexCursor(tab, 10);  // still inside: kept
    EXPECT_EQ(tab.Hex.Cursor, 5);
    EXPECT_EQ(tab.Hex.CursorLowNibble, 1);

    ClampHexCursor(tab, 0);
    EXPECT_EQ(tab.Hex.Cursor, 0);
    EXPECT_EQ(tab.Hex.FirstRow, 0);

    tab.Hex.Cursor = 40;
    tab.Hex.FirstRow = 2;
    ClampHexCursor(tab, 1000);
    EXPECT_EQ(tab.Hex.Cursor, 40);
    EXPECT_EQ(tab.Hex.FirstRow, 2);

    // A mapped file of many GiB keeps the whole offset.
    tab.Hex.Cursor = int64_t(6) << 30;
    tab.Hex.FirstRow = int64_t(6) << 26;
    ClampHexCursor(tab, (5ull << 30) + 8);
    EXPECT_EQ(tab.Hex.Cursor, (int64_t(5) << 30) + 7);
    EXPECT_EQ(tab.Hex.FirstRow, int64_t(5) << 26);
    tab.Hex.Cursor = (int64_t(4) << 30) + 3;
    ClampHexCursor(tab, 5ull << 30);
    EXPECT_EQ(tab.Hex.Cursor, (int64_t(4) << 30) + 3);
}

TEST(Utf8FallbackBytes, TheMarkIsSkippedSoTheSaveDoesNotDoubleIt) {
    EXPECT_EQ(Utf8BytesToShowOffset(Bytes({0xEF, 0xBB, 0xBF, 'a'}), EncodingUtf8Bom), 3u);
    EXPECT_EQ(Utf8BytesToShowOffset(Bytes({0xEF, 0xBB, 0xBF, 'a'}), EncodingUtf8), 0u);
    EXPECT_EQ(Utf8BytesToShowOffset(Bytes({'a', 'b', 'c'}), EncodingUtf8Bom), 0u);
}

TEST(PathText, DirectoryPartAndPlaceholder) {
    EXPECT_EQ(GetDirectoryPart(L"C:\\a\\b.txt"), L"C:\\a");
    EXPECT_EQ(GetDirectoryPart(L"C:/a/b/c.txt"), L"C:/a/b");
    EXPECT_EQ(GetDirectoryPart(L"b.txt"), L"");
    EXPECT_EQ(FillPlaceholder(L"Save %s?", L"x.txt"), L"Save x.txt?");
    EXPECT_EQ(FillPlaceholder(L"Save %s?", L"100%s"), L"Save 100%s?");  // the title is not read as a format
    EXPECT_EQ(FillPlaceholder(L"no slot", L"x"), L"no slot");
}

TEST(CaseRename, TheFileIsWhereItsLastSuccessfulMoveLeftIt) {
    struct Case {
        bool Aside, Onward, Back;
        CaseRenameOutcome Outcome;
    } cases[] = {
        {false, false, false, CaseRenameOutcome::KeptName},
        {true, true, false, CaseRenameOutcome::Renamed},
        {true, false, true, CaseRenameOutcome::KeptName},
        {true, false, false, CaseRenameOutcome::AtTemporaryName},  // the tab follows it there
    };
    for (const Case& c : cases)
        EXPECT_EQ(JudgeCaseRename(c.Aside, c.Onward, c.Back), c.Outcome) << c.Aside << c.Onward << c.Back;
}
