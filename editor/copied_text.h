// What an editor puts on the clipboard. The editing component turns the copied bytes into
// UTF-16 by itself, reading a malformed byte as the lead of a sequence that takes the
// characters after it; the program puts the text of those bytes there instead, read as every
// other caller reads a tab's bytes.
#pragma once
#include <windows.h>

#include <string>

// The copy the component makes for a message (WM_COPY, WM_CUT, SCI_COPY, SCI_CUT,
// SCI_COPYALLOWLINE, SCI_COPYRANGE, SCI_COPYTEXT, SCI_LINECOPY, SCI_LINECUT, or its context
// menu's Cut and Copy as WM_COMMAND), as one of the SCI_ values; 0 for any other message.
int CopyCommandOfMessage(UINT message, WPARAM wParam);
// The copy the component's own key map makes for a key with these modifiers, 0 for none.
int CopyCommandOfKey(int vk, int ctrl, int shift, int alt);

// The bytes the component is about to copy for command, read before it runs.
std::string BytesToBeCopied(HWND editor, int command, WPARAM wParam, LPARAM lParam);
// Puts the text of bytes on the clipboard in place of the component's, keeping the marks it
// put beside it; nothing when the component's own text was already right.
void CorrectCopiedText(HWND editor, const std::string& bytes);

// Runs the component's copy (run) and corrects what it put on the clipboard; a copy that put
// nothing there (an empty selection, a read-only cut) is left alone.
template <typename Run>
LRESULT CopyWithWholeCharacters(HWND editor, int command, WPARAM wParam, LPARAM lParam, Run run) {
    const std::string bytes = BytesToBeCopied(editor, command, wParam, lParam);
    const DWORD before = GetClipboardSequenceNumber();
    const LRESULT result = run();
    if (GetClipboardSequenceNumber() != before) CorrectCopiedText(editor, bytes);
    return result;
}
