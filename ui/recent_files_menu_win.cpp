// The recent-files submenu of the File menu.
#include "documents/document_events.h"
#include "documents/settings.h"

#include "base/localization.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/menu_bar.h"
#include "ui/menu_model.h"
#include "ui/recent_files_menu.h"

#include "base/paths.h"
#include <windows.h>

// Each listed path gets id 800 plus its index; the "(No recent files)" placeholder reuses 800 when
// the list is empty.
constexpr int RecentFileFirstId = 800;
// The id of "Clear List", placed after the separator below the paths.
constexpr int ClearRecentFilesId = 820;

// One row per language, in the same language order as the other localized tables; column 0 is the
// only text, read with Localized(..., 0).
LocalizedTable<1> NoRecentFilesCaption = {
    {L"(لا توجد ملفات حديثة)"}, {L"(Tidak ada file terbaru)"}, {L"(无最近文件)"}, {L"(Keine zuletzt geöffneten Dateien)"},
    {L"(No recent files)"}, {L"(No hay archivos recientes)"}, {L"(Aucun fichier récent)"}, {L"(कोई हाल की फ़ाइल नहीं)"},
    {L"(Nessun file recente)"}, {L"(最近使ったファイルはありません)"}, {L"(최근 파일 없음)"}, {L"(Geen recente bestanden)"},
    {L"(فایل اخیری وجود ندارد)"}, {L"(Brak ostatnich plików)"}, {L"(Nenhum arquivo recente)"}, {L"(Нет недавних файлов)"},
    {L"(ไม่มีไฟล์ล่าสุด)"}, {L"(Son dosya yok)"}, {L"(Немає нещодавніх файлів)"}, {L"(Không có tệp gần đây)"},
};

LocalizedTable<1> ClearRecentFilesCaption = {
    {L"مسح القائمة"}, {L"Hapus Daftar"}, {L"清除列表"}, {L"Liste leeren"}, {L"Clear List"}, {L"Borrar lista"},
    {L"Effacer la liste"}, {L"सूची साफ़ करें"}, {L"Cancella elenco"}, {L"一覧をクリア"}, {L"목록 지우기"}, {L"Lijst wissen"},
    {L"پاک کردن فهرست"}, {L"Wyczyść listę"}, {L"Limpar lista"}, {L"Очистить список"}, {L"ล้างรายการ"},
    {L"Listeyi Temizle"}, {L"Очистити список"}, {L"Xóa danh sách"},
};

// Example: two paths give 800 "1 <first>", 801 "2 <second>", a separator with id 0, then 820 with
// clearText; an empty list gives only a disabled-looking 800 entry carrying noRecentText, with no
// separator or Clear entry.
std::vector<SubmenuEntry> RecentFilesSubmenuEntries(const std::vector<std::wstring>& recent,
                                                    const std::wstring& noRecentText, const std::wstring& clearText) {
    std::vector<SubmenuEntry> entries;
    if (recent.empty()) {
        entries.push_back({RecentFileFirstId, noRecentText, false, L""});
        return entries;
    }
    // Paths beyond MaxRecentFiles are left out of the menu even if the list holds more; the shown
    // path goes through PlainPathForm.
    for (size_t i = 0; i < recent.size() && i < (size_t)MaxRecentFiles; ++i) {
        entries.push_back({RecentFileFirstId + (int)i, std::to_wstring(i + 1) + L" " + PlainPathForm(recent[i]), false, L""});
    }
    // The separator entry has id 0 and an empty label; only its separator flag is set.
    entries.push_back({0, L"", true, L""});
    entries.push_back({ClearRecentFilesId, clearText, false, L""});
    return entries;
}

void RebuildRecentFilesMenu() {
    // Fewer than three submenu lists means the model has not been built, so there is no slot to
    // replace yet.
    if (SubmenuLists.size() < 3) return;  // the menu model is not built yet
    SubmenuLists[SubmenuRecentFiles] = RecentFilesSubmenuEntries(
        CurrentSettings.RecentFiles, Localized(NoRecentFilesCaption, 0), Localized(ClearRecentFilesCaption, 0));
    // The menu bar's title rectangles are computed again after each rebuild.
    ComputeMenuBarTitleRects();
}

// Rebuilds the submenu, then makes sure no stale copy stays on screen.
void RecentFilesChanged() {
    RebuildRecentFilesMenu();
    if (OpenDropdownIndex == 0) CloseDropdownMenu();  // the File menu shows the old list
    // Only the menu bar's rectangle is invalidated, and only while the main window exists.
    if (IsWindow(MainWindow)) InvalidateRect(MainWindow, &Layout.MenuBar, FALSE);
}
