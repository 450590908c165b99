// The mixer: channels, the master volume, mixing into 16-bit output, and the list of live mixers.
#include <algorithm>

#include "host/kit.h"
#include "kit/playback_record.h"

namespace host::kit {

namespace {

// Every live mixer, so that a sound going away can leave each of them.
struct MixerList {
    std::mutex mutex;
    // Head of a singly linked list that runs through each mixer's next_; both the head and the
    // links are guarded by mutex.
    Mixer* first = nullptr;
};

MixerList& LiveMixers() {
    // Built on the first call. Since Mixer's constructor makes that call, the list is complete
    // before any mixer is and outlives even mixers with static storage.
    static MixerList list;
    return list;
}

// Frames mixed per pass through the channels.
constexpr int kBlockFrames = 256;

}  // namespace

void Channel::Stop() {
    // Only the caller that flips the flag records, so a channel that Render finishes at the same
    // moment gets a stop line or an end line, not both.
    if (!stopped_.exchange(true))
        detail::Record(detail::RecordEvent::kStop, index_, sound_);
}

Mixer::Mixer() {
    for (int index = 0; index < kChannels; ++index)
        channels_[index].index_ = index;
    MixerList& list = LiveMixers();
    std::lock_guard<std::mutex> lock(list.mutex);
    next_ = list.first;
    list.first = this;
}

Mixer::~Mixer() {
    MixerList& list = LiveMixers();
    std::lock_guard<std::mutex> lock(list.mutex);
    // link points at the pointer that leads to a mixer, so the first entry is unlinked the same
    // way as a later one.
    for (Mixer** link = &list.first; *link; link = &(*link)->next_) {
        if (*link == this) {
            *link = next_;
            break;
        }
    }
}

void Mixer::Render(int16_t* out, int frames) {
    // Held for the whole call: Start cannot swap a channel's sound, and DetachEverywhere cannot
    // return and let samples be freed, while they are being read here.
    std::lock_guard<std::mutex> lock(mutex_);
    while (frames > 0) {
        // A request of 600 frames is mixed as 256, 256 and 88.
        const int block = std::min(frames, kBlockFrames);
        int32_t sum[kBlockFrames] = {};
        // Only sound channels ever hold a sound, so the sound group's volume is the one that applies.
        const int32_t group_volume = sound_volume_.load();
        for (Channel& channel : channels_) {
            const Sound* sound = channel.sound_;
            if (!sound || channel.paused_.load() || channel.stopped_.load())
                continue;
            const int32_t volume = sound->volume_.load() * group_volume;
            // Cannot wrap: Start sets position_ to 0 and each pass advances it by no more than
            // what is left.
            const uint32_t left = sound->frames_ - channel.position_;
            const int count = static_cast<int>(std::min<uint32_t>(left, static_cast<uint32_t>(block)));
            const int16_t* samples = sound->samples_ + channel.position_;
            for (int i = 0; i < count; ++i)
                sum[i] += samples[i] * volume;
            channel.position_ += static_cast<uint32_t>(count);
            // Setting stopped_ hands the channel back to Start. The exchange keeps a Stop that
            // came in during mixing from being followed by an end line.
            if (channel.position_ >= sound->frames_ && !channel.stopped_.exchange(true))
                detail::Record(detail::RecordEvent::kEnd, channel.index_, sound);
        }
        // The shift divides by 4096, so volumes of 64 and 64 leave a sample as it was and 32 and
        // 64 halve it. Clamping waits until all channels are summed, so opposite peaks can cancel
        // first. With nothing playing, the sums are 0 and silence is written.
        for (int i = 0; i < block; ++i)
            out[i] = static_cast<int16_t>(std::clamp<int32_t>(sum[i] >> 12, INT16_MIN, INT16_MAX));
        out += block;
        frames -= block;
    }
}

// Takes the lowest stopped channel in the range and returns its index, or -1 when all are busy or
// the mixer is refusing. A paused channel counts as busy, and no running sound is displaced.
int Mixer::Start(const Sound* sound, int first, int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (refusing_)
        return -1;
    for (int index = first; index < first + count; ++index) {
        Channel& channel = channels_[index];
        if (!channel.stopped_.load())
            continue;
        channel.sound_ = sound;
        channel.position_ = 0;
        channel.paused_.store(false);
        channel.stopped_.store(false);
        detail::Record(detail::RecordEvent::kPlay, index, sound);
        return index;
    }
    return -1;
}

void Mixer::StopRange(int first, int count) {
    for (int index = first; index < first + count; ++index)
        channels_[index].Stop();
}

void Mixer::Refuse(bool refuse) {
    // Start checks refusing_ under this same lock, so no sound can slip in between setting the
    // flag and stopping the channels.
    std::lock_guard<std::mutex> lock(mutex_);
    refusing_ = refuse;
    if (refuse)
        StopRange(0, kChannels);
}

void Mixer::DetachEverywhere(const Sound* sound) {
    MixerList& list = LiveMixers();
    // Lock order is the list first, then each mixer. Keep it that way round, or two threads could
    // wait on each other.
    std::lock_guard<std::mutex> list_lock(list.mutex);
    for (Mixer* mixer = list.first; mixer; mixer = mixer->next_) {
        std::lock_guard<std::mutex> lock(mixer->mutex_);
        for (Channel& channel : mixer->channels_) {
            if (channel.sound_ != sound)
                continue;
            if (!channel.stopped_.exchange(true))
                detail::Record(detail::RecordEvent::kStop, channel.index_, sound);
            // Cleared on stopped channels too, since a finished channel keeps its pointer and the
            // sound may be about to go away.
            channel.sound_ = nullptr;
            channel.position_ = 0;
        }
    }
}

}  // namespace host::kit
