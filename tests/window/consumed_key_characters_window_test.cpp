// Keys the program takes for itself must not type: key-downs are posted and go through the
// same translate-and-dispatch loop as the program's, so the character each one makes follows
// it as it would for a user's key.
#include "window/main_window_fixture.h"

#include "documents/settings.h"
#include "search/find_panel.h"
#include "search/quick_open.h"
#include "ui/gdiplus_include.h"
#include "ui/layout.h"
#include "ui/menu_bar.h"

namespace {

constexpr LPARAM EscapeKeyData = 0x00010001;  // scan code 1, repeat count 1
constexpr LPARAM LetterAKeyData = 0x001E0001;

class ConsumedKeyTest : public MainWindowTest {
protected:
    std::wstring SavedSettingsFolder;
    int SavedSettingsCached = 0;
    ULONG_PTR GdiplusToken = 0;

    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&GdiplusToken, &input, nullptr);
        MainWindowTest::SetUp();
        SavedSettingsFolder = CachedSettingsFolder;
        SavedSettingsCached = SettingsFolderCached;
        CachedSettingsFolder = Folder + L"\\";  // closing the find panel writes ui.ini
        SettingsFolderCached = 1;
        SendMessageW(MainWindow, CreateDeferredWindowsMessage, 0, 0);
        LayoutMainWindow();
        ASSERT_NE(FindEdit, nullptr);
        ASSERT_NE(DropdownMenuWindow, nullptr);
        ASSERT_NE(PaletteWindow, nullptr);
        ASSERT_NE(ActiveEditor(), nullptr);
    }
    void TearDown() override {
        CloseDropdownMenu();
        MainWindowTest::TearDown();
        FindPanelWindow = FindEdit = ReplaceEdit = ResultListWindow = nullptr;
        DropdownMenuWindow = SubmenuWindow = nullptr;
        PaletteItems.clear();
        PaletteAllItems.clear();
        FindPanelVisible = 0;
        CachedSettingsFolder = SavedSettingsFolder;
        SettingsFolderCached = SavedSettingsCached;
        Gdiplus::GdiplusShutdown(GdiplusToken);
    }

    // A key pressed on window: posted, then translated and dispatched by a message loop.
    static void Press(HWND window, WPARAM vk, LPARAM keyData) {
        PostMessageW(window, WM_KEYDOWN, vk, keyData);
        PumpMessagesFor(30);
    }
    // An editor whose component last saw a key-down it did not take (a typed letter), so it
    // would insert a control character that reaches it.
    HWND TypedEditor() {
        HWND editor = ActiveEditor();
        Press(editor, 'A', LetterAKeyData);
        EXPECT_EQ(EditorText(editor), "a") << "a posted letter types through the loop";
        SendMessageW(editor, SCI_SETSAVEPOINT, 0, 0);
        ActiveTab()->Modified = 0;
        return editor;
    }
    static void OpenFileMenu() {
        OpenDropdownMenu(0, POINT{100, 100});
        ASSERT_EQ(OpenDropdownIndex, 0);
    }
};

}  // namespace

TEST_F(ConsumedKeyTest, EscapeThatClosesSomethingTypesNothing) {
    struct Case {
        const char* name;
        void (*open)();
        HWND (*target)();  // where the key is pressed
        bool (*stillOpen)();
    } cases[] = {
        {"find field closes the find panel", [] { ShowFindPanel(0); }, [] { return FindEdit; },
         [] { return FindPanelVisible != 0; }},
        {"drop-down over the main window", [] { OpenFileMenu(); }, [] { return MainWindow; },
         [] { return OpenDropdownIndex >= 0; }},
        {"drop-down over the editor", [] { OpenFileMenu(); }, [] { return ActiveTab()->Editor; },
         [] { return OpenDropdownIndex >= 0; }},
        {"palette over the editor", [] { OpenPalette(PaletteModeCommands); }, [] { return ActiveTab()->Editor; },
         [] { return IsWindowVisible(PaletteWindow) != 0; }},
        {"editor closes the find panel", [] { ShowFindPanel(0); }, [] { return ActiveTab()->Editor; },
         [] { return FindPanelVisible != 0; }},
    };
    for (const Case& c : cases) {
        HWND editor = TypedEditor();
        c.open();
        ASSERT_TRUE(c.stillOpen()) << c.name;
        Press(c.target(), VK_ESCAPE, EscapeKeyData);
        EXPECT_FALSE(c.stillOpen()) << c.name;
        EXPECT_EQ(EditorText(editor), "a") << c.name << ": no 0x1B in the document";
        EXPECT_EQ(ActiveTab()->Modified, 0) << c.name;
        SetText(editor, "");
    }
}

TEST_F(ConsumedKeyTest, KeysPassedOnStillReachTheEditor) {
    HWND editor = TypedEditor();
    // The main window passes a key it does not take on to the editor, character included.
    Press(MainWindow, 'A', LetterAKeyData);
    EXPECT_EQ(EditorText(editor), "aa");
    // Escape with nothing to close goes to the component, which takes it without typing.
    Press(MainWindow, VK_ESCAPE, EscapeKeyData);
    Press(editor, VK_ESCAPE, EscapeKeyData);
    EXPECT_EQ(EditorText(editor), "aa");
}
