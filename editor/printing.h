// Printing the active tab (its text, or a hex dump of a hex-view tab) with a header and a
// footer on every page. Lines are produced and printed page by page, never all at once.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Shows the print dialog and prints the active tab.
void PrintActiveDocument();

// Printable page in device units.
struct PrintPageMetrics {
    int DpiX = 0, DpiY = 0, Width = 0, Height = 0;
};

struct PrintLayout {
    int LineHeight = 1;
    int LinesPerPage = 1;
    int CharsPerLine = 8;
    int Left = 0;       // header and body, one inch in
    int Right = 0;      // where the date ends, one inch from the right edge
    int HeaderTop = 0;  // one inch down
    int BodyTop = 0;    // an inch and a quarter down
    int FooterTop = 0;  // one inch above the bottom
};
PrintLayout ComputePrintLayout(const PrintPageMetrics& page, int lineHeight, int averageCharWidth);
uint64_t PrintPageCount(uint64_t lines, int linesPerPage);

// The lines to print, one at a time in order.
struct PrintLineSource {
    uint64_t Count = 0;
    std::function<std::string()> Next;
    // False once the document the lines come from is gone; the job is then cancelled before its
    // next page. Empty: always there.
    std::function<bool()> Available;
};
// Lines of UTF-8 text: CR, LF and CR LF each end a line; no empty line after a final line
// end; an empty text is one empty line.
PrintLineSource TextPrintLines(std::shared_ptr<const std::string> text);
// 16 bytes a line: offset, bytes in hex, the bytes as characters.
PrintLineSource HexDumpPrintLines(uint64_t size, std::function<uint8_t(uint64_t offset)> byteAt);
std::string HexDumpLine(uint64_t offset, const uint8_t* bytes, size_t count);
// A line longer than charsPerLine bytes keeps charsPerLine - 1 bytes (fewer when that would
// split a UTF-8 character) and gets an ellipsis.
std::string CutPrintLine(const std::string& line, int charsPerLine);
std::wstring PrintFooterText(uint64_t page, uint64_t pages);
std::wstring PrintDateText(const SYSTEMTIME& time);

// The printer as the printing code sees it; tests put a recording device in its place.
struct PrintDevice {
    std::function<bool()> HasPrinter;
    std::function<PrintPageMetrics(HDC job)> Metrics;
    std::function<int(HDC job, const DOCINFOW& info)> StartDoc;  // > 0 when started
    // The device context to draw the page on; null when the page cannot start.
    std::function<HDC(HDC job)> StartPage;
    std::function<bool(HDC job, HDC page)> EndPage;
    std::function<bool(HDC job)> EndDoc;
    std::function<void(HDC job)> AbortDoc;
};
PrintDevice& PrintDeviceCalls();
void ResetPrintDevice();

enum PrintResult {
    PrintDone,
    PrintNothing,      // no lines
    PrintCannotStart,  // the job did not start
    PrintFailed,       // a page or the end of the job failed; the job was aborted
    PrintCancelled,    // the document was closed while the job ran; the job was aborted
};
// Prints the lines as a job on `job` (which the caller still owns and deletes).
PrintResult PrintLines(HDC job, const std::wstring& jobName, const std::wstring& header, PrintLineSource& lines,
                       const SYSTEMTIME& now);
