// Inline completion client: a debounce timer per editor, one worker thread at a time talking
// HTTP to a completion server on 127.0.0.1:8012 (a cached health check, then a
// fill-in-the-middle request whose reply may be streamed), and ghost text drawn after the caret.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>

// The suggestion on screen (UI thread only): empty Text = none.
struct GhostTextState {
    std::string Text;     // UTF-8
    HWND Owner = nullptr; // editor it belongs to
    int Anchor = 0;       // caret position at which it applies
};
extern GhostTextState GhostText;
extern int CompletionGeneration;
extern int CompletionRequestCaret;

// The completion server's port on 127.0.0.1 (8012); tests point it at a server of their own,
// which a program or test elsewhere on the machine then cannot reach.
extern std::atomic<int> CompletionServerPort;

constexpr UINT_PTR CompletionTimerId = 2583;
// Both carry wParam = the request's generation and lParam = a NUL-terminated UTF-8 string
// allocated with malloc; the receiving editor frees it with free, used or not.
constexpr UINT CompletionFinalMessage = WM_APP + 0x110;
constexpr UINT CompletionPartialMessage = WM_APP + 0x111;

void RestartCompletionTimer(HWND editor);
// A change of the editor's text, in constant time: the suggestion and any exchange in progress
// are dropped at once; the timer restarts once, at FlushCompletionRestart.
void NoteCompletionTextChange(HWND editor);
void FlushCompletionRestart();
void StartCompletionRequest(HWND editor);
void ClearGhostText(HWND editor);
void PaintGhostText(HWND editor);

// ---- Worker state.

// 1 while a worker runs.
extern std::atomic<int> CompletionInFlight;
// The last health check (worker only, and tests while no worker runs).
struct CompletionHealthCacheState {
    uint64_t Tick = 0;
    int Healthy = 0;
};
extern CompletionHealthCacheState CompletionHealthCache;
constexpr uint64_t CompletionHealthReuseMs = 2000;

// ---- The streamed exchange, shared by the worker and the HTTP service's callback thread.

// The reply keeps at most this many bytes; a longer one ends there.
constexpr size_t CompletionReplyLimit = 1u << 20;
// A partial message carries at most this much of the streamed text: the start of it, which is
// what the ghost text shows. The final message carries the whole suggestion.
constexpr size_t CompletionPartialShownLimit = 64u << 10;

struct CompletionStream {
    HANDLE DoneEvent = nullptr;  // set when the reply is complete or failed
    void* Request = nullptr;     // the request handle
    int HttpStatus = 0;
    HWND Editor = nullptr;  // target of partial messages
    int Generation = 0;
    // Guarded by Lock.
    std::string Reply;
    int MagicChecked = 0;
    int Streaming = 0;
    size_t PostedLength = 0;  // streamed text bytes the last partial message carried
    int Finished = 0;         // the worker took the reply: nothing more is added or posted
    SRWLOCK Lock = SRWLOCK_INIT;
    // One for the worker, one for the request handle until its handle-closing notification.
    std::atomic<int> References{1};
    char ReadBuffer[8192];
};
// Streams not yet released (tests check that none is leaked or freed early).
extern std::atomic<int> CompletionStreamsAlive;
CompletionStream* NewCompletionStream(HWND editor, int generation);
void ReleaseCompletionStream(CompletionStream* stream);
// The reply so far; afterwards the callback adds and posts nothing more.
std::string TakeCompletionReply(CompletionStream* stream);
// The WinHTTP status callback; its context is the request's CompletionStream.
void CALLBACK OnCompletionHttpEvent(void* handle, DWORD_PTR context, DWORD status, void* info, DWORD length);

// ---- Pure parts.

// The request body: prefix, suffix, max_tokens 32, stream true.
std::string CompletionRequestBody(const std::string& prefix, const std::string& suffix);
// The "content" string of a JSON reply, unescaped to UTF-8 (surrogate pairs joined; a lone
// half becomes U+FFFD); empty when there is none.
std::string ExtractContentField(const std::string& json);
// A plain reply's suggestion cut at its first line feed unless a stop flag is true.
std::string ApplyCompletionStopFlags(const std::string& reply, const std::string& suggestion);
// The final suggestion of a whole reply, plain or streamed.
std::string CompletionSuggestionFromReply(const std::string& reply);
// Status 200 and a body holding "ok" in quotes.
bool CompletionHealthAnswer(int status, const std::string& body);
// Length of text without an incomplete UTF-8 sequence at its end.
size_t CompleteUtf8Length(const char* text, size_t length);
// Text made valid UTF-8 for the document: each invalid sequence becomes one U+FFFD.
std::string ValidUtf8(const std::string& text);
// Length of a prefix's leading UTF-8 continuation bytes (dropped from a cut prefix).
size_t LeadingContinuationBytes(const std::string& text);
// The streamed text to post when what is shown has grown since the last post (updating
// posted); false when there is nothing new. A trailing part that may begin the end marker is
// held back, as is an incomplete character.
bool NextCompletionPartial(const std::string& reply, size_t& posted, std::string& text);
// Character height in pixels (negative, as CreateFontW takes it) of a style's font: points
// plus the editor's zoom points, at the device's vertical DPI; at least 6 pixels.
int GhostFontHeight(int points, int zoom, int dpiY);
