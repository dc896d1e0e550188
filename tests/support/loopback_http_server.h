// A real HTTP/1.1 server on 127.0.0.1 for tests of the program's HTTP clients. Each connection
// gets one reply on a thread of its own and is closed: the reply of the request's route
// ("GET /health"), or the default reply. A reply can be plain or chunked, late, slow between
// chunks, or missing (the connection closed unanswered); requests are counted per route.
#pragma once
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct LoopbackReply {
    int Status = 200;
    std::string Body;
    // When not empty, the body instead, sent with chunked transfer encoding ChunkDelayMs apart.
    std::vector<std::string> Chunks;
    int DelayMs = 0;  // before the reply starts
    int ChunkDelayMs = 0;
    bool Drop = false;  // the connection is closed without a reply
};

class LoopbackHttpServer {
public:
    // Starts listening on a free port, or on this one alone; Port() is 0 when that failed, and
    // Failure() says why.
    LoopbackHttpServer() : LoopbackHttpServer(0) {}
    explicit LoopbackHttpServer(int port);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return port_; }
    const std::string& Failure() const { return failure_; }
    // http://127.0.0.1:<port><path>
    std::wstring Url(const std::wstring& path) const;
    // The reply to every later request that has no route of its own.
    void Reply(int status, const std::string& body);
    // The reply to later requests whose method and path are these ("POST /fim").
    void Route(const std::string& methodAndPath, const LoopbackReply& reply);
    // The request lines received so far ("GET /path HTTP/1.1").
    std::vector<std::string> RequestLines();
    // Requests with this method and path so far, and the body of the last one.
    int Requests(const std::string& methodAndPath);
    std::string LastBody(const std::string& methodAndPath);

private:
    void AcceptLoop();
    void Serve(unsigned long long client);

    unsigned long long listener_;
    int port_ = 0;
    std::string failure_;
    std::thread acceptThread_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    LoopbackReply fallback_;
    std::map<std::string, LoopbackReply> routes_;
    std::vector<std::string> requests_;
    std::map<std::string, int> counts_;
    std::map<std::string, std::string> bodies_;
    std::vector<std::thread> connections_;
};
