// PackPrefetch: bzip2 entries unpacked on worker threads ahead of their first load.
#include "engine/pack/pack_prefetch.h"

#include <cstring>
#include <utility>

#include "engine/pack/bunzip.h"
#include "host/services.h"

namespace lumora {
namespace {

// Unpacks a job's bytes with bzip2's memory from the heap into out, cut to what the stream produced;
// false as Bunzip is.
bool Unpack(const PackPrefetch::Job& job, u8* window, Vector<u8>& out) {
    out.resize(job.unpacked_size);
    bz_stream stream;
    memset(&stream, 0, sizeof stream);
    stream.avail_out = job.unpacked_size;  // nothing produced should the set-up fail
    size_t at = 0;
    auto read = [&job, &at](u8* to, u32 n) {
        // The subtraction cannot wrap, because at never passes packed.size(); a request for more
        // than is left copies nothing and fails.
        if (job.packed.size() - at < n)
            return false;
        memcpy(to, job.packed.data() + at, n);
        at += n;
        return true;
    };
    const bool ok =
        Bunzip(stream, window, read, static_cast<u32>(job.packed.size()), out.data(), job.unpacked_size);
    // avail_out is the room left unused: of 1000 bytes with 200 left, 800 are kept.
    out.resize(job.unpacked_size - stream.avail_out);
    // Also reached when set-up failed: the zeroed stream then has no state, and bzip2 just returns
    // an error.
    BZ2_bzDecompressEnd(&stream);
    return ok;
}

}  // namespace

PackPrefetch::PackPrefetch(std::vector<Job> jobs, u32 threads, bool lowest_priority) {
    // Sized once, before any thread starts: workers and Claim keep references to slots while the
    // mutex is free, so the vector must never grow later.
    slots_.resize(jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i)
        slots_[i].job = std::move(jobs[i]);
    for (u32 i = 0; i < threads && !slots_.empty(); ++i)
        threads_.emplace_back(&PackPrefetch::Work, this, lowest_priority);
}

// Stop gives the mutex back before the joins, since a worker needs it to finish. An entry being
// unpacked is completed first, so this can block for that long.
PackPrefetch::~PackPrefetch() {
    Stop();
    for (std::thread& thread : threads_)
        thread.join();
}

PackPrefetch::Slot* PackPrefetch::Claim(const File* file, u32 offset) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (Slot& slot : slots_) {
        if (slot.job.file != file || slot.job.offset != offset || slot.state == State::kTaken ||
            slot.state == State::kLeft)
            continue;
        if (slot.state == State::kQueued) {
            // Work only starts queued slots, so this withdraws the entry; its packed bytes stay
            // until Stop or destruction.
            slot.state = State::kTaken;
            return nullptr;
        }
        // Only whole 64 KiB blocks count: 0x28000 bytes give 2, so 1000 + 2 * 1000 = 3000
        // microseconds with the defaults.
        const auto bound = wait_base + wait_per_64kib * (slot.job.unpacked_size >> 16);
        if (!finished_.wait_for(lock, bound, [&slot] { return slot.state != State::kRunning; })) {
            slot.state = State::kLeft;
            return nullptr;
        }
        // A worker that finishes after Stop marks its slot taken and keeps no result.
        if (slot.state != State::kDone)
            return nullptr;
        slot.state = State::kTaken;
        // The caller uses the slot without the mutex: workers no longer touch a finished slot.
        return &slot;
    }
    return nullptr;
}

PackPrefetch::Taken PackPrefetch::Take(const File* file, u32 offset, u8* out) {
    Slot* slot = Claim(file, offset);
    if (!slot)
        return Taken::kNone;
    if (!slot->out.empty())
        memcpy(out, slot->out.data(), slot->out.size());
    Vector<u8>().swap(slot->out);
    return slot->ok ? Taken::kUnpacked : Taken::kFailed;
}

PackPrefetch::Taken PackPrefetch::Take(const File* file, u32 offset, Vector<u8>& out) {
    Slot* slot = Claim(file, offset);
    if (!slot)
        return Taken::kNone;
    // The caller's earlier bytes land in the slot, and the next line frees them.
    out.swap(slot->out);
    Vector<u8>().swap(slot->out);
    return slot->ok ? Taken::kUnpacked : Taken::kFailed;
}

void PackPrefetch::WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] {
        for (const Slot& slot : slots_) {
            if (slot.state == State::kQueued || slot.state == State::kRunning || slot.state == State::kLeft)
                return false;
        }
        return true;
    });
}

void PackPrefetch::Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    for (Slot& slot : slots_) {
        // A worker reads these packed bytes without the mutex, so it must free them itself when it
        // finishes.
        if (slot.state == State::kRunning || slot.state == State::kLeft)
            continue;
        slot.state = State::kTaken;
        Vector<u8>().swap(slot.out);
        std::vector<u8>().swap(slot.job.packed);
    }
}

void PackPrefetch::Work(bool lowest_priority) {
    if (lowest_priority)
        host::LowerThreadPriority();
    std::vector<u8> window(kBunzipWindowSize);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Skips withdrawn slots. No slot becomes queued again, so next_ only moves forward.
        while (next_ < slots_.size() && slots_[next_].state != State::kQueued)
            ++next_;
        if (stopped_ || next_ == slots_.size())
            return;
        Slot& slot = slots_[next_++];
        slot.state = State::kRunning;
        // Unpacking runs unlocked, into a local vector, so other workers and loads can go on
        // meanwhile.
        lock.unlock();
        Vector<u8> out;
        const bool ok = Unpack(slot.job, window.data(), out);
        lock.lock();
        slot.ok = ok;
        if (stopped_ || slot.state == State::kLeft) {
            // Nobody will fetch this result, so it dies with the local vector; leaving kLeft also
            // lets WaitIdle return.
            slot.state = State::kTaken;
        } else {
            slot.state = State::kDone;
            slot.out.swap(out);
        }
        std::vector<u8>().swap(slot.job.packed);
        finished_.notify_all();
    }
}

}  // namespace lumora
