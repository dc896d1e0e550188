// Reloading a tab from its file, on request or after another program changed it, and what a tab
// knows of its file on disk meanwhile (changed, gone).
#include "documents/open_save.h"

#include "documents/document_events.h"
#include "documents/file_read.h"
#include "documents/file_load.h"
#include "documents/language_ids.h"
#include "documents/large_file.h"
#include "documents/session.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "base/modal.h"

namespace {

// A file deleted while a mapping holds it may keep its name until the mapping lets go of it,
// and then goes with the bytes.
bool DeletePending(const MappedFileView& view) {
    if (!view.File || view.File == INVALID_HANDLE_VALUE) return false;
    FILE_STANDARD_INFO info{};
    return GetFileInformationByHandleEx(view.File, FileStandardInfo, &info, sizeof info) && info.DeletePending;
}

}  // namespace

bool FileGoneSinceRead(const DocumentTab& tab) {
    if (tab.Path.empty() || tab.FileTime == 0) return false;
    if (DeletePending(tab.LargeFileView) || DeletePending(tab.Hex.View)) return true;
    // A folder or anything else that is no file now in its place holds none of the tab's bytes.
    return WhatPathHolds(tab.Path) == PathHolds::NoFile;
}

bool KeepTextOfGoneFile(DocumentTab& tab) {
    if (tab.Modified || (!tab.Editor && !tab.Hex.Shown) || !FileGoneSinceRead(tab)) return false;
    tab.Modified = 1;
    // No undo step holds the loss: undoing back to the save point is no save, nor is undoing
    // every byte edit in the hex view.
    tab.SavePointStale = 1;
    if (tab.Hex.Shown) tab.Hex.SavedStateValid = 0;
    DocumentTitleChanged();
    TabBarChanged();
    return true;
}

bool FileChangedOnDisk(const DocumentTab& tab) {
    // A tab that could not read its file asks its own question before replacing it.
    if (tab.Path.empty() || tab.FileUnread) return false;
    uint64_t size = 0;
    const uint64_t time = GetFileStamp(tab.Path, size);
    // Without a stamp the tab found no file there: one that appeared since is another program's.
    return time != 0 && (time != tab.FileTime || size != tab.FileSize);
}

namespace {

// A tab bound to a file it could not read shows the file once it can be read, unless the user
// has typed into it meanwhile (a save then asks before replacing the file). Silent when the file
// still cannot be read.
void ReadUnreadFileAgain(DocumentTab& tab) {
    if (tab.Modified || tab.Hex.Shown || tab.LargeFile) return;
    if (!ReloadTabTextFromFile(tab)) return;
    tab.FileTime = GetFileStamp(tab.Path, tab.FileSize);
    RefreshReadOnlyState(tab);
    ActiveDocumentChanged();
    TabBarChanged();
    EditorAreaChanged();
}

}  // namespace

bool ReloadTabTextFromFile(DocumentTab& tab) {
    if (tab.Path.empty()) return false;
    const std::wstring path = tab.Path;
    const bool wasLarge = tab.LargeFile != 0;
    const int language = tab.Language;  // a reload keeps the language the tab shows
    const int outcome = LoadFileIntoTab(tab, path, false);
    switch (outcome) {
    case LoadedText:
    case LoadedLargeFile:
    case LoadedHexView:
        tab.Language = language;
        tab.FileUnread = 0;
        return true;
    case LoadLargeUnsupported:
        if (wasLarge) {
            // Its old mapping is gone and what the editor holds is only part of the file.
            ClearHiddenEditor(tab);
            RestoreEditorAfterLargeFile(tab);
            UnbindTabFromFile(tab);
        }
        return false;
    default:
        return false;  // missing or unreadable: the tab keeps its text
    }
}

void ConfirmAndReloadTab(int tabIndex) {
    if (tabIndex < 0 || tabIndex >= static_cast<int>(DocumentTabs.size())) return;
    if (DocumentTabs[tabIndex].Path.empty()) {
        ShowMessageBox(DocumentOwnerWindow(), Localized(TabPromptTexts, PromptNoFileToReload), L"Tarvelo", MB_ICONINFORMATION);
        return;
    }
    HWND editor = DocumentTabs[tabIndex].Editor;
    if (DocumentTabs[tabIndex].Modified) {
        const std::wstring question = FillPlaceholder(Localized(TabPromptTexts, PromptSaveBeforeReload), DocumentTabs[tabIndex].Title);
        const int answer = ShowMessageBox(DocumentOwnerWindow(), question, L"Tarvelo", MB_ICONQUESTION | MB_YESNOCANCEL);
        if (answer != IDYES && answer != IDNO) return;
        tabIndex = FindTabOfEditor(editor, tabIndex);
        if (tabIndex < 0) return;
        if (answer == IDYES) {
            SaveDocument(tabIndex, 0);
            tabIndex = FindTabOfEditor(editor, tabIndex);
            if (tabIndex < 0 || DocumentTabs[tabIndex].Modified) return;
        }
    }
    DocumentTab& tab = DocumentTabs[tabIndex];
    const std::wstring path = tab.Path;
    bool ok;
    if (tab.Hex.Shown) {
        ok = ReloadHexBytes(tab);
        if (ok) {
            DetectHexEncoding(tab);
            HexReset(tab);
        }
    } else {
        ok = ReloadTabTextFromFile(tab);
    }
    if (ok) {
        tab.FileTime = GetFileStamp(tab.Path, tab.FileSize);
        RefreshReadOnlyState(tab);
    }
    ActiveDocumentChanged();
    EditorAreaChanged();
    if (!ok) ShowReadError(path);
}

void CheckExternalChange(int tabIndex) {
    if (tabIndex < 0 || tabIndex >= static_cast<int>(DocumentTabs.size()) || tabIndex != ActiveTabIndex) return;
    // A save pumping messages writes the file itself, and a reload now would leave the tab
    // showing other text than the save writes; the save takes the file's new stamp when done.
    if (SaveInProgress) return;
    if (DocumentTabs[tabIndex].Path.empty()) return;
    RefreshReadOnlyState(DocumentTabs[tabIndex]);
    if (DocumentTabs[tabIndex].FileUnread) {
        ReadUnreadFileAgain(DocumentTabs[tabIndex]);
        return;
    }
    if (DocumentTabs[tabIndex].FileTime == 0) return;

    uint64_t size = 0;
    const uint64_t time = GetFileStamp(DocumentTabs[tabIndex].Path, size);
    if (time == 0) {
        // Deleted or moved away: unsaved until it is saved or the file comes back.
        KeepTextOfGoneFile(DocumentTabs[tabIndex]);
        return;
    }
    if (time == DocumentTabs[tabIndex].FileTime && size == DocumentTabs[tabIndex].FileSize) return;

    // Declined over these edits already: asking at every activation would only train a Yes.
    if (ExternalChangeDeclinedBefore(DocumentTabs[tabIndex], time, size)) return;

    HWND editor = DocumentTabs[tabIndex].Editor;
    {
        const DocumentTab& tab = DocumentTabs[tabIndex];
        if (ExternalChangeNeedsQuestion(UiIni.AutoReloadExternalChanges, tab.Modified, tab.FileSize)) {
            const int modified = tab.Modified;
            const std::wstring question = ExternalChangeQuestion(tab.Path, tab.FileSize, modified);
            SkipNextActivationCheck = 1;
            const int answer = ShowMessageBox(DocumentOwnerWindow(), question, L"Tarvelo", ExternalChangeQuestionType(modified));
            tabIndex = FindTabOfEditor(editor, tabIndex);
            if (tabIndex < 0) return;
            if (answer != IDYES) {
                // The tab keeps its stamp, so a save still asks before replacing the new file.
                if (modified && DocumentTabs[tabIndex].Modified) DeclineExternalChange(DocumentTabs[tabIndex], time, size);
                return;
            }
        }
    }

    DocumentTab& tab = DocumentTabs[tabIndex];
    if (tab.Hex.Shown) {
        // Unreadable just now (a writer may still hold it): keep the stamp, so the next check tries again.
        if (!ReloadHexBytes(tab)) return;
        tab.Hex.UndoStack.clear();
        tab.Hex.RedoStack.clear();
        tab.Hex.FirstRow = 0;
        tab.Hex.SavedStateValid = 1;
        tab.Hex.ChangeCount = 0;
        tab.Hex.ChangeCountAtSave = 0;
        tab.Modified = 0;
        CrashSnapshotTabSettled(tab);
        ClampHexCursor(tab, HexSizeOf(tab));
    } else {
        if (!ReloadTabTextFromFile(tab)) return;
        if (!tab.Hex.Shown) {
            const int language = LanguageFromFileName(tab.Path);
            if (language != tab.Language) {
                tab.Language = language;
                if (tab.Editor) EditorNeedsLanguageStyles(tab.Editor, language);
            }
        }
    }
    tab.FileTime = time;
    tab.FileSize = size;
    RefreshReadOnlyState(tab);
    ActiveDocumentChanged();
    TabBarChanged();
    EditorAreaChanged();
}
