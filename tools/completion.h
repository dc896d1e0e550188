// Inline completion client.
#pragma once
#include <windows.h>
#include <string>

// The suggestion on screen (UI thread only): empty Text = none.
struct GhostTextState {
    std::string Text;     // UTF-8
    HWND Owner = nullptr; // editor it belongs to
    int Anchor = 0;       // caret position at which it applies
};
extern GhostTextState GhostText;
extern int CompletionGeneration;
extern int CompletionRequestCaret;

constexpr UINT_PTR CompletionTimerId = 2583;
// Both carry wParam = the request's generation and lParam = a NUL-terminated UTF-8 string
// allocated with malloc; the receiving editor frees it with free, used or not.
constexpr UINT CompletionFinalMessage = WM_APP + 0x110;
constexpr UINT CompletionPartialMessage = WM_APP + 0x111;

void RestartCompletionTimer(HWND editor);
void StartCompletionRequest(HWND editor);
void ClearGhostText(HWND editor);
void PaintGhostText(HWND editor);
