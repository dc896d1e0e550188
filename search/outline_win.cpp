// Rebuilds the outline from the active tab's editor.
#include <Scintilla.h>

#include "documents/large_file.h"
#include "documents/scintilla_call.h"
#include "documents/tabs.h"
#include "search/outline.h"

// Hex view and texts over OutlineMaxTextBytes are not parsed.
bool ShouldParseOutline(HWND editor, const DocumentTab* tab, long long textLength) {
    return editor && tab && !tab->Hex.Shown && textLength <= OutlineMaxTextBytes;
}

// The editor and language are recorded, and the caret row reset, even when parsing is skipped. In
// that case the outline holds no rows for the tab.
void BuildOutline(HWND editor) {
    OutlineCaretRow = -1;
    const DocumentTab* tab = ActiveTab();
    OutlineParsedEditor = tab ? tab->Editor : nullptr;
    OutlineParsedLanguage = tab ? tab->Language : 0;
    std::vector<OutlineEntry> rows;
    if (editor && tab) {
        const long long length = (long long)Sci(editor, SCI_GETLENGTH, 0, 0);
        if (ShouldParseOutline(editor, tab, length)) rows = ExtractOutline(HeldEditorTextW(editor), OutlineParsedLanguage);
    }
    OutlineEntries = std::move(rows);
}
