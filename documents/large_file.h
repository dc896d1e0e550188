// Large files and mapped documents: files above 8 MiB are mapped read-only and handed to
// the editor in growing steps, or shown in the hex view over the mapping; the saves that
// such documents need. UI thread only.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>

#include "documents/document_tab.h"

// Loaded / total for the status bar, e.g. 96M/1.5G.
std::wstring FormatLargeFileProgress(const DocumentTab& tab);

// True when the whole file is mapped read-only (tab enters LargeFileMode, nothing loaded).
bool MapLargeFile(DocumentTab& tab, const std::wstring& path);
// Releases the large-file mapping and leaves LargeFileMode.
void UnmapLargeFile(DocumentTab& tab);
// Maps the file for the hex view (discarding patches); false for a missing or empty file.
bool MapFileForHexView(DocumentTab& tab, const std::wstring& path);
void UnmapHexView(DocumentTab& tab);
// Encoding and line ends of the mapped file; false when it is not shown as text.
bool DetectMappedEncoding(DocumentTab& tab, int& encoding, int& eol);
// Appends mapped bytes to the editor up to a file offset.
void AppendMappedText(DocumentTab& tab, uint64_t upTo);
// 1 saved, 0 not applicable, -1 write error, -2 cancelled.
int SaveLargeFileInPlace(DocumentTab& tab);
// 1 saved, 0 not applicable (or failed with the old file mapped again), -1 failed.
int SaveLargeFileWithTail(DocumentTab& tab, const std::wstring& path);
// True when target holds the mapped hex document with its patches.
bool SaveHexDocument(DocumentTab& tab, const std::wstring& target);
void LoadNextLargeFileStep(DocumentTab& tab);
