// Window-free decisions of opening, saving and reloading, and their texts.
#include "documents/open_save.h"

#include <cwchar>
#include <cstring>

#include "documents/encoding.h"
#include "documents/hex_layout.h"
#include "base/paths.h"

int ProgrammaticTextChange = 0;
int SaveInProgress = 0;
// Read when an open fails with LoadUnreadable: while it is nonzero, LoadPathIntoNewTab keeps the
// tab bound to its path, marks it FileUnread and clears its stamp; at 0 the tab is unbound from
// the file instead. CompletePendingTab sets it to 1 only around a pending tab's load and then puts
// back the value it found.
int KeepUnreadableFilesBound = 0;
int SkipNextActivationCheck = 0;

// Texts for the reload question, one row per language in the same order as the other tables here.
// ExternalChangeQuestion joins them as the heading (it ends in a line break, so the path follows
// on its own line), the lost-edits warning when the tab is modified, and then either the plain or
// the large-buffer reload question.
LocalizedTable<ExternalChangeTextCount> ExternalChangeTexts = {
    {L"تم تعديل الملف خارجيًا:\n", L"هل تريد إعادة التحميل؟", L"المخزن المؤقت كبير. هل تريد إعادة التحميل على أي حال؟",
     L"ستؤدي إعادة التحميل إلى فقدان التغييرات غير المحفوظة في علامة التبويب هذه."},
    {L"File telah diubah dari luar:\n", L"Muat ulang?", L"Buffer berukuran besar. Tetap muat ulang?",
     L"Memuat ulang akan membuang perubahan yang belum disimpan di tab ini."},
    {L"文件已在外部被修改：\n", L"是否重新加载？", L"缓冲区很大。仍要重新加载吗？",
     L"重新加载将丢弃此标签页中未保存的更改。"},
    {L"Die Datei wurde extern geändert:\n", L"Neu laden?", L"Der Puffer ist groß. Trotzdem neu laden?",
     L"Beim Neuladen gehen die ungespeicherten Änderungen in diesem Tab verloren."},
    {L"File has been modified externally:\n", L"Reload?", L"The buffer is large. Reload anyway?",
     L"Reloading will discard the unsaved changes in this tab."},
    {L"El archivo se ha modificado externamente:\n", L"¿Recargar?", L"El búfer es grande. ¿Recargar de todos modos?",
     L"Al recargar se descartarán los cambios sin guardar de esta pestaña."},
    {L"Le fichier a été modifié en dehors de l'éditeur :\n", L"Recharger ?",
     L"Le tampon est volumineux. Recharger quand même ?",
     L"Le rechargement supprimera les modifications non enregistrées de cet onglet."},
    {L"फ़ाइल बाहर से बदली गई है:\n", L"फिर से लोड करें?", L"बफ़र बड़ा है। फिर भी लोड करें?",
     L"फिर से लोड करने पर इस टैब के बिना सहेजे बदलाव खो जाएँगे।"},
    {L"Il file è stato modificato esternamente:\n", L"Ricaricare?", L"Il buffer è grande. Ricaricare comunque?",
     L"Ricaricando, le modifiche non salvate di questa scheda andranno perse."},
    {L"ファイルが外部で変更されました:\n", L"再読み込みしますか?", L"バッファが大きいです。それでも再読み込みしますか?",
     L"再読み込みすると、このタブの未保存の変更は失われます。"},
    {L"파일이 외부에서 수정되었습니다:\n", L"다시 불러오시겠습니까?", L"버퍼가 큽니다. 그래도 다시 불러오시겠습니까?",
     L"다시 불러오면 이 탭의 저장되지 않은 변경 내용이 사라집니다."},
    {L"Het bestand is extern gewijzigd:\n", L"Opnieuw laden?", L"De buffer is groot. Toch opnieuw laden?",
     L"Bij het herladen gaan de niet-opgeslagen wijzigingen in dit tabblad verloren."},
    {L"فایل بیرون از برنامه تغییر کرده است:\n", L"دوباره بارگذاری شود؟", L"حافظه بزرگ است. باز هم بارگذاری شود؟",
     L"با بارگذاری دوباره، تغییرات ذخیره‌نشده این زبانه از دست می‌رود."},
    {L"Plik został zmieniony poza edytorem:\n", L"Wczytać ponownie?", L"Bufor jest duży. Mimo to wczytać ponownie?",
     L"Ponowne wczytanie odrzuci niezapisane zmiany w tej karcie."},
    {L"O arquivo foi modificado externamente:\n", L"Recarregar?", L"O buffer é grande. Recarregar mesmo assim?",
     L"Recarregar descartará as alterações não salvas desta aba."},
    {L"Файл был изменён извне:\n", L"Перезагрузить?", L"Буфер большой. Всё равно перезагрузить?",
     L"При перезагрузке несохранённые изменения в этой вкладке будут потеряны."},
    {L"ไฟล์ถูกแก้ไขจากภายนอก:\n", L"โหลดใหม่หรือไม่", L"บัฟเฟอร์มีขนาดใหญ่ ยังคงโหลดใหม่หรือไม่",
     L"การโหลดใหม่จะทิ้งการเปลี่ยนแปลงที่ยังไม่ได้บันทึกในแท็บนี้"},
    {L"Dosya dışarıda değiştirildi:\n", L"Yeniden yüklensin mi?", L"Arabellek büyük. Yine de yeniden yüklensin mi?",
     L"Yeniden yükleme bu sekmedeki kaydedilmemiş değişiklikleri atar."},
    {L"Файл було змінено ззовні:\n", L"Перезавантажити?", L"Буфер великий. Усе одно перезавантажити?",
     L"Під час перезавантаження незбережені зміни в цій вкладці буде втрачено."},
    {L"Tệp đã bị thay đổi từ bên ngoài:\n", L"Tải lại?", L"Bộ đệm lớn. Vẫn tải lại?",
     L"Tải lại sẽ bỏ các thay đổi chưa lưu trong tab này."},
};

// Save-time questions and notices. Each text holds one %s where a file's path goes, to be filled
// by FillPlaceholder. That function replaces only the first %s, so a text must not rely on a
// second one.
LocalizedTable<SaveTargetTextCount> SaveTargetTexts = {
    {L"تعذّرت قراءة %s عند استعادة علامة تبويبه، لذا لا تعرض علامة التبويب محتواه.\nهل تريد استبدال الملف بنص علامة التبويب؟",
     L"الملف %s مفتوح في علامة تبويب أخرى. أغلق علامة التبويب تلك أولًا، أو اختر اسمًا آخر.",
     L"تم تغيير %s بواسطة برنامج آخر منذ أن فُتح أو حُفظ هنا.\nهل تريد استبداله بنص علامة التبويب؟",
     L"يحتوي %s على بايتات لا يستطيع نصه تمثيلها (أحرف تالفة أو مقطوعة)، وسيؤدي الحفظ إلى استبدالها. هل تريد الحفظ على أي حال؟",
     L"لا يستطيع %s تمثيل كل أحرف هذا النص، لذا يعرضه العرض الست عشري بترميز UTF-8، والحفظ منه يغيّر ترميز الملف إلى UTF-8. هل تريد الحفظ على أي حال؟"},
    {L"%s tidak dapat dibaca saat tabnya dipulihkan, jadi tab tidak menampilkan isinya.\nGanti file dengan teks tab?",
     L"%s terbuka di tab lain. Tutup tab itu terlebih dahulu, atau pilih nama lain.",
     L"%s telah diubah oleh program lain sejak dibuka atau disimpan di sini.\nGanti dengan teks tab?",
     L"%s berisi byte yang tidak dapat ditampilkan oleh teksnya (karakter rusak atau terpotong); menyimpan akan menggantinya. Tetap simpan?",
     L"%s tidak dapat menampung setiap karakter teks ini, jadi tampilan heksadesimal menampilkannya sebagai UTF-8 dan menyimpan dari tampilan itu mengubah pengodean file menjadi UTF-8. Tetap simpan?"},
    {L"恢复标签页时无法读取 %s，因此该标签页未显示其内容。\n是否用标签页中的文本替换该文件？",
     L"%s 已在另一个标签页中打开。请先关闭该标签页，或选择其他名称。",
     L"%s 在此打开或保存后已被其他程序修改。\n是否用标签页中的文本覆盖它？",
     L"%s 含有其文本无法表示的字节（损坏或被截断的字符），保存将替换这些字节。仍然保存吗？",
     L"%s 无法表示此文本中的所有字符，因此十六进制视图以 UTF-8 显示它，从该视图保存会把文件的编码改为 UTF-8。仍然保存吗？"},
    {L"%s konnte beim Wiederherstellen des Tabs nicht gelesen werden; der Tab zeigt daher nicht den Inhalt der Datei.\nDie Datei durch den Text des Tabs ersetzen?",
     L"%s ist in einem anderen Tab geöffnet. Schließen Sie zuerst diesen Tab oder wählen Sie einen anderen Namen.",
     L"%s wurde seit dem Öffnen oder Speichern hier von einem anderen Programm geändert.\nDurch den Text des Tabs ersetzen?",
     L"%s enthält Bytes, die sein Text nicht darstellen kann (fehlerhafte oder abgeschnittene Zeichen); beim Speichern werden sie ersetzt. Trotzdem speichern?",
     L"%s kann nicht jedes Zeichen dieses Textes darstellen; die Hex-Ansicht zeigt ihn daher als UTF-8, und das Speichern aus ihr ändert die Kodierung der Datei in UTF-8. Trotzdem speichern?"},
    {L"%s could not be read when its tab was restored, so the tab does not show its content.\nReplace the file with the tab's text?",
     L"%s is open in another tab. Close that tab first, or choose another name.",
     L"%s has been changed by another program since it was opened or saved here.\nReplace it with the tab's text?",
     L"%s holds bytes that its text cannot show (malformed or cut characters); saving replaces them. Save anyway?",
     L"%s cannot hold every character of this text, so the hex view shows it as UTF-8 and saving from it changes the file's encoding to UTF-8. Save anyway?"},
    {L"No se pudo leer %s al restaurar su pestaña, por lo que la pestaña no muestra su contenido.\n¿Reemplazar el archivo con el texto de la pestaña?",
     L"%s está abierto en otra pestaña. Cierre primero esa pestaña o elija otro nombre.",
     L"%s ha sido modificado por otro programa desde que se abrió o guardó aquí.\n¿Reemplazarlo con el texto de la pestaña?",
     L"%s contiene bytes que su texto no puede mostrar (caracteres mal formados o cortados); al guardar se reemplazarán. ¿Guardar de todos modos?",
     L"%s no puede representar todos los caracteres de este texto, por lo que la vista hexadecimal lo muestra como UTF-8 y guardar desde ella cambia la codificación del archivo a UTF-8. ¿Guardar de todos modos?"},
    {L"%s n'a pas pu être lu lors de la restauration de son onglet ; l'onglet n'affiche donc pas son contenu.\nRemplacer le fichier par le texte de l'onglet ?",
     L"%s est ouvert dans un autre onglet. Fermez d'abord cet onglet ou choisissez un autre nom.",
     L"%s a été modifié par un autre programme depuis son ouverture ou son enregistrement ici.\nLe remplacer par le texte de l'onglet ?",
     L"%s contient des octets que son texte ne peut pas représenter (caractères mal formés ou tronqués) ; l'enregistrement les remplacera. Enregistrer quand même ?",
     L"%s ne peut pas représenter tous les caractères de ce texte ; la vue hexadécimale l\u2019affiche donc en UTF-8 et l\u2019enregistrer depuis cette vue change l\u2019encodage du fichier en UTF-8. Enregistrer quand même ?"},
    {L"टैब पुनर्स्थापित करते समय %s पढ़ी नहीं जा सकी, इसलिए टैब उसकी सामग्री नहीं दिखाता।\nक्या फ़ाइल को टैब के टेक्स्ट से बदलें?",
     L"%s किसी अन्य टैब में खुली है। पहले उस टैब को बंद करें, या कोई दूसरा नाम चुनें।",
     L"%s यहाँ खोले या सहेजे जाने के बाद किसी अन्य प्रोग्राम ने बदल दी है।\nक्या इसे टैब के टेक्स्ट से बदलें?",
     L"%s में ऐसे बाइट हैं जिन्हें उसका टेक्स्ट नहीं दिखा सकता (टूटे या कटे हुए वर्ण); सहेजने पर वे बदल दिए जाएँगे। फिर भी सहेजें?",
     L"%s इस टेक्स्ट के हर वर्ण को नहीं रख सकता, इसलिए हेक्स दृश्य इसे UTF-8 के रूप में दिखाता है और वहाँ से सहेजने पर फ़ाइल का एन्कोडिंग UTF-8 हो जाएगा। फिर भी सहेजें?"},
    {L"Impossibile leggere %s al ripristino della scheda, quindi la scheda non ne mostra il contenuto.\nSostituire il file con il testo della scheda?",
     L"%s è aperto in un'altra scheda. Chiudere prima quella scheda o scegliere un altro nome.",
     L"%s è stato modificato da un altro programma dopo essere stato aperto o salvato qui.\nSostituirlo con il testo della scheda?",
     L"%s contiene byte che il suo testo non può rappresentare (caratteri malformati o troncati); il salvataggio li sostituirà. Salvare comunque?",
     L"%s non può rappresentare ogni carattere di questo testo, quindi la vista esadecimale lo mostra come UTF-8 e salvarlo da lì cambia la codifica del file in UTF-8. Salvare comunque?"},
    {L"タブの復元時に %s を読み込めなかったため、タブにはその内容が表示されていません。\nファイルをタブのテキストで置き換えますか?",
     L"%s は別のタブで開かれています。先にそのタブを閉じるか、別の名前を選んでください。",
     L"%s はここで開くか保存した後に別のプログラムによって変更されました。\nタブのテキストで置き換えますか?",
     L"%s にはテキストで表せないバイト (壊れた文字や途中で切れた文字) があります。保存するとそれらは置き換えられます。保存しますか?",
     L"%s ではこのテキストのすべての文字を表せないため、16 進表示では UTF-8 として表示され、そこから保存するとファイルのエンコードが UTF-8 に変わります。保存しますか?"},
    {L"탭을 복원할 때 %s을(를) 읽을 수 없어 탭에 해당 내용이 표시되지 않습니다.\n파일을 탭의 텍스트로 바꾸시겠습니까?",
     L"%s이(가) 다른 탭에 열려 있습니다. 먼저 그 탭을 닫거나 다른 이름을 선택하세요.",
     L"%s은(는) 여기에서 열거나 저장한 후 다른 프로그램에 의해 변경되었습니다.\n탭의 텍스트로 바꾸시겠습니까?",
     L"%s에 텍스트로 표현할 수 없는 바이트(손상되었거나 잘린 문자)가 있어 저장하면 바뀝니다. 그래도 저장하시겠습니까?",
     L"%s(으)로는 이 텍스트의 모든 문자를 표현할 수 없어 16진수 보기에서 UTF-8로 표시되며, 여기서 저장하면 파일의 인코딩이 UTF-8로 바뀝니다. 그래도 저장하시겠습니까?"},
    {L"%s kon niet worden gelezen toen het tabblad werd hersteld, dus het tabblad toont de inhoud niet.\nHet bestand vervangen door de tekst van het tabblad?",
     L"%s is geopend in een ander tabblad. Sluit eerst dat tabblad of kies een andere naam.",
     L"%s is gewijzigd door een ander programma sinds het hier werd geopend of opgeslagen.\nVervangen door de tekst van het tabblad?",
     L"%s bevat bytes die de tekst niet kan weergeven (beschadigde of afgebroken tekens); opslaan vervangt ze. Toch opslaan?",
     L"%s kan niet elk teken van deze tekst bevatten, dus de hexweergave toont hem als UTF-8 en opslaan vanuit die weergave verandert de codering van het bestand in UTF-8. Toch opslaan?"},
    {L"هنگام بازیابی زبانه، %s خوانده نشد؛ بنابراین زبانه محتوای آن را نشان نمی‌دهد.\nفایل با متن زبانه جایگزین شود؟",
     L"%s در زبانهٔ دیگری باز است. ابتدا آن زبانه را ببندید یا نام دیگری انتخاب کنید.",
     L"%s پس از باز شدن یا ذخیره در اینجا توسط برنامهٔ دیگری تغییر کرده است.\nبا متن زبانه جایگزین شود؟",
     L"%s بایت‌هایی دارد که متن آن نمی‌تواند نشان دهد (نویسه‌های خراب یا بریده)؛ ذخیره آن‌ها را جایگزین می‌کند. باز هم ذخیره شود؟",
     L"%s نمی‌تواند همهٔ نویسه‌های این متن را نگه دارد، پس نمای هگز آن را به صورت UTF-8 نشان می‌دهد و ذخیره از آن، رمزگذاری فایل را به UTF-8 تغییر می‌دهد. باز هم ذخیره شود؟"},
    {L"Nie można było odczytać %s podczas przywracania karty, więc karta nie pokazuje jego zawartości.\nZastąpić plik tekstem karty?",
     L"%s jest otwarty w innej karcie. Najpierw zamknij tę kartę lub wybierz inną nazwę.",
     L"%s został zmieniony przez inny program od otwarcia lub zapisania tutaj.\nZastąpić go tekstem karty?",
     L"%s zawiera bajty, których jego tekst nie może przedstawić (uszkodzone lub ucięte znaki); zapis je zastąpi. Zapisać mimo to?",
     L"%s nie może przedstawić każdego znaku tego tekstu, więc widok szesnastkowy pokazuje go jako UTF-8, a zapis z tego widoku zmienia kodowanie pliku na UTF-8. Zapisać mimo to?"},
    {L"Não foi possível ler %s ao restaurar a guia, por isso a guia não mostra o seu conteúdo.\nSubstituir o arquivo pelo texto da guia?",
     L"%s está aberto em outra guia. Feche essa guia primeiro ou escolha outro nome.",
     L"%s foi alterado por outro programa desde que foi aberto ou salvo aqui.\nSubstituí-lo pelo texto da guia?",
     L"%s contém bytes que o seu texto não consegue mostrar (caracteres malformados ou cortados); salvar vai substituí-los. Salvar assim mesmo?",
     L"%s não consegue representar todos os caracteres deste texto, por isso a visualização hexadecimal o mostra como UTF-8 e salvar a partir dela muda a codificação do arquivo para UTF-8. Salvar assim mesmo?"},
    {L"Не удалось прочитать %s при восстановлении вкладки, поэтому вкладка не показывает его содержимое.\nЗаменить файл текстом вкладки?",
     L"%s открыт в другой вкладке. Сначала закройте ту вкладку или выберите другое имя.",
     L"%s был изменён другой программой после открытия или сохранения здесь.\nЗаменить его текстом вкладки?",
     L"%s содержит байты, которые его текст не может представить (повреждённые или обрезанные символы); при сохранении они будут заменены. Всё равно сохранить?",
     L"%s не может представить все символы этого текста, поэтому шестнадцатеричный режим показывает его в UTF-8, и сохранение из него изменит кодировку файла на UTF-8. Всё равно сохранить?"},
    {L"อ่าน %s ไม่ได้ขณะกู้คืนแท็บ แท็บจึงไม่แสดงเนื้อหาของไฟล์\nแทนที่ไฟล์ด้วยข้อความในแท็บหรือไม่",
     L"%s เปิดอยู่ในแท็บอื่น ปิดแท็บนั้นก่อน หรือเลือกชื่ออื่น",
     L"%s ถูกโปรแกรมอื่นเปลี่ยนแปลงหลังจากเปิดหรือบันทึกที่นี่\nแทนที่ด้วยข้อความในแท็บหรือไม่",
     L"%s มีไบต์ที่ข้อความแสดงไม่ได้ (อักขระเสียหรือถูกตัด) การบันทึกจะแทนที่ไบต์เหล่านั้น ยังคงบันทึกหรือไม่",
     L"%s แสดงอักขระบางตัวของข้อความนี้ไม่ได้ มุมมองเลขฐานสิบหกจึงแสดงเป็น UTF-8 และการบันทึกจากมุมมองนี้จะเปลี่ยนการเข้ารหัสของไฟล์เป็น UTF-8 ยังคงบันทึกหรือไม่"},
    {L"Sekmesi geri yüklenirken %s okunamadı, bu yüzden sekme içeriğini göstermiyor.\nDosya sekmedeki metinle değiştirilsin mi?",
     L"%s başka bir sekmede açık. Önce o sekmeyi kapatın veya başka bir ad seçin.",
     L"%s, burada açıldıktan veya kaydedildikten sonra başka bir program tarafından değiştirildi.\nSekmedeki metinle değiştirilsin mi?",
     L"%s, metninin gösteremediği baytlar içeriyor (bozuk veya kesik karakterler); kaydetmek bunları değiştirir. Yine de kaydedilsin mi?",
     L"%s bu metnin her karakterini gösteremez; bu yüzden onaltılık görünüm onu UTF-8 olarak gösterir ve oradan kaydetmek dosyanın kodlamasını UTF-8 yapar. Yine de kaydedilsin mi?"},
    {L"Не вдалося прочитати %s під час відновлення вкладки, тому вкладка не показує його вміст.\nЗамінити файл текстом вкладки?",
     L"%s відкрито в іншій вкладці. Спочатку закрийте ту вкладку або виберіть інше ім'я.",
     L"%s було змінено іншою програмою після відкриття або збереження тут.\nЗамінити його текстом вкладки?",
     L"%s містить байти, які його текст не може подати (пошкоджені або обрізані символи); збереження їх замінить. Усе одно зберегти?",
     L"%s не може подати всі символи цього тексту, тому шістнадцятковий режим показує його в UTF-8, і збереження з нього змінить кодування файлу на UTF-8. Усе одно зберегти?"},
    {L"Không thể đọc %s khi khôi phục thẻ, nên thẻ không hiển thị nội dung của tệp.\nThay tệp bằng văn bản của thẻ?",
     L"%s đang mở trong một thẻ khác. Hãy đóng thẻ đó trước hoặc chọn tên khác.",
     L"%s đã bị chương trình khác thay đổi kể từ khi được mở hoặc lưu ở đây.\nThay bằng văn bản của thẻ?",
     L"%s có các byte mà văn bản của nó không biểu diễn được (ký tự hỏng hoặc bị cắt); lưu sẽ thay thế chúng. Vẫn lưu?",
     L"%s không biểu diễn được mọi ký tự của văn bản này, nên chế độ xem hex hiển thị nó dưới dạng UTF-8 và lưu từ đó sẽ đổi mã hóa của tệp thành UTF-8. Vẫn lưu?"},
};

// Rename texts, each with one %s for a path. The first asks whether to replace an existing file.
// The last two report a failed rename: either the file kept its name, or it was left at a
// temporary name. These are the two failure outcomes that JudgeCaseRename tells apart.
LocalizedTable<RenameTextCount> RenameTexts = {
    {L"%s موجود بالفعل.\nهل تريد استبداله بالملف المعاد تسميته؟",
     L"تعذّرت إعادة تسمية الملف، وبقي باسمه القديم:\n%s",
     L"تعذّرت إعادة تسمية الملف، وهو الآن باسم مؤقت:\n%s"},
    {L"%s sudah ada.\nGanti dengan file yang diganti namanya?",
     L"Tidak dapat mengganti nama file; file tetap memakai nama lamanya:\n%s",
     L"Tidak dapat mengganti nama file; file kini memakai nama sementara:\n%s"},
    {L"%s 已存在。\n是否用重命名的文件替换它？",
     L"无法重命名文件，文件保留原来的名称：\n%s",
     L"无法重命名文件，文件现在使用临时名称：\n%s"},
    {L"%s ist bereits vorhanden.\nDurch die umbenannte Datei ersetzen?",
     L"Die Datei kann nicht umbenannt werden; sie behält ihren bisherigen Namen:\n%s",
     L"Die Datei kann nicht umbenannt werden; sie trägt jetzt einen vorläufigen Namen:\n%s"},
    {L"%s already exists.\nReplace it with the renamed file?",
     L"Unable to rename the file; it keeps its name:\n%s",
     L"Unable to rename the file; it now has a temporary name:\n%s"},
    {L"%s ya existe.\n¿Reemplazarlo con el archivo renombrado?",
     L"No se puede cambiar el nombre del archivo; conserva su nombre anterior:\n%s",
     L"No se puede cambiar el nombre del archivo; ahora tiene un nombre temporal:\n%s"},
    {L"%s existe déjà.\nLe remplacer par le fichier renommé ?",
     L"Impossible de renommer le fichier ; il garde son ancien nom :\n%s",
     L"Impossible de renommer le fichier ; il porte maintenant un nom temporaire :\n%s"},
    {L"%s पहले से मौजूद है।\nक्या इसे नाम बदली गई फ़ाइल से बदलें?",
     L"फ़ाइल का नाम नहीं बदला जा सका; उसका पुराना नाम बना रहेगा:\n%s",
     L"फ़ाइल का नाम नहीं बदला जा सका; अब उसका एक अस्थायी नाम है:\n%s"},
    {L"%s esiste già.\nSostituirlo con il file rinominato?",
     L"Impossibile rinominare il file; mantiene il nome precedente:\n%s",
     L"Impossibile rinominare il file; ora ha un nome temporaneo:\n%s"},
    {L"%s は既に存在します。\n名前を変更したファイルで置き換えますか?",
     L"ファイルの名前を変更できません。ファイルは元の名前のままです:\n%s",
     L"ファイルの名前を変更できません。ファイルは現在一時的な名前になっています:\n%s"},
    {L"%s이(가) 이미 있습니다.\n이름을 바꾼 파일로 바꾸시겠습니까?",
     L"파일 이름을 바꿀 수 없습니다. 파일은 이전 이름을 유지합니다.\n%s",
     L"파일 이름을 바꿀 수 없습니다. 파일은 현재 임시 이름을 사용합니다.\n%s"},
    {L"%s bestaat al.\nVervangen door het hernoemde bestand?",
     L"Kan de naam van het bestand niet wijzigen; het houdt zijn oude naam:\n%s",
     L"Kan de naam van het bestand niet wijzigen; het heeft nu een tijdelijke naam:\n%s"},
    {L"%s از قبل وجود دارد.\nبا فایلِ تغییرنام‌یافته جایگزین شود؟",
     L"تغییر نام فایل ممکن نیست؛ فایل نام قبلی خود را نگه می‌دارد:\n%s",
     L"تغییر نام فایل ممکن نیست؛ فایل اکنون یک نام موقت دارد:\n%s"},
    {L"%s już istnieje.\nZastąpić go plikiem o zmienionej nazwie?",
     L"Nie można zmienić nazwy pliku; zachowuje on dotychczasową nazwę:\n%s",
     L"Nie można zmienić nazwy pliku; ma on teraz nazwę tymczasową:\n%s"},
    {L"%s já existe.\nSubstituí-lo pelo arquivo renomeado?",
     L"Não foi possível renomear o arquivo; ele mantém o nome anterior:\n%s",
     L"Não foi possível renomear o arquivo; agora ele tem um nome temporário:\n%s"},
    {L"%s уже существует.\nЗаменить его переименованным файлом?",
     L"Не удалось переименовать файл; он сохраняет прежнее имя:\n%s",
     L"Не удалось переименовать файл; теперь у него временное имя:\n%s"},
    {L"%s มีอยู่แล้ว\nแทนที่ด้วยไฟล์ที่เปลี่ยนชื่อหรือไม่",
     L"เปลี่ยนชื่อไฟล์ไม่ได้ ไฟล์ยังคงใช้ชื่อเดิม:\n%s",
     L"เปลี่ยนชื่อไฟล์ไม่ได้ ขณะนี้ไฟล์ใช้ชื่อชั่วคราว:\n%s"},
    {L"%s zaten var.\nYeniden adlandırılan dosyayla değiştirilsin mi?",
     L"Dosya yeniden adlandırılamadı; eski adını koruyor:\n%s",
     L"Dosya yeniden adlandırılamadı; şimdi geçici bir adı var:\n%s"},
    {L"%s уже існує.\nЗамінити його перейменованим файлом?",
     L"Не вдалося перейменувати файл; він зберігає попередню назву:\n%s",
     L"Не вдалося перейменувати файл; тепер він має тимчасову назву:\n%s"},
    {L"%s đã tồn tại.\nThay bằng tệp được đổi tên?",
     L"Không thể đổi tên tệp; tệp vẫn giữ tên cũ:\n%s",
     L"Không thể đổi tên tệp; tệp hiện mang một tên tạm thời:\n%s"},
};

// Shown by ReportOpenFailure through Localized(LargeFileErrorText, 0) when a load returns
// LoadLargeUnsupported. It has no %s, so the notice does not name the file.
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

// One text per language. The %s after the line break takes the path of the file that could not be
// read.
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

// A single prompt per language, with no placeholder.
LocalizedTable<1> ChooseFolderPrompt = {
    {L"اختر مجلدًا"}, {L"Pilih folder"}, {L"选择文件夹"}, {L"Ordner auswählen"}, {L"Select a folder"},
    {L"Seleccione una carpeta"}, {L"Sélectionnez un dossier"}, {L"फ़ोल्डर चुनें"}, {L"Seleziona una cartella"},
    {L"フォルダーを選択"}, {L"폴더 선택"}, {L"Selecteer een map"}, {L"یک پوشه انتخاب کنید"}, {L"Wybierz folder"},
    {L"Selecione uma pasta"}, {L"Выберите папку"}, {L"เลือกโฟลเดอร์"}, {L"Bir klasör seçin"}, {L"Виберіть папку"},
    {L"Chọn thư mục"},
};

// One question per language. Its %s takes the existing file's path, followed by a line break and
// the question itself.
LocalizedTable<1> ReplaceFileQuestionText = {
    {L"%s موجود بالفعل.\nهل تريد استبداله؟"},
    {L"%s sudah ada.\nApakah Anda ingin menggantinya?"},
    {L"%s 已存在。\n要替换它吗？"},
    {L"%s ist bereits vorhanden.\nMöchten Sie die Datei ersetzen?"},
    {L"%s already exists.\nDo you want to replace it?"},
    {L"%s ya existe.\n¿Desea reemplazarlo?"},
    {L"%s existe déjà.\nVoulez-vous le remplacer ?"},
    {L"%s पहले से मौजूद है।\nक्या आप इसे बदलना चाहते हैं?"},
    {L"%s esiste già.\nSostituirlo?"},
    {L"%s は既に存在します。\n置き換えますか?"},
    {L"%s이(가) 이미 있습니다.\n바꾸시겠습니까?"},
    {L"%s bestaat al.\nWilt u het vervangen?"},
    {L"%s از قبل وجود دارد.\nآیا می‌خواهید آن را جایگزین کنید؟"},
    {L"%s już istnieje.\nCzy chcesz go zastąpić?"},
    {L"%s já existe.\nDeseja substituí-lo?"},
    {L"%s уже существует.\nЗаменить его?"},
    {L"%s มีอยู่แล้ว\nต้องการแทนที่หรือไม่"},
    {L"%s zaten var.\nDeğiştirmek istiyor musunuz?"},
    {L"%s уже існує.\nЗамінити його?"},
    {L"%s đã tồn tại.\nBạn có muốn thay thế không?"},
};

// Decides whether a whole file opens as text or in the hex view, from its bytes alone. An empty
// file is text. A file starting with a UTF-16 byte order mark is text even though it holds zero
// bytes. Any other file holding a zero byte anywhere goes to hex, and all other files are text.
int ClassifyWholeFileBytes(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return WholeFileText;
    // FF FE (little-endian) and FE FF (big-endian) marks. Their zero bytes are the high halves of
    // ASCII characters, so "A" encoded as FF FE 41 00 counts as text. The same four bytes without
    // the mark would go to hex.
    if (bytes.size() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF)))
        return WholeFileText;
    // The scan covers every byte rather than a prefix, so a single zero near the end of a large
    // file still selects hex.
    return memchr(bytes.data(), 0, bytes.size()) ? WholeFileHex : WholeFileText;
}

// Returns the index of the first tab whose path SameFilePath equates with path, or -1 when none
// does. Unlike FindTabShowingFile, it takes the tab list as an argument, skips no index and never
// opens a file. As a result, a second name for the same file (a link, say) that SameFilePath does
// not equate finds no tab.
int FindTabByPath(const std::vector<DocumentTab>& tabs, const std::wstring& path) {
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (SameFilePath(tabs[i].Path, path)) return static_cast<int>(i);
    }
    return -1;
}

// Turns the three steps of a rename through a temporary name into one outcome. Nothing moved:
// KeptName. Moved aside and then onto the new name: Renamed. Moved aside but not onto the new
// name: KeptName if it was moved back, otherwise AtTemporaryName.
CaseRenameOutcome JudgeCaseRename(bool movedAside, bool movedToNewName, bool movedBack) {
    // When the first move failed, the later flags are not looked at, since nothing else can have
    // happened to the file.
    if (!movedAside) return CaseRenameOutcome::KeptName;
    if (movedToNewName) return CaseRenameOutcome::Renamed;
    // movedBack only matters here. For example, (true, false, false) leaves the file under its
    // temporary name, and that outcome is reported to the user.
    return movedBack ? CaseRenameOutcome::KeptName : CaseRenameOutcome::AtTemporaryName;
}

// Replaces the first "%s" in format with value, verbatim. For example, "%s already exists." with
// C:\a.txt gives "C:\a.txt already exists.". When format has no "%s", it comes back unchanged.
std::wstring FillPlaceholder(const std::wstring& format, const std::wstring& value) {
    std::wstring text = format;
    // The search runs once, before the replacement, so a "%s" inside value is never replaced
    // itself, and any later "%s" in format stays as it is.
    const size_t at = text.find(L"%s");
    if (at != std::wstring::npos) text.replace(at, 2, value);
    return text;
}

// Builds the reload question line by line: the heading, then the path exactly as given followed by
// a line break, then the lost-edits line for a modified tab, then the reload question. In English,
// a modified small file gives "File has been modified externally:\nC:\x.txt\nReloading will
// discard the unsaved changes in this tab.\nReload?".
std::wstring ExternalChangeQuestion(const std::wstring& path, uint64_t storedSize, int modified) {
    std::wstring question = std::wstring(Localized(ExternalChangeTexts, ExternalChangeModified)) + path + L"\n";
    if (modified) question += std::wstring(Localized(ExternalChangeTexts, ExternalChangeLosesEdits)) + L"\n";
    // The large-buffer wording applies only when storedSize is strictly above
    // LargeBufferQuestionSize; a size exactly at the limit gets the plain question.
    return question +
           Localized(ExternalChangeTexts,
                     storedSize > LargeBufferQuestionSize ? ExternalChangeReloadLarge : ExternalChangeReload);
}

// A yes/no question. With unsaved edits the second button, No, becomes the default, so pressing
// Enter keeps the edits rather than reloading over them.
UINT ExternalChangeQuestionType(int modified) {
    return MB_ICONQUESTION | MB_YESNO | (modified ? MB_DEFBUTTON2 : 0);
}

// A reload happens without asking only when all three allow it: automatic reload is on, the tab
// has no unsaved edits, and the stored size is at most LargeBufferQuestionSize. Failing any one of
// them means the question is asked.
bool ExternalChangeNeedsQuestion(int autoReload, int modified, uint64_t storedSize) {
    return !autoReload || modified || storedSize > LargeBufferQuestionSize;
}

// True when the user already said no to this same disk change. The file's time and size must equal
// the recorded ones, and the tab must still carry the stamp it had then. For example, declining at
// time T and size S and then seeing T and S again asks nothing. A new write (T2) asks again.
bool ExternalChangeDeclinedBefore(const DocumentTab& tab, uint64_t time, uint64_t size) {
    const DeclinedDiskChange& declined = tab.DeclinedChange;
    // Only while the edits it was declined for are there and the tab's own stamp is the one it
    // was compared with (a load or save since takes a new stamp).
    return tab.Modified && declined.Time != 0 && declined.Time == time && declined.Size == size &&
           declined.TabTime == tab.FileTime && declined.TabSize == tab.FileSize;
}

// Records the declined disk stamp together with the tab's own stamp at that moment, replacing any
// earlier record. ExternalChangeDeclinedBefore compares against both.
void DeclineExternalChange(DocumentTab& tab, uint64_t time, uint64_t size) {
    tab.DeclinedChange = {time, size, tab.FileTime, tab.FileSize};
}

// Pulls the hex view's cursor and first visible row back into a file of size bytes. A cursor that
// was clamped ends on a byte's high nibble, and a first row that was clamped ends at or before the
// last row HexTotalRows gives.
void ClampHexCursor(DocumentTab& tab, uint64_t size) {
    // A negative cursor is raised to 0 first, so the unsigned comparison below never sees a
    // negative value.
    if (tab.Hex.Cursor < 0) tab.Hex.Cursor = 0;
    // An empty file has no byte to stand on, so the cursor rests at 0.
    if (size == 0) {
        tab.Hex.Cursor = 0;
        tab.Hex.CursorLowNibble = 0;
    } else if (static_cast<uint64_t>(tab.Hex.Cursor) >= size) {
        tab.Hex.Cursor = static_cast<int64_t>(size - 1);
        tab.Hex.CursorLowNibble = 0;
    }
    // The row count comes from HexTotalRows for the same size, so the first row's bound follows
    // the layout used to draw the view.
    const uint64_t rows = static_cast<uint64_t>(HexTotalRows(size));
    // With 0 or 1 rows, lastRow is 0, so FirstRow ends at 0. This also guards rows - 1 against
    // wrapping when rows is 0.
    const uint64_t lastRow = rows > 1 ? rows - 1 : 0;
    if (tab.Hex.FirstRow < 0) tab.Hex.FirstRow = 0;
    // Only an overshoot is cut back. A first row within range keeps its scroll position.
    if (static_cast<uint64_t>(tab.Hex.FirstRow) > lastRow) tab.Hex.FirstRow = static_cast<int64_t>(lastRow);
}

// Returns how many leading bytes to skip so that the shown text starts after the UTF-8 byte order
// mark. The result is 3 only when the encoding is EncodingUtf8Bom and the bytes really begin with
// EF BB BF.
size_t Utf8BytesToShowOffset(const std::vector<uint8_t>& bytes, int encoding) {
    // A buffer shorter than 3 bytes, or one marked EncodingUtf8Bom without the mark, is shown from
    // byte 0, so no real text byte is skipped.
    if (encoding == EncodingUtf8Bom && bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return 3;
    return 0;
}
