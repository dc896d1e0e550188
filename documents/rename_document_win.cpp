// Rename: the tab's file moves to a new name and the tab follows it.
#include "documents/open_save.h"

#include <Scintilla.h>

#include "base/general_messages.h"
#include "base/modal.h"
#include "base/paths.h"
#include "documents/document_events.h"
#include "documents/file_read.h"
#include "documents/language_ids.h"
#include "documents/session.h"
#include "documents/settings.h"
#include "documents/tabs.h"

namespace {

void ShowRenameText(RenameColumn column, const std::wstring& path, UINT icon) {
    ShowMessageBox(DocumentOwnerWindow(), FillPlaceholder(Localized(RenameTexts, column), PlainPathForm(path)), L"Tarvelo", icon);
}

// The tab now shows the file at `to`: its name, language and place in the recent files follow.
// Its text, modified or not, and its stamp stay: the file is the same one.
void FollowRenamedFile(DocumentTab& tab, const std::wstring& from, const std::wstring& to) {
    tab.Path = to;
    tab.Title = PathLeafName(to);
    const int language = LanguageFromFileName(to);
    if (language != tab.Language && tab.Editor && !tab.Hex.Shown && !tab.LargeFile)
        EditorNeedsLanguageStyles(tab.Editor, language);
    tab.Language = language;
    RefreshReadOnlyState(tab);
    DropRecentFile(CurrentSettings.RecentFiles, from);
    AddRecentFile(to);
    ActiveDocumentChanged();
    DocumentTitleChanged();
    StatusChanged();
    TabBarChanged();
    DocumentFileRenamed(from, to);
    // The snapshot (or, with nothing unsaved, the session) names the file at once: after a crash
    // the old name is gone, and the text saved there would be a second copy.
    WriteCrashSnapshot();
}

// Where a file renamed to another letter case of its name now lies. A file system may take the
// new name for the file's own and keep the old case, so the file goes through a free name beside
// it; when the second step fails it is put back, and when that fails too it stays there.
std::wstring MoveToOtherCase(const std::wstring& from, const std::wstring& to) {
    std::wstring between;
    for (int i = 0; i < 100; ++i) {
        const std::wstring candidate = from + L".rename" + std::to_wstring(i);
        if (GetFileAttributesW(LongPathForm(candidate).c_str()) == INVALID_FILE_ATTRIBUTES &&
            GetLastError() == ERROR_FILE_NOT_FOUND) {
            between = candidate;
            break;
        }
    }
    const bool aside =
        !between.empty() && MoveFileExW(LongPathForm(from).c_str(), LongPathForm(between).c_str(), 0);
    const bool onward = aside && MoveFileExW(LongPathForm(between).c_str(), LongPathForm(to).c_str(), 0);
    const bool back = aside && !onward && MoveFileExW(LongPathForm(between).c_str(), LongPathForm(from).c_str(), 0);
    switch (JudgeCaseRename(aside, onward, back)) {
    case CaseRenameOutcome::Renamed:
        return to;
    case CaseRenameOutcome::AtTemporaryName:
        return between;
    case CaseRenameOutcome::KeptName:
        break;
    }
    return from;
}

}  // namespace

void RenameDocument(int tabIndex) {
    if (SaveInProgress || tabIndex < 0 || tabIndex >= static_cast<int>(DocumentTabs.size())) return;
    // An untitled tab has no file to move: naming it is saving it under the name.
    if (DocumentTabs[tabIndex].Path.empty()) {
        SaveDocument(tabIndex, 1);
        return;
    }
    HWND editor = DocumentTabs[tabIndex].Editor;
    const std::wstring from = DocumentTabs[tabIndex].Path;
    const std::wstring chosen = ChooseNewFileName(from);
    if (chosen.empty()) return;
    // The dialog ran a message loop: the tab is found again by its editor.
    tabIndex = FindTabOfEditor(editor, tabIndex);
    if (tabIndex < 0 || DocumentTabs[tabIndex].Path != from) return;
    const std::wstring to = ProgramPath(chosen);
    if (to == from) return;
    // Another spelling of the same file (its letter case): only the name changes.
    const bool sameFile = SameFilePath(to, from);
    // Across volumes the file is copied and the original deleted.
    DWORD flags = MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH;
    if (!sameFile) {
        // A tab showing the file that would be replaced would go on showing a file that is gone.
        if (FindTabShowingFile(to, tabIndex) >= 0) {
            ShowMessageBox(DocumentOwnerWindow(), FillPlaceholder(Localized(SaveTargetTexts, SaveTargetOpenElsewhere), PlainPathForm(to)),
                           L"Tarvelo", MB_ICONINFORMATION);
            return;
        }
        if (WhatPathHolds(to) == PathHolds::File) {
            const std::wstring question = FillPlaceholder(Localized(RenameTexts, RenameReplaceQuestion), PlainPathForm(to));
            if (ShowMessageBox(DocumentOwnerWindow(), question, L"Tarvelo", MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2) !=
                IDYES)
                return;
            tabIndex = FindTabOfEditor(editor, tabIndex);
            if (tabIndex < 0 || DocumentTabs[tabIndex].Path != from) return;
            flags |= MOVEFILE_REPLACE_EXISTING;
        }
    }
    const std::wstring now = sameFile ? MoveToOtherCase(from, to)
                               : MoveFileExW(LongPathForm(from).c_str(), LongPathForm(to).c_str(), flags) ? to : from;
    if (now == from) {
        ShowRenameText(RenameFailed, from, MB_ICONERROR);
        return;
    }
    // The tab goes where the file is, so the user finds it and a save writes it there.
    FollowRenamedFile(DocumentTabs[tabIndex], from, now);
    if (now != to) ShowRenameText(RenameLeftAtTemporaryName, now, MB_ICONERROR);
}
