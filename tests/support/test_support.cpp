/*
 * Gives the test programs their common helpers: files and folders, clipboard, keys, screenshots
 * and folder links, all through the Win32 API. MakeTempFolder records each folder it makes in one
 * list guarded by a mutex, and RemoveTempFolders deletes that list's trees. Test code therefore
 * calls RemoveTempFolders once, after the last test has finished with its folders. The remaining
 * helpers share no state and may be called in any order.
 */
#include "test_support.h"
#include "base/paths.h"
#include "base/threads.h"
#include "ui/gdiplus_include.h"
#include <atomic>
#include <mutex>

std::wstring ArtifactsFolder() {
    wchar_t buffer[MAX_PATH * 2] = {};
    // The call returns the length without its NUL when the value fits, the size it would need when
    // it does not, and 0 when the variable is unset. Only the first case uses the value; the other
    // two fall back to the temp folder.
    DWORD n = GetEnvironmentVariableW(L"TARVELO_ARTIFACTS", buffer, MAX_PATH * 2);
    std::wstring folder;
    if (n > 0 && n < MAX_PATH * 2) {
        folder = buffer;
    } else {
        GetTempPathW(MAX_PATH * 2, buffer);
        folder = std::wstring(buffer) + L"tarvelo-artifacts";
    }
    // An already existing folder makes this call fail harmlessly, so every call returns the same
    // usable path.
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

namespace {
// Test files reach gigabytes (sparse and 100 MiB files); left behind, they fill the disk run by run.
std::vector<std::wstring>& TempFolders() {
    // Function-local statics are built on first use, so MakeTempFolder works even when it is
    // called while other statics are still being initialised.
    static std::vector<std::wstring> folders;
    return folders;
}
std::mutex& TempFoldersLock() {
    static std::mutex lock;
    return lock;
}

void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            // Literal, so files named like devices or ending in a dot or a blank go too.
            std::wstring path = LongPathForm(folder + L"\\" + name);
            // A directory that is a reparse point, such as a link from MakeFolderLink, is removed
            // as an entry and not entered. Deleting the tree therefore never reaches into the
            // link's target.
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                RemoveTree(path);
            } else {
                // The read-only attribute would make DeleteFileW fail, so it is cleared first. A
                // directory link refuses DeleteFileW and is then removed with RemoveDirectoryW.
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (!DeleteFileW(path.c_str())) RemoveDirectoryW(path.c_str());
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    // This succeeds only once every entry is gone, so a file that is still open keeps its folder
    // too.
    RemoveDirectoryW(folder.c_str());
}
}  // namespace

void RemoveTempFolders() {
    // The lock keeps a MakeTempFolder on another thread from adding to the list while it is walked
    // and cleared.
    std::lock_guard<std::mutex> lock(TempFoldersLock());
    for (const std::wstring& folder : TempFolders()) RemoveTree(folder);
    TempFolders().clear();
}

std::wstring MakeTempFolder(const std::wstring& tag) {
    static std::atomic<int> counter{0};
    wchar_t temp[MAX_PATH * 2] = {};
    GetTempPathW(MAX_PATH * 2, temp);
    for (;;) {
        // The first call with tag "test" in process 4120 gives "<temp>tv-test-4120-0", and the
        // counter makes each later name differ.
        std::wstring folder = std::wstring(temp) + L"tv-" + tag + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(counter++);
        if (CreateDirectoryW(folder.c_str(), nullptr)) {
            std::lock_guard<std::mutex> lock(TempFoldersLock());
            TempFolders().push_back(folder);
            return folder;
        }
        // A name that already exists moves on to the next counter value. Any other failure returns
        // the path uncreated and unrecorded.
        if (GetLastError() != ERROR_ALREADY_EXISTS) return folder;
    }
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    // CREATE_ALWAYS truncates an existing file, so empty bytes leave an empty file. Every failure
    // is silent.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    if (!bytes.empty()) WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::string ReadFileBytes(const std::wstring& path) {
    // Sharing every access lets a file be read while the program still has it open. A missing file
    // reads as empty, the same as an empty file.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty()) ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    // The string is trimmed to what was actually read, so a short read never leaves NUL padding.
    bytes.resize(read);
    return bytes;
}

// Folders count as existing too.
bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

static bool PngEncoderClsid(CLSID* clsid) {
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    if (size == 0) return false;
    std::vector<BYTE> buffer(size);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    // The codec records and the strings they point to share the one buffer, so the buffer must be
    // sized by the byte count and not by count alone.
    Gdiplus::GetImageEncoders(count, size, encoders);
    for (UINT i = 0; i < count; ++i) {
        if (wcscmp(encoders[i].MimeType, L"image/png") == 0) {
            *clsid = encoders[i].Clsid;
            return true;
        }
    }
    return false;
}

bool SaveScreenshotPng(HWND window, const std::wstring& path) {
    RECT r{};
    // GetWindowRect gives screen coordinates, which BitBlt below uses directly as the source
    // position on the screen DC.
    if (window) GetWindowRect(window, &r);
    else r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return false;
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    // The bitmap is selected out of the memory DC before GDI+ reads it.
    SelectObject(memory, old);
    bool ok = false;
    {
        Gdiplus::Bitmap image(bitmap, nullptr);
        CLSID clsid;
        ok = PngEncoderClsid(&clsid) && image.Save(path.c_str(), &clsid, nullptr) == Gdiplus::Ok;
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    Gdiplus::GdiplusShutdown(token);
    return ok;
}

void PumpMessagesFor(DWORD milliseconds) {
    // Unsigned subtraction keeps the elapsed time right even when the tick count wraps. The body
    // runs at least once, even for 0 ms, and each round may overshoot by the 5 ms sleep.
    DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    } while (GetTickCount() - start < milliseconds);
}

bool PutOnClipboard(HWND owner, const std::wstring& text) {
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    // The size includes the terminating NUL, which CF_UNICODETEXT needs. The clipboard owns the
    // memory only once SetClipboardData succeeds; otherwise it is freed here.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    const bool put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (!put) GlobalFree(memory);
    CloseClipboard();
    return put;
}

std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t* p = static_cast<const wchar_t*>(GlobalLock(data))) {
            // Copying through the pointer stops at the first NUL.
            text = p;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

std::string Narrow(const std::wstring& text) {
    if (text.empty()) return {};
    // The first call only measures, and the second fills a string of exactly that size.
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), out.data(), n, nullptr, nullptr);
    return out;
}

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        // Byte 0xA9 gives digits[10] and digits[9], so it appears as "A9 " with its trailing
        // blank.
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
    }
    return out;
}

// exchange installs the new limit and keeps the old one in a single step. The destructor puts the
// old one back, so nested limits unwind in reverse order.
ThreadStartLimit::ThreadStartLimit(int allowed) : Previous(ThreadStartsAllowed.exchange(allowed)) {}
ThreadStartLimit::~ThreadStartLimit() { ThreadStartsAllowed = Previous; }

bool MakeFolderLink(const std::wstring& link, const std::wstring& target) {
    if (CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY)) {
        const DWORD attributes = GetFileAttributesW(link.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
        // A link that does not resolve as a directory is removed, whichever kind of entry it
        // became, before the fallback is tried.
        RemoveDirectoryW(link.c_str());
        DeleteFileW(link.c_str());
    }
    // Wine runs host programs: let the host make the link.
    using UnixName = char* (*)(const wchar_t*);
    auto toUnix = reinterpret_cast<UnixName>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name"));
    if (!toUnix) return false;
    char* unixLink = toUnix(link.c_str());
    char* unixTarget = toUnix(target.c_str());
    if (!unixLink || !unixTarget) return false;
    std::string command = std::string("ln -s \"") + unixTarget + "\" \"" + unixLink + "\"";
    // The host names come from the process heap and are freed as soon as the command has been
    // built.
    HeapFree(GetProcessHeap(), 0, unixLink);
    HeapFree(GetProcessHeap(), 0, unixTarget);
    std::wstring wide(command.begin(), command.end());
    STARTUPINFOW si{sizeof(si)};
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(L"Z:\\bin\\ln", wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // The host program is not a Wine process: its handle does not say when it ends.
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    // The link is polled for up to 100 rounds of 50 ms, about five seconds, after the wait of up
    // to ten seconds above.
    for (int i = 0; i < 100 && attributes == INVALID_FILE_ATTRIBUTES; ++i) {
        attributes = GetFileAttributesW(link.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) Sleep(50);
    }
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

MappedFile::MappedFile(const std::wstring& path) {
    File = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
    // Each step runs only if the one before it succeeded, so Held is false whenever any of them
    // failed.
    if (File != INVALID_HANDLE_VALUE) Mapping = CreateFileMappingW(File, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (Mapping) View = MapViewOfFile(Mapping, FILE_MAP_READ, 0, 0, 0);
}

MappedFile::~MappedFile() {
    // Releases happen in the reverse order of creation: view, then mapping, then file.
    if (View) UnmapViewOfFile(View);
    if (Mapping) CloseHandle(Mapping);
    if (File != INVALID_HANDLE_VALUE) CloseHandle(File);
}

void PressKeyWith(HWND window, int vk, bool ctrl, bool shift) {
    BYTE state[256] = {};
    if (ctrl) state[VK_CONTROL] = state[VK_LCONTROL] = 0x80;
    if (shift) state[VK_SHIFT] = state[VK_LSHIFT] = 0x80;
    SetKeyboardState(state);
    SendMessageW(window, WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
    // The lParam values give a repeat count of one and, on the release, the previous-down and
    // transition bits that a real key-up carries.
    SendMessageW(window, WM_KEYUP, static_cast<WPARAM>(vk), static_cast<LPARAM>(0xC0000001));
    BYTE released[256] = {};
    // Clearing the state afterwards stops Ctrl or Shift from staying held for later keys.
    SetKeyboardState(released);
}
