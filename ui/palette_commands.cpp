// The command palette's rows: which commands it offers and the labels the menus give them.
#include "ui/palette_commands.h"

#include "search/quick_open.h"
#include "ui/commands.h"
#include "ui/menu_model.h"

// Labels for the five palette commands with no menu item. Rows are languages and columns follow
// PaletteCommandNameColumn, so each row must keep exactly that order. CommandLabel indexes it by
// the command's offset from CmdCommandPalette.
LocalizedTable<PaletteCommandNameCount> PaletteCommandNames = {
    {L"لوحة الأوامر", L"بناء", L"إلغاء البناء", L"تسجيل ماكرو", L"تشغيل الماكرو"},
    {L"Palet Perintah", L"Build", L"Batalkan Build", L"Rekam Makro", L"Putar Makro"},
    {L"命令面板", L"构建", L"取消构建", L"录制宏", L"回放宏"},
    {L"Befehlspalette", L"Erstellen", L"Erstellen abbrechen", L"Makro aufzeichnen", L"Makro abspielen"},
    {L"Command Palette", L"Build", L"Cancel Build", L"Record Macro", L"Playback Macro"},
    {L"Paleta de comandos", L"Compilar", L"Cancelar compilación", L"Grabar macro", L"Reproducir macro"},
    {L"Palette de commandes", L"Compiler", L"Annuler la compilation", L"Enregistrer une macro", L"Lire la macro"},
    {L"कमांड पैलेट", L"बिल्ड", L"बिल्ड रद्द करें", L"मैक्रो रिकॉर्ड करें", L"मैक्रो चलाएँ"},
    {L"Tavolozza comandi", L"Compila", L"Annulla compilazione", L"Registra macro", L"Esegui macro"},
    {L"コマンドパレット", L"ビルド", L"ビルドを中止", L"マクロを記録", L"マクロを再生"},
    {L"명령 팔레트", L"빌드", L"빌드 취소", L"매크로 기록", L"매크로 재생"},
    {L"Opdrachtenpalet", L"Bouwen", L"Bouwen annuleren", L"Macro opnemen", L"Macro afspelen"},
    {L"پالت فرمان", L"ساخت", L"لغو ساخت", L"ضبط ماکرو", L"اجرای ماکرو"},
    {L"Paleta poleceń", L"Kompiluj", L"Anuluj kompilację", L"Nagraj makro", L"Odtwórz makro"},
    {L"Paleta de comandos", L"Compilar", L"Cancelar compilação", L"Gravar macro", L"Reproduzir macro"},
    {L"Палитра команд", L"Сборка", L"Отменить сборку", L"Записать макрос", L"Воспроизвести макрос"},
    {L"แผงคำสั่ง", L"บิลด์", L"ยกเลิกการบิลด์", L"บันทึกมาโคร", L"เล่นมาโคร"},
    {L"Komut Paleti", L"Derle", L"Derlemeyi İptal Et", L"Makro Kaydet", L"Makroyu Oynat"},
    {L"Палітра команд", L"Збірка", L"Скасувати збірку", L"Записати макрос", L"Відтворити макрос"},
    {L"Bảng lệnh", L"Build", L"Hủy build", L"Ghi macro", L"Phát macro"},
};

// Labels for the entries of PaletteOwnCommands, one row per language, with columns in
// PaletteOwnNameColumn order. Each PaletteOwnCommand's Column picks its entry.
LocalizedTable<PaletteOwnNameCount> PaletteOwnCommandNames = {
    {L"علامة التبويب التالية", L"علامة التبويب السابقة", L"توسيع التحديد", L"تحديد الكلمة أو السطر الأول",
     L"طي التحديدات", L"تقسيم التحديد إلى أسطر", L"الانتقال إلى ملف", L"ملف اختصارات المفاتيح"},
    {L"Tab Berikutnya", L"Tab Sebelumnya", L"Perluas Pilihan", L"Pilih Kata atau Baris Pertama", L"Ciutkan Pilihan",
     L"Pisahkan Pilihan per Baris", L"Pergi ke Berkas", L"Berkas Pintasan Tombol"},
    {L"下一个标签页", L"上一个标签页", L"扩展选区", L"选择单词或首行", L"收起多重选区", L"将选区拆分为行", L"转到文件",
     L"快捷键配置文件"},
    {L"Nächster Tab", L"Vorheriger Tab", L"Auswahl erweitern", L"Wort oder erste Zeile auswählen",
     L"Auswahlen zusammenführen", L"Auswahl in Zeilen aufteilen", L"Gehe zu Datei", L"Tastenbelegungsdatei"},
    {L"Next Tab", L"Previous Tab", L"Expand Selection", L"Select Word or First Line", L"Collapse Selections",
     L"Split Selection into Lines", L"Goto File", L"Key Bindings File"},
    {L"Pestaña siguiente", L"Pestaña anterior", L"Expandir selección", L"Seleccionar palabra o primera línea",
     L"Contraer selecciones", L"Dividir selección en líneas", L"Ir a archivo", L"Archivo de atajos de teclado"},
    {L"Onglet suivant", L"Onglet précédent", L"Étendre la sélection", L"Sélectionner le mot ou la première ligne",
     L"Réduire les sélections", L"Scinder la sélection en lignes", L"Aller au fichier", L"Fichier des raccourcis clavier"},
    {L"अगला टैब", L"पिछला टैब", L"चयन बढ़ाएँ", L"शब्द या पहली पंक्ति चुनें", L"चयन समेटें", L"चयन को पंक्तियों में बाँटें",
     L"फ़ाइल पर जाएँ", L"कुंजी बाइंडिंग फ़ाइल"},
    {L"Scheda successiva", L"Scheda precedente", L"Espandi selezione", L"Seleziona parola o prima riga",
     L"Comprimi selezioni", L"Dividi selezione in righe", L"Vai al file", L"File delle scorciatoie"},
    {L"次のタブ", L"前のタブ", L"選択範囲を拡張", L"単語または先頭行を選択", L"選択を1つにまとめる", L"選択範囲を行に分割",
     L"ファイルへ移動", L"キー割り当てファイル"},
    {L"다음 탭", L"이전 탭", L"선택 영역 확장", L"단어 또는 첫 줄 선택", L"선택 영역 하나로 줄이기", L"선택 영역을 줄로 나누기",
     L"파일로 이동", L"키 바인딩 파일"},
    {L"Volgend tabblad", L"Vorig tabblad", L"Selectie uitbreiden", L"Woord of eerste regel selecteren",
     L"Selecties samenvouwen", L"Selectie in regels splitsen", L"Ga naar bestand", L"Sneltoetsenbestand"},
    {L"زبانه بعدی", L"زبانه قبلی", L"گسترش انتخاب", L"انتخاب کلمه یا خط اول", L"جمع کردن انتخاب‌ها",
     L"تقسیم انتخاب به خطوط", L"رفتن به فایل", L"فایل کلیدهای میانبر"},
    {L"Następna karta", L"Poprzednia karta", L"Rozszerz zaznaczenie", L"Zaznacz słowo lub pierwszy wiersz",
     L"Zwiń zaznaczenia", L"Podziel zaznaczenie na wiersze", L"Przejdź do pliku", L"Plik skrótów klawiszowych"},
    {L"Próxima aba", L"Aba anterior", L"Expandir seleção", L"Selecionar palavra ou primeira linha",
     L"Recolher seleções", L"Dividir seleção em linhas", L"Ir para arquivo", L"Arquivo de atalhos de teclado"},
    {L"Следующая вкладка", L"Предыдущая вкладка", L"Расширить выделение", L"Выделить слово или первую строку",
     L"Свернуть выделения", L"Разбить выделение на строки", L"Перейти к файлу", L"Файл сочетаний клавиш"},
    {L"แท็บถัดไป", L"แท็บก่อนหน้า", L"ขยายการเลือก", L"เลือกคำหรือบรรทัดแรก", L"ยุบการเลือก", L"แยกการเลือกเป็นบรรทัด",
     L"ไปที่ไฟล์", L"ไฟล์ปุ่มลัด"},
    {L"Sonraki Sekme", L"Önceki Sekme", L"Seçimi Genişlet", L"Sözcüğü veya İlk Satırı Seç", L"Seçimleri Daralt",
     L"Seçimi Satırlara Böl", L"Dosyaya Git", L"Tuş Atamaları Dosyası"},
    {L"Наступна вкладка", L"Попередня вкладка", L"Розширити виділення", L"Виділити слово або перший рядок",
     L"Згорнути виділення", L"Розбити виділення на рядки", L"Перейти до файлу", L"Файл сполучень клавіш"},
    {L"Thẻ tiếp theo", L"Thẻ trước", L"Mở rộng vùng chọn", L"Chọn từ hoặc dòng đầu", L"Thu gọn vùng chọn",
     L"Tách vùng chọn thành dòng", L"Đi tới tệp", L"Tệp phím tắt"},
};

// In this order, not sorted by label.
const int PaletteCommandIds[PaletteCommandCount] = {
    CmdNewFile, CmdOpenFile, CmdOpenFolder, CmdSave, CmdSaveAs, CmdSaveAll, CmdPrint, CmdCloseTab,
    CmdUndo, CmdRedo, CmdCut, CmdCopy, CmdPaste, CmdSelectAll, CmdToggleComment,
    CmdExpandSelection, CmdSelectFirstLineOrWord, CmdCollapseSelections, CmdSplitSelectionIntoLines,
    CmdDuplicateLine, CmdDeleteLine, CmdMoveLineUp, CmdMoveLineDown, CmdJoinLines, CmdTabsToSpaces, CmdSpacesToTabs,
    CmdFoldAll, CmdFind, CmdReplace, CmdFindNext, CmdFindPrevious,
    CmdToggleSideBar, CmdToggleStatusBar, CmdToggleFullScreen, CmdToggleDistractionFree,
    CmdGotoAnything, CmdGotoFile, CmdGotoSymbol, CmdGotoLine,
    CmdCommandPalette, CmdBuild, CmdCancelBuild, CmdToggleMacroRecording, CmdPlayMacro,
    CmdOpenProject, CmdSaveProject, CmdAddFolderToProject,
    CmdToggleBookmark, CmdNextBookmark, CmdPreviousBookmark, CmdClearBookmarks,
    CmdUpperCase, CmdLowerCase, CmdSortLinesAscending, CmdSortLinesDescending, CmdUniqueLines,
    CmdRemoveEmptyLines, CmdTrimTrailingSpaces, CmdWordCount,
    CmdToggleSplitView, CmdResetZoom,
    CmdNextTab, CmdPreviousTab,
    CmdEditKeyBindingsFile, CmdEditBuildConfig, CmdAbout,
};

namespace {

// The palette's commands that no menu item names, with the fixed keys that run them.
struct PaletteOwnCommand {
    // The command id CommandLabel searches for.
    int Id;
    // The column of PaletteOwnCommandNames that holds this command's label.
    size_t Column;
    // Shortcut text appended in parentheses. An empty string adds nothing.
    const wchar_t* Shortcut;
};
// Looked up by id, so the order of entries does not matter. Only ids that the menu search does not
// find reach this table.
const PaletteOwnCommand PaletteOwnCommands[] = {
    {CmdNextTab, PaletteNameNextTab, L"Ctrl+Tab"},
    {CmdPreviousTab, PaletteNamePreviousTab, L"Ctrl+Shift+Tab"},
    {CmdExpandSelection, PaletteNameExpandSelection, L"Ctrl+Shift+Space"},
    {CmdSelectFirstLineOrWord, PaletteNameSelectWordOrFirstLine, L"Ctrl+Shift+U"},
    {CmdCollapseSelections, PaletteNameCollapseSelections, L""},
    {CmdSplitSelectionIntoLines, PaletteNameSplitSelectionIntoLines, L"Ctrl+Shift+L"},
    {CmdGotoFile, PaletteNameGotoFile, L""},
    {CmdEditKeyBindingsFile, PaletteNameKeyBindingsFile, L""},
};

// For example, "Next Tab" with "Ctrl+Tab" gives "Next Tab (Ctrl+Tab)". An empty shortcut returns
// the label unchanged.
std::wstring WithShortcut(const std::wstring& label, const std::wstring& shortcut) {
    return shortcut.empty() ? label : label + L" (" + shortcut + L")";
}

}  // namespace

std::wstring CommandLabel(int id) {
    // Menus are searched first, then submenu lists, then the palette's own table. The first match
    // wins, so a menu label overrides an own-table entry with the same id.
    for (const Menu& menu : Menus) {
        for (const MenuItem& item : menu.Items) {
            // Separators are skipped so their Id field never matches a command.
            if (!item.Separator && item.Id == id) return WithShortcut(item.Label, item.ShortcutText);
        }
    }
    for (const std::vector<SubmenuEntry>& list : SubmenuLists) {
        for (const SubmenuEntry& entry : list) {
            if (!entry.Separator && entry.Id == id) return WithShortcut(entry.Label, entry.ShortcutText);
        }
    }
    for (const PaletteOwnCommand& own : PaletteOwnCommands) {
        // Localized picks the current language's row, and own.Column selects the entry within it.
        if (own.Id == id) return WithShortcut(Localized(PaletteOwnCommandNames, own.Column), own.Shortcut);
    }
    // Every id not found so far gets the TitleTools menu title. Ids in the range below get a dash
    // and their own name after it; any other id shows the bare title.
    std::wstring tools = Localized(MenuTitleCaptions, TitleTools);
    // The range test and the column arithmetic treat the ids from CmdCommandPalette to
    // CmdPlayMacro as consecutive, in PaletteCommandNameColumn order. For example,
    // CmdCommandPalette + 2 maps to column 2, PaletteNameCancelBuild.
    if (id >= CmdCommandPalette && id <= CmdPlayMacro) {
        // The separator is an em dash (U+2014) with a space on each side.
        tools += L" \u2014 ";
        tools += Localized(PaletteCommandNames, PaletteNameCommandPalette + static_cast<size_t>(id - CmdCommandPalette));
    }
    return tools;
}

// Builds one row per entry of PaletteCommandIds, in that array's order, each with its label in the
// current language.
void BuildCommandItems() {
    // Cleared first, so calling this again after a language change replaces the rows instead of
    // adding to them.
    PaletteItems.clear();
    for (int id : PaletteCommandIds) PaletteItems.push_back({CommandLabel(id), id, L""});
    // Both lists end up holding the same full set of command rows.
    PaletteAllItems = PaletteItems;
}
