// session.json: written at shut-down (and, while nothing is left unsaved, when the tabs change),
// read once at start-up; and the crash folder.
#include "documents/session.h"

#include <Scintilla.h>
#include <algorithm>

#include "documents/atomic_save.h"
#include "documents/content_hash.h"
#include "documents/encoding.h"
#include "documents/line_format.h"
#include "documents/open_save.h"
#include "documents/scintilla_call.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "documents/document_events.h"
#include "base/modal.h"

namespace {

constexpr ULONGLONG EarlyShowDelayMs = 350;

intptr_t EditorByteLength(HWND editor) {
    return editor ? static_cast<intptr_t>(Sci(editor, SCI_GETLENGTH, 0, 0)) : 0;
}

// The whole document, NUL characters included (the byte count is carried through).
std::wstring WholeEditorText(HWND editor) {
    std::string bytes = GetEditorTextUtf8(editor);
    return Utf8BytesToUtf16(bytes.data(), bytes.size());
}

// An untitled, unmodified, empty tab: the one the main window opens at creation.
bool IsBlankUntitledTab(const DocumentTab& tab) {
    return tab.Path.empty() && !tab.Modified && !tab.Hex.Shown && EditorByteLength(tab.Editor) == 0;
}

// Whether an entry's tab may wait for its styles until it is first shown. Styles are cleared
// only while a document is small enough (the same 8 MiB as the whole-file read), so a document
// that could load past that is styled while still empty (a byte may grow to three in UTF-8).
bool MayRestoreInBackground(const SessionTab& entry) {
    constexpr uint64_t limit = WholeFileReadLimit / 3;
    if (entry.Path.empty()) return entry.Text.size() <= limit;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(entry.Path.c_str(), GetFileExInfoStandard, &data)) return true;
    return ((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow) <= limit;
}

}  // namespace

std::vector<uint8_t> ReadStoreBytes(const std::wstring& path, bool& unreadable) {
    std::vector<uint8_t> bytes = ReadWholeFile(path);
    unreadable = false;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (bytes.empty() && GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        // A folder of that name, or a file with bytes that could not be read.
        unreadable = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && (data.nFileSizeHigh || data.nFileSizeLow);
    }
    return bytes;
}

std::wstring DecodeStoreText(const std::vector<uint8_t>& bytes, bool& valid) {
    // The stores are written as UTF-8 with a mark; a damaged byte would otherwise decode the
    // whole file in the system code page and still look whole. A file with a UTF-16 mark (saved
    // so by another editor) is read as UTF-16.
    const size_t skip = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
    const bool utf16 = bytes.size() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF));
    int ok = 1;
    if (!utf16 && bytes.size() > skip) ScanUtf8AndLineEnds(bytes.data() + skip, bytes.size() - skip, &ok, nullptr, nullptr, nullptr);
    valid = ok != 0;
    return DecodeBytesToText(bytes, nullptr, nullptr);
}

bool KeepStoreAside(const std::wstring& path, std::wstring& keptAt) {
    const size_t slash = path.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::wstring here = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
    for (const std::wstring& folder : {GetSettingsFolder(), here}) {
        if (folder.empty()) continue;
        std::wstring target;
        for (int attempt = 1; attempt <= 100; ++attempt) {
            target = folder + SetAsideStoreName(name, attempt);
            if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) break;
        }
        // A copy where the move is refused: the original may then be replaced, the copy stays.
        if (MoveFileExW(path.c_str(), target.c_str(), MOVEFILE_COPY_ALLOWED) ||
            CopyFileW(path.c_str(), target.c_str(), TRUE)) {
            keptAt = target;
            return true;
        }
    }
    return false;
}

void SetStoreAside(const std::wstring& path, int& held) {
    std::wstring keptAt;
    held = KeepStoreAside(path, keptAt) ? 0 : 1;
    NotifyUser(DocumentOwnerWindow(), FillPlaceholder(Localized(StoreSetAsideTexts, 0), held ? path : keptAt),
               MB_ICONWARNING);
}

bool MayReplaceStore(const std::wstring& path, int& held) {
    if (!held) return true;
    std::wstring keptAt;
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES && !KeepStoreAside(path, keptAt)) return false;
    held = 0;
    return true;
}

std::wstring GetSessionFilePath() { return GetSettingsFolder() + L"session.json"; }

std::wstring GetCrashFolder() {
    wchar_t buffer[MAX_PATH] = {};
    DWORD n = GetTempPathW(MAX_PATH, buffer);
    if (n == 0 || n >= MAX_PATH) return std::wstring();
    std::wstring folder(buffer, n);
    if (folder.back() != L'\\') folder += L'\\';
    folder += L"Tarvelo";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\";
}

std::wstring GetCrashFilePath() { return GetCrashFolder() + L"crash.json"; }

SessionStoreState SessionStores;

uint64_t NextStoreGeneration() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const uint64_t clock = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    SessionStores.LastGeneration = std::max(SessionStores.LastGeneration + 1, clock);
    return SessionStores.LastGeneration;
}

void NoteStoreGeneration(uint64_t generation) { SessionStores.LastGeneration = std::max(SessionStores.LastGeneration, generation); }

uint64_t SessionSignature(const std::vector<SessionTab>& tabs, int active) {
    uint64_t h = HashOfBytes(&active, sizeof(active), tabs.size() + 1);
    for (const SessionTab& tab : tabs) {
        h = HashOfBytes(tab.Path.data(), tab.Path.size() * sizeof(wchar_t), h + 1);
        h = HashOfBytes(tab.Text.data(), tab.Text.size() * sizeof(wchar_t), h + 2);
        h = HashOfBytes(&tab.Encoding, sizeof(tab.Encoding), h + 3);
    }
    return h ? h : 1;  // 0 stands for unknown
}

void DeleteCrashFile() {
    if (SessionStores.SessionFilesOwnedElsewhere || SessionStores.SessionKeptInCrashSnapshot) return;
    if (SessionStores.CrashFileHeld) {
        WaitForCrashSnapshotWriter();
        if (!MayReplaceStore(GetCrashFilePath(), SessionStores.CrashFileHeld)) return;
    }
    QueueCrashSnapshotDelete(GetCrashFilePath(), NextStoreGeneration());
    WaitForCrashSnapshotWriter();
}

std::vector<SessionTab> SessionEntriesOfTabs(int& active) {
    std::vector<SessionTab> saved;
    active = 0;
    for (size_t i = 0; i < DocumentTabs.size(); ++i) {
        const DocumentTab& tab = DocumentTabs[i];
        if (tab.Path.empty() && (EditorByteLength(tab.Editor) <= 0 || tab.DiscardAnswered)) continue;
        if (static_cast<int>(i) == ActiveTabIndex) active = static_cast<int>(saved.size());
        SessionTab entry;
        entry.Path = tab.Path;
        if (tab.Path.empty()) {
            entry.Text = WholeEditorText(tab.Editor);
            entry.Encoding = tab.Encoding;
        }
        saved.push_back(std::move(entry));
    }
    return saved;
}

void SaveSession() {
    if (SessionStores.SessionFilesOwnedElsewhere) return;
    SessionStores.SessionKeptInCrashSnapshot = 0;
    int active = 0;
    const std::vector<SessionTab> saved = SessionEntriesOfTabs(active);
    const std::wstring path = GetSessionFilePath();
    // A session the snapshot writer still has to write (nothing was left unsaved at a tick) must
    // not land after this one.
    WaitForCrashSnapshotWriter();
    // Newer than any snapshot of this run: a snapshot that outlives the shut-down (another
    // program held it) is not put back over it.
    const uint64_t generation = NextStoreGeneration();
    bool written = false;
    if (MayReplaceStore(path, SessionStores.SessionFileHeld)) {
        if (saved.empty()) written = DeleteFileW(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
        else written = SaveTextAtomically(path, FormatSessionJson(saved, active, generation), EncodingUtf8Bom);
    }
    if (!written) {
        // The older session.json would bring back at the next start what this run closed,
        // discarded or saved under a name: a snapshot listing these tabs stands for it instead.
        KeepSessionInCrashSnapshot();
        SessionStores.SessionKeptInCrashSnapshot = 1;
        return;
    }
    SessionStores.LastSessionSignature = SessionSignature(saved, saved.empty() ? 0 : active);
    // The snapshot on disk is older than this session now, so a start would pass it over: the
    // next snapshot write (a log-off's, a refused close's) writes it anew even when the tabs
    // still give the same one.
    SessionStores.LastCrashSnapshotSignature = 0;
}

void RestoreSession() {
    if (SessionStores.SessionFilesOwnedElsewhere) return;
    SessionStores.StartupSessionGeneration = 0;
    SessionStores.LastSessionSignature = SessionSignature({}, 0);
    const std::wstring path = GetSessionFilePath();
    bool unreadable = false, valid = true;
    const std::wstring text = DecodeStoreText(ReadStoreBytes(path, unreadable), valid);
    // The text of untitled tabs lives only here: a file not read whole is kept, not replaced
    // at the next close, and what could be read is restored.
    if (unreadable) {
        SetStoreAside(path, SessionStores.SessionFileHeld);
        SessionStores.LastSessionSignature = 0;
    }
    if (text.empty()) return;
    bool whole = false;
    const SessionContents session = ParseSessionJson(text, &whole);
    if (!valid || !whole) SetStoreAside(path, SessionStores.SessionFileHeld);
    SessionStores.StartupSessionGeneration = session.Generation;
    NoteStoreGeneration(session.Generation);
    // A snapshot newer than the session lists the tabs of the run that wrote it, which did not
    // end normally: those come back in place of these (RecoverCrashSnapshot).
    if (CrashSnapshotSupersedesSession(session.Generation)) {
        SessionStores.LastSessionSignature = 0;
        return;
    }
    SessionStores.LastSessionSignature = SessionSignature(session.Tabs, session.Active);
    OpenSessionTabs(session);
}

std::vector<int> OpenSessionTabs(const SessionContents& session) {
    std::vector<int> entryTabs;
    if (session.Tabs.empty()) return entryTabs;
    // Only the blank tab the main window starts with gives way; a tab with anything in it stays.
    if (!DocumentTabs.empty() && IsBlankUntitledTab(DocumentTabs[0])) CloseTab(0, 0);

    KeepUnreadableFilesBound = 1;
    const ULONGLONG start = GetTickCount64();
    // The entry shown first is loaded now; files behind it wait for CompletePendingTabs.
    const int entryCount = static_cast<int>(session.Tabs.size());
    const int activeEntry = RestoredActiveEntry(session.Active, entryCount);
    for (const SessionTab& entry : session.Tabs) {
        const HWND owner = DocumentOwnerWindow();
        if (owner && !IsWindowVisible(owner) && GetTickCount64() - start > EarlyShowDelayMs) {
            // From here on each tab shows as it is restored, as an ordinary open does.
            OpenTabsInBackground = 0;
            if (ActiveTabIndex >= 0) ActivateTab(ActiveTabIndex);
            ShowDocumentOwnerEarly();
        }
        const bool visible = owner && IsWindowVisible(owner);
        OpenTabsInBackground = !visible && MayRestoreInBackground(entry) ? 1 : 0;
        if (!entry.Path.empty()) {
            const int existing = FindTabByPath(DocumentTabs, entry.Path);
            if (OpenTabsInBackground && existing < 0 && static_cast<int>(entryTabs.size()) != activeEntry) {
                AppendPendingTab(entry.Path);
                entryTabs.push_back(ActiveTabIndex);
                continue;
            }
            OpenFileInTab(entry.Path);
            entryTabs.push_back(ActiveTabIndex);
            continue;
        }
        OpenNewTab(L"", DocumentOwnerWindow());
        DocumentTab* tab = ActiveTab();
        if (!tab) {
            entryTabs.push_back(-1);
            continue;
        }
        ProgrammaticTextChange = 1;
        SetEditorTextW(tab->Editor, entry.Text);
        ProgrammaticTextChange = 0;
        FollowRestoredText(*tab);
        if (entry.Encoding >= 0) tab->Encoding = entry.Encoding;
        tab->Modified = 1;
        tab->SavedText.clear();
        tab->SavedTextValid = 0;
        if (!tab->EditorConfigPending) EditorNeedsLanguageStyles(tab->Editor, tab->Language);
        Sci(tab->Editor, SCI_SETSEL, 0, 0);
        ActiveDocumentChanged();
        entryTabs.push_back(ActiveTabIndex);
    }
    OpenTabsInBackground = 0;
    KeepUnreadableFilesBound = 0;
    if (ActiveTabIndex < 0 || DocumentTabs.empty()) return entryTabs;
    // An "active" entry outside the list selects the last tab.
    const int count = static_cast<int>(DocumentTabs.size());
    int index = count - 1;
    if (session.Active >= 0 && session.Active < static_cast<int>(entryTabs.size())) {
        int chosen = entryTabs[RestoredActiveEntry(session.Active, static_cast<int>(entryTabs.size()))];
        if (chosen >= 0 && chosen < count) index = chosen;
    }
    ActivateTab(index);
    // The tabs opened in the background left the title and side bar to this one refresh.
    ActiveDocumentChanged();
    return entryTabs;
}
