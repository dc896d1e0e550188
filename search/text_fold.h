// Letter case for searches and replacements. Searches that ignore case fold with Unicode's
// simple case folding, one character for one, from the table the editors' plain search folds
// with (where that folds a character into several, as ß into ss, it keeps the character or
// takes its lower case, as ẞ to ß). é and É, σ, ς and Σ, k, K and the Kelvin sign fold
// together; Turkish ı and İ stay apart from i and I.
#pragma once

#include <string>
#include <string_view>

char32_t FoldCase(char32_t c);
// The text with every character folded. A character only folds to one of the same length in
// UTF-16, so positions in the folded text are positions in the text.
std::wstring FoldCaseText(std::wstring_view text);
// No character outside ASCII folds together with this one (true for every unit but k, s, K
// and S, whose mates are the Kelvin sign and the long s): a caseless match of it in UTF-8
// bytes is a match of its byte in either ASCII case.
bool FoldsWithinAscii(wchar_t unit);
// The characters that fold together with c, c among them (its fold first).
std::u32string CaseMates(char32_t c);
// A character's upper or lower case when that is one character (ß has no upper case here), else
// the character itself. Unlike the folds, these are for the editors' thread only.
char32_t UpperCaseOf(char32_t c);
char32_t LowerCaseOf(char32_t c);
// Builds the tables the calls above read. They are built on first use anyway; a program that
// also searches its editors calls this on the editors' thread before any other thread folds,
// as the editing component fills the table they come from without a lock.
void PrepareCaseFolding();
