// The demo's sounds: the environment sounds of the demo world and of the shop, synthesised, and the two
// description files that list them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/gamedata/named_file.h"
#include "tools/gamedata/sound_descr_writer.h"
#include "tools/gamedata/sound_synth.h"

namespace gamedata {

// The graphics set every demo location is drawn with, and so the set of its environment sounds.
inline constexpr uint32_t kDemoSoundSet = 1;
// The room above the first location's stairs, which has sounds of its own.
inline constexpr int kDemoRoomX = 10, kDemoRoomY = 10, kDemoRoomZ = 1;

// One sound file: its name (the file is "sounds/<name>.wav", whose INFO list names the sound the same) and
// its signal at its own rate.
struct DemoSound {
    std::string name;
    synth::Signal signal;
};

// Every sound the descriptions name: in the open, the wind (a loop) and birds now and then; in the room
// upstairs a hearth's crackle (a loop); in the shop a door and a bell on entering, a bell and the door
// shutting on leaving, a clock's ticking (a loop) and coins now and then.
const std::vector<DemoSound>& DemoSounds();

// "sounds/env_locations.dat": the wind and the birds in every location of the set but the room, the hearth
// only there.
std::vector<EnvLocationSound> DemoLocationSounds();
// "sounds/env_buildings.dat": the shop's entering and leaving sounds and its two environment sounds, the
// coins dropping within the first four seconds of a visit.
std::vector<EnvBuildingGroup> DemoBuildingSounds();

// The WAV file of a sound: 8-bit PCM at its rate, mono, named in a LIST INFO chunk.
Bytes DemoSoundFile(const DemoSound& sound);

// The two description files and "sounds/<name>.wav" of every demo sound.
std::vector<NamedFile> DemoSoundFiles();

}  // namespace gamedata
