// Printing against a recording printer: every page is drawn into an enhanced metafile at
// 600 dpi, and the test reads the texts and their positions back.
#include "window/tab_window_fixture.h"

#include <winspool.h>

#include <regex>

#include "editor/printing.h"
#include "ui/menu_model.h"

namespace {

// One text record from a page's metafile: the reference point it was drawn at, in device units,
// and its UTF-16 characters.
struct PlacedText {
    int X, Y;
    std::wstring Text;
};
using Page = std::vector<PlacedText>;

// Callback for EnumEnhMetaFile that keeps only EMR_EXTTEXTOUTW records. It reads nChars wide
// characters starting offString bytes past the record's start and appends them to the Page passed
// in data. Returning 1 keeps the enumeration going through every record.
int CALLBACK CollectText(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    if (record->iType == EMR_EXTTEXTOUTW) {
        const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        const auto* chars =
            reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) + text->emrtext.offString);
        reinterpret_cast<Page*>(data)->push_back(
            {text->emrtext.ptlReference.x, text->emrtext.ptlReference.y, std::wstring(chars, text->emrtext.nChars)});
    }
    return 1;
}

// A 10-point face at 600 dpi has a height of -MulDiv(10, 600, 72) = -83 pixels; the negative value
// asks for the character height. The line height and text widths the test expects come from this
// font, so they hold only if the page is drawn with an equal one.
HFONT PrintFont() {
    return CreateFontW(-MulDiv(10, 600, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Consolas");
}

}  // namespace

// Replaces the print dialog and every printer call with fakes. The dialog hands back a memory DC
// as the job DC, each page is an enhanced metafile made against that DC, and EndPage decodes the
// metafile's text into Pages. Counters record how often each call ran, and the result and failure
// fields make chosen calls fail.
class PrintingWindowTest : public TabWindowTest {
protected:
    // 5100 pixels is 8.5 inches at 600 dpi.
    static constexpr int Dpi = 600, Width = 5100;
    int LineHeight = 0;
    int Height = 0;  // chosen so that 45 lines fit a page
    HDC JobDc = nullptr;
    int Dialogs = 0, EndDocs = 0, Aborts = 0, PagesStarted = 0;
    std::vector<std::wstring> JobNames;
    std::vector<Page> Pages;
    // Failures to simulate: the page number whose StartPage or EndPage fails (0: none).
    int StartDocResult = 1, FailStartPage = 0, FailEndPage = 0;
    bool EndDocResult = true;

    void SetUp() override {
        TabWindowTest::SetUp();
        HDC measure = CreateCompatibleDC(nullptr);
        HFONT font = PrintFont();
        HGDIOBJ old = SelectObject(measure, font);
        TEXTMETRICW tm{};
        GetTextMetricsW(measure, &tm);
        SelectObject(measure, old);
        DeleteObject(font);
        DeleteDC(measure);
        // External leading is added because body lines are expected to step by this full amount.
        LineHeight = tm.tmHeight + tm.tmExternalLeading;
        // One-inch top and bottom margins (2 * Dpi), two quarter-inch gaps and 45 lines. The extra
        // half line lets exactly 45 lines fit, while a 46th would not.
        Height = 2 * Dpi + 2 * (Dpi / 4) + 45 * LineHeight + LineHeight / 2;

        // The fake dialog checks the requested flags and returns a fresh memory DC. Tests later
        // expect GetObjectType(JobDc) to be 0, meaning the code under test deleted it.
        Modal().PrintDialog = [this](PRINTDLGW* dialog) -> BOOL {
            ++Dialogs;
            EXPECT_EQ(dialog->Flags & (PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION),
                      static_cast<DWORD>(PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION));
            JobDc = CreateCompatibleDC(nullptr);
            dialog->hDC = JobDc;
            return TRUE;
        };
        PrintDevice& device = PrintDeviceCalls();
        device.HasPrinter = [] { return true; };
        device.Metrics = [this](HDC) { return PrintPageMetrics{Dpi, Dpi, Width, Height}; };
        device.StartDoc = [this](HDC, const DOCINFOW& info) {
            JobNames.push_back(info.lpszDocName ? info.lpszDocName : L"");
            return StartDocResult;
        };
        // Pages are counted from 1 because of the pre-increment. Returning null for page
        // FailStartPage simulates a StartPage failure; any other page gets a metafile that refers
        // to the job DC.
        device.StartPage = [this](HDC job) -> HDC {
            if (++PagesStarted == FailStartPage) return nullptr;
            return CreateEnhMetaFileW(job, nullptr, nullptr, nullptr);
        };
        // The page's text is recorded even when its EndPage is made to fail, so a failure on page
        // 1 still leaves one entry in Pages.
        device.EndPage = [this](HDC, HDC page) {
            HENHMETAFILE picture = CloseEnhMetaFile(page);
            Pages.emplace_back();
            EnumEnhMetaFile(nullptr, picture, CollectText, &Pages.back(), nullptr);
            DeleteEnhMetaFile(picture);
            return static_cast<int>(Pages.size()) != FailEndPage;
        };
        device.EndDoc = [this](HDC) {
            ++EndDocs;
            return EndDocResult;
        };
        device.AbortDoc = [this](HDC) { ++Aborts; };
    }

    void TearDown() override {
        // Puts the real printer calls back before the base fixture tears down.
        ResetPrintDevice();
        TabWindowTest::TearDown();
    }

    // Opens an untitled tab and sets its editor text from UTF-8 through SCI_SETTEXT.
    DocumentTab& NewTextTab(const std::string& utf8) {
        OpenNewTab(L"", Host);
        SendMessageW(ActiveTab()->Editor, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(utf8.c_str()));
        return *ActiveTab();
    }

    // Measures text in the print font, in pixels. The result is used to check the right-aligned
    // date and the centred footer.
    static int TextWidth(const std::wstring& text) {
        HDC measure = CreateCompatibleDC(nullptr);
        HFONT font = PrintFont();
        HGDIOBJ old = SelectObject(measure, font);
        SIZE size{};
        GetTextExtentPoint32W(measure, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(measure, old);
        DeleteObject(font);
        DeleteDC(measure);
        return size.cx;
    }

    // Checks header, date and footer of a page and returns its body lines.
    std::vector<std::wstring> CheckFrame(const Page& page, const std::wstring& header, int number, int count) {
        std::vector<std::wstring> body;
        EXPECT_GE(page.size(), 3u);
        if (page.size() < 3) return body;
        EXPECT_EQ(page[0].Text, header);
        EXPECT_EQ(page[0].X, Dpi);
        EXPECT_EQ(page[0].Y, Dpi);
        const PlacedText& date = page[1];
        EXPECT_TRUE(std::regex_match(Narrow(date.Text), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d)"))) << Narrow(date.Text);
        EXPECT_EQ(date.Y, Dpi);
        EXPECT_EQ(date.X + TextWidth(date.Text), Width - Dpi) << "the date ends an inch from the right edge";
        const PlacedText& footer = page.back();
        const std::wstring expected = L"- " + std::to_wstring(number) + L" / " + std::to_wstring(count) + L" -";
        EXPECT_EQ(footer.Text, expected);
        EXPECT_EQ(footer.Y, Height - Dpi);
        // For example, a footer 1000 pixels wide would start at (5100 - 1000) / 2 = 2050.
        EXPECT_EQ(footer.X, (Width - TextWidth(expected)) / 2);
        for (size_t i = 2; i + 1 < page.size(); ++i) {
            EXPECT_EQ(page[i].X, Dpi);
            EXPECT_EQ(page[i].Y, Dpi + Dpi / 4 + static_cast<int>(i - 2) * LineHeight) << "body line " << i - 2;
            body.push_back(page[i].Text);
        }
        return body;
    }
};

TEST_F(PrintingWindowTest, TextPrintsFortyFiveLinesAPageWithHeaderAndFooter) {
    std::string text;
    // Every third line ends in LF only and the others in CRLF. Both endings must split lines, and
    // neither may leave a stray character in the printed text.
    for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + (i % 3 ? "\r\n" : "\n");
    DocumentTab& tab = NewTextTab(text);
    PrintActiveDocument();

    EXPECT_EQ(Dialogs, 1);
    ASSERT_EQ(Pages.size(), 3u);
    std::vector<std::wstring> all;
    // 100 lines at 45 per page give 45, 45 and then 10.
    const size_t perPage[] = {45, 45, 10};
    for (int p = 0; p < 3; ++p) {
        std::vector<std::wstring> body = CheckFrame(Pages[p], L"Tarvelo \u2014 \u672A\u547D\u540D", p + 1, 3);
        EXPECT_EQ(body.size(), perPage[p]) << "page " << p + 1;
        all.insert(all.end(), body.begin(), body.end());
    }
    ASSERT_EQ(all.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(all[i], L"line " + std::to_wstring(i + 1));
    EXPECT_EQ(JobNames, std::vector<std::wstring>{tab.Title});
    EXPECT_EQ(EndDocs, 1);
    EXPECT_EQ(Aborts, 0);
    EXPECT_TRUE(Boxes.empty());
    // GetObjectType returns 0 once the handle no longer names a GDI object.
    EXPECT_EQ(GetObjectType(JobDc), 0u) << "the printer's device context is deleted";
}

// For a file tab the header is the full path, while the job is named after the file name alone. An
// empty file still prints one page holding a single empty body line.
TEST_F(PrintingWindowTest, AFileTabShowsItsPathAndAnEmptyTextStillPrintsItsFrame) {
    const std::wstring path = WriteFile(L"empty.txt", "");
    OpenFileInTab(path);
    PrintActiveDocument();
    ASSERT_EQ(Pages.size(), 1u);
    std::vector<std::wstring> body = CheckFrame(Pages[0], path, 1, 1);
    EXPECT_EQ(body, std::vector<std::wstring>{L""});
    EXPECT_EQ(JobNames, std::vector<std::wstring>{L"empty.txt"});
}

TEST_F(PrintingWindowTest, LongLinesAreCutToTheWidthOfThePage) {
    // A line of 300 'w' is wider than the space between the margins. The second line, given as
    // UTF-8, must come out as the UTF-16 characters in the expectation.
    NewTextTab(std::string(300, 'w') + "\n\xE4\xB8\xAD\xE6\x96\x87");
    PrintActiveDocument();
    ASSERT_EQ(Pages.size(), 1u);
    std::vector<std::wstring> body = CheckFrame(Pages[0], L"Tarvelo \u2014 \u672A\u547D\u540D", 1, 1);
    ASSERT_EQ(body.size(), 2u);
    ASSERT_GT(body[0].size(), 1u);
    EXPECT_EQ(body[0].back(), L'\u2026');
    EXPECT_LT(body[0].size(), 300u);
    // Every character except the last is 'w', so the ellipsis stands in for the part that was cut.
    EXPECT_EQ(body[0].find_first_not_of(L'w'), body[0].size() - 1);
    EXPECT_EQ(body[1], L"\u4E2D\u6587") << "lines are drawn as UTF-16";
}

// With Hex.Shown set, the dump of Hex.Bytes is printed instead of the editor text. 40 bytes give
// rows of 16, 16 and 8, and the short row is padded with spaces before its character column.
TEST_F(PrintingWindowTest, HexTabPrintsADumpAndAnEmptyOneSaysSo) {
    DocumentTab& tab = NewTextTab("");
    tab.Hex.Shown = 1;
    tab.Hex.Bytes.assign(40, 0);
    PrintActiveDocument();
    ASSERT_EQ(Pages.size(), 1u);
    std::vector<std::wstring> body = CheckFrame(Pages[0], L"Tarvelo \u2014 \u672A\u547D\u540D", 1, 1);
    ASSERT_EQ(body.size(), 3u);
    EXPECT_EQ(body[0].substr(0, 10), L"00000000  ");
    EXPECT_EQ(body[2], L"00000020  00 00 00 00 00 00 00 00 " + std::wstring(25, L' ') + L" |........|");

    // With no bytes, no job is started and an information box appears instead. The job DC from the
    // dialog is still deleted.
    tab.Hex.Bytes.clear();
    Pages.clear();
    JobNames.clear();
    PrintActiveDocument();
    EXPECT_TRUE(Pages.empty());
    EXPECT_TRUE(JobNames.empty()) << "no job is started for nothing";
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, Localized(GeneralMessages, MessageNothingToPrint));
    EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(GetObjectType(JobDc), 0u);
}

// Each case makes one printer call fail. A StartDoc result of 0 or below gives no page, no EndDoc
// and no AbortDoc. A page failure aborts the job without EndDoc, and a failing EndDoc is followed
// by AbortDoc.
TEST_F(PrintingWindowTest, AFailingPrinterCallAbortsTheJobAndSaysSo) {
    struct Case {
        const char* Name;
        int StartDoc, FailStartPage, FailEndPage;
        bool EndDoc;
        size_t Pages;
        int EndDocs, Aborts, Column;  // Column: GeneralMessages 16, or -1 for the failure text
    };
    const Case cases[] = {
        {"StartDoc", 0, 0, 0, true, 0, 0, 0, 16},
        {"StartDoc negative", -1, 0, 0, true, 0, 0, 0, 16},
        {"StartPage of page 2", 1, 2, 0, true, 1, 0, 1, -1},
        {"EndPage of page 1", 1, 0, 1, true, 1, 0, 1, -1},
        {"EndPage of the last page", 1, 0, 3, true, 3, 0, 1, -1},
        {"EndDoc", 1, 0, 0, false, 3, 1, 1, -1},
    };
    // 120 lines make three pages of 45, 45 and 30, so failures can be placed on page 1, page 2 or
    // the last page.
    std::string text;
    for (int i = 0; i < 120; ++i) text += "x\n";
    NewTextTab(text);
    for (const Case& c : cases) {
        Pages.clear();
        Boxes.clear();
        // The fakes keep counting across PrintActiveDocument calls, so the counters are reset for
        // each case.
        PagesStarted = EndDocs = Aborts = 0;
        StartDocResult = c.StartDoc, FailStartPage = c.FailStartPage, FailEndPage = c.FailEndPage;
        EndDocResult = c.EndDoc;
        PrintActiveDocument();
        EXPECT_EQ(Pages.size(), c.Pages) << c.Name;
        EXPECT_EQ(EndDocs, c.EndDocs) << c.Name;
        EXPECT_EQ(Aborts, c.Aborts) << c.Name;
        ASSERT_EQ(Boxes.size(), 1u) << c.Name;
        EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_ICONERROR)) << c.Name;
        if (c.Column == 16) {
            EXPECT_EQ(Boxes[0].Text, Localized(GeneralMessages, MessagePrintFailed)) << c.Name;
        } else {
            EXPECT_NE(Boxes[0].Text, Localized(GeneralMessages, MessagePrintFailed)) << c.Name;
            EXPECT_EQ(Boxes[0].Text, L"Printing failed; the print job was cancelled.") << c.Name;
        }
        EXPECT_EQ(GetObjectType(JobDc), 0u) << c.Name;
    }
}

TEST_F(PrintingWindowTest, LinesAreMadeOnlyAsTheirPageIsPrinted) {
    std::vector<int> pageOfLine;
    PrintLineSource source;
    source.Count = 100;
    source.Next = [&] {
        pageOfLine.push_back(PagesStarted);
        return std::string("l");
    };
    JobDc = CreateCompatibleDC(nullptr);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    EXPECT_EQ(PrintLines(JobDc, L"job", L"header", source, now), PrintDone);
    DeleteDC(JobDc);
    ASSERT_EQ(pageOfLine.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(pageOfLine[i], i / 45 + 1) << "line " << i;
}

TEST_F(PrintingWindowTest, ACancelledDialogPrintsAndSaysNothing) {
    NewTextTab("text");
    // A dialog that returns FALSE means the user cancelled: no job is started and no message box
    // appears.
    Modal().PrintDialog = [this](PRINTDLGW*) -> BOOL {
        ++Dialogs;
        return FALSE;
    };
    PrintActiveDocument();
    EXPECT_EQ(Dialogs, 1);
    EXPECT_TRUE(JobNames.empty());
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(PrintingWindowTest, WithoutAPrinterTheJobCannotStartAndNothingWaits) {
    DWORD needed = 0, returned = 0;
    // A level-4 query with no buffer only reports the bytes needed; a non-zero count means at
    // least one printer is listed.
    EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &returned);
    if (needed > 0) GTEST_SKIP() << "this Wine prefix has a printer; the real dialog would open";
    // Drops the fixture's fake printer calls, so the real dialog and device calls are used.
    ResetPrintDevice();
    Modal().PrintDialog = [](PRINTDLGW* dialog) { return PrintDlgW(dialog); };
    NewTextTab("text");
    PrintActiveDocument();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, L"Unable to start the print job.");
    EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_ICONERROR));
}

// Closing the printed tab during the dialog means no job starts. Closing it during StartDoc starts
// the job and then aborts it without printing a page.
TEST_F(PrintingWindowTest, TabsOpenedOrClosedWhileTheJobStartsLeaveItWhole) {
    // Untitled tabs opened while the dialog or the job's start pumps messages (a file handed over
    // by another instance) move every record; closing the printed tab ends the job.
    enum When { DuringDialog, DuringStartDoc };
    enum What { OpenMany, ClosePrinted };
    struct Case {
        const char* Name;
        When At;
        What Does;
        size_t Jobs, Pages;
        int Aborts;
    } cases[] = {
        {"tabs opened during the dialog", DuringDialog, OpenMany, 1, 1, 0},
        {"tabs opened as the job starts", DuringStartDoc, OpenMany, 1, 1, 0},
        {"printed tab closed during the dialog", DuringDialog, ClosePrinted, 0, 0, 0},
        {"printed tab closed as the job starts", DuringStartDoc, ClosePrinted, 1, 0, 1},
    };
    // The fixture's fakes are copied out, so the wrappers below can call through to them. Calling
    // Modal().PrintDialog from inside its own wrapper would recurse.
    const auto dialog = Modal().PrintDialog;
    const auto startDoc = PrintDeviceCalls().StartDoc;
    for (const Case& c : cases) {
        CloseAllTabs();
        OpenNewTab(L"", Host);
        DocumentTab& tab = *ActiveTab();
        tab.Title = L"dump.bin";
        tab.Hex.Shown = 1;
        tab.Hex.Bytes.assign(40, 0x41);
        // The printed tab is found again by its editor handle rather than by a tab reference,
        // because opening other tabs moves the records.
        HWND const printed = tab.Editor;
        auto meddle = [this, &c, printed] {
            if (c.Does == OpenMany) {
                for (int i = 0; i < 40; ++i) OpenNewTab(L"", Host);
            } else {
                CloseTab(FindTabOfEditor(printed), 0);
            }
        };
        Modal().PrintDialog = [&, dialog](PRINTDLGW* pd) {
            const BOOL chosen = dialog(pd);
            if (c.At == DuringDialog) meddle();
            return chosen;
        };
        PrintDeviceCalls().StartDoc = [&, startDoc](HDC job, const DOCINFOW& info) {
            const int started = startDoc(job, info);
            if (c.At == DuringStartDoc) meddle();
            return started;
        };
        Pages.clear();
        JobNames.clear();
        Boxes.clear();
        Aborts = EndDocs = 0;
        PrintActiveDocument();
        EXPECT_EQ(JobNames.size(), c.Jobs) << c.Name;
        ASSERT_EQ(Pages.size(), c.Pages) << c.Name;
        EXPECT_EQ(Aborts, c.Aborts) << c.Name;
        // EndDoc is expected only when a page was printed. In the abort case the job ended with no
        // page.
        EXPECT_EQ(EndDocs, c.Pages ? 1 : 0) << c.Name;
        EXPECT_TRUE(Boxes.empty()) << c.Name;
        EXPECT_EQ(GetObjectType(JobDc), 0u) << c.Name;
        if (c.Jobs) {
            EXPECT_EQ(JobNames[0], L"dump.bin") << c.Name;
        }
        if (c.Pages) {
            const std::vector<std::wstring> body = CheckFrame(Pages[0], L"Tarvelo \u2014 \u672A\u547D\u540D", 1, 1);
            ASSERT_EQ(body.size(), 3u) << c.Name;
            // Bytes of 0x41 appear as 'A' in the character column.
            EXPECT_EQ(body[2], L"00000020  41 41 41 41 41 41 41 41 " + std::wstring(25, L' ') + L" |AAAAAAAA|") << c.Name;
        }
    }
}
