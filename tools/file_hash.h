// File hashes (MD4, MD5, SHA-1, SHA-256 through CryptoAPI; SHA3-256 and Keccak-256 in-house) on a worker thread.
#pragma once
#include <windows.h>
#include <atomic>
#include <string>
// Posted by the worker to the main window: wParam 1 when HashResultText holds the digest.
constexpr UINT HashResultMessage = WM_APP + 0x103;
// One job at a time: 0 -> 1 by compare-exchange on the UI thread, back to 0 by the worker.
extern std::atomic<int> HashBusy;
extern int CurrentHashAlgorithm;
extern std::wstring HashAlgorithmTitle;
extern std::wstring HashResultText;
// Thread routine for _beginthreadex; takes a path copied with _wcsdup and frees it with free().
unsigned __stdcall HashFileThread(void* pathCopy);
