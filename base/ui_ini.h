// The values kept in ui.ini: window, panel, view, language, theme, scheme and find state, in
// file order with their initial values. They live at the bottom layer because every layer reads
// some of them (the language its texts, the editors the view switches, the documents the
// auto-reload switch); the window layer reads and writes the file (ui/ui_prefs.h).
#pragma once

struct UiPrefs {
    int StartMaximized = 0;             // key maximized; read by start-up only, written from the window's state
    int CurrentUiLanguage = 4;          // UiLanguage index, 0..19 (English)
    int CurrentUiTheme = 0;             // 0..6; writers keep it in range
    int CurrentColorScheme = 0;         // 0..10; writers keep it in range
    int SideBarVisible = 1;             // the switches: 0/1
    int StatusBarVisible = 1;
    int OutlineVisible = 0;
    int ViewWhitespace = 0;
    int ViewLineEndings = 0;
    int ViewIndentGuides = 0;
    int AutoSaveOnFocusLoss = 0;
    int AutoReloadExternalChanges = 0;
    int FindMatchCase = 0;              // the find options the find panel sets and both the text
    int FindWholeWord = 0;              // and the hex search follow
    int FindRegex = 0;
    int FindAllOpenFiles = 0;
    int FindPreserveCase = 0;
};

// The process-wide values.
extern UiPrefs UiIni;
