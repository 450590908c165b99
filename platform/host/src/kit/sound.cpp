// Sounds: WAV bytes checked, decoded, mixed down to mono and resampled to the output rate.
#include <algorithm>
#include <new>

#include "host/kit.h"
#include "kit/backend.h"
#include "kit/playback_record.h"
#include "kit/wav_layout.h"

namespace host::kit {

namespace {

// Reads mono samples from decoded data, averaging the channels of a frame.
class MonoReader {
public:
    explicit MonoReader(const detail::DecodedWav& wav) : wav_(wav) {}

    int32_t At(uint32_t frame) const {
        // For 16-bit stereo, frame 10 starts at byte 10 × 2 × 2 = 40. The cast comes first so that
        // the product is computed in size_t.
        const uint8_t* p = wav_.bytes + static_cast<size_t>(frame) * wav_.channels * wav_.sample_bytes;
        int32_t sum = 0;
        for (int channel = 0; channel < wav_.channels; ++channel, p += wav_.sample_bytes)
            sum += Sample(p);
        // Load lets through one or two channels only, so halving is the whole average. The shift
        // rounds down: a sum of -3 gives -2.
        return wav_.channels == 2 ? sum >> 1 : sum;
    }

private:
    int32_t Sample(const uint8_t* p) const {
        // Unsigned 8-bit samples are centred on 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        if (wav_.sample_bytes == 1)
            return (p[0] - 128) * 256;
        const uint16_t bits = wav_.big_endian ? static_cast<uint16_t>(p[0] << 8 | p[1])
                                              : static_cast<uint16_t>(p[1] << 8 | p[0]);
        return static_cast<int16_t>(bits);
    }

    // Borrowed: the decoded data must stay unfreed for as long as the reader is used.
    const detail::DecodedWav& wav_;
};

// The name as kept: printable ASCII but the blank, at most kMaxSoundName bytes.
std::string SoundName(const uint8_t* text, uint32_t size) {
    std::string name;
    // Bytes are replaced one for one, so the length survives. The blank goes too, because it
    // separates the fields of a record line.
    for (uint32_t i = 0; i < size && name.size() < kMaxSoundName; ++i)
        name += text[i] > ' ' && text[i] < 0x7F ? static_cast<char>(text[i]) : '?';
    return name;
}

// Linear interpolation from rate to the output rate; out has ResampledFrames(frames, rate) samples.
void Resample(const MonoReader& in, uint32_t frames, uint32_t rate, int16_t* out, uint32_t out_frames) {
    for (uint32_t i = 0; i < out_frames; ++i) {
        // The position in units of 1/22050 of an input frame, in 64 bits because the product can
        // pass 32. At 11025 Hz, i = 3 gives 33075: index 1 and fraction 11025, halfway between
        // frames 1 and 2. As out_frames is rounded down, index stays below frames.
        const uint64_t position = static_cast<uint64_t>(i) * rate;
        const uint32_t index = static_cast<uint32_t>(position / kOutputRate);
        const int64_t fraction = static_cast<int64_t>(position % kOutputRate);
        const int32_t a = in.At(index);
        // The last frame has no follower, so its value is held.
        const int32_t b = index + 1 < frames ? in.At(index + 1) : a;
        out[i] = static_cast<int16_t>(a + (b - a) * fraction / kOutputRate);
    }
}

}  // namespace

Sound::~Sound() {
    Unload();
}

void Sound::Unload() {
    // Must come before the samples are deleted: until it returns, a mixer's Render may still be
    // reading them.
    Mixer::DetachEverywhere(this);
    // Only a loaded sound has frames, so an empty one leaves no free line. Record reads the name,
    // so this goes before name_ is cleared.
    if (frames_ > 0)
        detail::Record(detail::RecordEvent::kFree, -1, this);
    delete[] samples_;
    samples_ = nullptr;
    frames_ = 0;
    name_.clear();
}

int Sound::Load(const void* wav, size_t size) {
    // The old sound goes first, so a failed load leaves this object empty rather than holding what
    // it had.
    Unload();
    const uint8_t* bytes = static_cast<const uint8_t*>(wav);
    detail::WavLayout layout;
    const int checked = detail::CheckWav(bytes, size, &layout);
    if (checked != kOk)
        return checked;

    detail::DecodedWav decoded;
    if (!detail::DecodeWav(bytes, layout.riff_end, &decoded))
        return kErrorData;
    const int sample_bytes = layout.format_tag == detail::kWavPcm && layout.bits == 8 ? 1 : 2;
    const uint32_t frame_bytes = static_cast<uint32_t>(decoded.channels * decoded.sample_bytes);
    // The decoder must agree with the checked layout, because Resample indexes the decoded bytes
    // by layout.frames. Channels and sample size are compared first, which keeps frame_bytes from
    // being 0 in the divisions.
    if (decoded.channels != layout.channels || decoded.sample_bytes != sample_bytes ||
        decoded.rate != layout.rate || decoded.size % frame_bytes != 0 ||
        decoded.size / frame_bytes != layout.frames) {
        detail::FreeDecodedWav(&decoded);
        return kErrorData;
    }

    const uint32_t frames = static_cast<uint32_t>(detail::ResampledFrames(layout.frames, layout.rate));
    int result = kOk;
    // A very short sound can round down to nothing: one frame at 44100 Hz gives 0. That is still
    // kOk, but the sound stays empty and PlaySound turns it away.
    if (frames > 0) {
        samples_ = new (std::nothrow) int16_t[frames];
        if (samples_) {
            Resample(MonoReader(decoded), layout.frames, layout.rate, samples_, frames);
            frames_ = frames;
            name_ = SoundName(layout.name, layout.name_size);
            detail::Record(detail::RecordEvent::kLoad, -1, this);
        } else {
            result = kErrorMemory;
        }
    }
    detail::FreeDecodedWav(&decoded);
    return result;
}

void Sound::SetVolume(int volume) {
    // Atomic because Render reads it on the device's thread; a change is heard from a following
    // block on.
    volume_.store(std::clamp(volume, 0, kMaxVolume));
}

}  // namespace host::kit
