// UTF-8 files with a few malformed bytes, opened, typed into and saved through a real main
// window: they open as UTF-8 with those bytes kept as they were, the status bar says so, and a
// typed accent is saved as UTF-8 beside them, whichever way the file is saved.
#include "window/main_window_fixture.h"

#include "documents/encoding.h"
#include "documents/large_file.h"
#include "documents/open_save.h"
#include "editor/hex_view.h"
#include "ui/commands.h"
#include "ui/status_bar.h"

namespace {

constexpr size_t MiB = 1048576;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

const std::string EAcute = "\xC3\xA9";  // what typing U+00E9 puts into a UTF-8 document

void TypeAccent(HWND editor) { SendMessageW(editor, WM_CHAR, L'\u00e9', 1); }

std::wstring EncodingShown() {
    for (const StatusSegment& segment : CurrentStatusBarContent().Segments)
        if (segment.Kind == StatusSegmentEncoding) return segment.Text;
    return L"";
}

// UTF-8 prose with a cp1252 letter pasted into every tenth line.
std::string Utf8WithStrayBytes(size_t size) {
    std::string text;
    text.reserve(size + 64);
    for (int i = 0; text.size() < size; ++i)
        text += i % 10 ? U8(u8"ligne café crème brûlée\r\n") : "ligne caf\xE9 coll\xE9" "e\r\n";
    text.resize(size);
    return text;
}

}  // namespace

class MalformedUtf8Test : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        AnswerMessageBoxes({IDNO});
    }
    // Types an accent at the start of the active tab and saves it to its file.
    void TypeAccentAndSave() {
        SendMessageW(ActiveEditor(), SCI_SETSEL, 0, 0);
        TypeAccent(ActiveEditor());
        ASSERT_EQ(ActiveTab()->Modified, 1);
        SaveDocument(ActiveTabIndex, 0);
        EXPECT_EQ(ActiveTab()->Modified, 0);
    }
};

TEST_F(MalformedUtf8Test, MostlyUtf8FilesOpenAsUtf8AndKeepTheirMalformedBytes) {
    struct Case {
        const char* Name;
        std::string Bytes;
        int Encoding;
        const wchar_t* Shown;
        std::string Saved;  // after an accent is typed at the start and the file saved
    };
    const std::string oneBadByte = U8(u8"Le café était très chaud, à bientôt; le caf") + "\xE9 aussi.\r\n";
    const std::string cut = U8(u8"naïve café crème ") + "\xE2\x82";
    const std::string russian = U8(u8"Привет, как дела? Всё хорошо.\n") + "\xFF" + U8(u8" До встречи ") + "\xC7\n";
    const std::string marked = "caf\xE9 cr\xE8me\r\n";
    const std::string latin1 = "Le caf\xE9 \xE9tait tr\xE8s chaud.\r\n";
    const std::string wellFormed = U8(u8"déjà vu\n");
    const Case cases[] = {
        {"utf-8 with one bad byte", oneBadByte, EncodingUtf8, L"UTF-8 (invalid bytes)", EAcute + oneBadByte},
        {"utf-8 cut inside its last character", cut, EncodingUtf8, L"UTF-8 (invalid bytes)", EAcute + cut},
        {"russian utf-8 with stray bytes", russian, EncodingUtf8, L"UTF-8 (invalid bytes)", EAcute + russian},
        {"code-page letters behind a utf-8 mark", "\xEF\xBB\xBF" + marked, EncodingUtf8Bom,
         L"UTF-8 BOM (invalid bytes)", "\xEF\xBB\xBF" + EAcute + marked},
        {"well-formed utf-8", wellFormed, EncodingUtf8, L"UTF-8", EAcute + wellFormed},
        // Not mostly UTF-8: the code page, where the accent is one byte like the file's.
        {"latin-1 prose", latin1, EncodingAnsi, L"ANSI", "\xE9" + latin1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Encoding == EncodingAnsi && GetACP() != 1252) continue;  // the prose is cp1252
        const std::wstring path = WriteFile(std::wstring(c.Name, c.Name + strlen(c.Name)) + L".txt", c.Bytes);
        OpenFileInTab(path);
        ASSERT_EQ(ActiveTab()->Path, path);
        EXPECT_EQ(ActiveTab()->Encoding, c.Encoding);
        EXPECT_EQ(EncodingShown(), c.Shown);
        if (c.Encoding != EncodingAnsi) {
            const size_t mark = c.Encoding == EncodingUtf8Bom ? 3 : 0;
            EXPECT_EQ(Hex(EditorText(ActiveEditor())), Hex(c.Bytes.substr(mark))) << "the editor holds the bytes";
        }
        TypeAccentAndSave();
        EXPECT_TRUE(Asked.empty());
        EXPECT_EQ(Hex(ReadFileBytes(path)), Hex(c.Saved));
        EXPECT_EQ(EncodingShown(), c.Shown) << "after the save";
    }
}

// Above 8 MiB the file is judged on its first 32 MiB, and a character that limit cuts in two
// is left out of the judgement rather than taken for malformed bytes.
TEST_F(MalformedUtf8Test, LargeFilesAreJudgedTheSameWay) {
    struct Case {
        const char* Name;
        std::string Bytes;
        int Malformed;
    };
    std::string cutAtTheLimit(33 * MiB, 'a');
    for (size_t at = 80; at < cutAtTheLimit.size(); at += 81) cutAtTheLimit[at] = '\n';
    cutAtTheLimit.replace(LargeFileDetectBytes - 1, 2, "\xC3\xA9");
    std::string strayAndCut = Utf8WithStrayBytes(33 * MiB);
    strayAndCut.replace(LargeFileDetectBytes - 1, 3, "\xE2\x82\xAC");
    const Case cases[] = {
        {"9 MiB with stray bytes", Utf8WithStrayBytes(9 * MiB), 1},
        {"33 MiB, well-formed, a character cut by the limit", cutAtTheLimit, 0},
        {"33 MiB with stray bytes, a character cut by the limit", strayAndCut, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::wstring path = WriteFile(L"large.txt", c.Bytes);
        OpenFileInTab(path);
        DocumentTab* tab = ActiveTab();
        ASSERT_EQ(tab->LargeFile, 1);
        EXPECT_EQ(tab->Encoding, EncodingUtf8);
        EXPECT_EQ(tab->LargeFileCodePage, 0) << "the editor holds UTF-8, not code-page bytes";
        EXPECT_EQ(EncodingShown(), c.Malformed ? L"UTF-8 (invalid bytes)" : L"UTF-8");
        const std::string loaded = EditorText(ActiveEditor());
        EXPECT_TRUE(loaded == c.Bytes.substr(0, loaded.size())) << "the bytes are loaded as they are";
        TypeAccentAndSave();
        EXPECT_TRUE(Asked.empty());
        const std::string saved = ReadFileBytes(path);
        EXPECT_EQ(saved.size(), c.Bytes.size() + 2);
        EXPECT_TRUE(saved == EAcute + c.Bytes) << Hex(saved.substr(0, 16));
        CloseTab(ActiveTabIndex, 0);
    }
}

TEST_F(MalformedUtf8Test, TheHexViewRoundTripKeepsTheMalformedBytes) {
    const std::string bytes = U8(u8"über straße ") + "caf\xE9\n" + U8(u8"café\n");
    const std::wstring path = WriteFile(L"hex.txt", bytes);
    OpenFileInTab(path);
    ASSERT_EQ(ActiveTab()->Encoding, EncodingUtf8);

    // Unmodified: the view shows the file, and the text comes back as the editor held it.
    ToggleHexView();
    ASSERT_EQ(ActiveTab()->Hex.Shown, 1);
    ToggleHexView();
    ASSERT_EQ(ActiveTab()->Hex.Shown, 0);
    EXPECT_EQ(Hex(EditorText(ActiveEditor())), Hex(bytes));
    TypeAccentAndSave();
    EXPECT_EQ(Hex(ReadFileBytes(path)), Hex(EAcute + bytes));

    // Modified: the view shows the bytes the text saves as, and they come back without a question.
    SendMessageW(ActiveEditor(), SCI_SETSEL, 0, 0);
    TypeAccent(ActiveEditor());
    ToggleHexView();
    ASSERT_EQ(ActiveTab()->Hex.Shown, 1);
    EXPECT_EQ(std::string(ActiveTab()->Hex.Bytes.begin(), ActiveTab()->Hex.Bytes.end()), EAcute + EAcute + bytes);
    ToggleHexView();
    ASSERT_EQ(ActiveTab()->Hex.Shown, 0);
    EXPECT_TRUE(Asked.empty());
    EXPECT_EQ(ActiveTab()->Encoding, EncodingUtf8);
    EXPECT_EQ(EncodingShown(), L"UTF-8 (invalid bytes)");
    SaveDocument(ActiveTabIndex, 0);
    EXPECT_EQ(Hex(ReadFileBytes(path)), Hex(EAcute + EAcute + bytes));
}

TEST_F(MalformedUtf8Test, SaveAsAutoSaveAndSaveOnCloseKeepTheMalformedBytes) {
    const std::string bytes = U8(u8"résumé: ") + "na\xEFve\r\n" + U8(u8"à bientôt\r\n");
    const std::wstring path = WriteFile(L"kept.txt", bytes);
    const std::wstring copy = Folder + L"\\copy.txt";
    Modal().SaveFileDialog = [&](OPENFILENAMEW* dialog) -> BOOL {
        wcscpy_s(dialog->lpstrFile, dialog->nMaxFile, copy.c_str());
        return TRUE;
    };
    OpenFileInTab(path);
    SendMessageW(ActiveEditor(), SCI_SETSEL, 0, 0);
    TypeAccent(ActiveEditor());
    SaveDocument(ActiveTabIndex, 1);
    EXPECT_EQ(Hex(ReadFileBytes(copy)), Hex(EAcute + bytes)) << "Save As";
    EXPECT_EQ(ReadFileBytes(path), bytes);

    const int autoSave = UiIni.AutoSaveOnFocusLoss;
    UiIni.AutoSaveOnFocusLoss = 1;
    TypeAccent(ActiveEditor());
    SendMessageW(MainWindow, WM_ACTIVATE, WA_INACTIVE, 0);
    UiIni.AutoSaveOnFocusLoss = autoSave;
    EXPECT_EQ(Hex(ReadFileBytes(copy)), Hex(EAcute + EAcute + bytes)) << "saved when the window lost the focus";

    TypeAccent(ActiveEditor());
    AnswerMessageBoxes({IDYES});
    CloseTab(ActiveTabIndex, 1);
    EXPECT_EQ(Asked.size(), 1u) << "the close asks to save";
    EXPECT_EQ(Hex(ReadFileBytes(copy)), Hex(EAcute + EAcute + EAcute + bytes)) << "saved on closing";
}

// Another encoding has no bytes for them: a save over the file asks first (No leaves it as it
// was), auto-save leaves it alone, and choosing UTF-8 again saves them as they were.
TEST_F(MalformedUtf8Test, AnotherEncodingAsksBeforeReplacingTheMalformedBytes) {
    // (Not at the very end: Wine's converter takes the bytes after a cut sequence there with it.)
    const std::string bytes = U8(u8"café crème ") + "caf\xE9 noir\n";
    const std::wstring path = WriteFile(L"convert.txt", bytes);
    OpenFileInTab(path);
    ExecuteCommand(CmdEncodingUtf16Le);
    EXPECT_EQ(EncodingShown(), L"UTF-16 LE");

    const int autoSave = UiIni.AutoSaveOnFocusLoss;
    UiIni.AutoSaveOnFocusLoss = 1;
    SendMessageW(MainWindow, WM_ACTIVATE, WA_INACTIVE, 0);
    UiIni.AutoSaveOnFocusLoss = autoSave;
    EXPECT_TRUE(Asked.empty());
    EXPECT_EQ(ReadFileBytes(path), bytes) << "not saved behind the user's back";

    SaveDocument(ActiveTabIndex, 0);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_NE(Asked[0].find(L"malformed"), std::wstring::npos) << Narrow(Asked[0]);
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_EQ(ActiveTab()->Modified, 1);

    ExecuteCommand(CmdEncodingUtf8);
    EXPECT_EQ(EncodingShown(), L"UTF-8 (invalid bytes)");
    SaveDocument(ActiveTabIndex, 0);
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_EQ(ActiveTab()->Modified, 0);

    // Yes converts: the malformed byte has no character, so it becomes U+FFFD in the file.
    ExecuteCommand(CmdEncodingUtf16Le);
    AnswerMessageBoxes({IDYES});
    Asked.clear();
    SaveDocument(ActiveTabIndex, 0);
    EXPECT_EQ(Asked.size(), 1u);
    std::string utf16 = "\xFF\xFE";
    for (wchar_t unit : std::wstring(L"caf\u00e9 cr\u00e8me caf\ufffd noir\n")) utf16 += {char(unit & 0xFF), char(unit >> 8)};
    EXPECT_EQ(Hex(ReadFileBytes(path)), Hex(utf16));
    EXPECT_EQ(ActiveTab()->MalformedUtf8, 0) << "the file holds no malformed bytes any more";
}

// Every way of copying puts the well-formed characters on the clipboard as they are and each
// malformed byte as U+FFFD, never a character made of the malformed byte and the letters after it.
TEST_F(MalformedUtf8Test, CopiesKeepTheCharactersAfterAMalformedByte) {
    const std::string line1 = U8(u8"café crème ") + "bad \xE9ut here\r\n";
    const std::string lines45 = "bad \xE9ut here\r\nbad \xE9ut there\r\n";
    const std::string bytes = line1 + U8(u8"中文 ") + "x\xE2\x82y\r\n" + U8(u8"naïve à bientôt\r\n") + lines45;
    const std::wstring path = WriteFile(L"copy.txt", bytes);
    OpenFileInTab(path);
    ASSERT_EQ(EncodingShown(), L"UTF-8 (invalid bytes)");
    HWND editor = ActiveEditor();
    const Sci_Position bad = static_cast<Sci_Position>(line1.find("bad"));
    const Sci_Position badEnd = static_cast<Sci_Position>(line1.find("\r\n"));
    const std::wstring copied = L"bad \uFFFDut here";
    struct Way {
        const char* Name;
        void (*Copy)(HWND);
        bool Cuts;
    };
    const Way ways[] = {
        {"Ctrl+C", [](HWND e) { PressKeyWith(e, 'C', true, false); }, false},
        {"Ctrl+Insert", [](HWND e) { PressKeyWith(e, VK_INSERT, true, false); }, false},
        {"the Copy command", [](HWND) { ExecuteCommand(CmdCopy); }, false},
        {"WM_COPY", [](HWND e) { SendMessageW(e, WM_COPY, 0, 0); }, false},
        {"the context menu's Copy", [](HWND e) { SendMessageW(e, WM_COMMAND, 13, 0); }, false},
        {"Ctrl+X", [](HWND e) { PressKeyWith(e, 'X', true, false); }, true},
        {"Shift+Delete", [](HWND e) { PressKeyWith(e, VK_DELETE, false, true); }, true},
        {"the Cut command", [](HWND) { ExecuteCommand(CmdCut); }, true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.Name);
        ASSERT_TRUE(PutOnClipboard(MainWindow, L"before"));
        SendMessageW(editor, SCI_SETSEL, bad, badEnd);
        way.Copy(editor);
        EXPECT_EQ(ClipboardText(), copied);
        EXPECT_EQ(Hex(EditorText(editor)), Hex(way.Cuts ? line1.substr(0, static_cast<size_t>(bad)) + "\r\n" + bytes.substr(line1.size()) : bytes));
        if (way.Cuts) SendMessageW(editor, SCI_UNDO, 0, 0);
        ASSERT_EQ(Hex(EditorText(editor)), Hex(bytes));
    }

    // A cut sequence is two malformed bytes; a rectangle keeps its mark for a rectangular paste.
    const Sci_Position second = static_cast<Sci_Position>(line1.size());
    SendMessageW(editor, SCI_SETSEL, second, second + static_cast<Sci_Position>(std::string(U8(u8"中文 x\xE2\x82y")).size()));
    ExecuteCommand(CmdCopy);
    EXPECT_EQ(ClipboardText(), L"\u4E2D\u6587 x\uFFFD\uFFFDy");
    const Sci_Position fourth = static_cast<Sci_Position>(bytes.size() - lines45.size());
    const Sci_Position fifth = fourth + static_cast<Sci_Position>(lines45.find("bad", 1));
    SendMessageW(editor, SCI_SETRECTANGULARSELECTIONANCHOR, fourth, 0);
    SendMessageW(editor, SCI_SETRECTANGULARSELECTIONCARET, fifth + 7, 0);  // "bad \xE9ut" on both lines
    ExecuteCommand(CmdCopy);
    EXPECT_EQ(ClipboardText(), L"bad \uFFFDut\r\nbad \uFFFDut\r\n");
    EXPECT_TRUE(IsClipboardFormatAvailable(RegisterClipboardFormatW(L"MSDEVColumnSelect")));

    // Nothing selected, nothing copied: the clipboard keeps what it held.
    ASSERT_TRUE(PutOnClipboard(MainWindow, L"kept"));
    SendMessageW(editor, SCI_SETSEL, bad, bad);
    PressKeyWith(editor, 'C', true, false);
    EXPECT_EQ(ClipboardText(), L"kept");
}

// A large file that is not mostly UTF-8 is held in its code-page bytes: a copy holds the
// characters those bytes are in the code page, as its rows and searches read them.
TEST_F(MalformedUtf8Test, CopiesFromALargeCodePageFileHoldItsCharacters) {
    if (GetACP() != 1252) GTEST_SKIP() << "the file is written in code page 1252";
    std::string bytes;
    while (bytes.size() < 9 * MiB) bytes += "stra\xDF" "e gar\xE7on \x9C" "uvre\r\n";
    OpenFileInTab(WriteFile(L"cp1252.txt", bytes));
    ASSERT_EQ(ActiveTab()->LargeFileCodePage, 1252);
    SendMessageW(ActiveEditor(), SCI_SETSEL, 0, 19);
    ExecuteCommand(CmdCopy);
    EXPECT_EQ(ClipboardText(), L"stra\u00DFe gar\u00E7on \u0153uvre");
    PressKeyWith(ActiveEditor(), 'C', true, false);
    EXPECT_EQ(ClipboardText(), L"stra\u00DFe gar\u00E7on \u0153uvre");
}
