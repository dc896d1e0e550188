// Reading a file into a tab as an open or a reload does: text, large file or hex view.
#include "documents/file_load.h"

#include <Scintilla.h>
#include <new>

#include "base/modal.h"
#include "base/paths.h"
#include "documents/content_hash.h"
#include "documents/document_events.h"
#include "documents/encoding.h"
#include "documents/file_read.h"
#include "documents/language_ids.h"
#include "documents/large_file.h"
#include "documents/line_format.h"
#include "documents/open_save.h"
#include "documents/scintilla_call.h"
#include "documents/session.h"
#include "documents/tabs.h"

namespace {

// What a look at the file told before reading it.
struct FileProbe {
    bool Opened = false;
    uint64_t Size = 0;
    DWORD Error = 0;
};

// Opens a file for reading and takes its size; INVALID_HANDLE_VALUE (with the error in probe)
// when either fails.
HANDLE OpenAndProbe(const std::wstring& path, DWORD flags, FileProbe& probe) {
    HANDLE file = OpenAndMeasure(path, flags, probe.Size);
    if (file == INVALID_HANDLE_VALUE)
        probe.Error = GetLastError();
    else
        probe.Opened = true;
    return file;
}

FileProbe ProbeFile(const std::wstring& path) {
    FileProbe probe;
    HANDLE file = OpenAndProbe(path, FILE_ATTRIBUTE_NORMAL, probe);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return probe;
}

// A file read for an open: one handle gives its size, its bytes (up to the whole-file limit;
// none when a read fails) and the time stamp of those bytes, so a change made after the read
// shows as an external change.
struct FileRead {
    FileProbe Probe;
    std::vector<uint8_t> Bytes;
    uint64_t Time = 0;
    bool Whole = false;  // Bytes are every byte of the file, hashed into Hash
    uint64_t Hash = 0;
};

FileRead ReadFileForOpen(const std::wstring& path) {
    FileRead read;
    HANDLE file = OpenAndProbe(path, FILE_FLAG_SEQUENTIAL_SCAN, read.Probe);
    if (file == INVALID_HANDLE_VALUE) return read;
    if (read.Probe.Size <= WholeFileReadLimit) {
        bool ok = true;
        try {
            read.Bytes.resize(static_cast<size_t>(read.Probe.Size));
        } catch (const std::bad_alloc&) {
            ok = false;
        }
        size_t done = 0;
        while (ok && done < read.Bytes.size()) {
            DWORD got = 0;
            const DWORD want = static_cast<DWORD>(read.Bytes.size() - done);
            if (!ReadFile(file, read.Bytes.data() + done, want, &got, nullptr) || got == 0) ok = false;  // shrank
            done += got;
        }
        FILETIME written{};
        if (ok && GetFileTime(file, nullptr, nullptr, &written))
            read.Time = (static_cast<uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
        if (!ok) read.Bytes = std::vector<uint8_t>();
        read.Whole = ok;
        if (ok) read.Hash = HashOfBytes(read.Bytes.data(), read.Bytes.size());
    }
    CloseHandle(file);
    return read;
}

bool IsMissingFileError(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME;
}

// Raised for the program's own changes of an editor's text.
struct ProgrammaticChange {
    int Previous = ProgrammaticTextChange;
    ProgrammaticChange() { ProgrammaticTextChange = 1; }
    ~ProgrammaticChange() { ProgrammaticTextChange = Previous; }
};

// Replaces the editor's whole text with bytes of a known length (NUL bytes included).
void ReplaceEditorBytes(HWND editor, const char* data, size_t length) {
    if (!editor) return;
    ProgrammaticChange change;
    Sci(editor, SCI_SETREADONLY, 0, 0);
    // The load's own change is never undone (the caller empties the undo buffer), so the
    // editor need not keep a copy of the text for it.
    const bool collecting = Sci(editor, SCI_GETUNDOCOLLECTION, 0, 0) != 0;
    if (collecting) Sci(editor, SCI_SETUNDOCOLLECTION, 0, 0);
    Sci(editor, SCI_CLEARALL, 0, 0);
    if (length) Sci(editor, SCI_APPENDTEXT, length, reinterpret_cast<LPARAM>(data));
    if (collecting) Sci(editor, SCI_SETUNDOCOLLECTION, 1, 0);
}

bool IsActiveTab(const DocumentTab& tab) {
    const DocumentTab* active = ActiveTab();
    return active == &tab;
}

}  // namespace

void HexReset(DocumentTab& tab) {
    tab.Hex.Patches.clear();
    tab.Hex.TextBytes = HexBytesOfFile;
    tab.Hex.SavedStateValid = 1;
    tab.Hex.ChangeCount = 0;
    tab.Hex.ChangeCountAtSave = 0;
    tab.Hex.UndoStack.clear();
    tab.Hex.RedoStack.clear();
    tab.Hex.Cursor = 0;
    tab.Hex.CursorLowNibble = 0;
    tab.Hex.FirstRow = 0;
    tab.Modified = 0;
    tab.SavePointStale = 0;
    CrashSnapshotTabSettled(tab);
}

void ClearHiddenEditor(DocumentTab& tab) {
    if (!tab.Editor) return;
    ReplaceEditorBytes(tab.Editor, nullptr, 0);
    Sci(tab.Editor, SCI_EMPTYUNDOBUFFER, 0, 0);
    Sci(tab.Editor, SCI_SETSAVEPOINT, 0, 0);
}

void RestoreEditorAfterLargeFile(DocumentTab& tab) {
    if (!tab.Editor) return;
    Sci(tab.Editor, SCI_SETUNDOCOLLECTION, 1, 0);
    Sci(tab.Editor, SCI_SETMODEVENTMASK, static_cast<WPARAM>(-1), 0);
}

namespace {

void ShowAsHexView(DocumentTab& tab, const std::wstring& path) {
    tab.Hex.Shown = 1;
    HexReset(tab);
    // A text kept from before would stand for the new bytes when the view is left.
    tab.SavedText.clear();
    tab.SavedTextValid = 0;
    tab.TextLosesFileBytes = 0;
    tab.MalformedUtf8 = 0;
    tab.Language = LanguageFromFileName(path);
    tab.FileTime = GetFileStamp(path, tab.FileSize);
    tab.FileBytesHashKnown = 0;  // a mapping; bytes read whole say so after
    if (tab.Editor) ShowWindow(tab.Editor, SW_HIDE);
    if (IsActiveTab(tab)) {
        if (HWND owner = DocumentOwnerWindow()) SetFocus(owner);
        SyncSplitView();
        ActiveDocumentViewChanged();
    }
    RefreshReadOnlyState(tab);
    EditorAreaChanged();
}

// Bookkeeping after a load, without the after-open steps (which may run message loops); the
// text, when given (the editor's UTF-8 bytes), is moved into the snapshot.
// A read that took the file's stamp passes it on; otherwise the stamp is taken here.
void FinishLoadBookkeeping(DocumentTab& tab, const std::wstring& path, std::string* text,
                           const FileRead* read = nullptr) {
    tab.Language = LanguageFromFileName(path);
    if (tab.Editor) {
        Sci(tab.Editor, SCI_SETSEL, 0, 0);
        Sci(tab.Editor, SCI_EMPTYUNDOBUFFER, 0, 0);
        Sci(tab.Editor, SCI_SETSAVEPOINT, 0, 0);
    }
    if (text) {
        tab.SavedText.Utf8 = std::move(*text);
        tab.SavedTextValid = 1;
    } else {
        tab.SavedText.clear();
        tab.SavedTextValid = 0;
    }
    if (read) {
        tab.FileTime = read->Time;
        tab.FileSize = read->Probe.Opened ? read->Probe.Size : 0;
    } else {
        tab.FileTime = GetFileStamp(path, tab.FileSize);
    }
    tab.FileBytesHash = read ? read->Hash : 0;
    tab.FileBytesHashKnown = read && read->Whole ? 1 : 0;
    tab.Modified = 0;
    tab.SavePointStale = 0;
    tab.TextLosesFileBytes = 0;
    tab.MalformedUtf8 = 0;
    CrashSnapshotTabSettled(tab);
    RefreshReadOnlyState(tab);
    DocumentTextLoaded();
}

// Above 8 MiB: LargeFileMode over the mapping, else the hex view over a mapping.
int LoadLargeFileIntoTab(DocumentTab& tab, const std::wstring& path) {
    HWND editor = tab.Editor;
    int encoding = 0, eol = TypedLineEndKind(tab), malformed = 0;
    if (MapLargeFile(tab, path) && DetectMappedEncoding(tab, encoding, eol, &malformed)) {
        const bool wasHex = tab.Hex.Shown != 0;
        if (wasHex) {
            UnmapHexView(tab);
            tab.Hex.Bytes = std::vector<uint8_t>();
            tab.Hex.Shown = 0;
            HexReset(tab);
        }
        if (editor) {
            Sci(editor, SCI_SETREADONLY, 0, 0);
            // Off before the clear: a reload would otherwise keep a copy of everything loaded
            // so far as an undo record that is emptied right after.
            Sci(editor, SCI_SETUNDOCOLLECTION, 0, 0);
            {
                ProgrammaticChange change;
                Sci(editor, SCI_CLEARALL, 0, 0);
            }
            Sci(editor, SCI_SETSTATUS, 0, 0);
            Sci(editor, SCI_SETMODEVENTMASK, 0, 0);
            LargeFileLoadStarting(editor);
        }
        tab.Encoding = encoding;
        tab.Eol = eol;
        tab.LargeFileCodePage = encoding == EncodingAnsi ? static_cast<int>(GetACP()) : 0;
        AppendMappedText(tab, LargeFileFirstAppend);
        RestoreEditorAfterLargeFile(tab);
        FollowDocumentText(tab);
        FinishLoadBookkeeping(tab, path, nullptr);
        tab.MalformedUtf8 = malformed;
        if (wasHex && IsActiveTab(tab)) {
            if (editor) ShowWindow(editor, SW_SHOW);
            SyncSplitView();
            ActiveDocumentViewChanged();
        }
        LargeFileLoaded();
        return LoadedLargeFile;
    }
    UnmapLargeFile(tab);
    if (MapFileForHexView(tab, path)) {
        ClearHiddenEditor(tab);
        tab.Hex.Bytes.clear();
        ShowAsHexView(tab, path);
        return LoadedHexView;
    }
    return LoadLargeUnsupported;
}

}  // namespace

int LoadFileIntoTab(DocumentTab& tab, const std::wstring& path, bool allowMissing) {
    FileRead read = ReadFileForOpen(path);
    const FileProbe& probe = read.Probe;
    if (probe.Opened && probe.Size > WholeFileReadLimit) return LoadLargeFileIntoTab(tab, path);

    std::vector<uint8_t> bytes = std::move(read.Bytes);
    bool missing = false;
    if (bytes.empty() && !(probe.Opened && probe.Size == 0)) {
        if (probe.Opened || !IsMissingFileError(probe.Error) || !allowMissing) return LoadUnreadable;
        missing = true;
    }
    const bool wasHexOrLarge = tab.Hex.Shown || tab.LargeFile;
    if (tab.LargeFile) UnmapLargeFile(tab);

    if (ClassifyWholeFileBytes(bytes) == WholeFileHex) {
        ClearHiddenEditor(tab);
        RestoreEditorAfterLargeFile(tab);
        UnmapHexView(tab);
        tab.Hex.Bytes = std::move(bytes);
        tab.Hex.Mapped = 0;
        tab.Hex.View.Size = 0;
        ShowAsHexView(tab, path);
        tab.FileBytesHash = read.Hash;
        tab.FileBytesHashKnown = 1;
        return LoadedHexView;
    }

    if (tab.Hex.Shown) {
        UnmapHexView(tab);
        tab.Hex.Bytes.clear();
        tab.Hex.Shown = 0;
        HexReset(tab);
        if (tab.Editor && IsActiveTab(tab)) ShowWindow(tab.Editor, SW_SHOW);
    }
    RestoreEditorAfterLargeFile(tab);

    // The one read stopped at the size it took, so the bytes are within the whole-file limit.
    // The editor's bytes, which the tab also keeps as its saved text. UTF-8 is not decoded at
    // all, malformed bytes included: the editor holds and shows them as they are, and a save in
    // UTF-8 writes them back, where a round trip through UTF-16 would make them U+FFFD.
    std::string utf8;
    bool losesBytes = false;
    int malformed = 0;
    if (!bytes.empty()) {
        // A reload of a text without line ends keeps the tab's; a new tab's is the platform's.
        DetectEncodingAndEol(bytes.data(), bytes.size(), &tab.Encoding, &tab.Eol, TypedLineEndKind(tab), &malformed);
        const size_t skip = Utf8BytesToShowOffset(bytes, tab.Encoding);
        if (tab.Encoding == EncodingUtf8 || tab.Encoding == EncodingUtf8Bom) {
            utf8.assign(reinterpret_cast<const char*>(bytes.data()) + skip, bytes.size() - skip);
        } else {
            utf8 = Utf16ToUtf8(DecodeBytesToText(bytes, nullptr, nullptr));
            // Judged on the text the editor holds: the step to UTF-8 also replaces lone surrogates.
            losesBytes = !TextSavesAsBytes(Utf8BytesToUtf16(utf8.data(), utf8.size()), tab.Encoding, bytes);
        }
    }
    ReplaceEditorBytes(tab.Editor, utf8.data(), utf8.size());
    FollowDocumentText(tab);
    bytes = std::vector<uint8_t>();
    FinishLoadBookkeeping(tab, path, &utf8, &read);
    tab.TextLosesFileBytes = losesBytes ? 1 : 0;
    tab.MalformedUtf8 = malformed;
    if (wasHexOrLarge && tab.Editor) EditorNeedsLanguageStyles(tab.Editor, tab.Language);
    if (IsActiveTab(tab) && wasHexOrLarge) {
        SyncSplitView();
        ActiveDocumentViewChanged();
    }
    return missing ? LoadedMissingFile : LoadedText;
}

void UnbindTabFromFile(DocumentTab& tab) {
    tab.Path.clear();
    tab.FileBytesHashKnown = 0;
    tab.FileTime = 0;
    tab.FileSize = 0;
    tab.SavedText.clear();
    tab.SavedTextValid = 0;
    RefreshReadOnlyState(tab);
}

void ShowReadError(const std::wstring& path) {
    NotifyUser(DocumentOwnerWindow(), FillPlaceholder(Localized(FileReadErrorText, 0), path), MB_ICONERROR);
}

bool ReloadHexBytes(DocumentTab& tab) {
    const bool wasMapped = tab.Hex.Mapped != 0;
    if (MapFileForHexView(tab, tab.Path)) {
        tab.Hex.Bytes = std::vector<uint8_t>();
        tab.FileBytesHashKnown = 0;
        return true;
    }
    const FileProbe probe = ProbeFile(tab.Path);
    std::vector<uint8_t> bytes = ReadWholeFile(tab.Path);
    if (bytes.empty() && !(probe.Opened && probe.Size == 0)) {
        // A mapping already released cannot be shown any more; the tab lets go of the file.
        if (wasMapped && !tab.Hex.Mapped) UnbindTabFromFile(tab);
        return false;
    }
    UnmapHexView(tab);
    tab.Hex.Bytes = std::move(bytes);
    tab.Hex.Mapped = 0;
    tab.Hex.View.Size = 0;
    tab.FileBytesHash = HashOfBytes(tab.Hex.Bytes.data(), tab.Hex.Bytes.size());
    tab.FileBytesHashKnown = 1;
    return true;
}

void DetectHexEncoding(DocumentTab& tab) {
    const uint8_t* data = tab.Hex.Mapped ? tab.Hex.View.Data : tab.Hex.Bytes.data();
    const uint64_t size = HexSizeOf(tab);
    if (!data || size == 0) {
        tab.Encoding = 0;
        tab.Eol = 0;
        tab.MalformedUtf8 = 0;
    } else {
        DetectEncodingAndEol(data, static_cast<size_t>(size), &tab.Encoding, &tab.Eol, TypedLineEndKind(tab),
                             &tab.MalformedUtf8);
    }
    FollowDocumentLineEnds(tab);
}

uint64_t GetFileStamp(const std::wstring& path, uint64_t& size) {
    HANDLE file = OpenAndMeasure(path, FILE_ATTRIBUTE_NORMAL, size);
    if (file == INVALID_HANDLE_VALUE) return 0;
    FILETIME written{};
    GetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
    return (static_cast<uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
}
