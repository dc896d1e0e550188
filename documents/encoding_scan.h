// Internals of the UTF-8 and line-end scanner, shared by its portable and vector variants
// and reached directly by the tests that compare them.
#pragma once
#include <cstddef>
#include <cstdint>

// Running line-end counts: every CR, every LF, and CR LF pairs (a CR directly before an LF).
struct LineEndTally {
    int64_t CrTotal = 0;
    int64_t LfTotal = 0;
    int64_t Pairs = 0;
    int PreviousCr = 0;  // the last byte counted was a CR
    void Byte(uint8_t b);
    void Word(uint64_t littleEndianWord);
};

// Scans bytes[start, n): clears valid at the first malformed sequence (then only counts
// line ends) and adds every line end to tally. 8 bytes at a time over ASCII.
void ScanUtf8Portable(const uint8_t* bytes, size_t n, size_t start, int& valid, LineEndTally& tally);

// The same, 32 bytes at a time with AVX2; only call when the processor has it.
void ScanUtf8Avx2(const uint8_t* bytes, size_t n, int& valid, LineEndTally& tally);
bool ProcessorHasAvx2();
// The same, 64 bytes at a time with AVX-512BW.
void ScanUtf8Avx512(const uint8_t* bytes, size_t n, int& valid, LineEndTally& tally);
bool ProcessorHasAvx512();

// Asks for the cache line PrefetchDistance bytes ahead of p. The vector scanners outrun the
// hardware prefetcher, which stops at every 4 KiB page: without this, buffers larger than the
// cache are scanned at a fraction of the memory's speed. Reaching past the end is harmless.
inline constexpr size_t PrefetchDistance = 2048;
inline void Prefetch(const uint8_t* p) {
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(p) + PrefetchDistance), 0, 3);
}

// The fastest variant the processor runs (ScanUtf8AndLineEnds calls this).
void ScanUtf8Fast(const uint8_t* bytes, size_t n, int& valid, LineEndTally& tally);

// The vector variants' validation (lookup tables of Keiser and Lemire): each table maps a nibble
// to the error kinds it can be part of; a malformed pair has a bit set in all three lookups.
namespace Utf8Check {
inline constexpr uint8_t TooShort = 1 << 0;
inline constexpr uint8_t TooLong = 1 << 1;
inline constexpr uint8_t Overlong3 = 1 << 2;
inline constexpr uint8_t TooLarge = 1 << 3;
inline constexpr uint8_t Surrogate = 1 << 4;
inline constexpr uint8_t Overlong2 = 1 << 5;
inline constexpr uint8_t TooLarge1000 = 1 << 6;
inline constexpr uint8_t Overlong4 = 1 << 6;
inline constexpr uint8_t TwoConts = 1 << 7;
inline constexpr uint8_t Carry = TooShort | TooLong | TwoConts;

// By the high nibble of the first byte, the low nibble of the first byte, and the high nibble of
// the byte after it.
inline constexpr uint8_t Utf8Byte1HighTable[16] = {
    TooLong, TooLong, TooLong, TooLong, TooLong, TooLong, TooLong, TooLong,
    TwoConts, TwoConts, TwoConts, TwoConts, TooShort | Overlong2, TooShort,
    TooShort | Overlong3 | Surrogate, TooShort | TooLarge | TooLarge1000 | Overlong4};
inline constexpr uint8_t Utf8Byte1LowTable[16] = {
    Carry | Overlong3 | Overlong2 | Overlong4, Carry | Overlong2, Carry, Carry,
    Carry | TooLarge, Carry | TooLarge | TooLarge1000, Carry | TooLarge | TooLarge1000,
    Carry | TooLarge | TooLarge1000, Carry | TooLarge | TooLarge1000,
    Carry | TooLarge | TooLarge1000, Carry | TooLarge | TooLarge1000,
    Carry | TooLarge | TooLarge1000, Carry | TooLarge | TooLarge1000,
    Carry | TooLarge | TooLarge1000 | Surrogate, Carry | TooLarge | TooLarge1000,
    Carry | TooLarge | TooLarge1000};
inline constexpr uint8_t Utf8Byte2HighTable[16] = {
    TooShort, TooShort, TooShort, TooShort, TooShort, TooShort, TooShort, TooShort,
    TooLong | Overlong2 | TwoConts | Overlong3 | TooLarge1000 | Overlong4,
    TooLong | Overlong2 | TwoConts | Overlong3 | TooLarge,
    TooLong | Overlong2 | TwoConts | Surrogate | TooLarge,
    TooLong | Overlong2 | TwoConts | Surrogate | TooLarge, TooShort, TooShort, TooShort, TooShort};
}  // namespace Utf8Check
