#include "documents/scintilla_call.h"

#include <Scintilla.h>

namespace {

struct DirectEntry {
    HWND Editor = nullptr;
    SciFnDirect Function = nullptr;
    sptr_t Pointer = 0;
};
// The two editors asked last: the split view shows one document in two editors, and both
// report each of its changes.
DirectEntry Entries[2];
int Older = 0;

}  // namespace

intptr_t SciDirect(HWND editor, UINT message, WPARAM wParam, LPARAM lParam) {
    int i = editor && Entries[0].Editor == editor ? 0 : editor && Entries[1].Editor == editor ? 1 : -1;
    if (i < 0) {
        i = Older;
        DirectEntry& e = Entries[i];
        e.Function = reinterpret_cast<SciFnDirect>(Sci(editor, SCI_GETDIRECTFUNCTION));
        e.Pointer = static_cast<sptr_t>(Sci(editor, SCI_GETDIRECTPOINTER));
        e.Editor = e.Function && e.Pointer ? editor : nullptr;
        if (!e.Editor) return Sci(editor, message, wParam, lParam);
    }
    Older = 1 - i;
    return static_cast<intptr_t>(Entries[i].Function(Entries[i].Pointer, message, wParam, lParam));
}

void ForgetDirectEditor(HWND editor) {
    for (DirectEntry& e : Entries)
        if (e.Editor == editor) e = DirectEntry();
}
