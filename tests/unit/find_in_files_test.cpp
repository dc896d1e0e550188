// Find in files over real folders: the walk's order and limits with several readers, and
// cancelling.
#include <gtest/gtest.h>

#include <Scintilla.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "search/find_in_files.h"
#include "support/test_support.h"

namespace {

// Builds each missing folder on the way to the file, then writes the bytes and returns the full
// path, so callers can pass nested relative paths without creating folders first.
std::wstring MakeFile(const std::wstring& root, const std::wstring& relative, const std::string& bytes) {
    const std::wstring path = root + L"\\" + relative;
    // The search starts past the root and its separator, so only folders below the root are
    // created; each later backslash ends one prefix. For "d1\deep\er\f0.txt" it creates d1,
    // d1\deep and d1\deep\er in that order. Folders that already exist make CreateDirectoryW fail,
    // which is ignored.
    for (size_t slash = path.find(L'\\', root.size() + 1); slash != std::wstring::npos; slash = path.find(L'\\', slash + 1))
        CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
    WriteFileBytes(path, bytes);
    return path;
}

// Hits as "path-below-root:line:column".
std::vector<std::string> Listed(const FindResult& result, const std::wstring& root) {
    std::vector<std::string> out;
    // Cutting root.size() + 1 characters drops the root and its separator, so every hit path must
    // start with the root.
    for (const FindHit& hit : result.Hits)
        out.push_back(Narrow(hit.Path.substr(root.size() + 1)) + ":" + std::to_string(hit.Line) + ":" +
                      std::to_string(hit.Column));
    return out;
}

std::string Lines(int count, const std::string& line) {
    std::string text;
    // Each copy gets its own newline, so the text has exactly count lines.
    for (int i = 0; i < count; ++i) text += line + "\n";
    return text;
}

// Lines of a's ending in '!': ^(a|aa)+$ runs each of them to the engine's match limit.
std::string SlowLines(size_t bytes) {
    // Each line is 62 bytes. The loop stops before the text would pass the limit, so 1048576 gives
    // 16912 lines (1048544 bytes).
    const std::string line = std::string(60, 'a') + "!\n";
    std::string text;
    while (text.size() + line.size() <= bytes) text += line;
    return text;
}

FindRequest RequestFor(const std::wstring& root, const wchar_t* query, int flags = 0) {
    // Fields other than the query, flags and folder keep their defaults; the tests set HitRoom and
    // OpenPaths themselves when they need them.
    FindRequest request;
    request.Query = query;
    request.Flags = flags;
    request.Folder = root;
    return request;
}

}  // namespace

TEST(FindInFiles, SeveralReadersListTheHitsOfOneReaderInWalkOrderUpToEveryLimit) {
    const std::wstring root = MakeTempFolder(L"find-walk");
    // Folders nested three deep; files of very different sizes, so readers finish out of order.
    for (int f = 0; f < 6; ++f) {
        for (int i = 0; i < 12; ++i) {
            // Every fifth file in the overall count (f * 12 + i) has 400 lines and the rest have
            // 7, so readers finish at very different times. The "tail" line has no needle, so a
            // file's hit count equals its line count.
            const int lines = (f * 12 + i) % 5 == 0 ? 400 : 7;
            // Odd folders put their files under deep\er, so the walk must go three levels down.
            MakeFile(root, L"d" + std::to_wstring(f) + (f % 2 ? L"\\deep\\er\\" : L"\\") + L"f" + std::to_wstring(i) + L".txt",
                     Lines(lines, "x needle y") + "tail\n");
        }
    }
    MakeFile(root, L"top.txt", "needle\n");
    // This file and the next two must never appear in the hits: one sits in a dot folder, one is
    // larger than FindFileSizeLimit, and one is listed in OpenPaths.
    MakeFile(root, L".hidden\\skip.txt", "needle\n");
    MakeFile(root, L"d0\\big.txt", std::string(FindFileSizeLimit + 1, 'n') + "needle\n");
    const std::wstring open = MakeFile(root, L"d1\\open.txt", "needle\n");
    const std::atomic<bool> cancel{false};

    FindRequest request = RequestFor(root, L"needle");
    request.OpenPaths.insert(FoldPathKey(open));
    // A single reader sets the reference order; every later run must reproduce this list or a
    // prefix of it.
    const FindResult one = FindInFolder(request, cancel, 1);
    ASSERT_FALSE(one.Cancelled);
    const std::vector<std::string> expected = Listed(one, root);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected.front(), "top.txt:1:0") << "a folder's own files come before its sub-folders";
    for (const std::string& hit : expected) {
        EXPECT_EQ(hit.find(".hidden"), std::string::npos);
        EXPECT_EQ(hit.find("big.txt"), std::string::npos);
        EXPECT_EQ(hit.find("open.txt"), std::string::npos);
    }
    // Every file's hits in one run, lines ascending.
    for (size_t i = 1; i < one.Hits.size(); ++i) {
        if (one.Hits[i].Path == one.Hits[i - 1].Path) {
            // Hits from one file must come in ascending line order, with no other file's hits
            // between them.
            EXPECT_GT(one.Hits[i].Line, one.Hits[i - 1].Line);
        }
    }

    const struct {
        const char* Name;
        size_t Room;
        int Readers;
    } cases[] = {
        {"all hits, 8 readers", FindHitLimit, 8},
        {"all hits, 3 readers", FindHitLimit, 3},
        {"room for 1000, ending inside a file", 1000, 8},
        {"room for 1", 1, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        request.HitRoom = c.Room;
        const std::vector<std::string> listed = Listed(FindInFolder(request, cancel, c.Readers), root);
        // std::min caps the prefix when the room is larger than the number of hits. With room 1
        // the only hit left is "top.txt:1:0".
        const std::vector<std::string> prefix(expected.begin(), expected.begin() + std::min(c.Room, expected.size()));
        EXPECT_EQ(listed, prefix);
    }

    // Regular expressions too, each reader with its own compiled expression.
    request = RequestFor(root, L"ne+dle\\s+y$", SCFIND_REGEXP);
    // Each reader compiles its own expression, and eight readers must list exactly what one reader
    // lists.
    EXPECT_EQ(Listed(FindInFolder(request, cancel, 8), root), Listed(FindInFolder(request, cancel, 1), root));
    request = RequestFor(root, L"(unclosed", SCFIND_REGEXP);
    // An expression that does not compile gives an empty result and does not throw.
    EXPECT_TRUE(FindInFolder(request, cancel, 8).Hits.empty());
}

TEST(FindInFiles, TheFileLimitStopsTheWalkWhereOneReaderWould) {
    const std::wstring root = MakeTempFolder(L"find-files");
    // There are 3001 files spread over three folders, each with one hit. Expecting 3000 hits means
    // the last file in walk order was never read, and the eight-reader run must stop at that same
    // file.
    for (int i = 0; i < 3001; ++i) MakeFile(root, L"s" + std::to_wstring(i % 3) + L"\\f" + std::to_wstring(i) + L".txt", "needle\n");
    const std::atomic<bool> cancel{false};
    const FindRequest request = RequestFor(root, L"needle");
    const FindResult one = FindInFolder(request, cancel, 1);
    EXPECT_EQ(one.Hits.size(), 3000u);
    EXPECT_EQ(Listed(FindInFolder(request, cancel, 8), root), Listed(one, root));
}

TEST(FindInFiles, ACancelledSearchEndsWithNothingListed) {
    const std::wstring root = MakeTempFolder(L"find-cancel");
    for (int i = 0; i < 50; ++i) MakeFile(root, L"f" + std::to_wstring(i) + L".txt", "needle\n");
    // The flag is already set before the call, so no hit may be reported.
    const std::atomic<bool> cancel{true};
    const FindResult result = FindInFolder(RequestFor(root, L"needle"), cancel, 4);
    EXPECT_TRUE(result.Cancelled);
    EXPECT_TRUE(result.Hits.empty());
}

TEST(FindInFiles, ReadersThatCannotStartLeaveTheFilesToFewerThreadsOrTheCaller) {
    const std::wstring root = MakeTempFolder(L"find-threads");
    for (int i = 0; i < 40; ++i)
        MakeFile(root, L"d" + std::to_wstring(i % 3) + L"\\f" + std::to_wstring(i) + L".txt",
                 Lines(i % 7 == 0 ? 300 : 5, "a needle b") + "end\n");
    const std::atomic<bool> cancel{false};
    FindRequest request = RequestFor(root, L"needle");
    const std::vector<std::string> expected = Listed(FindInFolder(request, cancel, 8), root);
    // Files 0, 7, 14, 21, 28 and 35 have 300 lines each and the other 34 have 5. The "end" line
    // adds no hit.
    ASSERT_EQ(expected.size(), 6u * 300 + 34u * 5);
    const struct {
        const char* Name;
        int Allowed;
        size_t Room;
    } cases[] = {
        {"no thread at all", 0, FindHitLimit},
        {"one of eight readers", 1, FindHitLimit},
        {"three of eight, room for 700", 3, 700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The limit lasts only for this case. Whatever number of readers start, the list must
        // match the eight-reader list up to the room, and the result must not be marked
        // Incomplete.
        ThreadStartLimit limit(c.Allowed);
        request.HitRoom = c.Room;
        const FindResult result = FindInFolder(request, cancel, 8);
        EXPECT_FALSE(result.Incomplete);
        EXPECT_EQ(Listed(result, root),
                  std::vector<std::string>(expected.begin(), expected.begin() + std::min(c.Room, expected.size())));
    }
}

TEST(FindInFiles, ACancelledSearchStopsInsideTheFilesItIsReading) {
    // Each file alone would keep a reader busy for minutes; cancelling must not wait for it.
    const std::wstring root = MakeTempFolder(L"find-slow");
    for (int i = 0; i < 8; ++i) MakeFile(root, L"f" + std::to_wstring(i) + L".txt", SlowLines(1048576));
    const struct {
        const char* Name;
        int Flags;
    } cases[] = {
        {"decoded lines (caseless)", SCFIND_REGEXP},
        {"UTF-8 lines (match case)", SCFIND_REGEXP | SCFIND_MATCHCASE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Held by the search's thread too, so a test that gives up on it frees nothing it uses.
        struct Search {
            FindRequest Request;
            std::atomic<bool> Cancel{false};
            FindResult Result;
            // This is a manual-reset event that starts unsignalled. It is set once, when
            // FindInFolder returns.
            HANDLE Ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        };
        auto search = std::make_shared<Search>();
        search->Request = RequestFor(root, L"^(a|aa)+$", c.Flags);
        // The lambda holds its own copy of the shared pointer, so the Search stays alive even
        // after the thread is detached.
        std::thread([search] {
            search->Result = FindInFolder(search->Request, search->Cancel, 4);
            SetEvent(search->Ended);
        }).detach();
        Sleep(300);
        // The search must still be running after 300 ms. Otherwise the files finished too quickly,
        // and the test would show nothing about cancelling.
        ASSERT_EQ(WaitForSingleObject(search->Ended, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the files are slow to search";
        search->Cancel = true;
        // Thirty seconds is far less than the minutes that reading one file would take, so
        // returning in time means the readers checked the flag while inside a file.
        ASSERT_EQ(WaitForSingleObject(search->Ended, 30000), WAIT_OBJECT_0) << "the readers stop between lines";
        EXPECT_TRUE(search->Result.Cancelled);
        EXPECT_TRUE(search->Result.Hits.empty());
        CloseHandle(search->Ended);
    }
}
