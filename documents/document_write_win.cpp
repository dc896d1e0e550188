// Writing a tab's document to a file: a hex view's bytes, or the editor's text as it is or in the
// tab's encoding, then the bookkeeping that makes the tab show the saved file.
#include "documents/document_write.h"

#include <Scintilla.h>
#include <algorithm>
#include <new>
#include <thread>

#include "base/general_messages.h"
#include "base/modal.h"
#include "base/paths.h"
#include "base/threads.h"
#include "documents/atomic_save.h"
#include "documents/content_hash.h"
#include "documents/document_events.h"
#include "documents/encoding.h"
#include "documents/language_ids.h"
#include "documents/large_file.h"
#include "documents/line_format.h"
#include "documents/open_save.h"
#include "documents/scintilla_call.h"
#include "documents/session.h"
#include "documents/settings.h"
#include "documents/tabs.h"

namespace {

// The editor's whole text replaced by UTF-8 bytes, with no way to undo back to the old ones.
void PutUtf8IntoEditor(HWND editor, const std::string& utf8) {
    const int previous = ProgrammaticTextChange;
    ProgrammaticTextChange = 1;
    Sci(editor, SCI_SETUNDOCOLLECTION, 0, 0);
    Sci(editor, SCI_CLEARALL, 0, 0);
    if (!utf8.empty()) Sci(editor, SCI_APPENDTEXT, utf8.size(), reinterpret_cast<LPARAM>(utf8.data()));
    Sci(editor, SCI_SETUNDOCOLLECTION, 1, 0);
    Sci(editor, SCI_EMPTYUNDOBUFFER, 0, 0);
    ProgrammaticTextChange = previous;
}

// After a failed whole-document write of a large file: the file is still what it was, so the
// tab maps it again with everything loaded. When it cannot (the file went away), code-page
// bytes are turned into the editor's UTF-8 text, so a later save encodes them again.
void ReturnToLargeFileMode(DocumentTab& tab, const std::wstring& path, bool codePageBytes) {
    if (MapLargeFile(tab, path)) {
        tab.LargeFileLoaded = tab.LargeFileView.Size;
    } else if (codePageBytes && tab.Editor) {
        const std::string raw = GetEditorTextUtf8(tab.Editor);
        const std::string utf8 = Utf16ToUtf8(AnsiBytesToUtf16(raw.data(), raw.size()));
        Sci(tab.Editor, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(utf8.c_str()));
    }
    StatusChanged();
}

// The editor's bytes into bytes, whose buffer is reused when it is large enough.
void CopyEditorBytes(HWND editor, std::string& bytes) {
    const size_t length = static_cast<size_t>(Sci(editor, SCI_GETLENGTH, 0, 0));
    bytes.resize(length + 1);
    Sci(editor, SCI_GETTEXT, static_cast<WPARAM>(length), reinterpret_cast<LPARAM>(bytes.data()));
    bytes.resize(length);
}

// Saves the editor's UTF-8 bytes and hands them back in bytes (whose buffer is reused) with
// their line-end kind and whether they are well-formed UTF-8, for the tab to keep (eol comes in
// as the kind bytes without any keep). A large document is written straight from the editor's
// own buffer while a second thread copies it and counts its line ends, so the save costs about
// its writing alone. That needs a write that dispatches no messages (nothing can change the
// buffer meanwhile): one large enough for the progress window writes from a copy taken first.
// kept is false when the copy could not be made (the saved text is then unknown). False, with
// the target untouched, when memory for the copy runs out before anything is written.
bool SaveEditorBytes(HWND editor, const std::wstring& name, int withBom, std::string& bytes, int& eol, int& wellFormed,
                     bool& kept, uint64_t& hash) {
    kept = true;
    const size_t length = static_cast<size_t>(Sci(editor, SCI_GETLENGTH, 0, 0));
    if (length < 1048576 || length + (withBom ? 3 : 0) >= SaveProgressThreshold) {
        try {
            CopyEditorBytes(editor, bytes);
        } catch (const std::bad_alloc&) {
            bytes = std::string();
            kept = false;
            return false;
        }
        const bool ok = SaveUtf8BytesAtomically(name, bytes, withBom, &hash);
        if (ok) eol = LineEndKindOfUtf8(bytes.data(), bytes.size(), eol, &wellFormed);
        return ok;
    }
    const char* text = reinterpret_cast<const char*>(Sci(editor, SCI_GETCHARACTERPOINTER, 0, 0));
    if (!text) return false;
    // The hash of what the file holds is taken on the second thread too.
    const auto keep = [&] {
        eol = LineEndKindOfUtf8(text, length, eol, &wellFormed);
        // Hashed a block at a time as it is copied, while the block is still in the cache.
        ByteHasher hasher;
        if (withBom) hasher.Add("\xEF\xBB\xBF", 3);
        try {
            bytes.clear();
            bytes.reserve(length);
            for (size_t at = 0; at < length;) {
                const size_t block = std::min<size_t>(length - at, 262144);
                bytes.append(text + at, block);
                hasher.Add(bytes.data() + at, block);
                at += block;
            }
        } catch (const std::bad_alloc&) {
            bytes = std::string();
            kept = false;
            hasher = ByteHasher();  // only a save that wrote the text reads this
            if (withBom) hasher.Add("\xEF\xBB\xBF", 3);
            hasher.Add(text, length);
        }
        hash = hasher.Value();
    };
    std::thread keeper;
    const bool beside = TryStartThread(keeper, keep);
    const bool ok = SaveUtf8BytesAtomically(name, text, length, withBom);
    // Without a second thread the copy is taken here, after the write: the buffer is as it was.
    if (beside) keeper.join();
    else keep();
    return ok;
}

void ReloadStoresAfterSave(const std::wstring& name) {
    // Any spelling of the store's path: a store saved but not read back would be put back to the
    // old values by the program's next write of it.
    if (SameFilePath(name, GetSettingsFilePath())) {
        LoadSettings();
        for (DocumentTab& tab : DocumentTabs) {
            if (!tab.Editor) continue;
            EditorNeedsConfiguring(tab.Editor, tab.Language);
            Sci(tab.Editor, SCI_SETREADONLY, EditorShouldBeReadOnly(tab), 0);
        }
    }
    DocumentFileSaved(name);
}

// What a write leaves for the bookkeeping after it.
struct WrittenFile {
    bool HashKnown = false;  // Hash is that of the bytes the file now holds
    uint64_t Hash = 0;
    bool ReadBack = false;  // the file is read back afterwards, so the editor holds text again
};

// A large file loaded whole leaves large-file mode before its write; the path lets a failed
// write map the file again.
std::wstring LeaveLargeFileModeForWrite(DocumentTab& tab) {
    const std::wstring path = tab.Path;
    UnmapLargeFile(tab);
    StatusChanged();
    return path;
}

// Writes a hex view's bytes to name. False when nothing was saved (said, unless cancelled);
// tab is found again afterwards and is null when it is gone.
bool WriteHexView(HWND editor, int& tabIndex, DocumentTab*& tab, const std::wstring& name, const SavePlan& plan,
                  WrittenFile& written) {
    bool ok = true;
    if (plan.Write == SaveWrite::HexMapping) {
        ok = SaveHexDocument(*tab, name);
    } else if (plan.Write == SaveWrite::HexBytes) {
        // Through a temporary file and a rename: a failed write leaves the target as it was.
        const std::string bytes(tab->Hex.Bytes.begin(), tab->Hex.Bytes.end());
        ok = SaveUtf8BytesAtomically(name, bytes, 0, &written.Hash);
        written.HashKnown = ok;
    }
    if (!(tab = FindSavedTab(editor, tabIndex))) return false;
    if (!ok && !SaveCancelRequested) ShowGeneralMessage(UnableToSaveMessage, MB_ICONERROR);
    return ok;
}

// The saved bytes are the hex view's file now: its encoding and line ends are found in them.
void KeepSavedHexView(DocumentTab& tab) {
    tab.SavedText.clear();
    tab.SavedTextValid = 0;
    tab.Hex.SavedStateValid = 1;
    tab.Hex.ChangeCountAtSave = tab.Hex.ChangeCount;
    const uint8_t* data = tab.Hex.Mapped ? tab.Hex.View.Data : tab.Hex.Bytes.data();
    const uint64_t size = tab.Hex.Mapped ? tab.Hex.View.Size : tab.Hex.Bytes.size();
    std::wstring text;
    if (!tab.Hex.Mapped && tab.Hex.TextBytes == HexBytesEncodedText && DecodeBytesSavedAs(tab.Hex.Bytes, tab.Encoding, text)) {
        // Still the text in the tab's encoding: a code page the bytes cannot name stays.
        tab.Eol = LineEndKindOfText(text, TypedLineEndKind(tab));
        tab.MalformedUtf8 = 0;
    } else if (data && size) {
        DetectEncodingAndEol(data, static_cast<size_t>(size), &tab.Encoding, &tab.Eol, TypedLineEndKind(tab),
                             &tab.MalformedUtf8);
    } else {
        tab.Encoding = 0;
        tab.Eol = 0;
        tab.MalformedUtf8 = 0;
    }
    FollowDocumentLineEnds(tab);
    // The file now holds these bytes in the encoding just found.
    if (tab.Hex.TextBytes) tab.Hex.TextBytes = HexBytesEncodedText;
}

// A text tab's write: the saved text as UTF-8 and what is known of it.
struct TextWrite {
    // The saved text's bytes; they go into the buffer of the saved text they replace, so a large
    // save touches no fresh memory.
    std::string Bytes;
    int Eol = 0;            // line ends of the saved text (a text without any keeps the tab's)
    int WellFormed = 1;     // the bytes are well-formed UTF-8
    bool Kept = true;       // Bytes hold the saved text: memory for them may run out
    bool Declined = false;  // the user kept the characters the encoding cannot hold
};

// The editor's text converted to the encoding and saved to name; the user decides first whether
// characters the encoding lacks may become '?'. A document too large for the memory its
// conversion needs is not saved.
bool SaveEncodedText(HWND textEditor, const std::wstring& name, const SavePlan& plan, int encoding, TextWrite& text,
                     WrittenFile& written) {
    bool ok = false;
    try {
        CopyEditorBytes(textEditor, text.Bytes);
        const std::wstring wide = plan.CodePageBytes ? AnsiBytesToUtf16(text.Bytes.data(), text.Bytes.size())
                                                     : Utf8BytesToUtf16(text.Bytes.data(), text.Bytes.size());
        int lossy = 0;
        ok = SaveTextAtomically(name, wide, encoding, 0, &lossy, &written.Hash);
        if (!ok && lossy) {
            // Nothing was written; the user decides whether the missing characters may become '?'.
            const std::wstring question =
                FillPlaceholder(Localized(TabPromptTexts, PromptCharactersLost), GetEncodingDisplayName(encoding));
            text.Declined = ShowMessageBox(DocumentOwnerWindow(), question, L"Tarvelo", MB_ICONWARNING | MB_YESNO) != IDYES;
            if (!text.Declined) ok = SaveTextAtomically(name, wide, encoding, 1, nullptr, &written.Hash);
        }
        written.HashKnown = ok;
        if (ok) text.Eol = LineEndKindOfText(wide, text.Eol);
        // The editor's code-page bytes become the text they stand for, as in any document; text
        // the editor cannot take whole is read back from the file instead.
        if (ok && plan.CodePageBytes) {
            written.ReadBack = true;
            text.Bytes = Utf16ToUtf8(wide);
            written.ReadBack = text.Bytes.empty() != wide.empty() || text.Bytes.size() > EditorTextLimit;
        }
    } catch (const std::bad_alloc&) {
        // When only the text to keep could not be made, the save stands: the code-page text is
        // read back, and the tab's saved text is unknown.
        text.Bytes = std::string();
        text.Kept = false;
    }
    return ok;
}

// The text just saved becomes the tab's saved text, its line ends the tab's, and the editor's
// save point is set.
void KeepSavedText(DocumentTab& tab, TextWrite& text, int encoding, const SavePlan& plan, bool readBack) {
    tab.Eol = text.Eol;
    // The file now holds the editor's malformed bytes only when it was written in UTF-8.
    tab.MalformedUtf8 = IsUtf8Encoding(encoding) && !text.WellFormed ? 1 : 0;
    if (readBack) {
        text.Bytes.clear();
        text.Kept = false;
    } else if (plan.CodePageBytes) {
        PutUtf8IntoEditor(tab.Editor, text.Bytes);
    }
    FollowDocumentLineEnds(tab);
    // A buffer taken over from a much larger saved text is not kept at that size.
    if (text.Bytes.capacity() > 2 * text.Bytes.size() + 1048576) text.Bytes.shrink_to_fit();
    tab.SavedText.Utf8 = std::move(text.Bytes);
    tab.SavedTextValid = text.Kept ? 1 : 0;
    Sci(tab.Editor, SCI_SETSAVEPOINT, 0, 0);
}

// Writes a text tab to name, from the editor's bytes so that text after a NUL character is kept.
// False when nothing was saved (said, unless cancelled or declined); a failed save leaves the
// tab modified with its saved text unknown. tab is found again afterwards (null when gone).
bool WriteText(HWND editor, int& tabIndex, DocumentTab*& tab, const std::wstring& name, const SavePlan& plan,
               const std::wstring& largeFilePath, WrittenFile& written) {
    if (plan.Write == SaveWrite::NoText) {
        ShowGeneralMessage(UnableToSaveMessage, MB_ICONERROR);
        return false;
    }
    TextWrite text;
    text.Bytes = std::move(tab->SavedText.Utf8);
    tab->SavedText.clear();
    tab->SavedTextValid = 0;
    text.Eol = TypedLineEndKind(*tab);
    const int encoding = tab->Encoding;
    bool ok;
    if (plan.Write == SaveWrite::EditorBytes) {
        ok = SaveEditorBytes(tab->Editor, name, plan.WithBom, text.Bytes, text.Eol, text.WellFormed, text.Kept,
                             written.Hash);
        written.HashKnown = ok;
    } else {
        ok = SaveEncodedText(tab->Editor, name, plan, encoding, text, written);
    }
    if (!(tab = FindSavedTab(editor, tabIndex))) return false;
    if (!ok) {
        if (!largeFilePath.empty()) ReturnToLargeFileMode(*tab, largeFilePath, plan.CodePageBytes);
        if (!SaveCancelRequested && !text.Declined) ShowGeneralMessage(UnableToSaveMessage, MB_ICONERROR);
        return false;
    }
    KeepSavedText(*tab, text, encoding, plan, written.ReadBack);
    return true;
}

// After a save to name the tab shows that file: its name, language, stamp and the hash of its
// bytes follow, it is unmodified, and a store saved this way is read again.
void TakeSavedFile(DocumentTab& tab, const std::wstring& name, const WrittenFile& written) {
    const bool renamed = tab.Path != name;
    tab.Path = name;
    // A text without indentation yet indents as its new name asks (a makefile with tabs).
    if (renamed && !tab.Hex.Shown) FollowDocumentIndentation(tab);
    tab.FileUnread = 0;
    tab.TextLosesFileBytes = 0;
    tab.Title = PathLeafName(name);
    // A new extension colours the text as the status bar names it; hex and large-file tabs keep
    // the lexer they show bytes or partial text with.
    const int language = LanguageFromFileName(name);
    if (language != tab.Language && tab.Editor && !tab.Hex.Shown && !tab.LargeFile)
        EditorNeedsLanguageStyles(tab.Editor, language);
    tab.Language = language;
    tab.Modified = 0;
    tab.SavePointStale = 0;
    if (renamed) CrashSnapshotTabRenamed(tab);
    CrashSnapshotTabSettled(tab);
    tab.FileTime = GetFileStamp(name, tab.FileSize);
    tab.FileBytesHash = written.Hash;
    tab.FileBytesHashKnown = written.HashKnown ? 1 : 0;
    RefreshReadOnlyState(tab);
    ActiveDocumentChanged();
    if (written.ReadBack) {
        // Read the saved file back, so the editor holds text again and later saves convert it.
        ReloadTabTextFromFile(tab);
        tab.FileTime = GetFileStamp(name, tab.FileSize);
        RefreshReadOnlyState(tab);
    }
    TabBarChanged();
    ReloadStoresAfterSave(name);
}

}  // namespace

void WriteDocument(HWND editor, int tabIndex, DocumentTab* tab, const std::wstring& name, const SavePlan& plan) {
    const std::wstring largeFilePath = plan.LeaveLargeFileMode ? LeaveLargeFileModeForWrite(*tab) : std::wstring();
    WrittenFile written;
    // Code-page bytes saved as they are are read back afterwards, so the editor holds text again.
    written.ReadBack = plan.RawCodePageBytes;
    if (tab->Hex.Shown) {
        if (!WriteHexView(editor, tabIndex, tab, name, plan, written)) return;
        KeepSavedHexView(*tab);
    } else if (!WriteText(editor, tabIndex, tab, name, plan, largeFilePath, written)) {
        return;
    }
    TakeSavedFile(*tab, name, written);
}

