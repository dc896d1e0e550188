// Tabs with real Scintilla editors under a plain host window standing in for the main window;
// message boxes and the save dialog are answered by the test.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <Scintilla.h>

#include "documents/open_save.h"
#include "documents/tabs.h"
#include "support/test_support.h"
#include "ui/main_window.h"
#include "base/modal.h"

class TabWindowTest : public testing::Test {
protected:
    struct Box {
        std::wstring Text;
        UINT Type = 0;
    };
    HWND Host = nullptr;
    HWND SavedMain = nullptr;
    std::wstring Folder;
    std::vector<Box> Boxes;
    // Answer for each message box (default: No).
    std::function<int(const std::wstring& text, UINT type)> Answer;
    // Before a name chosen in the save dialog replaces a file the user is asked, as the system's
    // dialog would: the tests' dialog stands for a user who chose that name, so the question is
    // answered ReplaceAnswer (Yes unless a test says otherwise) and kept apart from Boxes.
    std::vector<std::wstring> ReplaceQuestions;
    int ReplaceAnswer = IDYES;
    // Result of the save dialog: the chosen path, empty for Cancel.
    std::function<std::wstring()> SaveDialogChoice;
    int SaveDialogCalls = 0;

    void SetUp() override {
        SavedMain = MainWindow;
        Host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 900, 600, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(Host, nullptr);
        ShowWindow(Host, SW_SHOWNOACTIVATE);
        MainWindow = Host;
        CloseAllTabs();
        Folder = MakeTempFolder(L"tabs");
        Answer = [](const std::wstring&, UINT) { return IDNO; };
        SaveDialogChoice = [] { return std::wstring(); };
        Modal().MessageBox = [this](HWND, const std::wstring& text, const std::wstring&, UINT type) {
            if (text.find(L" already exists.\nDo you want to replace it?") != std::wstring::npos) {
                ReplaceQuestions.push_back(text);
                return ReplaceAnswer;
            }
            Boxes.push_back({text, type});
            return Answer(text, type);
        };
        Modal().SaveFileDialog = [this](OPENFILENAMEW* dialog) -> BOOL {
            ++SaveDialogCalls;
            const std::wstring choice = SaveDialogChoice();
            if (choice.empty()) return FALSE;
            choice.copy(dialog->lpstrFile, dialog->nMaxFile - 1);
            dialog->lpstrFile[choice.size() < dialog->nMaxFile ? choice.size() : dialog->nMaxFile - 1] = L'\0';
            return TRUE;
        };
    }

    void TearDown() override {
        CloseAllTabs();
        if (SplitEditorWindow) DestroyWindow(SplitEditorWindow);
        SplitEditorWindow = nullptr;
        SplitViewActive = 0;
        ResetModalHandlers();
        MainWindow = SavedMain;
        DestroyWindow(Host);
    }

    static void CloseAllTabs() {
        while (!DocumentTabs.empty()) {
            DocumentTabs[0].Modified = 0;
            DocumentTabs[0].Pinned = 0;
            const size_t before = DocumentTabs.size();
            CloseTab(0, 0);
            if (DocumentTabs.size() == before) {
                DocumentTabs.clear();
                break;
            }
        }
        ActiveTabIndex = -1;
    }

    std::wstring PathIn(const std::wstring& name) const { return Folder + L"\\" + name; }
    std::wstring WriteFile(const std::wstring& name, const std::string& bytes) const {
        const std::wstring path = PathIn(name);
        WriteFileBytes(path, bytes);
        return path;
    }

    static std::string EditorBytes(HWND editor) { return GetEditorTextUtf8(editor); }
    static int EditorReadOnly(HWND editor) { return static_cast<int>(SendMessageW(editor, SCI_GETREADONLY, 0, 0)); }

    // Moves a file's last-write time forward, as another program's save would.
    static void TouchLater(const std::wstring& path, const std::string& bytes, int seconds = 5) {
        WriteFileBytes(path, bytes);
        HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        FILETIME time{};
        GetSystemTimeAsFileTime(&time);
        ULARGE_INTEGER t{};
        t.LowPart = time.dwLowDateTime;
        t.HighPart = time.dwHighDateTime;
        t.QuadPart += static_cast<ULONGLONG>(seconds) * 10000000ull;
        time.dwLowDateTime = t.LowPart;
        time.dwHighDateTime = t.HighPart;
        SetFileTime(file, nullptr, nullptr, &time);
        CloseHandle(file);
    }
};
