// Reading and writing an editor's text through Scintilla's messages.
#include "documents/tabs.h"

#include <cstring>
#include <Scintilla.h>

#include "documents/editor_regex.h"
#include "documents/encoding.h"
#include "documents/large_file.h"
#include "documents/scintilla_call.h"

static intptr_t EditorLength(HWND editor) {
    return editor ? static_cast<intptr_t>(Sci(editor, SCI_GETLENGTH, 0, 0)) : 0;
}

std::wstring GetEditorTextW(HWND editor) {
    const intptr_t n = EditorLength(editor);
    if (n <= 0) return std::wstring();
    const std::string bytes = GetEditorTextUtf8(editor);
    return Utf8BytesToUtf16(bytes.data(), bytes.size());
}

void SetEditorTextW(HWND editor, const std::wstring& text) { SetEditorTextUtf8(editor, Utf16ToUtf8(text)); }

void SetEditorTextUtf8(HWND editor, const std::string& bytes) {
    if (!editor) return;
    if (bytes.find('\0') == std::string::npos) {
        Sci(editor, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(bytes.c_str()));
        return;
    }
    // SCI_SETTEXT stops at the first NUL; replacing the whole document takes a length.
    Sci(editor, SCI_TARGETWHOLEDOCUMENT, 0, 0);
    Sci(editor, SCI_REPLACETARGET, bytes.size(), reinterpret_cast<LPARAM>(bytes.data()));
    Sci(editor, SCI_SETEMPTYSELECTION, 0, 0);
}

std::wstring SavedDocumentText::Text() const { return Utf8BytesToUtf16(Utf8.data(), Utf8.size()); }

std::string GetEditorTextUtf8(HWND editor) {
    const intptr_t n = EditorLength(editor);
    if (n <= 0) return std::string();
    std::string bytes(static_cast<size_t>(n) + 1, '\0');
    Sci(editor, SCI_GETTEXT, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(bytes.data()));
    bytes.resize(static_cast<size_t>(n));
    return bytes;
}

std::string GetEditorRangeUtf8(HWND editor, intptr_t from, intptr_t to) {
    const intptr_t length = EditorLength(editor);
    if (from < 0) from = 0;
    if (to > length) to = length;
    if (from >= to) return std::string();
    std::string bytes(static_cast<size_t>(to - from) + 1, '\0');
    Sci_TextRangeFull range{};
    range.chrg.cpMin = from;
    range.chrg.cpMax = to;
    range.lpstrText = bytes.data();
    Sci(editor, SCI_GETTEXTRANGEFULL, 0, reinterpret_cast<LPARAM>(&range));
    bytes.resize(static_cast<size_t>(to - from));
    return bytes;
}

intptr_t SearchInTarget(HWND editor, const char* needle, intptr_t from, intptr_t to, int flags) {
    if (!editor || !needle) return -1;
    // A large file held in the system code page is read in it by the regular expressions.
    const EditorRegexCodePage codePage((flags & SCFIND_REGEXP) ? HeldCodePage(editor) : 0);
    Sci(editor, SCI_SETSEARCHFLAGS, static_cast<WPARAM>(flags), 0);
    Sci(editor, SCI_SETTARGETRANGE, static_cast<WPARAM>(from), static_cast<LPARAM>(to));
    return static_cast<intptr_t>(
        Sci(editor, SCI_SEARCHINTARGET, strlen(needle), reinterpret_cast<LPARAM>(needle)));
}

intptr_t SearchEditorText(HWND editor, const std::string& text, intptr_t from, intptr_t to, int flags) {
    // The component takes a code page's bytes for UTF-8 and would fold and split words in them
    // as such: a plain text is looked for as an expression, which reads the code page.
    const unsigned codePage = HeldCodePage(editor);
    if (!codePage || codePage == CP_UTF8 || (flags & SCFIND_REGEXP))
        return SearchInTarget(editor, text.c_str(), from, to, flags);
    const std::string expression = Utf16ToUtf8(EditorRegexForText(Utf8BytesToUtf16(text.data(), text.size())));
    return SearchInTarget(editor, expression.c_str(), from, to, flags | SCFIND_REGEXP);
}
