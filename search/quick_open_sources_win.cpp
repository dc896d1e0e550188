// The item sources on the program's state: the opened folder's files, the active editor's
// symbols and the text found in the open tabs' editors.
#include <windows.h>
#include "base/paths.h"

#include <Scintilla.h>

#include "base/general_messages.h"
#include "documents/document_events.h"
#include "documents/encoding.h"
#include "documents/large_file.h"
#include "documents/scintilla_call.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "search/quick_open.h"

std::vector<PaletteItem> PaletteItems;
std::vector<PaletteItem> PaletteAllItems;
HWND SymbolRowsEditor = nullptr;

std::vector<std::wstring> CollectGoToFilePaths(const std::wstring& folder, const std::wstring& query) {
    const std::wstring q = FoldAscii(query);
    std::vector<std::wstring> direct, inOrder;
    std::vector<std::wstring> stack{folder};
    int entries = 0;
    // The limits are tested before each folder: a folder once started is read to its end.
    while (!stack.empty() && entries < GoToFileEntryLimit && direct.size() + inOrder.size() < GoToFileMatchLimit) {
        const std::wstring current = std::move(stack.back());
        stack.pop_back();
        // A drive root such as C:\ already ends in a separator; a doubled one would make a path
        // that names an open file differently from its tab.
        const bool separated = !current.empty() && (current.back() == L'\\' || current.back() == L'/');
        const std::wstring prefix = separated ? current : current + L"\\";
        WIN32_FIND_DATAW found;
        // Literal, so a folder whose name ends in a dot or a blank lists its own files.
        HANDLE find = FindFirstFileExW(LongPathForm(prefix + L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                       nullptr, FIND_FIRST_EX_LARGE_FETCH);
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            const wchar_t* name = found.cFileName;
            if ((name[0] == L'.' && name[1] == 0) || (name[0] == L'.' && name[1] == L'.' && name[2] == 0)) continue;
            ++entries;
            std::wstring path = prefix + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                stack.push_back(std::move(path));
                continue;
            }
            switch (ClassifyFileName(name, q)) {
            case 1: direct.push_back(std::move(path)); break;
            case 2: inOrder.push_back(std::move(path)); break;
            default: break;
            }
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    for (std::wstring& path : inOrder) direct.push_back(std::move(path));
    return direct;
}

namespace {

void AddHint(GeneralMessageColumn column) { PaletteItems.push_back({Localized(GeneralMessages, column), PaletteItemHint, L""}); }

}  // namespace

void BuildGoToFileItems(const std::wstring& query) {
    PaletteItems.clear();
    const std::wstring folder = DocumentProjectFolder();
    if (folder.empty()) {
        AddHint(MessageNoFolderHint);
        return;
    }
    for (std::wstring& path : CollectGoToFilePaths(folder, query)) {
        std::wstring label = GoToFileLabel(path);
        PaletteItems.push_back({std::move(label), PaletteItemOpenFile, std::move(path)});
    }
}

void BuildGoToSymbolItems(const std::wstring& query) {
    PaletteItems.clear();
    DocumentTab* tab = ActiveTab();
    SymbolRowsEditor = tab ? tab->Editor : nullptr;
    if (!tab || !tab->Editor) {
        AddHint(MessageNoFolderHint);
        return;
    }
    if (Sci(tab->Editor, SCI_GETLENGTH) > QuickOpenScanLimit) {
        AddHint(MessageNoSymbolsHint);
        return;
    }
    // A large file held in its code page is read in it, so names in its letters are names.
    const std::wstring text = HeldEditorTextW(tab->Editor);
    for (const SymbolRow& row : FindSymbols(text, query, tab->Language))
        PaletteItems.push_back({SymbolLabel(row), PaletteItemGoToLine, std::to_wstring(row.line)});
    if (PaletteItems.empty()) AddHint(MessageNoSymbolsHint);
}

void BuildTextSearchItems(const std::wstring& query) {
    PaletteItems.clear();
    if (query.empty()) {
        AddHint(MessageEnterKeywordsHint);
        return;
    }
    const std::string needle = Utf16ToUtf8(query);
    for (int t = 0; !needle.empty() && t < static_cast<int>(DocumentTabs.size()); ++t) {
        if (PaletteItems.size() >= TextSearchRowLimit) break;
        CollectTextSearchHitsInTab(t, needle);
    }
    if (PaletteItems.empty()) AddHint(MessageNoMatchesHint);
}

void CollectTextSearchHitsInTab(int tabIndex, const std::string& needle) {
    if (tabIndex < 0 || tabIndex >= static_cast<int>(DocumentTabs.size()) || needle.empty()) return;
    HWND editor = DocumentTabs[tabIndex].Editor;
    if (!editor || DocumentTabs[tabIndex].Hex.Shown) return;
    intptr_t end = Sci(editor, SCI_GETLENGTH);
    if (end > QuickOpenScanLimit) end = QuickOpenScanLimit;
    const unsigned codePage = HeldCodePage(editor);
    intptr_t from = 0;
    while (from < end) {
        const intptr_t pos = SearchEditorText(editor, needle, from, end, 0);
        if (pos < 0) break;
        const intptr_t matchEnd = Sci(editor, SCI_GETTARGETEND);
        const intptr_t line = Sci(editor, SCI_LINEFROMPOSITION, static_cast<WPARAM>(pos));
        const intptr_t lineStart = Sci(editor, SCI_POSITIONFROMLINE, static_cast<WPARAM>(line));
        const intptr_t lineEnd = Sci(editor, SCI_GETLINEENDPOSITION, static_cast<WPARAM>(line));
        // Only a window around the match is read: 500 rows of a huge line stay small.
        TextHitWindow window = TextHitWindowFor(lineStart, lineEnd, pos, matchEnd);
        std::wstring text;
        if (codePage) {
            // Cuts between characters of the code page, the bytes read in it.
            if (!IsHeldCharacterBoundary(editor, codePage, window.from)) ++window.from;
            if (!IsHeldCharacterBoundary(editor, codePage, window.to)) --window.to;
            const std::string bytes = GetEditorRangeUtf8(editor, window.from, window.to);
            text = (window.cutBefore ? L"\u2026" : L"") + HeldBytesToText(codePage, bytes.data(), bytes.size()) +
                   (window.cutAfter ? L"\u2026" : L"");
        } else {
            text = TextHitWindowText(window, GetEditorRangeUtf8(editor, window.from, window.to));
        }
        if (!AddTextHit(tabIndex, static_cast<int>(line) + 1, text)) break;
        from = matchEnd;
        if (matchEnd == pos) from += static_cast<intptr_t>(needle.size());
    }
}

bool AddTextHit(int tabIndex, int line, const std::wstring& text) {
    const bool known = tabIndex >= 0 && tabIndex < static_cast<int>(DocumentTabs.size());
    const std::wstring title = known ? DocumentTabs[tabIndex].Title : std::wstring();
    PaletteItems.push_back({TextHitLabel(title, line, text, CurrentSettings.EditorTabWidth), PaletteItemTextHit,
                            FormatTextHitData(tabIndex, line)});
    return PaletteItems.size() < TextSearchRowLimit;
}
