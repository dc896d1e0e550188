// The insertion check on the editors' SC_MOD_INSERTCHECK. Scintilla allows nothing but
// SCI_CHANGEINSERTION there, so what the user is told (or asked) waits for a zero-delay
// thread timer: a message loop inside the modification would let the lazy loader's appends
// be dropped silently.
#include "documents/insertion_guard.h"

#include <string>

#include "base/modal.h"
#include "documents/document_events.h"
#include "documents/encoding.h"
#include "documents/open_save.h"
#include "documents/scintilla_call.h"
#include "documents/tabs.h"

int InsertingCodePageBytes = 0;

namespace {

// What waits for the timer. Several refusals in one operation (a Replace All, typing at many
// carets) tell the user once; the question keeps the first refused text.
struct Notice {
    UINT_PTR Timer = 0;
    bool TooLarge = false;
    bool Question = false;
    HWND Editor = nullptr;
    Sci_Position Position = 0;
    Sci_Position Length = 0;    // the document's length once the text was refused
    Sci_Position Replaced = 0;  // bytes at Position the text was to replace (put back meanwhile)
    std::string Bytes;          // the text in the code page, '?' for what it lacks
};
Notice Pending;

// The document whose undo collection a refusal switched off until its empty insertion is done:
// an empty insertion would otherwise leave an undo step and the save point.
LRESULT UndoSuspendedDocument = 0;

// The text a user deletion just removed, until the next insertion. Replacing a selection or a
// search target deletes first and inserts at the same place; when that insertion is refused,
// the removed text is put back instead, so a refused replacement (a Replace All at the limit)
// leaves the document as it was. Only within the handling of one message: a deletion the user
// made with an earlier key stays done. Larger deletions are not kept; Undo still has them.
constexpr Sci_Position RestorableDeletionLimit = 16777216;
struct Deletion {
    LRESULT Document = 0;
    Sci_Position Position = -1;
    LONG MessageTime = 0;
    std::string Bytes;
};
Deletion LastDeletion;

void NoteDeletion(HWND editor, const SCNotification& n) {
    LastDeletion = Deletion();
    if (!(n.modificationType & SC_PERFORMED_USER) || n.length <= 0 || n.length > RestorableDeletionLimit) return;
    const auto* range = reinterpret_cast<const char*>(SciDirect(editor, SCI_GETRANGEPOINTER, n.position, n.length));
    if (!range) return;
    LastDeletion.Document = SciDirect(editor, SCI_GETDOCPOINTER);
    LastDeletion.Position = n.position;
    LastDeletion.MessageTime = GetMessageTime();
    LastDeletion.Bytes.assign(range, static_cast<size_t>(n.length));
}

// The text a refused insertion at position replaces, when it replaces one.
const Deletion* ReplacedBy(HWND editor, Sci_Position position) {
    if (LastDeletion.Position != position || LastDeletion.MessageTime != GetMessageTime() ||
        LastDeletion.Document != SciDirect(editor, SCI_GETDOCPOINTER))
        return nullptr;
    return &LastDeletion;
}

bool HoldsCodePageBytes(const DocumentTab* tab) {
    return tab && tab->LargeFile && !tab->Hex.Shown && tab->LargeFileCodePage && GetACP() != CP_UTF8;
}

// UTF-8 text in the ANSI code page, without best-fit look-alikes; *lost tells whether a
// character became '?'. False when the text cannot be converted at all.
bool Utf8ToAnsiBytes(const char* text, size_t length, std::string& out, bool* lost) {
    const std::wstring wide = Utf8BytesToUtf16(text, length);
    if (wide.empty()) return false;
    BOOL usedDefault = FALSE;
    const int units = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), units, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return false;
    out.assign(static_cast<size_t>(n), '\0');
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), units, out.data(), n, nullptr, &usedDefault) !=
        n)
        return false;
    *lost = usedDefault != FALSE;
    return true;
}

void CALLBACK TellAboutRefusedInsertion(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    Notice notice = std::move(Pending);
    Pending = Notice();
    if (notice.Question) {
        const DocumentTab* tab = TabShownBy(notice.Editor);
        if (HoldsCodePageBytes(tab)) {
            const std::wstring question = FillPlaceholder(Localized(InsertionTexts, InsertionCharactersLost),
                                                          GetEncodingDisplayName(EncodingAnsi));
            const bool yes = ShowMessageBox(DocumentOwnerWindow(), question, L"Tarvelo", MB_ICONWARNING | MB_YESNO) == IDYES;
            // Only where it was refused: the document may have changed while the question was open.
            if (yes && IsWindow(notice.Editor) && HoldsCodePageBytes(TabShownBy(notice.Editor)) &&
                Sci(notice.Editor, SCI_GETLENGTH) == notice.Length) {
                HWND editor = notice.Editor;
                Sci(editor, SCI_SETTARGETRANGE, notice.Position, notice.Position + notice.Replaced);
                InsertingCodePageBytes = 1;
                Sci(editor, SCI_REPLACETARGET, notice.Bytes.size(), reinterpret_cast<LPARAM>(notice.Bytes.data()));
                InsertingCodePageBytes = 0;
                Sci(editor, SCI_GOTOPOS, notice.Position + static_cast<Sci_Position>(notice.Bytes.size()));
            }
        }
    }
    if (notice.TooLarge)
        ShowMessageBox(DocumentOwnerWindow(), Localized(InsertionTexts, InsertionTooLarge), L"Tarvelo", MB_ICONINFORMATION);
}

void ScheduleNotice() {
    if (!Pending.Timer) Pending.Timer = SetTimer(nullptr, 0, 0, TellAboutRefusedInsertion);
}

// Inserts nothing, or the text the insertion was to replace. Returns the bytes put back.
Sci_Position RefuseInsertion(HWND editor, const SCNotification& n) {
    if (const Deletion* replaced = ReplacedBy(editor, n.position)) {
        Sci(editor, SCI_CHANGEINSERTION, replaced->Bytes.size(), reinterpret_cast<LPARAM>(replaced->Bytes.data()));
        return static_cast<Sci_Position>(replaced->Bytes.size());
    }
    Sci(editor, SCI_CHANGEINSERTION, 0, reinterpret_cast<LPARAM>(""));
    if (Sci(editor, SCI_GETUNDOCOLLECTION)) {
        Sci(editor, SCI_SETUNDOCOLLECTION, 0);
        UndoSuspendedDocument = Sci(editor, SCI_GETDOCPOINTER);
    }
    return 0;
}

void CheckInsertion(HWND editor, const SCNotification& n) {
    const uint64_t length = static_cast<uint64_t>(SciDirect(editor, SCI_GETLENGTH));
    uint64_t inserted = static_cast<uint64_t>(n.length);
    std::string converted;
    bool convert = false;
    // The loader's own appends are the file's bytes already.
    if (!ProgrammaticTextChange && !InsertingCodePageBytes && HoldsCodePageBytes(TabShownBy(editor)) &&
        IsUtf8TextToConvert(n.text, static_cast<size_t>(n.length))) {
        bool lost = false;
        if (!Utf8ToAnsiBytes(n.text, static_cast<size_t>(n.length), converted, &lost)) {
            RefuseInsertion(editor, n);
            return;
        }
        if (lost) {
            const Sci_Position restored = RefuseInsertion(editor, n);
            // Each view of a shared document reports the same insertion; the first one counts.
            if (!Pending.Question && !InsertionExceedsLimit(length, converted.size(), EditorInsertLimit)) {
                Pending.Question = true;
                Pending.Editor = editor;
                Pending.Position = n.position;
                Pending.Length = static_cast<Sci_Position>(length) + restored;
                Pending.Replaced = restored;
                Pending.Bytes = std::move(converted);
            } else if (!Pending.Question) {
                Pending.TooLarge = true;
            }
            ScheduleNotice();
            return;
        }
        convert = true;
        inserted = converted.size();
    }
    if (InsertionExceedsLimit(length, inserted, EditorInsertLimit)) {
        Pending.TooLarge = true;
        RefuseInsertion(editor, n);
        ScheduleNotice();
        return;
    }
    if (convert) Sci(editor, SCI_CHANGEINSERTION, converted.size(), reinterpret_cast<LPARAM>(converted.data()));
}

}  // namespace

void GuardEditorInsertion(HWND editor, const SCNotification& n) {
    if (!editor) return;
    if (n.modificationType & SC_MOD_INSERTCHECK) {
        CheckInsertion(editor, n);
    } else if (n.modificationType & SC_MOD_BEFOREDELETE) {
        NoteDeletion(editor, n);
    } else if (n.modificationType & SC_MOD_INSERTTEXT) {
        LastDeletion = Deletion();
        if (UndoSuspendedDocument && Sci(editor, SCI_GETDOCPOINTER) == UndoSuspendedDocument) {
            UndoSuspendedDocument = 0;
            Sci(editor, SCI_SETUNDOCOLLECTION, 1);
        }
    }
}
