// Reading a whole file into memory (decoded by documents/encoding.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The whole file, read with one allocation in reads of at most 16 MiB; empty on any failure,
// including files above 2,147,483,647 bytes.
std::vector<uint8_t> ReadWholeFile(const std::wstring& path);
