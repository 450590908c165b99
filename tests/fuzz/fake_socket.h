// The fuzz targets' seam into a session: a socket whose peer has sent a fixed stream of bytes and then
// closes, standing in for the real one in a NetClient. No network is touched.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/net/tcp_socket.h"

namespace fuzz {

class FakeSocket : public lumora::TcpSocket {
public:
    explicit FakeSocket(std::vector<lumora::u8> incoming) : incoming_(std::move(incoming)) {}

    bool Connect(lumora::u32, lumora::u16) override {
        connected_ = !peer_closed_;
        closed_ = false;
        return true;
    }
    void Close() override {
        if (connected_)
            closed_ = true;
    }
    bool IsConnected() const override { return connected_ && !closed_ && !peer_closed_; }
    bool IsClosed() const override { return closed_ || peer_closed_; }
    bool HasError() const override { return false; }
    lumora::u32 GetReceivedSize() const override {
        return connected_ ? static_cast<lumora::u32>(incoming_.size() - read_) : 0;
    }
    lumora::u32 Read(void* destination, lumora::u32 length, bool peek) override {
        const lumora::u32 count = std::min(length, GetReceivedSize());
        if (count)
            memcpy(destination, incoming_.data() + read_, count);
        if (!peek)
            read_ += count;
        return count;
    }
    lumora::u32 GetSendSpace() const override { return IsConnected() ? kSendSpace : 0; }
    lumora::u32 Write(const void*, lumora::u32 length) override {
        if (!IsConnected())
            return 0;
        const lumora::u32 count = std::min(length, kSendSpace);
        bytes_sent += count;
        return count;
    }
    void Update() override {}

    // The peer closes: after its last byte, or when the session has stopped reading.
    void ClosePeer() { peer_closed_ = true; }
    // The peer sends more.
    void Append(const std::vector<lumora::u8>& bytes) {
        incoming_.insert(incoming_.end(), bytes.begin(), bytes.end());
    }
    bool Drained() const { return read_ == incoming_.size(); }

    lumora::u32 bytes_sent = 0;

private:
    static constexpr lumora::u32 kSendSpace = 8192;

    std::vector<lumora::u8> incoming_;
    size_t read_ = 0;
    bool connected_ = false;
    bool closed_ = false;
    bool peer_closed_ = false;
};

}  // namespace fuzz
