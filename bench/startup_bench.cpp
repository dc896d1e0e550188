// Cold start: from process creation to the main window shown, to the deferred windows
// created and to the window answering again (what a keystroke waits for), with an empty
// session and with a session of 20 tabs, against Wine's own notepad.exe started and shown in
// the same run.
#include "bench_support.h"

#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Probe {
    DWORD ProcessId;
    const wchar_t* ClassName;
    bool NeedVisible;
    HWND Found;
};

BOOL CALLBACK FindClassOfProcess(HWND window, LPARAM lParam) {
    auto* p = reinterpret_cast<Probe*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != p->ProcessId) return TRUE;
    wchar_t cls[64] = {};
    GetClassNameW(window, cls, 64);
    if (_wcsicmp(cls, p->ClassName) != 0) return TRUE;
    if (p->NeedVisible && !IsWindowVisible(window)) return TRUE;
    p->Found = window;
    return FALSE;
}

HWND FindWindowOf(DWORD pid, const wchar_t* cls, bool visible) {
    Probe p{pid, cls, visible, nullptr};
    EnumWindows(FindClassOfProcess, reinterpret_cast<LPARAM>(&p));
    return p.Found;
}

double Now() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) / double(f.QuadPart);
}

struct StartTimes {
    double Shown = -1;     // seconds from CreateProcess to the main window visible
    double Deferred = -1;  // to the deferred pop-up windows existing (tarvelo only)
    // To the shown window answering a message sent once the deferred windows exist: the
    // handler that creates them also completes the tabs restored in the background, and input
    // waits for all of it (tarvelo only).
    double Answered = -1;
};

// Starts exe in folder and polls for its windows; the process is killed afterwards.
StartTimes TimeStart(const std::wstring& exe, const std::wstring& folder, const wchar_t* shownClass,
                     const wchar_t* deferredClass) {
    StartTimes t;
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW si{sizeof(si)};
    PROCESS_INFORMATION pi{};
    double start = Now();
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi))
        return t;
    HWND shown = nullptr;
    while (Now() - start < 30) {
        if (!shown && (shown = FindWindowOf(pi.dwProcessId, shownClass, true))) t.Shown = Now() - start;
        if (deferredClass && t.Deferred < 0 && FindWindowOf(pi.dwProcessId, deferredClass, false))
            t.Deferred = Now() - start;
        if (shown && (!deferredClass || t.Deferred >= 0)) break;
        Sleep(1);
    }
    DWORD_PTR answer = 0;
    if (shown && t.Deferred >= 0 && SendMessageTimeoutW(shown, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer))
        t.Answered = Now() - start;
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return t;
}

void WriteText(const std::wstring& path, const std::string& text) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(f);
}

std::string Utf8(const std::wstring& w) {
    int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

std::string JsonQuoted(const std::wstring& text) {
    std::string out = "\"";
    for (char c : Utf8(text)) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

// A portable copy of the program in a folder of its own, with tabs files in its session. The
// files are written once and kept for later runs (the same bytes every time): Wine reads freshly
// written files more slowly for a while, which would charge the writing to the restore. Only
// the program is copied again.
std::wstring PrepareFolder(const std::wstring& exe, const std::wstring& name, int tabs) {
    std::wstring folder = BenchTempFolder() + L"\\" + name;
    CreateDirectoryW(folder.c_str(), nullptr);
    CopyFileW(exe.c_str(), (folder + L"\\tarvelo.exe").c_str(), FALSE);
    const std::wstring marker = folder + L"\\.complete";
    if (GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES) return folder;
    WriteText(folder + L"\\portable.txt", "");
    DeleteFileW((folder + L"\\session.json").c_str());
    if (tabs > 0) {
        std::string session = "{\n  \"active\": 0,\n  \"tabs\": [";
        for (int i = 0; i < tabs; ++i) {
            std::wstring file = folder + L"\\source" + std::to_wstring(i) + L".cpp";
            std::string body;
            for (int line = 0; line < 400; ++line)
                body += "int function" + std::to_string(line) + "(int a) { return a * " + std::to_string(i) + "; }\n";
            WriteText(file, body);
            session += (i ? ",\n    { \"path\": " : "\n    { \"path\": ") + JsonQuoted(file) + " }";
        }
        session += "\n  ]\n}\n";
        WriteText(folder + L"\\session.json", session);
    }
    WriteText(marker, "");
    return folder;
}

std::wstring ProgramPath() {
    wchar_t buffer[MAX_PATH] = {};
    DWORD n = GetEnvironmentVariableW(L"TARVELO_EXE", buffer, MAX_PATH);
    if (n > 0 && n < MAX_PATH) return buffer;
    GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    std::wstring path = buffer;
    path = path.substr(0, path.find_last_of(L"\\/"));  // bench folder
    path = path.substr(0, path.find_last_of(L"\\/"));  // build folder
    return path + L"\\tarvelo.exe";
}

double Best(const std::vector<double>& values) {
    double best = -1;
    for (double v : values)
        if (v >= 0 && (best < 0 || v < best)) best = v;
    return best;
}

}  // namespace

int wmain() {
    const int runs = 5;
    std::wstring exe = ProgramPath();
    if (GetFileAttributesW(exe.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::printf("tarvelo.exe not found\n");
        return 1;
    }
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    std::wstring notepad = std::wstring(system) + L"\\notepad.exe";
    std::wstring notepadFolder = BenchTempFolder();

    struct Scenario {
        const char* Name;
        int Tabs;
    } scenarios[] = {{"empty session", 0}, {"20-tab session", 20}};

    double emptyShown = -1;
    // Warm the file cache and Wine's own start-up once, so every program is timed alike.
    TimeStart(notepad, notepadFolder, L"Notepad", nullptr);
    for (const Scenario& s : scenarios) {
        std::wstring folder = PrepareFolder(exe, L"startup-" + std::to_wstring(s.Tabs), s.Tabs);
        TimeStart(folder + L"\\tarvelo.exe", folder, L"TarveloClass", L"VyrMenuPop");

        std::vector<double> shown, deferred, answered, baseline;
        for (int i = 0; i < runs; ++i) {
            StartTimes t = TimeStart(folder + L"\\tarvelo.exe", folder, L"TarveloClass", L"VyrMenuPop");
            shown.push_back(t.Shown);
            deferred.push_back(t.Deferred);
            answered.push_back(t.Answered);
            baseline.push_back(TimeStart(notepad, notepadFolder, L"Notepad", nullptr).Shown);
        }
        double base = Best(baseline) * 1000;
        ReportRatio(std::string("start to window shown, ") + s.Name, "ms", Best(shown) * 1000, base,
                    s.Tabs ? "<= 1.5x" : "<= 1.3x");
        ReportRatio(std::string("start to deferred windows, ") + s.Name, "ms", Best(deferred) * 1000, base, "<= 1.5x");
        ReportRatio(std::string("start to window answering, ") + s.Name, "ms", Best(answered) * 1000, base, "none");
        // The restore's own cost: the session start against the empty start of the same run.
        if (!s.Tabs) emptyShown = Best(shown) * 1000;
        else if (emptyShown > 0)
            ReportRatio(std::string("start to window shown, ") + s.Name + " against the empty session", "ms",
                        Best(shown) * 1000, emptyShown, "<= 1.3x");
    }
    return 0;
}
