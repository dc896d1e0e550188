/*
 * Builds crash.json's text for tests by the snapshot code's own steps; CrashSnapshotJson turns tab
 * records into that text as UTF-16.
 */
#include "support/crash_snapshot_text.h"

#include "documents/encoding.h"

std::string CrashSnapshotText(const std::vector<CrashSnapshotEntry>& entries, int active, uint64_t generation,
                              CrashSnapshotLayout* layout, size_t pieceBytes) {
    std::vector<CrashSnapshotPiece> pieces = SplitCrashSnapshotTexts(entries, pieceBytes);
    // Extra is set before LayOutCrashSnapshot so the frame leaves room for each piece's escaped
    // form at piece.At, which the next loop fills.
    for (CrashSnapshotPiece& piece : pieces) piece.Extra = EscapedUtf8Extra(piece.Bytes, piece.Length);
    std::string out;
    LayOutCrashSnapshot(out, 0, entries, active, pieces, layout, generation);
    for (const CrashSnapshotPiece& piece : pieces) WriteEscapedUtf8(out.data() + piece.At, piece.Bytes, piece.Length);
    return out;
}

std::wstring CrashSnapshotJson(const std::vector<CrashSnapshotTab>& tabs, int active, uint64_t generation) {
    // entry.Text points into texts[k], so texts is sized up front and outlives the entries until
    // CrashSnapshotText has run.
    std::vector<std::string> texts(tabs.size());
    std::vector<CrashSnapshotEntry> entries(tabs.size());
    for (size_t k = 0; k < tabs.size(); ++k) {
        const CrashSnapshotTab& tab = tabs[k];
        CrashSnapshotEntry& entry = entries[k];
        texts[k] = Utf16ToUtf8(tab.Text);
        entry.Path = tab.Path;
        entry.Title = tab.Title;
        entry.Text = texts[k].data();
        entry.TextBytes = texts[k].size();
        entry.Cut = tab.Cut;
        entry.Base = tab.Base;
        entry.Encoding = tab.Encoding;
        entry.Reopen = tab.Reopen;
        if (tab.HasBytes) {
            entry.Bytes = tab.Bytes.data();
            entry.ByteCount = tab.Bytes.size();
        }
    }
    const std::string text = CrashSnapshotText(entries, active, generation);
    return Utf8BytesToUtf16(text.data(), text.size());
}
