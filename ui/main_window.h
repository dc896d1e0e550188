// The one top-level window: its procedure is the hub for the chrome's painting and mouse,
// keys that reach the main window, editor notifications, private messages, files from a
// second instance and from drag and drop, and the shut-down sequence.
#pragma once
#include <windows.h>
#include <shellapi.h>
#include <string>
#include <vector>

#include "base/localization.h"

// The main window (class TarveloClass); null until created.
extern HWND MainWindow;

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Creates the second group of windows (palette, drop-down and sub-menu pop-ups, find panel,
// split editor, build output) once.
void CreateDeferredWindows(HWND mainWindow);
// Opens the files in order after those still waiting, the first slice at once and the rest
// from the message loop.
void OpenFilesInSlices(std::vector<std::wstring> paths);
// Releases the drop and opens every dropped file (folders are skipped), in slices like the
// files a second instance hands over.
void OpenDroppedFiles(HDROP drop);

// The split view's second editor's previous window procedure (its own is EditorSubclassProc).
extern WNDPROC SplitEditorPrevWndProc;

// A close asked for while a save was under way or handed-over files were still to open is
// carried out now (posted, so it runs once the save's caller is done with its tab); nothing
// happens when none waits or something it waits for is not done yet.
void CarryOutWaitingClose();

// ---- State of the window procedure (UI thread).
extern int DeferredWindowsCreated;
extern int SessionStateSaved;
extern int WasMinimized;
// Tick of the first size after a minimise (read by the editor procedure).
extern DWORD RestoredFromMinimizedTick;
// Tick of the last beep for a write attempt on a read-only document.
extern DWORD ReadOnlyBeepTick;
// The refusal of an edit of a read-only document: a beep, at most once a second.
void RefuseReadOnlyEdit();

// Timers of the main window.
constexpr UINT_PTR TimerCrashSnapshot = 7;
constexpr UINT_PTR TimerTooltipDelay = 11;
constexpr UINT_PTR TimerTooltipHide = 12;
constexpr UINT_PTR TimerActivationCheck = 13;
// Opens handed-over or dropped files that waited for a save under way or for their slice.
constexpr UINT_PTR TimerHandedOverFiles = 14;
// Handed-over, dropped or project files open at most this many between two looks at the
// window's input and painting.
constexpr size_t HandedOverFilesPerSlice = 16;
constexpr UINT CrashSnapshotIntervalMs = 20000;
// A tab whose text left the snapshot became modified again: it goes back this soon, not at the
// next tick (several such changes in a row make one write).
constexpr UINT_PTR TimerCrashSnapshotSoon = 15;
constexpr UINT CrashSnapshotSoonMs = 200;
constexpr UINT ActivationCheckDelayMs = 250;

// Tag of the copy-data message a second instance sends (OpenFilesMessage).
constexpr ULONG_PTR OpenFilesMessageTag = 0x5456;
// Posted to itself after an OpenFilesMessage was answered: opens the paths it handed over.
constexpr UINT OpenHandedOverFilesMessage = WM_APP + 0x3F6;

// What the editors' text changes cost the window (strip and outline upkeep, the completion
// timer) is noted in constant time per change and paid once the run of changes ends: at the
// editor's next update notification, or at this message, posted to itself when a run begins.
constexpr UINT EditorChangesEndMessage = WM_APP + 0x3E0;
// Ends the run of text changes now (also done by reading the state the run touched).
void FinishEditorChanges();

// ---- Pure decisions (no windows).

// The paths of an OpenFilesMessage block: UTF-16 strings each ended by a NUL. Reads nothing
// beyond byteCount: an odd last byte is ignored and a last string without its NUL is dropped
// (a cut-off block must not open a cut-off path). Empty strings are skipped. A wrong tag, a
// null pointer or fewer than 2 bytes give no paths.
std::vector<std::wstring> ParseOpenFilesPayload(ULONG_PTR tag, const void* data, size_t byteCount);

// WM_NCHITTEST for a client point of a window with client size (right, bottom).
int MainWindowHitTestAt(int x, int y, int right, int bottom, bool onCaptionButton, bool fullScreenOrMaximized);

// What the main window does with a key-down (WM_KEYDOWN / WM_SYSKEYDOWN).
enum MainKeyAction {
    MainKeyDefault = 0,        // DefWindowProcW
    MainKeyCtrlShortcut,       // HandleCtrlShortcut
    MainKeyHomePage,           // F1
    MainKeyFindNext,           // F3
    MainKeyFindPrevious,       // Shift+F3
    MainKeyFullScreen,         // F11
    MainKeyDistractionFree,    // Shift+F11
    MainKeyEscape,             // the Escape chain
    MainKeyForward,            // to the active editor
};
struct MainKeyInput {
    int Vk = 0;
    int SystemKey = 0;         // WM_SYSKEYDOWN
    int Ctrl = 0, Shift = 0;
    int CtrlShortcutKey = 0;   // IsCtrlShortcutKey(vk) held
    int HasActiveTab = 0;
};
// Called after the built-in shortcut table declined the key.
int RouteMainWindowKey(const MainKeyInput& in);

// Whether a deactivation hands the activation to a window outside this process (null: none
// of ours), so auto-save on focus loss does not fire for the program's own boxes.
bool ActivationLeavesApplication(HWND newlyActive);

// The brace to highlight for a caret: the position before the caret when that character is
// one of ()[]{}, else the caret position when the character there is one; -1 when neither.
// (The caller falls back to the second when the first has no match.)
bool IsBraceCharacter(int ch);
