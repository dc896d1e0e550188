// Hashing a file as stored on disk, on the worker thread.
#include "tools/file_hash.h"

#include <io.h>
#include <wincrypt.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "documents/document_events.h"
#include "tools/keccak.h"

std::atomic<int> HashBusy{0};
int CurrentHashAlgorithm = 0;
std::wstring HashAlgorithmTitle;
std::wstring HashResultText;
std::function<void(uint64_t bytesRead)> HashBlockRead;

namespace {

constexpr size_t ReadChunk = 65536;

struct FileCloser {
    void operator()(FILE* file) const { fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

File OpenForReading(const std::wstring& path) { return File(_wfopen(path.c_str(), L"rb")); }

// What tells one state of an open file from another: its size and its last write.
struct FileStamp {
    uint64_t Size = 0;
    FILETIME Written{};
};

bool StampOf(FILE* file, FileStamp& stamp) {
    BY_HANDLE_FILE_INFORMATION info{};
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info)) return false;
    stamp.Size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    stamp.Written = info.ftLastWriteTime;
    return true;
}

bool StillAsBefore(FILE* file, const FileStamp& before, uint64_t bytesRead) {
    FileStamp now;
    return bytesRead == before.Size && StampOf(file, now) && now.Size == before.Size &&
           CompareFileTime(&now.Written, &before.Written) == 0;
}

// Reads the open file through, block by block, into absorb (false: the hash failed). A file
// written to meanwhile gives HashFileChanged rather than a digest of bytes no version of it
// held. (It cannot be replaced or removed: it is open without delete sharing.)
HashStatus ReadBlocks(FILE* file, const std::function<bool(const uint8_t*, size_t)>& absorb) {
    FileStamp before;
    const bool stamped = StampOf(file, before);
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[ReadChunk]);
    if (!buffer) return HashCannotRead;
    uint64_t total = 0;
    while (size_t got = fread(buffer.get(), 1, ReadChunk, file)) {
        total += got;
        if (!absorb(buffer.get(), got)) return HashUnavailable;
        if (HashBlockRead) HashBlockRead(total);
    }
    if (ferror(file)) return HashCannotRead;
    if (stamped && !StillAsBefore(file, before, total)) return HashFileChanged;
    return HashOk;
}

ALG_ID CryptoAlgorithm(int algorithm) {
    switch (algorithm) {
    case HashAlgorithmMd4: return CALG_MD4;
    case HashAlgorithmMd5: return CALG_MD5;
    case HashAlgorithmSha1: return CALG_SHA1;
    default: return CALG_SHA_256;
    }
}

}  // namespace

const std::vector<CryptoProvider>& HashCryptoProviders() {
    // The AES provider is the one that has SHA-256; the older ones still serve MD4, MD5 and
    // SHA-1 where it is missing.
    static const std::vector<CryptoProvider> providers = {
        {MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES},
        {MS_ENH_RSA_AES_PROV_XP_W, PROV_RSA_AES},
        {MS_ENHANCED_PROV_W, PROV_RSA_FULL},
        {MS_DEF_PROV_W, PROV_RSA_FULL},
    };
    return providers;
}

std::wstring DigestHex(const uint8_t* bytes, size_t count) {
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring hex;
    hex.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 15];
    }
    return hex;
}

HashStatus HashFileCryptoApi(const std::wstring& path, int algorithm, std::wstring& hex) {
    return HashFileCryptoApi(path, algorithm, HashCryptoProviders(), hex);
}

HashStatus HashFileCryptoApi(const std::wstring& path, int algorithm, const std::vector<CryptoProvider>& providers,
                             std::wstring& hex) {
    File file = OpenForReading(path);
    if (!file) return HashCannotRead;

    // The first provider that both loads and offers the algorithm.
    HCRYPTPROV provider = 0;
    HCRYPTHASH hash = 0;
    for (const CryptoProvider& candidate : providers) {
        if (!CryptAcquireContextW(&provider, nullptr, candidate.Name, candidate.Type, CRYPT_VERIFYCONTEXT)) continue;
        if (CryptCreateHash(provider, CryptoAlgorithm(algorithm), 0, 0, &hash)) break;
        CryptReleaseContext(provider, 0);
        provider = 0;
    }
    if (!hash) return HashUnavailable;

    HashStatus status = ReadBlocks(file.get(), [hash](const uint8_t* bytes, size_t count) {
        return CryptHashData(hash, bytes, static_cast<DWORD>(count), 0) != FALSE;
    });
    uint8_t digest[64];
    DWORD length = sizeof digest;
    if (status == HashOk && (!CryptGetHashParam(hash, HP_HASHVAL, digest, &length, 0) || length > sizeof digest))
        status = HashUnavailable;
    CryptDestroyHash(hash);
    CryptReleaseContext(provider, 0);
    if (status == HashOk) hex = DigestHex(digest, length);
    return status;
}

HashStatus HashFileKeccak(const std::wstring& path, bool sha3, uint8_t digest[32]) {
    File file = OpenForReading(path);
    if (!file) return HashCannotRead;
    KeccakSponge sponge;
    const HashStatus status = ReadBlocks(file.get(), [&sponge](const uint8_t* bytes, size_t count) {
        KeccakAbsorb(sponge, bytes, count);
        return true;
    });
    if (status == HashOk) KeccakFinish(sponge, sha3 ? Sha3PaddingByte : KeccakPaddingByte, digest);
    return status;
}

HashOutcome ComputeFileHash(const std::wstring& path, int algorithm) {
    HashOutcome outcome;
    outcome.Algorithm = algorithm;
    if (algorithm == HashAlgorithmSha3_256 || algorithm == HashAlgorithmKeccak256) {
        uint8_t digest[32];
        outcome.Status = HashFileKeccak(path, algorithm == HashAlgorithmSha3_256, digest);
        if (outcome.Status == HashOk) outcome.Digest = DigestHex(digest, sizeof digest);
    } else {
        outcome.Status = HashFileCryptoApi(path, algorithm, outcome.Digest);
    }
    return outcome;
}

unsigned __stdcall HashFileThread(void* pathCopy) {
    const int algorithm = CurrentHashAlgorithm;  // read before the busy flag lets a new job write it
    auto* outcome = new HashOutcome(ComputeFileHash(static_cast<const wchar_t*>(pathCopy), algorithm));
    free(pathCopy);
    const WPARAM succeeded = outcome->Status == HashOk ? 1 : 0;
    HashBusy.exchange(0);
    if (!PostMessageW(DocumentOwnerWindow(), HashResultMessage, succeeded, reinterpret_cast<LPARAM>(outcome))) delete outcome;
    return 0;
}
