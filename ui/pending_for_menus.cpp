// Neutral stand-ins for the go-to box the menu relabelling touches, until it exists.
#include <windows.h>

#include "search/quick_open.h"

#define WEAK __attribute__((weak))

WEAK HWND GoToLineLabel = nullptr;
WEAK HWND GoToLineButton = nullptr;
#define GO_TO_BOX_ROW {L"Line:", L"Go"}
extern WEAK LocalizedTable<2> GoToBoxTexts = {GO_TO_BOX_ROW, GO_TO_BOX_ROW, GO_TO_BOX_ROW, GO_TO_BOX_ROW,
    GO_TO_BOX_ROW, GO_TO_BOX_ROW, GO_TO_BOX_ROW, GO_TO_BOX_ROW, GO_TO_BOX_ROW, GO_TO_BOX_ROW, GO_TO_BOX_ROW,
    GO_TO_BOX_ROW, GO_TO_BOX_ROW, GO_TO_BOX_ROW, GO_TO_BOX_ROW, GO_TO_BOX_ROW, GO_TO_BOX_ROW, GO_TO_BOX_ROW,
    GO_TO_BOX_ROW, GO_TO_BOX_ROW};
