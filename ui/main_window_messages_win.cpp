// Timers, the private messages and the late creation of the second group of windows.
#include "ui/main_window.h"

#include "ui/startup_handoff.h"
#include "documents/open_save.h"
#include "documents/scintilla_call.h"
#include "documents/session.h"
#include "documents/tabs.h"
#include "editor/editor_config.h"
#include "editor/editor_subclass.h"
#include "search/find_panel.h"
#include "search/quick_open.h"
#include "tools/build_output.h"
#include "tools/file_hash.h"
#include "ui/commands.h"
#include "ui/layout.h"
#include "ui/main_window_parts.h"
#include "ui/menu_bar.h"
#include "base/modal.h"
#include "ui/mouse_input.h"
#include "ui/scroll_strips.h"
#include "ui/themes.h"
#include "ui/toolbar.h"
#include "ui/window_helpers.h"

#include <memory>

#include <Scintilla.h>

LocalizedTable<HashMessageCount> HashMessageTexts = {
    {L"تم النسخ إلى الحافظة", L"الملف غير محفوظ؛ احفظه أولاً.", L"تعذّرت قراءة الملف.",
     L"خوارزمية التجزئة هذه غير متوفرة على هذا النظام.",
     L"تعذّر النسخ إلى الحافظة."},
    {L"Disalin ke papan klip", L"Berkas belum disimpan; simpan dulu.", L"Tidak dapat membaca berkas.",
     L"Algoritma hash ini tidak tersedia di sistem ini.",
     L"Tidak dapat menyalin ke papan klip."},
    {L"已复制到剪贴板", L"文件未保存，请先保存。", L"无法读取文件。",
     L"此系统不提供该哈希算法。",
     L"无法复制到剪贴板。"},
    {L"In die Zwischenablage kopiert", L"Datei nicht gespeichert; bitte zuerst speichern.",
     L"Die Datei kann nicht gelesen werden.",
     L"Dieser Hash-Algorithmus ist auf diesem System nicht verfügbar.",
     L"Kopieren in die Zwischenablage nicht möglich."},
    {L"Copied to clipboard", L"File not saved; save it first.", L"Cannot read the file.",
     L"This hash algorithm is not available on this system.",
     L"Could not copy to the clipboard."},
    {L"Copiado al portapapeles", L"Archivo sin guardar; guárdelo primero.", L"No se puede leer el archivo.",
     L"Este algoritmo de hash no está disponible en este sistema.",
     L"No se pudo copiar al portapapeles."},
    {L"Copié dans le presse-papiers", L"Fichier non enregistré ; enregistrez-le d'abord.",
     L"Impossible de lire le fichier.",
     L"Cet algorithme de hachage n'est pas disponible sur ce système.",
     L"Impossible de copier dans le presse-papiers."},
    {L"क्लिपबोर्ड पर कॉपी किया गया", L"फ़ाइल सहेजी नहीं गई; पहले इसे सहेजें।", L"फ़ाइल पढ़ी नहीं जा सकती।",
     L"यह हैश एल्गोरिदम इस सिस्टम पर उपलब्ध नहीं है।",
     L"क्लिपबोर्ड पर कॉपी नहीं किया जा सका।"},
    {L"Copiato negli appunti", L"File non salvato; salvalo prima.", L"Impossibile leggere il file.",
     L"Questo algoritmo di hash non è disponibile su questo sistema.",
     L"Impossibile copiare negli appunti."},
    {L"クリップボードにコピーしました", L"ファイルが保存されていません。先に保存してください。",
     L"ファイルを読み取れません。",
     L"このハッシュアルゴリズムはこのシステムでは利用できません。",
     L"クリップボードにコピーできませんでした。"},
    {L"클립보드에 복사됨", L"파일이 저장되지 않았습니다. 먼저 저장하세요.", L"파일을 읽을 수 없습니다.",
     L"이 해시 알고리즘은 이 시스템에서 사용할 수 없습니다.",
     L"클립보드에 복사할 수 없습니다."},
    {L"Naar klembord gekopieerd", L"Bestand niet opgeslagen; sla het eerst op.", L"Kan het bestand niet lezen.",
     L"Dit hash-algoritme is niet beschikbaar op dit systeem.",
     L"Kan niet naar het klembord kopiëren."},
    {L"در کلیپ‌بورد کپی شد", L"فایل ذخیره نشده است؛ ابتدا آن را ذخیره کنید.", L"خواندن فایل ممکن نیست.",
     L"این الگوریتم هش در این سیستم در دسترس نیست.",
     L"کپی در کلیپ‌بورد ممکن نشد."},
    {L"Skopiowano do schowka", L"Plik nie jest zapisany; najpierw go zapisz.", L"Nie można odczytać pliku.",
     L"Ten algorytm skrótu nie jest dostępny w tym systemie.",
     L"Nie można skopiować do schowka."},
    {L"Copiado para a área de transferência", L"Arquivo não salvo; salve-o primeiro.",
     L"Não é possível ler o arquivo.",
     L"Este algoritmo de hash não está disponível neste sistema.",
     L"Não foi possível copiar para a área de transferência."},
    {L"Скопировано в буфер обмена", L"Файл не сохранён; сначала сохраните его.", L"Не удаётся прочитать файл.",
     L"Этот алгоритм хеширования недоступен в этой системе.",
     L"Не удалось скопировать в буфер обмена."},
    {L"คัดลอกไปยังคลิปบอร์ดแล้ว", L"ยังไม่ได้บันทึกไฟล์ โปรดบันทึกก่อน", L"ไม่สามารถอ่านไฟล์ได้",
     L"อัลกอริทึมแฮชนี้ไม่มีในระบบนี้",
     L"ไม่สามารถคัดลอกไปยังคลิปบอร์ดได้"},
    {L"Panoya kopyalandı", L"Dosya kaydedilmedi; önce kaydedin.", L"Dosya okunamıyor.",
     L"Bu karma algoritması bu sistemde kullanılamıyor.",
     L"Panoya kopyalanamadı."},
    {L"Скопійовано до буфера обміну", L"Файл не збережено; спершу збережіть його.", L"Не вдається прочитати файл.",
     L"Цей алгоритм гешування недоступний у цій системі.",
     L"Не вдалося скопіювати до буфера обміну."},
    {L"Đã sao chép vào bộ nhớ tạm", L"Tệp chưa được lưu; hãy lưu trước.", L"Không thể đọc tệp.",
     L"Thuật toán băm này không có trên hệ thống này.",
     L"Không thể sao chép vào bộ nhớ tạm."},
};

namespace {

void OnHashResult(HWND window, LPARAM lParam) {
    std::unique_ptr<HashOutcome> outcome(reinterpret_cast<HashOutcome*>(lParam));
    const int status = outcome ? outcome->Status : HashCannotRead;
    const std::wstring title = outcome ? HashAlgorithmLabel(outcome->Algorithm) : L"";
    if (status == HashOk) {
        HashResultText = outcome->Digest;
        // The digest is shown either way, so it can still be read off the box.
        const bool copied = PutTextOnClipboard(window, outcome->Digest);
        const std::wstring text = title + L": " + outcome->Digest + L"\n" +
                                  Localized(HashMessageTexts, copied ? HashCopied : HashCopyFailed);
        ShowMessageBox(window, text, title, copied ? MB_ICONINFORMATION : MB_ICONWARNING);
    } else if (status == HashUnavailable) {
        ShowMessageBox(window, title + L": " + Localized(HashMessageTexts, HashAlgorithmMissing), L"Tarvelo", MB_ICONWARNING);
    } else {
        ShowMessageBox(window, Localized(HashMessageTexts, HashReadFailed), L"Tarvelo", MB_ICONWARNING);
    }
}

bool OnTimer(HWND window, WPARAM id) {
    switch (id) {
    case TimerCrashSnapshot:
        WriteCrashSnapshot();
        return true;
    case TimerTooltipDelay:
        KillTimer(window, id);
        if (TooltipPendingButton >= 0) {
            int button = TooltipPendingButton;
            TooltipPendingButton = -1;
            if (button == ToolbarHotButton) ShowTooltip(button);
        }
        return true;
    case TimerTooltipHide:
        KillTimer(window, id);
        if (TooltipWindow && IsWindowVisible(TooltipWindow)) ShowWindow(TooltipWindow, SW_HIDE);
        return true;
    case TimerActivationCheck:
        KillTimer(window, id);
        if (GetForegroundWindow() == window && ActiveTabIndex >= 0) CheckExternalChange(ActiveTabIndex);
        return true;
    }
    return false;
}

}  // namespace

bool HandleMainWindowPrivateMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_TIMER:
        if (!OnTimer(window, wParam)) return false;
        *result = 0;
        return true;
    case HashResultMessage:
        OnHashResult(window, lParam);
        *result = 0;
        return true;
    case CreateDeferredWindowsMessage:
        CreateDeferredWindows(window);
        // Before any input is read (posted messages come first): the tabs restored behind the
        // active one, then the recent-files store the restore held back, then what went wrong
        // since start-up (a pending tab's failed read among it).
        FinishStartupRestore();
        ShowHeldNotices(window);
        *result = 0;
        return true;
    case ToolbarIconsReadyMessage:
        FinishLoadingToolbarIcons();
        InvalidateRect(window, &Layout.Toolbar, FALSE);
        *result = 0;
        return true;
    case ApplyPendingScrollMessage:
        PendingScrollPosted = 0;
        ApplyPendingFirstVisibleLine();
        *result = 0;
        return true;
    }
    return false;
}

void CreateDeferredWindows(HWND mainWindow) {
    if (DeferredWindowsCreated) return;
    DeferredWindowsCreated = 1;
    HINSTANCE instance = GetModuleHandleW(nullptr);

    // Created hidden: showing a pop-up and hiding it at once only flashes it, and under X11 the
    // hiding waits for the window manager (about two seconds without one).
    PaletteWindow = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"TarveloPopup", L"", WS_POPUP | WS_BORDER, 100,
                                    40, 560, 320, mainWindow, nullptr, instance, nullptr);

    const DWORD popupExStyle = WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    DropdownMenuWindow = CreateWindowExW(popupExStyle, L"VyrMenuPop", L"", WS_POPUP, 0, 0, 10, 10, mainWindow,
                                         nullptr, instance, nullptr);
    SubmenuWindow = CreateWindowExW(popupExStyle, L"VyrSubPop", L"", WS_POPUP, 0, 0, 10, 10, mainWindow, nullptr,
                                    instance, nullptr);

    CreateFindPanel(mainWindow);

    SplitEditorWindow = CreateWindowExW(0, L"Scintilla", L"", WS_CHILD, 0, 0, 10, 10, mainWindow,
                                        reinterpret_cast<HMENU>(2001), instance, nullptr);
    if (SplitEditorWindow) {
        ApplyDarkModeToWindow(SplitEditorWindow);
        SplitEditorPrevWndProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            SplitEditorWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditorSubclassProc)));
        DragAcceptFiles(SplitEditorWindow, TRUE);
    }

    BuildOutputEditor = CreateEditorWindow(mainWindow);
    if (BuildOutputEditor) {
        ApplyLanguageStyles(BuildOutputEditor, 0);
        Sci(BuildOutputEditor, SCI_SETREADONLY, 1, 0);
        ShowWindow(BuildOutputEditor, SW_HIDE);
    }

    CloseFindPanel();
}
