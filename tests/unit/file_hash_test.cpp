/*
 * Checks the file hasher against fixed digests. The Keccak sponge is fed its input in slices of
 * assorted sizes, and each algorithm hashes files written into a fresh temp folder. A file written
 * to during the read must give no digest, and the CryptoAPI path walks a list of providers until
 * one offers the algorithm. The change test installs the global HashBlockRead callback, which runs
 * while a file is read, and clears it again before anything else hashes.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <wincrypt.h>

#include <functional>
#include <string>

#include "support/test_support.h"
#include "tools/file_hash.h"
#include "tools/keccak.h"

namespace {

// Returns n bytes whose values are their own indices, wrapping past 255 through the char cast;
// Counting(137) ends with the byte 136, so lengths around the sponge's 136-byte rate get distinct,
// predictable content.
std::string Counting(size_t n) {
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i);
    return bytes;
}

// 3 MiB and 1001 bytes: spans many 64 KiB reads, none of which is a multiple of the rate.
std::string BigPattern() {
    std::string bytes(3 * 1048576 + 1001, '\0');
    // The index times 31 alone would repeat every 256 bytes; adding i >> 11 shifts the pattern
    // every 2048 bytes, e.g. i = 2048 gives 63488 + 1, low byte 1, where i = 0 gave 0.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + (i >> 11));
    return bytes;
}

// Absorbs data in slices of at most piece bytes, the last one shorter; 137 bytes in pieces of 136
// go in as 136 then 1, and empty data skips the loop and only finishes. The padding byte picks
// SHA-3 or Keccak; the 32-byte digest comes back as hex through DigestHex.
std::wstring SpongeHex(const std::string& data, uint8_t padding, size_t piece) {
    KeccakSponge sponge;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(data.data());
    for (size_t done = 0; done < data.size();) {
        size_t n = std::min(piece, data.size() - done);
        KeccakAbsorb(sponge, p + done, n);
        done += n;
    }
    uint8_t digest[32];
    KeccakFinish(sponge, padding, digest);
    return DigestHex(digest, 32);
}

// One input with its expected 256-bit digest as lowercase hex under the SHA-3 padding and under
// the Keccak padding; Name only labels failure messages.
struct SpongeVector {
    const char* Name;
    std::string Data;
    const wchar_t* Sha3;
    const wchar_t* Keccak;
};

const std::vector<SpongeVector>& SpongeVectors() {
    // A function-local static, so the Counting and std::string inputs are built once, on the first
    // call, and shared by every later call.
    static const std::vector<SpongeVector> vectors = {
        {"empty", "", L"a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a",
         L"c5d2460186f7233c927e7db2dcc703c0e500b653ca82273b7bfad8045d85a470"},
        {"abc", "abc", L"3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532",
         L"4e03657aea45a94fc7d47ba826c8d667c0d1e6e33a64a036ec44f58fa12d6c45"},
        {"200 x A3", std::string(200, '\xA3'), L"79f38adec5c20307a98ef76e8324afbfd46cfd81b22e3973c65fa1bd9de31787",
         L"3a57666b048777f2c953dc4456f45a2588e1cb6f2da760122d530ac2ce607d4a"},
        // One byte short of the rate: both padding bytes land in the last byte (0x86 / 0x81).
        {"135 bytes", Counting(135), L"fded8fd9d6551c601eeb3b7c6bc5e5cfd8aad1d015b7e9aaa9c9b9475231d5e2",
         L"cbdfd9dee5faad3818d6b06f95a219fd290b0e1706f6a82e5a595b9ce9faca62"},
        // Exactly the rate: a full block, then a block of padding only.
        {"136 bytes", Counting(136), L"cf3ccff92480a29160c2d38317c430e14749bfee1788106957dfe73f8c4930e5",
         L"7ce759f1ab7f9ce437719970c26b0a66ff11fe3e38e17df89cf5d29c7d7f807e"},
        {"137 bytes", Counting(137), L"ce9d7dc90913ee5d92745019479a5352c6d6279bef18ed07dc0a83ee8084daca",
         L"ac73d4fae68b8453f764007c1a20ce95994187861f0c3227a3a8e99a73a3b1db"},
    };
    return vectors;
}

}  // namespace

TEST(KeccakSponge, PublishedVectorsInAnySplitOfTheInput) {
    for (const SpongeVector& v : SpongeVectors()) {
        // Pieces of 1 and 7 don't divide the rate, 135 and 136 sit at its boundary, and 100000
        // takes each input in one call; every split must give the same digest.
        for (size_t piece : {size_t(1), size_t(7), size_t(135), size_t(136), size_t(100000)}) {
            EXPECT_EQ(SpongeHex(v.Data, Sha3PaddingByte, piece), v.Sha3) << v.Name << ", pieces of " << piece;
            EXPECT_EQ(SpongeHex(v.Data, KeccakPaddingByte, piece), v.Keccak) << v.Name << ", pieces of " << piece;
        }
    }
}

// Tests the bare permutation, apart from padding and absorption, so a failure here points at the
// rounds themselves; the second call checks it again on a non-zero state.
TEST(KeccakSponge, PermutationOfTheZeroStateMatchesTheReference) {
    // First lanes of Keccak-f[1600] applied once and twice to the all-zero state.
    uint64_t lanes[25] = {};
    KeccakF1600(lanes);
    EXPECT_EQ(lanes[0], 0xF1258F7940E1DDE7ull);
    EXPECT_EQ(lanes[1], 0x84D5CCF933C0478Aull);
    EXPECT_EQ(lanes[24], 0xEAF1FF7B5CECA249ull);
    KeccakF1600(lanes);
    EXPECT_EQ(lanes[0], 0x2D5C954DF96ECB3Cull);
}

// Gives each test its own temp folder; Write stores the bytes under that folder and returns the
// full path it used.
class FileHashTest : public testing::Test {
protected:
    void SetUp() override { Folder = MakeTempFolder(L"hash"); }
    std::wstring Write(const std::wstring& name, const std::string& bytes) {
        std::wstring path = Folder + L"\\" + name;
        WriteFileBytes(path, bytes);
        return path;
    }
    std::wstring Folder;
};

TEST_F(FileHashTest, EveryAlgorithmHashesTheFileOnDisk) {
    struct Case {
        const char* File;
        int Algorithm;
        const wchar_t* Digest;
    };
    const std::wstring empty = Write(L"empty.bin", "");
    const std::wstring abc = Write(L"abc.txt", "abc");
    const std::wstring big = Write(L"big.bin", BigPattern());
    // Picks the file by the case name's first letter: 'e' gives the empty file, 'a' the three-byte
    // one, and anything else the big one, so new names must keep these first letters apart.
    auto path = [&](const char* file) { return file[0] == 'e' ? empty : file[0] == 'a' ? abc : big; };
    // Each algorithm runs on an empty file, a three-byte file and the 3 MiB file, which is hashed
    // over many reads with a short last one.
    const Case cases[] = {
        {"empty", HashAlgorithmMd4, L"31d6cfe0d16ae931b73c59d7e0c089c0"},
        {"empty", HashAlgorithmMd5, L"d41d8cd98f00b204e9800998ecf8427e"},
        {"empty", HashAlgorithmSha1, L"da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"empty", HashAlgorithmSha256, L"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"empty", HashAlgorithmSha3_256, L"a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a"},
        {"empty", HashAlgorithmKeccak256, L"c5d2460186f7233c927e7db2dcc703c0e500b653ca82273b7bfad8045d85a470"},
        {"abc", HashAlgorithmMd4, L"a448017aaf21d8525fc10ae87aa6729d"},
        {"abc", HashAlgorithmMd5, L"900150983cd24fb0d6963f7d28e17f72"},
        {"abc", HashAlgorithmSha1, L"a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abc", HashAlgorithmSha256, L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abc", HashAlgorithmSha3_256, L"3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532"},
        {"abc", HashAlgorithmKeccak256, L"4e03657aea45a94fc7d47ba826c8d667c0d1e6e33a64a036ec44f58fa12d6c45"},
        {"big", HashAlgorithmMd4, L"f1f8c1b6e22091172bc2980f974172e7"},
        {"big", HashAlgorithmMd5, L"400fafa3cb90e171b59629adfa576021"},
        {"big", HashAlgorithmSha1, L"6cdca4a132c2f2d5fe7681c25b886fb9f166c4a6"},
        {"big", HashAlgorithmSha256, L"8807093b9f3b352de5903d0b70696e728ec080283ae1c3766eb96044f041437e"},
        {"big", HashAlgorithmSha3_256, L"1621faaf2c0b5981e2d3dcbcd660e558f421989f7423ef287ec4b73c8dba3211"},
        {"big", HashAlgorithmKeccak256, L"62651c5036c940ce6d33ee083b870d7696252367e29a366d76daffb080d7b0cc"},
    };
    for (const Case& c : cases) {
        HashOutcome outcome = ComputeFileHash(path(c.File), c.Algorithm);
        // The file name and algorithm id are streamed into each failure so a broken case names
        // itself; the echoed Algorithm must match the one asked for.
        EXPECT_EQ(outcome.Status, HashOk) << c.File << " " << c.Algorithm;
        EXPECT_EQ(outcome.Digest, c.Digest) << c.File << " " << c.Algorithm;
        EXPECT_EQ(outcome.Algorithm, c.Algorithm);
    }
}

TEST_F(FileHashTest, AMissingFileCannotBeReadWithAnyAlgorithm) {
    // Walks every integer id from HashAlgorithmMd4 to HashAlgorithmKeccak256; each must report
    // HashCannotRead with an empty digest rather than a digest of nothing.
    for (int algorithm = HashAlgorithmMd4; algorithm <= HashAlgorithmKeccak256; ++algorithm) {
        HashOutcome outcome = ComputeFileHash(Folder + L"\\gone.txt", algorithm);
        EXPECT_EQ(outcome.Status, HashCannotRead) << algorithm;
        EXPECT_TRUE(outcome.Digest.empty());
    }
}

// Another program writes to the file after the first block was read (replacing or deleting it
// is refused while it is open): no digest is reported, from the CryptoAPI nor from the sponge.
TEST_F(FileHashTest, AFileChangedWhileReadGivesNoDigest) {
    // 200000 bytes span four 64 KiB reads, so offset 150000 lies in a block not yet read when the
    // hook first runs and offset 10 in the block already read.
    const std::string bytes(200000, 'x');
    // Writes at offset at, or at the end when at is negative.
    auto write = [](const std::wstring& path, int64_t at, const std::string& with) {
        // Shares reads and writes so it can open beside the hasher's handle; returns false if the
        // open fails, otherwise whether both the seek and the write succeeded. A negative at seeks
        // 0 from FILE_END, which appends.
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        LARGE_INTEGER position{};
        position.QuadPart = at < 0 ? 0 : at;
        DWORD written = 0;
        const bool ok = SetFilePointerEx(file, position, nullptr, at < 0 ? FILE_END : FILE_BEGIN) &&
                        WriteFile(file, with.data(), static_cast<DWORD>(with.size()), &written, nullptr);
        CloseHandle(file);
        return ok;
    };
    const struct {
        const char* Change;
        std::function<bool(const std::wstring& path)> Apply;
    } cases[] = {
        {"a byte ahead overwritten", [&](const std::wstring& path) { return write(path, 150000, "y"); }},
        {"a byte already read overwritten", [&](const std::wstring& path) { return write(path, 10, "y"); }},
        {"bytes appended", [&](const std::wstring& path) { return write(path, -1, "tail"); }},
    };
    for (const auto& c : cases) {
        for (int algorithm : {HashAlgorithmMd5, HashAlgorithmSha3_256}) {
            // The file is rewritten for each case and algorithm, so an earlier change never
            // carries into the next run.
            const std::wstring path = Write(L"changing.bin", bytes);
            // An old last write, so that any write now shows.
            FILETIME old{};
            SYSTEMTIME year2000{2000, 1, 6, 1, 0, 0, 0, 0};
            SystemTimeToFileTime(&year2000, &old);
            // This handle asks only for FILE_WRITE_ATTRIBUTES and shares only reads, so it is
            // closed before hashing; left open, it would make the hook's GENERIC_WRITE open fail
            // with a sharing violation.
            HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(file, INVALID_HANDLE_VALUE);
            ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &old));
            CloseHandle(file);
            bool changed = false;
            // The hook runs on each block read but applies the change only until one succeeds; the
            // later EXPECT_TRUE(changed) keeps the test from passing merely because the write
            // itself failed.
            HashBlockRead = [&](uint64_t) {
                if (!changed) changed = c.Apply(path);
            };
            const HashOutcome outcome = ComputeFileHash(path, algorithm);
            // The hook captures changed, c and path by reference, and they end with this
            // iteration, so it is cleared straight after the call and no later hash can run it.
            HashBlockRead = nullptr;
            EXPECT_TRUE(changed) << c.Change;
            EXPECT_EQ(outcome.Status, HashFileChanged) << c.Change << " " << algorithm;
            EXPECT_TRUE(outcome.Digest.empty()) << c.Change;
            // Left alone, the same file hashes.
            EXPECT_EQ(ComputeFileHash(path, algorithm).Status, HashOk) << c.Change;
        }
    }
}

TEST_F(FileHashTest, ProvidersAreTriedUntilOneOffersTheAlgorithm) {
    const std::wstring abc = Write(L"abc.txt", "abc");
    const std::wstring sha256 = L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    std::wstring hex;

    // A provider that is not installed is passed over.
    std::vector<CryptoProvider> providers = {{L"No Such Cryptographic Provider", PROV_RSA_AES}};
    // A made-up provider name heads the list, followed by HashCryptoProviders' chain; failing to
    // acquire the first must not end the walk before SHA-256 is found.
    providers.insert(providers.end(), HashCryptoProviders().begin(), HashCryptoProviders().end());
    EXPECT_EQ(HashFileCryptoApi(abc, HashAlgorithmSha256, providers, hex), HashOk);
    EXPECT_EQ(hex, sha256);

    // The base provider has MD5 but no SHA-256: that is reported as unavailable, not as a
    // file that cannot be read.
    const std::vector<CryptoProvider> baseOnly = {{MS_DEF_PROV_W, PROV_RSA_FULL}};
    hex.clear();
    EXPECT_EQ(HashFileCryptoApi(abc, HashAlgorithmMd5, baseOnly, hex), HashOk);
    EXPECT_EQ(hex, L"900150983cd24fb0d6963f7d28e17f72");
    // hex is preset so the test can see that an unavailable algorithm leaves the caller's output
    // untouched.
    hex = L"previous";
    EXPECT_EQ(HashFileCryptoApi(abc, HashAlgorithmSha256, baseOnly, hex), HashUnavailable);
    EXPECT_EQ(hex, L"previous");
    // An empty provider list gives HashUnavailable as well, not a read error.
    EXPECT_EQ(HashFileCryptoApi(abc, HashAlgorithmSha256, {}, hex), HashUnavailable);

    // The chain in use serves all four algorithms.
    for (int algorithm : {HashAlgorithmMd4, HashAlgorithmMd5, HashAlgorithmSha1, HashAlgorithmSha256})
        EXPECT_EQ(HashFileCryptoApi(abc, algorithm, hex), HashOk) << algorithm;
}
