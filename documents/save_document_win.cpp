// Saving a tab: carries out the steps PlanSave decides (large-file saves as they stand, the name,
// the questions before replacing a file) and hands the write to WriteDocument.
#include "documents/document_events.h"
#include "documents/open_save.h"
#include "documents/session.h"

#include <Scintilla.h>
#include <algorithm>

#include "documents/atomic_save.h"
#include "documents/content_hash.h"
#include "documents/document_write.h"
#include "documents/encoding.h"
#include "documents/file_read.h"
#include "documents/language_ids.h"
#include "documents/large_file.h"
#include "documents/line_format.h"
#include "documents/save_plan.h"
#include "documents/scintilla_call.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "base/general_messages.h"
#include "base/modal.h"
#include "base/paths.h"

namespace {

constexpr int ReadOnlyUseSaveAsMessage = 13;

// Clears SaveInProgress on every way out of SaveDocument, then says the save has ended.
struct SaveInProgressGuard {
    SaveInProgressGuard() { SaveInProgress = 1; }
    ~SaveInProgressGuard() {
        ClearSaveInProgress();
        DocumentSaveEnded();
    }
};

// The hash of the file's bytes (HashOfBytes); false when it cannot be read whole.
bool HashOfFile(const std::wstring& path, uint64_t& hash) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    ByteHasher hasher;
    std::vector<char> buffer(1048576);
    bool ok = true;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
            ok = false;
            break;
        }
        if (got == 0) break;
        hasher.Add(buffer.data(), got);
    }
    CloseHandle(file);
    hash = hasher.Value();
    return ok;
}

// What a Save with nothing unsaved finds at the tab's path.
enum class FileLook {
    AsLastSeen,        // the file the tab last read or saved, with the editor at its save point
    RewrittenInPlace,  // its time and size as the tab recorded them, but other bytes
    Other,             // anything else: the tab is modified, the file changed, or nothing is known
};

FileLook LookAtFile(const DocumentTab& tab) {
    if (tab.Path.empty() || tab.FileTime == 0) return FileLook::Other;
    if (tab.Editor && !tab.Hex.Shown && Sci(tab.Editor, SCI_GETMODIFY, 0, 0)) return FileLook::Other;
    uint64_t size = 0;
    if (GetFileStamp(tab.Path, size) != tab.FileTime || size != tab.FileSize) return FileLook::Other;
    // Another program may write a file and put its time back. The bytes the tab read or wrote
    // are hashed already; a file shown over its mapping is compared with the mapping itself.
    bool same = false;
    if (tab.FileBytesHashKnown) {
        uint64_t hash = 0;
        same = HashOfFile(tab.Path, hash) && hash == tab.FileBytesHash;
    } else if (tab.Hex.Shown && tab.Hex.Mapped) {
        same = true;  // the view shows the mapped file's own bytes, whoever wrote them
    } else if (tab.LargeFile) {
        same = LargeFileAsLoaded(tab);
    } else {
        return FileLook::Other;  // nothing known of the bytes: written again, without a question
    }
    return same ? FileLook::AsLastSeen : FileLook::RewrittenInPlace;
}

}  // namespace

void ShowGeneralMessage(int column, UINT icon) {
    const wchar_t* text = Localized(GeneralMessages, static_cast<size_t>(column));
    ShowMessageBox(DocumentOwnerWindow(), text ? text : L"", L"Tarvelo", icon);
}

DocumentTab* FindSavedTab(HWND editor, int& index) {
    index = FindTabOfEditor(editor, index);
    return index >= 0 ? &DocumentTabs[index] : nullptr;
}

namespace {

// The in-place save, else the one with the tail, of a large file. True when the whole-file
// save is to follow; the tab is found again afterwards (null when it is gone).
bool SaveLargeFileAsItStands(HWND editor, int& tabIndex, DocumentTab*& tab) {
    int result = SaveLargeFileInPlace(*tab);
    if (!(tab = FindSavedTab(editor, tabIndex))) return false;
    if (result == 0) {
        result = SaveLargeFileWithTail(*tab, tab->Path);
        if (!(tab = FindSavedTab(editor, tabIndex))) return false;
    }
    switch (JudgeLargeFileSave(result, SaveCancelRequested != 0)) {
    case LargeFileSaveOutcome::Saved:
        tab->SavedText.clear();
        tab->SavedTextValid = 0;
        tab->FileBytesHashKnown = 0;  // shown over its mapping again
        if (tab->Editor) Sci(tab->Editor, SCI_SETSAVEPOINT, 0, 0);
        tab->Modified = 0;
        tab->SavePointStale = 0;
        CrashSnapshotTabSettled(*tab);
        tab->FileTime = GetFileStamp(tab->Path, tab->FileSize);
        RefreshReadOnlyState(*tab);
        DocumentTitleChanged();
        StatusChanged();
        TabBarChanged();
        return false;
    case LargeFileSaveOutcome::Failed:
        ShowGeneralMessage(UnableToSaveMessage, MB_ICONERROR);
        return false;
    case LargeFileSaveOutcome::Cancelled:
        return false;
    case LargeFileSaveOutcome::WholeFile:
        break;
    }
    return true;
}

// Two tabs on one file would overwrite each other's saves. Before a Save As onto a file another
// tab shows, that tab is closed when nothing of it would be lost (it also lets go of a mapping
// that would keep the file from being replaced); otherwise the save is refused, naming the file.
bool LetOtherTabGoOfTarget(HWND editor, int tabIndex, const std::wstring& name) {
    for (;;) {
        const int i = FindTabShowingFile(name, tabIndex);
        if (i < 0) return true;
        // Nothing is being written yet. The save stays marked under way meanwhile: a message
        // the close shows (a background tab that cannot load) pumps, and a window close or a tab
        // close from there must wait rather than change the list under the save.
        if (!CloseUnmodifiedTabDuringSave(i)) {
            ShowMessageBox(DocumentOwnerWindow(), FillPlaceholder(Localized(SaveTargetTexts, SaveTargetOpenElsewhere), name),
                           L"Tarvelo", MB_ICONINFORMATION);
            return false;
        }
        tabIndex = FindTabOfEditor(editor, tabIndex < i ? tabIndex : tabIndex - 1);
        if (tabIndex < 0) return false;
    }
}

// A save that would replace something in the file at path the tab does not show (another
// program's change, a file it could not read, bytes its text cannot give back) goes on only when
// the user says so; No is the default.
bool UserAllowsReplacing(SaveTargetColumn question, const std::wstring& path) {
    const std::wstring text = FillPlaceholder(Localized(SaveTargetTexts, question), path);
    return ShowMessageBox(DocumentOwnerWindow(), text, L"Tarvelo", MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

}  // namespace

void ClearSaveInProgress() { SaveInProgress = 0; }

void SaveDocument(int tabIndex, int saveAs) {
    if (SaveInProgress) return;
    SaveInProgressGuard guard;
    if (tabIndex < 0 || tabIndex >= static_cast<int>(DocumentTabs.size())) return;
    // Saves of large documents pump messages while holding the tab; tabs opened meanwhile must
    // not move the list.
    DocumentTabs.reserve(DocumentTabs.size() + 32);
    HWND editor = DocumentTabs[tabIndex].Editor;
    DocumentTab* tab = &DocumentTabs[tabIndex];
    // The file may have been made read-only since the tab last looked.
    RefreshReadOnlyState(*tab);
    SaveRequest request;
    request.SaveAs = saveAs != 0;
    const FileLook look = request.SaveAs ? FileLook::Other : LookAtFile(*tab);
    request.FileAsLastSeen = look == FileLook::AsLastSeen;
    // Under the stamp the tab recorded: the usual check by stamp would not see the change.
    const bool rewrittenInPlace = look == FileLook::RewrittenInPlace;
    std::wstring chosenName;
    bool replaceUnreadAsked = false;
    bool replaceChangedAsked = false;
    bool replaceLostBytesAsked = false;
    bool encodingChangeAsked = false;
    bool largeFileRestChecked = false;
    // Every step marks itself done in the request, so the plan moves on and the loop ends.
    for (;;) {
        const SavePlan plan = PlanSave(*tab, request);
        switch (plan.Step) {
        case SaveStep::LargeFileInPlace:
            if (!replaceChangedAsked && (rewrittenInPlace || FileChangedOnDisk(*tab))) {
                replaceChangedAsked = true;
                if (!UserAllowsReplacing(SaveTargetChangedOnDisk, tab->Path)) return;
                if (!(tab = FindSavedTab(editor, tabIndex))) return;
                break;  // planned again: the tab may have changed during the question
            }
            if (!SaveLargeFileAsItStands(editor, tabIndex, tab)) return;
            request.LargeFileSaveDeclined = true;
            break;
        case SaveStep::RefuseUseSaveAs:
            ShowGeneralMessage(ReadOnlyUseSaveAsMessage, MB_ICONINFORMATION);
            return;
        case SaveStep::LoadWholeLargeFile:
            AppendMappedText(*tab, tab->LargeFileView.Size);
            request.WholeLargeFileLoaded = true;
            break;
        case SaveStep::AskForName:
            chosenName = ChooseFileToSave(tab->Path);
            if (chosenName.empty()) return;
            if (!(tab = FindSavedTab(editor, tabIndex))) return;
            if (!LetOtherTabGoOfTarget(editor, tabIndex, chosenName)) return;
            if (!(tab = FindSavedTab(editor, tabIndex))) return;
            request.NameChosen = true;
            request.TargetIsPath = chosenName == tab->Path;
            break;
        case SaveStep::Stop:
        case SaveStep::NothingToWrite:
            return;
        case SaveStep::Write: {
            // A copy: the tab list may change while the write pumps messages.
            const std::wstring name = request.NameChosen ? chosenName : tab->Path;
            // A name chosen in the dialog was confirmed there.
            if (!request.NameChosen && plan.Write != SaveWrite::HexUnchanged && !replaceChangedAsked &&
                (rewrittenInPlace || FileChangedOnDisk(*tab))) {
                replaceChangedAsked = true;
                if (!UserAllowsReplacing(SaveTargetChangedOnDisk, tab->Path)) return;
                if (!(tab = FindSavedTab(editor, tabIndex))) return;
                break;
            }
            if (!replaceUnreadAsked && tab->FileUnread && SameFilePath(name, tab->Path) &&
                WhatPathHolds(name) == PathHolds::File) {
                replaceUnreadAsked = true;
                if (!UserAllowsReplacing(SaveTargetUnread, name)) return;
                if (!(tab = FindSavedTab(editor, tabIndex))) return;
                break;  // planned again: the tab may have changed during the question
            }
            // A large file's encoding was judged on its first part: before its text is converted
            // over the file, the rest is checked for bytes that text cannot hold.
            if (!largeFileRestChecked && plan.LeaveLargeFileMode && plan.Write == SaveWrite::EncodedText &&
                !SaveReplacesFileBytes(*tab) && LargeFileSaveChecksRest(*tab) && SameFilePath(name, tab->Path)) {
                largeFileRestChecked = true;
                const int rest = LargeFileRestIsUtf8(*tab);
                if (!(tab = FindSavedTab(editor, tabIndex)) || rest < 0) return;
                if (rest == 0) tab->TextLosesFileBytes = 1;
                break;  // planned again: the tab may have changed while the check ran
            }
            // A hex view built from the text holds what the text saves as, not the file's bytes.
            if (!replaceLostBytesAsked && SaveReplacesFileBytes(*tab) && (!tab->Hex.Shown || tab->Hex.TextBytes) &&
                SameFilePath(name, tab->Path)) {
                replaceLostBytesAsked = true;
                if (!UserAllowsReplacing(SaveTargetBytesNotKept, name)) return;
                if (!(tab = FindSavedTab(editor, tabIndex))) return;
                break;  // planned again: the tab may have changed during the question
            }
            if (!encodingChangeAsked && tab->Hex.Shown && tab->Hex.TextBytes == HexBytesUtf8Text &&
                plan.Write == SaveWrite::HexBytes) {
                encodingChangeAsked = true;
                const std::wstring question = FillPlaceholder(Localized(SaveTargetTexts, SaveTargetHexChangesEncoding),
                                                              GetEncodingDisplayName(tab->Encoding));
                if (ShowMessageBox(DocumentOwnerWindow(), question, L"Tarvelo",
                                   MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2) != IDYES)
                    return;
                if (!(tab = FindSavedTab(editor, tabIndex))) return;
                break;  // planned again: the tab may have changed during the question
            }
            WriteDocument(editor, tabIndex, tab, name, plan);
            return;
        }
        }
    }
}
