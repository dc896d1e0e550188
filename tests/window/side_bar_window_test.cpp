// The side bar on the real main window: clicks on folder, file and header rows, the wheel
// and the scroll thumb.
#include "window/main_window_fixture.h"

#include "documents/settings.h"
#include "ui/layout.h"
#include "ui/side_bar.h"
#include "ui/ui_prefs.h"

namespace {

LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

class SideBarTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        SavedFolder = CachedSettingsFolder;
        SavedCached = SettingsFolderCached;
        SavedPrefs = CurrentUiPrefs();
        CachedSettingsFolder = MakeTempFolder(L"sidebar-settings") + L"\\";
        SettingsFolderCached = 1;
        UiIni.SideBarVisible = 1;
        LayoutMainWindow();
        ASSERT_NE(SideBarWindow, nullptr);
    }
    void TearDown() override {
        if (GetCapture()) ReleaseCapture();
        OpenedFolder.clear();
        ExpandedFolders.clear();
        SideBarScroll = 0;
        SideBarHover.SideBarHoverRow = -1;
        CachedSettingsFolder = SavedFolder;
        SettingsFolderCached = SavedCached;
        UiIni = SavedPrefs;
        MainWindowTest::TearDown();
    }

    void OpenFolder(const std::wstring& folder) {
        OpenedFolder = folder;
        ExpandedFolders = {folder};
        RebuildFolderTreeAndRepaint();
    }
    static int RowOf(const std::wstring& name) {
        for (size_t i = 0; i < FolderNodes.size(); ++i)
            if (FolderNodes[i].Name == name) return static_cast<int>(i);
        return -1;
    }
    // Presses in the middle of a row's text, as far as the scroll offset shows it.
    static void ClickRow(int row) {
        SendMessageW(SideBarWindow, WM_LBUTTONDOWN, MK_LBUTTON, At(60, row * FolderRowHeight - SideBarScroll + 11));
        SendMessageW(SideBarWindow, WM_LBUTTONUP, 0, At(60, row * FolderRowHeight - SideBarScroll + 11));
    }
    static RECT Client() {
        RECT r{};
        GetClientRect(SideBarWindow, &r);
        return r;
    }

    std::wstring SavedFolder;
    int SavedCached = 0;
    UiPrefs SavedPrefs;
};

}  // namespace

TEST_F(SideBarTest, ClicksExpandFoldersOpenFilesAndTheCloseBoxHidesTheBar) {
    EXPECT_EQ(FolderNodes.size(), 1u) << "only the header before a folder is opened";
    CreateDirectoryW((Folder + L"\\sub").c_str(), nullptr);
    CreateDirectoryW((Folder + L"\\sub\\inner").c_str(), nullptr);
    WriteFile(L"sub\\inner\\deep.txt", "deep");
    const std::wstring note = WriteFile(L"note.txt", "hello side bar");
    OpenFolder(Folder);
    ASSERT_EQ(FolderNodes.size(), 4u);  // header, root, sub, note.txt

    ClickRow(RowOf(L"sub"));
    EXPECT_TRUE(ExpandedFolders.count(Folder + L"\\sub"));
    ClickRow(RowOf(L"inner"));
    ASSERT_NE(RowOf(L"deep.txt"), -1);
    EXPECT_EQ(FolderNodes[RowOf(L"deep.txt")].Depth, 3);
    // Collapsing sub hides inner's rows but keeps inner expanded for later.
    ClickRow(RowOf(L"sub"));
    EXPECT_EQ(RowOf(L"deep.txt"), -1);
    EXPECT_TRUE(ExpandedFolders.count(Folder + L"\\sub\\inner"));
    ClickRow(RowOf(L"sub"));
    EXPECT_NE(RowOf(L"deep.txt"), -1);

    ClickRow(RowOf(L"note.txt"));
    ASSERT_NE(ActiveTab(), nullptr);
    EXPECT_EQ(ActiveTab()->Path, note);
    EXPECT_EQ(EditorText(ActiveEditor()), "hello side bar");

    // A click on the header's text does nothing; its close box hides the bar and writes ui.ini.
    ClickRow(0);
    EXPECT_EQ(UiIni.SideBarVisible, 1);
    const RECT client = Client();
    SendMessageW(SideBarWindow, WM_LBUTTONDOWN, MK_LBUTTON, At(client.right - 10, 11));
    EXPECT_EQ(UiIni.SideBarVisible, 0);
    EXPECT_EQ(GetWindowLongW(SideBarWindow, GWL_STYLE) & WS_VISIBLE, 0) << "the layout did not hide it";
    UiPrefs written;
    ParseUiIni(ReadSettingsFile(L"ui.ini"), written);
    EXPECT_EQ(written.SideBarVisible, 0);
    // The folder and its expansion state are still there for when the bar comes back.
    EXPECT_EQ(OpenedFolder, Folder);
    EXPECT_TRUE(ExpandedFolders.count(Folder + L"\\sub"));
}

// A binary file opened from the bar shows in hex, whose keys arrive through the main window.
TEST_F(SideBarTest, ABinaryFileOpenedFromTheBarLeavesTheFocusOnTheMainWindow) {
    WriteFile(L"data.bin", std::string("ab\0cd", 5));
    OpenFolder(Folder);
    ShowWindow(MainWindow, SW_SHOW);
    ClickRow(RowOf(L"data.bin"));
    ASSERT_NE(ActiveTab(), nullptr);
    ASSERT_EQ(ActiveTab()->Hex.Shown, 1);
    EXPECT_EQ(GetFocus(), MainWindow);
    ShowWindow(MainWindow, SW_HIDE);
}

TEST_F(SideBarTest, WheelAndThumbKeepTheOffsetWithinTheRows) {
    for (int i = 0; i < 60; ++i) WriteFile(L"file" + std::to_wstring(100 + i) + L".txt", "x");
    OpenFolder(Folder);
    const int rows = static_cast<int>(FolderNodes.size());
    ASSERT_EQ(rows, 62);
    SetWindowPos(SideBarWindow, nullptr, 0, 0, 220, 300, SWP_NOMOVE | SWP_NOZORDER);
    const int h = Client().bottom;
    ASSERT_EQ(h, 300);
    const int most = rows * FolderRowHeight - h;

    SendMessageW(SideBarWindow, WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0);
    EXPECT_EQ(SideBarScroll, 40);
    SendMessageW(SideBarWindow, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120 * 100)), 0);
    EXPECT_EQ(SideBarScroll, most);
    SendMessageW(SideBarWindow, WM_MOUSEWHEEL, MAKEWPARAM(0, 120 * 100), 0);
    EXPECT_EQ(SideBarScroll, 0);

    // Drag the thumb to the bottom, then release.
    RECT thumb{};
    ASSERT_TRUE(FolderTreeScrollThumb(thumb));
    EXPECT_GE(thumb.bottom - thumb.top, 20);
    SendMessageW(SideBarWindow, WM_LBUTTONDOWN, MK_LBUTTON, At(thumb.left + 2, thumb.top + 2));
    EXPECT_EQ(SideBarThumbDragging, 1);
    SendMessageW(SideBarWindow, WM_MOUSEMOVE, MK_LBUTTON, At(thumb.left + 2, h + 50));
    EXPECT_EQ(SideBarScroll, most);
    SendMessageW(SideBarWindow, WM_LBUTTONUP, 0, At(thumb.left + 2, h + 50));
    EXPECT_EQ(SideBarThumbDragging, 0);

    // A press below a thumb at the bottom pages nowhere; above it pages up by half the height.
    ASSERT_TRUE(FolderTreeScrollThumb(thumb));
    SendMessageW(SideBarWindow, WM_LBUTTONDOWN, MK_LBUTTON, At(thumb.left + 2, thumb.top - 5));
    EXPECT_EQ(SideBarScroll, most - h / 2);

    // A side bar 36 px high leaves the thumb no room to travel; dragging must not break the offset.
    SetWindowPos(SideBarWindow, nullptr, 0, 0, 220, 36, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(FolderTreeScrollThumb(thumb));
    SendMessageW(SideBarWindow, WM_LBUTTONDOWN, MK_LBUTTON, At(thumb.left + 2, thumb.top + 2));
    ASSERT_EQ(SideBarThumbDragging, 1);
    for (int y : {0, 10, 18, 30, 36}) {
        SendMessageW(SideBarWindow, WM_MOUSEMOVE, MK_LBUTTON, At(thumb.left + 2, y));
        EXPECT_GE(SideBarScroll, 0) << y;
        EXPECT_LE(SideBarScroll, rows * FolderRowHeight - 36) << y;
    }
    SendMessageW(SideBarWindow, WM_LBUTTONUP, 0, At(thumb.left + 2, 36));
    UpdateWindow(SideBarWindow);
}
