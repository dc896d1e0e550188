// What a run of text changes did to a document, kept in constant time per change so that a
// command making thousands of changes costs its listeners nothing until the run ends.
#pragma once
#include <cstdint>

struct EditedSpan {
    int Changes = 0;
    // Covers every byte inserted and every place text was deleted since the span began, in
    // positions of the text as it is now (it may cover more); From is -1 before any change.
    intptr_t From = -1, To = -1;
    bool Deleted = false;
    // Lines added, less lines removed, by all changes; and the first change's own figures.
    intptr_t LinesAdded = 0;
    intptr_t FirstChangePosition = -1;
    intptr_t FirstChangeLinesAdded = 0;
};

// length bytes inserted (or deleted) at position, adding linesAdded lines (negative: removed).
void NoteEditedSpan(EditedSpan& span, bool inserted, intptr_t position, intptr_t length, intptr_t linesAdded);
