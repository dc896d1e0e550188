// Creating, activating and closing tabs, each with its own Scintilla editor; the split
// view's second editor that shows the active tab's document; and the thin functions
// through which the rest of the program reads and writes an editor's text.
// UI thread only.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

#include "documents/document_tab.h"
#include "base/localization.h"

// The split view's second editor (created with the deferred windows; null before) and
// whether the split view is on (not stored).
extern HWND SplitEditorWindow;
extern int SplitViewActive;
// The editor window that last had the keyboard focus (a tab's or the split view's); set by the
// editors' window procedure.
extern HWND LastFocusedEditor;
// The editor through which a command works on a tab's text: the split view's when it shows the
// tab and was the last to have the focus, so the command takes the selection the user works
// in there; else the tab's own.
HWND CommandEditor(const DocumentTab& tab);
// The tab whose document the editor shows: the tab's own editor's, or the active tab for the
// split view's; null for any other window.
DocumentTab* TabShownBy(HWND editor);

// Title word of untitled tabs ("New File").
extern LocalizedTable<1> NewFileWord;
// Columns of TabPromptTexts.
enum TabPromptColumn : size_t {
    PromptSaveChanges,       // "Do you want to save the changes to %s?"
    PromptSaveBeforeReload,  // "%s has unsaved changes. Save before reloading?"
    PromptNoFileToReload,    // "This tab has no associated file and cannot be reloaded."
    // Before a save in a code page that cannot hold every character of the text (%s: the
    // encoding's name).
    PromptCharactersLost,
    TabPromptCount
};
extern LocalizedTable<TabPromptCount> TabPromptTexts;

// A new editor window (class "Scintilla", id 2000) configured for the program; null on failure.
HWND CreateEditorWindow(HWND parent);
// While set (a session restore), OpenNewTab appends tabs whose editors stay hidden and
// unfocused and get their view, styles and lexer only when first shown; the caller activates
// one tab afterwards. Nothing is laid out or repainted per tab.
extern int OpenTabsInBackground;
// Appends a tab for path (empty: untitled) and makes it active. Loading the file is the
// caller's business (OpenFileInTab).
void OpenNewTab(const std::wstring& path, HWND parent);
// Appends a tab record for path with no editor (EditorCreationPending) and makes it the active
// index; only a session restore does this, and CompletePendingTab finishes the tab.
void AppendPendingTab(const std::wstring& path);
// Gives a pending tab its hidden editor window, configured as a background tab's is.
void CreatePendingTabEditor(DocumentTab& tab);
// Gives a tab opened in the background the configuration every shown editor has (once).
void ConfigurePendingEditor(DocumentTab& tab);
// Number for the next untitled tab's title (at least 1).
int GetNextNewFileNumber();
// 1 when the tab was closed; 0 when the index is invalid, the tab is pinned, or the user
// cancelled or the save the user asked for left the tab modified.
int CloseTab(int tabIndex, int openEmptyWhenLast);
// Closes a tab without a question, pinned or not, dropping its unsaved changes (the user already
// chose to discard them). 0 when the index is invalid or a save is under way.
int CloseTabDiscardingChanges(int tabIndex, int openEmptyWhenLast);
// Closes a tab while a save is under way, without a question: only an unpinned tab with nothing
// to lose (unmodified, and not the only copy of a file gone from disk). 1 when it was closed.
int CloseUnmodifiedTabDuringSave(int tabIndex);
// The index of the tab whose editor is `editor`, trying `hint` first; -1 when there is none.
// Dialogs and message boxes pump messages, during which tabs can open, close or move.
int FindTabOfEditor(HWND editor, int hint = -1);
// Makes a tab active (also when it already is); invalid indices are ignored.
void ActivateTab(int tabIndex);
// Re-reads the read-only file attribute and applies the read-only rule to the editor.
void RefreshReadOnlyState(DocumentTab& tab);
// Shows, updates or hides SplitEditorWindow for the active tab.
void SyncSplitView();

// ---- Editor text (positions are the editor's byte positions).
// Whole text, NUL characters included: whatever judges or parses a document reads all of it.
std::wstring GetEditorTextW(HWND editor);
// Replaces the whole text (NUL characters included).
void SetEditorTextW(HWND editor, const std::wstring& text);
// Replaces the whole text with bytes as they are, NUL bytes and malformed UTF-8 included.
void SetEditorTextUtf8(HWND editor, const std::string& bytes);
// Whole text as UTF-8 bytes, NUL bytes included.
std::string GetEditorTextUtf8(HWND editor);
// Bytes of [from, to), clamped to the document; empty when the range is empty.
std::string GetEditorRangeUtf8(HWND editor, intptr_t from, intptr_t to);
// Position of the first match of the NUL-terminated UTF-8 needle in [from, to), or -1; a
// match leaves the target set to it.
intptr_t SearchInTarget(HWND editor, const char* needle, intptr_t from, intptr_t to, int flags);
// The same for a text or expression the user typed (UTF-8): in a large file held in its code
// page it is looked for in that code page's characters, a plain text folding its letters and
// keeping to whole words as in any other document. Matches take whole characters.
intptr_t SearchEditorText(HWND editor, const std::string& text, intptr_t from, intptr_t to, int flags);

// ---- Pure decisions (no windows).
// Number taken by an untitled title "<word><blanks><digits>" (New File 2 and New File2 both
// give 2); 0 when the title is not of that form or its number is too large to count.
int NewFileNumberOfTitle(const std::wstring& title, const std::wstring& word);
// One more than the highest number among the titles.
int NextNewFileNumber(const std::vector<std::wstring>& titles, const std::wstring& word);
// "<word> <number>".
std::wstring FormatNewFileTitle(const std::wstring& word, int number);
// The active index after closing tab closedIndex while activeBefore was active, with
// countAfter tabs left (-1 when none are left).
int ActiveIndexAfterClose(int activeBefore, int closedIndex, int countAfter);
// The read-only rule: the file attribute, the hex view or a truncated large file.
int EditorShouldBeReadOnly(const DocumentTab& tab);
