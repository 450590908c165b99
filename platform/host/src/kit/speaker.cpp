// The speaker and its driver: opening and closing the output, starting sounds, the master volume.
#include <algorithm>
#include <condition_variable>

#include "host/kit.h"
#include "kit/backend.h"
#include "kit/kit_hooks.h"
#include "kit/playback_record.h"

namespace host::kit {

namespace detail {

KitHooks& KitHookState() {
    // Shared by the whole process: read in Speaker::Open, by the playback probe, and on the
    // opening thread.
    static KitHooks state;
    return state;
}

namespace {

struct OpeningHold {
    std::mutex mutex;
    std::condition_variable released;
    bool on = false;
};

OpeningHold& Hold() {
    static OpeningHold hold;
    return hold;
}

}  // namespace

void HoldOpening(bool on) {
    OpeningHold& hold = Hold();
    {
        std::lock_guard<std::mutex> lock(hold.mutex);
        hold.on = on;
    }
    // Notified after the lock is released, so that a woken thread can take the mutex at once.
    hold.released.notify_all();
}

void WaitWhileOpeningHeld() {
    OpeningHold& hold = Hold();
    std::unique_lock<std::mutex> lock(hold.mutex);
    // Returns at once when the hold is off; the condition also sends a spurious wake-up back to
    // waiting.
    hold.released.wait(lock, [&hold] { return !hold.on; });
}

}  // namespace detail

int Speaker::Open(const OutputConfig& config) {
    // One configuration is accepted. This and the next two checks run before any state changes, so
    // a refused Open leaves the speaker as it was.
    if (config.rate != kOutputRate || config.bits != kOutputBits || config.stereo ||
        config.music_channels != kMusicChannels || config.sound_channels != kSoundChannels)
        return kErrorConfig;
    if (driver_.open_)
        return kErrorBusy;
    const detail::KitHooks& hooks = detail::KitHookState();
    if (hooks.fail_open)
        return kErrorOutput;
    driver_.open_ = true;
    driver_.paused_ = false;
    driver_.null_output_ = hooks.null_output;
    // Lifts the refusal that Driver::RunOpening sets when no device opens. It must precede
    // StartOpening, whose thread may set it again.
    mixer_.Refuse(false);
    detail::OpenRecord();
    detail::Record(detail::RecordEvent::kOpen);
    if (!hooks.null_output)
        driver_.StartOpening(&mixer_);
    // Success here does not mean that a device was found, as the opening may still be running;
    // WaitForDevice tells the outcome.
    return kOk;
}

void Speaker::Close() {
    if (!driver_.open_)
        return;
    // Stopping comes first so that the stop lines reach the record before the close line and
    // before CloseRecord may end the file.
    mixer_.StopRange(0, kChannels);
    driver_.Close();
    detail::Record(detail::RecordEvent::kClose);
    detail::CloseRecord();
}

int Speaker::PlaySound(Sound* sound) {
    if (!driver_.open_ || !sound || sound->Frames() == 0)
        return -1;
    // Sounds use the channels after the music ones, and the result is the combined index that
    // GetChannel takes.
    return mixer_.Start(sound, kMusicChannels, kSoundChannels);
}

Channel* Speaker::GetChannel(int index) {
    return index >= 0 && index < kChannels ? &mixer_.channels_[index] : nullptr;
}

void Speaker::SetSoundVolume(int volume) {
    mixer_.sound_volume_.store(std::clamp(volume, 0, kMaxVolume));
}

void Speaker::StopAllMusic() {
    mixer_.StopRange(0, kMusicChannels);
}

void Speaker::StopAllSounds() {
    mixer_.StopRange(kMusicChannels, kSoundChannels);
}

void Driver::Pause() {
    SetPaused(true);
}

void Driver::Resume() {
    SetPaused(false);
}

bool Driver::WaitForDevice() {
    // Once the opening thread has been joined, device_ can be read without the lock. With the null
    // output no opening was started, so the answer is false.
    FinishOpening();
    return device_.init != 0;
}

void Driver::SetPaused(bool paused) {
    if (!open_)
        return;
    // Shared with RunOpening: either the device is already stored and is paused here, or paused_
    // is set in time for the opening thread to apply it.
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = paused;
    // Before the device runs this does nothing; the opening thread applies paused_ then.
    detail::PauseDevice(device_, paused);
}

void Driver::StartOpening(Mixer* mixer) {
    mixer_ = mixer;
    detail::SetDecoderRules();
    opener_ = detail::StartThread(&Driver::RunOpening, this);
    // Without a thread the opening runs here, and Speaker::Open returns only after it is done.
    if (!opener_)
        RunOpening(this);
}

int Driver::RunOpening(void* driver) {
    Driver& self = *static_cast<Driver*>(driver);
    detail::WaitWhileOpeningHeld();
    detail::Device device;
    // Opened into a local without holding mutex_, so Pause and Resume need not wait for the audio
    // system.
    const bool opened = !detail::KitHookState().fail_device && detail::OpenDevice(self.mixer_, &device);
    if (!opened) {
        // With no output nothing pulls samples, so a started sound would never reach its end; the
        // mixer stops its channels and refuses new ones instead. device_ keeps init 0, which makes
        // later pausing and closing do nothing.
        self.mixer_->Refuse(true);
        return 0;
    }
    std::lock_guard<std::mutex> lock(self.mutex_);
    self.device_ = device;
    // The device opens paused, so this call is also what sets it running when no pause was asked
    // for.
    detail::PauseDevice(device, self.paused_);
    return 0;
}

void Driver::FinishOpening() {
    if (!opener_)
        return;
    detail::JoinThread(opener_);
    opener_ = nullptr;
}

void Driver::Close() {
    // The opening thread writes device_ and uses mixer_, so it must have ended before either is
    // reset.
    FinishOpening();
    detail::CloseDevice(&device_);
    open_ = false;
    paused_ = false;
    null_output_ = false;
    mixer_ = nullptr;
}

}  // namespace host::kit
