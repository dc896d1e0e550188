// Commands that change a whole 4 MiB document (about 110,000 lines) in the real main window:
// line-end conversion, indenting every line, Replace All with 20,000 hits, and undoing each;
// then carets at the ends of 20,000 lines, typing at all of them and undoing that.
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

// Lines of LineBytes bytes, Hits of them holding "alpha", spread evenly.
std::string MakeText() {
    const size_t lines = FileBytes / LineBytes;
    std::string text;
    text.reserve(FileBytes);
    for (size_t i = 0; i < lines; ++i) {
        std::string line = (i + 1) * Hits / lines != i * Hits / lines ? "alpha " : "";
        line += "line " + std::to_string(i) + " of the text";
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
    if (!same) std::printf("the program's text did not change and come back as expected\n");
    tab->Modified = 0;
    DestroyWindow(window);
    DeleteFileW(path.c_str());
    return same ? 0 : 1;
}
