// Command-line files and their hand-over to the running instance.
#include "app/startup.h"

#include "base/paths.h"
#include "ui/main_window.h"

#include <shellapi.h>

// Only the first character decides, so an empty argument is never a switch and "a-b.txt" is not
// one either.
bool IsSwitchArgument(const std::wstring& argument) {
    return !argument.empty() && (argument[0] == L'-' || argument[0] == L'/');
}

// Index 0, the program name, is skipped, as are empty arguments and switches, and the order is
// kept. For {"app.exe", "-n", "a.txt"} the result is one path, ProgramPath("a.txt", folder).
std::vector<std::wstring> FileArgumentsFromCommandLine(const std::vector<std::wstring>& arguments,
                                                       const std::wstring& folder) {
    std::vector<std::wstring> files;
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i].empty() || IsSwitchArgument(arguments[i])) continue;
        files.push_back(ProgramPath(arguments[i], folder));
    }
    return files;
}

// For {"a", "bc"} the payload is a, NUL, b, c, NUL, which is five characters. No paths gives an
// empty string, which ForwardCommandLineToRunningInstance takes as nothing to send.
std::wstring BuildOpenFilesPayload(const std::vector<std::wstring>& paths) {
    std::wstring payload;
    for (const std::wstring& path : paths) {
        payload += path;
        payload.push_back(L'\0');
    }
    return payload;
}

std::vector<std::wstring> CurrentCommandLineArguments() {
    std::vector<std::wstring> arguments;
    int count = 0;
    // On failure the list is null and no arguments come back. The list is freed with LocalFree
    // once it is copied.
    LPWSTR* list = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!list) return arguments;
    for (int i = 0; i < count; ++i) arguments.emplace_back(list[i]);
    LocalFree(list);
    return arguments;
}

std::vector<std::wstring> CommandLineFilesToOpen() {
    wchar_t folder[32768];
    DWORD n = GetCurrentDirectoryW(32768, folder);
    // A result of 0 means the call failed, and a result not below the buffer size means the folder
    // did not fit. Either way the folder is left empty.
    std::wstring current = (n > 0 && n < 32768) ? std::wstring(folder, n) : std::wstring();
    std::vector<std::wstring> files;
    for (const std::wstring& path : FileArgumentsFromCommandLine(CurrentCommandLineArguments(), current)) {
        // A folder is left out here; a name that holds nothing goes on, to be said by the window.
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        files.push_back(path);
    }
    return files;
}

bool ForwardCommandLineToRunningInstance(HWND window) {
    if (!window) return false;
    std::wstring payload = BuildOpenFilesPayload(CommandLineFilesToOpen());
    if (payload.empty()) return true;
    COPYDATASTRUCT data{};
    data.dwData = OpenFilesMessageTag;
    // The byte count takes in the string's own final NUL. Five characters become 6 wchar_t, or 12
    // bytes, so the data ends in two NULs.
    data.cbData = static_cast<DWORD>((payload.size() + 1) * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(payload.c_str());
    DWORD_PTR answer = 0;
    // The call succeeds only if the send finishes within 2000 ms without the window hanging and
    // the window answers 1.
    LRESULT sent = SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                                       2000, &answer);
    return sent != 0 && answer == 1;
}
