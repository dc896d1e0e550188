// Window-free decisions of opening, saving and reloading, and their texts.
#include "documents/open_save.h"

#include <cwchar>
#include <cstring>

#include "documents/encoding.h"
#include "documents/hex_layout.h"
#include "base/paths.h"

int ProgrammaticTextChange = 0;
int SaveInProgress = 0;
int KeepUnreadableFilesBound = 0;
int SkipNextActivationCheck = 0;

LocalizedTable<ExternalChangeTextCount> ExternalChangeTexts = {
    {L"تم تعديل الملف خارجيًا:\n", L"هل تريد إعادة التحميل؟", L"المخزن المؤقت كبير. هل تريد إعادة التحميل على أي حال؟"},
    {L"File telah diubah dari luar:\n", L"Muat ulang?", L"Buffer berukuran besar. Tetap muat ulang?"},
    {L"文件已在外部被修改：\n", L"是否重新加载？", L"缓冲区很大。仍要重新加载吗？"},
    {L"Die Datei wurde extern geändert:\n", L"Neu laden?", L"Der Puffer ist groß. Trotzdem neu laden?"},
    {L"File has been modified externally:\n", L"Reload?", L"The buffer is large. Reload anyway?"},
    {L"El archivo se ha modificado externamente:\n", L"¿Recargar?", L"El búfer es grande. ¿Recargar de todos modos?"},
    {L"Le fichier a été modifié en dehors de l'éditeur :\n", L"Recharger ?",
     L"Le tampon est volumineux. Recharger quand même ?"},
    {L"फ़ाइल बाहर से बदली गई है:\n", L"फिर से लोड करें?", L"बफ़र बड़ा है। फिर भी लोड करें?"},
    {L"Il file è stato modificato esternamente:\n", L"Ricaricare?", L"Il buffer è grande. Ricaricare comunque?"},
    {L"ファイルが外部で変更されました:\n", L"再読み込みしますか?", L"バッファが大きいです。それでも再読み込みしますか?"},
    {L"파일이 외부에서 수정되었습니다:\n", L"다시 불러오시겠습니까?", L"버퍼가 큽니다. 그래도 다시 불러오시겠습니까?"},
    {L"Het bestand is extern gewijzigd:\n", L"Opnieuw laden?", L"De buffer is groot. Toch opnieuw laden?"},
    {L"فایل بیرون از برنامه تغییر کرده است:\n", L"دوباره بارگذاری شود؟", L"حافظه بزرگ است. باز هم بارگذاری شود؟"},
    {L"Plik został zmieniony poza edytorem:\n", L"Wczytać ponownie?", L"Bufor jest duży. Mimo to wczytać ponownie?"},
    {L"O arquivo foi modificado externamente:\n", L"Recarregar?", L"O buffer é grande. Recarregar mesmo assim?"},
    {L"Файл был изменён извне:\n", L"Перезагрузить?", L"Буфер большой. Всё равно перезагрузить?"},
    {L"ไฟล์ถูกแก้ไขจากภายนอก:\n", L"โหลดใหม่หรือไม่", L"บัฟเฟอร์มีขนาดใหญ่ ยังคงโหลดใหม่หรือไม่"},
    {L"Dosya dışarıda değiştirildi:\n", L"Yeniden yüklensin mi?", L"Arabellek büyük. Yine de yeniden yüklensin mi?"},
    {L"Файл було змінено ззовні:\n", L"Перезавантажити?", L"Буфер великий. Усе одно перезавантажити?"},
    {L"Tệp đã bị thay đổi từ bên ngoài:\n", L"Tải lại?", L"Bộ đệm lớn. Vẫn tải lại?"},
};

LocalizedTable<1> LargeFileErrorText = {
    {L"الملف الكبير ليس نص UTF-8 يمكن التعرف عليه، وتعذّر إنشاء عرض HEX له."},
    {L"File besar ini bukan teks UTF-8 yang dapat dikenali, dan pemetaan HEX tidak dapat dibuat."},
    {L"该大文件不是可识别的 UTF-8 文本，且无法创建 HEX 映射。"},
    {L"Die große Datei ist kein erkennbarer UTF-8-Text, und eine HEX-Zuordnung konnte nicht erstellt werden."},
    {L"The large file is not recognizable UTF-8 text, and a HEX mapping could not be created."},
    {L"El archivo grande no es texto UTF-8 reconocible y no se pudo crear una asignación HEX."},
    {L"Le gros fichier n'est pas un texte UTF-8 reconnaissable et aucun mappage HEX n'a pu être créé."},
    {L"बड़ी फ़ाइल पहचानने योग्य UTF-8 टेक्स्ट नहीं है, और HEX मैपिंग नहीं बनाई जा सकी।"},
    {L"Il file grande non è testo UTF-8 riconoscibile e non è stato possibile creare una mappatura HEX."},
    {L"この大きなファイルは認識できる UTF-8 テキストではなく、HEX マッピングも作成できませんでした。"},
    {L"큰 파일이 인식할 수 있는 UTF-8 텍스트가 아니며 HEX 매핑을 만들 수 없습니다."},
    {L"Het grote bestand is geen herkenbare UTF-8-tekst en er kon geen HEX-toewijzing worden gemaakt."},
    {L"فایل بزرگ متن UTF-8 قابل تشخیص نیست و نگاشت HEX هم ساخته نشد."},
    {L"Duży plik nie jest rozpoznawalnym tekstem UTF-8 i nie można utworzyć mapowania HEX."},
    {L"O arquivo grande não é texto UTF-8 reconhecível e não foi possível criar um mapeamento HEX."},
    {L"Большой файл не является распознаваемым текстом UTF-8, и создать HEX-отображение не удалось."},
    {L"ไฟล์ขนาดใหญ่นี้ไม่ใช่ข้อความ UTF-8 ที่รู้จัก และสร้างการแมป HEX ไม่ได้"},
    {L"Büyük dosya tanınabilir bir UTF-8 metni değil ve HEX eşlemesi oluşturulamadı."},
    {L"Великий файл не є розпізнаваним текстом UTF-8, і створити HEX-відображення не вдалося."},
    {L"Tệp lớn không phải văn bản UTF-8 nhận dạng được và không thể tạo ánh xạ HEX."},
};

LocalizedTable<1> FileReadErrorText = {
    {L"تعذّرت قراءة الملف:\n%s"}, {L"Tidak dapat membaca file:\n%s"}, {L"无法读取文件：\n%s"},
    {L"Die Datei kann nicht gelesen werden:\n%s"}, {L"Unable to read the file:\n%s"},
    {L"No se puede leer el archivo:\n%s"}, {L"Impossible de lire le fichier :\n%s"},
    {L"फ़ाइल पढ़ी नहीं जा सकी:\n%s"}, {L"Impossibile leggere il file:\n%s"}, {L"ファイルを読み込めません:\n%s"},
    {L"파일을 읽을 수 없습니다:\n%s"}, {L"Kan het bestand niet lezen:\n%s"}, {L"خواندن فایل ممکن نیست:\n%s"},
    {L"Nie można odczytać pliku:\n%s"}, {L"Não foi possível ler o arquivo:\n%s"},
    {L"Не удалось прочитать файл:\n%s"}, {L"อ่านไฟล์ไม่ได้:\n%s"}, {L"Dosya okunamıyor:\n%s"},
    {L"Не вдалося прочитати файл:\n%s"}, {L"Không thể đọc tệp:\n%s"},
};

int ClassifyWholeFileBytes(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return WholeFileText;
    if (bytes.size() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF)))
        return WholeFileText;
    return memchr(bytes.data(), 0, bytes.size()) ? WholeFileHex : WholeFileText;
}

int FindTabByPath(const std::vector<DocumentTab>& tabs, const std::wstring& path) {
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (SameFilePath(tabs[i].Path, path)) return static_cast<int>(i);
    }
    return -1;
}

std::wstring FillPlaceholder(const std::wstring& format, const std::wstring& value) {
    std::wstring text = format;
    const size_t at = text.find(L"%s");
    if (at != std::wstring::npos) text.replace(at, 2, value);
    return text;
}

std::wstring ExternalChangeQuestion(const std::wstring& path, uint64_t storedSize) {
    return std::wstring(Localized(ExternalChangeTexts, ExternalChangeModified)) + path + L"\n" +
           Localized(ExternalChangeTexts,
                     storedSize > LargeBufferQuestionSize ? ExternalChangeReloadLarge : ExternalChangeReload);
}

bool ExternalChangeNeedsQuestion(int autoReload, int modified, uint64_t storedSize) {
    return !autoReload || modified || storedSize > LargeBufferQuestionSize;
}

void ClampHexCursor(DocumentTab& tab, uint64_t size) {
    if (tab.Hex.Cursor < 0) tab.Hex.Cursor = 0;
    if (size == 0) {
        tab.Hex.Cursor = 0;
        tab.Hex.CursorLowNibble = 0;
    } else if (static_cast<uint64_t>(tab.Hex.Cursor) >= size) {
        tab.Hex.Cursor = static_cast<int64_t>(size - 1);
        tab.Hex.CursorLowNibble = 0;
    }
    const uint64_t rows = static_cast<uint64_t>(HexTotalRows(size));
    const uint64_t lastRow = rows > 1 ? rows - 1 : 0;
    if (tab.Hex.FirstRow < 0) tab.Hex.FirstRow = 0;
    if (static_cast<uint64_t>(tab.Hex.FirstRow) > lastRow) tab.Hex.FirstRow = static_cast<int64_t>(lastRow);
}

size_t Utf8BytesToShowOffset(const std::vector<uint8_t>& bytes, int encoding) {
    if (encoding == EncodingUtf8Bom && bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return 3;
    return 0;
}
