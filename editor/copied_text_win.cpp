// What an editor puts on the clipboard: the component's copy, its text read as the program
// reads a tab's bytes.
#include "editor/copied_text.h"

#include <Scintilla.h>

#include "base/clipboard.h"
#include "documents/encoding.h"
#include "documents/large_file.h"
#include "documents/scintilla_call.h"
#include "documents/tabs.h"

namespace {

// The component's context menu sends these command ids to its own window.
constexpr WORD ContextMenuCut = 12;
constexpr WORD ContextMenuCopy = 13;

std::string SelectedBytes(HWND editor) {
    // The selection as the component copies it: several ranges joined, a rectangle's rows each
    // ended by a line end.
    const intptr_t length = Sci(editor, SCI_GETSELTEXT, 0, 0);
    if (length <= 0) return std::string();
    std::string bytes(static_cast<size_t>(length) + 1, '\0');
    Sci(editor, SCI_GETSELTEXT, 0, reinterpret_cast<LPARAM>(bytes.data()));
    bytes.resize(static_cast<size_t>(length));
    return bytes;
}

std::string LineEndOfMode(HWND editor) {
    const intptr_t mode = Sci(editor, SCI_GETEOLMODE);
    return mode == SC_EOL_LF ? "\n" : mode == SC_EOL_CR ? "\r" : "\r\n";
}

// From the start of the first selected line to the start of the line after the last one.
std::string SelectedLines(HWND editor) {
    const intptr_t first = Sci(editor, SCI_LINEFROMPOSITION, static_cast<WPARAM>(Sci(editor, SCI_GETSELECTIONSTART)));
    const intptr_t last = Sci(editor, SCI_LINEFROMPOSITION, static_cast<WPARAM>(Sci(editor, SCI_GETSELECTIONEND)));
    const intptr_t lines = Sci(editor, SCI_GETLINECOUNT);
    const intptr_t end = last + 1 < lines ? Sci(editor, SCI_POSITIONFROMLINE, static_cast<WPARAM>(last + 1))
                                          : Sci(editor, SCI_GETLENGTH);
    return GetEditorRangeUtf8(editor, Sci(editor, SCI_POSITIONFROMLINE, static_cast<WPARAM>(first)), end);
}

}  // namespace

int CopyCommandOfMessage(UINT message, WPARAM wParam) {
    switch (message) {
    case WM_COPY: return SCI_COPY;
    case WM_CUT: return SCI_CUT;
    case WM_COMMAND:
        if (LOWORD(wParam) == ContextMenuCopy && HIWORD(wParam) == 0) return SCI_COPY;
        if (LOWORD(wParam) == ContextMenuCut && HIWORD(wParam) == 0) return SCI_CUT;
        return 0;
    case SCI_COPY: case SCI_CUT: case SCI_COPYALLOWLINE: case SCI_COPYRANGE: case SCI_COPYTEXT:
    case SCI_LINECOPY: case SCI_LINECUT:
        return static_cast<int>(message);
    default: return 0;
    }
}

int CopyCommandOfKey(int vk, int ctrl, int shift, int alt) {
    // The component's default key map, which the program leaves as it is.
    if (alt) return 0;
    if (ctrl && !shift) {
        if (vk == 'C' || vk == VK_INSERT) return SCI_COPY;
        if (vk == 'X') return SCI_CUT;
        if (vk == 'L') return SCI_LINECUT;
    }
    if (ctrl && shift && vk == 'T') return SCI_LINECOPY;
    if (!ctrl && shift && vk == VK_DELETE) return SCI_CUT;
    return 0;
}

std::string BytesToBeCopied(HWND editor, int command, WPARAM wParam, LPARAM lParam) {
    switch (command) {
    case SCI_COPY:
    case SCI_CUT: return SelectedBytes(editor);
    case SCI_COPYALLOWLINE: {
        if (!Sci(editor, SCI_GETSELECTIONEMPTY)) return SelectedBytes(editor);
        const intptr_t line = Sci(editor, SCI_LINEFROMPOSITION, static_cast<WPARAM>(Sci(editor, SCI_GETCURRENTPOS)));
        return GetEditorRangeUtf8(editor, Sci(editor, SCI_POSITIONFROMLINE, static_cast<WPARAM>(line)),
                                  Sci(editor, SCI_GETLINEENDPOSITION, static_cast<WPARAM>(line))) +
               LineEndOfMode(editor);
    }
    case SCI_COPYRANGE: return GetEditorRangeUtf8(editor, static_cast<intptr_t>(wParam), static_cast<intptr_t>(lParam));
    case SCI_COPYTEXT: return lParam ? std::string(reinterpret_cast<const char*>(lParam), wParam) : std::string();
    case SCI_LINECOPY:
    case SCI_LINECUT: return SelectedLines(editor);
    default: return std::string();
    }
}

void CorrectCopiedText(HWND editor, const std::string& bytes) {
    const unsigned codePage = HeldCodePage(editor);
    if (!codePage && IsWellFormedUtf8(bytes.data(), bytes.size())) return;
    ReplaceClipboardText(editor, HeldBytesToText(codePage, bytes.data(), bytes.size()));
}
