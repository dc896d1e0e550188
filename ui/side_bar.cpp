// Folder tree names, order and scroll arithmetic of the side bar, and its process-wide state.
#include "ui/side_bar.h"

#include <algorithm>

#include "base/paths.h"

// Holds the side bar's shared state and the arithmetic behind its folder tree: path joining and
// naming, the order of directory entries, and the mapping between pixel scroll offsets, thumb
// rectangles and rows at a fixed row height. The window code reads and writes these globals on the
// UI thread. The functions take everything as arguments and do not touch the globals.
HWND SideBarWindow = nullptr;
std::wstring OpenedFolder;
std::set<std::wstring> ExpandedFolders;
std::vector<FolderNode> FolderNodes;
int SideBarScroll = 0;
SideBarHoverState SideBarHover;
int SideBarThumbDragging = 0;

LocalizedTable<1> SideBarHeaderText = {
    {L"المجلدات"}, {L"Folder"}, {L"文件夹"}, {L"Ordner"}, {L"Folders"}, {L"Carpetas"}, {L"Dossiers"},
    {L"फ़ोल्डर"}, {L"Cartelle"}, {L"フォルダー"}, {L"폴더"}, {L"Mappen"}, {L"پوشه‌ها"}, {L"Foldery"},
    {L"Pastas"}, {L"Папки"}, {L"โฟลเดอร์"}, {L"Klasörler"}, {L"Теки"}, {L"Thư mục"},
};

std::wstring JoinFolderPath(const std::wstring& folder, const std::wstring& name) {
    // An empty folder has no last character, so it gives a leading backslash followed by the name.
    if (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) return folder + name;
    return folder + L"\\" + name;
}

std::wstring FolderDisplayName(const std::wstring& folder) {
    std::wstring leaf = PathLeafName(folder);
    return leaf.empty() ? folder : leaf;
}

void SortFolderEntries(std::vector<std::pair<std::wstring, std::wstring>>& entries) {
    // std::wstring compares wchar_t code units, which is the ordinal order wanted here.
    std::sort(entries.begin(), entries.end());
}

int ClampedFolderTreeScroll(int scroll, int rows, int clientHeight) {
    // Computed in 64 bits so a large row count cannot overflow: for 50 rows in a 440 px client the
    // most is 1100 - 440 = 660, and with 10 rows it is 0.
    long long most = std::max(0LL, (long long)rows * FolderRowHeight - clientHeight);
    return (int)std::clamp((long long)scroll, 0LL, most);
}

bool ComputeFolderTreeThumb(int rows, int clientWidth, int clientHeight, int scroll, RECT& thumb) {
    const long long content = (long long)rows * FolderRowHeight;
    const int h = clientHeight;
    if (h <= 0 || content <= h) return false;
    // The track runs from 8 px below the top to 8 px above the bottom. For 50 rows (1100 px) in
    // 440 px the thumb is max(20, 424 * 440 / 1100) = 169 px, and at scroll 330 of 660 its top is
    // 0.5 * (424 - 169) + 8 = 135.
    const int length = std::max<int>(FolderThumbMinLength, (int)((long long)(h - 16) * h / content));
    const double fraction = (double)std::clamp(scroll, 0, (int)(content - h)) / (double)(content - h);
    const int top = (int)(fraction * (h - 16 - length)) + 8;
    thumb = RECT{clientWidth - 10, top, clientWidth - 2, top + length};
    return true;
}

int FolderTreeScrollForDrag(int y, int thumbLength, int rows, int clientHeight) {
    const long long range = (long long)rows * FolderRowHeight - clientHeight;
    const int travel = clientHeight - thumbLength - 16;
    if (range <= 0 || travel <= 0) return 0;
    // The pointer is taken as the thumb's centre: with a 169 px thumb in 440 px, y = 219 gives
    // (219 - 84 - 8) / 255 = 0.498 of 660, so scroll 328.
    const double fraction = std::clamp((double)(y - thumbLength / 2 - 8) / travel, 0.0, 1.0);
    return ClampedFolderTreeScroll((int)(fraction * range), rows, clientHeight);
}

int FolderTreeRowAt(int y, int scroll, int rows) {
    long long offset = (long long)y + scroll;
    if (offset < 0) return -1;
    // With scroll 20, y = 30 falls at offset 50, which is row 2.
    long long row = offset / FolderRowHeight;
    return row < rows ? (int)row : -1;
}
