// MonsterAnimation: reading a monster kind's tree and description and choosing its animations.
#include "sources/Animation/MonsterAnimation.h"

#include "engine/core/byte_stream.h"
#include "engine/core/text.h"
#include "engine/data/dt_resource.h"
#include "engine/pack/pack_dir.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "sources/Actors/BaseActor.h"
#include "sources/GlobalData.h"
#include "sources/Tables/StringTable.h"

using lumora::ByteStream;
using lumora::i32;
using lumora::Picture;
using lumora::String;
using lumora::u16;
using lumora::u32;

namespace {

// Animation ticks (1/30 s) to 16.16 seconds.
constexpr u32 kTickFixed = 2184;

// The position in this list is the state value: GetAnimation indexes animations by state and
// BindAnimations fills it by row. The three attack prefixes must therefore stay together, starting
// at First_Attack_State, in the order of kKindWords.
const char* const kStatePrefixes[MonsterAnimation::kRowCount] = {"stand-", "walk-", "a-ml-",
                                                                  "a-rg-",  "a-sk-", "damage-"};
// Indexed by direction, so "back" is 2 (up) and "face" is 3 (down).
const char* const kDirectionSuffixes[MonsterAnimation::kDirectionCount] = {"left", "right", "back", "face"};
// Kind words of the description, by attack kind 2..4; "no" is none.
const char* const kKindWords[MonsterAnimation::kAttackKindCount] = {"ml", "rg", "sk"};

bool IsDirection(i32 direction) {
    return direction >= 0 && direction < MonsterAnimation::kDirectionCount;
}

// Whether low <= value <= high.
bool is_in_range(i32 low, i32 value, i32 high) {
    return value >= low && value <= high;
}

bool IsAttackState(i32 state) {
    return state >= First_Attack_State && state <= Last_Attack_States;
}

// The group the description file's path asks for: the text after the last "monster" up to the next "_";
// false when there is none.
bool ExpectedGroup(const String& path, String& group) {
    // The last "monster" is wanted because the folder name "monsters/" contains the word too. For
    // "monsters/monster12_descr.dat" the last match is at 9 and the "_" at 18, so the group is the
    // two characters from 16, "12".
    constexpr u32 kWordLength = 7;  // "monster"
    u32 b = String::npos;
    for (u32 at = path.find("monster"); at != String::npos; at = path.find("monster", at + 1))
        b = at;
    if (b == String::npos)
        return false;
    const u32 u = path.find("_", b);
    // The second test refuses an empty group, as in "monster_descr.dat".
    if (u == String::npos || u <= b + kWordLength)
        return false;
    group = path.substr(b + kWordLength, u - (b + kWordLength));
    return true;
}

}  // namespace

MonsterAnimation::MonsterAnimation(GlobalData* data) : g_data(data) {}

MonsterAnimation::~MonsterAnimation() {
    delete resource;
    animation_palette.clear();
}

void MonsterAnimation::Log(const char* text, const String& path) {
    // Without a system the message is dropped; the callers still report the failure through their
    // result.
    if (!g_data || !g_data->system)
        return;
    String line(text);
    line += path;
    g_data->system->Log(line);
}

i32 MonsterAnimation::Load(u16 id_dt, u16 id_anim) {
    const char16_t* tree =
        g_data && g_data->monster_dts ? g_data->monster_dts->GetString(id_dt) : StringTable::kNoString;
    const String name = lumora::WStrToUtf8(lumora::WString(tree));
    String str = "monsters/";
    str += name;

    // The old resource, runs and slots all go before the first step that can fail, so a failed
    // Load never leaves pointers to the previous kind's pictures.
    delete resource;
    resource = new lumora::DtResource;
    animation_palette.clear();
    for (auto& row : animations) {
        for (Picture**& slot : row)
            slot = nullptr;
    }
    die = shot = shot_end = nullptr;
    LM_ASSERT(resource->Init(g_data, str.c_str()), 0);

    // Animation id 3 selects the node "animation3" here and, further down, a description file
    // ending in "-3_descr.dat"; id 0 adds nothing to either name.
    String node_path = "animation";
    if (id_anim != 0)
        node_path += lumora::UIntToStr(id_anim);
    lumora::Palette* animation = &animation_palette;
    LM_ASSERT(resource->ExportAnimation(node_path.c_str(), animation), 0);

    str = "monsters/";
    str += name;
    if (id_anim != 0) {
        str += "-";
        str += lumora::UIntToStr(id_anim);
    }
    str += "_descr.dat";
    // This must come before BindAnimations, which compares the runs it finds with the
    // attack_substitute values read here.
    LM_ASSERT(LoadDescription(str), 0);

    if (!BindAnimations()) {
        String tree_path = "monsters/";
        tree_path += name;
        Log("ERROR: Can't load animation from file: ", tree_path);
        return 0;
    }
    resource->FreeTree();
    return 1;
}

i32 MonsterAnimation::LoadDescription(const String& path) {
    lumora::PackDir* pack = g_data && g_data->system ? g_data->system->GetPackDir() : nullptr;
    const int item = pack ? pack->Find(path.c_str()) : -1;
    // A missing pack also ends up here as -1, so pack is non-null from this point on.
    if (item < 0) {
        Log("ERROR: Can't find monster animation description file:", path);
        return 0;
    }
    ByteStream in;
    if (!pack->LoadFile(item, in)) {
        Log("ERROR: Can't load monster animation description file: ", path);
        return 0;
    }
    if (in.Size() == 0) {
        Log("ERROR: File is empty: ", path);
        return 0;
    }
    return ReadDescription(in, path);
}

// Reads the fields strictly in file order: magic, a skipped number, group name, height, three
// attack words, then the strike records. Members are filled along the way, so a failure part-way
// leaves those already read in place.
i32 MonsterAnimation::ReadDescription(ByteStream& in, const String& path) {
    String expected;
    if (!ExpectedGroup(path, expected)) {
        Log("ERROR: Unexpected file name: ", path);
        return 0;
    }
    u32 magic = 0;
    u32 unused = 0;
    if (!in.ReadU32(magic) || magic != kDescriptionMagic || !in.ReadU32(unused)) {
        Log("ERROR: Wrong file format: ", path);
        return 0;
    }
    String group;
    // The group stored in the file must match the one in its name, so a description copied under
    // another monster's name is refused.
    if (!in.ReadString(group) || !(group == expected)) {
        Log("ERROR: Wrong group name: ", path);
        return 0;
    }
    u32 read_height = 0;
    if (!in.ReadU32(read_height)) {
        Log("ERROR: Wrong file format: ", path);
        return 0;
    }
    height = read_height;

    bool present[kAttackKindCount] = {};
    // The n-th word says which kind of animation the n-th attack state plays. The words "ml",
    // "ml", "no" make the first two attack states share the "ml" row and leave the third without
    // an attack; only "ml" is then marked present.
    for (i32& substitute : attack_substitute) {
        String word;
        if (!in.ReadString(word)) {
            Log("ERROR: Wrong file format: ", path);
            return 0;
        }
        i32 kind = -1;
        for (i32 k = 0; k < kAttackKindCount; ++k) {
            if (word == kKindWords[k])
                kind = k;
        }
        if (kind < 0 && !(word == "no")) {
            Log("ERROR: Wrong animation existence value: ", path);
            return 0;
        }
        substitute = kind < 0 ? -1 : First_Attack_State + kind;
        if (kind >= 0)
            present[kind] = true;
    }

    for (i32 kind = 0; kind < kAttackKindCount; ++kind) {
        // Records follow only for kinds some word named, one per direction, and a kind named twice
        // is stored once. "ml", "ml", "no" is thus followed by four records, not eight. Reading
        // records for an absent kind would shift everything after it.
        for (AttackDescription& description : descriptions[kind]) {
            description = AttackDescription();
            if (!present[kind])
                continue;
            u32 ticks = 0;
            i32 x = 0;
            i32 y = 0;
            if (!in.ReadU32(ticks) || !in.ReadI32(x) || !in.ReadI32(y)) {
                Log("ERROR: Wrong file format: ", path);
                return 0;
            }
            // For example, 15 ticks give 15 * 2184 = 32760, just under half a second (32768).
            description.strike_time = static_cast<lumora::Fixed>(ticks * kTickFixed);
            description.x = static_cast<lumora::i16>(x);
            description.y = static_cast<lumora::i16>(y);
        }
    }
    return 1;
}

i32 MonsterAnimation::BindAnimations() {
    for (i32 row = 0; row < kRowCount; ++row) {
        for (i32 direction = 0; direction < kDirectionCount; ++direction) {
            // Row 2 with direction 0 gives "a-ml-left". A name the palette lacks is not an error
            // at this point.
            String name(kStatePrefixes[row]);
            name += kDirectionSuffixes[direction];
            animations[row][direction] = animation_palette.FindByName(name.c_str());
        }
    }
    Picture** die_frame = animation_palette.FindByName("die");
    die = die_frame;
    // The death animation is the one run required of every monster; "shot" and "shot_end" may stay
    // null.
    LM_ASSERT(die_frame, 0);
    shot = animation_palette.FindByName("shot");
    shot_end = animation_palette.FindByName("shot_end");

    // Description and tree must agree in both directions: a named kind needs all four directions,
    // and a kind with all four must be named by some word. A kind with only some directions counts
    // as incomplete, which passes only when no word names it. The stand, walk and damage rows are
    // not checked, so GetAnimation can return null for them.
    for (i32 kind = 0; kind < kAttackKindCount; ++kind) {
        bool described = false;
        for (i32 substitute : attack_substitute)
            described = described || substitute == First_Attack_State + kind;
        bool complete = true;
        for (Picture** slot : animations[First_Attack_State + kind])
            complete = complete && slot;
        if (described != complete) {
            Log("ERROR: Real animation does not confirm by animation description!", String());
            return 0;
        }
    }
    return 1;
}

Picture** MonsterAnimation::GetAnimation(i32 state, i32 direction) {
    // Tested before the direction, since the single death run serves every direction, even an
    // invalid one.
    if (state == State_Die)
        return die;
    if (!IsDirection(direction))
        return nullptr;
    if (IsAttackState(state)) {
        // An attack state may borrow another kind's row: if the second attack state's word was
        // "ml", its run comes from the first attack row.
        const i32 substitute_state = attack_substitute[state - First_Attack_State];
        // Stops a state whose word was "no" before its substitute is used as a row index.
        // HasAnimationForState lets a caller ask first without raising the assertion.
        LM_ASSERT(substitute_state != BaseActorState::State_Bad, nullptr);
        return animations[substitute_state][direction];
    }
    // These are the rows that are not attacks; they are used directly, without substitution.
    if (state == State_Idle || state == State_Move || state == State_AB)
        return animations[state][direction];
    return nullptr;
}

const AttackDescription* MonsterAnimation::GetAttackDescription(i32 state, i32 direction) {
    // clang-format off
    LM_ASSERT(is_in_range(BaseActorState::First_Attack_State, state, BaseActorState::Last_Attack_States ), nullptr);
    // clang-format on
    const i32 substitute_state = attack_substitute[state - First_Attack_State];
    LM_ASSERT(substitute_state != BaseActorState::State_Bad, nullptr);
    if (!IsDirection(direction))
        return nullptr;
    // Uses the same substitute as GetAnimation, so the strike time and offset belong to the run
    // actually played. The pointer leads into this object, and a later Load overwrites what it
    // points to.
    return &descriptions[substitute_state - First_Attack_State][direction];
}

bool MonsterAnimation::HasAnimationForState(i32 state) const {
    // The range test must come first, as it keeps the index inside attack_substitute. States other
    // than attacks give false even when they have a run.
    return IsAttackState(state) && attack_substitute[state - First_Attack_State] != -1;
}
