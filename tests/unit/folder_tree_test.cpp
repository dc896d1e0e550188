// The side bar's folder tree rows and scroll arithmetic.
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "ui/side_bar.h"
#include "base/paths.h"

namespace {

// Name, depth and kind of a row, for compact expectations: "+" folder, "#" header, "-" file.
std::vector<std::wstring> Describe(const std::vector<FolderNode>& rows) {
    std::vector<std::wstring> out;
    for (const FolderNode& n : rows)
        out.push_back(std::wstring(n.Depth * 2, L' ') + (n.IsHeader ? L"#" : n.IsFolder ? L"+" : L"-") + n.Name);
    return out;
}

class FolderTree : public testing::Test {
protected:
    void SetUp() override {
        Root = MakeTempFolder(L"tree");
        CreateDirectoryW((Root + L"\\src").c_str(), nullptr);
        CreateDirectoryW((Root + L"\\src\\lib").c_str(), nullptr);
        CreateDirectoryW((Root + L"\\Docs").c_str(), nullptr);
        for (const wchar_t* file : {L"\\b.txt", L"\\A.txt", L"\\.hidden", L"\\src\\main.c", L"\\src\\lib\\x.h"})
            WriteFileBytes(Root + file, "x");
    }
    std::wstring Root;
};

}  // namespace

TEST_F(FolderTree, RowsFollowTheOpenedFolderAndTheExpansionState) {
    const std::wstring src = Root + L"\\src", lib = Root + L"\\src\\lib";
    const std::wstring leaf = PathLeafName(Root);
    struct Case {
        const char* Name;
        std::wstring Opened;
        std::set<std::wstring> Expanded;
        std::vector<std::wstring> Rows;
    } cases[] = {
        {"no folder: the header alone", L"", {Root}, {L"#Folders"}},
        {"collapsed root", Root, {}, {L"#Folders", L"+" + leaf}},
        // Folders first, then files; ordinal order (upper case first); dot files are listed.
        {"expanded root", Root, {Root},
         {L"#Folders", L"+" + leaf, L"  +Docs", L"  +src", L"  -.hidden", L"  -A.txt", L"  -b.txt"}},
        {"expanded sub-folders, depth first", Root, {Root, src, lib},
         {L"#Folders", L"+" + leaf, L"  +Docs", L"  +src", L"    +lib", L"      -x.h", L"    -main.c", L"  -.hidden",
          L"  -A.txt", L"  -b.txt"}},
        // The collapsed parent hides lib, whose own state is kept for when src opens again.
        {"collapsed parent keeps its child's state", Root, {Root, lib},
         {L"#Folders", L"+" + leaf, L"  +Docs", L"  +src", L"  -.hidden", L"  -A.txt", L"  -b.txt"}},
        {"missing folder expands to nothing", Root + L"\\gone", {Root + L"\\gone"}, {L"#Folders", L"+gone"}},
    };
    for (const Case& c : cases) {
        std::vector<FolderNode> rows = BuildFolderTree(c.Opened, c.Expanded, L"Folders");
        EXPECT_EQ(Describe(rows), c.Rows) << c.Name;
        for (const FolderNode& n : rows) {
            if (n.IsHeader) continue;
            EXPECT_EQ(n.Path.find(L"\\\\"), std::wstring::npos) << c.Name << ": " << Narrow(n.Path);
        }
    }
    std::vector<FolderNode> rows = BuildFolderTree(Root, {Root, src}, L"Folders");
    EXPECT_EQ(rows[1].Path, Root);
    EXPECT_EQ(rows[3].Path, src);
    EXPECT_EQ(rows[5].Path, src + L"\\main.c");
}

TEST(FolderTreePaths, ADriveRootGivesNoDoubleSeparator) {
    struct Case {
        std::wstring Folder, Name, Joined;
    } cases[] = {
        {L"C:\\", L"x", L"C:\\x"},
        {L"C:\\work", L"x", L"C:\\work\\x"},
        {L"C:/", L"x", L"C:/x"},
        {L"\\\\server\\share\\", L"x", L"\\\\server\\share\\x"},
    };
    for (const Case& c : cases) EXPECT_EQ(JoinFolderPath(c.Folder, c.Name), c.Joined) << Narrow(c.Folder);
    EXPECT_EQ(FolderDisplayName(L"C:\\"), L"C:\\");
    EXPECT_EQ(FolderDisplayName(L"C:\\work"), L"work");

    // The real drive: its entries are C:\name, and the root row is named after the drive.
    std::vector<FolderNode> rows = BuildFolderTree(L"C:\\", {L"C:\\"}, L"Folders");
    ASSERT_GT(rows.size(), 2u);
    EXPECT_EQ(rows[1].Name, L"C:\\");
    for (size_t i = 2; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Path, L"C:\\" + rows[i].Name);
        EXPECT_EQ(rows[i].Depth, 1);
    }
}

TEST(FolderTreeScrolling, OffsetStaysWithinTheRows) {
    struct Case {
        int Scroll, Rows, Height, Expected;
    } cases[] = {
        {0, 3, 400, 0},       // rows fit
        {100, 3, 400, 0},     // rows fit: back to the top
        {-5, 50, 400, 0},     // never negative
        {500, 50, 400, 500},  // 1100 - 400 = 700 at most
        {900, 50, 400, 700},
        {10, 50, 0, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampedFolderTreeScroll(c.Scroll, c.Rows, c.Height), c.Expected) << c.Scroll << " " << c.Rows;
}

TEST(FolderTreeScrolling, ThumbIsAtLeastTwentyPixelsAndFollowsTheOffset) {
    RECT t{};
    EXPECT_FALSE(ComputeFolderTreeThumb(10, 220, 220, 0, t));  // 220 px of rows in 220 px
    ASSERT_TRUE(ComputeFolderTreeThumb(11, 220, 220, 0, t));
    EXPECT_EQ(t.left, 210);
    EXPECT_EQ(t.right, 218);
    EXPECT_EQ(t.top, 8);

    struct Case {
        int Rows, Height, Scroll, Top, Length;
    } cases[] = {
        {100, 400, 0, 8, 69},       // (384 * 400) / 2200
        {100, 400, 900, 165, 69},   // half way: 8 + 315 / 2
        {100, 400, 1800, 323, 69},  // at the end: 8 + 384 - 69
        {10000, 400, 0, 8, 20},      // never shorter than 20
        {10000, 400, 219600, 372, 20},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ComputeFolderTreeThumb(c.Rows, 220, c.Height, c.Scroll, t));
        EXPECT_EQ(t.top, c.Top) << c.Rows << " " << c.Scroll;
        EXPECT_EQ(t.bottom - t.top, c.Length) << c.Rows;
    }
}

TEST(FolderTreeScrolling, ThumbDragMapsToTheOffsetEvenInAStripWithNoTravel) {
    // A 400 px strip with 100 rows and a 174 px thumb: travel 210 px, offsets 0..1800.
    EXPECT_EQ(FolderTreeScrollForDrag(0, 174, 100, 400), 0);
    EXPECT_EQ(FolderTreeScrollForDrag(87 + 8 + 105, 174, 100, 400), 900);
    EXPECT_EQ(FolderTreeScrollForDrag(5000, 174, 100, 400), 1800);
    // 36 px high: the 20 px thumb fills the 20 px between the margins, so there is nothing
    // to divide by; the offset must stay a valid one.
    for (int y : {-10, 0, 18, 36, 100}) {
        int scroll = FolderTreeScrollForDrag(y, 20, 100, 36);
        EXPECT_GE(scroll, 0) << y;
        EXPECT_LE(scroll, 100 * 22 - 36) << y;
    }
    EXPECT_EQ(FolderTreeScrollForDrag(10, 20, 1, 36), 0);  // rows fit
}

TEST(FolderTreeScrolling, RowUnderThePointer) {
    struct Case {
        int Y, Scroll, Rows, Row;
    } cases[] = {{0, 0, 3, 0}, {21, 0, 3, 0}, {22, 0, 3, 1}, {65, 0, 3, 2}, {66, 0, 3, -1},
                 {0, 44, 5, 2}, {-1, 0, 3, -1}, {10, 0, 0, -1}};
    for (const Case& c : cases) EXPECT_EQ(FolderTreeRowAt(c.Y, c.Scroll, c.Rows), c.Row) << c.Y << " " << c.Scroll;
}
