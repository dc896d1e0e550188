#include "documents/scintilla_call.h"

#include <Scintilla.h>

namespace {

HWND DirectEditor = nullptr;
SciFnDirect DirectFunction = nullptr;
sptr_t DirectPointer = 0;

}  // namespace

intptr_t SciDirect(HWND editor, UINT message, WPARAM wParam, LPARAM lParam) {
    if (editor != DirectEditor) {
        DirectFunction = reinterpret_cast<SciFnDirect>(Sci(editor, SCI_GETDIRECTFUNCTION));
        DirectPointer = static_cast<sptr_t>(Sci(editor, SCI_GETDIRECTPOINTER));
        DirectEditor = DirectFunction && DirectPointer ? editor : nullptr;
        if (!DirectEditor) return Sci(editor, message, wParam, lParam);
    }
    return static_cast<intptr_t>(DirectFunction(DirectPointer, message, wParam, lParam));
}

void ForgetDirectEditor(HWND editor) {
    if (editor == DirectEditor) DirectEditor = nullptr;
}
