// Timers, the private messages and the late creation of the second group of windows.
#include "ui/main_window.h"

#include "app/startup.h"
#include "documents/open_save.h"
#include "documents/session.h"
#include "documents/tabs.h"
#include "editor/editor_config.h"
#include "editor/editor_subclass.h"
#include "search/find_panel.h"
#include "search/quick_open.h"
#include "tools/build_output.h"
#include "tools/file_hash.h"
#include "ui/main_window_parts.h"
#include "ui/menu_bar.h"
#include "ui/modal.h"
#include "ui/mouse_input.h"
#include "ui/scroll_strips.h"
#include "ui/themes.h"
#include "ui/toolbar.h"

#include <Scintilla.h>

// Three texts per language row: copied to the clipboard, file not saved, file unreadable;
// OnHashResult below uses only the first and the third.
LocalizedTable<3> HashMessageTexts = {
    {L"تم النسخ إلى الحافظة", L"الملف غير محفوظ؛ احفظه أولاً.", L"تعذّرت قراءة الملف."},
    {L"Disalin ke papan klip", L"Berkas belum disimpan; simpan dulu.", L"Tidak dapat membaca berkas."},
    {L"已复制到剪贴板", L"文件未保存，请先保存。", L"无法读取文件。"},
    {L"In die Zwischenablage kopiert", L"Datei nicht gespeichert; bitte zuerst speichern.",
     L"Die Datei kann nicht gelesen werden."},
    {L"Copied to clipboard", L"File not saved; save it first.", L"Cannot read the file."},
    {L"Copiado al portapapeles", L"Archivo sin guardar; guárdelo primero.", L"No se puede leer el archivo."},
    {L"Copié dans le presse-papiers", L"Fichier non enregistré ; enregistrez-le d'abord.",
     L"Impossible de lire le fichier."},
    {L"क्लिपबोर्ड पर कॉपी किया गया", L"फ़ाइल सहेजी नहीं गई; पहले इसे सहेजें।", L"फ़ाइल पढ़ी नहीं जा सकती।"},
    {L"Copiato negli appunti", L"File non salvato; salvalo prima.", L"Impossibile leggere il file."},
    {L"クリップボードにコピーしました", L"ファイルが保存されていません。先に保存してください。",
     L"ファイルを読み取れません。"},
    {L"클립보드에 복사됨", L"파일이 저장되지 않았습니다. 먼저 저장하세요.", L"파일을 읽을 수 없습니다."},
    {L"Naar klembord gekopieerd", L"Bestand niet opgeslagen; sla het eerst op.", L"Kan het bestand niet lezen."},
    {L"در کلیپ‌بورد کپی شد", L"فایل ذخیره نشده است؛ ابتدا آن را ذخیره کنید.", L"خواندن فایل ممکن نیست."},
    {L"Skopiowano do schowka", L"Plik nie jest zapisany; najpierw go zapisz.", L"Nie można odczytać pliku."},
    {L"Copiado para a área de transferência", L"Arquivo não salvo; salve-o primeiro.",
     L"Não é possível ler o arquivo."},
    {L"Скопировано в буфер обмена", L"Файл не сохранён; сначала сохраните его.", L"Не удаётся прочитать файл."},
    {L"คัดลอกไปยังคลิปบอร์ดแล้ว", L"ยังไม่ได้บันทึกไฟล์ โปรดบันทึกก่อน", L"ไม่สามารถอ่านไฟล์ได้"},
    {L"Panoya kopyalandı", L"Dosya kaydedilmedi; önce kaydedin.", L"Dosya okunamıyor."},
    {L"Скопійовано до буфера обміну", L"Файл не збережено; спершу збережіть його.", L"Не вдається прочитати файл."},
    {L"Đã sao chép vào bộ nhớ tạm", L"Tệp chưa được lưu; hãy lưu trước.", L"Không thể đọc tệp."},
};

namespace {

// Puts the text on the clipboard as CF_UNICODETEXT, with its terminating NUL. For L"abc" that is
// (3 + 1) * sizeof(wchar_t) bytes, 8 on Windows. When the clipboard cannot be opened, nothing
// happens and the caller is not told.
void PutTextOnClipboard(HWND owner, const std::wstring& text) {
    if (!OpenClipboard(owner)) return;
    // The clipboard is emptied before the block is allocated, so a failed allocation or lock
    // leaves it empty rather than holding its old contents.
    EmptyClipboard();
    size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* p = GlobalLock(block)) {
            memcpy(p, text.c_str(), bytes);
            GlobalUnlock(block);
            // Once SetClipboardData succeeds, the system owns the block and it must not be freed
            // here; only a refused block is freed.
            if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
        } else {
            GlobalFree(block);
        }
    }
    // Reached on every path once the clipboard was opened, so it is never left open.
    CloseClipboard();
}

// A wParam of 1 means success: the digest goes to the clipboard and is also shown in the box,
// titled with the algorithm. Any other value shows only the cannot-read text.
void OnHashResult(HWND window, WPARAM wParam) {
    if (wParam == 1) {
        PutTextOnClipboard(window, HashResultText);
        // Gives "title: digest" and, on a new line, the copied notice.
        std::wstring text = HashAlgorithmTitle + L": " + HashResultText + L"\n" + Localized(HashMessageTexts, 0);
        ShowMessageBox(window, text, HashAlgorithmTitle, MB_ICONINFORMATION);
    } else {
        ShowMessageBox(window, Localized(HashMessageTexts, 2), L"Tarvelo", MB_ICONWARNING);
    }
}

// Returns false for a timer id that is not its own, so HandleMainWindowPrivateMessage passes that
// WM_TIMER on.
bool OnTimer(HWND window, WPARAM id) {
    switch (id) {
    // The snapshot timer is not killed, so it keeps firing at its interval.
    case TimerCrashSnapshot:
        WriteCrashSnapshot();
        return true;
    case TimerTooltipDelay:
        KillTimer(window, id);
        // The tooltip appears only if the pointer is still over the same toolbar button when the
        // delay ends. The pending button is reset to -1 either way.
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
        // Checks for a change on disk only when this window is still in the foreground and a tab
        // is active.
        if (GetForegroundWindow() == window && ActiveTabIndex >= 0) CheckExternalChange(ActiveTabIndex);
        return true;
    }
    return false;
}

}  // namespace

// Returns true with a result of 0 for the messages it handles. False leaves the message to the
// caller.
bool HandleMainWindowPrivateMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_TIMER:
        if (!OnTimer(window, wParam)) return false;
        *result = 0;
        return true;
    case HashResultMessage:
        OnHashResult(window, wParam);
        *result = 0;
        return true;
    case CreateDeferredWindowsMessage:
        CreateDeferredWindows(window);
        *result = 0;
        return true;
    case ApplyPendingScrollMessage:
        // Cleared before the scroll is applied, so a later request can post the message again.
        PendingScrollPosted = 0;
        ApplyPendingFirstVisibleLine();
        *result = 0;
        return true;
    }
    return false;
}

// Runs only once: the flag is set before any window is created, so a second call, even during
// creation, returns at once.
void CreateDeferredWindows(HWND mainWindow) {
    if (DeferredWindowsCreated) return;
    DeferredWindowsCreated = 1;
    HINSTANCE instance = GetModuleHandleW(nullptr);

    // Created hidden: showing a pop-up and hiding it at once only flashes it, and under X11 the
    // hiding waits for the window manager (about two seconds without one).
    PaletteWindow = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"TarveloPopup", L"", WS_POPUP | WS_BORDER, 100,
                                    40, 560, 320, mainWindow, nullptr, instance, nullptr);

    // The menu pop-ups never take the activation away from the main window and stay above it.
    const DWORD popupExStyle = WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    DropdownMenuWindow = CreateWindowExW(popupExStyle, L"VyrMenuPop", L"", WS_POPUP, 0, 0, 10, 10, mainWindow,
                                         nullptr, instance, nullptr);
    SubmenuWindow = CreateWindowExW(popupExStyle, L"VyrSubPop", L"", WS_POPUP, 0, 0, 10, 10, mainWindow, nullptr,
                                    instance, nullptr);

    CreateFindPanel(mainWindow);

    // The split view's second editor starts hidden (no WS_VISIBLE).
    SplitEditorWindow = CreateWindowExW(0, L"Scintilla", L"", WS_CHILD, 0, 0, 10, 10, mainWindow,
                                        reinterpret_cast<HMENU>(2001), instance, nullptr);
    if (SplitEditorWindow) {
        ApplyDarkModeToWindow(SplitEditorWindow);
        // The previous procedure is kept in SplitEditorPrevWndProc so that EditorSubclassProc can
        // hand messages on to it.
        SplitEditorPrevWndProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            SplitEditorWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditorSubclassProc)));
        DragAcceptFiles(SplitEditorWindow, TRUE);
    }

    BuildOutputEditor = CreateEditorWindow(mainWindow);
    if (BuildOutputEditor) {
        ApplyLanguageStyles(BuildOutputEditor, 0);
        // The build output is read-only and stays hidden until it is shown elsewhere.
        SendMessageW(BuildOutputEditor, SCI_SETREADONLY, 1, 0);
        ShowWindow(BuildOutputEditor, SW_HIDE);
    }

    // Leaves the find panel closed once all these windows exist.
    CloseFindPanel();
}
