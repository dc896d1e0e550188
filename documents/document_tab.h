// The record of one open tab and the ordered list of tabs.
#pragma once
#include <windows.h>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

// Inserts and deletes are recorded too, so undo walks back through every change and each
// record's offset is valid when it is undone.
enum HexEditKind { HexEditOverwrite = 0, HexEditInsert = 1, HexEditDelete = 2 };

struct HexUndoRecord {
    int Kind = HexEditOverwrite;
    int64_t Offset = 0;  // replacements reach past 2 GiB in mapped documents
    uint8_t OldByte = 0;
    uint8_t NewByte = 0;
    int64_t CursorBefore = 0;
    int LowNibbleBefore = 0;
    int64_t CursorAfter = 0;
    int LowNibbleAfter = 0;
};

// Changed bytes over a read-only mapping, byte offset to new byte; ordered so a
// save can walk it front to back.
using PatchMap = std::map<uint64_t, uint8_t>;

// The document's text as last loaded or saved, held as the editor's UTF-8 bytes: a save keeps
// the bytes it wrote without decoding them again, and the text is decoded only when asked for.
struct SavedDocumentText {
    std::string Utf8;
    std::wstring Text() const;  // invalid sequences become U+FFFD; NUL characters are kept
    bool empty() const { return Utf8.empty(); }
    void clear() { Utf8 = std::string(); }
};

// A file mapped read-only as a whole (nothing open when Data is null).
struct MappedFileView {
    HANDLE File = nullptr;
    HANDLE Mapping = nullptr;
    const uint8_t* Data = nullptr;
    uint64_t Size = 0;
};

// Hex view bytes built from the editor's text: what a save of the text in the tab's encoding
// writes, mark included; or, when that encoding lacks some of its characters, the text's UTF-8,
// which a save from the view writes only after asking, since it changes the file's encoding.
enum HexTextBytes { HexBytesOfFile = 0, HexBytesEncodedText = 1, HexBytesUtf8Text = 2 };

// A tab's hex view: its bytes (in memory, or a read-only mapping of the file with patches over
// it), their undo history, the cursor and the first row shown.
struct HexViewState {
    int Shown = 0;  // the tab shows the hex view, its editor hidden
    std::vector<uint8_t> Bytes;
    PatchMap Patches;
    MappedFileView View;  // the file's bytes when Mapped
    int Mapped = 0;
    int SavedStateValid = 0;
    std::deque<HexUndoRecord> UndoStack;  // the oldest record is dropped in O(1)
    std::deque<HexUndoRecord> RedoStack;
    uint64_t ChangeCount = 0;
    uint64_t ChangeCountAtSave = 0;
    int64_t Cursor = 0;  // mapped documents run past 4 GiB
    int32_t CursorLowNibble = 0;
    int64_t FirstRow = 0;
    // Bytes built from the editor's text (HexTextBytes); 0 for a file's bytes.
    int TextBytes = 0;
};

// A change on disk the user chose not to reload over a tab's unsaved edits: the file's stamp
// then and the tab's own stamp it differed from.
struct DeclinedDiskChange {
    uint64_t Time = 0;
    uint64_t Size = 0;
    uint64_t TabTime = 0;
    uint64_t TabSize = 0;
};

struct DocumentTab {
    HWND Editor = nullptr;
    WNDPROC EditorPrevWndProc = nullptr;
    std::wstring Path;
    std::wstring Title;
    int Modified = 0;
    // The program replaced the text of an unsaved document (leaving the hex view with byte
    // edits): the editor's save point no longer stands for the file, so reaching it again
    // leaves the tab modified. Cleared wherever the editor is set to its save point.
    int SavePointStale = 0;
    int EditorConfigPending = 0;  // opened in the background; configured when first shown
    // Restored behind the others: no editor and nothing read yet (Editor null) until
    // CompletePendingTab, so the window can be painted first.
    int EditorCreationPending = 0;
    int Pinned = 0;
    int ReadOnlyByAttribute = 0;
    int Language = 0;
    int Encoding = 0;
    int Eol = 0;
    // A line-end or indentation conversion is in the editor's history: an undo or redo may give
    // the text other line ends or indentation than the editor types, so the editor follows the
    // text again after one.
    int FormatConverted = 0;
    SavedDocumentText SavedText;
    int SavedTextValid = 0;
    uint64_t FileTime = 0;
    uint64_t FileSize = 0;
    // A hash of the file's bytes as the tab last read or wrote them whole (HashOfBytes), so that
    // a file rewritten under the same stamp is told apart; none for a file shown over a mapping.
    uint64_t FileBytesHash = 0;
    int FileBytesHashKnown = 0;
    // Not asked about again while the edits are there; the stamp above stays, so a save still asks.
    DeclinedDiskChange DeclinedChange;
    // Bound to Path although its file could not be read (a restored entry): the text is not the
    // file's, so the tab reads the file when it can and a save to Path asks first.
    int FileUnread = 0;
    // Some bytes of the file the text was read from have no text that saves back as them (an odd
    // last byte, a lone surrogate, malformed UTF-8 behind a mark): a save over Path asks first.
    int TextLosesFileBytes = 0;
    // The text was read (from the file, or from the hex view's bytes) or last saved as UTF-8 with
    // malformed bytes, which the editor holds as they are: a save in UTF-8 writes them back, one
    // in another encoding cannot.
    int MalformedUtf8 = 0;
    HexViewState Hex;
    int LargeFile = 0;
    int LargeFileTruncated = 0;
    // The large file's bytes; a truncated one's Size ends at the NUL byte that ended its text.
    MappedFileView LargeFileView;
    uint64_t LargeFileLoaded = 0;
    // The large file's text was not UTF-8 when mapped: its editor holds the file's code-page bytes
    // as they are, whatever encoding the tab is later set to save in. The ANSI code page they
    // were read in; 0 while the editor holds text.
    int LargeFileCodePage = 0;
    // Names the tab's entry in the crash snapshot; 0 until it first had one.
    uint64_t SnapshotTab = 0;
    // Its entry in the last snapshot queued holds its text.
    int SnapshotText = 0;
    // Its text left the snapshot (saved, reloaded, back at its save point): modified again, it
    // goes back at once rather than at the next tick.
    int SnapshotTextLeftOut = 0;
    // A close or log-off under way discards its unsaved changes (the user answered No): neither
    // the session nor the snapshot keeps them.
    int DiscardAnswered = 0;

    DocumentTab() = default;
    DocumentTab(DocumentTab&&) = default;
    DocumentTab& operator=(DocumentTab&&) = default;
    DocumentTab(const DocumentTab&) = delete;
    DocumentTab& operator=(const DocumentTab&) = delete;
};

// Process-wide: the open tabs in tab-strip order and the active one (-1: none).
extern std::vector<DocumentTab> DocumentTabs;
extern int ActiveTabIndex;

// The bytes of a hex-view tab: the mapping's size when mapped, else the length of Hex.Bytes.
inline uint64_t HexSizeOf(const DocumentTab& tab) { return tab.Hex.Mapped ? tab.Hex.View.Size : tab.Hex.Bytes.size(); }

inline DocumentTab* ActiveTab() {
    return (ActiveTabIndex >= 0 && ActiveTabIndex < (int)DocumentTabs.size()) ? &DocumentTabs[ActiveTabIndex] : nullptr;
}
