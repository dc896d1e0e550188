// Plain text on the system clipboard.
#include "base/clipboard.h"

#include <cstring>

namespace {

// With emptyFirst false the clipboard's other formats stay and only CF_UNICODETEXT is replaced.
// The copy includes the final NUL, so "ab" takes 6 bytes.
bool PlaceText(HWND owner, const std::wstring& text, bool emptyFirst) {
    if (!OpenClipboard(owner)) return false;
    bool placed = false;
    if (emptyFirst) EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* p = GlobalLock(block)) {
            std::memcpy(p, text.c_str(), bytes);
            GlobalUnlock(block);
            placed = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
        }
        if (!placed) GlobalFree(block);  // the clipboard owns it only once set
    }
    // Reached on every path after a successful open, so the clipboard is never left open.
    CloseClipboard();
    return placed;
}

}  // namespace

bool PutTextOnClipboard(HWND owner, const std::wstring& text) { return PlaceText(owner, text, true); }

bool ReplaceClipboardText(HWND owner, const std::wstring& text) { return PlaceText(owner, text, false); }
