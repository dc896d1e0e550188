// Editor find and replace.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

#include "editor/find_options.h"

int CurrentSearchFlags();
// Searches take at most this many characters of a find-panel field; a longer text is cut.
constexpr int FindFieldMaxLength = 255;
// The text of a find-panel field (FindEdit, ReplaceEdit) as searches take it; empty without one.
std::wstring FindFieldText(HWND field);
void FindNext(HWND editor, const std::wstring& query, int flags, int forward);
// The first match of the UTF-8 needle in [from, to) as every editor search takes it (Find Next,
// Replace, Replace All, Find All): on whole characters, and on a whole word when the flags ask
// for one, also with an expression. -1 when there is none; `end` gets the match's end.
intptr_t SearchEditorForward(HWND editor, const std::string& needle, int flags, intptr_t from, intptr_t to,
                             intptr_t& end);

// Search terms, most recent first, at most FindHistoryLimit; never saved.
extern std::vector<std::wstring> FindHistory;
constexpr size_t FindHistoryLimit = 20;
// Replaces the active editor's selection when it is exactly one match, then finds the next.
void ReplaceCurrent();
// Replaces every match in the active editor as one undo step.
void ReplaceAll();
// A Replace All that has run this long shows the wait cursor and its count of matches.
extern unsigned ReplaceAllFeedbackDelayMs;
// Up to this many matches Replace All replaces each on its own; more go in as one change.
constexpr int ReplaceAllLimit = 200000;

// ---- Pure text operations.
// The replacement in the letter case of the matched text, letters of every script counting.
std::wstring PreserveCaseReplacement(const std::wstring& matched, const std::wstring& replacement);
// "$n" group references written as the editor's "\n".
std::wstring DollarGroupsToBackslash(const std::wstring& replacement);
// What the editor's regular-expression replacement makes of replacement for one match:
// "\0" to "\9" give group(n) (0 the whole match), "\a \b \f \n \r \t \v" and "\\" give
// their characters, and any other backslash stays as it is.
std::string ExpandRegexReplacement(const std::string& replacement, const std::function<std::string(int)>& group);
// Moves a known term to the front (swapping it with the former first) or inserts a new one.
void AddToFindHistory(const std::wstring& term);
