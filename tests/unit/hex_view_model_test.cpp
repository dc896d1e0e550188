// The hex view's model: cursor moves, typing, inserts and deletes, undo and redo, search over
// patched mappings and replace all.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "documents/encoding.h"
#include "editor/editor_subclass.h"
#include "editor/hex_view.h"

namespace {

DocumentTab MemoryTab(std::vector<uint8_t> bytes, int64_t cursor = 0, int32_t low = 0) {
    DocumentTab tab;
    tab.Hex.Shown = 1;
    tab.Hex.Bytes = std::move(bytes);
    tab.Hex.Cursor = cursor;
    tab.Hex.CursorLowNibble = low;
    tab.Hex.SavedStateValid = 1;
    return tab;
}

// A mapped document over caller-owned bytes (the tab never unmaps on its own).
DocumentTab MappedTab(const std::vector<uint8_t>& bytes) {
    DocumentTab tab;
    tab.Hex.Shown = 1;
    tab.Hex.Mapped = 1;
    tab.Hex.View.Data = bytes.data();
    tab.Hex.View.Size = bytes.size();
    tab.Hex.SavedStateValid = 1;
    return tab;
}

std::vector<uint8_t> Bytes(const DocumentTab& tab) {
    std::vector<uint8_t> out;
    for (uint64_t i = 0; i < HexSizeOf(tab); ++i) out.push_back(HexGetByte(tab, i));
    return out;
}

}  // namespace

TEST(HexModel, CursorKeysStopAtRowAndFileEnds) {
    struct Case {
        size_t Size;
        int64_t Cursor;
        int32_t Low;
        int Vk;
        int64_t WantCursor;
        int32_t WantLow;
    } cases[] = {
        {40, 0, 0, VK_LEFT, 0, 0},     // first digit of the file: nothing
        {40, 5, 0, VK_LEFT, 4, 1},     // to the low digit of the byte before
        {40, 5, 1, VK_LEFT, 5, 0},
        {40, 5, 0, VK_RIGHT, 5, 1},
        {40, 39, 1, VK_RIGHT, 39, 1},  // last digit of the file: nothing
        {40, 10, 1, VK_UP, 10, 1},     // first row: nothing, nibble kept
        {40, 20, 1, VK_UP, 4, 1},
        {40, 20, 0, VK_DOWN, 36, 0},
        {40, 30, 0, VK_DOWN, 30, 0},   // no byte 16 further on
        {40, 23, 1, VK_HOME, 0, 0},
        {40, 3, 0, VK_END, 39, 1},
        {0, 0, 0, VK_END, 0, 1},       // empty document
    };
    for (const Case& c : cases) {
        DocumentTab tab = MemoryTab(std::vector<uint8_t>(c.Size, 0), c.Cursor, c.Low);
        EXPECT_EQ(HexApplyKey(tab, c.Vk), HexKeyMoved);
        EXPECT_EQ(tab.Hex.Cursor, c.WantCursor) << c.Vk << " from " << c.Cursor;
        EXPECT_EQ(tab.Hex.CursorLowNibble, c.WantLow) << c.Vk << " from " << c.Cursor;
        EXPECT_EQ(tab.Hex.FirstRow, 0);  // navigation never scrolls
    }
}

TEST(HexModel, TypedDigitsOverwriteNibblesAndAdvance) {
    DocumentTab tab = MemoryTab({0x00, 0x7F});
    EXPECT_TRUE(HexApplyDigit(tab, HexDigitValue('4')));
    EXPECT_TRUE(HexApplyDigit(tab, HexDigitValue('1')));
    EXPECT_EQ(Bytes(tab), (std::vector<uint8_t>{0x41, 0x7F}));
    EXPECT_EQ(tab.Hex.UndoStack.size(), 2u);
    EXPECT_EQ(tab.Hex.Cursor, 1);
    EXPECT_EQ(tab.Hex.CursorLowNibble, 0);
    // At the last byte the second digit stays on that byte.
    EXPECT_TRUE(HexApplyDigit(tab, HexDigitValue('a')));
    EXPECT_TRUE(HexApplyDigit(tab, HexDigitValue('B')));
    EXPECT_EQ(Bytes(tab), (std::vector<uint8_t>{0x41, 0xAB}));
    EXPECT_EQ(tab.Hex.Cursor, 1);
    EXPECT_EQ(tab.Hex.CursorLowNibble, 0);

    EXPECT_EQ(HexDigitValue('g'), -1);
    EXPECT_FALSE(HexApplyDigit(tab, -1));
    tab.ReadOnlyByAttribute = 1;
    EXPECT_FALSE(HexApplyDigit(tab, 3));
    DocumentTab past = MemoryTab({1}, 1);  // after Delete of the last byte
    EXPECT_FALSE(HexApplyDigit(past, 3));

    // A mapped document takes the digit as a patch and keeps the mapping as it was.
    const std::vector<uint8_t> file{0x10, 0x20};
    DocumentTab mapped = MappedTab(file);
    EXPECT_TRUE(HexApplyDigit(mapped, 0xC));
    EXPECT_EQ(Bytes(mapped), (std::vector<uint8_t>{0xC0, 0x20}));
    EXPECT_EQ(file[0], 0x10);
    EXPECT_EQ(mapped.Hex.Patches.size(), 1u);
}

TEST(HexModel, InsertAndDeleteAtBothEnds) {
    struct Case {
        std::vector<uint8_t> Before;
        int32_t Cursor;
        int Vk;
        int Result;
        std::vector<uint8_t> After;
        int32_t WantCursor;
    } cases[] = {
        {{1, 2, 3}, 0, VK_BACK, HexKeyIgnored, {1, 2, 3}, 0},
        {{1, 2, 3}, 1, VK_BACK, HexKeyEdited, {2, 3}, 0},
        {{1, 2, 3}, 3, VK_BACK, HexKeyEdited, {1, 2}, 2},
        {{1, 2, 3}, 0, VK_DELETE, HexKeyEdited, {2, 3}, 0},
        {{1, 2, 3}, 2, VK_DELETE, HexKeyEdited, {1, 2}, 2},  // stays one past the new end
        {{1, 2, 3}, 3, VK_DELETE, HexKeyIgnored, {1, 2, 3}, 3},
        {{1, 2, 3}, 0, VK_RETURN, HexKeyEdited, {1, 0, 2, 3}, 1},
        {{1, 2, 3}, 2, VK_RETURN, HexKeyEdited, {1, 2, 3, 0}, 3},
        {{1, 2, 3}, 3, VK_RETURN, HexKeyIgnored, {1, 2, 3}, 3},
        {{}, 0, VK_DELETE, HexKeyIgnored, {}, 0},
    };
    for (const Case& c : cases) {
        DocumentTab tab = MemoryTab(c.Before, c.Cursor);
        EXPECT_EQ(HexApplyKey(tab, c.Vk), c.Result) << c.Vk << " at " << c.Cursor;
        EXPECT_EQ(tab.Hex.Bytes, c.After) << c.Vk << " at " << c.Cursor;
        EXPECT_EQ(tab.Hex.Cursor, c.WantCursor) << c.Vk << " at " << c.Cursor;
    }
    // Mapped and read-only documents keep their size.
    const std::vector<uint8_t> file{1, 2, 3};
    for (int vk : {VK_BACK, VK_DELETE, VK_RETURN}) {
        DocumentTab mapped = MappedTab(file);
        mapped.Hex.Cursor = 1;
        EXPECT_EQ(HexApplyKey(mapped, vk), HexKeyIgnored);
        DocumentTab locked = MemoryTab({1, 2, 3}, 1);
        locked.ReadOnlyByAttribute = 1;
        EXPECT_EQ(HexApplyKey(locked, vk), HexKeyIgnored);
        EXPECT_EQ(locked.Hex.Bytes.size(), 3u);
    }
}

// Undo after an insert or a delete must restore the bytes where they were, not at offsets the
// structural edit has shifted.
TEST(HexModel, UndoAndRedoStayCorrectAcrossInsertsAndDeletes) {
    const std::vector<uint8_t> original{0x10, 0x20, 0x30, 0x40};
    DocumentTab tab = MemoryTab(original, 2);
    HexApplyDigit(tab, 0xF);
    HexApplyDigit(tab, 0xF);  // {10 20 FF 40}, cursor 3
    HexApplyKey(tab, VK_HOME);
    HexApplyKey(tab, VK_DELETE);  // {20 FF 40}
    HexApplyKey(tab, VK_RETURN);  // {20 00 FF 40}, cursor 1
    HexApplyDigit(tab, 0x7);      // {20 70 FF 40}
    const std::vector<uint8_t> edited{0x20, 0x70, 0xFF, 0x40};
    ASSERT_EQ(tab.Hex.Bytes, edited);

    const std::vector<std::vector<uint8_t>> states{
        {0x20, 0x00, 0xFF, 0x40}, {0x20, 0xFF, 0x40}, {0x10, 0x20, 0xFF, 0x40}, {0x10, 0x20, 0xF0, 0x40}, original};
    for (const auto& state : states) {
        ASSERT_TRUE(HexUndoStep(tab));
        EXPECT_EQ(tab.Hex.Bytes, state);
    }
    EXPECT_FALSE(HexUndoStep(tab));
    EXPECT_EQ(tab.Hex.Cursor, 2);
    EXPECT_EQ(tab.Modified, 1);  // undo counts as a change: back at the start, still modified

    for (int i = 0; i < 5; ++i) ASSERT_TRUE(HexRedoStep(tab));
    EXPECT_EQ(tab.Hex.Bytes, edited);
    EXPECT_FALSE(HexRedoStep(tab));

    // A new edit after an undo empties the redo stack.
    HexUndoStep(tab);
    HexApplyKey(tab, VK_END);
    HexApplyKey(tab, VK_BACK);
    EXPECT_TRUE(tab.Hex.RedoStack.empty());
    EXPECT_FALSE(HexRedoStep(tab));

    tab.ReadOnlyByAttribute = 1;
    EXPECT_FALSE(HexUndoStep(tab));
}

TEST(HexModel, ModifiedFollowsTheSavedCountAndTheStackDropsItsOldest) {
    DocumentTab tab = MemoryTab({0, 0});
    HexApplyDigit(tab, 1);
    HexNoteEdit(tab);
    tab.Hex.ChangeCountAtSave = tab.Hex.ChangeCount;  // saved
    tab.Modified = 0;
    HexApplyDigit(tab, 2);
    HexNoteEdit(tab);
    HexUndoStep(tab);
    EXPECT_EQ(tab.Modified, 1);

    DocumentTab big = MemoryTab({0});
    for (size_t i = 0; i < HexUndoLimit + 5; ++i) {
        HexUndoRecord r;
        r.Offset = 0;
        r.NewByte = static_cast<uint8_t>(i);
        HexPushUndo(big, r);
    }
    EXPECT_EQ(big.Hex.UndoStack.size(), HexUndoLimit);
    EXPECT_EQ(big.Hex.UndoStack.front().NewByte, static_cast<uint8_t>(5));
    EXPECT_EQ(big.Hex.ChangeCount, HexUndoLimit + 5);
}

TEST(HexModel, PatternsFromFindTexts) {
    struct Case {
        const wchar_t* Text;
        bool FromText;
        std::vector<uint8_t> Pattern;
    } cases[] = {
        {L"de ad\tBE EF", false, {0xDE, 0xAD, 0xBE, 0xEF}},
        {L"abc", true, {'a', 'b', 'c'}},  // odd length
        {L"zz", true, {'z', 'z'}},
        {L"a", true, {'a'}},
        {L"\u00e9", true, {0xC3, 0xA9}},
        {L"", true, {}},
    };
    for (const Case& c : cases) {
        bool fromText = false;
        EXPECT_EQ(HexPatternFromText(c.Text, fromText), c.Pattern) << c.Text;
        EXPECT_EQ(fromText, c.FromText) << c.Text;
    }
}

TEST(HexModel, SearchSeesPatchesAndWrapsInBothDirections) {
    std::vector<uint8_t> file(64, 0);
    file[3] = 0xAA;
    file[10] = 0xAA;
    file[20] = 'A';
    file[21] = 'B';
    file[40] = 'a';
    file[41] = 'b';
    file[62] = 0x55;
    file[63] = 0x66;  // the last byte
    DocumentTab tab = MappedTab(file);
    tab.Hex.Patches[30] = 0x11;  // a pattern straddling patched and mapped bytes
    tab.Hex.Patches[31] = 0x22;
    tab.Hex.Patches[50] = 0x99;
    tab.Hex.Patches[40] = 'x';  // hides the mapped 'a' at 40

    struct Case {
        std::vector<uint8_t> Pattern;
        uint64_t Start;
        bool Forward, Fold, Found;
        uint64_t At;
    } cases[] = {
        {{0xAA}, 4, true, false, true, 10},
        {{0xAA}, 4, false, false, true, 3},
        {{0xAA}, 11, true, false, true, 3},   // wraps to the front
        {{0xAA}, 3, false, false, true, 10},  // wraps to the end
        {{0x00, 0x11, 0x22, 0x00}, 0, true, false, true, 29},
        {{0x22, 0x00}, 40, false, false, true, 31},
        {{0x99}, 0, true, false, true, 50},
        {{0x00, 0x99}, 63, false, false, true, 49},
        {std::vector<uint8_t>(8, 0), 32, true, false, true, 32},
        {{0x55, 0x66}, 0, true, false, true, 62},  // ends at the last byte
        {{0x66}, 63, true, false, true, 63},
        {{'a', 'b'}, 0, true, true, true, 20},
        {{'a', 'b'}, 22, true, true, true, 20},  // 'a' at 40 is patched away: found after wrapping
        {{'A', 'B'}, 0, true, false, true, 20},
        {{0x61, 0x62}, 0, true, false, false, 0},
        {{0x00}, 0, true, false, true, 0},
    };
    for (const Case& c : cases) {
        uint64_t found = 12345;
        const bool hit = HexSearchWrapped(tab, c.Start, c.Forward, c.Pattern, c.Fold, found);
        EXPECT_EQ(hit, c.Found) << "start " << c.Start;
        if (c.Found) {
            EXPECT_EQ(found, c.At) << "start " << c.Start;
        }
    }
    uint64_t found = 0;
    EXPECT_FALSE(HexSearchWrapped(tab, 0, true, std::vector<uint8_t>(65, 0), false, found));
    EXPECT_FALSE(HexSearchWrapped(tab, 0, true, {}, false, found));
    // Every patched value is found by its new value only.
    EXPECT_FALSE(HexSearchWrapped(tab, 0, true, {0x99, 0x99}, false, found));
}

TEST(HexModel, BulkScanAgreesWithByteByByteMatching) {
    // Exact bytes, and letters in both cases beside '@' and '`', which differ from 'A' and 'a'
    // by the same bit but are no letters.
    const struct {
        bool Fold;
        std::vector<uint8_t> Alphabet;
    } cases[] = {{false, {0, 1, 2}}, {true, {'a', 'A', 'b', 'B', '@', '`'}}};
    for (const auto& c : cases) {
        std::mt19937 random(7);
        auto pick = [&] { return c.Alphabet[random() % c.Alphabet.size()]; };
        std::vector<uint8_t> file(3000);
        for (uint8_t& b : file) b = pick();
        DocumentTab tab = MappedTab(file);
        for (int i = 0; i < 40; ++i) tab.Hex.Patches[random() % file.size()] = pick();
        for (size_t length : {1u, 2u, 3u, 5u, 17u}) {
            for (int trial = 0; trial < 30; ++trial) {
                std::vector<uint8_t> pattern(length);
                for (uint8_t& b : pattern) b = pick();
                const uint64_t from = random() % file.size(), to = from + random() % (file.size() - from + 1);
                for (bool forward : {true, false}) {
                    bool want = false;
                    uint64_t wantAt = 0;
                    for (uint64_t k = 0; k < to - from; ++k) {
                        const uint64_t p = forward ? from + k : to - 1 - k;
                        if (HexMatchesAt(tab, p, pattern, c.Fold)) {
                            want = true;
                            wantAt = p;
                            break;
                        }
                    }
                    uint64_t at = 0;
                    ASSERT_EQ(HexFindInRange(tab, from, to, pattern, c.Fold, forward, at), want)
                        << c.Fold << " " << length << " " << from << ".." << to << " " << forward;
                    if (want) {
                        ASSERT_EQ(at, wantAt);
                    }
                }
            }
        }
    }
}

TEST(HexModel, SearchInSlicesFindsWhatTheWholeSearchFindsAndStopsWhenAsked) {
    std::mt19937 random(11);
    std::vector<uint8_t> file(5000);
    for (uint8_t& b : file) b = static_cast<uint8_t>('a' + random() % 3);
    DocumentTab tab = MappedTab(file);
    for (int i = 0; i < 20; ++i) tab.Hex.Patches[random() % file.size()] = static_cast<uint8_t>('A' + random() % 3);
    for (uint64_t slice : {1ull, 7ull, 64ull, 4999ull, 100000ull}) {
        for (int trial = 0; trial < 40; ++trial) {
            std::vector<uint8_t> pattern(1 + random() % 4);
            for (uint8_t& b : pattern) b = static_cast<uint8_t>('a' + random() % 3);
            const uint64_t start = random() % file.size();
            for (bool forward : {true, false}) {
                for (bool fold : {false, true}) {
                    uint64_t whole = 0, sliced = 0;
                    const bool want = HexSearchWrapped(tab, start, forward, pattern, fold, whole);
                    ASSERT_EQ(HexSearchWrappedInSlices(tab, start, forward, pattern, fold, sliced, slice, [] { return true; }),
                              want)
                        << slice << " " << start << " " << forward;
                    if (want) {
                        ASSERT_EQ(sliced, whole) << slice << " " << start << " " << forward;
                    }
                }
            }
        }
    }
    // Told to stop after two slices: nothing found, and no slice looked at after that.
    int asked = 0;
    uint64_t at = 0;
    EXPECT_FALSE(HexSearchWrappedInSlices(tab, 0, true, {'x'}, false, at, 100, [&] { return ++asked <= 2; }));
    EXPECT_EQ(asked, 3);
}

TEST(HexModel, ReplaceAllCountsAndStops) {
    DocumentTab zeros = MemoryTab(std::vector<uint8_t>(200000, 0));
    EXPECT_EQ(HexReplaceAllFrom(zeros, 0, {0x00}, {0xFF}, false), HexReplaceAllLimit + 1);
    EXPECT_EQ(zeros.Hex.UndoStack.size(), HexUndoLimit);
    EXPECT_EQ(zeros.Hex.Bytes[100000], 0xFF);
    EXPECT_EQ(zeros.Hex.Bytes[100001], 0x00);

    // A pattern longer than the document: nothing, and the scan ends.
    DocumentTab small = MemoryTab({1, 2});
    EXPECT_EQ(HexReplaceAllFrom(small, 0, {1, 2, 3}, {4, 5, 6}, false), 0u);

    // Equal-length replacement from the cursor, wrapping, over a mapping with patches.
    const std::vector<uint8_t> file{'a', 'b', 'x', 'A', 'B', 'a', 'b', 'y'};
    DocumentTab mapped = MappedTab(file);
    mapped.Hex.Patches[5] = 'q';  // the mapped "ab" at 5 is no match any more
    EXPECT_EQ(HexReplaceAllFrom(mapped, 2, {'a', 'b'}, {'c', 'd'}, true), 2u);
    EXPECT_EQ(Bytes(mapped), (std::vector<uint8_t>{'c', 'd', 'x', 'c', 'd', 'q', 'b', 'y'}));
    EXPECT_EQ(file[0], 'a');
    EXPECT_EQ(HexReplaceAllFrom(mapped, 0, {'c', 'd'}, {'e'}, false), 0u);  // other length

    // Undo takes every replaced byte back.
    while (HexUndoStep(mapped)) {
    }
    EXPECT_EQ(Bytes(mapped), (std::vector<uint8_t>{'a', 'b', 'x', 'A', 'B', 'q', 'b', 'y'}));
}

TEST(HexModel, ClicksMapCellsToBytesAndNibbles) {
    struct Case {
        int Column, Row;
        bool Hit;
        int64_t Cursor;
        int32_t Low;
    } cases[] = {
        {0, 0, true, 0, 0},    {9, 1, true, 16, 0},  {10, 0, true, 0, 0},  {11, 0, true, 0, 1},
        {12, 0, true, 0, 1},   {33, 0, true, 7, 1},  {34, 0, true, 7, 1},  {35, 0, true, 8, 0},
        {58, 0, true, 15, 1},  {59, 0, true, 0, 0},  {60, 0, true, 1, 0},  {74, 0, true, 15, 0},
        {75, 0, false, 0, 0},  {60, 2, true, 33, 0}, {60, 3, false, 0, 0},  // past the 40 bytes
    };
    for (const Case& c : cases) {
        int64_t cursor = -1;
        int32_t low = -1;
        EXPECT_EQ(HexCursorFromPoint(c.Column * 8 + 3, c.Row * 17 + 5, 8, 17, 0, 40, cursor, low), c.Hit)
            << c.Column << "," << c.Row;
        if (c.Hit) {
            EXPECT_EQ(cursor, c.Cursor) << c.Column << "," << c.Row;
            EXPECT_EQ(low, c.Low) << c.Column << "," << c.Row;
        }
    }
    int64_t cursor = 0;
    int32_t low = 0;
    EXPECT_FALSE(HexCursorFromPoint(0, 0, 0, 17, 0, 40, cursor, low));
}

TEST(HexModel, WheelNotchesAccumulatePartialDeltas) {
    struct Step {
        int Delta, Notches;
    } steps[] = {{60, 0}, {60, 1}, {30, 0}, {-30, 0}, {-100, -1}, {-20, 0}, {240, 2}, {-360, -3}};
    int remainder = 0;
    for (const Step& s : steps) EXPECT_EQ(TakeWheelNotches(remainder, s.Delta), s.Notches) << s.Delta;
    EXPECT_EQ(HexFirstRowAfterNotches(0, 1, 1600), 0);
    EXPECT_EQ(HexFirstRowAfterNotches(98, -3, 1600), 99);
    EXPECT_EQ(HexFirstRowAfterNotches(5, 0, 0), 0);
}

TEST(HexModel, RowsFollowTheCursorOnlyAsFarAsNeeded) {
    const struct {
        int64_t Cursor;
        int Visible;
        uint64_t Size;
        int64_t First, Want;
    } cases[] = {
        {16 * 12, 10, 16 * 100, 0, 3},        // one row below the last visible one
        {16 * 9 + 15, 10, 16 * 100, 0, 0},    // on the last visible row
        {16 * 4, 10, 16 * 100, 20, 4},        // above: that row comes first
        {16 * 25, 10, 16 * 100, 20, 20},      // already in view
        {16 * 100 - 1, 10, 16 * 100, 0, 90},  // End
        {16 * 100, 10, 16 * 100, 0, 90},      // one past the end after a Delete of the last byte
        {-1, 10, 16 * 100, 5, 0},
        {5000, 0, 16 * 1000, 0, 312},         // no room: at least one row
        {0, 10, 0, 0, 0},                     // empty document
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexFirstRowShowing(c.Cursor, c.Visible, c.Size, c.First), c.Want) << c.Cursor << " " << c.First;
}

TEST(HexModel, RowTextsAndScrollTarget) {
    std::vector<uint8_t> bytes(40);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(0x3A + i);
    const DocumentTab tab = MemoryTab(bytes);
    std::wstring offset, hex, chars;
    HexRowTexts(tab, 32, offset, hex, chars);
    EXPECT_EQ(offset, L"00000020");
    EXPECT_EQ(hex, L"5A 5B 5C 5D 5E 5F 60 61  ");
    EXPECT_EQ(chars, L"Z[\\]^_`a");
    HexRowTexts(tab, 0, offset, hex, chars);
    EXPECT_EQ(hex.size(), 49u);
    EXPECT_EQ(chars.substr(0, 3), L":;<");
    HexRowTexts(tab, 0x123456789ull * 16, offset, hex, chars);
    EXPECT_EQ(offset, L"1234567890");

    EXPECT_EQ(HexCaretCell(0, 0), 10);
    EXPECT_EQ(HexCaretCell(7, 1), 32);
    EXPECT_EQ(HexCaretCell(8, 0), 35);
    // Centred when the rows do not all fit; untouched when they do.
    EXPECT_EQ(HexScrollTarget(160 * 16, 10, 1000 * 16, 3), 155);
    EXPECT_EQ(HexScrollTarget(999 * 16, 10, 1000 * 16, 3), 990);
    EXPECT_EQ(HexScrollTarget(0, 10, 1000 * 16, 3), 0);
    EXPECT_EQ(HexScrollTarget(100, 10, 100, 3), 3);
}

// Replacements reach bytes past 2 GiB of a mapped document; their undo records must keep the
// whole offset.
TEST(HexModel, UndoRestoresAReplacementPastTwoGibibytes) {
    const std::vector<uint8_t> file(16, 0);
    DocumentTab tab = MappedTab(file);
    tab.Hex.View.Size = 3ull << 30;  // only the patched byte is ever read
    const uint64_t beyond = (5ull << 30) / 2;
    tab.Hex.Patches[beyond] = 0x11;
    HexReplaceAt(tab, beyond, {0x22});
    EXPECT_EQ(HexGetByte(tab, beyond), 0x22);
    ASSERT_TRUE(HexUndoStep(tab));
    EXPECT_EQ(HexGetByte(tab, beyond), 0x11);
    ASSERT_TRUE(HexRedoStep(tab));
    EXPECT_EQ(HexGetByte(tab, beyond), 0x22);
    EXPECT_EQ(tab.Hex.Cursor, 0);  // replacements keep the cursor where it was
}

namespace {

constexpr uint64_t TwoGiB = 1ull << 31, FourGiB = 1ull << 32;

// A mapped document of many GiB over reserved address space: only the windows a test commits
// hold (zero) bytes, so every read must stay inside them.
struct SparseDocument {
    uint8_t* Base = nullptr;
    DocumentTab Tab;
    explicit SparseDocument(uint64_t size) {
        Base = static_cast<uint8_t*>(VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS));
        Tab.Hex.Shown = 1;
        Tab.Hex.Mapped = 1;
        Tab.Hex.View.Data = Base;
        Tab.Hex.View.Size = size;
        Tab.Hex.SavedStateValid = 1;
    }
    ~SparseDocument() { VirtualFree(Base, 0, MEM_RELEASE); }
    // Commits the 64 KiB around offset (inside the document).
    void Commit(uint64_t offset) {
        const uint64_t from = (offset > 32768 ? offset - 32768 : 0) & ~uint64_t(4095);
        const uint64_t to = std::min(Tab.Hex.View.Size, offset + 32768);
        ASSERT_NE(VirtualAlloc(Base + from, static_cast<SIZE_T>(to - from), MEM_COMMIT, PAGE_READWRITE), nullptr);
    }
};

}  // namespace

// Mapped documents run past 2 and 4 GiB: keys, digits, clicks and scrolling reach every byte.
TEST(HexModel, CursorMovesAndTypingReachBytesPastFourGibibytes) {
    const uint64_t size = 5 * FourGiB / 4 + 40;  // 5 GiB and 40 bytes
    SparseDocument doc(size);
    ASSERT_NE(doc.Base, nullptr);
    struct Case {
        int64_t Cursor;
        int32_t Low;
        int Vk;
        int64_t WantCursor;
        int32_t WantLow;
    } cases[] = {
        {TwoGiB - 1, 1, VK_RIGHT, TwoGiB, 0},      // across 2^31
        {TwoGiB, 0, VK_LEFT, TwoGiB - 1, 1},
        {TwoGiB - 8, 0, VK_DOWN, TwoGiB + 8, 0},
        {FourGiB - 1, 1, VK_RIGHT, FourGiB, 0},    // across 2^32
        {FourGiB + 4, 1, VK_UP, FourGiB - 12, 1},
        {FourGiB - 12, 0, VK_DOWN, FourGiB + 4, 0},
        {int64_t(size) - 20, 0, VK_DOWN, int64_t(size) - 4, 0},
        {int64_t(size) - 10, 0, VK_DOWN, int64_t(size) - 10, 0},  // no byte 16 further on
        {int64_t(size) - 1, 1, VK_RIGHT, int64_t(size) - 1, 1},   // the last digit
        {7, 0, VK_END, int64_t(size) - 1, 1},
        {FourGiB + 3, 1, VK_HOME, 0, 0},
    };
    for (const Case& c : cases) {
        doc.Tab.Hex.Cursor = c.Cursor;
        doc.Tab.Hex.CursorLowNibble = c.Low;
        EXPECT_EQ(HexApplyKey(doc.Tab, c.Vk), HexKeyMoved);
        EXPECT_EQ(doc.Tab.Hex.Cursor, c.WantCursor) << c.Vk << " from " << c.Cursor;
        EXPECT_EQ(doc.Tab.Hex.CursorLowNibble, c.WantLow) << c.Vk << " from " << c.Cursor;
    }

    // Two digits overwrite the byte past 4 GiB and move on; undo puts byte and cursor back.
    const uint64_t at = FourGiB + 0x1234;
    doc.Commit(at);
    doc.Tab.Hex.Cursor = static_cast<int64_t>(at);
    doc.Tab.Hex.CursorLowNibble = 0;
    ASSERT_TRUE(HexApplyDigit(doc.Tab, 0xA));
    ASSERT_TRUE(HexApplyDigit(doc.Tab, 0x5));
    EXPECT_EQ(HexGetByte(doc.Tab, at), 0xA5);
    EXPECT_EQ(doc.Tab.Hex.Cursor, static_cast<int64_t>(at) + 1);
    ASSERT_TRUE(HexUndoStep(doc.Tab));
    ASSERT_TRUE(HexUndoStep(doc.Tab));
    EXPECT_EQ(HexGetByte(doc.Tab, at), 0x00);
    EXPECT_EQ(doc.Tab.Hex.Cursor, static_cast<int64_t>(at));
    EXPECT_EQ(doc.Tab.Hex.CursorLowNibble, 0);

    // Clamping keeps the whole offset; the first row follows to the last row.
    doc.Tab.Hex.FirstRow = int64_t(size);
    HexSetCursor(doc.Tab, int64_t(size) + 99, 1);
    EXPECT_EQ(doc.Tab.Hex.Cursor, int64_t(size) - 1);
    EXPECT_EQ(doc.Tab.Hex.FirstRow, int64_t((size + 15) / 16) - 1);

    // Clicks on rows past 2^27 (2 GiB) and 2^28 (4 GiB), and scrolling to them.
    const int64_t rowPast4G = int64_t(FourGiB / 16) + 3;
    int64_t cursor = -1;
    int32_t low = -1;
    ASSERT_TRUE(HexCursorFromPoint(60 * 8, 17 * 2, 8, 17, rowPast4G - 2, size, cursor, low));
    EXPECT_EQ(cursor, rowPast4G * 16 + 1);
    ASSERT_TRUE(HexCursorFromPoint(11 * 8, 0, 8, 17, int64_t(TwoGiB / 16), size, cursor, low));
    EXPECT_EQ(cursor, int64_t(TwoGiB));
    EXPECT_EQ(low, 1);
    ASSERT_TRUE(HexCursorFromPoint(0, 0, 8, 17, int64_t(size / 16), size, cursor, low));
    EXPECT_EQ(cursor, int64_t(size / 16 * 16));
    EXPECT_FALSE(HexCursorFromPoint(0, 17, 8, 17, int64_t(size / 16), size, cursor, low));  // past the end
    EXPECT_EQ(HexScrollTarget(int64_t(FourGiB) + 160, 10, size, 0), int64_t(FourGiB / 16) + 5);
    EXPECT_EQ(HexScrollTarget(int64_t(size) - 1, 10, size, 0), int64_t((size + 15) / 16) - 10);
    EXPECT_EQ(HexFirstRowAfterNotches(int64_t(FourGiB / 16), -3, size), int64_t(FourGiB / 16) + 3);
    EXPECT_EQ(HexFirstRowAfterNotches(int64_t(size), -3, size), int64_t((size + 15) / 16) - 1);
}

// Find next and previous land on the match itself, past 2^31 and past 2^32, wrapping included.
// Each search starts near its match: the bytes between are not there to read.
TEST(HexModel, FindFromCursorLandsOnMatchesPastTwoAndFourGibibytes) {
    const uint64_t size = 5 * FourGiB / 4;
    SparseDocument doc(size);
    ASSERT_NE(doc.Base, nullptr);
    const uint64_t near2G = TwoGiB + 5, near4G = FourGiB + 100, end = size - 30;
    for (uint64_t at : {near2G, near4G, end, uint64_t(100)}) doc.Commit(at);
    for (uint64_t at : {near2G, near4G, near4G + 500, uint64_t(40)}) doc.Base[at] = 0xDE, doc.Base[at + 1] = 0xAD;
    doc.Tab.Hex.Patches[end] = 0xDE;  // a patched match near the end
    doc.Tab.Hex.Patches[end + 1] = 0xAD;
    doc.Base[near4G + 200] = 'K';
    doc.Base[near4G + 300] = 0x77;
    doc.Tab.Hex.Patches[near4G + 300] = 0x78;  // found by its new value only

    const std::vector<uint8_t> deAd{0xDE, 0xAD};
    struct Case {
        std::vector<uint8_t> Pattern;
        bool Fold, Forward;
        uint64_t Cursor, Want;
    } cases[] = {
        {deAd, false, true, TwoGiB - 10, near2G},  // not 2,147,483,647
        {deAd, false, true, near4G - 50, near4G},
        {deAd, false, true, near4G, near4G + 500},
        {deAd, false, false, near4G + 1, near4G},
        {deAd, false, false, near4G + 500, near4G},
        {deAd, false, true, end - 5, end},
        {deAd, false, true, end, 40},              // wraps to the front
        {deAd, false, false, 40, end},             // wraps to the end
        {{'k'}, true, true, near4G, near4G + 200}, // folded text
        {{0x78}, false, true, near4G + 250, near4G + 300},
    };
    for (const Case& c : cases) {
        doc.Tab.Hex.Cursor = static_cast<int64_t>(c.Cursor);
        doc.Tab.Hex.CursorLowNibble = 1;
        ASSERT_TRUE(HexFindFromCursor(doc.Tab, c.Pattern, c.Fold, c.Forward)) << c.Cursor;
        EXPECT_EQ(doc.Tab.Hex.Cursor, static_cast<int64_t>(c.Want)) << c.Cursor << (c.Forward ? " next" : " previous");
        EXPECT_EQ(doc.Tab.Hex.CursorLowNibble, 0);
    }
}

// Leaving the view must give a text that a save turns back into the same bytes, or say so.
TEST(HexModel, BytesBecomeTextThatSavesBackUnchanged) {
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        bool FileBytes;
        int TabEncoding;
        bool Exact;
        int Encoding;
        std::wstring Text;  // checked when not empty
        bool SavedAsBytes;  // a save in the encoding writes the bytes themselves
    } cases[] = {
        // The editor's own bytes keep the tab's encoding, NUL and all: the text is the same.
        {"editor utf-8", {0xC3, 0xA9, 0, 'x'}, false, EncodingUtf16Le, true, EncodingUtf16Le,
         std::wstring(L"\u00e9\0x", 3), false},
        {"every byte value", all, false, EncodingUtf8, true, EncodingAnsi, L"", true},
        {"utf-16 mark", {0xFF, 0xFE, 'A', 0}, false, EncodingUtf8, true, EncodingUtf16Le, L"A", true},
        {"utf-16 mark, odd length", {0xFF, 0xFE, 'A'}, false, EncodingUtf8, false, EncodingUtf8, L"\ufffd\ufffdA", false},
        {"file utf-8", {'a', 'b'}, true, EncodingUtf16Be, true, EncodingUtf8, L"ab", true},
        {"file utf-8 mark", {0xEF, 0xBB, 0xBF, 'a'}, true, EncodingUtf8, true, EncodingUtf8Bom, L"a", true},
        // Malformed UTF-8 goes to the editor as it is, which a save in UTF-8 writes back.
        {"file utf-8 mark, invalid after", {0xEF, 0xBB, 0xBF, 0xFF}, true, EncodingUtf8, true, EncodingUtf8Bom, L"\ufffd",
         false},
        {"file utf-8 with a malformed byte", {'c', 0xC3, 0xA9, 0xE9, 0xC3, 0xA8}, true, EncodingAnsi, true, EncodingUtf8,
         L"c\u00e9\ufffd\u00e8", false},
        {"editor utf-8 with a malformed byte", {0xE2, 0x82, 0xAC, 0x80, 0xE2, 0x82, 0xAC}, false, EncodingUtf16Le, true,
         EncodingUtf8, L"\u20ac\ufffd\u20ac", false},
        {"utf-16 lone surrogate", {0xFF, 0xFE, 0x00, 0xD8, 'a', 0}, false, EncodingUtf8, false, EncodingUtf8, L"", false},
        {"file utf-16 lone surrogate", {0xFE, 0xFF, 0xDC, 0x00, 0, 'a'}, true, EncodingUtf8, false, EncodingUtf16Be,
         L"\ufffda", false},
        {"empty", {}, false, EncodingUtf8, true, EncodingUtf8, L"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const HexText shown = HexBytesAsText(c.Bytes, c.FileBytes, c.TabEncoding, EolLf);
        EXPECT_EQ(shown.Exact, c.Exact);
        EXPECT_EQ(shown.Encoding, c.Encoding);
        if (!c.Text.empty()) {
            EXPECT_EQ(shown.Text, c.Text);
        }
        EXPECT_EQ(TextSavesAsBytes(shown.Text, shown.Encoding, c.Bytes), c.SavedAsBytes);
        // What the editor is given: UTF-8 saves it as it is, behind its mark.
        if (shown.Exact && (shown.Encoding == EncodingUtf8 || shown.Encoding == EncodingUtf8Bom)) {
            const std::string mark = shown.Encoding == EncodingUtf8Bom ? "\xEF\xBB\xBF" : "";
            EXPECT_EQ(mark + shown.Bytes, std::string(c.Bytes.begin(), c.Bytes.end()));
            EXPECT_EQ(shown.Malformed, c.SavedAsBytes ? 0 : 1);
        }
    }
}

// Bytes built from the text as its encoding saves it come back as that text in that encoding,
// also where the bytes alone would be read otherwise (a code page, a mark that is text).
TEST(HexModel, TextSavedBytesComeBackInTheTabsEncoding) {
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        int TabEncoding;
        bool Exact;
        int Encoding;
        std::wstring Text;
        int Eol;
    } cases[] = {
        {"utf-16 le", {0xFF, 0xFE, 'a', 0, '\r', 0, '\n', 0}, EncodingUtf16Le, true, EncodingUtf16Le, L"a\r\n", EolCrlf},
        {"utf-16 be", {0xFE, 0xFF, 0x20, 0xAC, 0, '\n'}, EncodingUtf16Be, true, EncodingUtf16Be, L"\u20ac\n", EolLf},
        {"utf-8 mark", {0xEF, 0xBB, 0xBF, 'a'}, EncodingUtf8Bom, true, EncodingUtf8Bom, L"a", EolCrlf},
        {"utf-8 whose text starts with a mark", {0xEF, 0xBB, 0xBF, 'a'}, EncodingUtf8, true, EncodingUtf8,
         L"\ufeffa", EolCrlf},
        {"gbk", {0xD6, 0xD0, 'a'}, EncodingGbk, true, EncodingGbk, L"\u4e2da", EolCrlf},
        {"ascii in a code page", {'a', '\r'}, EncodingAnsi, true, EncodingAnsi, L"a\r", EolCr},
        // Edited into what the encoding does not write: UTF-8 is read as the editor's bytes were,
        // other bytes as a file's.
        {"utf-8 made utf-16", {0xFF, 0xFE, 'A', 0}, EncodingUtf8, true, EncodingUtf16Le, L"A", EolCrlf},
        {"utf-16 le without its mark", {'a', 0}, EncodingUtf16Le, true, EncodingUtf8, std::wstring(L"a\0", 2), EolCrlf},
        {"utf-16 odd length", {0xFF, 0xFE, 'a'}, EncodingUtf16Le, false, EncodingUtf16Le, L"", EolCrlf},
        // Malformed UTF-8 is what a save in UTF-8 writes too: the editor takes it back as it is.
        {"utf-8 with a malformed byte", {'a', 0xC3, 0xA9, 0xFF, 0xC3, 0xA9}, EncodingUtf8, true, EncodingUtf8,
         L"a\u00e9\ufffd\u00e9", EolCrlf},
        {"utf-8 mark with a malformed byte", {0xEF, 0xBB, 0xBF, 'x', 0xFF, '\n'}, EncodingUtf8Bom, true, EncodingUtf8Bom,
         L"x\ufffd\n", EolLf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const HexText shown = HexSavedBytesAsText(c.Bytes, c.TabEncoding, EolLf);
        EXPECT_EQ(shown.Exact, c.Exact);
        EXPECT_EQ(shown.Encoding, c.Encoding);
        EXPECT_EQ(shown.Text, c.Text);
        EXPECT_EQ(shown.Eol, c.Eol);
        if (shown.Exact && (shown.Encoding == EncodingUtf8 || shown.Encoding == EncodingUtf8Bom)) {
            const std::string mark = shown.Encoding == EncodingUtf8Bom ? "\xEF\xBB\xBF" : "";
            EXPECT_EQ(mark + shown.Bytes, std::string(c.Bytes.begin(), c.Bytes.end()));
        }
    }
}
