// Files whose names the plain form of a path does not reach (named like a device, ending in a dot
// or a blank) open, reload, save and take a Save As as themselves, with real editors and files.
#include "tab_window_fixture.h"

#include "base/paths.h"
#include "documents/settings.h"
#include "search/quick_open.h"
#include "ui/recent_files_menu.h"
#include "ui/side_bar.h"

using OddNamesWindowTest = TabWindowTest;

namespace {

// Where the file of that very name lies, as the walk of a folder lists it and the system reaches it.
std::wstring Literal(const std::wstring& path) { return LongPathForm(path); }

void TypeAtStart(HWND editor, const char* text) {
    SendMessageW(editor, SCI_GOTOPOS, 0, 0);
    for (const char* p = text; *p; ++p) SendMessageW(editor, WM_CHAR, static_cast<unsigned char>(*p), 1);
}

}  // namespace

TEST_F(OddNamesWindowTest, OpenReloadAndSaveReachTheFileOfThatVeryName) {
    // Each beside a file of the name the plain form would reach instead, where there can be one.
    const struct {
        const wchar_t* Name;
        const wchar_t* PlainTwin;
    } names[] = {
        {L"notes.", L"notes"},
        {L"draft ", L"draft"},
        {L"nul.txt", nullptr},
        {L"con.h", nullptr},
        {L"odd.\\inside.txt", nullptr},
    };
    CreateDirectoryW(Literal(PathIn(L"odd.")).c_str(), nullptr);
    for (const auto& n : names) {
        SCOPED_TRACE(Narrow(n.Name));
        const std::wstring shown = PathIn(n.Name);  // as a folder walk or the shell gives it
        WriteFileBytes(Literal(shown), "first\n");
        if (n.PlainTwin) WriteFileBytes(PathIn(n.PlainTwin), "twin\n");

        OpenFileInTab(shown);
        ASSERT_GE(ActiveTabIndex, 0);
        DocumentTab& tab = DocumentTabs[ActiveTabIndex];
        EXPECT_EQ(EditorBytes(tab.Editor), "first\n");
        EXPECT_EQ(tab.Title, PathLeafName(shown));
        EXPECT_EQ(PlainPathForm(tab.Path), shown);
        EXPECT_TRUE(Boxes.empty());
        // The recent files keep the form that reaches the file and show the plain one.
        ASSERT_FALSE(CurrentSettings.RecentFiles.empty());
        EXPECT_EQ(CurrentSettings.RecentFiles.front(), tab.Path);
        EXPECT_EQ(RecentFilesSubmenuEntries(CurrentSettings.RecentFiles, L"-", L"+").front().Label, L"1 " + shown);

        TypeAtStart(tab.Editor, "x");
        SaveDocument(ActiveTabIndex, 0);
        EXPECT_EQ(DocumentTabs[ActiveTabIndex].Modified, 0);
        EXPECT_EQ(ReadFileBytes(Literal(shown)), "xfirst\n");
        if (n.PlainTwin) {
            EXPECT_EQ(ReadFileBytes(PathIn(n.PlainTwin)), "twin\n");
        }
        EXPECT_FALSE(FileExists(Literal(shown + L".vyrtmp")));

        WriteFileBytes(Literal(shown), "second\n");
        ConfirmAndReloadTab(ActiveTabIndex);
        EXPECT_EQ(EditorBytes(DocumentTabs[ActiveTabIndex].Editor), "second\n");

        // Any spelling of it finds the same tab.
        const size_t count = DocumentTabs.size();
        OpenFileInTab(Literal(shown));
        EXPECT_EQ(DocumentTabs.size(), count);
    }
    if (const size_t count = DocumentTabs.size(); count) {
        // A name ending in a dot that no file has is the plain one, as the system reads it.
        OpenFileInTab(PathIn(L"notes.txt."));
        EXPECT_EQ(DocumentTabs.size(), count + 1);
        EXPECT_EQ(DocumentTabs.back().Path, PathIn(L"notes.txt"));
    }
}

TEST_F(OddNamesWindowTest, SaveAsWritesTheNamedFileAndAsksOnlyWhenOneIsThere) {
    WriteFileBytes(Literal(PathIn(L"kept.")), "kept\n");
    WriteFileBytes(PathIn(L"kept"), "the plain twin\n");
    const struct {
        const char* Case;
        const wchar_t* Chosen;  // as the dialog gives it
        int Answer;
        bool Asked;
        const wchar_t* Written;  // the file that then holds the text, none when nothing is written
    } cases[] = {
        {"a device name, no file there", L"nul.txt", IDNO, false, L"nul.txt"},
        {"an existing name ending in a dot, No", L"kept.", IDNO, true, nullptr},
        {"an existing name ending in a dot, Yes", L"kept.", IDYES, true, L"kept."},
        {"a new name ending in blanks: the system's name", L"fresh.txt  ", IDNO, false, L"fresh.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        OpenNewTab(L"", Host);
        DocumentTab& tab = DocumentTabs[ActiveTabIndex];
        TypeAtStart(tab.Editor, "typed\n");
        tab.Modified = 1;  // the stand-in main window takes no save-point notifications
        Boxes.clear();
        ReplaceQuestions.clear();
        ReplaceAnswer = c.Answer;
        SaveDialogChoice = [&] { return PathIn(c.Chosen); };
        SaveDocument(ActiveTabIndex, 1);
        EXPECT_TRUE(Boxes.empty());
        EXPECT_EQ(ReplaceQuestions.size(), c.Asked ? 1u : 0u);
        if (c.Asked && !ReplaceQuestions.empty()) {
            EXPECT_EQ(ReplaceQuestions[0], PathIn(c.Chosen) + L" already exists.\nDo you want to replace it?");
        }
        const DocumentTab& saved = DocumentTabs[ActiveTabIndex];
        if (c.Written) {
            EXPECT_EQ(saved.Modified, 0);
            EXPECT_EQ(ReadFileBytes(Literal(PathIn(c.Written))), "typed\n");
            EXPECT_EQ(PlainPathForm(saved.Path), PathIn(c.Written));
            EXPECT_EQ(saved.Title, std::wstring(c.Written));
            EXPECT_FALSE(FileExists(Literal(PathIn(c.Written)) + L".vyrtmp"));
        } else {
            EXPECT_EQ(saved.Modified, 1);
            EXPECT_TRUE(saved.Path.empty());
        }
        EXPECT_EQ(ReadFileBytes(PathIn(L"kept")), "the plain twin\n");
    }
    EXPECT_EQ(ReadFileBytes(Literal(PathIn(L"kept."))), "typed\n");
}

// A folder whose name ends in a dot is listed by the side bar and go to file, and its files open.
TEST_F(OddNamesWindowTest, TheSideBarAndGoToFileListAFolderWhoseNameEndsInADot) {
    ASSERT_TRUE(CreateDirectoryW(Literal(PathIn(L"odd.")).c_str(), nullptr));
    WriteFileBytes(Literal(PathIn(L"odd.\\inside.txt")), "inside\n");
    std::vector<FolderNode> rows;
    AppendFolderChildren(rows, Folder, 0, {PathIn(L"odd.")});
    std::wstring listed;
    for (const FolderNode& row : rows)
        if (!row.IsFolder && row.Depth == 1) listed = row.Path;
    ASSERT_EQ(listed, PathIn(L"odd.\\inside.txt"));
    OpenFileInTab(listed);
    ASSERT_GE(ActiveTabIndex, 0);
    EXPECT_EQ(EditorBytes(DocumentTabs[ActiveTabIndex].Editor), "inside\n");
    const std::vector<std::wstring> found = CollectGoToFilePaths(Folder, L"inside");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(PlainPathForm(found[0]), PathIn(L"odd.\\inside.txt"));
}
