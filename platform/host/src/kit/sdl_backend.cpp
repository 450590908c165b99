// The kit's back end on SDL: WAV decoding with SDL's reader held to strict rules, and the audio device.
#include <SDL.h>

#include "kit/backend.h"
#include "kit/playback_probe.h"

namespace host::kit::detail {

namespace {

// Values of Device::init.
constexpr int kStartedSubsystem = 1;  // SDL_InitSubSystem: undone with SDL_QuitSubSystem
constexpr int kStartedDummy = 2;      // SDL_AudioInit("dummy"): undone with SDL_AudioQuit

constexpr int kDeviceFrames = 512;

void Feed(void* userdata, Uint8* stream, int length) {
    static_cast<Mixer*>(userdata)->Render(reinterpret_cast<int16_t*>(stream), length / 2);
}

SDL_AudioDeviceID OpenOutput(Mixer* mixer) {
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kDeviceFrames;
    want.callback = Feed;
    want.userdata = mixer;
    // No changes allowed: SDL converts to whatever the device takes.
    return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
}

}  // namespace

// Any truncation fails, the RIFF size bounds the chunk search, and the fact chunk never shortens. SDL's
// hints are not guarded against other threads: a hint set for the first time (or again after SDL_Quit
// cleared them) joins SDL's list of hints, so the device's opening thread must not be reading the list
// then; setting an existing hint to its value again changes nothing that thread reads.
void SetDecoderRules() {
    SDL_SetHintWithPriority(SDL_HINT_WAVE_TRUNCATION, "verystrict", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_WAVE_RIFF_CHUNK_SIZE, "force", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_WAVE_FACT_CHUNK, "ignore", SDL_HINT_OVERRIDE);
}

bool DecodeWav(const uint8_t* file, uint32_t size, DecodedWav* out) {
    SetDecoderRules();
    if (size > static_cast<uint32_t>(INT32_MAX))
        return false;
    SDL_RWops* source = SDL_RWFromConstMem(file, static_cast<int>(size));
    if (!source)
        return false;
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(source, 1, &spec, &samples, &length))
        return false;

    DecodedWav wav;
    wav.bytes = samples;
    wav.size = length;
    wav.rate = static_cast<uint32_t>(spec.freq);
    wav.channels = spec.channels;
    switch (spec.format) {
        case AUDIO_U8:
            wav.sample_bytes = 1;
            break;
        case AUDIO_S16LSB:
        case AUDIO_S16MSB:
            wav.sample_bytes = 2;
            wav.big_endian = spec.format == AUDIO_S16MSB;
            break;
        default:
            SDL_FreeWAV(samples);
            return false;
    }
    *out = wav;
    return true;
}

void FreeDecodedWav(DecodedWav* wav) {
    SDL_FreeWAV(wav->bytes);
    *wav = DecodedWav{};
}

bool OpenDevice(Mixer* mixer, Device* out) {
    // SDL tries its drivers one by one, and ALSA's library reports each failure on stderr: on a machine
    // with nowhere to play, and no driver asked for, the dummy driver is taken at once.
    const bool try_drivers = SDL_GetHint(SDL_HINT_AUDIODRIVER) || HasPlaybackDevice(MachinePlaybackPlaces());
    if (try_drivers && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        if (SDL_AudioDeviceID id = OpenOutput(mixer)) {
            *out = {id, kStartedSubsystem};
            return true;
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // No output exists: the dummy driver takes the samples at the output's pace and plays them nowhere.
    if (SDL_AudioInit("dummy") == 0) {
        if (SDL_AudioDeviceID id = OpenOutput(mixer)) {
            *out = {id, kStartedDummy};
            return true;
        }
        SDL_AudioQuit();
    }
    return false;
}

void CloseDevice(Device* device) {
    if (device->init == 0)
        return;
    SDL_CloseAudioDevice(device->id);
    if (device->init == kStartedSubsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    else
        SDL_AudioQuit();
    *device = Device{};
}

void PauseDevice(const Device& device, bool paused) {
    if (device.init != 0)
        SDL_PauseAudioDevice(device.id, paused ? 1 : 0);
}

Thread* StartThread(int (*body)(void*), void* arg) {
    return reinterpret_cast<Thread*>(SDL_CreateThread(body, "audio open", arg));
}

void JoinThread(Thread* thread) {
    SDL_WaitThread(reinterpret_cast<SDL_Thread*>(thread), nullptr);
}

}  // namespace host::kit::detail
