// NetClient::Receive draining a socket's receive buffer of small packets (1, 4 and 16 KiB of them, the
// last a full buffer) against a plain walk over the same bytes, and the buffer that moved its rest down
// after every packet as a reference. The counter "ratio" is Receive's median drain over the walk's median,
// the two alternating in every iteration (goal: at most 2); "ns_per_byte" (Receive's median) stays flat
// across the sizes when the drain is linear.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_median.h"
#include "engine/net/tcp_socket_imp.h"
#include "sources/Network/NetClient.h"

namespace {

using lumora::u32;
using lumora::u8;

// Packets of 3 to 17 bytes with a length byte and a type byte, cut off where the next would not fit.
std::vector<u8> SmallPackets(u32 size) {
    std::vector<u8> bytes;
    for (u32 i = 0;; ++i) {
        const u32 length = 3 + (i * 7) % 15;
        if (bytes.size() + length > size)
            break;
        bytes.push_back(static_cast<u8>(length));
        bytes.push_back(static_cast<u8>(i));
        for (u32 k = 2; k < length; ++k)
            bytes.push_back(static_cast<u8>(i + k));
    }
    return bytes;
}

// The baseline: whole packets copied out of a byte array by an index that only grows.
u32 PlainWalk(const std::vector<u8>& bytes, u8* packet) {
    u32 sum = 0;
    size_t at = 0;
    while (bytes.size() - at >= kPacketHeaderSize) {
        const u32 length = bytes[at];
        if (length < kPacketHeaderSize || bytes.size() - at < length)
            break;
        memcpy(packet, bytes.data() + at, length);
        sum += packet[1];
        at += length;
    }
    return sum;
}

// The receive buffer as it was: every packet read moves the bytes behind it to the front.
u32 MovingWalk(std::vector<u8>& bytes, u8* packet) {
    u32 sum = 0;
    size_t size = bytes.size();
    while (size >= kPacketHeaderSize) {
        const u32 length = bytes[0];
        if (length < kPacketHeaderSize || size < length)
            break;
        memcpy(packet, bytes.data(), length);
        memmove(bytes.data(), bytes.data() + length, size - length);
        size -= length;
        sum += packet[1];
    }
    return sum;
}

// Puts the bytes into the socket as a poll would have received them.
void Fill(lumora::TcpSocketImp& socket, const std::vector<u8>& bytes) {
    memcpy(socket.received, bytes.data(), bytes.size());
    socket.received_start = 0;
    socket.received_size = static_cast<u32>(bytes.size());
}

u32 Drain(NetClient& client) {
    u32 sum = 0;
    while (client.Receive())
        sum += client.GetPacket()[1];
    return sum;
}

// Each iteration drains the socket (the time reported) and then walks the same bytes; the counters come
// from the median iteration of each.
void BM_NetClientReceive(benchmark::State& state) {
    const std::vector<u8> bytes = SmallPackets(static_cast<u32>(state.range(0)));
    lumora::TcpSocketImp* socket = new lumora::TcpSocketImp(nullptr);
    NetClient client;
    client.tcp_socket = socket;
    u8 packet[kMaxPacketSize];
    std::vector<double> ours, plain;
    for (auto _ : state) {
        Fill(*socket, bytes);
        const auto start = bench::Clock::now();
        benchmark::DoNotOptimize(Drain(client));
        const auto drained = bench::Clock::now();
        benchmark::DoNotOptimize(PlainWalk(bytes, packet));
        benchmark::ClobberMemory();
        const auto walked = bench::Clock::now();
        ours.push_back(bench::Seconds(start, drained));
        plain.push_back(bench::Seconds(drained, walked));
        state.SetIterationTime(ours.back());
    }
    if (socket->GetReceivedSize() != 0)
        state.SkipWithError("Receive left whole packets in the buffer");
    const double our_median = bench::Median(ours), plain_median = bench::Median(plain);
    state.counters["ratio"] = plain_median > 0 ? our_median / plain_median : 0;
    state.counters["ns_per_byte"] = our_median * 1e9 / double(bytes.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_PlainWalk(benchmark::State& state) {
    const std::vector<u8> bytes = SmallPackets(static_cast<u32>(state.range(0)));
    u8 packet[kMaxPacketSize];
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlainWalk(bytes, packet));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_MovingBuffer(benchmark::State& state) {
    const std::vector<u8> bytes = SmallPackets(static_cast<u32>(state.range(0)));
    std::vector<u8> buffer;
    u8 packet[kMaxPacketSize];
    for (auto _ : state) {
        buffer = bytes;
        const auto start = bench::Clock::now();
        benchmark::DoNotOptimize(MovingWalk(buffer, packet));
        benchmark::ClobberMemory();
        state.SetIterationTime(bench::Seconds(start, bench::Clock::now()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

}  // namespace

BENCHMARK(BM_NetClientReceive)->Arg(1 << 10)->Arg(4 << 10)->Arg(lumora::kSocketBufferSize)->UseManualTime();
BENCHMARK(BM_PlainWalk)->Arg(1 << 10)->Arg(4 << 10)->Arg(lumora::kSocketBufferSize);
BENCHMARK(BM_MovingBuffer)->Arg(1 << 10)->Arg(4 << 10)->Arg(lumora::kSocketBufferSize)->UseManualTime();

BENCHMARK_MAIN();
