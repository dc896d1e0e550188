/*
 * Drives the save-progress window that atomic saves open for large outputs: ShowSaveProgress opens
 * it from 100 MiB of estimated output but not from a nested save, disables the owner, and
 * HideSaveProgress destroys it and re-enables the owner unless it was already disabled. One popup
 * window serves as MainWindow for the whole suite. A one-shot thread timer runs a callback while a
 * save pumps messages, so a test can look at the window mid-save, cancel, close or destroy it, or
 * start a nested save. Afterwards each test checks the target file, the temporary file,
 * SaveNestingDepth and the owner's state.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <string>
#include "documents/atomic_save.h"
#include "documents/encoding.h"
#include "support/test_support.h"
#include "ui/main_window.h"

namespace {

// 104857600 = 100 * 1048576 bytes; the tests probe one byte below it and exactly at it.
constexpr uint64_t Threshold = 104857600;  // 100 MiB

// Text past 255 characters is cut off, which leaves room for the captions checked here.
std::wstring WindowText(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// A stand-in main window, so the progress window has an owner to disable; one for the
// suite, as destroying top-level windows is slow under Wine.
class SaveProgressTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        previousMain = MainWindow;
        testMain = CreateWindowExW(0, L"STATIC", L"main", WS_POPUP, 100, 100, 600, 400, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    }
    // MainWindow gets back the value saved in SetUpTestSuite.
    static void TearDownTestSuite() {
        DestroyWindow(testMain);
        MainWindow = previousMain;
    }
    void SetUp() override {
        ASSERT_NE(testMain, nullptr);
        MainWindow = testMain;
        // A test may leave the owner disabled; the depth and the cancel flag are reset in case a
        // failed test left them set.
        EnableWindow(MainWindow, TRUE);
        folder = MakeTempFolder(L"save-progress");
        SaveNestingDepth = 0;
        SaveCancelRequested = 0;
    }
    void TearDown() override {
        // With the depth at 0, HideSaveProgress destroys any window a failed test left. A WM_QUIT
        // posted during a test is then removed so that it cannot end a later test's message pump.
        SaveNestingDepth = 0;
        HideSaveProgress();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    static inline HWND previousMain = nullptr;
    static inline HWND testMain = nullptr;
    std::wstring folder;
};

// Runs action once from a timer while a save pumps messages.
std::function<void()> TimerAction;
bool TimerFired = false;
// Thread timer, so it fires only when something dispatches messages, here the save's pump. It is
// killed on its first tick, and TimerFired keeps an already-queued tick from running the action
// twice.
void CALLBACK RunTimerAction(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (TimerFired) return;
    TimerFired = true;
    if (TimerAction) TimerAction();
}
void RunFromTimer(std::function<void()> action) {
    TimerFired = false;
    TimerAction = std::move(action);
    SetTimer(nullptr, 0, 1, RunTimerAction);
}

struct SeenDuringSave {
    bool windowShown = false;
    bool mainDisabled = false;
    std::wstring status;
};

// Snapshot of the save's visible state; the status is the text of the last child whose class
// matches Static, ignoring case.
SeenDuringSave Look() {
    SeenDuringSave seen;
    seen.windowShown = SaveProgressHwnd && IsWindowVisible(SaveProgressHwnd);
    seen.mainDisabled = !IsWindowEnabled(MainWindow);
    if (SaveProgressHwnd) {
        for (HWND child = GetWindow(SaveProgressHwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (_wcsicmp(ClassOf(child).c_str(), L"Static") == 0) seen.status = WindowText(child);
    }
    return seen;
}

}  // namespace

TEST_F(SaveProgressTest, WindowAppearsFromOneHundredMebibytesOfEstimate) {
    SaveNestingDepth = 1;
    EXPECT_EQ(ShowSaveProgress(Threshold - 1), 0);
    EXPECT_EQ(SaveProgressHwnd, nullptr);
    EXPECT_TRUE(IsWindowEnabled(MainWindow));

    // The flag is set beforehand to show that opening the window clears it.
    SaveCancelRequested = 1;
    ASSERT_EQ(ShowSaveProgress(Threshold), 1);
    ASSERT_NE(SaveProgressHwnd, nullptr);
    EXPECT_EQ(SaveCancelRequested, 0);
    EXPECT_EQ(ClassOf(SaveProgressHwnd), L"TarveloSaveProg");
    EXPECT_EQ(WindowText(SaveProgressHwnd), L"Tarvelo - \u4FDD\u5B58\u6587\u4EF6");
    EXPECT_EQ(GetWindow(SaveProgressHwnd, GW_OWNER), MainWindow);
    EXPECT_EQ(Look().status, L"\u6B63\u5728\u5199\u5165 100 MB ...");
    HWND cancel = GetDlgItem(SaveProgressHwnd, SaveProgressCancelId);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(WindowText(cancel), L"\u53D6\u6D88");
    // With FALSE the message returns the upper limit of the bar's range.
    EXPECT_EQ(SendMessageW(SaveProgressBar, PBM_GETRANGE, FALSE, 0), 1000);
    EXPECT_FALSE(IsWindowEnabled(MainWindow));
    SaveScreenshotPng(SaveProgressHwnd, ArtifactsFolder() + L"\\save-progress.png");

    EXPECT_EQ(ShowSaveProgress(Threshold), 0);  // one window at a time
    SaveNestingDepth = 2;
    // At depth 2 the hide is ignored and the window stays.
    HideSaveProgress();  // a nested save does not own it
    EXPECT_NE(SaveProgressHwnd, nullptr);
    SaveNestingDepth = 1;
    HWND window = SaveProgressHwnd;
    HideSaveProgress();
    EXPECT_EQ(SaveProgressHwnd, nullptr);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(IsWindowEnabled(MainWindow));

    SaveNestingDepth = 2;
    EXPECT_EQ(ShowSaveProgress(Threshold * 2), 0);  // nested saves never show it
    SaveNestingDepth = 0;
}

TEST_F(SaveProgressTest, MainWindowDisabledBeforehandStaysDisabled) {
    // e.g. a modal box is up when the save starts; its owner must not be enabled under it.
    EnableWindow(MainWindow, FALSE);
    ASSERT_EQ(ShowSaveProgress(Threshold), 1);
    HideSaveProgress();
    EXPECT_FALSE(IsWindowEnabled(MainWindow));
    ASSERT_EQ(ShowSaveProgress(Threshold), 1);
    SendMessageW(SaveProgressHwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowEnabled(MainWindow));
}

TEST_F(SaveProgressTest, SaveBelowThresholdNeitherShowsWindowNorDispatches) {
    std::wstring target = folder + L"\\small.bin";
    // Threshold - 4 bytes plus 3 for the mark gives an estimate of Threshold - 1, one byte below.
    std::string bytes((size_t)(Threshold - 3 - 1), 'x');  // estimate: length + 3 for the mark
    const UINT probe = WM_APP + 77;
    PostMessageW(MainWindow, probe, 0, 0);
    RunFromTimer([] {});
    EXPECT_TRUE(SaveUtf8BytesAtomically(target, bytes, 1));
    MSG msg;
    // The probe is still queued and the timer never ran, so the save dispatched nothing.
    EXPECT_TRUE(PeekMessageW(&msg, MainWindow, probe, probe, PM_REMOVE)) << "the save dispatched messages";
    EXPECT_FALSE(TimerFired);
    EXPECT_EQ(SaveProgressHwnd, nullptr);
    // Lets the pending timer tick fire here instead of inside a later test's save.
    PumpMessagesFor(20);
}

TEST_F(SaveProgressTest, CancelledLargeSaveLeavesTargetUntouched) {
    // Cancel button on a UTF-16 BE text save and on a UTF-8 one (converted on other threads
    // meanwhile), closing the window on a byte save, and the window destroyed under the save (as
    // its owner's destruction does).
    std::wstring text((size_t)(Threshold - 2) / 2, L'\u4E2D');  // UTF-16 with its mark: 100 MiB
    std::string bytes((size_t)Threshold, 'y');
    enum How { Button, Close, Destroy };
    struct Case { const char* name; How how; bool textSave; int encoding; } cases[] = {
        {"cancel button", Button, true, EncodingUtf16Be},
        {"cancel button, UTF-8", Button, true, EncodingUtf8},
        {"window closed", Close, false, 0},
        {"window destroyed", Destroy, false, 0},
    };
    for (const Case& c : cases) {
        std::wstring target = folder + L"\\big.txt";
        WriteFileBytes(target, "the old contents");
        SeenDuringSave seen;
        // Runs during the save's pump: records what is visible first, then ends the save in this
        // case's way.
        RunFromTimer([&] {
            seen = Look();
            if (c.how == Close)
                SendMessageW(SaveProgressHwnd, WM_CLOSE, 0, 0);
            else if (c.how == Destroy)
                DestroyWindow(SaveProgressHwnd);
            else
                SendMessageW(SaveProgressHwnd, WM_COMMAND, MAKEWPARAM(SaveProgressCancelId, BN_CLICKED),
                             (LPARAM)GetDlgItem(SaveProgressHwnd, SaveProgressCancelId));
        });
        bool saved = c.textSave ? SaveTextAtomically(target, text, c.encoding)
                                : SaveUtf8BytesAtomically(target, bytes, 0);
        EXPECT_FALSE(saved) << c.name;
        EXPECT_TRUE(TimerFired) << c.name;
        EXPECT_TRUE(seen.windowShown) << c.name;
        EXPECT_TRUE(seen.mainDisabled) << c.name;
        EXPECT_EQ(ReadFileBytes(target), "the old contents") << c.name;
        EXPECT_FALSE(FileExists(target + L".vyrtmp")) << c.name;
        EXPECT_EQ(SaveProgressHwnd, nullptr) << c.name;
        EXPECT_TRUE(IsWindowEnabled(MainWindow)) << c.name;
        EXPECT_EQ(SaveNestingDepth, 0) << c.name;
        // Starts the next case with the owner enabled, so its mainDisabled reading comes from the
        // save.
        EnableWindow(MainWindow, TRUE);
    }
}

TEST_F(SaveProgressTest, TheWindowFollowsTheBytesEachEncodingWrites) {
    // A one-byte code page writes a byte a character, UTF-8 three for these ideographs, UTF-16
    // two a unit plus its mark: the window shows exactly from 100 MiB of written bytes.
    const size_t mib = 1048576;
    struct Case {
        const char* name;
        int encoding;
        size_t units;
        wchar_t character;
        const wchar_t* status;  // empty: no window
    } cases[] = {
        {"ANSI, 60 MiB", EncodingAnsi, 60 * mib, L'a', L""},
        {"UTF-8 ideographs, 105 MiB", EncodingUtf8, 35 * mib, L'\u4E2D', L"105 MB"},
        {"UTF-16 LE one byte short", EncodingUtf16Le, (size_t)(Threshold - 3) / 2, L'a', L""},
        {"UTF-16 LE, 100 MiB", EncodingUtf16Le, (size_t)(Threshold - 2) / 2, L'a', L"100 MB"},
    };
    for (const Case& c : cases) {
        std::wstring target = folder + L"\\estimate.txt";
        SeenDuringSave seen;
        RunFromTimer([&] { seen = Look(); });
        {
            const std::wstring text(c.units, c.character);
            EXPECT_TRUE(SaveTextAtomically(target, text, c.encoding, 1)) << c.name;
        }
        const bool expectWindow = c.status[0] != L'\0';
        EXPECT_EQ(seen.windowShown, expectWindow) << c.name;
        if (expectWindow) {
            EXPECT_EQ(seen.status, std::wstring(L"\u6B63\u5728\u5199\u5165 ") + c.status + L" ...") << c.name;
        }
        EXPECT_EQ(SaveProgressHwnd, nullptr) << c.name;
        DeleteFileW(target.c_str());
        // When no window opened the save never pumped, so the timer is still pending; this drains
        // it.
        PumpMessagesFor(10);
    }
}

TEST_F(SaveProgressTest, NestedSaveInsidePumpAndQuitMessageSurvive) {
    std::wstring target = folder + L"\\large.txt";
    std::wstring snapshot = folder + L"\\crash.json";
    std::string bytes((size_t)Threshold, 'z');
    // A letter every 4096 bytes, so a lost or misplaced block changes the content compared below.
    for (size_t i = 0; i < bytes.size(); i += 4096) bytes[i] = (char)('a' + i / 4096 % 26);
    bool nestedSaved = false;
    bool windowKept = false;
    // A nested save during the pump must succeed and leave the outer save's window in place, and
    // the quit message posted there must still be queued after the outer save returns.
    RunFromTimer([&] {
        // What the crash-snapshot timer does while a large save pumps.
        nestedSaved = SaveTextAtomically(snapshot, L"{ \"tabs\": [] }", EncodingUtf8Bom);
        windowKept = SaveProgressHwnd != nullptr && IsWindow(SaveProgressHwnd);
        PostQuitMessage(42);
    });
    EXPECT_TRUE(SaveUtf8BytesAtomically(target, bytes, 0));
    EXPECT_TRUE(TimerFired);
    EXPECT_TRUE(nestedSaved);
    EXPECT_TRUE(windowKept);
    // The snapshot begins with the UTF-8 byte order mark that EncodingUtf8Bom writes.
    EXPECT_EQ(ReadFileBytes(snapshot), "\xEF\xBB\xBF{ \"tabs\": [] }");
    EXPECT_TRUE(ReadFileBytes(target) == bytes);
    EXPECT_FALSE(FileExists(target + L".vyrtmp"));
    EXPECT_EQ(SaveNestingDepth, 0);
    EXPECT_EQ(SaveProgressHwnd, nullptr);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit message was lost";
    EXPECT_EQ(msg.wParam, 42u);
}
