// Inline completion: the debounce timer, the request cut from the editor, the worker's HTTP
// exchanges, the status callback that reports streamed text, and the ghost text's painting.
#include "tools/completion.h"

#include <winhttp.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <Scintilla.h>

#include "documents/document_tab.h"
#include "documents/encoding.h"
#include "documents/open_save.h"
#include "documents/scintilla_call.h"
#include "documents/tabs.h"
#include "ui/themes.h"

GhostTextState GhostText;
// Raised on every noted text change and every started request; each request and its posted
// messages carry the value it had when started.
int CompletionGeneration = 0;
// Caret position recorded when the latest request started.
int CompletionRequestCaret = 0;
// Set to 1 by the compare-exchange in StartCompletionRequest and set back to 0 by the worker, or
// by the starter on paths where no worker starts.
std::atomic<int> CompletionInFlight{0};
// Only a worker reads or writes it, and CompletionInFlight keeps workers from running at the same
// time.
CompletionHealthCacheState CompletionHealthCache;
std::atomic<int> CompletionStreamsAlive{0};
// Read on each connect, so a change takes effect with the next exchange.
std::atomic<int> CompletionServerPort{8012};

namespace {

// The request handle of the exchange in progress; whoever takes it out closes it.
std::atomic<HINTERNET> CompletionRequestHandle{nullptr};

// The editor whose timer waits to be restarted once its run of changes ends.
HWND PendingRestartEditor = nullptr;

// Bytes of text taken before and after the caret; an edge cut inside the text is trimmed to whole
// characters.
constexpr int PrefixBytes = 2000;
constexpr int SuffixBytes = 1000;
// Reading of the health body stops once it reaches this size; the last chunk may take it past the
// limit.
constexpr size_t HealthBodyLimit = 65536;
constexpr DWORD ConnectTimeoutMs = 1500, SendTimeoutMs = 1500, HealthReceiveTimeoutMs = 1500;
// FimWaitMs bounds the worker's wait for the whole streamed exchange, beyond the per-receive
// time-out.
constexpr DWORD FimReceiveTimeoutMs = 8000, FimWaitMs = 11000;

// Handed from the UI thread to the worker, which owns and deletes it.
struct CompletionRequest {
    HWND Editor = nullptr;
    int Generation = 0;
    std::string Prefix;
    std::string Suffix;
};

// Uses malloc so that the receiver's free matches; returns null when allocation fails.
char* HeapCopy(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

void PostText(HWND editor, UINT message, int generation, const std::string& text) {
    // The server's bytes end up in the user's file on Tab.
    char* copy = HeapCopy(ValidUtf8(text));
    // When the post fails no editor will free the copy, so it is freed here; a null copy posts
    // nothing.
    if (copy && !PostMessageA(editor, message, static_cast<WPARAM>(generation), reinterpret_cast<LPARAM>(copy)))
        std::free(copy);
}

INTERNET_PORT ServerPort() { return static_cast<INTERNET_PORT>(CompletionServerPort.load()); }

// Per-request time-outs in milliseconds for connecting, sending and each receive.
void SetTimeouts(HINTERNET request, DWORD receive) {
    DWORD connect = ConnectTimeoutMs, send = SendTimeoutMs;
    WinHttpSetOption(request, WINHTTP_OPTION_CONNECT_TIMEOUT, &connect, sizeof connect);
    WinHttpSetOption(request, WINHTTP_OPTION_SEND_TIMEOUT, &send, sizeof send);
    WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_TIMEOUT, &receive, sizeof receive);
}

// The health exchange: the body (empty on failure) and the status code.
std::string HttpGetCompletionHealth(int& status) {
    // A blocking exchange on its own session; each handle opened is closed before returning, and
    // status stays 0 unless the headers were read.
    status = 0;
    std::string body;
    HINTERNET session = WinHttpOpen(L"Tarvelo", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                    WINHTTP_NO_PROXY_BYPASS, 0);
    HINTERNET connection = session ? WinHttpConnect(session, L"127.0.0.1", ServerPort(), 0) : nullptr;
    HINTERNET request = connection ? WinHttpOpenRequest(connection, L"GET", L"/health", nullptr, WINHTTP_NO_REFERER,
                                                        WINHTTP_DEFAULT_ACCEPT_TYPES, 0)
                                   : nullptr;
    if (request) {
        SetTimeouts(request, HealthReceiveTimeoutMs);
        if (WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) &&
            WinHttpReceiveResponse(request, nullptr)) {
            DWORD code = 0, size = sizeof code;
            if (WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                    WINHTTP_HEADER_NAME_BY_INDEX, &code, &size, WINHTTP_NO_HEADER_INDEX))
                status = static_cast<int>(code);
            char buffer[8192];
            DWORD got = 0;
            // Reads until the server ends the body, a read fails or the size limit is passed.
            while (body.size() < HealthBodyLimit && WinHttpReadData(request, buffer, sizeof buffer, &got) && got > 0)
                body.append(buffer, got);
        }
    }
    if (request) WinHttpCloseHandle(request);
    if (connection) WinHttpCloseHandle(connection);
    if (session) WinHttpCloseHandle(session);
    return body;
}

// The fill-in-the-middle exchange: the reply bytes gathered (partial after a failure or time-out).
std::string PostCompletionRequest(const std::string& body, HWND editor, int generation) {
    // The session is asynchronous, so the WinHttp calls return at once and progress arrives
    // through OnCompletionHttpEvent; the callback set on the session carries over to its request
    // handle.
    HINTERNET session = WinHttpOpen(L"Tarvelo", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                    WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
    if (!session) return std::string();
    WinHttpSetStatusCallback(session, reinterpret_cast<WINHTTP_STATUS_CALLBACK>(OnCompletionHttpEvent),
                             WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES, 0);
    HINTERNET connection = WinHttpConnect(session, L"127.0.0.1", ServerPort(), 0);
    HINTERNET request = connection ? WinHttpOpenRequest(connection, L"POST", L"/fim", nullptr, WINHTTP_NO_REFERER,
                                                        WINHTTP_DEFAULT_ACCEPT_TYPES, 0)
                                   : nullptr;
    // A stream is made only once the request handle exists, and it starts with the worker's
    // reference.
    CompletionStream* stream = request ? NewCompletionStream(editor, generation) : nullptr;
    if (stream) stream->Request = request;
    DWORD_PTR context = reinterpret_cast<DWORD_PTR>(stream);
    // The request handle holds its own reference, given back on its handle-closing notification:
    // callbacks may still arrive after the handle is closed.
    if (stream) ++stream->References;
    // Without a context value no callback could reach the stream. The exchange is dropped: the
    // handle's reference is taken back, the handles are closed, and the worker's reference is
    // released. The callback returns at once on a null context.
    if (!stream || !WinHttpSetOption(request, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context)) {
        if (stream) --stream->References;
        if (request) WinHttpCloseHandle(request);
        if (connection) WinHttpCloseHandle(connection);
        WinHttpCloseHandle(session);
        if (stream) ReleaseCompletionStream(stream);
        return std::string();
    }
    SetTimeouts(request, FimReceiveTimeoutMs);
    // Published so that a text change on the UI thread can take the handle and close it.
    CompletionRequestHandle.exchange(request);
    const DWORD length = static_cast<DWORD>(body.size());
    // A send that succeeds or is pending means callbacks will follow; the worker then waits for
    // DoneEvent, at most FimWaitMs.
    if (WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, const_cast<char*>(body.data()), length, length,
                           0) ||
        GetLastError() == ERROR_IO_PENDING)
        WaitForSingleObject(stream->DoneEvent, FimWaitMs);
    // Taking the reply sets Finished, so a callback still running adds and posts nothing after
    // this point.
    const std::string reply = TakeCompletionReply(stream);
    // Whichever side takes the handle out of CompletionRequestHandle closes it, so it is closed
    // once: here only if the UI thread has not taken it.
    if (CompletionRequestHandle.exchange(nullptr) == request) WinHttpCloseHandle(request);
    WinHttpCloseHandle(connection);
    WinHttpCloseHandle(session);
    // Drops the worker's reference; the stream lives until the request's handle-closing
    // notification drops the other one.
    ReleaseCompletionStream(stream);
    return reply;
}

DWORD WINAPI CompletionWorkerThread(LPVOID parameter) {
    // Takes ownership of the request allocated in StartCompletionRequest.
    std::unique_ptr<CompletionRequest> request(static_cast<CompletionRequest*>(parameter));
    const uint64_t now = GetTickCount64();
    // Tick 0 means no check yet; otherwise e.g. a check stamped at 5000 is reused until tick 7000.
    if (CompletionHealthCache.Tick == 0 || now - CompletionHealthCache.Tick >= CompletionHealthReuseMs) {
        int status = 0;
        const std::string body = HttpGetCompletionHealth(status);
        CompletionHealthCache.Healthy = CompletionHealthAnswer(status, body) ? 1 : 0;
        // Stamped after the check returns, so the reuse interval counts from the end of a slow
        // check.
        CompletionHealthCache.Tick = GetTickCount64();
    }
    if (CompletionHealthCache.Healthy) {
        const std::string reply = PostCompletionRequest(CompletionRequestBody(request->Prefix, request->Suffix),
                                                        request->Editor, request->Generation);
        const std::string suggestion = CompletionSuggestionFromReply(reply);
        // An empty suggestion posts nothing.
        if (!suggestion.empty()) PostText(request->Editor, CompletionFinalMessage, request->Generation, suggestion);
    }
    // Cleared on every path through the worker so that the next request can start.
    CompletionInFlight.exchange(0);
    return 0;
}

// A read that fails to start ends the exchange; a started one reports back through READ_COMPLETE.
void StartNextRead(CompletionStream* stream, HINTERNET handle) {
    if (!WinHttpReadData(handle, stream->ReadBuffer, sizeof stream->ReadBuffer, nullptr)) SetEvent(stream->DoneEvent);
}

// Adds a received chunk; posts the streamed text when what is shown has grown. False when
// the reply reached its limit (or the worker has taken it) and no more is read.
bool AddReceivedBytes(CompletionStream* stream, const char* bytes, size_t count) {
    // The lock is needed because the worker's TakeCompletionReply may run at the same time.
    AcquireSRWLockExclusive(&stream->Lock);
    bool more = !stream->Finished;
    if (more) {
        // e.g. with 1048000 bytes held and a 1000-byte chunk, room is 576, so 576 bytes are kept
        // and reading stops; a chunk that exactly fills the room also stops reading.
        const size_t room = CompletionReplyLimit - stream->Reply.size();
        if (count >= room) {
            count = room;
            more = false;
        }
        stream->Reply.append(bytes, count);
        // The magic is checked once, as soon as its 11 bytes have arrived; a plain JSON reply
        // never posts partial text.
        if (!stream->MagicChecked && stream->Reply.size() > 10) {
            stream->MagicChecked = 1;
            stream->Streaming = stream->Reply.compare(0, 11, "VYRSTREAM1\n") == 0;
        }
        std::string text;
        // Posted while the lock is held, so PostedLength and the posts stay in order across
        // callbacks.
        if (stream->Streaming && stream->Editor && NextCompletionPartial(stream->Reply, stream->PostedLength, text))
            PostText(stream->Editor, CompletionPartialMessage, stream->Generation, text);
    }
    ReleaseSRWLockExclusive(&stream->Lock);
    return more;
}

// True when the editor belongs to an open tab, and sets tab to that tab.
bool InRequestingTab(HWND editor, DocumentTab*& tab) {
    const int index = FindTabOfEditor(editor);
    tab = index >= 0 ? &DocumentTabs[index] : nullptr;
    return tab != nullptr;
}

}  // namespace

CompletionStream* NewCompletionStream(HWND editor, int generation) {
    // A manual-reset event that starts unset, so once DoneEvent is set it stays set for the
    // worker's wait.
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!done) return nullptr;
    CompletionStream* stream = new CompletionStream;
    stream->DoneEvent = done;
    stream->Editor = editor;
    stream->Generation = generation;
    // Counts up here and down only when the last reference is released.
    ++CompletionStreamsAlive;
    return stream;
}

void ReleaseCompletionStream(CompletionStream* stream) {
    // A null stream is ignored; only the last of the two references frees the event and the
    // stream.
    if (!stream || --stream->References > 0) return;
    CloseHandle(stream->DoneEvent);
    delete stream;
    --CompletionStreamsAlive;
}

std::string TakeCompletionReply(CompletionStream* stream) {
    AcquireSRWLockExclusive(&stream->Lock);
    stream->Finished = 1;
    std::string reply = stream->Reply;
    ReleaseSRWLockExclusive(&stream->Lock);
    return reply;
}

// Runs on WinHttp's threads. The chain is send, then receive response, then headers, then repeated
// reads. Any failure, the end of the body or a full reply sets DoneEvent, which wakes the worker.
void CALLBACK OnCompletionHttpEvent(void* handle, DWORD_PTR context, DWORD status, void* info, DWORD length) {
    CompletionStream* stream = reinterpret_cast<CompletionStream*>(context);
    // A null context, from a request whose stream was never attached, ignores the event.
    if (!stream) return;
    switch (status) {
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
        if (!WinHttpReceiveResponse(handle, nullptr)) SetEvent(stream->DoneEvent);
        break;
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE: {
        DWORD code = 0, size = sizeof code;
        if (WinHttpQueryHeaders(handle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                WINHTTP_HEADER_NAME_BY_INDEX, &code, &size, WINHTTP_NO_HEADER_INDEX))
            stream->HttpStatus = static_cast<int>(code);
        StartNextRead(stream, handle);
        break;
    }
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
        // A read of zero bytes marks the end of the body.
        if (length == 0 || !info) {
            SetEvent(stream->DoneEvent);
        } else if (!AddReceivedBytes(stream, static_cast<const char*>(info), length)) {
            SetEvent(stream->DoneEvent);
        } else {
            StartNextRead(stream, handle);
        }
        break;
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
        SetEvent(stream->DoneEvent);
        break;
    case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
        // The request handle's last notification gives back its reference, which may free the
        // stream.
        ReleaseCompletionStream(stream);
        break;
    default:
        break;
    }
}

void ClearGhostText(HWND editor) {
    const bool shown = !GhostText.Text.empty();
    GhostText.Text.clear();
    // The text is always cleared, but the editor is repainted only if something was shown and this
    // editor owns it.
    if (shown && editor == GhostText.Owner) InvalidateRect(editor, nullptr, FALSE);
}

void RestartCompletionTimer(HWND editor) {
    // Notes the change and starts the timer at once, in the same call.
    NoteCompletionTextChange(editor);
    FlushCompletionRestart();
}

void NoteCompletionTextChange(HWND editor) {
    // A pending restart for another editor is started first, so switching editors does not lose
    // it.
    if (PendingRestartEditor && PendingRestartEditor != editor) FlushCompletionRestart();
    // Clearing an empty suggestion and closing no handle cost nothing: one change of many pays.
    ClearGhostText(editor);
    ++CompletionGeneration;
    // After the handle is taken out, the worker's own exchange finds null and does not close it
    // again.
    if (HINTERNET request = CompletionRequestHandle.exchange(nullptr)) WinHttpCloseHandle(request);
    PendingRestartEditor = editor;
}

void FlushCompletionRestart() {
    HWND editor = PendingRestartEditor;
    PendingRestartEditor = nullptr;
    // Setting the same timer ID again replaces the running one, so a run of changes leaves a
    // single timer.
    if (editor && IsWindow(editor)) SetTimer(editor, CompletionTimerId, 250, nullptr);
}

// Asks for a suggestion at the caret, except when the tab shows hex, the change is programmatic,
// the document is empty, or the caret is at the start of the first line or of a line whose
// previous line is empty.
void StartCompletionRequest(HWND editor) {
    DocumentTab* tab = nullptr;
    if (!InRequestingTab(editor, tab) || tab->Hex.Shown || ProgrammaticTextChange) return;
    const intptr_t length = Sci(editor, SCI_GETLENGTH);
    if (length == 0) return;
    const intptr_t caret = Sci(editor, SCI_GETCURRENTPOS);
    const intptr_t line = Sci(editor, SCI_LINEFROMPOSITION, caret);
    if (caret == Sci(editor, SCI_POSITIONFROMLINE, line)) {
        if (line == 0) return;
        if (Sci(editor, SCI_GETLINEENDPOSITION, line - 1) == Sci(editor, SCI_POSITIONFROMLINE, line - 1)) return;
    }
    int idle = 0;
    // Only one worker runs at a time; while one is running, the timer is set again so the request
    // is retried in 250 ms.
    if (!CompletionInFlight.compare_exchange_strong(idle, 1)) {
        SetTimer(editor, CompletionTimerId, 250, nullptr);
        return;
    }
    // Up to 2000 bytes before and 1000 after the caret; the prefix start and a cut suffix end may
    // fall inside a character and are trimmed.
    std::string prefix = GetEditorRangeUtf8(editor, std::max<intptr_t>(0, caret - PrefixBytes), caret);
    std::string suffix = GetEditorRangeUtf8(editor, caret, std::min<intptr_t>(caret + SuffixBytes, length));
    prefix.erase(0, LeadingContinuationBytes(prefix));
    // A suffix that reaches the document end is whole and is not trimmed.
    if (caret + SuffixBytes < length) suffix.resize(CompleteUtf8Length(suffix.data(), suffix.size()));
    if (prefix.empty() && suffix.empty()) {
        CompletionInFlight.exchange(0);
        return;
    }
    // A new generation for this request; the owner is set now so that the coming suggestion
    // belongs to this editor.
    ++CompletionGeneration;
    CompletionRequestCaret = static_cast<int>(caret);
    GhostText.Owner = editor;
    auto* request = new CompletionRequest{editor, CompletionGeneration, std::move(prefix), std::move(suffix)};
    HANDLE thread = CreateThread(nullptr, 0, CompletionWorkerThread, request, 0, nullptr);
    // No worker will clear the flag or free the request, so both are handled here.
    if (!thread) {
        CompletionInFlight.exchange(0);
        delete request;
        return;
    }
    // The thread is not joined; closing its handle leaves it running.
    CloseHandle(thread);
}

// Draws the suggestion in the theme's dim color from the caret's point, one editor line height per
// text line, and only while the caret sits at the anchor.
void PaintGhostText(HWND editor) {
    if (GhostText.Text.empty() || editor != GhostText.Owner) return;
    const intptr_t anchor = GhostText.Anchor;
    // Moving the caret away hides the text without clearing it.
    if (Sci(editor, SCI_GETCURRENTPOS) != anchor) return;
    RECT client{};
    GetClientRect(editor, &client);
    const int x = static_cast<int>(Sci(editor, SCI_POINTXFROMPOSITION, 0, anchor));
    const int y = static_cast<int>(Sci(editor, SCI_POINTYFROMPOSITION, 0, anchor));
    const int lineHeight = static_cast<int>(Sci(editor, SCI_TEXTHEIGHT, Sci(editor, SCI_LINEFROMPOSITION, anchor)));
    // Nothing is drawn when the caret's point lies past the right or bottom edge.
    if (x >= client.right || y >= client.bottom || lineHeight <= 0) return;

    const int style = static_cast<int>(Sci(editor, SCI_GETSTYLEINDEXAT, anchor));
    // The first call gets the face name's length and the second fills the buffer; the string is
    // then cut at the NUL.
    std::string face(static_cast<size_t>(Sci(editor, SCI_STYLEGETFONT, style, 0)) + 1, '\0');
    Sci(editor, SCI_STYLEGETFONT, style, reinterpret_cast<LPARAM>(face.data()));
    face.resize(std::strlen(face.c_str()));
    std::wstring faceW = Utf8BytesToUtf16(face.data(), face.size());
    if (faceW.empty()) faceW = L"Consolas";
    HDC dc = GetDC(editor);
    if (!dc) return;
    const int height = GhostFontHeight(static_cast<int>(Sci(editor, SCI_STYLEGETSIZE, style)),
                                       static_cast<int>(Sci(editor, SCI_GETZOOM)), GetDeviceCaps(dc, LOGPIXELSY));
    HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, faceW.c_str());
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ThemeColors[UiColorTextDim]);
    const std::string& text = GhostText.Text;
    size_t from = 0;
    // Line k is drawn k line heights down, and a line that would cross the bottom stops the loop.
    // The loop runs while from <= size, so "a\nb" draws "a" and "b", and a trailing "\n" gives one
    // more empty pass that draws nothing.
    for (int k = 0; from <= text.size(); ++k) {
        const int top = y + k * lineHeight;
        if (top + lineHeight > client.bottom) break;
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        const std::wstring line = Utf8BytesToUtf16(text.data() + from, end - from);
        if (!line.empty()) {
            RECT box{x, top, client.right, top + lineHeight};
            // DT_END_ELLIPSIS shortens a line that runs past the right edge; DT_NOPREFIX draws &
            // as itself.
            DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &box,
                      DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        }
        from = end + 1;
    }
    // The old font is selected back before the DC is released and the created font is deleted.
    SelectObject(dc, oldFont);
    ReleaseDC(editor, dc);
    DeleteObject(font);
}
