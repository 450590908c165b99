// Test hooks of the sound kit: forced open failure, the null output, SDL's driver choice, pulling output.
#pragma once

#include <cstdint>

#include "host/kit.h"

namespace host::test {

// Makes Speaker::Open fail with kErrorOutput at once, as when no output can be set up at all.
void ForceAudioOpenFailure(bool on);

// Makes the device's opening thread find no device at all, not even the silent one.
void ForceAudioDeviceFailure(bool on);

// While on, the device's opening thread waits before it touches the audio system; turning it off lets
// every held opening go on.
void HoldAudioOpening(bool on);

// Makes Speaker::Open succeed without a device or mixing thread; PullAudio then takes the output.
void UseNullAudio(bool on);

// Makes SDL start the named audio driver ("dummy", "disk", or a name it lacks) for later opens, over
// anything the environment says; nullptr returns to SDL's own choice.
void SelectAudioDriver(const char* name);

// Makes the sound kit look for playback devices in folder as if it were the machine (the sound servers'
// sockets in folder/run/pulse/native and folder/run/pipewire-0, ALSA's stream list in folder/asound_pcm,
// OSS's output folder/dsp; no sound server named in the environment); nullptr returns to the machine.
void FakePlaybackMachine(const char* folder);

// Whether the sound kit finds a playback device on the machine (or the fake one).
bool MachineHasPlayback();

// Takes frames of output from the speaker as its device would: mixes them into out and returns frames, or
// returns 0 and leaves out and every channel alone when the speaker is closed or its driver paused.
int PullAudio(kit::Speaker& speaker, int16_t* out, int frames);

// Whether SDL's audio system runs (some speaker's device is open or opening).
bool AudioSystemRunning();

enum class AudioDevice { kNone, kPaused, kPlaying };

// The state of the speaker's device: kNone while it is still opening, or when it has none.
AudioDevice SpeakerDevice(kit::Speaker& speaker);

// Puts the kit's hooks and SDL's driver choice back to normal.
void ResetKitHooks();

}  // namespace host::test
