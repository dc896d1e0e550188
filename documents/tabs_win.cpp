// Creating, activating and closing tabs and their editor windows; the split editor.
#include "documents/document_events.h"
#include "documents/scintilla_call.h"
#include "documents/tabs.h"
#include "documents/session.h"

#include <shellapi.h>
#include <Scintilla.h>

#include "documents/language_ids.h"
#include "documents/large_file.h"
#include "documents/line_format.h"
#include "documents/open_save.h"
#include "documents/settings.h"
#include "base/modal.h"
#include "base/paths.h"

constexpr int EditorControlId = 2000;

namespace {

// A background tab's editor starts hidden with only what its text needs; the rest of its
// set-up waits until the tab is first shown (ConfigurePendingEditor).
HWND NewEditorWindow(HWND parent, bool background) {
    const DWORD style = WS_CHILD | WS_TABSTOP | (background ? 0 : WS_VISIBLE);
    HWND editor = CreateWindowExW(0, L"Scintilla", L"", style, 0, 0, 10, 10, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(EditorControlId)),
                                  GetModuleHandleW(nullptr), nullptr);
    if (!editor) return nullptr;
    if (background) BackgroundEditorWindowCreated(editor);
    else EditorWindowCreated(editor);
    DragAcceptFiles(editor, TRUE);
    return editor;
}

}  // namespace

int OpenTabsInBackground = 0;

HWND CreateEditorWindow(HWND parent) { return NewEditorWindow(parent, false); }

void AppendPendingTab(const std::wstring& given) {
    // Held as an open would hold it, so the tab loads and saves the file the entry names.
    const std::wstring path = ProgramPath(given);
    DocumentTab tab;
    tab.Path = path;
    tab.Title = PathLeafName(path);
    tab.Language = LanguageFromFileName(path);
    tab.EditorCreationPending = 1;
    DocumentTabs.push_back(std::move(tab));
    ActiveTabIndex = static_cast<int>(DocumentTabs.size()) - 1;
}

void CreatePendingTabEditor(DocumentTab& tab) {
    if (!tab.EditorCreationPending) return;
    tab.EditorCreationPending = 0;
    tab.Editor = NewEditorWindow(DocumentOwnerWindow(), true);
    tab.EditorConfigPending = tab.Editor ? 1 : 0;
    if (tab.Editor) tab.EditorPrevWndProc = TabEditorWindowCreated(tab.Editor);
    FollowDocumentText(tab);
}

void ConfigurePendingEditor(DocumentTab& tab) {
    if (!tab.EditorConfigPending) return;
    tab.EditorConfigPending = 0;
    if (!tab.Editor) return;
    EditorWindowCreated(tab.Editor);
    EditorNeedsLanguageStyles(tab.Editor, tab.Language);
    TabEditorCreated(tab.Editor);
}

int GetNextNewFileNumber() {
    std::vector<std::wstring> titles;
    titles.reserve(DocumentTabs.size());
    for (const DocumentTab& tab : DocumentTabs) titles.push_back(tab.Title);
    return NextNewFileNumber(titles, Localized(NewFileWord, 0));
}

void OpenNewTab(const std::wstring& path, HWND parent) {
    DocumentTab tab;
    tab.Path = path;
    if (!path.empty()) {
        tab.Title = PathLeafName(path);
        tab.Language = LanguageFromFileName(path);
    } else {
        tab.Title = FormatNewFileTitle(Localized(NewFileWord, 0), GetNextNewFileNumber());
        tab.Language = 0;
    }
    const bool background = OpenTabsInBackground != 0;
    tab.Editor = NewEditorWindow(parent, background);
    tab.EditorConfigPending = background && tab.Editor ? 1 : 0;
    if (tab.Editor) tab.EditorPrevWndProc = TabEditorWindowCreated(tab.Editor);
    if (path.empty()) tab.Encoding = CurrentSettings.NewFileEncoding;

    if (DocumentTab* active = ActiveTab()) {
        if (active->Editor) ShowWindow(active->Editor, SW_HIDE);
    }
    HWND editor = tab.Editor;
    int language = tab.Language;
    DocumentTabs.push_back(std::move(tab));
    ActiveTabIndex = static_cast<int>(DocumentTabs.size()) - 1;
    // A new document types the platform's line ends and indents with spaces, or with tabs where
    // its name asks for them; a file's load sets both again from its text. (The editor's
    // procedure finds the tab only once listed.)
    FollowDocumentText(DocumentTabs.back());
    if (background) return;

    if (editor) {
        ShowWindow(editor, SW_SHOW);
        EditorNeedsLanguageStyles(editor, language);
        TabEditorCreated(editor);
    }
    ActiveDocumentChanged();
    SyncSplitView();
    TabSetChanged();
    if (DocumentOwnerWindow() && editor) SetFocus(editor);
}

int FindTabOfEditor(HWND editor, int hint) {
    const int count = static_cast<int>(DocumentTabs.size());
    if (hint >= 0 && hint < count && DocumentTabs[hint].Editor == editor) return hint;
    if (!editor) return -1;
    for (int i = 0; i < count; ++i) {
        if (DocumentTabs[i].Editor == editor) return i;
    }
    return -1;
}

namespace {

// Releases the tab's mappings and editor and removes it; the next tab takes its place.
void RemoveTab(int tabIndex, int openEmptyWhenLast) {
    const int activeBefore = ActiveTabIndex;
    DocumentTab& tab = DocumentTabs[tabIndex];
    CrashSnapshotTabClosing(tab);
    UnmapHexView(tab);
    UnmapLargeFile(tab);
    if (tab.Editor) DestroyWindow(tab.Editor);
    tab.Editor = nullptr;
    DocumentTabs.erase(DocumentTabs.begin() + tabIndex);

    if (DocumentTabs.empty()) {
        ActiveTabIndex = -1;
        if (openEmptyWhenLast) OpenNewTab(L"", DocumentOwnerWindow());
    } else {
        ActiveTabIndex = ActiveIndexAfterClose(activeBefore, tabIndex, static_cast<int>(DocumentTabs.size()));
        CompletePendingTab(ActiveTabIndex);
        if (ActiveTabIndex < 0 || ActiveTabIndex >= static_cast<int>(DocumentTabs.size())) return;
        DocumentTab& active = DocumentTabs[ActiveTabIndex];
        ConfigurePendingEditor(active);
        if (active.Editor) ShowWindow(active.Editor, active.Hex.Shown ? SW_HIDE : SW_SHOW);
    }
    ActiveDocumentChanged();
    SyncSplitView();
    // The newly shown editor may have been hidden through a resize of the window.
    TabSetChanged();
}

}  // namespace

int CloseTab(int tabIndex, int openEmptyWhenLast) {
    if (tabIndex < 0 || tabIndex >= static_cast<int>(DocumentTabs.size())) return 0;
    // A save in progress pumps messages and still reads the tab's editor and mappings.
    if (SaveInProgress) return 0;
    if (DocumentTabs[tabIndex].Pinned) return 0;

    HWND editor = DocumentTabs[tabIndex].Editor;
    KeepTextOfGoneFile(DocumentTabs[tabIndex]);
    if (DocumentTabs[tabIndex].Modified) {
        const std::wstring text = FillPlaceholder(Localized(TabPromptTexts, PromptSaveChanges), DocumentTabs[tabIndex].Title);
        const int answer = ShowMessageBox(DocumentOwnerWindow(), text, L"Tarvelo", MB_ICONQUESTION | MB_YESNOCANCEL);
        if (answer != IDYES && answer != IDNO) return 0;
        tabIndex = FindTabOfEditor(editor, tabIndex);
        if (tabIndex < 0) return 0;
        if (answer == IDYES) {
            SaveDocument(tabIndex, DocumentTabs[tabIndex].Path.empty() ? 1 : 0);
            tabIndex = FindTabOfEditor(editor, tabIndex);
            if (tabIndex < 0 || DocumentTabs[tabIndex].Modified) return 0;
        }
        if (DocumentTabs[tabIndex].Pinned) return 0;
    }
    RemoveTab(tabIndex, openEmptyWhenLast);
    return 1;
}

int CloseTabDiscardingChanges(int tabIndex, int openEmptyWhenLast) {
    if (tabIndex < 0 || tabIndex >= static_cast<int>(DocumentTabs.size())) return 0;
    if (SaveInProgress) return 0;
    RemoveTab(tabIndex, openEmptyWhenLast);
    return 1;
}

int CloseUnmodifiedTabDuringSave(int tabIndex) {
    if (tabIndex < 0 || tabIndex >= static_cast<int>(DocumentTabs.size())) return 0;
    DocumentTab& tab = DocumentTabs[tabIndex];
    if (tab.Pinned || tab.Modified || KeepTextOfGoneFile(tab)) return 0;
    RemoveTab(tabIndex, 0);
    return 1;
}

void ActivateTab(int tabIndex) {
    // Completing a tab may show a message, during which tabs can close.
    CompletePendingTab(tabIndex);
    if (tabIndex < 0 || tabIndex >= static_cast<int>(DocumentTabs.size())) return;
    const bool wasActive = tabIndex == ActiveTabIndex;
    if (DocumentTab* active = ActiveTab()) {
        if (active->Editor) ShowWindow(active->Editor, SW_HIDE);
    }
    ActiveTabIndex = tabIndex;

    DocumentTab& tab = DocumentTabs[tabIndex];
    ConfigurePendingEditor(tab);
    if (tab.Editor) ShowWindow(tab.Editor, tab.Hex.Shown ? SW_HIDE : SW_SHOW);
    if (tab.Hex.Shown) {
        if (HWND owner = DocumentOwnerWindow()) SetFocus(owner);
    } else if (tab.Editor) {
        // The tab already shown keeps the user in the view they work in, the split view's too.
        SetFocus(wasActive ? CommandEditor(tab) : tab.Editor);
    }

    DocumentTitleChanged();
    SyncSplitView();
    ActiveTabChanged();
    CheckExternalChange(tabIndex);
    TabActivated();
}

void RefreshReadOnlyState(DocumentTab& tab) {
    if (!tab.Path.empty()) {
        const DWORD attributes = GetFileAttributesW(tab.Path.c_str());
        tab.ReadOnlyByAttribute = (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) ? 1 : 0;
    } else {
        tab.ReadOnlyByAttribute = 0;
    }
    if (tab.Editor) Sci(tab.Editor, SCI_SETREADONLY, EditorShouldBeReadOnly(tab), 0);
}

void SyncSplitView() {
    if (!SplitEditorWindow) return;
    DocumentTab* tab = ActiveTab();
    if (!SplitViewActive || !tab || tab->Hex.Shown) {
        ShowWindow(SplitEditorWindow, SW_HIDE);
        return;
    }
    ShowWindow(SplitEditorWindow, SW_SHOW);
    bool newDocument = false;
    if (tab->Editor) {
        const LRESULT document = Sci(tab->Editor, SCI_GETDOCPOINTER, 0, 0);
        newDocument = Sci(SplitEditorWindow, SCI_GETDOCPOINTER, 0, 0) != document;
        if (newDocument) Sci(SplitEditorWindow, SCI_SETDOCPOINTER, 0, document);
    }
    EditorNeedsConfiguring(SplitEditorWindow, tab->Language);
    // Read-only belongs to the shared document: apply the tab's whole rule, not only the attribute.
    Sci(SplitEditorWindow, SCI_SETREADONLY, EditorShouldBeReadOnly(*tab), 0);
    // A document the split view takes up starts at the tab's caret; one it already shows keeps
    // the place the user has in it.
    if (newDocument) {
        const LRESULT caret = Sci(tab->Editor, SCI_GETCURRENTPOS, 0, 0);
        Sci(SplitEditorWindow, SCI_GOTOPOS, caret, 0);
    }
}
