// Writers of the sound description files "sounds/env_locations.dat" and "sounds/env_buildings.dat".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/gamedata/bytes.h"
#include "tools/gamedata/marked_block.h"
#include "tools/gamedata/write_mode.h"

namespace gamedata {

// Every block of both files starts with this marker and then the file offset at which the block ends.
inline constexpr uint32_t kSoundDescrMarker = kBlockMarker;

// Times are unsigned 16.16 fixed-point seconds.
constexpr uint32_t SoundSeconds(double seconds) {
    return static_cast<uint32_t>(seconds * 65536.0);
}

// The position text "x:y:z" of a location.
std::string PositionText(int x, int y, int z);

// How a sound plays in one location set: everywhere (no positions), everywhere but at the positions
// (mode 0) or only there (any other mode).
struct EnvLocationSet {
    uint32_t set_id = 0;                 // the reader keys by the low byte
    uint32_t mode = 0;                   // written only when there are positions
    std::vector<std::string> positions;  // "x:y:z" texts
};

// One block of "sounds/env_locations.dat".
struct EnvLocationSound {
    std::string name;  // file name without "sounds/" and ".wav"
    uint32_t time_min = 0;
    uint32_t time_max = 0;
    std::vector<EnvLocationSet> sets;
    std::optional<uint32_t> marker;     // written instead of kSoundDescrMarker
    std::optional<uint32_t> block_end;  // written instead of the block's true end
};

// Per sound: marker, block end, name and a zero byte, time_min, time_max, the set count, then per set its
// id, the position count and, with positions, the mode and each position text with a zero byte. All
// numbers u32 little-endian. Checked: the marker and block end as computed, a name without zero bytes,
// not empty, time_max not below time_min, set ids below 256, mode 0 without positions, positions of three
// decimal fields 0 to 255.
Bytes WriteEnvLocations(const std::vector<EnvLocationSound>& sounds, WriteMode mode = WriteMode::kChecked);

// An environment sound inside a building.
struct EnvBuildingSound {
    std::string name;
    uint32_t time_min = 0;
    uint32_t time_max = 0;
};

// One block of "sounds/env_buildings.dat".
struct EnvBuildingGroup {
    std::string group = "shop";  // the only group the client knows
    std::string enter_sound;     // empty: none
    std::string leave_sound;     // empty: none
    std::vector<EnvBuildingSound> sounds;
    std::optional<uint32_t> marker;
    std::optional<uint32_t> block_end;
};

// Per group: marker, block end, group name, entering and leaving sound names (each with a zero byte), the
// sound count, then per sound its name, time_min and time_max. Checked: the marker and block end as
// computed, group "shop", texts without zero bytes, sound names not empty, time_max not below time_min.
Bytes WriteEnvBuildings(const std::vector<EnvBuildingGroup>& groups, WriteMode mode = WriteMode::kChecked);

}  // namespace gamedata
