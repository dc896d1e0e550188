// The open, save and folder dialogs, and showing a file in the system's file browser.
#include "documents/open_save.h"

#include <commdlg.h>

#include "base/modal.h"
#include "base/paths.h"
#include "documents/document_events.h"

namespace {
constexpr DWORD PathBufferLength = 260;
// Filter pairs, each text ended by a NUL, the list by a second NUL.
const wchar_t OpenFilter[] =
    L"All Files\0*.*\0Text\0*.txt\0Source\0*.c;*.cpp;*.h;*.hpp;*.cs;*.py;*.js;*.ts;*.json;*.html;*.css;*.md;*.xml\0";
const wchar_t SaveFilter[] = L"All Files\0*.*\0";
}  // namespace

namespace {

// Runs the open or save dialog over one path buffer; empty when cancelled.
std::wstring RunFileDialog(bool save, const wchar_t* filter, DWORD flags, const std::wstring& initialName,
                           const wchar_t* defaultExtension = nullptr) {
    wchar_t buffer[PathBufferLength] = {};
    initialName.copy(buffer, PathBufferLength - 1);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = DocumentOwnerWindow();
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer;
    dialog.nMaxFile = PathBufferLength;
    dialog.Flags = flags;
    dialog.lpstrDefExt = defaultExtension;
    if (!(save ? Modal().SaveFileDialog(&dialog) : Modal().OpenFileDialog(&dialog))) return std::wstring();
    buffer[PathBufferLength - 1] = L'\0';
    return buffer;
}

}  // namespace

std::wstring ChooseFileToOpen() {
    return RunFileDialog(false, OpenFilter, OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, std::wstring());
}

std::wstring ChooseFileToSave(const std::wstring& initialName, const wchar_t* defaultExtension) {
    // The dialog's own question about replacing a file would look at the name as the plain form
    // reads it: a device for "nul.txt", another file for "notes." So the question is asked here,
    // about the file the save will really replace.
    const std::wstring chosen = RunFileDialog(true, SaveFilter, OFN_EXPLORER | OFN_PATHMUSTEXIST,
                                              PlainPathForm(initialName), defaultExtension);
    if (chosen.empty()) return chosen;
    const std::wstring path = ProgramPath(chosen);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return path;
    const std::wstring question = FillPlaceholder(Localized(ReplaceFileQuestionText, 0), PlainPathForm(path));
    if (ShowMessageBox(DocumentOwnerWindow(), question, L"Tarvelo", MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return std::wstring();
    return path;
}

std::wstring ChooseNewFileName(const std::wstring& currentPath) {
    return RunFileDialog(true, SaveFilter, OFN_EXPLORER | OFN_PATHMUSTEXIST, PlainPathForm(currentPath));
}

std::wstring ChooseFolder() { return Modal().BrowseForFolder(DocumentOwnerWindow(), Localized(ChooseFolderPrompt, 0)); }

std::wstring GetDirectoryPart(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

void RevealInExplorer(const std::wstring& path) {
    if (path.empty()) return;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        std::wstring target = path;
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const size_t slash = path.find_last_of(L"\\/");
            if (slash != std::wstring::npos) target = path.substr(0, slash);
        }
        Modal().ShellOpen(DocumentOwnerWindow(), L"explore", target, L"");
        return;
    }
    Modal().ShellOpen(DocumentOwnerWindow(), L"open", L"explorer.exe", L"/select,\"" + path + L"\"");
}
