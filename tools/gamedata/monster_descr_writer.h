// Writer of the monster description files "monsters/<name>_descr.dat": the group, the height, the attack
// kinds of the three attack states and the strike records of the kinds named.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "tools/gamedata/bytes.h"
#include "tools/gamedata/write_mode.h"

namespace gamedata {

inline constexpr uint32_t kMonsterDescrMagic = 0xAAAAAAAA;

// When the blow lands (animation ticks, 1/30 s) and where the missile starts, for one direction.
struct MonsterStrike {
    uint32_t strike_ticks = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// Attack kind words in record order; "no" names none.
inline constexpr const char* kMonsterKindWords[3] = {"ml", "rg", "sk"};

struct MonsterDescription {
    std::string group;  // "s/wolf" for the tree "wolf" (the file name's text after "monster" up to "_")
    uint32_t height = 0;
    // The kinds of the primary, secondary and extra attack states: "ml", "rg", "sk" or "no".
    std::array<std::string, 3> attack_kinds{"no", "no", "no"};
    // By kind melee, ranged, skill, then direction left, right, back, face; written for the kinds named.
    std::array<std::array<MonsterStrike, 4>, 3> strikes{};
    std::optional<uint32_t> magic;  // written instead of kMonsterDescrMagic
    uint32_t unused = 0;            // the four bytes after the magic
    std::optional<size_t> cut_to;   // the file cut to this many bytes
};

// u32 magic, u32 unused, the group and a zero byte, u32 height, the three kind words each with a zero
// byte, then for melee, ranged and skill in this order, when named at least once: four records of u32
// strike ticks, i32 x, i32 y. Checked: the true magic, no cut, texts without zero bytes, only known kind
// words. Raw writes an unknown word's kind as not named.
Bytes WriteMonsterDescription(const MonsterDescription& description, WriteMode mode = WriteMode::kChecked);

// The file name of a monster kind's description: "monsters/<tree>_descr.dat", with "-<id_anim>" before
// "_descr.dat" for a nonzero animation number.
std::string MonsterDescriptionName(const std::string& tree, uint32_t id_anim = 0);

}  // namespace gamedata
