// A real HTTP/1.1 server on 127.0.0.1 for tests of the program's HTTP clients: it answers
// every request with one configured reply and closes the connection.
#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
public:
    // Starts listening on a free port; Port() is 0 when that failed.
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return port_; }
    // http://127.0.0.1:<port><path>
    std::wstring Url(const std::wstring& path) const;
    // The reply to every later request.
    void Reply(int status, const std::string& body);
    // The request lines received so far ("GET /path HTTP/1.1").
    std::vector<std::string> RequestLines();

private:
    void Serve();

    unsigned long long listener_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    int status_ = 200;
    std::string body_;
    std::vector<std::string> requests_;
};
