// What a second instance sends and what the running window reads back: the OpenFilesMessage
// block, command-line filtering and relative paths.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "base/paths.h"
#include "ui/main_window.h"

#include <cstring>

namespace {

// Passes the string's units with a byte count given apart from them, so a case can claim fewer
// bytes than the string holds, or an odd number; the count is in bytes, two per wchar_t unit.
std::vector<std::wstring> Parse(ULONG_PTR tag, const std::wstring& units, size_t byteCount) {
    return ParseOpenFilesPayload(tag, units.data(), byteCount);
}

}  // namespace

TEST(OpenFilesPayload, ReadsOnlyWellFormedStringsInsideTheBlock) {
    using V = std::vector<std::wstring>;
    // The explicit length 20 takes in the literal's own terminator: 8 units, NUL, 8 units, NUL,
    // NUL make 19, plus the terminator, so the block is 40 bytes and ends in three NULs.
    const std::wstring two = std::wstring(L"C:\\a.txt\0C:\\b.txt\0\0", 20);
    struct Case {
        const char* name;
        ULONG_PTR tag;
        std::wstring units;
        size_t bytes;
        V expected;
    } cases[] = {
        {"as sent: two paths and the final NUL", OpenFilesMessageTag, two, two.size() * 2, V{L"C:\\a.txt", L"C:\\b.txt"}},
        {"empty string between paths is skipped", OpenFilesMessageTag, std::wstring(L"C:\\a\0\0C:\\b\0\0", 12), 24,
         V{L"C:\\a", L"C:\\b"}},
        {"odd byte count: the half unit is ignored", OpenFilesMessageTag, std::wstring(L"C:\\a\0\0", 6), 13, V{L"C:\\a"}},
        {"last string without its NUL is dropped", OpenFilesMessageTag, std::wstring(L"C:\\a\0C:\\bcd", 11), 22,
         V{L"C:\\a"}},
        {"byte count cuts a path short: dropped", OpenFilesMessageTag, std::wstring(L"C:\\long\0", 8), 8, V{}},
        {"wrong tag", 0x1234, two, two.size() * 2, V{}},
        {"fewer than two bytes", OpenFilesMessageTag, two, 1, V{}},
        {"empty block", OpenFilesMessageTag, two, 0, V{}},
        {"only NULs", OpenFilesMessageTag, std::wstring(L"\0\0", 2), 4, V{}},
    };
    for (const Case& c : cases) EXPECT_EQ(Parse(c.tag, c.units, c.bytes), c.expected) << c.name;
    // A null data pointer with a nonzero byte count is expected to give no paths rather than be
    // read.
    EXPECT_TRUE(ParseOpenFilesPayload(OpenFilesMessageTag, nullptr, 10).empty()) << "null data";
}

TEST(OpenFilesPayload, ParserNeverReadsPastTheByteCount) {
    // A block at the very end of a committed page: reading one unit further would fault.
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    auto* pages = static_cast<unsigned char*>(
        VirtualAlloc(nullptr, info.dwPageSize * 2, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(pages, nullptr);
    DWORD old = 0;
    // Only the first page stays readable, so the first byte past the block lies on a no-access
    // page.
    VirtualProtect(pages + info.dwPageSize, info.dwPageSize, PAGE_NOACCESS, &old);
    const wchar_t tail[] = L"C:\\x";  // no NUL inside the block
    size_t bytes = 4 * sizeof(wchar_t);
    // The block's four units, without their NUL, end exactly at the page boundary; a parser that
    // scanned on for a terminator would fault and crash the test rather than fail it.
    unsigned char* start = pages + info.dwPageSize - bytes;
    std::memcpy(start, tail, bytes);
    // Empty because the only string has no NUL within the byte count, as in the
    // dropped-last-string case above.
    EXPECT_TRUE(ParseOpenFilesPayload(OpenFilesMessageTag, start, bytes).empty());
    VirtualFree(pages, 0, MEM_RELEASE);
}

TEST(OpenFilesPayload, WhatTheSenderBuildsTheReceiverReadsBack) {
    std::vector<std::wstring> paths{L"C:\\one.txt", L"D:\\two words\\two.cpp"};
    std::wstring payload = BuildOpenFilesPayload(paths);
    // One NUL follows each path: 10 + 20 + 2 gives 32 units, and with c_str's terminator counted
    // the receiver gets 66 bytes ending in two NULs.
    EXPECT_EQ(payload.size(), paths[0].size() + paths[1].size() + 2);
    // The sender counts the string's own final NUL too.
    EXPECT_EQ(ParseOpenFilesPayload(OpenFilesMessageTag, payload.c_str(), (payload.size() + 1) * 2), paths);
    EXPECT_TRUE(BuildOpenFilesPayload({}).empty());
}

TEST(CommandLineFiles, SwitchesAreSkippedAndRelativePathsResolveAgainstTheFolder) {
    // The first argument is the program itself and is not in the result; arguments starting with /
    // or -, and the empty one, are dropped too.
    std::vector<std::wstring> args{L"C:\\app\\tarvelo.exe", L"a.txt", L"/b.txt", L"-c", L"sub\\d.cpp",
                                   L"..\\up.txt", L"E:\\abs\\e.txt", L""};
    std::vector<std::wstring> expected{L"C:\\work\\a.txt", L"C:\\work\\sub\\d.cpp", L"C:\\up.txt", L"E:\\abs\\e.txt"};
    EXPECT_EQ(FileArgumentsFromCommandLine(args, L"C:\\work"), expected);
    // A trailing backslash on the folder gives the same paths, with no doubled separator.
    EXPECT_EQ(FileArgumentsFromCommandLine(args, L"C:\\work\\"), expected);
    EXPECT_TRUE(IsSwitchArgument(L"-x"));
    EXPECT_TRUE(IsSwitchArgument(L"/x"));
    EXPECT_FALSE(IsSwitchArgument(L"x-"));
    EXPECT_FALSE(IsSwitchArgument(L""));
    // A path rooted without a drive takes only the folder's drive.
    EXPECT_EQ(FileArgumentsFromCommandLine({L"x.exe", L"\\root.txt"}, L"D:\\deep\\folder"), std::vector<std::wstring>{L"D:\\root.txt"});
    // A file named like a device is reached as a file, not as the device.
    EXPECT_EQ(FileArgumentsFromCommandLine({L"x.exe", L"nul.txt"}, L"C:\\work"),
              std::vector<std::wstring>{L"\\\\?\\C:\\work\\nul.txt"});
}

TEST(MainWindowKeys, RouteAfterTheBuiltinTable) {
    struct Case {
        const char* name;
        // Going by the case names, the second field is set only for Alt+F4, the third for Ctrl and
        // the fourth for Shift; a last field of 0, the no-tab case, sends even a letter to the
        // default.
        MainKeyInput in;
        int expected;
    } cases[] = {
        {"Alt+F4 to the default", {VK_F4, 1, 0, 0, 0, 1}, MainKeyDefault},
        {"Ctrl shortcut", {'S', 0, 1, 0, 1, 1}, MainKeyCtrlShortcut},
        {"F1 opens the home page", {VK_F1, 0, 0, 0, 0, 1}, MainKeyHomePage},
        {"F3 finds next", {VK_F3, 0, 0, 0, 0, 1}, MainKeyFindNext},
        {"Shift+F3 finds previous", {VK_F3, 0, 0, 1, 0, 1}, MainKeyFindPrevious},
        {"Ctrl+F3 goes to the editor", {VK_F3, 0, 1, 0, 0, 1}, MainKeyForward},
        {"Ctrl+Shift+F3 goes to the editor", {VK_F3, 0, 1, 1, 0, 1}, MainKeyForward},
        {"F11 full screen", {VK_F11, 0, 0, 0, 0, 1}, MainKeyFullScreen},
        {"Ctrl+F11 as F11", {VK_F11, 0, 1, 0, 0, 1}, MainKeyFullScreen},
        {"Shift+F11 distraction-free", {VK_F11, 0, 0, 1, 0, 1}, MainKeyDistractionFree},
        {"Escape runs the chain", {VK_ESCAPE, 0, 0, 0, 0, 1}, MainKeyEscape},
        {"a letter goes to the editor", {'A', 0, 0, 0, 0, 1}, MainKeyForward},
        {"no tab: the default", {'A', 0, 0, 0, 0, 0}, MainKeyDefault},
    };
    for (const Case& c : cases) EXPECT_EQ(RouteMainWindowKey(c.in), c.expected) << c.name;
}

TEST(MainWindowHitTest, CaptionBandButtonsAndResizeEdges) {
    // A 1000 by 700 window: points 2 px from an edge fall in its resize border, and points at y 10
    // fall in the caption band.
    const int r = 1000, b = 700;
    EXPECT_EQ(MainWindowHitTestAt(500, 10, r, b, false, false), HTCAPTION);
    // With the fifth argument set, the caption-band point at x 990 is client area instead of
    // caption.
    EXPECT_EQ(MainWindowHitTestAt(990, 10, r, b, true, false), HTCLIENT);
    EXPECT_EQ(MainWindowHitTestAt(2, 300, r, b, false, false), HTLEFT);
    EXPECT_EQ(MainWindowHitTestAt(2, 698, r, b, false, false), HTBOTTOMLEFT);
    EXPECT_EQ(MainWindowHitTestAt(998, 300, r, b, false, false), HTRIGHT);
    EXPECT_EQ(MainWindowHitTestAt(998, 698, r, b, false, false), HTBOTTOMRIGHT);
    EXPECT_EQ(MainWindowHitTestAt(500, 698, r, b, false, false), HTBOTTOM);
    EXPECT_EQ(MainWindowHitTestAt(500, 300, r, b, false, false), HTCLIENT);
    // The last argument marks a maximised window: edge and caption points then all report
    // HTCLIENT.
    EXPECT_EQ(MainWindowHitTestAt(2, 698, r, b, false, true), HTCLIENT) << "no resize edges when maximised";
    EXPECT_EQ(MainWindowHitTestAt(500, 10, r, b, false, true), HTCLIENT) << "a maximised title strip drags nothing";
    EXPECT_EQ(MainWindowHitTestAt(990, 10, r, b, true, true), HTCLIENT);
}
