// The update check's request (WinHTTP, synchronous) and its worker thread.
#include "tools/update_check.h"

#include <winhttp.h>
#include <process.h>

std::atomic<int> UpdateCheckBusy{0};
std::wstring UpdateCheckUrl = L"https://tarvelo.app/api/version/latest";

namespace {

// Owns one WinHTTP handle and closes it on scope exit. Copying is deleted so that no handle is
// closed twice.
struct InternetHandle {
    HINTERNET Handle = nullptr;
    explicit InternetHandle(HINTERNET h) : Handle(h) {}
    ~InternetHandle() {
        if (Handle) WinHttpCloseHandle(Handle);
    }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
};

}  // namespace

bool HttpGetLatestVersion(const std::wstring& url, std::string& body) {
    body.clear();
    // The lengths passed are one less than the buffers, which leaves room for the terminator.
    // WinHttpCrackUrl fails rather than truncating when a host or path is longer.
    wchar_t host[256] = {};
    wchar_t path[1024] = {};
    URL_COMPONENTS parts{sizeof(parts)};
    parts.lpszHostName = host;
    parts.dwHostNameLength = 255;
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = 1023;
    if (!WinHttpCrackUrl(url.c_str(), 0, 0, &parts)) return false;
    // A URL with an empty path, such as a bare host, requests "/".
    const std::wstring object = path[0] ? path : L"/";
    const DWORD secure = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;

    // Handles are destroyed in reverse order of declaration, so every early return closes request,
    // then connection, then session.
    InternetHandle session(WinHttpOpen(L"Tarvelo", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                       WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session.Handle) return false;
    InternetHandle connection(WinHttpConnect(session.Handle, host, parts.nPort, 0));
    if (!connection.Handle) return false;
    InternetHandle request(WinHttpOpenRequest(connection.Handle, L"GET", object.c_str(), nullptr, WINHTTP_NO_REFERER,
                                              WINHTTP_DEFAULT_ACCEPT_TYPES, secure));
    if (!request.Handle) return false;
    // The result of WinHttpSetOption is not checked. An option that fails to apply leaves
    // WinHTTP's default time-out for that phase.
    DWORD timeout = 4000;
    for (DWORD option : {WINHTTP_OPTION_RESOLVE_TIMEOUT, WINHTTP_OPTION_CONNECT_TIMEOUT, WINHTTP_OPTION_SEND_TIMEOUT,
                         WINHTTP_OPTION_RECEIVE_TIMEOUT})
        WinHttpSetOption(request.Handle, option, &timeout, sizeof(timeout));
    if (!WinHttpSendRequest(request.Handle, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0))
        return false;
    if (!WinHttpReceiveResponse(request.Handle, nullptr)) return false;
    DWORD status = 0;
    DWORD size = sizeof(status);
    // WINHTTP_QUERY_FLAG_NUMBER returns the status as a DWORD instead of text. Any status other
    // than 200, redirects included once WinHTTP has handled them, counts as failure.
    if (!WinHttpQueryHeaders(request.Handle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX) ||
        status != 200)
        return false;
    char chunk[UpdateReplyChunk];
    for (;;) {
        DWORD read = 0;
        // A read of zero bytes is the end of the body. A failed read keeps whatever has arrived so
        // far.
        if (!WinHttpReadData(request.Handle, chunk, sizeof(chunk), &read) || read == 0) break;
        body.append(chunk, read);
        // The limit is checked after each append, so a body can reach 65535 + 4096 = 69631 bytes.
        if (body.size() > UpdateReplyReadLimit) break;
    }
    return !body.empty();
}

// The result stays UpdateCheckFailed unless both the request and the field extraction succeed.
// Only a strictly newer version reports UpdateCheckNewer.
unsigned __stdcall UpdateCheckThread(void* window) {
    WPARAM result = UpdateCheckFailed;
    std::string body;
    std::wstring version;
    if (HttpGetLatestVersion(UpdateCheckUrl, body) && ExtractVersionField(body, version))
        result = CompareVersions(version, ProgramVersionText) > 0 ? UpdateCheckNewer : UpdateCheckNotNewer;
    // Busy is cleared before the post, so the window that handles the result can start another
    // check at once.
    UpdateCheckBusy.exchange(0);
    PostMessageW(static_cast<HWND>(window), UpdateResultMessage, result, 0);
    return 0;
}

bool StartUpdateCheck(HWND window) {
    int expected = 0;
    // Only one caller can move the flag from 0 to 1. A second caller gets false while a check is
    // running.
    if (!UpdateCheckBusy.compare_exchange_strong(expected, 1)) return false;
    uintptr_t thread = _beginthreadex(nullptr, 0, UpdateCheckThread, window, 0, nullptr);
    if (!thread) {
        // Without this reset, a failed thread creation would block every later check.
        UpdateCheckBusy.exchange(0);
        return false;
    }
    // The handle is closed right away. The thread runs on, detached, and reports only through its
    // message.
    CloseHandle(reinterpret_cast<HANDLE>(thread));
    return true;
}
