/*
 * Builds the handlers that call the system and keeps two sets of them. The standing set starts as
 * the real calls and can be replaced. The set in force is what Modal returns, and
 * ResetModalHandlers refills it from the standing set. Message boxes and notices both go through
 * the set in force. Notices raised while HoldNotices is nonzero are queued and shown later, in
 * order, by ShowHeldNotices.
 */
#include "base/modal.h"
#include <shellapi.h>
#include <shlobj.h>
#include <vector>

static ModalHandlers RealHandlers() {
    ModalHandlers h;
    h.MessageBox = [](HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) {
        return MessageBoxW(owner, text.c_str(), caption.c_str(), type);
    };
    h.OpenFileDialog = [](OPENFILENAMEW* ofn) { return GetOpenFileNameW(ofn); };
    h.SaveFileDialog = [](OPENFILENAMEW* ofn) { return GetSaveFileNameW(ofn); };
    h.ChooseFontDialog = [](CHOOSEFONTW* cf) { return ChooseFontW(cf); };
    h.PrintDialog = [](PRINTDLGW* pd) { return PrintDlgW(pd); };
    h.BrowseForFolder = [](HWND owner, const std::wstring& title) {
        BROWSEINFOW bi{};
        bi.hwndOwner = owner;
        bi.lpszTitle = title.c_str();
        bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
        std::wstring result;
        // SHBrowseForFolderW gives null on cancel, which leaves result empty. The item list it
        // returns is freed whether or not a path could be read from it.
        if (PIDLIST_ABSOLUTE pidl = SHBrowseForFolderW(&bi)) {
            wchar_t path[MAX_PATH * 4] = {};
            if (SHGetPathFromIDListW(pidl, path)) result = path;
            CoTaskMemFree(pidl);
        }
        return result;
    };
    h.ShellOpen = [](HWND owner, const std::wstring& verb, const std::wstring& file, const std::wstring& parameters) {
        HINSTANCE r = ShellExecuteW(owner, verb.empty() ? nullptr : verb.c_str(), file.c_str(),
                                    parameters.empty() ? nullptr : parameters.c_str(), nullptr, SW_SHOWNORMAL);
        // ShellExecuteW signals success with a value above 32; 32 or less is an error code.
        return reinterpret_cast<INT_PTR>(r) > 32;
    };
    return h;
}

static ModalHandlers& StandingHandlers() {
    static ModalHandlers handlers = RealHandlers();
    return handlers;
}

ModalHandlers& Modal() {
    // The standing set is copied once, on first use, so a later change to the standing set reaches
    // Modal only through ResetModalHandlers.
    static ModalHandlers handlers = StandingHandlers();
    return handlers;
}

void ResetModalHandlers() { Modal() = StandingHandlers(); }

void SetStandingModalHandlers(const ModalHandlers& handlers) {
    // Resetting right after the replacement puts the new set in force at once, not only after the
    // next reset.
    StandingHandlers() = handlers;
    ResetModalHandlers();
}

int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) {
    return Modal().MessageBox(owner, text, caption, type);
}

int HoldNotices = 0;

namespace {
struct HeldNotice {
    std::wstring Text;
    UINT Type;
};
std::vector<HeldNotice>& HeldNoticeList() {
    static std::vector<HeldNotice> list;
    return list;
}
}  // namespace

void NotifyUser(HWND owner, const std::wstring& text, UINT type) {
    if (HoldNotices) {
        HeldNoticeList().push_back({text, type});
        return;
    }
    ShowMessageBox(owner, text, L"Tarvelo", type);
}

void ShowHeldNotices(HWND owner) {
    // HoldNotices is cleared first, so notices raised while these boxes are open are shown
    // directly. Swapping the list out leaves the shared list empty before any box is shown.
    HoldNotices = 0;
    std::vector<HeldNotice> held;
    held.swap(HeldNoticeList());
    for (const HeldNotice& notice : held) ShowMessageBox(owner, notice.Text, L"Tarvelo", notice.Type);
}
