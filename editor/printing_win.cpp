// The print dialog, the printer device context and the page loop.
#include "editor/printing.h"

#include <commdlg.h>
#include <winspool.h>

#include <vector>

#include "base/general_messages.h"
#include "documents/document_events.h"
#include "documents/encoding.h"
#include "documents/tabs.h"
#include "editor/hex_view.h"
#include "base/localization.h"
#include "base/modal.h"

namespace {

// Shown when a page or the end of the job fails after the job started.
LocalizedTable<1> PrintFailureTexts = {
    {L"فشلت الطباعة؛ تم إلغاء مهمة الطباعة."},
    {L"Pencetakan gagal; pekerjaan cetak dibatalkan."},
    {L"打印失败，打印作业已取消。"},
    {L"Der Druck ist fehlgeschlagen; der Druckauftrag wurde abgebrochen."},
    {L"Printing failed; the print job was cancelled."},
    {L"La impresión falló; se canceló el trabajo de impresión."},
    {L"L'impression a échoué ; la tâche d'impression a été annulée."},
    {L"प्रिंट करना विफल रहा; प्रिंट कार्य रद्द कर दिया गया।"},
    {L"Stampa non riuscita; il processo di stampa è stato annullato."},
    {L"印刷に失敗しました。印刷ジョブは取り消されました。"},
    {L"인쇄하지 못했습니다. 인쇄 작업이 취소되었습니다."},
    {L"Afdrukken mislukt; de afdruktaak is geannuleerd."},
    {L"چاپ ناموفق بود؛ کار چاپ لغو شد."},
    {L"Drukowanie nie powiodło się; zadanie drukowania zostało anulowane."},
    {L"A impressão falhou; o trabalho de impressão foi cancelado."},
    {L"Не удалось выполнить печать; задание печати отменено."},
    {L"การพิมพ์ล้มเหลว งานพิมพ์ถูกยกเลิกแล้ว"},
    {L"Yazdırma başarısız oldu; yazdırma işi iptal edildi."},
    {L"Не вдалося надрукувати; завдання друку скасовано."},
    {L"In thất bại; lệnh in đã bị hủy."},
};

// Binds each device call to its GDI print function. PrintDeviceCalls starts with this set, and
// ResetPrintDevice restores it after a test has replaced entries.
PrintDevice RealPrintDevice() {
    PrintDevice device;
    device.HasPrinter = [] {
        DWORD needed = 0, returned = 0;
        const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
        // A first call without a buffer only reports the size needed; zero means there is nothing
        // to list.
        EnumPrintersW(flags, nullptr, 4, nullptr, 0, &needed, &returned);
        if (needed == 0) return false;
        std::vector<BYTE> buffer(needed);
        // The second call fills the buffer, and at least one local or connected printer must come
        // back.
        return EnumPrintersW(flags, nullptr, 4, buffer.data(), needed, &needed, &returned) && returned > 0;
    };
    device.Metrics = [](HDC job) {
        return PrintPageMetrics{GetDeviceCaps(job, LOGPIXELSX), GetDeviceCaps(job, LOGPIXELSY),
                                GetDeviceCaps(job, HORZRES), GetDeviceCaps(job, VERTRES)};
    };
    device.StartDoc = [](HDC job, const DOCINFOW& info) { return StartDocW(job, &info); };
    // GDI draws every page on the job's own device context, so that context is the page returned;
    // null tells PrintPage the page did not start.
    device.StartPage = [](HDC job) { return StartPage(job) > 0 ? job : nullptr; };
    device.EndPage = [](HDC job, HDC) { return EndPage(job) > 0; };
    device.EndDoc = [](HDC job) { return EndDoc(job) > 0; };
    device.AbortDoc = [](HDC job) { AbortDoc(job); };
    return device;
}

const wchar_t UntitledHeader[] = L"Tarvelo \u2014 \u672A\u547D\u540D";

void PutText(HDC dc, int x, int y, const std::wstring& text) {
    TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

// Measures the width that the right-aligned date and the centred footer need; a failed measurement
// leaves 0.
int TextWidth(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// One page: header, date, the page's lines, footer.
bool PrintPage(HDC job, HFONT font, const PrintLayout& layout, const std::wstring& header, const std::wstring& date,
               PrintLineSource& lines, uint64_t& printed, uint64_t page, uint64_t pages) {
    PrintDevice& device = PrintDeviceCalls();
    HDC dc = device.StartPage(job);
    if (!dc) return false;
    // The font goes into the page's context, since a test device may hand back a context other
    // than the job's.
    SelectObject(dc, font);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    PutText(dc, layout.Left, layout.HeaderTop, header);
    PutText(dc, layout.Right - TextWidth(dc, date), layout.HeaderTop, date);
    // printed runs across pages, so each page continues where the last one stopped, and the loop
    // ends early on the last page once Count lines are out.
    for (int row = 0; row < layout.LinesPerPage && printed < lines.Count; ++row, ++printed) {
        // The cut works on UTF-8 bytes, before the line becomes UTF-16 for drawing.
        const std::string line = CutPrintLine(lines.Next(), layout.CharsPerLine);
        PutText(dc, layout.Left, layout.BodyTop + row * layout.LineHeight, Utf8BytesToUtf16(line.data(), line.size()));
    }
    const std::wstring footer = PrintFooterText(page, pages);
    // Centred between the left and right margins.
    PutText(dc, (layout.Left + layout.Right - TextWidth(dc, footer)) / 2, layout.FooterTop, footer);
    return device.EndPage(job, dc);
}

}  // namespace

PrintDevice& PrintDeviceCalls() {
    // Built once on first use; callers get a reference, so tests assign their own calls into it.
    static PrintDevice device = RealPrintDevice();
    return device;
}

void ResetPrintDevice() { PrintDeviceCalls() = RealPrintDevice(); }

PrintResult PrintLines(HDC job, const std::wstring& jobName, const std::wstring& header, PrintLineSource& lines,
                       const SYSTEMTIME& now) {
    // With no lines, no font is made and no job is started.
    if (lines.Count == 0) return PrintNothing;
    PrintDevice& device = PrintDeviceCalls();
    const PrintPageMetrics metrics = device.Metrics(job);
    // A negative height asks for a character height of 10 points in device units: at 600 dpi,
    // MulDiv(10, 600, 72) = 83.
    HFONT font = CreateFontW(-MulDiv(10, metrics.DpiY, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN,
                             L"Consolas");
    // Selected into the job context only to read its metrics for the layout; the previous font
    // goes back at the end.
    HGDIOBJ previousFont = SelectObject(job, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(job, &tm);
    const PrintLayout layout = ComputePrintLayout(metrics, tm.tmHeight + tm.tmExternalLeading, tm.tmAveCharWidth);

    DOCINFOW info{};
    info.cbSize = sizeof info;
    info.lpszDocName = jobName.c_str();
    PrintResult result = PrintDone;
    // A job that never started needs no abort.
    if (device.StartDoc(job, info) <= 0) {
        result = PrintCannotStart;
    } else {
        const uint64_t pages = PrintPageCount(lines.Count, layout.LinesPerPage);
        const std::wstring date = PrintDateText(now);
        uint64_t printed = 0;
        for (uint64_t page = 1; page <= pages && result == PrintDone; ++page) {
            // Checked before each page, so a closed document stops the job between pages, never in
            // the middle of one.
            if (lines.Available && !lines.Available()) result = PrintCancelled;
            else if (!PrintPage(job, font, layout, header, date, lines, printed, page, pages)) result = PrintFailed;
        }
        // The job is ended only after every page has succeeded.
        if (result == PrintDone && !device.EndDoc(job)) result = PrintFailed;
        // Whatever was spooled of a failed job is thrown away rather than printed half.
        if (result != PrintDone) device.AbortDoc(job);
    }
    // The font is taken out of the context before it is deleted.
    SelectObject(job, previousFont);
    DeleteObject(font);
    return result;
}

void PrintActiveDocument() {
    if (!ActiveTab()) return;
    // The print dialog and the job's start pump messages: a file handed over by another instance
    // can grow the tab list (moving every record) and a tab can close. The tab is held by its
    // editor and looked up again after each of them.
    const int hint = ActiveTabIndex;
    HWND const editor = ActiveTab()->Editor;
    auto printedTab = [hint, editor]() -> DocumentTab* {
        const int index = FindTabOfEditor(editor, hint);
        return index < 0 ? nullptr : &DocumentTabs[index];
    };

    if (!PrintDeviceCalls().HasPrinter()) {
        // Without a printer the system dialog would only open a message box of its own.
        ShowMessageBox(DocumentOwnerWindow(), Localized(GeneralMessages, MessagePrintFailed), L"Tarvelo", MB_ICONERROR);
        return;
    }
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = DocumentOwnerWindow();
    dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION;
    dialog.nCopies = 1;
    const BOOL chosen = Modal().PrintDialog(&dialog);
    // Only the returned device context is used, so the settings handles the dialog allocated are
    // freed at once.
    if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
    // A DC without a confirmed choice, or a choice without a DC, ends here; the DC, if there is
    // one, is deleted.
    if (!chosen || !dialog.hDC) {
        if (dialog.hDC) DeleteDC(dialog.hDC);
        // A cancel is silent; a dialog that could not work is a job that cannot start.
        if (!chosen && CommDlgExtendedError() != 0)
            ShowMessageBox(DocumentOwnerWindow(), Localized(GeneralMessages, MessagePrintFailed), L"Tarvelo",
                           MB_ICONERROR);
        return;
    }
    const DocumentTab* tab = printedTab();
    if (!tab) {  // closed while the dialog was open: nothing to print
        DeleteDC(dialog.hDC);
        return;
    }

    PrintLineSource lines;
    if (tab->Hex.Shown) {
        // The row count is fixed from the size at the start; a file that shrinks later prints zero
        // bytes past its new end.
        const uint64_t size = HexSizeOf(*tab);
        lines = HexDumpPrintLines(size, [printedTab](uint64_t offset) -> uint8_t {
            const DocumentTab* current = printedTab();
            if (!current || !current->Hex.Shown) return 0;  // the job is cancelled before its next page
            const uint64_t now = HexSizeOf(*current);
            return offset < now ? HexGetByte(*current, offset) : 0;
        });
    } else {
        // The text is copied once, so edits made while the job runs do not show in the print.
        lines = TextPrintLines(std::make_shared<const std::string>(GetEditorTextUtf8(tab->Editor)));
    }
    lines.Available = [printedTab] { return printedTab() != nullptr; };
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Copies: the record may move while the job starts.
    const std::wstring header = tab->Path.empty() ? std::wstring(UntitledHeader) : tab->Path;
    const std::wstring jobName = tab->Title;
    // Nothing below reads the record, which the job's start may move.
    tab = nullptr;
    const PrintResult result = PrintLines(dialog.hDC, jobName, header, lines, now);
    // The dialog's DC belongs to this function, so it is deleted here whatever the result.
    DeleteDC(dialog.hDC);

    // A job that could not start gets the general print-failure message, and a failed page or end
    // gets the message that says the job was cancelled; a finished or cancelled job shows nothing.
    switch (result) {
    case PrintNothing:
        ShowMessageBox(DocumentOwnerWindow(), Localized(GeneralMessages, MessageNothingToPrint), L"Tarvelo",
                       MB_ICONINFORMATION);
        break;
    case PrintCannotStart:
        ShowMessageBox(DocumentOwnerWindow(), Localized(GeneralMessages, MessagePrintFailed), L"Tarvelo", MB_ICONERROR);
        break;
    case PrintFailed:
        ShowMessageBox(DocumentOwnerWindow(), Localized(PrintFailureTexts, 0), L"Tarvelo", MB_ICONERROR);
        break;
    case PrintDone:
    case PrintCancelled:
        break;
    }
}
