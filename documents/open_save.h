// Opening, saving and reloading documents: the one way a file reaches a tab (text, large
// file or hex view), the one way a tab is saved, reloads on request or after an external
// change, and the open, save and folder dialogs. UI thread only.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

#include "documents/document_tab.h"
#include "base/localization.h"

// Raised while the program replaces an editor's text itself; the main window then ignores
// the editor's modification and save-point notifications.
extern int ProgrammaticTextChange;
// SaveDocument is running; a nested call returns at once.
extern int SaveInProgress;
// Set just before the external-change question; the next activation clears it instead of
// starting another check.
extern int SkipNextActivationCheck;

// Columns of ExternalChangeTexts.
enum ExternalChangeColumn : size_t {
    ExternalChangeModified,     // "File has been modified externally:\n"
    ExternalChangeReload,       // "Reload?"
    ExternalChangeReloadLarge,  // "The buffer is large. Reload anyway?"
    ExternalChangeLosesEdits,   // "Reloading will discard the unsaved changes in this tab."
    ExternalChangeTextCount
};
extern LocalizedTable<ExternalChangeTextCount> ExternalChangeTexts;
// The large file is neither text nor mappable.
extern LocalizedTable<1> LargeFileErrorText;
// 0 "Unable to read the file:\n%s" (an existing file that could not be read is opened
// without binding the tab to it, so no later save overwrites the file).
extern LocalizedTable<1> FileReadErrorText;
// 0 "Select a folder": the prompt of the folder dialog.
extern LocalizedTable<1> ChooseFolderPrompt;
// 0 "%s already exists.\nDo you want to replace it?": asked before a name chosen in the save
// dialog replaces a file.
extern LocalizedTable<1> ReplaceFileQuestionText;

// Columns of SaveTargetTexts.
enum SaveTargetColumn : size_t {
    // Before a save replaces a file its tab could not read (%s: the path).
    SaveTargetUnread,
    // A Save As onto a file another tab shows that cannot be closed (%s: the path).
    SaveTargetOpenElsewhere,
    // Before a save replaces a file another program changed since the tab loaded or saved it
    // (%s: the path).
    SaveTargetChangedOnDisk,
    // Before a save over the file a tab was read from when its text cannot give back every byte
    // of the file (malformed or cut characters): %s is the path.
    SaveTargetBytesNotKept,
    // Before a save from a hex view that holds the text as UTF-8 because the tab's encoding
    // lacks some of its characters (%s: the encoding's name).
    SaveTargetHexChangesEncoding,
    SaveTargetTextCount
};
extern LocalizedTable<SaveTargetTextCount> SaveTargetTexts;
// Columns of RenameTexts.
enum RenameColumn : size_t {
    RenameReplaceQuestion,  // before a rename replaces another file (%s: its path)
    RenameFailed,           // the file could not be moved and keeps its name (%s: its path)
    RenameLeftAtTemporaryName,  // neither moved on nor back: it lies under a temporary name (%s)
    RenameTextCount
};
extern LocalizedTable<RenameTextCount> RenameTexts;

// Raised while tabs are restored from the session or the crash snapshot: a file that exists
// but cannot be read (locked for a moment, a folder, a device) still gives a tab bound to its
// path, empty, instead of an untitled one, so the entry is not lost from the next session.
extern int KeepUnreadableFilesBound;

// Opens path in a new tab, or activates the tab that already shows it (FindTabShowingFile
// after ProgramPath, so the tab keeps the form that reaches the file for every load and save).
void OpenFileInTab(const std::wstring& path);
// The first tab other than skipIndex that shows the file at the full path: by SameFilePath, or
// else by the file's volume and index, which find it under a hard link, a short name or a path
// through a link. -1 when none; a file that cannot be opened (missing) matches by path only.
int FindTabShowingFile(const std::wstring& path, int skipIndex = -1);
// Paths named on the command line or handed over by a second start, in the program's form
// (ProgramPath): the files among them, and those that cannot be opened since nothing there can
// be looked at (missing, or out of reach). Folders are left out without a word.
struct NamedPaths {
    std::vector<std::wstring> Files;
    std::vector<std::wstring> Unreachable;
};
NamedPaths SortNamedPaths(const std::vector<std::wstring>& paths);
// Says in one notice that these named paths could not be opened ("Unable to open the file.",
// then each path as the user reads it). Nothing for an empty list.
void ReportPathsNotOpened(const std::vector<std::wstring>& paths);
// Creates the editor of a tab restored as pending and loads its file as an open does (a
// missing, unreadable or binary file comes out as from OpenFileInTab); other tabs and invalid
// indices are left alone. Run before anything uses the tab's editor. May show a message.
void CompletePendingTab(int tabIndex);
// Completes every pending tab in tab order, then repaints the tab bar once.
void CompletePendingTabs();
// Start-up: the recent-files store is held from before the session restore until
// FinishStartupRestore, which completes the pending tabs and then writes the store once.
// Only the first FinishStartupRestore after BeginStartupRestore releases the hold.
void BeginStartupRestore();
void FinishStartupRestore();
// Saves a tab (saveAs: always ask for a name). The caller reads the tab's Modified afterwards
// to learn whether it succeeded.
void SaveDocument(int tabIndex, int saveAs);
// Resets SaveInProgress (every way out of SaveDocument does this).
void ClearSaveInProgress();
// The tab menu's Rename: the tab's file moves to a name the user chooses, asking first when
// that replaces another file, and the tab follows it (path, title, language, recent files);
// its text, modified or not, stays as it is. A file that cannot be moved keeps its name and
// the user is told. An untitled tab has no file: it is saved under the chosen name instead.
void RenameDocument(int tabIndex);
// Last-write time as one 64-bit number (0 when the file cannot be opened); writes the size.
uint64_t GetFileStamp(const std::wstring& path, uint64_t& size);
// Whether the tab's file now differs from the stamp the tab took when it loaded or saved it:
// another program wrote it since, or created it where the tab found no file. False without a
// path, for a tab that could not read its file, or when the file cannot be opened (gone or
// locked: nothing there to lose).
bool FileChangedOnDisk(const DocumentTab& tab);
// Whether the file the tab read or saved is no longer there (deleted or moved away since, or
// replaced by a folder or anything else that is not a file).
bool FileGoneSinceRead(const DocumentTab& tab);
// An unmodified tab whose file is gone holds the only copy, as text, as a large file's mapping
// or as the hex view's bytes: it is marked unsaved, so a close asks (and a save writes the file
// anew) and the crash snapshot keeps a text. True when it was marked now.
bool KeepTextOfGoneFile(DocumentTab& tab);
// Re-reads a tab from its file without asking, classifying the file as an open does (text,
// large file, hex view). False when the file could not be read: the tab is then unchanged.
// The caller refreshes the stamp and the read-only state.
bool ReloadTabTextFromFile(DocumentTab& tab);
// The tab menu's Reload (asks first when the tab has unsaved changes).
void ConfirmAndReloadTab(int tabIndex);
// Compares the active tab's stamp with its file and offers a reload.
void CheckExternalChange(int tabIndex);

// The chosen path, empty when cancelled.
std::wstring ChooseFileToOpen();
// The chosen path in the program's form (ProgramPath), empty when cancelled. Before a name that
// holds a file is returned the user is asked whether to replace it; No is a cancel.
// defaultExtension (without the dot), when given, ends a name typed without an ending.
std::wstring ChooseFileToSave(const std::wstring& initialName, const wchar_t* defaultExtension = nullptr);
// The save dialog without its own question about replacing a file, for a caller that asks.
std::wstring ChooseNewFileName(const std::wstring& currentPath);
// The folder dialog, prompting in the UI language.
std::wstring ChooseFolder();
// Opens the file's folder with the file selected (a folder or a missing file: the folder).
void RevealInExplorer(const std::wstring& path);
// Text before the last '\' or '/'; empty when there is none.
std::wstring GetDirectoryPart(const std::wstring& path);

// ---- Pure decisions (no windows).
constexpr uint64_t WholeFileReadLimit = 8388608;         // 8 MiB: larger files are mapped
constexpr uint64_t LargeFileFirstAppend = 33554432;      // 32 MiB appended at open
constexpr uint64_t LargeBufferQuestionSize = 209715200;  // 200 MiB

// How an open or reload treats bytes read whole.
enum WholeFileKind {
    WholeFileText = 0,  // decode and show as text
    WholeFileHex = 1,   // NUL bytes without a UTF-16 mark: hex view
};
int ClassifyWholeFileBytes(const std::vector<uint8_t>& bytes);
// The first tab whose path names the same file as path (SameFilePath); -1 when none.
int FindTabByPath(const std::vector<DocumentTab>& tabs, const std::wstring& path);
// The external-change question for a path and the stored size; over unsaved edits it says that
// a reload discards them.
std::wstring ExternalChangeQuestion(const std::wstring& path, uint64_t storedSize, int modified);
// The question's buttons: over unsaved edits No is the default, so Enter keeps them.
UINT ExternalChangeQuestionType(int modified);
// Whether a changed file is reloaded only after asking.
bool ExternalChangeNeedsQuestion(int autoReload, int modified, uint64_t storedSize);
// Whether the file's stamp (time, size) is the change the user already declined to reload over
// the tab's unsaved edits, so it is not asked about again; a later change is.
bool ExternalChangeDeclinedBefore(const DocumentTab& tab, uint64_t time, uint64_t size);
// Keeps the file's stamp (time, size) as declined over the tab's unsaved edits.
void DeclineExternalChange(DocumentTab& tab, uint64_t time, uint64_t size);
// A hex cursor kept across a reload, clamped to a document of size bytes.
void ClampHexCursor(DocumentTab& tab, uint64_t size);
// Bytes the over-8-MiB fallback hands to the editor unchanged: the UTF-8 mark is skipped,
// since the save adds it again.
size_t Utf8BytesToShowOffset(const std::vector<uint8_t>& bytes, int encoding);
// Where a rename to another letter case left the file, from the outcomes of its moves: first to
// a free name beside it, then to the new name, and when that fails back to the old name.
enum class CaseRenameOutcome {
    Renamed,              // under the new name
    KeptName,             // under the old name: nothing moved, or it was moved back
    AtTemporaryName,      // under the temporary name: neither move on nor back succeeded
};
CaseRenameOutcome JudgeCaseRename(bool movedAside, bool movedToNewName, bool movedBack);
// "%s" replaced by value (the first occurrence only).
std::wstring FillPlaceholder(const std::wstring& format, const std::wstring& value);
