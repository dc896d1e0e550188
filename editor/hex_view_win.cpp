// The hex view's window side: repaints after edits, the cell size, clicks, undo and redo,
// find and replace with their sounds, and the switch between text and hex.
#include "editor/hex_view.h"

#include <Scintilla.h>

#include "documents/encoding.h"
#include "documents/large_file.h"
#include "documents/open_save.h"
#include "documents/tabs.h"
#include "search/find_replace.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "base/modal.h"
#include "ui/scroll_strips.h"
#include "ui/side_bar.h"
#include "ui/themes.h"
#include "ui/window_helpers.h"

namespace {

constexpr intptr_t SavedTextLimit = 8388608;

int HexCellWidth = -1;
int HexCellHeight = 0;
HFONT HexCellFont = nullptr;

void Invalidate(const RECT& r) {
    if (MainWindow) InvalidateRect(MainWindow, &r, FALSE);
}

void AfterUndoOrRedo() {
    UpdateMainWindowTitle();
    RefreshSideBar();
    Invalidate(Layout.StatusBar);
    Invalidate(Layout.TabBar);
    Invalidate(Layout.EditorArea);
    Invalidate(Layout.VScrollBar);
}

struct ProgrammaticScope {
    ProgrammaticScope() { ++ProgrammaticTextChange; }
    ~ProgrammaticScope() { --ProgrammaticTextChange; }
};

// The active tab, found again by its editor after something that may have run a message loop.
DocumentTab* TabOfEditor(HWND editor) {
    const int index = FindTabOfEditor(editor, ActiveTabIndex);
    return index >= 0 ? &DocumentTabs[index] : nullptr;
}

// "Save changes to %s?" for the tab; true when the tab may go on (saved, or the user declined
// with No where No is offered). The tab pointer is refreshed.
bool AskToSave(DocumentTab*& tab, UINT buttons, bool noGoesOn) {
    HWND editor = tab->Editor;
    const std::wstring question = FillPlaceholder(Localized(TabPromptTexts, PromptSaveChanges), tab->Title);
    const int answer = ShowMessageBox(MainWindow, question, L"Tarvelo", MB_ICONQUESTION | buttons);
    if (!(tab = TabOfEditor(editor))) return false;
    if (answer == IDNO) return noGoesOn;
    if (answer != IDYES) return false;
    const int index = FindTabOfEditor(editor, ActiveTabIndex);
    SaveDocument(index, 0);
    if (!(tab = TabOfEditor(editor))) return false;
    return !tab->Modified;
}

// A patch that differs from the mapped byte under it: an edit that only a save keeps.
bool HasUnsavedPatches(const DocumentTab& tab) {
    if (!tab.HexMapped || !tab.HexData) return false;
    for (const auto& patch : tab.HexPatches)
        if (patch.first < tab.HexSize && tab.HexData[patch.first] != patch.second) return true;
    return false;
}

void TurnHexViewOn(DocumentTab* tab) {
    // The editor of a large file holds only its loaded part: bytes built from it would lose
    // the rest at the next save. Its edits are saved first, then the whole file is mapped.
    if (tab->LargeFile && tab->Modified && !AskToSave(tab, MB_YESNO, false)) return;
    HWND editor = tab->Editor;
    const bool modified = tab->Modified != 0;
    const intptr_t length = editor ? SendMessageW(editor, SCI_GETLENGTH, 0, 0) : 0;
    if (editor && length <= SavedTextLimit && !tab->SavedTextValid && !modified) {
        tab->SavedText.Utf8 = GetEditorTextUtf8(editor);
        tab->SavedTextValid = 1;
    }
    auto editorBytes = [&]() {
        const std::string bytes = editor ? GetEditorTextUtf8(editor) : std::string();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    UnmapHexView(*tab);
    tab->HexPatches.clear();
    if (modified || tab->Path.empty()) {
        tab->HexBytes = editorBytes();
    } else if (MapFileForHexView(*tab, tab->Path)) {
        tab->HexBytes = std::vector<uint8_t>();
    } else {
        tab->HexBytes = ReadWholeFile(tab->Path);
        if (tab->HexBytes.empty()) tab->HexBytes = editorBytes();
    }
    tab->HexSavedStateValid = (!modified || tab->SavedTextValid) ? 1 : 0;
    tab->HexUndoStack.clear();
    tab->HexRedoStack.clear();
    tab->HexChangeCount = 0;
    tab->HexChangeCountAtSave = 0;
    tab->HexView = 1;
    tab->HexCursor = 0;
    tab->HexCursorLowNibble = 0;
    tab->HexFirstRow = 0;
    if (editor) ShowWindow(editor, SW_HIDE);
    if (MainWindow) SetFocus(MainWindow);
    SyncSplitView();
}

void TurnHexViewOff(DocumentTab* tab) {
    // Byte changes over a mapping live only in the patches: leaving drops them, so ask first.
    if (tab->Modified && HasUnsavedPatches(*tab) && !AskToSave(tab, MB_YESNOCANCEL, true)) return;
    HWND editor = tab->Editor;
    const bool mapped = tab->HexMapped != 0;
    const bool modified = tab->Modified != 0;
    // In-memory bytes become the text with their edits: the tab stays modified.
    bool keepModified = false;
    UnmapHexView(*tab);
    tab->HexPatches.clear();
    tab->HexView = 0;
    // A hex save may have replaced the file under the large-file mapping: map it afresh, so
    // the text shows what the file holds now.
    const bool large = mapped && tab->LargeFile && !tab->Path.empty() && MapLargeFile(*tab, tab->Path);
    if (editor) {
        ShowWindow(editor, SW_SHOW);
        SetFocus(editor);
        SendMessageW(editor, SCI_SETREADONLY, 0, 0);
        ProgrammaticScope programmatic;
        if (large) {
            // No undo copy of the text being dropped (the undo buffer is emptied below).
            SendMessageW(editor, SCI_SETUNDOCOLLECTION, 0, 0);
            SendMessageW(editor, SCI_CLEARALL, 0, 0);
            SendMessageW(editor, SCI_SETUNDOCOLLECTION, 1, 0);
            tab->LargeFileLoaded = 0;
            AppendMappedText(*tab, LargeFileFirstAppend);
            tab->Modified = 0;
        } else if (mapped && !modified && tab->SavedTextValid) {
            SetEditorTextW(editor, tab->SavedText.Text());
        } else if (mapped && !tab->Path.empty()) {
            SetEditorTextW(editor, ReadAndDecodeFile(tab->Path, &tab->Encoding, &tab->Eol));
            if (modified) tab->Modified = 0;  // the user chose not to keep the byte changes
        } else if (mapped) {
            SetEditorTextW(editor, std::wstring());
        } else {
            // Decoded as a whole (invalid sequences become U+FFFD); a NUL byte ends nothing.
            SetEditorTextW(editor, Utf8BytesToUtf16(tab->HexBytes.data(), tab->HexBytes.size()));
            keepModified = modified;
        }
        SendMessageW(editor, SCI_EMPTYUNDOBUFFER, 0, 0);
        if (!keepModified) SendMessageW(editor, SCI_SETSAVEPOINT, 0, 0);
    }
    tab->HexBytes = std::vector<uint8_t>();
    tab->HexUndoStack.clear();
    tab->HexRedoStack.clear();
    tab->HexSavedStateValid = 1;
    tab->HexChangeCount = 0;
    tab->HexChangeCountAtSave = 0;
    tab->Modified = keepModified ? 1 : 0;
    HScrollWidthDirty = 1;
    SyncSplitView();
    UpdateMainWindowTitle();
    RefreshSideBar();
    Invalidate(Layout.StatusBar);
    Invalidate(Layout.TabBar);
}

}  // namespace

void HexMarkEdited(DocumentTab& tab) {
    HexNoteEdit(tab);
    UpdateMainWindowTitle();
    RefreshSideBar();
    Invalidate(Layout.StatusBar);
    Invalidate(Layout.TabBar);
    Invalidate(Layout.EditorArea);
}

void HexUndo(DocumentTab& tab) {
    if (HexUndoStep(tab)) AfterUndoOrRedo();
}

void HexRedo(DocumentTab& tab) {
    if (HexRedoStep(tab)) AfterUndoOrRedo();
}

void GetHexCellSize(int& width, int& height) {
    if (HexCellWidth < 0 || HexCellFont != HexViewFont) {
        const SIZE extent = MeasureCharacterCell(HexViewFont);
        HexCellWidth = extent.cx;
        HexCellHeight = extent.cy + 2;
        HexCellFont = HexViewFont;
    }
    width = HexCellWidth;
    height = HexCellHeight;
}

void HexClickToCursor(int x, int y) {
    DocumentTab* tab = ActiveTab();
    if (!tab || !tab->HexView) return;
    int cw = 0, ch = 0;
    GetHexCellSize(cw, ch);
    if (cw <= 0 || ch <= 0) return;
    HexCursorFromPoint(x, y, cw, ch, tab->HexFirstRow, HexSizeOf(*tab), tab->HexCursor, tab->HexCursorLowNibble);
    Invalidate(Layout.EditorArea);
}

void HexScrollIntoView(DocumentTab& tab) {
    const int visible = (Layout.EditorArea.bottom - Layout.EditorArea.top) / HexScrollRowPixels;
    tab.HexFirstRow = HexScrollTarget(tab.HexCursor, visible, HexSizeOf(tab), tab.HexFirstRow);
    Invalidate(Layout.EditorArea);
    Invalidate(Layout.VScrollBar);
    Invalidate(Layout.StatusBar);
}

void HexFindNext(const std::wstring& text, int forward) {
    DocumentTab* tab = ActiveTab();
    if (!tab) return;
    bool fromText = false;
    const std::vector<uint8_t> pattern = HexPatternFromText(text, fromText);
    if (pattern.empty()) return;
    const bool foldCase = fromText && !FindMatchCase;
    if (HexFindFromCursor(*tab, pattern, foldCase, forward != 0)) HexScrollIntoView(*tab);
    else MessageBeep(MB_ICONASTERISK);
}

void HexReplace(const std::wstring& findText, const std::wstring& replacementText, int all) {
    DocumentTab* tab = ActiveTab();
    if (!tab) return;
    bool fromText = false, replacementFromText = false;
    const std::vector<uint8_t> find = HexPatternFromText(findText, fromText);
    const std::vector<uint8_t> replacement = HexPatternFromText(replacementText, replacementFromText);
    if (find.empty() || replacement.size() != find.size()) return;
    const bool foldCase = fromText && !FindMatchCase;
    if (tab->ReadOnlyByAttribute) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    const uint64_t size = HexSizeOf(*tab);
    const uint64_t p = tab->HexCursor < 0 ? 0 : static_cast<uint64_t>(tab->HexCursor);
    if (!all) {
        if (size == 0) {
            MessageBeep(MB_ICONASTERISK);
            return;
        }
        if (HexMatchesAt(*tab, p, find, foldCase)) {
            HexReplaceAt(*tab, p, replacement);
            HexMarkEdited(*tab);
        }
        uint64_t found = 0;
        if (HexSearchWrapped(*tab, (p + find.size()) % size, true, find, foldCase, found)) {
            tab->HexCursor = static_cast<int64_t>(found);
            tab->HexCursorLowNibble = 0;
            HexScrollIntoView(*tab);
        } else {
            MessageBeep(MB_ICONASTERISK);
        }
        return;
    }
    if (size == 0) {
        MessageBeep(MB_ICONASTERISK);
        return;
    }
    if (HexReplaceAllFrom(*tab, p, find, replacement, foldCase) > 0) {
        HexMarkEdited(*tab);
        HexScrollIntoView(*tab);
    } else {
        MessageBeep(MB_ICONASTERISK);
    }
}

void ToggleHexView() {
    DocumentTab* tab = ActiveTab();
    if (!tab) return;
    if (tab->HexView) TurnHexViewOff(tab);
    else TurnHexViewOn(tab);
    if (!(tab = ActiveTab())) return;
    RefreshReadOnlyState(*tab);
    Invalidate(Layout.EditorArea);
}
