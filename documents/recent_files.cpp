// The recent-files list; the window layer shows it as a submenu (ui/recent_files_menu_win.cpp).
#include "documents/settings.h"
#include "documents/document_events.h"
#include "base/paths.h"

// Moves path to the front: [a,b,c] with b pushed gives [b,a,c]; the match is exact, so another
// spelling of the same file is kept, and the oldest entries past MaxRecentFiles drop off.
void PushRecentFile(std::vector<std::wstring>& list, const std::wstring& path) {
    if (path.empty()) return;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == path) {
            list.erase(list.begin() + i);
            break;
        }
    }
    list.insert(list.begin(), path);
    while (list.size() > (size_t)MaxRecentFiles) list.pop_back();
}

void DropRecentFile(std::vector<std::wstring>& list, const std::wstring& path) {
    // Walks backwards so an erase does not skip the next entry; every entry naming the same file
    // goes.
    for (size_t i = list.size(); i-- > 0;) {
        if (SameFilePath(list[i], path)) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

namespace {

// Holds nest: only the release that brings the count back to zero writes.
int RecentFileSavesHeld = 0;
bool RecentFilesChangedWhileHeld = false;

void StoreAndShowRecentFiles() {
    SaveSettings();
    RecentFilesChanged();
}

}  // namespace

void AddRecentFile(const std::wstring& path) {
    if (path.empty()) return;
    PushRecentFile(CurrentSettings.RecentFiles, path);
    // While held, only the change is noted; the store is written once at release.
    if (RecentFileSavesHeld > 0) {
        RecentFilesChangedWhileHeld = true;
        return;
    }
    StoreAndShowRecentFiles();
}

void HoldRecentFileSaves() { ++RecentFileSavesHeld; }

void ReleaseRecentFileSaves() {
    // A release with no hold open does nothing.
    if (RecentFileSavesHeld <= 0 || --RecentFileSavesHeld > 0 || !RecentFilesChangedWhileHeld) return;
    RecentFilesChangedWhileHeld = false;
    StoreAndShowRecentFiles();
}
