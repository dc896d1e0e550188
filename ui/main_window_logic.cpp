// Decisions of the main window procedure that need no window.
#include "ui/main_window.h"

#include <cstring>

std::vector<std::wstring> ParseOpenFilesPayload(ULONG_PTR tag, const void* data, size_t byteCount) {
    std::vector<std::wstring> paths;
    if (tag != OpenFilesMessageTag || !data || byteCount < 2) return paths;
    // Any process can send this message: read only inside the block, a whole unit at a time.
    size_t units = byteCount / 2;
    std::wstring block(units, L'\0');
    std::memcpy(block.data(), data, units * 2);
    size_t cursor = 0;
    while (cursor < units) {
        size_t end = block.find(L'\0', cursor);
        if (end == std::wstring::npos) break;  // no terminating NUL: the block was cut off
        if (end > cursor) paths.push_back(block.substr(cursor, end - cursor));
        cursor = end + 1;
    }
    return paths;
}

int MainWindowHitTestAt(int x, int y, int right, int bottom, bool onCaptionButton, bool fullScreenOrMaximized) {
    // A maximised or full-screen window is not moved by its title strip: there it is client
    // area, whose double click MainWndProc turns into the restore.
    if (y < 32) return onCaptionButton || fullScreenOrMaximized ? HTCLIENT : HTCAPTION;
    if (fullScreenOrMaximized) return HTCLIENT;
    const int border = 6;
    if (x < border) return y > bottom - border ? HTBOTTOMLEFT : HTLEFT;
    if (x > right - border) return y > bottom - border ? HTBOTTOMRIGHT : HTRIGHT;
    if (y > bottom - border) return HTBOTTOM;
    return HTCLIENT;
}

int RouteMainWindowKey(const MainKeyInput& in) {
    if (in.SystemKey && in.Vk == VK_F4) return MainKeyDefault;
    if (in.CtrlShortcutKey) return MainKeyCtrlShortcut;
    if (in.Vk == VK_F1) return MainKeyHomePage;
    if (in.Vk == VK_F3 && !in.Ctrl) return in.Shift ? MainKeyFindPrevious : MainKeyFindNext;
    if (in.Vk == VK_F11) return in.Shift ? MainKeyDistractionFree : MainKeyFullScreen;
    if (in.Vk == VK_ESCAPE) return MainKeyEscape;
    return in.HasActiveTab ? MainKeyForward : MainKeyDefault;
}

bool IsBraceCharacter(int ch) {
    return ch == '(' || ch == ')' || ch == '[' || ch == ']' || ch == '{' || ch == '}';
}
