// .tarvelo project files: the side bar's folder and the paths of the open files. Platform code:
// entries are made full against the project's folder (ProgramPath).
#include "documents/session.h"

#include "documents/atomic_save.h"
#include "documents/encoding.h"
#include "documents/open_save.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "base/general_messages.h"
#include "base/modal.h"
#include "base/paths.h"
#include "documents/document_events.h"

namespace {

// A hand-written entry may be relative: it means a place next to the project file, not in
// whatever folder the program was started from (where a save would then write the file).
std::wstring FromProjectFolder(const std::wstring& projectPath, const std::wstring& entry) {
    if (entry.empty()) return entry;
    const size_t slash = projectPath.find_last_of(L"\\/");
    return ProgramPath(entry, slash == std::wstring::npos ? std::wstring() : projectPath.substr(0, slash + 1));
}

}  // namespace

void SaveProjectFile(const std::wstring& path) {
    std::vector<std::wstring> paths;
    for (const DocumentTab& tab : DocumentTabs) {
        if (!tab.Path.empty()) paths.push_back(tab.Path);
    }
    // A failed write is said: without the confirmation alone the user would take the project for saved.
    if (!SaveTextAtomically(path, FormatProjectFile(DocumentProjectFolder(), paths), EncodingUtf8Bom)) {
        ShowMessageBox(DocumentOwnerWindow(), Localized(GeneralMessages, MessageUnableToSave), L"Tarvelo", MB_ICONERROR);
        return;
    }
    ShowMessageBox(DocumentOwnerWindow(), Localized(GeneralMessages, MessageProjectSaved), L"Tarvelo", MB_ICONINFORMATION);
}

void OpenProjectFile(const std::wstring& path) {
    const ProjectContents project = ParseProjectFile(DecodeBytesToText(ReadWholeFile(path), nullptr, nullptr));
    // Unreadable, missing or without its folder: nothing is opened, and the user is told why
    // the command seemed to do nothing.
    if (!project.HasFolder) {
        ShowMessageBox(DocumentOwnerWindow(), Localized(GeneralMessages, MessageProjectNotOpened), L"Tarvelo",
                       MB_ICONWARNING);
        return;
    }
    ProjectFolderOpened(FromProjectFolder(path, project.Folder));
    std::vector<std::wstring> files;
    for (const std::wstring& file : project.Files) {
        // A folder among the files (written by hand) is passed over, as a dropped one is; a
        // missing file still opens as an empty tab of that name.
        std::wstring full = FromProjectFolder(path, file);
        const DWORD attributes = GetFileAttributesW(full.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        files.push_back(std::move(full));
    }
    OpenFilesInTurn(std::move(files));
}
