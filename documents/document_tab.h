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
    std::wstring SavedText;
    int SavedTextValid = 0;
    uint64_t FileTime = 0;
    uint64_t FileSize = 0;
    int HexView = 0;
    std::vector<uint8_t> HexBytes;
    PatchMap HexPatches;
    HANDLE HexFile = nullptr;
    HANDLE HexMapping = nullptr;
    const uint8_t* HexData = nullptr;
    uint64_t HexSize = 0;
    int HexMapped = 0;
    int HexSavedStateValid = 0;
    std::deque<HexUndoRecord> HexUndoStack;  // the oldest record is dropped in O(1)
    std::deque<HexUndoRecord> HexRedoStack;
    uint64_t HexChangeCount = 0;
    uint64_t HexChangeCountAtSave = 0;
    int64_t HexCursor = 0;  // mapped documents run past 4 GiB
    int32_t HexCursorLowNibble = 0;
    int64_t HexFirstRow = 0;
    int LargeFile = 0;
    int LargeFileTruncated = 0;
    HANDLE LargeFileHandle = nullptr;
    HANDLE LargeFileMapping = nullptr;
    const uint8_t* LargeFileData = nullptr;
    uint64_t LargeFileSize = 0;
    uint64_t LargeFileLoaded = 0;

    DocumentTab() = default;
    DocumentTab(DocumentTab&&) = default;
    DocumentTab& operator=(DocumentTab&&) = default;
    DocumentTab(const DocumentTab&) = delete;
    DocumentTab& operator=(const DocumentTab&) = delete;
};

// Process-wide: the open tabs in tab-strip order and the active one (-1: none).
extern std::vector<DocumentTab> DocumentTabs;
extern int ActiveTabIndex;

// The bytes of a hex-view tab: the mapping's size when mapped, else the length of HexBytes.
inline uint64_t HexSizeOf(const DocumentTab& tab) { return tab.HexMapped ? tab.HexSize : tab.HexBytes.size(); }

inline DocumentTab* ActiveTab() {
    return (ActiveTabIndex >= 0 && ActiveTabIndex < (int)DocumentTabs.size()) ? &DocumentTabs[ActiveTabIndex] : nullptr;
}
