// Shared by the unit, window and end-to-end test programs.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

// Folder for screenshots and other test artefacts (TARVELO_ARTIFACTS, else the temp folder).
std::wstring ArtifactsFolder();
// A new empty folder under the temp folder, unique per call; removed with its contents by
// RemoveTempFolders when the test program ends.
std::wstring MakeTempFolder(const std::wstring& tag);
// Deletes every folder MakeTempFolder made (best effort: files still open stay).
void RemoveTempFolders();
void WriteFileBytes(const std::wstring& path, const std::string& bytes);
std::string ReadFileBytes(const std::wstring& path);
bool FileExists(const std::wstring& path);
// A key pressed and let go with Ctrl and Shift held or not, as the user presses it (the keyboard
// state says so while the window handles the key).
void PressKeyWith(HWND window, int vk, bool ctrl, bool shift);
// A directory symbolic link at link naming target (under Wine made by the host, as Wine's own
// links do not resolve); false when this system cannot make one.
bool MakeFolderLink(const std::wstring& link, const std::wstring& target);
// Saves the screen area of a window (whole screen when null) as a PNG file.
bool SaveScreenshotPng(HWND window, const std::wstring& path);
// Dispatches pending messages of this thread for about the given time.
void PumpMessagesFor(DWORD milliseconds);
// The clipboard's text as a paste sees it: up to its first NUL (empty when it holds none).
std::wstring ClipboardText();
// Puts text on the clipboard as a copy in another program would; false when it is not open to us.
bool PutOnClipboard(HWND owner, const std::wstring& text);
// Bytes as upper-case hex pairs separated by blanks, for assertion messages.
std::string Hex(const std::string& bytes);
// Wide string to UTF-8 for assertion messages.
std::string Narrow(const std::wstring& text);

// Holds a file mapped while it lives, so that no save can replace or delete it.
class MappedFile {
public:
    explicit MappedFile(const std::wstring& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    // Whether the file is mapped; false when it could not be opened.
    bool Held() const { return View != nullptr; }

private:
    HANDLE File = INVALID_HANDLE_VALUE, Mapping = nullptr;
    const void* View = nullptr;
};

// Lets only `allowed` more threads start (none for 0) through TryStartThread while it lives.
class ThreadStartLimit {
public:
    explicit ThreadStartLimit(int allowed);
    ~ThreadStartLimit();
    ThreadStartLimit(const ThreadStartLimit&) = delete;
    ThreadStartLimit& operator=(const ThreadStartLimit&) = delete;

private:
    int Previous;
};
