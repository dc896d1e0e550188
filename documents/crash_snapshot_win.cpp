// crash.json: the text of every modified tab, rewritten by the main window's 20 s timer and
// put back into tabs at start-up.
#include "documents/session.h"

#include <Scintilla.h>
#include <algorithm>

#include "documents/encoding.h"
#include "documents/open_save.h"
#include "documents/tabs.h"
#include "base/modal.h"
#include "documents/document_events.h"

uint64_t LastCrashSnapshotSignature = 0;
std::string CrashSnapshotBuffer;

namespace {

uint64_t HashText(const std::wstring& text, uint64_t seed) {
    return SnapshotHash(text.data(), text.size() * sizeof(wchar_t), seed);
}

// force: write even when nothing changed since the last write.
void WriteCrashSnapshotFromTabs(bool force) {
    // The running instance's snapshot may be all that holds its unsaved work.
    if (SessionFilesOwnedElsewhere) return;
    const std::wstring path = GetCrashFilePath();
    if (TakeCrashSnapshotWriteFailure()) LastCrashSnapshotSignature = 0;  // try again now
    std::vector<int> saved;
    int active = -1;
    for (size_t i = 0; i < DocumentTabs.size(); ++i) {
        if (!DocumentTabs[i].Modified || DocumentTabs[i].HexView) continue;
        if (static_cast<int>(i) == ActiveTabIndex) active = static_cast<int>(saved.size());
        saved.push_back(static_cast<int>(i));
    }
    if (saved.empty()) {
        QueueCrashSnapshotDelete(path);
        LastCrashSnapshotSignature = 0;
        std::string().swap(CrashSnapshotBuffer);
        return;
    }

    std::vector<CrashSnapshotEntry> entries(saved.size());
    std::vector<std::string> owned(saved.size());  // copies, only where the editor's own bytes cannot be used
    uint64_t signature = SnapshotHash(&active, sizeof(active), saved.size());
    for (size_t k = 0; k < saved.size(); ++k) {
        const DocumentTab& tab = DocumentTabs[saved[k]];
        CrashSnapshotEntry& entry = entries[k];
        entry.Path = tab.Path;
        entry.Title = tab.Title;
        size_t length = tab.Editor ? static_cast<size_t>(SendMessageW(tab.Editor, SCI_GETLENGTH, 0, 0)) : 0;
        if (length > 0) {
            // The byte after the limit decides the cut, so ask for one more than is kept.
            size_t visible = std::min(length, CrashSnapshotTextLimit + 1);
            const char* bytes = reinterpret_cast<const char*>(SendMessageW(tab.Editor, SCI_GETRANGEPOINTER, 0, visible));
            if (!bytes) {
                owned[k] = GetEditorRangeUtf8(tab.Editor, 0, static_cast<intptr_t>(visible));
                bytes = owned[k].data();
                visible = owned[k].size();
                length = std::min(length, visible);
            }
            entry.TextBytes = SnapshotCutLength(bytes, length);
            entry.Text = bytes;
            entry.Cut = entry.TextBytes < length ? 1 : 0;
        }
        signature = HashText(entry.Path, signature);
        signature = HashText(entry.Title, signature ^ 0x7469746c65ull);
        signature = SnapshotHash(entry.Text, entry.TextBytes, signature + entry.Cut + 1);
    }
    // A file still on its way counts as there: after a failed write the signature is 0.
    if (!force && signature == LastCrashSnapshotSignature &&
        (CrashSnapshotWriterBusy() || GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)) {
        return;
    }
    for (size_t k = 0; k < entries.size(); ++k) {
        CrashSnapshotEntry& entry = entries[k];
        if (entry.TextBytes == 0) continue;
        int valid = 0;
        ScanUtf8AndLineEnds(reinterpret_cast<const uint8_t*>(entry.Text), entry.TextBytes, &valid, nullptr, nullptr,
                            nullptr);
        if (valid) continue;
        // Malformed bytes would make the whole file decode as ANSI at recovery.
        owned[k] = SanitizeUtf8(entry.Text, entry.TextBytes);
        entry.Text = owned[k].data();
        entry.TextBytes = owned[k].size();
    }
    CrashSnapshotBuffer.clear();
    CrashSnapshotBuffer += "\xEF\xBB\xBF";
    AppendCrashSnapshotUtf8(CrashSnapshotBuffer, entries, active);
    // Through the temporary-file writer alone, never the document saves: no progress window and
    // no message pump, so a tick cannot disable the window or re-enter itself. A failure clears
    // the signature at the next tick.
    QueueCrashSnapshotWrite(path, CrashSnapshotBuffer);
    LastCrashSnapshotSignature = signature;
}

// The program's own change: a file with the read-only attribute still takes the recovered text.
void PutRecoveredText(DocumentTab& tab, const std::wstring& text) {
    ProgrammaticTextChange = 1;
    SendMessageW(tab.Editor, SCI_SETREADONLY, 0, 0);
    SetEditorTextW(tab.Editor, text);
    SendMessageW(tab.Editor, SCI_SETREADONLY, EditorShouldBeReadOnly(tab) ? 1 : 0, 0);
    ProgrammaticTextChange = 0;
    tab.Modified = 1;
    tab.SavedText.clear();
    tab.SavedTextValid = 0;
}

void RecoverIntoNewTab(const std::wstring& text) {
    OpenNewTab(L"", DocumentOwnerWindow());
    DocumentTab* tab = ActiveTab();
    if (!tab) return;
    PutRecoveredText(*tab, text);
    ActiveDocumentChanged();
}

}  // namespace

void WriteCrashSnapshot() { WriteCrashSnapshotFromTabs(false); }

void RecoverCrashSnapshot() {
    if (SessionFilesOwnedElsewhere) return;
    WaitForCrashSnapshotWriter();
    const std::wstring text = DecodeBytesToText(ReadWholeFile(GetCrashFilePath()), nullptr, nullptr);
    if (text.empty()) return;
    std::wstring notPutBack;
    for (const CrashSnapshotTab& entry : ParseCrashSnapshotJson(text)) {
        if (entry.Path.empty()) {
            RecoverIntoNewTab(entry.Text);
            continue;
        }
        OpenFileInTab(entry.Path);
        int index = FindTabByPath(DocumentTabs, entry.Path);
        DocumentTab* tab = index >= 0 ? &DocumentTabs[index] : nullptr;
        // A cut text must not replace the file's content, a large file's tab shows only part
        // of it, and a hex view has no text: the file stays as it is and the text goes to a
        // tab of its own. So does the text of a file that did not open into a tab.
        if (tab && !entry.Cut && !tab->LargeFile && !tab->HexView && tab->Editor) {
            if (index != ActiveTabIndex) ActivateTab(index);
            PutRecoveredText(*tab, entry.Text);
            ActiveDocumentChanged();
            TabBarChanged();
            continue;
        }
        notPutBack += L"\n" + entry.Path;
        RecoverIntoNewTab(entry.Text);
    }
    // The old file is replaced only by a snapshot that holds the recovered tabs, so a second
    // crash before the next tick loses nothing.
    WriteCrashSnapshotFromTabs(true);
    if (!notPutBack.empty()) {
        ShowMessageBox(DocumentOwnerWindow(), FillPlaceholder(Localized(CrashRecoveryTexts, 0), notPutBack), L"Tarvelo",
                       MB_ICONWARNING);
    }
}
