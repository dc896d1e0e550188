// Pure parts of the settings dialog and shell integration, and their localized texts.
#include "ui/settings_dialog.h"

#include <algorithm>

// Both handles are null while their window is closed.
HWND SettingsWindow = nullptr;
HWND AboutWindow = nullptr;
std::wstring PendingFontFace;
int WordWrapCheckState = 0;

// Twenty language rows; the columns follow SettingsDialogColumn, so a new column must be added to
// every row in the same position.
LocalizedTable<SettingsDialogCaptionCount> SettingsDialogCaptions = {
    {L"الإعدادات", L"حجم الخط", L"عرض الجدولة", L"موافق", L"إلغاء", L"الخط", L"الترميز الافتراضي"},
    {L"Pengaturan", L"Ukuran Font", L"Lebar Tab", L"OK", L"Batal", L"Font", L"Pengodean Bawaan"},
    {L"设置", L"字号", L"制表符宽度", L"确定", L"取消", L"字体", L"默认编码"},
    {L"Einstellungen", L"Schriftgröße", L"Tabulatorbreite", L"OK", L"Abbrechen", L"Schriftart", L"Standardkodierung"},
    {L"Settings", L"Font Size", L"Tab Width", L"OK", L"Cancel", L"Font", L"Default Encoding"},
    {L"Configuración", L"Tamaño de fuente", L"Ancho de tabulación", L"Aceptar", L"Cancelar", L"Fuente",
     L"Codificación predeterminada"},
    {L"Paramètres", L"Taille de police", L"Largeur de tabulation", L"OK", L"Annuler", L"Police",
     L"Encodage par défaut"},
    {L"सेटिंग्स", L"फ़ॉन्ट आकार", L"टैब चौड़ाई", L"ठीक है", L"रद्द करें", L"फ़ॉन्ट", L"डिफ़ॉल्ट एन्कोडिंग"},
    {L"Impostazioni", L"Dimensione carattere", L"Larghezza tabulazione", L"OK", L"Annulla", L"Carattere",
     L"Codifica predefinita"},
    {L"設定", L"フォントサイズ", L"タブ幅", L"OK", L"キャンセル", L"フォント", L"既定のエンコード"},
    {L"설정", L"글꼴 크기", L"탭 너비", L"확인", L"취소", L"글꼴", L"기본 인코딩"},
    {L"Instellingen", L"Lettergrootte", L"Tabbreedte", L"OK", L"Annuleren", L"Lettertype", L"Standaardcodering"},
    {L"تنظیمات", L"اندازه قلم", L"عرض تب", L"تأیید", L"لغو", L"قلم", L"رمزگذاری پیش‌فرض"},
    {L"Ustawienia", L"Rozmiar czcionki", L"Szerokość tabulacji", L"OK", L"Anuluj", L"Czcionka",
     L"Domyślne kodowanie"},
    {L"Configurações", L"Tamanho da fonte", L"Largura da tabulação", L"OK", L"Cancelar", L"Fonte",
     L"Codificação padrão"},
    {L"Настройки", L"Размер шрифта", L"Ширина табуляции", L"ОК", L"Отмена", L"Шрифт", L"Кодировка по умолчанию"},
    {L"การตั้งค่า", L"ขนาดฟอนต์", L"ความกว้างแท็บ", L"ตกลง", L"ยกเลิก", L"ฟอนต์", L"การเข้ารหัสเริ่มต้น"},
    {L"Ayarlar", L"Yazı Tipi Boyutu", L"Sekme Genişliği", L"Tamam", L"İptal", L"Yazı Tipi", L"Varsayılan Kodlama"},
    {L"Налаштування", L"Розмір шрифту", L"Ширина табуляції", L"OK", L"Скасувати", L"Шрифт",
     L"Типове кодування"},
    {L"Cài đặt", L"Cỡ chữ", L"Độ rộng tab", L"OK", L"Hủy", L"Phông chữ", L"Mã hóa mặc định"},
};

// A single-column table: the label of the zoom number, read at column 0.
LocalizedTable<1> ZoomCaption = {
    {L"التكبير"}, {L"Zoom"}, {L"缩放"}, {L"Zoom"}, {L"Zoom"}, {L"Zoom"}, {L"Zoom"}, {L"ज़ूम"}, {L"Zoom"},
    {L"ズーム"}, {L"확대/축소"}, {L"Zoom"}, {L"بزرگ‌نمایی"}, {L"Powiększenie"}, {L"Zoom"}, {L"Масштаб"},
    {L"ซูม"}, {L"Yakınlaştırma"}, {L"Масштаб"}, {L"Thu phóng"},
};

// Columns follow ShellIntegrationColumn: two button labels, then a success and a failure message
// for each of the two actions.
LocalizedTable<ShellIntegrationCaptionCount> ShellIntegrationCaptions = {
    {L"قائمة السياق", L"ربط الملفات", L"تمت إضافة قائمة السياق.", L"تعذرت إضافة قائمة السياق.",
     L"تمت إضافة اقترانات الملفات.", L"تعذر ربط الملفات."},
    {L"Menu konteks", L"Kaitkan file", L"Menu konteks ditambahkan.", L"Gagal menambahkan menu konteks.",
     L"Asosiasi file ditambahkan.", L"Gagal mengaitkan file."},
    {L"右键菜单", L"关联文件", L"已添加右键菜单。", L"添加右键菜单失败。", L"已添加文件关联。", L"关联文件失败。"},
    {L"Kontextmenü", L"Dateien zuordnen", L"Kontextmenü hinzugefügt.", L"Kontextmenü konnte nicht hinzugefügt werden.",
     L"Dateizuordnungen hinzugefügt.", L"Dateien konnten nicht zugeordnet werden."},
    {L"Context menu", L"Associate files", L"Context menu added.", L"Failed to add context menu.",
     L"File associations added.", L"Failed to associate files."},
    {L"Menú contextual", L"Asociar archivos", L"Menú contextual añadido.", L"No se pudo añadir el menú contextual.",
     L"Asociaciones de archivos añadidas.", L"No se pudieron asociar los archivos."},
    {L"Menu contextuel", L"Associer les fichiers", L"Menu contextuel ajouté.",
     L"Impossible d'ajouter le menu contextuel.", L"Associations de fichiers ajoutées.",
     L"Impossible d'associer les fichiers."},
    {L"संदर्भ मेनू", L"फ़ाइलें संबद्ध करें", L"संदर्भ मेनू जोड़ा गया।", L"संदर्भ मेनू जोड़ने में विफल।",
     L"फ़ाइल संबद्धताएँ जोड़ी गईं।", L"फ़ाइलें संबद्ध करने में विफल।"},
    {L"Menu contestuale", L"Associa file", L"Menu contestuale aggiunto.", L"Impossibile aggiungere il menu contestuale.",
     L"Associazioni file aggiunte.", L"Impossibile associare i file."},
    {L"コンテキストメニュー", L"ファイルの関連付け", L"コンテキストメニューを追加しました。",
     L"コンテキストメニューを追加できませんでした。", L"ファイルの関連付けを追加しました。",
     L"ファイルを関連付けできませんでした。"},
    {L"상황에 맞는 메뉴", L"파일 연결", L"상황에 맞는 메뉴를 추가했습니다.", L"상황에 맞는 메뉴를 추가하지 못했습니다.",
     L"파일 연결을 추가했습니다.", L"파일을 연결하지 못했습니다."},
    {L"Contextmenu", L"Bestanden koppelen", L"Contextmenu toegevoegd.", L"Contextmenu toevoegen mislukt.",
     L"Bestandskoppelingen toegevoegd.", L"Bestanden koppelen mislukt."},
    {L"منوی زمینه", L"پیوند فایل‌ها", L"منوی زمینه افزوده شد.", L"افزودن منوی زمینه ناموفق بود.",
     L"پیوند فایل‌ها افزوده شد.", L"پیوند فایل‌ها ناموفق بود."},
    {L"Menu kontekstowe", L"Skojarz pliki", L"Dodano menu kontekstowe.", L"Nie udało się dodać menu kontekstowego.",
     L"Dodano skojarzenia plików.", L"Nie udało się skojarzyć plików."},
    {L"Menu de contexto", L"Associar arquivos", L"Menu de contexto adicionado.",
     L"Falha ao adicionar o menu de contexto.", L"Associações de arquivos adicionadas.",
     L"Falha ao associar os arquivos."},
    {L"Контекстное меню", L"Сопоставить файлы", L"Контекстное меню добавлено.",
     L"Не удалось добавить контекстное меню.", L"Сопоставления файлов добавлены.",
     L"Не удалось сопоставить файлы."},
    {L"เมนูบริบท", L"เชื่อมโยงไฟล์", L"เพิ่มเมนูบริบทแล้ว", L"เพิ่มเมนูบริบทไม่สำเร็จ", L"เพิ่มการเชื่อมโยงไฟล์แล้ว",
     L"เชื่อมโยงไฟล์ไม่สำเร็จ"},
    {L"Bağlam menüsü", L"Dosyaları ilişkilendir", L"Bağlam menüsü eklendi.", L"Bağlam menüsü eklenemedi.",
     L"Dosya ilişkilendirmeleri eklendi.", L"Dosyalar ilişkilendirilemedi."},
    {L"Контекстне меню", L"Пов'язати файли", L"Контекстне меню додано.", L"Не вдалося додати контекстне меню.",
     L"Зв'язки файлів додано.", L"Не вдалося пов'язати файли."},
    {L"Menu ngữ cảnh", L"Liên kết tệp", L"Đã thêm menu ngữ cảnh.", L"Không thể thêm menu ngữ cảnh.",
     L"Đã thêm liên kết tệp.", L"Không thể liên kết tệp."},
};

// Shown in combo row order, which is not EncodingId order; EncodingIdOfRow translates between
// them.
const wchar_t* const SettingsEncodingNames[SettingsEncodingRowCount] = {
    L"UTF-8", L"UTF-8 BOM", L"UTF-16 LE", L"UTF-16 BE", L"GBK", L"GB2312", L"ANSI",
};

namespace {
// EncodingId of each row of the encoding combo.
constexpr int EncodingIdOfRow[SettingsEncodingRowCount] = {0, 1, 2, 4, 5, 6, 3};
}  // namespace

// The sum is formed in long long so a value of INT_MAX plus 1 cannot overflow before clamping. Any
// direction that is not positive steps down: value 8, direction 0, min 8 gives 7, clamped back to
// 8; value 31, direction +1, max 32 gives 32.
int SteppedSettingsNumber(int value, int direction, int min, int max) {
    long long next = (long long)value + (direction > 0 ? 1 : -1);
    return (int)std::clamp(next, (long long)min, (long long)max);
}

// Linear search over the seven rows; an EncodingId no row shows falls back to row 0 (UTF-8).
// Example: EncodingId 3 is found at row 6 (ANSI), EncodingId 4 at row 3 (UTF-16 BE).
int SettingsEncodingRowOf(int encodingId) {
    for (int row = 0; row < SettingsEncodingRowCount; ++row)
        if (EncodingIdOfRow[row] == encodingId) return row;
    return 0;
}

// Rows outside 0..6 return -1 rather than indexing past the table.
int SettingsEncodingIdOfRow(int row) {
    return row >= 0 && row < SettingsEncodingRowCount ? EncodingIdOfRow[row] : -1;
}

// Zoom arrives as a percent and leaves as an offset from 100, bounded to -20..40, which matches
// the 80..140 range of the zoom box. Example: 150 becomes 50, clamped to 40; 75 becomes -25,
// clamped to -20. The subtraction is done in long long so an INT_MIN percent does not overflow.
DialogSettingsValues ClampDialogSettings(int fontSize, int tabWidth, int zoomPercent) {
    DialogSettingsValues v;
    v.FontSize = std::clamp(fontSize, 8, 32);
    v.TabWidth = std::clamp(tabWidth, 1, 16);
    v.Zoom = (int)std::clamp((long long)zoomPercent - 100, -20LL, 40LL);
    return v;
}

namespace {
// Both the executable path and the shell's %1 placeholder are quoted, so paths containing spaces
// reach the program as one argument each.
std::wstring QuotedCommand(const std::wstring& exePath) { return L"\"" + exePath + L"\" \"%1\""; }
}  // namespace

// Three values under the current user's class key for every file type: the verb's menu text as the
// default value, the executable's first icon (",0") and the command subkey's quoted command line.
std::vector<ShellRegistryValue> EditWithVerbValues(const std::wstring& exePath) {
    const std::wstring verb = L"Software\\Classes\\*\\shell\\Edit with Tarvelo";
    return {
        {verb, L"", L"Edit with Tarvelo"},
        {verb, L"Icon", exePath + L",0"},
        {verb + L"\\command", L"", QuotedCommand(exePath)},
    };
}

// The first three values define the Tarvelo.Document type: its display name, its default icon and
// its open command.
std::vector<ShellRegistryValue> FileAssociationValues(const std::wstring& exePath) {
    const std::wstring type = L"Software\\Classes\\Tarvelo.Document";
    std::vector<ShellRegistryValue> values = {
        {type, L"", L"Tarvelo Document"},
        {type + L"\\DefaultIcon", L"", exePath + L",0"},
        {type + L"\\shell\\open\\command", L"", QuotedCommand(exePath)},
    };
    // Each of the fifteen extensions gets a default value naming Tarvelo.Document, so the full
    // list holds eighteen values, in this order.
    for (const wchar_t* extension : {L".txt", L".log", L".md", L".json", L".xml", L".html", L".htm", L".css", L".js",
                                     L".ts", L".py", L".c", L".h", L".cpp", L".hpp"})
        values.push_back({std::wstring(L"Software\\Classes\\") + extension, L"", L"Tarvelo.Document"});
    return values;
}
