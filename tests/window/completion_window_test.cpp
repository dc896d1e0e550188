// Inline completion against a real loopback server: debounce, when no request is made, plain
// and streamed replies, stale answers, Tab, the health cache, and the status callback's
// streamed text.
#include "support/loopback_http_server.h"
#include "window/main_window_fixture.h"

#include <memory>

#include <functional>
#include <winhttp.h>

#include "tools/completion.h"

namespace {

struct CompletionServerBehaviour {
    int HealthStatus = 200;
    std::string HealthBody = "{\"status\":\"ok\"}";
    // The /fim reply body, sent in these chunks (chunked transfer encoding) ChunkDelayMs apart.
    std::vector<std::string> FimChunks{"{\"content\":\"hello\"}"};
    int FimDelayMs = 0;    // before the reply starts
    int ChunkDelayMs = 0;
    bool FimFails = false;  // the connection is closed without a reply
};

// The completion service's /health and /fim on the loopback server. The program is pointed at
// its port, a free one: another process's requests to the usual port, or a test elsewhere on
// the machine serving that port, would otherwise mix with this test's.
class CompletionServer {
public:
    // False with the reason when no port can be had.
    bool Start(std::string& why) {
        Http = std::make_unique<LoopbackHttpServer>();
        if (Http->Port() != 0) {
            Http->Reply(404, "");
            Set(CompletionServerBehaviour{});
            CompletionServerPort = Http->Port();
            return true;
        }
        why = Http->Failure();
        Http.reset();
        return false;
    }
    void Stop() {
        CompletionServerPort = 8012;
        Http.reset();
    }

    void Set(const CompletionServerBehaviour& b) {
        LoopbackReply health;
        health.Status = b.HealthStatus;
        health.Body = b.HealthBody;
        Http->Route("GET /health", health);
        LoopbackReply fim;
        fim.Chunks = b.FimChunks;
        fim.DelayMs = b.FimDelayMs;
        fim.ChunkDelayMs = b.ChunkDelayMs;
        fim.Drop = b.FimFails;
        Http->Route("POST /fim", fim);
    }
    int HealthRequests() { return Http->Requests("GET /health"); }
    int FimRequests() { return Http->Requests("POST /fim"); }
    std::string LastFimBody() { return Http->LastBody("POST /fim"); }

private:
    std::unique_ptr<LoopbackHttpServer> Http;
};

bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > milliseconds) return false;
        PumpMessagesFor(10);
    }
    return true;
}

class CompletionTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // A worker still asking for an earlier test would reach this test's server.
        ASSERT_TRUE(PumpUntil([] { return CompletionInFlight.load() == 0; }, 15000)) << "an earlier worker runs on";
        std::string why;
        if (!Server.Start(why)) GTEST_SKIP() << why;
        CompletionHealthCache = CompletionHealthCacheState{};
        GhostText = GhostTextState{};
        Editor = ActiveEditor();
        Place("int value = ", -1);
    }

    // Text and caret (-1: the end), with no request pending from the change itself.
    void Place(const char* text, int caret) {
        SetText(Editor, text);
        if (caret < 0) SendMessageW(Editor, SCI_DOCUMENTEND, 0, 0);
        else SendMessageW(Editor, SCI_GOTOPOS, caret, 0);
        FinishEditorChanges();
        KillTimer(Editor, CompletionTimerId);
    }
    void TearDown() override {
        PumpUntil([] { return CompletionInFlight.load() == 0; }, 15000);
        if (Editor && IsWindow(Editor)) KillTimer(Editor, CompletionTimerId);
        Server.Stop();
        GhostText = GhostTextState{};
        MainWindowTest::TearDown();
    }

    // Starts a request as the debounce timer would, and waits for the worker to end.
    void RequestAndWait() {
        StartCompletionRequest(Editor);
        ASSERT_TRUE(PumpUntil([] { return CompletionInFlight.load() == 0; }, 15000)) << "the worker did not end";
        PumpMessagesFor(50);  // the final message
    }

    CompletionServer Server;
    HWND Editor = nullptr;
};

}  // namespace

TEST_F(CompletionTest, FiveKeystrokesMakeOneRequestAndTabTakesTheSuggestion) {
    CompletionServerBehaviour b;
    b.FimChunks = {"{\"content\":\"42;\\nnext\"}"};
    Server.Set(b);
    // A loaded machine can stall the test past the 250 ms pause between two keystrokes; the
    // pause then really ended the typing, so the counts are checked only for an unstalled run.
    bool stalled = false;
    ULONGLONG previous = GetTickCount64();
    for (char c : std::string("1 + 4")) {
        SendMessageW(Editor, WM_CHAR, static_cast<WPARAM>(c), 1);
        const ULONGLONG sent = GetTickCount64();
        if (sent - previous >= 200) stalled = true;
        previous = sent;
        PumpMessagesFor(50);
        if (GetTickCount64() - sent >= 200) stalled = true;
        if (!stalled) {
            EXPECT_EQ(Server.FimRequests(), 0) << "no request while typing";
        }
    }
    ASSERT_TRUE(PumpUntil([] { return !GhostText.Text.empty(); }, 10000)) << "no suggestion arrived";
    if (!stalled) {
        EXPECT_EQ(Server.FimRequests(), 1);
        EXPECT_EQ(Server.HealthRequests(), 1);
    }
    EXPECT_EQ(Server.LastFimBody(), "{\"prefix\":\"int value = 1 + 4\",\"suffix\":\"\",\"max_tokens\":32,\"stream\":true}");
    EXPECT_EQ(GhostText.Text, "42;") << "a plain reply stops at its first line feed";
    EXPECT_EQ(GhostText.Owner, Editor);
    SendMessageW(Editor, WM_KEYDOWN, VK_TAB, 0);
    SendMessageW(Editor, WM_CHAR, '\t', 0);
    EXPECT_EQ(EditorText(Editor), "int value = 1 + 442;");
    EXPECT_TRUE(GhostText.Text.empty());
}

// A selection whose caret end is where the suggestion applies (Home, then Shift+End, while the
// server answers): Tab must indent the selection, not replace it with the suggestion.
TEST_F(CompletionTest, ASelectionDropsTheSuggestionAndTabLeavesTheTextInPlace) {
    CompletionServerBehaviour b;
    b.FimChunks = {"{\"content\":\"42;\"}"};
    Server.Set(b);
    Place("int a;\nint value = ", -1);
    RequestAndWait();
    ASSERT_TRUE(PumpUntil([] { return !GhostText.Text.empty(); }, 3000));
    SendMessageW(Editor, SCI_SETSEL, 0, SendMessageW(Editor, SCI_GETLENGTH, 0, 0));
    UpdateWindow(Editor);
    PumpMessagesFor(50);
    EXPECT_TRUE(GhostText.Text.empty()) << "a selection drops the suggestion";
    SendMessageW(Editor, WM_KEYDOWN, VK_TAB, 0);
    SendMessageW(Editor, WM_CHAR, '\t', 0);
    const std::string text = EditorText(Editor);
    EXPECT_NE(text.find("int a;"), std::string::npos) << "Tab indents the lines: " << text;
    EXPECT_NE(text.find("int value = "), std::string::npos) << text;
    EXPECT_EQ(text.find("42"), std::string::npos) << text;

    Place("int value = ", -1);
    b.FimDelayMs = 300;
    Server.Set(b);
    StartCompletionRequest(Editor);
    SendMessageW(Editor, SCI_SETSEL, 0, SendMessageW(Editor, SCI_GETLENGTH, 0, 0));  // the caret stays put
    ASSERT_TRUE(PumpUntil([] { return CompletionInFlight.load() == 0; }, 15000));
    PumpMessagesFor(100);
    EXPECT_TRUE(GhostText.Text.empty()) << "an answer arriving over a selection is not shown";
}

// Tab at several carets indents at each of them; the suggestion of the main one would be
// inserted there alone and the other carets dropped.
TEST_F(CompletionTest, FurtherCaretsDropTheSuggestion) {
    CompletionServerBehaviour b;
    b.FimChunks = {"{\"content\":\"42;\"}"};
    Server.Set(b);
    Place("a = \nb = ", -1);
    RequestAndWait();
    ASSERT_TRUE(PumpUntil([] { return !GhostText.Text.empty(); }, 3000));
    SendMessageW(Editor, SCI_ADDSELECTION, 4, 4);
    SendMessageW(Editor, SCI_SETMAINSELECTION, 0, 0);  // the suggestion's caret stays the main one
    SendMessageW(Editor, WM_KEYDOWN, VK_TAB, 0);
    SendMessageW(Editor, WM_CHAR, '\t', 0);
    const std::string text = EditorText(Editor);
    const std::string typed = text.substr(4, text.find('\n') - 4);
    EXPECT_FALSE(typed.empty()) << "Tab reaches the component: " << text;
    EXPECT_EQ(text, "a = " + typed + "\nb = " + typed) << "the same at both carets";
    EXPECT_EQ(SendMessageW(Editor, SCI_GETSELECTIONS, 0, 0), 2) << "both carets stay";

    Place("a = \nb = ", -1);
    b.FimDelayMs = 300;
    Server.Set(b);
    StartCompletionRequest(Editor);
    SendMessageW(Editor, SCI_ADDSELECTION, 4, 4);
    SendMessageW(Editor, SCI_SETMAINSELECTION, 0, 0);
    ASSERT_TRUE(PumpUntil([] { return CompletionInFlight.load() == 0; }, 15000));
    PumpMessagesFor(100);
    EXPECT_TRUE(GhostText.Text.empty()) << "an answer arriving at several carets is not shown";
}

TEST_F(CompletionTest, NoRequestAtTheStartOfALineAfterAnEmptyOne) {
    struct Case {
        const char* Text;
        int Caret;
        bool Requests;
    } cases[] = {
        {"abc\n\n", 5, false},      // the line before the caret's is empty
        {"abc\ndef", 0, false},     // the first line's start
        {"abc\n", 4, true},         // after a line with text
        {"abc", 3, true},
    };
    for (const Case& c : cases) {
        const int before = Server.HealthRequests() + Server.FimRequests();
        CompletionHealthCache = CompletionHealthCacheState{};
        Place(c.Text, c.Caret);
        RequestAndWait();
        const int made = Server.HealthRequests() + Server.FimRequests() - before;
        EXPECT_EQ(made > 0, c.Requests) << c.Text;
    }
}

TEST_F(CompletionTest, PlainAndStreamedReplies) {
    struct Case {
        std::vector<std::string> Chunks;
        const char* Suggestion;
    } cases[] = {
        {{"{\"content\":\"a\\nb\"}"}, "a"},
        {{"{\"content\":\"a\\nb\",\"stopped_eos\":true}"}, "a\nb"},
        {{"VYRSTREAM1\nfo", "o", "\n@@META@@{\"content\":\"foobar\"}"}, "foobar"},
        {{"VYRSTREAM1\nfoo", "\nbar"}, "foo\nbar"},  // no marker: every byte after the magic
    };
    for (const Case& c : cases) {
        CompletionServerBehaviour b;
        b.FimChunks = c.Chunks;
        b.ChunkDelayMs = 60;
        Server.Set(b);
        GhostText = GhostTextState{};
        RequestAndWait();
        EXPECT_TRUE(PumpUntil([&] { return GhostText.Text == c.Suggestion; }, 3000))
            << c.Chunks[0] << " gave " << GhostText.Text;
    }
    EXPECT_TRUE(PumpUntil([] { return CompletionStreamsAlive.load() == 0; }, 3000)) << "a stream was not released";
}

TEST_F(CompletionTest, AnAnswerToAnOlderGenerationOrAFailedExchangeShowsNothing) {
    CompletionServerBehaviour b;
    b.FimDelayMs = 300;
    Server.Set(b);
    StartCompletionRequest(Editor);
    ++CompletionGeneration;  // the user typed meanwhile
    ASSERT_TRUE(PumpUntil([] { return CompletionInFlight.load() == 0; }, 15000));
    PumpMessagesFor(200);
    EXPECT_EQ(Server.FimRequests(), 1);
    EXPECT_TRUE(GhostText.Text.empty());

    b.FimDelayMs = 0;
    b.FimFails = true;
    Server.Set(b);
    RequestAndWait();
    EXPECT_EQ(Server.FimRequests(), 2);
    EXPECT_TRUE(GhostText.Text.empty());
    EXPECT_TRUE(PumpUntil([] { return CompletionStreamsAlive.load() == 0; }, 3000)) << "a stream was not released";
}

// The word list that came up for the typed start of a word offers nothing once the suggestion
// finished that word: the next Tab or Enter must not turn it into a word of the list.
TEST_F(CompletionTest, TabTakingTheSuggestionClosesTheWordList) {
    CompletionServerBehaviour b;
    b.FimChunks = {"{\"content\":\"urn\"}"};
    Server.Set(b);
    Place("return_value = 0;\n", -1);
    for (char c : std::string("ret")) SendMessageW(Editor, WM_CHAR, static_cast<WPARAM>(c), 1);
    KillTimer(Editor, CompletionTimerId);
    ASSERT_TRUE(SendMessageW(Editor, SCI_AUTOCACTIVE, 0, 0)) << "the word list came up";
    RequestAndWait();
    ASSERT_TRUE(PumpUntil([] { return !GhostText.Text.empty(); }, 3000));
    SendMessageW(Editor, WM_KEYDOWN, VK_TAB, 0);
    SendMessageW(Editor, WM_CHAR, '\t', 0);
    EXPECT_EQ(EditorText(Editor), "return_value = 0;\nreturn");
    EXPECT_FALSE(SendMessageW(Editor, SCI_AUTOCACTIVE, 0, 0));
    SendMessageW(Editor, WM_KEYDOWN, VK_TAB, 0);
    SendMessageW(Editor, WM_CHAR, '\t', 0);
    EXPECT_EQ(EditorText(Editor).find("return_value", 1), std::string::npos) << "the second Tab types blanks";
}

TEST_F(CompletionTest, TabInsertsValidUtf8ForASurrogatePair) {
    CompletionServerBehaviour b;
    b.FimChunks = {"{\"content\":\"\\ud83d\\ude00 \\u00e9\\udc00\"}"};
    Server.Set(b);
    Place("x = ", -1);
    RequestAndWait();
    ASSERT_TRUE(PumpUntil([] { return !GhostText.Text.empty(); }, 3000));
    SendMessageW(Editor, WM_KEYDOWN, VK_TAB, 0);
    SendMessageW(Editor, WM_CHAR, '\t', 0);
    EXPECT_EQ(Hex(EditorText(Editor)), Hex("x = \xF0\x9F\x98\x80 \xC3\xA9\xEF\xBF\xBD"));
}

TEST_F(CompletionTest, TabInsertsValidUtf8WhenTheServerSendsInvalidBytes) {
    struct Case {
        std::vector<std::string> Chunks;
    } cases[] = {
        {{"{\"content\":\"a\xFF\xC3\xA9\xE4\xB8!\"}"}},  // plain reply
        {{"VYRSTREAM1\na\xFF\xC3\xA9", "\xE4\xB8!"}},       // streamed text, no end marker
    };
    for (const Case& c : cases) {
        CompletionServerBehaviour b;
        b.FimChunks = c.Chunks;
        Server.Set(b);
        Place("x = ", -1);
        GhostText = GhostTextState{};
        RequestAndWait();
        ASSERT_TRUE(PumpUntil([] { return GhostText.Text.size() > 3; }, 3000)) << Hex(c.Chunks[0]);
        SendMessageW(Editor, WM_KEYDOWN, VK_TAB, 0);
        SendMessageW(Editor, WM_CHAR, '\t', 0);
        EXPECT_EQ(Hex(EditorText(Editor)), Hex("x = a\xEF\xBF\xBD\xC3\xA9\xEF\xBF\xBD!")) << Hex(c.Chunks[0]);
    }
}

TEST_F(CompletionTest, AServerThatIsDownCostsOneHealthCheckPerTwoSeconds) {
    CompletionServerBehaviour b;
    b.HealthStatus = 503;
    Server.Set(b);
    for (int i = 0; i < 3; ++i) RequestAndWait();
    EXPECT_EQ(Server.HealthRequests(), 1);
    EXPECT_EQ(Server.FimRequests(), 0);
    // Two seconds later (the cached check made older) the server is asked again.
    CompletionHealthCache.Tick -= CompletionHealthReuseMs;
    RequestAndWait();
    EXPECT_EQ(Server.HealthRequests(), 2);
    EXPECT_EQ(Server.FimRequests(), 0);
    EXPECT_TRUE(GhostText.Text.empty());
}

// Wine's WinHTTP hands a small streamed body over in one read, so the streamed path is driven
// here at the status callback itself, as the HTTP service would call it.
TEST_F(CompletionTest, StatusCallbackPostsTheStreamedTextAsItGrows) {
    const int alive = CompletionStreamsAlive.load();
    CompletionStream* stream = NewCompletionStream(Editor, 77);
    ASSERT_NE(stream, nullptr);
    ++stream->References;  // the request handle's
    auto deliver = [&](const std::string& chunk) {
        OnCompletionHttpEvent(nullptr, reinterpret_cast<DWORD_PTR>(stream), WINHTTP_CALLBACK_STATUS_READ_COMPLETE,
                              const_cast<char*>(chunk.data()), static_cast<DWORD>(chunk.size()));
    };
    auto posted = [&] {
        std::vector<std::string> texts;
        MSG msg;
        while (PeekMessageW(&msg, Editor, CompletionPartialMessage, CompletionPartialMessage, PM_REMOVE)) {
            EXPECT_EQ(static_cast<int>(msg.wParam), stream->Generation);
            texts.push_back(reinterpret_cast<const char*>(msg.lParam));
            free(reinterpret_cast<void*>(msg.lParam));
        }
        return texts;
    };
    deliver("VYRSTREAM1\nfo");
    deliver("o\xE4\xB8");
    deliver("\xAD\n@@META@@{\"content\":\"foo\xE4\xB8\xAD!\"}");
    EXPECT_EQ(posted(), (std::vector<std::string>{"fo", "foo", "foo\xE4\xB8\xAD"}));
    OnCompletionHttpEvent(nullptr, reinterpret_cast<DWORD_PTR>(stream), WINHTTP_CALLBACK_STATUS_READ_COMPLETE,
                          stream->ReadBuffer, 0);
    EXPECT_EQ(WaitForSingleObject(stream->DoneEvent, 0), WAIT_OBJECT_0);
    EXPECT_EQ(CompletionSuggestionFromReply(TakeCompletionReply(stream)), "foo\xE4\xB8\xAD!");
    // Once the worker has taken the reply, late callbacks add and post nothing.
    deliver("late");
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(TakeCompletionReply(stream).find("late"), std::string::npos);
    ReleaseCompletionStream(stream);  // the worker's reference
    EXPECT_EQ(CompletionStreamsAlive.load(), alive + 1) << "kept until the handle is closed";
    OnCompletionHttpEvent(nullptr, reinterpret_cast<DWORD_PTR>(stream), WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING,
                          nullptr, 0);
    EXPECT_EQ(CompletionStreamsAlive.load(), alive);

    // A reply that keeps coming stops at the limit, and partial messages stay within what is shown.
    stream = NewCompletionStream(Editor, 78);
    const std::string chunk(8192, 'a');
    deliver("VYRSTREAM1\n");
    for (size_t sent = 0; sent < CompletionReplyLimit + 3 * chunk.size(); sent += chunk.size()) deliver(chunk);
    const std::vector<std::string> texts = posted();
    ASSERT_FALSE(texts.empty());
    for (const std::string& t : texts) EXPECT_LE(t.size(), CompletionPartialShownLimit);
    EXPECT_LT(texts.size(), CompletionPartialShownLimit / chunk.size() + 2) << "no posts once the shown part is full";
    EXPECT_EQ(TakeCompletionReply(stream).size(), CompletionReplyLimit);
    ReleaseCompletionStream(stream);
    EXPECT_EQ(CompletionStreamsAlive.load(), alive);
}
