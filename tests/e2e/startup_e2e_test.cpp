/*
 * Starts the program in prepared folders and checks its first window. A file named on the command
 * line must show in the editor. With maximized=1 in ui.ini, the window must fill the monitor's
 * work area. Of mixed arguments, only non-switch names are opened, and one that cannot be opened
 * is reported in a message box.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "e2e/e2e_support.h"
#include "support/test_support.h"

TEST(StartupE2E, OpensCommandLineFileAndShowsIt) {
    std::wstring folder = PrepareAppFolder(L"open");
    std::wstring file = folder + L"\\sample.cpp";
    WriteFileBytes(file, "// a comment\nint main() {\n    return 42; // answer\n}\n");
    RunningApp app = StartApp(folder, L"\"" + file + L"\"");
    ScreenshotOnFailure shot{app.Window};
    ASSERT_NE(app.Window, nullptr) << "main window did not appear";
    HWND editor = FindVisibleEditor(app.Window);
    ASSERT_NE(editor, nullptr);
    std::wstring text = ReadWindowText(editor);
    EXPECT_NE(text.find(L"return 42;"), std::wstring::npos) << Narrow(text);
    // The 300 ms wait gives the editor time to colour the text before the screenshot is kept as an
    // artefact.
    Sleep(300);
    SaveScreenshotPng(app.Window, ArtifactsFolder() + L"\\coloured-cpp.png");
    CloseApp(app);
}

TEST(StartupE2E, MaximizedInUiIniCoversTheWorkArea) {
    std::wstring folder = PrepareAppFolder(L"maximized");
    WriteFileBytes(folder + L"\\ui.ini", "maximized=1\r\n");
    RunningApp app = StartApp(folder, L"");
    ScreenshotOnFailure shot{app.Window};
    ASSERT_NE(app.Window, nullptr);
    RECT window{};
    GetWindowRect(app.Window, &window);
    // The braces set cbSize, the first member, which GetMonitorInfoW needs; rcWork leaves out the
    // taskbar, so the window is matched against it rather than the whole monitor.
    MONITORINFO info{sizeof(info)};
    GetMonitorInfoW(MonitorFromWindow(app.Window, MONITOR_DEFAULTTONEAREST), &info);
    EXPECT_EQ(window.left, info.rcWork.left);
    EXPECT_EQ(window.top, info.rcWork.top);
    EXPECT_EQ(window.right, info.rcWork.right);
    EXPECT_EQ(window.bottom, info.rcWork.bottom);
    CloseApp(app);
}

TEST(StartupE2E, NonSwitchArgumentsOpenAndOneThatCannotBeOpenedIsSaid) {
    std::wstring folder = PrepareAppFolder(L"arguments");
    WriteFileBytes(folder + L"\\a.txt", "text of a\n");
    WriteFileBytes(folder + L"\\b.txt", "text of b\n");
    // a.txt as a relative name, /b.txt as a switch, -c and a missing file.
    RunningApp app = StartApp(folder, L"a.txt /b.txt -c missing.txt");
    ScreenshotOnFailure shot{app.Window};
    ASSERT_NE(app.Window, nullptr);
    HWND box = WaitForMessageBox(app, 10000);
    ASSERT_NE(box, nullptr) << "the missing file was dropped without a word";
    EXPECT_EQ(ReadWindowText(GetDlgItem(box, 0xFFFF)), L"Unable to open the file.\n" + folder + L"\\missing.txt");
    // Posting IDOK closes the box before the tab texts are read.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    // The untitled tab the window starts with stays beside a.txt; b.txt is not opened.
    std::vector<std::wstring> texts = AllEditorTexts(app.Window);
    // Drops the empty text of the untitled tab, leaving only the text of a.txt.
    texts.erase(std::remove(texts.begin(), texts.end(), L""), texts.end());
    EXPECT_EQ(texts, std::vector<std::wstring>{L"text of a\n"});
    CloseApp(app);
}
