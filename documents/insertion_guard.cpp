// The decisions and texts of the insertion check; no windows involved.
#include "documents/insertion_guard.h"

#include "documents/encoding.h"
#include "documents/large_file.h"

// Starts at EditorTextLimit (2147483647 bytes). Unlike that constant it is writable, so tests can
// reach a refusal without a 2 GB document. CheckInsertion hands it to InsertionExceedsLimit for
// every insertion and for a converted text before asking about it.
uint64_t EditorInsertLimit = EditorTextLimit;

// One row per language, each holding its texts in InsertionTextColumn order. First comes the
// refusal, shown as information. Then comes the yes/no question, whose single %s
// TellAboutRefusedInsertion fills with the ANSI encoding's display name through FillPlaceholder.
LocalizedTable<InsertionTextCount> InsertionTexts = {
    {L"لم يتم إدراج النص: سيتجاوز المستند 2 غيغابايت، وهو أقصى ما يمكن للمحرر احتواؤه.",
     L"يحتوي النص على أحرف لا يمكن تمثيلها في %s، وسيتم استبدالها بعلامة '?'. هل تريد الإدراج على أي حال؟"},
    {L"Teks tidak disisipkan: dokumen akan melebihi 2 GB, batas yang dapat ditampung editor.",
     L"Teks berisi karakter yang tidak dapat direpresentasikan dalam %s; karakter itu akan diganti dengan '?'. "
     L"Tetap sisipkan?"},
    {L"未插入文本：文档将超过 2 GB，这是编辑器能容纳的上限。",
     L"文本中有 %s 无法表示的字符，插入后这些字符将变为“?”。仍然插入吗？"},
    {L"Der Text wurde nicht eingefügt: Das Dokument würde größer als 2 GB, das Höchste, was der Editor fassen kann.",
     L"Der Text enthält Zeichen, die %s nicht darstellen kann; sie werden durch '?' ersetzt. Trotzdem einfügen?"},
    {L"The text was not inserted: the document would grow beyond 2 GB, the most the editor can hold.",
     L"The text contains characters that %s cannot represent; they will be replaced by '?'. Insert anyway?"},
    {L"El texto no se insertó: el documento superaría los 2 GB, el máximo que admite el editor.",
     L"El texto contiene caracteres que %s no puede representar; se sustituirán por '?'. ¿Insertar de todos modos?"},
    {L"Le texte n'a pas été inséré : le document dépasserait 2 Go, le maximum que l'éditeur peut contenir.",
     L"Le texte contient des caractères que %s ne peut pas représenter ; ils seront remplacés par '?'. "
     L"Insérer quand même ?"},
    {L"टेक्स्ट नहीं डाला गया: दस्तावेज़ 2 GB से बड़ा हो जाता, जो संपादक की अधिकतम सीमा है।",
     L"टेक्स्ट में ऐसे वर्ण हैं जिन्हें %s नहीं दिखा सकता; वे '?' से बदल दिए जाएँगे। फिर भी डालें?"},
    {L"Il testo non è stato inserito: il documento supererebbe i 2 GB, il massimo che l'editor può contenere.",
     L"Il testo contiene caratteri che %s non può rappresentare; verranno sostituiti da '?'. Inserire comunque?"},
    {L"テキストは挿入されませんでした。文書がエディターの上限である 2 GB を超えてしまいます。",
     L"テキストに %s で表せない文字があります。挿入するとそれらは '?' になります。挿入しますか?"},
    {L"텍스트를 삽입하지 않았습니다. 문서가 편집기가 담을 수 있는 최대 크기인 2GB를 넘게 됩니다.",
     L"텍스트에 %s(으)로 표현할 수 없는 문자가 있어 '?'로 바뀝니다. 그래도 삽입하시겠습니까?"},
    {L"De tekst is niet ingevoegd: het document zou groter worden dan 2 GB, het maximum dat de editor kan bevatten.",
     L"De tekst bevat tekens die %s niet kan weergeven; ze worden vervangen door '?'. Toch invoegen?"},
    {L"متن درج نشد: سند از ۲ گیگابایت، بیشترین اندازه‌ای که ویرایشگر نگه می‌دارد، بزرگ‌تر می‌شد.",
     L"متن نویسه‌هایی دارد که %s نمی‌تواند نشان دهد؛ با '?' جایگزین می‌شوند. باز هم درج شود؟"},
    {L"Tekst nie został wstawiony: dokument przekroczyłby 2 GB, najwięcej, ile może pomieścić edytor.",
     L"Tekst zawiera znaki, których %s nie może przedstawić; zostaną zastąpione znakiem '?'. Wstawić mimo to?"},
    {L"O texto não foi inserido: o documento passaria de 2 GB, o máximo que o editor comporta.",
     L"O texto contém caracteres que %s não pode representar; eles serão substituídos por '?'. Inserir mesmo assim?"},
    {L"Текст не вставлен: документ превысил бы 2 ГБ — больше, чем может вместить редактор.",
     L"Текст содержит символы, которые %s не может представить; они будут заменены на '?'. Всё равно вставить?"},
    {L"ไม่ได้แทรกข้อความ: เอกสารจะใหญ่เกิน 2 GB ซึ่งเป็นขนาดสูงสุดที่ตัวแก้ไขรองรับ",
     L"ข้อความมีอักขระที่ %s แสดงไม่ได้ อักขระเหล่านั้นจะถูกแทนที่ด้วย '?' ต้องการแทรกต่อหรือไม่?"},
    {L"Metin eklenmedi: belge, düzenleyicinin tutabileceği en büyük boyut olan 2 GB'ı aşacaktı.",
     L"Metinde %s ile gösterilemeyen karakterler var; bunlar '?' ile değiştirilecek. Yine de eklensin mi?"},
    {L"Текст не вставлено: документ перевищив би 2 ГБ — більше, ніж може вмістити редактор.",
     L"Текст містить символи, які %s не може представити; їх буде замінено на '?'. Усе одно вставити?"},
    {L"Chưa chèn văn bản: tài liệu sẽ vượt quá 2 GB, mức tối đa trình soạn thảo chứa được.",
     L"Văn bản có ký tự mà %s không thể biểu diễn; chúng sẽ được thay bằng '?'. Vẫn chèn?"},
};

// Reaching limit exactly is allowed; only going past it is refused. With limit 2147483647 and a
// document of 2147483600 bytes, inserting 47 gives false, since 2147483600 is not above
// 2147483600. Inserting 48 gives true. The subtraction runs only once insertLength <= limit is
// known, so it cannot wrap either.
bool InsertionExceedsLimit(uint64_t documentLength, uint64_t insertLength, uint64_t limit) {
    // Written so that no sum can wrap.
    return insertLength > limit || documentLength > limit - insertLength;
}

// Null input, empty input and input made only of bytes below 0x80 all return false without the
// full UTF-8 scan, so plain ASCII typing stays cheap.
bool IsUtf8TextToConvert(const char* bytes, size_t length) {
    if (!bytes) return false;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes);
    bool wide = false;
    // The loop stops at the first byte of 0x80 or above, since one such byte is enough to need the
    // scan.
    for (size_t i = 0; i < length && !wide; ++i) wide = data[i] >= 0x80;
    if (!wide) return false;
    int valid = 0;
    // Only the validity result is read. A nonzero valid means the whole range is well-formed
    // UTF-8; any malformed byte leaves the insertion unconverted.
    ScanUtf8AndLineEnds(data, length, &valid, nullptr, nullptr, nullptr);
    return valid != 0;
}
