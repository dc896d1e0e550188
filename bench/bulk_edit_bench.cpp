// Commands that change a whole 4 MiB document (about 110,000 lines) in the real main window:
// line-end conversion, indenting every line, Replace All with 20,000 hits, and undoing each;
// then carets at the ends of 20,000 lines, typing at all of them and undoing that. Last, the
// searches with a regular expression (Replace All, Find All, Find Next from hit to hit and
// through the whole text) on this ASCII text and on one of the same shape in Cyrillic letters,
// against the component's plain search doing the same in the bare editor.
// Each is timed until the message queue is idle, against the same editor calls on a bare
// editor (same text and settings, every modification reported to a parent that handles
// nothing) in the same run.
#include <Scintilla.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "base/modal.h"
#include "bench_support.h"
#include "documents/open_save.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "search/find_all.h"
#include "search/find_panel.h"
#include "search/find_replace.h"
#include "ui/commands.h"
#include "ui/layout.h"
#include "ui/main_window.h"

namespace {

constexpr size_t FileBytes = 4194304;
constexpr int LineBytes = 38;  // with CR LF
constexpr int Hits = 20000;
constexpr int Repeats = 3;

// Lines of LineBytes bytes, Hits of them holding `hit`, spread evenly. The rest of a line is
// `words`, its number and `tail`, filled up with `fill` (then dots, to the exact length).
std::string MakeText(const std::string& hit = "alpha ", const std::string& words = "line ",
                     const std::string& tail = " of the text", const std::string& fill = ".") {
    const size_t lines = FileBytes / LineBytes;
    std::string text;
    text.reserve(FileBytes);
    for (size_t i = 0; i < lines; ++i) {
        std::string line = (i + 1) * Hits / lines != i * Hits / lines ? hit : "";
        line += words + std::to_string(i) + tail;
        while (line.size() + fill.size() <= LineBytes - 2) line += fill;
        line.resize(LineBytes - 2, '.');
        text += line + "\r\n";
    }
    return text;
}

LRESULT Send(HWND editor, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(editor, message, wParam, lParam);
}

// Changes the bare editor reported for the operation last run.
int BareChanges = 0;

LRESULT CALLBACK BareParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        const auto& n = *reinterpret_cast<const SCNotification*>(lParam);
        if (n.nmhdr.code == SCN_MODIFIED && (n.modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT))) ++BareChanges;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A Scintilla editor of the program editor's size and settings, alone in a plain window.
HWND MakeBareEditor(HWND program, const std::string& text) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = BareParentProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"BulkEditBenchBare";
    RegisterClassW(&wc);
    RECT area{};
    GetClientRect(program, &area);
    HWND parent = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, area.right + 100,
                                  area.bottom + 100, nullptr, nullptr, wc.hInstance, nullptr);
    HWND bare = CreateWindowExW(0, L"Scintilla", L"", WS_CHILD | WS_VISIBLE, 0, 0, area.right, area.bottom, parent,
                                nullptr, wc.hInstance, nullptr);
    ShowWindow(parent, SW_SHOWNOACTIVATE);
    const std::pair<UINT, UINT> settings[] = {
        {SCI_GETCODEPAGE, SCI_SETCODEPAGE},         {SCI_GETTABWIDTH, SCI_SETTABWIDTH},
        {SCI_GETUSETABS, SCI_SETUSETABS},           {SCI_GETINDENT, SCI_SETINDENT},
        {SCI_GETTABINDENTS, SCI_SETTABINDENTS},     {SCI_GETWRAPMODE, SCI_SETWRAPMODE},
        {SCI_GETEOLMODE, SCI_SETEOLMODE},           {SCI_GETMODEVENTMASK, SCI_SETMODEVENTMASK},
        {SCI_GETMULTIPLESELECTION, SCI_SETMULTIPLESELECTION},
        {SCI_GETADDITIONALSELECTIONTYPING, SCI_SETADDITIONALSELECTIONTYPING},
        {SCI_GETMULTIPASTE, SCI_SETMULTIPASTE},
    };
    for (const auto& [get, set] : settings) Send(bare, set, static_cast<WPARAM>(Send(program, get)));
    Send(bare, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    Send(bare, SCI_EMPTYUNDOBUFFER);
    Send(bare, SCI_SETSAVEPOINT);
    return bare;
}

// Replace All with the editor calls the program makes: every match of the unchanged text
// (each checked to start a character and read back), then the replacements from the last one
// back, in one undo step without redrawing.
void BareReplaceAll(HWND bare, const char* needle, const char* replacement) {
    Send(bare, SCI_BEGINUNDOACTION);
    Send(bare, WM_SETREDRAW, FALSE);
    std::vector<std::pair<LRESULT, LRESULT>> plan;
    const LRESULT length = Send(bare, SCI_GETLENGTH);
    for (LRESULT next = 0; next < length;) {
        Send(bare, SCI_SETSEARCHFLAGS, SCFIND_MATCHCASE);
        Send(bare, SCI_SETTARGETRANGE, static_cast<WPARAM>(next), length);
        const LRESULT hit = Send(bare, SCI_SEARCHINTARGET, strlen(needle), reinterpret_cast<LPARAM>(needle));
        if (hit < 0) break;
        next = Send(bare, SCI_GETTARGETEND);
        Send(bare, SCI_GETCHARAT, static_cast<WPARAM>(hit));
        std::string matched(static_cast<size_t>(next - hit) + 1, '\0');
        Sci_TextRangeFull range{{hit, next}, matched.data()};
        Send(bare, SCI_GETTEXTRANGEFULL, 0, reinterpret_cast<LPARAM>(&range));
        plan.emplace_back(hit, next);
    }
    for (auto it = plan.rbegin(); it != plan.rend(); ++it) {
        Send(bare, SCI_SETTARGETRANGE, static_cast<WPARAM>(it->first), it->second);
        Send(bare, SCI_REPLACETARGET, strlen(replacement), reinterpret_cast<LPARAM>(replacement));
    }
    Send(bare, WM_SETREDRAW, TRUE);
    Send(bare, SCI_ENDUNDOACTION);
    InvalidateRect(bare, nullptr, TRUE);
}

// Every match of a plain needle, as Find All looks for them.
void BareFindAll(HWND bare, const char* needle) {
    const LRESULT length = Send(bare, SCI_GETLENGTH);
    for (LRESULT next = 0; next < length;) {
        Send(bare, SCI_SETSEARCHFLAGS, SCFIND_MATCHCASE);
        Send(bare, SCI_SETTARGETRANGE, static_cast<WPARAM>(next), length);
        const LRESULT hit = Send(bare, SCI_SEARCHINTARGET, strlen(needle), reinterpret_cast<LPARAM>(needle));
        if (hit < 0) break;
        const LRESULT line = Send(bare, SCI_LINEFROMPOSITION, static_cast<WPARAM>(hit));
        Send(bare, SCI_GETLINE, static_cast<WPARAM>(line));
        next = Send(bare, SCI_POSITIONFROMLINE, static_cast<WPARAM>(line + 1));
        if (next <= hit) break;
    }
}

// `times` plain searches, each from the end of the hit before.
void BareFindNext(HWND bare, const char* needle, int times) {
    const LRESULT length = Send(bare, SCI_GETLENGTH);
    LRESULT from = 0;
    for (int i = 0; i < times; ++i) {
        Send(bare, SCI_SETSEARCHFLAGS, SCFIND_MATCHCASE);
        Send(bare, SCI_SETTARGETRANGE, static_cast<WPARAM>(from), length);
        if (Send(bare, SCI_SEARCHINTARGET, strlen(needle), reinterpret_cast<LPARAM>(needle)) < 0) break;
        from = Send(bare, SCI_GETTARGETEND);
    }
}

// `times` plain searches back from the end, each from the start of the hit before.
void BareFindPrevious(HWND bare, const char* needle, int times) {
    LRESULT from = Send(bare, SCI_GETLENGTH);
    for (int i = 0; i < times; ++i) {
        Send(bare, SCI_SETSEARCHFLAGS, SCFIND_MATCHCASE);
        Send(bare, SCI_SETTARGETRANGE, static_cast<WPARAM>(from), 0);
        const LRESULT hit = Send(bare, SCI_SEARCHINTARGET, strlen(needle), reinterpret_cast<LPARAM>(needle));
        if (hit < 0) break;
        from = hit;
    }
}

// Seconds from the call until every message it caused was handled.
double Timed(const std::function<void()>& run) {
    return BestSeconds(1, [&] {
        run();
        Pump();
    });
}

uint64_t Fingerprint(HWND editor) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(Send(editor, SCI_GETCHARACTERPOINTER));
    const LRESULT length = Send(editor, SCI_GETLENGTH);
    uint64_t hash = 1469598103934665603ull;
    for (LRESULT i = 0; i < length; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

struct Operation {
    const char* Name;
    std::function<void()> Program, Bare;
};

}  // namespace

int wmain() {
    Scintilla_RegisterClasses(GetModuleHandleW(nullptr));
    RegisterApplicationWindowClasses(GetModuleHandleW(nullptr));
    Modal().MessageBox = [](HWND, const std::wstring&, const std::wstring&, UINT) { return IDNO; };
    const std::wstring path = BenchTempFolder() + L"\\bulk_edit.txt";
    const std::string text = MakeText();
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);

    UiIni.OutlineVisible = 1;
    UiIni.FindMatchCase = 1;
    UiIni.FindWholeWord = 0;
    UiIni.FindRegex = 0;
    UiIni.FindPreserveCase = 0;
    HWND window = CreateMainWindow(GetModuleHandleW(nullptr));
    SetWindowPos(window, nullptr, 0, 0, 1200, 800, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    CreateDeferredWindows(window);
    OpenFileInTab(path);
    LayoutMainWindow();
    Pump();
    DocumentTab* tab = ActiveTab();
    HWND editor = tab ? tab->Editor : nullptr;
    if (!editor || tab->LargeFile || Send(editor, SCI_GETLENGTH) != static_cast<LRESULT>(text.size())) {
        std::printf("could not open the file as an ordinary document\n");
        return 1;
    }
    // The fields Replace All reads. The panel lists the matches after a replacement: with the
    // case matched, none are left.
    ShowFindPanel(1);
    SetWindowTextW(FindEdit, L"alpha");
    SetWindowTextW(ReplaceEdit, L"ALPHA");
    for (DWORD start = GetTickCount(); GetTickCount() - start < 2 * FindIncrementalDelayMs;) {
        Pump();
        Sleep(10);
    }
    // Edit commands act on the field that has the focus: the user's is in the text.
    SetFocus(editor);
    HWND bare = MakeBareEditor(editor, text);
    Pump();
    std::printf("%zu bytes, %lld lines, %d hits\n", text.size(), static_cast<long long>(Send(editor, SCI_GETLINECOUNT)),
                Hits);

    const Operation operations[] = {
        {"line ends to LF", [] { ExecuteCommand(CmdEolLf); },
         [bare] {
             Send(bare, SCI_SETEOLMODE, SC_EOL_LF);
             Send(bare, SCI_CONVERTEOLS, SC_EOL_LF);
         }},
        {"indent every line",
         [] {
             ExecuteCommand(CmdSelectAll);
             ExecuteCommand(CmdIndent);
         },
         [bare] {
             Send(bare, SCI_SELECTALL);
             Send(bare, SCI_TAB);
         }},
        {"Replace All, 20000 hits", [] { ReplaceAll(); }, [bare] { BareReplaceAll(bare, "alpha", "ALPHA"); }},
    };
    const uint64_t original = Fingerprint(editor);
    bool same = true;
    for (const Operation& op : operations) {
        double program = 1e30, baseline = 1e30, programUndo = 1e30, baselineUndo = 1e30;
        int changes = 0;
        for (int r = 0; r < Repeats; ++r) {
            BareChanges = 0;
            baseline = std::min(baseline, Timed(op.Bare));
            changes = BareChanges;
            baselineUndo = std::min(baselineUndo, Timed([bare] { Send(bare, SCI_UNDO); }));
            program = std::min(program, Timed(op.Program));
            same = same && Fingerprint(editor) != original;
            programUndo = std::min(programUndo, Timed([] { ExecuteCommand(CmdUndo); }));
            same = same && Fingerprint(editor) == original && Fingerprint(bare) == original;
        }
        std::printf("%s: %d changes\n", op.Name, changes);
        ReportRatio(op.Name, "ms", program * 1000, baseline * 1000, "<= 1.5");
        ReportRatio(std::string(op.Name) + ", undo", "ms", programUndo * 1000, baselineUndo * 1000, "<= 1.5");
    }
    // Carets at the ends of 20,000 lines, then one character typed at all of them and undone.
    // The baseline adds one caret per line, which the editor makes quadratic.
    constexpr int SplitLines = 20000;
    double split = 1e30, bareSplit = 1e30, typing = 1e30, bareTyping = 1e30, typingUndo = 1e30, bareUndo = 1e30;
    for (int r = 0; r < Repeats; ++r) {
        Send(editor, SCI_SETSEL, 0, Send(editor, SCI_POSITIONFROMLINE, SplitLines));
        split = std::min(split, Timed([] { ExecuteCommand(CmdSplitSelectionIntoLines); }));
        same = same && Send(editor, SCI_GETSELECTIONS) == SplitLines;
        typing = std::min(typing, Timed([editor] { SendMessageW(editor, WM_CHAR, 'x', 1); }));
        typingUndo = std::min(typingUndo, Timed([] { ExecuteCommand(CmdUndo); }));
        Send(editor, SCI_SETEMPTYSELECTION, 0);
        bareSplit = std::min(bareSplit, Timed([bare] {
            Send(bare, SCI_SETSELECTION, Send(bare, SCI_GETLINEENDPOSITION, 0), Send(bare, SCI_GETLINEENDPOSITION, 0));
            for (int line = 1; line < SplitLines; ++line) {
                const LRESULT at = Send(bare, SCI_GETLINEENDPOSITION, line);
                Send(bare, SCI_ADDSELECTION, at, at);
            }
        }));
        bareTyping = std::min(bareTyping, Timed([bare] { SendMessageW(bare, WM_CHAR, 'x', 1); }));
        bareUndo = std::min(bareUndo, Timed([bare] { Send(bare, SCI_UNDO); }));
        Send(bare, SCI_SETEMPTYSELECTION, 0);
        same = same && Fingerprint(editor) == original && Fingerprint(bare) == original;
    }
    ReportRatio("carets at 20000 line ends (vs one added per line)", "ms", split * 1000, bareSplit * 1000, "<= 1.5");
    ReportRatio("typing at 20000 carets", "ms", typing * 1000, bareTyping * 1000, "<= 1.5");
    ReportRatio("typing at 20000 carets, undo", "ms", typingUndo * 1000, bareUndo * 1000, "<= 1.5");

    // Regular expressions, on this text and on one of Cyrillic words (two bytes a letter).
    UiIni.FindRegex = 1;
    UiIni.FindAllOpenFiles = 0;
    const std::wstring cyrillicPath = BenchTempFolder() + L"\\bulk_edit_cyrillic.txt";
    struct RegexText {
        const char* Name;
        HWND Editor, Bare;
        const wchar_t* Search;  // one group
        const wchar_t* Replacement;
        const char* Plain;  // what the search finds, as plain text
        const char* PlainReplacement;
        const wchar_t* Last;  // matches the last line only
        const char* PlainLast;
    };
    std::vector<RegexText> regexTexts = {{"ASCII", editor, bare, L"al\\(ph\\)a", L"AL$1A", "alpha", "ALPHA",
                                          L"e 110375 o", "e 110375 o"}};
    const std::string cyrillic = MakeText("\xD0\xB0\xD0\xBB\xD1\x8C\xD1\x84\xD0\xB0 ",  // альфа
                                          "\xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB0 ",  // строка
                                          " \xD0\xB6\xD0\xB6", "\xD0\xB6");                  // ж
    file = CreateFileW(cyrillicPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    WriteFile(file, cyrillic.data(), static_cast<DWORD>(cyrillic.size()), &written, nullptr);
    CloseHandle(file);
    OpenFileInTab(cyrillicPath);
    Pump();
    DocumentTab* cyrillicTab = ActiveTab();
    // (Opening it may have moved the tabs: `tab` is not used from here on.)
    if (cyrillicTab && cyrillicTab->Editor != editor && !cyrillicTab->LargeFile && cyrillicTab->Editor) {
        HWND cyrillicBare = MakeBareEditor(cyrillicTab->Editor, cyrillic);
        regexTexts.push_back({"Cyrillic", cyrillicTab->Editor, cyrillicBare,
                              L"\u0430\u043b\\(\u044c\u0444\\)\u0430", L"\u0410\u041b$1\u0410",
                              "\xD0\xB0\xD0\xBB\xD1\x8C\xD1\x84\xD0\xB0", "\xD0\x90\xD0\x9B\xD1\x8C\xD1\x84\xD0\x90",
                              L"\u0430 110375 \u0436", "\xD0\xB0 110375 \xD0\xB6"});
    } else {
        std::printf("could not open the Cyrillic file as an ordinary document\n");
        same = false;
    }
    constexpr int FindNextTimes = 1000;
    for (const RegexText& r : regexTexts) {
        for (size_t t = 0; t < DocumentTabs.size(); ++t)
            if (DocumentTabs[t].Editor == r.Editor) ActivateTab(static_cast<int>(t));
        SetFocus(r.Editor);
        Pump();
        const uint64_t before = Fingerprint(r.Editor);
        SetWindowTextW(FindEdit, r.Search);
        SetWindowTextW(ReplaceEdit, r.Replacement);
        double replace = 1e30, bareReplace = 1e30, undo = 1e30, bareUndo = 1e30, findAll = 1e30, bareFindAll = 1e30;
        double next = 1e30, bareNext = 1e30, through = 1e30, bareThrough = 1e30, previous = 1e30,
               barePrevious = 1e30;
        size_t hits = 0;
        for (int rep = 0; rep < Repeats; ++rep) {
            bareReplace = std::min(bareReplace, Timed([&] { BareReplaceAll(r.Bare, r.Plain, r.PlainReplacement); }));
            bareUndo = std::min(bareUndo, Timed([&] { Send(r.Bare, SCI_UNDO); }));
            replace = std::min(replace, Timed([] { ReplaceAll(); }));
            same = same && Fingerprint(r.Editor) != before;
            undo = std::min(undo, Timed([] { ExecuteCommand(CmdUndo); }));
            same = same && Fingerprint(r.Editor) == before && Fingerprint(r.Bare) == before;
            bareFindAll = std::min(bareFindAll, Timed([&] { BareFindAll(r.Bare, r.Plain); }));
            findAll = std::min(findAll, Timed([] { RunFindAll(); }));
            hits = FindHits.size();
            bareNext = std::min(bareNext, Timed([&] { BareFindNext(r.Bare, r.Plain, FindNextTimes); }));
            next = std::min(next, Timed([&] {
                Send(r.Editor, SCI_SETSEL, 0, 0);
                for (int i = 0; i < FindNextTimes; ++i) FindNext(r.Editor, r.Search, CurrentSearchFlags(), 1);
            }));
            same = same && Send(r.Editor, SCI_GETSELECTIONSTART) > 0;
            barePrevious = std::min(barePrevious, Timed([&] { BareFindPrevious(r.Bare, r.Plain, FindNextTimes); }));
            previous = std::min(previous, Timed([&] {
                const LRESULT end = Send(r.Editor, SCI_GETLENGTH);
                Send(r.Editor, SCI_SETSEL, static_cast<WPARAM>(end), end);
                for (int i = 0; i < FindNextTimes; ++i) FindNext(r.Editor, r.Search, CurrentSearchFlags(), 0);
            }));
            same = same && Send(r.Editor, SCI_GETSELECTIONSTART) < static_cast<LRESULT>(FileBytes);
            bareThrough = std::min(bareThrough, Timed([&] { BareFindNext(r.Bare, r.PlainLast, 1); }));
            through = std::min(through, Timed([&] {
                Send(r.Editor, SCI_SETSEL, 0, 0);
                FindNext(r.Editor, r.Last, CurrentSearchFlags(), 1);
            }));
            same = same && Send(r.Editor, SCI_GETSELECTIONSTART) > static_cast<LRESULT>(FileBytes - LineBytes * 2);
        }
        std::printf("regex on %s text: Find All listed %zu lines\n", r.Name, hits);
        same = same && hits == std::min<size_t>(Hits, FindHitLimit);
        const std::string name = std::string(" (regex, ") + r.Name + ")";
        ReportRatio("Replace All" + name, "ms", replace * 1000, bareReplace * 1000, "<= 1.5 of before");
        ReportRatio("Replace All, undo" + name, "ms", undo * 1000, bareUndo * 1000, "<= 1.5");
        ReportRatio("Find All" + name, "ms", findAll * 1000, bareFindAll * 1000, "<= 1.5 of before");
        ReportRatio("Find Next x1000" + name, "ms", next * 1000, bareNext * 1000, "<= 1.5 of before");
        ReportRatio("Find Previous x1000" + name, "ms", previous * 1000, barePrevious * 1000, "<= 1.5");
        ReportRatio("Find Next through the text" + name, "ms", through * 1000, bareThrough * 1000, "<= 1.5 of before");
    }
    UiIni.FindRegex = 0;

    // A plain search without Match case in a file over 8 MiB held in its code page (cp1252): the
    // program folds its letters beyond ASCII; the bare editor matches the bytes of one case.
    const std::wstring codePagePath = BenchTempFolder() + L"\\bulk_edit_cp1252.txt";
    std::string codePageText;
    while (codePageText.size() < 9 * 1048576) codePageText += MakeText("\x9Cuvre ", "na\xEFve ");
    file = CreateFileW(codePagePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    WriteFile(file, codePageText.data(), static_cast<DWORD>(codePageText.size()), &written, nullptr);
    CloseHandle(file);
    OpenFileInTab(codePagePath);
    Pump();
    DocumentTab* codePageTab = ActiveTab();
    if (codePageTab && codePageTab->LargeFile && codePageTab->LargeFileCodePage && codePageTab->Editor) {
        HWND cpEditor = codePageTab->Editor;
        HWND cpBare = MakeBareEditor(cpEditor, codePageText);
        UiIni.FindMatchCase = 0;
        SetFocus(cpEditor);
        SetWindowTextW(FindEdit, L"\u0153uvre");
        SetWindowTextW(ReplaceEdit, L"opus");
        double replace = 1e30, bareReplace = 1e30, next = 1e30, bareNext = 1e30, previous = 1e30, barePrevious = 1e30;
        for (int rep = 0; rep < Repeats; ++rep) {
            bareNext = std::min(bareNext, Timed([&] { BareFindNext(cpBare, "\x9Cuvre", FindNextTimes); }));
            next = std::min(next, Timed([&] {
                Send(cpEditor, SCI_SETSEL, 0, 0);
                for (int i = 0; i < FindNextTimes; ++i) FindNext(cpEditor, L"\u0153uvre", CurrentSearchFlags(), 1);
            }));
            same = same && Send(cpEditor, SCI_GETSELECTIONSTART) > 0;
            barePrevious = std::min(barePrevious, Timed([&] { BareFindPrevious(cpBare, "\x9Cuvre", FindNextTimes); }));
            previous = std::min(previous, Timed([&] {
                const LRESULT end = Send(cpEditor, SCI_GETLENGTH);
                Send(cpEditor, SCI_SETSEL, static_cast<WPARAM>(end), end);
                for (int i = 0; i < FindNextTimes; ++i) FindNext(cpEditor, L"\u0153uvre", CurrentSearchFlags(), 0);
            }));
            bareReplace = std::min(bareReplace, Timed([&] { BareReplaceAll(cpBare, "\x9Cuvre", "opus"); }));
            Send(cpBare, SCI_UNDO);
            replace = std::min(replace, Timed([] { ReplaceAll(); }));
            same = same && Send(cpEditor, SCI_CANUNDO);
            ExecuteCommand(CmdUndo);
        }
        const std::string name = " (plain, no case, 9 MiB in cp1252)";
        ReportRatio("Replace All" + name, "ms", replace * 1000, bareReplace * 1000, "<= 1.5 of before");
        ReportRatio("Find Next x1000" + name, "ms", next * 1000, bareNext * 1000, "<= 1.5 of before");
        ReportRatio("Find Previous x1000" + name, "ms", previous * 1000, barePrevious * 1000, "<= 1.5 of before");
    } else {
        std::printf("could not open the cp1252 file as a large file in its code page\n");
        same = false;
    }

    if (!same) std::printf("the program's text did not change and come back as expected\n");
    for (DocumentTab& open : DocumentTabs) open.Modified = 0;
    DestroyWindow(window);
    DeleteFileW(path.c_str());
    DeleteFileW(cyrillicPath.c_str());
    DeleteFileW(codePagePath.c_str());
    return same ? 0 : 1;
}
