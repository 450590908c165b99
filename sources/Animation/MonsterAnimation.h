// MonsterAnimation: the animations of one monster kind by state and direction, its die frame and missile,
// its height and the attack descriptions of "monsters/<name>_descr.dat".
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/data/palette.h"
#include "engine/math/fixed.h"

namespace lumora {
class ByteStream;
class DtResource;
struct Picture;
}  // namespace lumora

struct GlobalData;

// When a monster's blow lands and where its missile starts.
struct AttackDescription {
    lumora::Fixed strike_time = 0;  // seconds from the start of the attack animation
    lumora::i16 x = 0;              // the missile's start offset from the monster's position
    lumora::i16 y = 0;
};

// One instance per (data-tree id, animation id), owned by the game graphics cache. Directions are 0 left,
// 1 right, 2 back, 3 face; attack kinds 2 melee, 3 ranged, 4 skill.
class MonsterAnimation {
public:
    static constexpr lumora::i32 kDirectionCount = 4;
    static constexpr lumora::i32 kRowCount = 6;         // idle, move, melee, ranged, skill, damage
    static constexpr lumora::i32 kAttackKindCount = 3;  // melee, ranged, skill
    static constexpr lumora::u32 kDescriptionMagic = 0xAAAAAAAA;

    explicit MonsterAnimation(GlobalData* data);
    ~MonsterAnimation();
    MonsterAnimation(const MonsterAnimation&) = delete;
    MonsterAnimation& operator=(const MonsterAnimation&) = delete;

    // Reads "monsters/<name>" (node "animation" or "animation<id_anim>") and its description file, then
    // binds the animations; 1 on success, 0 after the logged failure or assertion. id_anim 0 means the
    // plain node and file names.
    lumora::i32 Load(lumora::u16 id_dt, lumora::u16 id_anim);
    // Reads the description file at path from the pack; 1, or 0 after an "ERROR: " line. A file cut short
    // anywhere before the end of its last record fails.
    lumora::i32 LoadDescription(const lumora::String& path);
    // Finds the animations by name; 0 without "die" (assertion) or when the attack kinds described and
    // those with all four directions differ (logged).
    lumora::i32 BindAnimations();

    // The animation run to play: attack states 2..4 through their substitute kind, State_Die the die
    // animation in every direction, states 0, 1 and 5 their own. Null for an attack state without a
    // substitute (assertion), for a direction outside 0..3 and for every other state.
    lumora::Picture** GetAnimation(lumora::i32 state, lumora::i32 direction);
    // The description of an attack state's substitute kind in a direction, or null: a state outside 2..4
    // or an attack without a substitute asserts; a direction outside 0..3 gives null.
    const AttackDescription* GetAttackDescription(lumora::i32 state, lumora::i32 direction);
    // Whether the attack state (2..4) has a substitute kind; false for any other state.
    bool HasAnimationForState(lumora::i32 state) const;

    GlobalData* g_data = nullptr;
    lumora::DtResource* resource = nullptr;
    lumora::Palette animation_palette;  // the runs of the tree's animation node; pictures of the resource
    lumora::Picture** animations[kRowCount][kDirectionCount] = {};
    lumora::Picture** die = nullptr;
    lumora::Picture** shot = nullptr;
    lumora::Picture** shot_end = nullptr;
    lumora::u32 height = 0;  // pixels above the position where markers, hits and effects sit
    AttackDescription descriptions[kAttackKindCount][kDirectionCount];
    lumora::i32 attack_substitute[kAttackKindCount] = {-1, -1, -1};  // kind of states 2..4, -1 none

private:
    // The description's fields after the file is found and loaded; 0 after the logged failure.
    lumora::i32 ReadDescription(lumora::ByteStream& in, const lumora::String& path);
    void Log(const char* text, const lumora::String& path);
};
