// Find all over open editors and find in files over the opened folder.
#include <windows.h>

#include <Scintilla.h>

#include <utility>

#include "documents/encoding.h"
#include "documents/open_save.h"
#include "documents/tabs.h"
#include "search/find_all.h"
#include "search/find_panel.h"
#include "search/find_replace.h"
#include "search/results_list.h"
#include "search/text_regex.h"
#include "ui/side_bar.h"
#include "ui/themes.h"
#include "base/paths.h"

namespace {

intptr_t Sci(HWND editor, UINT message, WPARAM w = 0, LPARAM l = 0) {
    return static_cast<intptr_t>(SendMessageW(editor, message, w, l));
}

// UTF-16 units of UTF-8 bytes, so open-tab columns count the same way as folder columns.
int Utf16Units(const std::string& bytes) {
    if (bytes.empty()) return 0;
    return MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
}

bool Full() { return FindHits.size() >= FindHitLimit; }

std::wstring FolderChild(const std::wstring& folder, const wchar_t* name) {
    std::wstring path = folder;
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path += L'\\';
    return path + name;
}

// Volume and file index of a folder, so a folder reached twice (through a link the walk did
// not recognise as one) is searched once.
bool FolderIdentity(const std::wstring& folder, std::pair<uint64_t, uint64_t>* id) {
    HANDLE h = CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    if (!ok) return false;
    id->first = info.dwVolumeSerialNumber;
    id->second = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

// The size a file has now; false when it cannot be opened.
bool ProbeFileSize(const std::wstring& path, uint64_t* size) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER value{};
    const bool sized = GetFileSizeEx(file, &value) != 0;
    CloseHandle(file);
    *size = static_cast<uint64_t>(value.QuadPart);
    return sized;
}

// Searches a file already known to be at most 2 MiB (a file that grew since is read only up
// to what ReadWholeFile takes; the limit keeps its meaning because the walk sized it).
void SearchFileText(const std::wstring& path, const std::wstring& query, int flags, TextRegex* regex) {
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    if (bytes.empty() || bytes.size() > FindFileSizeLimit) return;
    const std::wstring title = PathLeafName(path);
    auto add = [&](int line, std::wstring_view lineText, int column, int length) {
        FindHit hit;
        hit.Path = path;
        hit.Title = title;
        hit.Line = line;
        ResultLineExcerpt kept = ExcerptForResultRow(lineText, column, length);
        hit.Column = kept.Column;
        hit.Length = kept.Length;
        hit.LineText = std::move(kept.Text);
        FindHits.push_back(std::move(hit));
        return !Full();
    };
    // UTF-8 files are searched as bytes where the query allows, decoding only candidate lines.
    const uint8_t* b = bytes.data();
    const size_t n = bytes.size();
    const bool utf16 = n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF));
    if (!utf16) {
        const size_t skip = (n > 2 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) ? 3 : 0;
        int valid = 0;
        ScanUtf8AndLineEnds(b + skip, n - skip, &valid, nullptr, nullptr, nullptr);
        if (valid && MatchUtf8Lines(std::string_view(reinterpret_cast<const char*>(b) + skip, n - skip), query, flags,
                                    regex, add))
            return;
    }
    const std::wstring text = DecodeBytesToText(bytes, nullptr, nullptr);
    if (text.empty()) return;
    MatchTextLines(text, query, flags, regex, add);
}

TextRegexPtr CompileForFiles(const std::wstring& query, int flags) {
    if (!(flags & SCFIND_REGEXP)) return nullptr;
    return CompileTextRegex(query, !(flags & SCFIND_MATCHCASE));
}

// Appends one open-tab hit unless the previous hit is on the same line of the same document;
// false once the list is full.
bool AddOpenTabHit(int tabIndex, HWND editor, intptr_t start, int line, std::wstring lineText, intptr_t end) {
    const intptr_t lineStart = Sci(editor, SCI_POSITIONFROMLINE, line - 1);
    if (FindHits.empty() || FindHits.back().Line != line || FindHits.back().Editor != editor) {
        const DocumentTab& tab = DocumentTabs[static_cast<size_t>(tabIndex)];
        FindHit hit;
        hit.Path = tab.Path;
        hit.Title = tab.Title;
        hit.Editor = editor;
        hit.Tab = tabIndex;
        hit.Line = line;
        hit.Start = start;
        hit.End = end;
        ResultLineExcerpt kept = ExcerptForResultRow(lineText, Utf16Units(GetEditorRangeUtf8(editor, lineStart, start)),
                                                     Utf16Units(GetEditorRangeUtf8(editor, start, end)));
        hit.Column = kept.Column;
        hit.Length = kept.Length;
        hit.LineText = std::move(kept.Text);
        FindHits.push_back(std::move(hit));
    }
    return !Full();
}

}  // namespace

void CollectFindAllHitsInTab(int tabIndex, const std::string& needle, int flags, bool cap) {
    if (tabIndex < 0 || tabIndex >= static_cast<int>(DocumentTabs.size()) || needle.empty()) return;
    const DocumentTab& tab = DocumentTabs[static_cast<size_t>(tabIndex)];
    HWND editor = tab.Editor;
    if (!editor || tab.Hex.Shown) return;
    intptr_t limit = Sci(editor, SCI_GETLENGTH);
    if (limit <= 0) return;
    if (cap && limit > FindAllTabByteCap) limit = FindAllTabByteCap;
    intptr_t position = 0;
    while (position < limit) {
        const intptr_t hit = SearchInTarget(editor, needle.c_str(), position, limit, flags);
        if (hit < 0) break;
        const intptr_t end = Sci(editor, SCI_GETTARGETEND);
        const intptr_t line = Sci(editor, SCI_LINEFROMPOSITION, static_cast<WPARAM>(hit));
        const std::string text = GetEditorRangeUtf8(editor, Sci(editor, SCI_POSITIONFROMLINE, line),
                                                    Sci(editor, SCI_GETLINEENDPOSITION, line));
        if (!AddOpenTabHit(tabIndex, editor, hit, static_cast<int>(line) + 1,
                           Utf8BytesToUtf16(text.data(), text.size()), end))
            break;
        // Only a line's first match is listed: go on from the next line (or past a match that
        // ran into it), which also steps over empty matches.
        const intptr_t lineCount = Sci(editor, SCI_GETLINECOUNT);
        const intptr_t nextLine = line + 1 < lineCount ? Sci(editor, SCI_POSITIONFROMLINE, line + 1) : limit;
        position = end > nextLine ? end : nextLine;
    }
}

void FindInFile(const std::wstring& path, const std::wstring& query, int flags) {
    TextRegexPtr regex = CompileForFiles(query, flags);
    if ((flags & SCFIND_REGEXP) && !regex) return;
    uint64_t size = 0;
    if (!ProbeFileSize(path, &size) || size > FindFileSizeLimit) return;
    SearchFileText(path, query, flags, regex.get());
}

void FindInFolder(const std::wstring& query, int flags, const std::set<std::wstring>& openPaths) {
    if (OpenedFolder.empty()) return;
    // The expression is compiled once per run; one that does not compile finds nothing.
    TextRegexPtr regex = CompileForFiles(query, flags);
    if ((flags & SCFIND_REGEXP) && !regex) return;
    std::vector<std::wstring> stack{OpenedFolder};
    std::set<std::pair<uint64_t, uint64_t>> visited;
    int files = 0;
    uint64_t bytes = 0;
    while (!stack.empty()) {
        if (Full() || files >= FindFolderFileLimit || bytes >= FindFolderByteLimit) break;
        const std::wstring folder = std::move(stack.back());
        stack.pop_back();
        std::pair<uint64_t, uint64_t> id;
        if (FolderIdentity(folder, &id) && !visited.insert(id).second) continue;
        WIN32_FIND_DATAW data{};
        HANDLE find = FindFirstFileW(FolderChild(folder, L"*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            const wchar_t* name = data.cFileName;
            if (wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0) continue;
            const std::wstring path = FolderChild(folder, name);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // Junctions and folder links are not followed: they can lead back up the tree.
                if (name[0] != L'.' && !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) stack.push_back(path);
                continue;
            }
            ++files;
            const uint64_t size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
            bytes += size;
            if (size > FindFileSizeLimit || openPaths.count(FoldPathKey(path))) continue;
            SearchFileText(path, query, flags, regex.get());
            if (Full()) break;
        } while (files < FindFolderFileLimit && FindNextFileW(find, &data));
        FindClose(find);
    }
}

void RunFindAll() {
    std::vector<FindGroup> oldGroups = std::move(FindGroups);
    FindGroups.clear();
    FindHits.clear();
    FindHits.reserve(FindHitLimit);
    ResetResultListSelectionAndScroll();

    wchar_t text[256] = {};
    if (FindEdit) GetWindowTextW(FindEdit, text, 256);
    const std::wstring query = text;
    if (ActiveTab() && FindPanelVisible && !query.empty()) {
        const std::string needle = Utf16ToUtf8(query);
        const int flags = CurrentSearchFlags();
        if (FindAllOpenFiles) {
            CompletePendingTabs();  // a tab restored behind the others has its text only then
            std::set<std::wstring> openPaths;
            for (const DocumentTab& tab : DocumentTabs) {
                if (!tab.Path.empty()) openPaths.insert(FoldPathKey(tab.Path));
            }
            for (int i = 0; i < static_cast<int>(DocumentTabs.size()) && !Full(); ++i)
                CollectFindAllHitsInTab(i, needle, flags, true);
            if (!OpenedFolder.empty() && !Full()) FindInFolder(query, flags, openPaths);
        } else {
            CollectFindAllHitsInTab(ActiveTabIndex, needle, flags, false);
        }
        FindGroups = GroupFindHits(FindHits, oldGroups);
    }
    BuildResultRows();
    MeasureResultTextWidth();
    if (ResultListWindow) InvalidateRect(ResultListWindow, nullptr, FALSE);
}
