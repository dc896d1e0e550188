// The hex view's window side: repaints after edits, the cell size, clicks, undo and redo,
// find and replace with their sounds, and the switch between text and hex.
#include "editor/hex_view.h"

#include <Scintilla.h>

#include <algorithm>
#include <cstring>

#include "documents/document_events.h"
#include "documents/encoding.h"
#include "documents/large_file.h"
#include "documents/line_format.h"
#include "documents/open_save.h"
#include "documents/scintilla_call.h"
#include "documents/session.h"
#include "documents/tabs.h"
#include "editor/editor_events.h"
#include "editor/find_options.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "base/modal.h"
#include "ui/scroll_strips.h"
#include "ui/themes.h"
#include "ui/window_helpers.h"

namespace {

constexpr intptr_t SavedTextLimit = 8388608;

// Leaving the hex view: bytes the text cannot give back at a save, and a file too large to
// be read into the editor.
enum HexLeaveText : size_t { HexLeaveBytesChange, HexLeaveTooLarge, HexLeaveTextCount };
LocalizedTable<HexLeaveTextCount> HexLeaveTexts = {
    {L"لا يمكن لعرض النص أن يحتفظ بكل بايتات هذا المستند: البايتات التي ليست نصًا ستتغير عند الحفظ. هل تريد عرضه كنص على أي حال؟",
     L"هذا الملف أكبر من أن يُعرض كنص؛ سيبقى في العرض الست عشري."},
    {L"Tampilan teks tidak dapat menyimpan setiap byte dokumen ini: byte yang bukan teks akan berubah saat disimpan. Tetap tampilkan sebagai teks?",
     L"File ini terlalu besar untuk tampilan teks; file tetap dalam tampilan heksadesimal."},
    {L"文本视图无法保留此文档的每个字节：保存时，非文本的字节将被改变。仍然以文本显示吗？",
     L"此文件太大，无法以文本显示；它将保留在十六进制视图中。"},
    {L"Die Textansicht kann nicht jedes Byte dieses Dokuments halten: Bytes, die kein Text sind, ändern sich beim Speichern. Trotzdem als Text anzeigen?",
     L"Diese Datei ist zu groß für die Textansicht; sie bleibt in der Hex-Ansicht."},
    {L"The text view cannot hold every byte of this document: bytes that are not text will change when it is saved. Show it as text anyway?",
     L"This file is too large for the text view; it stays in the hex view."},
    {L"La vista de texto no puede conservar todos los bytes de este documento: los bytes que no son texto cambiarán al guardar. ¿Mostrarlo como texto de todos modos?",
     L"Este archivo es demasiado grande para la vista de texto; permanece en la vista hexadecimal."},
    {L"La vue texte ne peut pas conserver tous les octets de ce document : les octets qui ne sont pas du texte changeront à l\u2019enregistrement. L\u2019afficher comme texte quand même ?",
     L"Ce fichier est trop volumineux pour la vue texte ; il reste dans la vue hexadécimale."},
    {L"टेक्स्ट दृश्य इस दस्तावेज़ के हर बाइट को नहीं रख सकता: जो बाइट टेक्स्ट नहीं हैं वे सहेजने पर बदल जाएँगे। फिर भी टेक्स्ट के रूप में दिखाएँ?",
     L"यह फ़ाइल टेक्स्ट दृश्य के लिए बहुत बड़ी है; यह हेक्स दृश्य में ही रहेगी।"},
    {L"La vista testo non può conservare ogni byte di questo documento: i byte che non sono testo cambieranno al salvataggio. Mostrarlo comunque come testo?",
     L"Questo file è troppo grande per la vista testo; resta nella vista esadecimale."},
    {L"テキスト表示ではこのドキュメントのすべてのバイトを保持できません。テキストでないバイトは保存時に変わります。それでもテキストで表示しますか?",
     L"このファイルはテキスト表示には大きすぎるため、16 進表示のままになります。"},
    {L"텍스트 보기는 이 문서의 모든 바이트를 유지할 수 없습니다. 텍스트가 아닌 바이트는 저장할 때 바뀝니다. 그래도 텍스트로 표시하시겠습니까?",
     L"이 파일은 텍스트 보기에 너무 커서 16진수 보기에 남습니다."},
    {L"De tekstweergave kan niet elke byte van dit document bewaren: bytes die geen tekst zijn, veranderen bij het opslaan. Toch als tekst weergeven?",
     L"Dit bestand is te groot voor de tekstweergave; het blijft in de hexweergave."},
    {L"نمای متن نمی‌تواند همهٔ بایت‌های این سند را نگه دارد: بایت‌هایی که متن نیستند هنگام ذخیره تغییر می‌کنند. باز هم به صورت متن نشان داده شود؟",
     L"این فایل برای نمای متن بیش از حد بزرگ است؛ در نمای هگز می‌ماند."},
    {L"Widok tekstu nie może zachować każdego bajtu tego dokumentu: bajty, które nie są tekstem, zmienią się przy zapisie. Mimo to pokazać jako tekst?",
     L"Ten plik jest za duży na widok tekstu; pozostaje w widoku szesnastkowym."},
    {L"A visualização de texto não consegue manter todos os bytes deste documento: os bytes que não são texto mudarão ao salvar. Mostrar como texto mesmo assim?",
     L"Este arquivo é grande demais para a visualização de texto; ele permanece na visualização hexadecimal."},
    {L"Текстовый режим не может сохранить каждый байт этого документа: байты, не являющиеся текстом, изменятся при сохранении. Всё равно показать как текст?",
     L"Этот файл слишком велик для текстового режима; он остаётся в шестнадцатеричном режиме."},
    {L"มุมมองข้อความเก็บทุกไบต์ของเอกสารนี้ไม่ได้ ไบต์ที่ไม่ใช่ข้อความจะเปลี่ยนเมื่อบันทึก ยังคงแสดงเป็นข้อความหรือไม่?",
     L"ไฟล์นี้ใหญ่เกินกว่าจะแสดงเป็นข้อความ จึงยังคงอยู่ในมุมมองเลขฐานสิบหก"},
    {L"Metin görünümü bu belgenin her baytını tutamaz: metin olmayan baytlar kaydedilirken değişir. Yine de metin olarak gösterilsin mi?",
     L"Bu dosya metin görünümü için çok büyük; onaltılık görünümde kalıyor."},
    {L"Текстовий режим не може зберегти кожен байт цього документа: байти, що не є текстом, зміняться під час збереження. Все одно показати як текст?",
     L"Цей файл завеликий для текстового режиму; він залишається в шістнадцятковому режимі."},
    {L"Chế độ xem văn bản không giữ được mọi byte của tài liệu này: các byte không phải văn bản sẽ thay đổi khi lưu. Vẫn hiển thị dạng văn bản?",
     L"Tệp này quá lớn để xem dạng văn bản; tệp vẫn ở chế độ xem hex."},
};

int HexCellWidth = -1;
int HexCellHeight = 0;
HFONT HexCellFont = nullptr;

// The title, side bar, status bar, tab mark and editor area show the bytes' state.
void BytesChanged() {
    ActiveDocumentChanged();
    StatusChanged();
    TabBarChanged();
    EditorAreaChanged();
}

void AfterUndoOrRedo() {
    BytesChanged();
    EditorAreaScrolled();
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
    if (!tab.Hex.Mapped || !tab.Hex.View.Data) return false;
    for (const auto& patch : tab.Hex.Patches)
        if (patch.first < tab.Hex.View.Size && tab.Hex.View.Data[patch.first] != patch.second) return true;
    return false;
}

void TurnHexViewOn(DocumentTab* tab) {
    // The editor of a large file holds only its loaded part: bytes built from it would lose
    // the rest at the next save. Its edits are saved first, then the whole file is mapped.
    if (tab->LargeFile && tab->Modified && !AskToSave(tab, MB_YESNO, false)) return;
    HWND editor = tab->Editor;
    const bool modified = tab->Modified != 0;
    const intptr_t length = editor ? Sci(editor, SCI_GETLENGTH, 0, 0) : 0;
    if (editor && length <= SavedTextLimit && !tab->SavedTextValid && !modified) {
        // As a save keeps it: the text after a NUL character belongs to it too.
        tab->SavedText.Utf8 = GetEditorTextUtf8(editor);
        tab->SavedTextValid = 1;
    }
    // The text's bytes are what a save of it writes, so a save from the view keeps the encoding.
    auto editorBytes = [&]() {
        const std::string bytes = editor ? GetEditorTextUtf8(editor) : std::string();
        tab->Hex.TextBytes = HexBytesEncodedText;
        std::string saved;
        if (tab->LargeFile) {
            tab->Hex.TextBytes = HexBytesOfFile;  // the file's own bytes, as the editor holds them
        } else if (tab->Encoding == EncodingUtf8 || tab->Encoding == EncodingUtf8Bom) {
            // A UTF-8 save writes the editor's bytes as they are.
            if (tab->Encoding == EncodingUtf8Bom) saved = "\xEF\xBB\xBF";
            saved += bytes;
            return std::vector<uint8_t>(saved.begin(), saved.end());
        } else if (EncodeTextAsSaved(Utf8BytesToUtf16(bytes.data(), bytes.size()), tab->Encoding, saved)) {
            return std::vector<uint8_t>(saved.begin(), saved.end());
        } else {
            tab->Hex.TextBytes = HexBytesUtf8Text;
        }
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    UnmapHexView(*tab);
    tab->Hex.Patches.clear();
    tab->Hex.TextBytes = HexBytesOfFile;
    if (modified || tab->Path.empty()) {
        tab->Hex.Bytes = editorBytes();
    } else if (MapFileForHexView(*tab, tab->Path) || MapHexViewOverLargeFile(*tab)) {
        // A large file gone from its path (moved, or locked by another program) is still the
        // file its text maps: its editor holds only the loaded part, which a save would cut
        // the file to.
        tab->Hex.Bytes = std::vector<uint8_t>();
    } else if (tab->LargeFile) {
        ShowMessageBox(MainWindow, FillPlaceholder(Localized(FileReadErrorText, 0), tab->Path), L"Tarvelo", MB_ICONERROR);
        return;
    } else {
        tab->Hex.Bytes = ReadWholeFile(tab->Path);
        if (tab->Hex.Bytes.empty()) tab->Hex.Bytes = editorBytes();
    }
    tab->Hex.SavedStateValid = (!modified || tab->SavedTextValid) ? 1 : 0;
    tab->Hex.UndoStack.clear();
    tab->Hex.RedoStack.clear();
    tab->Hex.ChangeCount = 0;
    tab->Hex.ChangeCountAtSave = 0;
    tab->Hex.Shown = 1;
    tab->Hex.Cursor = 0;
    tab->Hex.CursorLowNibble = 0;
    tab->Hex.FirstRow = 0;
    if (editor) ShowWindow(editor, SW_HIDE);
    if (MainWindow) SetFocus(MainWindow);
    SyncSplitView();
}

// Whether the editor holds exactly these bytes: leaving the view then keeps its text as it is,
// with its undo history, caret and selection.
bool EditorHolds(HWND editor, const std::string& bytes) {
    const intptr_t length = Sci(editor, SCI_GETLENGTH, 0, 0);
    if (length != static_cast<intptr_t>(bytes.size())) return false;
    if (length == 0) return true;
    const char* text = reinterpret_cast<const char*>(Sci(editor, SCI_GETCHARACTERPOINTER, 0, 0));
    return text && std::memcmp(text, bytes.data(), bytes.size()) == 0;
}

// "The text view cannot hold every byte ...": true when the user still wants the text view.
// The tab pointer is refreshed; false when the tab left the hex view meanwhile.
bool AcceptChangedBytes(DocumentTab*& tab) {
    HWND editor = tab->Editor;
    const int answer = ShowMessageBox(MainWindow, Localized(HexLeaveTexts, HexLeaveBytesChange), L"Tarvelo",
                                      MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2);
    tab = TabOfEditor(editor);
    return answer == IDYES && tab && tab->Hex.Shown;
}

void TurnHexViewOff(DocumentTab* tab) {
    // Byte changes over a mapping live only in the patches: leaving drops them, so ask first.
    if (tab->Modified && HasUnsavedPatches(*tab) && !AskToSave(tab, MB_YESNOCANCEL, true)) return;
    HWND editor = tab->Editor;
    const bool mapped = tab->Hex.Mapped != 0;
    const bool modified = tab->Modified != 0;
    const bool titled = !tab->Path.empty();
    // The view gives the focus back to the pane of the split view that had it.
    const bool splitHadFocus = SplitViewActive && SplitEditorWindow && LastFocusedEditor == SplitEditorWindow;
    // A hex save may have replaced the file under the large-file mapping: map it afresh, so
    // the text shows what the file holds now. A file gone from its path keeps the old mapping:
    // the tab stays a large file, whose text can be shown once the file is back or saved.
    bool large = false;
    if (mapped && tab->LargeFile && titled) {
        MappedFileView fresh;
        if (MapFileView(tab->Path, fresh)) {
            UnmapLargeFile(*tab);
            tab->LargeFileView = fresh;
            tab->LargeFile = 1;
            large = true;
        }
    }
    const bool saved = !large && mapped && !modified && tab->SavedTextValid;
    // The text, decided before anything changes: a refusal or a No keeps the hex view as it is.
    HexText shown;
    bool fromBytes = false;
    if (!large && !saved && (!mapped || titled)) {
        std::vector<uint8_t> fileBytes;
        if (mapped) {
            // Larger files are shown lazily or not at all: reading one whole would freeze the
            // window, and above 2 GiB give no text for a document still bound to its file.
            if (tab->Hex.View.Size > WholeFileReadLimit) {
                ShowMessageBox(MainWindow, Localized(HexLeaveTexts, HexLeaveTooLarge), L"Tarvelo", MB_ICONINFORMATION);
                return;
            }
            fileBytes = ReadWholeFile(tab->Path);
            if (fileBytes.empty() && tab->Hex.View.Size > 0) {
                ShowMessageBox(MainWindow, FillPlaceholder(Localized(FileReadErrorText, 0), tab->Path), L"Tarvelo",
                               MB_ICONERROR);
                return;
            }
        }
        shown = !mapped && tab->Hex.TextBytes == HexBytesEncodedText
                    ? HexSavedBytesAsText(tab->Hex.Bytes, tab->Encoding, tab->Eol)
                    : HexBytesAsText(mapped ? fileBytes : tab->Hex.Bytes, mapped, tab->Encoding, tab->Eol);
        if (!shown.Exact && !AcceptChangedBytes(tab)) return;
        fromBytes = !mapped;
    }
    // In-memory bytes become the text with their edits: the tab stays modified.
    const bool keepModified = fromBytes && modified;
    // Bytes looked at and left as they were give the text back as it was.
    bool keptText = false;
    const auto showText = [&](const std::string& bytes) {
        keptText = EditorHolds(editor, bytes);
        if (!keptText) SetEditorTextUtf8(editor, bytes);
    };
    UnmapHexView(*tab);
    tab->Hex.Patches.clear();
    tab->Hex.Shown = 0;
    if (editor) {
        ShowWindow(editor, SW_SHOW);
        SetFocus(editor);
        Sci(editor, SCI_SETREADONLY, 0, 0);
        ProgrammaticScope programmatic;
        if (large) {
            // No undo copy of the text being dropped (the undo buffer is emptied below).
            Sci(editor, SCI_SETUNDOCOLLECTION, 0, 0);
            Sci(editor, SCI_CLEARALL, 0, 0);
            Sci(editor, SCI_SETUNDOCOLLECTION, 1, 0);
            tab->LargeFileLoaded = 0;
            // A hex save detected the encoding of the bytes the editor now receives.
            tab->LargeFileCodePage = tab->Encoding == EncodingAnsi ? static_cast<int>(GetACP()) : 0;
            AppendMappedText(*tab, LargeFileFirstAppend);
        } else if (saved) {
            // The editor's bytes as they were, malformed UTF-8 included.
            showText(tab->SavedText.Utf8);
        } else if (mapped && !titled) {
            showText(std::string());
        } else {
            // A NUL byte ends nothing; without an exact decoding the user chose the changed bytes.
            showText(shown.Bytes);
            tab->Encoding = shown.Encoding;
            tab->Eol = shown.Eol;
            tab->MalformedUtf8 = shown.Malformed;
        }
        // Kept text keeps its history; its save point moves only when the file now holds it
        // (it was saved from the view).
        if (!keptText) Sci(editor, SCI_EMPTYUNDOBUFFER, 0, 0);
        if (!keptText || !keepModified) Sci(editor, SCI_SETSAVEPOINT, 0, 0);
        FollowDocumentText(*tab);
    }
    tab->Hex.Bytes = std::vector<uint8_t>();
    tab->Hex.TextBytes = HexBytesOfFile;
    tab->Hex.UndoStack.clear();
    tab->Hex.RedoStack.clear();
    tab->Hex.SavedStateValid = 1;
    tab->Hex.ChangeCount = 0;
    tab->Hex.ChangeCountAtSave = 0;
    // Mapped: a modified tab is one whose patches the user chose not to keep.
    tab->Modified = keepModified ? 1 : 0;
    // The edited bytes now sit at the editor's save point: an undo back to it is no save.
    if (!keptText || !keepModified) tab->SavePointStale = keepModified ? 1 : 0;
    CrashSnapshotTabSettled(*tab);
    HScrollWidthDirty = 1;
    SyncSplitView();
    if (splitHadFocus && SplitViewActive) SetFocus(SplitEditorWindow);
    ActiveDocumentChanged();
    StatusChanged();
    TabBarChanged();
}

}  // namespace

void HexMarkEdited(DocumentTab& tab) {
    HexNoteEdit(tab);
    BytesChanged();
}

void HexUndo(DocumentTab& tab) {
    if (!HexUndoStep(tab)) return;
    HexKeepCursorInView(tab);
    AfterUndoOrRedo();
}

void HexRedo(DocumentTab& tab) {
    if (!HexRedoStep(tab)) return;
    HexKeepCursorInView(tab);
    AfterUndoOrRedo();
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
    if (!tab || !tab->Hex.Shown) return;
    int cw = 0, ch = 0;
    GetHexCellSize(cw, ch);
    if (cw <= 0 || ch <= 0) return;
    HexCursorFromPoint(x, y, cw, ch, tab->Hex.FirstRow, HexSizeOf(*tab), tab->Hex.Cursor, tab->Hex.CursorLowNibble);
    EditorAreaChanged();
}

int HexVisibleRows() {
    int cw = 0, ch = 0;
    GetHexCellSize(cw, ch);
    const int height = Layout.EditorArea.bottom - Layout.EditorArea.top;
    return ch > 0 ? std::max(1, height / ch) : 1;
}

void HexScrollIntoView(DocumentTab& tab) {
    tab.Hex.FirstRow = HexScrollTarget(tab.Hex.Cursor, HexVisibleRows(), HexSizeOf(tab), tab.Hex.FirstRow);
    EditorAreaChanged();
    EditorAreaScrolled();
    StatusChanged();
}

void HexKeepCursorInView(DocumentTab& tab) {
    const int64_t first = HexFirstRowShowing(tab.Hex.Cursor, HexVisibleRows(), HexSizeOf(tab), tab.Hex.FirstRow);
    if (first == tab.Hex.FirstRow) return;
    tab.Hex.FirstRow = first;
    EditorAreaChanged();
    EditorAreaScrolled();
}

void HexFindNext(const std::wstring& text, int forward) {
    DocumentTab* tab = ActiveTab();
    if (!tab) return;
    bool fromText = false;
    const std::vector<uint8_t> pattern = HexPatternFromText(text, fromText);
    if (pattern.empty()) return;
    const bool foldCase = fromText && !UiIni.FindMatchCase;
    CancelHexFind();
    // A large mapping may have to come from the disk: searched on a second thread, which ends
    // in FinishHexFind (here when no thread can be had).
    if (tab->Hex.Mapped && HexSizeOf(*tab) >= HexBackgroundFindMinimum &&
        StartHexFind(*tab, pattern, foldCase, forward != 0, HexFindStart(*tab, forward != 0)))
        return;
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
    CancelHexFind();  // its match would move the cursor away from the replacements
    const bool foldCase = fromText && !UiIni.FindMatchCase;
    if (tab->ReadOnlyByAttribute) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    const uint64_t size = HexSizeOf(*tab);
    const uint64_t p = tab->Hex.Cursor < 0 ? 0 : static_cast<uint64_t>(tab->Hex.Cursor);
    if (!all) {
        if (size == 0) {
            MessageBeep(MB_ICONASTERISK);
            return;
        }
        if (HexMatchesAt(*tab, p, find, foldCase)) {
            HexReplaceAt(*tab, p, replacement);
            HexMarkEdited(*tab);
        }
        const uint64_t next = (p + find.size()) % size;
        if (tab->Hex.Mapped && size >= HexBackgroundFindMinimum && StartHexFind(*tab, find, foldCase, true, next)) return;
        uint64_t found = 0;
        if (HexSearchWrapped(*tab, next, true, find, foldCase, found)) {
            tab->Hex.Cursor = static_cast<int64_t>(found);
            tab->Hex.CursorLowNibble = 0;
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
    if (tab->Hex.Shown) TurnHexViewOff(tab);
    else TurnHexViewOn(tab);
    if (!(tab = ActiveTab())) return;
    RefreshReadOnlyState(*tab);
    EditorAreaChanged();
}
