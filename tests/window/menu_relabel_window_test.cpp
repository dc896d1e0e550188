// Relabelling the menus reaches the windows that show model texts: the go-to box, the find
// panel and the menu bar.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "search/find_panel.h"
#include "search/quick_open.h"
#include "support/test_support.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/menu_model.h"

namespace {

// Reads at most 127 characters plus the terminator into a zeroed buffer, so a longer caption comes
// back cut short and a failed read gives an empty string.
std::wstring TextOf(HWND window) {
    wchar_t buffer[128] = {};
    GetWindowTextW(window, buffer, 128);
    return buffer;
}

// True only when the window has a pending update region whose bounding box overlaps the given
// area; passing FALSE keeps GetUpdateRect from erasing the background.
bool NeedsPaint(HWND window, const RECT& area) {
    RECT update{};
    if (!GetUpdateRect(window, &update, FALSE)) return false;
    RECT overlap{};
    return IntersectRect(&overlap, &update, &area) != FALSE;
}

}  // namespace

TEST(MenuRelabelWindows, GoToBoxFindPanelAndMenuBarFollowTheLanguage) {
    // The shared globals are saved here and put back at the end so later tests see them as they
    // were.
    HWND savedMain = MainWindow, savedFind = FindPanelWindow, savedLabel = GoToLineLabel,
         savedButton = GoToLineButton;
    RECT savedMenuBar = Layout.MenuBar;
    int savedLanguage = UiIni.CurrentUiLanguage;

    HWND host = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(host, nullptr);
    HWND panel = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 300, 100, 200, 200, host, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    HWND label = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 46, 24, host, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    HWND button = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | BS_OWNERDRAW, 0, 0, 58, 24, host, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    MainWindow = host;
    FindPanelWindow = panel;
    GoToLineLabel = label;
    GoToLineButton = button;
    // A menu bar strip inside the host's 600x400 window, so invalidating it shows up in the host's
    // update region.
    Layout.MenuBar = RECT{0, 0, 500, 30};
    // Lets the new windows handle their first messages, such as the initial paint, before anything
    // is checked.
    PumpMessagesFor(50);

    BuildMenuModel();
    for (int language : {UiGerman, UiJapanese, UiEnglish}) {
        SCOPED_TRACE(language);
        // Clearing both update regions first means any region found afterwards was added by the
        // relabel call.
        ValidateRect(host, nullptr);
        ValidateRect(panel, nullptr);
        UiIni.CurrentUiLanguage = language;
        RelabelMenusForLanguage();
        EXPECT_EQ(TextOf(label), GoToBoxTexts[language][GoToBoxLabel]);
        EXPECT_EQ(TextOf(button), GoToBoxTexts[language][GoToBoxButton]);
        // Checked in the panel's own client coordinates, which cover its whole 200x200 area.
        EXPECT_TRUE(NeedsPaint(panel, RECT{0, 0, 200, 200}));
        EXPECT_TRUE(NeedsPaint(host, Layout.MenuBar));
        EXPECT_EQ(Menus[MenuFile].Title, MenuTitleCaptions[language][TitleFile]);
    }
    // English runs last in the loop, so the controls end up holding its texts.
    EXPECT_EQ(TextOf(label), L"Line:");
    EXPECT_EQ(TextOf(button), L"Go");

    DestroyWindow(host);
    MainWindow = savedMain;
    FindPanelWindow = savedFind;
    GoToLineLabel = savedLabel;
    GoToLineButton = savedButton;
    Layout.MenuBar = savedMenuBar;
    UiIni.CurrentUiLanguage = savedLanguage;
    // Drops the menu model that BuildMenuModel filled in.
    Menus.clear();
    SubmenuLists.clear();
}
