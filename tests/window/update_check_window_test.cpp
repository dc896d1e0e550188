// The update check's request and worker against a real loopback HTTP server.
#include <gtest/gtest.h>
#include <windows.h>

#include "support/loopback_http_server.h"
#include "support/test_support.h"
#include "tools/update_check.h"

namespace {

// Runs the worker for a window of this thread and returns the result it posted (-1: none).
int RunWorker(HWND window) {
    // The flag is set before the call so that the check after it shows the worker clears the flag
    // itself when it finishes, whatever the result.
    UpdateCheckBusy = 1;
    // The worker runs on this thread, not a new one. Its result message is therefore queued here
    // for the window and can be read straight after it returns.
    UpdateCheckThread(window);
    EXPECT_EQ(UpdateCheckBusy.load(), 0) << "the worker left the busy flag set";
    MSG msg;
    // PM_REMOVE takes the result off the queue, so the next case cannot read a stale message; -1
    // means the worker posted nothing.
    if (!PeekMessageW(&msg, window, UpdateResultMessage, UpdateResultMessage, PM_REMOVE)) return -1;
    return static_cast<int>(msg.wParam);
}

}  // namespace

TEST(UpdateCheckRequest, ResultsFromTheServer) {
    LoopbackHttpServer server;
    ASSERT_NE(server.Port(), 0);
    // The URL is global, so it is saved here and put back at the end for later tests.
    const std::wstring saved = UpdateCheckUrl;
    UpdateCheckUrl = server.Url(L"/api/version/latest");
    // A hidden parentless STATIC window serves only as the target of the posted result.
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // The expected results imply a numeric comparison: "1.10" counts as newer although it sorts
    // before "1.4" as text. "v1.4" is not newer while "v1.4.1" is.
    struct Case {
        int Status;
        std::string Body;
        int Result;
    } cases[] = {
        {200, R"({"version":"v1.4.1"})", UpdateCheckNewer},
        {200, R"({"name":"Tarvelo","version":"1.10"})", UpdateCheckNewer},
        {200, R"({"version":"v1.4"})", UpdateCheckNotNewer},
        {200, R"({"version":"v1.3.9"})", UpdateCheckNotNewer},
        {404, R"({"version":"v9.0"})", UpdateCheckFailed},
        {200, "{}", UpdateCheckFailed},
        {200, "", UpdateCheckFailed},
    };
    for (const Case& c : cases) {
        // Sets the status and body the server gives to the next request.
        server.Reply(c.Status, c.Body);
        EXPECT_EQ(RunWorker(window), c.Result) << c.Status << " " << c.Body;
    }
    // The worker must have sent a plain GET for the configured path.
    EXPECT_EQ(server.RequestLines().back(), "GET /api/version/latest HTTP/1.1");

    // Nothing listens on a closed port: a failure, reported as such.
    LoopbackHttpServer* gone = new LoopbackHttpServer();
    // The URL is taken while the server still holds its port; once it is deleted, nothing listens
    // there and the connection is refused.
    UpdateCheckUrl = gone->Url(L"/api/version/latest");
    delete gone;
    EXPECT_EQ(RunWorker(window), UpdateCheckFailed);

    DestroyWindow(window);
    // Restored only on this path; a failed ASSERT above returns before it.
    UpdateCheckUrl = saved;
}

TEST(UpdateCheckRequest, LargeBodiesStopBeingReadPastTheLimit) {
    LoopbackHttpServer server;
    ASSERT_NE(server.Port(), 0);
    const std::wstring url = server.Url(L"/api/version/latest");
    const std::string filler(100 * 1024, ' ');
    struct Case {
        const char* Name;
        std::string Body;
        bool Found;
    } cases[] = {
        {"key after the limit", "{" + filler + R"("version":"v9.9"})", false},
        {"key before the limit", R"({"version":"v9.9",)" + filler + "}", true},
    };
    for (const Case& c : cases) {
        server.Reply(200, c.Body);
        std::string body;
        ASSERT_TRUE(HttpGetLatestVersion(url, body)) << c.Name;
        EXPECT_GT(body.size(), UpdateReplyReadLimit) << c.Name;
        EXPECT_LE(body.size(), UpdateReplyReadLimit + UpdateReplyChunk) << c.Name;
        EXPECT_EQ(body, c.Body.substr(0, body.size())) << c.Name;
        std::wstring version;
        EXPECT_EQ(ExtractVersionField(body, version), c.Found) << c.Name;
    }
}
