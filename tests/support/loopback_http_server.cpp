#include "support/loopback_http_server.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// send may take fewer bytes than offered, so the rest is sent again; an error or the 3 s send
// timeout returns SOCKET_ERROR and ends this with false.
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
    // Reads until the blank line that ends the head; bytes received past it already belong to the
    // body.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        const int got = recv(s, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        data.append(buffer, static_cast<size_t>(got));
    }
    head = data.substr(0, headEnd);
    body = data.substr(headEnd + 4);
    size_t length = 0;
    for (const char* key : {"Content-Length:", "content-length:"}) {
        const size_t at = head.find(key);
        // The 15 skipped characters are the key itself, and strtoul passes the space after it;
        // without the header, length stays 0 and the body is whatever came with the head.
        if (at != std::string::npos) length = static_cast<size_t>(std::strtoul(head.c_str() + at + 15, nullptr, 10));
    }
    while (body.size() < length) {
        const int got = recv(s, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        body.append(buffer, static_cast<size_t>(got));
    }
    return true;
}

void Pause(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace

// WSAStartup is counted per call and paired with WSACleanup in the destructor, on the failure
// paths too, so several servers can live at once.
LoopbackHttpServer::LoopbackHttpServer(int port) : listener_(INVALID_SOCKET) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        failure_ = "no socket (error " + std::to_string(WSAGetLastError()) + ")";
        return;
    }
    if (port != 0) {
        // A fixed port must be ours alone, not shared with a server already there.
        BOOL exclusive = TRUE;
        setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive), sizeof exclusive);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(port));
    // getsockname writes the bound address back, so with port 0 port_ becomes the port the system
    // picked.
    int length = sizeof(address);
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(s, 16) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        failure_ = "127.0.0.1:" + std::to_string(port) + " is not free (error " + std::to_string(WSAGetLastError()) +
                   ")";
        closesocket(s);
        return;
    }
    listener_ = s;
    port_ = ntohs(address.sin_port);
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The loop sees stopping_ within one 50 ms poll; the listener closes only after the join, and
    // the connection joins can wait out reply delays and the 3 s socket timeouts.
    stopping_ = true;
    if (acceptThread_.joinable()) acceptThread_.join();
    if (listener_ != INVALID_SOCKET) closesocket(static_cast<SOCKET>(listener_));
    // No lock needed: the accept loop, the only one adding connections, has ended.
    for (std::thread& connection : connections_) connection.join();
    WSACleanup();
}

std::wstring LoopbackHttpServer::Url(const std::wstring& path) const {
    return L"http://127.0.0.1:" + std::to_wstring(port_) + path;
}

void LoopbackHttpServer::Reply(int status, const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The whole fallback is reset first, so Drop, delays or chunks of an earlier reply do not
    // carry over.
    fallback_ = LoopbackReply{};
    fallback_.Status = status;
    fallback_.Body = body;
}

void LoopbackHttpServer::Route(const std::string& methodAndPath, const LoopbackReply& reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The key is the request line up to its second space, e.g. GET /items?x=1; a later Route for
    // the same key replaces the reply.
    routes_[methodAndPath] = reply;
}

std::vector<std::string> LoopbackHttpServer::RequestLines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

int LoopbackHttpServer::Requests(const std::string& methodAndPath) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = counts_.find(methodAndPath);
    return found == counts_.end() ? 0 : found->second;
}

std::string LoopbackHttpServer::LastBody(const std::string& methodAndPath) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = bodies_.find(methodAndPath);
    return found == bodies_.end() ? std::string() : found->second;
}

void LoopbackHttpServer::AcceptLoop() {
    const SOCKET listener = static_cast<SOCKET>(listener_);
    while (!stopping_) {
        // Polls so that stopping never depends on a blocked accept being woken.
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(listener, &ready);
        timeval wait{0, 50000};
        // A timeout or error goes back to check stopping_.
        if (select(0, &ready, nullptr, nullptr, &wait) <= 0) continue;
        SOCKET client = accept(listener, nullptr, nullptr);
        if (client == INVALID_SOCKET) continue;
        // A thread per connection, so that a late or slow reply holds up no other request.
        std::lock_guard<std::mutex> lock(mutex_);
        connections_.emplace_back([this, client] { Serve(client); });
    }
}

void LoopbackHttpServer::Serve(unsigned long long socket) {
    const SOCKET client = static_cast<SOCKET>(socket);
    // These timeouts bound how long a silent or stalled client keeps this thread, and with it the
    // destructor's join.
    DWORD timeout = 3000;
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
    setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
    std::string head, body;
    if (!ReadRequest(client, head, body)) {
        closesocket(client);
        return;
    }
    const std::string line = head.substr(0, head.find("\r\n"));
    // For GET /items?x=1 HTTP/1.1 the second space ends the path, giving GET /items?x=1; a line
    // with fewer than two spaces is kept whole.
    const size_t pathEnd = line.find(' ', line.find(' ') + 1);
    const std::string methodAndPath = line.substr(0, pathEnd);
    LoopbackReply reply;
    {
        // Counted before the reply, so a client that has its answer sees its request counted.
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(line);
        ++counts_[methodAndPath];
        bodies_[methodAndPath] = body;
        auto route = routes_.find(methodAndPath);
        // Copied under the lock, so a Route or Reply made during the delay does not change this
        // answer.
        reply = route == routes_.end() ? fallback_ : route->second;
    }
    // A dropped request is still counted, then closed with no response.
    if (reply.Drop) {
        closesocket(client);
        return;
    }
    Pause(reply.DelayMs);
    std::string start = "HTTP/1.1 " + std::to_string(reply.Status) + (reply.Status == 200 ? " OK" : " Error") +
                        "\r\nContent-Type: application/json\r\n";
    bool sent = true;
    if (reply.Chunks.empty()) {
        sent = SendAll(client, start + "Content-Length: " + std::to_string(reply.Body.size()) +
                                   "\r\nConnection: close\r\n\r\n" + reply.Body);
    } else {
        // Each chunk is its size in hex, CRLF, the data and CRLF, e.g. a 26-byte chunk starts 1a;
        // ChunkDelayMs falls between chunks, and a zero-size chunk ends the body.
        sent = SendAll(client, start + "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
        for (size_t i = 0; sent && i < reply.Chunks.size(); ++i) {
            if (i) Pause(reply.ChunkDelayMs);
            char size[16];
            std::snprintf(size, sizeof size, "%zx\r\n", reply.Chunks[i].size());
            sent = SendAll(client, size + reply.Chunks[i] + "\r\n");
        }
        if (sent) sent = SendAll(client, "0\r\n\r\n");
    }
    if (sent) {
        // The drain below ends when the client closes or the 3 s receive timeout passes.
        shutdown(client, SD_SEND);
        // Let the client read everything before the socket goes.
        char buffer[2048];
        while (recv(client, buffer, sizeof(buffer), 0) > 0) {
        }
    }
    closesocket(client);
}
