// The build of the active file: the child process under the command interpreter, in a job
// object so that cancel, quit and close end everything it started, and a nested message loop
// that keeps the window working until it ends.
#include "tools/build_runner.h"

#include <Scintilla.h>

#include "documents/atomic_save.h"
#include "documents/document_tab.h"
#include "documents/encoding.h"
#include "documents/file_read.h"
#include "documents/open_save.h"
#include "documents/scintilla_call.h"
#include "documents/settings.h"
#include "documents/tabs.h"
#include "tools/build_output.h"
#include "ui/layout.h"
#include "base/localization.h"
#include "ui/main_window.h"
#include "ui/menu_model.h"
#include "base/modal.h"

std::vector<BuildRule> BuildRules;
HANDLE BuildProcess = nullptr;
int BuildCancelRequested = 0;
uint64_t BuildOutputShownLimit = 16ull * 1024 * 1024;

namespace {

// The running build's job; every process the build starts belongs to it.
HANDLE BuildJob = nullptr;

HANDLE NewKillOnCloseJob() {
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job) return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    // Should the program itself end without cleaning up, closing its last handle ends the tree.
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return job;
}

// After a build that ended by itself, programs it left running on purpose (a started window)
// keep running: the job lets go of them.
void ReleaseJob(HANDLE job) {
    if (!job) return;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    CloseHandle(job);
}

void KillJob(HANDLE job, HANDLE process) {
    if (job) TerminateJobObject(job, 1);
    if (process) TerminateProcess(process, 1);
}

std::wstring BuildOutputPath() { return GetSettingsFolder() + L"build_output.txt"; }

// The captured output as text: all of it up to the shown limit, else its end with a note.
std::wstring ReadBuildOutputForPanel(const std::wstring& path) {
    HANDLE file = INVALID_HANDLE_VALUE;
    uint64_t total = 0;
    // Writers share the file; a sharing violation can only come from another program, briefly.
    for (int attempt = 0; attempt < 100; ++attempt) {
        file = OpenAndMeasure(path, FILE_FLAG_SEQUENTIAL_SCAN, total);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION) break;
        Sleep(20);
    }
    if (file == INVALID_HANDLE_VALUE) return std::wstring();
    const bool truncated = total > BuildOutputShownLimit;
    const uint64_t want = truncated ? BuildOutputShownLimit : total;
    LARGE_INTEGER start{};
    start.QuadPart = static_cast<LONGLONG>(total - want);
    std::vector<uint8_t> bytes(static_cast<size_t>(want));
    size_t done = 0;
    if (SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) {
        while (done < bytes.size()) {
            DWORD got = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
            if (!ReadFile(file, bytes.data() + done, chunk, &got, nullptr) || got == 0) break;
            done += got;
        }
    }
    CloseHandle(file);
    bytes.resize(done);
    int encoding = 0, eol = 0;
    if (!truncated) return DecodeBytesToText(bytes, &encoding, &eol);
    const size_t from = BuildOutputTailStart(bytes);
    std::vector<uint8_t> tail(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
    return BuildOutputTruncatedNote(tail.size(), total) + DecodeBytesToText(tail, &encoding, &eol);
}

void ShowBuildOutput(const std::wstring& text) {
    if (!BuildOutputEditor) return;
    BuildOutputVisible = 1;
    Sci(BuildOutputEditor, SCI_SETREADONLY, 0, 0);
    ProgrammaticTextChange = 1;
    SetEditorTextW(BuildOutputEditor, text);
    ProgrammaticTextChange = 0;
    Sci(BuildOutputEditor, SCI_SETREADONLY, 1, 0);
    Sci(BuildOutputEditor, SCI_SETSEL, 0, 0);
    Sci(BuildOutputEditor, SCI_SCROLLCARET, 0, 0);
    LayoutMainWindow();
    if (MainWindow) SetFocus(MainWindow);
}

// Shown when build_output.txt cannot be created (%s: its path); nothing is started then.
LocalizedTable<1> BuildOutputCreateFailureTexts = {
    {L"تعذر إنشاء ملف مخرجات البناء:\n%s"},
    {L"Tidak dapat membuat file keluaran build:\n%s"},
    {L"无法创建构建输出文件：\n%s"},
    {L"Die Datei für die Build-Ausgabe kann nicht erstellt werden:\n%s"},
    {L"Unable to create the build output file:\n%s"},
    {L"No se puede crear el archivo de salida de la compilación:\n%s"},
    {L"Impossible de créer le fichier de sortie de la compilation :\n%s"},
    {L"बिल्ड आउटपुट फ़ाइल नहीं बनाई जा सकी:\n%s"},
    {L"Impossibile creare il file di output della compilazione:\n%s"},
    {L"ビルド出力ファイルを作成できません:\n%s"},
    {L"빌드 출력 파일을 만들 수 없습니다.\n%s"},
    {L"Kan het bestand voor de build-uitvoer niet maken:\n%s"},
    {L"ایجاد فایل خروجی ساخت ممکن نیست:\n%s"},
    {L"Nie można utworzyć pliku wyjściowego kompilacji:\n%s"},
    {L"Não foi possível criar o arquivo de saída da compilação:\n%s"},
    {L"Не удалось создать файл вывода сборки:\n%s"},
    {L"ไม่สามารถสร้างไฟล์ผลลัพธ์การบิลด์ได้:\n%s"},
    {L"Derleme çıktı dosyası oluşturulamadı:\n%s"},
    {L"Не вдалося створити файл виводу збірки:\n%s"},
    {L"Không thể tạo tệp đầu ra của bản dựng:\n%s"},
};

// Starts the build's interpreter suspended (until it belongs to the job, so that nothing it
// starts escapes), hidden, with the given standard handles. Only those handles are inherited,
// and they are inheritable only for this call: no other process the program starts gets them.
BOOL StartBuildProcess(wchar_t* commandLine, HANDLE input, HANDLE output, PROCESS_INFORMATION& process,
                       DWORD& error) {
    DWORD previousInputFlags = 0;
    const bool inputKnown = input && input != INVALID_HANDLE_VALUE && input != output &&
                            GetHandleInformation(input, &previousInputFlags) != 0;
    HANDLE handles[2] = {output, input};
    const DWORD handleCount = inputKnown ? 2 : 1;
    SetHandleInformation(output, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    if (inputKnown) SetHandleInformation(input, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);

    SIZE_T attributeSize = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &attributeSize);
    std::vector<BYTE> attributeBuffer(attributeSize ? attributeSize : 1);
    auto attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeBuffer.data());
    bool listed = attributeSize != 0 && InitializeProcThreadAttributeList(attributes, 1, 0, &attributeSize);
    if (listed && !UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles,
                                             handleCount * sizeof(HANDLE), nullptr, nullptr)) {
        DeleteProcThreadAttributeList(attributes);
        listed = false;
    }

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = listed ? sizeof startup : sizeof startup.StartupInfo;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input;
    startup.StartupInfo.hStdOutput = output;
    startup.StartupInfo.hStdError = output;
    if (listed) startup.lpAttributeList = attributes;
    const DWORD flags = CREATE_NO_WINDOW | CREATE_SUSPENDED | (listed ? EXTENDED_STARTUPINFO_PRESENT : 0);
    BOOL started = CreateProcessW(nullptr, commandLine, nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                                  &startup.StartupInfo, &process);
    if (!started && listed && GetLastError() == ERROR_INVALID_PARAMETER) {
        // A system that refuses the list still gets the build started, with every inheritable handle.
        startup.StartupInfo.cb = sizeof startup.StartupInfo;
        started = CreateProcessW(nullptr, commandLine, nullptr, nullptr, TRUE, CREATE_NO_WINDOW | CREATE_SUSPENDED,
                                 nullptr, nullptr, &startup.StartupInfo, &process);
    }
    error = started ? 0 : GetLastError();

    if (listed) DeleteProcThreadAttributeList(attributes);
    SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);
    if (inputKnown) SetHandleInformation(input, HANDLE_FLAG_INHERIT, previousInputFlags & HANDLE_FLAG_INHERIT);
    return started;
}

// Whether the command interpreter's "call" doubles carets inside quotes, as Windows' cmd.exe
// does; some compatible interpreters do not, and a caret quoted for one is wrong for the other.
// Asked once, by running it; when it cannot be asked, Windows' behaviour is assumed.
bool InterpreterCallDoublesCarets() {
    static int known = -1;
    if (known >= 0) return known != 0;
    known = 1;
    SECURITY_ATTRIBUTES pipeAttributes{sizeof pipeAttributes, nullptr, FALSE};
    HANDLE reader = nullptr, writer = nullptr;
    if (!CreatePipe(&reader, &writer, &pipeAttributes, 4096)) return true;
    wchar_t line[] = L"cmd /c call echo \"^\"";
    PROCESS_INFORMATION process{};
    DWORD error = 0;
    if (StartBuildProcess(line, nullptr, writer, process, error)) {
        ResumeThread(process.hThread);
        CloseHandle(process.hThread);
        CloseHandle(writer);
        writer = nullptr;
        if (WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0) {
            char buffer[256];
            DWORD got = 0;
            std::string echoed;
            // The process has ended and its few bytes wait in the pipe.
            while (ReadFile(reader, buffer, sizeof buffer, &got, nullptr) && got) echoed.append(buffer, got);
            if (echoed.find("\"^\"") != std::string::npos) known = 0;
        } else {
            TerminateProcess(process.hProcess, 1);
        }
        CloseHandle(process.hProcess);
    }
    if (writer) CloseHandle(writer);
    CloseHandle(reader);
    return known != 0;
}

enum WaitEnd { WaitFinished, WaitCancelled, WaitQuit };

// Pumps the thread's messages until the process ends, the build is cancelled, or the program
// is quitting.
WaitEnd WaitForBuild(HANDLE process) {
    for (;;) {
        const DWORD woke = MsgWaitForMultipleObjects(1, &process, FALSE, 100, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) return BuildCancelRequested ? WaitCancelled : WaitFinished;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return WaitQuit;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (!MainWindow || !IsWindow(MainWindow)) return WaitQuit;
        if (BuildCancelRequested) return WaitCancelled;
    }
}

// The build runs files on disk, the built one and whatever it reads of the others: unsaved
// edits are saved first. False when a save failed or was cancelled: it said so, or it was the
// user's choice, and nothing is built then.
bool SaveTabsBeforeBuild() {
    // Saves run dialogs and pump messages: each tab is found again by its editor.
    std::vector<HWND> editors;
    for (int index : TabsToSaveBeforeBuild(DocumentTabs, ActiveTabIndex))
        if (DocumentTabs[index].Editor) editors.push_back(DocumentTabs[index].Editor);
    for (HWND editor : editors) {
        const int index = FindTabOfEditor(editor);
        if (index < 0 || !DocumentTabs[index].Modified) continue;  // closed or saved meanwhile
        SaveDocument(index, 0);
        const int after = FindTabOfEditor(editor, index);
        if (after >= 0 && DocumentTabs[after].Modified) return false;
    }
    return true;
}

}  // namespace

std::wstring GetBuildConfigPath() { return GetSettingsFolder() + L"build.json"; }

void LoadBuildRules() { BuildRules = ParseBuildRules(ReadSettingsFile(L"build.json")); }

void TerminateBuildProcessTree() {
    if (!BuildProcess) return;
    KillJob(BuildJob, BuildProcess);
}

void BuildAndRunActiveFile() {
    if (ActiveTabIndex < 0 || ActiveTabIndex >= static_cast<int>(DocumentTabs.size()) || BuildProcess) return;
    // A cancel pressed while no build ran belongs to no build.
    BuildCancelRequested = 0;
    if (DocumentTabs[ActiveTabIndex].Path.empty() && !DocumentTabs[ActiveTabIndex].Modified) {
        ShowMessageBox(MainWindow, Localized(GeneralMessages, MessageSaveBeforeBuild), L"Tarvelo", MB_ICONINFORMATION);
        return;
    }
    HWND built = DocumentTabs[ActiveTabIndex].Editor;
    if (!SaveTabsBeforeBuild()) return;
    // A large save pumps messages, so the tabs may have changed meanwhile.
    const DocumentTab* saved = ActiveTab();
    if (!saved || saved->Editor != built || saved->Modified || saved->Path.empty() || BuildProcess) return;
    const DocumentTab& tab = DocumentTabs[ActiveTabIndex];
    // Own copies: tabs may close or move while the build runs.
    const std::wstring path = tab.Path;
    const std::wstring command = ChooseBuildCommand(BuildRules, path, tab.Language);
    const bool callDoublesCarets = path.find(L'^') == std::wstring::npos || InterpreterCallDoublesCarets();
    std::wstring commandLine = BuildCommandLine(ExpandBuildMacros(command, path, callDoublesCarets));
    const std::wstring outputPath = BuildOutputPath();

    // Shared for reading and writing: a program the build started may outlive it with the
    // handle (the interpreter passes it on), and the panel and later builds must still get in.
    HANDLE output = CreateFileW(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE) {
        ShowMessageBox(MainWindow, FillPlaceholder(Localized(BuildOutputCreateFailureTexts, 0), outputPath),
                       L"Tarvelo", MB_ICONERROR);
        return;
    }
    // The panel shows this build's output from now on; the places it names are the built file's.
    BuildOutputFolder = GetDirectoryPart(path);
    HANDLE input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                               nullptr);
    const bool ownInput = input != INVALID_HANDLE_VALUE;
    if (!ownInput) input = GetStdHandle(STD_INPUT_HANDLE);

    PROCESS_INFORMATION process{};
    std::vector<wchar_t> writable(commandLine.begin(), commandLine.end());
    writable.push_back(L'\0');
    HANDLE job = NewKillOnCloseJob();
    DWORD error = 0;
    const BOOL started = StartBuildProcess(writable.data(), input, output, process, error);
    if (!started) {
        CloseHandle(output);
        output = nullptr;
        if (job) CloseHandle(job);
        SaveTextAtomically(outputPath, BuildStartFailureText(error, commandLine), EncodingUtf8Bom);
    } else {
        if (job && !AssignProcessToJobObject(job, process.hProcess)) {
            CloseHandle(job);
            job = nullptr;
        }
        ResumeThread(process.hThread);
        CloseHandle(process.hThread);
        BuildProcess = process.hProcess;
        BuildJob = job;
        const WaitEnd end = WaitForBuild(process.hProcess);
        if (end != WaitFinished) KillJob(job, process.hProcess);
        // Whatever is still running after a cancel or quit was killed above; after a normal end
        // the job lets go of what the build left running on purpose.
        if (end == WaitFinished) ReleaseJob(job);
        else if (job) CloseHandle(job);
        BuildJob = nullptr;
        CloseHandle(process.hProcess);
        BuildProcess = nullptr;
        if (end == WaitQuit) {
            CloseHandle(output);
            if (ownInput) CloseHandle(input);
            BuildCancelRequested = 0;
            PostQuitMessage(0);
            return;
        }
    }
    if (ownInput) CloseHandle(input);
    if (output) CloseHandle(output);

    const std::wstring text = BuildPanelText(ReadBuildOutputForPanel(outputPath), BuildCancelRequested != 0,
                                             Localized(GeneralMessages, MessageBuildWithoutOutput),
                                             Localized(GeneralMessages, MessageBuildCancelled));
    ShowBuildOutput(text);
    BuildCancelRequested = 0;
}
