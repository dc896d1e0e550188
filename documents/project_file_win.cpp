// .tarvelo project files: the side bar's folder and the paths of the open files.
#include "documents/session.h"

#include "documents/atomic_save.h"
#include "documents/encoding.h"
#include "documents/open_save.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "base/general_messages.h"
#include "base/modal.h"
#include "documents/document_events.h"

void SaveProjectFile(const std::wstring& path) {
    std::vector<std::wstring> paths;
    for (const DocumentTab& tab : DocumentTabs) {
        if (!tab.Path.empty()) paths.push_back(tab.Path);
    }
    if (!SaveTextAtomically(path, FormatProjectFile(DocumentProjectFolder(), paths), EncodingUtf8Bom)) return;
    ShowMessageBox(DocumentOwnerWindow(), Localized(GeneralMessages, MessageProjectSaved), L"Tarvelo", MB_ICONINFORMATION);
}

void OpenProjectFile(const std::wstring& path) {
    const ProjectContents project = ParseProjectFile(DecodeBytesToText(ReadWholeFile(path), nullptr, nullptr));
    if (!project.HasFolder) return;
    ProjectFolderOpened(project.Folder);
    for (const std::wstring& file : project.Files) OpenFileInTab(file);
}
