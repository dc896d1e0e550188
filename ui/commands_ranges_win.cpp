// The range commands of the dispatcher: the tab context menu, recent files and file hashes.
#include "ui/commands.h"
#include "ui/hash_messages.h"

#include "documents/open_save.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "search/results_list.h"
#include "tools/file_hash.h"
#include "ui/commands_parts.h"
#include "ui/layout.h"
#include "base/localization.h"
#include "ui/main_window.h"
#include "ui/menu_bar.h"
#include "base/modal.h"
#include "ui/recent_files_menu.h"
#include "ui/ui_prefs.h"
#include "ui/window_helpers.h"
#include "base/paths.h"

#include <process.h>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Read with index 0 through Localized; the missing file's plain path is appended to it on a line
// of its own.
LocalizedTable<1> RecentFileMissingTexts = {
    {L"لم يعد هذا الملف موجوداً وأُزيل من الملفات الأخيرة:"},
    {L"Berkas ini sudah tidak ada dan dihapus dari berkas terbaru:"},
    {L"此文件已不存在，已从最近文件中移除："},
    {L"Diese Datei existiert nicht mehr und wurde aus den zuletzt verwendeten Dateien entfernt:"},
    {L"This file no longer exists and was removed from the recent files:"},
    {L"Este archivo ya no existe y se quitó de los archivos recientes:"},
    {L"Ce fichier n'existe plus et a été retiré des fichiers récents :"},
    {L"यह फ़ाइल अब मौजूद नहीं है और हाल की फ़ाइलों से हटा दी गई:"},
    {L"Questo file non esiste più ed è stato rimosso dai file recenti:"},
    {L"このファイルは存在しないため、最近使ったファイルから削除しました:"},
    {L"이 파일은 더 이상 존재하지 않아 최근 파일에서 제거되었습니다:"},
    {L"Dit bestand bestaat niet meer en is uit de recente bestanden verwijderd:"},
    {L"این فایل دیگر وجود ندارد و از فایل‌های اخیر حذف شد:"},
    {L"Ten plik już nie istnieje i został usunięty z ostatnich plików:"},
    {L"Este arquivo não existe mais e foi removido dos arquivos recentes:"},
    {L"Этот файл больше не существует и удалён из недавних файлов:"},
    {L"ไฟล์นี้ไม่มีอยู่แล้วและถูกนำออกจากไฟล์ล่าสุด:"},
    {L"Bu dosya artık yok ve son kullanılan dosyalardan kaldırıldı:"},
    {L"Цей файл більше не існує і його вилучено з останніх файлів:"},
    {L"Tệp này không còn tồn tại và đã bị xóa khỏi tệp gần đây:"},
};

// Closes the unpinned tabs among indices first..last (without skip), from the right; a refusal
// does not stop the others. The tabs are held by their editors: a close that saves can close
// another tab too (one showing the file chosen for Save As), moving the rest.
void CloseUnpinnedTabs(int first, int last, int skip) {
    std::vector<HWND> editors;
    for (int k = last; k >= first; --k)
        if (k != skip && !DocumentTabs[k].Pinned) editors.push_back(DocumentTabs[k].Editor);
    // Each editor is looked up again before its close, because an earlier close can remove or
    // shift tabs. A tab that is already gone gives an index below 0 and is skipped, and a tab
    // pinned by then is left open.
    for (HWND editor : editors) {
        const int k = FindTabOfEditor(editor);
        if (k >= 0 && !DocumentTabs[k].Pinned) CloseTab(k, 0);
    }
}

// Tab t and every pinned tab stay open. A new untitled tab is opened only when no tab at all is
// left afterwards.
void CloseOthers(int t) {
    CloseUnpinnedTabs(0, static_cast<int>(DocumentTabs.size()) - 1, t);
    if (DocumentTabs.empty()) OpenNewTab(L"", MainWindow);
}

// When t is the last tab, first is past last and nothing closes.
void CloseRight(int t) { CloseUnpinnedTabs(t + 1, static_cast<int>(DocumentTabs.size()) - 1, -1); }

// Unpinning leaves the tab where it is. Pinning swaps the tab with the first unpinned tab, so it
// sits right after the pinned block. For example, with tabs P,P,a,b,c where P is pinned, pinning c
// (t=4) finds j=2 and gives P,P,c,b,a. The tab a takes c's old place, because the tabs are
// swapped, not shifted.
void TogglePin(int t) {
    DocumentTab& tab = DocumentTabs[t];
    if (tab.Pinned) {
        tab.Pinned = 0;
    } else {
        tab.Pinned = 1;
        if (t > 0 && !DocumentTabs[t - 1].Pinned) {
            int j = 0;
            while (j < t && DocumentTabs[j].Pinned) ++j;
            std::swap(DocumentTabs[t], DocumentTabs[j]);
            // The active index follows whichever of the two swapped tabs it pointed at.
            if (ActiveTabIndex == t) ActiveTabIndex = j;
            else if (ActiveTabIndex == j) ActiveTabIndex = t;
            // The context menu's index follows the pinned tab to its new place.
            ContextMenuTabIndex = j;
            LayoutMainWindow();
            // The preferences are saved only when the tab order changed.
            SaveUiPrefs();
        }
    }
    UpdateMainWindowTitle();
    RepaintMainWindowRect(Layout.TabBar);
}

}  // namespace

// An index outside the tab list does nothing. The path is held in a string of its own, so the
// cases below can still use it after the tab closes or moves.
void RunTabMenuCommand(int id) {
    int t = ContextMenuTabIndex;
    if (t < 0 || t >= static_cast<int>(DocumentTabs.size())) return;
    const std::wstring path = DocumentTabs[t].Path;
    switch (id) {
    case CmdTabClose: CloseTab(t, 1); break;
    case CmdTabCloseAll: CloseAllTabs(); break;
    // A tab without a path goes through the same naming step as Save As.
    case CmdTabSave: SaveDocument(t, path.empty() ? 1 : 0); break;
    case CmdTabSaveAs: SaveDocument(t, 1); break;
    case CmdTabRename: RenameDocument(t); break;
    case CmdTabReload: ConfirmAndReloadTab(t); break;
    case CmdTabShowInExplorer: RevealInExplorer(path); break;
    case CmdTabCopyFullPath: if (!path.empty()) CopyTextToClipboard(path); break;
    case CmdTabCopyFileName: if (!path.empty()) CopyTextToClipboard(PathLeafName(path)); break;
    case CmdTabCopyFolderPath: {
        std::wstring folder = GetDirectoryPart(path);
        if (!folder.empty()) CopyTextToClipboard(folder);
        break;
    }
    // A tab that refuses to close does not stop the other tabs from closing.
    case CmdTabCloseOthers: CloseOthers(t); break;
    case CmdTabCloseRight: CloseRight(t); break;
    case CmdTabPin: TogglePin(t); break;
    }
}

// An index outside the list does nothing. A path that no longer exists, or that now names a
// directory, counts as gone.
void OpenRecentFileCommand(int index) {
    if (index < 0 || index >= static_cast<int>(CurrentSettings.RecentFiles.size())) return;
    std::wstring path = CurrentSettings.RecentFiles[index];
    DWORD attributes = GetFileAttributesW(ProgramPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ShowMessageBox(MainWindow, std::wstring(Localized(RecentFileMissingTexts, 0)) + L"\n" + PlainPathForm(path),
                       L"Tarvelo", MB_ICONWARNING);
        // The box runs a message loop (a hand-over can add a recent file meanwhile), so the
        // entry is found again by its path, not by the position it had.
        CurrentSettings.RecentFiles.erase(std::remove(CurrentSettings.RecentFiles.begin(), CurrentSettings.RecentFiles.end(), path), CurrentSettings.RecentFiles.end());
        SaveSettings();
        RebuildRecentFilesMenu();
        RepaintMainWindowRect(Layout.MenuBar);
        return;
    }
    OpenFileInTab(path);
}

// The list is cleared and saved only when it has entries. The menu is rebuilt and repainted in
// either case. When dropdown 0 is open, it is closed.
void ClearRecentFilesCommand() {
    if (!CurrentSettings.RecentFiles.empty()) {
        CurrentSettings.RecentFiles.clear();
        SaveSettings();
        RebuildRecentFilesMenu();
        if (OpenDropdownIndex == 0) CloseDropdownMenu();
        RepaintMainWindowRect(Layout.MenuBar);
    }
    RebuildRecentFilesMenu();
    RepaintMainWindowRect(Layout.MenuBar);
}

// Indices 0 to 5 map to the labels in order; for example, 4 gives "SHA-256". Any other index gives
// an empty label.
const wchar_t* HashAlgorithmLabel(int algorithm) {
    static const wchar_t* const labels[] = {L"MD4", L"MD5", L"SHA-1", L"SHA3-256", L"SHA-256", L"Keccak-256"};
    return algorithm >= 0 && algorithm < 6 ? labels[algorithm] : L"";
}

void StartFileHashCommand(int algorithm) {
    DocumentTab* tab = ActiveTab();
    // Only a tab whose file has a path can be hashed; an unsaved tab gets a warning instead.
    if (!tab) return;
    if (tab->Path.empty()) {
        ShowMessageBox(MainWindow, Localized(HashMessageTexts, HashFileNotSaved), L"Tarvelo", MB_ICONWARNING);
        return;
    }
    int idle = 0;
    // The busy flag moves from 0 to 1 only when no hash is running. A second request while one
    // runs only beeps.
    if (!HashBusy.compare_exchange_strong(idle, 1)) {
        MessageBeep(MB_ICONWARNING);
        return;
    }
    CurrentHashAlgorithm = algorithm;
    HashAlgorithmTitle = HashAlgorithmLabel(algorithm);
    // The thread gets its own heap copy of the path as its argument.
    wchar_t* pathCopy = _wcsdup(tab->Path.c_str());
    uintptr_t thread = pathCopy ? _beginthreadex(nullptr, 0, HashFileThread, pathCopy, 0, nullptr) : 0;
    // Nothing waits for the thread, so its handle is closed at once.
    if (thread) {
        CloseHandle(reinterpret_cast<HANDLE>(thread));
    } else {
        // If the copy or the thread cannot be made, the copy is freed and the busy flag goes back
        // to 0, so a later request can start.
        free(pathCopy);
        HashBusy.exchange(0);
    }
}
