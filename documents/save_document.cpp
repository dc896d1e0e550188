// Saving a tab: large-file saves, hex bytes, text in its encoding, and the bookkeeping after.
#include "documents/open_save.h"

#include <Scintilla.h>

#include "documents/atomic_save.h"
#include "documents/encoding.h"
#include "documents/large_file.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "editor/editor_config.h"
#include "editor/languages.h"
#include "tools/build_runner.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/menu_model.h"
#include "ui/modal.h"
#include "ui/shortcuts.h"
#include "ui/side_bar.h"
#include "ui/window_helpers.h"

namespace {

constexpr int ReadOnlyUseSaveAsMessage = 13;
constexpr int UnableToSaveMessage = 14;

// Clears SaveInProgress on every way out of SaveDocument.
struct SaveInProgressGuard {
    SaveInProgressGuard() { SaveInProgress = 1; }
    ~SaveInProgressGuard() { ClearSaveInProgress(); }
};

void ShowGeneralMessage(int column, UINT icon) {
    const wchar_t* text = Localized(GeneralMessages, static_cast<size_t>(column));
    ShowMessageBox(MainWindow, text ? text : L"", L"Tarvelo", icon);
}

// The tab being saved after something that may have run a message loop (a dialog, a
// question, a progress window): found again by its editor window, null when it is gone.
DocumentTab* FindSavedTab(HWND editor, int& index) {
    const int count = static_cast<int>(DocumentTabs.size());
    if (index >= 0 && index < count && DocumentTabs[index].Editor == editor) return &DocumentTabs[index];
    if (!editor) return nullptr;
    for (int i = 0; i < count; ++i) {
        if (DocumentTabs[i].Editor == editor) {
            index = i;
            return &DocumentTabs[i];
        }
    }
    return nullptr;
}

bool IsUtf8Encoding(int encoding) { return encoding == EncodingUtf8 || encoding == EncodingUtf8Bom; }

void ReloadStoresAfterSave(const std::wstring& name) {
    if (name == GetSettingsFilePath()) {
        LoadSettings();
        for (DocumentTab& tab : DocumentTabs) {
            if (!tab.Editor) continue;
            ConfigureEditorView(tab.Editor);
            ApplyLanguageStyles(tab.Editor, tab.Language);
            SendMessageW(tab.Editor, SCI_SETREADONLY, EditorShouldBeReadOnly(tab), 0);
        }
    } else if (name == GetKeyBindingsPath()) {
        LoadKeyBindings();
    } else if (name == GetBuildConfigPath()) {
        LoadBuildRules();
    }
}

}  // namespace

void ClearSaveInProgress() { SaveInProgress = 0; }

void SaveDocument(int tabIndex, int saveAs) {
    if (SaveInProgress) return;
    SaveInProgressGuard guard;
    if (tabIndex < 0 || tabIndex >= static_cast<int>(DocumentTabs.size())) return;
    // Saves of large documents pump messages while holding the tab; tabs opened meanwhile must
    // not move the list.
    DocumentTabs.reserve(DocumentTabs.size() + 32);
    HWND editor = DocumentTabs[tabIndex].Editor;
    DocumentTab* tab = &DocumentTabs[tabIndex];
    bool rawCodePageBytes = false;

    if (tab->LargeFile && !tab->HexView) {
        // The editor holds the file's bytes unchanged (UTF-8 or the code page's single bytes),
        // so the in-place and tail saves keep every byte the user did not edit.
        if (!saveAs && !tab->Path.empty() && !tab->ReadOnlyByAttribute &&
            (IsUtf8Encoding(tab->Encoding) || tab->Encoding == EncodingAnsi)) {
            int result = SaveLargeFileInPlace(*tab);
            if (!(tab = FindSavedTab(editor, tabIndex))) return;
            if (result == 0) {
                result = SaveLargeFileWithTail(*tab, tab->Path);
                if (!(tab = FindSavedTab(editor, tabIndex))) return;
            }
            if (result > 0) {
                tab->SavedText.clear();
                tab->SavedTextValid = 0;
                if (tab->Editor) SendMessageW(tab->Editor, SCI_SETSAVEPOINT, 0, 0);
                tab->Modified = 0;
                tab->FileTime = GetFileStamp(tab->Path, tab->FileSize);
                RefreshReadOnlyState(*tab);
                UpdateMainWindowTitle();
                if (MainWindow) {
                    InvalidateRect(MainWindow, &Layout.StatusBar, FALSE);
                    InvalidateRect(MainWindow, &Layout.TabBar, FALSE);
                }
                return;
            }
            if (result == -2) return;
            if (result < 0) {
                ShowGeneralMessage(UnableToSaveMessage, MB_ICONERROR);
                return;
            }
            if (SaveCancelRequested) return;
        }
        // The whole document must fit the editor and the converters.
        if (tab->LargeFileSize > LargeFileSaveLimit) {
            ShowGeneralMessage(ReadOnlyUseSaveAsMessage, MB_ICONINFORMATION);
            return;
        }
        AppendMappedText(*tab, tab->LargeFileSize);
        if (tab->LargeFileTruncated || tab->LargeFileLoaded < tab->LargeFileSize) {
            ShowGeneralMessage(ReadOnlyUseSaveAsMessage, MB_ICONINFORMATION);
            return;
        }
        // A code-page document was appended as the file's own bytes, not as UTF-8.
        rawCodePageBytes = tab->Encoding == EncodingAnsi;
        UnmapLargeFile(*tab);
        if (MainWindow) InvalidateRect(MainWindow, &Layout.StatusBar, FALSE);
    }

    if (!saveAs && !tab->Path.empty() && tab->ReadOnlyByAttribute) {
        ShowGeneralMessage(ReadOnlyUseSaveAsMessage, MB_ICONINFORMATION);
        return;
    }

    std::wstring name = tab->Path;
    if (saveAs || name.empty()) {
        name = ChooseFileToSave(name);
        if (name.empty()) return;
        if (!(tab = FindSavedTab(editor, tabIndex))) return;
    }

    if (tab->HexView) {
        bool ok;
        if (tab->HexMapped) {
            ok = (name == tab->Path && !tab->Modified) ? true : SaveHexDocument(*tab, name);
        } else {
            // Through a temporary file and a rename: a failed write leaves the target as it was.
            const std::string bytes(tab->HexBytes.begin(), tab->HexBytes.end());
            ok = SaveUtf8BytesAtomically(name, bytes, 0);
        }
        if (!(tab = FindSavedTab(editor, tabIndex))) return;
        if (!ok) {
            if (!SaveCancelRequested) ShowGeneralMessage(UnableToSaveMessage, MB_ICONERROR);
            return;
        }
        tab->SavedText.clear();
        tab->SavedTextValid = 0;
        tab->HexSavedStateValid = 1;
        tab->HexChangeCountAtSave = tab->HexChangeCount;
        const uint8_t* data = tab->HexMapped ? tab->HexData : tab->HexBytes.data();
        const uint64_t size = tab->HexMapped ? tab->HexSize : tab->HexBytes.size();
        if (data && size) {
            DetectEncodingAndEol(data, static_cast<size_t>(size), &tab->Encoding, &tab->Eol);
        } else {
            tab->Encoding = 0;
            tab->Eol = 0;
        }
    } else {
        if (!tab->Editor) {
            // No editor, no text: writing would empty the file.
            ShowGeneralMessage(UnableToSaveMessage, MB_ICONERROR);
            return;
        }
        // From the editor's bytes, so text after a NUL character is kept.
        const std::string bytes = GetEditorTextUtf8(tab->Editor);
        std::wstring text = Utf8BytesToUtf16(bytes.data(), bytes.size());
        const int encoding = tab->Encoding;
        bool ok;
        if (IsUtf8Encoding(encoding) || rawCodePageBytes) {
            ok = SaveUtf8BytesAtomically(name, bytes, encoding == EncodingUtf8Bom);
        } else {
            int lossy = 0;
            ok = SaveTextAtomically(name, text, encoding, 0, &lossy);
            if (!ok && lossy) {
                // Nothing was written; the user decides whether the missing characters may become '?'.
                const std::wstring question =
                    FillPlaceholder(Localized(TabPromptTexts, PromptCharactersLost), GetEncodingDisplayName(encoding));
                if (ShowMessageBox(MainWindow, question, L"Tarvelo", MB_ICONWARNING | MB_YESNO) != IDYES) return;
                ok = SaveTextAtomically(name, text, encoding, 1, nullptr);
            }
        }
        if (!(tab = FindSavedTab(editor, tabIndex))) return;
        if (!ok) {
            if (!SaveCancelRequested) ShowGeneralMessage(UnableToSaveMessage, MB_ICONERROR);
            return;
        }
        tab->Eol = LineEndKindOfText(text);
        tab->SavedText = std::move(text);
        tab->SavedTextValid = 1;
        SendMessageW(tab->Editor, SCI_SETSAVEPOINT, 0, 0);
    }

    tab->Path = name;
    tab->Title = PathLeafName(name);
    tab->Language = LanguageFromFileName(name);
    tab->Modified = 0;
    tab->FileTime = GetFileStamp(name, tab->FileSize);
    RefreshReadOnlyState(*tab);
    UpdateMainWindowTitle();
    RefreshSideBar();
    if (rawCodePageBytes) {
        // Read the saved file back, so the editor holds text again and later saves convert it.
        ReloadTabTextFromFile(*tab);
        tab->FileTime = GetFileStamp(name, tab->FileSize);
        RefreshReadOnlyState(*tab);
    }
    if (MainWindow) InvalidateRect(MainWindow, &Layout.TabBar, FALSE);
    ReloadStoresAfterSave(name);
}
