// Stand-ins for features the editor procedure calls that are not built yet.

// First definition of this file: the toolchain names each weak stand-in's default after the
// file's first global symbol, so this keeps the names apart from other files' stand-ins.
int PendingForKeysEditorAnchor = 0;
#include <windows.h>
#include <cstdint>

#include "editor/editing_commands.h"
#include "tools/completion.h"

#define WEAK __attribute__((weak))

WEAK GhostTextState GhostText;
WEAK int CompletionGeneration = 0;
WEAK int CompletionRequestCaret = 0;
WEAK void RestartCompletionTimer(HWND) {}
WEAK void StartCompletionRequest(HWND) {}
WEAK void ClearGhostText(HWND) {}
WEAK void PaintGhostText(HWND) {}
