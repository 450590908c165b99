// The playback probe: the sound servers' sockets, ALSA's stream list and OSS's output, read from files.
#include "kit/playback_probe.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "kit/kit_hooks.h"

namespace host::kit::detail {

namespace {

bool Exists(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

// A line of /proc/asound/pcm names its directions after the stream's names: "00-00: id : name : playback
// 1 : capture 1".
bool ListsPlayback(const std::string& path) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.find(": playback ") != std::string::npos)
            return true;
    }
    return false;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

PlaybackPlaces MachinePlaybackPlaces() {
    const std::string& fake = KitHookState().fake_machine;
    if (!fake.empty())
        return {"", fake + "/run", fake + "/asound_pcm", fake + "/dsp"};
    std::string runtime_dir = Environment("XDG_RUNTIME_DIR");
    if (runtime_dir.empty())
        runtime_dir = "/run/user/" + std::to_string(getuid());
    return {Environment("PULSE_SERVER"), runtime_dir, "/proc/asound/pcm", "/dev/dsp"};
}

bool HasPlaybackDevice(const PlaybackPlaces& places) {
    return !places.pulse_server.empty() || Exists(places.runtime_dir + "/pulse/native") ||
           Exists(places.runtime_dir + "/pipewire-0") || ListsPlayback(places.alsa_streams) ||
           Exists(places.oss_device);
}

}  // namespace host::kit::detail
