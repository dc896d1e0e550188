// The frame the custom dialogs (settings, About) share: a borderless pop-up owned by the main
// window and centred over it, with a 32 px title strip that moves it, an owner-drawn close box
// at its top right and a 1 px border, run modally with its own message loop while the main
// window is disabled. A dialog describes what sets it apart in a DialogFrame.
#pragma once
#include <windows.h>

// The close box's control id in every dialog.
constexpr int DialogCloseBoxId = 1011;

// The owner-drawn button under the mouse (HoverTrackSubclassProc), or null.
extern HWND HoveredButton;

struct DialogFrame {
    const wchar_t* ClassName;  // registered on first use
    WNDPROC Procedure;         // passes every message to DialogFrameProc with this frame
    HWND* Window;              // the open dialog, null when closed (cleared on WM_NCDESTROY)
    int Width, Height;
    const wchar_t* (*Title)();
    // Between the title strip and the border, in WM_PAINT.
    void (*PaintBody)(HDC dc, const RECT& client);
    // The dialog's owner-drawn controls other than the close box.
    void (*DrawItem)(const DRAWITEMSTRUCT& item);
    // The dialog's own messages (commands and the like): true when answered, with the result.
    bool (*Message)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
};

// Creates the dialog's window and stores it in *frame.Window, without controls; null when it is
// already open or cannot be created.
HWND CreateDialogFrame(const DialogFrame& frame);
// Adds the close box after the dialog's own controls, disables the main window, shows the
// dialog and gives `focus` the focus.
void ShowDialogFrame(const DialogFrame& frame, HWND dialog, HWND focus);
// The window procedure of every dialog: paints the frame around the dialog's body, draws the
// close box, moves the dialog by its title strip, closes it on WM_CLOSE and clears
// *frame.Window at the end; the rest goes to frame.Message, then to DefWindowProcW.
LRESULT DialogFrameProc(const DialogFrame& frame, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the modal loop while *window exists; a quit message closes the window and is posted
// again for the main loop. Repaints the main window at the end.
void RunDialogModalLoop(HWND* window);
// Hides the quick-open popup and disables the main window while a dialog is open.
void DisableMainWindowForDialog();
// Re-enables the main window, brings it forward and destroys the dialog.
void CloseDialogWindow(HWND dialog);
LRESULT CALLBACK HoverTrackSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                        DWORD_PTR data);
HFONT DialogTitleFont();
HFONT DialogUiFont();
