// Atomic saves: the bytes go to a new temporary file beside the target (temp_file_writer.h),
// are flushed, and it is renamed over the target in one step, so a failed or cancelled save
// leaves the target as it was. Saves of 100 MiB or more show a progress window with a Cancel
// button and keep the UI thread's messages flowing between 16 MiB chunks. UI thread only.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <string>

#include "documents/content_hash.h"
#include "documents/temp_file_writer.h"

// Saves under way (nesting through the progress pump); the save that starts at 0 is the
// outermost one and alone owns the progress window and the cancel flag.
extern int SaveNestingDepth;
// Set by the progress window's Cancel button or its closing.
extern int SaveCancelRequested;
// The progress window of the outermost save and its bar (null when none).
extern HWND SaveProgressHwnd;
extern HWND SaveProgressBar;

constexpr uint64_t SaveProgressThreshold = 104857600;  // 100 MiB
constexpr size_t SaveChunkBytes = TempFileWriteChunk;  // 16 MiB per write call
// UTF-8 from a text is converted and written in chunks of at most this many bytes.
constexpr size_t SaveConversionChunkBytes = 4194304;  // 4 MiB
constexpr UINT_PTR SaveProgressTimer = 1;
constexpr UINT SaveProgressTimerMs = 200;
constexpr int SaveProgressCancelId = 2;

// Counts one save in SaveNestingDepth from its construction to Finish (or its end); the
// outermost one owns the progress window and the cancel flag and hides the window on leaving.
struct SaveNesting {
    bool Outermost;
    bool Done = false;
    SaveNesting();
    SaveNesting(const SaveNesting&) = delete;
    SaveNesting& operator=(const SaveNesting&) = delete;
    void Finish();
    ~SaveNesting() { Finish(); }
};

// One save's writer, kept on that save's stack.
struct SaveWriter {
    HANDLE File = INVALID_HANDLE_VALUE;
    uint64_t Written = 0;   // bytes written so far
    int Outermost = 0;      // this save owns the window and the cancel flag
    uint64_t Estimate = 0;  // total size used for the progress bar
    int ShowPending = 0;    // the next large write shows the window once its bytes are on their way
    ByteHasher* Hasher = nullptr;  // when given, takes every byte written, in order
};

// True when the target now holds the text in the given EncodingId. For the code-page
// encodings (ANSI, GBK, GB2312) a text with characters the code page cannot represent is
// refused unless allowLossy is set: nothing is written, *lossy (when given) is set to 1 and
// the result is false, so the caller can ask the user and save again with allowLossy = 1
// (those characters then become the code page's default character). *lossy is 0 otherwise.
// *writtenHash (when given) receives HashOfBytes of the bytes the target now holds.
bool SaveTextAtomically(const std::wstring& path, const std::wstring& text, int encoding, int allowLossy = 0,
                        int* lossy = nullptr, uint64_t* writtenHash = nullptr);

// True when the target now holds the bytes, preceded by EF BB BF when withBom is set;
// *writtenHash as for SaveTextAtomically.
bool SaveUtf8BytesAtomically(const std::wstring& path, const std::string& bytes, int withBom,
                             uint64_t* writtenHash = nullptr);
bool SaveUtf8BytesAtomically(const std::wstring& path, const char* bytes, size_t length, int withBom,
                             uint64_t* writtenHash = nullptr);

// Writes all bytes in calls of at most 16 MiB; the outermost save pumps messages between
// chunks and stops on cancel. While the window is up (or pending), a write of more than one
// chunk runs on a second thread and this one pumps until it ends. True when every byte was
// written.
bool WriteFileChunked(SaveWriter& context, const void* data, size_t length);

// Shows the progress window for the outermost save when total reaches 100 MiB; returns
// whether it created the window.
int ShowSaveProgress(uint64_t total);
// Dispatches the pending messages (up to the window's next 200 ms tick) and moves the bar;
// nonzero when the save must stop. A quit message met on the way is posted again.
int PumpSaveProgress(uint64_t done, uint64_t total);
// Destroys the outermost save's window and enables the main window again.
void HideSaveProgress();
LRESULT CALLBACK SaveProgressWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// "%u MB" below 1 GiB, else "%u.%u GB" in rounded tenths.
std::wstring SaveProgressSizeText(uint64_t total);
