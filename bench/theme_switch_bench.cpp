// Theme and colour-scheme switching with 30 open 1 MB tabs, against re-setting the same
// text into 30 plain editors in the same run.
#include <Scintilla.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "documents/document_tab.h"
#include "documents/tabs.h"
#include "editor/editor_config.h"
#include "editor/languages.h"
#include "ui/themes.h"

namespace {

// The same tab count serves the program and the baseline, so both sides handle the same 30 MB of
// text.
constexpr int TabCount = 30;
constexpr size_t TextBytes = 1 << 20;

// Appends whole copies of the block while another still fits, then pads with 'x' so the text is
// exactly TextBytes long.
std::string MakeSourceText() {
    const std::string block =
        "// A comment line describing the function below\n"
        "static int Compute(const std::vector<int>& values, size_t limit) {\n"
        "    int total = 0;\n"
        "    for (size_t i = 0; i < values.size() && i < limit; ++i) total += values[i] * 42;\n"
        "    return total > 0 ? total : -1; /* done */\n"
        "}\n";
    std::string text;
    while (text.size() + block.size() <= TextBytes) text += block;
    text.append(TextBytes - text.size(), 'x');
    return text;
}

// Only the visible editor paints; the hidden ones stand for background tabs.
HWND NewEditor(bool visible) {
    return CreateWindowExW(0, L"Scintilla", L"", WS_POPUP | (visible ? WS_VISIBLE : 0), 0, 0, 900, 700, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

int wmain() {
    Scintilla_RegisterClasses(GetModuleHandleW(nullptr));
    const std::string text = MakeSourceText();
    const int languages[] = {LangCpp, LangPython, LangJsTs, LangJson, LangHtml, LangRust};

    // The program: 30 tabs, the first one shown (as the active tab is), all styled.
    for (int i = 0; i < TabCount; ++i) {
        DocumentTab tab;
        tab.Editor = NewEditor(i == 0);
        // Cycling through six languages spreads the styling work over several lexers instead of
        // one.
        tab.Language = languages[i % 6];
        SendMessageW(tab.Editor, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        ConfigureEditorView(tab.Editor);
        ApplyLanguageStyles(tab.Editor, tab.Language);
        DocumentTabs.push_back(std::move(tab));
    }
    // Painting and pumping once before timing keeps the first repaint out of the first measured
    // switch.
    ActiveTabIndex = 0;
    UpdateWindow(DocumentTabs[0].Editor);
    Pump();

    int step = 0;
    const int switches = 10;
    // The time is divided by switches, which gives the cost of one switch.
    const double program = BestSeconds(3, [&] {
        for (int k = 0; k < switches; ++k) {
            ++step;
            // Step keeps rising across the timed runs, so each switch selects the next theme and
            // scheme, wrapping at their counts.
            UiIni.CurrentUiTheme = step % UiThemeCount;
            UiIni.CurrentColorScheme = step % ColorSchemeCount;
            ApplyThemeColors();
            UpdateWindow(DocumentTabs[0].Editor);  // the shown editor repaints in the new colours
            Pump();
        }
    }) / switches;

    // The baseline: the same text set again into 30 plain editors, the first one shown.
    std::vector<HWND> plain;
    // The plain editors are created outside the timing, so only setting the text and repainting
    // are measured.
    for (int i = 0; i < TabCount; ++i) plain.push_back(NewEditor(i == 0));
    const int rounds = 3;
    const double baseline = BestSeconds(3, [&] {
        for (int k = 0; k < rounds; ++k) {
            for (HWND e : plain) SendMessageW(e, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
            UpdateWindow(plain[0]);
            Pump();
        }
    }) / rounds;

    // The target "<= 1.0" asks that one switch cost no more than setting the text again into all
    // 30 editors.
    ReportRatio("theme+scheme switch, 30 tabs of 1 MB", "ms", program * 1000, baseline * 1000, "<= 1.0");

    for (HWND e : plain) DestroyWindow(e);
    for (DocumentTab& tab : DocumentTabs) DestroyWindow(tab.Editor);
    DocumentTabs.clear();
    return 0;
}
