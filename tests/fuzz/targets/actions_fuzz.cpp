// Fuzz target: server actions as the game server reports them (attacks, skill uses, cancels and deaths
// with their effects) played on a small world with strike descriptions for heroes and a ranged monster,
// with the effects, visual effects and missiles they start updated step by step.
#include <cstdlib>
#include <cstring>

#include "engine/system/system.h"
#include "host/testing.h"
#include "sources/Actions_Effects/ActionsManager.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/Actors/RemotePlayer.h"
#include "sources/Actors/SolidMonster.h"
#include "sources/Animation/HeroAnimationDB.h"
#include "sources/Animation/MonsterAnimation.h"
#include "sources/FX/DartBase.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/PathFinder.h"
#include "sources/Tables/ItemData.h"
#include "tests/fuzz/actor_world.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// One input record: caller id (u8), action id, skill id, an operation byte (bits 0..1: effects that
// follow, 0..3; bit 2: three update steps after the action; bit 3: the caller dies first), then 8 bytes
// per effect.
constexpr size_t kHeadSize = 4;
constexpr size_t kEffectSize = 8;

// A hero dressed for its hand contexts.
template <typename Hero>
Hero* PlaceHero(GamePlay& play, GlobalData* g_data, lumora::i32 id, lumora::Point cell,
                const ItemData* weapon) {
    Hero* hero = fuzz::Place<Hero>(play, g_data, id, cell);
    hero->SetDirection(Facing_Down);
    hero->gender = 0;
    hero->faction = 1;
    hero->equipment[HeroDollSlots::MainHand] = weapon;
    hero->RefreshDoll();
    return hero;
}

void Step(GamePlay& play) {
    play.effects_manager.Update();
    play.fx_manager.Update();
    play.UpdateDarts();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static host::test::TempProgramFolder folder;
    fuzz::AssertTally::BeginInput();
    {
        lumora::System system;
        system.Init("Duskmere", 0x159000);
        {
            lumora::u32 seed = 99;
            HeroAnimationDB db;
            for (lumora::u8 state = 0; state <= 10; ++state) {
                for (lumora::u8 context = 0; context < kHeroContextCount; ++context) {
                    HeroDescription entry;
                    entry.state = state;
                    entry.context = context;
                    entry.strike_time = 2 * 2184;
                    entry.launch_offsets[2] = {0, -20};
                    db.description_table.push_back(entry);
                }
            }
            MonsterAnimation animation(nullptr);
            animation.attack_substitute[0] = State_Attack_Primary;
            animation.attack_substitute[1] = State_Attack_Secondary;
            animation.height = 20;
            for (int direction = 0; direction < 4; ++direction) {
                animation.descriptions[0][direction] = {3 * 2184, 0, 0};
                animation.descriptions[1][direction] = {0, -6, -10};
            }
            ItemData bow;
            bow.item_class = 1;
            bow.kind = 5;

            GlobalData g_data;
            g_data.system = &system;
            g_data.random_seed = &seed;
            g_data.hero_animation_db = &db;
            PathFinder finder;
            g_data.path_finder = &finder;
            GamePlay play;
            fuzz::WireSession(play, &g_data);
            play.local_player = PlaceHero<LocalPlayer>(play, &g_data, 1, {5, 5}, nullptr);
            PlaceHero<RemotePlayer>(play, &g_data, 2, {9, 5}, &bow);
            fuzz::Monster* monster = fuzz::Place<fuzz::Monster>(play, &g_data, 3, {5, 9});
            monster->SetDirection(Facing_Down);
            monster->animation = &animation;
            for (size_t at = 0; at + kHeadSize <= size;) {
                const uint8_t* record = data + at;
                ServerAction action;
                action.caller_actor_id = record[0];
                action.action_id = record[1];
                action.skill_id = record[2];
                at += kHeadSize;
                for (int i = 0; i < (record[3] & 3) && at + kEffectSize <= size; ++i, at += kEffectSize) {
                    EffectData effect;
                    effect.actor_id = static_cast<lumora::u16>(data[at] | data[at + 1] << 8);
                    effect.effect_id = data[at + 2];
                    memcpy(effect.data, data + at + 3, sizeof(effect.data));
                    action.effects.push_back(effect);
                }
                action.effects_count = static_cast<lumora::u16>(action.effects.size());
                if (record[3] & 8) {
                    if (BaseActor* caller = play.FindActor(action.caller_actor_id))
                        caller->SetState(State_Die, true);
                }
                play.actions_manager.Dispatch(action);
                if (record[3] & 4) {
                    for (int i = 0; i < 3; ++i)
                        Step(play);
                }
            }
            for (int i = 0; i < 60 && !play.darts.empty(); ++i)
                Step(play);
            play.effects_manager.ApplyAll();
            play.fx_manager.Update();
            for (auto it = play.actors.begin(); it != play.actors.end(); ++it)
                it->value->ClearBuffs();
            play.ClearDarts();
            play.fx_manager.Clear();
        }
        system.Shutdown();
    }
    fuzz::AssertTally::EndInput();
    return 0;
}

std::vector<fuzz::Seed> fuzz::Seeds() {
    // Records written out from the action layout: the remote hero shoots the monster, the monster bites
    // the local hero, skills with missiles and visual effects, a dying caster's swarm, a death.
    const fuzz::Bytes mixed = {
        2, 2, 0,  5,  3, 0, 1, 0, 10, 0, 0, 0,  // hero attack with the bow, then steps
        3, 4, 0,  5,  1, 0, 1, 0, 7,  0, 0, 0,  // monster bite
        3, 5, 0,  1,  2, 0, 2, 0, 5,  0, 0, 0,  // monster shot, released at once
        1, 0, 20, 1,  3, 0, 1, 0, 4,  0, 0, 0,  // swarm from the local hero
        2, 0, 20, 9,  1, 0, 1, 0, 4,  0, 0, 0,  // swarm from a dying hero
        2, 0, 29, 5,  3, 0, 1, 0, 4,  0, 0, 0,  // fire arrow
        1, 0, 16, 1,  1, 0, 2, 0, 4,  0, 0, 0,  // skill 16 on itself
        3, 0, 13, 1,  2, 0, 1, 0, 4,  0, 0, 0,  // beam from the monster
        1, 1, 0,  0,                            // a cancel
        9, 6, 0,  0,                            // death of an actor out of view
        3, 6, 0,  4,                            // death of the monster
        2, 7, 0,  0,                            // an action id outside the table
        1, 0, 60, 0,                            // a skill id outside the table
    };
    return {{"mixed.bin", mixed}};
}
