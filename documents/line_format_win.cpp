// The tab's editor takes up the line ends and indentation of the tab's document. Both are
// properties of the editor's document, so the split view showing it follows too.
#include "documents/line_format.h"

#include <Scintilla.h>

#include "documents/document_events.h"
#include "documents/encoding.h"
#include "documents/scintilla_call.h"

namespace {

// The editor's text, contiguous; null when empty.
const char* EditorCharacters(HWND editor, size_t& length) {
    length = static_cast<size_t>(Sci(editor, SCI_GETLENGTH));
    return length ? reinterpret_cast<const char*>(Sci(editor, SCI_GETCHARACTERPOINTER)) : nullptr;
}

}  // namespace

void FollowDocumentLineEnds(DocumentTab& tab) {
    if (!tab.Editor) return;
    int64_t crlf = 0, lf = 0, cr = 0;
    if (tab.Eol == EolMixed) {
        size_t length = 0;
        if (const char* text = EditorCharacters(tab.Editor, length))
            ScanUtf8AndLineEnds(reinterpret_cast<const uint8_t*>(text), length, nullptr, &crlf, &lf, &cr);
    }
    const int kind = NewLineEndKind(tab.Eol, crlf, lf, cr);
    Sci(tab.Editor, SCI_SETEOLMODE, kind == EolLf ? SC_EOL_LF : kind == EolCr ? SC_EOL_CR : SC_EOL_CRLF);
}

int TypedLineEndKind(const DocumentTab& tab) {
    if (!tab.Editor) return tab.Eol == EolMixed ? EolCrlf : tab.Eol;
    const LRESULT mode = Sci(tab.Editor, SCI_GETEOLMODE);
    return mode == SC_EOL_LF ? EolLf : mode == SC_EOL_CR ? EolCr : EolCrlf;
}

void FollowDocumentIndentation(DocumentTab& tab) {
    if (!tab.Editor) return;
    size_t length = 0;
    const char* text = EditorCharacters(tab.Editor, length);
    const IndentStyle style = DocumentIndentStyle(tab.Path, text, length);
    Sci(tab.Editor, SCI_SETUSETABS, style.UseTabs ? 1 : 0);
    // 0 keeps the step at the tab width, also when the tab width setting changes.
    Sci(tab.Editor, SCI_SETINDENT, style.UseTabs ? 0 : static_cast<WPARAM>(style.Step));
    if (&tab == ActiveTab()) StatusChanged();  // it names the indentation
}

void FollowDocumentText(DocumentTab& tab) {
    FollowDocumentLineEnds(tab);
    FollowDocumentIndentation(tab);
}

void FollowRestoredText(DocumentTab& tab) {
    if (!tab.Editor) return;
    size_t length = 0;
    if (const char* text = EditorCharacters(tab.Editor, length)) {
        int64_t crlf = 0, lf = 0, cr = 0;
        ScanUtf8AndLineEnds(reinterpret_cast<const uint8_t*>(text), length, nullptr, &crlf, &lf, &cr);
        if (crlf + lf + cr > 0) tab.Eol = ClassifyLineEnds(crlf, lf, cr);
    }
    FollowDocumentText(tab);
}
