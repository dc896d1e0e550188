#include "base/edited_span.h"

#include <algorithm>

namespace {

// Where a position ends up after length bytes at at were deleted.
intptr_t AfterDeletion(intptr_t x, intptr_t at, intptr_t length) { return x <= at ? x : std::max(at, x - length); }

}  // namespace

void NoteEditedSpan(EditedSpan& span, bool inserted, intptr_t position, intptr_t length, intptr_t linesAdded) {
    if (span.Changes++ == 0) {
        span.FirstChangePosition = position;
        span.FirstChangeLinesAdded = linesAdded;
    }
    span.LinesAdded += linesAdded;
    const intptr_t end = inserted ? position + length : position;
    if (span.From < 0) {
        span.From = position;
        span.To = end;
    } else if (inserted) {
        // Text inserted inside or before the span moves its end along.
        span.To = position <= span.To ? span.To + length : end;
        span.From = std::min(span.From, position);
    } else {
        span.From = std::min(AfterDeletion(span.From, position, length), position);
        span.To = std::max(AfterDeletion(span.To, position, length), position);
    }
    if (!inserted) span.Deleted = true;
}
