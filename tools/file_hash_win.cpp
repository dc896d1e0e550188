// Hashing a file as stored on disk, on the worker thread.
#include "tools/file_hash.h"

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

namespace {

constexpr size_t ReadChunk = 65536;

struct FileCloser {
    void operator()(FILE* file) const { fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

File OpenForReading(const std::wstring& path) { return File(_wfopen(path.c_str(), L"rb")); }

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

    HashStatus status = HashOk;
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[ReadChunk]);
    if (!buffer) status = HashCannotRead;
    while (status == HashOk) {
        size_t got = fread(buffer.get(), 1, ReadChunk, file.get());
        if (got == 0) {
            if (ferror(file.get())) status = HashCannotRead;
            break;
        }
        if (!CryptHashData(hash, buffer.get(), static_cast<DWORD>(got), 0)) status = HashUnavailable;
    }
    uint8_t digest[64];
    DWORD length = sizeof digest;
    if (status == HashOk && (!CryptGetHashParam(hash, HP_HASHVAL, digest, &length, 0) || length > sizeof digest))
        status = HashUnavailable;
    CryptDestroyHash(hash);
    CryptReleaseContext(provider, 0);
    if (status == HashOk) hex = DigestHex(digest, length);
    return status;
}

bool HashFileKeccak(const std::wstring& path, bool sha3, uint8_t digest[32]) {
    File file = OpenForReading(path);
    if (!file) return false;
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[ReadChunk]);
    if (!buffer) return false;
    KeccakSponge sponge;
    while (size_t got = fread(buffer.get(), 1, ReadChunk, file.get())) KeccakAbsorb(sponge, buffer.get(), got);
    if (ferror(file.get())) return false;
    KeccakFinish(sponge, sha3 ? Sha3PaddingByte : KeccakPaddingByte, digest);
    return true;
}

HashOutcome ComputeFileHash(const std::wstring& path, int algorithm) {
    HashOutcome outcome;
    outcome.Algorithm = algorithm;
    if (algorithm == HashAlgorithmSha3_256 || algorithm == HashAlgorithmKeccak256) {
        uint8_t digest[32];
        if (HashFileKeccak(path, algorithm == HashAlgorithmSha3_256, digest)) {
            outcome.Status = HashOk;
            outcome.Digest = DigestHex(digest, sizeof digest);
        } else {
            outcome.Status = HashCannotRead;
        }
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
