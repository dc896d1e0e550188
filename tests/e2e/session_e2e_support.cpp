// Reading the tabs, files and message boxes of a running program.
#include "e2e/session_e2e_support.h"

#include "support/test_support.h"

int CountText(const std::vector<std::wstring>& texts, const std::wstring& text) {
    int n = 0;
    for (const std::wstring& t : texts) n += t == text ? 1 : 0;
    return n;
}

std::vector<std::wstring> CloseAnsweringNoToEach(RunningApp& app) {
    std::vector<std::wstring> asked;
    HWND last = nullptr;
    PostMessageW(app.Window, WM_CLOSE, 0, 0);
    for (int i = 0; i < 200; ++i) {
        if (WaitForSingleObject(app.Process.hProcess, 50) == WAIT_OBJECT_0) break;
        const HWND box = WaitForMessageBox(app, 0);
        if (!box) continue;
        if (box != last) {
            wchar_t text[1024] = {};
            GetDlgItemTextW(box, 0xFFFF, text, 1024);
            asked.push_back(text);
            last = box;
        }
        PostMessageW(box, WM_COMMAND, IDNO, 0);
    }
    CloseApp(app);
    return asked;
}

bool CloseAnsweringNo(RunningApp& app) { return !CloseAnsweringNoToEach(app).empty(); }

// Sent, not posted: each character is typed before the call returns, however long the
// program is busy (Wine stalls a few seconds while it creates the deferred windows).
void TypeText(HWND editor, const std::wstring& text) {
    DWORD_PTR result = 0;
    for (wchar_t c : text) SendMessageTimeoutW(editor, WM_CHAR, c, 1, SMTO_NORMAL, 10000, &result);
}

void SendAndWait(HWND window, UINT message, WPARAM wParam) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, message, wParam, 0, SMTO_NORMAL, 10000, &result);
}

std::wstring FileTextWithoutBom(const std::wstring& path) {
    std::string bytes = ReadFileBytes(path);
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
    return text;
}

std::wstring JsonPath(const std::wstring& path) {
    std::wstring out;
    for (wchar_t c : path) {
        if (c == L'\\' || c == L'"') out += L'\\';
        out += c;
    }
    return out;
}

// Waits until a file exists and its text contains what (or the time runs out).
bool WaitForFileText(const std::wstring& path, const std::wstring& what, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    do {
        if (FileExists(path) && FileTextWithoutBom(path).find(what) != std::wstring::npos) return true;
        Sleep(100);
    } while (GetTickCount() - start < timeoutMs);
    return false;
}

// Answers the next dialog of the process with No; its text, empty when none came.
std::wstring AnswerNextDialogNo(const RunningApp& app, DWORD timeoutMs) {
    HWND dialog = WaitForMessageBox(app, timeoutMs);
    if (!dialog) return L"";
    wchar_t text[1024] = {};
    GetDlgItemTextW(dialog, 0xFFFF, text, 1024);
    PostMessageW(dialog, WM_COMMAND, IDNO, 0);
    for (int i = 0; i < 100 && IsWindow(dialog); ++i) Sleep(50);
    return text;
}

// Types a path into an open or save dialog and confirms it.
bool AnswerFileDialog(HWND dialog, const std::wstring& path) {
    bool set = false;
    for (int id : {1148, 1152}) {  // the file-name combo box's edit, or the plain edit
        HWND field = GetDlgItem(dialog, id);
        if (!field) continue;
        HWND edit = FindWindowExW(field, nullptr, L"Edit", nullptr);
        SendMessageW(edit ? edit : field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        set = true;
    }
    if (!set) {
        HWND edit = FindWindowExW(dialog, nullptr, L"Edit", nullptr);
        if (!edit) return false;
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    }
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    return true;
}

// Waits until the file is gone or no longer holds what (or the time runs out).
bool WaitForFileWithout(const std::wstring& path, const std::wstring& what, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    do {
        if (!FileExists(path) || FileTextWithoutBom(path).find(what) == std::wstring::npos) return true;
        Sleep(20);
    } while (GetTickCount() - start < timeoutMs);
    return false;
}

void WriteStoreText(const std::wstring& path, const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
    WriteFileBytes(path, "\xEF\xBB\xBF" + bytes);
}
