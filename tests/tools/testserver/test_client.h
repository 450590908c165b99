// Clients and a pump for test-server tests: a plain loopback socket that writes bytes and takes whole
// packets, and a loop that polls the server and the client until a condition holds or time runs out.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/testserver/server.h"

namespace testserver {

// A framing-level client on a plain non-blocking socket. The engine's NetClient offers the same
// operations (connect, write a packet, take whole packets, notice the connection's end), so a test
// written against this shape can run over either.
class PlainSocketClient {
public:
    PlainSocketClient() = default;
    PlainSocketClient(const PlainSocketClient&) = delete;
    PlainSocketClient& operator=(const PlainSocketClient&) = delete;
    ~PlainSocketClient() {
        if (fd_ >= 0)
            ::close(fd_);
    }

    // Connects to 127.0.0.1:port; the connection completes while the server is polled.
    bool Connect(uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        int result = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        return fd_ >= 0 && (result == 0 || errno == EINPROGRESS);
    }
    // Writes the bytes whole (small writes always fit a fresh socket's buffer); false when they did not.
    bool SendBytes(const Bytes& bytes) {
        ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        return sent == static_cast<ssize_t>(bytes.size());
    }
    bool SendPacket(const Bytes& packet) { return SendBytes(packet); }
    // Takes in what has arrived, without waiting.
    void Update() {
        if (fd_ < 0)
            return;
        uint8_t chunk[4096];
        for (;;) {
            ssize_t got = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
            if (got > 0) {
                in_.insert(in_.end(), chunk, chunk + got);
                continue;
            }
            if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ENOTCONN))
                closed_ = true;
            return;
        }
    }
    // Waits up to `ms` for bytes (or the end) to arrive; for tests that run no Server in their process.
    void WaitReadable(int ms) {
        pollfd entry{fd_, POLLIN, 0};
        ::poll(&entry, 1, ms);
    }
    // Ends the connection from the client's side.
    void Close() {
        ::close(fd_);
        fd_ = -1;
        closed_ = true;
    }
    // The next whole packet that has arrived.
    std::optional<Bytes> Receive() {
        if (in_.size() < 2 || in_.size() < in_[0])
            return std::nullopt;
        Bytes packet(in_.begin(), in_.begin() + in_[0]);
        in_.erase(in_.begin(), in_.begin() + in_[0]);
        return packet;
    }
    // The server has ended the connection and every byte before the end has been read.
    bool IsClosed() const { return closed_; }

private:
    int fd_ = -1;
    bool closed_ = false;
    Bytes in_;
};

// Polls the server and updates the client until `done` holds; false when five seconds pass first.
template <typename Client>
bool PumpUntil(Server& server, Client& client, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        server.Poll(1);
        client.Update();
        if (done())
            return true;
    }
    return false;
}

// Waits for the next whole packet from the server; nothing when none comes within five seconds.
template <typename Client>
std::optional<Bytes> ReceiveNext(Server& server, Client& client) {
    std::optional<Bytes> packet;
    PumpUntil(server, client, [&] { return (packet = client.Receive()).has_value(); });
    return packet;
}

// The packets from the server up to and including the first of `type`; fewer when none comes within five
// seconds.
template <typename Client>
std::vector<Bytes> ReceiveThrough(Server& server, Client& client, uint8_t type) {
    std::vector<Bytes> packets;
    while (packets.empty() || packets.back()[1] != type) {
        std::optional<Bytes> packet = ReceiveNext(server, client);
        if (!packet)
            break;
        packets.push_back(*packet);
    }
    return packets;
}

// The details of the server's findings, in order.
inline std::vector<std::string> FindingDetails(const Server& server) {
    std::vector<std::string> details;
    for (const Finding& finding : server.Findings())
        details.push_back(finding.detail);
    return details;
}

// The text of a scenario file; empty when it cannot be read.
inline std::string ReadScenarioFile(const char* path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The text of the demo run's scenario file; empty when it cannot be read.
inline std::string ReadDemoScenario() {
    return ReadScenarioFile(DM_DEMO_SCENARIO);
}

}  // namespace testserver
