// Reading a file location out of a build output line, and where the caret lands.
#include <gtest/gtest.h>

#include <climits>

#include "base/paths.h"
#include "support/test_support.h"
#include "tools/build_output.h"

TEST(BuildOutputLocation, CompilerAndInterpreterForms) {
    struct Case {
        const wchar_t* Line;
        bool Found;
        const wchar_t* Path;
        int Line0;
        int Column;
    } cases[] = {
        {L"main.cpp(12,5): error C2065", true, L"main.cpp", 11, 5},
        {L"main.cpp(12): warning", true, L"main.cpp", 11, 0},
        {L"C:\\src\\a.c:7:3: warning", true, L"C:\\src\\a.c", 6, 3},  // the drive's colon is skipped
        {L"src/util.py:40: in foo", true, L"src/util.py", 39, 0},
        {L"file.c:12:5: error", true, L"file.c", 11, 5},
        {L"  \"C:\\q d\\x.c\"(3): note", true, L"C:\\q d\\x.c", 2, 0},  // quotes and blanks go
        {L"file.c:12", false, L"", -1, 0},                             // no colon after the number
        {L"file(0)", false, L"", -1, 0},                               // line 0: neither form
        {L"file(0):3:", true, L"file(0)", 2, 0},                       // line 0 falls to the colon form
        {L"(12): x", false, L"", -1, 0},                               // no path before '('
        {L"f(): x", false, L"", -1, 0},
        {L"f(1a,2)", false, L"", -1, 0},
        {L"f(3,x)", true, L"f", 2, 0},                                 // a column that is no number is none
        {L"f.c:0:1:", false, L"", -1, 0},
        {L"\"\":4:", false, L"", -1, 0},                               // nothing left of the path
        {L"plain text", false, L"", -1, 0},
        {L"", false, L"", -1, 0},
        {L"big.c:99999999999:99999999999:", true, L"big.c", INT_MAX - 1, INT_MAX},  // saturates
    };
    for (const Case& c : cases) {
        const BuildOutputLocation at = ParseBuildOutputLocation(c.Line);
        EXPECT_EQ(at.Found, c.Found) << Narrow(c.Line);
        if (!c.Found) continue;
        EXPECT_EQ(Narrow(at.Path), Narrow(c.Path)) << Narrow(c.Line);
        EXPECT_EQ(at.Line, c.Line0) << Narrow(c.Line);
        EXPECT_EQ(at.Column, c.Column) << Narrow(c.Line);
    }
}

TEST(BuildOutputLocation, LineAndColumnAreClampedToTheDocument) {
    EXPECT_EQ(ClampBuildLine(11, 100), 11);
    EXPECT_EQ(ClampBuildLine(500, 100), 99);
    EXPECT_EQ(ClampBuildLine(-3, 100), 0);
    EXPECT_EQ(ClampBuildLine(4, 0), 0);
    // A line from 40 to 50 (10 bytes).
    EXPECT_EQ(BuildCaretPosition(40, 50, 0), 40);
    EXPECT_EQ(BuildCaretPosition(40, 50, 1), 40);
    EXPECT_EQ(BuildCaretPosition(40, 50, 5), 44);
    EXPECT_EQ(BuildCaretPosition(40, 50, 11), 50);
    EXPECT_EQ(BuildCaretPosition(40, 50, 900), 50) << "a column past the line stays on it";
    EXPECT_EQ(BuildCaretPosition(40, 50, INT_MAX), 50);
}

// Only a relative path in an output line is looked for in the built file's folder: one from the
// root or a server glued onto it could open another file of the same name.
TEST(BuildOutputLocation, OnlyARelativePathIsReadFromAFolder) {
    const struct {
        const wchar_t* Path;
        bool Relative;
    } cases[] = {
        {L"x.c", true},
        {L"src\\x.c", true},
        {L"src/x.c", true},
        {L"..\\x.c", true},
        {L".\\x.c", true},
        {L"C:\\src\\x.c", false},
        {L"c:/src/x.c", false},
        {L"C:x.c", false},  // the drive's own current folder, not the built file's
        {L"\\src\\x.c", false},
        {L"/src/x.c", false},
        {L"\\\\server\\share\\x.c", false},
        {L"//server/share/x.c", false},
        {L"\\\\?\\C:\\x.c", false},
        {L"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsFolderRelativePath(c.Path), c.Relative) << Narrow(c.Path);
}
