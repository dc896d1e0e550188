// The list of tabs, its texts, and the window-free decisions behind creating, closing and
// activating tabs.
#include "documents/tabs.h"

#include <climits>

// Tabs in display order. ActiveTabIndex indexes into this vector, and a push_back or erase can
// invalidate the DocumentTab pointers that ActiveTab and TabShownBy hand out.
std::vector<DocumentTab> DocumentTabs;
// Stays -1 while no tab is active; RemoveTab also sets it back to -1 when the last tab goes.
int ActiveTabIndex = -1;
HWND SplitEditorWindow = nullptr;
int SplitViewActive = 0;
// CommandEditor compares this with SplitEditorWindow to decide which view's selection a command
// uses.
HWND LastFocusedEditor = nullptr;

HWND CommandEditor(const DocumentTab& tab) {
    // The split view only ever shows the active tab, so the tab is identified by address against
    // DocumentTabs[ActiveTabIndex]. A tab in hex view, or one with no editor, always gets its own
    // Editor back, which is null in the second case.
    const bool splitShowsTab = SplitViewActive && SplitEditorWindow && !tab.Hex.Shown && tab.Editor &&
                               ActiveTabIndex >= 0 && ActiveTabIndex < static_cast<int>(DocumentTabs.size()) &&
                               &DocumentTabs[static_cast<size_t>(ActiveTabIndex)] == &tab;
    // Example: with the split view on, tab 2 active and the focus last in the split editor, the
    // result for tab 2 is SplitEditorWindow. If the focus was last in tab 2's own editor, or the
    // tab asked about is tab 1, the result is tab.Editor.
    return splitShowsTab && LastFocusedEditor == SplitEditorWindow ? SplitEditorWindow : tab.Editor;
}

DocumentTab* TabShownBy(HWND editor) {
    if (!editor) return nullptr;
    // A tab's own editor is matched first, so a tab's editor can never be taken for the split
    // view's.
    for (DocumentTab& tab : DocumentTabs)
        if (tab.Editor == editor) return &tab;
    // The split editor stands for whatever tab is active; this check does not look at
    // SplitViewActive.
    return editor == SplitEditorWindow ? ActiveTab() : nullptr;
}

// The word is looked up with Localized(NewFileWord, 0). It starts every untitled tab's title, and
// NewFileNumberOfTitle matches titles against it.
LocalizedTable<1> NewFileWord = {
    {L"ملف جديد"}, {L"File Baru"}, {L"新文件"}, {L"Neue Datei"}, {L"New File"}, {L"Archivo nuevo"},
    {L"Nouveau fichier"}, {L"नई फ़ाइल"}, {L"Nuovo file"}, {L"新規ファイル"}, {L"새 파일"}, {L"Nieuw bestand"},
    {L"فایل جدید"}, {L"Nowy plik"}, {L"Novo arquivo"}, {L"Новый файл"}, {L"ไฟล์ใหม่"}, {L"Yeni Dosya"},
    {L"Новий файл"}, {L"Tệp mới"},
};

// Each row holds one language's TabPromptCount texts in TabPromptColumn order; CloseTab fills the
// %s of a row with FillPlaceholder.
LocalizedTable<TabPromptCount> TabPromptTexts = {
    {L"هل تريد حفظ التغييرات في %s؟", L"%s يحتوي على تغييرات غير محفوظة. هل تريد الحفظ قبل إعادة التحميل؟",
     L"لا يرتبط هذا التبويب بأي ملف ولا يمكن إعادة تحميله.",
     L"يحتوي النص على أحرف لا يمكن تمثيلها في %s، وسيتم استبدالها بعلامة '?'. هل تريد الحفظ على أي حال؟"},
    {L"Simpan perubahan pada %s?", L"%s memiliki perubahan yang belum disimpan. Simpan sebelum memuat ulang?",
     L"Tab ini tidak terkait dengan file dan tidak dapat dimuat ulang.",
     L"Teks berisi karakter yang tidak dapat disimpan dalam %s; karakter itu akan diganti dengan '?'. Tetap simpan?"},
    {L"是否保存对 %s 的更改？", L"%s 有未保存的更改。重新加载前是否保存？", L"此标签页没有关联的文件，无法重新加载。",
     L"文本中有 %s 无法表示的字符，保存后这些字符将变为“?”。仍然保存吗？"},
    {L"Möchten Sie die Änderungen an %s speichern?", L"%s hat ungespeicherte Änderungen. Vor dem Neuladen speichern?",
     L"Dieser Tab gehört zu keiner Datei und kann nicht neu geladen werden.",
     L"Der Text enthält Zeichen, die %s nicht darstellen kann; sie werden durch '?' ersetzt. Trotzdem speichern?"},
    {L"Do you want to save the changes to %s?", L"%s has unsaved changes. Save before reloading?",
     L"This tab has no associated file and cannot be reloaded.",
     L"The text contains characters that %s cannot represent; they will be replaced by '?'. Save anyway?"},
    {L"¿Desea guardar los cambios en %s?", L"%s tiene cambios sin guardar. ¿Guardar antes de recargar?",
     L"Esta pestaña no tiene un archivo asociado y no se puede recargar.",
     L"El texto contiene caracteres que %s no puede representar; se sustituirán por '?'. ¿Guardar de todos modos?"},
    {L"Voulez-vous enregistrer les modifications de %s ?",
     L"%s contient des modifications non enregistrées. Enregistrer avant de recharger ?",
     L"Cet onglet n'est associé à aucun fichier et ne peut pas être rechargé.",
     L"Le texte contient des caractères que %s ne peut pas représenter ; ils seront remplacés par '?'. Enregistrer quand même ?"},
    {L"क्या आप %s में किए गए बदलाव सहेजना चाहते हैं?", L"%s में बिना सहेजे बदलाव हैं। फिर से लोड करने से पहले सहेजें?",
     L"यह टैब किसी फ़ाइल से जुड़ा नहीं है और फिर से लोड नहीं किया जा सकता।",
     L"टेक्स्ट में ऐसे वर्ण हैं जिन्हें %s नहीं दिखा सकता; वे '?' से बदल दिए जाएँगे। फिर भी सहेजें?"},
    {L"Salvare le modifiche a %s?", L"%s contiene modifiche non salvate. Salvare prima di ricaricare?",
     L"Questa scheda non è associata a un file e non può essere ricaricata.",
     L"Il testo contiene caratteri che %s non può rappresentare; verranno sostituiti da '?'. Salvare comunque?"},
    {L"%s への変更を保存しますか?", L"%s には未保存の変更があります。再読み込みの前に保存しますか?",
     L"このタブにはファイルが関連付けられていないため、再読み込みできません。",
     L"テキストに %s で表せない文字があります。保存するとそれらは '?' になります。保存しますか?"},
    {L"%s의 변경 내용을 저장하시겠습니까?", L"%s에 저장되지 않은 변경 내용이 있습니다. 다시 불러오기 전에 저장하시겠습니까?",
     L"이 탭은 연결된 파일이 없어 다시 불러올 수 없습니다.",
     L"텍스트에 %s(으)로 표현할 수 없는 문자가 있어 '?'로 바뀝니다. 그래도 저장하시겠습니까?"},
    {L"Wilt u de wijzigingen in %s opslaan?", L"%s heeft niet-opgeslagen wijzigingen. Opslaan voor het herladen?",
     L"Dit tabblad hoort bij geen bestand en kan niet opnieuw worden geladen.",
     L"De tekst bevat tekens die %s niet kan weergeven; ze worden vervangen door '?'. Toch opslaan?"},
    {L"آیا می‌خواهید تغییرات %s را ذخیره کنید؟", L"%s تغییرات ذخیره‌نشده دارد. پیش از بارگذاری دوباره ذخیره شود؟",
     L"این زبانه به هیچ فایلی وابسته نیست و نمی‌توان آن را دوباره بارگذاری کرد.",
     L"متن نویسه‌هایی دارد که %s نمی‌تواند نشان دهد؛ با '?' جایگزین می‌شوند. باز هم ذخیره شود؟"},
    {L"Czy zapisać zmiany w %s?", L"%s zawiera niezapisane zmiany. Zapisać przed ponownym wczytaniem?",
     L"Ta karta nie jest powiązana z plikiem i nie można jej ponownie wczytać.",
     L"Tekst zawiera znaki, których %s nie obsługuje; zostaną zastąpione przez '?'. Zapisać mimo to?"},
    {L"Deseja salvar as alterações em %s?", L"%s tem alterações não salvas. Salvar antes de recarregar?",
     L"Esta aba não tem arquivo associado e não pode ser recarregada.",
     L"O texto contém caracteres que %s não consegue representar; eles serão trocados por '?'. Salvar assim mesmo?"},
    {L"Сохранить изменения в %s?", L"В %s есть несохранённые изменения. Сохранить перед перезагрузкой?",
     L"Эта вкладка не связана с файлом и не может быть перезагружена.",
     L"Текст содержит символы, которые нельзя представить в %s; они будут заменены на '?'. Всё равно сохранить?"},
    {L"ต้องการบันทึกการเปลี่ยนแปลงใน %s หรือไม่", L"%s มีการเปลี่ยนแปลงที่ยังไม่ได้บันทึก บันทึกก่อนโหลดใหม่หรือไม่",
     L"แท็บนี้ไม่มีไฟล์ที่เชื่อมโยงอยู่ จึงโหลดใหม่ไม่ได้",
     L"ข้อความมีอักขระที่ %s แสดงไม่ได้ อักขระเหล่านั้นจะถูกแทนด้วย '?' ยังคงบันทึกหรือไม่"},
    {L"%s dosyasındaki değişiklikler kaydedilsin mi?", L"%s kaydedilmemiş değişiklikler içeriyor. Yeniden yüklemeden önce kaydedilsin mi?",
     L"Bu sekme bir dosyayla ilişkili değil ve yeniden yüklenemez.",
     L"Metinde %s ile gösterilemeyen karakterler var; bunlar '?' ile değiştirilecek. Yine de kaydedilsin mi?"},
    {L"Зберегти зміни в %s?", L"%s має незбережені зміни. Зберегти перед перезавантаженням?",
     L"Ця вкладка не пов'язана з файлом і не може бути перезавантажена.",
     L"Текст містить символи, які неможливо подати в %s; їх буде замінено на '?'. Усе одно зберегти?"},
    {L"Bạn có muốn lưu các thay đổi cho %s không?", L"%s có thay đổi chưa lưu. Lưu trước khi tải lại?",
     L"Thẻ này không gắn với tệp nào nên không thể tải lại.",
     L"Văn bản có ký tự mà %s không biểu diễn được; chúng sẽ bị thay bằng '?'. Vẫn lưu?"},
};

int NewFileNumberOfTitle(const std::wstring& title, const std::wstring& word) {
    // The title must be strictly longer than the word and start with it, so the bare word alone
    // gives 0.
    if (title.size() <= word.size() || title.compare(0, word.size(), word) != 0) return 0;
    size_t i = word.size();
    while (i < title.size() && title[i] == L' ') ++i;
    // Only spaces count as blanks, and the word followed by nothing but spaces gives 0.
    if (i == title.size()) return 0;
    long long number = 0;
    // Example: "New File 12" with the word "New File" starts at i = 8, skips one space and reads 1
    // and then 2, giving 12. "New File 1a" gives 0 when it reaches 'a', and "New File 0" gives 0,
    // which counts as no number.
    for (; i < title.size(); ++i) {
        wchar_t c = title[i];
        if (c < L'0' || c > L'9') return 0;
        // This cannot overflow long long: the value kept is at most INT_MAX - 1, and one more
        // digit stays far below the long long limit.
        number = number * 10 + (c - L'0');
        // The next title takes number + 1, which must still be an int.
        if (number > INT_MAX - 1) return 0;
    }
    // The check in the loop keeps the value within 0..INT_MAX - 1, so the cast never truncates.
    return (int)number;
}

// Titles that are not untitled titles give 0 and leave highest alone. Gaps are not reused: "New
// File 1" and "New File 3" give 4, and an empty list gives 1.
int NextNewFileNumber(const std::vector<std::wstring>& titles, const std::wstring& word) {
    int highest = 0;
    for (const std::wstring& title : titles) {
        int n = NewFileNumberOfTitle(title, word);
        if (n > highest) highest = n;
    }
    // highest is at most INT_MAX - 1 here, so adding 1 stays within int.
    return highest + 1;
}

std::wstring FormatNewFileTitle(const std::wstring& word, int number) {
    // There is no padding, so 7 becomes "New File 7", which NewFileNumberOfTitle reads back as 7.
    return word + L" " + std::to_wstring(number);
}

// countAfter is the tab count after the erase, so valid results are 0..countAfter - 1.
int ActiveIndexAfterClose(int activeBefore, int closedIndex, int countAfter) {
    if (countAfter <= 0) return -1;
    // activeBefore == countAfter is still valid, because it indexed the last of the countAfter + 1
    // tabs. An out-of-range active index is treated as though the closed tab was the active one.
    if (activeBefore < 0 || activeBefore > countAfter) activeBefore = closedIndex;  // no valid active tab before
    // Example: with tabs 0..4, tab 3 active and tab 1 closed, countAfter is 4 and the result is 2,
    // which is the same tab shifted down.
    if (closedIndex < activeBefore) return activeBefore - 1;
    // Closing the active tab selects the tab that slid into its index, or the new last tab when
    // the last was closed: with tab 4 active, tab 4 closed and countAfter 4, the result is 3.
    if (closedIndex == activeBefore) return closedIndex < countAfter ? closedIndex : countAfter - 1;
    // A tab closed to the right of the active one leaves the active index unchanged.
    return activeBefore;
}

int EditorShouldBeReadOnly(const DocumentTab& tab) {
    // Any one of the three conditions is enough. RefreshReadOnlyState and SyncSplitView pass the 0
    // or 1 straight to SCI_SETREADONLY.
    return (tab.ReadOnlyByAttribute || tab.Hex.Shown || tab.LargeFileTruncated) ? 1 : 0;
}
