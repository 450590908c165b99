// The demo's monsters and interactive object drawn in code: each monster kind's animation tree
// "monsters/<name>", its description "monsters/<name>_descr.dat" and colour sets
// "monsters/<name>_plt.dat", and the object tree "ia_objects/object1".
#pragma once

#include <string>
#include <vector>

#include "tools/gamedata/monster_descr_writer.h"
#include "tools/gamedata/named_file.h"

namespace gamedata {

// One monster kind: its tree name (as "monsters_dt.dat" names it), its description and the names of its
// colour sets.
struct MonsterDesign {
    std::string tree;
    MonsterDescription description;
    std::vector<std::string> palettes;
};

// The wolf (bites with every attack state but the extra one, which it lacks: its secondary attack plays
// the melee animations) and the slime (a bite and a spat missile with "shot" and "shot_end").
const std::vector<MonsterDesign>& DemoMonsters();

// The directions' animation name suffixes, left, right, back, face.
inline constexpr const char* kMonsterDirections[4] = {"left", "right", "back", "face"};
// The state names of the interactive objects' animations, states 0..3.
inline constexpr const char* kIaObjectStates[4] = {"idle", "activate", "idle_activated", "disabled"};

// Per monster kind the animation tree with its image pages, the description and the colour sets.
std::vector<NamedFile> MonsterFiles();
// The demo object kind 1 (a chest): "ia_objects/object1" with its pages, node "animation" holding the
// four state animations.
std::vector<NamedFile> IaObjectFiles();

}  // namespace gamedata
