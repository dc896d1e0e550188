// The command palette's rows: which commands it offers and the labels the menus give them.
#include "ui/palette_commands.h"

#include "search/quick_open.h"
#include "ui/commands.h"
#include "ui/menu_model.h"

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

// In this order, not sorted by label. 280 has no action: its row does nothing.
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
    CmdEditKeyBindingsFile, CmdEditBuildConfig, 280, CmdAbout,
};

namespace {

std::wstring WithShortcut(const std::wstring& label, const std::wstring& shortcut) {
    return shortcut.empty() ? label : label + L" (" + shortcut + L")";
}

}  // namespace

std::wstring CommandLabel(int id) {
    for (const Menu& menu : Menus) {
        for (const MenuItem& item : menu.Items) {
            if (!item.Separator && item.Id == id) return WithShortcut(item.Label, item.ShortcutText);
        }
    }
    for (const std::vector<SubmenuEntry>& list : SubmenuLists) {
        for (const SubmenuEntry& entry : list) {
            if (!entry.Separator && entry.Id == id) return WithShortcut(entry.Label, entry.ShortcutText);
        }
    }
    std::wstring tools = Localized(MenuTitleCaptions, TitleTools);
    if (id >= CmdCommandPalette && id <= CmdPlayMacro) {
        tools += L" \u2014 ";
        tools += Localized(PaletteCommandNames, PaletteNameCommandPalette + static_cast<size_t>(id - CmdCommandPalette));
    }
    return tools;
}

void BuildCommandItems() {
    PaletteItems.clear();
    for (int id : PaletteCommandIds) PaletteItems.push_back({CommandLabel(id), id, L""});
    PaletteAllItems = PaletteItems;
}
