// The settings dialog on the real main window: applying and cancelling, the steppers, the
// modal loop, the update check against a loopback server, the shell keys, and the About box.
#include "window/main_window_fixture.h"

#include <optional>

#include "documents/settings.h"
#include "editor/editor_config.h"
#include "search/quick_open.h"
#include "support/loopback_http_server.h"
#include "tools/update_check.h"
#include "ui/settings_dialog.h"
#include "ui/shortcuts.h"
#include "ui/themes.h"
#include "ui/ui_prefs.h"

namespace {

// Fixture for the settings dialog tests; it saves the globals the dialog and its stores touch,
// then points them at the test's own folder and at a loopback server so that nothing reaches the
// real settings or the network.
class SettingsDialogTest : public MainWindowTest {
protected:
    // Each global is saved before it is overridden, so TearDown can put back exactly what the
    // process had. The settings folder gets the fixture's Folder plus a trailing backslash, and
    // SettingsFolderCached is set so that saves land there. The server's v1.4 reply is the default
    // for tests that do not set their own.
    void SetUp() override {
        MainWindowTest::SetUp();
        SavedFolder = CachedSettingsFolder;
        SavedCached = SettingsFolderCached;
        SavedSettings = CurrentSettings;
        SavedPrefs = CurrentUiPrefs();
        CachedSettingsFolder = Folder + L"\\";
        SettingsFolderCached = 1;
        Server.Reply(200, R"({"version":"v1.4"})");
        SavedUrl = UpdateCheckUrl;
        UpdateCheckUrl = Server.Url(L"/api/version/latest");
    }
    // Open windows are destroyed first, and any update check still busy is waited out before its
    // URL is restored. ApplyThemeColors then rebuilds the theme colors from the restored prefs,
    // because a test may have switched the theme.
    void TearDown() override {
        if (SettingsWindow) DestroyWindow(SettingsWindow);
        if (AboutWindow) DestroyWindow(AboutWindow);
        WaitForUpdateCheck();
        UpdateCheckUrl = SavedUrl;
        CachedSettingsFolder = SavedFolder;
        SettingsFolderCached = SavedCached;
        CurrentSettings = SavedSettings;
        UiIni = SavedPrefs;
        ApplyThemeColors();
        MainWindowTest::TearDown();
    }

    // Polls at most 500 times for 10 ms each while pumping messages, so the wait lasts about 5 s
    // at most and returns early once the flag clears; a timeout is not reported as a failure.
    static void WaitForUpdateCheck() {
        for (int i = 0; i < 500 && UpdateCheckBusy.load(); ++i) PumpMessagesFor(10);
    }

    // These helpers always act on the current SettingsWindow; when it is null, GetDlgItem finds no
    // control and the calls have no effect.
    static HWND Item(int id) { return GetDlgItem(SettingsWindow, id); }
    // The 64-character buffer is ample for the numeric fields; longer text would be cut short.
    static std::wstring ItemText(int id) {
        wchar_t text[64] = {};
        GetWindowTextW(Item(id), text, 64);
        return text;
    }
    static void SetItemText(int id, const wchar_t* text) { SetWindowTextW(Item(id), text); }
    // Sends the notification a control would send its parent, with BN_CLICKED by default; other
    // codes let the tests check which notifications the dialog ignores.
    static void Click(int id, int code = BN_CLICKED) {
        SendMessageW(SettingsWindow, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(Item(id)));
    }
    // CB_GETCURSEL gives CB_ERR (-1) when no row is selected. CB_SETCURSEL sends no CBN_SELCHANGE,
    // so a row chosen with Select only takes effect when the dialog reads the combo itself.
    static int Selection(int id) { return static_cast<int>(SendMessageW(Item(id), CB_GETCURSEL, 0, 0)); }
    static void Select(int id, int row) { SendMessageW(Item(id), CB_SETCURSEL, row, 0); }

    LoopbackHttpServer Server;
    std::wstring SavedUrl, SavedFolder;
    int SavedCached = 0;
    EditorSettings SavedSettings;
    UiPrefs SavedPrefs;
};

// A null name reads the key's default value. Any failure gives the "<missing>" marker: a missing
// key or value, a value that is not REG_SZ, or data larger than 2048 wide characters.
std::wstring ReadRegistryString(const std::wstring& key, const wchar_t* name) {
    wchar_t data[2048] = {};
    DWORD bytes = sizeof(data);
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, data, &bytes) != ERROR_SUCCESS)
        return L"<missing>";
    return data;
}

// HKEY_CURRENT_USER redirected to a scratch key for the life of the scope, so the shell keys a
// test writes (and deletes) never touch the associations of the account that runs it.
struct ScratchCurrentUser {
    // The process ID in the name keeps concurrent test processes on separate scratch keys.
    std::wstring Name = L"Software\\Tarvelo Tests\\user-" + std::to_wstring(GetCurrentProcessId());
    HKEY Key = nullptr;
    bool Redirected = false;
    // If any step fails, Redirected stays false, and the test that depends on it skips instead of
    // writing to the real keys.
    ScratchCurrentUser() {
        // Lasting, as the keys the tests make under it must be.
        if (RegCreateKeyExW(HKEY_CURRENT_USER, Name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                            &Key, nullptr) != ERROR_SUCCESS)
            return;
        // From here on, this process's HKEY_CURRENT_USER resolves to Key.
        if (RegOverridePredefKey(HKEY_CURRENT_USER, Key) != ERROR_SUCCESS) return;
        // Proof that the redirection holds: a key made through HKEY_CURRENT_USER lands here.
        HKEY probe = nullptr;
        // The probe is volatile, so even if the removal below never runs, it does not outlive a
        // reboot.
        if (RegCreateKeyExW(HKEY_CURRENT_USER, L"probe", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &probe,
                            nullptr) == ERROR_SUCCESS)
            RegCloseKey(probe);
        // The probe is looked up through Key directly rather than through HKEY_CURRENT_USER, so
        // finding it shows the override is in effect.
        if (RegOpenKeyExW(Key, L"probe", 0, KEY_READ, &probe) == ERROR_SUCCESS) {
            RegCloseKey(probe);
            RegDeleteKeyW(Key, L"probe");
            Redirected = true;
        }
    }
    // The override is removed first, so the deletions below act on the real HKEY_CURRENT_USER,
    // where the scratch key lives.
    ~ScratchCurrentUser() {
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        if (Key) RegCloseKey(Key);
        RegDeleteTreeW(HKEY_CURRENT_USER, Name.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, Name.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Tarvelo Tests");  // only when nothing else is under it
    }
};

// Drives a running modal loop from inside it.
UINT_PTR DriveTimer = 0;
// Set by DriveSoon and called once by DriveDialog.
void (*DriveAction)() = nullptr;
// The timer has no window, so its WM_TIMER is dispatched by whichever message loop is running,
// here the dialog's own modal loop. Killing the timer first makes the action run only once.
void CALLBACK DriveDialog(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    DriveAction();
}
// Must be called before RunSettingsDialog or RunAboutBox, because those calls block inside their
// loop until the dialog ends; the action fires 30 ms later from inside that loop.
void DriveSoon(void (*action)()) {
    DriveAction = action;
    DriveTimer = SetTimer(nullptr, 0, 30, DriveDialog);
}

}  // namespace

// The same edits are made twice: Cancel must leave the settings, prefs and disk untouched, while
// OK must clamp and apply them. The zoom field shows 100 plus the stored zoom, so 200 clamps to
// 140 and is stored as 40. Font size 5 rises to the minimum of 8, an empty tab width becomes 1,
// and encoding row 6 is stored as 3.
TEST_F(SettingsDialogTest, OkAppliesClampedValuesAndCancelDiscardsThem) {
    CurrentSettings.EditorFontSize = 11;
    CurrentSettings.EditorTabWidth = 4;
    CurrentSettings.Zoom = 0;
    CurrentSettings.WordWrap = 0;
    CurrentSettings.NewFileEncoding = 0;
    UiIni.CurrentUiTheme = 0;
    UiIni.CurrentColorScheme = 0;
    ApplyThemeColors();

    // While the dialog is open, the main window is disabled.
    ASSERT_NE(OpenSettingsDialog(), nullptr);
    EXPECT_FALSE(IsWindowEnabled(MainWindow));
    EXPECT_EQ(ItemText(SettingsFontSizeEdit), L"11");
    EXPECT_EQ(ItemText(SettingsTabWidthEdit), L"4");
    EXPECT_EQ(ItemText(SettingsZoomEdit), L"100");
    EXPECT_EQ(Selection(SettingsEncodingCombo), 0);
    EXPECT_FALSE(IsWindowVisible(Item(SettingsNewVersionButton)));
    // A second request while it is open makes no second dialog.
    HWND first = SettingsWindow;
    // This call returns at once here; were it to start another modal loop, the test would block.
    RunSettingsDialog();
    EXPECT_EQ(SettingsWindow, first);

    SetItemText(SettingsZoomEdit, L"200");
    SetItemText(SettingsFontSizeEdit, L"5");
    Select(SettingsThemeCombo, 1);
    Select(SettingsEncodingCombo, 6);
    // The check box flips WordWrapCheckState at once, but the setting changes only on OK.
    Click(SettingsWordWrapCheck);
    EXPECT_EQ(WordWrapCheckState, 1);
    Click(SettingsCancel);
    EXPECT_EQ(SettingsWindow, nullptr);
    EXPECT_TRUE(IsWindowEnabled(MainWindow));
    EXPECT_EQ(CurrentSettings.Zoom, 0);
    EXPECT_EQ(CurrentSettings.EditorFontSize, 11);
    EXPECT_EQ(UiIni.CurrentUiTheme, 0);
    EXPECT_EQ(CurrentSettings.NewFileEncoding, 0);
    EXPECT_EQ(CurrentSettings.WordWrap, 0);
    // Cancel writes no settings file into the redirected folder.
    EXPECT_FALSE(FileExists(CachedSettingsFolder + L"settings.json"));

    ASSERT_NE(OpenSettingsDialog(), nullptr);
    EXPECT_EQ(WordWrapCheckState, 0);  // the box starts from the setting again
    // The font chooser starts from the pending face at the editor size; only the face is taken.
    CurrentSettings.EditorFontFace = L"Consolas";
    PendingFontFace = CurrentSettings.EditorFontFace;
    std::wstring offeredFace;
    LONG offeredHeight = 0;
    // The hook replaces the real font dialog and records what it is offered. The height -11 is the
    // editor size 11 given as a negative character height. The -30 returned here is not applied,
    // since the font size after OK comes from the edit field.
    Modal().ChooseFontDialog = [&](CHOOSEFONTW* cf) {
        offeredFace = cf->lpLogFont->lfFaceName;
        offeredHeight = cf->lpLogFont->lfHeight;
        lstrcpynW(cf->lpLogFont->lfFaceName, L"Courier New", LF_FACESIZE);
        cf->lpLogFont->lfHeight = -30;
        return TRUE;
    };
    Click(SettingsFontFaceButton);
    EXPECT_EQ(offeredFace, L"Consolas");
    EXPECT_EQ(offeredHeight, -11);
    EXPECT_EQ(PendingFontFace, L"Courier New");
    SetItemText(SettingsZoomEdit, L"200");
    SetItemText(SettingsFontSizeEdit, L"5");
    SetItemText(SettingsTabWidthEdit, L"");
    Select(SettingsThemeCombo, 1);
    Select(SettingsSchemeCombo, 2);
    Select(SettingsEncodingCombo, 6);
    Click(SettingsWordWrapCheck);
    Click(SettingsOk);
    EXPECT_EQ(SettingsWindow, nullptr);
    EXPECT_TRUE(IsWindowEnabled(MainWindow));
    EXPECT_EQ(CurrentSettings.Zoom, 40);
    EXPECT_EQ(CurrentSettings.EditorFontSize, 8);
    EXPECT_EQ(CurrentSettings.EditorTabWidth, 1);
    EXPECT_EQ(CurrentSettings.EditorFontFace, L"Courier New");
    EXPECT_EQ(UiIni.CurrentUiTheme, 1);
    // Choosing theme row 1 also loads that theme's colors into ThemeColors.
    EXPECT_EQ(ThemeColors[UiColorWindow], UiThemeTable[1].Colors[UiColorWindow]);
    EXPECT_EQ(UiIni.CurrentColorScheme, 2);
    EXPECT_EQ(CurrentSettings.NewFileEncoding, 3);
    EXPECT_EQ(CurrentSettings.WordWrap, 1);
    HWND editor = ActiveEditor();
    // The active Scintilla editor receives the new values directly: zoom 40, tab width 1, and any
    // wrap mode other than none.
    EXPECT_EQ(SendMessageW(editor, SCI_GETZOOM, 0, 0), 40);
    EXPECT_EQ(SendMessageW(editor, SCI_GETTABWIDTH, 0, 0), 1);
    EXPECT_NE(SendMessageW(editor, SCI_GETWRAPMODE, 0, 0), SC_WRAP_NONE);

    // Both stores were written.
    CurrentSettings = EditorSettings{};
    LoadSettings();
    EXPECT_EQ(CurrentSettings.Zoom, 40);
    EXPECT_EQ(CurrentSettings.NewFileEncoding, 3);
    UiIni.CurrentUiTheme = 0;
    LoadUiPrefs();
    EXPECT_EQ(UiIni.CurrentUiTheme, 1);
}

// The bounds follow from the table: font size 8 to 32, tab width 1 to 16, and a shown zoom of 80
// to 140. Stored encoding 3 is shown as row 6.
TEST_F(SettingsDialogTest, SteppersStopAtTheBoundsAndReactOnlyToClicks) {
    CurrentSettings.NewFileEncoding = 3;
    ASSERT_NE(OpenSettingsDialog(), nullptr);
    EXPECT_EQ(Selection(SettingsEncodingCombo), 6);  // ANSI, the last row

    struct Step {
        int Edit;
        const wchar_t* Before;
        int Button;
        const wchar_t* After;
    } steps[] = {
        {SettingsFontSizeEdit, L"32", SettingsFontSizePlus, L"32"},
        {SettingsFontSizeEdit, L"32", SettingsFontSizeMinus, L"31"},
        {SettingsFontSizeEdit, L"", SettingsFontSizePlus, L"8"},  // not a number: 0, then clamped
        {SettingsTabWidthEdit, L"16", SettingsTabWidthPlus, L"16"},
        {SettingsTabWidthEdit, L"1", SettingsTabWidthMinus, L"1"},
        {SettingsTabWidthEdit, L"4", SettingsTabWidthPlus, L"5"},
        {SettingsZoomEdit, L"80", SettingsZoomMinus, L"80"},
        {SettingsZoomEdit, L"140", SettingsZoomPlus, L"140"},
        {SettingsZoomEdit, L"100", SettingsZoomMinus, L"99"},
    };
    // A failure message names the button ID and the starting text.
    for (const Step& s : steps) {
        SetItemText(s.Edit, s.Before);
        Click(s.Button);
        EXPECT_EQ(ItemText(s.Edit), s.After) << s.Button << " from " << Narrow(s.Before);
    }

    // Focus changes are notifications too; they must not step or toggle.
    SetItemText(SettingsFontSizeEdit, L"12");
    SetItemText(SettingsTabWidthEdit, L"4");
    for (int code : {BN_SETFOCUS, BN_KILLFOCUS, BN_PUSHED}) {
        Click(SettingsFontSizePlus, code);
        Click(SettingsTabWidthMinus, code);
        Click(SettingsWordWrapCheck, code);
    }
    Click(SettingsWordWrapCheck, BN_DOUBLECLICKED);
    EXPECT_EQ(ItemText(SettingsFontSizeEdit), L"12");
    EXPECT_EQ(ItemText(SettingsTabWidthEdit), L"4");
    EXPECT_EQ(WordWrapCheckState, CurrentSettings.WordWrap);

    // Two quick clicks on a stepper come as a click and a double click: both step.
    HWND plus = Item(SettingsFontSizePlus);
    // Real mouse messages are sent to the button. The down and up pair yields one step and the
    // double-click pair another, so 12 becomes 14.
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        SendMessageW(plus, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(ItemText(SettingsFontSizeEdit), L"14");
    // A stepper treats a double-click notification as a step: 4 becomes 3.
    Click(SettingsTabWidthMinus, BN_DOUBLECLICKED);
    EXPECT_EQ(ItemText(SettingsTabWidthEdit), L"3");
    ASSERT_NE(SettingsWindow, nullptr);
    // OK closes the dialog only on a click, not on gaining focus.
    Click(SettingsOk, BN_SETFOCUS);
    EXPECT_NE(SettingsWindow, nullptr) << "a focus notification of OK closed the dialog";
}

TEST_F(SettingsDialogTest, TabAndShiftTabLeaveTheNumberFields) {
    ASSERT_NE(OpenSettingsDialog(), nullptr);
    SetItemText(SettingsFontSizeEdit, L"12");
    // A key as the dialog's loop takes it: the dialog's own handling first, then the field.
    auto press = [](bool shift) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        MSG msg{GetFocus(), WM_KEYDOWN, VK_TAB, 1};
        if (!IsDialogMessageW(SettingsWindow, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        for (MSG next; PeekMessageW(&next, nullptr, 0, 0, PM_REMOVE);) {
            if (!IsDialogMessageW(SettingsWindow, &next)) DispatchMessageW(&next);
        }
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    };
    struct Move {
        int From;
        bool Shift;
        int To;
    } moves[] = {
        {SettingsFontSizeEdit, false, SettingsTabWidthMinus},
        {SettingsTabWidthEdit, true, SettingsTabWidthPlus},
        {SettingsZoomEdit, false, SettingsWordWrapCheck},
    };
    // The expected targets define the tab order around the three number fields.
    for (const Move& m : moves) {
        SetFocus(Item(m.From));
        ASSERT_EQ(GetFocus(), Item(m.From));
        press(m.Shift);
        EXPECT_EQ(GetFocus(), Item(m.To)) << m.From << (m.Shift ? " Shift+Tab" : " Tab");
    }
    EXPECT_EQ(ItemText(SettingsFontSizeEdit), L"12") << "the Tab typed into the field";
}

// CreateDeferredWindowsMessage creates the palette window. Both the settings dialog and the About
// box must hide the palette when they open.
TEST_F(SettingsDialogTest, TheQuickOpenPopupHidesWhenADialogOpens) {
    SendMessageW(MainWindow, CreateDeferredWindowsMessage, 0, 0);
    ASSERT_NE(PaletteWindow, nullptr);
    OpenPalette(PaletteModeCommands);
    ASSERT_TRUE(IsWindowVisible(PaletteWindow));
    ASSERT_NE(OpenSettingsDialog(), nullptr);
    EXPECT_FALSE(IsWindowVisible(PaletteWindow)) << "the popup stays usable over the settings";
    Click(SettingsCancel);

    OpenPalette(PaletteModeCommands);
    ASSERT_NE(OpenAboutBox(), nullptr);
    EXPECT_FALSE(IsWindowVisible(PaletteWindow)) << "the popup stays usable over the About box";
    // The About box closes on the same SettingsOk command ID.
    SendMessageW(AboutWindow, WM_COMMAND, MAKEWPARAM(SettingsOk, BN_CLICKED), 0);
    EXPECT_TRUE(IsWindowEnabled(MainWindow));
}

// First the timer posts Cancel from inside the loop, and the loop must end with no WM_QUIT left
// over. Then PostQuitMessage(7) is called inside the loop: the dialog must close and the quit must
// still be queued, with its code of 7, for the main loop.
TEST_F(SettingsDialogTest, ModalLoopEndsWithTheDialogAndHandsOnAQuit) {
    DriveSoon([] { PostMessageW(SettingsWindow, WM_COMMAND, MAKEWPARAM(SettingsCancel, BN_CLICKED), 0); });
    RunSettingsDialog();
    EXPECT_EQ(SettingsWindow, nullptr);
    EXPECT_TRUE(IsWindowEnabled(MainWindow));
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));

    DriveSoon([] { PostQuitMessage(7); });
    RunSettingsDialog();
    EXPECT_EQ(SettingsWindow, nullptr);
    EXPECT_TRUE(IsWindowEnabled(MainWindow));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit did not reach the main loop";
    EXPECT_EQ(msg.wParam, 7u);
}

// Both "1.4.0" and "{}" count as not newer than the current version. Each case waits out the
// previous check, sets the reply and notes the request count. It then pumps for up to 5 s until a
// new request has arrived and the check is idle, plus 50 ms more for the result to reach the
// dialog.
TEST_F(SettingsDialogTest, NewVersionButtonShowsOnlyForANewerPublishedVersion) {
    struct Case {
        std::string Body;
        bool Shown;
    } cases[] = {{R"({"version":"v1.5"})", true}, {R"({"version":"1.4.0"})", false}, {"{}", false}};
    for (const Case& c : cases) {
        WaitForUpdateCheck();
        Server.Reply(200, c.Body);
        const size_t asked = Server.RequestLines().size();
        ASSERT_NE(OpenSettingsDialog(), nullptr);
        for (int i = 0; i < 500 && (UpdateCheckBusy.load() || Server.RequestLines().size() == asked); ++i)
            PumpMessagesFor(10);
        PumpMessagesFor(50);
        EXPECT_EQ(IsWindowVisible(Item(SettingsNewVersionButton)) != FALSE, c.Shown) << c.Body;
        ASSERT_GT(Server.RequestLines().size(), asked);
        EXPECT_EQ(Server.RequestLines().back(), "GET /api/version/latest HTTP/1.1");
        if (c.Shown) {
            std::wstring opened;
            // The hook stands in for shell execution, so the home page is only recorded, never
            // opened.
            Modal().ShellOpen = [&](HWND, const std::wstring& verb, const std::wstring& file, const std::wstring&) {
                opened = verb + L" " + file;
                return true;
            };
            Click(SettingsNewVersionButton);
            EXPECT_EQ(opened, std::wstring(L"open ") + ProductHomePageUrl);
        }
        Click(SettingsCancel);
    }
}

// The account's real values are read before the redirection and compared after it ends. Every
// write goes to the scratch key, which is held in an optional so that reset() can undo the
// redirection before the final reads.
TEST_F(SettingsDialogTest, ShellKeysStartTheRunningModule) {
    const std::wstring exe = GetModulePath(nullptr, MAX_PATH);
    ASSERT_FALSE(exe.empty());
    const std::wstring command = L"\"" + exe + L"\" \"%1\"";
    const std::wstring verbKey = L"Software\\Classes\\*\\shell\\Edit with Tarvelo";
    // Read only: the account's own keys before the test, compared after it.
    const std::wstring keys[] = {L"Software\\Classes\\.txt", L"Software\\Classes\\Tarvelo.Document\\shell\\open\\command",
                                 verbKey + L"\\command"};
    std::vector<std::wstring> own;
    for (const std::wstring& key : keys) own.push_back(ReadRegistryString(key, nullptr));
    std::optional<ScratchCurrentUser> scratch(std::in_place);
    if (!scratch->Redirected) GTEST_SKIP() << "HKEY_CURRENT_USER cannot be redirected; the user's keys stay untouched";
    const std::wstring verb = L"Software\\Classes\\*\\shell\\Edit with Tarvelo";
    // The verb key is cleared so the test starts from a known state.
    RegDeleteTreeW(HKEY_CURRENT_USER, verb.c_str());

    ASSERT_NE(OpenSettingsDialog(), nullptr);
    // A volatile verb key cannot hold the lasting command key: the values before it are
    // written, and the failure is reported as one.
    // Its parents are made lasting first: created on the way, they would be volatile too and
    // refuse the lasting keys of the retry below (the scratch key has none of them).
    HKEY parent = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Classes\\*\\shell", 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &parent, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(parent);
    HKEY volatileKey = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, verb.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              &volatileKey, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(volatileKey);
    UINT boxType = 0;
    // Records each message box's text and type and answers OK, so no real box blocks the test.
    Modal().MessageBox = [&](HWND, const std::wstring& text, const std::wstring&, UINT type) {
        Asked.push_back(text);
        boxType = type;
        return IDOK;
    };
    // The Icon value under the volatile key is written, but the lasting command subkey is refused,
    // and the button reports an error.
    Click(SettingsRegisterVerbButton);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], L"Failed to add context menu.");
    EXPECT_EQ(boxType & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(ReadRegistryString(verb, L"Icon"), exe + L",0");
    EXPECT_EQ(ReadRegistryString(verb + L"\\command", nullptr), L"<missing>");
    // The volatile verb key is removed, so the retry can create a lasting one.
    RegDeleteTreeW(HKEY_CURRENT_USER, verb.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, verb.c_str());
    Asked.clear();

    // The retry writes the display name as the default value, plus the icon and the command, which
    // quotes the executable and %1.
    Click(SettingsRegisterVerbButton);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], L"Context menu added.");
    EXPECT_EQ(boxType & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(ReadRegistryString(verb, nullptr), L"Edit with Tarvelo");
    EXPECT_EQ(ReadRegistryString(verb, L"Icon"), exe + L",0");
    EXPECT_EQ(ReadRegistryString(verb + L"\\command", nullptr), command);

    // Adds a Tarvelo.Document ProgID with an open command and icon, and points .txt, .md and .hpp
    // at it.
    Click(SettingsAssociateButton);
    ASSERT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Asked[1], L"File associations added.");
    EXPECT_EQ(ReadRegistryString(L"Software\\Classes\\Tarvelo.Document\\shell\\open\\command", nullptr), command);
    EXPECT_EQ(ReadRegistryString(L"Software\\Classes\\Tarvelo.Document\\DefaultIcon", nullptr), exe + L",0");
    for (const wchar_t* extension : {L".txt", L".md", L".hpp"})
        EXPECT_EQ(ReadRegistryString(std::wstring(L"Software\\Classes\\") + extension, nullptr), L"Tarvelo.Document");
    // The dialog stays open after either button.
    EXPECT_NE(SettingsWindow, nullptr);

    // Ends the redirection, so the reads below see the real HKEY_CURRENT_USER.
    scratch.reset();
    for (size_t k = 0; k < own.size(); ++k)
        EXPECT_EQ(ReadRegistryString(keys[k], nullptr), own[k]) << "the account's own key changed: " << Narrow(keys[k]);
}

// A second OpenAboutBox while the box is open returns null. IDCANCEL closes the box and re-enables
// the main window. RunAboutBox is then driven from inside its own loop by the timer.
TEST_F(SettingsDialogTest, AboutBoxOpensOnceAndClosesByOkOrEscape) {
    ASSERT_NE(OpenAboutBox(), nullptr);
    EXPECT_FALSE(IsWindowEnabled(MainWindow));
    EXPECT_EQ(OpenAboutBox(), nullptr);
    SendMessageW(AboutWindow, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
    EXPECT_EQ(AboutWindow, nullptr);
    EXPECT_TRUE(IsWindowEnabled(MainWindow));

    DriveSoon([] { PostMessageW(AboutWindow, WM_COMMAND, MAKEWPARAM(SettingsOk, BN_CLICKED), 0); });
    RunAboutBox();
    EXPECT_EQ(AboutWindow, nullptr);
    EXPECT_TRUE(IsWindowEnabled(MainWindow));
}
