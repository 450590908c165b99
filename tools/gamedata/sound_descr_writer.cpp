// Writers of the sound description files.
#include "tools/gamedata/sound_descr_writer.h"

#include <charconv>
#include <string_view>

#include "tools/gamedata/marked_block.h"

namespace gamedata {

namespace {

void CheckText(WriteMode mode, const std::string& text, const std::string& what) {
    Check(mode, text.find('\0') == std::string::npos, what + " holds a zero byte");
}

void CheckTimes(WriteMode mode, uint32_t time_min, uint32_t time_max) {
    Check(mode, time_max >= time_min, "time_max below time_min");
}

bool IsPositionField(std::string_view field) {
    int value = -1;
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return !field.empty() && error == std::errc() && end == field.data() + field.size() && value >= 0 &&
           value <= 255;
}

bool IsPositionText(std::string_view text) {
    const size_t first = text.find(':');
    const size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos || text.find(':', second + 1) != std::string_view::npos)
        return false;
    return IsPositionField(text.substr(0, first)) &&
           IsPositionField(text.substr(first + 1, second - first - 1)) &&
           IsPositionField(text.substr(second + 1));
}

}  // namespace

std::string PositionText(int x, int y, int z) {
    return std::to_string(x) + ":" + std::to_string(y) + ":" + std::to_string(z);
}

Bytes WriteEnvLocations(const std::vector<EnvLocationSound>& sounds, WriteMode mode) {
    Bytes out;
    for (const EnvLocationSound& sound : sounds) {
        CheckText(mode, sound.name, "sound name");
        Check(mode, !sound.name.empty(), "empty sound name");
        CheckTimes(mode, sound.time_min, sound.time_max);
        PutMarkedBlock(out, mode, sound.marker, sound.block_end, [&](Bytes& block) {
            PutZeroText(block, sound.name);
            PutU32(block, sound.time_min);
            PutU32(block, sound.time_max);
            PutU32(block, static_cast<uint32_t>(sound.sets.size()));
            for (const EnvLocationSet& set : sound.sets) {
                Check(mode, set.set_id < 256, "location set id above 255");
                Check(mode, !set.positions.empty() || set.mode == 0, "mode without positions");
                PutU32(block, set.set_id);
                PutU32(block, static_cast<uint32_t>(set.positions.size()));
                if (set.positions.empty())
                    continue;
                PutU32(block, set.mode);
                for (const std::string& position : set.positions) {
                    Check(mode, IsPositionText(position), "position text other than x:y:z of 0 to 255");
                    PutZeroText(block, position);
                }
            }
        });
    }
    return out;
}

Bytes WriteEnvBuildings(const std::vector<EnvBuildingGroup>& groups, WriteMode mode) {
    Bytes out;
    for (const EnvBuildingGroup& group : groups) {
        Check(mode, group.group == "shop", "building group other than shop");
        for (const std::string* text : {&group.group, &group.enter_sound, &group.leave_sound})
            CheckText(mode, *text, "building text");
        PutMarkedBlock(out, mode, group.marker, group.block_end, [&](Bytes& block) {
            PutZeroText(block, group.group);
            PutZeroText(block, group.enter_sound);
            PutZeroText(block, group.leave_sound);
            PutU32(block, static_cast<uint32_t>(group.sounds.size()));
            for (const EnvBuildingSound& sound : group.sounds) {
                CheckText(mode, sound.name, "sound name");
                Check(mode, !sound.name.empty(), "empty sound name");
                CheckTimes(mode, sound.time_min, sound.time_max);
                PutZeroText(block, sound.name);
                PutU32(block, sound.time_min);
                PutU32(block, sound.time_max);
            }
        });
    }
    return out;
}

}  // namespace gamedata
