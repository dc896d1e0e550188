// File hashes of a 1 GiB file: SHA3-256 and Keccak-256 against the host's native
// `openssl dgst -sha3-256` on the same file, MD5 and SHA-256 against reading the file.
// The native baseline is started through Wine's own spawn entry point; without it (not
// under Wine) only the read baseline is measured.
#include <windows.h>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include "bench_support.h"
#include "tools/file_hash.h"

namespace {

// 1 GiB is exactly 64 chunks of 16 MiB, so the write loop ends on FileSize with no partial chunk.
constexpr uint64_t FileSize = 1ull << 30;
constexpr double MiB = 1048576.0;

bool WritePattern(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::unique_ptr<uint8_t[]> chunk(new uint8_t[16 << 20]);
    bool ok = true;
    for (uint64_t done = 0; ok && done < FileSize; done += 16 << 20) {
        // Each byte depends on its absolute offset, so chunks differ from one another. For
        // example, offset 2048 gives 63,488 + 1 = 63,489, which truncates to 1.
        for (uint32_t i = 0; i < (16u << 20); ++i) chunk[i] = static_cast<uint8_t>((done + i) * 31 + ((done + i) >> 11));
        DWORD written = 0;
        // A short write counts as a failure and ends the loop.
        ok = WriteFile(file, chunk.get(), 16 << 20, &written, nullptr) && written == (16u << 20);
    }
    CloseHandle(file);
    return ok;
}

// The same reads as the hash tool, without hashing.
bool ReadOnly(const std::wstring& path) {
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file) return false;
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[65536]);
    volatile uint8_t sink = 0;
    while (size_t got = fread(buffer.get(), 1, 65536, file)) sink = sink ^ buffer[got - 1];
    fclose(file);
    return true;
}

std::string UnixPath(const std::wstring& path) {
    using ToUnix = char*(CDECL*)(const wchar_t*);
    // This lookup finds nothing outside Wine. The empty result then turns off the native baseline.
    auto toUnix = reinterpret_cast<ToUnix>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name"));
    if (!toUnix) return {};
    char* unix = toUnix(path.c_str());
    std::string result = unix ? unix : "";
    // The converted name is released on the process heap.
    if (unix) HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

// Runs a shell command line on the host and waits for it.
bool RunNative(const std::string& command) {
    using Spawn = LONG(CDECL*)(char* const argv[], int wait);
    // Looked up once per process. The command runs as `/bin/sh -c command` with wait set to 1, and
    // only a zero return counts as success.
    static auto spawn = reinterpret_cast<Spawn>(GetProcAddress(GetModuleHandleW(L"ntdll"), "__wine_unix_spawnvp"));
    if (!spawn) return false;
    // Copied into local strings because the argv array needs non-const char pointers.
    std::string shell = "/bin/sh", flag = "-c", line = command;
    char* argv[] = {shell.data(), flag.data(), line.data(), nullptr};
    return spawn(argv, 1) == 0;
}

// Each wide character is cut to one byte, which is enough for the ASCII hex digits compared here.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::string ReadText(const std::wstring& path) {
    std::string text;
    if (FILE* file = _wfopen(path.c_str(), L"rb")) {
        char buffer[256];
        // Only the first 256 bytes are read, which covers the 64 hex digits at the start of
        // openssl's output.
        text.assign(buffer, fread(buffer, 1, sizeof buffer, file));
        fclose(file);
    }
    return text;
}

}  // namespace

int wmain() {
    const std::wstring path = BenchTempFolder() + L"\\hash-1gib.bin";
    if (!WritePattern(path)) {
        std::printf("cannot write the 1 GiB file\n");
        return 1;
    }
    const int repeats = 3;
    const double size = double(FileSize) / MiB;
    bool ok = true;
    // The first full read warms the file cache so that no timed run pays for cold reads.
    ReadOnly(path);  // into the cache for everyone

    const std::string unixPath = UnixPath(path);
    // Written beside the test file, so `path + L".openssl"` names the same file from the Windows
    // side.
    const std::string outPath = unixPath + ".openssl";
    for (bool sha3 : {true, false}) {
        uint8_t digest[32];
        double program = BestSeconds(repeats, [&] { ok &= HashFileKeccak(path, sha3, digest) == HashOk; });
        const char* name = sha3 ? "SHA3-256 of 1 GiB vs openssl sha3-256" : "Keccak-256 of 1 GiB vs openssl sha3-256";
        double native = 0;
        if (!unixPath.empty()) {
            bool ran = true;
            native = BestSeconds(repeats, [&] {
                // With -r, openssl's output begins with the hex digest. The paths are
                // single-quoted for the shell.
                ran &= RunNative("openssl dgst -sha3-256 -r '" + unixPath + "' > '" + outPath + "'");
            });
            // A failure in any repeat discards the native timing, and the result falls back to the
            // program-only line.
            if (!ran) native = 0;
        }
        if (native > 0) {
            ReportRatio(name, "MiB/s", size / program, size / native, ">= 0.7");
            // Only the SHA3 run is compared, because openssl always computes SHA3-256. The first
            // 64 characters must match the program's 32-byte digest in hex.
            if (sha3 && ReadText(path + L".openssl").compare(0, 64, Narrow(DigestHex(digest, 32))) != 0) {
                std::printf("SHA3-256 digest differs from openssl's\n");
                ok = false;
            }
        } else {
            std::printf("%-44s program %10.1f MiB/s (no native openssl baseline)\n", name, size / program);
        }
    }

    // The read baseline is measured once and shared by both CryptoAPI hashes.
    double read = BestSeconds(repeats, [&] { ok &= ReadOnly(path); });
    for (int algorithm : {int(HashAlgorithmMd5), int(HashAlgorithmSha256)}) {
        std::wstring hex;
        double program = BestSeconds(repeats, [&] { ok &= HashFileCryptoApi(path, algorithm, hex) == HashOk; });
        ReportRatio(algorithm == HashAlgorithmMd5 ? "MD5 of 1 GiB vs reading it" : "SHA-256 of 1 GiB vs reading it",
                    "MiB/s", size / program, size / read, "report");
    }
    DeleteFileW(path.c_str());
    DeleteFileW((path + L".openssl").c_str());
    if (!ok) std::printf("a hash failed\n");
    return ok ? 0 : 1;
}
