// Opening project files written by hand: entries relative to the project file's folder.
#include "tab_window_fixture.h"

#include "base/general_messages.h"
#include "documents/session.h"
#include "ui/commands.h"
#include "documents/settings.h"
#include "ui/commands.h"
#include "ui/side_bar.h"

namespace {

// Points the settings folder at the test's folder. After each test it restores the opened folder,
// the side-bar visibility, the settings cache and the expanded folders.
class ProjectFileTest : public TabWindowTest {
protected:
    std::wstring SavedSettingsFolder, SavedOpenedFolder;
    int SavedCached = 0, SavedSideBar = 0;

    void SetUp() override {
        TabWindowTest::SetUp();
        SavedSettingsFolder = CachedSettingsFolder;
        SavedCached = SettingsFolderCached;
        CachedSettingsFolder = Folder + L"\\";  // the opened folder is kept in ui.ini
        SettingsFolderCached = 1;
        SavedOpenedFolder = OpenedFolder;
        SavedSideBar = UiIni.SideBarVisible;
    }
    void TearDown() override {
        OpenedFolder = SavedOpenedFolder;
        UiIni.SideBarVisible = SavedSideBar;
        // Cleared so that folders expanded during one test do not carry over into the next.
        ExpandedFolders.clear();
        CachedSettingsFolder = SavedSettingsFolder;
        SettingsFolderCached = SavedCached;
        TabWindowTest::TearDown();
    }
};

}  // namespace

// The project's "folder" of "." resolves to the project file's own folder, proj. Among the
// entries, "src" names a folder and opens no tab. "../b.txt" climbs to the parent folder, and the
// last entry is absolute. The three files open in the listed order.
TEST_F(ProjectFileTest, RelativeEntriesAreTakenFromTheProjectFilesFolder) {
    CreateDirectoryW(PathIn(L"proj").c_str(), nullptr);
    CreateDirectoryW(PathIn(L"proj\\src").c_str(), nullptr);
    const std::wstring a = WriteFile(L"proj\\src\\a.txt", "a");
    const std::wstring b = WriteFile(L"b.txt", "b");
    const std::wstring c = WriteFile(L"c.txt", "c");
    std::string cUtf8;
    // Each backslash is doubled so the path forms a valid JSON string.
    for (wchar_t ch : c) {
        if (ch == L'\\') cUtf8 += "\\\\";
        else cUtf8 += static_cast<char>(ch);  // the temporary folder's path is ASCII
    }
    // In the C++ literal, "\\\\" puts two backslashes into the file, which JSON reads as one.
    const std::wstring project = WriteFile(L"proj\\p.tarvelo",
                                           "{\n  \"folder\": \".\",\n  \"open_files\": [\n    \"src\\\\a.txt\",\n"
                                           "    \"src\",\n    \"../b.txt\",\n    \"" + cUtf8 + "\"\n  ]\n}\n");
    OpenProjectFile(project);
    EXPECT_TRUE(Boxes.empty()) << "a listed folder is passed over, as in a drop, not reported as unreadable";
    EXPECT_EQ(OpenedFolder, PathIn(L"proj"));
    ASSERT_EQ(DocumentTabs.size(), 3u);
    EXPECT_EQ(DocumentTabs[0].Path, a);
    EXPECT_EQ(EditorBytes(DocumentTabs[0].Editor), "a");
    EXPECT_EQ(DocumentTabs[1].Path, b) << "a parent folder and forward slashes";
    EXPECT_EQ(DocumentTabs[2].Path, c) << "an absolute entry stays as written";
}

// Saving to a writable path reports success. A path whose folder does not exist, or that names a
// folder, reports that it cannot save.
TEST_F(ProjectFileTest, AProjectThatCannotBeWrittenOrReadIsSaidSo) {
    const std::wstring file = WriteFile(L"a.txt", "a");
    OpenFileInTab(file);
    ASSERT_EQ(DocumentTabs.size(), 1u);
    struct Case {
        const char* Name;
        std::wstring Path;
        const wchar_t* Message;
    } saves[] = {
        {"written", PathIn(L"p.tarvelo"), Localized(GeneralMessages, MessageProjectSaved)},
        {"no such folder", PathIn(L"gone\\p.tarvelo"), Localized(GeneralMessages, MessageUnableToSave)},
        {"a folder of that name", Folder, Localized(GeneralMessages, MessageUnableToSave)},
    };
    for (const Case& c : saves) {
        Boxes.clear();
        SaveProjectFile(c.Path);
        ASSERT_EQ(Boxes.size(), 1u) << c.Name;
        EXPECT_EQ(Boxes[0].Text, c.Message) << c.Name;
    }
    // Only the last box, from the folder case, is checked for the error icon.
    EXPECT_NE(Boxes[0].Type & MB_ICONERROR, 0u);

    // A file with no "folder" key, or one that does not exist, is refused with the same message.
    const std::wstring notAProject = WriteFile(L"notes.tarvelo", "{ \"open_files\": [\"a.txt\"] }");
    for (const std::wstring& path : {notAProject, PathIn(L"missing.tarvelo")}) {
        Boxes.clear();
        OpenProjectFile(path);
        ASSERT_EQ(Boxes.size(), 1u) << Narrow(path);
        EXPECT_EQ(Boxes[0].Text, Localized(GeneralMessages, MessageProjectNotOpened));
    }
    EXPECT_EQ(DocumentTabs.size(), 1u) << "nothing was opened";
}

// The settings file must not exist yet when the notice for locked.txt appears. It is written once,
// after every entry has been tried.
TEST_F(ProjectFileTest, TheRecentFilesStoreIsWrittenOnceForTheWholeProject) {
    const std::wstring settings = PathIn(L"settings.json");
    const std::wstring a = WriteFile(L"a.txt", "a");
    const std::wstring b = WriteFile(L"b.txt", "b");
    const std::wstring locked = WriteFile(L"locked.txt", "x");
    // Held open with no sharing, the file cannot be read; its notice comes after a.txt opened
    // and before b.txt.
    HANDLE hold = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);
    const std::vector<std::wstring> savedRecent = CurrentSettings.RecentFiles;
    CurrentSettings.RecentFiles.clear();
    int writtenAtNotice = -1;
    Answer = [&](const std::wstring&, UINT) {
        // The bool converts to 1 or 0. If no notice is shown, the value stays -1 and the check
        // below fails.
        writtenAtNotice = GetFileAttributesW(settings.c_str()) != INVALID_FILE_ATTRIBUTES;
        return IDOK;
    };
    const std::wstring project = WriteFile(L"p.tarvelo", "{ \"folder\": \".\", \"open_files\": [\"a.txt\", \"locked.txt\", \"b.txt\"] }");
    OpenProjectFile(project);
    CloseHandle(hold);
    EXPECT_EQ(writtenAtNotice, 0);
    CurrentSettings.RecentFiles.clear();
    LoadSettings();
    // Read back from disk: the most recently opened file comes first, and the unreadable file is
    // not listed.
    EXPECT_EQ(CurrentSettings.RecentFiles, (std::vector<std::wstring>{b, a}));
    CurrentSettings.RecentFiles = savedRecent;
}

// An upper-case ending is enough for the open-project command to read the file as a project.
TEST_F(ProjectFileTest, TheProjectCommandsKnowAProjectByItsEndingInAnyCase) {
    const std::wstring a = WriteFile(L"a.txt", "a");
    const std::wstring project = WriteFile(L"Renamed.TARVELO", "{ \"folder\": \".\", \"open_files\": [\"a.txt\"] }");
    Modal().OpenFileDialog = [&](OPENFILENAMEW* dialog) -> BOOL {
        // The fake dialog copies the chosen path into the dialog's buffer, up to nMaxFile - 1
        // characters.
        project.copy(dialog->lpstrFile, dialog->nMaxFile - 1);
        dialog->lpstrFile[project.size()] = L'\0';
        return TRUE;
    };
    ExecuteCommand(CmdOpenProject);
    ASSERT_EQ(DocumentTabs.size(), 1u) << "opened as a project, not as a folder";
    EXPECT_EQ(DocumentTabs[0].Path, a);

    // A name typed without the ending is given it, so that the saved project opens as one.
    std::wstring defaultExtension = L"(none)";
    // The cancelled save dialog is only looked at for the default extension it was given.
    Modal().SaveFileDialog = [&](OPENFILENAMEW* dialog) -> BOOL {
        defaultExtension = dialog->lpstrDefExt ? dialog->lpstrDefExt : L"";
        return FALSE;
    };
    ExecuteCommand(CmdSaveProject);
    EXPECT_EQ(defaultExtension, L"tarvelo");
}

// A missing file, an empty file and JSON with no "folder" key must each leave no tab open and the
// opened folder unchanged. OpenedFolder is set to "before" to detect any change.
TEST_F(ProjectFileTest, AProjectThatCannotBeReadSaysSoAndOpensNothing) {
    std::string listed;
    // Builds the JSON-escaped path of listed.txt.
    for (wchar_t ch : WriteFile(L"listed.txt", "x")) listed += ch == L'\\' ? "\\\\" : std::string(1, static_cast<char>(ch));
    struct Case {
        const wchar_t* File;
        bool Exists;
        std::string Bytes;
    } cases[] = {
        {L"missing.tarvelo", false, ""},
        {L"empty.tarvelo", true, ""},
        {L"nofolder.tarvelo", true, "{\n  \"open_files\": [\n    \"" + listed + "\"\n  ]\n}\n"},
    };
    for (const Case& c : cases) {
        Boxes.clear();
        OpenedFolder = L"before";
        if (c.Exists) WriteFile(c.File, c.Bytes);
        OpenProjectFile(PathIn(c.File));
        EXPECT_TRUE(DocumentTabs.empty()) << Narrow(c.File);
        EXPECT_EQ(OpenedFolder, L"before") << Narrow(c.File);
        ASSERT_EQ(Boxes.size(), 1u) << Narrow(c.File);
        EXPECT_EQ(Boxes[0].Text, Localized(GeneralMessages, MessageProjectNotOpened)) << Narrow(c.File);
    }
}

// Choosing the existing main.cpp must not overwrite it. The dialog opens again with
// main.cpp.tarvelo offered, and that second dialog is either cancelled or accepted.
TEST_F(ProjectFileTest, SavingAProjectNeverWritesOverAFileOfAnotherKind) {
    const std::wstring source = WriteFile(L"main.cpp", "int main() {}\n");
    const std::wstring project = source + L".tarvelo";
    struct Case {
        const char* Name;
        bool TakesOfferedName;  // else the second dialog is cancelled
    } cases[] = {{"cancelled", false}, {"name with the ending taken", true}};
    for (const Case& c : cases) {
        Boxes.clear();
        DeleteFileW(project.c_str());
        std::vector<std::wstring> offered;
        std::vector<std::wstring> extensions;
        Modal().SaveFileDialog = [&](OPENFILENAMEW* dialog) -> BOOL {
            offered.push_back(dialog->lpstrFile);
            extensions.push_back(dialog->lpstrDefExt ? dialog->lpstrDefExt : L"");
            // First main.cpp is picked in the list (the dialog asked about replacing it).
            const std::wstring choice = offered.size() == 1 ? source : c.TakesOfferedName ? offered.back() : L"";
            // Refusing any dialog after the second stops the fake from accepting forever if the
            // dialog kept reopening.
            if (choice.empty() || offered.size() > 2) return FALSE;
            choice.copy(dialog->lpstrFile, dialog->nMaxFile - 1);
            dialog->lpstrFile[choice.size()] = L'\0';
            return TRUE;
        };
        ExecuteCommand(CmdSaveProject);
        EXPECT_EQ(ReadFileBytes(source), "int main() {}\n") << c.Name;
        ASSERT_EQ(offered.size(), 2u) << c.Name;
        EXPECT_EQ(offered[0], L"project.tarvelo") << c.Name;
        EXPECT_EQ(offered[1], project) << c.Name << ": the dialog comes back with the ending added";
        EXPECT_EQ(extensions, (std::vector<std::wstring>{L"tarvelo", L"tarvelo"})) << c.Name;
        EXPECT_EQ(GetFileAttributesW(project.c_str()) != INVALID_FILE_ATTRIBUTES, c.TakesOfferedName) << c.Name;
        // The saved-message box appears only when the project file was written.
        EXPECT_EQ(Boxes.size(), c.TakesOfferedName ? 1u : 0u) << c.Name;
    }
}
