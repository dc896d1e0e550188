// Messages shared by several features: columns as GeneralMessageColumn names them, rows in
// UiLanguage order.
#include "base/general_messages.h"

// Every row holds the same messages in the same column order, so a new message needs a string at
// the same position in each row, and a new language needs a full row. In every row the
// build-cancelled text ends in a newline and the version label ends in a space. The product name
// inside the about text stays untranslated.
LocalizedTable<GeneralMessageCount> GeneralMessages = {
    {L"يرجى حفظ الملف قبل البناء", L"(اكتمل البناء، لا توجد مخرجات)", L"(تم إلغاء البناء)\n",
     L"عملية بناء قيد التشغيل بالفعل.", L"للقراءة فقط", L"الإصدار ",
     L"Tarvelo محرر نصوص خفيف\nلتجربة كتابة نظيفة وفعّالة.\n\nمبادئ التصميم\n"
     L"بلا تشتيت: نصك والأدوات التي تحتاجها فقط.\nتشغيل فوري: يفتح في لمح البصر حتى مع الملفات الكبيرة.\n"
     L"إحساس أصلي: برنامج Windows حقيقي وخفيف على الذاكرة.",
     L"تعذر فتح المشروع.", L"تم حفظ المشروع", L"(لا يوجد مجلد مفتوح) أدخل :سطر أو @رمز", L"(لم يتم العثور على رموز)",
     L"أدخل كلمات البحث", L"لم يتم العثور على نتائج", L"الملف للقراءة فقط؛ استخدم حفظ باسم.",
     L"تعذر حفظ الملف. تحقق من الأذونات واستخدام الملف والمجلد الهدف.", L"لا يوجد محتوى للطباعة.",
     L"تعذر بدء مهمة الطباعة.", L"تعذر فتح الملف.", L"تعذر فتح المجلد.", L"تعذر قراءة الملف.", L"تعذر إنشاء الملف."},
    {L"Simpan file terlebih dahulu sebelum build", L"(Build selesai, tanpa keluaran)", L"(Build dibatalkan)\n",
     L"Build sedang berjalan.", L"Hanya-baca", L"Versi ",
     L"Tarvelo adalah editor teks ringan\nuntuk pengalaman menulis yang bersih dan efisien.\n\nPrinsip desain\n"
     L"Tanpa gangguan: hanya teks Anda dan alat yang Anda perlukan.\n"
     L"Mulai instan: terbuka seketika, bahkan dengan file besar.\n"
     L"Terasa native: program Windows sejati yang hemat memori.",
     L"Tidak dapat membuka proyek.", L"Proyek disimpan", L"(Tidak ada folder terbuka) ketik :baris atau @simbol",
     L"(Tidak ada simbol ditemukan)", L"Masukkan kata kunci pencarian", L"Tidak ada hasil ditemukan",
     L"File ini hanya-baca; gunakan Simpan Sebagai.",
     L"Tidak dapat menyimpan file. Periksa izin, penggunaan file, dan folder tujuan.",
     L"Tidak ada konten untuk dicetak.", L"Tidak dapat memulai pencetakan.", L"Tidak dapat membuka file.",
     L"Tidak dapat membuka folder.", L"Tidak dapat membaca file.", L"Tidak dapat membuat file."},
    {L"请先保存文件再构建", L"（构建完成，无输出）", L"（构建已取消）\n", L"构建正在进行中。", L"只读", L"版本 ",
     L"Tarvelo 是一款轻量级文本编辑器，\n带来简洁高效的写作体验。\n\n设计理念\n无干扰：只有你的文字和所需的工具。\n"
     L"即时启动：瞬间打开，大文件也不例外。\n原生体验：真正的 Windows 程序，内存占用小。",
     L"无法打开项目。", L"项目已保存", L"（未打开文件夹）输入 :行号 或 @符号", L"（未找到符号）", L"请输入搜索关键词",
     L"未找到匹配项", L"文件为只读，请使用“另存为”。", L"无法保存文件。请检查权限、文件占用情况和目标文件夹。",
     L"没有可打印的内容。", L"无法启动打印任务。", L"无法打开文件。", L"无法打开文件夹。", L"无法读取文件。",
     L"无法创建文件。"},
    {L"Bitte speichern Sie die Datei vor dem Erstellen", L"(Erstellen abgeschlossen, keine Ausgabe)",
     L"(Erstellen abgebrochen)\n", L"Ein Build läuft bereits.", L"Schreibgeschützt", L"Version ",
     L"Tarvelo ist ein schlanker Texteditor\nfür ein klares und effizientes Schreiberlebnis.\n\nGrundsätze\n"
     L"Keine Ablenkung: nur Ihr Text und die Werkzeuge, die Sie brauchen.\n"
     L"Sofortiger Start: öffnet im Nu, auch bei großen Dateien.\n"
     L"Natives Gefühl: ein echtes Windows-Programm, sparsam mit Speicher.",
     L"Das Projekt kann nicht geöffnet werden.", L"Projekt gespeichert",
     L"(Kein Ordner geöffnet) :Zeile oder @Symbol eingeben", L"(Keine Symbole gefunden)", L"Suchbegriffe eingeben",
     L"Keine Treffer gefunden", L"Die Datei ist schreibgeschützt; verwenden Sie „Speichern unter“.",
     L"Die Datei kann nicht gespeichert werden. Prüfen Sie die Berechtigungen, ob die Datei verwendet wird, "
     L"und den Zielordner.",
     L"Es gibt keinen Inhalt zum Drucken.", L"Der Druckauftrag kann nicht gestartet werden.",
     L"Die Datei kann nicht geöffnet werden.", L"Der Ordner kann nicht geöffnet werden.",
     L"Die Datei kann nicht gelesen werden.", L"Die Datei kann nicht erstellt werden."},
    {L"Please save the file before building", L"(Build completed, no output)", L"(Build cancelled)\n",
     L"A build is already running.", L"Read-only", L"Version ",
     L"Tarvelo is a lightweight text editor\nfor a clean and efficient writing experience.\n\nDesign principles\n"
     L"No distractions: only your text and the tools you need.\n"
     L"Instant start-up: opens in a blink, even with large files.\n"
     L"Native feel: a true Windows program, light on memory.",
     L"Unable to open the project.", L"Project saved", L"(No folder open) enter :line or @symbol",
     L"(No symbols found)", L"Enter search keywords", L"No matches found", L"The file is read-only; use Save As.",
     L"Unable to save the file. Check permissions, file usage, and the target folder.",
     L"There is no content to print.", L"Unable to start the print job.", L"Unable to open the file.",
     L"Unable to open the folder.", L"Unable to read the file.", L"Unable to create the file."},
    {L"Guarde el archivo antes de compilar", L"(Compilación terminada, sin salida)", L"(Compilación cancelada)\n",
     L"Ya hay una compilación en curso.", L"Solo lectura", L"Versión ",
     L"Tarvelo es un editor de texto ligero\npara una escritura limpia y eficiente.\n\nPrincipios de diseño\n"
     L"Sin distracciones: solo tu texto y las herramientas que necesitas.\n"
     L"Inicio instantáneo: se abre al momento, incluso con archivos grandes.\n"
     L"Sensación nativa: un verdadero programa de Windows, ligero en memoria.",
     L"No se puede abrir el proyecto.", L"Proyecto guardado", L"(Ninguna carpeta abierta) escriba :línea o @símbolo",
     L"(No se encontraron símbolos)", L"Escriba palabras clave de búsqueda", L"No se encontraron coincidencias",
     L"El archivo es de solo lectura; use Guardar como.",
     L"No se puede guardar el archivo. Compruebe los permisos, el uso del archivo y la carpeta de destino.",
     L"No hay contenido para imprimir.", L"No se puede iniciar el trabajo de impresión.",
     L"No se puede abrir el archivo.", L"No se puede abrir la carpeta.", L"No se puede leer el archivo.",
     L"No se puede crear el archivo."},
    {L"Veuillez enregistrer le fichier avant de compiler", L"(Compilation terminée, aucune sortie)",
     L"(Compilation annulée)\n", L"Une compilation est déjà en cours.", L"Lecture seule", L"Version ",
     L"Tarvelo est un éditeur de texte léger\npour une écriture claire et efficace.\n\nPrincipes\n"
     L"Sans distraction : seulement votre texte et les outils utiles.\n"
     L"Démarrage instantané : s'ouvre en un clin d'œil, même avec de gros fichiers.\n"
     L"Sensation native : un vrai programme Windows, économe en mémoire.",
     L"Impossible d'ouvrir le projet.", L"Projet enregistré", L"(Aucun dossier ouvert) saisissez :ligne ou @symbole",
     L"(Aucun symbole trouvé)", L"Saisissez les mots-clés à rechercher", L"Aucune correspondance trouvée",
     L"Le fichier est en lecture seule ; utilisez Enregistrer sous.",
     L"Impossible d'enregistrer le fichier. Vérifiez les autorisations, l'utilisation du fichier et le dossier "
     L"cible.",
     L"Il n'y a rien à imprimer.", L"Impossible de lancer l'impression.", L"Impossible d'ouvrir le fichier.",
     L"Impossible d'ouvrir le dossier.", L"Impossible de lire le fichier.", L"Impossible de créer le fichier."},
    {L"बिल्ड करने से पहले फ़ाइल सहेजें", L"(बिल्ड पूरा हुआ, कोई आउटपुट नहीं)", L"(बिल्ड रद्द किया गया)\n",
     L"एक बिल्ड पहले से चल रहा है।", L"केवल पढ़ने योग्य", L"संस्करण ",
     L"Tarvelo एक हल्का टेक्स्ट एडिटर है\nजो साफ़ और कुशल लेखन अनुभव देता है।\n\nडिज़ाइन सिद्धांत\n"
     L"कोई व्यवधान नहीं: केवल आपका टेक्स्ट और ज़रूरी उपकरण।\n"
     L"तुरंत शुरुआत: बड़ी फ़ाइलों के साथ भी पल भर में खुलता है।\nमूल अनुभव: असली Windows प्रोग्राम, कम मेमोरी में।",
     L"प्रोजेक्ट नहीं खोला जा सका।", L"प्रोजेक्ट सहेजा गया", L"(कोई फ़ोल्डर खुला नहीं) :पंक्ति या @प्रतीक लिखें",
     L"(कोई प्रतीक नहीं मिला)", L"खोज शब्द लिखें", L"कोई मिलान नहीं मिला",
     L"फ़ाइल केवल पढ़ने योग्य है; इस रूप में सहेजें का उपयोग करें।",
     L"फ़ाइल सहेजी नहीं जा सकी। अनुमतियाँ, फ़ाइल का उपयोग और लक्ष्य फ़ोल्डर जाँचें।",
     L"प्रिंट करने के लिए कोई सामग्री नहीं है।", L"प्रिंट कार्य शुरू नहीं हो सका।", L"फ़ाइल नहीं खोली जा सकी।",
     L"फ़ोल्डर नहीं खोला जा सका।", L"फ़ाइल पढ़ी नहीं जा सकी।", L"फ़ाइल बनाई नहीं जा सकी।"},
    {L"Salva il file prima di compilare", L"(Compilazione completata, nessun output)",
     L"(Compilazione annullata)\n", L"Una compilazione è già in corso.", L"Sola lettura", L"Versione ",
     L"Tarvelo è un editor di testo leggero\nper una scrittura pulita ed efficiente.\n\nPrincipi\n"
     L"Nessuna distrazione: solo il tuo testo e gli strumenti che servono.\n"
     L"Avvio istantaneo: si apre in un attimo, anche con file grandi.\n"
     L"Sensazione nativa: un vero programma Windows, leggero sulla memoria.",
     L"Impossibile aprire il progetto.", L"Progetto salvato", L"(Nessuna cartella aperta) digita :riga o @simbolo",
     L"(Nessun simbolo trovato)", L"Inserisci le parole da cercare", L"Nessuna corrispondenza trovata",
     L"Il file è di sola lettura; usa Salva con nome.",
     L"Impossibile salvare il file. Controlla i permessi, l'uso del file e la cartella di destinazione.",
     L"Non c'è nulla da stampare.", L"Impossibile avviare la stampa.", L"Impossibile aprire il file.",
     L"Impossibile aprire la cartella.", L"Impossibile leggere il file.", L"Impossibile creare il file."},
    {L"ビルドする前にファイルを保存してください", L"(ビルド完了、出力なし)", L"(ビルドを中止しました)\n",
     L"ビルドはすでに実行中です。", L"読み取り専用", L"バージョン ",
     L"Tarvelo は軽量なテキストエディターです。\nすっきりと効率よく書くために。\n\n設計方針\n"
     L"気を散らさない：あなたのテキストと必要な道具だけ。\n即座に起動：大きなファイルでも一瞬で開きます。\n"
     L"ネイティブな操作感：本物の Windows プログラムで、メモリも控えめ。",
     L"プロジェクトを開けません。", L"プロジェクトを保存しました", L"(フォルダーが開かれていません) :行番号 または @シンボル を入力",
     L"(シンボルが見つかりません)", L"検索キーワードを入力してください", L"一致する項目はありません",
     L"ファイルは読み取り専用です。「名前を付けて保存」を使ってください。",
     L"ファイルを保存できません。アクセス許可、ファイルの使用状況、保存先フォルダーを確認してください。",
     L"印刷する内容がありません。", L"印刷ジョブを開始できません。", L"ファイルを開けません。",
     L"フォルダーを開けません。", L"ファイルを読み込めません。", L"ファイルを作成できません。"},
    {L"빌드하기 전에 파일을 저장하세요", L"(빌드 완료, 출력 없음)", L"(빌드 취소됨)\n", L"빌드가 이미 실행 중입니다.",
     L"읽기 전용", L"버전 ",
     L"Tarvelo는 가벼운 텍스트 편집기로\n깔끔하고 효율적인 글쓰기를 돕습니다.\n\n설계 원칙\n"
     L"방해 없음: 텍스트와 필요한 도구만.\n즉시 시작: 큰 파일도 순식간에 엽니다.\n"
     L"네이티브 느낌: 메모리를 적게 쓰는 진짜 Windows 프로그램.",
     L"프로젝트를 열 수 없습니다.", L"프로젝트가 저장되었습니다", L"(열린 폴더 없음) :줄 번호 또는 @기호 입력",
     L"(기호를 찾을 수 없음)", L"검색어를 입력하세요", L"일치하는 항목이 없습니다",
     L"읽기 전용 파일입니다. 다른 이름으로 저장을 사용하세요.",
     L"파일을 저장할 수 없습니다. 권한, 파일 사용 여부, 대상 폴더를 확인하세요.", L"인쇄할 내용이 없습니다.",
     L"인쇄 작업을 시작할 수 없습니다.", L"파일을 열 수 없습니다.", L"폴더를 열 수 없습니다.",
     L"파일을 읽을 수 없습니다.", L"파일을 만들 수 없습니다."},
    {L"Sla het bestand op voordat u gaat bouwen", L"(Bouwen voltooid, geen uitvoer)", L"(Bouwen geannuleerd)\n",
     L"Er loopt al een build.", L"Alleen-lezen", L"Versie ",
     L"Tarvelo is een lichte teksteditor\nvoor helder en efficiënt schrijven.\n\nUitgangspunten\n"
     L"Geen afleiding: alleen uw tekst en de hulpmiddelen die u nodig hebt.\n"
     L"Direct gestart: opent in een oogwenk, ook met grote bestanden.\n"
     L"Natief gevoel: een echt Windows-programma, zuinig met geheugen.",
     L"Kan het project niet openen.", L"Project opgeslagen", L"(Geen map geopend) typ :regel of @symbool",
     L"(Geen symbolen gevonden)", L"Voer zoekwoorden in", L"Geen overeenkomsten gevonden",
     L"Het bestand is alleen-lezen; gebruik Opslaan als.",
     L"Kan het bestand niet opslaan. Controleer de machtigingen, of het bestand in gebruik is en de doelmap.",
     L"Er is niets om af te drukken.", L"Kan de afdruktaak niet starten.", L"Kan het bestand niet openen.",
     L"Kan de map niet openen.", L"Kan het bestand niet lezen.", L"Kan het bestand niet maken."},
    {L"لطفاً پیش از ساخت، فایل را ذخیره کنید", L"(ساخت کامل شد، بدون خروجی)", L"(ساخت لغو شد)\n",
     L"یک ساخت در حال اجراست.", L"فقط‌خواندنی", L"نسخه ",
     L"Tarvelo یک ویرایشگر متن سبک است\nبرای تجربه نوشتنی تمیز و کارآمد.\n\nاصول طراحی\n"
     L"بدون حواس‌پرتی: فقط متن شما و ابزارهای لازم.\n"
     L"شروع فوری: حتی با فایل‌های بزرگ در یک چشم‌به‌هم‌زدن باز می‌شود.\n"
     L"حس بومی: یک برنامه واقعی Windows با مصرف کم حافظه.",
     L"باز کردن پروژه ممکن نیست.", L"پروژه ذخیره شد", L"(هیچ پوشه‌ای باز نیست) :خط یا @نماد را وارد کنید",
     L"(نمادی یافت نشد)", L"کلمات جستجو را وارد کنید", L"موردی یافت نشد",
     L"فایل فقط‌خواندنی است؛ از «ذخیره با نام» استفاده کنید.",
     L"ذخیره فایل ممکن نیست. مجوزها، استفاده از فایل و پوشه مقصد را بررسی کنید.", L"محتوایی برای چاپ وجود ندارد.",
     L"شروع کار چاپ ممکن نیست.", L"باز کردن فایل ممکن نیست.", L"باز کردن پوشه ممکن نیست.",
     L"خواندن فایل ممکن نیست.", L"ایجاد فایل ممکن نیست."},
    {L"Zapisz plik przed kompilacją", L"(Kompilacja zakończona, brak wyjścia)", L"(Kompilacja anulowana)\n",
     L"Kompilacja już trwa.", L"Tylko do odczytu", L"Wersja ",
     L"Tarvelo to lekki edytor tekstu\ndo czystego i wydajnego pisania.\n\nZasady\n"
     L"Bez rozpraszania: tylko Twój tekst i potrzebne narzędzia.\n"
     L"Natychmiastowy start: otwiera się w mgnieniu oka, nawet z dużymi plikami.\n"
     L"Natywne odczucie: prawdziwy program Windows, oszczędny w pamięci.",
     L"Nie można otworzyć projektu.", L"Projekt zapisany", L"(Brak otwartego folderu) wpisz :wiersz lub @symbol",
     L"(Nie znaleziono symboli)", L"Wpisz szukane słowa", L"Nie znaleziono dopasowań",
     L"Plik jest tylko do odczytu; użyj Zapisz jako.",
     L"Nie można zapisać pliku. Sprawdź uprawnienia, użycie pliku i folder docelowy.",
     L"Brak treści do wydrukowania.", L"Nie można rozpocząć drukowania.", L"Nie można otworzyć pliku.",
     L"Nie można otworzyć folderu.", L"Nie można odczytać pliku.", L"Nie można utworzyć pliku."},
    {L"Salve o arquivo antes de compilar", L"(Compilação concluída, sem saída)", L"(Compilação cancelada)\n",
     L"Já há uma compilação em andamento.", L"Somente leitura", L"Versão ",
     L"Tarvelo é um editor de texto leve\npara uma escrita limpa e eficiente.\n\nPrincípios\n"
     L"Sem distrações: apenas o seu texto e as ferramentas de que precisa.\n"
     L"Início instantâneo: abre num instante, mesmo com arquivos grandes.\n"
     L"Sensação nativa: um verdadeiro programa Windows, leve na memória.",
     L"Não foi possível abrir o projeto.", L"Projeto salvo", L"(Nenhuma pasta aberta) digite :linha ou @símbolo",
     L"(Nenhum símbolo encontrado)", L"Digite as palavras-chave da pesquisa", L"Nenhuma correspondência encontrada",
     L"O arquivo é somente leitura; use Salvar como.",
     L"Não foi possível salvar o arquivo. Verifique as permissões, o uso do arquivo e a pasta de destino.",
     L"Não há conteúdo para imprimir.", L"Não foi possível iniciar a impressão.",
     L"Não foi possível abrir o arquivo.", L"Não foi possível abrir a pasta.", L"Não foi possível ler o arquivo.",
     L"Não foi possível criar o arquivo."},
    {L"Сохраните файл перед сборкой", L"(Сборка завершена, вывода нет)", L"(Сборка отменена)\n",
     L"Сборка уже выполняется.", L"Только чтение", L"Версия ",
     L"Tarvelo — лёгкий текстовый редактор\nдля чистой и эффективной работы с текстом.\n\nПринципы\n"
     L"Ничего лишнего: только ваш текст и нужные инструменты.\n"
     L"Мгновенный запуск: открывается сразу, даже с большими файлами.\n"
     L"Родной вид: настоящая программа для Windows, экономная к памяти.",
     L"Не удаётся открыть проект.", L"Проект сохранён", L"(Папка не открыта) введите :строка или @символ",
     L"(Символы не найдены)", L"Введите слова для поиска", L"Совпадений не найдено",
     L"Файл доступен только для чтения; используйте «Сохранить как».",
     L"Не удаётся сохранить файл. Проверьте права доступа, не занят ли файл, и целевую папку.",
     L"Нет содержимого для печати.", L"Не удаётся начать печать.", L"Не удаётся открыть файл.",
     L"Не удаётся открыть папку.", L"Не удаётся прочитать файл.", L"Не удаётся создать файл."},
    {L"โปรดบันทึกไฟล์ก่อนบิลด์", L"(บิลด์เสร็จสิ้น ไม่มีเอาต์พุต)", L"(ยกเลิกการบิลด์แล้ว)\n",
     L"มีการบิลด์กำลังทำงานอยู่", L"อ่านอย่างเดียว", L"เวอร์ชัน ",
     L"Tarvelo เป็นโปรแกรมแก้ไขข้อความขนาดเบา\nเพื่อการเขียนที่สะอาดตาและมีประสิทธิภาพ\n\nหลักการออกแบบ\n"
     L"ไม่มีสิ่งรบกวน: มีเพียงข้อความของคุณและเครื่องมือที่จำเป็น\nเริ่มทันที: เปิดได้ในพริบตา แม้ไฟล์ขนาดใหญ่\n"
     L"ความรู้สึกแบบเนทีฟ: โปรแกรม Windows แท้ ใช้หน่วยความจำน้อย",
     L"ไม่สามารถเปิดโปรเจกต์ได้", L"บันทึกโปรเจกต์แล้ว", L"(ไม่ได้เปิดโฟลเดอร์) พิมพ์ :บรรทัด หรือ @สัญลักษณ์",
     L"(ไม่พบสัญลักษณ์)", L"ป้อนคำค้นหา", L"ไม่พบรายการที่ตรงกัน", L"ไฟล์นี้อ่านอย่างเดียว โปรดใช้ บันทึกเป็น",
     L"ไม่สามารถบันทึกไฟล์ได้ ตรวจสอบสิทธิ์ การใช้งานไฟล์ และโฟลเดอร์ปลายทาง", L"ไม่มีเนื้อหาให้พิมพ์",
     L"ไม่สามารถเริ่มงานพิมพ์ได้", L"ไม่สามารถเปิดไฟล์ได้", L"ไม่สามารถเปิดโฟลเดอร์ได้", L"ไม่สามารถอ่านไฟล์ได้",
     L"ไม่สามารถสร้างไฟล์ได้"},
    {L"Derlemeden önce dosyayı kaydedin", L"(Derleme tamamlandı, çıktı yok)", L"(Derleme iptal edildi)\n",
     L"Bir derleme zaten çalışıyor.", L"Salt okunur", L"Sürüm ",
     L"Tarvelo hafif bir metin düzenleyicidir;\ntemiz ve verimli bir yazma deneyimi sunar.\n\nTasarım ilkeleri\n"
     L"Dikkat dağıtmaz: yalnızca metniniz ve gereken araçlar.\n"
     L"Anında açılış: büyük dosyalarla bile bir anda açılır.\n"
     L"Yerel his: belleği yormayan gerçek bir Windows programı.",
     L"Proje açılamıyor.", L"Proje kaydedildi", L"(Açık klasör yok) :satır veya @simge yazın",
     L"(Simge bulunamadı)", L"Arama sözcüklerini girin", L"Eşleşme bulunamadı",
     L"Dosya salt okunur; Farklı Kaydet'i kullanın.",
     L"Dosya kaydedilemiyor. İzinleri, dosyanın kullanımda olup olmadığını ve hedef klasörü denetleyin.",
     L"Yazdırılacak içerik yok.", L"Yazdırma işi başlatılamıyor.", L"Dosya açılamıyor.", L"Klasör açılamıyor.",
     L"Dosya okunamıyor.", L"Dosya oluşturulamıyor."},
    {L"Збережіть файл перед збіркою", L"(Збірку завершено, виводу немає)", L"(Збірку скасовано)\n",
     L"Збірка вже виконується.", L"Лише читання", L"Версія ",
     L"Tarvelo — легкий текстовий редактор\nдля чистої та ефективної роботи з текстом.\n\nПринципи\n"
     L"Нічого зайвого: лише ваш текст і потрібні інструменти.\n"
     L"Миттєвий запуск: відкривається одразу, навіть з великими файлами.\n"
     L"Рідний вигляд: справжня програма для Windows, ощадлива до пам'яті.",
     L"Не вдається відкрити проєкт.", L"Проєкт збережено", L"(Теку не відкрито) введіть :рядок або @символ",
     L"(Символів не знайдено)", L"Введіть слова для пошуку", L"Збігів не знайдено",
     L"Файл доступний лише для читання; скористайтеся «Зберегти як».",
     L"Не вдається зберегти файл. Перевірте дозволи, чи не зайнятий файл, і цільову теку.",
     L"Немає вмісту для друку.", L"Не вдається почати друк.", L"Не вдається відкрити файл.",
     L"Не вдається відкрити теку.", L"Не вдається прочитати файл.", L"Не вдається створити файл."},
    {L"Hãy lưu tệp trước khi build", L"(Build hoàn tất, không có đầu ra)", L"(Đã hủy build)\n",
     L"Một bản build đang chạy.", L"Chỉ đọc", L"Phiên bản ",
     L"Tarvelo là trình soạn thảo văn bản gọn nhẹ\ncho trải nghiệm viết gọn gàng và hiệu quả.\n\n"
     L"Nguyên tắc thiết kế\nKhông xao nhãng: chỉ có văn bản của bạn và công cụ cần thiết.\n"
     L"Khởi động tức thì: mở trong chớp mắt, kể cả với tệp lớn.\n"
     L"Cảm giác gốc: một chương trình Windows thực thụ, ít tốn bộ nhớ.",
     L"Không thể mở dự án.", L"Đã lưu dự án", L"(Chưa mở thư mục) nhập :dòng hoặc @ký hiệu",
     L"(Không tìm thấy ký hiệu)", L"Nhập từ khóa tìm kiếm", L"Không tìm thấy kết quả",
     L"Tệp chỉ đọc; hãy dùng Lưu thành.",
     L"Không thể lưu tệp. Hãy kiểm tra quyền, việc tệp đang được dùng và thư mục đích.",
     L"Không có nội dung để in.", L"Không thể bắt đầu lệnh in.", L"Không thể mở tệp.", L"Không thể mở thư mục.",
     L"Không thể đọc tệp.", L"Không thể tạo tệp."},
};
