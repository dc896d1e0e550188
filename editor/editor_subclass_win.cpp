// The editor subclass procedure: message dispatch, hex-view input, mouse drags, keys and painting.
#include "editor/editor_subclass.h"

#include <climits>
#include <cstdlib>
#include <string>

#include <Scintilla.h>

#include "documents/document_events.h"
#include "documents/document_tab.h"
#include "documents/open_save.h"
#include "documents/scintilla_call.h"
#include "documents/tabs.h"
#include "editor/copied_text.h"
#include "editor/editing_commands.h"
#include "editor/editor_events.h"
#include "editor/hex_view.h"
#include "editor/typing_assist.h"
#include "tools/completion.h"
#include "ui/commands.h"
#include "ui/main_window.h"
#include "ui/shortcuts.h"
#include "ui/themes.h"

int SuppressNextChar = 0;
int CtrlDragPending = 0;
POINT CtrlDragStart{};
HWND CtrlDragEditor = nullptr;
int RectangularDragActive = 0;
PaintBuffer EditorPaintBuffer;

namespace {

// Editor that holds the rectangular drag started here (the main window may hold its own).
HWND RectangularDragEditor = nullptr;
// Partial wheel deltas (precision touchpads) kept until they make a whole notch.
int HexWheelRemainder = 0;
int ZoomWheelRemainder = 0;
// An Alt key combination was taken as a command: its WM_SYSCHAR must not reach the default
// handling, which would look for a menu mnemonic and beep.
int SuppressNextSysChar = 0;

bool KeyDown(int vk) { return GetKeyState(vk) < 0; }

// Ctrl as the user means it: AltGr (reported as Ctrl+Alt) is not Ctrl.
bool CtrlHeld() { return KeyDown(VK_CONTROL) && !(KeyDown(VK_MENU) && KeyDown(VK_RMENU)); }

LRESULT PassOn(HWND window, DocumentTab* tab, UINT message, WPARAM wParam, LPARAM lParam) {
    if (tab && tab->EditorPrevWndProc) return CallWindowProcW(tab->EditorPrevWndProc, window, message, wParam, lParam);
    if (!tab && window == SplitEditorWindow && SplitEditorPrevWndProc)
        return CallWindowProcW(SplitEditorPrevWndProc, window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

// ---- Hex view input.

void HexKeyDown(DocumentTab& tab, int vk) {
    if (KeyDown(VK_CONTROL) && vk == 'S') {
        if (ActiveTabIndex >= 0) SaveDocument(ActiveTabIndex, 0);
        return;
    }
    if (vk == VK_ESCAPE) {
        EscapeEndsWindowMode(CurrentWindowEscapeModes().DistractionFree ? EscapeLeaveDistractionFree
                                                                         : EscapeCloseDropdown);
        return;
    }
    switch (HexApplyKey(tab, vk)) {
    case HexKeyMoved: EditorAreaChanged(); break;
    case HexKeyEdited: HexMarkEdited(tab); break;
    default: return;
    }
    HexKeepCursorInView(tab);
}

bool IsInputMessage(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           message == WM_PAINT || message == WM_ERASEBKGND || message == WM_NCPAINT ||
           (message >= WM_IME_STARTCOMPOSITION && message <= WM_IME_KEYLAST) ||
           (message >= WM_IME_SETCONTEXT && message <= WM_IME_KEYUP);
}

// A hex-view tab's editor is hidden: its keys come from the main window and the view is painted
// there. Input and painting are taken here; everything else (the program's own messages to the
// editor, sizing, destruction) still reaches the component.
LRESULT HexViewMessage(HWND window, DocumentTab& tab, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        HexKeyDown(tab, (int)wParam);
        return 0;
    case WM_CHAR: {
        if (HexApplyDigit(tab, HexDigitValue(static_cast<int>(wParam)))) {
            HexMarkEdited(tab);
            HexKeepCursorInView(tab);
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
        HexClickToCursor((int)(lParam & 0xFFFF), (int)((lParam >> 16) & 0xFFFF));
        return 0;
    case WM_MOUSEWHEEL: {
        const int notches = TakeWheelNotches(HexWheelRemainder, (short)HIWORD(wParam));
        tab.Hex.FirstRow = HexFirstRowAfterNotches(tab.Hex.FirstRow, notches, HexSizeOf(tab));
        EditorAreaChanged();
        return 0;
    }
    case WM_TIMER:
        // A completion timer armed before the switch to hex would otherwise fire for ever.
        if (wParam == CompletionTimerId) {
            KillTimer(window, CompletionTimerId);
            return 0;
        }
        break;
    case CompletionFinalMessage:
    case CompletionPartialMessage:
        std::free((void*)lParam);
        return 0;
    default:
        break;
    }
    if (IsInputMessage(message)) {
        if (message == WM_PAINT) ValidateRect(window, nullptr);
        return 0;
    }
    return PassOn(window, &tab, message, wParam, lParam);
}

// ---- Completion results.

// A suggestion belongs to one empty caret: over a selection Tab would replace the selected text
// with it, and with several carets Tab belongs to all of them.
bool SingleEmptyCaret(HWND window) {
    return Sci(window, SCI_GETSELECTIONEMPTY) && Sci(window, SCI_GETSELECTIONS) == 1;
}

void TakeSuggestion(HWND window, WPARAM generation, LPARAM heapText) {
    std::string text = heapText ? std::string((const char*)heapText) : std::string();
    std::free((void*)heapText);
    if (!IsWindow(window) || (int)generation != CompletionGeneration) return;
    if ((int)Sci(window, SCI_GETCURRENTPOS) != CompletionRequestCaret || !SingleEmptyCaret(window)) return;
    GhostText.Text = std::move(text);
    GhostText.Owner = window;
    GhostText.Anchor = CompletionRequestCaret;
    InvalidateRect(window, nullptr, FALSE);
}

// A suggestion that cannot be taken leaves Tab and Escape to the component.
bool GhostTextOwnedBy(HWND window) {
    return !GhostText.Text.empty() && GhostText.Owner == window && SingleEmptyCaret(window);
}

// ---- Painting.

LRESULT PaintEditor(HWND window, DocumentTab* tab, WPARAM wParam, LPARAM lParam) {
    RECT client{};
    GetClientRect(window, &client);
    const int w = client.right, h = client.bottom;
    bool full = false;
    if (w >= 1 && h >= 1) {
        HRGN update = CreateRectRgn(0, 0, 0, 0);
        if (GetUpdateRgn(window, update, FALSE) == SIMPLEREGION) {
            RECT box{};
            GetRgnBox(update, &box);
            full = box.left <= 0 && box.top <= 0 && box.right >= w && box.bottom >= h;
        }
        DeleteObject(update);
    }
    if (full) {
        HDC dc = GetDC(window);
        if (dc) {
            HDC memory = EditorPaintBuffer.Begin(dc, w, h);
            if (EditorPaintBuffer.Buffering()) {
                FillRectWithColor(memory, client, ThemeColors[UiColorEditorArea]);
                if ((DWORD)(GetTickCount() - RestoredFromMinimizedTick) < 600) EditorPaintBuffer.Show(client);
                PassOn(window, tab, WM_PRINTCLIENT, (WPARAM)memory, PRF_CLIENT);
                EditorPaintBuffer.Show(client);
                EditorPaintBuffer.End();
                ReleaseDC(window, dc);
                ValidateRect(window, nullptr);
                PaintGhostText(window);
                return 0;
            }
            EditorPaintBuffer.End();
            ReleaseDC(window, dc);
        }
    }
    const LRESULT result = PassOn(window, tab, WM_PAINT, wParam, lParam);
    PaintGhostText(window);
    return result;
}

// ---- Mouse: Ctrl+drag rectangular selection and column-edit mode.

struct VirtualPosition {
    int Pos = 0;
    int Virtual = 0;
};

VirtualPosition PositionWithVirtualSpace(HWND editor, int x, int y) {
    VirtualPosition v;
    v.Pos = (int)Sci(editor, SCI_POSITIONFROMPOINT, x, y);
    const int line = (int)Sci(editor, SCI_LINEFROMPOSITION, v.Pos);
    const int lineEnd = (int)Sci(editor, SCI_GETLINEENDPOSITION, line);
    if (v.Pos >= lineEnd) {
        const int px = (int)Sci(editor, SCI_POINTXFROMPOSITION, 0, lineEnd);
        const int cw = (int)Sci(editor, SCI_TEXTWIDTH, STYLE_DEFAULT, (LPARAM) " ");
        if (cw > 0 && x > px) v.Virtual = (x - px) / cw;
    }
    return v;
}

void SetRectangularAnchor(HWND editor, const VirtualPosition& v) {
    Sci(editor, SCI_SETRECTANGULARSELECTIONANCHOR, v.Pos);
    Sci(editor, SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, v.Virtual);
}

void SetRectangularCaret(HWND editor, const VirtualPosition& v) {
    Sci(editor, SCI_SETRECTANGULARSELECTIONCARET, v.Pos);
    Sci(editor, SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, v.Virtual);
}

int LowX(LPARAM lParam) { return (int)(lParam & 0xFFFF); }
int HighY(LPARAM lParam) { return (int)((lParam >> 16) & 0xFFFF); }

// Drags started in this editor are finished or cancelled whatever keys are held now.
bool ContinueDrag(HWND window, DocumentTab* tab, UINT message, WPARAM wParam, LPARAM lParam) {
    if (CtrlDragPending && CtrlDragEditor == window) {
        if (message == WM_MOUSEMOVE) {
            const int dx = LowX(lParam) - CtrlDragStart.x;
            const int dy = HighY(lParam) - CtrlDragStart.y;
            if (dx * dx + dy * dy <= 9) return true;
            CtrlDragPending = 0;
            // The rectangular anchor makes the selection rectangular by itself; SCI_SETSELECTIONMODE
            // is not used, since it would leave later caret moves extending the selection.
            Sci(window, SCI_SETVIRTUALSPACEOPTIONS, SCVS_RECTANGULARSELECTION);
            const VirtualPosition start = PositionWithVirtualSpace(window, CtrlDragStart.x, CtrlDragStart.y);
            SetRectangularAnchor(window, start);
            SetRectangularCaret(window, start);
            RectangularDragActive = 1;
            RectangularDragEditor = window;
            return true;
        }
        if (message == WM_LBUTTONUP) {
            CtrlDragPending = 0;
            CtrlDragEditor = nullptr;
            if (GetCapture() == window) ReleaseCapture();
            // An ordinary click after all.
            PassOn(window, tab, WM_LBUTTONDOWN, wParam | MK_LBUTTON, lParam);
            PassOn(window, tab, WM_LBUTTONUP, wParam, lParam);
            return true;
        }
        if (message == WM_CAPTURECHANGED) {
            CtrlDragPending = 0;
            CtrlDragEditor = nullptr;
            return false;
        }
    }
    if (RectangularDragActive && RectangularDragEditor == window) {
        if (message == WM_MOUSEMOVE) {
            SetRectangularCaret(window, PositionWithVirtualSpace(window, (short)LowX(lParam), (short)HighY(lParam)));
            return true;
        }
        if (message == WM_LBUTTONUP) {
            RectangularDragActive = 0;
            RectangularDragEditor = nullptr;
            CtrlDragEditor = nullptr;
            if (GetCapture() == window) ReleaseCapture();
            return true;
        }
        if (message == WM_CAPTURECHANGED) {
            RectangularDragActive = 0;
            RectangularDragEditor = nullptr;
            CtrlDragEditor = nullptr;
            return false;
        }
    }
    return false;
}

bool StartDrag(HWND window, DocumentTab* tab, LPARAM lParam) {
    if (!tab) return false;  // the split editor has no drags of its own
    const bool ctrl = CtrlHeld();
    if (!(ColumnEditMode || (ctrl && PendingChordKey == 0))) return false;
    const int x = LowX(lParam), y = HighY(lParam);
    if (ctrl && !ColumnEditMode && PendingChordKey == 0) {
        CtrlDragPending = 1;
        CtrlDragStart = POINT{x, y};
        CtrlDragEditor = window;
    } else {
        const VirtualPosition v = PositionWithVirtualSpace(window, x, y);
        SetRectangularAnchor(window, v);
        SetRectangularCaret(window, v);
        RectangularDragActive = 1;
        RectangularDragEditor = window;
        CtrlDragEditor = window;
    }
    SetCapture(window);
    SetFocus(window);
    return true;
}

// ---- Keys.

// Backspace between an opener and the closer the program inserted for it takes both, in one
// undo step; deleteBack deletes backwards as the component does for the key.
template <typename DeleteBack>
LRESULT DeleteBackWithAutoClosers(HWND window, DeleteBack deleteBack) {
    Sci(window, SCI_BEGINUNDOACTION);
    RemoveAutoClosersAtCarets(window);
    const LRESULT result = deleteBack();
    Sci(window, SCI_ENDUNDOACTION);
    return result;
}

EscapeContext CurrentEscapeContext(HWND window) {
    EscapeContext c;
    c.GhostTextOwned = GhostTextOwnedBy(window);
    const WindowEscapeModes modes = CurrentWindowEscapeModes();
    c.DropdownOpen = modes.DropdownOpen;
    c.PaletteVisible = modes.PaletteVisible;
    c.DistractionFree = modes.DistractionFree;
    c.FindPanelVisible = modes.FindPanelOpen;
    c.Selections = (int)Sci(window, SCI_GETSELECTIONS);
    return c;
}

// Runs the first step of the Escape chain that applies; false when none does.
bool RunEscape(HWND window, UINT message, LPARAM keyData) {
    const EscapeContext c = CurrentEscapeContext(window);
    const int action = EscapeChainAction(c);
    if (action != EscapePassOn) DiscardTranslatedCharacter(message, keyData);
    switch (action) {
    case EscapeClearGhostText:
        ClearGhostText(window);
        InvalidateRect(window, nullptr, FALSE);
        break;
    case EscapeCloseDropdown:
    case EscapeHidePalette:
    case EscapeLeaveDistractionFree:
    case EscapeCloseFindPanel: EscapeEndsWindowMode(action); break;
    case EscapeCollapseSelections: CollapseToSingleCaret(window); break;
    default: return false;
    }
    return true;
}

// Returns true when the key was handled here; false passes it on.
bool HandleKeyDown(HWND window, UINT message, int vk, LPARAM keyData) {
    const KeyModifiers m = CurrentKeyModifiers();
    if (message == WM_KEYDOWN && !m.Ctrl && (vk == VK_BACK || vk == VK_DELETE || vk == VK_RETURN))
        RestartCompletionTimer(window);

    EditorKeyContext c;
    c.Vk = vk;
    c.Ctrl = m.Ctrl;
    c.Shift = m.Shift;
    c.Alt = m.Alt;
    c.RightAlt = m.RightAlt;
    c.GhostTextOwned = GhostTextOwnedBy(window);
    const int binding = FindKeyBindingForKey(vk);
    c.UserBindingMatches = binding >= 0;
    c.BuiltinCommand = BuiltinShortcutCommand(vk, m);

    const int route = RouteEditorKey(c);
    // A key taken here types nothing; the component would insert a control character that
    // follows a key-down it did not see.
    if (route != EditorKeyPassOn && route != EditorKeyEscape) DiscardTranslatedCharacter(message, keyData);
    switch (route) {
    case EditorKeyAcceptGhostText:
        if ((int)Sci(window, SCI_GETCURRENTPOS) == GhostText.Anchor && SingleEmptyCaret(window)) {
            // A suggestion of several lines takes the document's line ends, not the model's.
            const std::string copy = WithLineEndsOfMode(GhostText.Text, static_cast<int>(Sci(window, SCI_GETEOLMODE)));
            ClearGhostText(window);
            // The word list offered endings of what the suggestion now completes.
            if (Sci(window, SCI_AUTOCACTIVE)) Sci(window, SCI_AUTOCCANCEL);
            Sci(window, SCI_REPLACESEL, 0, (LPARAM)copy.c_str());
        } else {
            GhostText.Text.clear();
            InvalidateRect(window, nullptr, FALSE);
        }
        SuppressNextChar = 1;
        return true;
    case EditorKeyUserBinding: {
        ExecuteCommand(KeyBindings[binding].Command);
        PendingChordKey = 0;
        SuppressNextChar = 1;
        return true;
    }
    case EditorKeyBuiltinShortcut:
        DispatchBuiltinShortcut(vk);
        SuppressNextChar = 1;
        return true;
    case EditorKeyCtrlShortcut:
        HandleCtrlShortcut(vk, m.Shift);
        SuppressNextChar = 1;
        return true;
    case EditorKeyDuplicateLine:
        ExecuteCommand(CmdDuplicateLine);
        return true;
    case EditorKeySelectNext:
        SelectNextOccurrence(window);
        return true;
    case EditorKeyToggleBookmark:
        ExecuteCommand(CmdToggleBookmark);
        SuppressNextChar = 1;
        return true;
    case EditorKeyFindNext:
    case EditorKeyFindPrevious:
        ExecuteCommand(c.Shift ? CmdFindPrevious : CmdFindNext);
        SuppressNextChar = 1;
        return true;
    case EditorKeyNextBookmark:
    case EditorKeyPreviousBookmark:
        ExecuteCommand(c.Shift ? CmdPreviousBookmark : CmdNextBookmark);
        SuppressNextChar = 1;
        return true;
    case EditorKeyFullScreen:
    case EditorKeyDistractionFree:
        ExecuteCommand(c.Shift ? CmdToggleDistractionFree : CmdToggleFullScreen);
        SuppressNextChar = 1;
        return true;
    case EditorKeyEscape:
        return RunEscape(window, message, keyData);
    default:
        return false;
    }
}

}  // namespace

LRESULT CALLBACK EditorSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DROPFILES) {
        OpenDroppedFiles((HDROP)wParam);
        return 0;
    }
    if (message == WM_NCDESTROY) ForgetDirectEditor(window);
    if (message == HexFindDoneMessage) {  // also when the tab has left the hex view meanwhile
        FinishHexFind(window, wParam);
        return 0;
    }
    const int tabIndex = FindTabOfEditor(window);
    DocumentTab* tab = tabIndex >= 0 ? &DocumentTabs[tabIndex] : nullptr;
    if (tab && tab->Hex.Shown) return HexViewMessage(window, *tab, message, wParam, lParam);

    const auto passOn = [&] { return PassOn(window, tab, message, wParam, lParam); };
    if (const int copy = CopyCommandOfMessage(message, wParam))
        return CopyWithWholeCharacters(window, copy, wParam, lParam, passOn);

    switch (message) {
    case SCI_TAB:
    case SCI_BACKTAB:
        // A replayed Tab or Shift+Tab: lines take the document's own indentation.
        if (IndentSelectedLines(window, message == SCI_TAB)) return 0;
        break;
    case WM_TIMER:
        if (wParam == CompletionTimerId) {
            KillTimer(window, CompletionTimerId);
            StartCompletionRequest(window);
            return 0;
        }
        break;
    case CompletionFinalMessage:
    case CompletionPartialMessage:
        TakeSuggestion(window, wParam, lParam);
        return 0;
    case WM_SETFOCUS:
        // Commands on the tab's text follow the view the user works in.
        LastFocusedEditor = window;
        break;
    case WM_KILLFOCUS:
        if (!GhostText.Text.empty() && GhostText.Owner == window) {
            ClearGhostText(window);
            InvalidateRect(window, nullptr, FALSE);
        }
        break;
    case WM_PAINT:
        return PaintEditor(window, tab, wParam, lParam);
    default:
        break;
    }

    // Mouse.
    if (ContinueDrag(window, tab, message, wParam, lParam)) return 0;
    if (message == WM_LBUTTONDOWN && StartDrag(window, tab, lParam)) return 0;

    // Characters.
    if (message == WM_CHAR) {
        const int c = (int)wParam;
        const bool ctrl = CtrlHeld();
        if (MacroRecording && c >= 32 && !ctrl) RecordedMacroKeys.push_back(c);
        if (c >= 32 && !ctrl) RestartCompletionTimer(window);
        if (SuppressNextChar) {
            SuppressNextChar = 0;
            if (c < 32) return 0;
        }
        if (KeyDown(VK_CONTROL) && c < 32) return 0;
        if (IsAssistedCharacter(c)) {
            if (TypeOverOrSurround(window, c)) return 0;
            const AssistedKey key(window, c);
            return PassOn(window, tab, message, wParam, lParam);
        }
        return PassOn(window, tab, message, wParam, lParam);
    }

    if (message == WM_SYSCHAR && SuppressNextSysChar) {
        SuppressNextSysChar = 0;
        return 0;
    }

    // Keys.
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        const int vk = (int)wParam;
        if (message == WM_SYSKEYDOWN && vk == VK_F4) return PassOn(window, tab, message, wParam, lParam);
        if (HandleKeyDown(window, message, vk, lParam)) {
            SuppressNextSysChar = message == WM_SYSKEYDOWN;
            return 0;
        }
        SuppressNextSysChar = 0;
        if (MacroRecording) {
            const int step = MacroStepForKey(vk, KeyDown(VK_CONTROL), KeyDown(VK_SHIFT), KeyDown(VK_MENU));
            if (step != 0) RecordedMacroKeys.push_back(step);
        }
        if (message == WM_KEYDOWN && !KeyDown(VK_CONTROL) && !KeyDown(VK_MENU)) WordListBeforeKey(window, vk, KeyDown(VK_SHIFT));
        // Tab and Shift+Tab over lines; an open list takes Tab as its choice.
        if (vk == VK_TAB && message == WM_KEYDOWN && !KeyDown(VK_CONTROL) && !KeyDown(VK_MENU) &&
            !Sci(window, SCI_AUTOCACTIVE) && IndentSelectedLines(window, !KeyDown(VK_SHIFT))) {
            DiscardTranslatedCharacter(message, lParam);
            SuppressNextChar = 1;
            return 0;
        }
        if (message == WM_KEYDOWN && vk == VK_BACK && !KeyDown(VK_CONTROL) && !KeyDown(VK_MENU))
            return DeleteBackWithAutoClosers(window, [&] { return PassOn(window, tab, message, wParam, lParam); });
        if (message == WM_KEYDOWN && vk == VK_RETURN && !KeyDown(VK_CONTROL) && !KeyDown(VK_MENU)) {
            const AssistedKey key(window, '\n');
            return PassOn(window, tab, message, wParam, lParam);
        }
        // The component's own copy keys copy inside it, past this procedure.
        const int copy =
            message == WM_KEYDOWN ? CopyCommandOfKey(vk, KeyDown(VK_CONTROL), KeyDown(VK_SHIFT), KeyDown(VK_MENU)) : 0;
        if (copy) return CopyWithWholeCharacters(window, copy, 0, 0, passOn);
        return PassOn(window, tab, message, wParam, lParam);
    }

    // Ctrl+wheel zoom.
    if (message == WM_MOUSEWHEEL && KeyDown(VK_CONTROL)) {
        const int notches = TakeWheelNotches(ZoomWheelRemainder, (short)HIWORD(wParam));
        for (int i = 0; i < notches; ++i) EditorZoomStepped(+1);
        for (int i = 0; i > notches; --i) EditorZoomStepped(-1);
        return 0;
    }

    return PassOn(window, tab, message, wParam, lParam);
}

void PlayMacroStep(HWND editor, int step) {
    if (!editor) return;
    if (step >= 0) {
        SendMessageW(editor, WM_CHAR, (WPARAM)step, 1);
        return;
    }
    if (step == MacroStepBackspace) {
        DeleteBackWithAutoClosers(editor, [&] { return Sci(editor, SCI_DELETEBACK); });
        return;
    }
    if (step == MacroStepEnter) {
        WordListBeforeKey(editor, VK_RETURN, false);
        const AssistedKey key(editor, '\n');
        Sci(editor, SCI_NEWLINE);
        return;
    }
    if (step <= -VK_PRIOR && step >= -VK_DOWN) WordListBeforeKey(editor, -step, false);
    if (const int command = MacroStepEditorCommand(step)) Sci(editor, static_cast<UINT>(command));
}

void PlayMacroSteps(HWND editor, const std::vector<int>& steps) {
    // A copy: replaying while recording appends to the list being replayed.
    const std::vector<int> copy = steps;
    for (int step : copy) PlayMacroStep(editor, step);
}
