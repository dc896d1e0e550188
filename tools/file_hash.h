// File hashes (MD4, MD5, SHA-1, SHA-256 through CryptoAPI; SHA3-256 and Keccak-256 in-house) on a worker thread.
#pragma once
#include <windows.h>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Command id - 600.
enum HashAlgorithm {
    HashAlgorithmMd4,
    HashAlgorithmMd5,
    HashAlgorithmSha1,
    HashAlgorithmSha3_256,
    HashAlgorithmSha256,
    HashAlgorithmKeccak256,
};

enum HashStatus {
    HashOk,
    HashCannotRead,    // the file could not be opened or read
    HashUnavailable,   // no cryptographic provider offers the algorithm, or it failed
    HashFileChanged,   // the file was written to while it was read
};

// One finished job. The worker posts it (new) as lParam of HashResultMessage and the receiver
// deletes it: algorithm and digest travel with the message, so a job started before the box
// of an earlier one is shown cannot change what that box says.
struct HashOutcome {
    int Algorithm = 0;
    int Status = HashCannotRead;
    std::wstring Digest;  // lower-case hex when Status is HashOk
};

// Posted by the worker to the main window: wParam 1 on success, lParam a HashOutcome*.
constexpr UINT HashResultMessage = WM_APP + 0x103;
// One job at a time: 0 -> 1 by compare-exchange on the UI thread, back to 0 by the worker.
extern std::atomic<int> HashBusy;
// Written by the UI thread before the worker starts; the worker reads it first thing.
extern int CurrentHashAlgorithm;
// Label of the running (or last started) job.
extern std::wstring HashAlgorithmTitle;
// Digest of the last result shown; UI thread only.
extern std::wstring HashResultText;
// Thread routine for _beginthreadex; takes a path copied with _wcsdup and frees it with free().
unsigned __stdcall HashFileThread(void* pathCopy);

struct CryptoProvider {
    const wchar_t* Name;
    DWORD Type;
};
// Providers tried in order until one offers the algorithm.
const std::vector<CryptoProvider>& HashCryptoProviders();
// MD4, MD5, SHA-1 and SHA-256 (any other value) of a file, as lower-case hex.
HashStatus HashFileCryptoApi(const std::wstring& path, int algorithm, std::wstring& hex);
HashStatus HashFileCryptoApi(const std::wstring& path, int algorithm, const std::vector<CryptoProvider>& providers,
                             std::wstring& hex);
// SHA3-256 (sha3 set) or Keccak-256 of a file.
HashStatus HashFileKeccak(const std::wstring& path, bool sha3, uint8_t digest[32]);
// Called with the count of bytes read so far after each block; tests change the file there.
extern std::function<void(uint64_t bytesRead)> HashBlockRead;
std::wstring DigestHex(const uint8_t* bytes, size_t count);
// One job on the calling thread.
HashOutcome ComputeFileHash(const std::wstring& path, int algorithm);
