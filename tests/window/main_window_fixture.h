// A real main window (with its first untitled tab and real editors) in the test process.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "documents/tabs.h"
#include "support/test_support.h"
#include "ui/main_window.h"
#include "base/modal.h"

#include <Scintilla.h>

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        static bool registered = false;
        if (!registered) {
            RegisterApplicationWindowClasses(GetModuleHandleW(nullptr));
            registered = true;
        }
        DeferredWindowsCreated = 0;
        SessionStateSaved = 0;
        DocumentTabs.clear();
        ActiveTabIndex = -1;
        Folder = MakeTempFolder(L"mainwnd");
        // Left hidden: under X11 destroying a shown window waits for the window manager.
        ASSERT_NE(CreateMainWindow(GetModuleHandleW(nullptr)), nullptr);
        PumpMessagesFor(20);
    }

    void TearDown() override {
        ResetModalHandlers();
        if (MainWindow && IsWindow(MainWindow)) {
            // Leave the session files of the test process alone.
            SessionStateSaved = 1;
            DestroyWindow(MainWindow);
        }
        MainWindow = nullptr;
        DocumentTabs.clear();
        ActiveTabIndex = -1;
        DrainQuit();
    }

    static void DrainQuit() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    static HWND ActiveEditor() { return ActiveTab() ? ActiveTab()->Editor : nullptr; }

    static std::string EditorText(HWND editor) {
        Sci_Position n = SendMessageW(editor, SCI_GETLENGTH, 0, 0);
        std::string text(static_cast<size_t>(n) + 1, '\0');
        SendMessageW(editor, SCI_GETTEXT, n + 1, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(n));
        return text;
    }

    static void SetText(HWND editor, const char* text) {
        SendMessageW(editor, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }

    static void Type(HWND editor, const char* text) {
        for (const char* p = text; *p; ++p) SendMessageW(editor, WM_CHAR, static_cast<unsigned char>(*p), 1);
    }

    std::wstring WriteFile(const std::wstring& name, const std::string& bytes) {
        std::wstring path = Folder + L"\\" + name;
        WriteFileBytes(path, bytes);
        return path;
    }

    // Replaces the message box; records each text and answers from the list (then the last).
    void AnswerMessageBoxes(std::vector<int> answers) {
        Modal().MessageBox = [this, answers](HWND, const std::wstring& text, const std::wstring&, UINT) {
            Asked.push_back(text);
            size_t i = Asked.size() - 1;
            return answers.empty() ? IDOK : answers[i < answers.size() ? i : answers.size() - 1];
        };
    }

    std::wstring Folder;
    std::vector<std::wstring> Asked;
};
