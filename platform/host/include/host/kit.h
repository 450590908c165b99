// The sound kit: a speaker with music and sound channels, WAV sounds from memory, and the mixer.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

namespace host::test {
class KitProbe;
}

namespace host::kit {

// The one output the kit offers: 22050 Hz, 16-bit, mono, 2 music and 8 sound channels.
constexpr int kOutputRate = 22050;
constexpr int kOutputBits = 16;
constexpr int kMusicChannels = 2;
constexpr int kSoundChannels = 8;
constexpr int kChannels = kMusicChannels + kSoundChannels;

// Sound volumes and the master volume run from 0 (silent) to kMaxVolume (as loaded).
constexpr int kMaxVolume = 64;

// Longest sound name kept from a file, in bytes.
constexpr size_t kMaxSoundName = 63;

// Largest WAV file Sound::Load takes, in bytes.
constexpr size_t kMaxWavBytes = 0x100000;
// Longest sound after resampling to the output rate, in frames (five minutes).
constexpr uint32_t kMaxSoundFrames = 300u * kOutputRate;

// Results of Speaker::Open and Sound::Load.
enum Result : int {
    kOk = 0,
    kErrorConfig = 1,    // Open: a configuration other than the kit's one output
    kErrorBusy = 2,      // Open: the speaker is already open
    kErrorOutput = 3,    // Open: no output could be set up
    kErrorFormat = 4,    // Load: not a RIFF WAVE of PCM (8 or 16 bits) or MS ADPCM, mono or stereo
    kErrorData = 5,      // Load: truncated or inconsistent: a size, count or index that the bytes contradict
    kErrorTooLarge = 6,  // Load: more than kMaxWavBytes of input or kMaxSoundFrames of output
    kErrorMemory = 7,    // Load: no memory for the samples
};

struct OutputConfig {
    int rate;  // samples per second
    int bits;  // per sample
    bool stereo;
    int music_channels;
    int sound_channels;
};

class Mixer;

namespace detail {
// The back end's record of an open output device.
struct Device {
    uint32_t id = 0;
    int init = 0;  // how the audio system was started for it, so that closing undoes exactly that
};
// A thread the back end started.
struct Thread;
}  // namespace detail

// A sound made from WAV bytes: mono 16-bit samples at the output rate, and its own volume.
class Sound {
public:
    Sound() = default;
    // Stops every channel still playing the sound.
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Reads a whole WAV file from memory: PCM of 8 or 16 bits or MS ADPCM, mono or stereo (mixed down to
    // mono), any sample rate (resampled linearly to frames × 22050 / rate frames, rounded down). The bytes
    // are not kept. Channels playing an earlier load are stopped first. Returns kOk, or an error with the
    // sound left empty. The file's name for the sound (the INAM entry of its LIST INFO chunk, when it has
    // one) is kept as Name().
    int Load(const void* wav, size_t size);

    // Sets the sound's volume, clamped to 0..kMaxVolume; playing channels follow at once.
    void SetVolume(int volume);
    int Volume() const { return volume_.load(); }

    // The samples at the output rate; null and 0 when empty.
    const int16_t* Samples() const { return samples_; }
    uint32_t Frames() const { return frames_; }
    // The name the file gives the sound: at most kMaxSoundName printable ASCII characters other than the
    // blank, each other byte shown as '?'; empty when the file names none or nothing is loaded.
    const char* Name() const { return name_.c_str(); }

private:
    friend class Mixer;

    void Unload();

    int16_t* samples_ = nullptr;
    uint32_t frames_ = 0;
    std::string name_;
    std::atomic<int> volume_{kMaxVolume};
};

// A music module. The kit loads none; the type exists for owners that keep a list of them.
class Music {};

// One output channel. A channel is free while it is stopped; the mixer plays it while it is neither
// paused nor stopped and stops it at the end of its sound. The flags may be read and set from any thread.
class Channel {
public:
    bool Paused() const { return paused_.load(); }
    bool Stopped() const { return stopped_.load(); }
    // Holds or releases the sound where it is; a stopped channel stays stopped.
    void SetPaused(bool paused) { paused_.store(paused); }
    // Ends the sound; the channel becomes free. The paused flag is left as it is. Called from the control
    // thread (or by the mixer under its lock).
    void Stop();

private:
    friend class Mixer;

    int index_ = 0;  // the combined index in its mixer
    std::atomic<bool> paused_{false};
    std::atomic<bool> stopped_{true};
    // Written under the mixer's lock by the control thread only.
    const Sound* sound_ = nullptr;
    // Guarded by the mixer's lock.
    uint32_t position_ = 0;  // next frame of the sound
};

// The channels and the master volume, and the mixing of them into output samples.
class Mixer {
public:
    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Mixes the next frames of every playing channel into out (frames samples, mono): the sum over the
    // channels of sample × sound volume × master volume >> 12, clamped to 16 bits; silence where nothing
    // plays. Playing channels move on by frames; a channel reaching its sound's end is stopped. Depends on
    // nothing but the channels and volumes; safe against control calls from other threads.
    void Render(int16_t* out, int frames);

private:
    friend class Speaker;
    friend class Sound;
    friend class Driver;

    // Starts the sound on the first free channel of [first, first + count); its index or -1.
    int Start(const Sound* sound, int first, int count);
    void StopRange(int first, int count);
    // While refusing, Start starts nothing; turning it on stops every channel.
    void Refuse(bool refuse);
    // Stops and empties every channel that plays sound, in every mixer.
    static void DetachEverywhere(const Sound* sound);

    std::mutex mutex_;
    bool refusing_ = false;                      // guarded by mutex_
    Channel channels_[kChannels];                // music first, then sounds
    std::atomic<int> sound_volume_{kMaxVolume};  // master volume of the sound channels
    Mixer* next_ = nullptr;                      // in the list of live mixers
};

// The output device under the speaker. The device is opened on a thread of its own, so that opening the
// speaker does not wait for the system's audio; Close waits for that thread.
class Driver {
public:
    Driver() = default;
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    bool IsOpen() const { return open_; }
    bool Paused() const { return paused_; }
    // Stops or restarts taking samples from the mixer; channels keep their places. Nothing when not open.
    // While the device is still being opened the choice is kept and applied once it runs.
    void Pause();
    void Resume();
    // Waits until the device has been opened; whether one runs (false when not open, on the null output,
    // or when not even the silent device opened).
    bool WaitForDevice();

private:
    friend class Speaker;
    friend class test::KitProbe;

    void SetPaused(bool paused);
    // Opens the device for mixer on the opening thread, or here when no thread can be had.
    void StartOpening(Mixer* mixer);
    // The opening thread's body: opens the device, then applies the pause state chosen meanwhile.
    static int RunOpening(void* driver);
    // Waits for the opening thread, if one runs.
    void FinishOpening();
    // Closes the device and returns to the state before opening.
    void Close();

    bool open_ = false;
    bool paused_ = false;       // written under mutex_, only by the control thread
    bool null_output_ = false;  // no device: samples are only pulled by tests
    Mixer* mixer_ = nullptr;
    detail::Thread* opener_ = nullptr;  // to be joined
    std::mutex mutex_;
    detail::Device device_;  // guarded by mutex_ while opener_ runs
};

// The speaker: opens the output, starts sounds on channels and holds the master volume. Control calls
// come from one thread; mixing runs on the device's thread.
class Speaker {
public:
    Speaker() = default;
    ~Speaker() { Close(); }
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // Opens the output with the kit's one configuration (22050 Hz, 16 bits, mono, 2 music and 8 sound
    // channels), on the system's audio device or, when none works, on a silent one. Returns once the mixer
    // is ready; the device opens in the background, and sounds started meanwhile are heard once it runs (if
    // not even the silent device opens, every channel stops and no sound starts any more). Playback starts
    // unpaused. kOk, kErrorConfig, kErrorBusy or kErrorOutput.
    int Open(const OutputConfig& config);
    // Stops every channel, waits for the device's opening and closes the output; nothing when not open.
    void Close();

    // Starts a loaded, non-empty sound from its beginning on the first free sound channel at the sound's
    // volume. The channel's combined index (music channels first), or -1 when the speaker is not open, the
    // sound is null or empty, or every sound channel is busy.
    int PlaySound(Sound* sound);

    // The channel at a combined index, or null outside 0..MusicChannels() + SoundChannels() - 1.
    Channel* GetChannel(int index);
    int MusicChannels() const { return kMusicChannels; }
    int SoundChannels() const { return kSoundChannels; }

    // Master volume of the sound channels, clamped to 0..kMaxVolume.
    void SetSoundVolume(int volume);
    int SoundVolume() const { return mixer_.sound_volume_.load(); }

    void StopAllMusic();
    void StopAllSounds();

    Driver* GetDriver() { return &driver_; }
    Mixer* GetMixer() { return &mixer_; }

private:
    Mixer mixer_;
    Driver driver_;
};

}  // namespace host::kit
