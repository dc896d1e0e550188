// A small completion server on 127.0.0.1:8012 inside the test process (Winsock, one thread per
// connection): /health and /fim, plain or streamed in chunks, with delays and failures, counting
// the requests it got.
#pragma once
#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

struct CompletionServerBehaviour {
    int HealthStatus = 200;
    std::string HealthBody = "{\"status\":\"ok\"}";
    // The /fim reply body, sent in these chunks (chunked transfer encoding) ChunkDelayMs apart.
    std::vector<std::string> FimChunks{"{\"content\":\"hello\"}"};
    int FimDelayMs = 0;    // before the reply starts
    int ChunkDelayMs = 0;
    bool FimFails = false;  // the connection is closed without a reply
};

class LoopbackCompletionServer {
public:
    // False with the reason when the port cannot be had.
    bool Start(std::string& why);
    void Stop();
    ~LoopbackCompletionServer() { Stop(); }

    void Set(const CompletionServerBehaviour& behaviour);
    std::string LastFimBody();
    std::atomic<int> HealthRequests{0};
    std::atomic<int> FimRequests{0};

private:
    static DWORD WINAPI AcceptLoop(LPVOID self);
    static DWORD WINAPI Serve(LPVOID connection);
    void Handle(SOCKET client);

    SOCKET Listener = INVALID_SOCKET;
    HANDLE AcceptThread = nullptr;
    std::atomic<int> Stopping{0};
    std::mutex Lock;
    CompletionServerBehaviour Behaviour;
    std::string FimBody;
    std::vector<HANDLE> Connections;
};
