// Notifications of the editor views: folding, typing assistance, brace highlight, lazy loading
// of large files, the modified state, outline and completion upkeep. A text change is only
// noted; the upkeep runs once its run of changes ends (see EditorChangesEndMessage).
#include "ui/main_window.h"

#include "documents/insertion_guard.h"
#include "documents/large_file.h"
#include "documents/line_format.h"
#include "documents/open_save.h"
#include "documents/scintilla_call.h"
#include "documents/session.h"
#include "documents/tabs.h"
#include "editor/editor_config.h"
#include "editor/typing_assist.h"
#include "search/outline.h"
#include "search/outline_panel.h"
#include "tools/build_output.h"
#include "tools/completion.h"
#include "ui/layout.h"
#include "ui/main_window_parts.h"
#include "ui/scroll_strips.h"
#include "ui/side_bar.h"
#include "ui/window_helpers.h"

#include <Scintilla.h>

namespace {

constexpr Sci_Position FourMiB = 4194304;

void Repaint(HWND window, const RECT& rect) { InvalidateRect(window, &rect, FALSE); }

void UpdateBraceHighlight(HWND editor) {
    Sci_Position caret = Sci(editor, SCI_GETCURRENTPOS);
    Sci_Position length = Sci(editor, SCI_GETLENGTH);
    Sci_Position brace = -1, match = -1;
    if (caret > 0 && IsBraceCharacter(static_cast<char>(Sci(editor, SCI_GETCHARAT, caret - 1)))) {
        Sci_Position m = Sci(editor, SCI_BRACEMATCH, caret - 1, 0);
        if (m >= 0) {
            brace = caret - 1;
            match = m;
        }
    }
    if (match < 0 && caret < length && IsBraceCharacter(static_cast<char>(Sci(editor, SCI_GETCHARAT, caret)))) {
        brace = caret;
        match = Sci(editor, SCI_BRACEMATCH, caret, 0);
    }
    if (brace >= 0 && match >= 0) {
        Sci(editor, SCI_BRACEHIGHLIGHT, brace, match);
    } else {
        Sci(editor, SCI_BRACEHIGHLIGHT, static_cast<WPARAM>(-1), -1);
        Sci(editor, SCI_BRACEBADLIGHT, static_cast<WPARAM>(-1));
    }
}

void OnUpdateUi(HWND window, HWND editor, bool active, const SCNotification& n) {
    FinishEditorChanges();
    UpdateBraceHighlight(editor);
    // A selection drops the suggestion too: Tab would replace the selected text with it. So do
    // further carets: Tab belongs to all of them, the suggestion to one.
    if (!GhostText.Text.empty() && GhostText.Owner == editor &&
        (Sci(editor, SCI_GETCURRENTPOS) != GhostText.Anchor || !Sci(editor, SCI_GETSELECTIONEMPTY) ||
         Sci(editor, SCI_GETSELECTIONS) > 1))
        ClearGhostText(editor);
    if (n.updated & SC_UPDATE_CONTENT) UpdateLineNumberMarginWidth(editor);
    if (!active) {
        // The split view's caret: the status bar and the outline follow the view in use.
        Repaint(window, Layout.StatusBar);
        SyncOutlineWithCaret();
        return;
    }
    DocumentTab* tab = ActiveTab();
    if (tab->LargeFile && tab->LargeFileLoaded < tab->LargeFileView.Size) {
        Sci_Position lines = Sci(editor, SCI_GETLINECOUNT);
        if (lines > 0) {
            // The view counts display lines, the document counts its own: under word wrap a
            // screen of display lines may cover a fraction of one document line.
            const Sci_Position lastVisible = Sci(editor, SCI_GETFIRSTVISIBLELINE) + Sci(editor, SCI_LINESONSCREEN);
            Sci_Position target = Sci(editor, SCI_DOCLINEFROMVISIBLE, lastVisible) + 4;
            if (target >= lines || Sci(editor, SCI_GETLENGTH) - Sci(editor, SCI_POSITIONFROMLINE, target) < FourMiB)
                LoadNextLargeFileStep(*tab);
        }
    }
    Repaint(window, Layout.StatusBar);
    SyncOutlineWithCaret();
    if (n.updated & (SC_UPDATE_V_SCROLL | SC_UPDATE_H_SCROLL)) {
        RECT both{};
        UnionRect(&both, &Layout.VScrollBar, &Layout.HScrollBar);
        Repaint(window, both);
    }
}

void OnSavePoint(HWND window, bool reached) {
    DocumentTab* tab = ActiveTab();
    if (ProgrammaticTextChange || tab->Hex.Shown) return;
    tab->Modified = reached && !tab->SavePointStale ? 0 : 1;
    // A save settles its tab itself, once the tab has its (new) name.
    if (!tab->Modified && !SaveInProgress) CrashSnapshotTabSettled(*tab);
    // Unsaved again after its text left the snapshot (a redo past the save point, an edit after
    // a save): it goes back now rather than at the next tick.
    else if (tab->SnapshotTextLeftOut) SetTimer(window, TimerCrashSnapshotSoon, CrashSnapshotSoonMs, nullptr);
    // A tab loading in the background is shown by the activation that ends the restore.
    if (OpenTabsInBackground) return;
    UpdateMainWindowTitle();
    RefreshSideBar();
    Repaint(window, Layout.TabBar);
}

// The window the message that ends the current run of changes was posted to, if any.
HWND ChangesEndPostedTo = nullptr;

// Once per run of changes: a command may make a hundred thousand of them.
void NoteRunOfChanges(HWND window) {
    if (ChangesEndPostedTo != window && PostMessageW(window, EditorChangesEndMessage, 0, 0)) ChangesEndPostedTo = window;
}

// The editor in which the current run of changes undid or redid a step.
HWND UndoRedoEditor = nullptr;

// Undoing or redoing a line-end or indentation conversion gives the text the line ends or the
// indentation it had before: the tab and its editor take them up again, as from a restored text.
void FollowUndoneConversion() {
    HWND editor = UndoRedoEditor;
    UndoRedoEditor = nullptr;
    const int index = FindTabOfEditor(editor, ActiveTabIndex);
    if (index < 0 || !DocumentTabs[index].FormatConverted) return;
    const int eol = DocumentTabs[index].Eol;
    FollowRestoredText(DocumentTabs[index]);
    if (DocumentTabs[index].Eol != eol) {
        Repaint(MainWindow, Layout.StatusBar);
        UpdateMainWindowTitle();
    }
}

// Constant time per change, touching no window, timer or other system object.
void OnModified(HWND window, HWND editor, const SCNotification& n) {
    if (!(n.modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT | SC_PERFORMED_UNDO | SC_PERFORMED_REDO))) return;
    NoteRunOfChanges(window);
    if (ProgrammaticTextChange) {
        // A reload, leaving the hex view or a recovery is no edit, but the outline's rows
        // no longer match the text.
        NoteOutlineTextChange(editor, n.position, static_cast<int>(n.linesAdded));
        return;
    }
    if (n.modificationType & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO)) UndoRedoEditor = editor;
    if (n.modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT))
        NoteHorizontalExtentEdit(editor, n.position, n.length, (n.modificationType & SC_MOD_INSERTTEXT) != 0);
    NoteOutlineTextChange(editor, n.position, static_cast<int>(n.linesAdded));
    NoteCompletionTextChange(editor);
}

}  // namespace

void RefuseReadOnlyEdit() {
    DWORD now = GetTickCount();
    if (now - ReadOnlyBeepTick <= 1000) return;
    MessageBeep(MB_ICONASTERISK);
    ReadOnlyBeepTick = now;
}

void FinishEditorChanges() {
    if (UndoRedoEditor) FollowUndoneConversion();
    FlushHorizontalExtentEdits();
    FlushOutlineTextChanges();
    FlushCompletionRestart();
}

bool HandleMainWindowNotify(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == EditorChangesEndMessage) {
        if (ChangesEndPostedTo == window) ChangesEndPostedTo = nullptr;
        FinishEditorChanges();
        *result = 0;
        return true;
    }
    if (message != WM_NOTIFY || !lParam) return false;
    const auto& n = *reinterpret_cast<const SCNotification*>(lParam);
    HWND sender = static_cast<HWND>(n.nmhdr.hwndFrom);
    if (!sender) return false;
    if (BuildOutputEditor && sender == BuildOutputEditor) {
        if (n.nmhdr.code == SCN_DOUBLECLICK) GotoBuildOutputLocation();
        return false;
    }
    // Every editor's insertions, also those of tabs in the background.
    constexpr int guarded = SC_MOD_INSERTCHECK | SC_MOD_INSERTTEXT | SC_MOD_BEFOREDELETE;
    if (n.nmhdr.code == SCN_MODIFIED && (n.modificationType & guarded)) GuardEditorInsertion(sender, n);
    DocumentTab* tab = ActiveTab();
    bool active = tab && tab->Editor == sender;
    bool split = SplitViewActive && SplitEditorWindow && sender == SplitEditorWindow;
    if (!active && !split) return false;

    switch (n.nmhdr.code) {
    case SCN_MARGINCLICK:
        if (n.margin == 1) Sci(sender, SCI_TOGGLEFOLD, Sci(sender, SCI_LINEFROMPOSITION, n.position));
        break;
    case SCN_CHARADDED:
        ShowWordCompletionList(sender, n.ch);
        HandleTypedCharacterEditing(sender, n.ch);
        break;
    case SCN_AUTOCSELECTIONCHANGE:
        WordListSelectionChanged();
        break;
    case SCN_UPDATEUI:
        OnUpdateUi(window, sender, active, n);
        break;
    case SCN_SAVEPOINTREACHED:
    case SCN_SAVEPOINTLEFT:
        if (active) OnSavePoint(window, n.nmhdr.code == SCN_SAVEPOINTREACHED);
        break;
    case SCN_MODIFIED:
        if (active) OnModified(window, sender, n);
        break;
    case SCN_ZOOM:
        FollowEditorZoom(sender);
        break;
    case SCN_MODIFYATTEMPTRO:
        if (active) RefuseReadOnlyEdit();
        break;
    }
    return false;
}
