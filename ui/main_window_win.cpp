// The main window procedure: creation, destruction, closing and log-off, size, activation,
// painting and hit testing. Keys, commands and files are in main_window_input_win.cpp, editor
// notifications in main_window_notify_win.cpp, timers and private messages in
// main_window_messages_win.cpp.
#include "ui/main_window.h"

#include "base/paint_buffer.h"
#include "documents/encoding.h"
#include "documents/open_save.h"
#include "documents/save_plan.h"
#include "documents/session.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "search/find_all.h"
#include "search/find_panel.h"
#include "search/outline_panel.h"
#include "tools/build_output.h"
#include "tools/build_runner.h"
#include "ui/layout.h"
#include "ui/main_window_parts.h"
#include "ui/menu_bar.h"
#include "ui/menu_model.h"
#include "base/modal.h"
#include "ui/mouse_input.h"
#include "ui/scroll_strips.h"
#include "ui/side_bar.h"
#include "ui/status_bar.h"
#include "ui/tab_bar.h"
#include "ui/themes.h"
#include "ui/toolbar.h"
#include "ui/ui_prefs.h"

#include <algorithm>
#include <string>
#include <vector>

HWND MainWindow = nullptr;
WNDPROC SplitEditorPrevWndProc = nullptr;
int DeferredWindowsCreated = 0;
int SessionStateSaved = 0;
int WasMinimized = 0;
DWORD RestoredFromMinimizedTick = 0;
DWORD ReadOnlyBeepTick = 0;

bool ActivationLeavesApplication(HWND newlyActive) {
    if (!newlyActive) return true;
    DWORD process = 0;
    GetWindowThreadProcessId(newlyActive, &process);
    return process != GetCurrentProcessId();
}

namespace {

PaintBuffer MainWindowBuffer;

bool Meets(const RECT& region, const RECT& update) {
    RECT overlap{};
    return IntersectRect(&overlap, &region, &update) != FALSE;
}

bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

void SaveSessionOnce() {
    if (SessionStateSaved) return;
    SaveSession();
    SaveUiPrefs();
    SessionStateSaved = 1;
}

void OnCreate(HWND window) {
    // Everything called from here reaches the window through MainWindow.
    MainWindow = window;
    HINSTANCE instance = GetModuleHandleW(nullptr);

    WNDCLASSEXW tip{sizeof(tip)};
    tip.lpfnWndProc = TooltipWndProc;
    tip.hInstance = instance;
    tip.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    tip.lpszClassName = L"VyrTipPop";
    RegisterClassExW(&tip);
    TooltipWindow = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"VyrTipPop",
                                    L"", WS_POPUP, 0, 0, 10, 10, window, nullptr, instance, nullptr);

    CreateSharedFonts();

    SideBarWindow = CreateWindowExW(0, L"VyrSide", L"", WS_CHILD, 0, 0, 220, 100, window,
                                    reinterpret_cast<HMENU>(1), instance, nullptr);
    ApplyDarkModeToWindow(SideBarWindow);
    if (SideBarWindow) ShowWindow(SideBarWindow, SW_SHOW);
    OutlineWindow = CreateWindowExW(0, L"VyrOutline", L"", WS_CHILD, 0, 0, 100, 100, window,
                                    reinterpret_cast<HMENU>(36), instance, nullptr);
    ApplyDarkModeToWindow(OutlineWindow);

    BuildMenuModel();
    RelabelMenusForLanguage();
    RebuildFolderTree();

    OpenNewTab(L"", window);
    SessionStores.CrashSnapshotFrozen = 0;
    SetTimer(window, TimerCrashSnapshot, CrashSnapshotIntervalMs, nullptr);
}

void OnDestroy(HWND window) {
    KillTimer(window, TimerCrashSnapshot);
    KillTimer(window, TimerCrashSnapshotSoon);
    // A snapshot still being written lands before the process goes.
    StopCrashSnapshotWriter();
    if (SplitEditorWindow) {
        DestroyWindow(SplitEditorWindow);
        SplitEditorWindow = nullptr;
    }
    LastFocusedEditor = nullptr;
    ReleaseTabBarMeasureDc();
    DeleteSharedFonts();
    MainWindowBuffer.Release();
    SaveSessionOnce();
    PostQuitMessage(0);
}

// Asks about every unsaved tab before any closes, so a Cancel half-way leaves every tab open
// with its changes (those answered No too). Yes saves; a save that leaves its tab modified
// stops like Cancel. The editors of the tabs answered No go to discarded, and once every
// answer is in, those tabs are marked DiscardAnswered, so that neither the session nor the
// snapshot keeps their changes. The boxes and saves pump messages, during which tabs can open,
// close or move: each tab is found by its editor.
bool AskAboutUnsavedTabs(std::vector<HWND>& discarded) {
    std::vector<HWND> editors;
    for (DocumentTab& tab : DocumentTabs) {
        KeepTextOfGoneFile(tab);
        if (tab.Modified && tab.Editor) editors.push_back(tab.Editor);
    }
    for (HWND editor : editors) {
        int index = FindTabOfEditor(editor);
        if (index < 0 || !DocumentTabs[index].Modified) continue;
        const int answer = AskToSaveTab(index);
        if (answer != IDYES && answer != IDNO) return false;
        index = FindTabOfEditor(editor, index);
        if (index < 0) continue;
        if (answer == IDNO) {
            discarded.push_back(editor);
            continue;
        }
        SaveDocument(index, DocumentTabs[index].Path.empty() ? 1 : 0);
        index = FindTabOfEditor(editor, index);
        if (index >= 0 && DocumentTabs[index].Modified) return false;
    }
    for (HWND editor : discarded) {
        const int index = FindTabOfEditor(editor);
        if (index >= 0) DocumentTabs[index].DiscardAnswered = 1;
    }
    return true;
}

// The shut-down did not happen: the tabs answered No keep their changes as any unsaved tab
// does, and the snapshot takes them (and the tabs closed meanwhile) up again at once.
void KeepDiscardedChanges() {
    for (DocumentTab& tab : DocumentTabs) tab.DiscardAnswered = 0;
    SessionStores.CrashSnapshotFrozen = 0;
    WriteCrashSnapshot();
}

// Closes tab 0 without asking again about changes the user chose to discard (nor marking a
// tab whose file went away unsaved again); work left unsaved since the questions is asked about
// like any close. A pinned tab closes too (it must not make the window impossible to close) and
// keeps its pin when the close is refused.
bool CloseFirstTabForShutdown(const std::vector<HWND>& discarded) {
    if (DocumentTabs.empty()) return true;
    DocumentTab& tab = DocumentTabs[0];
    const HWND editor = tab.Editor;
    if (editor && std::find(discarded.begin(), discarded.end(), editor) != discarded.end())
        return CloseTabDiscardingChanges(0, 0) != 0;
    const int wasPinned = tab.Pinned;
    tab.Pinned = 0;
    if (CloseTab(0, 0)) return true;
    const int index = editor ? FindTabOfEditor(editor, 0) : 0;
    if (index >= 0 && index < static_cast<int>(DocumentTabs.size())) DocumentTabs[index].Pinned = wasPinned;
    return false;
}

// Set while a close or a log-off asks its questions: a second close from inside them would ask
// them again.
int ShutdownUnderWay = 0;
// A close arrived while a save was under way or handed-over files were still to open; it is
// carried out once they are done.
int CloseWaiting = 0;

LRESULT OnClose(HWND window) {
    if (ShutdownUnderWay) return 0;
    if (SaveInProgress) {
        // The save still reads its tab's editor: the window closes once it has ended.
        CloseWaiting = 1;
        return 0;
    }
    if (HandedOverFilesWaiting()) {
        // They were sent to be shown: once open, the close asks about them like any other tab
        // and the session keeps them.
        CloseWaiting = 1;
        return 0;
    }
    CloseWaiting = 0;
    ShutdownUnderWay = 1;
    // A folder search would keep every core busy through the questions and the close; a close
    // that is refused searches again.
    const bool searchStopped = FindInFilesRunning();
    StopFindInFiles();
    std::vector<HWND> editorsAsked;
    for (const DocumentTab& tab : DocumentTabs) editorsAsked.push_back(tab.Editor);
    std::vector<HWND> discarded;
    // Written after the questions, so files saved from untitled tabs are listed by their paths.
    bool closing = AskAboutUnsavedTabs(discarded);
    // A file handed over or dropped while the questions were up was sent to be shown, not closed
    // (nor left unopened).
    for (const DocumentTab& tab : DocumentTabs) {
        if (tab.Editor && std::find(editorsAsked.begin(), editorsAsked.end(), tab.Editor) == editorsAsked.end())
            closing = false;
    }
    if (HandedOverFilesWaiting()) closing = false;
    if (closing) {
        SaveSessionOnce();
        // The session now stands for the run: a snapshot written or changed from here on would
        // be newer and list only the tabs not closed yet.
        SessionStores.CrashSnapshotFrozen = 1;
    }
    while (closing && !DocumentTabs.empty()) {
        if (!CloseFirstTabForShutdown(discarded)) {
            // Refused: the window stays; the next close writes the session again. The crash
            // snapshot stays too, since unsaved work is still open.
            SessionStateSaved = 0;
            closing = false;
        }
    }
    ShutdownUnderWay = 0;
    if (!closing) {
        KeepDiscardedChanges();
        if (searchStopped && FindPanelVisible) RunFindAll();
        return 0;
    }
    DeleteCrashFile();
    DestroyWindow(window);
    return 0;
}

bool AnyTabModified() {
    for (const DocumentTab& tab : DocumentTabs) {
        if (tab.Modified) return true;
    }
    return false;
}

// Writes the crash snapshot of the unsaved tabs and returns once it is on disk: during a
// log-off the system may end the process at any moment after this.
void SnapshotUnsavedWorkNow() {
    WriteCrashSnapshot();
    WaitForCrashSnapshotWriter();
}

// Log-off: ask about every unsaved tab (without closing any) and keep the session. The system
// ends a program that holds the log-off up once the user tells it to, questions and all, so the
// session and the unsaved text are on disk before the first question. While a close or a save
// is already asking, its questions stand for these: the answer is what is still unsaved now.
LRESULT OnQueryEndSession() {
    const int sessionWritten = SessionStateSaved;
    SaveSessionOnce();
    if (AnyTabModified()) SnapshotUnsavedWorkNow();
    if (ShutdownUnderWay || SaveInProgress) {
        // A close still asking writes the session again after its questions, with the files
        // they saved; one already closing tabs wrote it before the first closed.
        SessionStateSaved = sessionWritten;
        return AnyTabModified() ? FALSE : TRUE;
    }
    ShutdownUnderWay = 1;
    std::vector<HWND> discarded;
    const bool agreed = AskAboutUnsavedTabs(discarded);
    ShutdownUnderWay = 0;
    // Again, for the files saved from untitled tabs; a refusal writes it at the next close.
    SessionStateSaved = 0;
    if (!agreed) return FALSE;
    SaveSessionOnce();
    return TRUE;
}

LRESULT OnEndSession(WPARAM ending) {
    if (!ending) {
        // Someone else cancelled the log-off: carry on as before.
        SessionStateSaved = 0;
        KeepDiscardedChanges();
        return 0;
    }
    SaveSessionOnce();
    // Unsaved work the user chose to keep open (or was never asked about, on a forced log-off)
    // stays recoverable through a fresh crash snapshot.
    if (AnyTabModified()) SnapshotUnsavedWorkNow();
    else DeleteCrashFile();
    return 0;
}

// False when a save of the tab would turn characters its code page lacks into '?' (which it
// asks about first). A large file converted into a code page counts as such: most of its text
// is not loaded yet.
bool EncodingHoldsText(const DocumentTab& tab) {
    if (tab.Hex.Shown || !tab.Editor) return true;
    if (tab.Encoding != EncodingAnsi && tab.Encoding != EncodingGbk && tab.Encoding != EncodingGb2312) return true;
    if (tab.LargeFile) return tab.LargeFileCodePage && tab.Encoding == EncodingAnsi;  // its own bytes again
    std::string saved;
    return EncodeTextAsSaved(GetEditorTextW(tab.Editor), tab.Encoding, saved);
}

void OnActivate(HWND window, WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) != WA_INACTIVE) {
        DocumentTab* tab = ActiveTab();
        if (!tab) return;
        if (tab->Editor && !tab->Hex.Shown) SetFocus(CommandEditor(*tab));
        if (SkipNextActivationCheck) SkipNextActivationCheck = 0;
        else SetTimer(window, TimerActivationCheck, ActivationCheckDelayMs, nullptr);
        return;
    }
    HideTooltip();
    // The program's own boxes (save question, reload question) take the activation too;
    // saving then would answer the question before the user does.
    if (!UiIni.AutoSaveOnFocusLoss || !ActivationLeavesApplication(reinterpret_cast<HWND>(lParam))) return;
    // A tab whose file it could not read, whose file another program changed or deleted
    // meanwhile, whose text cannot (or may not) give back all of its file's bytes, or whose
    // encoding lacks some of its characters, is saved only when the user says so: the check on
    // returning asks about a change.
    for (size_t i = 0; i < DocumentTabs.size(); ++i) {
        DocumentTab& tab = DocumentTabs[i];
        if (!tab.Modified || tab.Path.empty()) continue;
        RefreshReadOnlyState(tab);  // a file made read-only meanwhile is not saved behind the user's back
        if (!tab.ReadOnlyByAttribute && !tab.FileUnread && !SaveReplacesFileBytes(tab) && !LargeFileSaveChecksRest(tab) &&
            !FileChangedOnDisk(tab) && !FileGoneSinceRead(tab) && EncodingHoldsText(tab))
            SaveDocument(static_cast<int>(i), 0);
    }
}

void PaintScrollStripsWhenNeeded(HDC dc, const RECT& update) {
    DocumentTab* tab = ActiveTab();
    bool hex = tab && tab->Hex.Shown;
    if (Meets(Layout.VScrollBar, update) || Meets(Layout.HScrollBar, update) || (hex && Meets(Layout.EditorArea, update)))
        PaintScrollBarsAndHexView(dc);
}

void PaintRegions(HDC dc, const RECT& update, const RECT& client) {
    if (Meets(Layout.TitleBar, update)) PaintTitleBar(dc);
    if (Meets(Layout.MenuBar, update)) PaintMenuBar(dc);
    if (Meets(Layout.Toolbar, update)) PaintToolbar(dc);
    if (Meets(Layout.TabBar, update)) PaintTabBar(dc);
    if (DistractionFreeActive) {
        RECT rest{client.left, Layout.TabBar.bottom, client.right, client.bottom};
        if (Meets(rest, update)) FillRectWithColor(dc, rest, ThemeColors[UiColorWindow]);
        PaintScrollStripsWhenNeeded(dc, update);
        return;
    }
    if (Meets(Layout.StatusBar, update)) PaintStatusBar(dc);
    if (Meets(Layout.EditorArea, update)) FillRectWithColor(dc, Layout.EditorArea, ThemeColors[UiColorEditorArea]);
    PaintScrollStripsWhenNeeded(dc, update);
    if (BuildOutputVisible && !IsEmptyRect(Layout.BuildPanel) && Meets(Layout.BuildPanel, update)) PaintBuildOutputHeader(dc);
    if (SplitViewActive && !IsEmptyRect(Layout.Splitter) && Meets(Layout.Splitter, update)) {
        FillRectWithColor(dc, Layout.Splitter, ThemeColors[UiColorBar]);
        int centre = (Layout.Splitter.left + Layout.Splitter.right) / 2;
        RECT line{centre - 1, Layout.Splitter.top, centre + 1, Layout.Splitter.bottom};
        bool lit = SplitterHot || SplitterDragActive;
        FillRectWithColor(dc, line, ThemeColors[lit ? UiColorAccent : UiColorBorder]);
    }
}

void OnPaint(HWND window) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    if (client.right > 0 && client.bottom > 0) {
        PaintRegions(MainWindowBuffer.Begin(dc, client.right, client.bottom), ps.rcPaint, client);
        RECT copy{};
        IntersectRect(&copy, &ps.rcPaint, &client);
        MainWindowBuffer.Show(copy);
        MainWindowBuffer.End();
    }
    EndPaint(window, &ps);
}

LRESULT OnHitTest(HWND window, LPARAM lParam) {
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ScreenToClient(window, &p);
    RECT client{};
    GetClientRect(window, &client);
    bool onButton = p.y < TitleBarHeight && CaptionButtonAt(p.x, p.y) != CaptionNone;
    return MainWindowHitTestAt(p.x, p.y, client.right, client.bottom, onButton, FullScreenActive || WindowMaximized);
}

}  // namespace

void CarryOutWaitingClose() {
    if (!CloseWaiting || SaveInProgress || HandedOverFilesWaiting()) return;
    CloseWaiting = 0;
    if (MainWindow && IsWindow(MainWindow)) PostMessageW(MainWindow, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A control's notification (the editors send WM_COMMAND when they take the focus) is no
    // command and must not pull the deferred windows forward.
    bool command = message == WM_COMMAND && lParam == 0;
    if (!DeferredWindowsCreated && (message == WM_KEYDOWN || message == WM_CHAR || message == WM_SYSKEYDOWN ||
                                    command || message == WM_COPYDATA))
        CreateDeferredWindows(window);

    switch (message) {
    case WM_CREATE:
        OnCreate(window);
        return 0;
    case WM_DESTROY:
        OnDestroy(window);
        return 0;
    case WM_CLOSE:
        return OnClose(window);
    case WM_QUERYENDSESSION:
        return OnQueryEndSession();
    case WM_ENDSESSION:
        return OnEndSession(wParam);
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED) {
            WasMinimized = 1;
            return 0;
        }
        if (WasMinimized) {
            WasMinimized = 0;
            RestoredFromMinimizedTick = GetTickCount();
        }
        LayoutMainWindow();
        break;
    case WM_GETMINMAXINFO:
        ApplyMainWindowMinimumSize(reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_ACTIVATE:
        OnActivate(window, wParam, lParam);
        break;
    case WM_SETFOCUS:
        if (DocumentTab* tab = ActiveTab(); tab && tab->Editor && !tab->Hex.Shown) SetFocus(CommandEditor(*tab));
        break;
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_NCPAINT:
        return 0;
    case WM_NCHITTEST:
        return OnHitTest(window, lParam);
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTCAPTION) {
            ToggleMaximizeToWorkArea(window);
            return 0;
        }
        break;
    case WM_LBUTTONDBLCLK: {
        const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
        if (y < TitleBarHeight && CaptionButtonAt(x, y) == CaptionNone) {
            ToggleMaximizeToWorkArea(window);
            return 0;
        }
        // Elsewhere a quick second click is a press of its own: two clicks on a button act twice.
        LRESULT result = 0;
        if (HandleMainWindowMouse(window, WM_LBUTTONDOWN, wParam, lParam, &result)) return result;
        break;
    }
    case WM_SETCURSOR:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_CAPTURECHANGED:
    case WM_MOUSELEAVE: {
        LRESULT result = 0;
        if (HandleMainWindowMouse(window, message, wParam, lParam, &result)) return result;
        break;
    }
    default: {
        LRESULT result = 0;
        if (HandleMainWindowInput(window, message, wParam, lParam, &result)) return result;
        if (HandleMainWindowNotify(window, message, wParam, lParam, &result)) return result;
        if (HandleMainWindowPrivateMessage(window, message, wParam, lParam, &result)) return result;
        break;
    }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int AskToSaveTab(int index) {
    if (index < 0 || index >= static_cast<int>(DocumentTabs.size())) return IDNO;
    std::wstring text = Localized(TabPromptTexts, PromptSaveChanges);
    size_t at = text.find(L"%s");
    if (at != std::wstring::npos) text.replace(at, 2, DocumentTabs[index].Title);
    return ShowMessageBox(MainWindow, text, L"Tarvelo", MB_YESNOCANCEL | MB_ICONQUESTION);
}
