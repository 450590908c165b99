// Test hooks of the sound kit.
#include "host/testing_kit.h"

#include <SDL.h>

#include "kit/kit_hooks.h"
#include "kit/playback_probe.h"

namespace host::test {

using kit::detail::KitHookState;

void ForceAudioOpenFailure(bool on) {
    KitHookState().fail_open = on;
}

void ForceAudioDeviceFailure(bool on) {
    KitHookState().fail_device = on;
}

void HoldAudioOpening(bool on) {
    kit::detail::HoldOpening(on);
}

void UseNullAudio(bool on) {
    KitHookState().null_output = on;
}

void SelectAudioDriver(const char* name) {
    if (name)
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, name, SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

void FakePlaybackMachine(const char* folder) {
    KitHookState().fake_machine = folder ? folder : "";
}

bool MachineHasPlayback() {
    return kit::detail::HasPlaybackDevice(kit::detail::MachinePlaybackPlaces());
}

int PullAudio(kit::Speaker& speaker, int16_t* out, int frames) {
    kit::Driver* driver = speaker.GetDriver();
    if (!driver->IsOpen() || driver->Paused() || frames <= 0)
        return 0;
    speaker.GetMixer()->Render(out, frames);
    return frames;
}

bool AudioSystemRunning() {
    return SDL_WasInit(SDL_INIT_AUDIO) != 0 || SDL_GetCurrentAudioDriver() != nullptr;
}

class KitProbe {
public:
    static AudioDevice State(kit::Speaker& speaker) {
        kit::Driver& driver = *speaker.GetDriver();
        std::lock_guard<std::mutex> lock(driver.mutex_);
        if (driver.device_.init == 0)
            return AudioDevice::kNone;
        return SDL_GetAudioDeviceStatus(driver.device_.id) == SDL_AUDIO_PLAYING ? AudioDevice::kPlaying
                                                                                : AudioDevice::kPaused;
    }
};

AudioDevice SpeakerDevice(kit::Speaker& speaker) {
    return KitProbe::State(speaker);
}

void ResetKitHooks() {
    KitHookState() = kit::detail::KitHooks{};
    kit::detail::HoldOpening(false);
    SelectAudioDriver(nullptr);
}

}  // namespace host::test
