// crash.json: the text of every modified tab and the run's other tabs, rewritten by the main
// window's 20 s timer and put back into tabs at start-up.
#include "documents/session.h"

#include <Scintilla.h>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "documents/content_hash.h"
#include "documents/encoding.h"
#include "documents/line_format.h"
#include "documents/open_save.h"
#include "documents/scintilla_call.h"
#include "documents/tabs.h"
#include "base/modal.h"
#include "documents/document_events.h"

namespace {

uint64_t HashText(const std::wstring& text, uint64_t seed) {
    return HashOfBytes(text.data(), text.size() * sizeof(wchar_t), seed);
}

// Pieces small enough that ten tabs spread evenly over the cores.
constexpr size_t PieceBytes = 1u << 20;

// Helper threads kept for the ticks, started at the first one: starting threads under Wine
// costs more than a tick's whole work on one tab. They wait on the lock's condition, which
// Wine serves in-process.
struct TickHelpers {
    SRWLOCK Lock = SRWLOCK_INIT;
    CONDITION_VARIABLE Wake = CONDITION_VARIABLE_INIT, Done = CONDITION_VARIABLE_INIT;
    size_t Threads = 0;
    // Under Lock:
    uint64_t Round = 0;
    size_t Wanted = 0;  // helpers 0 .. Wanted - 1 take part in this round
    size_t Active = 0;  // of those, the ones not yet done
    void (*Run)(void*) = nullptr;
    void* Context = nullptr;
};

// Never destroyed: the helpers wait until the process exits.
TickHelpers& Helpers() {
    static TickHelpers* helpers = new TickHelpers;
    return *helpers;
}

DWORD WINAPI HelperThread(void* parameter) {
    const size_t index = reinterpret_cast<size_t>(parameter);
    TickHelpers& h = Helpers();
    uint64_t seen = 0;
    AcquireSRWLockExclusive(&h.Lock);
    for (;;) {
        while (h.Round == seen) SleepConditionVariableSRW(&h.Wake, &h.Lock, INFINITE, 0);
        seen = h.Round;
        if (index >= h.Wanted) continue;
        void (*run)(void*) = h.Run;
        void* context = h.Context;
        ReleaseSRWLockExclusive(&h.Lock);
        run(context);
        AcquireSRWLockExclusive(&h.Lock);
        if (--h.Active == 0) WakeAllConditionVariable(&h.Done);
    }
}

// Runs work(0 .. count - 1) on this thread and the helpers, returning when all are done. The
// UI thread pumps no message meanwhile, so the editors' text pointers stay valid throughout.
template <class Work> void ForEachInParallel(size_t count, const Work& work) {
    struct Shared {
        const Work* Task;
        size_t Count;
        std::atomic<size_t> Next{0};
    } shared{&work, count};
    auto run = [](void* context) {
        Shared& s = *static_cast<Shared*>(context);
        for (size_t i; (i = s.Next.fetch_add(1)) < s.Count;) (*s.Task)(i);
    };
    TickHelpers& h = Helpers();
    if (h.Threads == 0) {
        const size_t cores = std::max(1u, std::thread::hardware_concurrency());
        while (h.Threads + 1 < std::min<size_t>(cores, 16)) {
            HANDLE thread = CreateThread(nullptr, 0, HelperThread, reinterpret_cast<void*>(h.Threads), 0, nullptr);
            if (!thread) break;  // fewer helpers; this thread does the rest
            CloseHandle(thread);
            ++h.Threads;
        }
    }
    const size_t wanted = std::min(h.Threads, count > 0 ? count - 1 : 0);
    if (wanted == 0) {
        run(&shared);
        return;
    }
    AcquireSRWLockExclusive(&h.Lock);
    h.Run = run;
    h.Context = &shared;
    h.Wanted = h.Active = wanted;
    ++h.Round;
    ReleaseSRWLockExclusive(&h.Lock);
    WakeAllConditionVariable(&h.Wake);
    run(&shared);
    AcquireSRWLockExclusive(&h.Lock);
    while (h.Active) SleepConditionVariableSRW(&h.Done, &h.Lock, INFINITE, 0);
    ReleaseSRWLockExclusive(&h.Lock);
}

// A modified tab is kept. One shown in the hex view only when its hidden editor holds text
// edits no file has (typed before the switch, or byte edits taken back into the text): edits
// made to the bytes in the hex view are not text, and an editor still at its save point holds
// only what the file held. An untitled tab without text holds nothing, as in the session.
bool SnapshotKeeps(const DocumentTab& tab) {
    if (!tab.Modified || tab.DiscardAnswered) return false;
    if (tab.Path.empty() && (!tab.Editor || Sci(tab.Editor, SCI_GETLENGTH, 0, 0) == 0)) return false;
    if (!tab.Hex.Shown) return true;
    return tab.Editor && (tab.SavePointStale || Sci(tab.Editor, SCI_GETMODIFY, 0, 0) != 0);
}

// Any of the snapshot's slots is on disk.
bool SnapshotOnDisk(const std::wstring& path) {
    for (const std::wstring& slot : CrashSnapshotSlots(path)) {
        if (GetFileAttributesW(slot.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    }
    return false;
}

// An untitled tab with text the session would keep but the snapshot does not (a hex view's byte
// edits, or text at its save point): listed with its text all the same, since the snapshot
// stands for the whole session.
bool UntitledTextListed(const DocumentTab& tab) {
    return tab.Path.empty() && !tab.DiscardAnswered && tab.Editor && Sci(tab.Editor, SCI_GETLENGTH, 0, 0) > 0;
}

// Nothing is left unsaved: session.json takes over from the snapshot. It is written first when
// the tabs give another one than it holds, then the snapshot is deleted.
void LetGoOfSnapshot(const std::wstring& path) {
    const uint64_t generation = NextStoreGeneration();
    int active = 0;
    const std::vector<SessionTab> entries = SessionEntriesOfTabs(active);
    const uint64_t signature = SessionSignature(entries, active);
    SessionFileWrite session;
    const bool writeSession = signature != SessionStores.LastSessionSignature && MayReplaceStore(GetSessionFilePath(), SessionStores.SessionFileHeld);
    if (writeSession) {
        session.Path = GetSessionFilePath();
        if (!entries.empty()) session.Bytes = "\xEF\xBB\xBF" + Utf16ToUtf8(FormatSessionJson(entries, active, generation));
        SessionStores.LastSessionSignature = signature;
    }
    QueueCrashSnapshotDelete(path, generation, writeSession ? &session : nullptr);
    SessionStores.LastCrashSnapshotSignature = 0;
    std::string().swap(SessionStores.CrashSnapshotBuffer);
}

// Whether this process may write the snapshot now. The running instance's snapshot may be all
// that holds its unsaved work; a close that wrote the session for good leaves the snapshot as it
// stands; an unread snapshot is neither replaced nor deleted until it is kept elsewhere.
bool SnapshotMayBeWritten(const std::wstring& path, bool forSession) {
    if (SessionStores.SessionFilesOwnedElsewhere || (SessionStores.CrashSnapshotFrozen && !forSession)) return false;
    if (SessionStores.CrashFileHeld) {
        WaitForCrashSnapshotWriter();
        if (!MayReplaceStore(path, SessionStores.CrashFileHeld)) return false;
    }
    if (TakeCrashSnapshotWriteFailure()) {
        SessionStores.LastCrashSnapshotSignature = 0;  // try again now
        SessionStores.LastSessionSignature = 0;
    }
    return true;
}

// The tabs a snapshot lists: every tab the session would keep, and every modified one.
struct ListedTabs {
    std::vector<int> Tabs;       // indexes in tab order
    std::vector<char> WithText;  // the tab's text goes in; else it is reopened from its file
    int Active = -1;             // the active tab's entry
    bool AnyKept = false;        // a tab holds unsaved text
};

ListedTabs TabsToList() {
    ListedTabs listed;
    for (size_t i = 0; i < DocumentTabs.size(); ++i) {
        const DocumentTab& tab = DocumentTabs[i];
        const bool kept = SnapshotKeeps(tab);
        const bool text = kept || UntitledTextListed(tab);
        if (!text && tab.Path.empty()) continue;
        listed.AnyKept = listed.AnyKept || kept;
        if (static_cast<int>(i) == ActiveTabIndex) listed.Active = static_cast<int>(listed.Tabs.size());
        listed.Tabs.push_back(static_cast<int>(i));
        listed.WithText.push_back(text ? 1 : 0);
    }
    return listed;
}

// The entry's text: the document's UTF-8 bytes where the editor keeps them, else a copy in owned.
void ReadEntryText(const DocumentTab& tab, CrashSnapshotEntry& entry, std::string& owned) {
    size_t length = tab.Editor ? static_cast<size_t>(Sci(tab.Editor, SCI_GETLENGTH, 0, 0)) : 0;
    if (length == 0) return;
    if (tab.LargeFile && tab.LargeFileCodePage) {
        // The editor holds a large file's code-page bytes: the snapshot keeps the text they
        // stand for, not their replacement characters.
        const size_t visible = std::min(length, CrashSnapshotTextLimit);
        const std::string raw = GetEditorRangeUtf8(tab.Editor, 0, static_cast<intptr_t>(visible));
        owned = Utf16ToUtf8(AnsiBytesToUtf16(raw.data(), raw.size()));
        entry.TextBytes = SnapshotCutLength(owned.data(), owned.size());
        entry.Text = owned.data();
        entry.Cut = entry.TextBytes < owned.size() || visible < length ? 1 : 0;
        return;
    }
    // The byte after the limit decides the cut, so ask for one more than is kept.
    size_t visible = std::min(length, CrashSnapshotTextLimit + 1);
    const char* bytes = reinterpret_cast<const char*>(Sci(tab.Editor, SCI_GETRANGEPOINTER, 0, visible));
    if (!bytes) {
        owned = GetEditorRangeUtf8(tab.Editor, 0, static_cast<intptr_t>(visible));
        bytes = owned.data();
        visible = owned.size();
        length = std::min(length, visible);
    }
    entry.TextBytes = SnapshotCutLength(bytes, length);
    entry.Text = bytes;
    entry.Cut = entry.TextBytes < length ? 1 : 0;
}

// The listed tabs' entries; owned holds copies, only where the editor's own bytes cannot be used.
std::vector<CrashSnapshotEntry> SnapshotEntries(const ListedTabs& listed, std::vector<std::string>& owned) {
    std::vector<CrashSnapshotEntry> entries(listed.Tabs.size());
    owned.assign(listed.Tabs.size(), std::string());
    for (size_t k = 0; k < listed.Tabs.size(); ++k) {
        DocumentTab& tab = DocumentTabs[listed.Tabs[k]];
        if (!tab.SnapshotTab) tab.SnapshotTab = ++SessionStores.LastSnapshotTab;
        CrashSnapshotEntry& entry = entries[k];
        entry.Path = tab.Path;
        entry.Title = tab.Title;
        entry.Tab = tab.SnapshotTab;
        if (!listed.WithText[k]) {
            entry.Reopen = 1;
            continue;
        }
        entry.Base.FileTime = tab.FileTime;
        entry.Base.FileSize = tab.FileSize;
        entry.Base.FileUnread = tab.FileUnread;
        entry.Encoding = tab.Encoding;
        ReadEntryText(tab, entry, owned[k]);
    }
    return entries;
}

// One pass over the pieces on all cores: each one's hash and escaped size, and each whole text's
// UTF-8 check (valid). The texts are read where the editors keep them.
std::vector<CrashSnapshotPiece> CountPieces(const std::vector<CrashSnapshotEntry>& entries, std::vector<char>& valid) {
    std::vector<CrashSnapshotPiece> pieces = SplitCrashSnapshotTexts(entries, PieceBytes);
    valid.assign(entries.size(), 1);
    ForEachInParallel(pieces.size() + entries.size(), [&](size_t i) {
        if (i < pieces.size()) {
            CrashSnapshotPiece& piece = pieces[i];
            piece.Hash = HashOfBytes(piece.Bytes, piece.Length, piece.Length);
            piece.Extra = EscapedUtf8Extra(piece.Bytes, piece.Length);
            return;
        }
        const CrashSnapshotEntry& entry = entries[i - pieces.size()];
        int ok = 1;
        if (entry.TextBytes) {
            ScanUtf8AndLineEnds(reinterpret_cast<const uint8_t*>(entry.Text), entry.TextBytes, &ok, nullptr, nullptr,
                                nullptr);
        }
        valid[i - pieces.size()] = ok ? 1 : 0;
    });
    return pieces;
}

// What the snapshot would hold, so that an unchanged tick writes nothing.
uint64_t SnapshotSignature(const std::vector<CrashSnapshotEntry>& entries, const std::vector<CrashSnapshotPiece>& pieces,
                           int active) {
    uint64_t signature = HashOfBytes(&active, sizeof(active), entries.size());
    for (size_t k = 0, p = 0; k < entries.size(); ++k) {
        const CrashSnapshotEntry& entry = entries[k];
        signature = HashText(entry.Path, signature);
        signature = HashText(entry.Title, signature ^ 0x7469746c65ull);
        const uint64_t base[] = {entry.Base.FileTime, entry.Base.FileSize, static_cast<uint64_t>(entry.Base.FileUnread),
                                 static_cast<uint64_t>(entry.Encoding), entry.Tab, static_cast<uint64_t>(entry.Reopen)};
        signature = HashOfBytes(base, sizeof(base), signature);
        signature = HashOfBytes(&entry.TextBytes, sizeof(entry.TextBytes), signature + entry.Cut + 1);
        for (; p < pieces.size() && pieces[p].Entry == k; ++p)
            signature = HashOfBytes(&pieces[p].Hash, sizeof(pieces[p].Hash), signature + p);
    }
    return signature;
}

// Malformed bytes would make the whole file decode as ANSI at recovery. Rare: the cleaned texts
// are counted again, and the bytes themselves are kept beside them.
void KeepMalformedBytesBesideTheirText(std::vector<CrashSnapshotEntry>& entries, std::vector<std::string>& owned,
                                       const std::vector<char>& valid, std::vector<CrashSnapshotPiece>& pieces) {
    if (std::find(valid.begin(), valid.end(), 0) == valid.end()) return;
    for (size_t k = 0; k < entries.size(); ++k) {
        if (valid[k]) continue;
        owned[k] = SanitizeUtf8(entries[k].Text, entries[k].TextBytes);
        entries[k].Bytes = entries[k].Text;
        entries[k].ByteCount = entries[k].TextBytes;
        entries[k].Text = owned[k].data();
        entries[k].TextBytes = owned[k].size();
    }
    pieces = SplitCrashSnapshotTexts(entries, PieceBytes);
    ForEachInParallel(pieces.size(), [&](size_t i) { pieces[i].Extra = EscapedUtf8Extra(pieces[i].Bytes, pieces[i].Length); });
}

// Lays the snapshot out in the kept buffer and escapes the pieces into it on all cores, then
// hands it to the writer's thread. The buffer keeps its length from the last write, so laying
// out over it fills in nothing; the pieces then write disjoint ranges.
void QueueSnapshot(const std::wstring& path, const std::vector<CrashSnapshotEntry>& entries, int active,
                   std::vector<CrashSnapshotPiece>& pieces) {
    std::string& buffer = SessionStores.CrashSnapshotBuffer;
    buffer.replace(0, std::min<size_t>(3, buffer.size()), "\xEF\xBB\xBF");
    CrashSnapshotLayout layout;
    LayOutCrashSnapshot(buffer, 3, entries, active, pieces, &layout, NextStoreGeneration());
    ForEachInParallel(pieces.size(), [&](size_t i) {
        WriteEscapedUtf8(buffer.data() + pieces[i].At, pieces[i].Bytes, pieces[i].Length);
    });
    // Through the temporary-file writer alone, never the document saves: no progress window and
    // no message pump, so a tick cannot disable the window or re-enter itself.
    QueueCrashSnapshotWrite(path, buffer, std::move(layout));
}

// force: write even when nothing changed since the last write. forSession: the snapshot stands
// for a session.json that could not be written, so it lists the tabs even when none is unsaved.
void WriteCrashSnapshotFromTabs(bool force, bool forSession = false) {
    const std::wstring path = GetCrashFilePath();
    if (!SnapshotMayBeWritten(path, forSession)) return;
    const ListedTabs listed = TabsToList();
    if (!listed.AnyKept && !forSession) {
        LetGoOfSnapshot(path);
        return;
    }
    std::vector<std::string> owned;
    std::vector<CrashSnapshotEntry> entries = SnapshotEntries(listed, owned);
    std::vector<char> valid;
    std::vector<CrashSnapshotPiece> pieces = CountPieces(entries, valid);
    const uint64_t signature = SnapshotSignature(entries, pieces, listed.Active);
    // A file still on its way counts as there: after a failed write the signature is 0.
    if (!force && signature == SessionStores.LastCrashSnapshotSignature &&
        (CrashSnapshotWriterBusy() || SnapshotOnDisk(path)))
        return;
    KeepMalformedBytesBesideTheirText(entries, owned, valid, pieces);
    QueueSnapshot(path, entries, listed.Active, pieces);
    // A failed write clears the signature at the next tick.
    SessionStores.LastCrashSnapshotSignature = signature;
    for (size_t k = 0; k < listed.Tabs.size(); ++k) {
        DocumentTab& tab = DocumentTabs[listed.Tabs[k]];
        tab.SnapshotText = listed.WithText[k];
        if (listed.WithText[k]) tab.SnapshotTextLeftOut = 0;
    }
}

// The program's own change: a file with the read-only attribute still takes the recovered text,
// or the bytes the entry kept where they were not all well-formed UTF-8.
void PutRecoveredText(DocumentTab& tab, const CrashSnapshotTab& entry) {
    int wellFormed = 1;
    if (entry.HasBytes)
        ScanUtf8AndLineEnds(reinterpret_cast<const uint8_t*>(entry.Bytes.data()), entry.Bytes.size(), &wellFormed,
                            nullptr, nullptr, nullptr);
    tab.MalformedUtf8 = wellFormed ? 0 : 1;
    ProgrammaticTextChange = 1;
    Sci(tab.Editor, SCI_SETREADONLY, 0, 0);
    if (entry.HasBytes) SetEditorTextUtf8(tab.Editor, entry.Bytes);
    else SetEditorTextW(tab.Editor, entry.Text);
    Sci(tab.Editor, SCI_SETREADONLY, EditorShouldBeReadOnly(tab) ? 1 : 0, 0);
    ProgrammaticTextChange = 0;
    FollowRestoredText(tab);
    tab.Modified = 1;
    tab.SavedText.clear();
    tab.SavedTextValid = 0;
}

// The encoding the tab saves in, when the entry states it (an older snapshot does not: the tab
// keeps the one it has).
void PutRecoveredEncoding(DocumentTab& tab, int encoding) {
    if (encoding >= 0) tab.Encoding = encoding;
}

// The new tab's title, empty when none could be opened.
std::wstring RecoverIntoNewTab(const CrashSnapshotTab& entry) {
    OpenNewTab(L"", DocumentOwnerWindow());
    DocumentTab* tab = ActiveTab();
    if (!tab) return std::wstring();
    PutRecoveredText(*tab, entry);
    PutRecoveredEncoding(*tab, entry.Encoding);
    ActiveDocumentChanged();
    return tab->Title;
}

// The newest snapshot found: the one with the highest generation among the slots that could be
// read (an older writer's counts as 0).
struct FoundSnapshot {
    bool Found = false;
    std::wstring Path;
    std::wstring Text;
    bool Valid = true;  // its bytes are the UTF-8 the program writes
    CrashSnapshotHeader Header;
};

// keepUnreadable: a snapshot file that is there but cannot be read is kept aside (with a notice).
FoundSnapshot NewestSnapshot(bool keepUnreadable) {
    FoundSnapshot newest;
    const std::wstring path = GetCrashFilePath();
    for (const std::wstring& slot : CrashSnapshotSlots(path)) {
        bool unreadable = false, valid = true;
        std::wstring text = DecodeStoreText(ReadStoreBytes(slot, unreadable), valid);
        if (unreadable && keepUnreadable && slot == path) SetStoreAside(slot, SessionStores.CrashFileHeld);
        if (text.empty()) continue;
        const CrashSnapshotHeader header = ParseCrashSnapshotHeader(text);
        NoteStoreGeneration(header.Generation);
        if (newest.Found && header.Generation <= newest.Header.Generation) continue;
        newest.Found = true;
        newest.Path = slot;
        newest.Text = std::move(text);
        newest.Valid = valid;
        newest.Header = header;
    }
    return newest;
}

}  // namespace

void WriteCrashSnapshot() { WriteCrashSnapshotFromTabs(false); }

void KeepSessionInCrashSnapshot() {
    WriteCrashSnapshotFromTabs(true, true);
    WaitForCrashSnapshotWriter();
}

void CrashSnapshotTabSettled(DocumentTab& tab) {
    // A tab whose text was never written has none there; the running instance's snapshot is not
    // this process's.
    if (SnapshotKeeps(tab) || !tab.SnapshotText || SessionStores.SessionFilesOwnedElsewhere || SessionStores.CrashSnapshotFrozen) return;
    // A file tab stays listed, to be reopened from the file it now matches (an untitled one
    // saved under a name, from that file).
    QueueCrashSnapshotLeaveOut(tab.SnapshotTab, tab.Path.empty() ? std::string() : ReopenEntryUtf8(tab.Path, tab.Title),
                               NextStoreGeneration());
    tab.SnapshotText = 0;
    tab.SnapshotTextLeftOut = 1;
    // The next tick writes whatever is modified then, even if it matches the last snapshot.
    SessionStores.LastCrashSnapshotSignature = 0;
}

void CrashSnapshotTabRenamed(DocumentTab& tab) {
    // A tab with text there is left out by CrashSnapshotTabSettled; one not there yet is listed
    // at the next tick.
    if (!tab.SnapshotTab || tab.SnapshotText || tab.Path.empty() || SessionStores.SessionFilesOwnedElsewhere || SessionStores.CrashSnapshotFrozen)
        return;
    QueueCrashSnapshotLeaveOut(tab.SnapshotTab, ReopenEntryUtf8(tab.Path, tab.Title), NextStoreGeneration());
    SessionStores.LastCrashSnapshotSignature = 0;
}

void CrashSnapshotTabClosing(DocumentTab& tab) {
    if (!tab.SnapshotTab || SessionStores.SessionFilesOwnedElsewhere || SessionStores.CrashSnapshotFrozen) return;
    QueueCrashSnapshotLeaveOut(tab.SnapshotTab, std::string(), NextStoreGeneration());
    tab.SnapshotText = 0;
    SessionStores.LastCrashSnapshotSignature = 0;
}

bool CrashSnapshotSupersedesSession(uint64_t sessionGeneration) {
    const FoundSnapshot found = NewestSnapshot(false);
    return StartupSnapshotRole(found.Found, found.Header, sessionGeneration) == SnapshotRole::Supersedes;
}

void RecoverCrashSnapshot() {
    if (SessionStores.SessionFilesOwnedElsewhere) return;
    WaitForCrashSnapshotWriter();
    const uint64_t sessionGeneration = SessionStores.StartupSessionGeneration;
    SessionStores.StartupSessionGeneration = 0;
    const FoundSnapshot found = NewestSnapshot(true);
    const SnapshotRole role = StartupSnapshotRole(found.Found, found.Header, sessionGeneration);
    std::wstring notPutBack, cutUntitled;
    if (role == SnapshotRole::Alongside || role == SnapshotRole::Supersedes) {
        bool whole = false;
        const std::vector<CrashSnapshotTab> entries = ParseCrashSnapshotJson(found.Text, &whole);
        // A snapshot not read whole is kept before anything rewrites it; every entry read is
        // still put back.
        if (!found.Valid || !whole) {
            int held = 0;
            SetStoreAside(found.Path, found.Path == GetCrashFilePath() ? SessionStores.CrashFileHeld : held);
        }
        // The run that wrote it did not end normally: its tabs come back in its order, the
        // untitled ones with their text, in place of the older session's.
        std::vector<int> entryTabs;
        if (role == SnapshotRole::Supersedes) {
            SessionContents tabs;
            tabs.Active = found.Header.Active;
            for (const CrashSnapshotTab& entry : entries) {
                SessionTab tab;
                tab.Path = entry.Path;
                if (entry.Path.empty()) {
                    tab.Text = entry.Text;
                    tab.Encoding = entry.Encoding;
                }
                tabs.Tabs.push_back(std::move(tab));
            }
            entryTabs = OpenSessionTabs(tabs);
        }
        KeepUnreadableFilesBound = 1;
        for (size_t k = 0; k < entries.size(); ++k) {
            const CrashSnapshotTab& entry = entries[k];
            if (entry.Path.empty()) {
                std::wstring title;
                if (k < entryTabs.size()) {
                    const int index = entryTabs[k];
                    if (index >= 0 && index < static_cast<int>(DocumentTabs.size())) {
                        title = DocumentTabs[index].Title;
                        // Its text stands in for bytes that were not all well-formed UTF-8.
                        if (entry.HasBytes && DocumentTabs[index].Editor) PutRecoveredText(DocumentTabs[index], entry);
                    }
                } else {
                    title = RecoverIntoNewTab(entry);
                }
                if (entry.Cut) cutUntitled += L"\n" + (title.empty() ? entry.Title : title);
                continue;
            }
            if (entry.Reopen) {
                if (role != SnapshotRole::Supersedes) OpenFileInTab(entry.Path);
                continue;
            }
            OpenFileInTab(entry.Path);
            int index = FindTabByPath(DocumentTabs, entry.Path);
            DocumentTab* tab = index >= 0 ? &DocumentTabs[index] : nullptr;
            // A cut text must not replace the file's content, a large file's tab shows only part
            // of it, and a hex view has no text: the file stays as it is and the text goes to a
            // tab of its own. So does the text of a file that did not open into a tab.
            if (tab && !entry.Cut && !tab->LargeFile && !tab->Hex.Shown && tab->Editor) {
                if (index != ActiveTabIndex) ActivateTab(index);
                PutRecoveredText(*tab, entry);
                PutRecoveredEncoding(*tab, entry.Encoding);
                // The text stands on the version of the file it was based on, not on the one just
                // read: a save asks as it would have before the crash.
                tab->FileTime = entry.Base.FileTime;
                tab->FileSize = entry.Base.FileSize;
                tab->FileUnread = entry.Base.FileUnread;
                ActiveDocumentChanged();
                TabBarChanged();
                continue;
            }
            notPutBack += L"\n" + entry.Path;
            RecoverIntoNewTab(entry);
        }
        KeepUnreadableFilesBound = 0;
        if (!entryTabs.empty()) {
            // The tab that was active in the run that wrote it.
            const int entry = RestoredActiveEntry(found.Header.Active, static_cast<int>(entryTabs.size()));
            const int index = entryTabs[entry];
            if (index >= 0 && index < static_cast<int>(DocumentTabs.size()) && index != ActiveTabIndex) ActivateTab(index);
        }
    }
    // The old file is replaced only by a snapshot that holds the recovered tabs, so a second
    // crash before the next tick loses nothing; with nothing left unsaved, by the session. So
    // is a snapshot not put back (older than the session, or void), and the session's untitled
    // texts are in the snapshot from now on, which stands for this run.
    WriteCrashSnapshotFromTabs(true);
    std::wstring notice;
    if (!notPutBack.empty()) notice = FillPlaceholder(Localized(CrashRecoveryTexts, 0), notPutBack);
    if (!cutUntitled.empty()) {
        if (!notice.empty()) notice += L"\n\n";
        notice += FillPlaceholder(Localized(CrashRecoveryTexts, 1), cutUntitled);
    }
    if (!notice.empty()) NotifyUser(DocumentOwnerWindow(), notice, MB_ICONWARNING);
}
