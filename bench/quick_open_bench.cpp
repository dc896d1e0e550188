// Quick open: filtering 50,000 file names per keystroke, against a plain case-sensitive
// substring test of the same names; and go to symbol over a 16 MiB source text, against one
// pass of the same PCRE2 pattern over the whole text (each search going on from the last match);
// and one keystroke of go to symbol on an editor holding that text, against fetching its text.
#include <cstdio>
#include <string>
#include <vector>

#include <Scintilla.h>

#include "bench_support.h"
#include "documents/document_tab.h"
#include "documents/encoding.h"
#include "documents/tabs.h"
#include "editor/languages.h"
#include "search/quick_open.h"
#include "search/text_regex.h"

namespace {

std::vector<std::wstring> MakeFileNames(size_t count) {
    const wchar_t* stems[] = {L"handler", L"main", L"widget", L"Parser", L"render_pass", L"config", L"README",
                              L"test_utils", L"QuickOpen", L"layout"};
    const wchar_t* extensions[] = {L".cpp", L".h", L".py", L".md", L".json", L".rs", L".go", L".txt"};
    std::vector<std::wstring> names;
    names.reserve(count);
    for (size_t k = 0; k < count; ++k)
        names.push_back(std::wstring(stems[k % 10]) + L"_" + std::to_wstring(k * 7919 % 100000) + extensions[k % 8]);
    return names;
}

std::wstring MakeSourceText(size_t bytes) {
    const std::wstring block =
        L"// A comment line describing the function below, with print(value) in it\r\n"
        L"static int Compute(const std::vector<int>& values, size_t limit) {\r\n"
        L"    int total = 0;\r\n"
        L"    for (size_t i = 0; i < values.size() && i < limit; ++i) total += values[i] * 42;\r\n"
        L"    if (total > 100) { call(total); }\r\n"
        L"    return total > 0 ? total : -1; /* done */\r\n"
        L"}\r\n"
        L"class Widget : public Base {\r\n"
        L"def handle(self, event):\r\n"
        L"    const result = await fetch(url, { method: 'GET' });\r\n";
    std::wstring text;
    text.reserve(bytes + block.size());
    while (text.size() < bytes) text += block;
    text.resize(bytes);
    return text;
}

}  // namespace

int wmain() {
    // ---- Go to file: one keystroke filters every name.
    const std::vector<std::wstring> names = MakeFileNames(50000);
    const wchar_t* typed[] = {L"h", L"ha", L"han", L"hand", L"handl", L"handle", L"handler", L"handler_9"};
    const int keystrokes = static_cast<int>(sizeof(typed) / sizeof(typed[0]));
    size_t kept = 0;
    const double filter = BestSeconds(5, [&] {
        for (const wchar_t* query : typed) {
            const std::wstring folded = FoldAscii(query);
            for (const std::wstring& name : names) kept += ClassifyFileName(name, folded) != 0;
        }
    }) / keystrokes;
    const double plainFind = BestSeconds(5, [&] {
        for (const wchar_t* query : typed) {
            for (const std::wstring& name : names) kept += name.find(query) != std::wstring::npos;
        }
    }) / keystrokes;
    ReportRatio("go to file, 50,000 names, per keystroke", "ms", filter * 1000, plainFind * 1000, "program < 16 ms");

    // ---- Go to symbol over 16 MiB.
    const std::wstring text = MakeSourceText(16u << 20);
    size_t symbols = 0;
    const double program = BestSeconds(3, [&] { symbols = FindSymbols(text, L"").size(); });
    TextRegexPtr regex = CompileTextRegex(
        L"(?:class|struct|interface|enum|namespace|def|function|func|fn|void|int|bool|float|double|string|char|"
        L"auto|var|let|const|public|private|protected|static|async|inline|virtual|unsigned|long|short)"
        L"\\s+([\\p{L}_][\\p{L}\\p{M}\\p{N}_]*)\\s*[({<]",
        false);
    size_t matches = 0;
    const double pass = BestSeconds(3, [&] {
        matches = 0;
        TextRegexMatch match;
        size_t from = 0;
        while (SearchTextRegex(*regex, text, from, &match) == TextRegexResult::Match) {
            ++matches;
            from = match.end() > from ? match.end() : from + 1;
        }
    });
    ReportRatio("go to symbol, 16 MiB source", "ms", program * 1000, pass * 1000, "<= 1.5");

    // ---- A keystroke of go to symbol on a real editor: the text is fetched anew each time.
    Scintilla_RegisterClasses(GetModuleHandleW(nullptr));
    DocumentTab tab;
    tab.Editor = CreateWindowExW(0, L"Scintilla", L"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    const std::string bytes = Utf16ToUtf8(text);
    SendMessageW(tab.Editor, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(bytes.c_str()));
    DocumentTabs.push_back(std::move(tab));
    ActiveTabIndex = 0;
    const double keystroke = BestSeconds(3, [&] { BuildGoToSymbolItems(L"compute"); });
    const double fetch = BestSeconds(3, [&] { symbols += GetEditorTextW(DocumentTabs[0].Editor).size() > 0; });
    ReportRatio("go to symbol keystroke, 16 MiB editor", "ms", keystroke * 1000, fetch * 1000,
                "none; baseline fetches the text");
    // A C file's outline adds the functions whose return type stands on the line above.
    DocumentTabs[0].Language = LangCpp;
    const double cKeystroke = BestSeconds(3, [&] { BuildGoToSymbolItems(L"compute"); });
    ReportRatio("go to symbol keystroke, 16 MiB C editor", "ms", cKeystroke * 1000, keystroke * 1000,
                "none; baseline is the same keystroke in plain text");
    DestroyWindow(DocumentTabs[0].Editor);
    DocumentTabs.clear();
    ActiveTabIndex = -1;
    std::printf("(%zu symbols, %zu pattern matches, %zu names kept)\n", symbols, matches, kept);
    return 0;
}
