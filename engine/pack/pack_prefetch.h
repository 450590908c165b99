// PackPrefetch: bzip2 entries unpacked on worker threads ahead of their first load.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/types.h"
#include "engine/core/vector.h"

namespace lumora {

class File;

// Unpacks the bzip2 entries it is given on worker threads, from packed bytes read beforehand by the
// caller, so that no other thread touches the pack files, the pool or the log. A load takes an entry's
// result at most once: a finished one is copied or handed out, one not started yet is withdrawn for the
// caller to unpack itself, and one being unpacked is waited for about as long as the caller would take to
// unpack it (wait_base plus wait_per_64kib per 64 KiB unpacked); past that, as when its worker is kept off
// its core, it is left to the caller and the worker's late result is dropped. Every call but the workers'
// own comes from the thread that made it.
class PackPrefetch {
public:
    // One entry to unpack: its pack and data offset (which name it), its unpacked size and its packed bytes.
    struct Job {
        const File* file = nullptr;
        u32 offset = 0;
        u32 unpacked_size = 0;
        std::vector<u8> packed;
    };
    enum class Taken {
        kNone,      // no result: never given, already taken, withdrawn, left to the caller, or stopped
        kUnpacked,  // the entry's unpacked bytes were copied or handed out
        kFailed,    // the stream was refused; out holds what it produced
    };

    // Starts the workers on the jobs in their order; with lowest_priority they have the lowest priority of
    // ordinary threads.
    PackPrefetch(std::vector<Job> jobs, u32 threads, bool lowest_priority = false);
    // Stops and waits for the workers.
    ~PackPrefetch();
    PackPrefetch(const PackPrefetch&) = delete;
    PackPrefetch& operator=(const PackPrefetch&) = delete;

    // The result of the entry at offset in file, written to out (room for its unpacked size).
    Taken Take(const File* file, u32 offset, u8* out);
    // As above, but the result's bytes are handed over into out without a copy (its earlier bytes are
    // dropped); out holds only what the stream produced.
    Taken Take(const File* file, u32 offset, Vector<u8>& out);
    // Waits until no job is queued or running (left to the caller included).
    void WaitIdle();
    // No job starts any more, and the results nobody took are freed (those still being unpacked as they
    // finish).
    void Stop();

    std::chrono::microseconds wait_base{1000};       // the longest wait for a running entry ...
    std::chrono::microseconds wait_per_64kib{1000};  // ... plus this per 64 KiB of its unpacked size

private:
    // kLeft: still being unpacked by a worker, but its caller stopped waiting and unpacks it itself.
    enum class State : u8 { kQueued, kRunning, kLeft, kDone, kTaken };
    struct Slot {
        Job job;
        State state = State::kQueued;
        bool ok = false;
        Vector<u8> out;
    };

    // The slot of the entry once its result is there, marked taken; null when there is none.
    Slot* Claim(const File* file, u32 offset);
    void Work(bool lowest_priority);

    std::vector<Slot> slots_;
    std::mutex mutex_;
    std::condition_variable finished_;
    size_t next_ = 0;  // the first slot a worker may still find queued
    bool stopped_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace lumora
