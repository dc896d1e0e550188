// Session, crash snapshot and project files.
//
// session.json (settings folder) lists the tabs with a file and the text of untitled tabs;
// crash.json (temporary folder + Tarvelo\) holds the text of every modified tab, lists the
// run's other tabs and is rewritten by a timer, and after a crash stands for the run in place of
// an older session.json; .tarvelo project files hold the side bar's folder and the open
// files. All three are written as fixed text and read as JSON (store_json.h).
// Formatting and parsing are pure functions over strings and plain records; the functions at
// the end read the tabs and windows and call them. UI thread only.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/localization.h"
#include "documents/json_text.h"

struct DocumentTab;

// ---- File formats (pure).

struct SessionTab {
    std::wstring Path;  // empty for an untitled tab
    std::wstring Text;  // untitled tabs only
    int Encoding = -1;  // untitled tabs: the EncodingId they save in; -1: not stated (older session)
};

// Which of session.json and the crash snapshots is newer: each write takes a higher number than
// any written before it, in this run or an earlier one (NextStoreGeneration).
struct SessionContents {
    int Active = 0;  // as stored; may lie outside the list
    uint64_t Generation = 0;  // 0: not stated (older session)
    std::vector<SessionTab> Tabs;
};

// session.json without the byte-order mark; active is the index among tabs. A generation
// other than 0 is written after "active"; an untitled entry's encoding, when stated, after its
// text.
std::wstring FormatSessionJson(const std::vector<SessionTab>& tabs, int active, uint64_t generation = 0);
// The entries are the objects of the outermost object's "tabs" list, each with its own "path" and
// "text" (a member that is missing or no string reads as empty) and, for an untitled entry, its
// "encoding" when that is an EncodingId; "active" is a number (else 0), "generation" a whole
// number (else 0). whole, when given, receives whether the text read whole (StoreTextReadWhole).
SessionContents ParseSessionJson(const std::wstring& text, bool* whole = nullptr);
// The tab to activate after a restore: the entry's tab when 0 <= active < count, else the
// last (-1 when count is 0).
int RestoredActiveEntry(int active, int count);
// Whether a store's text reads to its end as JSON (StoreJson::Whole). A file cut short or with a
// bad escape fails this even when some of its entries were read; one laid out otherwise than
// the program writes it (other blanks, no final line end) does not.
bool StoreTextReadWhole(const std::wstring& text);

// What a file tab's text was based on, for the save-time checks of the recovered tab: the
// file's stamp and size when the tab read or last saved it (a time of 0: no stamp known, so a
// file found there counts as another program's), and whether the file could not be read.
// An entry without them (an older snapshot) reads as based on an unknown version.
struct CrashSnapshotBase {
    uint64_t FileTime = 0;
    uint64_t FileSize = 0;
    int FileUnread = 0;
};

struct CrashSnapshotTab {
    std::wstring Path;  // empty for an untitled tab
    std::wstring Title;
    std::wstring Text;
    int Cut = 0;        // the text is only the first 8 MiB of the document
    CrashSnapshotBase Base;  // file tabs only
    int Encoding = -1;  // the tab's EncodingId (its byte mark included); -1: not stated (older snapshot)
    int Reopen = 0;     // a file tab without unsaved text: only its tab comes back, from the file
    // The document's own bytes, where they are not all well-formed UTF-8 (the text then has
    // U+FFFD for the malformed ones): recovery gives the editor these instead of the text.
    std::string Bytes;
    int HasBytes = 0;
};

// What a snapshot says of itself. One with a generation lists every tab of its run in tab
// order (a file tab without unsaved text as a reopen entry) and stands for that run in place of
// session.json, when it is newer. A void one only says that every older snapshot is void: the
// program wrote it where another program kept an older one from being deleted.
struct CrashSnapshotHeader {
    uint64_t Generation = 0;  // 0: not stated (older snapshot)
    int Active = -1;          // the active entry as stored; may lie outside the list
    int Void = 0;
};
CrashSnapshotHeader ParseCrashSnapshotHeader(const std::wstring& text);

// What the newest snapshot found at start-up is to the session: none (or void); stale (its run
// wrote session.json after it, at shut-down or once nothing was left unsaved); put back alongside
// the session (an older snapshot, which lists only modified tabs); or standing in for the
// session (it lists its run's tabs).
enum class SnapshotRole { None, Stale, Alongside, Supersedes };
SnapshotRole StartupSnapshotRole(bool found, const CrashSnapshotHeader& snapshot, uint64_t sessionGeneration);

// One entry as the snapshot writer sees it: the text is the document's UTF-8 bytes.
struct CrashSnapshotEntry {
    std::wstring Path;
    std::wstring Title;
    const char* Text = nullptr;
    size_t TextBytes = 0;
    int Cut = 0;
    CrashSnapshotBase Base;  // file entries only
    int Encoding = -1;
    int Reopen = 0;          // no text: the tab comes back from its file
    uint64_t Tab = 0;        // which tab it is, for leaving it out later (not written)
    // The document's bytes when Text is their clean-up (SanitizeUtf8), kept beside it as "bytes".
    const char* Bytes = nullptr;
    size_t ByteCount = 0;
};

// Where the entries of a snapshot laid out by LayOutCrashSnapshot lie in its bytes, so that the
// writer's thread can leave entries out later without the tabs.
struct CrashSnapshotLayout {
    size_t Base = 0;                 // where the snapshot starts (after the byte-order mark)
    std::vector<uint64_t> Tabs;      // each entry's CrashSnapshotEntry::Tab
    std::vector<size_t> Begin, End;  // each entry's bytes: "\n    {" up to its "}" inclusive
    int Active = -1;                 // the active entry, -1: none
    uint64_t Generation = 0;         // 0: none written
};
// What becomes of a tab's entry: it goes (an empty replacement), or it is replaced by the given
// entry (ReopenEntryUtf8: the tab's text was saved or given up, the tab stays).
struct CrashSnapshotChange {
    uint64_t Tab = 0;
    std::string Replacement;
};
// bytes (a snapshot with its layout) with the given tabs' entries changed, under the given
// generation (0: the layout's): out receives the bytes before layout.Base, then the snapshot of
// the changed entries, and outLayout where they now lie. With every entry gone the snapshot
// lists none. False (out untouched) when no entry is of those tabs.
bool LeaveOutCrashSnapshotEntries(const std::string& bytes, const CrashSnapshotLayout& layout,
                                  const std::vector<CrashSnapshotChange>& changes, uint64_t generation,
                                  std::string& out, CrashSnapshotLayout& outLayout);
// A reopen entry as the snapshot lays it out (from its leading line feed to its "}").
std::string ReopenEntryUtf8(const std::wstring& path, const std::wstring& title);
// A void snapshot under the given generation, without the byte-order mark.
std::string VoidCrashSnapshotUtf8(uint64_t generation);

// Most bytes of a document that go into the snapshot.
constexpr size_t CrashSnapshotTextLimit = 8388608;

// The entries as ParseSessionJson finds them, each member read from the entry's own object:
// "encoding" counts when it is an EncodingId, "stamp" and "size" when both are whole numbers,
// "reopen" when it is true in a file's entry.
std::vector<CrashSnapshotTab> ParseCrashSnapshotJson(const std::wstring& text, bool* whole = nullptr);
// The name a store that could not be read whole is kept under: "crash.json" becomes
// "crash.damaged.json", then "crash.damaged-2.json" and so on for later attempts (from 1).
std::wstring SetAsideStoreName(const std::wstring& name, int attempt);
// A stretch of one entry's text that can be counted and escaped apart from the others, on its
// own thread.
struct CrashSnapshotPiece {
    size_t Entry = 0;
    const char* Bytes = nullptr;
    size_t Length = 0;
    size_t Extra = 0;  // EscapedUtf8Extra of the piece
    size_t At = 0;     // where its escaped form goes in the output
    uint64_t Hash = 0;
};
// The entries' texts in order, in pieces of at most pieceBytes (escapes go byte by byte, so
// any cut will do).
std::vector<CrashSnapshotPiece> SplitCrashSnapshotTexts(const std::vector<CrashSnapshotEntry>& entries,
                                                        size_t pieceBytes);
// With each piece's Extra counted: makes out[base..] crash.json without the byte-order mark
// (out's size is set; bytes it already had are reused, not filled) with every text left for
// WriteEscapedUtf8 at its piece's At; layout, when given, receives where the entries lie.
// The text bytes must be valid UTF-8 (see SanitizeUtf8); escaped, they read as QuoteJsonString
// writes the same text in UTF-16. A generation other than 0 is written after "active". After its
// text an entry carries "bytes" when it keeps the document's bytes (each byte as the character
// of its value, U+0000 to U+00FF), then "encoding" (when stated); a file entry then "stamp",
// "size" and, when its file was not read, "unread": true; a cut entry then "cut": true. A reopen
// entry holds its path and title and "reopen": true, and nothing else.
void LayOutCrashSnapshot(std::string& out, size_t base, const std::vector<CrashSnapshotEntry>& entries, int active,
                         std::vector<CrashSnapshotPiece>& pieces, CrashSnapshotLayout* layout = nullptr,
                         uint64_t generation = 0);

// How many of a document's bytes the snapshot keeps: all when length <= limit; otherwise
// limit, moved back over at most three continuation bytes (10xxxxxx) so that the character
// the limit cuts is left out whole. Reads bytes[0 .. min(length - 1, limit)] only.
size_t SnapshotCutLength(const char* bytes, size_t length, size_t limit = CrashSnapshotTextLimit);
// The bytes themselves when valid UTF-8, else their conversion with U+FFFD for each
// malformed sequence (so the file stays valid UTF-8 and decodes as such).
std::string SanitizeUtf8(const char* bytes, size_t length);

// Project file without the byte-order mark.
std::wstring FormatProjectFile(const std::wstring& folder, const std::vector<std::wstring>& paths);

struct ProjectContents {
    int HasFolder = 0;  // the outermost object has a "folder" string
    std::wstring Folder;
    std::vector<std::wstring> Files;  // the non-empty strings of "open_files", in file order
};
ProjectContents ParseProjectFile(const std::wstring& text);

// ---- Files and tabs (UI thread).

// What this run knows of its session.json and crash.json.
struct SessionStoreState {
    // Set at start-up when a running instance was found but did not take this process's files:
    // this process then opens its own files only, and session.json and crash.json stay the
    // running instance's (neither restored, written nor deleted here).
    int SessionFilesOwnedElsewhere = 0;
    // Start-up, between RestoreSession and RecoverCrashSnapshot: the generation of the session
    // read (0: none, or an older one), taken by RecoverCrashSnapshot.
    uint64_t StartupSessionGeneration = 0;
    // The highest generation given or noted (NextStoreGeneration).
    uint64_t LastGeneration = 0;
    // What session.json holds as far as this run knows (the one read at start-up or last
    // written): a tick with nothing left unsaved writes it only when the tabs would give another
    // one. 0: unknown.
    uint64_t LastSessionSignature = 0;
    // Set by SaveSession when it could not write session.json and the snapshot stands for it.
    int SessionKeptInCrashSnapshot = 0;
    // session.json and crash.json could not be read at start-up nor kept aside: they are left
    // alone until MayReplaceStore keeps them aside.
    int SessionFileHeld = 0;
    int CrashFileHeld = 0;
    // Set by the close once it wrote the session for good and closes the tabs: the snapshot is
    // then left as it stands (older than that session) until it is deleted; cleared when the
    // close is refused.
    int CrashSnapshotFrozen = 0;
    // Signature of the last crash.json queued for writing (0: none, or its write failed), so an
    // unchanged tick writes nothing.
    uint64_t LastCrashSnapshotSignature = 0;
    // The last number given to a tab the snapshot lists (DocumentTab::SnapshotTab).
    uint64_t LastSnapshotTab = 0;
    // The buffer the next tick escapes into, one the writer's thread is done with, kept while any
    // tab is modified: a fresh buffer of many megabytes costs more in first-touch page faults
    // than the escaping itself.
    std::string CrashSnapshotBuffer;
};
extern SessionStoreState SessionStores;

// Settings folder + "session.json".
std::wstring GetSessionFilePath();
// Temporary folder + "Tarvelo\" (created); empty when the temporary folder is unknown.
std::wstring GetCrashFolder();
// GetCrashFolder() + "crash.json" (the bare name when the folder is unknown).
std::wstring GetCrashFilePath();
// Where the snapshot may lie: its own name first, then the names it is written under while
// another program holds that file ("crash.1.json", "crash.2.json"). Start-up reads them all and
// takes the newest.
std::vector<std::wstring> CrashSnapshotSlots(const std::wstring& path);

// A number for the next write of session.json or of a snapshot, higher than any given or noted
// before (at least the system time in 100 ns units, so later runs keep counting up).
uint64_t NextStoreGeneration();
// Start-up: a generation found in a store; later ones are higher.
void NoteStoreGeneration(uint64_t generation);
// Hash of a session's entries and active index.
uint64_t SessionSignature(const std::vector<SessionTab>& tabs, int active);

// Shut-down: writes session.json (deletes it when no tab qualifies); failures are silent, the
// snapshot then standing for it (KeepSessionInCrashSnapshot). An untitled tab whose changes the
// user chose to discard (DiscardAnswered) is left out.
void SaveSession();
// The session's entries from the tabs, as SaveSession writes them; active receives the active
// tab's entry (0 when it has none).
std::vector<SessionTab> SessionEntriesOfTabs(int& active);
// Start-up, after the main window exists and before RecoverCrashSnapshot. Shows the main
// window when restoring takes longer than 350 ms.
void RestoreSession();
// Timer tick: while a tab is modified (not a hex view's byte edits), writes crash.json with the
// text of every modified tab and the run's other tabs in tab order (see CrashSnapshotHeader), so
// that after a crash the run's tabs come back from it, each text once. Once none is modified,
// writes session.json from the tabs when they give another one than it holds, then deletes the
// snapshot. Leaves both alone when nothing changed since the last write. Never shows the
// save-progress window and never dispatches messages. The file work is queued for the
// snapshot writer's thread (below): WaitForCrashSnapshotWriter before reading the files.
void WriteCrashSnapshot();
// A tab stopped holding unsaved text (saved, reloaded, back at its save point) or is closing:
// its text leaves the snapshot at once, before anything else can happen, not at the next tick
// (a tab that stays open stays listed). Constant time: the rewrite is queued for the snapshot
// writer's thread.
void CrashSnapshotTabSettled(DocumentTab& tab);
// A tab listed without unsaved text (to be reopened from its file) now shows another file (Save
// As): its entry names that file at once, so a crash reopens the file the tab shows. Constant
// time, as above.
void CrashSnapshotTabRenamed(DocumentTab& tab);
void CrashSnapshotTabClosing(DocumentTab& tab);
// Start-up, right after RestoreSession: puts the snapshot's texts back into tabs, marked
// modified (a snapshot that stands in for the session brings back its run's tabs, in their
// order, in place of the session's), then rewrites crash.json from the tabs so it is replaced
// only once the recovered text is safe in the new one. A snapshot older than session.json is
// not put back.
void RecoverCrashSnapshot();
// Whether the newest snapshot stands in for a session of the given generation.
bool CrashSnapshotSupersedesSession(uint64_t sessionGeneration);
// Opens the session's tabs in its order as the start-up restore does (the blank tab the window
// starts with gives way; files behind the shown tab wait for CompletePendingTabs while the
// window is hidden) and activates its active entry's tab. Returns each entry's tab (-1: none).
std::vector<int> OpenSessionTabs(const SessionContents& session);
// Deletes crash.json (the clean shut-down with nothing left unsaved), after any snapshot
// write still under way, and returns once it is gone (or, where another program holds it,
// once a newer void snapshot says it is void; it is deleted later). Nothing is deleted while
// the snapshot stands for the session (SessionKeptInCrashSnapshot).
void DeleteCrashFile();
// session.json could not be written (another program holds it, the folder is read-only): the
// snapshot, newer than it, lists every tab the session would keep, so that the next start takes
// them from there, even when nothing is unsaved. Returns once it is written.
void KeepSessionInCrashSnapshot();

// The snapshot's file work runs on one worker thread (UI thread calls only). A queued job that
// has not started gives way to a newer one; jobs never overtake each other.
// Hands bytes (laid out as layout says) over to replace path; bytes receives a spare buffer for
// the next tick, with the length and bytes it had (so reusing it fills in nothing). Where
// another program holds path, the bytes go to the next of CrashSnapshotSlots; every other slot
// is deleted, or, while it is held, deleted later (tried again every few seconds).
void QueueCrashSnapshotWrite(const std::wstring& path, std::string& bytes, CrashSnapshotLayout layout);
// The entry of the given tab (CrashSnapshotEntry::Tab) goes from the snapshot, or is replaced by
// replacement when that is not empty: in the write still queued, else in the last one written
// (rewritten under the given generation). Constant time here; the work is the worker's.
void QueueCrashSnapshotLeaveOut(uint64_t tab, std::string replacement, uint64_t generation);
// session.json as a deletion of the snapshot writes it first: bytes with their byte-order mark,
// none to delete it.
struct SessionFileWrite {
    std::wstring Path;
    std::string Bytes;
};
// Deletes the snapshot at path (every slot) once the write under way, if any, is done; with
// session, only after session.json was written (a failure leaves the snapshot). A slot another
// program holds is deleted later; meanwhile a void snapshot under generation stands in front of it.
void QueueCrashSnapshotDelete(const std::wstring& path, uint64_t generation, const SessionFileWrite* session = nullptr);
// Returns once nothing is queued or under way.
void WaitForCrashSnapshotWriter();
// Finishes what is queued and ends the worker (window destruction); a later job starts it again.
void StopCrashSnapshotWriter();
// A job is queued or under way.
bool CrashSnapshotWriterBusy();
// Whether a write failed since the last call.
bool TakeCrashSnapshotWriteFailure();
// Command 241.
void SaveProjectFile(const std::wstring& path);
// Command 240.
void OpenProjectFile(const std::wstring& path);

// Column 0: the message after recovery when a file's recovered text could not be put back
// into the file's tab (cut at 8 MiB, large-file mode, hex view, or the file did not open);
// %s is the list of names, one per line. Column 1: the same for untitled documents whose
// recovered text was cut at 8 MiB.
extern LocalizedTable<2> CrashRecoveryTexts;
// Column 0: the message after start-up when session.json or crash.json could not be read
// whole; the entries read were restored and the file was kept, %s is where it now lies.
extern LocalizedTable<1> StoreSetAsideTexts;

// Moves (else copies) the store at path to an unused SetAsideStoreName in the settings folder,
// else beside itself; keptAt receives where. False when neither worked (the file is locked).
bool KeepStoreAside(const std::wstring& path, std::wstring& keptAt);
// Start-up: a store that could not be read whole (damaged, or there but unreadable) is kept
// aside so that no later write replaces it, and a notice says where it lies (held for the
// shown window). When it cannot be kept aside now, held is set (else cleared).
void SetStoreAside(const std::wstring& path, int& held);
// Before a store is replaced or deleted: true unless held is set and the file, still there,
// again cannot be kept aside (held is cleared once it is).
bool MayReplaceStore(const std::wstring& path, int& held);
// The bytes of a store and whether they are there but could not be read (locked, no access).
std::vector<uint8_t> ReadStoreBytes(const std::wstring& path, bool& unreadable);
// Decoded store text; valid is false when bytes without a UTF-16 mark are not valid UTF-8
// (after a UTF-8 mark, if any).
std::wstring DecodeStoreText(const std::vector<uint8_t>& bytes, bool& valid);
