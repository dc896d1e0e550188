// Opening files into tabs: the one way a file reaches a tab, the tab that already shows a file,
// and the tabs restored behind the others.
#include "documents/open_save.h"

#include <utility>

#include "base/modal.h"
#include "base/paths.h"
#include "documents/document_events.h"
#include "documents/file_load.h"
#include "documents/large_file.h"
#include "documents/session.h"
#include "documents/settings.h"
#include "documents/tabs.h"

namespace {

void AfterOpenSteps(const std::wstring& path) {
    if (!OpenTabsInBackground) ActiveDocumentChanged();
    AddRecentFile(path);
}

// Loads path into a tab just made for it, as an open does. Shows nothing: the caller passes the
// outcome to ReportOpenFailure.
int LoadPathIntoNewTab(DocumentTab& tab, const std::wstring& path) {
    const int outcome = LoadFileIntoTab(tab, path, true);
    if (outcome == LoadUnreadable || outcome == LoadLargeUnsupported) {
        // The tab stays (callers fill the active tab after opening), titled with the file's name.
        RestoreEditorAfterLargeFile(tab);
        if (outcome == LoadUnreadable && KeepUnreadableFilesBound) {
            // A restored entry keeps its path, so the next session still lists it; with no
            // stamp the tab is never taken for the file's current content.
            tab.FileUnread = 1;
            tab.FileTime = 0;
            tab.FileSize = 0;
            tab.SavedText.clear();
            tab.SavedTextValid = 0;
            RefreshReadOnlyState(tab);
        } else {
            UnbindTabFromFile(tab);
        }
        DocumentTitleChanged();
        return outcome;
    }
    AfterOpenSteps(path);
    return outcome;
}

void ReportOpenFailure(int outcome, const std::wstring& path) {
    if (outcome == LoadLargeUnsupported)
        NotifyUser(DocumentOwnerWindow(), Localized(LargeFileErrorText, 0), MB_ICONERROR);
    else if (outcome == LoadUnreadable)
        ShowReadError(path);
}

// Volume and file index of the file at path; false when it cannot be opened (missing, say).
bool FileIdentityOf(const std::wstring& path, std::pair<uint64_t, uint64_t>& id) {
    if (path.empty()) return false;
    const HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    if (!ok) return false;
    id = {info.dwVolumeSerialNumber, (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return true;
}

}  // namespace

int FindTabShowingFile(const std::wstring& path, int skipIndex) {
    const int count = static_cast<int>(DocumentTabs.size());
    for (int i = 0; i < count; ++i)
        if (i != skipIndex && SameFilePath(DocumentTabs[i].Path, path)) return i;
    // Asked only when no path matches. Not cached on the tabs: a save through a temporary file
    // gives the tab's path a new file index.
    std::pair<uint64_t, uint64_t> wanted, shown;
    if (!FileIdentityOf(path, wanted)) return -1;
    for (int i = 0; i < count; ++i)
        if (i != skipIndex && FileIdentityOf(DocumentTabs[i].Path, shown) && shown == wanted) return i;
    return -1;
}

void OpenFileInTab(const std::wstring& requested) {
    if (requested.empty()) return;  // would match an untitled tab
    // Every caller's spelling of a path (relative, '/', "..", "\\?\") finds the tab that shows
    // the file, and a new tab keeps the full path so its saves go where its loads came from.
    const std::wstring path = ProgramPath(requested);
    const int existing = FindTabShowingFile(path);
    if (existing >= 0) {
        ActivateTab(existing);
        return;
    }
    OpenNewTab(path, DocumentOwnerWindow());
    if (DocumentTabs.empty()) return;
    ReportOpenFailure(LoadPathIntoNewTab(DocumentTabs.back(), path), path);
}

void CompletePendingTab(int tabIndex) {
    if (tabIndex < 0 || tabIndex >= static_cast<int>(DocumentTabs.size())) return;
    DocumentTab& tab = DocumentTabs[tabIndex];
    if (!tab.EditorCreationPending) return;
    // Loaded as a tab restored in the background is: hidden, styled when first shown.
    const int background = OpenTabsInBackground, keep = KeepUnreadableFilesBound;
    OpenTabsInBackground = 1;
    KeepUnreadableFilesBound = 1;  // only restored tabs are pending
    CreatePendingTabEditor(tab);
    const std::wstring path = tab.Path;
    const int outcome = LoadPathIntoNewTab(tab, path);
    OpenTabsInBackground = background;
    KeepUnreadableFilesBound = keep;
    ReportOpenFailure(outcome, path);
}

void CompletePendingTabs() {
    bool completed = false;
    for (int i = 0; i < static_cast<int>(DocumentTabs.size()); ++i) {
        if (!DocumentTabs[i].EditorCreationPending) continue;
        CompletePendingTab(i);
        completed = true;
    }
    if (completed) TabBarChanged();
}

namespace {

int StartupRestoreHeld = 0;

}  // namespace

void BeginStartupRestore() {
    if (StartupRestoreHeld) return;
    StartupRestoreHeld = 1;
    HoldRecentFileSaves();
}

void FinishStartupRestore() {
    CompletePendingTabs();
    if (!StartupRestoreHeld) return;
    StartupRestoreHeld = 0;
    ReleaseRecentFileSaves();
}
