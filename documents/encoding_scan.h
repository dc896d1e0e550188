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

// The fastest variant the processor runs (ScanUtf8AndLineEnds calls this).
void ScanUtf8Fast(const uint8_t* bytes, size_t n, int& valid, LineEndTally& tally);
