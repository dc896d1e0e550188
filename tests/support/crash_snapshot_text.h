// crash.json's text as the snapshot tick makes it: the texts cut into pieces, each counted,
// the frame laid out and every piece escaped into its place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "documents/session.h"

// Without the byte-order mark. layout, when given, receives where the entries lie.
std::string CrashSnapshotText(const std::vector<CrashSnapshotEntry>& entries, int active, uint64_t generation = 0,
                              CrashSnapshotLayout* layout = nullptr, size_t pieceBytes = 1u << 20);
// The same from the records a snapshot reads back as, for writing a snapshot a test starts from.
std::wstring CrashSnapshotJson(const std::vector<CrashSnapshotTab>& tabs, int active, uint64_t generation = 0);
