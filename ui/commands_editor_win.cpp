// The editor table of the dispatcher: commands that act on the active tab's editor.
#include "ui/commands.h"

#include "documents/encoding.h"
#include "documents/insertion_guard.h"
#include "documents/line_format.h"
#include "documents/scintilla_call.h"
#include "documents/tabs.h"
#include "editor/editing_commands.h"
#include "editor/editor_config.h"
#include "editor/hex_view.h"
#include "search/find_all.h"
#include "search/find_panel.h"
#include "search/find_replace.h"
#include "search/quick_open.h"
#include "tools/build_output.h"
#include "ui/commands_parts.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/scroll_strips.h"
#include "base/modal.h"
#include "ui/tab_bar.h"
#include "ui/window_helpers.h"

#include <Scintilla.h>

#include <algorithm>

LocalizedTable<1> PartlyLoadedLineEndingText = {
    {L"لا يمكن تغيير نهايات الأسطر إلا بعد تحميل الملف بالكامل."},
    {L"Akhir baris hanya dapat diubah setelah seluruh file dimuat."},
    {L"只有在整个文件加载完成后才能更改换行符。"},
    {L"Zeilenenden können erst geändert werden, wenn die ganze Datei geladen ist."},
    {L"Line endings can be changed only once the whole file is loaded."},
    {L"Los finales de línea solo se pueden cambiar cuando el archivo está cargado por completo."},
    {L"Les fins de ligne ne peuvent être modifiées qu\u2019une fois le fichier entièrement chargé."},
    {L"पंक्ति के अंत तभी बदले जा सकते हैं जब पूरी फ़ाइल लोड हो जाए।"},
    {L"I fine riga si possono cambiare solo quando il file è caricato per intero."},
    {L"改行コードはファイル全体が読み込まれてから変更できます。"},
    {L"줄 끝 형식은 파일 전체가 로드된 후에만 바꿀 수 있습니다."},
    {L"Regeleinden kunnen pas worden gewijzigd als het hele bestand is geladen."},
    {L"پایان خط‌ها فقط پس از بارگذاری کامل فایل قابل تغییر است."},
    {L"Znaki końca wiersza można zmienić dopiero po wczytaniu całego pliku."},
    {L"As quebras de linha só podem ser alteradas quando o arquivo inteiro estiver carregado."},
    {L"Концы строк можно изменить только после загрузки всего файла."},
    {L"เปลี่ยนรูปแบบท้ายบรรทัดได้เมื่อโหลดไฟล์ครบทั้งไฟล์แล้วเท่านั้น"},
    {L"Satır sonları ancak dosyanın tamamı yüklendiğinde değiştirilebilir."},
    {L"Кінці рядків можна змінити лише після завантаження всього файлу."},
    {L"Chỉ có thể đổi kiểu xuống dòng khi toàn bộ tệp đã được tải."},
};

namespace {

struct Editor {
    HWND Window;
    LRESULT operator()(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return Sci(Window, message, wParam, lParam);
    }
};

bool ReadOnly(const Editor& sci) { return sci(SCI_GETREADONLY) != 0; }

// The program's own text commands, which check for a read-only document before they start
// (the component's own editing commands report an attempt themselves). Choosing the encoding
// a save writes is an edit too: a document that cannot be written keeps its own.
bool ChangesTheText(int id) {
    switch (id) {
    case CmdIndent:
    case CmdOutdent:
    case CmdEncodingUtf8:
    case CmdEncodingUtf8Bom:
    case CmdEncodingUtf16Le:
    case CmdEncodingUtf16Be:
    case CmdEncodingGbk:
    case CmdEncodingGb2312:
    case CmdEncodingAnsi:
    case CmdEolCrlf:
    case CmdEolLf:
    case CmdEolCr:
    case CmdUpperCase:
    case CmdLowerCase:
    case CmdSortLinesAscending:
    case CmdSortLinesDescending:
    case CmdUniqueLines:
    case CmdRemoveEmptyLines:
    case CmdTrimTrailingSpaces:
    case CmdDuplicateLine:
    case CmdDeleteLine:
    case CmdJoinLines:
    case CmdTabsToSpaces:
    case CmdSpacesToTabs:
        return true;
    }
    return false;
}

void SetColumnModeOn(HWND editor, bool on) {
    Editor sci{editor};
    if (on) {
        sci(SCI_SETSELECTIONMODE, SC_SEL_RECTANGLE);
        sci(SCI_SETRECTANGULARSELECTIONMODIFIER, 0);
        sci(SCI_SETVIRTUALSPACEOPTIONS, SCVS_RECTANGULARSELECTION);
    } else {
        sci(SCI_SETSELECTIONMODE, SC_SEL_STREAM);
        // Setting a mode also makes caret moves extend the selection; leaving column mode
        // must give plain caret movement back.
        sci(SCI_CANCEL);
        sci(SCI_SETRECTANGULARSELECTIONMODIFIER, SCMOD_ALT);
        sci(SCI_SETVIRTUALSPACEOPTIONS, 0);
    }
}

void ToggleColumnEditMode() {
    ColumnEditMode = ColumnEditMode ? 0 : 1;
    for (DocumentTab& tab : DocumentTabs) {
        if (!tab.Editor) continue;
        SetColumnModeOn(tab.Editor, ColumnEditMode != 0);
        InvalidateRect(tab.Editor, nullptr, FALSE);
    }
    if (SplitViewActive && SplitEditorWindow) SetColumnModeOn(SplitEditorWindow, ColumnEditMode != 0);
    RepaintMainWindowRect(Layout.StatusBar);
}

void SetLineEndings(DocumentTab& tab, const Editor& sci, int mode, int eol) {
    // The recorded line ending says what the next save writes; a document that cannot change
    // keeps both its text and that record.
    if (tab.ReadOnlyByAttribute || ReadOnly(sci)) return;
    if (tab.LargeFile && tab.LargeFileLoaded < tab.LargeFileView.Size) {
        ShowMessageBox(MainWindow, Localized(PartlyLoadedLineEndingText, 0), L"Tarvelo", MB_ICONINFORMATION);
        return;
    }
    sci(SCI_CONVERTEOLS, mode);
    tab.Eol = eol;
    tab.FormatConverted = 1;
    FollowDocumentLineEnds(tab);
    RepaintMainWindowRect(Layout.StatusBar);
    UpdateMainWindowTitle();
}

void SetSaveEncoding(DocumentTab& tab, int encoding) {
    if (tab.Encoding == encoding) return;
    tab.Encoding = encoding;
    tab.Modified = 1;
    // No undo step holds the change: undoing typing back to the save point is no save.
    tab.SavePointStale = 1;
    RepaintMainWindowRect(Layout.StatusBar);
    UpdateMainWindowTitle();
}

void SelectFirstLineOrWord(const Editor& sci) {
    Sci_Position start = sci(SCI_GETSELECTIONSTART), end = sci(SCI_GETSELECTIONEND);
    Sci_Position first = sci(SCI_LINEFROMPOSITION, start);
    Sci_Position last = start != end ? sci(SCI_LINEFROMPOSITION, end - 1) : first;
    if (start != end && first < last) {
        sci(SCI_SETSELECTION, sci(SCI_GETLINEENDPOSITION, first), sci(SCI_POSITIONFROMLINE, first));
    } else {
        Sci_Position caret = sci(SCI_GETCURRENTPOS);
        Sci_Position wordStart = sci(SCI_WORDSTARTPOSITION, caret, 1);
        Sci_Position wordEnd = sci(SCI_WORDENDPOSITION, caret, 1);
        if (wordStart == wordEnd || (wordStart == start && wordEnd == end)) sci(SCI_SETSELECTION, caret, caret);
        else sci(SCI_SETSELECTION, wordEnd, wordStart);
    }
    sci(SCI_SETMAINSELECTION, 0);
}

// Virtual spaces that carry a column past the end of every line up to longest bytes: a byte
// is at most a tab, or a control character's blob, wide. 0 when the column could not be drawn.
Sci_Position ColumnPastLineEnds(const Editor& sci, Sci_Position longest) {
    const Sci_Position perByte = std::max<Sci_Position>(sci(SCI_GETTABWIDTH), 8);
    constexpr Sci_Position Most = 50000000;  // keeps the column's pixels within an int
    return longest < Most / perByte ? longest * perByte + 1 : 0;
}

// A caret at the end of every line the selection touches, the last line's the main one.
// The editor trims every selection it adds against all the others, so adding one caret per
// line grows with the square of the lines; a column selection past every line end is laid
// out line by line instead, where the lines end where the editor draws them (no wrapping)
// and the column cannot stop inside virtual space (no column editing).
void SplitSelectionIntoLines(const Editor& sci) {
    Sci_Position start = sci(SCI_GETSELECTIONSTART), end = sci(SCI_GETSELECTIONEND);
    Sci_Position first = sci(SCI_LINEFROMPOSITION, start);
    Sci_Position last = sci(SCI_LINEFROMPOSITION, start == end ? end : end - 1);
    Sci_Position at = sci(SCI_GETLINEENDPOSITION, first);
    sci(SCI_SETSELECTION, at, at);
    const Sci_Position column = last > first && sci(SCI_GETWRAPMODE) == SC_WRAP_NONE &&
                                        !(sci(SCI_GETVIRTUALSPACEOPTIONS) & SCVS_RECTANGULARSELECTION)
                                    ? ColumnPastLineEnds(sci, LongestLineBytes(sci.Window, first, last))
                                    : 0;
    if (column > 0) {
        // The column's corners go in before it becomes one: each step of a column selection
        // lays out all its lines again.
        sci(SCI_SETSELECTION, sci(SCI_GETLINEENDPOSITION, last), at);
        sci(SCI_SETSELECTIONNCARETVIRTUALSPACE, 0, column);
        sci(SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0, column);
        sci(SCI_SETSELECTIONMODE, SC_SEL_RECTANGLE);
        sci(SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, column);
        // Back to plain selections, kept; the second call stops caret moves extending them.
        sci(SCI_SETSELECTIONMODE, SC_SEL_STREAM);
        sci(SCI_SETSELECTIONMODE, SC_SEL_STREAM);
    } else {
        for (Sci_Position line = first + 1; line <= last; ++line) {
            at = sci(SCI_GETLINEENDPOSITION, line);
            sci(SCI_ADDSELECTION, at, at);
        }
    }
    sci(SCI_SETMAINSELECTION, sci(SCI_GETSELECTIONS) - 1);
}

// The last line a selection covers: a multi-line selection that ends at the start of a line
// does not take that line.
Sci_Position LastSelectedLine(const Editor& sci, Sci_Position start, Sci_Position end) {
    Sci_Position first = sci(SCI_LINEFROMPOSITION, start);
    Sci_Position last = sci(SCI_LINEFROMPOSITION, end);
    if (end > start && last > first && sci(SCI_POSITIONFROMLINE, last) == end) --last;
    return last;
}

void DeleteLines(const DocumentTab& tab, const Editor& sci) {
    if (ReadOnly(sci)) return;
    Sci_Position start = sci(SCI_GETSELECTIONSTART), end = sci(SCI_GETSELECTIONEND);
    // A line a part load has cut is not deleted: only its loaded start would go, and its rest
    // would stay or join the line before.
    const Sci_Position cut = FirstCutLine(tab, sci.Window);
    Sci_Position first = sci(SCI_LINEFROMPOSITION, start);
    Sci_Position last = start == end ? first : std::min(LastSelectedLine(sci, start, end), cut - 1);
    if (first >= cut || last < first) return;
    // The lines themselves, with their line ends, for a caret's line as for selected lines.
    const bool finalLine = last + 1 >= sci(SCI_GETLINECOUNT);
    Sci_Position from = sci(SCI_POSITIONFROMLINE, first);
    const Sci_Position to = finalLine ? sci(SCI_GETLENGTH) : sci(SCI_POSITIONFROMLINE, last + 1);
    // The text's last line has no line end of its own: the one before the block goes with it,
    // so the text still ends as it did. Lines up to a final line end keep that line end.
    if (finalLine && first > 0 && to > from) from = sci(SCI_GETLINEENDPOSITION, first - 1);
    if (to <= from) return;
    // The component hands a deleted line's bookmark to the line that takes its place: the
    // bookmarks of the deleted lines go with them.
    const std::vector<intptr_t> marked = BookmarkedLines(sci.Window);
    sci(SCI_BEGINUNDOACTION);
    sci(SCI_DELETERANGE, from, to - from);
    sci(SCI_ENDUNDOACTION);
    std::vector<intptr_t> kept;
    for (intptr_t line : marked) {
        if (line < first) kept.push_back(line);
        else if (line > last) kept.push_back(line - (last - first + 1));
    }
    SetBookmarkedLines(sci.Window, kept);
}

void JoinLines(const Editor& sci) {
    if (ReadOnly(sci)) return;
    Sci_Position start = sci(SCI_GETSELECTIONSTART), end = sci(SCI_GETSELECTIONEND);
    Sci_Position first = sci(SCI_LINEFROMPOSITION, start);
    Sci_Position last = LastSelectedLine(sci, start, end);
    // A caret or a selection inside one line joins that line with the next.
    if (last == first) last = first + 1;
    const Sci_Position lines = sci(SCI_GETLINECOUNT);
    // The empty line after a final line end is no line to join: joining it would put a blank
    // where the file's last line end was.
    if (last + 1 == lines && sci(SCI_POSITIONFROMLINE, last) == sci(SCI_GETLENGTH)) --last;
    if (last >= lines || last <= first) return;
    // Each line end goes with the blanks around it, and the texts meet with one blank between
    // them (JoinAtLineEnd), from the last line end up.
    sci(SCI_BEGINUNDOACTION);
    InsertingCodePageBytes = 1;  // a blank or nothing between the document's own bytes
    for (Sci_Position line = last - 1; line >= first; --line) {
        const Sci_Position leftStart = sci(SCI_POSITIONFROMLINE, line), leftEnd = sci(SCI_GETLINEENDPOSITION, line);
        const Sci_Position rightStart = sci(SCI_POSITIONFROMLINE, line + 1);
        const Sci_Position rightEnd = sci(SCI_GETLINEENDPOSITION, line + 1);
        const Sci_Position rightHead = std::min(rightEnd, sci(SCI_GETLINEINDENTPOSITION, line + 1) + 1);
        const LineJoin join = JoinAtLineEnd(GetEditorRangeUtf8(sci.Window, leftStart, leftEnd),
                                            GetEditorRangeUtf8(sci.Window, rightStart, rightHead));
        sci(SCI_SETTARGETRANGE, leftStart + static_cast<Sci_Position>(join.KeepLeft),
            rightStart + static_cast<Sci_Position>(join.DropRight));
        sci(SCI_REPLACETARGET, join.Blank ? 1 : 0, reinterpret_cast<LPARAM>(" "));
    }
    InsertingCodePageBytes = 0;
    sci(SCI_ENDUNDOACTION);
}

void MoveLines(const DocumentTab& tab, const Editor& sci, bool up) {
    if (ReadOnly(sci)) return;
    const Sci_Position start = sci(SCI_GETSELECTIONSTART), end = sci(SCI_GETSELECTIONEND);
    // The lines the component moves: a selection that ends at the start of a line leaves that
    // line, as a move onto a last line without a line end leaves its selection.
    const Sci_Position last = start == end ? sci(SCI_LINEFROMPOSITION, start) : LastSelectedLine(sci, start, end);
    if (up ? sci(SCI_LINEFROMPOSITION, start) == 0 : last + 1 >= sci(SCI_GETLINECOUNT)) return;
    // Neither the moved lines nor the line they pass may be one a part load has cut: its rest,
    // once loaded, would follow whatever line ends up in its place.
    if (last + (up ? 0 : 1) >= FirstCutLine(tab, sci.Window)) return;
    // The component moves a line by removing it and inserting it elsewhere, which leaves its
    // bookmark behind on a neighbour: the bookmarks are put back on the lines they marked.
    const Sci_Position top = sci(SCI_LINEFROMPOSITION, start);
    const Sci_Position below = last + 1 < sci(SCI_GETLINECOUNT) ? sci(SCI_POSITIONFROMLINE, last + 1) : sci(SCI_GETLENGTH);
    const bool moves = !sci(SCI_SELECTIONISRECTANGLE) && (up ? top > 0 : below < sci(SCI_GETLENGTH));
    const std::vector<intptr_t> marked = BookmarkedLines(sci.Window);
    sci(SCI_BEGINUNDOACTION);
    InsertingCodePageBytes = 1;  // the moved lines are the document's own bytes
    sci(up ? SCI_MOVESELECTEDLINESUP : SCI_MOVESELECTEDLINESDOWN);
    InsertingCodePageBytes = 0;
    sci(SCI_ENDUNDOACTION);
    if (moves) SetBookmarkedLines(sci.Window, BookmarksAfterMove(marked, top, last, up));
}

void FindFromPanel(HWND editor, int forward) {
    if (!FindPanelVisible) ShowFindPanel(0);
    FindNext(editor, FindFieldText(FindEdit), CurrentSearchFlags(), forward);
}

void ToggleBookmark(HWND editor, const Editor& sci) {
    Sci_Position line = sci(SCI_LINEFROMPOSITION, sci(SCI_GETCURRENTPOS));
    if (sci(SCI_MARKERGET, line) & (1 << BookmarkMarker)) sci(SCI_MARKERDELETE, line, BookmarkMarker);
    else sci(SCI_MARKERADD, line, BookmarkMarker);
    InvalidateRect(editor, nullptr, FALSE);
    RepaintMainWindowRect(Layout.EditorArea);
}

}  // namespace

bool RunEditCommandInFocusedField(int id) {
    if (id < CmdUndo || id > CmdSelectAll) return false;
    HWND focus = GetFocus();
    if (!focus || !IsWindowVisible(focus)) return false;
    if (focus == BuildOutputEditor) {
        // The output is read only: it can be copied from and selected, nothing more.
        if (id == CmdCopy) Sci(focus, SCI_COPY);
        else if (id == CmdSelectAll) Sci(focus, SCI_SELECTALL);
        return true;
    }
    if (focus != FindEdit && focus != ReplaceEdit && focus != PaletteQueryEdit && focus != GoToLineEdit) return false;
    switch (id) {
    // A field keeps one step, which a second undo takes back: Redo has no step of its own there.
    case CmdUndo: SendMessageW(focus, WM_UNDO, 0, 0); break;
    case CmdCut: SendMessageW(focus, WM_CUT, 0, 0); break;
    case CmdCopy: SendMessageW(focus, WM_COPY, 0, 0); break;
    case CmdPaste: SendMessageW(focus, WM_PASTE, 0, 0); break;
    case CmdDelete: SendMessageW(focus, WM_CLEAR, 0, 0); break;
    case CmdSelectAll: SendMessageW(focus, EM_SETSEL, 0, -1); break;
    default: break;
    }
    return true;
}

void RunEditorCommand(int id, DocumentTab& tab) {
    if (tab.Hex.Shown) {
        if (id == CmdUndo) HexUndo(tab);
        else if (id == CmdRedo) HexRedo(tab);
        // The find panel searches the bytes; Find Next and Previous (F3) go on with its text.
        else if (id == CmdFindNext || id == CmdFindPrevious) FindFromPanel(tab.Editor, id == CmdFindNext ? 1 : 0);
        return;
    }
    if (!tab.Editor) return;
    // The view the user works in; both views show the same document.
    HWND editor = CommandEditor(tab);
    Editor sci{editor};
    if (ChangesTheText(id) && ReadOnly(sci)) {
        RefuseReadOnlyEdit();
        return;
    }
    switch (id) {
    case CmdUndo: sci(SCI_UNDO); break;
    case CmdRedo: sci(SCI_REDO); break;
    case CmdCut: sci(SCI_CUT); break;
    case CmdCopy: sci(SCI_COPY); break;
    case CmdPaste: sci(SCI_PASTE); break;
    case CmdDelete: sci(SCI_CLEAR); break;
    case CmdSelectAll: sci(SCI_SELECTALL); break;
    case CmdToggleComment: ToggleComment(); break;
    case CmdIndent: IndentLines(editor, true); break;
    case CmdOutdent: IndentLines(editor, false); break;
    case CmdColumnEditMode: ToggleColumnEditMode(); break;
    case CmdEolCrlf: SetLineEndings(tab, sci, SC_EOL_CRLF, EolCrlf); break;
    case CmdEolLf: SetLineEndings(tab, sci, SC_EOL_LF, EolLf); break;
    case CmdEolCr: SetLineEndings(tab, sci, SC_EOL_CR, EolCr); break;
    case CmdUpperCase: ApplyLineTool(0); break;
    case CmdLowerCase: ApplyLineTool(1); break;
    case CmdSortLinesAscending: ApplyLineTool(2); break;
    case CmdSortLinesDescending: ApplyLineTool(3); break;
    case CmdUniqueLines: ApplyLineTool(4); break;
    case CmdRemoveEmptyLines: ApplyLineTool(5); break;
    case CmdExpandSelection: ExpandSelection(editor); break;
    case CmdSelectFirstLineOrWord: SelectFirstLineOrWord(sci); break;
    case CmdCollapseSelections: CollapseToSingleCaret(editor); break;
    case CmdSplitSelectionIntoLines: SplitSelectionIntoLines(sci); break;
    case CmdTrimTrailingSpaces: ApplyLineTool(6); break;
    case CmdWordCount: ShowWordCount(); break;
    case CmdDuplicateLine: DuplicateLines(); break;
    case CmdDeleteLine: DeleteLines(tab, sci); break;
    case CmdMoveLineUp: MoveLines(tab, sci, true); break;
    case CmdMoveLineDown: MoveLines(tab, sci, false); break;
    case CmdEncodingUtf8: SetSaveEncoding(tab, EncodingUtf8); break;
    case CmdEncodingUtf8Bom: SetSaveEncoding(tab, EncodingUtf8Bom); break;
    case CmdEncodingUtf16Le: SetSaveEncoding(tab, EncodingUtf16Le); break;
    case CmdEncodingUtf16Be: SetSaveEncoding(tab, EncodingUtf16Be); break;
    case CmdEncodingGbk: SetSaveEncoding(tab, EncodingGbk); break;
    case CmdEncodingGb2312: SetSaveEncoding(tab, EncodingGb2312); break;
    case CmdEncodingAnsi: SetSaveEncoding(tab, EncodingAnsi); break;
    case CmdJoinLines: JoinLines(sci); break;
    case CmdTabsToSpaces: ConvertIndentation(true); break;
    case CmdSpacesToTabs: ConvertIndentation(false); break;
    case CmdFindNext: FindFromPanel(editor, 1); break;
    case CmdFindPrevious: FindFromPanel(editor, 0); break;
    case CmdToggleBookmark: ToggleBookmark(editor, sci); break;
    case CmdNextBookmark: GotoAdjacentBookmark(true); break;
    case CmdPreviousBookmark: GotoAdjacentBookmark(false); break;
    case CmdClearBookmarks:
        sci(SCI_MARKERDELETEALL, BookmarkMarker);
        InvalidateRect(editor, nullptr, FALSE);
        RepaintMainWindowRect(Layout.EditorArea);
        break;
    }
}
