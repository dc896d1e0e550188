// A run of text changes summed up in constant time per change: where they happened, as the
// text stands after them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/edited_span.h"

namespace {

// One edit as the test hands it to NoteEditedSpan: an insertion or deletion of Length bytes at
// Position, with the change in line count it caused.
struct Change {
    bool Inserted;
    intptr_t Position, Length, LinesAdded;
};

}  // namespace

TEST(EditedSpan, FollowsTheTextThroughEachChange) {
    // In 'a deletion before pulls it back' the insertion gives 10..15; deleting 4 bytes at 0 pulls
    // From to 0, where text went away, moves To to 15 - 4 = 11 and sets Deleted, while LinesAdded
    // sums to -1.
    const struct {
        const char* What;
        std::vector<Change> Changes;
        intptr_t From, To;
        bool Deleted;
        intptr_t LinesAdded;
    } cases[] = {
        {"one insertion", {{true, 10, 5, 1}}, 10, 15, false, 1},
        {"an insertion before moves the span", {{true, 10, 5, 0}, {true, 2, 3, 2}}, 2, 18, false, 2},
        {"an insertion after widens it", {{true, 10, 5, 0}, {true, 20, 2, 0}}, 10, 22, false, 0},
        {"a deletion before pulls it back", {{true, 10, 5, 0}, {false, 0, 4, -1}}, 0, 11, true, -1},
        {"deletions only mark where they were", {{false, 30, 2, -1}, {false, 10, 1, 0}}, 10, 29, true, -1},
        {"a deletion over the whole span", {{true, 10, 5, 0}, {false, 8, 20, -3}}, 8, 8, true, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EditedSpan span;
        for (const Change& change : c.Changes)
            NoteEditedSpan(span, change.Inserted, change.Position, change.Length, change.LinesAdded);
        // Changes counts every call, deletions included.
        EXPECT_EQ(span.Changes, static_cast<int>(c.Changes.size()));
        EXPECT_EQ(span.From, c.From);
        EXPECT_EQ(span.To, c.To);
        EXPECT_EQ(span.Deleted, c.Deleted);
        EXPECT_EQ(span.LinesAdded, c.LinesAdded);
    }
}

// Every inserted byte that is still there, and every place where text went away, lies inside
// the span after any run of changes.
TEST(EditedSpan, CoversEveryChangedPlaceAfterManyChanges) {
    std::mt19937 random(7);
    for (int run = 0; run < 200; ++run) {
        // 'i' marks an inserted byte; a deletion leaves 'd' on the byte after it (or notes the end).
        std::string text(100, '.');
        bool deletedAtEnd = false;
        EditedSpan span;
        const int changes = 1 + static_cast<int>(random() % 30);
        for (int k = 0; k < changes; ++k) {
            const intptr_t size = static_cast<intptr_t>(text.size());
            // Position runs from 0 to size inclusive, so edits at the very end are exercised too.
            const intptr_t position = static_cast<intptr_t>(random() % (size + 1));
            if (random() % 2 || size == 0) {
                const intptr_t length = 1 + static_cast<intptr_t>(random() % 8);
                text.insert(static_cast<size_t>(position), static_cast<size_t>(length), 'i');
                NoteEditedSpan(span, true, position, length, 0);
            } else {
                // Length can reach one past what remains, so a deletion may ask for more than
                // exists; removed clamps it, and at the end of the text removed is 0, a
                // zero-length deletion that is still noted.
                const intptr_t length = 1 + static_cast<intptr_t>(random() % std::min<intptr_t>(8, size - position + 1));
                const intptr_t removed = std::min(length, size - position);
                text.erase(static_cast<size_t>(position), static_cast<size_t>(removed));
                // The byte now standing where text went away carries the mark; past the end there
                // is no byte, so the flag is checked against To instead.
                if (position < static_cast<intptr_t>(text.size())) text[static_cast<size_t>(position)] = 'd';
                else deletedAtEnd = true;
                NoteEditedSpan(span, false, position, removed, 0);
            }
        }
        for (size_t at = 0; at < text.size(); ++at) {
            if (text[at] == '.') continue;
            EXPECT_GE(static_cast<intptr_t>(at), span.From) << "run " << run;
            // To is compared inclusively because a 'd' left at a deletion point may sit exactly at
            // To.
            EXPECT_LE(static_cast<intptr_t>(at), span.To) << "run " << run;
        }
        if (deletedAtEnd) {
            EXPECT_GE(span.To, static_cast<intptr_t>(text.size())) << "run " << run;
        }
        // Whatever the run, the span never reaches past the text's current end.
        EXPECT_LE(span.To, static_cast<intptr_t>(text.size()));
    }
}
