// Read-only mappings of large files and of mapped hex documents, and the step-wise loading
// of a large file's bytes into its editor.
#include "documents/large_file.h"

#include <Scintilla.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "documents/atomic_save.h"
#include "documents/encoding.h"
#include "documents/file_read.h"
#include "documents/insertion_guard.h"
#include "documents/open_save.h"
#include "documents/scintilla_call.h"
#include "documents/tabs.h"

namespace {

// Maps the open file as a whole into view, which then owns the handle; false (the handle
// closed, view left as it was) for an empty file or a failed mapping.
bool MapOpenFile(HANDLE file, uint64_t size, MappedFileView& view) {
    // Every failure closes the handle passed in, so the caller never closes it after this call; an
    // empty file is refused before CreateFileMappingW, which cannot map a file of length zero.
    if (size == 0) {
        CloseHandle(file);
        return false;
    }
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!mapping) {
        CloseHandle(file);
        return false;
    }
    // Offset zero and length zero map the whole file, so Data covers all Size bytes.
    const void* data = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    if (!data) {
        CloseHandle(mapping);
        CloseHandle(file);
        return false;
    }
    // On success the view holds the file, the mapping and the view; ReleaseFileView is what gives
    // all three back.
    view.File = file;
    view.Mapping = mapping;
    view.Data = static_cast<const uint8_t*>(data);
    view.Size = size;
    return true;
}

}  // namespace

// Hands the opened handle on to MapOpenFile, which keeps it in the view or closes it, so nothing
// is left open on any path.
bool MapFileView(const std::wstring& path, MappedFileView& view) {
    uint64_t size = 0;
    HANDLE file = OpenAndMeasure(path, FILE_ATTRIBUTE_NORMAL, size);
    if (file == INVALID_HANDLE_VALUE) return false;
    return MapOpenFile(file, size, view);
}

// Releases in the reverse order of mapping and resets the view, so a second call, or a call on a
// view never mapped, does nothing; File is checked against both null and INVALID_HANDLE_VALUE.
void ReleaseFileView(MappedFileView& view) {
    if (view.Data) UnmapViewOfFile(view.Data);
    if (view.Mapping) CloseHandle(view.Mapping);
    if (view.File && view.File != INVALID_HANDLE_VALUE) CloseHandle(view.File);
    view = MappedFileView();
}

// Any earlier mapping is dropped first, which also clears LargeFileTruncated; the loaded amount
// starts at zero, and a caller that keeps text in the editor must set it again afterwards.
bool MapLargeFile(DocumentTab& tab, const std::wstring& path) {
    UnmapLargeFile(tab);
    if (!MapFileView(path, tab.LargeFileView)) return false;
    tab.LargeFile = 1;
    tab.LargeFileLoaded = 0;
    return true;
}

void UnmapLargeFile(DocumentTab& tab) {
    ReleaseFileView(tab.LargeFileView);
    tab.LargeFile = 0;
    tab.LargeFileTruncated = 0;
    tab.LargeFileLoaded = 0;
}

// Patches are cleared even when the mapping fails, so a failed call leaves an unmapped hex view
// with no byte changes.
bool MapFileForHexView(DocumentTab& tab, const std::wstring& path) {
    UnmapHexView(tab);
    tab.Hex.Patches.clear();
    if (!MapFileView(path, tab.Hex.View)) return false;
    tab.Hex.Mapped = 1;
    return true;
}

// The hex view gets a duplicate of the text mapping's handle, so it owns its own handle and is
// released on its own.
bool MapHexViewOverLargeFile(DocumentTab& tab) {
    const HANDLE text = tab.LargeFileView.File;
    if (!tab.LargeFile || !tab.LargeFileView.Data || !text || text == INVALID_HANDLE_VALUE) return false;
    HANDLE file = nullptr;
    LARGE_INTEGER size{};
    if (!DuplicateHandle(GetCurrentProcess(), text, GetCurrentProcess(), &file, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return false;
    // The size is read from the handle and not from LargeFileView.Size, which a document cut at a
    // NUL byte has shrunk to its loaded amount.
    if (!GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        return false;
    }
    // The old hex view is let go of only after the duplicate and its size are in hand; if
    // MapOpenFile fails after this point, the duplicate is closed and Hex.Mapped stays 0.
    UnmapHexView(tab);
    tab.Hex.Patches.clear();
    if (!MapOpenFile(file, static_cast<uint64_t>(size.QuadPart), tab.Hex.View)) return false;
    tab.Hex.Mapped = 1;
    return true;
}

// A pointer that can be assigned at run time, set by default to MapFileForHexView.
bool (*MapFileAfterHexSave)(DocumentTab& tab, const std::wstring& path) = MapFileForHexView;

void UnmapHexView(DocumentTab& tab) {
    ReleaseFileView(tab.Hex.View);
    tab.Hex.Mapped = 0;
}

// Returns false, leaving encoding and eol untouched, for an empty view, a UTF-16 byte-order mark,
// or a NUL within the first LargeFileDetectBytes.
bool DetectMappedEncoding(DocumentTab& tab, int& encoding, int& eol, int* malformed) {
    const uint8_t* data = tab.LargeFileView.Data;
    const uint64_t size = tab.LargeFileView.Size;
    if (!data || size == 0) return false;
    if (size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) return false;
    const size_t n = static_cast<size_t>(std::min(size, LargeFileDetectBytes));
    if (std::memchr(data, 0, n)) return false;
    // The n > 2 test keeps the three-byte mark check inside the bytes looked at.
    const bool bom = n > 2 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF;
    const size_t skip = bom ? 3 : 0;
    // The part looked at may end inside a character, or between the CR and LF of a line end.
    size_t scanned = static_cast<size_t>(LargeFileDetectedEnd(data, size)) - skip;
    // This applies only when less than the whole file was looked at and a CR ends the scanned part
    // with an LF right after it: the CR is left out so the pair is not counted as a lone CR.
    if (n < size && scanned > 0 && data[skip + scanned - 1] == '\r' && data[skip + scanned] == '\n') --scanned;
    int valid = 0;
    int64_t crlf = 0, lf = 0, cr = 0;
    ScanUtf8AndLineEnds(data + skip, scanned, &valid, &crlf, &lf, &cr);
    // With a mark, bytes that fail the scan still read as UTF-8 with malformed bytes; without one,
    // JudgeUtf8Reading decides, and only Utf8NotText falls back to ANSI.
    const int reading = valid ? Utf8WellFormed : bom ? Utf8WithMalformedBytes : JudgeUtf8Reading(data + skip, scanned);
    encoding = reading == Utf8NotText ? EncodingAnsi : bom ? EncodingUtf8Bom : EncodingUtf8;
    if (malformed) *malformed = reading == Utf8WithMalformedBytes ? 1 : 0;
    // eol is both input and output: its current value goes in with the three counts.
    eol = ClassifyLineEnds(crlf, lf, cr, eol);
    return true;
}

void AppendMappedText(DocumentTab& tab, uint64_t upTo) {
    if (!tab.LargeFile || !tab.LargeFileView.Data) return;
    // LargeFileLoaded counts file bytes, mark included, so the first load of a file with a mark
    // starts at offset 3.
    if (tab.Encoding == EncodingUtf8Bom && tab.LargeFileLoaded == 0 && tab.LargeFileView.Size > 2)
        tab.LargeFileLoaded = 3;
    uint64_t limit = std::min({upTo, tab.LargeFileView.Size, LargeFileLoadEnd(tab.Encoding)});
    HWND editor = tab.Editor;
    if (editor) {
        // Text the user added takes room too: the loaded amount must stay what the editor took,
        // or the bytes past it would be skipped by the next step and by the save with the tail.
        const uint64_t length = static_cast<uint64_t>(Sci(editor, SCI_GETLENGTH, 0, 0));
        // The room is clamped to zero so that an editor already at or past EditorInsertLimit
        // cannot make the unsigned subtraction wrap around.
        const uint64_t room = length < EditorInsertLimit ? EditorInsertLimit - length : 0;
        limit = std::min(limit, tab.LargeFileLoaded + room);
    }
    if (tab.LargeFileLoaded >= limit) return;
    // A read-only document silently drops appended text, which would leave the loaded
    // amount ahead of the editor's text (a read-only file, a truncated document).
    const bool readOnly = editor && Sci(editor, SCI_GETREADONLY, 0, 0) != 0;
    if (editor) {
        // With undo collection off, the appended file bytes never enter the editor's undo history.
        Sci(editor, SCI_SETUNDOCOLLECTION, 0, 0);
        if (readOnly) Sci(editor, SCI_SETREADONLY, 0, 0);
    }
    bool appended = true;
    while (appended && tab.LargeFileLoaded < limit) {
        const uint8_t* start = tab.LargeFileView.Data + tab.LargeFileLoaded;
        size_t chunk = static_cast<size_t>(std::min(limit - tab.LargeFileLoaded, LargeFileAppendChunk));
        // Each chunk stops at the first NUL, so no NUL byte and nothing after one ever reaches the
        // editor.
        const void* nul = std::memchr(start, 0, chunk);
        if (nul) chunk = static_cast<size_t>(static_cast<const uint8_t*>(nul) - start);
        // A chunk of zero means the NUL is the very next byte: nothing is appended and the loop
        // ends.
        appended = chunk > 0;
        if (appended) {
            // The previous flag is put back rather than cleared, so an append made inside another
            // programmatic change leaves that change still marked.
            const int previous = ProgrammaticTextChange;
            ProgrammaticTextChange = 1;
            if (editor)
                Sci(editor, SCI_APPENDTEXT, static_cast<WPARAM>(chunk), reinterpret_cast<LPARAM>(start));
            ProgrammaticTextChange = previous;
            tab.LargeFileLoaded += chunk;
        }
        if (nul) {
            // The document now ends at the NUL: Size shrinks to the loaded amount, and the
            // truncated flag keeps both large-file saves from writing the editor's part as the
            // whole file.
            tab.LargeFileView.Size = tab.LargeFileLoaded;
            tab.LargeFileTruncated = 1;
            break;
        }
    }
    if (editor) {
        // Read-only is restored only where it was lifted above, then undo collection is turned
        // back on.
        if (readOnly) Sci(editor, SCI_SETREADONLY, 1, 0);
        Sci(editor, SCI_SETUNDOCOLLECTION, 1, 0);
    }
}

void LoadNextLargeFileStep(DocumentTab& tab) {
    // A running save holds the editor's character pointer and the loaded amount.
    if (SaveNestingDepth > 0) return;
    if (!tab.LargeFile || tab.LargeFileLoaded >= tab.LargeFileView.Size) return;
    AppendMappedText(tab, NextLargeFileStepEnd(tab.LargeFileLoaded));
}

void LoadLargeFileUntilLine(DocumentTab& tab, int line) {
    if (!tab.LargeFile) return;
    // At most LargeFileUntilLineMaxSteps steps; the loop also stops once the editor has more than
    // line lines, at the end of what may load, or when a step adds nothing.
    for (int steps = 0; steps < LargeFileUntilLineMaxSteps; ++steps) {
        if (tab.LargeFileLoaded >= tab.LargeFileView.Size || tab.LargeFileLoaded >= LargeFileLoadEnd(tab.Encoding)) break;
        if (tab.Editor && Sci(tab.Editor, SCI_GETLINECOUNT, 0, 0) > line) break;
        const uint64_t before = tab.LargeFileLoaded;
        LoadNextLargeFileStep(tab);
        if (tab.LargeFileLoaded == before) break;  // nothing more can be loaded now
    }
}

unsigned HeldCodePage(HWND editor) {
    const DocumentTab* held = TabShownBy(editor);
    // Zero means no held code page, for a tab that is not a large file or is shown as hex, and
    // makes callers fall back to the editor's own UTF-8 reading.
    if (!held || !held->LargeFile || held->Hex.Shown) return 0;
    return static_cast<unsigned>(held->LargeFileCodePage);
}

std::wstring HeldBytesToText(unsigned codePage, const char* bytes, size_t length) {
    if (!codePage || codePage == CP_UTF8) return Utf8BytesToUtf16(bytes, length);
    if (!bytes || length == 0 || length > static_cast<size_t>(INT_MAX)) return std::wstring();
    // The usual two calls to MultiByteToWideChar: the first measures the UTF-16 length and the
    // second converts; lengths above INT_MAX are refused first because the call takes an int.
    const int units = MultiByteToWideChar(codePage, 0, bytes, static_cast<int>(length), nullptr, 0);
    if (units <= 0) return std::wstring();
    std::wstring text(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(codePage, 0, bytes, static_cast<int>(length), text.data(), units);
    return text;
}

std::wstring HeldEditorTextW(HWND editor) {
    const unsigned codePage = HeldCodePage(editor);
    if (!codePage) return GetEditorTextW(editor);
    const std::string bytes = GetEditorTextUtf8(editor);
    return HeldBytesToText(codePage, bytes.data(), bytes.size());
}

bool IsHeldCharacterBoundary(HWND editor, unsigned codePage, intptr_t position) {
    if (!codePage || position <= 0) return true;
    const intptr_t line = Sci(editor, SCI_LINEFROMPOSITION, static_cast<WPARAM>(position));
    const intptr_t start = Sci(editor, SCI_POSITIONFROMLINE, static_cast<WPARAM>(line));
    const intptr_t end = Sci(editor, SCI_GETLINEENDPOSITION, static_cast<WPARAM>(line));
    // The line's start and end, and anything before the start, always count as boundaries; only
    // positions inside a line are checked against the code page.
    if (position <= start || position >= end) return true;
    // Only the bytes in front of position are looked at.
    const char* bytes = reinterpret_cast<const char*>(
        Sci(editor, SCI_GETRANGEPOINTER, static_cast<WPARAM>(start), static_cast<LPARAM>(position - start)));
    if (!bytes) return true;
    return IsCodePageCharacterBoundary(bytes, static_cast<size_t>(end - start), static_cast<size_t>(position - start),
                                       codePage);
}

