// Saving a tab: carries out the steps PlanSave decides (large-file saves, hex bytes, text in its
// encoding) and keeps the bookkeeping after.
#include "documents/document_events.h"
#include "documents/open_save.h"
#include "documents/session.h"

#include <Scintilla.h>
#include <algorithm>
#include <new>
#include <thread>

#include "documents/atomic_save.h"
#include "documents/content_hash.h"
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
#include "base/threads.h"

namespace {

constexpr int ReadOnlyUseSaveAsMessage = 13;
constexpr int UnableToSaveMessage = 14;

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

void ShowGeneralMessage(int column, UINT icon) {
    const wchar_t* text = Localized(GeneralMessages, static_cast<size_t>(column));
    ShowMessageBox(DocumentOwnerWindow(), text ? text : L"", L"Tarvelo", icon);
}

// The tab being saved after something that may have run a message loop (a dialog, a
// question, a progress window): found again by its editor window, null when it is gone.
DocumentTab* FindSavedTab(HWND editor, int& index) {
    const int count = static_cast<int>(DocumentTabs.size());
    if (index >= 0 && index < count && DocumentTabs[index].Editor == editor) return &DocumentTabs[index];
    if (!editor) return nullptr;
    for (int i = 0; i < count; ++i) {
        if (DocumentTabs[i].Editor == editor) {
            index = i;
            return &DocumentTabs[i];
        }
    }
    return nullptr;
}

// The editor's whole text replaced by UTF-8 bytes, with no way to undo back to the old ones.
void PutUtf8IntoEditor(HWND editor, const std::string& utf8) {
    const int previous = ProgrammaticTextChange;
    ProgrammaticTextChange = 1;
    Sci(editor, SCI_SETUNDOCOLLECTION, 0, 0);
    Sci(editor, SCI_CLEARALL, 0, 0);
    if (!utf8.empty()) Sci(editor, SCI_APPENDTEXT, utf8.size(), reinterpret_cast<LPARAM>(utf8.data()));
    Sci(editor, SCI_SETUNDOCOLLECTION, 1, 0);
    Sci(editor, SCI_EMPTYUNDOBUFFER, 0, 0);
    ProgrammaticTextChange = previous;
}

// After a failed whole-document write of a large file: the file is still what it was, so the
// tab maps it again with everything loaded. When it cannot (the file went away), code-page
// bytes are turned into the editor's UTF-8 text, so a later save encodes them again.
void ReturnToLargeFileMode(DocumentTab& tab, const std::wstring& path, bool codePageBytes) {
    if (MapLargeFile(tab, path)) {
        tab.LargeFileLoaded = tab.LargeFileView.Size;
    } else if (codePageBytes && tab.Editor) {
        const std::string raw = GetEditorTextUtf8(tab.Editor);
        const std::string utf8 = Utf16ToUtf8(AnsiBytesToUtf16(raw.data(), raw.size()));
        Sci(tab.Editor, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(utf8.c_str()));
    }
    StatusChanged();
}

// The editor's bytes into bytes, whose buffer is reused when it is large enough.
void CopyEditorBytes(HWND editor, std::string& bytes) {
    const size_t length = static_cast<size_t>(Sci(editor, SCI_GETLENGTH, 0, 0));
    bytes.resize(length + 1);
    Sci(editor, SCI_GETTEXT, static_cast<WPARAM>(length), reinterpret_cast<LPARAM>(bytes.data()));
    bytes.resize(length);
}

// Saves the editor's UTF-8 bytes and hands them back in bytes (whose buffer is reused) with
// their line-end kind and whether they are well-formed UTF-8, for the tab to keep (eol comes in
// as the kind bytes without any keep). A large document is written straight from the editor's
// own buffer while a second thread copies it and counts its line ends, so the save costs about
// its writing alone. That needs a write that dispatches no messages (nothing can change the
// buffer meanwhile): one large enough for the progress window writes from a copy taken first.
// kept is false when the copy could not be made (the saved text is then unknown). False, with
// the target untouched, when memory for the copy runs out before anything is written.
bool SaveEditorBytes(HWND editor, const std::wstring& name, int withBom, std::string& bytes, int& eol, int& wellFormed,
                     bool& kept, uint64_t& hash) {
    kept = true;
    const size_t length = static_cast<size_t>(Sci(editor, SCI_GETLENGTH, 0, 0));
    if (length < 1048576 || length + (withBom ? 3 : 0) >= SaveProgressThreshold) {
        try {
            CopyEditorBytes(editor, bytes);
        } catch (const std::bad_alloc&) {
            bytes = std::string();
            kept = false;
            return false;
        }
        const bool ok = SaveUtf8BytesAtomically(name, bytes, withBom, &hash);
        if (ok) eol = LineEndKindOfUtf8(bytes.data(), bytes.size(), eol, &wellFormed);
        return ok;
    }
    const char* text = reinterpret_cast<const char*>(Sci(editor, SCI_GETCHARACTERPOINTER, 0, 0));
    if (!text) return false;
    // The hash of what the file holds is taken on the second thread too.
    const auto keep = [&] {
        eol = LineEndKindOfUtf8(text, length, eol, &wellFormed);
        // Hashed a block at a time as it is copied, while the block is still in the cache.
        ByteHasher hasher;
        if (withBom) hasher.Add("\xEF\xBB\xBF", 3);
        try {
            bytes.clear();
            bytes.reserve(length);
            for (size_t at = 0; at < length;) {
                const size_t block = std::min<size_t>(length - at, 262144);
                bytes.append(text + at, block);
                hasher.Add(bytes.data() + at, block);
                at += block;
            }
        } catch (const std::bad_alloc&) {
            bytes = std::string();
            kept = false;
            hasher = ByteHasher();  // only a save that wrote the text reads this
            if (withBom) hasher.Add("\xEF\xBB\xBF", 3);
            hasher.Add(text, length);
        }
        hash = hasher.Value();
    };
    std::thread keeper;
    const bool beside = TryStartThread(keeper, keep);
    const bool ok = SaveUtf8BytesAtomically(name, text, length, withBom);
    // Without a second thread the copy is taken here, after the write: the buffer is as it was.
    if (beside) keeper.join();
    else keep();
    return ok;
}

void ReloadStoresAfterSave(const std::wstring& name) {
    // Any spelling of the store's path: a store saved but not read back would be put back to the
    // old values by the program's next write of it.
    if (SameFilePath(name, GetSettingsFilePath())) {
        LoadSettings();
        for (DocumentTab& tab : DocumentTabs) {
            if (!tab.Editor) continue;
            EditorNeedsConfiguring(tab.Editor, tab.Language);
            Sci(tab.Editor, SCI_SETREADONLY, EditorShouldBeReadOnly(tab), 0);
        }
    }
    DocumentFileSaved(name);
}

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

// Writes the document to name as the plan says and keeps the tab's bookkeeping.
void WriteDocument(HWND editor, int tabIndex, DocumentTab* tab, const std::wstring& name, const SavePlan& plan) {
    std::wstring largeFilePath;
    if (plan.LeaveLargeFileMode) {
        largeFilePath = tab->Path;
        UnmapLargeFile(*tab);
        StatusChanged();
    }

    // Code-page bytes saved as they are are read back afterwards, so the editor holds text again.
    bool readBack = plan.RawCodePageBytes;
    // The hash of the bytes the file now holds, where the save knows them.
    bool hashKnown = false;
    uint64_t hash = 0;
    if (tab->Hex.Shown) {
        bool ok = true;
        if (plan.Write == SaveWrite::HexMapping) {
            ok = SaveHexDocument(*tab, name);
        } else if (plan.Write == SaveWrite::HexBytes) {
            // Through a temporary file and a rename: a failed write leaves the target as it was.
            const std::string bytes(tab->Hex.Bytes.begin(), tab->Hex.Bytes.end());
            ok = SaveUtf8BytesAtomically(name, bytes, 0, &hash);
            hashKnown = ok;
        }
        if (!(tab = FindSavedTab(editor, tabIndex))) return;
        if (!ok) {
            if (!SaveCancelRequested) ShowGeneralMessage(UnableToSaveMessage, MB_ICONERROR);
            return;
        }
        tab->SavedText.clear();
        tab->SavedTextValid = 0;
        tab->Hex.SavedStateValid = 1;
        tab->Hex.ChangeCountAtSave = tab->Hex.ChangeCount;
        const uint8_t* data = tab->Hex.Mapped ? tab->Hex.View.Data : tab->Hex.Bytes.data();
        const uint64_t size = tab->Hex.Mapped ? tab->Hex.View.Size : tab->Hex.Bytes.size();
        std::wstring text;
        if (!tab->Hex.Mapped && tab->Hex.TextBytes == HexBytesEncodedText &&
            DecodeBytesSavedAs(tab->Hex.Bytes, tab->Encoding, text)) {
            // Still the text in the tab's encoding: a code page the bytes cannot name stays.
            tab->Eol = LineEndKindOfText(text, TypedLineEndKind(*tab));
            tab->MalformedUtf8 = 0;
        } else if (data && size) {
            DetectEncodingAndEol(data, static_cast<size_t>(size), &tab->Encoding, &tab->Eol, TypedLineEndKind(*tab),
                                 &tab->MalformedUtf8);
        } else {
            tab->Encoding = 0;
            tab->Eol = 0;
            tab->MalformedUtf8 = 0;
        }
        FollowDocumentLineEnds(*tab);
        // The file now holds these bytes in the encoding just found.
        if (tab->Hex.TextBytes) tab->Hex.TextBytes = HexBytesEncodedText;
    } else {
        if (plan.Write == SaveWrite::NoText) {
            ShowGeneralMessage(UnableToSaveMessage, MB_ICONERROR);
            return;
        }
        // From the editor's bytes, so text after a NUL character is kept. The bytes are what
        // the tab keeps as its saved text, so a UTF-8 save decodes nothing, and they go into the
        // buffer of the saved text they replace, so a large save touches no fresh memory. A
        // failed save leaves the tab modified with its saved text unknown.
        std::string bytes = std::move(tab->SavedText.Utf8);
        tab->SavedText.clear();
        tab->SavedTextValid = 0;
        const int encoding = tab->Encoding;
        int eol = TypedLineEndKind(*tab);  // kept by a text without line ends
        int wellFormed = 1;
        bool kept = true;
        bool declined = false;  // the user kept the characters the encoding cannot hold
        bool ok;
        if (plan.Write == SaveWrite::EditorBytes) {
            ok = SaveEditorBytes(tab->Editor, name, plan.WithBom, bytes, eol, wellFormed, kept, hash);
            hashKnown = ok;
        } else {
            // A document too large for the memory its conversion needs is not saved, and says so.
            ok = false;
            try {
                CopyEditorBytes(tab->Editor, bytes);
                const std::wstring text = plan.CodePageBytes ? AnsiBytesToUtf16(bytes.data(), bytes.size())
                                                             : Utf8BytesToUtf16(bytes.data(), bytes.size());
                int lossy = 0;
                ok = SaveTextAtomically(name, text, encoding, 0, &lossy, &hash);
                if (!ok && lossy) {
                    // Nothing was written; the user decides whether the missing characters may become '?'.
                    const std::wstring question = FillPlaceholder(Localized(TabPromptTexts, PromptCharactersLost),
                                                                  GetEncodingDisplayName(encoding));
                    declined =
                        ShowMessageBox(DocumentOwnerWindow(), question, L"Tarvelo", MB_ICONWARNING | MB_YESNO) != IDYES;
                    if (!declined) ok = SaveTextAtomically(name, text, encoding, 1, nullptr, &hash);
                }
                hashKnown = ok;
                if (ok) eol = LineEndKindOfText(text, eol);
                // The editor's code-page bytes become the text they stand for, as in any document;
                // text the editor cannot take whole is read back from the file instead.
                if (ok && plan.CodePageBytes) {
                    readBack = true;
                    bytes = Utf16ToUtf8(text);
                    readBack = bytes.empty() != text.empty() || bytes.size() > EditorTextLimit;
                }
            } catch (const std::bad_alloc&) {
                // When only the text to keep could not be made, the save stands: the code-page
                // text is read back, and the tab's saved text is unknown.
                bytes = std::string();
                kept = false;
            }
        }
        if (!(tab = FindSavedTab(editor, tabIndex))) return;
        if (!ok) {
            if (!largeFilePath.empty()) ReturnToLargeFileMode(*tab, largeFilePath, plan.CodePageBytes);
            if (!SaveCancelRequested && !declined) ShowGeneralMessage(UnableToSaveMessage, MB_ICONERROR);
            return;
        }
        tab->Eol = eol;
        // The file now holds the editor's malformed bytes only when it was written in UTF-8.
        tab->MalformedUtf8 = IsUtf8Encoding(encoding) && !wellFormed ? 1 : 0;
        if (readBack) {
            bytes.clear();
            kept = false;
        } else if (plan.CodePageBytes) {
            PutUtf8IntoEditor(tab->Editor, bytes);
        }
        FollowDocumentLineEnds(*tab);
        // A buffer taken over from a much larger saved text is not kept at that size.
        if (bytes.capacity() > 2 * bytes.size() + 1048576) bytes.shrink_to_fit();
        tab->SavedText.Utf8 = std::move(bytes);
        tab->SavedTextValid = kept ? 1 : 0;
        Sci(tab->Editor, SCI_SETSAVEPOINT, 0, 0);
    }

    const bool renamed = tab->Path != name;
    tab->Path = name;
    // A text without indentation yet indents as its new name asks (a makefile with tabs).
    if (renamed && !tab->Hex.Shown) FollowDocumentIndentation(*tab);
    tab->FileUnread = 0;
    tab->TextLosesFileBytes = 0;
    tab->Title = PathLeafName(name);
    // A new extension colours the text as the status bar names it; hex and large-file tabs keep
    // the lexer they show bytes or partial text with.
    const int language = LanguageFromFileName(name);
    if (language != tab->Language && tab->Editor && !tab->Hex.Shown && !tab->LargeFile)
        EditorNeedsLanguageStyles(tab->Editor, language);
    tab->Language = language;
    tab->Modified = 0;
    tab->SavePointStale = 0;
    if (renamed) CrashSnapshotTabRenamed(*tab);
    CrashSnapshotTabSettled(*tab);
    tab->FileTime = GetFileStamp(name, tab->FileSize);
    tab->FileBytesHash = hash;
    tab->FileBytesHashKnown = hashKnown ? 1 : 0;
    RefreshReadOnlyState(*tab);
    ActiveDocumentChanged();
    if (readBack) {
        // Read the saved file back, so the editor holds text again and later saves convert it.
        ReloadTabTextFromFile(*tab);
        tab->FileTime = GetFileStamp(name, tab->FileSize);
        RefreshReadOnlyState(*tab);
    }
    TabBarChanged();
    ReloadStoresAfterSave(name);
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
