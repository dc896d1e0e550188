// The loopback completion server the completion tests talk to.
#include "window/completion_server.h"

#include <ws2tcpip.h>

#include <cstdio>

namespace {

// Heap-allocated per accepted client and passed to Serve, which deletes it once the client is
// handled, so the accept loop keeps no copy.
struct Connection {
    LoopbackCompletionServer* Server;
    SOCKET Client;
};

// send may take fewer bytes than offered, so this loops until every byte is out; an error or a
// zero return gives false with only part sent.
bool SendAll(SOCKET s, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const int sent = send(s, bytes.data() + done, static_cast<int>(bytes.size() - done), 0);
        if (sent <= 0) return false;
        done += static_cast<size_t>(sent);
    }
    return true;
}

// The request head and body; false when the connection ends first.
bool ReadRequest(SOCKET s, std::string& head, std::string& body) {
    std::string data;
    char buffer[4096];
    size_t headEnd = std::string::npos;
    // A read can carry bytes past the blank line, so everything after "\r\n\r\n" already counts as
    // body.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        const int got = recv(s, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        data.append(buffer, static_cast<size_t>(got));
    }
    head = data.substr(0, headEnd);
    body = data.substr(headEnd + 4);
    size_t length = 0;
    // Both spellings are tried, each 15 characters long; if both are present, the lowercase one
    // wins. With no header the length stays 0, and the body is whatever came with the head.
    for (const char* key : {"Content-Length:", "content-length:"}) {
        const size_t at = head.find(key);
        if (at != std::string::npos) length = static_cast<size_t>(std::strtoul(head.c_str() + at + 15, nullptr, 10));
    }
    // Reads until the body holds at least length bytes; any bytes past that are kept.
    while (body.size() < length) {
        const int got = recv(s, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        body.append(buffer, static_cast<size_t>(got));
    }
    return true;
}

}  // namespace

bool LoopbackCompletionServer::Start(std::string& why) {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        why = "Winsock did not start";
        return false;
    }
    Listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    BOOL exclusive = TRUE;
    setsockopt(Listener, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive), sizeof exclusive);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(8012);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (Listener == INVALID_SOCKET || bind(Listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(Listener, 16) != 0) {
        why = "127.0.0.1:8012 is not free (error " + std::to_string(WSAGetLastError()) +
              "); the completion tests need that port";
        if (Listener != INVALID_SOCKET) closesocket(Listener);
        Listener = INVALID_SOCKET;
        WSACleanup();
        return false;
    }
    // Cleared so that a server started again after Stop runs its accept loop.
    Stopping = 0;
    AcceptThread = CreateThread(nullptr, 0, AcceptLoop, this, 0, nullptr);
    return true;
}

// Returns at once after a failed Start or an earlier Stop, so the destructor after an explicit
// Stop does nothing. The accept thread is joined first, so no handle is added to Connections while
// they are waited on, up to 15 s each.
void LoopbackCompletionServer::Stop() {
    if (Listener == INVALID_SOCKET) return;
    Stopping = 1;
    WaitForSingleObject(AcceptThread, INFINITE);
    CloseHandle(AcceptThread);
    closesocket(Listener);
    Listener = INVALID_SOCKET;
    for (HANDLE h : Connections) {
        WaitForSingleObject(h, 15000);
        CloseHandle(h);
    }
    Connections.clear();
    WSACleanup();
}

void LoopbackCompletionServer::Set(const CompletionServerBehaviour& behaviour) {
    std::lock_guard<std::mutex> hold(Lock);
    Behaviour = behaviour;
}

std::string LoopbackCompletionServer::LastFimBody() {
    std::lock_guard<std::mutex> hold(Lock);
    return FimBody;
}

DWORD WINAPI LoopbackCompletionServer::AcceptLoop(LPVOID self) {
    auto* server = static_cast<LoopbackCompletionServer*>(self);
    while (!server->Stopping) {
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(server->Listener, &ready);
        // A 50 ms select keeps accept from blocking, so Stopping is seen within about 50 ms.
        timeval wait{0, 50000};
        if (select(0, &ready, nullptr, nullptr, &wait) <= 0) continue;
        SOCKET client = accept(server->Listener, nullptr, nullptr);
        if (client == INVALID_SOCKET) continue;
        HANDLE thread = CreateThread(nullptr, 0, Serve, new Connection{server, client}, 0, nullptr);
        std::lock_guard<std::mutex> hold(server->Lock);
        server->Connections.push_back(thread);
    }
    return 0;
}

DWORD WINAPI LoopbackCompletionServer::Serve(LPVOID parameter) {
    Connection* c = static_cast<Connection*>(parameter);
    c->Server->Handle(c->Client);
    closesocket(c->Client);
    delete c;
    return 0;
}

// The behaviour is copied under Lock, so a Set during a reply does not change that reply halfway.
// Paths match only when followed by a space, so "/healthz" gets 404.
void LoopbackCompletionServer::Handle(SOCKET client) {
    std::string head, body;
    if (!ReadRequest(client, head, body)) return;
    CompletionServerBehaviour b;
    {
        std::lock_guard<std::mutex> hold(Lock);
        b = Behaviour;
    }
    if (head.rfind("GET /health ", 0) == 0) {
        ++HealthRequests;
        SendAll(client, "HTTP/1.1 " + std::to_string(b.HealthStatus) + " X\r\nContent-Length: " +
                            std::to_string(b.HealthBody.size()) + "\r\nConnection: close\r\n\r\n" + b.HealthBody);
        return;
    }
    if (head.rfind("POST /fim ", 0) != 0) {
        SendAll(client, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    ++FimRequests;
    {
        std::lock_guard<std::mutex> hold(Lock);
        // Stored before the FimFails check, so a test can read the request body even when no reply
        // is sent.
        FimBody = body;
    }
    // The socket is closed by Serve without a single byte sent.
    if (b.FimFails) return;
    if (b.FimDelayMs) Sleep(static_cast<DWORD>(b.FimDelayMs));
    if (!SendAll(client, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n")) return;
    for (size_t i = 0; i < b.FimChunks.size(); ++i) {
        if (i && b.ChunkDelayMs) Sleep(static_cast<DWORD>(b.ChunkDelayMs));
        char size[16];
        // The chunk length goes out in hex: a 19-byte chunk is sent as "13\r\n".
        std::snprintf(size, sizeof size, "%zx\r\n", b.FimChunks[i].size());
        if (!SendAll(client, size + b.FimChunks[i] + "\r\n")) return;
    }
    // The zero-length chunk ends the body. SD_SEND then signals the end before Serve closes the
    // socket.
    SendAll(client, "0\r\n\r\n");
    shutdown(client, SD_SEND);
}
