// Messages of the crash recovery.
#include "documents/session.h"

// Each row holds, in one language, the single message this table has. The message says that some
// recovered changes could not be put back into their files, because the saved copy is incomplete
// or the file did not open as text. Those files were left unchanged, and their recovered text is
// in new tabs. Every row ends in one %s placeholder, so whatever fills it follows the colon. The
// rows run Arabic, Indonesian, Chinese, German, English, Spanish, French, Hindi, Italian,
// Japanese, Korean, Dutch, Persian, Polish, Portuguese, Russian, Thai, Turkish, Ukrainian,
// Vietnamese.
LocalizedTable<1> CrashRecoveryTexts = {
    {L"تعذّر إرجاع بعض التغييرات المستردة إلى ملفاتها (النسخة المحفوظة غير مكتملة أو لم يُفتح الملف كنص). تُركت هذه الملفات كما هي، والنص المسترد موجود في علامات تبويب جديدة:%s"},
    {L"Beberapa perubahan yang dipulihkan tidak dapat dikembalikan ke filenya (salinan tersimpan tidak lengkap atau file tidak terbuka sebagai teks). File ini dibiarkan apa adanya; teks yang dipulihkan ada di tab baru:%s"},
    {L"部分恢复的更改无法写回原文件（保存的副本不完整，或文件未能以文本打开）。这些文件保持原样，恢复的文本位于新标签页中：%s"},
    {L"Einige wiederhergestellte Änderungen konnten nicht in ihre Dateien zurückgeschrieben werden (die gesicherte Kopie ist unvollständig oder die Datei ließ sich nicht als Text öffnen). Diese Dateien bleiben unverändert; der wiederhergestellte Text steht in neuen Tabs:%s"},
    {L"Some recovered changes could not be put back into their files (the saved copy is incomplete or the file did not open as text). These files were left as they are; their recovered text is in new tabs:%s"},
    {L"Algunos cambios recuperados no se pudieron devolver a sus archivos (la copia guardada está incompleta o el archivo no se abrió como texto). Esos archivos se dejaron como estaban; el texto recuperado está en pestañas nuevas:%s"},
    {L"Certaines modifications récupérées n’ont pas pu être remises dans leurs fichiers (la copie enregistrée est incomplète ou le fichier ne s’est pas ouvert comme texte). Ces fichiers sont inchangés ; le texte récupéré se trouve dans de nouveaux onglets :%s"},
    {L"कुछ पुनर्प्राप्त परिवर्तन उनकी फ़ाइलों में वापस नहीं रखे जा सके (सहेजी गई प्रति अधूरी है या फ़ाइल टेक्स्ट के रूप में नहीं खुली)। ये फ़ाइलें जैसी थीं वैसी ही छोड़ी गईं; पुनर्प्राप्त टेक्स्ट नए टैब में है:%s"},
    {L"Alcune modifiche recuperate non sono state rimesse nei loro file (la copia salvata è incompleta o il file non si è aperto come testo). Questi file sono rimasti invariati; il testo recuperato è in nuove schede:%s"},
    {L"復元した変更の一部を元のファイルに戻せませんでした（保存されたコピーが不完全か、ファイルをテキストとして開けませんでした）。これらのファイルはそのままです。復元したテキストは新しいタブにあります:%s"},
    {L"복구된 일부 변경 내용을 원래 파일에 되돌릴 수 없습니다(저장된 사본이 불완전하거나 파일이 텍스트로 열리지 않았습니다). 해당 파일은 그대로 두었으며, 복구된 텍스트는 새 탭에 있습니다:%s"},
    {L"Sommige herstelde wijzigingen konden niet in hun bestanden worden teruggezet (de bewaarde kopie is onvolledig of het bestand opende niet als tekst). Deze bestanden zijn ongewijzigd gelaten; de herstelde tekst staat in nieuwe tabbladen:%s"},
    {L"برخی از تغییرات بازیابی‌شده به پرونده‌هایشان برگردانده نشد (نسخهٔ ذخیره‌شده ناقص است یا پرونده به‌صورت متن باز نشد). این پرونده‌ها دست‌نخورده ماندند؛ متن بازیابی‌شده در زبانه‌های تازه است:%s"},
    {L"Niektórych odzyskanych zmian nie udało się przywrócić do ich plików (zapisana kopia jest niepełna lub plik nie otworzył się jako tekst). Te pliki pozostawiono bez zmian; odzyskany tekst jest w nowych kartach:%s"},
    {L"Algumas alterações recuperadas não puderam ser devolvidas aos seus arquivos (a cópia salva está incompleta ou o arquivo não abriu como texto). Esses arquivos foram mantidos como estavam; o texto recuperado está em novas abas:%s"},
    {L"Некоторые восстановленные изменения не удалось вернуть в их файлы (сохранённая копия неполна или файл не открылся как текст). Эти файлы оставлены без изменений; восстановленный текст находится в новых вкладках:%s"},
    {L"ไม่สามารถนำการเปลี่ยนแปลงที่กู้คืนบางส่วนกลับเข้าไฟล์เดิมได้ (สำเนาที่บันทึกไม่ครบหรือไม่สามารถเปิดไฟล์เป็นข้อความได้) ไฟล์เหล่านี้ยังคงเดิม ข้อความที่กู้คืนอยู่ในแท็บใหม่:%s"},
    {L"Kurtarılan bazı değişiklikler dosyalarına geri konamadı (kaydedilen kopya eksik ya da dosya metin olarak açılamadı). Bu dosyalar olduğu gibi bırakıldı; kurtarılan metin yeni sekmelerde:%s"},
    {L"Деякі відновлені зміни не вдалося повернути до їхніх файлів (збережена копія неповна або файл не відкрився як текст). Ці файли залишено без змін; відновлений текст у нових вкладках:%s"},
    {L"Không thể đưa một số thay đổi đã khôi phục trở lại tệp của chúng (bản lưu không đầy đủ hoặc tệp không mở được dưới dạng văn bản). Các tệp này được giữ nguyên; văn bản đã khôi phục nằm trong các thẻ mới:%s"},
};
