// The build output panel's header and the jump from an output line to its file.
#include "tools/build_output.h"
#include "base/paths.h"

#include <Scintilla.h>

#include "documents/document_tab.h"
#include "documents/encoding.h"
#include "documents/open_save.h"
#include "documents/scintilla_call.h"
#include "tools/build_runner.h"
#include "ui/layout.h"
#include "ui/mouse_input.h"
#include "ui/themes.h"

// Null until the output editor exists; GotoBuildOutputLocation does nothing while it is null.
HWND BuildOutputEditor = nullptr;
std::wstring BuildOutputFolder;
// Nonzero while the panel is shown; PaintBuildOutputHeader draws nothing while it is zero.
int BuildOutputVisible = 0;

namespace {

// A folder named like the path is no place to jump to: opening it would only report a read error.
bool IsFile(const std::wstring& path) {
    // A path that does not exist, or cannot be queried, gives INVALID_FILE_ATTRIBUTES and so
    // counts as no file.
    const DWORD attributes = GetFileAttributesW(ProgramPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The current line of the output editor, at most its first 1024 bytes.
std::wstring CurrentOutputLine() {
    const intptr_t caret = Sci(BuildOutputEditor, SCI_GETCURRENTPOS);
    const intptr_t line = Sci(BuildOutputEditor, SCI_LINEFROMPOSITION, caret);
    const intptr_t start = Sci(BuildOutputEditor, SCI_POSITIONFROMLINE, line);
    const intptr_t end = Sci(BuildOutputEditor, SCI_GETLINEENDPOSITION, line);
    if (end <= start) return std::wstring();
    // One byte more than the text taken, for the terminator the range call writes. A 3000-byte
    // line gives a 1025-byte buffer and the range [start, start + 1024).
    std::string bytes(static_cast<size_t>(std::min<intptr_t>(end - start, 1024)) + 1, '\0');
    Sci_TextRangeFull range{{start, start + static_cast<intptr_t>(bytes.size()) - 1}, bytes.data()};
    const intptr_t got = Sci(BuildOutputEditor, SCI_GETTEXTRANGEFULL, 0, reinterpret_cast<LPARAM>(&range));
    if (got <= 0) return std::wstring();
    // The returned count leaves out the terminator, so resizing to it drops that byte before
    // decoding.
    bytes.resize(static_cast<size_t>(got));
    return Utf8ToUtf16(bytes);
}

}  // namespace

void PaintBuildOutputHeader(HDC dc) {
    // Nothing is painted while the panel is hidden, in distraction-free mode, or when layout gave
    // it no area.
    if (!BuildOutputVisible || DistractionFreeActive || IsRectEmpty(&Layout.BuildPanel)) return;
    const RECT& panel = Layout.BuildPanel;
    FillRectWithColor(dc, panel, ThemeColors[UiColorBar]);
    // A one-pixel border line across the panel's top edge.
    FillRectWithColor(dc, RECT{panel.left, panel.top, panel.right, panel.top + 1}, ThemeColors[UiColorBorder]);
    HGDIOBJ oldFont = SelectObject(dc, PanelHeaderFont);
    SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, ThemeColors[UiColorTextDim]);
    // The caption box starts 10 pixels in and is 210 wide by 22 high; a caption too long for it
    // ends in an ellipsis.
    RECT caption{panel.left + 10, panel.top + 2, panel.left + 220, panel.top + 24};
    DrawTextW(dc, L"BUILD OUTPUT", -1, &caption, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    if (!IsRectEmpty(&Layout.BuildCloseBox)) {
        const RECT& box = Layout.BuildCloseBox;
        if (BuildCloseBoxHot) FillRectWithColor(dc, box, ThemeColors[UiColorHover]);
        HPEN pen = CreatePen(PS_SOLID, 1, ThemeColors[BuildCloseBoxHot ? UiColorText : UiColorTextDim]);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        // An X made of two diagonals, 8 pixels each way, centred on the close box.
        const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
        MoveToEx(dc, cx - 4, cy - 4, nullptr);
        LineTo(dc, cx + 4, cy + 4);
        MoveToEx(dc, cx + 4, cy - 4, nullptr);
        LineTo(dc, cx - 4, cy + 4);
        // The old pen is selected back before the new one is deleted, since a pen still selected
        // in the DC is not deleted.
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    SetTextColor(dc, oldColor);
    SelectObject(dc, oldFont);
}

void GotoBuildOutputLocation() {
    if (ActiveTabIndex < 0 || !BuildOutputEditor) return;
    const BuildOutputLocation where = ParseBuildOutputLocation(CurrentOutputLine());
    if (!where.Found) return;
    std::wstring path = where.Path;
    // A path from a drive, the root or a server is taken as written; only a relative one may be
    // the built file's neighbour.
    if (IsFolderRelativePath(path) && !BuildOutputFolder.empty()) {
        const std::wstring joined = BuildOutputFolder + L"\\" + path;
        // When no such file exists in the build's folder, the path stays as written and is looked
        // for in the current folder.
        if (IsFile(joined)) path = joined;
    }
    if (!IsFile(path)) return;
    OpenFileInTab(path);
    DocumentTab* tab = ActiveTab();
    if (!tab || !tab->Editor) return;
    HWND editor = tab->Editor;
    const int line = ClampBuildLine(where.Line, static_cast<int>(Sci(editor, SCI_GETLINECOUNT)));
    intptr_t visible = Sci(editor, SCI_LINESONSCREEN);
    if (visible < 1) visible = 1;
    Sci(editor, SCI_SETFIRSTVISIBLELINE, std::max<intptr_t>(0, line - visible / 2));
    Sci(editor, SCI_GOTOLINE, line);
    const intptr_t lineStart = Sci(editor, SCI_POSITIONFROMLINE, line);
    const intptr_t lineEnd = Sci(editor, SCI_GETLINEENDPOSITION, line);
    if (where.Column >= 1) {
        const intptr_t caret = BuildCaretPosition(lineStart, lineEnd, where.Column);
        Sci(editor, SCI_SETSEL, caret, caret);
    } else {
        // Without a column the whole line is selected, so it stands out.
        Sci(editor, SCI_SETSEL, lineStart, lineEnd);
    }
    SetFocus(editor);
}
