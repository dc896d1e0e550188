// Every modal interaction (message boxes, common dialogs, shell launches) goes
// through these handlers; tests replace them so no test waits on a dialog.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include <functional>
#include <string>

struct ModalHandlers {
    std::function<int(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type)> MessageBox;
    std::function<BOOL(OPENFILENAMEW* ofn)> OpenFileDialog;
    std::function<BOOL(OPENFILENAMEW* ofn)> SaveFileDialog;
    std::function<BOOL(CHOOSEFONTW* cf)> ChooseFontDialog;
    std::function<BOOL(PRINTDLGW* pd)> PrintDialog;
    // Returns the chosen folder, empty when cancelled.
    std::function<std::wstring(HWND owner, const std::wstring& title)> BrowseForFolder;
    // ShellExecuteW; returns true when the launch was accepted.
    std::function<bool(HWND owner, const std::wstring& verb, const std::wstring& file,
                       const std::wstring& parameters)> ShellOpen;
};

// The handlers in force; default to the standing ones.
ModalHandlers& Modal();
// Restores the standing handlers: the real system calls, unless replaced below.
void ResetModalHandlers();
// Replaces what ResetModalHandlers restores, for a test program that must never show a dialog.
void SetStandingModalHandlers(const ModalHandlers& handlers);

int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type);

// Notices met while the program starts, before its main window is on screen (a file that
// could not be read, a damaged store): while HoldNotices is raised, NotifyUser keeps them and
// ShowHeldNotices shows them in order once the window is seen, so nothing blocks the start.
// A notice only informs; questions go through ShowMessageBox. Caption "Tarvelo".
extern int HoldNotices;
void NotifyUser(HWND owner, const std::wstring& text, UINT type);
// Lowers HoldNotices and shows what it kept, owned by owner.
void ShowHeldNotices(HWND owner);
