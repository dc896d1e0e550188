// Update check: one GET of the latest published version on a worker thread, compared with
// the program's own version; the answer is posted to the window that asked (the settings
// dialog). Parsing and comparing are plain functions over data.
#pragma once
#include <windows.h>
#include <atomic>
#include <string>

// The running program's version.
extern const wchar_t ProgramVersionText[];  // "v1.4"

// Posted to the asking window; wParam is one of the results below, lParam 0.
constexpr UINT UpdateResultMessage = WM_APP + 0x102;
enum UpdateCheckResult { UpdateCheckNotNewer = 0, UpdateCheckNewer = 1, UpdateCheckFailed = 255 };

// Entered (0 -> 1) by whoever starts the worker; the worker leaves it just before it posts.
extern std::atomic<int> UpdateCheckBusy;
// Where the worker asks. The scheme decides whether the request is secure (https) or not
// (http, used by tests against a loopback server).
extern std::wstring UpdateCheckUrl;  // https://tarvelo.app/api/version/latest

// Bodies stop being read once they have grown beyond this many bytes (after that chunk).
constexpr size_t UpdateReplyReadLimit = 65535;
constexpr DWORD UpdateReplyChunk = 4096;

// ---- Pure parts.
// The string value of the first "version" key of a reply body, at most 63 bytes, decoded
// from UTF-8; false for a body of 8 bytes or fewer, a missing key, colon or quote, an
// overlong or an empty value. Escapes are not recognised.
bool ExtractVersionField(const std::string& body, std::wstring& version);
// Compares the digit runs of two version texts as numbers ("v1.4" = 1.4.0 < 1.10); runs too
// long for an int saturate instead of overflowing. Returns -1, 0 or 1.
int CompareVersions(const std::wstring& a, const std::wstring& b);

// ---- Network and thread.
// GET url (WinHTTP, 4 s time-outs); true only for status 200 with a non-empty body.
bool HttpGetLatestVersion(const std::wstring& url, std::string& body);
// The worker: notifies the window (HWND) with UpdateResultMessage; returns 0.
unsigned __stdcall UpdateCheckThread(void* window);
// Starts the worker for window unless one is running; false when none was started.
bool StartUpdateCheck(HWND window);
