// Whether the machine has anywhere to play sound: a sound server, or a sound card with a playback stream.
#pragma once

#include <string>

namespace host::kit::detail {

// Where a machine's playback devices show.
struct PlaybackPlaces {
    std::string pulse_server;  // $PULSE_SERVER: a sound server named outright; empty when unset
    std::string runtime_dir;   // the user's runtime folder, holding the sockets "pulse/native", "pipewire-0"
    std::string alsa_streams;  // ALSA's list of PCM streams ("/proc/asound/pcm")
    std::string oss_device;    // OSS's output ("/dev/dsp")
};

// The places of this machine, from the environment; a test's fake machine while one is set.
PlaybackPlaces MachinePlaybackPlaces();

// True when a sound server is named or its socket exists, when ALSA lists a stream with playback, or when
// OSS's output exists.
bool HasPlaybackDevice(const PlaybackPlaces& places);

}  // namespace host::kit::detail
