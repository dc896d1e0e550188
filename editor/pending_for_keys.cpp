// Stand-ins for features the editor procedure calls that are not built yet.

// First definition of this file: the toolchain names each weak stand-in's default after the
// file's first global symbol, so this keeps the names apart from other files' stand-ins.
int PendingForKeysEditorAnchor = 0;
#include <windows.h>
#include <cstdint>

#include "editor/editing_commands.h"
#include "editor/hex_view.h"

#define WEAK __attribute__((weak))

WEAK uint8_t HexGetByte(DocumentTab&, uint64_t) { return 0; }
WEAK void HexSetByte(DocumentTab&, uint64_t, uint8_t) {}
WEAK void HexPushUndo(DocumentTab&, const HexUndoRecord&) {}
WEAK void HexMarkEdited(DocumentTab&) {}
WEAK void HexClickToCursor(int, int) {}
