// Large files and mapped documents: files above 8 MiB are mapped read-only and handed to
// the editor in growing steps, or shown in the hex view over the mapping; the saves that
// such documents need. UI thread only.
#pragma once
#include <windows.h>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "documents/document_tab.h"

constexpr uint64_t LargeFileStepBase = 67108864;     // 64 MiB, doubled while not above the loaded amount
constexpr uint64_t LargeFileStepCap = 268435456;     // 256 MiB
constexpr uint64_t LargeFileAppendChunk = 16777216;  // 16 MiB per SCI_APPENDTEXT
constexpr uint64_t LargeFileDetectBytes = 33554432;  // encoding detection looks at the first 32 MiB
constexpr uint64_t LargeFileMergeGap = 65536;        // ranges closer than this are written as one
constexpr int LargeFileUntilLineMaxSteps = 8192;

// The most bytes an editor's document holds. Documents are not created with the large-text
// option, so their positions end below 2^31; every way text reaches an editor stops here.
constexpr uint64_t EditorTextLimit = 2147483647;

// The smallest large file saved in place and the smallest mapped hex document patched in
// place when saved to its own path (256 MiB; tests lower them to reach these paths).
extern uint64_t LargeFileInPlaceMinimum;
extern uint64_t HexInPlaceMinimum;

// A half-open byte range [Begin, End).
struct ByteRange {
    uint64_t Begin = 0;
    uint64_t End = 0;
};

// The file offset the next lazy step loads up to, from the amount loaded so far.
uint64_t NextLargeFileStepEnd(uint64_t loaded);
// The file offset past the last byte a large file's editor can take: EditorTextLimit bytes of
// text, after the UTF-8 mark that is not shown.
uint64_t LargeFileLoadEnd(int encoding);
// Adds the differing bytes [first, last] to ranges: a new range when there is none yet or the
// first difference lies LargeFileMergeGap or more past the last range's end; else extends it.
void AddDifferenceRange(std::vector<ByteRange>& ranges, uint64_t first, uint64_t last);
// Groups ascending offsets into runs [first, last + 1): a run grows while the next offset is
// less than LargeFileMergeGap past its last offset.
std::vector<ByteRange> GroupPatchRuns(const std::vector<uint64_t>& sortedOffsets);
// The length of bytes without a character cut off at its end: a window into a longer file
// may end inside a UTF-8 sequence, whose first bytes are then not malformed text.
size_t WithoutCutCharacter(const uint8_t* bytes, size_t length);
// The file offset up to which the encoding of a mapped file of size bytes is judged at open:
// the whole file, or its first LargeFileDetectBytes without a character cut off there.
uint64_t LargeFileDetectedEnd(const uint8_t* data, uint64_t size);
// Whether the bytes [from, to) are well-formed UTF-8: 1 yes, 0 no, -1 stopped. Scanned in
// chunks of at most chunk bytes (a character a chunk cuts off starts the next one); stop (may
// be null) is looked at and done (may be null) counts the bytes scanned, between chunks.
int ScanUtf8InChunks(const uint8_t* data, uint64_t from, uint64_t to, uint64_t chunk, const std::atomic<bool>* stop,
                     std::atomic<uint64_t>* done);
// "%uK" below 1 MiB, "%uM" below 1 GiB (rounded down), else "%u.%uG" in tenths rounded half up.
std::wstring FormatByteSize(uint64_t bytes);
// Loaded / total for the status bar, e.g. 96M/1.5G.
std::wstring FormatLargeFileProgress(const DocumentTab& tab);

// The whole file mapped read-only into view; false (view left as it was, nothing open) for a
// missing or empty file. One path for large files, mapped hex documents and their remaps.
bool MapFileView(const std::wstring& path, MappedFileView& view);
// Unmaps and closes what view holds; it is empty afterwards.
void ReleaseFileView(MappedFileView& view);
// True when the whole file is mapped read-only (tab enters LargeFileMode, nothing loaded).
bool MapLargeFile(DocumentTab& tab, const std::wstring& path);
// Releases the large-file mapping and leaves LargeFileMode.
void UnmapLargeFile(DocumentTab& tab);
// Maps the file for the hex view (discarding patches); false for a missing or empty file.
bool MapFileForHexView(DocumentTab& tab, const std::wstring& path);
// Maps for the hex view the file a large-file tab's text is mapped from, wherever it now is
// (discarding patches); false when the tab has no such mapping.
bool MapHexViewOverLargeFile(DocumentTab& tab);
// How a hex save maps the file it wrote: MapFileForHexView. Tests put in one that fails, as a
// full disk or a file locked by a scanner would.
extern bool (*MapFileAfterHexSave)(DocumentTab& tab, const std::wstring& path);
void UnmapHexView(DocumentTab& tab);
// The code page of the bytes the editor holds for its tab's large file; 0 when it holds text.
unsigned HeldCodePage(HWND editor);
// Bytes of such an editor as text.
std::wstring HeldBytesToText(unsigned codePage, const char* bytes, size_t length);
// The editor's whole text (as GetEditorTextW), a large file held in its code page read in it.
std::wstring HeldEditorTextW(HWND editor);
// Whether position in the editor falls between two characters of codePage (always for 0).
bool IsHeldCharacterBoundary(HWND editor, unsigned codePage, intptr_t position);
// Encoding and line ends of the mapped file (eol is kept when its first part has no line end),
// judged on its first LargeFileDetectBytes as DetectEncodingAndEol judges a whole file; false
// when it is not shown as text. *malformed (may be null) as there.
bool DetectMappedEncoding(DocumentTab& tab, int& encoding, int& eol, int* malformed = nullptr);
// Appends mapped bytes to the editor up to a file offset; a NUL byte ends the text there.
void AppendMappedText(DocumentTab& tab, uint64_t upTo);
// One lazy loading step (64 MiB doubling, at most 256 MiB); nothing while a save runs.
void LoadNextLargeFileStep(DocumentTab& tab);
// Loads steps until the editor has more lines than line (go to line).
void LoadLargeFileUntilLine(DocumentTab& tab, int line);
// Whether the large file's bytes past LargeFileDetectedEnd are well-formed UTF-8 too: 1 yes (or
// nothing to check), 0 no, -1 cancelled. Scanned on a second thread; a long scan shows the save's
// progress window, whose Cancel stops it.
int LargeFileRestIsUtf8(const DocumentTab& tab);
// Whether the file at the tab's path is still the large file the tab maps and the editor still
// holds the bytes it loaded from it: another program may have replaced the file (a new file at
// the path) or written into it (the mapping shows its bytes) and put its time back. Compares the
// loaded part in memory; reads nothing the mapping does not hold.
bool LargeFileAsLoaded(const DocumentTab& tab);
// 1 saved, 0 not applicable, -1 write error, -2 cancelled.
int SaveLargeFileInPlace(DocumentTab& tab);
// 1 saved, 0 not applicable (or failed with the old file mapped again), -1 failed.
int SaveLargeFileWithTail(DocumentTab& tab, const std::wstring& path);
// True when target holds the mapped hex document with its patches.
bool SaveHexDocument(DocumentTab& tab, const std::wstring& target);
