// Paths the user named on the command line (or a second start handed over): which are files to
// open, and the notice for those that cannot be opened.
#include "documents/open_save.h"

#include "base/general_messages.h"
#include "base/modal.h"
#include "base/paths.h"
#include "documents/document_events.h"

NamedPaths SortNamedPaths(const std::vector<std::wstring>& paths) {
    NamedPaths sorted;
    for (const std::wstring& given : paths) {
        if (given.empty()) continue;
        const std::wstring path = ProgramPath(given);
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) sorted.Unreachable.push_back(path);
        else if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) sorted.Files.push_back(path);
    }
    return sorted;
}

void ReportPathsNotOpened(const std::vector<std::wstring>& paths) {
    if (paths.empty()) return;
    std::wstring text = Localized(GeneralMessages, MessageUnableToOpenFile);
    for (const std::wstring& path : paths) text += L"\n" + PlainPathForm(path);
    NotifyUser(DocumentOwnerWindow(), text, MB_ICONWARNING);
}
