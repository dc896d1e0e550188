/*
 * Tests keyboard shortcut routing and title-bar painting against shared global state. The Ctrl+K
 * chord lives in `PendingChordKey`, and user bindings in `KeyBindings` are matched against the
 * held modifiers. That keyboard state is faked per thread through `SetKeyboardState`. Message
 * boxes go through the `Modal` seam, and the title bar is painted from the global `Layout` into a
 * memory bitmap. Each test sets the globals it needs and resets them before it ends.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/test_support.h"
#include "ui/layout.h"
#include "base/localization.h"
#include "base/modal.h"
#include "ui/shortcuts.h"
#include "ui/themes.h"

namespace {

// Replaces the whole thread keyboard state: the high bit marks a listed key as down, and every
// other key is up, so `SetKeys({})` releases everything.
void SetKeys(std::initializer_list<int> down) {
    BYTE state[256] = {};
    for (int vk : down) state[vk] = 0x80;
    SetKeyboardState(state);
}

}  // namespace

TEST(CtrlShortcutChord, TheKeyAfterCtrlKEndsTheChord) {
    // Any box a shortcut raises is answered OK instead of blocking the test.
    Modal().MessageBox = [](HWND, const std::wstring&, const std::wstring&, UINT) { return IDOK; };
    PendingChordKey = 0;
    SetKeys({VK_CONTROL});
    HandleCtrlShortcut('K', 0);
    EXPECT_EQ(PendingChordKey, 'K');
    // Ctrl+K, Ctrl+S: the chord eats the key (nothing is saved) and ends.
    HandleCtrlShortcut('S', 0);
    EXPECT_EQ(PendingChordKey, 0);

    // Ctrl+K, then a fixed shortcut: it runs and clears the chord.
    HandleCtrlShortcut('K', 0);
    // With no modifier held, F7 is a table entry: it returns true and clears the pending chord.
    SetKeys({});
    EXPECT_TRUE(DispatchBuiltinShortcut(VK_F7));
    EXPECT_EQ(PendingChordKey, 0);
    HandleCtrlShortcut('K', 0);
    EXPECT_FALSE(DispatchBuiltinShortcut('A'));  // not in the table: changes nothing
    EXPECT_EQ(PendingChordKey, 'K');
    PendingChordKey = 0;

    // AltGr (left Ctrl + right Alt) is not routed to the Ctrl shortcuts.
    SetKeys({VK_CONTROL, VK_LCONTROL, VK_MENU, VK_RMENU});
    EXPECT_FALSE(IsCtrlShortcutKey('S'));
    EXPECT_FALSE(DispatchBuiltinShortcut('3'));
    SetKeys({VK_CONTROL, VK_MENU, VK_LMENU});
    EXPECT_TRUE(IsCtrlShortcutKey('S'));
    SetKeys({});
    // Restores the handlers so the OK stub does not reach later tests.
    ResetModalHandlers();
}

TEST(CtrlShortcutChord, UserBindingLookupUsesTheHeldModifiers) {
    KeyBinding b;
    b.Vk = 'Q';
    b.Ctrl = 1;
    b.Alt = 1;
    b.Command = 221;
    KeyBindings = {b};
    SetKeys({VK_CONTROL, VK_MENU, VK_LMENU});
    // A match returns the binding's index, 0 here. Right Alt (AltGr) or a missing Alt gives -1.
    EXPECT_EQ(FindKeyBindingForKey('Q'), 0);
    SetKeys({VK_CONTROL, VK_MENU, VK_RMENU});  // AltGr+Q types '@' on German keyboards
    EXPECT_EQ(FindKeyBindingForKey('Q'), -1);
    SetKeys({VK_CONTROL});
    EXPECT_EQ(FindKeyBindingForKey('Q'), -1);
    SetKeys({});
    KeyBindings.clear();
}

TEST(KeyBindingHelpBox, ShownThroughTheModalSeam) {
    std::wstring text, caption;
    UINT type = 0;
    Modal().MessageBox = [&](HWND, const std::wstring& t, const std::wstring& c, UINT ty) {
        text = t;
        caption = c;
        type = ty;
        return IDOK;
    };
    // English is forced so the caption compares to "Settings", and the language is restored before
    // the checks.
    const int saved = UiIni.CurrentUiLanguage;
    UiIni.CurrentUiLanguage = UiEnglish;
    ShowKeyBindingHelp();
    ResetModalHandlers();
    UiIni.CurrentUiLanguage = saved;
    EXPECT_EQ(caption, L"Settings");
    EXPECT_EQ(type, (UINT)MB_ICONINFORMATION);
    EXPECT_EQ(text, BuildKeyBindingHelpText(KeyBindings));
}

TEST(TitleBarPainting, HoveredCloseButtonIsRedOverTheBar) {
    MainLayoutInput in;
    in.Width = 900;
    in.Height = 600;
    // A 900×600 layout is copied into the global `Layout`, which `PaintTitleBar` reads.
    const MainLayout l = ComputeMainLayout(in);
    Layout.TitleBar = l.TitleBar;
    Layout.CaptionClose = l.CaptionClose;
    Layout.CaptionMaximize = l.CaptionMaximize;
    Layout.CaptionMinimize = l.CaptionMinimize;
    Layout.SideBarToggle = l.SideBarToggle;

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 900, 32);
    HGDIOBJ old = SelectObject(dc, bitmap);
    CaptionHotButton = CaptionClose;
    PaintTitleBar(dc);
    CaptionHotButton = CaptionNone;
    // x 856 lies in the hovered close button and x 810 in maximise; row 31 is the bottom border,
    // and (877, 16) is on the close glyph.
    EXPECT_EQ(GetPixel(dc, 900 - 44, 2), RGB(196, 57, 58));            // hovered close
    EXPECT_EQ(GetPixel(dc, 900 - 90, 2), ThemeColors[UiColorBar]);     // maximise, not hovered
    EXPECT_EQ(GetPixel(dc, 400, 31), ThemeColors[UiColorBorder]);      // bottom line
    EXPECT_EQ(GetPixel(dc, 400, 10), ThemeColors[UiColorBar]);
    // The close glyph's diagonal passes through the centre, in white while hovered.
    EXPECT_EQ(GetPixel(dc, (854 + 900) / 2, 16), RGB(255, 255, 255));
    // The old bitmap is selected back before the bitmap is deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}
