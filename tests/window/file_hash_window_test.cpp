// The hash commands, the worker and the result boxes of the main window.
#include "window/main_window_fixture.h"

#include <thread>

#include "documents/open_save.h"
#include "tools/file_hash.h"
#include "ui/commands.h"
#include "ui/hash_messages.h"

namespace {

struct Box {
    std::wstring Text, Caption;
    UINT Type;
};


// Polls HashBusy every 5 ms for at most 2000 rounds, about ten seconds, and returns true only if
// the worker went idle, so a stuck worker fails the ASSERT instead of hanging the test.
bool WaitForIdleWorker() {
    for (int i = 0; i < 2000 && HashBusy.load(); ++i) Sleep(5);
    return HashBusy.load() == 0;
}

}  // namespace

class FileHashWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Each message box is recorded in call order and answered with IDOK, so result boxes
        // neither block the test nor appear on screen.
        Modal().MessageBox = [this](HWND, const std::wstring& text, const std::wstring& caption, UINT type) {
            Boxes.push_back({text, caption, type});
            return IDOK;
        };
    }
    // Pumps in 10 ms slices, at most 400 times, until count boxes were recorded; result boxes
    // appear only while this thread handles its messages.
    void PumpUntilBoxes(size_t count) {
        for (int i = 0; i < 400 && Boxes.size() < count; ++i) PumpMessagesFor(10);
    }
    std::vector<Box> Boxes;
};

TEST_F(FileHashWindowTest, EachResultBoxShowsItsOwnJobEvenWhenTheNextJobFinishedFirst) {
    OpenFileInTab(WriteFile(L"abc.txt", "abc"));
    ExecuteCommand(CmdHashFirst + int(HashAlgorithmMd5));
    ASSERT_TRUE(WaitForIdleWorker());
    // The MD5 result is still queued when the SHA-256 job starts and finishes.
    ExecuteCommand(CmdHashFirst + int(HashAlgorithmSha256));
    ASSERT_TRUE(WaitForIdleWorker());
    // The shared title already names the second job, so the first box must take its algorithm from
    // its own result rather than from this state.
    EXPECT_EQ(HashAlgorithmTitle, L"SHA-256");
    PumpUntilBoxes(2);

    // These are the well-known MD5 and SHA-256 digests of "abc".
    const std::wstring md5 = L"900150983cd24fb0d6963f7d28e17f72";
    const std::wstring sha256 = L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    const std::wstring copied = Localized(HashMessageTexts, HashCopied);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0].Text, L"MD5: " + md5 + L"\n" + copied);
    EXPECT_EQ(Boxes[0].Caption, L"MD5");
    EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(Boxes[1].Text, L"SHA-256: " + sha256 + L"\n" + copied);
    EXPECT_EQ(Boxes[1].Caption, L"SHA-256");
    // The clipboard and the last digest hold only the later job's result.
    EXPECT_EQ(ClipboardText(), sha256);
    EXPECT_EQ(HashResultText, sha256);
}

TEST_F(FileHashWindowTest, FailuresSayWhatWentWrong) {
    // A file deleted after it was opened, with each family of algorithm.
    const std::wstring path = WriteFile(L"deleted.txt", "abc");
    OpenFileInTab(path);
    // The tab stays open while its file is gone, so every algorithm's read fails.
    ASSERT_TRUE(DeleteFileW(path.c_str()));
    for (int algorithm : {int(HashAlgorithmSha1), int(HashAlgorithmKeccak256)}) {
        Boxes.clear();
        ExecuteCommand(CmdHashFirst + algorithm);
        ASSERT_TRUE(WaitForIdleWorker());
        PumpUntilBoxes(1);
        ASSERT_EQ(Boxes.size(), 1u) << algorithm;
        EXPECT_EQ(Boxes[0].Text, Localized(HashMessageTexts, HashReadFailed));
        EXPECT_EQ(Boxes[0].Caption, L"Tarvelo");
        EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_ICONWARNING));
    }

    // No provider with the algorithm: named as such, not as an unreadable file.
    Boxes.clear();
    // The seeded digest shows whether a failed result overwrites the last good one.
    HashResultText = L"earlier digest";
    auto* outcome = new HashOutcome{HashAlgorithmSha256, HashUnavailable, L""};
    // SendMessageW runs the handler before returning, so the box is recorded without pumping.
    SendMessageW(MainWindow, HashResultMessage, 0, reinterpret_cast<LPARAM>(outcome));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, L"SHA-256: " + std::wstring(Localized(HashMessageTexts, HashAlgorithmMissing)));
    EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_EQ(HashResultText, L"earlier digest") << "a failure leaves the last digest";

    // A file written to while it was read: no digest, and a reason that asks for another try.
    Boxes.clear();
    SendMessageW(MainWindow, HashResultMessage, 0, reinterpret_cast<LPARAM>(new HashOutcome{HashAlgorithmMd5, HashFileChanged, L""}));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, Localized(HashMessageTexts, HashChangedWhileRead));
    EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_EQ(HashResultText, L"earlier digest");
}

TEST_F(FileHashWindowTest, AClipboardHeldByAnotherProgramIsReportedNotClaimed) {
    // Another thread (standing in for another program) holds the clipboard open.
    HANDLE opened = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Opens the clipboard with no owner window and keeps it open until release is signalled; the
    // ten-second waits keep a failing test from hanging.
    std::thread holder([&] {
        const bool held = OpenClipboard(nullptr) != 0;
        if (held) EmptyClipboard();
        SetEvent(opened);
        WaitForSingleObject(release, 10000);
        if (held) CloseClipboard();
    });
    // The result is sent only after the other thread holds the clipboard.
    WaitForSingleObject(opened, 10000);
    const std::wstring digest = L"900150983cd24fb0d6963f7d28e17f72";
    SendMessageW(MainWindow, HashResultMessage, 1,
                 reinterpret_cast<LPARAM>(new HashOutcome{HashAlgorithmMd5, HashOk, digest}));
    // Released only after SendMessageW returned, so the whole copy attempt saw the clipboard
    // taken.
    SetEvent(release);
    holder.join();
    CloseHandle(opened);
    CloseHandle(release);

    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, L"MD5: " + digest + L"\n" + std::wstring(Localized(HashMessageTexts, HashCopyFailed)));
    EXPECT_EQ(Boxes[0].Text.find(Localized(HashMessageTexts, HashCopied)), std::wstring::npos);
    EXPECT_EQ(Boxes[0].Type, static_cast<UINT>(MB_ICONWARNING));
    // The digest never reached the clipboard.
    EXPECT_NE(ClipboardText(), digest);
}
