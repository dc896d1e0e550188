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
#include "ui/themes.h"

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

// After a failed whole-document write of a large file: the file is still what it was, so the
// tab maps it again with everything loaded. When it cannot (the file went away), code-page
// bytes are turned into the editor's UTF-8 text, so a later save encodes them again.
void ReturnToLargeFileMode(DocumentTab& tab, const std::wstring& path, bool rawCodePageBytes) {
    if (MapLargeFile(tab, path)) {
        tab.LargeFileLoaded = tab.LargeFileSize;
    } else if (rawCodePageBytes && tab.Editor) {
        const std::string raw = GetEditorTextUtf8(tab.Editor);
        const int length = static_cast<int>(raw.size());
        std::wstring text(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, raw.data(), length, nullptr, 0)), L'\0');
        if (!text.empty()) MultiByteToWideChar(CP_ACP, 0, raw.data(), length, text.data(), static_cast<int>(text.size()));
        const std::string utf8 = Utf16ToUtf8(text);
        SendMessageW(tab.Editor, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(utf8.c_str()));
    }
    if (MainWindow) InvalidateRect(MainWindow, &StatusBarRect, FALSE);
}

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
    const bool large = tab->LargeFile && !tab->HexView;

    if (large) {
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
                    InvalidateRect(MainWindow, &StatusBarRect, FALSE);
                    InvalidateRect(MainWindow, &TabBarRect, FALSE);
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
    }

    if (!saveAs && !tab->Path.empty() && tab->ReadOnlyByAttribute) {
        ShowGeneralMessage(ReadOnlyUseSaveAsMessage, MB_ICONINFORMATION);
        return;
    }

    if (large) {
        // The whole document must fit the editor. Everything is loaded, but the tab keeps
        // large-file mode (and the meaning of its bytes) until a save really goes ahead.
        if (tab->LargeFileSize > LargeFileLoadEnd(tab->Encoding)) {
            ShowGeneralMessage(ReadOnlyUseSaveAsMessage, MB_ICONINFORMATION);
            return;
        }
        AppendMappedText(*tab, tab->LargeFileSize);
        if (tab->LargeFileTruncated || tab->LargeFileLoaded < tab->LargeFileSize) {
            ShowGeneralMessage(ReadOnlyUseSaveAsMessage, MB_ICONINFORMATION);
            return;
        }
    }

    std::wstring name = tab->Path;
    if (saveAs || name.empty()) {
        name = ChooseFileToSave(name);
        if (name.empty()) return;
        if (!(tab = FindSavedTab(editor, tabIndex))) return;
    }

    // A code-page document in large-file mode holds the file's own bytes, not UTF-8: they are
    // written as they are, and the file it came from is mapped again when the write fails.
    bool rawCodePageBytes = false;
    std::wstring largeFilePath;
    if (large) {
        if (!tab->LargeFile || tab->HexView || tab->LargeFileTruncated || tab->LargeFileLoaded < tab->LargeFileSize)
            return;  // reloaded or changed while the dialog was open
        rawCodePageBytes = tab->Encoding == EncodingAnsi;
        largeFilePath = tab->Path;
        UnmapLargeFile(*tab);
        if (MainWindow) InvalidateRect(MainWindow, &StatusBarRect, FALSE);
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
                    FillPlaceholder(Localized(TabPromptTexts, 3), GetEncodingDisplayName(encoding));
                if (ShowMessageBox(MainWindow, question, L"Tarvelo", MB_ICONWARNING | MB_YESNO) != IDYES) return;
                ok = SaveTextAtomically(name, text, encoding, 1, nullptr);
            }
        }
        if (!(tab = FindSavedTab(editor, tabIndex))) return;
        if (!ok) {
            if (!largeFilePath.empty()) ReturnToLargeFileMode(*tab, largeFilePath, rawCodePageBytes);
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
    if (MainWindow) InvalidateRect(MainWindow, &TabBarRect, FALSE);
    ReloadStoresAfterSave(name);
}
